#pragma once
// The main window's twelve report routines, as one headless unit the window calls from its menus and
// from its posted-message handlers (never from inside a link's reply). Each checks that the report's
// data file exists, has the panel object (or the report host, for the system reports) show the report,
// and writes the activity-log entry under the current user's name.
//
//   routine                   data file (of the panel's name)       activity text
//   ReportPanelHistory        ".HST"                                "History Report: " project "\" panel
//   ReportPanelConfiguration  (the panel file)                      "Configuration Report: " " " project "\" panel
//   ReportPanelREL            (the panel file)                      "REL Report: " " " project "\" panel
//   ReportPanelDialer         (the panel file)                      "Dialer Report" " " project "\" panel
//   ReportPanelStatus         ".STA"                                "Status Report: " project "\" panel
//   ReportPanelDifference     the panel file and ".ACT"/".ORG"      "Difference Report " project "\" panel
//   ReportSystemProject       the project file                      "Project Report: " project
//   ReportSystemUser          the users file                        "User Report"
//   ReportSystemActivity      the activity log                      "Activity Report"
//   ReportPanelWalkTest       ".WAT"                                "Walk Test Report: " project "\" panel
//   ReportDeviceSensitivity   ".SEN"                                "Device Sensitivity Report: " ...
//   ReportPanelDeviceStatus   ".ADS"                                "Device Status Report: " ...
//
// The panel routines do nothing while no panel is open. Data files and messages use the open panel's
// own name. A missing file shows its message ("%s history file not found!" and the like; the status
// report's deferred through the window's dispatcher as WM_SHOW_ERROR_TEXT; " File not found" for the
// difference report) and writes no entry. The project is saved before the project report; the user and
// activity reports are prepared under the hourglass.
//
// Any error while a report is made or shown closes the please-wait box and is shown through the prompt;
// no entry is written then, nor when nothing was shown (a panel without such a report, a report
// cancelled or refused).
#include <QString>

#include <functional>

class TDeferredDispatcher;
class TKAVFiles;
class TPanelBase;
class TPropProject;
class TReportHost;
class TReportWindows;
class TUserPrompt;
struct TReportContext;
enum class TReportForm;

struct TReportLauncherDeps
{
    TKAVFiles &Files;
    TPropProject &Project;   // saved before the project report; keeps the activity log
    TReportHost &Reports;    // shows the system reports
    TReportWindows &Windows; // the please-wait box
    TReportContext &Context; // takes the difference report's two panels
    TUserPrompt &Prompt;
    TDeferredDispatcher &Messages;             // the main window's: WM_SHOW_ERROR_TEXT carries a deferred message
    std::function<QString()> UserName;         // the logged-on user's name
    std::function<TPanelBase *()> Panel;       // the configured panel on show (fPanel), or nullptr
    std::function<TPanelBase *()> ActualPanel; // its actual panel (fActualPanel), or nullptr
    // The program's project name (the training folder while a macro plays): the report titles and
    // the activity texts' "project"; none: empty.
    std::function<QString()> ProjectName = {};
};

class TReportLaunchers
{
public:
    explicit TReportLaunchers(TReportLauncherDeps aDeps);

    void ReportPanelHistory();
    void ReportPanelConfiguration();
    void ReportPanelREL();
    void ReportPanelDialer();
    void ReportPanelStatus();
    void ReportPanelDifference();
    void ReportSystemProject();
    void ReportSystemUser();
    void ReportSystemActivity();
    void ReportPanelWalkTest();
    void ReportDeviceSensitivity();
    void ReportPanelDeviceStatus();

    // The system reports' OnStartReport: closes the please-wait box when one is open.
    void OnSystemReportStart();
    // False while a please-wait box exists: the project tree then runs no selection.
    bool TreeSelectionAllowed() const;

private:
    struct TPanelReport;
    void ShowPanelReport(const TPanelReport &aReport);
    void ShowSystemReport(TReportForm aForm, const QString &aFileName, const QString &aActivity, bool aHourglass);
    // Runs aShow; on any error closes the box and shows the message. True when it ran through.
    bool Guarded(const std::function<void()> &aShow);
    void AddActivity(const QString &aText);
    QString PanelPath(TPanelBase &aPanel) const; // project "\" panel name
    QString ProjectName() const;

    TReportLauncherDeps fDeps;
};
