/*
 * Holds the project tree as plain nodes: it builds region, site and panel nodes from an open
 * project, hangs a fixed set of sub-nodes under each panel and keeps the selection. A node's kind
 * is its decimal code: 0 the root, 1 a region, 2 a site, 3 to 9 a panel, and longer numbers
 * beginning with the panel's code its sub-nodes. FindPanelNode and FindContainerNode rely on these
 * ranges when they climb the tree. BuildProjectTree and Clear free every node but the root, so
 * pointers to the others end there. Changes are told through OnSelect, OnStructureChange and
 * OnExpansionChange.
 */
#include "main/ProjectTreeModel.h"

#include "foundation/StringResource.h"
#include "property_model/PropertyProject.h"

#include <utility>

namespace {

// The smallest sub-node code is 30 (panel code 3, Contact), so the range 3 to 11 cannot catch a
// sub-node.
constexpr int kFirstPanelCode = 3;
constexpr int kLastPanelCode = 11;
constexpr int kLastContainerCode = 2;
constexpr int kKAVPanelCode = 9;
constexpr int kNoImage = -1;
constexpr int kDefaultPanelImage = 3;
// Sub-nodes whose selection opens a window and moves on: expanding or collapsing another node
// while one of them is selected makes that node the selected one.
constexpr int kConfigurationCode = 991;
constexpr int kMapCode = 992;

void SetExpandedBelow(TProjectNode &aNode, bool aExpanded)
{
    aNode.Expanded = aExpanded;
    for (const auto &child : aNode.Children)
        SetExpandedBelow(*child, aExpanded);
}

// This is a range of ordinals: a type inserted between QYXD and ZFRB in the enum counts as
// addressable.
bool PanelFamilyIsKAV(TPanelType aPanelType)
{
    return int(aPanelType) >= int(QYXD) && int(aPanelType) <= int(ZFRB);
}

QString Text(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // every text here is marked QELT_TR_NOOP
}

// The panel image by type ordinal (KROA ... ZFRB).
constexpr int kPanelImages[] = {
    3,  5,  7,  // KROA KROB KROC
    9,  11, 13, // QYXA QYXB QYXC
    9,  11, 13, // PLMA PLMB PLMC
    9,  11, 13, // QNTA QNTB QNTC
    16, 20, 24, // QYXD QYXE QYXF
    17, 21, 23, // WXLA WXLB WXLC
    18, 22, 25, // PVNA PVNB PVNC
    15, 19,     // ZFRA ZFRB
};
// Only the number of entries is checked: a new panel type does not compile without an image, but
// its position has to be matched to its ordinal by hand.
static_assert(std::size(kPanelImages) == size_t(EnumCount<TPanelType>()));

// An addressable sub-node and its children, in tree order.
struct TKAVSubNode
{
    const char *Text;
    int Code;
    std::vector<std::pair<QString, int>> Children = {};
};

// The texts come back translated and the codes consecutive: first code 981 and count 8 give 981
// for number 1 up to 988 for number 8.
std::vector<std::pair<QString, int>> Numbered(const char *aPrefix, int aFirstCode, int aCount)
{
    std::vector<std::pair<QString, int>> list;
    for (int n = 1; n <= aCount; ++n)
        list.emplace_back(Text(aPrefix) + QString::number(n), aFirstCode + n - 1);
    return list;
}

std::vector<TKAVSubNode> KAVSubNodes()
{
    // "IP Dialers " has to stay the last entry: AddKAVPanelSubNodes takes the last child of CMS as
    // the parent of the single dialers.
    std::vector<std::pair<QString, int>> cms = {{Text(QELT_TR_NOOP("Telco Dialer")), 941},
                                                {Text(QELT_TR_NOOP("Telco Account 1")), 943},
                                                {Text(QELT_TR_NOOP("Telco Account 2")), 944},
                                                {Text(QELT_TR_NOOP("IP Dialers ")), 942}};
    return {
        {QELT_TR_NOOP("Contact"), 90},
        {QELT_TR_NOOP("Banner"), 91},
        {QELT_TR_NOOP("NACs"), 92},
        {QELT_TR_NOOP("Zones"), 93},
        {QELT_TR_NOOP("Correlations"), 910},
        {QELT_TR_NOOP("User Keys"), 911},
        {QELT_TR_NOOP("CMS"), 94, cms},
        {QELT_TR_NOOP("Communication"),
         95,
         {{Text(QELT_TR_NOOP("Modem")), 951},
          {Text(QELT_TR_NOOP("COM Port / USB")), 952},
          {Text(QELT_TR_NOOP("TCP/IP")), 953}}},
        {QELT_TR_NOOP("Events"), 96},
        {QELT_TR_NOOP("Printer/VQB"), 97},
        {QELT_TR_NOOP("Annunciators"), 98, Numbered(QELT_TR_NOOP("Annunciator "), 981, 8)},
        {QELT_TR_NOOP("Devices"),
         99,
         {{Text(QELT_TR_NOOP("Configuration")), 991}, {Text(QELT_TR_NOOP("Map")), 992}}},
    };
}

} // namespace

