// The addressable panel page's rules on a real panel: the node each click selects, NAC 3/4 under
// the class rule, the loop options and handlers by role, annunciators, IP accounts, the relation
// editors' guard and the panel rename.
#include "main/KAVPanelPage.h"

#include "foundation/KAVFiles.h"
#include "panels/KAVPanel.h"
#include "sim/SimKAVWorld.h"
#include "support/ScriptedPrompt.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class KAVPanelPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(World.Valid(error)) << error.toStdString();
        Panel = World.NewPanel(WXLC, 10, 4, QStringLiteral("P1"), error);
        ASSERT_TRUE(Panel) << error.toStdString();
    }
    TKAVPanelPage Page(TAuthority aRole = Administrator, TChannel aEdition = KAV_NRV)
    {
        Role = aRole;
        return TKAVPanelPage({.Prompt = Prompt,
                              .Role = [this] { return Role; },
                              .Edition = aEdition,
                              .SaveProjectEntry = [this](const QString &aName) { Entries << aName; return true; },
                              .LogActivity = [this](const QString &aText) { Activity << aText; },
                              .ReopenCompanions = [this](const QString &aName) { Reopened << aName; }});
    }

    sim::TKAVWorld World;
    std::unique_ptr<TKAVPanel> Panel;
    TScriptedPrompt Prompt;
    TAuthority Role = Administrator;
    QStringList Entries, Activity, Reopened;
};

TEST(KAVPanelPageClicks, EveryClickSelectsItsNode)
{
    struct TCase
    {
        TKAVClick Click;
        int Number;
        bool Ctrl;
        int Code;
        bool Add;
    } cases[] = {
        {TKAVClick::Panel, 0, true, 9, false},          {TKAVClick::Contact, 0, true, 90, false},
        {TKAVClick::Banner, 0, false, 91, false},       {TKAVClick::Zones, 0, true, 93, false},
        {TKAVClick::Printer, 0, true, 97, true},        {TKAVClick::TelcoDialer, 0, false, 941, false},
        {TKAVClick::TelcoAccount, 2, true, 944, true},  {TKAVClick::IPDialer, 8, true, 9428, true},
        {TKAVClick::IPAccount, 1, false, 9451, false},  {TKAVClick::OffPremise, 0, true, 946, true},
        {TKAVClick::CMSPath, 0, true, 947, true},       {TKAVClick::Annunciator, 5, true, 985, true},
    };
    for (const TCase &c : cases) {
        const TFaciaSelect s = KAVClickTarget(c.Click, c.Number, c.Ctrl);
        EXPECT_EQ(s.Code, c.Code);
        EXPECT_EQ(s.Add, c.Add) << c.Code;
    }
}

TEST(KAVPanelPageClock, BrandFormats)
{
    const QDateTime at(QDate(2026, 3, 4), QTime(7, 8, 9));
    EXPECT_EQ(KAVClockText(TFacia::QYX, at), "07:08:09               03/04/2026");
    EXPECT_EQ(KAVClockText(TFacia::NRV, at), KAVClockText(TFacia::QYX, at));
    EXPECT_EQ(KAVClockText(TFacia::DRL, at), "07:08:09   03/04/2026");
    EXPECT_EQ(KAVClockText(TFacia::WRT, at), KAVClockText(TFacia::DRL, at));
}

TEST_F(KAVPanelPageTest, NACThreeAndFourFollowTheirPartnersClass)
{
    ASSERT_EQ(Panel->NumNACZones(), 4);
    Panel->GetPropKAVNACZone(1)->SetNAC_Class(A);
    Panel->GetPropKAVNACZone(2)->SetNAC_Class(B);
    Panel->GetPropKAVNACZone(3)->SetCorrelation_OUT("5");
    Panel->GetPropKAVNACZone(4)->SetCorrelation_OUT("6");
    EXPECT_FALSE(TKAVPanelPage::NACVisible(*Panel, 3));
    EXPECT_TRUE(TKAVPanelPage::NACVisible(*Panel, 4));
    TKAVPanelPage::UpdateNACVisibility(*Panel);
    EXPECT_EQ(Panel->GetPropKAVNACZone(3)->GetCorrelation_OUT(), "0");
    EXPECT_EQ(Panel->GetPropKAVNACZone(4)->GetCorrelation_OUT(), "6");
}

