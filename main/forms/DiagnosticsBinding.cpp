#include "main/forms/DiagnosticsBinding.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/KAVStatusChain.h"
#include "comm/uKAVSessionManager.h"
#include "diagnostics/DiagnosticsPresenter.h"
#include "diagnostics/forms/DiagnosticsForm.h"
#include "diagnostics/forms/LoopStatusHistoryForm.h"
#include "foundation/HelpViewer.h"
#include "foundation/Progress.h"
#include "foundation/RegIniComponent.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/forms/DialogRunner.h"
#include "main/ConnectionControl.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "main/PanelView.h"
#include "main/SessionCommands.h"
#include "main/StatusDiagnostic.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"
#include "panels/PanelSaving.h"
#include "reports/DiagnosticsDispatch.h"

namespace {

constexpr char kCommand[] = "mnuStatusDiagnostic";
constexpr char kInitializing[] = QELT_TR_NOOP("Initializing Diagnostics...");

TKAVPanel *KAV(TPanelBase *aPanel)
{
    return dynamic_cast<TKAVPanel *>(aPanel);
}

// The window's side of the record routing: each refresh of the presenter, then the window renders.
class TWindowRecordView final : public TDiagnosticsRecordView
{
public:
    TWindowRecordView(TDiagnosticsPresenter &aPresenter, TFormDiagnostics &aForm)
        : fPresenter(aPresenter), fForm(aForm)
    {}

    void ShowNewDataReceived() override
    {
        Then([this] { fPresenter.LightLed(TDiagnosticsPresenter::ledCommStatus); });
    }
    void Refresh_LoopProgress() override
    {
        Then([this] { fPresenter.Refresh_LoopProgress(); });
    }
    void Refresh_LoopStatus() override
    {
        Then([this] { fPresenter.Refresh_LoopStatus(); });
    }
    void UpdateLoopSelections(bool IsFormShow) override
    {
        Then([this, IsFormShow] { fPresenter.UpdateLoopSelections(IsFormShow); });
    }
    void ShowLoopStatusUnchanged(const QString &aLastUpdate) override
    {
        Then([this, &aLastUpdate] { fPresenter.LoopStatusUnchanged(aLastUpdate); });
    }
    void Refresh_AnalogStatus() override
    {
        Then([this] { fPresenter.Refresh_AnalogStatus(); });
    }

private:
    template <typename F>
    void Then(F aStep)
    {
        aStep();
        fForm.Refresh();
    }
    TDiagnosticsPresenter &fPresenter;
    TFormDiagnostics &fForm;
};

} // namespace

