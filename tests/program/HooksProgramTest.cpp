// What the running main window serves its parts with, driven as a technician drives it: the "HLB
// Series Sensors" box and the loop map, a refused multi-selection made by Ctrl+clicks on the facia,
// the tool windows a declined read hid coming back, the object inspector floated off the tree's pane
// and docked back, its help pane floated and docked back over it, and that pane docked under the
// tree when the inspector floats. (A refused edit keeping the tree's selection: InspectorProgramTest.)
#include "ProgramFixture.h"

#include "devices/DefaultDevicesComponent.h"
#include "editors/ObjectInspectorModel.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "foundation/Beep.h"
#include "foundation/QELTGlobal.h"
#include "foundation/forms/WebHelpForm.h"
#include "facia/FaciaModel.h"
#include "main/MainWindowModel.h"
#include "main/ProjectTreeModel.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <optional>

namespace qeltprogram {
namespace {

class HooksProgramTest : public ProgramTest
{
protected:
    // A first start with project "Alpha" holding one new addressable panel of aType, its node
    // clicked; the panel's name.
    QString StartWithPanel(const QString &aType = QStringLiteral("QYXF"))
    {
        FirstStart("Alpha");
        const QString panel = AddPanel({"Alpha"}, aType);
        EXPECT_FALSE(panel.isEmpty());
        ClickNode({"Alpha", panel});
        EXPECT_TRUE(WaitUntil([this] { return Inspector().isVisible(); })) << "the inspector shows the panel";
        return panel;
    }
    QTreeWidget &Tree() const { return Driver().Find<QTreeWidget>(QStringLiteral("fcTVProject")); }
    // The floating help window moved to aAt by the window system, as a drag moves it: the move
    // reaches the window as the system reports it.
    static void MoveHelp(TFormWebHelp &aHelp, QPoint aAt)
    {
        if (!aHelp.isWindow() || !aHelp.windowHandle())
            return;
        aHelp.windowHandle()->setPosition(aAt);
        DrainEvents();
    }
    // A left click with Ctrl held on the facia control aName.
    void CtrlClick(const QString &aName)
    {
        QWidget &control = Driver().Find(aName);
        ASSERT_TRUE(control.isVisible()) << aName.toStdString();
        QTest::mouseClick(&control, Qt::LeftButton, Qt::ControlModifier, control.rect().center());
    }
};

// Ticked, "HLB Series Sensors" keeps the loop map closed: the tree's "Map" node and the Devices
// page's Map button open nothing and come back to the panel. Cleared, the map opens.
TEST_F(HooksProgramTest, TheHLBSensorsBoxKeepsTheMapClosed)
{
    const QString panel = StartWithPanel();
    ClickNode({"Alpha", panel, "Devices"});
    auto &box = Driver().Find<QCheckBox>(QStringLiteral("cbKAVHLBsensors"));
    ASSERT_TRUE(WaitUntil([&box] { return box.isVisible(); })) << "the box is on the Devices page";
    EXPECT_EQ(box.text(), "HLB Series Sensors");
    EXPECT_FALSE(box.isChecked());
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box.height() / 2));
    EXPECT_TRUE(box.isChecked());
    EXPECT_TRUE(UseHLBSensors) << "the program's flag follows the box";

    // No FormMap may show: one would fail the case as an unexpected dialog.
    const QStringList panelPath{"Alpha", panel};
    ClickNode({"Alpha", panel, "Devices", "Map"});
    ASSERT_TRUE(WaitUntil([&] { return Tree().currentItem() == Node(panelPath); })) << "back to the panel";
    EXPECT_EQ(Model().Tree().Selected()->Text, panel);
    auto *kav = dynamic_cast<TKAVPanel *>(Model().Panel());
    ASSERT_NE(kav, nullptr);
    EXPECT_EQ(Inspector().Model().Prop(), kav->GetPropPanel());
    ClickNode({"Alpha", panel, "Devices"});
    ASSERT_TRUE(box.isVisible());
    EXPECT_TRUE(box.isChecked()) << "the box shows the flag again with the page";
    Driver().Click("fcBtnDevicesMap");
    ASSERT_TRUE(WaitUntil([&] { return Tree().currentItem() == Node(panelPath); }));
    EXPECT_FALSE(Answers().Ran.contains("FormMap"));

