// The facia as a technician meets it on a small and on a large screen: the Events tab opens with
// the chosen event's notification grid under the list, every control of every facia page (the
// addressable editions' tabs, the six conventional pages with their dialer tabs) can be brought into
// view in an 800 x 600 window, and in a 1400 x 950 window nothing is cut and the page takes the room
// under it.
#include "ProgramFixture.h"

#include "editors/forms/EventNotificationForm.h"
#include "facia/FaciaModel.h"
#include "foundation/forms/ALed.h"
#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"
#include "panels/PanelBase.h"
#include "property_model/PropertyKAVNotification.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace qeltprogram {
namespace {

// A control of a facia page a technician must be able to see: a caption, a picture, a lamp, a
// button, a check box, a list, a group, an inner tab strip. The parts of a list or a tab strip
// (their scroll bars and arrows) are the list's and the strip's own.
bool IsFaciaControl(QWidget &aWidget)
{
    for (QWidget *up = aWidget.parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<QAbstractItemView *>(up) || qobject_cast<QTabBar *>(up))
            return false;
    return qobject_cast<QLabel *>(&aWidget) || qobject_cast<QAbstractButton *>(&aWidget)
           || qobject_cast<QAbstractItemView *>(&aWidget) || qobject_cast<QGroupBox *>(&aWidget)
           || qobject_cast<QTabBar *>(&aWidget) || dynamic_cast<ThhALed *>(&aWidget);
}

// Whether aControl can be seen in the main window: inside each widget that holds it, up to the
// window. A scroll area on the way is scrolled to it (aScroll; otherwise it stays as it is), and
// then the control must lie inside its view, or fill the view where it is larger than the view.
bool InView(QWidget &aControl, QWidget &aWindow, bool aScroll)
{
    QRect rect(QPoint(0, 0), aControl.size());
    QWidget *child = &aControl;
    for (QWidget *holder = aControl.parentWidget(); holder; child = holder, holder = holder->parentWidget()) {
        rect.translate(child->pos());
        auto *area = qobject_cast<QScrollArea *>(holder->parentWidget());
        if (area && holder == area->viewport()) {
            if (aScroll)
                area->ensureWidgetVisible(&aControl, 0, 0);
            rect = QRect(aControl.mapTo(holder, QPoint(0, 0)), aControl.size());
            const QRect view = holder->rect();
            // Along each side: inside the view, or, where the control is longer than the view, over
            // all of it.
            const auto shown = [](int aStart, int aEnd, int aViewStart, int aViewEnd) {
                return aEnd - aStart <= aViewEnd - aViewStart ? aStart >= aViewStart && aEnd <= aViewEnd
                                                              : aStart <= aViewStart && aEnd >= aViewEnd;
            };
            if (!shown(rect.left(), rect.right(), view.left(), view.right())
                || !shown(rect.top(), rect.bottom(), view.top(), view.bottom()))
                return false;
            rect = rect.intersected(view);
        } else if (!holder->rect().contains(rect)) {
            return false;
        }
        if (holder == &aWindow)
            return true;
    }
    return false;
}

// The controls of the page on show that cannot be seen (scrolled to where the page scrolls, when
// aScroll), each named by its object name, or its class and text.
QStringList OutOfView(QWidget &aPage, QWidget &aWindow, bool aScroll)
{
    QStringList out;
    for (QWidget *w : aPage.findChildren<QWidget *>()) {
        if (!w->isVisible() || !IsFaciaControl(*w) || InView(*w, aWindow, aScroll))
            continue;
        QString name = w->objectName();
        if (name.isEmpty()) {
            name = QString::fromLatin1(w->metaObject()->className());
            if (auto *label = qobject_cast<QLabel *>(w))
                name += QStringLiteral(" \"%1\"").arg(label->text());
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                name += QStringLiteral(" \"%1\"").arg(button->text());
        }
        out << name;
    }
    return out;
}

class FaciaLayoutTest : public ProgramTest
{
protected:
    QTabWidget *Facia(const QString &aName) const { return Window().findChild<QTabWidget *>(aName); }

    // The main window at aSize, its client area settled.
    void WindowSize(const QSize &aSize)
    {
        Window().showNormal();
        Window().resize(aSize);
        ASSERT_TRUE(Settle()); // the resize and the layouts it asks for handled
    }

