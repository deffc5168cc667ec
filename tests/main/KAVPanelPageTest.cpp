// The addressable panel page's rules on a real panel: the node each click selects, NAC 3/4 under
// the class rule, the NAC click by role, the loop options and handlers by role, annunciators, IP
// accounts and the pictures that follow them, the relation editors' guard, and the panel rename with
// its companions reopened under the new name.
#include "PanelOpeningFixture.h"

#include "facia/KAVPanelPage.h"

#include "foundation/KAVFiles.h"
#include "panels/KAVPanel.h"
#include "sim/SimKAVWorld.h"
#include "support/ScriptedPrompt.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Each test starts with a fresh panel P1, and the pages made here write their callbacks' arguments
// into the lists below, so a test can read from them what the page asked its surroundings to do.
class KAVPanelPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may use World
        // and Panel without checking them again.
        ASSERT_TRUE(World.Valid(error)) << error.toStdString();
        Panel = World.NewPanel(WXLC, 10, 4, QStringLiteral("P1"), error);
        ASSERT_TRUE(Panel) << error.toStdString();
    }
    // Stores the role in the fixture and hands the page a lambda that reads it, not a copy. The
    // lambdas of pages made earlier in the same test then return the new role too, so a test
    // should work with the page it made last. They also hold this, so a page must not outlive the
    // fixture.
    TKAVPanelPage Page(TAuthority aRole = Administrator, TChannel aEdition = KAV_NRV)
    {
        Role = aRole;
        return TKAVPanelPage({.Prompt = Prompt,
                              .Role = [this] { return Role; },
                              .Edition = aEdition,
                              .SaveProjectEntry =
                                  [this](const QString &aName) {
                                      // The result is true whatever the name, so a rename refused
                                      // in these tests was refused for another reason.
                                      Entries << aName;
                                      return true;
                                  },
                              .LogActivity = [this](const QString &aText) { Activity << aText; },
                              .ReopenCompanions = [this](const QString &aName) { Reopened << aName; }});
    }

    // Members are destroyed in reverse order, so with World declared first the panel is gone
    // before the world that made it.
    sim::TKAVWorld World;
    std::unique_ptr<TKAVPanel> Panel;
    TScriptedPrompt Prompt;
    TAuthority Role = Administrator;
    QStringList Entries, Activity, Reopened;
    QString Error;
};

// Where a click carries a number, the number shapes the code: IP dialer 8 gives 9428, which is 942
// followed by 8, and annunciator 5 gives 985.
TEST(KAVPanelPageClicks, EveryClickSelectsItsNode)
{
    struct TCase
    {
        TKAVClick Click;
        int Number;
        // Ctrl asks for adding to the selection, but not every node allows it: Panel, Contact and
        // Zones expect Add to be false although Ctrl is held, while Printer, OffPremise and
        // CMSPath expect true.
        bool Ctrl;
        int Code;
        bool Add;
    } cases[] = {
        {TKAVClick::Panel, 0, true, 9, false},         {TKAVClick::Contact, 0, true, 90, false},
        {TKAVClick::Banner, 0, false, 91, false},      {TKAVClick::Zones, 0, true, 93, false},
        {TKAVClick::Printer, 0, true, 97, true},       {TKAVClick::TelcoDialer, 0, false, 941, false},
        {TKAVClick::TelcoAccount, 2, true, 944, true}, {TKAVClick::IPDialer, 8, true, 9428, true},
        {TKAVClick::IPAccount, 1, false, 9451, false}, {TKAVClick::OffPremise, 0, true, 946, true},
        {TKAVClick::CMSPath, 0, true, 947, true},      {TKAVClick::Annunciator, 5, true, 985, true},
    };
    for (const TCase &c : cases) {
        const TFaciaSelect s = KAVClickTarget(c.Click, c.Number, c.Ctrl);
        EXPECT_EQ(s.Code, c.Code);
        EXPECT_EQ(s.Add, c.Add) << c.Code;
    }
}