// An empty or non-numeric code gives nullopt, which equals no number, so callers can compare the
// result directly.
std::optional<int> TProjectNode::NodeCode() const
{
    bool ok = false;
    const int code = Code.toInt(&ok, 10);
    return ok ? std::optional<int>(code) : std::nullopt;
}

// Counts the parents: the root is 0, a panel in a named site of a named region 3, a panel placed
// directly under the root 1.
int TProjectNode::Level() const
{
    int level = 0;
    for (const TProjectNode *node = Parent; node; node = node->Parent)
        ++level;
    return level;
}

TProjectNode *TProjectNode::Add(const QString &aText, int aCode, int aImage)
{
    auto node = std::make_unique<TProjectNode>();
    node->Text = aText;
    node->Code = QString::number(aCode);
    node->ImageIndex = aImage;
    node->Parent = this;
    Children.push_back(std::move(node));
    return Children.back().get();
}

TProjectTreeModel::TProjectTreeModel() : fRoot(std::make_unique<TProjectNode>())
{
    fRoot->Text = Text(QELT_TR_NOOP("Project"));
    fRoot->Code = QStringLiteral("0");
    fRoot->ImageIndex = 0;
    fRoot->Expanded = true;
}

int TProjectTreeModel::PanelImageIndex(TPanelType aPanelType)
{
    const int ordinal = int(aPanelType);
    return ordinal >= 0 && ordinal < int(std::size(kPanelImages)) ? kPanelImages[ordinal] : kDefaultPanelImage;
}

// The codes of the conventional sub-nodes are built on this number. Types that are neither listed
// nor addressable, such as QYXA, share 6.
int TProjectTreeModel::PanelNodeCode(TPanelType aPanelType)
{
    switch (aPanelType) {
    case KROA: return 3;
    case KROB: return 4;
    case KROC: return 5;
    case QYXB:
    case PLMB:
    case QNTB: return 7;
    case QYXC:
    case PLMC:
    case QNTC: return 8;
    default: return PanelFamilyIsKAV(aPanelType) ? kKAVPanelCode : 6;
    }
}

int TProjectTreeModel::ZoneCount(TPanelType aPanelType)
{
    switch (aPanelType) {
    case KROB:
    case QYXB:
    case PLMB:
    case QNTB: return 5;
    case KROC:
    case QYXC:
    case PLMC:
    case QNTC: return 10;
    default: return 3;
    }
}

int TProjectTreeModel::NACCount(TPanelType aPanelType)
{
    return ZoneCount(aPanelType) == 10 ? 4 : 2;
}

