// The project tree: nodes, codes and images built from a project file on disk, the unnamed wrappers,
// the sub-node tables of every family, finding panel and container nodes and selecting a panel's
// sub-node by code.
#include "main/ProjectTreeModel.h"
#include "property_model/ProjectFixture.h"

#include <gtest/gtest.h>

namespace {

// Checks a tree model against a project that each test first fills with regions, sites and panels
// and then passes to Build(). The project has to be complete before Build(), because the tree is
// made there once and the tests then only read it, select in it or change its nodes. Nodes are
// fetched by text or numeric code through the two recursive finders, and selections are observed
// through the model's callback. Build() installs its own recorder there, so a test that wants
// another handler sets it afterwards.
class ProjectTree : public ProjectFixture
{
protected:
    void Build()
    {
        // The recorder is cleared and installed before the tree is built, because building already
        // runs selections and a test compares that sequence from its first entry.
        fSelections.clear();
        fTree.OnSelect = [this](TProjectNode *node) { fSelections << (node ? node->Text : QString()); };
        fTree.BuildProjectTree(*fProject, QStringLiteral("Alpha"), fCollector);
    }
    // The texts of the root's children.
    QStringList TopTexts() const
    {
        QStringList texts;
        for (const auto &child : fTree.Root().Children)
            texts << child->Text;
        return texts;
    }
    // Searches depth first, the node itself before its children, so the first match in tree order
    // wins when a text occurs twice. Gives null when nothing matches.
    static TProjectNode *Find(TProjectNode &aNode, const QString &aText)
    {
        if (aNode.Text == aText)
            return &aNode;
        for (const auto &child : aNode.Children)
            if (TProjectNode *found = Find(*child, aText))
                return found;
        return nullptr;
    }
    // Compares codes as numbers. Panels of the same family carry the same codes, so with several
    // panels the search starts at a panel node, not at the root, to stay within that panel.
    static TProjectNode *FindCode(TProjectNode &aNode, int aCode)
    {
        if (aNode.NodeCode() == aCode)
            return &aNode;
        for (const auto &child : aNode.Children)
            if (TProjectNode *found = FindCode(*child, aCode))
                return found;
        return nullptr;
    }

