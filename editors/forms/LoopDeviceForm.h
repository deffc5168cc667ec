#pragma once
// TFormConfig ("Configuration"): the loop-device window, a thin view over TLoopDeviceModel. Eight
// pages ("pcDeviceConfig": "Loop n Detectors" / "Loop n Modules", or "Loop n Devices"), each with
// its quantity edit and up-down, its "Models" list and its "Devices" grid of five columns; below
// them the embedded notification grid ("Event Notifications") and the command buttons; on the
// right the window's own inspector on the page "Properties" (340 px); a status bar with the device
// counts. Every action goes to the presenter as one call; Refresh renders it.
//
// The main window opens it with ShowDeviceConfigurationForm (modal, maximised). Closing leaves
// every change in the panel object; the panel file is not saved here.
#include "editors/LoopDeviceModel.h"
#include "editors/ObjectInspectorModel.h"

#include <QDialog>
#include <QPoint>

#include <array>
#include <memory>

class QLabel;
class QMimeData;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class TFormEventNotification;
class TFormObjectInspector;
class THelpAddress;
class TPropBaseEditor;
class TPropEnumEditor;

// What the window needs of the program.
struct TLoopDeviceWindowDeps
{
    TDefaultDevices &Catalogue;
    TChannel Channel;
    TAuthority Role;
    const THelpAddress &HelpAddress;
    TUserPrompt &Prompt;
    TInspectorServices Services;
};

class TFormConfig final : public QDialog
{
public:
    TFormConfig(TKAVPanel &aPanel, const TLoopDeviceWindowDeps &aDeps, QWidget *aParent = nullptr);
    ~TFormConfig() override;

    TLoopDeviceModel &Model() { return *fModel; }
    QTableWidget &Grid(int aGrid) const { return *fGrids[size_t(aGrid - 1)]; }
    QListWidget &ModelList(int aGrid) const { return *fModelLists[size_t(aGrid - 1)]; }
    QLineEdit &QuantityEdit(int aGrid) const { return *fQuantity[size_t(aGrid - 1)]; }
    QTabWidget &Pages() const { return *fPages; }
    TFormObjectInspector &Inspector() const { return *fInspector; }
    // Renders the presenter.
    void Refresh();

    // What a drop at aPos of grid aGrid's viewport does: a device row (RowMimeType) moves, the
    // current item of a model list (aSource) is added.
    void Dropped(int aGrid, QPoint aPos, const QMimeData &aMime, QObject *aSource);
    // The mime type of a device row dragged from a grid.
    static QString RowMimeType();

    // Closing (Close, Escape, the window's close box): what is being typed in the inspector is
    // checked first, and an error it gives is shown before the window goes.
    void done(int aResult) override;

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    void BuildPage(int aGrid);
    void FillGrid(int aGrid);
    void SetColumnWidths(int aGrid);
    void PlaceEditors();
    void SyncViews();
    int GridOf(QObject *aWatched) const;

    std::unique_ptr<TLoopDeviceModel> fModel;
    QTabWidget *fPages = nullptr;
    std::array<QTableWidget *, kLoopDeviceGrids> fGrids{};
    std::array<QListWidget *, kLoopDeviceGrids> fModelLists{};
    std::array<QLineEdit *, kLoopDeviceGrids> fQuantity{};
    std::array<QSpinBox *, kLoopDeviceGrids> fUpDown{};
    TFormObjectInspector *fInspector = nullptr;
    TFormEventNotification *fNotification = nullptr;
    TPropEnumEditor *fEnumEditor = nullptr;
    TPropBaseEditor *fStringEditor = nullptr;
    QPushButton *fChangeAddress = nullptr;
    QPushButton *fAddDevice = nullptr;
    QPushButton *fSelectAll = nullptr;
    QPushButton *fDeleteSelected = nullptr;
    QLabel *fStatusTotal = nullptr;
    QLabel *fStatusLoop = nullptr;
    int fGeneration = -1;
    bool fRendering = false;
    bool fCtrl = false;
};

// Opens the loop-device window for aPanel modally (maximised) and returns when it is closed. Every
// change stays in the panel object; the caller saves the panel when it wants to.
int ShowDeviceConfigurationForm(TKAVPanel &aPanel, const TLoopDeviceWindowDeps &aDeps, QWidget *aParent = nullptr);
