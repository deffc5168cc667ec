// The facia pages on the main window, driven by clicks: a click on a facia part selects its node in
// the project tree, tabs select theirs, a page drags inside the client area and stops at its edges,
// the lists and the modem light render what the presenter holds.
#include "foundation/HelpAddress.h"
#include "foundation/RegIniComponent.h"
#include "main/MainWindowModel.h"
#include "facia/forms/FaciaPages.h"
#include "facia/forms/FaciaTabs.h"
#include "main/forms/QELTForm.h"
#include "panels/ConvPanel.h"
#include "property_model/PropertyProject.h"
#include "support/HelpPages.h"
#include "support/FaciaPanels.h"
#include "support/FormDriver.h"
#include "support/TestFiles.h"
#include "users/UserComponent.h"
#include "users/forms/LogonDialogsForm.h"

#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Puts a real main window over a real model and works it with simulated mouse clicks, without a
// session. Show opens a panel, builds its nodes in the project tree, selects the panel's node and
// only then shows the facia page; the tests click named widgets and read the result from the
// tree's selected node code or from the widgets. The settings, project, users and dialogs are
// members because the model is built over them, so they are declared before it and outlive it.
class FaciaForm : public ::testing::Test
{
protected:
    FaciaForm()
        : Settings(ZMB, Panels.Folder.DataPath() + QStringLiteral("/Settings.ini")),
          Project(Panels.Folder.Files(), Settings, Panels.Prompt),
          Users(Panels.Folder.Files(), Panels.Prompt),
          Dialogs(THelpAddress(Panels.Folder.Files(), qelttest::HelpDir()))
    {
        Model = std::make_unique<TMainWindowModel>(TMainWindowEnvironment{.Channel = ZMB,
                                                                          .Files = Panels.Folder.Files(),
                                                                          .Settings = Settings,
                                                                          .Project = Project,
                                                                          .Users = Users,
                                                                          .Dialogs = Dialogs,
                                                                          .Prompt = Panels.Prompt,
                                                                          .MakeSession = false});
        Window = std::make_unique<TFormQELT>(*Model);
        Window->resize(1024, 700);
        Window->show();
    }
    ~FaciaForm() override
    {
        // The window goes first because it was built over the model. Without these resets Panel,
        // declared last, would be destroyed first, while the window that was given its raw pointer
        // still stood.
        Window.reset();
        Model.reset();
    }

    // Opens a new panel of aType, puts its node under the root, selects it and shows its facia.
    void Show(TPanelType aType)
    {
        // Panel keeps ownership and the window gets only the raw pointer, so the panel must live
        // as long as its page shows. A failed assertion here leaves Show, not the calling test.
        Panel = Panels.Open(aType);
        ASSERT_TRUE(Panel) << Panels.LastError.toStdString();
        const int code = TProjectTreeModel::PanelNodeCode(aType);
        TProjectNode *node = Model->Tree().Root().Add(EnumName(aType), code, 5);
        TProjectTreeModel::AddConvPanelSubNodes(*node, code, aType);
        Model->Tree().Select(node);
        Window->ShowFaciaPage(Panel.get());
    }
    qelttest::TFormDriver Drv() const { return qelttest::TFormDriver(*Window); }
    // A selected node without a code gives -1, which no expectation here uses. Something must be
    // selected, as the node is dereferenced unchecked.
    int Selected() const { return Model->Tree().Selected()->NodeCode().value_or(-1); }
    // Clicks the tab captioned aCaption of page control aName.
    void ClickTab(const QString &aName, const QString &aCaption)
    {
        // The click goes to the tab bar, at the centre of the matching tab's rectangle, so the
        // change arrives as it would from a user. A caption that matches no tab clicks nothing,
        // and the caller notices only through its own expectation.
        auto &page = Drv().template Find<QTabWidget>(aName);
        for (int i = 0; i < page.count(); ++i)
            if (page.tabText(i) == aCaption)
                QTest::mouseClick(page.tabBar(), Qt::LeftButton, {}, page.tabBar()->tabRect(i).center());
    }

