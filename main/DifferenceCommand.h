#pragma once
// The Reports menu's "Difference Report" (mnuReportDifference), headless.
//
//   - no open panel: nothing;
//   - a conventional panel: its difference report at once (the tool windows untouched);
//   - an addressable panel: "Do you want to read data from panel?"
//       Yes: the read for the comparison starts (the actual panel's devices and the user-key lists
//            emptied first); its completion shows the report;
//       No:  with a selected project-tree node whose project entry has Status "Read": the tool
//            windows hidden, the panel saved, the report shown, the tool windows restored and the
//            communication-status window hidden; otherwise nothing.
// An error on the way shows "mnuReportDifferenceClick " and its message.
//
// InstallDifferenceCommand also registers "ReportPanelDifference": the report alone, without the
// question, for the completion of the read.
#include <functional>

class TMainWindowModel;
class TPropProject;
class TReportLaunchers;
class TUserPrompt;

struct TDifferenceCommandEnv
{
    TPropProject &Project;
    TUserPrompt &Prompt;
    TReportLaunchers &Launchers;
    // The read for the comparison (the session's); empty: no session, a Yes does nothing.
    std::function<void()> ReadForDifference = {};
    // The main window's operations; each empty one does nothing.
    std::function<void()> HideToolWindows = {}, RestoreToolWindows = {}, HideCommStatus = {};
};

void InstallDifferenceCommand(TMainWindowModel &aWindow, TDifferenceCommandEnv aEnv);
