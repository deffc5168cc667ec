#include "main/MainWindowModel.h"

#include "comm/Comm.h"
#include "comm/uKAVSessionManager.h"
#include "diagnostics/DiagnosticsEnvironment.h"
#include "diagnostics/DiagnosticsKeepers.h"
#include "foundation/DeferredDispatcher.h"
#include "devices/DefaultDevicesComponent.h"
#include "foundation/KAVFiles.h"
#include "foundation/ProjectWriteGate.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"
#include "foundation/SessionFolder.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/WindowMessages.h"
#include "main/LogonFlow.h"
#include "main/MainSession.h"
#include "panels/KAVPanel.h"
#include "panels/KAVTemplate.h"
#include "panels/PanelBase.h"
#include "panels/PanelSaving.h"
#include "property_model/PropertyProject.h"
#include "users/LogonContext.h"
#include "users/StoreTemp.h"
#include "users/UserComponent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

namespace {

constexpr char kApplicationStarted[] = QELT_TR_NOOP("Application Started");
constexpr char kExitingApplication[] = QELT_TR_NOOP("Exiting Application");
// %1: what follows once the question is answered, with a blank before it ("before PANEL2 opens"), or
// nothing; %2: each file and its reason.
constexpr char kNotSavedQuestion[] = QELT_TR_NOOP(
    "These changes could not be saved%1:\n%2\n\nSave tries again, Discard leaves them unsaved, Cancel goes "
    "back to them.");
constexpr char kAskBeforeExit[] = QELT_TR_NOOP("before the program ends");
constexpr char kSaveAgain[] = QELT_TR_NOOP("Save");
constexpr char kDiscard[] = QELT_TR_NOOP("Discard");
constexpr char kCancel[] = QELT_TR_NOOP("Cancel");

QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // QELT_TR_NOOP texts
}

// Runs aStep; an exception it raises is dropped (shut-down goes on whatever fails).
template <class F>
void Ignoring(F &&aStep)
{
    try {
        aStep();
    } catch (...) {
    }
}

} // namespace

TMainWindowModel::TMainWindowModel(TMainWindowEnvironment aEnv)
    : fEnv(aEnv), fMessages(std::make_unique<TDeferredDispatcher>()), fMenus(aEnv.Channel)
{
    fMenus.SetAddPanelCaptions();
    fMenus.SetPopupAddPanelCaptions();
    fFacia = std::make_unique<TFaciaModel>(fTree, nullptr, [this] { return fEnv.Files.EmbbedTopic(); });
    fInterlocks = std::make_unique<TInterlocks>(
        fTree, aEnv.Prompt,
        TInterlocks::TEvents{.RefreshInspector =
                                 [this] { fMessages->Post(FormQELTMessages::WM_REFRESH_INSPECTOR); },
                             .RefreshKROEventLists = [this] { fFacia->RefreshKROEventLists(); },
                             .RefreshKAVEventList = [this] { fFacia->FillKAVEventList(); },
                             .TreeTextChanged =
                                 [this] {
                                     if (fTree.OnStructureChange)
                                         fTree.OnStructureChange();
                                 }});
    OnHideFaciaPages = [this] { fFacia->ShowFaciaPages(false); };
    fFacia->BindHLBSensors(fEnv.UseHLBSensors ? fEnv.UseHLBSensors : &UseHLBSensors, [this](bool aOn) {
        // The catalogue and the default devices loaded again from the models table of the series.
        if (fEnv.Devices)
            fEnv.Devices->Initialize(aOn);
    });
    fFacia->OnError = [this](const QString &aText) { fEnv.Prompt.Error(aText); };
    fFacia->OnRecordLCD = [this](int aLine, const QString &aLabel) {
        return fWiring.RecordLCD && fWiring.RecordLCD(aLine, aLabel);
    };
    fTree.OnSelect = [this](TProjectNode *aNode) {
        if (OnTreeSelection)
            OnTreeSelection(aNode);
    };
    SetCommand(QStringLiteral("mnuExit"), [this] {
        if (OnClose)
            OnClose();
    });
    SetCommand(QStringLiteral("mnuAbout"), [this] {
        if (OnShowAbout)
            OnShowAbout();
    });
}

TMainWindowModel::~TMainWindowModel()
{
    Shutdown();
}

void TMainWindowModel::Changed()
{
    if (OnChange)
        OnChange();
}