// Each level adds a digit to the panel's code. For a KROA panel, code 3, Dialer is 34, its
// Accounts 342 and Account 1 3421.
void TProjectTreeModel::AddConvPanelSubNodes(TProjectNode &aNode, int aCode, TPanelType aPanelType)
{
    const int k = aCode;
    aNode.Code = QString::number(k);
    aNode.Add(Text(QELT_TR_NOOP("Contact")), 10 * k, kNoImage);
    aNode.Add(Text(QELT_TR_NOOP("Banner")), 10 * k + 1, kNoImage);
    TProjectNode *idcs = aNode.Add(Text(QELT_TR_NOOP("IDCs")), 10 * k + 2, kNoImage);
    // IDC codes count from 0, NAC codes from 1: with k = 3, IDC 1 is 320 and NAC 1 is 331. Ten
    // IDCs therefore end at 329 and do not run into the NACs.
    for (int n = 1; n <= ZoneCount(aPanelType); ++n)
        idcs->Add(Text(QELT_TR_NOOP("IDC ")) + QString::number(n), 100 * k + 20 + (n - 1), kNoImage);
    TProjectNode *nacs = aNode.Add(Text(QELT_TR_NOOP("NACs")), 10 * k + 3, kNoImage);
    for (int n = 1; n <= NACCount(aPanelType); ++n)
        nacs->Add(Text(QELT_TR_NOOP("NAC ")) + QString::number(n), 100 * k + 30 + n, kNoImage);
    TProjectNode *dialer = aNode.Add(Text(QELT_TR_NOOP("Dialer")), 10 * k + 4, kNoImage);
    TProjectNode *configuration = dialer->Add(Text(QELT_TR_NOOP("Configuration")), 100 * k + 41, kNoImage);
    configuration->Add(Text(QELT_TR_NOOP("Basic Configuration")), 1000 * k + 411, kNoImage);
    configuration->Add(Text(QELT_TR_NOOP("Advanced Configuration")), 1000 * k + 412, kNoImage);
    TProjectNode *accounts = dialer->Add(Text(QELT_TR_NOOP("Accounts")), 100 * k + 42, kNoImage);
    accounts->Add(Text(QELT_TR_NOOP("Account 1")), 1000 * k + 421, kNoImage);
    accounts->Add(Text(QELT_TR_NOOP("Account 2")), 1000 * k + 422, kNoImage);
    TProjectNode *events = dialer->Add(Text(QELT_TR_NOOP("Events")), 100 * k + 43, kNoImage);
    events->Add(Text(QELT_TR_NOOP("System")), 1000 * k + 431, kNoImage);
    events->Add(Text(QELT_TR_NOOP("IDC ")), 1000 * k + 432, kNoImage);
    events->Add(Text(QELT_TR_NOOP("NAC ")), 1000 * k + 433, kNoImage);
    // Only KROA, KROB and KROC get this entry. The value AddPanel passes for an unknown type lies
    // past the last ordinal, so it gets none.
    if (int(aPanelType) <= int(KROC))
        events->Add(Text(QELT_TR_NOOP("Restore")), 1000 * k + 434, kNoImage);
    aNode.Add(Text(QELT_TR_NOOP("Peripherals")), 10 * k + 5, kNoImage);
}

void TProjectTreeModel::AddKAVPanelSubNodes(TProjectNode &aNode, int aCode)
{
    aNode.Code = QString::number(aCode);
    for (const TKAVSubNode &sub : KAVSubNodes()) {
        TProjectNode *node = aNode.Add(Text(sub.Text), sub.Code, kNoImage);
        for (const auto &[text, code] : sub.Children)
            node->Add(text, code, kNoImage);
        if (sub.Code == 94) { // the IP dialers and accounts, then the last two CMS entries
            // Taken while the last child is still IP Dialers (942), before IP Accounts is added
            // behind it. The dialers get 9421 to 9428, the accounts 9451 to 9458.
            TProjectNode *dialers = node->Children.back().get();
            for (const auto &[text, code] : Numbered(QELT_TR_NOOP("IP Dialer "), 9421, 8))
                dialers->Add(text, code, kNoImage);
            TProjectNode *accounts = node->Add(Text(QELT_TR_NOOP("IP Accounts")), 945, kNoImage);
            for (const auto &[text, code] : Numbered(QELT_TR_NOOP("IP Account"), 9451, 8))
                accounts->Add(text, code, kNoImage);
            node->Add(Text(QELT_TR_NOOP("Off Premises Defaults")), 946, kNoImage);
            node->Add(Text(QELT_TR_NOOP("CMS Path")), 947, kNoImage);
        }
    }
}

void TProjectTreeModel::Clear()
{
    // The root stays, with its text. The selection pointers are dropped together with the nodes,
    // before the event lets others look at the tree; OnSelect is not raised.
    fRoot->Children.clear();
    fSelected = nullptr;
    fMultiSelected.clear();
    if (OnStructureChange)
        OnStructureChange();
}

void TProjectTreeModel::ClearMultiSelection()
{
    fMultiSelected.clear();
    fMultiSelectLevel = -1;
}

void TProjectTreeModel::Select(TProjectNode *aNode)
{
    // The node whose selection is being shown is selected again by what showing it set off (a
    // control that selects its own node): that selection is this one, and runs once.
    if (aNode && aNode == fSelecting && aNode == fSelected)
        return;
    fSelected = aNode;
    // Selections can nest. If showing A selects B, fSelecting is B during B's event and A again
    // afterwards, while fSelected stays B; a later Select(A) from A's handler then runs, because A
    // is no longer the selected node.
    TProjectNode *const outer = std::exchange(fSelecting, aNode);
    if (OnSelect)
        OnSelect(aNode);
    fSelecting = outer;
}

