#pragma once
// TFormReportKAVDialer: the dialer report of an addressable panel ("Dialer Report"; the pages print
// "KAV Dialer Report"), Letter, portrait. For every telco account of the built-in dialer, then every
// IP account, what the account receives: its header, the column heads, then either one notice line
// or the routed events in four sections (devices loop by loop, zones, correlations, system events)
// and a closing rule. An account broken by a page repeats its header with "(continued)", and a device
// (zone, correlation, system event) whose events go on repeats its group, loop and address.
//
//   telco account disabled: its AccountCode is "FFFF", or the dialer mode is "None" or "Modem"
//   IP account disabled:    its Number is "FFFF", or its receiver is not "Active"
//   routed to a telco n:    the event's Account is "Account_<n>" or "Account_1_2"
//   routed to IP account k: k is in the event's IP account list ("1,3," from the mask)
//
// Which rows print follows the account's reporting ("Device": every device event; "Zone": devices in
// no zone, and the zones the devices are in; "Event": no device rows). Correlations nothing uses never
// print, nor any correlation on database 13; system events of loops, NACs and firmware the panel
// does not have never print. The CID column shows "1" + code + group + zone under a CID-format telco
// account and under every IP account. System events carry their internal point number (the first
// entry of their id in "InternalPoints_Lookup.XML"; an id not in it prints as itself).
#include "reports/BandReport.h"

#include <QList>

class TKAVPanel;

class TFormReportKAVDialer final : public TBandReport
{
public:
    explicit TFormReportKAVDialer(TReportContext &aContext);

    void SetKAVPanel(TKAVPanel *aPanel) { fKAVPanel = aPanel; }
    // Reads the panel document through "KAVPanel.xtr" and the internal-point lookup (the table file
    // "InternatlPoints.XML" written from the built-in table when missing), then works out the rows.
    // Raises EQeltError naming a file that cannot be read.
    void SetFileName(const QString &aFileName) override;
    void Fill(const TReportRequest &aRequest) override;

private:
    struct TAccount;
    struct TBuild;
    void BuildRows();
    void AddAccount(TBuild &aBuild, const TAccount &aAccount);

    TKAVPanel *fKAVPanel = nullptr;
};
