/*
 * Builds the connection control and the read and write commands over the window model's session,
 * and binds them to the menu items, buttons and panel view hooks. The constructor fills two tables
 * of callbacks that look up the open panels and the window's hooks when they are called. A click
 * goes through the model's command binding into one of the two objects. Changes of the control
 * come back through ControlsChanged, which updates the menu states and then tells the outside
 * listener. The destructor takes the bindings off before it frees the objects they refer to.
 */
#include "main/SessionCommands.h"

#include "comm/KAVSessionChains.h"
#include "foundation/QeltError.h"
#include "foundation/RegIniComponent.h"
#include "main/ConnectionControl.h"
#include "main/EditRefusal.h"
#include "main/InputIdleClock.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "main/PanelView.h"
#include "main/ProjectTreeModel.h"
#include "panels/KAVPanel.h"
#include "panels/PanelSaving.h"
#include "property_model/PropertyProject.h"

#include <QStringList>

#include <optional>

namespace {

// Calling an empty std::function throws std::bad_function_call, so the hooks go through this
// guard: one that was not set is skipped without an error.
template <typename F, typename... A>
void Call(const F &f, A &&...a)
{
    if (f)
        f(std::forward<A>(a)...);
}

// Gives nullptr both for no panel at all and for a panel of another type, so callers need a single
// test before they use the result.
TKAVPanel *KAV(TPanelBase *aPanel)
{
    return dynamic_cast<TKAVPanel *>(aPanel);
}

} // namespace

const QStringList &SessionCommandItems()
{
    // Built on the first call and shared afterwards. The destructor walks this list to unbind, so
    // an item bound in the constructor must be added here or be cleared there by itself, as
    // mnuKAVCommunication is.
    static const QStringList items{
        QStringLiteral("KAVConnect"),       QStringLiteral("KAVDisconnect"),
        QStringLiteral("btnConnect"),       QStringLiteral("KAVReadFromPanel"),
        QStringLiteral("btnReadFromPanel"), QStringLiteral("KAVWriteToPanel"),
        QStringLiteral("btnWriteToPanel"),  QStringLiteral("mnuValidateProject"),
    };
    return items;
}

