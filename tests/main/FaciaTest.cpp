// The facia presenter without widgets: the control tables, what each click selects in a real project
// tree, the dialer event lists of real panels, the inspector, the drag limits and the modem light.
#include "editors/ObjectInspectorModel.h"
#include "foundation/HelpViewer.h"
#include "facia/FaciaModel.h"
#include "main/ProjectTreeModel.h"
#include "panels/ConvPanel.h"
#include "panels/KAVPanel.h"
#include "panels/PLMPanel.h"
#include "sim/SimKAVWorld.h"
#include "support/FaciaPanels.h"

#include <gtest/gtest.h>

namespace {

// Checks the facia presenter by its answers alone: names from the control tables, the node a click
// or tab selects, the contents of the event lists, and drag positions. The fixture's Show opens a
// panel, adds and selects its node in the tree and hands the panel to the presenter; the test then
// calls a handler and compares the selected node's code or the list. Tables, brand pictures and
// drag limits are free functions and need no panel, and the last test uses a simulated addressable
// panel instead of the fixture.
TEST(FaciaTables, EachTypeHasTheControlsOfTheFaciaThatServesIt)
{
    struct TCase
    {
        TFaciaTable Table;
        TPanelType Type;
        // 0 goes with tables of a single control; numbered controls count from 1.
        int Index;
        const char *Control; // empty: no entry
    };
    // Several types share one facia, so a name may carry another type's letters: QNTB gets PLMB
    // controls and QYXC gets PLMC ones. An empty name comes back both for a control the facia
    // lacks and for an index beyond its own, as with KROB zone 6 or PLMB NAC 3.
    const TCase cases[] = {
        {TFaciaTable::LEDAlarm, QNTB, 0, "ledPLMBAlarm"},
        {TFaciaTable::LEDWaterFlow, QNTB, 0, "ledPLMBWaterFlow"},
        {TFaciaTable::LEDAlarm, QYXC, 0, "ledPLMCAlarm"},
        {TFaciaTable::LEDWaterFlow, KROB, 0, ""},
        {TFaciaTable::LEDAnnunTrouble, WXLA, 0, ""},
        {TFaciaTable::LEDAlarm, ZFRB, 0, "ledWRTAlarm"},
        {TFaciaTable::LEDKAVMonitor, WXLB, 0, "ledNRVMonitor"},
        {TFaciaTable::LEDKAVDrill, PVNC, 0, "ledDRLDrill"},
        {TFaciaTable::LEDKAVMonitor, QYXD, 0, ""},
        {TFaciaTable::LEDKAVMonitor, ZFRA, 0, ""},
        {TFaciaTable::LEDIDCAlarm, KROC, 10, "ledKROCIDCAlarm10"},
        {TFaciaTable::LEDIDCAlarm, KROB, 6, ""},
        {TFaciaTable::LEDIDCAlarm, QYXD, 1, ""},
        {TFaciaTable::LEDNACTrouble, PLMC, 4, "ledPLMCNACTrouble4"},
        {TFaciaTable::LEDNACTrouble, PLMB, 3, ""},
        {TFaciaTable::BtnIDCDisable, QNTA, 3, "btnPLMAIDCDisable3"},
        {TFaciaTable::BtnReset, QYXE, 0, ""},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(FaciaControlName(c.Table, c.Type, c.Index), QString::fromLatin1(c.Control))
            << c.Control << " type " << int(c.Type);
    // The width belongs to the table and takes no panel type, so a loop up to it meets empty names
    // on smaller facias.
    EXPECT_EQ(FaciaTableWidth(TFaciaTable::LEDIDCTrouble), 10);
    EXPECT_EQ(FaciaTableWidth(TFaciaTable::BtnNACDisable), 4);
}

TEST(FaciaTables, BrandPicturesFollowTheLanguageAndWRTTakesQYX)
{
    // Only the language part of the locale reaches the name: FR_CA gives FR and PT_BR gives PT.
    EXPECT_EQ(FaciaBrandPicture(TFacia::NRV, FR_CA), "NRV_FR");
    EXPECT_EQ(FaciaBrandPicture(TFacia::DRL, PT_BR), "DRL_PT");
    EXPECT_EQ(FaciaBrandPicture(TFacia::WRT, ES_CO), "QYX_ES");
    EXPECT_EQ(FaciaBrandPicture(TFacia::QYX, EN_US), "QYX_EN");
}

// A project tree with one panel of each conventional model under the root.
class FaciaModelTest : public ::testing::Test
{
protected:
    // Builds the panel's node with its subnodes under the root. The node's code is the leading
    // digit of the codes below it, for instance 4 for KROB and 422 for its third zone.
    TProjectNode &AddPanel(TPanelType aType)
    {
        const int code = TProjectTreeModel::PanelNodeCode(aType);
        TProjectNode *node = Tree.Root().Add(EnumName(aType), code, 3);
        TProjectTreeModel::AddConvPanelSubNodes(*node, code, aType);
        return *node;
    }
    // Shows aType's facia with its panel node selected.
    void Show(TPanelType aType)
    {
        // Each call adds one more panel node to the same tree, so a test that calls Show in a loop
        // has several nodes with equal codes; the expectations compare codes, not nodes.
        Panel = Panels.Open(aType);
        ASSERT_TRUE(Panel) << Panels.LastError.toStdString();
        Tree.Select(&AddPanel(aType));
        Facia.ShowPanel(Panel.get());
    }
    // With nothing selected this is an empty optional, which equals no code, so an expectation
    // fails instead of following a null pointer.
    std::optional<int> Selected() const { return Tree.Selected() ? Tree.Selected()->NodeCode() : std::nullopt; }

    qelttest::TFaciaPanels Panels;
    TProjectTreeModel Tree;
    // Keeps each topic asked for, so a test can compare the address the presenter put together.
    struct THelp final : IHelpViewer
    {
        void ShowHelp(const QString &aTopic) override { Topics << aTopic; }
        void ShowLastHelpTopic() override {}
        QStringList Topics;
    } Help;
    // Declared after Tree and Help because it is built over both. The lambda's text turns up
    // inside the help topics, after "its:".
    TFaciaModel Facia{Tree, &Help, [] { return QStringLiteral("EMBED/"); }};
    std::unique_ptr<TPanelBase> Panel;
};

TEST_F(FaciaModelTest, ClicksSelectTheirNodesOnEveryPage)
{
    struct TCase
    {
        TPanelType Type;
        TFaciaClick Click;
        int Number;
        int Code; // 0: nothing selected
    };
    // Zones count from 0 and NACs and accounts from 1: zone 10 of KROC is 520 + 9 = 529, while its
    // NAC 4 is 530 + 4 = 534. Some clicks fall back on the panel's own node, such as Contact on
    // PLMC with code 8.
    const TCase cases[] = {
        {KROA, TFaciaClick::IDC, 3, 322},          {KROB, TFaciaClick::IDC, 5, 424},
        {KROC, TFaciaClick::IDC, 10, 529},         {PLMA, TFaciaClick::IDC, 1, 620},
        {PLMC, TFaciaClick::IDC, 10, 829},         {KROA, TFaciaClick::NAC, 2, 332},
        {KROC, TFaciaClick::NAC, 4, 534},          {PLMB, TFaciaClick::NAC, 1, 731},
        {KROB, TFaciaClick::Account, 2, 4422},     {PLMC, TFaciaClick::Account, 1, 8421},
        {KROA, TFaciaClick::DialerBasic, 0, 3411}, {PLMA, TFaciaClick::DialerAdvanced, 0, 6412},
        {KROC, TFaciaClick::Panel, 0, 5},          {PLMB, TFaciaClick::Panel, 0, 7},
        {KROA, TFaciaClick::Contact, 0, 30},       {PLMB, TFaciaClick::Contact, 0, 70},
        {PLMC, TFaciaClick::Contact, 0, 8},        {KROA, TFaciaClick::InnerContact, 0, 30},
        {KROB, TFaciaClick::InnerContact, 0, 0},   {KROA, TFaciaClick::Peripherals, 0, 3},
        {KROC, TFaciaClick::Peripherals, 0, 0},    {PLMA, TFaciaClick::Peripherals, 0, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << EnumName(c.Type).toStdString() << " click " << int(c.Click) << " n " << c.Number);
        Show(c.Type);
        // Show has just selected the panel's node, so a click that selects nothing must leave this
        // code in place.
        const int panelCode = TProjectTreeModel::PanelNodeCode(c.Type);
        Facia.Click(c.Click, c.Number);
        EXPECT_EQ(Selected(), c.Code ? c.Code : panelCode) << "a code the panel has no node for selects nothing";
    }
}

TEST_F(FaciaModelTest, TabChangesSelectTheTabNodeAndShowItsHelp)
{
    Show(PLMC);
    Facia.TabChanged(TConvTab::Peripherals);
    EXPECT_EQ(Selected(), 85);
    // PLMC takes its peripherals page from the KRO_PLUS help, not from one under its own name.
    EXPECT_EQ(Help.Topics.last(), "its:EMBED/KRO_PLUS\\Peripherals.HTM");
    Facia.DialerTabChanged(TDialerTab::NAC);
    EXPECT_EQ(Selected(), 8433);
    Show(KROB);
    int shown = 0;
    // Set after Show, so only the dialer tab change below is counted.
    Facia.OnShowInspector = [&] { ++shown; };
    Facia.DialerTabChanged(TDialerTab::Accounts);
    EXPECT_EQ(Selected(), 442);
    EXPECT_EQ(shown, 1) << "KROB alone shows the inspector after its dialer tab change";
}

TEST_F(FaciaModelTest, KROEventListsFollowTheDialerModel)
{
    Show(KROB);
    auto *kro = static_cast<TConvPanel *>(Panel.get());
    const TFaciaList &system = Facia.EventList(TDialerTab::System);
    ASSERT_FALSE(system.Rows.isEmpty());
    EXPECT_TRUE(system.Rows.contains("AC Failure")) << "system events show '_' as blanks";
    // Objects runs parallel to Rows: the same index gives the event behind the text.
    EXPECT_EQ(system.Objects.first(), kro->PropSystemEvents().first());
    EXPECT_TRUE(Facia.RestoreTabVisible());

    kro->PropPanel()->SetPropValue(u"Dialer_Model", QStringLiteral("PLMDACT"));
    // No hook is installed in this fixture, so changing the property alone would leave the old
    // lists standing.
    Facia.RefreshKROEventLists(); // as the Dialer_Model hook does
    EXPECT_EQ(Facia.EventList(TDialerTab::System).Objects.size(), kro->PropPLMSystemEvents().size());
    EXPECT_EQ(Facia.EventList(TDialerTab::IDC).Objects.first(), kro->PropPLMIDCEvents().first());
    EXPECT_FALSE(Facia.RestoreTabVisible());
    // Reached by position from the panel's node: the dialer, its events, then the fourth list. The
    // node loses its text but stays in place, so the positions of its siblings hold.
    EXPECT_EQ(Tree.Selected()->Children[4]->Children[2]->Children[3]->Text, "") << "the Restore node is emptied";
}

TEST_F(FaciaModelTest, NACAndRestoreListsUnselectEachOther)
{
    Show(KROA);
    // The last argument is the row clicked. A click in one list sets the other's ItemIndex to -1,
    // so the two never show a selected row together.
    Facia.EventListClicked(TDialerTab::Restore, {}, 0);
    EXPECT_EQ(Facia.EventList(TDialerTab::Restore).ItemIndex, 0);
    Facia.EventListClicked(TDialerTab::NAC, {}, 1);
    EXPECT_EQ(Facia.EventList(TDialerTab::Restore).ItemIndex, -1);
    Facia.EventListClicked(TDialerTab::Restore, {}, 0);
    EXPECT_EQ(Facia.EventList(TDialerTab::NAC).ItemIndex, -1);
}

TEST_F(FaciaModelTest, CtrlClickOnTheSecondAccountKeepsBothInTheInspector)
{
    TScriptedPrompt prompt;
    TObjectInspectorModel inspector(Help, prompt, TInspectorServices{});
    Facia.Inspector = &inspector;
    Show(KROB);
    // The tree selection shows the node's group, added when the facia multi-selected.
    Tree.OnSelect = [&](TProjectNode *aNode) {
        const int code = aNode->NodeCode().value_or(0);
        if (code == 4421 || code == 4422)
            Facia.ShowPropInInspector(Facia.MultiSelected(), QStringLiteral("imgKROBAccount"),
                                      Panel->GetPropAccount(code - 4420));
    };
    Facia.Click(TFaciaClick::Account, 1);
    // The true stands for Ctrl held down. The first click had to be plain, so that the inspector
    // starts from account 1 alone.
    Facia.Click(TFaciaClick::Account, 2, true);
    EXPECT_EQ(Tree.MultiSelected().size(), 2u);
    ASSERT_EQ(inspector.Props().size(), 2);
    EXPECT_EQ(inspector.Props()[1], Panel->GetPropAccount(2));

    // Refused: every node unselected, a beep, False.
    bool unselected = false;
    Facia.OnUnselectTree = [&] { unselected = true; };
    // The control name is empty here, where the accepted calls passed "imgKROBAccount".
    EXPECT_FALSE(Facia.ShowPropInInspector(true, QString(), Panel->GetPropAccount(2)));
    EXPECT_TRUE(unselected);
}

TEST_F(FaciaModelTest, PeripheralsShowOnlyModulesThatArePresent)
{
    for (TPanelType model : {KROA, PLMA}) {
        Show(model);
        // The two models keep their modules in different classes, so each cast has to match the
        // type just opened by Show.
        TPropBase *modules = model == KROA ? static_cast<TConvPanel *>(Panel.get())->PropRemoteModule()
                                           : static_cast<TPLMPanel *>(Panel.get())->PropRemoteModule();
        modules->SetPropValue(u"DZK_A", QStringLiteral("Present"));
        modules->SetPropValue(u"DZW1_A", QStringLiteral("Not_Present"));
        Facia.ShowPeripherals();
        // Walks all the peripherals of the facia, so modules the test never set must be hidden as
        // well. The names are wrapped because comparing the bare character pointers would compare
        // addresses.
        for (const TPeripheral &p : FaciaPeripherals(FaciaOfType(model)))
            EXPECT_EQ(Facia.PeripheralVisible(p), QLatin1String(p.Module) == QLatin1String("DZK_A"))
                << EnumName(model).toStdString() << " " << p.Module;
    }
}

TEST(FaciaDrag, AnyEdgeCorrectionPinsThePageAndEndsTheDrag)
{
    const QRect client(0, 0, 800, 600);
    const QRect page(10, 10, 300, 200);
    struct TCase
    {
        QPoint Offset;
        // Width taken from the right side of the client area, which lowers the furthest x.
        int Viewer;
        QPoint TopLeft;
        bool Corrected;
    };
    // The furthest x is 800 - 300 = 500, or 300 with a viewer of 200, and the furthest y is 600 -
    // 200 = 400. An offset of 600 would put x at 610, so it is held at 500, and the other
    // coordinate keeps its value.
    const TCase cases[] = {
        {{5, 7}, 0, {15, 17}, false},   {{-50, 0}, 0, {0, 10}, true},     {{0, -30}, 0, {10, 0}, true},
        {{600, 0}, 0, {500, 10}, true}, {{400, 0}, 200, {300, 10}, true}, {{0, 500}, 0, {10, 400}, true},
    };
    for (const TCase &c : cases) {
        const TFaciaDragStep step = FaciaDragMove(page, c.Offset, client, c.Viewer);
        EXPECT_EQ(step.TopLeft, c.TopLeft) << c.Offset.x() << "," << c.Offset.y();
        EXPECT_EQ(step.Corrected, c.Corrected);
    }
}

TEST_F(FaciaModelTest, ModemLightCyclesFourPictures)
{
    QList<int> shown;
    // Five steps, one more than there are pictures, to show the wrap from 3 through 0 back to 1.
    for (int i = 0; i < 5; ++i)
        shown << Facia.NextModemImage();
    EXPECT_EQ(shown, (QList<int>{1, 2, 3, 0, 1}));
    Facia.ResetModemLight();
    // The count names the next picture, so after a reset the cycle begins with 1 again.
    EXPECT_EQ(Facia.ImageCnt(), 1);
}

TEST(FaciaKAVEvents, TheListLeavesOutEventsOfMissingLoopsAndSelectsTheFirstRow)
{
    sim::TKAVWorld world;
    QString error;
    ASSERT_TRUE(world.Valid(error)) << error.toStdString();
    std::unique_ptr<TKAVPanel> panel = world.NewPanel(WXLC, 22, 2, QStringLiteral("K1"), error);
    ASSERT_TRUE(panel) << error.toStdString();
    TProjectTreeModel tree;
    // Neither a help viewer nor a prefix function is given; showing a panel and filling its list
    // work without them.
    TFaciaModel facia(tree, nullptr, {});
    facia.ShowPanel(panel.get());
    const TFaciaList &list = facia.KAVEventList();
    ASSERT_FALSE(list.Rows.isEmpty());
    EXPECT_EQ(list.ItemIndex, 0);
    EXPECT_EQ(list.Rows.size(), list.Objects.size());
    int loop2 = 0;
    for (TPropBase *event : list.Objects) {
        const int id = event->GetPropValue(u"ID").toInt();
        EXPECT_FALSE(id >= 12001 && id <= 13010) << id;
        // The comparison adds 1 for an ID from 2000 to 2999. The count guards against a filter
        // that drops too much, which the range check above would not notice.
        loop2 += id >= 2000 && id <= 2999;
    }
    EXPECT_GT(loop2, 0) << "a two-loop panel lists its loop 2 events";
    EXPECT_TRUE(facia.LoopGroupVisible(2));
    EXPECT_FALSE(facia.LoopGroupVisible(3));
}

} // namespace
