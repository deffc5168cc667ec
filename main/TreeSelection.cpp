/*
 * Turns the selected tree node into what the main window shows, with SelectTreeNode as the way in.
 * It empties the inspector, saves the project, lets ShowNode choose by node code between a
 * container and a panel part, and then limits the values by role. Failures and refusals to leave a
 * panel are kept as flags, fStayed here and others in Opening, which are taken after the display
 * and decide whether the tree moves back. Moving back can start a selection within the running
 * one, so the flags are cleared before the tree is touched.
 */
#include "main/TreeSelection.h"

#include "comm/uKAVSessionManager.h"
#include "editors/ObjectInspectorModel.h"
#include "foundation/HelpTopics.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "facia/FaciaModel.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "main/PanelMigration.h"
#include "main/PanelOpening.h"
#include "panels/ConvPanel.h"
#include "panels/KAVPanel.h"
#include "panels/PLMPanel.h"
#include "property_model/PropertyKAVNotification.h"
#include "property_model/PropertyProject.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr char kNavigate[] = QELT_TR_NOOP("Navigate ");
constexpr char kCannotSaveProject[] = QELT_TR_NOOP("The project could not be saved: ");
// What follows the question about a panel's edits that could not be saved: %1 the node's name.
constexpr char kAskBeforeNodeShown[] = QELT_TR_NOOP("before %1 is shown");

// Codes 0, 1 and 2 are the project, a region and a site. They index kTopics in ShowContainer, so a
// higher limit needs more topics there.
constexpr int kLastContainerCode = 2;
constexpr int kKAVPanelCode = 9;

QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // QELT_TR_NOOP texts
}

QString L(const char *aText)
{
    return QString::fromLatin1(aText);
}

bool IsKRO(TPanelType aModel)
{
    return aModel == KROA || aModel == KROB || aModel == KROC;
}

// Every property but "Description" disabled.
void LockButDescription(TPropBase *aProp)
{
    if (!aProp)
        return;
    aProp->DisableAll();
    aProp->Enable(QStringLiteral("Description"));
}

bool ValueIs(TPropBase *aProp, const char *aName, const char *aValue)
{
    return aProp && aProp->GetPropValue(QString::fromLatin1(aName)) == QLatin1String(aValue);
}

// Runs a hook only when one is set and drops its result, so a hook whose answer counts, such as
// OnProjectNameExit, is tested by hand instead.
template <class F>
void Call(const std::function<F> &aHook, auto &&...aArgs)
{
    if (aHook)
        aHook(std::forward<decltype(aArgs)>(aArgs)...);
}

// Children come before their parent, and the loops over Children are still running during a visit,
// so aVisit must not add or remove nodes.
void SetTexts(TProjectNode &aNode, const std::function<void(TProjectNode &)> &aVisit)
{
    for (const auto &child : aNode.Children)
        SetTexts(*child, aVisit);
    aVisit(aNode);
}

} // namespace

// Keeps references to aHooks and to the objects in aEnv, which must outlive this object. One
// region object and one site object serve all such nodes; ShowContainer points them at the right
// numbers.
TTreeSelection::TTreeSelection(TTreeSelectionEnvironment aEnv, TPanelViewHooks &aHooks)
    : fEnv(aEnv),
      fHooks(aHooks),
      fPropRegion(std::make_unique<TPropRegion>(aEnv.Project)),
      fPropSite(std::make_unique<TPropSite>(aEnv.Project))
{
    // A region's or a site's new name shows in its tree node.
    fEnv.Window.Interlocks().InstallProjectItem(*fPropRegion);
    fEnv.Window.Interlocks().InstallProjectItem(*fPropSite);
}

// Defined here because the header only forward-declares TPropRegion and TPropSite, and unique_ptr
// needs the complete types to delete them.
TTreeSelection::~TTreeSelection() = default;

