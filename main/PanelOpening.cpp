#include "main/PanelOpening.h"

#include "comm/uKAVSessionManager.h"
#include "devices/DefaultDevicesComponent.h"
#include "editors/IPRules.h"
#include "editors/ObjectInspectorModel.h"
#include "foundation/HelpTopics.h"
#include "foundation/DeferredDispatcher.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/WindowMessages.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesKAV.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "main/PanelMigration.h"
#include "panels/ConvPanel.h"
#include "file_formats/KAVConversions.h"
#include "panels/KAVPanel.h"
#include "panels/KAVPanelModels.h"
#include "panels/PLMPanel.h"
#include "panels/PanelSaving.h"
#include "panels/PanelTexts.h"
#include "property_model/PropertyKAVPanel.h"
#include "property_model/PropertyProject.h"

#include <QDir>
#include <QFileInfo>

#include <iterator>
#include <memory>

namespace {

constexpr char kPanel[] = QELT_TR_NOOP("PANEL");
// The words of the status bar for the project, region and site nodes, by node code.
constexpr const char *kContainerKinds[] = {QELT_TR_NOOP("Project"), QELT_TR_NOOP("Region"), QELT_TR_NOOP("Site")};
constexpr char kCannotOpenPanel[] = QELT_TR_NOOP("Cannot open panel: ");
constexpr char kDisconnectQuestion[] = QELT_TR_NOOP("Do you want to disconnect from communication?");
// What follows the question about the edits that could not be saved: %1 the panel's name.
constexpr char kAskBeforePanelOpens[] = QELT_TR_NOOP("before %1 opens");
constexpr char kConnect[] = QELT_TR_NOOP("Connect");
constexpr char kLoadingPanelData[] = QELT_TR_NOOP("Loading panel data. . .");

constexpr char kConvHelpFolder[] = "KRO_CONV\\";
constexpr char kPLMHelpFolder[] = "KRO_PLUS\\";

QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // QELT_TR_NOOP texts
}

// The facia page of each model that has one of its own.
struct TPageRow
{
    TPanelType Type;
    const char *Page;
};
constexpr TPageRow kPages[] = {{KROA, "pcKROA"}, {KROB, "pcKROB"}, {KROC, "pcKROC"},
                               {PLMA, "pcPLMA"}, {PLMB, "pcPLMB"}, {PLMC, "pcPLMC"}};

QString PageOf(TPanelType aType)
{
    for (const TPageRow &row : kPages)
        if (row.Type == aType)
            return QString::fromLatin1(row.Page);
    return QStringLiteral("pcKAV");
}

bool InRange(TPanelType aType, TPanelType aFirst, TPanelType aLast)
{
    return int(aType) >= int(aFirst) && int(aType) <= int(aLast);
}

std::unique_ptr<TPanelBase> MakeConvModel(TPanelType aType, const TPanelDeps &aDeps)
{
    switch (aType) {
    case KROA: return std::make_unique<TPanelKROA>(aDeps);
    case KROB: return std::make_unique<TPanelKROB>(aDeps);
    case KROC: return std::make_unique<TPanelKROC>(aDeps);
    case PLMA: return std::make_unique<TPanelPLMA>(aDeps);
    case PLMB: return std::make_unique<TPanelPLMB>(aDeps);
    case PLMC: return std::make_unique<TPanelPLMC>(aDeps);
    default: return nullptr;
    }
}

bool InTree(const TProjectNode &aNode, const TProjectNode *aWanted)
{
    if (&aNode == aWanted)
        return true;
    for (const auto &child : aNode.Children)
        if (InTree(*child, aWanted))
            return true;
    return false;
}

template <class F>
void Call(const std::function<F> &aHook, auto &&...aArgs)
{
    if (aHook)
        aHook(std::forward<decltype(aArgs)>(aArgs)...);
}

} // namespace

