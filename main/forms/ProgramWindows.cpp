// The running program's wiring, in one unit: who serves each window of the main window, in the order
// the start-up makes them (Make, after the user logged on), and the order they let go (Free).
//
//  1. The panel view over the docked inspector (BindPanelView): the tree's selection opens panels,
//     the inspector shows their groups, the panel window model guards what they show.
//  2. The event-notification window (BindEventNotificationWindow), docked in the client area.
//  3. The addressable session (BindSessionCommands): connect, read, write, the status window, and the
//     diagnostics window (TDiagnosticsCommand); the conventional link's menus and windows
//     (TConvCommunicationUi) in the editions that have it.
//  4. The user manager and the archives (InstallUserCommands).
//  5. The report commands and launchers (MakeReportCommands), the difference report and the
//     dialer-event export.
//  6. The editors the facia and the tree open (BindEditors): loop devices, zones, correlations, user
//     keys, the loop map, the addressable panel page.
//  7. The project menu (BindProjectMenu), training (TTrainingUi), the help keys (BindHelpKeys).
//  8. The main window's required entries (Wire): the table of main/MainWindowWiring.h and the panel
//     view's hooks (main/PanelViewHooks.h), checked whole.
//
// The model classes take what they use through their constructors or these bindings; the window
// model reaches the rest only through its wiring table.
#include "main/forms/ProgramWindows.h"

#include "devices/DefaultDevicesComponent.h"
#include "diagnostics/forms/LoopMapWindows.h"
#include "editors/ObjectInspectorModel.h"
#include "editors/forms/EventNotificationForm.h"
#include "editors/forms/EvNotificationMultiSelectForm.h"
#include "editors/forms/LoopDeviceForm.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "editors/forms/ZoneForm.h"
#include "editors/forms/CorrelationForm.h"
#include "editors/forms/UserKeyForm.h"
#include "foundation/HelpAddress.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/RegIniComponent.h"
#include "foundation/UserPrompt.h"
#include "foundation/DeferredDispatcher.h"
#include "foundation/WindowMessages.h"
#include "foundation/forms/WebHelpForm.h"
#include "main/ConvLinkEvents.h"
#include "main/DifferenceCommand.h"
#include "main/EditRefusal.h"
#include "main/DialerExportCommands.h"
#include "comm/uKAVSessionManager.h"
#include "main/MainSession.h"
#include "main/MainWindowHelp.h"
#include "main/MainWindowModel.h"
#include "facia/KAVPanelPage.h"
#include "main/NodeNumbers.h"
#include "main/ProjectTreeModel.h"
#include "main/forms/KAVPanelPage.h"
#include "main/MapEnvironment.h"
#include "main/PanelView.h"
#include "main/ReportCommands.h"
#include "main/ReportLaunchers.h"
#include "main/ReadWriteCommands.h"
#include "training/TrainingMode.h"
#include "comm/KAVSessionChains.h"
#include "reports/ReportRegistry.h"
#include "reports/forms/ReportFilterForms.h"
#include "reports/forms/CSVExportForm.h"
#include "main/ProjectMenu.h"
#include "main/ProjectMenuBinding.h"
#include "main/SessionCommands.h"
#include "training/TrainingInstall.h"
#include "main/forms/ConvCommunicationUi.h"
#include "main/forms/DiagnosticsBinding.h"
#include "main/forms/EventNotificationBinding.h"
#include "main/forms/KAVCommunicationPage.h"
#include "main/forms/PanelViewBinding.h"
#include "main/forms/QELTForm.h"
#include "main/forms/SessionBinding.h"
#include "main/forms/TrainingBinding.h"
#include "main/forms/UserCommands.h"
#include "panels/KAVPanel.h"
#include "panels/KAVTemplate.h"
#include "panels/PanelSaving.h"
#include "property_model/PropertyComPort.h"
#include "property_model/PropertyProject.h"
#include "property_model/StatusComponent.h"
#include "reports/DiagnosticsDispatch.h"
#include "users/UserComponent.h"


namespace {
constexpr int kMapNodeCode = 992; // the addressable panel's "Map" node
} // namespace