    // Each tab of aPages (and of the page control inside a tab) made the current one as a click
    // on it makes it, and aCheck run over it.
    void EachTab(QTabWidget &aPages, const std::function<void(QWidget &aTab, const QString &aCaption)> &aCheck)
    {
        for (int i = 0; i < aPages.count(); ++i) {
            if (!aPages.isTabVisible(i))
                continue;
            QTest::mouseClick(aPages.tabBar(), Qt::LeftButton, {}, aPages.tabBar()->tabRect(i).center());
            if (aPages.currentIndex() != i)
                aPages.setCurrentIndex(i); // a tab out of the strip's view
            QWidget *tab = aPages.widget(i);
            ASSERT_TRUE(WaitUntil([tab] { return tab->isVisible(); }));
            ASSERT_TRUE(Settle());
            aCheck(*tab, aPages.tabText(i));
            for (QTabWidget *inner : tab->findChildren<QTabWidget *>())
                EachTab(*inner, [&](QWidget &aInner, const QString &aInnerCaption) {
                    aCheck(aInner, aPages.tabText(i) + QStringLiteral(" > ") + aInnerCaption);
                });
        }
    }

    // At 800 x 600 every control of every tab of aPages can be scrolled into the window's view;
    // at 1400 x 950 every one is in view as it is, and the page reaches down to the client area's
    // foot unless the event-notification window lies there.
    void CheckSizes(const QString &aPages, const QString &aWhat)
    {
        QTabWidget *pages = Facia(aPages);
        ASSERT_NE(pages, nullptr) << aPages.toStdString();
        WindowSize(QSize(800, 600));
        EachTab(*pages, [&](QWidget &aTab, const QString &aCaption) {
            const QStringList out = OutOfView(aTab, Window(), true);
            EXPECT_TRUE(out.isEmpty()) << aWhat.toStdString() << ", tab " << aCaption.toStdString()
                                       << ", at 800 x 600 out of reach: "
                                       << out.join(QStringLiteral(", ")).toStdString();
        });
        WindowSize(QSize(1400, 950));
        QWidget *grid = Window().findChild<QWidget *>(QStringLiteral("FormEventNotification"));
        EachTab(*pages, [&](QWidget &aTab, const QString &aCaption) {
            const QStringList out = OutOfView(aTab, Window(), false);
            EXPECT_TRUE(out.isEmpty()) << aWhat.toStdString() << ", tab " << aCaption.toStdString()
                                       << ", at 1400 x 950 cut: " << out.join(QStringLiteral(", ")).toStdString();
            if (!grid || !grid->isVisible()) {
                EXPECT_GE(pages->geometry().bottom(), Window().ClientArea()->height() - 8)
                    << aWhat.toStdString() << ", tab " << aCaption.toStdString() << ": room left under the page";
            }
        });
    }
};

// The Events node, and the Events tab as a click on it shows it: the list's first event is chosen,
// shown alone in the inspector, and its notifications are in the grid at once, with no click on the
// list.
TEST_F(FaciaLayoutTest, TheEventsTabShowsTheChosenEventsNotificationsFromItsFirstShow)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    const QString panel = AddPanel({"Alpha"}, "QYXF");
    auto *grid = Window().findChild<TFormEventNotification *>(QStringLiteral("FormEventNotification"));
    auto *list = Window().findChild<QListWidget *>(QStringLiteral("lbKAVEvents"));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(list, nullptr);
    const auto showsTheChosenEvent = [&](const char *aHow) {
        ASSERT_TRUE(WaitUntil([list] { return list->isVisible() && list->count() > 1; })) << aHow;
        EXPECT_TRUE(WaitUntil([grid] { return grid->isVisible(); })) << aHow << ": no notification grid";
        EXPECT_EQ(list->currentRow(), 0) << aHow;
        const TFaciaList &rows = Model().Facia().KAVEventList();
        ASSERT_FALSE(rows.Objects.isEmpty()) << aHow;
        auto *event = dynamic_cast<TPropKAVNotifications *>(rows.Objects.first());
        ASSERT_NE(event, nullptr) << aHow;
        EXPECT_EQ(Inspected(), QList<TPropBase *>{event})
            << aHow << ": the inspector shows the chosen event alone";
        EXPECT_EQ(grid->Model().RowCount(), event->Event_Notification_Count() + 1) << aHow;
        EXPECT_EQ(grid->Model().HelpPrefix, "System_Event") << aHow;
    };
    ClickNode({"Alpha", panel, "Events"});
    showsTheChosenEvent("the Events node");
    EXPECT_EQ(Window().focusWidget(), list) << "the list has the keys";