TPanelOpening::TPanelOpening(TPanelOpeningEnvironment aEnv, TPanelViewHooks &aHooks) : fEnv(aEnv), fHooks(aHooks)
{
    IsConnected = [this] {
        TMainSession *session = fEnv.Window.Session();
        return session && session->Manager().SMConnectionStatus() == ctConnected;
    };
    KAVOperationUnderWay = [this] {
        TMainSession *session = fEnv.Window.Session();
        return session && session->Manager().OperationUnderWay();
    };
    Disconnect = [this] {
        if (TMainSession *session = fEnv.Window.Session()) {
            TKAVSessionManager &manager = session->Manager();
            manager.StopByUser(); // the technician chose to leave the panel
            session->Host().DisconnectFromPanel([&manager] { manager.OnCUDisconnectFromPanelReady(); });
        }
    };
    fEnv.Window.Messages().SetTextHandler(FormQELTMessages::WM_SHOW_ERROR_TEXT,
                                          [this](const QString &aText) { fEnv.Prompt.Error(aText); });
    fEnv.Window.Messages().SetTextHandler(FormQELTMessages::WM_SHOW_INFO_TEXT,
                                          [this](const QString &aText) { fEnv.Prompt.Inform(aText); });
}

TPanelOpening::~TPanelOpening() = default; // the companion loader lapses with fLife

void TPanelOpening::Changed()
{
    Call(OnChange);
}

void TPanelOpening::ShowErrorDeferred(const QString &aText)
{
    fEnv.Window.Messages().PostText(FormQELTMessages::WM_SHOW_ERROR_TEXT, aText);
}

bool TPanelOpening::AnotherPanel() const
{
    TPanelBase *panel = fEnv.Window.Panel();
    return !panel || panel->PanelName() != fPanelName;
}

void TPanelOpening::HidePages()
{
    fPageShown = false;
    Changed();
}

void TPanelOpening::PanelViewClosed()
{
    fPanelName.clear();
    fStatusText.clear();
    fPageShown = false;
    Changed();
}

bool TPanelOpening::DisplayPanel(TPanelType aType)
{
    const TProjectNode *node = TProjectTreeModel::FindPanelNode(fEnv.Window.Tree().Selected());
    const QString shownName = fPanelName;
    const QString shownStatus = fStatusText;
    fPanelName = node ? node->Text : QString();
    fStatusText = StatusTextOf(fPanelName);
    bool shown = true;
    const bool another = AnotherPanel();
    if (another && OpensAPanel(aType) && !LeaveShownPanel()) {
        // The panel on show stays (connected, or with edits that could not be saved).
        fStayed = true;
        fPanelName = shownName;
        fStatusText = shownStatus;
        BindErrors();
        Changed();
        return false;
    }
    QString page;
    if (InRange(aType, KROA, KROC)) {
        if (another)
            OpenConvPanel(aType, fPanelName);
        page = PageOf(aType);
        Call(fHooks.ShowHelp, QString::fromLatin1(HelpTopic::KROPanel));
        Call(fHooks.SetRestoreTabByDialer, aType);
    } else if (InRange(aType, PLMA, PLMC)) {
        if (another)
            OpenPLMPanel(aType, fPanelName);
        page = PageOf(aType);
        Call(fHooks.ShowHelp, QString::fromLatin1(HelpTopic::KROPanel));
    } else if (InRange(aType, QYXD, ZFRB)) {
        fEnv.Window.Menus().SetItemVisible(QStringLiteral("PopUpChangePanelToQYXF"),
                                           aType == QYXE || aType == WXLB || aType == PVNB);
        if (another)
            OpenKAVPanel(aType, fPanelName);
        page = PageOf(aType);
        PrepareKAVFacia();
    }
    if (!page.isEmpty() && another && !fEnv.Window.Panel()) {
        // The panel did not open (its message was shown) and what was on show before was freed: no
        // facia is left, and the tree selection goes back to the node chosen before.
        fOpenFailed = true;
        fPanelName.clear();
        fStatusText = shownStatus;
        HidePages();
        if (fEnv.Window.OnHideFaciaPages)
            fEnv.Window.OnHideFaciaPages();
        return false;
    }
    BindErrors();
    if (shown && !page.isEmpty()) {
        fEnv.Window.SetPanelReportMenus();
        ShowPage(page);
    }
    Changed();
    return shown;
}

void TPanelOpening::BindErrors()
{
    if (TPanelBase *panel = fEnv.Window.Panel())
        panel->SetOnShowError([this](TPanelBase *, const QString &aText) { ShowErrorDeferred(aText); });
}