void TMainWindowModel::LogActivity(const QString &aUserName, const char *aAction)
{
    fEnv.Project.AddActivity(aUserName, TranslateText(QString::fromLatin1(aAction))); // QELT_TR_NOOP texts
}

void TMainWindowModel::MakeSession()
{
    TMainSessionEnvironment env;
    env.Channel = fEnv.Channel;
    env.Files = &fEnv.Files;
    env.Settings = &fEnv.Settings;
    env.SettingsFile = fEnv.SettingsFile;
    env.DataFolder = fEnv.DataFolder;
    env.Devices = fEnv.Devices;
    env.Prompt = &fEnv.Prompt;
    env.DatabaseVersion = [this] { return PanelDatabaseVersion(); };
    env.LinkTimings = fEnv.LinkTimings;
    env.LinkTimers = fEnv.LinkTimers;
    fSession = std::make_unique<TMainSession>(env, *fMessages, &fOwner);
    fSession->Manager().OnCloseCommnunication = [this] {
        if (fWiring.CloseCommunication)
            fWiring.CloseCommunication();
    };
}

bool TMainWindowModel::Start()
{
    // Nothing of the projects changes until a role is known (AfterLogon opens the gate for a role
    // that may save); the shut-down puts back the gate as it was.
    if (!std::exchange(fWriteGateSet, true))
        fGateBefore = ProjectWriteGateState();
    CloseProjectWriteGate(fEnv.Files.ProjectsDir());
    try {
        LogActivity(QString(), kApplicationStarted);
        TLogonContext context{fEnv.Users,  fEnv.Settings, fEnv.Project,     fEnv.Files,
                              fEnv.Prompt, fEnv.Now,      fEnv.AccountName, fEnv.PictureFolder};
        TLogonFlow logon(context, fEnv.Dialogs);
        logon.AfterLogon = [this] { AfterLogon(); };
        const bool existingUsers = fEnv.Users.NumUsers() > 0;
        fLoggedOn = logon.Logon(fEnv.Channel, fEnv.CorruptUser);
        fStartRefused = logon.Refused();
        fNewUser = logon.NewUser();
        if (fLoggedOn && existingUsers)
            fMenus.SetSystemReportsForRole(Role());
    } catch (const EQeltError &e) {
        fEnv.Prompt.Error(e.Message());
        fLoggedOn = false;
        fStartRefused = true;
    } catch (const std::exception &e) {
        fEnv.Prompt.Error(QString::fromLocal8Bit(e.what()));
        fLoggedOn = false;
        fStartRefused = true;
    }
    fTerminated = !fLoggedOn;
    Changed();
    return fLoggedOn;
}

void TMainWindowModel::AfterLogon()
{
    if (fEnv.AwaitStartup)
        fEnv.AwaitStartup();
    // From here on, the role decides whether the project's files may change, whatever road writes.
    if (!std::exchange(fWriteGateSet, true))
        fGateBefore = ProjectWriteGateState();
    SetProjectWriteGate(fEnv.Files.ProjectsDir(), MaySave());
    // What interrupted changes of the projects left is cleaned up by the first role that may change
    // them, and the projects' folders are made their owner's alone: before it nothing of the projects
    // changes, and a role that may not leaves them as they are.
    if (MaySave()) {
        for (const QString &failed : CleanUpProjects(fEnv.Files).Failed)
            qWarning().noquote() << "Cannot remove what an interrupted change left:" << failed;
        if (QString reason; !MakeFolderTreePrivate(fEnv.Files.ProjectsDir(), reason))
            qWarning().noquote() << reason;
    }
    KeepSessionFilesApart();
    if (fEnv.MakeSession)
        MakeSession();
    fMenus.HideConfigureDelete();
    SetMenusForPanelAndRole(); // no panel is open yet: both Communication menus hidden
    fMenus.SetManagementMenus(Role());
    fFacia->ResetModemLight();
    if (!fSession || !fEnv.ComPort)
        return;
    TConvLinkEnvironment link;
    link.PostMessage = [this](int aMsg) { fMessages->Post(aMsg); };
    link.ComPorts = &fSession->ComPorts();
    link.Settings = ConvLinkSettingsOf(*fEnv.ComPort);
    link.Timings = fEnv.ConvLinkTimings;
    link.Timers = fEnv.LinkTimers;
    UseConvLinkFiles(link, fEnv.Files);
    fCommunication = std::make_unique<TCommunication>(link);
    fCommunication->OnUpdateStatus = [this](TConvLinkStatus *) {
        fMessages->Post(FormQELTMessages::WM_CONV_STATUS_UPDATE);
    };
}