void TProjectTreeModel::BuildProjectTree(TPropProject &aProject, const QString &aProjectName,
                                         TGarbageCollector &aCollector)
{
    // The old nodes and the pointers to them go first, because AddPanel already raises OnSelect
    // while the tree is being built.
    fRoot->Children.clear();
    fSelected = nullptr;
    fMultiSelected.clear();
    fRoot->Text = aProjectName;
    fRoot->ImageIndex = 0;
    fRoot->Expanded = true;
    if (aProject.IsOpen()) {
        const int regions = aProject.NumRegion();
        for (int r = 0; r < regions; ++r)
            AddRegion(aProject, r, *fRoot, aCollector);
    }
    if (OnStructureChange)
        OnStructureChange();
    // Each panel was selected as it was added; the root comes last, after OnStructureChange has
    // announced the new nodes.
    Select(fRoot.get());
}

void TProjectTreeModel::AddRegion(TPropProject &aProject, int aRegion, TProjectNode &aParent,
                                  TGarbageCollector &aCollector)
{
    const QString name = aProject.GetRegionInfo(aRegion, QStringLiteral("ItemName"));
    if (!name.isEmpty()) {
        TProjectNode *region = aParent.Add(name, 1, 1);
        const int sites = aProject.NumSite(aRegion);
        for (int s = 0; s < sites; ++s)
            AddSite(aProject, aRegion, s, *region, aCollector);
        return;
    }
    // An unnamed region is only a wrapper and gets no node. With exactly one site, that site, or
    // its first panel if the site is unnamed too, goes straight under the parent; with none or
    // several, nothing is added.
    if (aProject.NumSite(aRegion) != 1)
        return;
    if (!aProject.GetSiteInfo(aRegion, 0, QStringLiteral("ItemName")).isEmpty())
        AddSite(aProject, aRegion, 0, aParent, aCollector);
    else
        AddPanel(aProject, aRegion, 0, 0, aParent, aCollector);
}

void TProjectTreeModel::AddSite(TPropProject &aProject, int aRegion, int aSite, TProjectNode &aParent,
                                TGarbageCollector &aCollector)
{
    const QString name = aProject.GetSiteInfo(aRegion, aSite, QStringLiteral("ItemName"));
    if (name.isEmpty()) {
        // Only the first panel of an unnamed site is added, directly under the parent.
        AddPanel(aProject, aRegion, aSite, 0, aParent, aCollector);
        return;
    }
    TProjectNode *site = aParent.Add(name, 2, 2);
    const int panels = aProject.NumPanel(aRegion, aSite);
    for (int p = 0; p < panels; ++p)
        AddPanel(aProject, aRegion, aSite, p, *site, aCollector);
}

void TProjectTreeModel::AddPanel(TPropProject &aProject, int aRegion, int aSite, int aPanel, TProjectNode &aParent,
                                 TGarbageCollector &aCollector)
{
    if (aPanel >= aProject.NumPanel(aRegion, aSite))
        return; // an unnamed wrapper without a panel shows nothing
    const QString name = aProject.GetPanelInfo(aRegion, aSite, aPanel, QStringLiteral("ItemName"));
    const QString typeName = aProject.GetPanelInfo(aRegion, aSite, aPanel, QStringLiteral("PANELTYPE"));
    // The item records the panel's indexes in the project at build time. The collector owns it and
    // the node merely points to it, so the collector must live as long as Data is used.
    auto item = std::make_unique<TPanelItem>(aRegion, aSite, aPanel);
    // Code 0 is a placeholder: the sub-node functions below set the panel's code before Select
    // shows the node.
    TProjectNode *node = aParent.Add(name, 0, kDefaultPanelImage);
    node->Data = item.get();
    aCollector.push_back(std::move(item));
    // A type name the program does not know gets the default image and the sub-nodes of the other
    // conventional types.
    TPanelType type = KROA;
    // For an unknown name the number of types is passed on as the type; it matches no case in
    // ZoneCount, which gives 3 IDCs and 2 NACs.
    const bool known = TryEnumValue(typeName, type);
    fPanelType = type;
    if (known && PanelFamilyIsKAV(type))
        AddKAVPanelSubNodes(*node, kKAVPanelCode);
    else if (known)
        AddConvPanelSubNodes(*node, PanelNodeCode(type), type);
    else
        AddConvPanelSubNodes(*node, 6, TPanelType(EnumCount<TPanelType>()));
    node->ImageIndex = known ? PanelImageIndex(type) : kDefaultPanelImage;
    node->Expanded = false;
    Select(node);
}

// Starts with the node itself: from Account 1 (3421) it climbs over 342 and 34 to panel 3. A
// region, a site, the root or null gives null.
TProjectNode *TProjectTreeModel::FindPanelNode(TProjectNode *aNode)
{
    for (TProjectNode *node = aNode; node; node = node->Parent) {
        const std::optional<int> code = node->NodeCode();
        if (code && *code >= kFirstPanelCode && *code <= kLastPanelCode)
            return node;
    }
    return nullptr;
}