// The callbacks made here capture this and read fHooks at the moment of the call. The window can
// therefore fill Hooks() after construction, and the object must stay at one address, which the
// deleted copy operations ensure.
TSessionCommands::TSessionCommands(TMainWindowModel &aWindow, TSessionCommandsEnv aEnv)
    : fWindow(aWindow), fEnv(std::move(aEnv)), fIdle(std::make_unique<TInputIdleClock>())
{
    TMainSession *session = fWindow.Session();
    // Checked before anything is bound: an exception from a constructor runs no destructor, so
    // bindings made earlier would stay in the window model.
    if (!session || !session->Chains())
        throw EQeltError(QStringLiteral("The session commands need the addressable session objects"));
    TMainWindowModel &w = fWindow;
    // Null when no view was given; the callbacks that use it test for that, and the view hooks at
    // the end are then not set.
    TPanelViewHooks *view = fEnv.View ? &fEnv.View->Hooks() : nullptr;

    TConnectionControlEnv c;
    c.Manager = &session->Manager();
    c.StatusLog = &session->StatusLog();
    c.Prompt = &fEnv.Prompt;
    // The panels are asked for at every call instead of being stored, so a panel opened or closed
    // later is seen without building these objects again.
    c.Panel = [&w] { return KAV(w.Panel()); };
    c.ActualPanel = [&w] { return KAV(w.ActualPanel()); };
    c.ActualMapPanel = [&w] { return KAV(w.ActualMapPanel()); };
    c.DiagnosticPanel = [&w] { return KAV(w.DiagnosticPanel()); };
    c.Role = [&w] { return w.Role(); };
    // fCommands does not exist yet at this point. The callback goes through the member, so it must
    // not run before the read and write commands are made further down.
    c.ShowInfoDeferred = [this](const QString &t) { fCommands->ShowInfoDeferred(t); };
    c.ShowPropInInspector = [&w](TPropBase *aGroup) { w.Facia().ShowPropInInspector(false, QString(), aGroup); };
    c.ShowInspector = [view] {
        if (view)
            Call(view->ShowInspector, true);
    };
    c.ValidateInspector = [this] { Call(fHooks.ValidateInspector); };
    c.SelectPanelNode = [&w](int aCode) {
        const TProjectNode *selected = w.Tree().Selected();
        if (selected && selected->NodeCode() == aCode)
            return; // shown already
        w.Tree().SelectPanelNode(aCode, false);
    };
    c.HideCommStatus = [this] { Call(fHooks.HideCommStatus); };
    // The session's window closed: the tool windows a command hid come back, and the inspector
    // shows the selected node again.
    c.RestoreToolWindows = [this] {
        fCommands->CommunicationWindowClosed();
        if (fEnv.View)
            fEnv.View->ShowSelectedAgain();
    };
    c.Firmware = [this] { return fEnv.Settings.Firmware(); };
    c.SecondsSinceLastInput = [this] { return fIdle->SecondsSinceLastInput(); };
    c.DiagnosticsEnable = [this](bool aEnable) { Call(fHooks.DiagnosticsEnable, aEnable); };
    c.DiagnosticsConnectCaption = [this](const QString &aCaption) {
        Call(fHooks.DiagnosticsConnectCaption, aCaption);
    };
    c.ShowDiagnosticsCommStatus = [this](const QString &aText) { Call(fHooks.ShowDiagnosticsCommStatus, aText); };
    c.ItemsEnabled = [this](bool aEnable) { Call(fHooks.ItemsEnabled, aEnable); };
    c.ResetKAVFacia = [this] { Call(fHooks.ResetKAVFacia); };
    // Passed without std::move because the panel getters in c are copied into r below; a
    // moved-from c could hand over empty functions.
    fControl = std::make_unique<TConnectionControl>(c, session->Host());
    fControl->OnChange = [this] { ControlsChanged(); };

    TReadWriteEnv r;
    r.Manager = &session->Manager();
    // A plain pointer without ownership: the commands refer to the control, so the control has to
    // be made first and freed last.
    r.Control = fControl.get();
    r.StatusLog = &session->StatusLog();
    r.Prompt = &fEnv.Prompt;
    r.Files = &fEnv.Files;
    // Unlike the panels, the channel is fetched once here, and the commands keep this pointer for
    // as long as they live.
    r.Channel = w.Channel();
    r.Messages = &w.Messages();
    r.ReadChain = &session->Chains()->Read();
    r.Panel = c.Panel;
    r.ActualPanel = c.ActualPanel;
    r.ActualMapPanel = c.ActualMapPanel;
    // With no hook set, a visibility question answers false, so a window that is not connected
    // counts as hidden.
    r.Tools.InspectorVisible = [this] { return fHooks.Tools.InspectorVisible && fHooks.Tools.InspectorVisible(); };
    r.Tools.EventsVisible = [this] { return fHooks.Tools.EventsVisible && fHooks.Tools.EventsVisible(); };
    r.Tools.CommStatusVisible = [this] {
        return fHooks.Tools.CommStatusVisible && fHooks.Tools.CommStatusVisible();
    };
    r.Tools.SetInspectorVisible = [this](bool v) { Call(fHooks.Tools.SetInspectorVisible, v); };
    r.Tools.SetEventsVisible = [this](bool v) { Call(fHooks.Tools.SetEventsVisible, v); };
    r.Tools.SetCommStatusVisible = [this](bool v) { Call(fHooks.Tools.SetCommStatusVisible, v); };
    // The default is the other way round here: with no hook set the help counts as docked, and a
    // hook that returns false is what makes it undocked.
    r.Tools.HelpDocked = [this] { return !fHooks.Tools.HelpDocked || fHooks.Tools.HelpDocked(); };
    r.Tools.SetHelpVisible = [this](bool v) { Call(fHooks.Tools.SetHelpVisible, v); };
    r.Tools.CommStatusActive = [this] { return fHooks.Tools.CommStatusActive && fHooks.Tools.CommStatusActive(); };
    r.MarkPanelRead = [this] { MarkPanelRead(); };
    r.ReloadRenamedPnl = [view = fEnv.View] {
        if (view)
            view->Opening().ReloadRenamedPnl();
    };
    r.ReloadReadPanels = [view = fEnv.View] {
        if (view)
            view->Opening().ReloadReadCompanions();
    };
    r.ReloadMapPanel = [view = fEnv.View] {
        if (view)
            view->Opening().ReloadMapCompanion();
    };
    r.ReportPanelDifference = [&w] {
        w.Command(QStringLiteral("ReportPanelDifference"));
    }; // the report, not the question
    r.RefreshInspector = [this] { Call(fHooks.RefreshInspector); };
    r.ShowLCDs = [&w](const QString &aLine1, const QString &aLine2) {
        w.Facia().SetLCDText(1, aLine1);
        w.Facia().SetLCDText(2, aLine2);
    };
    r.Devices = fEnv.Devices;
    r.DisplayMsg = fEnv.DisplayMsg;
    r.MaySave = [&w] { return w.MaySave(); };
    fCommands = std::make_unique<TReadWriteCommands>(r);
    // Every end of an operation (complete, failed, stopped, or the session ended under it) shows the
    // selected node in the inspector again, as the end of a write that went through does.
    session->StatusLog().OnOperationEnded = [this] {
        fCommands->InspectorBack();
        if (fEnv.View)
            fEnv.View->ShowSelectedAgain();
        Call(OnControlsChanged); // the status bar keeps the session's last line ("Disconnected...")
    };

    // References to the objects themselves, not to the unique_ptr members. The command bindings
    // below hold them, so they must be removed before either object is reset.
    TConnectionControl &control = *fControl;
    TReadWriteCommands &commands = *fCommands;
    for (const char *item : {"KAVConnect", "KAVDisconnect"})
        w.SetCommand(QString::fromLatin1(item), [&control] { control.KAVConnectClick(); });
    w.SetCommand(QStringLiteral("btnConnect"), [&control] { control.btnConnectClick(); });
    for (const char *item : {"KAVReadFromPanel", "btnReadFromPanel"})
        w.SetCommand(QString::fromLatin1(item), [&commands] { commands.btnReadFromPanelClick(); });
    for (const char *item : {"KAVWriteToPanel", "btnWriteToPanel"})
        w.SetCommand(QString::fromLatin1(item), [&commands] { commands.btnWriteToPanelClick(); });
    w.SetCommand(QStringLiteral("mnuValidateProject"), [&commands] { commands.mnuValidateProjectClick(); });
    w.SetCommand(QStringLiteral("mnuKAVCommunication"), [&control] { control.mnuKAVCommunicationClick(); });
    if (view) {
        view->EnableCommunicationGUI = [&control](bool aEnable) { control.EnableCommunicationGUI(aEnable); };
        view->HideCommStatus = [this] { Call(fHooks.HideCommStatus); };
        // A connection node of the tree: its method chosen as a click would (or, for -1, the
        // panel's own shown without one).
        view->SelectConnectionMethod = [&control](int aItem) {
            if (aItem < 0)
                control.tsKAVCommunicationShow();
            else
                control.rgKAVConnectionMethodClick(aItem);
        };
    }
}