TProgramWindows::TProgramWindows(TFormQELT &aWindow, TFormObjectInspector &aInspector, TProjectMenu &aProjectMenu,
                                 const THelpAddress &aHelp, TReportRegistry &aReports,
                                 TReportWindows &aReportWindows, TKAVFiles &aFiles, TProgramServices aServices)
    : fWindow(aWindow),
      fInspector(aInspector),
      fProjectMenu(aProjectMenu),
      fHelp(aHelp),
      fReports(aReports),
      fReportWindows(aReportWindows),
      fFiles(aFiles),
      fServices(std::move(aServices))
{}

TProgramWindows::~TProgramWindows()
{
    Free();
}

void TProgramWindows::Make(const TPanelDeps &aPanelDeps, const QString &aSettingsFile)
{
    TMainWindowModel &model = fWindow.Model();
    TProgramServices &services = fServices;
    // Made after the session, so the link's panel-type check reaches the migration.
    fView = std::make_unique<TPanelView>(TPanelOpeningEnvironment{.Window = model,
                                                                  .Project = services.Project,
                                                                  .Files = fFiles,
                                                                  .Deps = aPanelDeps,
                                                                  .Prompt = services.Prompt,
                                                                  .Templates = services.Templates,
                                                                  .Channel = model.Channel(),
                                                                  .Notice = services.Notice,
                                                                  .Devices = services.Devices,
                                                                  .Inspector = &fInspector.Model(),
                                                                  .SettingsFile = aSettingsFile});
    BindPanelView(fWindow, *fView, &fInspector);
    // The inspector's range, length and check errors reach the user once the editor's event is over.
    fInspector.Model().OnShowError = [&model](TPropEditorModel &, const QString &aText) {
        model.Messages().PostText(FormQELTMessages::WM_SHOW_ERROR_TEXT, aText);
    };
    fEventNotification =
        BindEventNotificationWindow(fWindow, *fView, fInspector.HelpWindow().Viewer(), services.Prompt);
    if (model.Session() && model.Session()->Chains()) {
        fSession = std::make_unique<TSessionCommands>(model, TSessionCommandsEnv{.Files = fFiles,
                                                                                 .Settings = services.Settings,
                                                                                 .Project = services.Project,
                                                                                 .Prompt = services.Prompt,
                                                                                 .View = fView.get(),
                                                                                 .Devices = services.Devices,
                                                                                 .DisplayMsg = services.Notice});
        BindSessionCommands(fWindow, *fSession, &fInspector);
        fDiagnostics =
            std::make_unique<TDiagnosticsCommand>(fWindow, *fSession, *fView, fFiles, services.Settings,
                                                  services.DataFolder, &fInspector.HelpWindow().Model());
    }
    if (!fSession) {
        // No addressable session in this edition: nothing to switch or hide.
        TPanelViewHooks &hooks = fView->Hooks();
        hooks.EnableCommunicationGUI = [](bool) {};
        hooks.HideCommStatus = [] {};
        hooks.SelectConnectionMethod = [](int) {};
    }
    // The open panel's values take no edit while an operation of either link holds it, and the
    // inspector says why in one line, whichever link it is.
    TEditRefusals refusals;
    if (TSessionCommands *session = fSession.get())
        refusals.Add([session] { return session->EditRefusal(); });
    // No conventional link in this edition: no communication window takes the open panel.
    fView->Hooks().SetCommPanel = [](TPanelBase *) {};
    if (services.ComPort && model.Communication()) {
        fConv = std::make_unique<TConvCommunicationUi>(
            fWindow, TConvCommunicationUiEnvironment{.ComPort = *services.ComPort,
                                                     .Settings = services.Settings,
                                                     .Files = fFiles,
                                                     .Prompt = services.Prompt,
                                                     .Status = services.Status,
                                                     .DataFolder = services.DataFolder,
                                                     .ProjectName = services.ProjectName});
        TConvCommunicationUi &conv = *fConv;
        fView->Hooks().SetCommPanel = [&conv](TPanelBase *aPanel) { conv.SetCommPanel(aPanel); };
        TPanelView *shown = fView.get();
        conv.OnCommWindowExit = [shown] { shown->ShowSelectedAgain(); };
        if (TConvLinkEvents *events = conv.Events()) {
            TConvLinkViewHooks &hooks = events->Hooks();
            hooks.ReportPanelDifference = [&model] { model.Command(QStringLiteral("mnuReportDifference")); };
            hooks.ReportPanelHistory = [&model] { model.Command(QStringLiteral("mnuReportPanelHistory")); };
            hooks.ReportPanelStatus = [&model] { model.Command(QStringLiteral("mnuReportPanelStatus")); };
            TPanelView &view = *fView;
            hooks.PanelNumbers = [&view] { return view.Opening().PanelNumbers(); };
            // The open panel's values take no edit while its operation runs: the inspector says so.
            refusals.Add([events] { return events->EditRefusal(); });
            hooks.RefreshInspector = [&inspector = fInspector.Model()] { inspector.EditRefusalChanged(); };
            if (fSession) {
                model.Session()->Diagnostics().SetFacia(events);
                fSession->Hooks().ResetKAVFacia = [events] { events->ResetKAVFacia(); };
            }
        }
    }
    fInspector.Model().EditRefusal = std::move(refusals);
    fUserEnv = std::make_unique<TUserCommandsEnvironment>(
        TUserCommandsEnvironment{.Files = fFiles,
                                 .Users = services.Users,
                                 .Project = services.Project,
                                 .Settings = services.Settings,
                                 .Prompt = services.Prompt,
                                 .Help = fHelp,
                                 .ProgramFolder = services.ProgramFolder,
                                 .Parent = &fWindow,
                                 .Now = model.Now()});
    InstallUserCommands(model, *fUserEnv);
    MakeReportCommands();
    BindEditors();
    BindProjectMenu(fProjectMenu, {.View = *fView,
                                   .Project = services.Project,
                                   .Files = fFiles,
                                   .Templates = services.Templates,
                                   .Prompt = services.Prompt,
                                   .Channel = model.Channel(),
                                   .Session = fSession.get(),
                                   .Inspector = &fInspector.Model(),
                                   .Notice = services.Notice});
    fTraining = std::make_unique<TTrainingUi>(fWindow, TTrainingUiEnv{.Files = fFiles,
                                                                      .Settings = services.Settings,
                                                                      .Project = services.Project,
                                                                      .Prompt = services.Prompt,
                                                                      .SetProjectName = services.SetProjectName,
                                                                      .Speech = services.Speech,
                                                                      .InstalledTraining = InstalledTrainingFolder(
                                                                          services.ProgramFolder),
                                                                      .ReadingTime = services.ReadingTime});
    BindHelpKeys();
    Wire();
}

