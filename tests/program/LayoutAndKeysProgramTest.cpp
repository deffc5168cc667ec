// The main window's layout and the keys a technician uses in the logon and the windows it opens: the
// Events tab's notification grid under a facia that follows the window, the tree drawn whole while a
// menu stands, the logon's Tab order,
// Return on the security page and in the template dialog, and a dotted address typed into the IP
// editor.
#include "ProgramFixture.h"

#include "editors/forms/ObjectInspectorForm.h"
#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"
#include "property_model/PropertyKAVIP.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace qeltprogram {
namespace {

// The widgets Tab reaches from aStart, in order, by the name of each.
QStringList TabOrder(QWidget &aStart, int aSteps)
{
    aStart.setFocus(Qt::OtherFocusReason);
    QStringList names;
    for (int i = 0; i < aSteps && QApplication::focusWidget(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        names << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    return names;
}

// A system event chosen on the Events tab: its notification grid lies under the facia, as wide as
// it, with no room between them; the facia fills the client area as the window grows and, in a
// small window, scrolls its tabs.
TEST_F(ProgramTest, TheEventsGridLiesUnderAFaciaThatFollowsTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"}, "QYXF");
    ClickNode({"Alpha", panel, "Events"});
    auto *events = Window().findChild<QListWidget *>("lbKAVEvents");
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(WaitUntil([events] { return events->isVisible() && events->count() > 0; }));
    QTest::mouseClick(events->viewport(), Qt::LeftButton, Qt::NoModifier,
                      events->visualItemRect(events->item(0)).center());
    QWidget *grid = Window().findChild<QWidget *>("FormEventNotification");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(WaitUntil([grid] { return grid->isVisible(); }));
    auto *facia = Window().findChild<QTabWidget *>("pcKAV");
    ASSERT_NE(facia, nullptr);
    const auto underTheFacia = [&] {
        // The window follows the facia's fitting from the event loop.
        EXPECT_TRUE(Settle());
        const int gap = grid->y() - facia->geometry().bottom() - 1;
        EXPECT_GE(gap, 0) << "the grid lies over the facia";
        EXPECT_LE(gap, 8) << "room between the facia and the grid";
        EXPECT_EQ(grid->x(), facia->x());
        EXPECT_EQ(grid->width(), facia->width());
    };
    underTheFacia();

    QWidget *client = Window().ClientArea();
    Window().showNormal();
    Window().resize(1280, 1024);
    ASSERT_TRUE(WaitUntil([client] { return client->width() > 800; }));
    EXPECT_GE(facia->geometry().right(), client->width() - 8) << "the facia fills the client area's width";
    EXPECT_GT(facia->height(), 330) << "and its height above the grid";
    underTheFacia();

    Window().resize(800, 560);
    ASSERT_TRUE(WaitUntil([client] { return client->width() < 500; }));
    EXPECT_LE(facia->geometry().right(), client->width()) << "the facia stays inside the client area";
    const QList<QToolButton *> arrows = facia->tabBar()->findChildren<QToolButton *>();
    EXPECT_TRUE(std::any_of(arrows.begin(), arrows.end(), [](QToolButton *b) { return b->isVisible(); }))
        << "tabs beyond the facia's width are reached by its scroll arrows";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Tab in the logon goes from the fields to "Remember User Name", then to OK and Cancel.
// While a menu of the menu bar, or the tree's pop-up, stands open, the project tree keeps its nodes
// and is drawn as it was before the menu opened (each menu's opening is a command of the window,
// which refreshes the menus' states and the tree's selection).
TEST_F(ProgramTest, TheTreeIsDrawnWholeWhileAMenuStands)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"}, "QYXD");
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", panel, "Contact"}));
    ASSERT_TRUE(Settle());
    auto &tree = Driver().Find<QTreeWidget>(QStringLiteral("fcTVProject"));
    const QImage before = tree.grab().toImage();
    const int nodes = Node({"Alpha", panel})->childCount();
    const auto drawnAsBefore = [&](const QString &aMenu) {
        EXPECT_TRUE(tree.isVisible() && tree.updatesEnabled()) << aMenu.toStdString();
        EXPECT_EQ(Node({"Alpha", panel})->childCount(), nodes) << aMenu.toStdString();
        EXPECT_TRUE(tree.grab().toImage() == before) << aMenu.toStdString() << ": the tree is drawn otherwise";
    };
    int opened = 0;
    for (QAction *item : Window().menuBar()->actions()) {
        QMenu *menu = item->menu();
        if (!menu || !item->isVisible() || !item->isEnabled())
            continue;
        const QString caption = item->text().remove(QLatin1Char('&'));
        Window().menuBar()->setActiveAction(item);
        ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); })) << caption.toStdString();
        ASSERT_TRUE(Settle());
        drawnAsBefore(caption);
        menu->close();
        ASSERT_TRUE(WaitUntil([menu] { return !menu->isVisible(); }));
        ++opened;
    }
    EXPECT_GE(opened, 6);
    auto *popup = Window().findChild<QMenu *>(QStringLiteral("PopupMenuAdd"));
    ASSERT_NE(popup, nullptr);
    const QPoint at = tree.visualItemRect(Node({"Alpha", panel, "Contact"})).center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.viewport(), &menuEvent);
    ASSERT_TRUE(WaitUntil([popup] { return popup->isVisible(); }));
    ASSERT_TRUE(Settle());
    drawnAsBefore(QStringLiteral("the tree's pop-up"));
    popup->close();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