TSessionCommands::~TSessionCommands()
{
    // Unbinding comes first, since the bound functions hold references to the control and the
    // commands; a click after the resets would otherwise reach freed objects.
    for (const QString &item : SessionCommandItems())
        fWindow.SetCommand(item, nullptr);
    fWindow.SetCommand(QStringLiteral("mnuKAVCommunication"), nullptr);
    if (fEnv.View) {
        TPanelViewHooks &view = fEnv.View->Hooks();
        view.EnableCommunicationGUI = nullptr;
        view.HideCommStatus = nullptr;
        view.SelectConnectionMethod = nullptr;
    }
    // The session is asked for again rather than remembered from the constructor, and nothing is
    // cleared when the model no longer has one.
    if (TMainSession *session = fWindow.Session())
        session->StatusLog().OnOperationEnded = nullptr;
    // The commands go before the control because they hold a plain pointer to it.
    fCommands.reset();
    fControl.reset();
}

QString TSessionCommands::EditRefusal() const
{
    // What is typed while the configuration is read would be replaced by what the read brings, or
    // put back with the panel; while it is written, the panel would get part of it.
    TMainSession *session = fWindow.Session();
    const std::optional<TKAVOperation> op = session ? session->Manager().UnfinishedOperation() : std::nullopt;
    // An empty optional is unequal to both values, so having no session or no unfinished operation
    // also leaves here with an empty text, as does an operation of another kind.
    if (op != TKAVOperation::opConfigurationUpload && op != TKAVOperation::opConfigurationDownload)
        return {};
    // The panel's own nodes only: the project, a region or a site shown meanwhile takes edits.
    TKAVPanel *panel = KAV(fWindow.Panel());
    const TProjectNode *node = TProjectTreeModel::FindPanelNode(fWindow.Tree().Selected());
    // The match is by name: with panel "A" open and a node of panel "B" selected, the texts differ
    // and edits are taken even during a read or write of "A".
    if (!panel || !node || node->Text != panel->PanelName())
        return {};
    return WithheldLine();
}