void TMainWindowModel::KeepSessionFilesApart()
{
    if (MaySave())
        return;
    fSessionFolder = std::make_unique<TSessionFolder>(DataFolder());
    fEnv.Files.SetSessionFolderSource(fSessionFolder->Source());
}

void TMainWindowModel::Activate()
{
    if (!fNewUser)
        return;
    fNewUser = false;
    Command(QStringLiteral("mnuManageProject"));
}

TAuthority TMainWindowModel::Role() const
{
    return fEnv.Users.LoggedOnRole();
}

QString TMainWindowModel::DataFolder() const
{
    return fEnv.DataFolder.isEmpty() ? fEnv.Files.AppPath() : fEnv.DataFolder;
}

bool TMainWindowModel::MaySave() const
{
    return RoleMaySave(Role());
}

bool TMainWindowModel::KeepPanelApart(const QString &aPanelName, QString &aError)
{
    if (MaySave() || !fEnv.Files.HasSessionFolder())
        return true;
    const QString from[] = {fEnv.Files.GetPanelFileName(aPanelName),
                            fEnv.Files.GetPanelExtensionFileName(aPanelName)};
    fEnv.Files.KeepPanelApart(aPanelName, true);
    const QString to[] = {fEnv.Files.GetPanelFileName(aPanelName),
                          fEnv.Files.GetPanelExtensionFileName(aPanelName)};
    for (size_t i = 0; i < std::size(from); ++i) {
        if (QFileInfo::exists(to[i]) || !QFileInfo::exists(from[i]))
            continue;
        QFile source(from[i]);
        if (!source.copy(to[i])) {
            aError = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(to[i]), source.errorString());
            for (size_t j = 0; j < i; ++j)
                QFile::remove(to[j]);
            fEnv.Files.KeepPanelApart(aPanelName, false);
            return false;
        }
    }
    return true;
}

QString TMainWindowModel::UserName() const
{
    const int user = fEnv.Users.LoggedOnUserNum();
    return user < 0 ? QString() : fEnv.Users.GetUser(user, QStringLiteral("User_Name"));
}

void TMainWindowModel::Shutdown()
{
    if (std::exchange(fShutDown, true))
        return;
    Ignoring([this] { LogActivity(UserName(), kExitingApplication); });
    Ignoring([this] { fTree.Clear(); });
    // Only a project on show is saved: a closed one is not written again. After Exit's save
    // (QueryClose) nothing is written again: what could not be saved was discarded there. For a
    // session that may not change the project the gate refuses the write, and the shut-down says
    // nothing of it.
    Ignoring([this] {
        if (!fSavedForExit && fProjectView && fEnv.Project.IsOpen())
            fEnv.Project.SaveProject();
    });
    // The inspector lets go of the panels' groups before they go.
    Ignoring([this] { HideInspector(); });
    Ignoring([this] {
        if (!fSavedForExit)
            (void)SaveOpenPanels(TAfterSave::Free);
    });
    Ignoring([this] { FreeAllPanels(); });
    Ignoring([this] { CloseProjectView(); });
    Ignoring([this] {
        if (OnSessionEnding)
            OnSessionEnding();
    });
    Ignoring([this] { fCommunication.reset(); });
    Ignoring([this] { fSession.reset(); });
    // The diagnostics' readings kept since the window's last save go to their files while the
    // session's folder (where an Operator's lie) is still there; a save that fails is told.
    Ignoring([this] { ReleaseDiagnostics(); });
    Ignoring([this] { fGarbageCollector.clear(); });
    Ignoring([this] { QFile::remove(fEnv.Files.KAVTemplateFileName()); });
    Ignoring([] { KAVTemplateCache().Clear(); });
    fEnv.Files.SetSessionFolderSource(nullptr);
    fSessionFolder.reset();
    if (std::exchange(fWriteGateSet, false))
        RestoreProjectWriteGate(fGateBefore);
}

