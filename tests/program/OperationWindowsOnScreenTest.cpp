// Where the windows of an operation stand on a screen with a window manager: the "Please Wait" box
// of an operation that waits, the status window of the one under way and the windows an operation
// brings (a report's filter, a question, a file dialog) stand over the window that asked and over the
// tool windows (the diagnostics window, the maximized loop map), the one to answer now on top; and a
// window that a modal window blocks, made active as a click on it makes it, gives the keys back to
// the modal window.
//
// What the cases look at is what the screen shows (OnScreen.h); they run on a screen with a window
// manager (the CTest entries on_screen/...), where the stacking is the window manager's.
#include "LineGoneBench.h"
#include "OnScreen.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/KAVSessionTexts.h"
#include "main/MainSession.h"
#include "main/forms/QELTForm.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

namespace qeltprogram {
namespace {

QWidget *Shown(const char *aName)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(aName) && w->isVisible())
            return w;
    return nullptr;
}

QWidget *ChildOf(const char *aWindow, const char *aChild)
{
    QWidget *w = Shown(aWindow);
    return w ? w->findChild<QWidget *>(QString::fromLatin1(aChild)) : nullptr;
}

// Whether aChild of the shown window aWindow is what the screen shows at its middle.
bool InSight(const char *aWindow, const char *aChild)
{
    QWidget *w = ChildOf(aWindow, aChild);
    return w && ShownOnTop(*w);
}

std::string At(const char *aWindow, const char *aChild)
{
    QWidget *w = ChildOf(aWindow, aChild);
    return w ? WindowTitleAt(MiddleOnScreen(*w)) : std::string("no such window");
}

// The window aMoved moved so that the middle of aPart (aMoved itself or a widget in it) lies on
// aOnto's middle: of the two windows, one lies over the other there, whatever room the screen gives.
void MoveOnto(QWidget &aMoved, const QWidget &aPart, const QWidget &aOnto)
{
    aMoved.move(aMoved.pos() + MiddleOnScreen(aOnto) - MiddleOnScreen(aPart));
}

// The window manager's answer to a click on aWindow: it makes it the active window.
void MadeActive(QWidget &aWindow)
{
    aWindow.window()->windowHandle()->requestActivate();
}

class OperationSessionBoxTest : public LineGoneBench
{
protected:
    // A WXLC reached over TCP/IP, connected, its next aSlow requests answered 700 ms late.
    void ConnectedAndSlow(int aSlow)
    {
        ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
        TKAVSessionManager &manager = Model().Session()->Manager();
        Menu({"Communication", "Connect"});
        ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; }, kGuardMs));
        const int from = fServer->Panel().RequestCount() + 1;
        for (int i = from; i < from + aSlow; ++i)
            fServer->Panel().AddFault({sim::TFaultKind::Delay, 700, i});
    }
    TKAVSessionManager &Manager() { return Model().Session()->Manager(); }
    // A click on the blocked main window (the window manager makes it active), then aKey to the
    // window that has the focus; true once aModal has closed. aFocus: the title of that window.
    bool KeyAfterAClickOnTheMainWindow(QWidget &aModal, Qt::Key aKey, std::string &aFocus)
    {
        QPointer<QWidget> modal(&aModal);
        if (!Clock().Pass(300))
            return false;
        MadeActive(Window());
        if (!Clock().Pass(300)) // the window manager has the click
            return false;
        QWindow *keys = QGuiApplication::focusWindow();
        aFocus = keys ? keys->title().toStdString() : "no window";
        if (keys)
            QTest::keyClick(keys, aKey);
        return WaitUntil([&] { return !modal || !modal->isVisible(); }, 1500);
    }
};

