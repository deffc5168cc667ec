// The tree selection over a project on a real disk: node numbers by the tree's storage rules, the
// class-A locks of zones and NACs, the relay rule of PLM zones, read-only roles, the map node, the
// panel node texts refreshed from the project, and a project that cannot be saved.
#include "PanelOpeningFixture.h"

#include "foundation/Beep.h"
#include "main/NodeNumbers.h"
#include "panels/ConvPanel.h"
#include "panels/PLMPanel.h"

#include <QFile>

namespace {

using qelttest::PanelOpeningTest;

// The names of the enabled properties a group shows.
QStringList Enabled(TPropBase &aProp)
{
    QStringList names;
    for (const QString &name : aProp.PropNames())
        if (!aProp.IsDisable(name))
            names << name;
    return names;
}

TEST_F(PanelOpeningTest, NodeNumbersFollowTheStorage)
{
    ASSERT_TRUE(Project.AddRegion(0, "North"));
    ASSERT_TRUE(Project.AddSite(0, 0, "Plant"));
    ASSERT_TRUE(Project.AddPanel(0, 0, 0, "A", KROA));
    ASSERT_TRUE(Project.AddPanel(0, 0, 1, "B", KROA));
    ASSERT_TRUE(Project.AddPanelAsSite(0, 1, "C", KROA)); // directly under the region
    ASSERT_TRUE(Project.AddPanelAsRegion(1, "D", KROA));  // directly under the project
    ASSERT_TRUE(Project.AddSiteAsRegion(2, "Yard"));      // a site as the project's third child
    ASSERT_TRUE(Project.AddPanel(2, 0, 0, "E", KROA));
    Build();
    const struct
    {
        const char *Node;
        TNodeNumbers Numbers;
    } cases[] = {{"Sim", {0, 0, 0}}, {"North", {0, 0, 0}}, {"Plant", {0, 0, 0}}, {"B", {0, 0, 1}},
                 {"C", {0, 1, 0}},   {"D", {1, 0, 0}},     {"Yard", {2, 0, 0}},  {"E", {2, 0, 0}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Node);
        EXPECT_EQ(GetNodeNumbers(Node(c.Node)), c.Numbers);
    }
    EXPECT_EQ(GetNodeNumbers(FindCode(Node("B"), 30)), (TNodeNumbers{0, 0, 1})) << "a sub-node: its panel's";
    EXPECT_EQ(GetNodeNumbers(nullptr), TNodeNumbers{});
}

TEST_F(PanelOpeningTest, AClassAZoneLocksItsPartnerButTheDescription)
{
    AddPanel("Office", KROB);
    Build();
    Select(Node("Office"));
    auto *panel = dynamic_cast<TConvPanel *>(Window->Panel());
    ASSERT_NE(panel, nullptr);
    panel->PropIDCZone(1)->SetPropValue(u"IDC_Class", "A");
    Select(Sub("Office", 421)); // IDC 2
    EXPECT_EQ(Enabled(*panel->PropIDCZone(2)), QStringList{"Description"});
    EXPECT_EQ(Inspector->Prop(), panel->PropIDCZone(2));
    EXPECT_EQ(Tabs.last(), "tsKROBPanel/") << "the tab sheet of the KROB facia";
}

TEST_F(PanelOpeningTest, AnEvenClassANACIsLockedAndNAC1NeverIs)
{
    AddPanel("Store", PLMC);
    Build();
    Select(Node("Store"));
    auto *panel = dynamic_cast<TPLMPanel *>(Window->Panel());
    ASSERT_NE(panel, nullptr);
    panel->PropNACZone(1)->SetPropValue(u"NAC_Class", "ppA");
    panel->PropNACZone(2)->SetPropValue(u"NAC_Class", "ppA");
    Select(Sub("Store", 832)); // NAC 2
    EXPECT_EQ(Enabled(*panel->PropNACZone(2)), QStringList{"Description"});
    Select(Sub("Store", 831)); // NAC 1
    EXPECT_GT(Enabled(*panel->PropNACZone(1)).size(), 1);
}

TEST_F(PanelOpeningTest, APLMZoneUnderCommonAlarmHasItsRelayDisabled)
{
    AddPanel("Store", PLMB);
    Build();
    Select(Node("Store"));
    auto *panel = dynamic_cast<TPLMPanel *>(Window->Panel());
    ASSERT_NE(panel, nullptr);
    panel->PropPanel()->SetPropValue(u"DZW_Mode", "Common_Alarm");
    Select(Sub("Store", 720)); // IDC 1
    EXPECT_TRUE(panel->PropIDCZone(1)->IsDisable("Matrix_DZW_Relay"));
}

TEST_F(PanelOpeningTest, AVisitorSeesEveryValueDisabled)
{
    AddPanel("Office", KROA);
    AddPanel("Lobby", WXLB);
    Build();
    ASSERT_TRUE(Users.SetUser(0, "User_Type", "Visitor"));
    ASSERT_EQ(Window->Role(), Visitor);
    for (TProjectNode *node : {Node("Office"), Sub("Office", 30), Node("Lobby"), Sub("Lobby", 97), Node("Sim")}) {
        SCOPED_TRACE(node->Text.toStdString());
        Select(node);
        ASSERT_NE(Inspector->Prop(), nullptr);
        EXPECT_EQ(Enabled(*Inspector->Prop()).join(',').toStdString(), "");
    }
}

TEST_F(PanelOpeningTest, TheMapWithHLBSensorsTickedOpensNothingAndSelectsThePanel)
{
    AddPanel("Lobby", WXLB);
    Build();
    HLB = true;
    Select(Sub("Lobby", 992));
    EXPECT_EQ(MapWindows, 0);
    EXPECT_EQ(Window->Tree().Selected(), Node("Lobby"));
    EXPECT_EQ(Inspector->Prop(), static_cast<TKAVPanel *>(Window->Panel())->GetPropPanel());
    HLB = false;
    Select(Sub("Lobby", 992));
    EXPECT_EQ(MapWindows, 1);
}

// A multi-selection whose next object the inspector refuses (a zone added to a NAC): every tree node
// is unselected (the tree's multi-selection too), the beep sounds, and the inspector keeps what it
// showed.
TEST_F(PanelOpeningTest, ARefusedMultiSelectionUnselectsAndBeeps)
{
    AddPanel("Office", KROA);
    Build();
    int beeps = 0, unselected = 0;
    const TBeepSink previous = SetBeepSink([&beeps] { ++beeps; });
    Window->Facia().Inspector = Inspector.get();
    Window->Facia().OnUnselectTree = [&unselected] { ++unselected; };
    Select(Sub("Office", 320));
    TPropBase *zone = Inspector->Prop();
    ASSERT_NE(zone, nullptr);
    Window->Tree().SelectPanelNode(331, true); // NAC 1 with zone 1
    EXPECT_EQ(Window->Tree().MultiSelected().size(), 2u);
    TPropBase *nac = Inspector->Prop();
    ASSERT_NE(nac, zone);
    EXPECT_FALSE(Window->Facia().ShowPropInInspector(true, QStringLiteral("pnlKROAIDC1"), zone));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(unselected, 1);
    EXPECT_TRUE(Window->Tree().MultiSelected().empty());
    EXPECT_EQ(Inspector->Prop(), nac);
    SetBeepSink(previous);
}

TEST_F(PanelOpeningTest, RefreshingNodeNamesRenamesPanelNodesOnly)
{
    AddPanel("Office", KROA);
    Build();
    TProjectNode *contact = Sub("Office", 30);
    ASSERT_TRUE(Project.SetPanelInfo(0, 0, 0, "ItemName", "Front desk"));
    Selection->RefreshPanelNodeNames();
    EXPECT_EQ(Node("Front desk"), Node("Sim")->Children[0].get());
    EXPECT_EQ(contact->Text, "Contact");
}

TEST_F(PanelOpeningTest, AProjectThatCannotBeSavedIsReportedOnceAndTheEditStays)
{
    AddPanel("Office", KROA);
    Build();
    Select(Node("Office"));
    Window->Panel()->PropPanelContact()->SetPropValue(u"Contact_Name", "Ann Lee");
    ASSERT_TRUE(QFile::remove(Files().GetProjectFileName("Sim", "01_00_00")));
    Select(Sub("Office", 31));
    RunPosted();
    ASSERT_EQ(Prompt.Errors.size(), 1);
    EXPECT_TRUE(Prompt.Errors[0].startsWith("The project could not be saved: "));
    EXPECT_EQ(Window->Panel()->PropPanelContact()->GetPropValue(u"Contact_Name"), "Ann Lee");
}

// A region renamed in the inspector shows its new name in the tree at once.
TEST_F(PanelOpeningTest, ARegionRenamedInTheInspectorRenamesItsNode)
{
    ASSERT_TRUE(Project.AddRegion(0, "North"));
    Build();
    Select(Node("North"));
    ASSERT_EQ(Inspector->Props().size(), 1);
    int changes = 0;
    Window->Tree().OnStructureChange = [&] { ++changes; };
    Inspector->Props()[0]->SetPropValue(u"ItemName", "Harbour");
    EXPECT_NE(Node("Harbour"), nullptr);
    EXPECT_EQ(Node("North"), nullptr);
    EXPECT_GE(changes, 1);
    // The count lives on this case's stack: the window's shut-down clears the tree after it.
    Window->Tree().OnStructureChange = nullptr;
}

} // namespace