    TProjectTreeModel fTree;
    TGarbageCollector fCollector;
    // Texts of the selected nodes in the order their selections ran; a null selection is recorded
    // as an empty text.
    QStringList fSelections;
};

TEST_F(ProjectTree, AProjectWithoutRegionsIsTheRootAlone)
{
    Build();
    // The root takes its text from the name passed to BuildProjectTree, not from anything stored
    // in the project.
    EXPECT_EQ(fTree.Root().Text, "Alpha");
    EXPECT_EQ(fTree.Root().Code, "0");
    EXPECT_TRUE(fTree.Root().Children.empty());
    EXPECT_EQ(fTree.Selected(), &fTree.Root());
}

TEST_F(ProjectTree, UnnamedWrappersShowWhatTheyHold)
{
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    ASSERT_TRUE(fProject->AddSite(0, 0, "Plant"));
    ASSERT_TRUE(fProject->AddPanel(0, 0, 0, "P1", KROA));
    ASSERT_TRUE(fProject->AddPanelAsSite(0, 1, "P2", PLMA)); // directly under the region
    ASSERT_TRUE(fProject->AddSiteAsRegion(1, "Yard"));       // a site directly under the root
    ASSERT_TRUE(fProject->AddPanelAsRegion(2, "P3", QYXF));  // a panel directly under the root
    ASSERT_TRUE(fProject->AddSiteAsRegion(3, "A"));          // an unnamed region of two sites
    ASSERT_TRUE(fProject->AddSite(3, 1, "B"));
    Build();
    // Regions 1 and 2 are wrappers, so "Yard" and "P3" stand in their place at the top. Region 3
    // is unnamed but holds two sites, and neither it nor "A" nor "B" appears among the root's
    // children.
    EXPECT_EQ(TopTexts(), QStringList({"North", "Yard", "P3"}));
    TProjectNode *north = Find(fTree.Root(), "North");
    ASSERT_EQ(north->Children.size(), 2u);
    EXPECT_EQ(north->Children[0]->Text, "Plant");
    EXPECT_EQ(north->Children[0]->ImageIndex, 2);
    EXPECT_EQ(north->Children[1]->Text, "P2");
    EXPECT_EQ(north->Children[1]->Code, "6");
    TProjectNode *yard = Find(fTree.Root(), "Yard");
    EXPECT_EQ(yard->Code, "2");
    TProjectNode *p3 = Find(fTree.Root(), "P3");
    EXPECT_EQ(p3->Code, "9");
    EXPECT_EQ(p3->ImageIndex, 24);
    ASSERT_NE(p3->Data, nullptr);
    // The node's data keeps the panel's place in the project: region 2, although that region has
    // no node of its own.
    EXPECT_EQ(p3->Data->RegionNum(), 2);
    // One object for each of the three panels P1, P2 and P3.
    EXPECT_EQ(fCollector.size(), 3u);
    // Each panel is selected as it is built, then the root.
    EXPECT_EQ(fSelections, QStringList({"P1", "P2", "P3", "Alpha"}));
    // The root is selected last, yet the panel type is still that of P3, the last panel selected:
    // selecting a node outside the panels does not reset it.
    EXPECT_EQ(fTree.PanelType(), QYXF);
    EXPECT_FALSE(p3->Expanded);
}

TEST_F(ProjectTree, ConventionalSubNodesFollowThePanelType)
{
    ASSERT_TRUE(fProject->AddPanelAsRegion(0, "K", KROA));
    ASSERT_TRUE(fProject->AddPanelAsRegion(1, "L", PLMC));
    Build();
    TProjectNode *k = Find(fTree.Root(), "K");
    EXPECT_EQ(k->Code, "3");
    EXPECT_EQ(k->ImageIndex, 3);
    const QStringList top = [k] {
        QStringList texts;
        for (const auto &child : k->Children)
            texts << child->Text + "=" + child->Code;
        return texts;
    }();
    // A sub-node's code is its parent's code with digits appended: panel 3 gives 30 to 35, and
    // IDCs 32 gives 320 onwards. Comparing the lists pins the order too.
    EXPECT_EQ(top, QStringList({"Contact=30", "Banner=31", "IDCs=32", "NACs=33", "Dialer=34", "Peripherals=35"}));
    for (int code : {320, 321, 322, 331, 332, 341, 3411, 3412, 342, 3421, 3422, 343, 3431, 3432, 3433, 3434})
        EXPECT_NE(FindCode(*k, code), nullptr) << code;
    // The upper bounds for this type. IDCs count from 0, so three of them end at 322; NACs count
    // from 1, so two of them end at 332.
    EXPECT_EQ(FindCode(*k, 323), nullptr);
    EXPECT_EQ(FindCode(*k, 333), nullptr);
    EXPECT_EQ(FindCode(*k, 320)->Text, "IDC 1");
    EXPECT_EQ(FindCode(*k, 3434)->Text, "Restore");
    EXPECT_EQ(FindCode(*k, 320)->ImageIndex, -1);

    TProjectNode *l = Find(fTree.Root(), "L");
    EXPECT_EQ(l->Code, "8");
    EXPECT_EQ(l->ImageIndex, 13);
    // Code 829 is panel 8, group 2, index 9: the tenth zone, as the index starts at 0. The fourth
    // NAC is 834, as that index starts at 1.
    EXPECT_NE(FindCode(*l, 829), nullptr) << "ten zones";
    EXPECT_NE(FindCode(*l, 834), nullptr) << "four NACs";
    EXPECT_EQ(FindCode(*l, 8434), nullptr) << "no Restore but for KRO";
}

TEST_F(ProjectTree, AddressableSubNodes)
{
    ASSERT_TRUE(fProject->AddPanelAsRegion(0, "W", WXLB));
    Build();
    TProjectNode *w = Find(fTree.Root(), "W");
    EXPECT_EQ(w->ImageIndex, 21);
    QStringList top;
    for (const auto &child : w->Children)
        top << child->Code;
    // The order is not numeric: 910 and 911 stand between 93 and 94. They are the panel's direct
    // children although they have three digits like 941, which lies under 94, so the length of a
    // code does not tell its depth.
    EXPECT_EQ(top, QStringList({"90", "91", "92", "93", "910", "911", "94", "95", "96", "97", "98", "99"}));
    QStringList cms;
    for (const auto &child : FindCode(*w, 94)->Children)
        cms << child->Text + "=" + child->Code;
    // Texts are compared to the character, including the space that ends "IP Dialers " and, in the
    // loop below, the missing space in "IP Account1".
    EXPECT_EQ(cms,
              QStringList({"Telco Dialer=941", "Telco Account 1=943", "Telco Account 2=944", "IP Dialers =942",
                           "IP Accounts=945", "Off Premises Defaults=946", "CMS Path=947"}));
    // Numbering starts at 1 and is added to a base ending in 0: for n = 3 the codes are 9423, 9453
    // and 983.
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(FindCode(*w, 9420 + n)->Text, QStringLiteral("IP Dialer %1").arg(n));
        EXPECT_EQ(FindCode(*w, 9450 + n)->Text, QStringLiteral("IP Account%1").arg(n));
        EXPECT_EQ(FindCode(*w, 980 + n)->Text, QStringLiteral("Annunciator %1").arg(n));
    }
    EXPECT_EQ(FindCode(*w, 992)->Text, "Map");
}