// F1 and the keys no control took, the Communication tab's help button, and the help pane's links
// to a node of the open panel.
void TProgramWindows::BindHelpKeys()
{
    TFormObjectInspector &inspector = fInspector;
    TPanelOpening &opening = fView->Opening();
    fHelpKeys = std::make_unique<TMainWindowHelp>(TMainWindowHelpEnvironment{
        .Window = fWindow.Model(),
        .Files = fFiles,
        // F1 and the Communication tab's Help show in the help pane, or in a window of their own
        // while the pane is not on screen (no project on show).
        .Help = &fInspector.HelpWindow().ShownViewer(),
        .PageShown = [&opening] { return opening.PageShown(); },
        .InspectorKeyDown =
            [&inspector](int aKey, Qt::KeyboardModifiers aShift) { return inspector.KeyDown(aKey, aShift); }});
    TMainWindowHelp &help = *fHelpKeys;
    fWindow.SetHelp(&help);
    fInspector.HelpWindow().Model().OnGoTo = [&help](int aNodeCode) { help.OnWebHelpGoTo(aNodeCode); };
    for (QWidget *widget : fWindow.findChildren<QWidget *>())
        if (auto *page = dynamic_cast<TKAVCommunicationPage *>(widget))
            page->OnHelp = [&help] { help.BitBtnHelpClick(); };
}

void TProgramWindows::UnbindHelpKeys()
{
    if (!fHelpKeys)
        return;
    fWindow.SetHelp(nullptr);
    fInspector.HelpWindow().Model().OnGoTo = nullptr;
    for (QWidget *widget : fWindow.findChildren<QWidget *>())
        if (auto *page = dynamic_cast<TKAVCommunicationPage *>(widget))
            page->OnHelp = nullptr;
    fHelpKeys.reset();
}