void TPanelOpening::ShowPage(const QString &aPage)
{
    const bool first = !fPageShown || fPage != aPage;
    fPage = aPage;
    if (!first)
        return;
    fPageShown = true;
    Call(fHooks.ShowFirstPage, aPage);
    if (TObjectInspectorModel *inspector = fEnv.Inspector) {
        inspector->SetProp(nullptr);
        inspector->OnExitName = [this](QString &aOld, QString &aNew) {
            return fHooks.OnPanelNameExit ? fHooks.OnPanelNameExit(aOld, aNew) : true;
        };
    }
}

TProjectNode *TPanelOpening::SelectedNodeInTree() const
{
    const TProjectTreeModel &tree = fEnv.Window.Tree();
    return InTree(tree.Root(), fSelectedNode) ? fSelectedNode : nullptr;
}

bool TPanelOpening::OpensAPanel(TPanelType aType)
{
    return InRange(aType, KROA, KROC) || InRange(aType, PLMA, PLMC) || InRange(aType, QYXD, ZFRB);
}

bool TPanelOpening::LeaveShownPanel()
{
    if (!ConfirmDisconnectBeforeSwitch())
        return false;
    if (fEnv.Window.SaveBeforeLeaving(TSaveScope::Panels, TAfterSave::Free,
                                      Tr(kAskBeforePanelOpens).arg(fPanelName)))
        return true;
    StayOnShownPanel();
    return false;
}

void TPanelOpening::StayOnShownPanel()
{
    TProjectTreeModel &tree = fEnv.Window.Tree();
    // Back to the node of the panel on show; the selection is not run again.
    auto select = std::move(tree.OnSelect);
    tree.Select(SelectedNodeInTree());
    tree.OnSelect = std::move(select);
}

bool TPanelOpening::ConfirmDisconnectBeforeSwitch()
{
    if (!fEnv.Window.Panel())
        return true;
    const bool addressable = (IsConnected && IsConnected()) || (KAVOperationUnderWay && KAVOperationUnderWay());
    const TMainWindowModel::TConvSessionHooks &conv = fEnv.Window.ConvSession;
    const bool conventional = conv.UnderWay && conv.UnderWay();
    if (!addressable && !conventional)
        return true;
    // A conventional operation that ends while the question stands waits for its answer: nothing
    // of it is written, and its report and question come over their own panel, never over this one.
    const std::shared_ptr<void> held = conv.HoldEnds ? conv.HoldEnds() : nullptr;
    if (fEnv.Prompt.Ask(Tr(kDisconnectQuestion), false) != TPromptAnswer::paYes) {
        StayOnShownPanel();
        return false;
    }
    // The session ends before anything of the panel is saved or another one opens: the operation
    // under way stopped and told, a conventional read put back into its own panel.
    if (addressable) {
        Call(Disconnect);
        Call(fHooks.HideCommStatus);
    }
    if (conventional && conv.End)
        conv.End();
    return true;
}

QString TPanelOpening::CannotOpen(const QString &aPanelName) const
{
    QString folder = fEnv.Project.GetFolder();
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return Tr(kCannotOpenPanel) + folder + QLatin1Char('/') + aPanelName;
}

// ---- Conventional panels ----

void TPanelOpening::OpenConvPanel(TPanelType aType, const QString &aPanelName)
{
    fPanelRenamed = false;
    fEnv.Window.SaveOpenPanelsTold(TAfterSave::Free, PanelSaveNext::LeftUnsaved);
    fEnv.Window.FreeAllPanels();
    if (InRange(aType, KROA, KROC)) {
        fEnv.Window.SetPanel(MakeConvModel(aType, fEnv.Deps));
        if (OpenConvPanelFile(*fEnv.Window.Panel(), aPanelName, QString::fromLatin1(kConvHelpFolder)))
            Call(fHooks.BindConvPanel, *fEnv.Window.Panel(), aType);
    }
    Call(fHooks.SetCommPanel, fEnv.Window.Panel());
}

