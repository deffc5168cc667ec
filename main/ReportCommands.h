#pragma once
// TReportCommands: the main window's Reports menu and "Help Topics", headless. It registers its
// handlers with TMainWindowModel::SetCommand under the menu item names and the handlers of the four
// report-ready messages on the window's dispatcher.
//
// The addressable panel's data reports (History, Walk Test, Device Sensitivity, Device Status):
//   1. nothing without an open addressable panel (a conventional one's History shows its report at
//      once, without a question);
//   2. the report data object (made on first use, kept for the run) gets its file from the panel's
//      own name, and the history objects the panel; the session's report chain is pointed at it;
//   3. "Would you like to upload new data from panel?": Yes runs the chain (History_Report_Request,
//      WalkTest_Report_Request, DeviceSensitivity_Report_Request with filter 0,
//      DeviceStatus_Report_Request with filter 3) with its Ready event; No calls the Ready event.
//      Steps 2 and 3 are the read's preparation: the session is asked first (a refusal comes before
//      the question), and they run when the read starts, now or once the operation under way has
//      ended, for the panel the report was asked for;
//   4. the Ready event only posts WM_KAV_HISTORY_READY .. WM_KAV_DEVICE_STATUS_READY; the handler
//      hides the tool windows, shows the report (TReportLaunchers), restores them and hides the
//      communication-status window (the sensitivity handler sets left-to-right reading first).
//
// "&Configuration", "Releasing Report" and "Diale&r Report" run step A (tool windows hidden,
// hourglass, project saved, the open panels saved without freeing, cursor back), the report, then
// step B (tool windows restored). "&Project", "&User" and "&Activity" hide the tool windows around
// their report. "Panel &Status" shows the conventional status report at once. "Help Topics" opens
// the full help.
#include "main/SavePolicy.h"

#include <QString>

#include <functional>
#include <memory>

class IHelpViewer;
class TDeferredDispatcher;
class TKAVFiles;
class TKAVPanel;
class TKAVReportChain;
class TKAVSessionManager;
class TMainWindowModel;
class TPanelBase;
class TReportLaunchers;
class TUserPrompt;

struct TReportCommandsEnv
{
    TReportLaunchers &Launchers;
    TKAVFiles &Files;
    TUserPrompt &Prompt;
    TDeferredDispatcher &Messages;       // the main window's
    std::function<TPanelBase *()> Panel; // fPanel, or nullptr
    // The session (none in the conventional editions: the data reports show the last stored data).
    std::function<TKAVSessionManager *()> Manager = {};
    std::function<TKAVReportChain *()> Chain = {};
    IHelpViewer *Help = nullptr;
    // The main window's operations; each empty one does nothing.
    std::function<void()> HideToolWindows = {}, RestoreToolWindows = {}, HideCommStatus = {};
    std::function<bool()> SaveProject = {}; // false: the save failed (shown by the caller)
    std::function<void(TAfterSave aAfter)> SaveOpenPanels = {};
    std::function<void(bool aOn)> SetHourglass = {};
    std::function<void()> SetLeftToRightReading = {}; // the main menu's reading order
};

class TReportCommands
{
public:
    // Sets the four ready handlers on the dispatcher.
    explicit TReportCommands(TReportCommandsEnv aEnv);

    // Registers every command under its menu item name.
    void Register(TMainWindowModel &aWindow);

    // ---- Commands ----
    void mnuReportPanelHistoryClick();
    void mnuReportPanelWalkTestClick();
    void mnuReportDeviceSensitivityClick();
    void mnuReportPanelDeviceStatusClick();
    void mnuReportPanelStatusClick();
    void mnuPanelConfigurationClick();
    void mnuReportRELClick();
    void mnuDialerReportClick();
    void mnuReportSystemProjectClick();
    void mnuReportSystemUserClick();
    void mnuReportSystemActivityClick();
    void mnuHelpTopicClick();

    // ---- Ready events (they only post) ----
    void OnReportPanelHistoryReady();
    void OnWalkTestReportReady();
    void OnDeviceSensitivityReady();
    void OnReportPanelDeviceStatusReady();

private:
    struct TDataReport;
    void RunDataReport(const TDataReport &aReport);
    // The report's data object given its file (and the history objects the panel) and the chain
    // pointed at it; false with the error told.
    bool Prepared(const TDataReport &aReport, TKAVPanel &aPanel);
    void ShowReady(void (TReportLaunchers::*aShow)(), bool aLeftToRight);
    void StepA();
    void StepB();
    void HiddenTools(void (TReportLaunchers::*aShow)());
    static void Call(const std::function<void()> &aHook);

    TReportCommandsEnv fEnv;
    std::shared_ptr<void> fPanelGuard;                      // the window model's guard (Register)
    std::shared_ptr<char> fLife = std::make_shared<char>(); // a report shown later lapses with this object
};