// The addressable panel's modal editors: the loop-device window, the zone editor and the loop map.
void TProgramWindows::BindEditors()
{
    TMainWindowModel &model = fWindow.Model();
    TProgramServices &services = fServices;
    TPanelViewHooks &hooks = fView->Hooks();
    auto open = std::make_shared<bool>(false);
    const auto devices = [this, &model, open] {
        if (*open)
            return;
        // A panel renamed since it was opened is opened again under its new files first.
        fView->Opening().ReloadRenamedPnl();
        auto *panel = dynamic_cast<TKAVPanel *>(model.Panel());
        if (!panel || !fServices.Devices || *open)
            return;
        *open = true;
        const TLoopDeviceWindowDeps deps{*fServices.Devices,
                                         model.Channel(),
                                         model.Role(),
                                         fHelp,
                                         fServices.Prompt,
                                         MakeInspectorServices(fServices.Settings, &fServices.Users)};
        ShowDeviceConfigurationForm(*panel, deps, &fWindow);
        *open = false;
    };
    hooks.ShowDeviceConfigurationForm = devices;
    hooks.IsDeviceConfigurationOpen = [open] { return *open; };
    model.Facia().OnDeviceConfiguration = devices;
    hooks.OpenZoneEditor = [this, &model] {
        auto *panel = dynamic_cast<TKAVPanel *>(model.Panel());
        if (!panel)
            return;
        const int zone = ShowZoneEditor({*panel, model.Role(), model.Channel(), fServices.Settings.LastSelZone(),
                                         fFiles.AppPath() + QStringLiteral("FORMS.INI"), TZoneModel::kHelpContext,
                                         fInspector.HelpWindow().Model(), fServices.Prompt});
        fServices.Settings.WriteOrTell([&] { fServices.Settings.SetLastSelZone(zone); },
                                       [this](const QString &aText) { fServices.Prompt.Warn(aText); });
    };
    // The correlation and user-key editors, for an addressable panel only.
    auto page = std::make_shared<TKAVPanelPage>(TKAVPanelPage::TEnv{
        .Prompt = services.Prompt,
        .Role = [&model] { return model.Role(); },
        .Edition = model.Channel(),
        .SaveProjectEntry =
            [&model, &services](const QString &aName) {
                // The entry of the panel's node, whatever its place (the first panel of a site, or
                // a panel directly under a region or the project, is panel 0 of its entry).
                const TProjectNode *node = TProjectTreeModel::FindPanelNode(model.Tree().Selected());
                const TNodeNumbers at = GetNodeNumbers(node);
                try {
                    return node
                           && services.Project.SetPanelInfo(at.Region, at.Site, at.Panel,
                                                            QStringLiteral("ItemName"), aName)
                           && services.Project.SaveProject();
                } catch (const EQeltError &e) {
                    services.Prompt.Error(e.Message());
                    return false;
                }
            },
        .LogActivity =
            [&model, &services](const QString &aText) { services.Project.AddActivity(model.UserName(), aText); },
        .ReopenCompanions = [view =
                                 fView.get()](const QString &aName) { view->Opening().ReopenCompanions(aName); }});
    InstallKAVPanelPage(fWindow, *fView, page, fSession ? &fSession->Commands() : nullptr,
                        fEventNotification.data());
    const auto context = [this, &model](TKAVPanel &aPanel, int aLast, int aHelpContext) {
        return TRelationEditorContext{aPanel,
                                      model.Role(),
                                      model.Channel(),
                                      aLast,
                                      fFiles.AppPath() + QStringLiteral("FORMS.INI"),
                                      aHelpContext,
                                      fInspector.HelpWindow().Model(),
                                      fServices.Prompt};
    };
    TRegIniObj &settings = services.Settings;
    // The chosen correlation or user key is remembered; a refusal is told and the editor's work stands.
    const auto remember = [&settings, prompt = &services.Prompt](const std::function<void()> &aWrite) {
        settings.WriteOrTell(aWrite, [prompt](const QString &aText) { prompt->Warn(aText); });
    };
    hooks.OpenCorrelationEditor = [page, context, remember, &model, &settings] {
        page->OpenRelationEditor(model.Panel(), [&](TKAVPanel &aPanel) {
            const int chosen =
                ShowCorrelationEditor(context(aPanel, settings.LastSelCorr(), TCorrelationModel::kHelpContext));
            remember([&] { settings.SetLastSelCorr(chosen); });
        });
    };
    hooks.OpenUserKeyEditor = [page, context, remember, &model, &settings] {
        page->OpenRelationEditor(model.Panel(), [&](TKAVPanel &aPanel) {
            const int chosen =
                ShowUserKeyEditor(context(aPanel, settings.LastSelUserKey(), TUserKeyModel::kHelpContext));
            remember([&] { settings.SetLastSelUserKey(chosen); });
        });
    };
    hooks.ShowMapWindow = [this, &model](const QString &) {
        TReadWriteCommands *commands = fSession ? &fSession->Commands() : nullptr;
        const char mapWindow = 0; // names the map's requests while it is open
        if (std::optional<TMapEnvironment> env =
                ProgramMapEnvironment(model, fServices.Devices, fServices.Notice, commands, &mapWindow)) {
            // The map's, the mismatch lists' and the comparison's Help buttons, by their help context.
            env->ShowHelp = [help = &fInspector.HelpWindow().Model()](int aContext) {
                help->ShowHelpContext(aContext);
            };
            OpenLoopMap(std::move(*env), fServices.Prompt, &fWindow, &fHelp);
            // The map closed: a mapping read it asked that still waits runs for no window.
            if (TMainSession *session = model.Session())
                session->Manager().DropRequestsOf(&mapWindow);
        }
    };
    // The Devices tab's "Map" button: the tree's "Map" node, whose rule also minds the sensor series.
    model.Facia().OnDevicesMap = [&model] { model.Tree().SelectPanelNode(kMapNodeCode, false); };
    // The Events tab's multi-select: the system events' notifications edited together.
    model.Facia().OnEventsMultiSelect = [this, &model](int aRow) {
        auto *panel = dynamic_cast<TKAVPanel *>(model.Panel());
        if (!panel
            || TFormEvNotificationMultiSelect::ShowForm(*panel, TRelationListType::rltSystemEvent, aRow,
                                                        model.Role(), fInspector.HelpWindow().Model(),
                                                        fServices.Prompt)
                   != 1)
            return false;
        if (fEventNotification)
            fEventNotification->Refresh();
        return true;
    };
}