TEST(KAVPanelPageClock, BrandFormats)
{
    // One-digit values show the zero padding, and a month that differs from the day shows the
    // order: 4 March must come out as 03/04.
    const QDateTime at(QDate(2026, 3, 4), QTime(7, 8, 9));
    EXPECT_EQ(KAVClockText(TFacia::QYX, at), "07:08:09               03/04/2026");
    EXPECT_EQ(KAVClockText(TFacia::NRV, at), KAVClockText(TFacia::QYX, at));
    EXPECT_EQ(KAVClockText(TFacia::DRL, at), "07:08:09   03/04/2026");
    EXPECT_EQ(KAVClockText(TFacia::WRT, at), KAVClockText(TFacia::DRL, at));
}

TEST_F(KAVPanelPageTest, NACThreeAndFourFollowTheirPartnersClass)
{
    // The test goes up to zone 4, so it stops here if the panel has fewer.
    ASSERT_EQ(Panel->NumNACZones(), 4);
    // Zones 1 and 2 get different classes so that the two results must differ: class A on zone 1
    // hides NAC 3, class B on zone 2 leaves NAC 4 visible.
    Panel->GetPropKAVNACZone(1)->SetNAC_Class(A);
    Panel->GetPropKAVNACZone(2)->SetNAC_Class(B);
    Panel->GetPropKAVNACZone(3)->SetCorrelation_OUT("5");
    Panel->GetPropKAVNACZone(4)->SetCorrelation_OUT("6");
    EXPECT_FALSE(TKAVPanelPage::NACVisible(*Panel, 3));
    EXPECT_TRUE(TKAVPanelPage::NACVisible(*Panel, 4));
    // The update also resets what a hidden NAC holds: the correlation of zone 3 goes from 5 to 0,
    // while the visible zone 4 keeps its 6.
    TKAVPanelPage::UpdateNACVisibility(*Panel);
    EXPECT_EQ(Panel->GetPropKAVNACZone(3)->GetCorrelation_OUT(), "0");
    EXPECT_EQ(Panel->GetPropKAVNACZone(4)->GetCorrelation_OUT(), "6");
}