TEST_F(ProgramTest, TheLogonTabsToRememberUserNameBeforeItsButtons)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart());
    ASSERT_NO_FATAL_FAILURE(Exit());
    QStringList order;
    On("FormKAVLogon", [&](QDialog &d) {
        qelttest::TFormDriver form(d);
        d.activateWindow(); // the step may run before the window system made the dialog active
        ASSERT_TRUE(WaitUntil([&d] { return d.isActiveWindow(); }));
        order = TabOrder(form.Find<QLineEdit>("meUserID"), 4);
        form.Type("meUserID", kAdmin);
        form.Type("mePassword", kAdminPassword);
        form.Click("BitBtnOk");
    });
    ASSERT_TRUE(Start());
    EXPECT_EQ(order, (QStringList{"mePassword", "cbRememberUserName", "BitBtnOk", "BitBtnCancel"}));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// "Add Administrator" on the first start: Return in the last security answer presses the OK that
// the five answers enabled.
TEST_F(ProgramTest, ReturnInTheLastSecurityAnswerPressesOK)
{
    On("FormNewUser", [](QDialog &d) {
        qelttest::TFormDriver form(d);
        form.Type("edUserName", kAdmin);
        form.Type("edPassword", kAdminPassword);
        form.Click("BitBtnOk_UD");
        for (int row = 1; row <= 5; ++row) {
            auto &box = form.Find<QComboBox>(QStringLiteral("cbSecurityQuestion%1_SD").arg(row));
            box.setCurrentIndex(row);
            Q_EMIT box.activated(row);
            form.Type(QStringLiteral("edtSecurityAnswer%1_SD").arg(row), QStringLiteral("ans%1").arg(row));
        }
        form.Key("edtSecurityAnswer5_SD", Qt::Key_Return);
        EXPECT_FALSE(d.isVisible()) << "Return left the dialog open";
    });
    bool managed = false;
    On("FormProject", [&managed](QDialog &d) {
        managed = true;
        qelttest::TFormDriver(d).Click("btnClose");
    });
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitUntil([&managed] { return managed; })) << "the start went no further than the dialog";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The template dialog's Return presses its OK: the panel is kept as a template.
TEST_F(ProgramTest, ReturnInTheTemplateDialogPressesOK)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"});
    On("FormPanel", [](QDialog &d) {
        qelttest::TFormDriver form(d);
        form.Type("EditPanelName", "Lobby");
        form.Key("EditPanelName", Qt::Key_Return);
        EXPECT_FALSE(d.isVisible()) << "Return left the dialog open";
    });
    Popup({"Alpha", panel}, {"Save As Template"});
    EXPECT_TRUE(QFile::exists(Data("Template/Lobby.XML")));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A dotted address typed into the IP editor as one text: each full stop (or an octet's third
// digit) goes on to the next octet.
TEST_F(ProgramTest, ADottedAddressTypedIntoTheIPEditorFillsItsFourOctets)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"}, "QYXD");
    ClickNode({"Alpha", panel, "CMS", "IP Accounts", "IP Account1"});
    ASSERT_TRUE(WaitUntil([this] { return Inspector().isVisible() && Inspector().Model().PropCount() > 0; }));
    TFormObjectInspector &inspector = Inspector();
    int row = -1;
    for (int r = 0; r < inspector.Model().PropCount() && row < 0; ++r)
        if (inspector.Model().GetPropName(r) == QLatin1String("IP1"))
            row = r;
    ASSERT_GE(row, 0);
    Window().activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return QApplication::activeWindow() != nullptr; }));
    auto &grid = qelttest::TFormDriver(inspector).Find<QTableWidget>("DrawGridPropValue");
    grid.scrollToItem(grid.item(row, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid.visualItemRect(grid.item(row, 0)).center());
    auto &first = qelttest::TFormDriver(inspector).Find<QLineEdit>("edCoders1");
    ASSERT_TRUE(WaitUntil([&first] { return first.isVisible(); }));
    QTest::mouseClick(&first, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&first] { return QApplication::focusWidget() == &first; }));
    first.selectAll();
    for (const char key : QByteArrayLiteral("172.16.0.25"))
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "edCoders4");
    qelttest::TFormDriver(inspector).Leave("edCoders4");
    auto *kav = dynamic_cast<TKAVPanel *>(Model().Panel());
    ASSERT_NE(kav, nullptr);
    TPropKAVIPAccount &account = *kav->GetPropKAVIPAccounts(1);
    EXPECT_EQ(QStringLiteral("%1.%2.%3.%4")
                  .arg(account.GetIP1())
                  .arg(account.GetIP2())
                  .arg(account.GetIP3())
                  .arg(account.GetIP4()),
              QStringLiteral("172.16.0.25"));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
