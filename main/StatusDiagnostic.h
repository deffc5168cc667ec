#pragma once
// TStatusDiagnostic: Tools > "Status / Diagnostics" (mnuStatusDiagnosticClick), headless.
//   1. The communication-status window is closed when it exists.
//   2. When the open panel and its diagnostic companion are both addressable, the diagnostics window
//      is shown modally over the diagnostic panel. While it is open it is the diagnostics window of
//      the main window (DiagnosticsOpen()); it is no longer once it has closed, also when showing it
//      failed.
//   3. In any case the tree selection runs again.
// A failure while the window is shown is reported through the prompt with its message; the tree
// selection still runs. A second request while the window is open opens no second one.
#include <functional>

class TKAVPanel;
class TMainWindowModel;
class TUserPrompt;

struct TStatusDiagnosticEnvironment
{
    TMainWindowModel &Window;
    TUserPrompt &Prompt;
    // Closes the communication-status window when it exists.
    std::function<void()> CloseCommStatus = {};
    // Shows the diagnostics window over aDiagnostic, modal; returns once it has closed.
    std::function<void(TKAVPanel &aDiagnostic)> ShowDiagnostics = {};
    // The tree selection of the selected node.
    std::function<void()> SelectTreeNode = {};
};

class TStatusDiagnostic
{
public:
    explicit TStatusDiagnostic(TStatusDiagnosticEnvironment aEnv);

    void mnuStatusDiagnosticClick();
    // The diagnostics window is on show (the stand-in for the global diagnostics window).
    bool DiagnosticsOpen() const { return fOpen; }

private:
    TStatusDiagnosticEnvironment fEnv;
    bool fOpen = false;
};