TEST_F(ProjectTree, EveryPanelTypeHasItsImageAndCode)
{
    // One region per type, in enum order, so the root's child t belongs to the type with value t.
    for (int t = 0; t < EnumCount<TPanelType>(); ++t)
        ASSERT_TRUE(fProject->AddPanelAsRegion(t, EnumName(TPanelType(t)), TPanelType(t)));
    Build();
    // Both tables are indexed by the enum's value, so a new or moved panel type needs its entry at
    // the same position in each. Types may share an entry: positions 3, 6 and 9 all have image 9
    // and code "6", while those from position 12 on share code "9" but have an image each.
    const int images[] = {3, 5, 7, 9, 11, 13, 9, 11, 13, 9, 11, 13, 16, 20, 24, 17, 21, 23, 18, 22, 25, 15, 19};
    const char *codes[] = {"3", "4", "5", "6", "7", "8", "6", "7", "8", "6", "7", "8",
                           "9", "9", "9", "9", "9", "9", "9", "9", "9", "9", "9"};
    // Has to stop the test on a mismatch, since the loop indexes the children without a check of
    // its own.
    ASSERT_EQ(fTree.Root().Children.size(), size_t(EnumCount<TPanelType>()));
    for (int t = 0; t < EnumCount<TPanelType>(); ++t) {
        EXPECT_EQ(fTree.Root().Children[size_t(t)]->ImageIndex, images[t]) << t;
        EXPECT_EQ(fTree.Root().Children[size_t(t)]->Code, codes[t]) << t;
    }
}

TEST_F(ProjectTree, AnUnknownTypeNameGetsTheDefaultImageAndConventionalSubNodes)
{
    ASSERT_TRUE(fProject->AddPanelAsRegion(0, "X", KROB));
    // Overwrites the stored type name of the panel just added, before the build reads it.
    ASSERT_TRUE(fProject->SetPanelInfo(0, 0, 0, "PANELTYPE", "BOGUS"));
    Build();
    TProjectNode *x = Find(fTree.Root(), "X");
    // Image 3 with code "6" is a pair that no known type has: in the table of all types image 3
    // goes with code "3", and code "6" with image 9.
    EXPECT_EQ(x->ImageIndex, 3);
    EXPECT_EQ(x->Code, "6");
    EXPECT_NE(FindCode(*x, 622), nullptr);
    EXPECT_EQ(FindCode(*x, 623), nullptr) << "three zones";
    EXPECT_EQ(FindCode(*x, 6434), nullptr);
}