// A region or site is its own container; from anywhere else the climb ends at the root, code 0, at
// the latest.
TProjectNode *TProjectTreeModel::FindContainerNode(TProjectNode *aNode)
{
    for (TProjectNode *node = aNode; node; node = node->Parent) {
        const std::optional<int> code = node->NodeCode();
        if (code && *code <= kLastContainerCode)
            return node;
    }
    return nullptr;
}

namespace {
TProjectNode *FindCode(TProjectNode &aNode, int aCode)
{
    if (aNode.NodeCode() == aCode)
        return &aNode;
    for (const auto &child : aNode.Children)
        if (TProjectNode *found = FindCode(*child, aCode))
            return found;
    return nullptr;
}
} // namespace

TProjectNode *TProjectTreeModel::SelectPanelNode(int aCode, bool aAddToSelection)
{
    // A control that showing the selected node sets (a facia page made current, the connection
    // method's radio) selects its own node as a user's click on it would: while the selection is
    // being shown that is no new choice, and the node being shown stays the selection.
    if (fSelecting && OnSelect)
        return nullptr;
    TProjectNode *panel = FindPanelNode(fSelected);
    if (!panel)
        return nullptr;
    // The search stays within the selected node's panel, because panels of the same type carry the
    // same codes.
    TProjectNode *found = FindCode(*panel, aCode);
    if (!found)
        return nullptr;
    const TProjectNode *remembered = aAddToSelection ? fSelected : nullptr;
    // The set is rebuilt on each call and holds nodes of one level: adding IDC 2 to a selected IDC
    // 1 keeps both, while adding the NACs node, one level higher, drops IDC 1. It is filled before
    // Select, so OnSelect finds it complete.
    fMultiSelected.clear();
    fMultiSelectLevel = found->Level();
    if (remembered && remembered->Level() == fMultiSelectLevel)
        fMultiSelected.insert(remembered);
    if (aAddToSelection)
        fMultiSelected.insert(found);
    Select(found);
    return found;
}

void TProjectTreeModel::FullExpand()
{
    SetExpandedBelow(*fRoot, true);
    if (OnExpansionChange)
        OnExpansionChange();
}

void TProjectTreeModel::FullCollapse()
{
    // The root is collapsed too, although a newly built tree starts with it expanded.
    SetExpandedBelow(*fRoot, false);
    if (OnExpansionChange)
        OnExpansionChange();
}

void TProjectTreeModel::ExpandBranch()
{
    if (!fSelected)
        return;
    SetExpandedBelow(*fSelected, true);
    if (OnExpansionChange)
        OnExpansionChange();
}

void TProjectTreeModel::CollapseBranch()
{
    if (!fSelected)
        return;
    SetExpandedBelow(*fSelected, false);
    if (OnExpansionChange)
        OnExpansionChange();
}

void TProjectTreeModel::ExpandingCollapsing(TProjectNode *aNode, bool aExpanded)
{
    if (!aNode)
        return;
    // Only the state is recorded; unlike the expand and collapse commands above, this raises no
    // OnExpansionChange.
    aNode->Expanded = aExpanded;
    const std::optional<int> code = fSelected ? fSelected->NodeCode() : std::nullopt;
    if (code == kConfigurationCode || code == kMapCode)
        Select(aNode);
}

// ---- The facia's view of the tree ----

std::optional<int> TProjectTreeModel::SelectedNodeCode() const
{
    return fSelected ? fSelected->NodeCode() : std::nullopt;
}

bool TProjectTreeModel::SetSelectedNodeText(const QString &aText)
{
    if (!fSelected)
        return false;
    fSelected->Text = aText;
    return true;
}

int TProjectTreeModel::PanelNodeImage() const
{
    const TProjectNode *node = FindPanelNode(fSelected);
    return node ? node->ImageIndex : -1;
}

bool TProjectTreeModel::SetPanelNodeText(std::initializer_list<int> aChildPath, const QString &aText)
{
    // The path holds child indexes from the panel node down: {2, 0} on a conventional panel is
    // IDCs, then IDC 1. An empty path renames the panel node itself, and an index out of range
    // changes nothing.
    TProjectNode *node = FindPanelNode(fSelected);
    for (int index : aChildPath) {
        if (!node || index < 0 || node->Children.size() <= size_t(index))
            return false;
        node = node->Children[size_t(index)].get();
    }
    if (!node)
        return false;
    node->Text = aText;
    return true;
}

void TProjectTreeModel::NotifyStructureChange()
{
    // Serves callers that alter nodes directly, since TProjectNode::Add raises no event.
    if (OnStructureChange)
        OnStructureChange();
}