TEST_F(KAVPanelPageTest, LoopOptionsAndHandlers)
{
    TKAVPanelPage page = Page();
    ASSERT_TRUE(page.SetFastGroupItem(*Panel, 3, 1));
    EXPECT_EQ(Panel->GetPropLoop(3)->GetFast_Group_Range(), gr126To150);
    ASSERT_TRUE(page.SetFastGroupItem(*Panel, 4, 1));
    EXPECT_EQ(Panel->GetPropLoop(4)->GetFast_Group_Range(), gr151To175);
    ASSERT_TRUE(page.SetFastGroupItem(*Panel, 2, 0));
    EXPECT_EQ(Panel->GetPropLoop(2)->GetFast_Group_Range(), gr1To25);
    EXPECT_FALSE(page.SetFastGroupItem(*Panel, 2, -1)) << "no item chosen stores nothing";
    ASSERT_TRUE(page.SetLoopMapping(*Panel, 1, true));
    ASSERT_TRUE(page.SetLoopClassA(*Panel, 2, true));
    auto views = page.ShowLoopOptions(*Panel);
    EXPECT_EQ(views[2].FastGroupItem, 1);
    EXPECT_EQ(views[3].FastGroupItem, 1);
    EXPECT_EQ(views[1].FastGroupItem, 0);
    EXPECT_TRUE(views[0].Mapping);
    EXPECT_TRUE(views[0].MappingVisible);
    EXPECT_TRUE(views[1].ClassA);
    EXPECT_TRUE(views[3].GroupVisible);
    Panel->GetPropLoop(2)->SetFast_Group_Range(grNone);
    EXPECT_EQ(page.ShowLoopOptions(*Panel)[1].FastGroupItem, -1);

    // In the QYX and WRT editions no mapping box is visible or checked.
    for (TChannel edition : {KAV_QYX, KAV_WRT}) {
        TKAVPanelPage other = Page(Administrator, edition);
        for (const TKAVLoopView &v : other.ShowLoopOptions(*Panel)) {
            EXPECT_FALSE(v.MappingVisible);
            EXPECT_FALSE(v.Mapping);
        }
    }

    // A visitor changes no loop setting; an operator may.
    TKAVPanelPage visitor = Page(Visitor);
    EXPECT_FALSE(visitor.SetLoopMapping(*Panel, 1, false));
    EXPECT_FALSE(visitor.SetLoopClassA(*Panel, 2, false));
    EXPECT_EQ(Panel->GetPropLoop(1)->GetMapping(), Yes);
    TKAVPanelPage op = Page(auOperator);
    EXPECT_TRUE(op.SetLoopClassA(*Panel, 2, false));
    EXPECT_EQ(Panel->GetPropLoop(2)->GetLoop_Class(), B);
}

TEST_F(KAVPanelPageTest, AnnunciatorsByRoleAndIPAccounts)
{
    Panel->GetPropAnnunciator(3)->SetAnnunciator_Type(LED);
    TKAVPanelPage page = Page();
    EXPECT_TRUE(TKAVPanelPage::AnnunciatorOn(*Panel, 3));
    ASSERT_TRUE(page.SetAnnunciatorEnabled(*Panel, 3, true));
    EXPECT_EQ(Panel->GetPropAnnunciator(3)->GetAnnunciator_Type(), LCD_C);
    ASSERT_TRUE(page.SetAnnunciatorEnabled(*Panel, 3, false));
    EXPECT_EQ(Panel->GetPropAnnunciator(3)->GetAnnunciator_Type(), Off);
    for (TAuthority role : {auOperator, Visitor}) {
        TKAVPanelPage refused = Page(role);
        EXPECT_FALSE(refused.SetAnnunciatorEnabled(*Panel, 3, true));
        EXPECT_EQ(Panel->GetPropAnnunciator(3)->GetAnnunciator_Type(), Off);
    }

    TPropKAVIPDialer *dialer = Panel->GetPropKAVIPDialers(1);
    TPropKAVIPAccount *account = Panel->GetPropKAVIPAccounts(1);
    dialer->SetIP_Receiver(rtVorndal);
    dialer->SetReceiver_Type(Active);
    account->SetAccount_ID("FFFF");
    EXPECT_FALSE(TKAVPanelPage::IPAccountInUse(*Panel, 1));
    account->SetAccount_ID("1234");
    EXPECT_TRUE(TKAVPanelPage::IPAccountInUse(*Panel, 1));
    dialer->SetReceiver_Type(Inactive);
    EXPECT_FALSE(TKAVPanelPage::IPAccountInUse(*Panel, 1));
    dialer->SetIP_Receiver(rtSurGard);
    account->SetAccount_ID("FFFF");
    dialer->SetReceiver_Type(Active);
    EXPECT_TRUE(TKAVPanelPage::IPAccountInUse(*Panel, 1));
}

TEST_F(KAVPanelPageTest, RelationEditorsOpenOnlyForAnAddressablePanel)
{
    TKAVPanelPage page = Page();
    int opened = 0;
    EXPECT_FALSE(page.OpenRelationEditor(nullptr, [&](TKAVPanel &) { ++opened; }));
    EXPECT_EQ(Prompt.Informed, QStringList{"No Panel Selected or Selected Panel is not a KAV Panel"});
    EXPECT_TRUE(page.OpenRelationEditor(Panel.get(), [&](TKAVPanel &) { ++opened; }));
    EXPECT_EQ(opened, 1);
}

TEST_F(KAVPanelPageTest, RenameCarriesTheProjectEntryAndRefusesBadNames)
{
    TKAVPanelPage page = Page();
    bool renamed = true;
    EXPECT_FALSE(page.OnPanelNameExit(Panel.get(), "P1", "P1/x", renamed));
    EXPECT_FALSE(renamed);
    EXPECT_TRUE(Entries.isEmpty());
    EXPECT_TRUE(page.OnPanelNameExit(Panel.get(), "P1", "P2", renamed));
    EXPECT_TRUE(renamed);
    EXPECT_EQ(Entries, QStringList{"P2"});
    EXPECT_EQ(Activity, QStringList{"Rename panel from P1 to P2"});
    EXPECT_EQ(Reopened, QStringList{"P2"});
    EXPECT_TRUE(QFile::exists(World.Files().GetPanelFileName("P2")));
    EXPECT_FALSE(QFile::exists(World.Files().GetPanelFileName("P1")));
    EXPECT_TRUE(page.OnPanelNameExit(nullptr, "P2", "P3", renamed)) << "no open panel: nothing to do";
}

} // namespace
