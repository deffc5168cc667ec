// A box the session opens while the diagnostics window is up stands over that window and takes the
// technician's click. The window stays above the others, and a box the window system kept under it
// lay out of sight, with every later box queued behind it: the technician saw the diagnostics window
// say "Disconnected..." and nothing more, until the window was moved.
//
// What the case looks at is what the screen shows (OnScreen.h): the window the window system has at
// the box's OK button, and a click there, delivered to that window as a user's is.
#include "FullPanelServer.h"
#include "OnScreen.h"

#include "comm/uKAVSessionManager.h"
#include "main/MainSession.h"

#include <QMessageBox>
#include <QPointer>

namespace qeltprogram {
namespace {

class BoxOverModalTest : public FullPanelTest
{};

TEST_F(BoxOverModalTest, ASessionsErrorBoxStandsOverTheDiagnosticsWindowAndTakesTheClick)
{
    ASSERT_NO_FATAL_FAILURE(WXLCAtTheFullPanel());
    // The loop-progress reply of the window's first poll too short to read: the session ends with
    // its "Communication Error".
    fServer->Panel().SetReply(152, QByteArray(16, '\0'));

    QPointer<QDialog> diagnostics;
    bool told = false;
    bool onTop = false;
    bool diagnosticsStood = false;
    bool clicked = false;
    std::string shownThere;
    Answers().OnNotice(QStringLiteral("Communication Error"), [&](QMessageBox &aBox) {
        told = true;
        QPointer<QMessageBox> box(&aBox);
        QAbstractButton *ok = aBox.button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr);
        // The box over the middle of the diagnostics window: one of the two lies over the other there.
        if (diagnostics)
            aBox.move(MiddleOnScreen(*diagnostics) - aBox.rect().center());
        onTop = WaitUntil([&] { return ShownOnTop(*ok); }, kGuardMs);
        diagnosticsStood = diagnostics && diagnostics->isVisible();
        // A left click where the OK button shows, to the window shown there.
        shownThere = ClickWhereShown(*ok);
        clicked = WaitUntil([&] { return !box || !box->isVisible(); }, kGuardMs);
        if (box && box->isVisible())
            box->button(QMessageBox::Ok)->click(); // the case goes on
    });
    On("FormDiagnostics", [&](QDialog &d) {
        diagnostics = &d;
        qelttest::TFormDriver(d).Click("btnConnect");
        EXPECT_TRUE(WaitUntil([&] { return told; }, kGuardMs)) << "no box told the session's end";
        EXPECT_TRUE(
            WaitUntil([this] { return Model().Session()->Manager().SMConnectionStatus() == ctDisconnected; },
                      kGuardMs));
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return told && !ShownWindows().contains("FormDiagnostics"); }, kGuardMs));
    EXPECT_TRUE(diagnosticsStood) << "the diagnostics window was gone before the box was answered";
    EXPECT_TRUE(onTop) << "the box is not the window on top at its OK button: " << shownThere << " is";
    EXPECT_TRUE(clicked) << "a click on the box's OK button did not answer it (it went to " << shownThere << ")";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A refresh of the diagnostics window that fails (the simulated panel's mapping-errors reply is
// shorter than its record): the status window, shown again at the refresh's end, stands beside the
// session's "Communication Error" box, both in sight, and the box takes the click. The status window
// used to be brought over the box as it was shown, and the box held the program out of sight.
TEST_F(BoxOverModalTest, AFailedRefreshsErrorBoxStandsOverTheStatusWindowShownAtItsEnd)
{
    ASSERT_NO_FATAL_FAILURE(WXLCAtTheFullPanel());
    fServer->Panel().SetMappingErrors(1, QByteArray(24, '\x21')); // 30 bytes make a record
    TKAVSessionManager &manager = Model().Session()->Manager();
    bool told = false, onTop = false, clicked = false, statusShown = false, statusInSight = false;
    std::string shownThere, statusThere;
    Answers().OnNotice(QStringLiteral("Communication Error"), [&](QMessageBox &aBox) {
        told = true;
        QPointer<QMessageBox> box(&aBox);
        QAbstractButton *ok = aBox.button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr);
        // The status window shows (at the refresh's end) while the box is up, beside it.
        QWidget *status = nullptr;
        statusShown = WaitUntil(
            [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->objectName() == QLatin1String("CommStatusForm") && w->isVisible())
                        status = w;
                return status != nullptr;
            },
            kGuardMs);
        ASSERT_TRUE(Clock().Pass(1000)); // the session's end has shown all it shows
        if (auto *close = status ? status->findChild<QWidget *>(QStringLiteral("btnMulti")) : nullptr) {
            statusInSight = WaitUntil([&] { return ShownOnTop(*close); }, kGuardMs);
            statusThere = WindowTitleAt(MiddleOnScreen(*close));
        }
        onTop = WaitUntil([&] { return ShownOnTop(*ok); }, kGuardMs);
        shownThere = ClickWhereShown(*ok);
        clicked = onTop ? WaitUntil([&] { return !box || !box->isVisible(); }, kGuardMs)
                        : (DrainEvents(), !box || !box->isVisible());
        if (box && box->isVisible())
            box->button(QMessageBox::Ok)->click(); // the case goes on
    });
    On("FormDiagnostics", [&](QDialog &d) {
        qelttest::TFormDriver form(d);
        form.Click("btnConnect");
        ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; }, kGuardMs));
        form.Click("btnRefreshDeviceStatus");
        EXPECT_TRUE(WaitUntil([&] { return told && !manager.OperationUnderWay(); }, kGuardMs))
            << "no box told the refresh's end";
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return told && !ShownWindows().contains("FormDiagnostics"); }, kGuardMs));
    EXPECT_TRUE(statusShown) << "the status window was not shown at the refresh's end";
    EXPECT_TRUE(statusInSight) << "the status window is not in sight at its Close button: " << statusThere
                               << " is";
    EXPECT_TRUE(onTop) << "the box is not the window on top at its OK button: " << shownThere << " is";
    EXPECT_TRUE(clicked) << "a click on the box's OK button did not answer it (it went to " << shownThere << ")";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