    // The next row taken with the keys is shown as a click shows it.
    QTest::keyClick(list, Qt::Key_Down);
    const TFaciaList &rows = Model().Facia().KAVEventList();
    auto *second = dynamic_cast<TPropKAVNotifications *>(rows.Objects.value(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Inspected(), QList<TPropBase *>{second});
    EXPECT_EQ(grid->Model().RowCount(), second->Event_Notification_Count() + 1);

    QTabWidget *facia = Facia(QStringLiteral("pcKAV"));
    ASSERT_NE(facia, nullptr);
    const auto clickTab = [facia](const char *aName) {
        const int tab = facia->indexOf(facia->findChild<QWidget *>(QString::fromLatin1(aName)));
        QTest::mouseClick(facia->tabBar(), Qt::LeftButton, {}, facia->tabBar()->tabRect(tab).center());
    };
    // Two rows picked, then another tab and the Events tab again: the list is filled again, and its
    // first row alone is chosen once more.
    const auto clickRow = [list](int aRow, Qt::KeyboardModifiers aKeys) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, aKeys,
                          list->visualItemRect(list->item(aRow)).center());
    };
    clickRow(2, Qt::NoModifier);
    clickRow(3, Qt::ControlModifier);
    ASSERT_EQ(Inspected().size(), 2);
    clickTab("tsKAVPrinter");
    EXPECT_TRUE(WaitUntil([grid] { return !grid->isVisible(); })) << "the grid left with the Events tab";
    clickTab("tsKAVEvents");
    showsTheChosenEvent("the Events tab");
    EXPECT_EQ(list->selectedItems().size(), 1);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The addressable facia of each edition: the brand front with its twelve or sixteen lamps, the
// NACs, CMS, Communication, Events (with its grid), Printer/VQB, Annunciators and Devices tabs.
TEST_F(FaciaLayoutTest, EveryAddressableFaciaControlIsInReachAtASmallSizeAndInViewAtALargeOne)
{
    const std::pair<const char *, const char *> editions[] = {{"QYX-TOLC", "QYXF"},
                                                              {"WXL-TOLC", "WXLC"},
                                                              {"PVN-TOLC", "PVNC"},
                                                              {"ZFR-TOLC", "ZFRB"}};
    bool first = true;
    for (const auto &[edition, model] : editions) {
        Edition(QString::fromLatin1(edition));
        if (first) {
            ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
        } else {
            ASSERT_NO_FATAL_FAILURE(StartAs());
            ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
        }
        first = false;
        const QString panel = AddPanel({"Alpha"}, QString::fromLatin1(model));
        ClickNode({"Alpha", panel, "Events"}); // the grid on show with the Events tab
        CheckSizes(QStringLiteral("pcKAV"), QString::fromLatin1(edition));
        ASSERT_NO_FATAL_FAILURE(Exit());
    }
}

// The six conventional facias (a stored project holds one conventional panel of each model), each page
// with the dialer page's inner tabs.
TEST_F(FaciaLayoutTest, EveryConventionalFaciaControlIsInReachAtASmallSizeAndInViewAtALargeOne)
{
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    ASSERT_NO_FATAL_FAILURE(Exit());
    const std::vector<std::pair<QString, TPanelType>> panels = {{"KROA1", KROA}, {"KROB1", KROB}, {"KROC1", KROC},
                                                                {"PLMA1", PLMA}, {"PLMB1", PLMB}, {"PLMC1", PLMC}};
    ASSERT_NO_FATAL_FAILURE(AddOlderPanels("Alpha", panels));
    ASSERT_NO_FATAL_FAILURE(StartAs());
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    for (const auto &[name, type] : panels) {
        ClickNode({"Alpha", name});
        ASSERT_TRUE(WaitUntil([&, type = type] {
            return Model().Panel() && Model().Panel()->Panel_Type() == type;
        })) << name.toStdString();
        CheckSizes(QStringLiteral("pc") + name.chopped(1), name);
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
