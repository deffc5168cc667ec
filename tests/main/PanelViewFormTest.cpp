// The main window's share of showing a panel, driven by clicks on its tree: the status bar names
// the panel on show, the addressable facia page appears with an addressable panel and goes with the
// project node, and the please-wait box is gone once the panel is open.
#include "PanelOpeningFixture.h"

#include "editors/forms/EventNotificationForm.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/HelpAddress.h"
#include "foundation/forms/WebHelpForm.h"
#include "main/forms/EventNotificationBinding.h"
#include "facia/forms/FaciaPages.h"
#include "main/forms/PanelViewBinding.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"
#include "reports/forms/WaitingForm.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QLayout>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

using qelttest::PanelOpeningTest;

// Clicks an addressable panel, a conventional one and the project node in turn, so each check also
// shows what the step before left behind.
TEST_F(PanelOpeningTest, ClickingTheTreeShowsThePanelInTheWindow)
{
    AddPanel("Lobby", WXLB);
    AddPanel("Office", KROA);
    // A local object, so the form is gone before TearDown frees the model it was built on.
    TFormQELT window(*Window);
    BindPanelView(window, *View);
    QStringList waiting;
    // Copied after BindPanelView so that it holds the window's own hook. The fixture sets none for
    // the waiting box.
    auto showWaiting = View->Hooks().ShowWaiting;
    // Notes the title and then passes the call on, so the real box still appears and its
    // disappearance can be checked.
    View->Hooks().ShowWaiting = [&](const QString &aTitle) {
        waiting << aTitle;
        showWaiting(aTitle);
    };
    Window->ShowProjectView();
    Build();
    // Build changes only the model's tree. The form has to take it over before ItemOf can find an
    // item to click.
    window.RefreshTree();
    window.show();
    // isVisible is true only when the parents are shown as well, so the window must be up before a
    // page is checked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *tree = window.findChild<QTreeWidget *>("fcTVProject");
    auto *kav = window.findChild<QTabWidget *>("pcKAV");
    // The item is looked up anew on each click. A failed ASSERT_ inside the lambda leaves only the
    // lambda, not the test.
    const auto click = [&](const QString &aText) {
        QTreeWidgetItem *item = window.ItemOf(Node(aText));
        ASSERT_NE(item, nullptr);
        // Scrolling comes first because visualItemRect gives viewport coordinates, and an item
        // scrolled out of sight would put the click outside the viewport.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    };

    click("Lobby");
    EXPECT_EQ(window.statusBar()->currentMessage(), " PANEL:  Lobby");
    EXPECT_TRUE(kav->isVisible());
    EXPECT_EQ(waiting, QStringList{"Loading panel data. . ."});
    // Either outcome counts as gone: no box left under the window, or one that is hidden. The
    // first half also keeps a null findChild from being dereferenced.
    EXPECT_TRUE(window.findChildren<TFormWaiting *>().isEmpty()
                || !window.findChild<TFormWaiting *>()->isVisible());

    click("Office");
    EXPECT_EQ(window.statusBar()->currentMessage(), " PANEL:  Office");
    EXPECT_FALSE(kav->isVisible());
    // The single entry is the one from "Lobby", so the count must not grow.
    EXPECT_EQ(waiting.size(), 1) << "a conventional panel opens without the box";
    click("Sim");
    EXPECT_EQ(Window->Panel(), nullptr) << "the project node saves and frees the panel";
}

// The window as the program makes it: the inspector docked under the tree and the panel view over
// its presenter. Building the tree opens no panel; a click on a panel shows it in the inspector.
TEST_F(PanelOpeningTest, TheProgramsWindowOpensTheClickedPanelOnly)
{
    AddPanel("Lobby", WXLB);
    AddPanel("Office", KROA);
    TFormQELT window(*Window);
    const THelpAddress help(Files(), THelpAddress::ProgramHelpRoot(QCoreApplication::applicationDirPath()));
    // The dock is the parent and owns the inspector, which is why nothing deletes it here.
    auto *inspector = new TFormObjectInspector(help, Prompt, TInspectorServices{}, window.InspectorDock());
    window.InspectorDock()->layout()->addWidget(inspector);
    // Hidden at the start, so that its being visible later proves that the click showed it. The
    // dock itself is shown, since a child of a hidden parent never counts as visible.
    inspector->hide();
    window.InspectorDock()->show();
    // Assigning straight away would construct the new view while the old one still existed, both
    // over the same window model. The fixture's Opening, Selection and Migration belong to the old
    // view and are not used from here on.
    View.reset();
    TPanelDeps deps{
        Files(), Prompt, Status, Reports, [] { return QStringLiteral("Sim"); }, [] { return FixedNow(); }};
    // The view is given the presenter inside the docked form, not the fixture's own Inspector, so
    // what the view sets is what the form holds.
    View = std::make_unique<TPanelView>(TPanelOpeningEnvironment{.Window = *Window,
                                                                 .Project = Project,
                                                                 .Files = Files(),
                                                                 .Deps = deps,
                                                                 .Prompt = Prompt,
                                                                 .Templates = Templates,
                                                                 .Channel = KAV_NRV,
                                                                 .Notice = &Notice,
                                                                 .Devices = &World.Catalogue(),
                                                                 .Inspector = &inspector->Model()});
    BindPanelView(window, *View, inspector);
    Window->ShowProjectView();
    const std::string before = Fingerprint();
    // Called directly because the fixture's Build takes the selection handler off, and the next
    // check would then prove nothing about the tree.
    Window->BuildProjectTree(QStringLiteral("Sim")); // the selections attached, as in the program
    EXPECT_EQ(Window->Panel(), nullptr) << "building the tree opens no panel";
    EXPECT_EQ(Fingerprint(), before);
    ASSERT_NE(Window->OnTreeSelection, nullptr) << "the tree's selection is attached again";
    window.RefreshTree();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *tree = window.findChild<QTreeWidget *>("fcTVProject");
    const auto click = [&](const QString &aText) {
        QTreeWidgetItem *item = window.ItemOf(Node(aText));
        ASSERT_NE(item, nullptr);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    };

    click("Lobby");
    // The cast gives null for a conventional panel, so it also checks that the addressable family
    // was opened.
    auto *panel = dynamic_cast<TKAVPanel *>(Window->Panel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(View->Opening().PanelName(), "Lobby");
    EXPECT_EQ(inspector->Model().Prop(), panel->GetPropPanel());
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_EQ(Window->Facia().Panel(), panel) << "the facia shows the clicked panel";
    EXPECT_TRUE(Window->Facia().PagesVisible());
    EXPECT_EQ(Window->Interlocks().Panel(), panel);

    // The click replaces the panel that the pointer above refers to, so from here on
    // Window->Panel() is read again. Facia and interlocks must both have moved to the new one.
    click("Office");
    ASSERT_NE(Window->Panel(), nullptr);
    EXPECT_EQ(Window->Facia().Panel(), Window->Panel());
    EXPECT_EQ(Window->Facia().Facia(), TFacia::KROA);
    EXPECT_TRUE(Window->Facia().PageVisible(TFacia::KROA));
    EXPECT_EQ(Window->Interlocks().Panel(), Window->Panel());
    // The project node frees the panel, so the facia must have let go of its pointer too.
    click("Sim");
    EXPECT_EQ(Window->Facia().Panel(), nullptr);
    EXPECT_EQ(Window->Panel(), nullptr);
}

// The system events of the facia's "Events" page: a picked event shows its notification rows in
// the window docked at the bottom left of the client area; another page hides it.
TEST_F(PanelOpeningTest, APickedSystemEventShowsItsNotifications)
{
    AddPanel("Lobby", WXLB);
    TFormQELT window(*Window);
    const THelpAddress help(Files(), THelpAddress::ProgramHelpRoot(QCoreApplication::applicationDirPath()));
    auto *inspector = new TFormObjectInspector(help, Prompt, TInspectorServices{}, window.InspectorDock());
    window.InspectorDock()->layout()->addWidget(inspector);
    // Replaced before anything is bound, because both bindings below are given the view and must
    // get the new one.
    View.reset();
    TPanelDeps deps{
        Files(), Prompt, Status, Reports, [] { return QStringLiteral("Sim"); }, [] { return FixedNow(); }};
    View = std::make_unique<TPanelView>(TPanelOpeningEnvironment{.Window = *Window,
                                                                 .Project = Project,
                                                                 .Files = Files(),
                                                                 .Deps = deps,
                                                                 .Prompt = Prompt,
                                                                 .Templates = Templates,
                                                                 .Channel = KAV_NRV,
                                                                 .Notice = &Notice,
                                                                 .Devices = &World.Catalogue(),
                                                                 .Inspector = &inspector->Model()});
    BindPanelView(window, *View, inspector);
    // Needs the new view and the help viewer of the docked inspector, so it comes after both are
    // made.
    TFormEventNotification *events =
        BindEventNotificationWindow(window, *View, inspector->HelpWindow().Viewer(), Prompt);
    Window->ShowProjectView();
    Window->BuildProjectTree(QStringLiteral("Sim"));
    window.RefreshTree();
    // A set size keeps the geometry checked below from depending on the form's default size.
    window.resize(1000, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Checked before the pick, so that the later visible state can only come from what follows.
    EXPECT_FALSE(events->isVisible());

    // Selecting a node below the panel opens the panel as well, so no click on "Lobby" itself is
    // needed first.
    Select(Sub("Lobby", 96));
    auto *panel = dynamic_cast<TKAVPanel *>(Window->Panel());
    ASSERT_NE(panel, nullptr);
    auto *list = window.findChild<QListWidget *>("lbKAVEvents");
    ASSERT_NE(list, nullptr);
    // The test picks item 1, the second row, so there must be at least two.
    ASSERT_GT(list->count(), 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    const QRect row = list->visualItemRect(list->item(1));
    // The rectangle is in viewport coordinates, so the click has to go to the viewport and not to
    // the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());

    auto *event = dynamic_cast<TPropKAVNotifications *>(inspector->Model().Prop());
    ASSERT_NE(event, nullptr) << "the picked event is in the inspector";
    EXPECT_TRUE(events->isVisible());
    EXPECT_EQ(events->parentWidget(), window.ClientArea());
    EXPECT_EQ(events->geometry().left(), 0);
    // QRect::bottom is top plus height minus 1, so a window flush with the lower edge of an area
    // 600 high has its bottom at 599.
    EXPECT_EQ(events->geometry().bottom(), window.ClientArea()->height() - 1);
    EXPECT_EQ(events->Model().HelpPrefix, "System_Event");
    // The model has one row more than the event has notifications: three notifications make four
    // rows.
    EXPECT_EQ(events->Model().RowCount(), event->Event_Notification_Count() + 1);

    Select(Sub("Lobby", 97)); // the printer page
    EXPECT_FALSE(events->isVisible());

    // The clock writes the date and time into the brand picture on show.
    window.FaciaPages().ClockTick();
    // The tick is called by hand, so the test waits for no timer. Collecting every non-empty label
    // shows whether a picture other than the one on show was written.
    QStringList clocks;
    for (QLabel *label : window.findChildren<QLabel *>())
        if (label->objectName().endsWith("DateTime") && !label->text().isEmpty())
            clocks << label->text();
    // Has to stop the test on a wrong count, because the next check reads the first entry.
    ASSERT_EQ(clocks.size(), 1);
    // Accepts a time, exactly 15 or 3 spaces, and a date, with nothing around them, such as
    // 09:00:00, three spaces, 01/05/2026. Only the shape is checked, not the value.
    EXPECT_TRUE(QRegularExpression(R"(^\d\d:\d\d:\d\d( {15}| {3})\d\d/\d\d/\d{4}$)").match(clocks[0]).hasMatch())
        << clocks[0].toStdString();

    // The parts of the addressable facia select the nodes they stand for.
    Select(Sub("Lobby", 94)); // the CMS page
    const struct
    {
        const char *Part;
        int Code;
    } parts[] = {{"imgKAVCMSOHReceiver3", 9453}, {"imgKAVCMSIPDialer2", 9422}, {"imgKAVAccount1", 943}};
    // The parts are clicked one after another without going back to code 94, so each click starts
    // from the node the one before selected.
    for (const auto &p : parts) {
        auto *picture = window.findChild<QWidget *>(QString::fromLatin1(p.Part));
        ASSERT_NE(picture, nullptr) << p.Part;
        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
        // A null selection has to end the test here, since the next line reads the node's code.
        ASSERT_NE(Window->Tree().Selected(), nullptr) << p.Part;
        EXPECT_EQ(Window->Tree().Selected()->NodeCode(), p.Code) << p.Part;
    }
}

} // namespace