TEST_F(KAVPanelPageTest, LoopOptionsAndHandlers)
{
    TKAVPanelPage page = Page();
    // The item is a position in the loop's own list, not a range: item 1 stores 126 to 150 on loop
    // 3 but 151 to 175 on loop 4.
    ASSERT_TRUE(page.SetFastGroupItem(*Panel, 3, 1));
    EXPECT_EQ(Panel->GetPropLoop(3)->GetFast_Group_Range(), gr126To150);
    ASSERT_TRUE(page.SetFastGroupItem(*Panel, 4, 1));
    EXPECT_EQ(Panel->GetPropLoop(4)->GetFast_Group_Range(), gr151To175);
    ASSERT_TRUE(page.SetFastGroupItem(*Panel, 2, 0));
    EXPECT_EQ(Panel->GetPropLoop(2)->GetFast_Group_Range(), gr1To25);
    EXPECT_FALSE(page.SetFastGroupItem(*Panel, 2, -1)) << "no item chosen stores nothing";
    ASSERT_TRUE(page.SetLoopMapping(*Panel, 1, true));
    ASSERT_TRUE(page.SetLoopClassA(*Panel, 2, true));
    // The views count from 0 and the loops from 1, so views[2] describes loop 3. Loop 2 still
    // shows item 0 here, which proves that the refused -1 left the stored range alone.
    auto views = page.ShowLoopOptions(*Panel);
    EXPECT_EQ(views[2].FastGroupItem, 1);
    EXPECT_EQ(views[3].FastGroupItem, 1);
    EXPECT_EQ(views[1].FastGroupItem, 0);
    EXPECT_TRUE(views[0].Mapping);
    EXPECT_TRUE(views[0].MappingVisible);
    EXPECT_TRUE(views[1].ClassA);
    EXPECT_TRUE(views[3].GroupVisible);
    // A loop without a range reads back as item -1, the same value that SetFastGroupItem refuses
    // to store.
    Panel->GetPropLoop(2)->SetFast_Group_Range(grNone);
    EXPECT_EQ(page.ShowLoopOptions(*Panel)[1].FastGroupItem, -1);

    // In the QYX and WRT editions no mapping box is visible or checked.
    for (TChannel edition : {KAV_QYX, KAV_WRT}) {
        // Loop 1 still has its mapping set from above, so an unchecked box here comes from the
        // edition and not from the panel's data.
        TKAVPanelPage other = Page(Administrator, edition);
        for (const TKAVLoopView &v : other.ShowLoopOptions(*Panel)) {
            EXPECT_FALSE(v.MappingVisible);
            EXPECT_FALSE(v.Mapping);
        }
    }

    // A visitor changes no loop setting; an operator may.
    TKAVPanelPage visitor = Page(Visitor);
    // Both calls try to undo a setting made earlier in the test, so a write that slipped through
    // would change the stored value read back below.
    EXPECT_FALSE(visitor.SetLoopMapping(*Panel, 1, false));
    EXPECT_FALSE(visitor.SetLoopClassA(*Panel, 2, false));
    EXPECT_EQ(Panel->GetPropLoop(1)->GetMapping(), Yes);
    // Clearing class A stores class B, so the loop is left with a definite class.
    TKAVPanelPage op = Page(auOperator);
    EXPECT_TRUE(op.SetLoopClassA(*Panel, 2, false));
    EXPECT_EQ(Panel->GetPropLoop(2)->GetLoop_Class(), B);
}

TEST_F(KAVPanelPageTest, AnnunciatorsByRoleAndIPAccounts)
{
    // Starts from LED to show that enabling is more than a switch: the annunciator already counts
    // as on, yet SetAnnunciatorEnabled replaces its type with LCD_C.
    Panel->GetPropAnnunciator(3)->SetAnnunciator_Type(LED);
    TKAVPanelPage page = Page();
    EXPECT_TRUE(TKAVPanelPage::AnnunciatorOn(*Panel, 3));
    ASSERT_TRUE(page.SetAnnunciatorEnabled(*Panel, 3, true));
    EXPECT_EQ(Panel->GetPropAnnunciator(3)->GetAnnunciator_Type(), LCD_C);
    ASSERT_TRUE(page.SetAnnunciatorEnabled(*Panel, 3, false));
    EXPECT_EQ(Panel->GetPropAnnunciator(3)->GetAnnunciator_Type(), Off);
    // The operator is refused here although the same role may change loop settings. The type stays
    // Off from the step before, so a write would be seen.
    for (TAuthority role : {auOperator, Visitor}) {
        TKAVPanelPage refused = Page(role);
        EXPECT_FALSE(refused.SetAnnunciatorEnabled(*Panel, 3, true));
        EXPECT_EQ(Panel->GetPropAnnunciator(3)->GetAnnunciator_Type(), Off);
    }

    TPropKAVIPDialer *dialer = Panel->GetPropKAVIPDialers(1);
    TPropKAVIPAccount *account = Panel->GetPropKAVIPAccounts(1);
    // Whether an account is in use depends on three settings together. With an active rtVorndal
    // receiver, the ID FFFF counts as no account and 1234 as one.
    dialer->SetIP_Receiver(rtVorndal);
    dialer->SetReceiver_Type(Active);
    account->SetAccount_ID("FFFF");
    EXPECT_FALSE(TKAVPanelPage::IPAccountInUse(*Panel, 1));
    account->SetAccount_ID("1234");
    EXPECT_TRUE(TKAVPanelPage::IPAccountInUse(*Panel, 1));
    // An inactive receiver puts the account out of use even though its ID 1234 is still there.
    dialer->SetReceiver_Type(Inactive);
    EXPECT_FALSE(TKAVPanelPage::IPAccountInUse(*Panel, 1));
    // With rtSurGard the ID FFFF is an account like others, so the values that gave false above
    // now give true.
    dialer->SetIP_Receiver(rtSurGard);
    account->SetAccount_ID("FFFF");
    dialer->SetReceiver_Type(Active);
    EXPECT_TRUE(TKAVPanelPage::IPAccountInUse(*Panel, 1));
}

