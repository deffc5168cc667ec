#pragma once
// What the session's status, diagnostics and mapping chains read of the panel-status object of the
// diagnostics (TPanelStatus.Instance): whether the panel is mapping its loops, and the bytes of the
// first item of its loop-status document, as the last decoded status record left them. The
// diagnostics fill it later; tests hand in their own.
#include <QString>

class TKAVPanelStatusView
{
public:
    virtual ~TKAVPanelStatusView() = default;
    // From the last decoded panel-status record.
    virtual bool MappingInProgress() const = 0;
    // The attribute Name ("B8", "B16") of the loop-status document's first item; empty when there
    // is no item or no such attribute.
    virtual QString FirstLoopStatusAttribute(const QString &Name) const = 0;
};

// The number of loops the panel reports in its loop status: below database version 18, bit 3 of
// "B8" means 2 loops; from 18 on, bit 4 of "B16" means 4, else bit 5 means 3, else bit 6 means 2.
// Otherwise (or a missing or unreadable attribute, or no status yet) 1.
inline int LoopsFromLoopStatus(int DatabaseVersion, const TKAVPanelStatusView *Status)
{
    if (!Status)
        return 1;
    bool ok = false;
    if (DatabaseVersion < 18) {
        const int b8 = Status->FirstLoopStatusAttribute(QStringLiteral("B8")).toInt(&ok);
        return ok && (b8 & 0x08) ? 2 : 1;
    }
    const int b16 = Status->FirstLoopStatusAttribute(QStringLiteral("B16")).toInt(&ok);
    if (!ok)
        return 1;
    if (b16 & 0x10)
        return 4;
    if (b16 & 0x20)
        return 3;
    if (b16 & 0x40)
        return 2;
    return 1;
}