void TPanelOpening::OpenPLMPanel(TPanelType aType, const QString &aPanelName)
{
    fPanelRenamed = false;
    fEnv.Window.SaveOpenPanelsTold(TAfterSave::Free, PanelSaveNext::LeftUnsaved);
    fEnv.Window.FreeAllPanels();
    if (InRange(aType, PLMA, PLMC)) {
        fEnv.Window.SetPanel(MakeConvModel(aType, fEnv.Deps));
        if (OpenConvPanelFile(*fEnv.Window.Panel(), aPanelName, QString::fromLatin1(kPLMHelpFolder)))
            Call(fHooks.BindConvPanel, *fEnv.Window.Panel(), aType);
    }
    Call(fHooks.SetCommPanel, fEnv.Window.Panel());
}

bool TPanelOpening::OpenConvPanelFile(TPanelBase &aPanel, const QString &aPanelName, const QString &aHelpFolder)
{
    QString error;
    const QString file = fEnv.Files.GetPanelFileName(aPanelName);
    try {
        if (!aPanel.OpenPanel(file))
            error = aPanel.GetLastError();
    } catch (const EQeltError &e) {
        error = e.Message();
    }
    // A missing file is named with its panel, so that the user knows which entry lost it.
    if (!error.isNull() && !QFileInfo(file).isFile())
        error = aPanelName + QStringLiteral(": ") + QDir::toNativeSeparators(file) + error;
    if (!error.isNull()) {
        fEnv.Prompt.Inform(error);
        fEnv.Window.FreePanel();
        return false;
    }
    aPanel.Initialize();
    fPanelName = aPanelName;
    fNumbers = GetNodeNumbers(fEnv.Window.Tree().Selected());
    aPanel.SetPanelName(aPanelName);
    fHelpFolder = aHelpFolder;
    return true;
}

// ---- Addressable panels ----

void TPanelOpening::OpenKAVPanel(TPanelType aType, const QString &aPanelName)
{
    fPanelRenamed = false;
    fWaiting = true;
    Call(fHooks.ShowWaiting, Tr(kLoadingPanelData));
    try {
        fEnv.Window.SaveOpenPanelsTold(TAfterSave::Free, PanelSaveNext::LeftUnsaved);
        fEnv.Window.FreeAllPanels();
        // A role that may not save upgrades an older panel for the session only, on copies in the
        // session's folder: the project's files stay as they are.
        if (!fEnv.Window.MaySave() && !PanelDataIsCurrent(fEnv.Files, aPanelName)) {
            QString error;
            if (!fEnv.Window.KeepPanelApart(aPanelName, error))
                throw EQeltError(error);
        }
        MigratePanelData(fEnv.Files, aPanelName, fEnv.Templates, fEnv.Channel, fEnv.Prompt, fEnv.Notice);
        std::unique_ptr<TKAVPanel> panel = MakeKAVPanel(aType, fEnv.Deps);
        if (panel) {
            TKAVPanel &configured = *panel;
            fEnv.Window.SetPanel(std::move(panel));
            if (OpenKAVPanelFile(configured, aPanelName)) {
                Call(fHooks.BindKAVPanel, configured);
                OpenCompanions(aType, aPanelName);
                AfterKAVOpen();
            }
        }
    } catch (const std::exception &e) {
        // The open has ended: the "Loading panel data" box, which stays above the other windows, goes
        // before the message, so that it never covers the box that tells why.
        Call(fHooks.CloseWaiting);
        // A missing file is named with its panel, as for the other families.
        const QString file = fEnv.Files.GetPanelFileName(aPanelName);
        fEnv.Prompt.Inform(QFileInfo::exists(file)
                               ? ExceptionText(e)
                               : aPanelName + QStringLiteral(": ") + QDir::toNativeSeparators(file)
                                     + TranslateText(QString(PanelMsg::FileDoesNotExist)));
        // What was made of the panel goes; the window goes on without it (DisplayPanel goes back).
        fEnv.Window.FreeAllPanels();
    }
    Call(fHooks.CloseWaiting);
    fWaiting = false;
}

bool TPanelOpening::OpenKAVPanelFile(TKAVPanel &aPanel, const QString &aPanelName)
{
    if (!aPanel.OpenPanel(fEnv.Files.GetPanelFileName(aPanelName))) {
        Call(fHooks.CloseWaiting); // the open has ended: the loading box covers no message
        fEnv.Prompt.Inform(CannotOpen(aPanelName));
        fEnv.Window.FreePanel();
        return false;
    }
    aPanel.Initialize();
    fPanelName = aPanelName;
    aPanel.SetPanelName(aPanelName);
    aPanel.SetOnDisplayPanel([this](TPanelType aModel) { DisplayPanel(aModel); });
    fHelpFolder = QString::fromLatin1(kPLMHelpFolder);
    return true;
}