TEST_F(KAVPanelPageTest, PicturesFollowTheSettingsTheyShow)
{
    std::vector<TKAVPicture> redrawn;
    // The callback writes to redrawn by reference. The list is declared before the subscription,
    // so it is still alive when the subscription is destroyed.
    TDocSubscription watch = TKAVPanelPage::WatchPictures(*Panel, [&](TKAVPicture p) { redrawn.push_back(p); });
    TPropKAVIPDialer *dialer = Panel->GetPropKAVIPDialers(2);
    TPropKAVIPAccount *account = Panel->GetPropKAVIPAccounts(2);
    dialer->SetIP_Receiver(rtVorndal);
    dialer->SetReceiver_Type(Active);
    account->SetAccount_ID("1234");
    const TKAVPicture second{TKAVPicture::IPAccount, 2};
    EXPECT_EQ(TKAVPanelPage::PictureImage(*Panel, second), 1);
    // The set-up may have reported redraws of its own, so the list is emptied before the change
    // under test. The comparison with a one-element list then also fails on a second, needless
    // redraw.
    redrawn.clear();
    account->SetAccount_ID("FFFF");
    EXPECT_EQ(redrawn, std::vector<TKAVPicture>{second});
    EXPECT_EQ(TKAVPanelPage::PictureImage(*Panel, second), 0);
    // Puts the account back in use first, so that the receiver type alone turns the picture off in
    // the next step.
    account->SetAccount_ID("1234");
    redrawn.clear();
    // The change is made on the dialer, but the picture to redraw is that of the account with the
    // same number.
    dialer->SetReceiver_Type(Inactive);
    EXPECT_EQ(redrawn, std::vector<TKAVPicture>{second});
    EXPECT_EQ(TKAVPanelPage::PictureImage(*Panel, second), 0);

    const TKAVPicture fourth{TKAVPicture::Annunciator, 4};
    // The image numbers run the other way round from the IP accounts: an annunciator that is off
    // has image 1 and one that is on has 0, whereas an account in use has 1.
    Panel->GetPropAnnunciator(4)->SetAnnunciator_Type(Off);
    EXPECT_EQ(TKAVPanelPage::PictureImage(*Panel, fourth), 1);
    redrawn.clear();
    Panel->GetPropAnnunciator(4)->SetAnnunciator_Type(LED);
    EXPECT_EQ(redrawn, std::vector<TKAVPicture>{fourth});
    EXPECT_EQ(TKAVPanelPage::PictureImage(*Panel, fourth), 0);

    // Other settings redraw nothing; a dropped watch hears nothing.
    redrawn.clear();
    Panel->GetPropAnnunciator(4)->SetExpanders(ne1);
    dialer->SetIP_Receiver(rtSurGard);
    EXPECT_TRUE(redrawn.empty());
    watch.Drop();
    // The same kind of change was reported while the watch stood, so the silence here is due to
    // the drop.
    Panel->GetPropAnnunciator(4)->SetAnnunciator_Type(Off);
    EXPECT_TRUE(redrawn.empty());
}