// The Reports menu and Help Topics: the launchers of the reports, the addressable data reports with
// their filter dialogs and their reads.
void TProgramWindows::MakeReportCommands()
{
    TMainWindowModel &model = fWindow.Model();
    fFilterDialogs = std::make_unique<TReportFilterDialogsUi>(&fWindow);
    fReports.Context().FilterDialogs = fFilterDialogs.get();
    fLaunchers = std::make_unique<TReportLaunchers>(
        TReportLauncherDeps{.Files = fFiles,
                            .Project = fServices.Project,
                            .Reports = fReports,
                            .Windows = fReportWindows,
                            .Context = fReports.Context(),
                            .Prompt = fServices.Prompt,
                            .Messages = model.Messages(),
                            .UserName = [&model] { return model.UserName(); },
                            .Panel = [&model] { return model.Panel(); },
                            .ActualPanel = [&model] { return model.ActualPanel(); },
                            .ProjectName = fServices.ProjectName});
    TReportCommandsEnv env{.Launchers = *fLaunchers,
                           .Files = fFiles,
                           .Prompt = fServices.Prompt,
                           .Messages = model.Messages(),
                           .Panel = [&model] { return model.Panel(); }};
    env.Manager = [&model]() -> TKAVSessionManager * {
        return model.Session() ? &model.Session()->Manager() : nullptr;
    };
    env.Chain = [&model]() -> TKAVReportChain * {
        return model.Session() && model.Session()->Chains() ? &model.Session()->Chains()->Reports() : nullptr;
    };
    env.Help = &fInspector.HelpWindow().ShownViewer(); // Help Topics, as F1
    if (TSessionCommands *session = fSession.get()) {
        env.HideToolWindows = [session] { session->Commands().HideToolWindows(); };
        env.RestoreToolWindows = [session] { session->Commands().RestoreToolWindows(); };
        env.HideCommStatus = [session] {
            if (session->Hooks().HideCommStatus)
                session->Hooks().HideCommStatus();
        };
    }
    env.SaveProject = [&project = fServices.Project] { return project.SaveProject(); };
    env.SaveOpenPanels = [&model](TAfterSave aAfter) {
        model.SaveOpenPanelsTold(aAfter, PanelSaveNext::ReportFromSaved);
    };
    fReportCommands = std::make_unique<TReportCommands>(env);
    fReportCommands->Register(model);
    TDifferenceCommandEnv difference{.Project = fServices.Project,
                                     .Prompt = fServices.Prompt,
                                     .Launchers = *fLaunchers};
    difference.HideToolWindows = env.HideToolWindows;
    difference.RestoreToolWindows = env.RestoreToolWindows;
    difference.HideCommStatus = env.HideCommStatus;
    if (TSessionCommands *session = fSession.get())
        difference.ReadForDifference = [session] { session->Commands().ReadForDifference(); };
    InstallDifferenceCommand(model, std::move(difference));

    // The dialer-event exports (the all-events one through the project menu's entry).
    fDialerExport = InstallDialerExportCommands(
        model, {.Files = fFiles,
                .Prompt = fServices.Prompt,
                .ExportAllSystemEvents = fServices.ExportAllSystemEvents,
                .Panel = [&model] { return model.Panel(); },
                .ProjectName = [&project = fServices.Project] { return project.GetProject_Name(); },
                .RunDialog = [this](TCSVExportModel &m) { ShowCSVExportForm(m, &fWindow); },
                .ChooseFile = [this](const QString &c) { return ChooseCSVExportFile(&fWindow, c); },
                .ProgramFolder = fServices.ProgramFolder});
    fProjectMenu.OnExportCSV = [this] { fDialerExport->Run(true); };
}

