#pragma once
// How the panel objects open report windows without knowing about windows. The program installs an
// implementation that builds the report form, shows the please-wait box until the report starts,
// prepares, saves and previews it; tests install a recorder. With none installed, a request goes to
// the debug log and nothing is shown.
//
// A panel object fills one request per report: the form to open and the values it sets on it. Which
// file the form reads, and under which project name, is the panel's business; everything done with
// the form afterwards (cursor, please-wait box, page saving, preview) is the implementation's.
#include <QString>

// The report forms of the conventional panels.
enum class TReportForm {
    rfConvHistory,   // conventional event history: FileName the history file, PanelVersion
    rfConvPanel,     // configuration of a KRO-series panel: FileName the panel document
    rfPLMPanel,      // configuration of a PLM-series panel: FileName the panel document
    rfPanelStatus,   // status last read: FileName the status file, NumNAC, NumIDC
    rfDiffConvPanel, // KRO panel against its ".ORG" copy: FileName the panel name, PagesFileName
    rfDiffPLMPanel,  // PLM panel against its ".ORG" copy: FileName the panel name, PagesFileName
    // The addressable family's reports: Panel the panel object, FileName as the opener got it.
    rfKAVHistory,           // event history file
    rfKAVPanel,             // configuration: the panel file
    rfKAVREL,               // releasing configuration: the panel file
    rfKAVDiff,              // panel against its ".ORG" copy: FileName the panel name
    rfKAVWalkTest,          // walk-test file
    rfKAVDeviceStatus,      // device-status file
    rfKAVProjectValidation, // no file: the form takes the panel's name
    rfKAVSensitivity,       // sensitivity file
    rfKAVDialer,            // dialer configuration: the panel file
    // The system reports of the main window: FileName the project file, the users file or the
    // activity log; ProjectName the open project's name.
    rfProject,
    rfUser,
    rfActivity,
};

class TPanelBase;

struct TReportRequest
{
    TReportForm Form = TReportForm::rfConvHistory;
    QString ProjectName;  // the report's caption
    QString FileName;     // what the form reads (see TReportForm)
    QString PanelVersion; // the PANEL group's Version (history report)
    int NumNAC = 0;       // the panel's NAC and IDC zone counts (status report)
    int NumIDC = 0;
    QString PagesFileName;       // where a difference report's prepared pages are saved (".QRP")
    bool WaitBox = false;        // the please-wait box is shown until the report has started
    bool Modal = false;          // the preview is modal
    bool Hourglass = false;      // the hourglass cursor while the report is prepared
    TPanelBase *Panel = nullptr; // the addressable reports' panel
};

class TReportHost
{
public:
    virtual ~TReportHost() = default;
    // Opens the report and returns when its preview has ended: true when a preview was shown,
    // false when nothing was (cancelled, refused with its message, no report window). A failure of
    // the form raises EQeltError to the caller.
    virtual bool ShowReport(const TReportRequest &aRequest) = 0;
};

// The report host in force. Never null.
TReportHost &ReportHost();
// Installs a host (not owned; it must outlive its use) and returns the one it replaces. nullptr
// restores the headless default.
TReportHost *SetReportHost(TReportHost *aHost);
