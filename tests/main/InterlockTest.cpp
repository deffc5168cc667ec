// The zone and NAC interlocks on real conventional panels, and the addressable panel's loop-count and
// market-place rules on a real addressable panel with devices: values are set as the inspector sets
// them (through the setters, so the installed hooks run).
#include "facia/Interlocks.h"
#include "main/ProjectTreeModel.h"
#include "panels/ConvPanel.h"
#include "panels/KAVPanel.h"
#include "panels/PLMPanel.h"
#include "sim/SimKAVWorld.h"
#include "support/FaciaPanels.h"

#include <gtest/gtest.h>

namespace {

// Changes one property of a real panel and checks what the interlocks do to the groups around it:
// values copied to a partner, properties disabled or enabled, values forced. Open makes the panel
// and installs the interlocks on it; after that Set triggers the rules, and V, Locked and Unlocked
// read the result. Callbacks count the refreshes that the rules ask for. Open must come before IDC
// or NAC, which work on the current panel. A second fixture does the same for an addressable panel
// with devices, loops and scripted answers.
class InterlockTest : public ::testing::Test
{
protected:
    // May be called several times in a test: the new panel replaces and destroys the former one,
    // and the same interlocks move to it. Groups obtained from the former panel must not be used
    // afterwards.
    TPanelBase &Open(TPanelType aModel)
    {
        Panel = Panels.Open(aModel);
        EXPECT_TRUE(Panel) << Panels.LastError.toStdString();
        Locks.Install(*Panel);
        return *Panel;
    }
    // Zones count from 1. Whatever is not a TConvPanel is cast to TPLMPanel without a check, so a
    // test may open only models of these two kinds.
    TPropBase *IDC(int n)
    {
        if (auto *kro = dynamic_cast<TConvPanel *>(Panel.get()))
            return kro->GetPropIDCZone(n);
        return static_cast<TPLMPanel *>(Panel.get())->GetPropIDCZone(n);
    }
    TPropBase *NAC(int n) { return Panel->GetPropNACZone(n); }
    static QString V(TPropBase *aGroup, const char *aProp)
    {
        return aGroup->GetPropValue(QString::fromLatin1(aProp));
    }
    static void Set(TPropBase *aGroup, const char *aProp, const char *aValue)
    {
        aGroup->SetPropValue(QString::fromLatin1(aProp), QString::fromLatin1(aValue));
    }
    // Locked: every property disabled but "Description".
    static bool Locked(TPropBase *aGroup)
    {
        // Fails when the two sides are equal: an enabled property other than Description (false ==
        // false), or a disabled Description (true == true). A disabled Zone_Type gives true ==
        // false and passes.
        for (const QString &name : aGroup->PropNames())
            if (aGroup->IsDisable(name) == (name == QLatin1String("Description")))
                return false;
        return true;
    }
    // Stricter than "not Locked": a group with a single disabled property is neither Locked nor
    // Unlocked.
    static bool Unlocked(TPropBase *aGroup) { return aGroup->DisableList().isEmpty(); }