TDiagnosticsCommand::TDiagnosticsCommand(TFormQELT &aWindow, TSessionCommands &aSession, TPanelView &aView,
                                         const TKAVFiles &aFiles, const TRegIniObj &aSettings,
                                         const QString &aDataFolder, IHelpViewer *aHelp)
    : fWindow(aWindow), fSession(aSession), fView(aView)
{
    TMainWindowModel &model = aWindow.Model();
    TKAVSessionManager &manager = model.Session()->Manager();
    TDiagnosticsHost host;
    host.CurrentPanelName = [&model] {
        TPanelBase *panel = model.Panel();
        return panel ? panel->PanelName() : QString();
    };
    host.ConnectedOrConnecting = [&manager] {
        const TConnectionStatusType state = manager.SMConnectionStatus();
        return state != ctDisconnected && state != ctError;
    };
    host.Connected = [&manager] { return manager.SMConnectionStatus() == ctConnected; };
    host.AdvancedCounters = [&aSettings] { return aSettings.Diagnostics(); };
    // The panel on show, else the diagnostic panel the window is bound to.
    host.RefreshRateMs = [&model] {
        TKAVPanel *panel = KAV(model.Panel());
        if (!panel)
            panel = KAV(model.DiagnosticPanel());
        const int rate = panel ? panel->GetRefreshRate() : 0;
        return rate > 0 ? rate : 3000;
    };
    host.StatusPollOpened = [&manager](int aRate) { DiagnosticsWindowOpened(manager, aRate); };
    host.StatusPollClosed = [&manager](int aRate) { DiagnosticsWindowClosed(manager, aRate); };
    if (aHelp)
        host.ShowHelp = [aHelp](int aContext) { aHelp->ShowHelpContext(aContext); };
    TSessionCommands &session = aSession;
    host.ConnectDisconnect = [&session] { session.Control().btnConnectClick(); };
    // The window owns the read it asks: closing it drops the read should it still wait.
    host.DiagnosticsUpload = [this, &manager](std::function<void()> aReady) {
        TKAVSessionManager::TOperationAsk ask;
        ask.Op = TKAVOperation::opPanelDiagnosticUpload;
        ask.Ready = std::move(aReady);
        ask.Owner = this;
        return manager.Ask(std::move(ask));
    };
    // A refresh asked while another operation is under way waits for it: that one's log stays.
    host.ShowCommStatus = [&model, &manager] {
        if (!manager.OperationUnderWay())
            model.Session()->StatusLog().Show();
    };
    host.EnableCommunicationGUI = [&session] { session.Control().EnableCommunicationGUI(true); };
    host.SaveDiagnosticPanel = [&model](QString &aError) {
        TPanelBase *diagnostic = model.DiagnosticPanel();
        return !diagnostic
               || SavePanelOrSay(*diagnostic, QString::fromLatin1(PanelSaveNext::KeptInWindow), aError);
    };
    host.ReloadDiagnosticPanel = [&aView] { aView.Opening().ReloadDiagnosticCompanion(); };
    host.DiagnosticPanel = [&model]() -> TKAVPanelDevices * { return KAV(model.DiagnosticPanel()); };
    host.DiagnosticPanelLastModified = [&model] {
        TKAVPanel *diagnostic = KAV(model.DiagnosticPanel());
        return diagnostic ? diagnostic->GetPanel(nullptr, QStringLiteral("Last_Modified")) : QString();
    };
    host.UserIsVisitor = [&model] { return model.Role() == Visitor; };
    TDiagnosticsEnvironment env;
    env.DataFolder = aDataFolder;
    env.DatabaseVersion = [&model] { return model.PanelDatabaseVersion(); };
    env.Channel = [&model] { return model.Channel(); };
    fPresenter = std::make_unique<TDiagnosticsPresenter>(host, env, aFiles, model.Prompt());
    TSessionWindowHooks &hooks = aSession.Hooks();
    fCommand = std::make_unique<TStatusDiagnostic>(
        TStatusDiagnosticEnvironment{.Window = model,
                                     .Prompt = model.Prompt(),
                                     .CloseCommStatus =
                                         [&hooks] {
                                             if (hooks.HideCommStatus)
                                                 hooks.HideCommStatus();
                                         },
                                     .ShowDiagnostics = [this](TKAVPanel &) { ShowDiagnostics(); },
                                     .SelectTreeNode = [&aView] { aView.Selection().SelectTreeNode(); }});
    model.SetCommand(QString::fromLatin1(kCommand), [this] { Run(); });
}

TDiagnosticsCommand::~TDiagnosticsCommand()
{
    fWindow.Model().SetCommand(QString::fromLatin1(kCommand), nullptr);
}

void TDiagnosticsCommand::Run()
{
    fCommand->mnuStatusDiagnosticClick();
}