    qelttest::TFaciaPanels Panels;
    TRegIniObj Settings;
    TPropProject Project;
    TUsers Users;
    TFormLogonDialogs Dialogs;
    std::unique_ptr<TMainWindowModel> Model;
    std::unique_ptr<TFormQELT> Window;
    std::unique_ptr<TPanelBase> Panel;
};

TEST_F(FaciaForm, OnlyThePageOfThePanelShowsAndHideFaciaPagesHidesIt)
{
    Show(PLMB);
    EXPECT_TRUE(Drv().Visible("pcPLMB"));
    // The other conventional pages are not even built: a page is made when a panel of its kind
    // first shows.
    for (const char *other : {"pcKROA", "pcKROB", "pcKROC", "pcPLMA", "pcPLMC"})
        EXPECT_EQ(Window->findChild<QWidget *>(QLatin1String(other)), nullptr) << other;
    EXPECT_FALSE(Drv().Visible("pcKAV"));
    Model->OnHideFaciaPages(); // as closing the project view does
    EXPECT_FALSE(Drv().Visible("pcPLMB"));
    // The tables reach the controls of the page that serves a type.
    EXPECT_EQ(Window->FaciaPages().TableEntry(TFaciaTable::LEDWaterFlow, QNTB)->objectName(), "ledPLMBWaterFlow");
    // A type whose facia lacks the control gives a null entry, so users of the table must test for
    // it.
    EXPECT_EQ(Window->FaciaPages().TableEntry(TFaciaTable::LEDWaterFlow, KROB), nullptr);
    EXPECT_EQ(Window->FaciaPages().PageTable(TFaciaPageTable::IDCs, TFacia::KROC).size(), 10);
}