// A history under way; the diagnostics window's Refresh waits in the box (over the diagnostics
// window); the history ends and its filter opens. The box, even where it lies on the filter, stays
// under it: the filter's choices and OK are in sight and its OK takes the click. The box used to stay
// over the filter and cover its choices.
TEST_F(OperationSessionBoxTest, TheWaitingBoxNeverStandsOverTheFilterToAnswer)
{
    ASSERT_NO_FATAL_FAILURE(ConnectedAndSlow(6));
    Answer(QMessageBox::Yes); // upload new data
    Menu({"Reports", "Panel", "History"});
    ASSERT_TRUE(WaitUntil([&] { return Manager().UnfinishedOperation() == TKAVOperation::opHistoryReport; }));
    Answers().Pass(QStringLiteral("BusyForm"));
    bool choicesInSight = false, okInSight = false, answered = false;
    std::string there;
    On("FormHistoryFilter", [&](QDialog &f) {
        QPointer<QDialog> filter(&f);
        QWidget *box = Shown("BusyForm");
        ASSERT_NE(box, nullptr) << "the refresh no longer waits";
        MoveOnto(*box, *box, *f.findChild<QWidget *>(QStringLiteral("FilterType")));
        ASSERT_TRUE(Clock().Pass(300)); // the window manager has the move
        choicesInSight = WaitUntil([] { return InSight("FormHistoryFilter", "FilterType"); }, 1500);
        there = At("FormHistoryFilter", "FilterType");
        okInSight = InSight("FormHistoryFilter", "OkButton");
        ClickWhereShown(*f.findChild<QWidget *>(QStringLiteral("OkButton")));
        answered = WaitUntil([&] { return !filter || !filter->isVisible(); }, 1500);
        if (filter && filter->isVisible())
            filter->accept(); // the case goes on
    });
    On("FormReportPreview", [](QDialog &d) { d.close(); });
    On("FormDiagnostics", [&](QDialog &d) {
        qelttest::TFormDriver(d).Click("btnRefreshDeviceStatus");
        ASSERT_TRUE(
            WaitUntil([&] { return Manager().WaitingOperation() == TKAVOperation::opPanelDiagnosticUpload; }));
        ASSERT_TRUE(
            WaitUntil([&] { return !Manager().OperationUnderWay() && !Manager().WaitingOperation(); }, kGuardMs))
            << LogText().toStdString();
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return !ShownWindows().contains(QStringLiteral("FormDiagnostics")); }, kGuardMs));
    EXPECT_TRUE(choicesInSight) << "the filter's choices lie under " << there;
    EXPECT_TRUE(okInSight) << "the filter's OK is not in sight";
    EXPECT_TRUE(answered) << "a click on the filter's OK did not answer it";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A history under way; the loop map opens (maximized) during it: the history's status window stands