void TMainWindowModel::ReleaseDiagnostics()
{
    const QString panel = DiagnosticsKeepersPanelName();
    const QString error = ReleaseDiagnosticsKeepers();
    if (!error.isEmpty())
        Prompt().Error(PanelNotSavedText(panel, error.split(QLatin1Char('\n')), QString()));
}

void TMainWindowModel::Command(const QString &aItemName)
{
    const auto it = fCommands.find(aItemName);
    if (it != fCommands.end() && it->second) {
        const std::function<void()> handler = it->second; // the handler may replace itself
        handler();
    }
}

void TMainWindowModel::SetCommand(const QString &aItemName, std::function<void()> aHandler)
{
    fCommands[aItemName] = std::move(aHandler);
}

// ---- Open panel objects ----

void TMainWindowModel::SetPanel(std::unique_ptr<TPanelBase> aPanel)
{
    FreePanel();
    fPanel = std::move(aPanel);
}

void TMainWindowModel::SetActualPanel(std::unique_ptr<TPanelBase> aPanel)
{
    FreeActualPanel(); // the one it replaces goes through the release
    fActualPanel = std::move(aPanel);
}

void TMainWindowModel::SetActualMapPanel(std::unique_ptr<TPanelBase> aPanel)
{
    FreeActualMapPanel(); // the one it replaces goes through the release
    fActualMapPanel = std::move(aPanel);
}

void TMainWindowModel::SetDiagnosticPanel(std::unique_ptr<TPanelBase> aPanel)
{
    FreeDiagnosticPanel(); // the one it replaces goes through the release
    fDiagnosticPanel = std::move(aPanel);
}

void TMainWindowModel::SetCompanionLoader(TCompanionLoader aLoader)
{
    fCompanionLoader = std::move(aLoader);
    fCompanionPending.fill(bool(fCompanionLoader));
}

std::unique_ptr<TPanelBase> &TMainWindowModel::CompanionSlot(TCompanion aWhich) const
{
    switch (aWhich) {
    case TCompanion::Actual: return fActualPanel;
    case TCompanion::ActualMap: return fActualMapPanel;
    case TCompanion::Diagnostic: break;
    }
    return fDiagnosticPanel;
}

TPanelBase *TMainWindowModel::Companion(TCompanion aWhich) const
{
    std::unique_ptr<TPanelBase> &slot = CompanionSlot(aWhich);
    bool &pending = fCompanionPending[size_t(aWhich)];
    if (!slot && pending && fCompanionLoader) {
        pending = false; // asked once: a companion that fails to open stays absent
        const TCompanionLoader loader = fCompanionLoader; // the loader may be replaced while it runs
        std::unique_ptr<TPanelBase> opened = loader(aWhich);
        if (!slot) // a nested request may have filled it meanwhile
            slot = std::move(opened);
    }
    return slot.get();
}

TPanelFamily TMainWindowModel::PanelFamily() const
{
    if (!fPanel)
        return TPanelFamily::pfNone;
    if (dynamic_cast<const TKAVPanel *>(fPanel.get()))
        return TPanelFamily::pfKAV;
    return PanelFamilyOf(fPanel->Panel_Type()) == TPanelFamily::pfConv ? TPanelFamily::pfConv
                                                                       : TPanelFamily::pfPLM;
}

int TMainWindowModel::PanelDatabaseVersion() const
{
    auto *panel = dynamic_cast<TKAVPanel *>(fPanel.get());
    return panel ? DatabaseVersionFromText(panel->GetDatabase_Version()) : 0;
}

QStringList TMainWindowModel::SaveOpenPanels(TAfterSave aAfter)
{
    const bool freeing = aAfter == TAfterSave::Free;
    const bool save = MaySave();
    // A read from the panel under way has emptied the actual panel and filled part of it: that is
    // no panel's configuration, and its file keeps what the last complete read stored.
    const bool readUnderWay =
        fSession && fSession->Manager().UnfinishedOperation() == TKAVOperation::opConfigurationUpload;
    QStringList failures;
    const auto saved = [&](TPanelBase &aPanel) {
        if (save && !aPanel.SavePanel())
            failures << aPanel.GetLastError();
    };
    // A conventional read under way has put part of what it read into the panel: it ends first (as
    // stopped, told), and the panel goes back to what it was before the read.
    if (fPanel && ConvSession.EndOperation)
        ConvSession.EndOperation();
    if (fPanel) {
        saved(*fPanel);
        if (freeing)
            FreePanel();
    }
    if (fActualPanel) {
        if (!readUnderWay)
            saved(*fActualPanel);
        if (freeing)
            FreeActualPanel();
    }
    if (fDiagnosticPanel) {
        saved(*fDiagnosticPanel);
        if (freeing)
            FreeDiagnosticPanel();
    }
    return failures;
}