QString TSessionCommands::WithheldLine() const
{
    // Does not look at whether an operation is running; that is for the caller to know.
    // EditRefusal makes its own checks first and then returns this same line, so both places show
    // one wording.
    TKAVPanel *panel = KAV(fWindow.Panel());
    return panel ? EditsRefusedText(panel->PanelName()) : QString();
}

void TSessionCommands::ControlsChanged()
{
    const TCommControls &s = fControl->Controls();
    TMenuStateModel &menus = fWindow.Menus();
    menus.SetItemCaption(QStringLiteral("btnConnect"), s.ConnectCaption);
    // The read and write states each feed two items, a button and its menu entry: with ReadEnabled
    // false, btnReadFromPanel and KAVReadFromPanel are both disabled, so the pair cannot drift
    // apart.
    const std::pair<const char *, bool> enabled[] = {
        {"btnConnect", s.ConnectEnabled},    {"btnReadFromPanel", s.ReadEnabled},
        {"btnWriteToPanel", s.WriteEnabled}, {"mnuKAVCommunication", s.KAVMenuEnabled},
        {"KAVConnect", s.KAVConnectEnabled}, {"KAVDisconnect", s.KAVDisconnectEnabled},
        {"KAVReadFromPanel", s.ReadEnabled}, {"KAVWriteToPanel", s.WriteEnabled},
    };
    for (const auto &[name, on] : enabled)
        menus.SetItemEnabled(QString::fromLatin1(name), on);
    // The conventional menu only follows while an addressable panel is open (its own link sets it otherwise).
    if (KAV(fWindow.Panel()))
        menus.SetItemEnabled(QStringLiteral("mnuCommunication"), s.ConvMenuEnabled);
    menus.SetItemVisible(QStringLiteral("mnuFirmwareSeparator"), s.FirmwareSeparatorVisible);
    // Called last, so that a listener which reads the menu states finds the new ones.
    Call(OnControlsChanged);
}

void TSessionCommands::MarkPanelRead()
{
    TKAVPanel *panel = KAV(fWindow.Panel());
    if (!panel || !fWindow.Tree().Selected())
        return;
    // The mark is saved with the project at once: a role that may not save does not mark.
    if (!fWindow.MaySave())
        return;
    // The && decides the order: the project is saved only when the status change returned true,
    // and the message about unsaved work appears only when that save returned false. LastError is
    // read straight after the failed save, before another project call could replace it.
    if (fEnv.Project.ChangeProjectPanelStatus(panel->PanelName(), QStringLiteral("Read"))
        && !fEnv.Project.SaveProject())
        fWindow.TellUnsaved({fEnv.Project.LastError()}, fEnv.Project.GetProject_Name(), QString(),
                            PanelSaveNext::KeptForNextSave);
}