TEST_F(ProjectTree, SelectPanelNodeSearchesTheCurrentPanelOnly)
{
    ASSERT_TRUE(fProject->AddPanelAsRegion(0, "K", KROA));
    ASSERT_TRUE(fProject->AddPanelAsRegion(1, "W", QYXD));
    Build();
    TProjectNode *k = Find(fTree.Root(), "K");
    TProjectNode *w = Find(fTree.Root(), "W");
    // The selected node decides which panel is searched; any node below the panel will do, here 93
    // in W.
    fTree.Select(FindCode(*w, 93));
    EXPECT_EQ(fTree.SelectPanelNode(9, false), w) << "the panel node itself";
    EXPECT_EQ(fTree.SelectPanelNode(9421, false)->Text, "IP Dialer 1");
    // A code only the other panel has selects nothing and keeps the selection.
    fTree.Select(FindCode(*k, 30));
    EXPECT_EQ(fTree.SelectPanelNode(90, false), nullptr);
    EXPECT_EQ(fTree.Selected(), FindCode(*k, 30));
    // Adding to the selection keeps the node before it when both share a level.
    fTree.Select(FindCode(*k, 320));
    // 320 and 321 are both children of 32, so they share a level and the multiple selection holds
    // the two of them.
    TProjectNode *second = fTree.SelectPanelNode(321, true);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(fTree.MultiSelected().size(), 2u);
    EXPECT_EQ(fTree.SelectPanelNode(331, false)->Text, "NAC 1");
    // A plain selection empties the multiple selection; the single node is not listed in it.
    EXPECT_TRUE(fTree.MultiSelected().empty());
    // No panel selected: nothing.
    fTree.Select(&fTree.Root());
    EXPECT_EQ(fTree.SelectPanelNode(30, false), nullptr);
}

// What showing a node sets off may select that node again (a control that selects its own node):
// the selection runs once. Another node selected meanwhile, and the same node selected afterwards,
// run as ever.
TEST_F(ProjectTree, ANodeSelectedAgainWhileItsSelectionRunsRunsOnce)
{
    ASSERT_TRUE(fProject->AddPanelAsRegion(0, "W", QYXD));
    Build();
    TProjectNode *w = Find(fTree.Root(), "W");
    int runs = 0;
    // Replaces the recorder set by Build(), so the selections run during the build are not
    // counted.
    fTree.OnSelect = [&](TProjectNode *aNode) {
        ++runs;
        if (aNode && aNode->NodeCode() == 953)
            fTree.SelectPanelNode(953, false); // the radio of the method selects its node again
        if (aNode && aNode->NodeCode() == 93)
            fTree.Select(w); // another node: runs
    };
    fTree.Select(FindCode(*w, 953));
    EXPECT_EQ(runs, 1);
    fTree.Select(FindCode(*w, 953)); // a new action: runs again
    EXPECT_EQ(runs, 2);
    fTree.Select(FindCode(*w, 93));
    // Two more runs: one for 93 and one for W, which the handler selects from inside the first.
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(fTree.Selected(), w);
}