void TTreeSelection::SelectTreeNode()
{
    TMainWindowModel &window = fEnv.Window;
    // A failure or a refusal of an earlier display is not this selection's.
    fEnv.Opening.TakeOpenFailed();
    fEnv.Opening.TakeStayed();
    Call(fHooks.HideEventNotification);
    window.Menus().SetItemVisible(QStringLiteral("PopUpChangePanelToQYXF"), false);
    TProjectNode *node = window.Tree().Selected();
    if (node) {
        try {
            // The inspector is settled before SaveProject, so that a value still being entered is
            // part of what is saved.
            if (TObjectInspectorModel *inspector = fEnv.Inspector) {
                inspector->SetProp(nullptr);
                inspector->ValidateValues();
            }
            window.UpdateConfigureMenu(node);
            // A node without a code becomes -1, which ShowNode ignores; the project is saved all
            // the same.
            const int code = node->NodeCode().value_or(-1);
            SaveProject();
            ShowNode(*node, code);
            // Runs after ShowNode, because the inspector was emptied above and holds the new
            // node's objects only now.
            DisableForRole();
        } catch (const std::exception &e) {
            fEnv.Prompt.Inform(Tr(kNavigate) + ExceptionText(e));
        }
    }
    window.SetMenusForPanelAndRole();
    // The exchange clears fStayed before Select can start a selection within this one. When it was
    // set, TakeStayed is not called, and the start of the next selection clears what is left
    // there.
    if (std::exchange(fStayed, false) || fEnv.Opening.TakeStayed()) {
        // Back to the node of the panel that stays on show, shown again.
        if (TProjectNode *back = fEnv.Opening.SelectedNodeInTree())
            window.Tree().Select(back);
        return;
    }
    if (fEnv.Opening.TakeOpenFailed()) {
        GoBack();
        return;
    }
    // Reads the selection afresh, since BackToPanel may have moved it from an editor's node to the
    // panel node. The returns above skip this line, so that a failed selection does not become the
    // node to go back to.
    fEnv.Opening.SetSelectedNode(window.Tree().Selected());
}

void TTreeSelection::ShowSelectedAgain()
{
    TMainWindowModel &window = fEnv.Window;
    TProjectNode *node = window.Tree().Selected();
    if (!node || !window.ProjectViewVisible())
        return;
    // The codes of kaZones, kaCorrelations, kaUserKeys, kaConfiguration and kaMap. A new node that
    // opens a window belongs here too, or showing it again would open its window once more.
    static constexpr int kOpensAWindow[] = {93, 910, 911, 991, 992};
    if (std::find(std::begin(kOpensAWindow), std::end(kOpensAWindow), node->NodeCode().value_or(-1))
        != std::end(kOpensAWindow))
        node = TProjectTreeModel::FindPanelNode(node);
    window.Tree().Select(node);
}

void TTreeSelection::GoBack()
{
    TProjectTreeModel &tree = fEnv.Window.Tree();
    // The node chosen before is shown again (its panel opened again); when that fails too, or that
    // node is gone, the project is shown.
    TProjectNode *back = fGoingBack ? nullptr : fEnv.Opening.SelectedNodeInTree();
    // A selection that fails inside this Select comes back here with fGoingBack true, so back is
    // null and the root is chosen instead of the same node again. The inner call puts back true,
    // the outermost one false.
    const bool going = std::exchange(fGoingBack, true);
    tree.Select(back ? back : &tree.Root());
    fGoingBack = going;
}

void TTreeSelection::SaveProject()
{
    // A project file that holds what would be written already is left untouched (opening a project
    // selects its root: nothing changes on disk).
    if (!fEnv.Window.MaySave() || fEnv.Project.SaveProject())
        return;
    // The edits stay in memory; the user hears of it once, after this selection.
    fEnv.Opening.ShowErrorDeferred(Tr(kCannotSaveProject) + fEnv.Project.LastError());
    RefreshPanelNodeNames();
}