void TMainWindowModel::TellUnsaved(const QStringList &aFailures, const QString &aProject, const QString &aPanel,
                                   const char *aWhatNext)
{
    if (!aFailures.isEmpty())
        fEnv.Prompt.Error(NotSavedText(aProject, aPanel, aFailures, QString::fromLatin1(aWhatNext)));
}

void TMainWindowModel::SaveOpenPanelsTold(TAfterSave aAfter, const char *aWhatNext)
{
    const QString panel = fPanel ? fPanel->PanelName() : QString();
    TellUnsaved(SaveOpenPanels(aAfter), QString(), panel, aWhatNext);
}

bool TMainWindowModel::SavePanelOnRoad(TPanelBase &aPanel, const char *aWhatNext)
{
    bool mayChange = true;
    try {
        mayChange = MayChangeInProjects(fEnv.Files.GetPanelFileName(aPanel.PanelName()));
    } catch (const EQeltError &) {
        // No project folder to judge: the save itself says what is wrong.
    }
    if (!mayChange)
        return true;
    QString text;
    if (SavePanelOrSay(aPanel, QString::fromLatin1(aWhatNext), text))
        return true;
    fEnv.Prompt.Error(text);
    return false;
}

bool TMainWindowModel::SaveBeforeLeaving(TSaveScope aScope, TAfterSave aAfter, const QString &aNext)
{
    if (!MaySave())
        return true;
    for (;;) {
        QStringList failures;
        if (aScope == TSaveScope::ProjectAndPanels && fProjectView && fEnv.Project.IsOpen()
            && !fEnv.Project.SaveProject())
            failures << fEnv.Project.LastError();
        failures += SaveOpenPanels(TAfterSave::KeepOpen);
        if (failures.isEmpty()) {
            if (aAfter == TAfterSave::Free)
                FreeAllPanels();
            return true;
        }
        const QStringList buttons{Tr(kSaveAgain), Tr(kDiscard), Tr(kCancel)};
        const QString next = aNext.isEmpty() ? QString() : QLatin1Char(' ') + aNext;
        switch (fEnv.Prompt.Choose(Tr(kNotSavedQuestion).arg(next, failures.join(QLatin1Char('\n'))), buttons,
                                   TPromptNotice::pnWarn)) {
        case 0: continue;
        case 1:
            // The edits go (whatever shows them lets go first); the files stay as they were.
            FreeAllPanels();
            return true;
        default: return false;
        }
    }
}

bool TMainWindowModel::QueryClose()
{
    if (fSavedForExit)
        return true;
    TakeInOpenEdit();
    // A conventional operation under way stops first, told before the windows go.
    if (fPanel && ConvSession.EndBeforeExit)
        ConvSession.EndBeforeExit();
    fSavedForExit = SaveBeforeLeaving(TSaveScope::ProjectAndPanels, TAfterSave::KeepOpen, Tr(kAskBeforeExit));
    return fSavedForExit;
}

void TMainWindowModel::FreePanel()
{
    // The companions of a panel that goes are never opened after it.
    fCompanionLoader = nullptr;
    fCompanionPending.fill(false);
    if (!fPanel)
        return;
    if (fSession && fSession->Manager().SMConnectionStatus() != ctDisconnected) {
        TKAVSessionManager &manager = fSession->Manager();
        manager.StopByUser(); // the technician leaves the panel: an operation under way is stopped
        fSession->Host().DisconnectFromPanel([&manager] { manager.OnCUDisconnectFromPanelReady(); });
    }
    // Whatever shows the panel, the facia and the hooks forget it before it goes.
    ReleasePanel(*fPanel);
    if (fFacia->Panel() == fPanel.get())
        fFacia->ShowPanel(nullptr);
    if (fInterlocks->Panel() == fPanel.get())
        fInterlocks->Detach();
    fPanel.reset();
}

void TMainWindowModel::FreeActualPanel()
{
    fCompanionPending[size_t(TCompanion::Actual)] = false;
    if (fActualPanel)
        ReleasePanel(*fActualPanel);
    fActualPanel.reset();
}

