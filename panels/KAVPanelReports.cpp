// TKAVPanel: the report openers. Each hands the report host its kind, the file the main window
// passed, the panel and its firmware version; the filter dialogs, forms and captions are the host's.
// The four reports of the panel's report data do nothing when their file is missing (the main window
// has said so); they and the difference report carry the program's project name, the configuration,
// releasing and dialer reports the open project's. The addressable family has no status report.
#include "foundation/QELTGlobal.h"
#include "panels/KAVPanel.h"
#include "panels/PanelReports.h"

#include <QFileInfo>

namespace {

enum TProjectNameFrom { pnProgram, pnProject };
enum TFileCheck { fcNone, fcMustExist };

bool Show(TReportHost &aHost, TKAVPanel *aPanel, TReportForm aForm, const QString &aFileName,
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
    return aHost.ShowReport(request);
}

} // namespace

#define QELT_KAV_REPORT(Name, Form, From, Check) \
    bool TKAVPanel::Name(const QString &FileName) \
    { \
        if ((Check) == fcMustExist && !QFileInfo(FileName).isFile()) \
            return false; \
        return Show(fDeps.Reports, this, TReportForm::Form, FileName, \
                    (From) == pnProgram ? ProgramProjectName(fDeps) : ProjectName(fDeps)); \
    }
QELT_KAV_REPORT(ShowHistoryReport, rfKAVHistory, pnProgram, fcMustExist)
QELT_KAV_REPORT(ShowWalkTestReport, rfKAVWalkTest, pnProgram, fcMustExist)
QELT_KAV_REPORT(ShowDeviceStatusReport, rfKAVDeviceStatus, pnProgram, fcMustExist)
QELT_KAV_REPORT(ShowDeviceSensitivityReport, rfKAVSensitivity, pnProgram, fcMustExist)
QELT_KAV_REPORT(ShowPanelDiffReport, rfKAVDiff, pnProgram, fcNone)
QELT_KAV_REPORT(ShowPanelReport, rfKAVPanel, pnProject, fcNone)
QELT_KAV_REPORT(ShowRELReport, rfKAVREL, pnProject, fcNone)
QELT_KAV_REPORT(ShowDialerReport, rfKAVDialer, pnProject, fcNone)
#undef QELT_KAV_REPORT

bool TKAVPanel::ShowStatusReport(const QString &)
{
    return false;
}

// The form reads the panel's ".VAL" file itself and names it when it is missing ("%s Project
// Validation file not found!").
void TKAVPanel::ShowProjectValidationReport()
{
    Show(fDeps.Reports, this, TReportForm::rfKAVProjectValidation, QString(), ProjectName(fDeps));
}