// The tree buttons: the whole tree or the selected branch, one notice per button; a branch button
// without a selection changes nothing.
TEST_F(ProjectTree, TheTreeButtonsExpandAndCollapseTheTreeOrTheBranch)
{
    ASSERT_TRUE(fProject->AddPanelAsRegion(0, "K", KROA));
    ASSERT_TRUE(fProject->AddPanelAsRegion(1, "W", QYXD));
    Build();
    TProjectNode *k = Find(fTree.Root(), "K");
    TProjectNode *w = Find(fTree.Root(), "W");
    int notices = 0;
    fTree.OnExpansionChange = [&] { ++notices; };
    // Every node's state, in tree order, as one text: "+" expanded, "-" not.
    std::function<QString(const TProjectNode &)> states = [&](const TProjectNode &aNode) {
        QString text = aNode.Expanded ? "+" : "-";
        for (const auto &child : aNode.Children)
            text += states(*child);
        return text;
    };
    // True when the opposite sign is missing from the whole branch. Nodes without children count
    // as well, and a mixed branch such as "+-" fails for either state.
    const auto all = [&](const TProjectNode &aNode, bool aExpanded) {
        return !states(aNode).contains(aExpanded ? '-' : '+');
    };

    fTree.FullExpand();
    EXPECT_TRUE(all(fTree.Root(), true));
    fTree.Select(FindCode(*w, 94));
    fTree.CollapseBranch();
    EXPECT_TRUE(all(*FindCode(*w, 94), false));
    EXPECT_TRUE(w->Expanded) << "the branch's parent stays";
    EXPECT_TRUE(all(*k, true)) << "the other panel stays";
    fTree.FullCollapse();
    EXPECT_TRUE(all(fTree.Root(), false));
    fTree.Select(w);
    fTree.ExpandBranch();
    EXPECT_TRUE(all(*w, true));
    EXPECT_FALSE(fTree.Root().Expanded);
    EXPECT_TRUE(all(*k, false));
    // One notice each for FullExpand, CollapseBranch, FullCollapse and ExpandBranch, however many
    // nodes they changed; the selections between them add none.
    EXPECT_EQ(notices, 4);

    fTree.Select(nullptr);
    const QString before = states(fTree.Root());
    fTree.ExpandBranch();
    fTree.CollapseBranch();
    EXPECT_EQ(states(fTree.Root()), before);
    EXPECT_EQ(notices, 4);
}

// Expanding or collapsing a node by hand selects it while "Configuration" or "Map" is the selected
// node, and only then.
TEST_F(ProjectTree, ExpandingWhileConfigurationOrMapIsSelectedSelectsTheNode)
{
    ASSERT_TRUE(fProject->AddPanelAsRegion(0, "W", QYXD));
    Build();
    TProjectNode *w = Find(fTree.Root(), "W");
    TProjectNode *cms = FindCode(*w, 94);
    const struct
    {
        int Selected;
        bool Expand;
        // Only 991 and 992 hand the selection over. Their parent 99, the panel 9 and 941, a child
        // of the node being expanded, keep it. The expand values alternate, so each row after the
        // first really changes the node's state.
        bool Moves;
    } cases[] = {{991, true, true}, {992, false, true}, {99, true, false}, {9, false, false}, {941, true, false}};
    for (const auto &c : cases) {
        TProjectNode *selected = FindCode(*w, c.Selected);
        fTree.Select(selected);
        // Drops the entry made by the Select just above, so that only a selection caused by
        // expanding or collapsing is left to compare.
        fSelections.clear();
        fTree.ExpandingCollapsing(cms, c.Expand);
        EXPECT_EQ(cms->Expanded, c.Expand) << c.Selected;
        EXPECT_EQ(fTree.Selected(), c.Moves ? cms : selected) << c.Selected;
        EXPECT_EQ(fSelections, c.Moves ? QStringList{"CMS"} : QStringList{}) << c.Selected;
    }
}

TEST_F(ProjectTree, FindingPanelAndContainerNodesIgnoresCodesThatAreNoNumber)
{
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    ASSERT_TRUE(fProject->AddPanelAsSite(0, 0, "K", KROC));
    Build();
    TProjectNode *k = Find(fTree.Root(), "K");
    TProjectNode *zone = FindCode(*k, 529);
    EXPECT_EQ(TProjectTreeModel::FindPanelNode(zone), k);
    // The panel was added directly under the region, so the container found above it is "North".
    EXPECT_EQ(TProjectTreeModel::FindContainerNode(zone), Find(fTree.Root(), "North"));
    EXPECT_EQ(TProjectTreeModel::FindPanelNode(nullptr), nullptr);
    EXPECT_EQ(TProjectTreeModel::FindPanelNode(&fTree.Root()), nullptr);
    // With this code K no longer counts as a panel, and the search upwards from the zone finds no
    // other.
    k->Code = QStringLiteral("x5");
    EXPECT_EQ(TProjectTreeModel::FindPanelNode(zone), nullptr);
    fTree.Select(zone);
    // The zone with code 529 exists and is even selected, but the search needs the panel above it
    // first and so finds nothing.
    EXPECT_EQ(fTree.SelectPanelNode(529, false), nullptr);
}

} // namespace