void TProgramWindows::Free()
{
    Unwire();
    fInspector.Model().OnShowError = nullptr;
    fInspector.Model().EditRefusal = nullptr;
    UnbindHelpKeys();
    fTraining.reset();
    fReports.Context().FilterDialogs = nullptr;
    UnbindProjectMenu(fProjectMenu, fView.get());
    fProjectMenu.OnExportCSV = nullptr;
    TMainWindowModel &model = fWindow.Model();
    if (fConv && model.Session())
        model.Session()->Diagnostics().SetFacia(nullptr);
    fDiagnostics.reset();
    if (fSession)
        FreeSessionWindows(fWindow, *fSession);
    fSession.reset();
    fConv.reset();
    delete fEventNotification.data();
    if (fView) {
        model.Facia().OnDeviceConfiguration = nullptr;
        model.Facia().OnDevicesMap = nullptr;
        model.Facia().OnEventsMultiSelect = nullptr;
        model.Facia().OnKAVNAC = nullptr;
        fView.reset();
    }
}

// ---- The main window's required entries ----

void TProgramWindows::Wire()
{
    TMainWindowWiring &wiring = fWindow.Model().Wiring();
    QPointer<TFormObjectInspector> inspector(&fInspector);
    // The object inspector window, docked in the main window's client area.
    // The panel view lets go of what the inspector shows and hides it.
    TPanelView *view = fView.get();
    wiring.HideInspector = [view, inspector] {
        if (view)
            view->HideInspector();
        else if (inspector) {
            inspector->SetProp(nullptr);
            inspector->hide();
        }
    };
    // A refused edit keeps the tree's selection where it was.
    wiring.ValidateInspector = [inspector] { return !inspector || inspector->ValidateEdit(); };
    // The addressable session's read and write commands hid the tool windows; without a session
    // (the conventional editions' link has no status window) nothing was hidden.
    TSessionCommands *session = fSession.get();
    wiring.CloseCommunication = [session, view] {
        if (session)
            session->Commands().CommunicationWindowClosed();
        if (view)
            view->ShowSelectedAgain();
    };
    // Training mode records an LCD click while its macro editor records.
    TTrainingUi *training = fTraining.get();
    wiring.RecordLCD = [training](int aLine, const QString &aLabel) {
        return training && training->Mode().LCDClicked(aLine, aLabel);
    };
    // No panel is on show once the project view is closed, and no training window outlives it.
    wiring.ProjectViewClosed = [view, training] {
        if (view)
            view->Opening().PanelViewClosed();
        if (training)
            training->ProjectViewClosed();
    };

    // The window's entries and the panel view's hooks: all filled, or the start-up stops naming them.
    if (const QStringList missing = wiring.Missing() + fView->Hooks().Missing(); !missing.isEmpty())
        throw EQeltError(
            QStringLiteral("The main window is not wired: %1.").arg(missing.join(QStringLiteral(", "))));
}

void TProgramWindows::Unwire()
{
    fWindow.Model().Wiring().Clear();
}