TEST_F(KAVPanelPageTest, RolesOnTheNACClickAndTheTabs)
{
    struct TCase
    {
        TAuthority Role;
        bool Loops, Groups;
    } cases[] = {{Administrator, true, true},
                 {Owner, true, true},
                 {auOperator, true, false},
                 {Visitor, false, false}};
    for (const TCase &c : cases) {
        // NACClicked sets the disable flags on the panel's own property objects, so each role gets
        // a new panel and no flags carry over from the role before.
        std::unique_ptr<TKAVPanel> panel =
            World.NewPanel(WXLC, 10, 1, QStringLiteral("R%1").arg(int(c.Role)), Error);
        ASSERT_TRUE(panel) << Error.toStdString();
        TKAVPanelPage page = Page(c.Role);
        EXPECT_EQ(page.MayEditLoops(), c.Loops) << c.Role;
        EXPECT_EQ(page.MayEditAnnunciators(), c.Groups) << c.Role;
        EXPECT_EQ(page.MayEditGroups(), c.Groups) << c.Role;
        // The click returns the zone object itself, with its properties locked or released as a
        // whole by the right to edit groups. For an operator they are all disabled, although
        // MayEditLoops is true for that role.
        TPropBase *nac = page.NACClicked(*panel, 2);
        ASSERT_EQ(nac, panel->GetPropKAVNACZone(2));
        for (const QString &name : nac->PropNames())
            EXPECT_EQ(nac->IsDisable(name), !c.Groups) << c.Role << ' ' << name.toStdString();
        // Zone 1 stays enabled even for a visitor, since the flags are set on the clicked zone
        // alone.
        EXPECT_EQ(panel->GetPropKAVNACZone(1)->IsDisable("NAC_Class"), false) << "only the clicked NAC";
        // A number without a NAC zone gives a null pointer, which a caller has to check before
        // using the result.
        EXPECT_EQ(page.NACClicked(*panel, 5), nullptr);
    }
}

TEST_F(KAVPanelPageTest, RelationEditorsOpenOnlyForAnAddressablePanel)
{
    TKAVPanelPage page = Page();
    // Counts over both calls, so the final 1 also proves that the refused call did not run its
    // editor.
    int opened = 0;
    EXPECT_FALSE(page.OpenRelationEditor(nullptr, [&](TKAVPanel &) { ++opened; }));
    EXPECT_EQ(Prompt.Informed, QStringList{"No Panel Selected or Selected Panel is not a KAV Panel"});
    EXPECT_TRUE(page.OpenRelationEditor(Panel.get(), [&](TKAVPanel &) { ++opened; }));
    EXPECT_EQ(opened, 1);
}

TEST_F(KAVPanelPageTest, RenameCarriesTheProjectEntryAndRefusesBadNames)
{
    TKAVPanelPage page = Page();
    // Starts as true so that the refused rename has to write false itself.
    bool renamed = true;
    EXPECT_FALSE(page.OnPanelNameExit(Panel.get(), "P1", "P1/x", renamed));
    EXPECT_FALSE(renamed);
    EXPECT_TRUE(Entries.isEmpty());
    // A good name goes through the whole chain: the panel file moves, the project entry is saved,
    // the activity is logged and the companions are reopened. One item in each list also shows
    // that the refused attempt left no trace there.
    EXPECT_TRUE(page.OnPanelNameExit(Panel.get(), "P1", "P2", renamed));
    EXPECT_TRUE(renamed);
    EXPECT_EQ(Entries, QStringList{"P2"});
    EXPECT_EQ(Activity, QStringList{"Rename panel from P1 to P2"});
    EXPECT_EQ(Reopened, QStringList{"P2"});
    EXPECT_TRUE(QFile::exists(World.Files().GetPanelFileName("P2")));
    EXPECT_FALSE(QFile::exists(World.Files().GetPanelFileName("P1")));
    EXPECT_TRUE(page.OnPanelNameExit(nullptr, "P2", "P3", renamed)) << "no open panel: nothing to do";
}

// The rename on the opened panel: the companions are the new name's objects, the actual and actual-map
// ones empty; saving the open panels writes no file under the old name. The reload (the loop-device
// window, the read) then opens the panel again under its new name, once.
using qelttest::PanelOpeningTest;