    // Cleared: the map opens.
    ClickNode({"Alpha", panel, "Devices"});
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box.height() / 2));
    EXPECT_FALSE(UseHLBSensors);
    bool opened = false;
    On("FormMap", [&opened](QDialog &d) {
        opened = true;
        d.reject();
    });
    ClickNode({"Alpha", panel, "Devices", "Map"});
    ASSERT_TRUE(WaitUntil([&opened] { return opened; })) << "cleared, the map opens";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Ticking "HLB Series Sensors" loads the device catalogue again from the alternative models table:
// the detectors it offers are the HLB series after the tick and not before, and the usual ones again
// once it is cleared. (The edition's brand offers both series' detectors.)
TEST_F(HooksProgramTest, TheHLBSensorsBoxReloadsTheCatalogue)
{
    Edition("WXL-TOLC");
    const QString panel = StartWithPanel("WXLC");
    ClickNode({"Alpha", panel, "Devices"});
    auto &box = Driver().Find<QCheckBox>(QStringLiteral("cbKAVHLBsensors"));
    ASSERT_TRUE(WaitUntil([&box] { return box.isVisible(); }));
    ASSERT_NE(DefaultDevices, nullptr);
    const auto offered = [] {
        QList<TDefaultDeviceEntry> detectors;
        DefaultDevices->GetAllDetectors(detectors);
        QStringList names;
        for (const TDefaultDeviceEntry &d : detectors)
            names << d.Text;
        return names;
    };
    const QStringList hlb{"VH11", "VH12", "VH13", "VH18"};
    const QStringList usual{"VQ11", "VQ12", "VQ13", "VQ18"};
    const auto expectSeries = [&](const QStringList &aIn, const QStringList &aOut, const char *aWhen) {
        const QStringList names = offered();
        for (const QString &name : aIn)
            EXPECT_TRUE(names.contains(name))
                << aWhen << ": " << name.toStdString() << " in " << names.join(',').toStdString();
        for (const QString &name : aOut)
            EXPECT_FALSE(names.contains(name))
                << aWhen << ": " << name.toStdString() << " in " << names.join(',').toStdString();
    };
    expectSeries(usual, hlb, "before the tick");
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box.height() / 2));
    ASSERT_TRUE(box.isChecked());
    expectSeries(hlb, usual, "ticked");
    QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box.height() / 2));
    ASSERT_FALSE(box.isChecked());
    expectSeries(usual, hlb, "cleared");
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Ctrl+clicks on the NACs of the facia gather them in the inspector; one on a NAC already shown is
// refused: every tree node unselected and the beep, the inspector keeping what it showed.
TEST_F(HooksProgramTest, ARefusedMultiSelectionUnselectsAndBeeps)
{
    const QString panel = StartWithPanel();
    int beeps = 0;
    // The program's own sink sounds the beep; it is counted on the way.
    TBeepSink sound;
    sound = SetBeepSink([&] {
        ++beeps;
        if (sound)
            sound();
    });
    ClickNode({"Alpha", panel, "NACs"});
    ASSERT_TRUE(WaitUntil([this] { return Driver().Find(QStringLiteral("pnlKAVNAC2")).isVisible(); }));
    ASSERT_EQ(Tree().selectedItems().size(), 1);

    CtrlClick("pnlKAVNAC1");
    CtrlClick("pnlKAVNAC2");
    EXPECT_EQ(Inspector().Model().Props().size(), 2) << "the two NACs are inspected together";
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(Tree().selectedItems().size(), 1);
    const QList<TPropBase *> shown = Inspector().Model().Props();

    CtrlClick("pnlKAVNAC1");
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(Tree().selectedItems().isEmpty()) << "every node unselected";
    EXPECT_TRUE(Model().Tree().MultiSelected().empty());
    EXPECT_EQ(Inspector().Model().Props(), shown);
    SetBeepSink(sound);
    sound = nullptr;
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Whatever a message box finds when it shows.
class TOnBoxShown final : public QObject
{
public:
    explicit TOnBoxShown(std::function<void()> aSeen) : fSeen(std::move(aSeen)) { qApp->installEventFilter(this); }
    ~TOnBoxShown() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override
    {
        if (aEvent->type() == QEvent::Show && qobject_cast<QMessageBox *>(aWatched))
            fSeen();
        return QObject::eventFilter(aWatched, aEvent);
    }

private:
    std::function<void()> fSeen;
};

// Read From Panel hides the tool windows while it asks to connect; declined, the communication is
// closed and the inspector comes back.
TEST_F(HooksProgramTest, ADeclinedReadClosesTheCommunicationAndBringsTheInspectorBack)
{
    StartWithPanel();
    ASSERT_TRUE(Inspector().isVisible());
    std::optional<bool> shownWhileAsked;
    {
        TOnBoxShown watch([&] { shownWhileAsked = Inspector().isVisible(); });
        Answer(QMessageBox::No);
        Menu({"Communication", "Read From Panel"});
        ASSERT_TRUE(WaitUntil([this] { return Answers().AnswersLeft() == 0; }));
    }
    EXPECT_EQ(Answers().Asked, QStringList{"Not connected to the panel, would you like to connect?"});
    ASSERT_TRUE(shownWhileAsked.has_value());
    EXPECT_FALSE(*shownWhileAsked) << "the read hid the inspector";
    EXPECT_TRUE(WaitUntil([this] { return Inspector().isVisible(); })) << "the inspector comes back";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The inspector docked under the tree floats by a click on the pane's caption bar; dragged by its
// descriptor bar and let go over the client area it stays a window, let go over the tree's pane it
// docks there again.
TEST_F(HooksProgramTest, TheInspectorFloatsAndDocksBack)
{
    StartWithPanel();
    TFormObjectInspector &inspector = Inspector();
    ASSERT_EQ(Window().DockedControl(), &inspector) << "docked under the tree at first";
    QWidget &caption = Driver().Find(QStringLiteral("pnlHelpDesc"));
    ASSERT_TRUE(caption.isVisible());
    QTest::mouseClick(&caption, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    ASSERT_TRUE(inspector.isWindow()) << "floated";
    EXPECT_TRUE(inspector.isVisible());
    EXPECT_EQ(Window().DockedControl(), nullptr);
    EXPECT_FALSE(caption.isVisible());

    // A drag by the descriptor bar: pressed at aGrip, moved so that the grip lands on aTo (global),
    // released.
    QWidget &bar = qelttest::TFormDriver(inspector).Find(QStringLiteral("PnlObjectInspector"));
    const QPoint grip(2, 2);
    const auto drag = [&bar, grip](QPoint aTo) {
        QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(grip), QPointF(aTo), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
        QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, grip);
    };
    QWidget *client = Window().ClientArea();
    drag(client->mapToGlobal(QPoint(80, 60)));
    EXPECT_EQ(bar.mapToGlobal(grip), client->mapToGlobal(QPoint(80, 60))) << "the grip follows the pointer";
    EXPECT_TRUE(inspector.isWindow()) << "let go over the client area: still a window";
    EXPECT_EQ(Window().DockedControl(), nullptr);

    drag(Tree().mapToGlobal(QPoint(20, 20)));
    EXPECT_FALSE(inspector.isWindow()) << "let go over the tree's pane: docked";
    EXPECT_EQ(Window().DockedControl(), &inspector);
    EXPECT_TRUE(caption.isVisible());
    EXPECT_TRUE(inspector.isVisible());
    // Docked, it still shows what the tree selects.
    TPropBase *before = Inspector().Model().Prop();
    ClickNode({"Alpha", Model().Panel()->PanelName(), "Contact"});
    EXPECT_TRUE(WaitUntil([&] { return Inspector().Model().Prop() != before && inspector.isVisible(); }));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The inspector's help pane, floated by a click on its caption bar, stays afloat while moved about
// away from the inspector and docks back into the help pane when moved onto it.
TEST_F(HooksProgramTest, AFloatedHelpPaneDocksBackOverTheInspector)
{
    StartWithPanel();
    TFormObjectInspector &inspector = Inspector();
    TFormWebHelp &help = inspector.HelpWindow();
    qelttest::TFormDriver form(inspector);
    QWidget *pane = &form.Find(QStringLiteral("pnlHelp"));
    ASSERT_EQ(help.parentWidget(), pane);
    form.Click("pnlHelpDesc");
    ASSERT_TRUE(help.isWindow()) << "floated";
    EXPECT_FALSE(help.Docked());
    const QRect own(inspector.mapToGlobal(QPoint(0, 0)), inspector.size());
    const auto moveTo = [&help](QPoint aAt) { MoveHelp(help, aAt); };
    const QPoint away = own.topRight() + QPoint(400, 300);
    for (int i = 0; i < 120; ++i)
        moveTo(away + QPoint(i % 2, 0));
    DrainEvents();
    EXPECT_TRUE(help.isWindow()) << "away from the inspector it stays afloat";
    for (int i = 0; i < 40; ++i)
        moveTo(own.topLeft() + QPoint(10 + i % 2, 40));
    EXPECT_TRUE(WaitUntil([&] { return help.parentWidget() == pane; })) << "docked back";
    EXPECT_TRUE(help.Docked());
    EXPECT_TRUE(help.isVisible());
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// With the inspector floated over the client area, its help pane floated and moved over the tree's
// pane docks there, under the tree, with its caption; floated again by a click on that caption and
// moved onto the inspector, it docks back into the inspector. Left docked under the tree, it goes
// with the program at Exit.
TEST_F(HooksProgramTest, AFloatedHelpPaneDocksUnderTheTreeWhileTheInspectorFloats)
{
    StartWithPanel();
    TFormObjectInspector &inspector = Inspector();
    QWidget &caption = Driver().Find(QStringLiteral("pnlHelpDesc"));
    QTest::mouseClick(&caption, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    ASSERT_TRUE(inspector.isWindow()) << "the inspector floated";
    inspector.move(Window().ClientArea()->mapToGlobal(QPoint(80, 60)));
    TFormWebHelp &help = inspector.HelpWindow();
    qelttest::TFormDriver form(inspector);
    QWidget *pane = &form.Find(QStringLiteral("pnlHelp"));
    form.Click("pnlHelpDesc");
    ASSERT_TRUE(help.isWindow()) << "the help pane floated";

    const QPoint overTree = Tree().mapToGlobal(QPoint(10, 10));
    ASSERT_FALSE(QRect(overTree, help.frameGeometry().size())
                     .intersects(QRect(inspector.mapToGlobal(QPoint(0, 0)), inspector.size())));
    for (int i = 0; i < 120 && Window().DockedControl() != &help; ++i)
        MoveHelp(help, overTree + QPoint(i % 2, 0));
    ASSERT_TRUE(WaitUntil([&] { return Window().DockedControl() == &help; })) << "docked under the tree";
    EXPECT_FALSE(help.isWindow());
    EXPECT_TRUE(help.isVisible());
    EXPECT_TRUE(caption.isVisible());
    ASSERT_NE(caption.findChild<QLabel *>(), nullptr);
    EXPECT_EQ(caption.findChild<QLabel *>()->text(), "Help") << "the caption names the pane";

    // Floated again from under the tree, and moved onto the inspector: back in the inspector.
    QTest::mouseClick(&caption, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    ASSERT_TRUE(help.isWindow());
    EXPECT_EQ(Window().DockedControl(), nullptr);
    const QPoint onInspector = inspector.mapToGlobal(QPoint(10, 40));
    for (int i = 0; i < 120 && help.parentWidget() != pane; ++i) {
        MoveHelp(help, onInspector + QPoint(i % 2, 0));
        DrainEvents();
    }
    EXPECT_TRUE(WaitUntil([&] { return help.parentWidget() == pane; })) << "docked back into the inspector";

    // Under the tree once more, and left there at Exit.
    form.Click("pnlHelpDesc");
    ASSERT_TRUE(help.isWindow());
    for (int i = 0; i < 120 && Window().DockedControl() != &help; ++i)
        MoveHelp(help, overTree + QPoint(i % 2, 0));
    ASSERT_TRUE(WaitUntil([&] { return Window().DockedControl() == &help; }));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