void TMainWindowModel::FreeActualMapPanel()
{
    fCompanionPending[size_t(TCompanion::ActualMap)] = false;
    if (fActualMapPanel)
        ReleasePanel(*fActualMapPanel);
    fActualMapPanel.reset();
}

void TMainWindowModel::FreeDiagnosticPanel()
{
    fCompanionPending[size_t(TCompanion::Diagnostic)] = false;
    if (fDiagnosticPanel)
        ReleasePanel(*fDiagnosticPanel);
    fDiagnosticPanel.reset();
}

void TMainWindowModel::FreeAllPanels()
{
    FreePanel();
    FreeActualPanel();
    FreeActualMapPanel();
    FreeDiagnosticPanel();
}

TMainWindowModel::TPanelGuard TMainWindowModel::GuardPanel(TPanelRelease aRelease)
{
    auto guard = std::make_shared<TPanelRelease>(std::move(aRelease));
    std::erase_if(fPanelGuards, [](const std::weak_ptr<TPanelRelease> &g) { return g.expired(); });
    fPanelGuards.push_back(guard);
    return guard;
}

void TMainWindowModel::ReleasePanel(TPanelBase &aPanel)
{
    // A release may make or drop guards: the ones live now are told, each once.
    std::vector<TPanelGuard> live;
    for (const auto &g : fPanelGuards)
        if (TPanelGuard guard = g.lock())
            live.push_back(std::move(guard));
    for (const TPanelGuard &guard : live)
        if (*guard)
            (*guard)(aPanel);
}

// ---- Menus, tree and project view ----

void TMainWindowModel::SetMenusForPanelAndRole()
{
    fMenus.SetMenusForPanelAndRole(PanelFamily(), Role());
}

void TMainWindowModel::SetPanelReportMenus()
{
    fMenus.SetPanelReportMenus(PanelFamily());
}

void TMainWindowModel::UpdateConfigureMenu(const TProjectNode *aNode)
{
    fMenus.UpdateConfigureMenu(aNode ? TreeNodeKindOfImage(aNode->ImageIndex) : TTreeNodeKind::tnNone, Role());
}

void TMainWindowModel::BuildProjectTree(const QString &aProjectName)
{
    SaveOpenPanelsTold(TAfterSave::Free, PanelSaveNext::LeftUnsaved);
    // The build selects every panel node it adds: none of them opens its panel.
    auto selection = std::move(OnTreeSelection);
    OnTreeSelection = nullptr;
    try {
        fTree.BuildProjectTree(fEnv.Project, aProjectName, fGarbageCollector);
    } catch (...) {
        OnTreeSelection = std::move(selection);
        throw;
    }
    OnTreeSelection = std::move(selection);
    UpdateConfigureMenu(fTree.Selected());
}

void TMainWindowModel::HideInspector()
{
    if (fWiring.HideInspector)
        fWiring.HideInspector();
}

void TMainWindowModel::ShowProjectView()
{
    HideInspector();
    if (OnHideFaciaPages)
        OnHideFaciaPages();
    fProjectView = true;
    if (TProjectNode *selected = fTree.Selected())
        selected->Expanded = true;
    fTree.Select(&fTree.Root());
    Changed();
}

void TMainWindowModel::CloseProjectView()
{
    fProjectView = false;
    if (OnHideFaciaPages)
        OnHideFaciaPages();
    HideInspector(); // before the panel whose groups it may show goes
    FreePanel();
    // With no panel open the Communication menus go.
    SetMenusForPanelAndRole();
    fMenus.SetConfigureEnabled(false);
    if (fWiring.ProjectViewClosed)
        fWiring.ProjectViewClosed();
    Changed();
}

void TMainWindowModel::ShowNarratorPicture(bool aShow)
{
    if (fNarratorPicture == aShow)
        return;
    fNarratorPicture = aShow;
    Changed();
}

void TMainWindowModel::TreeClick()
{
    TProjectNode *node = fTree.Selected();
    if (!node || node->HasChildren() || (IsWaiting && IsWaiting()))
        return;
    fTree.Select(node);
}

bool TMainWindowModel::TreeChanging()
{
    return TakeInOpenEdit();
}

bool TMainWindowModel::TakeInOpenEdit()
{
    return !fWiring.ValidateInspector || fWiring.ValidateInspector();
}