    qelttest::TFaciaPanels Panels;
    TProjectTreeModel Tree;
    int Refreshes = 0;
    int KROListRefills = 0;
    // Built from Tree and Panels.Prompt, so both are declared above it, as are the counters its
    // callbacks raise.
    TInterlocks Locks{Tree, Panels.Prompt,
                      TInterlocks::TEvents{.RefreshInspector = [this] { ++Refreshes; },
                                           .RefreshKROEventLists = [this] { ++KROListRefills; }}};
    // Declared after Locks and therefore destroyed before it, so the interlocks still exist while
    // the panel goes away.
    std::unique_ptr<TPanelBase> Panel;
};

TEST_F(InterlockTest, KROBClassAPairFollowsItsMasterAndUnlocksOnClassB)
{
    Open(KROB);
    Set(IDC(1), "Zone_Type", "Supervisory_Latching");
    Set(IDC(1), "Trbl_Reporting", "Account_2");
    Set(IDC(1), "NAC_Zone_2", "Yes");
    // The switch to class A copies what zone 1 already holds, so the three values set before it
    // arrive in zone 2 along with the class.
    Set(IDC(1), "IDC_Class", "A");
    EXPECT_EQ(V(IDC(2), "Zone_Type"), "Supervisory_Latching");
    EXPECT_EQ(V(IDC(2), "Trbl_Reporting"), "Account_2");
    EXPECT_EQ(V(IDC(2), "NAC_Zone_2"), "Yes");
    EXPECT_EQ(V(IDC(2), "IDC_Class"), "A");
    EXPECT_TRUE(Locked(IDC(2)));
    // The master stays editable; with both zones locked there would be no way back to class B.
    EXPECT_FALSE(IDC(1)->IsDisable(QStringLiteral("Zone_Type")));

    Set(IDC(1), "Act_Reporting", "Both");
    EXPECT_EQ(V(IDC(2), "Act_Reporting"), "Both") << "the slave follows every later change";

    // The class B value still reaches the slave, and then both disable lists are emptied.
    Set(IDC(1), "IDC_Class", "B");
    EXPECT_EQ(V(IDC(2), "IDC_Class"), "B");
    EXPECT_TRUE(Unlocked(IDC(1)));
    EXPECT_TRUE(Unlocked(IDC(2)));
}

TEST_F(InterlockTest, EvenZoneInClassALocksItselfAndItsPartnerTakesItsSettings)
{
    Open(KROB);
    Set(IDC(2), "Zone_Type", "Alarm_verified");
    // Values flow from the changed zone 2 to zone 1, but the lock falls on zone 2. The even zone
    // of a pair is the slave even when the change began there.
    Set(IDC(2), "IDC_Class", "A");
    EXPECT_TRUE(Locked(IDC(2)));
    EXPECT_EQ(V(IDC(1), "Zone_Type"), "Alarm_verified");
    EXPECT_EQ(V(IDC(1), "IDC_Class"), "A");
    EXPECT_FALSE(Locked(IDC(1)));
}

// The last zone of a ten-zone panel has a partner (9) and is interlocked like the others; the last zone
// of a five-zone panel has none and is left alone.
TEST_F(InterlockTest, LastZoneIsInterlockedWhenItsPartnerExists)
{
    for (TPanelType model : {KROC, PLMC}) {
        SCOPED_TRACE(EnumName(model).toStdString());
        Open(model);
        Set(IDC(10), "Act_Reporting", "Account_2");
        Set(IDC(10), "IDC_Class", "A");
        EXPECT_EQ(V(IDC(9), "IDC_Class"), "A");
        EXPECT_EQ(V(IDC(9), "Act_Reporting"), "Account_2");
        EXPECT_TRUE(Locked(IDC(10)));
    }
    Open(PLMB);
    // Zone 5 would pair with a zone 6 that this panel lacks. Zone 4 belongs to zone 3, so a rule
    // that simply took the zone before would wrongly change it.
    Set(IDC(5), "Zone_Type", "ppCross_Zone_Alarm");
    EXPECT_TRUE(Unlocked(IDC(4)));
    EXPECT_NE(V(IDC(4), "Zone_Type"), "ppCross_Zone_Alarm");
}

TEST_F(InterlockTest, MonitorZoneLosesItsNACLinksUntilAnotherChange)
{
    Open(KROC);
    for (const char *link : {"NAC_Zone_1", "NAC_Zone_2", "NAC_Zone_3", "NAC_Zone_4"})
        Set(IDC(3), link, "Yes");
    Set(IDC(3), "Zone_Type", "Monitor_nonLatching");
    for (const char *link : {"NAC_Zone_1", "NAC_Zone_2", "NAC_Zone_3", "NAC_Zone_4"}) {
        EXPECT_EQ(V(IDC(3), link), "No") << link;
        EXPECT_TRUE(IDC(3)->IsDisable(QLatin1String(link))) << link;
    }
    // One inspector refresh for the whole rule, not one for each of the four links, and none for
    // the link changes made before it.
    EXPECT_EQ(Refreshes, 1);
    // A change to another property enables the links again, although the zone is still a monitor
    // zone.
    Set(IDC(3), "Act_Reporting", "Account_2");
    EXPECT_FALSE(IDC(3)->IsDisable(QStringLiteral("NAC_Zone_1")));
    // As the tree selection of the zone node does it.
    Set(IDC(3), "Zone_Type", "Monitor_nonLatching");
    // The name has a space, unlike the property Zone_Type, and the expected result is that of a
    // change to another property: the links are enabled while the type stays monitor.
    Locks.ApplyIDCNACLinks(3, QStringLiteral("Zone Type"));
    EXPECT_FALSE(IDC(3)->IsDisable(QStringLiteral("NAC_Zone_3")));
}

TEST_F(InterlockTest, ClassANACDisablesItsLinkOnEveryZoneButKeepsTheValues)
{
    Open(KROB);
    Set(IDC(4), "NAC_Zone_2", "Yes");
    Set(NAC(1), "NAC_Class", "A");
    EXPECT_EQ(V(NAC(2), "NAC_Class"), "A");
    EXPECT_TRUE(Locked(NAC(2)));
    for (int zone = 1; zone <= 5; ++zone)
        EXPECT_TRUE(IDC(zone)->IsDisable(QStringLiteral("NAC_Zone_2"))) << zone;
    // The link is only disabled, not reset to No as for a monitor zone, so the old choice is there
    // again once the NAC returns to class B.
    EXPECT_EQ(V(IDC(4), "NAC_Zone_2"), "Yes");
    Set(NAC(1), "NAC_Class", "B");
    EXPECT_TRUE(Unlocked(NAC(2)));
    EXPECT_FALSE(IDC(4)->IsDisable(QStringLiteral("NAC_Zone_2")));
}

TEST_F(InterlockTest, PLMCoderOrCityTieNACIsNeverSilenceable)
{
    for (const char *output : {"ppCoder", "ppCity_Tie"}) {
        // A new panel for each output type, so the second round does not start with Silenceable
        // already disabled by the first.
        Open(PLMB);
        // Starts from Yes so that the No checked below can only come from the rule.
        Set(NAC(1), "Silenceable", "Yes");
        Set(NAC(1), "Output_Type", output);
        EXPECT_EQ(V(NAC(1), "Silenceable"), "No") << output;
        EXPECT_TRUE(NAC(1)->IsDisable(QStringLiteral("Silenceable"))) << output;
    }
    Set(NAC(1), "Output_Type", "ppTemporal");
    EXPECT_FALSE(NAC(1)->IsDisable(QStringLiteral("Silenceable")));
}

TEST_F(InterlockTest, PLMCoderOutputEnablesTheCoderInputOfLinkedZones)
{
    Open(PLMB);
    Set(IDC(3), "NAC_Zone_2", "Yes");
    Set(IDC(4), "NAC_Zone_2", "No");
    // Both zones start disabled by hand. Enabling then shows on zone 3, which is linked to NAC 2,
    // while zone 4 without the link must stay as it was.
    IDC(3)->Disable(QStringLiteral("Coder1"));
    IDC(4)->Disable(QStringLiteral("Coder1"));
    Set(NAC(2), "Output_Type", "ppCoder");
    EXPECT_FALSE(IDC(3)->IsDisable(QStringLiteral("Coder1")));
    EXPECT_TRUE(IDC(4)->IsDisable(QStringLiteral("Coder1")));
}

TEST_F(InterlockTest, PLMPanelSettingsForceNonLatching)
{
    Open(PLMC);
    TPropBase *panel = static_cast<TPLMPanel *>(Panel.get())->PropPanel();
    for (int zone = 1; zone <= 10; ++zone)
        Set(IDC(zone), "Non_Latching", "Yes");
    Set(panel, "Marketplace", "Canada");
    for (int zone = 1; zone <= 10; ++zone)
        EXPECT_EQ(V(IDC(zone), "Non_Latching"), "No") << zone;
    // The market place is still Canada, which had just set every zone to No, yet the mode sets
    // them all to Yes: the setting changed last decides.
    Set(panel, "Panel_Operating_Mode", "FACom");
    for (int zone = 1; zone <= 10; ++zone)
        EXPECT_EQ(V(IDC(zone), "Non_Latching"), "Yes") << zone;
    Set(IDC(2), "Zone_Type", "ppSupervisory");
    // This mode tells zones apart: supervisory zone 2 goes from Yes to No, while zone 1 still has
    // Yes.
    Set(panel, "Panel_Operating_Mode", "Sprinkler_Supervisory");
    EXPECT_EQ(V(IDC(2), "Non_Latching"), "No");
    EXPECT_EQ(V(IDC(1), "Non_Latching"), "Yes");
    Set(panel, "DZW_Mode", "Matrix");
    EXPECT_FALSE(IDC(7)->IsDisable(QStringLiteral("Matrix_DZW_Relay")));
    Set(panel, "DZW_Mode", "Common_Alarm");
    EXPECT_TRUE(IDC(7)->IsDisable(QStringLiteral("Matrix_DZW_Relay")));
}

TEST_F(InterlockTest, PLMCrossZoneCopiesIntoThePartnerAndLocksIt)
{
    Open(PLMA);
    Set(IDC(1), "Act_Reporting", "Account_2");
    // On these panels the zone type, not a class, ties the pair: zone 2 takes zone 1's settings
    // and is locked for as long as the cross-zone type stays.
    Set(IDC(1), "Zone_Type", "ppCross_Zone_Alarm");
    EXPECT_EQ(V(IDC(2), "Zone_Type"), "ppCross_Zone_Alarm");
    EXPECT_EQ(V(IDC(2), "Act_Reporting"), "Account_2");
    EXPECT_TRUE(Locked(IDC(2)));
    Set(IDC(1), "Trbl_Reporting", "Both");
    EXPECT_EQ(V(IDC(2), "Trbl_Reporting"), "Both");
    // The type that ends the pairing is itself still copied to zone 2 before that zone is free
    // again.
    Set(IDC(1), "Zone_Type", "ppAlarm_verified");
    EXPECT_EQ(V(IDC(2), "Zone_Type"), "ppAlarm_verified");
    EXPECT_TRUE(Unlocked(IDC(2)));
}

TEST_F(InterlockTest, DialerModelRefillsTheKROListsAndPanelNameRenamesTheNode)
{
    Open(KROB);
    TProjectNode *node = Tree.Root().Add(QStringLiteral("P1"), 4, 5);
    TProjectTreeModel::AddConvPanelSubNodes(*node, 4, KROB);
    // A child is selected, not the panel's own node, so the rename has to reach the parent to
    // change the text checked below.
    Tree.Select(node->Children[0].get());
    TPropBase *panel = static_cast<TConvPanel *>(Panel.get())->PropPanel();
    Set(panel, "Dialer_Model", "PLMDACT");
    EXPECT_EQ(KROListRefills, 1);
    Set(panel, "Panel_Name", "Boiler room");
    EXPECT_EQ(node->Text, "Boiler room");
}

// A group that lacks a property a rule names: the step is left out and nothing raises.
TEST_F(InterlockTest, MissingPropertyLeavesTheStepOut)
{
    Open(KROB);
    TPropBase stranger;
    // The bare group has none of the properties the rule reads, and the handler must still report
    // true.
    EXPECT_TRUE(Locks.OnKROIDCZoneUpdate(&stranger, QStringLiteral("IDC_Class")));
    // After Detach there is no panel for the rule to work on, so the direct call below must simply
    // do nothing.
    Locks.Detach();
    EXPECT_NO_THROW(Locks.ApplyIDCPairRule(1, QStringLiteral("IDC_Class")));
}

class KAVInterlockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(World.Valid(error)) << error.toStdString();
        Panel = World.NewPanel(WXLC, 22, 4, QStringLiteral("K1"), error);
        ASSERT_TRUE(Panel) << error.toStdString();
        Locks.Install(*Panel);
    }
    // The index counts from 0, so GetUserKey(0) is the key the messages call User Key 1.
    QString KeyFunction() { return Panel->GetUserKey(0)->GetPropValue(u"User_Key_Function"); }

    sim::TKAVWorld World;
    TScriptedPrompt Prompt;
    TProjectTreeModel Tree;
    int EventRefills = 0;
    TInterlocks Locks{Tree, Prompt, TInterlocks::TEvents{.RefreshKAVEventList = [this] { ++EventRefills; }}};
    std::unique_ptr<TKAVPanel> Panel;
};

