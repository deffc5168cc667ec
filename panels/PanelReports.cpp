/*
 * Holds one global pointer to the host in force, which SetReportHost swaps and ReportHost
 * dereferences.
 */
#include "panels/PanelReports.h"

#include <QDebug>

namespace {

class THeadlessReportHost final : public TReportHost
{
public:
    bool ShowReport(const TReportRequest &aRequest) override
    {
        qInfo().noquote() << "report not shown (no report window):" << int(aRequest.Form) << aRequest.FileName;
        return false;
    }
};

THeadlessReportHost gHeadless;
TReportHost *gHost = &gHeadless;

} // namespace

TReportHost &ReportHost()
{
    return *gHost;
}

TReportHost *SetReportHost(TReportHost *aHost)
{
    // The built-in host is returned as nullptr, so handing the result back later restores it.
    TReportHost *old = gHost == &gHeadless ? nullptr : gHost;
    gHost = aHost ? aHost : &gHeadless;
    return old;
}