// Below 0 nothing is shown, 0 to 2 are containers, and above that the panel node over aNode picks
// the table: code 528 under panel code 5 goes to ShowConvNode(528, 5), code 943 under panel code 9
// to ShowKAVNode(943).
void TTreeSelection::ShowNode(TProjectNode &aNode, int aCode)
{
    if (aCode < 0)
        return;
    if (aCode <= kLastContainerCode) {
        ShowContainer(aCode, aNode);
        return;
    }
    const TNodeNumbers numbers = GetNodeNumbers(&aNode);
    // Stored before either table runs: ShowKAVNode displays the panel by this type, while
    // ShowConvNode takes the model from k.
    fPanelType = StrToPanelType(
        fEnv.Project.GetPanelInfo(numbers.Region, numbers.Site, numbers.Panel, QStringLiteral("PANELTYPE")));
    SetFourLoopPanelFlag(fPanelType);
    const TProjectNode *panel = TProjectTreeModel::FindPanelNode(&aNode);
    const int k = panel ? panel->NodeCode().value_or(-1) : -1;
    // Any other k, such as the -1 used when no panel node is found, leaves the display as it is.
    if (k >= 3 && k <= 8)
        ShowConvNode(aCode, k);
    else if (k == kKAVPanelCode)
        ShowKAVNode(aCode);
}

void TTreeSelection::ShowContainer(int aCode, TProjectNode &aNode)
{
    TMainWindowModel &window = fEnv.Window;
    // The panel on show is saved and freed; when a file of it cannot be written and the user stays
    // with it, the selection goes back to the node chosen before. A session of it under way ends
    // first, told as stopped: a conventional operation before the save (a read put back into its
    // panel), an addressable one as the panel is freed.
    if (!window.SaveBeforeLeaving(TSaveScope::Panels, TAfterSave::Free, Tr(kAskBeforeNodeShown).arg(aNode.Text))) {
        // Only a flag is set; SelectTreeNode moves the tree back once this display has ended.
        fStayed = true;
        return;
    }
    if (TMainSession *session = window.Session())
        session->Manager().OnConfiguration_UploadReady() = nullptr;
    static const char *const kTopics[] = {HelpTopic::Project, HelpTopic::Region, HelpTopic::Site};
    Call(fHooks.ShowHelp, L(kTopics[aCode]));
    const TNodeNumbers numbers = GetNodeNumbers(&aNode);
    TPropBase *shown = &fEnv.Project;
    if (aCode == 1) {
        // The numbers are set before SetProp, so the inspector meets the shared object already
        // pointing at the selected region.
        fPropRegion->RegionNum = numbers.Region;
        shown = fPropRegion.get();
    } else if (aCode == 2) {
        fPropSite->RegionNum = numbers.Region;
        fPropSite->SiteNum = numbers.Site;
        shown = fPropSite.get();
    }
    if (TObjectInspectorModel *inspector = fEnv.Inspector) {
        inspector->SetProp(shown);
        // The project's name row renames the open project (its checks and its folder move).
        inspector->OnExitName = [this](QString &aOld, QString &aNew) {
            // Without a hook the answer is true. The lambda holds this, so the inspector must not
            // call it after this object is gone.
            return !fHooks.OnProjectNameExit || fHooks.OnProjectNameExit(aOld, aNew);
        };
    }
    fEnv.Opening.ShowContainer(aCode, aNode.Text);
    if (window.OnHideFaciaPages)
        window.OnHideFaciaPages();
    Call(fHooks.ShowInspectorAtOrigin);
}

void TTreeSelection::DisableForRole()
{
    const TAuthority role = fEnv.Window.Role();
    if (role != auOperator && role != Visitor)
        return;
    if (TObjectInspectorModel *inspector = fEnv.Inspector)
        for (TPropBase *prop : inspector->Props())
            prop->DisableAll();
}

// ---- Common actions ----

void TTreeSelection::Inspect(TPropBase *aProp)
{
    if (TObjectInspectorModel *inspector = fEnv.Inspector)
        inspector->SetProp(aProp);
    Call(fHooks.ShowInspector, true);
}