TEST_F(PanelOpeningTest, RenameReopensTheCompanionsUnderTheNewName)
{
    AddPanel("P1", WXLC);
    Build();
    Select(Node("P1"));
    auto *actual = dynamic_cast<TKAVPanel *>(Window->ActualPanel());
    auto *map = dynamic_cast<TKAVPanel *>(Window->ActualMapPanel());
    ASSERT_TRUE(actual && map && Window->DiagnosticPanel());
    // Both companions get a device on loop 1 and are saved, so that after the rename it can be
    // told which of them starts empty and which reads its content back.
    for (TKAVPanel *companion : {actual, map}) {
        ASSERT_NE(companion->AddDevice(1, 1, KOVA_VQ12, true, 1), nullptr);
        ASSERT_TRUE(companion->SavePanel());
    }
    // The old objects are gone (watched, not compared by address: a new one may take the old place).
    const QPointer<const TPanelBase> diagnostic = Window->DiagnosticPanel();

    // The two empty callbacks show that a rename also succeeds without them. ReopenCompanions goes
    // to the real opening code here, not to a list.
    TKAVPanelPage page({.Prompt = Prompt,
                        .Role = [] { return Administrator; },
                        .Edition = KAV_NRV,
                        .SaveProjectEntry = {},
                        .LogActivity = {},
                        .ReopenCompanions = [this](const QString &aName) { Opening->ReopenCompanions(aName); }});
    bool renamed = false;
    ASSERT_TRUE(page.OnPanelNameExit(Window->Panel(), "P1", "P2", renamed));
    // Nodes are looked up by their text, so Node("P2") finds this one from here on.
    Node("P1")->Text = "P2"; // the tree node follows, as the window does
    auto *newActual = dynamic_cast<TKAVPanel *>(Window->ActualPanel());
    auto *newMap = dynamic_cast<TKAVPanel *>(Window->ActualMapPanel());
    ASSERT_TRUE(newActual && newMap && Window->DiagnosticPanel());
    EXPECT_TRUE(diagnostic.isNull()) << "reopened";
    // The device saved in the actual panel does not come along under the new name.
    EXPECT_EQ(newActual->GetNumDevices(1), 0);
    // The actual map keeps the last complete mapping its file holds (the loop map shows it).
    EXPECT_EQ(newMap->GetNumDevices(1), 1);
    EXPECT_EQ(Window->DiagnosticPanel()->PanelName(), "P2");
    // An empty result means that no panel failed to save. Saving comes before the file checks
    // because a companion still bound to the old name would write a P1 file here.
    ASSERT_TRUE(Window->SaveOpenPanels(TAfterSave::KeepOpen).isEmpty());
    for (const char *extension : {".XML", ".ACT", ".AMP", ".DIA"}) {
        EXPECT_FALSE(QFile::exists(File("P1", extension))) << extension;
        EXPECT_TRUE(QFile::exists(File("P2", extension))) << extension;
    }

    // A QPointer turns null when its object is destroyed, which shows the reopening even if the
    // new panel gets the same address.
    const QPointer<const TPanelBase> before = Window->Panel();
    // The flag is what makes the reload act. ReloadRenamedPnl clears it, so the second call below
    // leaves the open panel in place.
    Opening->SetPanelRenamed(renamed);
    Opening->ReloadRenamedPnl();
    EXPECT_TRUE(before.isNull()) << "opened again";
    EXPECT_EQ(Window->Tree().Selected(), Node("P2"));
    EXPECT_EQ(Opening->PanelName(), "P2");
    EXPECT_FALSE(Opening->PanelRenamed());
    const QPointer<const TPanelBase> configured = Window->Panel();
    Opening->ReloadRenamedPnl();
    EXPECT_EQ(Window->Panel(), configured.data()) << "once only";
}

} // namespace