TEST_F(KAVInterlockTest, FewerLoopsDeleteTheDevicesAboveWithoutAQuestion)
{
    QString error;
    // Puts 2 + 1 = 3 devices on each loop up to 4, which gives the counts checked here and after
    // the change.
    ASSERT_TRUE(World.AddDevices(*Panel, 4, 2, 1, error)) << error.toStdString();
    ASSERT_EQ(Panel->GetNumDevices(4), 3);
    Panel->GetPropPanel()->SetPropValue(u"Number_of_Loops", QStringLiteral("nl2"));
    EXPECT_EQ(Panel->GetNumDevices(1), 3);
    EXPECT_EQ(Panel->GetNumDevices(2), 3);
    EXPECT_EQ(Panel->GetNumDevices(3), 0);
    EXPECT_EQ(Panel->GetNumDevices(4), 0);
    // Loops 3 and 4 are both emptied, but the event list is refilled once for the whole change.
    EXPECT_EQ(EventRefills, 1);
    EXPECT_TRUE(Prompt.Asked.isEmpty());
}

TEST_F(KAVInterlockTest, MarketplaceDecidesUserKeyOne)
{
    TPropBase *panel = Panel->GetPropPanel();
    // None: Alarm ON without a question.
    panel->SetPropValue(u"Marketplace", QStringLiteral("Canada"));
    EXPECT_EQ(KeyFunction(), "ufAlarmOn");
    EXPECT_TRUE(Prompt.Asked.isEmpty());
    // Back to US: told, and None.
    panel->SetPropValue(u"Marketplace", QStringLiteral("US"));
    // Stops here unless there is exactly one message, because the next line reads element 0.
    ASSERT_EQ(Prompt.Informed.size(), 1);
    EXPECT_EQ(Prompt.Informed[0], "User Key 1 function will be defaulted to \"None\" as the\r\nmarket place is no "
                                  "longer Canada.");
    EXPECT_EQ(KeyFunction(), "ufNone");
    // Another function: asked; No keeps it, Yes sets Alarm ON.
    Panel->GetUserKey(0)->SetPropValue(u"User_Key_Function", QStringLiteral("ufDisable"));
    // Answers are used up in order: No for the first switch to Canada, Yes for the second.
    Prompt.Answers = {TPromptAnswer::paNo, TPromptAnswer::paYes};
    panel->SetPropValue(u"Marketplace", QStringLiteral("Canada"));
    EXPECT_EQ(KeyFunction(), "ufDisable");
    // Leaves Canada so that setting it again is a real change. The key keeps ufDisable on the way;
    // had it become None, the second switch would not ask.
    panel->SetPropValue(u"Marketplace", QStringLiteral("International"));
    panel->SetPropValue(u"Marketplace", QStringLiteral("Canada"));
    EXPECT_EQ(KeyFunction(), "ufAlarmOn");
    ASSERT_EQ(Prompt.Asked.size(), 2);
    EXPECT_EQ(Prompt.Asked[0], "User Key 1 function will be defaulted to \"Alarm ON\" to\r\ncomply with ULC S527 "
                               "requirements.\r\nDo you want to Continue?");
}

} // namespace