void TPanelOpening::OpenCompanions(TPanelType aType, const QString &aPanelName, bool aEmptied)
{
    // Each companion opens when a window, a command or the session first asks for it: opening the
    // panel builds and writes none of them.
    fEnv.Window.SetCompanionLoader([this, life = std::weak_ptr<char>(fLife), aType, aPanelName,
                                    aEmptied](TMainWindowModel::TCompanion aWhich) -> std::unique_ptr<TPanelBase> {
        if (life.expired())
            return nullptr;
        return OpenCompanionOf(aWhich, aType, aPanelName, aEmptied);
    });
}

std::unique_ptr<TPanelBase> TPanelOpening::OpenCompanionOf(TMainWindowModel::TCompanion aWhich, TPanelType aType,
                                                           const QString &aPanelName, bool aEmptied)
{
    using TCompanion = TMainWindowModel::TCompanion;
    const QString file = CompanionFile(aWhich, aPanelName);
    if (aWhich == TCompanion::ActualMap && !QFileInfo::exists(file)) {
        // A missing actual-map document is written first from the default document of the configured
        // model (the companion is migrated to that model right afterwards anyway).
        QString error;
        bool ready = false;
        try {
            TPanelBase *configured = fEnv.Window.Panel();
            const QString model = KAVConversions::PanelTypeToStr(configured ? configured->Panel_Type() : aType);
            ready = WriteFileIfMissing(file, GetNewKAVPanelXML(aPanelName, model, fEnv.SettingsFile), error);
        } catch (const EQeltError &e) {
            error = e.Message();
        }
        if (!ready) {
            fEnv.Prompt.Inform(CannotOpen(aPanelName) + QStringLiteral("\r\n") + error);
            return nullptr;
        }
    }
    // Each companion comes with the devices its file holds: the diagnostics window lists those the
    // last diagnostics read stored, the loop map those of the last complete mapping read. What they
    // hold came from the panel: no COM port is offered to them.
    TPanelDeps deps = fEnv.Deps;
    deps.ComPorts = nullptr;
    std::unique_ptr<TKAVPanel> panel = MakeKAVPanel(aType, deps);
    if (!panel || !OpenCompanion(*panel, file, aPanelName, true))
        return nullptr;
    if (aEmptied && aWhich == TCompanion::Actual)
        panel->DeleteAllDevices();
    return panel;
}

void TPanelOpening::ReopenCompanions(const QString &aPanelName)
{
    TMainWindowModel &window = fEnv.Window;
    auto *panel = dynamic_cast<TKAVPanel *>(window.Panel());
    if (!panel)
        return;
    window.FreeActualPanel();
    window.FreeActualMapPanel();
    window.FreeDiagnosticPanel();
    OpenCompanions(panel->PanelType(), aPanelName, true);
}

QString TPanelOpening::CompanionFile(TMainWindowModel::TCompanion aWhich, const QString &aPanelName) const
{
    using TCompanion = TMainWindowModel::TCompanion;
    switch (aWhich) {
    case TCompanion::Actual: return fEnv.Files.GetActualPanelFileName(aPanelName);
    case TCompanion::ActualMap: return fEnv.Files.GetActualMapPanelFileName(aPanelName);
    case TCompanion::Diagnostic: break;
    }
    return fEnv.Files.GetDiagnosticPanelFileName(aPanelName);
}

void TPanelOpening::ReloadCompanion(TMainWindowModel::TCompanion aWhich)
{
    using TCompanion = TMainWindowModel::TCompanion;
    TMainWindowModel &window = fEnv.Window;
    TPanelBase *open = aWhich == TCompanion::Actual      ? window.ActualPanel()
                       : aWhich == TCompanion::ActualMap ? window.ActualMapPanel()
                                                         : window.DiagnosticPanel();
    auto *companion = dynamic_cast<TKAVPanel *>(open);
    const QString file = CompanionFile(aWhich, fPanelName);
    if (!companion || !QFileInfo::exists(file))
        return;
    OpenCompanion(*companion, file, fPanelName, true, false);
}

