#pragma once
// The device mismatch lists of one loop ("Device Mismatches"): installed devices without a configured
// counterpart and configured devices without an installed one, by the edition's pairing
// (DeviceMismatches.h). The lists are made when the window is shown.
#include "foundation/HelpTopics.h"
#include "foundation/PropertyType.h"

#include <QDialog>

#include <functional>

class QLabel;
class TKAVPanelDevices;
class TNRVColorStringGrid;
struct TMismatchTable;

class TFormDeviceMismatches final : public QDialog
{
public:
    static constexpr int HelpContext = ::HelpContext::DeviceMismatches;

    explicit TFormDeviceMismatches(TChannel aEdition, QWidget *aParent = nullptr);

    void SetLoopNumber(int aLoop) { fLoop = aLoop; }
    void SetActualPanel(TKAVPanelDevices *aPanel) { fActual = aPanel; }
    void SetExpectedPanel(TKAVPanelDevices *aPanel) { fExpected = aPanel; }
    // The help pane at a help context ("&Help").
    std::function<void(int aHelpContext)> ShowHelp;

    TNRVColorStringGrid *Unconfigured() const { return fUnconfigured; }
    TNRVColorStringGrid *Uninstalled() const { return fUninstalled; }
    QString UnconfiguredTotal() const;
    QString UninstalledTotal() const;

protected:
    void showEvent(QShowEvent *aEvent) override;

private:
    // Fills aGrid and aTotal from aTable; the column widths it gave.
    std::vector<int> Fill(TNRVColorStringGrid *aGrid, QLabel *aTotal, const TMismatchTable &aTable);

    TChannel fEdition;
    int fLoop = 0;
    TKAVPanelDevices *fActual = nullptr;
    TKAVPanelDevices *fExpected = nullptr;
    TNRVColorStringGrid *fUnconfigured = nullptr;
    TNRVColorStringGrid *fUninstalled = nullptr;
    QLabel *fUnconfiguredTotal = nullptr;
    QLabel *fUninstalledTotal = nullptr;
};