// With aMulti and more than one node selected, aProp joins the object already in the inspector;
// otherwise, or when the inspector is empty, it replaces the content. A refused object ends the
// call before the hooks, so no new control is bound.
void TTreeSelection::Bound(TPropBase *aProp, const QString &aControl, bool aMulti)
{
    TObjectInspectorModel *inspector = fEnv.Inspector;
    const bool multi = aMulti && fEnv.Window.Tree().MultiSelected().size() > 1;
    if (inspector) {
        if (multi && inspector->Prop()) {
            if (!inspector->AddProp(aProp)) {
                fEnv.Window.Facia().MultiSelectRefused();
                return;
            }
        } else {
            inspector->SetProp(aProp);
        }
    }
    Call(fHooks.BindInspectorControl, aControl);
    Call(fHooks.ShowInspector, true);
}

void TTreeSelection::ReleasePanelObjects()
{
    if (TObjectInspectorModel *inspector = fEnv.Inspector) {
        inspector->SetProp(nullptr);
        // ShowKAVNode sets this pointer for the CMS path and IP nodes; left alone, it would
        // outlast the freed panel.
        inspector->KAVPanel = nullptr; // the panel the IP rules consult
    }
    Call(fHooks.ReleaseEventNotification);
}

void TTreeSelection::HideInspector()
{
    if (TObjectInspectorModel *inspector = fEnv.Inspector)
        inspector->SetProp(nullptr);
    Call(fHooks.ShowInspector, false);
}

void TTreeSelection::Help(const QString &aTopic)
{
    HideInspector();
    HelpPane(aTopic);
}

void TTreeSelection::HelpPane(const QString &aTopic)
{
    Call(fHooks.ShowInspectorHelp,
         QStringLiteral("its:") + fEnv.Files.EmbbedTopic() + aTopic + QStringLiteral(".HTM"));
}

void TTreeSelection::List(const QString &aBox, const QList<TPropBase *> &aList)
{
    Call(fHooks.ShowListProps, aBox, aList);
    Call(fHooks.ShowInspector, true);
}

void TTreeSelection::Tab(const QString &aTab, const QString &aInner)
{
    Call(fHooks.ShowTab, aTab, aInner);
}

void TTreeSelection::BackToPanel()
{
    TProjectTreeModel &tree = fEnv.Window.Tree();
    TProjectNode *panel = TProjectTreeModel::FindPanelNode(tree.Selected());
    // The panel node selected without running the selection again (the editors already saved).
    auto select = std::move(tree.OnSelect);
    tree.Select(panel);
    tree.OnSelect = std::move(select);
    // With the handler out of the way nothing else fills the inspector for the panel node, so it
    // is done here. Another kind of panel, or none, leaves the inspector as it is.
    if (auto *kav = dynamic_cast<TKAVPanel *>(fEnv.Window.Panel()))
        Inspect(kav->GetPropPanel());
}

// ---- Zone and NAC rules ----

void TTreeSelection::LockClassAPartnerKRO(int aZone)
{
    auto *panel = dynamic_cast<TConvPanel *>(fEnv.Window.Panel());
    if (!panel)
        return;
    // Zones pair up as 1 and 2, 3 and 4: zone 3 and zone 4 both give odd 3 and even 4, so choosing
    // either one can lock the even zone. A pair that reaches past the last zone is left alone.
    const int odd = aZone % 2 ? aZone : aZone - 1;
    const int even = odd + 1;
    if (odd < 1 || even > panel->NumIDCZones())
        return;
    if (ValueIs(panel->PropIDCZone(odd), "IDC_Class", "A"))
        LockButDescription(panel->PropIDCZone(even));
}

// Unlike the KRO rule, this acts only on an even zone: zone 4 is locked when zone 3 has class A or
// ppA, while choosing zone 3 locks nothing.
void TTreeSelection::LockClassAPartnerPLM(int aZone)
{
    auto *panel = dynamic_cast<TPLMPanel *>(fEnv.Window.Panel());
    if (!panel || aZone % 2 || aZone < 2 || aZone > panel->NumIDCZones())
        return;
    TPropBase *partner = panel->PropIDCZone(aZone - 1);
    if (ValueIs(partner, "IDC_Class", "A") || ValueIs(partner, "IDC_Class", "ppA"))
        LockButDescription(panel->PropIDCZone(aZone));
}