// over the map. Retrieve Data waits in the box: the box and the status window stand over the map,
// and a click on the map (the window manager makes it active) leaves them there. They used to go
// under the maximized map: the operation ran out of sight and the box's Cancel could not be reached.
TEST_F(OperationSessionBoxTest, TheBoxAndTheStatusWindowStandOverTheMaximizedMap)
{
    // Offscreen the clock runs ahead of the panel's delays (the history ends before the map is up),
    // and the screen knows no stacking: the case is the window manager's.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "the stacking of a window manager";
    ASSERT_NO_FATAL_FAILURE(ConnectedAndSlow(12));
    Answer(QMessageBox::Yes); // upload new data
    Menu({"Reports", "Panel", "History"});
    ASSERT_TRUE(WaitUntil([&] { return Manager().UnfinishedOperation() == TKAVOperation::opHistoryReport; }));
    Answers().Pass(QStringLiteral("BusyForm"));
    On("FormHistoryFilter", [](QDialog &f) { f.accept(); });
    On("FormReportPreview", [](QDialog &d) { d.close(); });
    bool statusOverMap = false, bothOverMap = false, afterClick = false, cancelled = false;
    std::string statusThere, boxThere, clickThere;
    On("FormMap", [&](QDialog &d) {
        ASSERT_TRUE(Clock().Pass(300));
        statusOverMap = WaitUntil([] { return InSight("CommStatusForm", "btnMulti"); }, 1500);
        statusThere = At("CommStatusForm", "btnMulti");
        qelttest::TFormDriver(d).Click("btnRetrieveData");
        ASSERT_TRUE(WaitUntil([] { return Shown("BusyForm") != nullptr; }));
        const auto both = [] {
            return InSight("BusyForm", "btnCancel") && InSight("CommStatusForm", "btnSaveFile");
        };
        bothOverMap = WaitUntil(both, 1500);
        boxThere = At("BusyForm", "btnCancel") + ", " + At("CommStatusForm", "btnSaveFile");
        MadeActive(d);
        QTest::mouseClick(d.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(20, d.height() / 2));
        ASSERT_TRUE(Clock().Pass(300));
        afterClick = WaitUntil(both, 1500);
        clickThere = At("BusyForm", "btnCancel") + ", " + At("CommStatusForm", "btnSaveFile");
        if (QWidget *cancel = ChildOf("BusyForm", "btnCancel"))
            ClickWhereShown(*cancel);
        cancelled = WaitUntil([&] { return !Manager().WaitingOperation(); }, 1500);
        if (QWidget *box = Shown("BusyForm"); box && !cancelled)
            qelttest::TFormDriver(*box).Click("btnCancel"); // the case goes on
        d.reject();
    });
    ClickNode({"Alpha", fName, "Devices", "Map"});
    ASSERT_TRUE(WaitUntil([&] { return !ShownWindows().contains(QStringLiteral("FormMap")); }, kGuardMs));
    EXPECT_TRUE(statusOverMap) << "the status window lies under the map at its Cancel: " << statusThere << " is";
    EXPECT_TRUE(bothOverMap) << "the box or the status window lies under the map: " << boxThere;
    EXPECT_TRUE(afterClick) << "after a click on the map, the box or the status window lies under it: "
                            << clickThere;
    EXPECT_TRUE(cancelled) << "a click on the box's Cancel did not take";
    ASSERT_TRUE(WaitUntil([&] { return !Manager().OperationUnderWay(); }, kGuardMs)) << LogText().toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A click on the window that a modal window blocks (the window manager makes it active): the modal
// window takes the keys back, and Return answers it with its default button, Escape cancels the box.
// The blocked window used to keep the keys: Return and Escape did nothing until the modal window was
// clicked.
TEST_F(OperationSessionBoxTest, AClickOnTheBlockedMainWindowLeavesTheKeysWithTheQuestion)
{
    ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
    bool answered = false;
    std::string focus;
    Answers().AnswerTo(QStringLiteral("Not connected to the panel, would you like to connect?"),
                       TModalAnswers::TBoxStep([&](QMessageBox &b) {
                           QPointer<QMessageBox> box(&b);
                           answered = KeyAfterAClickOnTheMainWindow(b, Qt::Key_Return, focus);
                           if (box && box->isVisible())
                               box->button(QMessageBox::No)->click(); // the case goes on
                       }));
    Answer(QMessageBox::No); // overwrite the project's data: no
    Menu({"Communication", "Read From Panel"});
    ASSERT_TRUE(WaitUntil([&] { return Answers().Asked.size() >= 1; }, kGuardMs));
    EXPECT_TRUE(answered) << "Return did not answer the question (the keys went to " << focus << ")";
    if (answered) {
        EXPECT_TRUE(WaitUntil([&] { return Log().Contains(QStringLiteral("Read from panel complete")); }, kGuardMs))
            << LogText().toStdString();
    }
    ASSERT_TRUE(WaitUntil([&] { return !Manager().OperationUnderWay(); }, kGuardMs));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The same with the "Please Wait" box of a read that waits for a history under way: after the click
// on the blocked main window, Escape cancels the box (the read never starts) and the history goes on
// to its end. The main window used to keep the keys, and Escape did nothing.
TEST_F(OperationSessionBoxTest, AClickOnTheBlockedMainWindowLeavesTheKeysWithThePleaseWaitBox)
{
    ASSERT_NO_FATAL_FAILURE(ConnectedAndSlow(12));
    Answer(QMessageBox::Yes); // upload new data
    Menu({"Reports", "Panel", "History"});
    ASSERT_TRUE(WaitUntil([&] { return Manager().UnfinishedOperation() == TKAVOperation::opHistoryReport; }));
    On("FormHistoryFilter", [](QDialog &f) { f.accept(); });
    On("FormReportPreview", [](QDialog &d) { d.close(); });
    bool cancelled = false, historyStill = false;
    std::string focus;
    On("BusyForm", [&](QDialog &b) {
        QPointer<QDialog> box(&b);
        cancelled = KeyAfterAClickOnTheMainWindow(b, Qt::Key_Escape, focus);
        historyStill = Manager().UnfinishedOperation() == TKAVOperation::opHistoryReport;
        if (box && box->isVisible())
            qelttest::TFormDriver(*box).Click("btnCancel"); // the case goes on
    });
    Menu({"Communication", "Read From Panel"});
    ASSERT_TRUE(WaitUntil([&] { return Answers().Ran.contains(QStringLiteral("BusyForm")); }, kGuardMs))
        << LogText().toStdString();
    ASSERT_TRUE(
        WaitUntil([&] { return !Manager().OperationUnderWay() && !Manager().WaitingOperation(); }, kGuardMs))
        << LogText().toStdString();
    EXPECT_TRUE(cancelled && historyStill) << "Escape did not cancel the box (the keys went to " << focus << ")";
    EXPECT_EQ(Log().Texts().count(QString::fromLatin1(kUserAbortedWaitInfo)), 1) << LogText().toStdString();
    EXPECT_FALSE(Log().Contains(QStringLiteral("Read from panel complete"))) << "the cancelled read ran";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The status window's "Save as" (the diagnostics window up): the file dialog stands over the status
// window, its name field in sight, and keeps the keys through a click on the status window: a name
// typed with Return saves the log. The dialog used to lie under the status window, its name field
// out of sight.
TEST_F(OperationSessionBoxTest, TheSaveAsDialogStandsOverTheStatusWindowAndTakesTheName)
{
    ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
    bool nameInSight = false, offered = false;
    std::string there, focus;
    QString saved;
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    On("SaveDialog1", [&](QDialog &f) {
        offered = true;
        auto *name = f.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QWidget *status = Shown("CommStatusForm");
        ASSERT_TRUE(name && status);
        MoveOnto(f, *name, *status);
        MadeActive(*status);
        ASSERT_TRUE(Clock().Pass(300)); // the window manager has the move and the click
        nameInSight = WaitUntil([&] { return ShownOnTop(*name); }, 1500);
        there = WindowTitleAt(MiddleOnScreen(*name));
        // A folder of the case's own: a copy of the case running beside it saves in its own.
        static_cast<QFileDialog &>(f).setDirectory(folder.path());
        saved = QDir(folder.path()).absoluteFilePath(QStringLiteral("status131.txt"));
        QWindow *keys = QGuiApplication::focusWindow();
        focus = keys ? keys->title().toStdString() : "no window";
        if (keys) {
            for (const char c : std::string("status131"))
                QTest::keyClick(keys, c);
            QTest::keyClick(keys, Qt::Key_Return);
        }
        if (!WaitUntil([&] { return !f.isVisible(); }, 1500))
            f.reject(); // the case goes on
    });
    On("FormDiagnostics", [&](QDialog &d) {
        Answer(QMessageBox::Yes); // connect
        qelttest::TFormDriver(d).Click("btnRefreshDeviceStatus");
        ASSERT_TRUE(WaitUntil(
            [&] { return !Manager().OperationUnderWay() && Log().MultiButton() == TMultiButton::mbClose; },
            kGuardMs))
            << LogText().toStdString();
        if (QWidget *status = Shown("CommStatusForm"))
            qelttest::TFormDriver(*status).Click("btnSaveFile");
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return !ShownWindows().contains(QStringLiteral("FormDiagnostics")); }, kGuardMs));
    ASSERT_TRUE(offered) << "the status window offered no save dialog";
    EXPECT_TRUE(nameInSight) << "the save dialog's name field lies under " << there;
    EXPECT_TRUE(QFile::exists(saved)) << "the name typed went to " << focus << ", nothing was saved";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The read's question ("Overwrite TOLC data with panel data?") and its notice: the status window
// stays in sight beside them (its log and its button), and each box is on top at its button. The
// status window used to go behind the main window until they were answered.
TEST_F(OperationSessionBoxTest, TheStatusWindowStaysInSightBesideTheReadsBoxes)
{
    ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
    QStringList hidden;
    const auto look = [&](QMessageBox &aBox, QMessageBox::StandardButton aButton) {
        ASSERT_TRUE(Clock().Pass(300));
        if (!WaitUntil(
                [] { return InSight("CommStatusForm", "EventLog") && InSight("CommStatusForm", "btnMulti"); },
                1500))
            hidden << aBox.text() + " (status window: " + QString::fromStdString(At("CommStatusForm", "btnMulti"))
                          + ")";
        if (!WaitUntil([&] { return ShownOnTop(*aBox.button(aButton)); }, 1500))
            hidden << aBox.text() + " (its button)";
        aBox.button(aButton)->click();
    };
    Answer(QMessageBox::Yes); // connect
    Answer(TModalAnswers::TBoxStep([&](QMessageBox &b) { look(b, QMessageBox::No); }));
    Answers().OnNotice(QStringLiteral("Read from panel complete"),
                       [&](QMessageBox &b) { look(b, QMessageBox::Ok); });
    Menu({"Communication", "Read From Panel"});
    ASSERT_TRUE(WaitUntil([&] { return !Manager().OperationUnderWay() && Answers().Boxes.size() >= 3; }, kGuardMs))
        << LogText().toStdString();
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(" | ").toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