void TDiagnosticsCommand::ShowDiagnostics()
{
    TMainWindowModel &model = fWindow.Model();
    TSessionWindowHooks &hooks = fSession.Hooks();
    TKAVPanel *panel = KAV(model.Panel());
    // A read left running when the window closed and ended since without its Ready.
    if (fPresenter->Reading() && model.Session()->Manager().SMConnectionStatus() == ctDisconnected)
        fPresenter->DiagnosticsReadEnded();
    if (!fPresenter->SetDiagnosticsPanel(panel->PanelName()))
        model.Prompt().Error(fPresenter->Error());
    TFormDiagnostics form(*fPresenter, &fWindow);
    TConnectionControl &control = fSession.Control();
    form.OnShowHistory = [&model, &form, &prompt = fPresenter->Prompt()] {
        TPanelBase *shown = model.Panel();
        ShowLoopStatusHistory(shown ? shown->PanelName() : QString(), prompt, &form);
    };
    TDiagnosticsDispatcher &dispatcher = model.Session()->Diagnostics();
    // The session reaches the window only while it is open: every hook goes again however it closes.
    TKAVSessionManager &manager = model.Session()->Manager();
    struct TUnbind
    {
        TSessionWindowHooks &Hooks;
        TDiagnosticsDispatcher &Dispatcher;
        TKAVSessionManager &Manager;
        int Listener = 0;
        const void *Owner = nullptr;
        ~TUnbind()
        {
            // Its refresh still waiting runs for no window: it is dropped, told, and nothing is sent.
            Manager.DropRequestsOf(Owner);
            Manager.RemoveUnfinishedListener(Listener);
            Dispatcher.SetView(nullptr);
            Hooks.ItemsEnabled = nullptr;
            Hooks.DiagnosticsConnectCaption = nullptr;
            Hooks.ShowDiagnosticsCommStatus = nullptr;
            Hooks.DiagnosticsEnable = nullptr;
        }
    } unbind{hooks, dispatcher, manager, 0, this};
    hooks.DiagnosticsConnectCaption = [&form](const QString &aCaption) { form.SetConnectCaption(aCaption); };
    hooks.ShowDiagnosticsCommStatus = [&form](const QString &aText) { form.ShowCommStatus(aText); };
    form.SetConnectCaption(control.Controls().ConnectCaption);
    // Every end of the refresh without its Ready gives the window back, whatever state the session
    // is left in: one that never started (Cancel in the please-wait box, the session gone while it
    // waited), and one that stopped or failed (its retries run out, the line gone).
    unbind.Listener = manager.AddUnfinishedListener([this, &form](TKAVOperation aOp, TOperationEnd aEnd) {
        if (aOp != TKAVOperation::opPanelDiagnosticUpload || !fPresenter->Reading())
            return;
        fPresenter->DiagnosticsReadEnded(aEnd != TOperationEnd::oeNotStarted);
        form.Refresh();
    });
    // A read that ends without its Ready (the connect declined or failed, the read stopped)
    // leaves the session disconnected with the controls back: the stored diagnostics show again.
    const auto ended = [this, &manager, &form] {
        if (!fPresenter->Reading() || manager.SMConnectionStatus() != ctDisconnected)
            return;
        // A refresh dropped before it started says so, not that it did not complete.
        fPresenter->DiagnosticsReadEnded(manager.OperationEnd(TKAVOperation::opPanelDiagnosticUpload)
                                         != TOperationEnd::oeNotStarted);
        form.Refresh();
    };
    hooks.ItemsEnabled = [ended](bool aEnable) {
        if (aEnable)
            ended();
    };
    hooks.DiagnosticsEnable = [&form, ended](bool aEnable) {
        if (aEnable)
            ended();
        for (const char *name : {"PageControl", "btnConnect", "btnRefreshMappingErrors",
                                 "btnRefreshMessageCounters", "btnRefreshDeviceStatus"})
            if (QWidget *w = form.findChild<QWidget *>(QString::fromLatin1(name)))
                w->setEnabled(aEnable);
    };
    // The stored documents into the tabs and the status poll switched to full reads at twice the
    // refresh period; the form's done() switches it back however the window ends.
    bool initialised = true;
    ShowProgress(TranslateText(QString::fromLatin1(kInitializing)), true, // QELT_TR_NOOP: marked above
                 [this, &initialised] { initialised = fPresenter->InitializeDiagnostics(); });
    if (!initialised)
        model.Prompt().Error(fPresenter->Error());
    TWindowRecordView records(*fPresenter, form);
    dispatcher.SetView(&records);
    DialogRunner().Run(form);
    // The window hid the status window as it opened: an operation still under way is watched there
    // again (its progress, its Cancel) as the window closes.
    if (manager.UnfinishedOperation())
        model.Session()->StatusLog().Reveal();
}