void TPanelOpening::ReloadDiagnosticCompanion()
{
    ReloadCompanion(TMainWindowModel::TCompanion::Diagnostic);
}

void TPanelOpening::ReloadReadCompanions()
{
    ReloadCompanion(TMainWindowModel::TCompanion::Actual);
    ReloadMapCompanion();
}

void TPanelOpening::ReloadMapCompanion()
{
    ReloadCompanion(TMainWindowModel::TCompanion::ActualMap);
}

QString TPanelOpening::StatusTextOf(const QString &aPanelName, const char *aKind)
{
    return QStringLiteral(" ") + Tr(aKind ? aKind : kPanel) + QStringLiteral(":  ") + aPanelName;
}

void TPanelOpening::ShowContainer(int aCode, const QString &aName)
{
    if (aCode < 0 || aCode >= int(std::size(kContainerKinds)))
        return;
    fStatusText = StatusTextOf(aName, kContainerKinds[aCode]);
    HidePages();
}

void TPanelOpening::ShowRenamedPanel(const QString &aPanelName)
{
    fPanelName = aPanelName;
    fStatusText = StatusTextOf(aPanelName);
    Changed();
}

void TPanelOpening::ReloadRenamedPnl()
{
    if (!fPanelRenamed)
        return;
    fPanelRenamed = false;
    TProjectTreeModel &tree = fEnv.Window.Tree();
    TProjectNode *selected = tree.Selected();
    if (!selected)
        return;
    tree.Select(&tree.Root());
    tree.Select(selected);
}

bool TPanelOpening::OpenCompanion(TKAVPanel &aPanel, const QString &aFile, const QString &aPanelName,
                                  bool aLoadDevices, bool aNew)
{
    try {
        if (!aPanel.OpenPanel(aFile, aLoadDevices)) {
            fEnv.Prompt.Inform(CannotOpen(aPanelName));
            return false;
        }
        if (aNew)
            aPanel.Initialize(); // the groups of an object read before stay bound to its document
        aPanel.SetPanelName(aPanelName);
        TPanelBase *configured = fEnv.Window.Panel();
        if (configured && aPanel.Panel_Type() != configured->Panel_Type())
            aPanel.MigrateToNewPaneltype(KAVConversions::PanelTypeToStr(configured->Panel_Type()));
    } catch (const std::exception &e) {
        // A companion that cannot be read is absent; the configured panel goes on without it.
        fEnv.Prompt.Inform(CannotOpen(aPanelName) + QStringLiteral("\r\n") + ExceptionText(e));
        return false;
    }
    return true;
}

void TPanelOpening::AfterKAVOpen()
{
    auto *panel = dynamic_cast<TKAVPanel *>(fEnv.Window.Panel());
    if (!panel)
        return;
    fEnv.Window.Menus().SetItemEnabled(QStringLiteral("mnuTools"), true);
    Call(fHooks.EnableCommunicationGUI, true);
    fEnv.Window.Menus().SetItemCaption(QStringLiteral("btnConnect"), Tr(kConnect));
    Call(fHooks.SetCommPanel, fEnv.Window.Panel());
    if (fEnv.Devices) {
        for (int loop = 1; loop <= panel->NumOfLoop(); ++loop)
            for (int i = 0; i < panel->GetNumDevices(loop); ++i)
                if (TPropDevice *device = panel->GetDevice(loop, i))
                    fEnv.Devices->SetProperties(*device, false);
    }
    if (fEnv.Notice)
        fEnv.Notice->DisplayInformation(QString::fromUtf8(kSmokeVerifiedNoticeText));
}

void TPanelOpening::PrepareKAVFacia()
{
    fPage = QStringLiteral("pcKAV");
    auto *panel = dynamic_cast<TKAVPanel *>(fEnv.Window.Panel());
    if (!panel)
        return;
    Call(fHooks.PrepareKAVFacia, *panel);
    if (TObjectInspectorModel *inspector = fEnv.Inspector) {
        inspector->KAVPanel = panel;
        QString error;
        if (!inspector->IPRules().ApplyPanel(*panel, error) && !error.isEmpty())
            ShowErrorDeferred(error);
        inspector->KAVPanel = nullptr;
    }
}
