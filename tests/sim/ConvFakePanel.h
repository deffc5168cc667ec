#pragma once
// A conventional panel as the link sees it (TConvLinkPanel), for tests and benchmarks, until the
// panel objects stand behind the interface: every value the link reads has the default a new
// panel document gives it, values are kept by (group, index, name), and enumerated values are
// checked against their enumeration as a property's setter checks them.
#include "panels/ConvLinkPanel.h"

#include <QMap>
#include <QStringList>

namespace sim {

class TFakeConvPanel final : public TConvLinkPanel
{
public:
    // A panel of that model (KROA … KROC, PLMA … PLMC; QYX and QNT count as PLM).
    explicit TFakeConvPanel(TPanelType Model = KROC, TDialerModel Dialer = KRODACT);

    TConvFamily Family() const override { return fFamily; }
    QString PanelName() const override { return Name; }
    int IDCZoneCount() const override { return fZones; }
    int NACCount() const override { return fNACs; }
    QString Value(TConvGroup Group, int Index, const QString &Name) override;
    bool SetValue(TConvGroup Group, int Index, const QString &Name, const QString &Value, bool Quiet) override;
    void EnableUpdate(bool Enable) override
    {
        UpdatesEnabled = Enable;
        ++EnableUpdateCalls;
    }
    bool NewStatus(const QString &FileName) override
    {
        StatusFile = FileName;
        return true;
    }
    bool SaveStatus() override
    {
        ++StatusSaves;
        return true;
    }
    QString StatusError() const override { return {}; }

    // Sets a value directly (no refusal, no record).
    void Put(TConvGroup Group, int Index, const QString &Name, const QString &Value);
    // The values set through SetValue, as "group/index/name=value" lines, in order.
    QStringList Sets;
    QStringList QuietSets;
    // A panel of another family than its model says (a panel class of neither family).
    void SetFamily(TConvFamily F) { fFamily = F; }

    QString Name = QStringLiteral("Panel1");
    bool UpdatesEnabled = true;
    int EnableUpdateCalls = 0;
    QString StatusFile;
    int StatusSaves = 0;

    static QString Key(TConvGroup Group, int Index, const QString &Name);

private:
    QString Default(TConvGroup Group, const QString &Name) const;

    TConvFamily fFamily;
    int fZones;
    int fNACs;
    QMap<QString, QString> fValues;
};

} // namespace sim
