#pragma once
// Tools > Status / Diagnostics (mnuStatusDiagnostic) in the running main window, as TStatusDiagnostic
// (main/StatusDiagnostic.h) orders it: the communication-status window closed, then, when the open
// panel and its diagnostic companion are addressable, the diagnostics window over the panel's
// documents, modal; afterwards the tree selection runs again.
// While the window is open it hears every diagnostics record of the session (the record routing's
// refreshes), follows the connection (its Connect button toggles it; its controls, caption and status
// text follow the connection control), and switches the status poll.
#include <QString>

#include <memory>

class IHelpViewer;
class TDiagnosticsPresenter;
class TFormQELT;
class TKAVFiles;
class TPanelView;
class TRegIniObj;
class TSessionCommands;
class TStatusDiagnostic;

class TDiagnosticsCommand
{
public:
    // Registers the command on aWindow's model; every part must outlive this object. aDataFolder:
    // the program's data folder, where the diagnostics' lookup tables are.
    TDiagnosticsCommand(TFormQELT &aWindow, TSessionCommands &aSession, TPanelView &aView, const TKAVFiles &aFiles,
                        const TRegIniObj &aSettings, const QString &aDataFolder, IHelpViewer *aHelp);
    ~TDiagnosticsCommand();
    TDiagnosticsCommand(const TDiagnosticsCommand &) = delete;
    TDiagnosticsCommand &operator=(const TDiagnosticsCommand &) = delete;

    void Run();
    // The presenter lives with the command: a panel shown again is not read again.
    TDiagnosticsPresenter &Presenter() { return *fPresenter; }
    TStatusDiagnostic &Command() { return *fCommand; }

private:
    // The diagnostics window, modal; the session's hooks into it are cleared however it ends.
    void ShowDiagnostics();

    TFormQELT &fWindow;
    TSessionCommands &fSession;
    TPanelView &fView;
    std::unique_ptr<TDiagnosticsPresenter> fPresenter;
    std::unique_ptr<TStatusDiagnostic> fCommand;
};
