// TKAVPanel: the report openers. Each hands the report host its kind, the file the main window
// passed, the panel and its firmware version; the forms, filters and captions are the host's. The addressable family has
// no status report.
#include "panels/KAVPanel.h"
#include "panels/PanelReports.h"

namespace {

void Show(TReportHost &aHost, TKAVPanel *aPanel, TReportForm aForm, const QString &aFileName,
          const QString &aProjectName)
{
    TReportRequest request;
    if (TPropKAVPanel *group = aPanel->GetPropPanel())
        request.PanelVersion = group->GetFirmware_Version();
    request.Form = aForm;
    request.FileName = aFileName;
    request.ProjectName = aProjectName;
    request.Panel = aPanel;
    request.WaitBox = true;
    aHost.ShowReport(request);
}

} // namespace

#define QELT_KAV_REPORT(Name, Form) \
    void TKAVPanel::Name(const QString &FileName) \
    { \
        Show(fDeps.Reports, this, TReportForm::Form, FileName, \
             fDeps.ProjectName ? fDeps.ProjectName() : QString()); \
    }
QELT_KAV_REPORT(ShowHistoryReport, rfKAVHistory)
QELT_KAV_REPORT(ShowPanelReport, rfKAVPanel)
QELT_KAV_REPORT(ShowRELReport, rfKAVREL)
QELT_KAV_REPORT(ShowPanelDiffReport, rfKAVDiff)
QELT_KAV_REPORT(ShowWalkTestReport, rfKAVWalkTest)
QELT_KAV_REPORT(ShowDeviceStatusReport, rfKAVDeviceStatus)
QELT_KAV_REPORT(ShowDeviceSensitivityReport, rfKAVSensitivity)
QELT_KAV_REPORT(ShowDialerReport, rfKAVDialer)
#undef QELT_KAV_REPORT

void TKAVPanel::ShowStatusReport(const QString &) {}

void TKAVPanel::ShowProjectValidationReport()
{
    Show(fDeps.Reports, this, TReportForm::rfKAVProjectValidation, QString(),
         fDeps.ProjectName ? fDeps.ProjectName() : QString());
}