// KROB and KROC get the pair lock and the NAC links. Other models need a TPLMPanel on show: PLMA
// then gets only the relay rule, PLMB and PLMC the relay rule and their own pair lock.
void TTreeSelection::ZoneRules(int aZone, TPanelType aModel)
{
    if (aModel == KROB || aModel == KROC) {
        LockClassAPartnerKRO(aZone);
        Call(fHooks.ApplyIDCNACLinks, aZone, QStringLiteral("Zone Type"));
        return;
    }
    auto *plm = dynamic_cast<TPLMPanel *>(fEnv.Window.Panel());
    if (!plm)
        return;
    if (ValueIs(plm->PropPanel(), "DZW_Mode", "Common_Alarm"))
        if (TPropBase *zone = plm->PropIDCZone(aZone))
            zone->Disable(QStringLiteral("Matrix_DZW_Relay"));
    if (aModel == PLMB || aModel == PLMC)
        LockClassAPartnerPLM(aZone);
}

// Needs a panel on show, since Panel() is used without a test; ShowConvNode has checked it before.
// KROA, PLMA and odd NACs have no rule.
void TTreeSelection::NACRule(int aNAC, TPanelType aModel)
{
    if (aModel == KROA || aModel == PLMA || aNAC % 2)
        return;
    TPropBase *nac = fEnv.Window.Panel()->PropNACZone(aNAC);
    if (ValueIs(nac, "NAC_Class", IsKRO(aModel) ? "A" : "ppA"))
        LockButDescription(nac);
}

void TTreeSelection::ShowEventNotification(const QList<TPropBase *> &aNotifications, const QString &aHelpPrefix)
{
    // True for exactly one inspected object; with none, with several or without an inspector the
    // hook is told false.
    const bool clear = fEnv.Inspector && fEnv.Inspector->Props().size() == 1;
    Call(fHooks.ShowEventNotification, aNotifications, aHelpPrefix, clear);
}

void TTreeSelection::ShowSystemEventNotifications(TPropBase *aEvent)
{
    auto *event = dynamic_cast<TPropKAVNotifications *>(aEvent);
    if (!event)
        return;
    // The rows stay owned by the event. The window gets plain pointers, which is why
    // ReleasePanelObjects has to empty it before the panel is freed.
    QList<TPropBase *> rows;
    for (const auto &row : event->Event_Notifications())
        rows << row.get();
    ShowEventNotification(rows, QString::fromLatin1(HelpTopic::SystemEventPrefix));
}

void TTreeSelection::ShowKAVEvents()
{
    TFaciaModel &facia = fEnv.Window.Facia();
    facia.FillKAVEventList();
    Tab(L("tsKAVEvents"));
    // Taken after the fill, as both the objects and the picked index come from it. A negative
    // index, or one past the end, skips the notifications.
    const TFaciaList events = facia.KAVEventList();
    List(L(kKAVEventListName), events.Objects);
    if (events.ItemIndex >= 0 && events.ItemIndex < events.Objects.size())
        ShowSystemEventNotifications(events.Objects[events.ItemIndex]);
    Call(fHooks.FocusControl, L(kKAVEventListName));
}

// ---- Panel node texts ----

void TTreeSelection::RefreshPanelNodeNames()
{
    TProjectTreeModel &tree = fEnv.Window.Tree();
    SetTexts(tree.Root(), [this](TProjectNode &aNode) {
        // The range leaves out containers and sub-nodes: 2, 52 and 943 keep their texts.
        const std::optional<int> code = aNode.NodeCode();
        if (!code || *code < 3 || *code > 11)
            return;
        const TNodeNumbers numbers = GetNodeNumbers(&aNode);
        try {
            aNode.Text =
                fEnv.Project.GetPanelInfo(numbers.Region, numbers.Site, numbers.Panel, QStringLiteral("ItemName"));
        } catch (const EQeltError &) {
            // A node without its entry keeps its text.
        }
    });
    // Told once after the whole walk, not for each node.
    if (tree.OnStructureChange)
        tree.OnStructureChange();
}