TEST_F(FaciaForm, ClicksOnTheFaciaSelectTheirNodes)
{
    Show(KROB);
    Drv().Click("pnlKROBIDC3");
    // The code is made of the panel's 4, the zone group's 2 and the zone counted from 0: IDC 3
    // gives 420 + 2 = 422. The NAC and account codes count from 1, so NAC 2 gives 432 and account
    // 2 gives 4422.
    EXPECT_EQ(Selected(), 422);
    Drv().Click("lblKROBIDC5"); // the zone's number label is part of its panel
    EXPECT_EQ(Selected(), 424);
    Drv().Click("pnlKROBNAC2");
    EXPECT_EQ(Selected(), 432);
    Drv().Click("pnlKROBContact", QPoint(3, 3));
    EXPECT_EQ(Selected(), 40);
    // A point on the LED panel itself selects the panel's own node, code 4.
    Drv().Click("pnlKROBLEDs", QPoint(150, 250));
    EXPECT_EQ(Selected(), 4);

    ClickTab("pcKROB", "Dialer");
    EXPECT_EQ(Selected(), 44);
    ClickTab("pcKROBDialer", "Accounts");
    EXPECT_EQ(Selected(), 442);
    Drv().Click("imgKROBAccount1");
    // Sent through QTest directly to hold Ctrl during the click. The selected node is then the
    // second account, while the first stays in the multiple selection.
    QTest::mouseClick(&Drv().template Find<QWidget>("imgKROBAccount2"), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(Selected(), 4422);
    EXPECT_EQ(Model->Tree().MultiSelected().size(), 2u);
    ClickTab("pcKROBDialer", "Configuration");
    Drv().Click("imgKROBDialerAdvanceConfiguration");
    EXPECT_EQ(Selected(), 4412);
}

TEST_F(FaciaForm, DialerListsRenderTheirRowsAndTheRestoreTabFollowsTheDialerModel)
{
    Show(KROA);
    ClickTab("pcKROA", "Dialer");
    ClickTab("pcKROADialer", "System");
    auto &system = Drv().template Find<QListWidget>("lbKROAEventsSystem");
    ASSERT_GT(system.count(), 0);
    EXPECT_EQ(system.item(0)->text(), "AC Failure");
    auto &dialer = Drv().template Find<QTabWidget>("pcKROADialer");
    // The enum's value serves as the tab index, so its order must match the order of the tabs.
    EXPECT_TRUE(dialer.isTabVisible(int(TDialerTab::Restore)));
    // The Dialer_Model hook refills the lists.
    Model->Interlocks().Install(*Panel);
    TPropBase *panel = static_cast<TConvPanel *>(Panel.get())->PropPanel();
    panel->SetPropValue(u"Dialer_Model", QStringLiteral("PLMDACT"));
    EXPECT_FALSE(dialer.isTabVisible(int(TDialerTab::Restore)));
    EXPECT_EQ(system.count(), static_cast<TConvPanel *>(Panel.get())->PropPLMSystemEvents().size());
    panel->SetPropValue(u"Dialer_Model", QStringLiteral("KRODACT"));
    EXPECT_TRUE(dialer.isTabVisible(int(TDialerTab::Restore)));
}

TEST_F(FaciaForm, APageDragsInsideTheClientAreaAndStopsAtItsEdge)
{
    Show(KROC);
    QWidget &page = Drv().template Find<QWidget>("pcKROC");
    QWidget &handle = Drv().template Find<QWidget>("pnlKROCZones");
    page.move(40, 40);
    const QPoint start(4, 4);
    QTest::mousePress(&handle, Qt::LeftButton, {}, start);
    // Positions are relative to the handle, which moves with the page. The first move adds (10, 5)
    // to (40, 40) and gives (50, 45); the next would put x at 50 - 100 = -50, so it is held at 0.
    QTest::mouseMove(&handle, start + QPoint(10, 5));
    EXPECT_EQ(page.pos(), QPoint(50, 45));
    EXPECT_TRUE(Window->FaciaPages().Dragging());
    QTest::mouseMove(&handle, start + QPoint(-100, 5));
    EXPECT_EQ(page.pos().x(), 0) << "pinned at the left edge";
    EXPECT_FALSE(Window->FaciaPages().Dragging()) << "the correction ends the drag";
    // The button is still down, yet the page stays: after a correction a new press is needed to
    // drag again.
    QTest::mouseMove(&handle, start + QPoint(50, 50));
    EXPECT_EQ(page.pos().x(), 0);
    QTest::mouseRelease(&handle, Qt::LeftButton);
}

TEST_F(FaciaForm, LCDLinesShowTheBannerAndAClickPutsTheBannerInTheInspector)
{
    Show(KROB);
    // Set after the page is shown, so the label has to follow the property without another Show.
    Panel->GetPropBanner()->SetPropValue(u"Line_1", QStringLiteral("NORTH QUAY"));
    EXPECT_EQ(Drv().Text("fcLabelKROBLine1"), "NORTH QUAY");
    QString bound;
    Model->Facia().OnBindInspector = [&](const QString &aControl) { bound = aControl; };
    int recorded = 0;
    QString label;
    Drv().Click("fcLabelKROBLine2");
    EXPECT_FALSE(bound.isEmpty()) << "without recording the banner goes to the inspector";
    // Returning true says the recorder took the click, so the banner is not bound to the
    // inspector. The line number passed is 2, from the label ending in Line2.
    Model->Wiring().RecordLCD = [&](int aLine, const QString &aLabel) {
        recorded = aLine;
        label = aLabel;
        return true;
    };
    // Emptied so that the last expectation speaks only of the click made while recording.
    bound.clear();
    Drv().Click("fcLabelKROBLine2");
    EXPECT_EQ(recorded, 2);
    EXPECT_EQ(label, "fcLabelKROBLine2") << "the clicked label's own name";
    EXPECT_TRUE(bound.isEmpty());
}

TEST_F(FaciaForm, ModemLightTurnsThroughItsPictures)
{
    Show(KROA);
    auto &modem = Drv().template Find<QLabel>("imgModem");
    ASSERT_TRUE(modem.isVisible()) << "conventional edition";
    // Kept as an image because the pictures are compared by their pixels.
    const QImage before = modem.pixmap().toImage();
    Drv().FireTimer("TimerModemLight");
    EXPECT_NE(modem.pixmap().toImage(), before);
    // One tick leaves the count at 2, one ahead of picture 1, which the first step shows.
    EXPECT_EQ(Model->Facia().ImageCnt(), 2);
}

} // namespace
