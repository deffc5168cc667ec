// The Communication Status window over a window that blocks the rest of the program: while the
// diagnostics window reads the panel (Device Faults, Refresh), the status window it shows still takes
// the technician's clicks and keys, by the window system as a user's come: its Cancel asks whether to
// disconnect (the question beside it, the window in sight), and once the diagnostics window is closed
// its Close still closes it.
#include "ProgramFixture.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/KAVPanelCodes.h"
#include "comm/uKAVSessionManager.h"
#include "diagnostics/DiagnosticsPresenter.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "panels/KAVPanel.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

namespace qeltprogram {
namespace {

QWidget *CommStatusWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("CommStatusForm"))
            return w;
    return nullptr;
}

// Whether the status window is kept above the other windows.
bool OnTop()
{
    QWidget *status = CommStatusWindow();
    return status && status->isVisible() && status->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// A left click on the status window's multi-purpose button through the window system, where a
// window blocked by a modal one gets none.
void ClickMultiAsAUser()
{
    QWidget *status = CommStatusWindow();
    ASSERT_NE(status, nullptr);
    auto *button = status->findChild<QPushButton *>(QStringLiteral("btnMulti"));
    ASSERT_NE(button, nullptr);
    QWindow *window = status->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint at = button->mapTo(status, button->rect().center());
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
}

class StatusOverModalTest : public ProgramTest
{
protected:
    // A first start with project "Alpha" and a QYXF reached over TCP/IP at the simulated panel.
    void PanelAndServer()
    {
        ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
        fName = AddPanel({"Alpha"}, QStringLiteral("QYXF"));
        auto *panel = dynamic_cast<TKAVPanel *>(Model().Panel());
        ASSERT_NE(panel, nullptr);
        sim::TPanelConfig config;
        config.TypeCode = ExpectedPanelTypeCode(QYXF);
        fServer = StartPanel(sim::TTransport::Tcp, config);
        fServer->Panel().SetDatabaseVersion(22);
        panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));
        panel->GetPropPanel()->SetPassword(QStringLiteral("8695"));
        ConnectOverLoopback(*panel, fServer->TcpPort());
        Menu({"Project", "Save"});
    }
    QString fName;
    std::unique_ptr<sim::TPanelServer> fServer;
};

TEST_F(StatusOverModalTest, TakesClicksOverTheDiagnosticsWindow)
{
    ASSERT_NO_FATAL_FAILURE(PanelAndServer());
    auto &server = fServer;
    TKAVCommStatusLog &log = Model().Session()->StatusLog();
    TKAVSessionManager &manager = Model().Session()->Manager();

    bool asked = false;
    On("FormDiagnostics", [&](QDialog &d) {
        qelttest::TFormDriver form(d);
        form.Click("btnConnect");
        ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; }, kGuardMs));
        // A slow panel: the read is still going when the technician presses Cancel.
        server->Panel().SetReplyDelay(150);
        d.findChild<QTabWidget *>("PageControl")->setCurrentIndex(TDiagnosticsPresenter::tabDeviceFaults);
        form.Click("btnRefreshDeviceStatus");
        ASSERT_TRUE(WaitUntil([&] { return CommStatusWindow() && CommStatusWindow()->isVisible(); }));
        bool beside = false;
        Answer(TModalAnswers::TBoxStep([&](QMessageBox &aBox) {
            asked = aBox.text() == QStringLiteral("Are you sure that you want to disconnect?");
            // The question stands beside the status window, both in sight: the window stays on top,
            // the question lies on no part of it.
            beside = OnTop() && !aBox.frameGeometry().intersects(CommStatusWindow()->frameGeometry());
            if (QAbstractButton *no = aBox.button(QMessageBox::No))
                no->click(); // the read goes on
        }));
        ClickMultiAsAUser(); // Cancel
        EXPECT_TRUE(WaitUntil([&] { return asked; })) << "the Cancel did not reach the window";
        EXPECT_TRUE(beside) << "the question lies on the status window, or the window went from the top";
        EXPECT_TRUE(WaitUntil(OnTop)) << "the status window is not on top once the question is answered";
        // The window's own Disconnect while the refresh is still under way: the session ends, and
        // with it the refresh and its window (its closing line, Close, "Save as").
        ASSERT_EQ(log.MultiButton(), TMultiButton::mbCancel) << "the refresh ended before the disconnect";
        form.Click("btnConnect"); // disconnect
        EXPECT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctDisconnected; }, kGuardMs));
        EXPECT_TRUE(WaitUntil([&] { return log.MultiButton() == TMultiButton::mbClose; }))
            << "the refresh's window did not end with its session: " << log.Texts().join('\n').toStdString();
        EXPECT_TRUE(log.SaveEnabled());
        server->Panel().SetReplyDelay(0);
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return !ShownWindows().contains("FormDiagnostics"); }, kGuardMs));
    EXPECT_TRUE(asked);
    // Over the main window again, its button still closes it.
    if (CommStatusWindow() && CommStatusWindow()->isVisible()) {
        EXPECT_EQ(log.MultiButton(), TMultiButton::mbClose);
        ClickMultiAsAUser();
        EXPECT_TRUE(WaitUntil([] { return !CommStatusWindow()->isVisible(); }));
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The same over the loop map: Retrieve Data shows the status window, whose Cancel stops the mapping
// read; its Close then closes it while the map stays open.
TEST_F(StatusOverModalTest, TakesClicksOverTheLoopMap)
{
    ASSERT_NO_FATAL_FAILURE(PanelAndServer());
    TKAVCommStatusLog &log = Model().Session()->StatusLog();
    TKAVSessionManager &manager = Model().Session()->Manager();
    fServer->Panel().SetReplyDelay(150);
    bool asked = false;
    bool closed = false;
    On("FormMap", [&](QDialog &d) {
        Answer(QMessageBox::Yes); // connect
        qelttest::TFormDriver(d).Click("btnRetrieveData");
        ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; }, kGuardMs));
        ASSERT_TRUE(WaitUntil([&] { return CommStatusWindow() && CommStatusWindow()->isVisible(); }));
        Answer(TModalAnswers::TBoxStep([&](QMessageBox &aBox) {
            asked = aBox.text() == QStringLiteral("Are you sure that you want to disconnect?");
            aBox.button(QMessageBox::Yes)->click();
        }));
        ClickMultiAsAUser(); // Cancel
        EXPECT_TRUE(WaitUntil([&] { return asked; })) << "the Cancel did not reach the window";
        EXPECT_TRUE(WaitUntil([&] { return log.MultiButton() == TMultiButton::mbClose; }, kGuardMs))
            << log.Texts().join('\n').toStdString() << [&] {
                   QStringList c;
                   for (const QByteArray &r : fServer->Panel().Requests())
                       c << QString::number(quint8(r[3]));
                   return c.join(' ').toStdString();
               }();
        ClickMultiAsAUser(); // Close
        closed = WaitUntil([] { return !CommStatusWindow()->isVisible(); });
        d.reject();
    });
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", fName, "Devices", "Map"}));
    ASSERT_TRUE(
        WaitUntil([this] { return Answers().Ran.contains("FormMap") && !ShownWindows().contains("FormMap"); },
                  kGuardMs));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(closed) << "Close did not close the status window over the map";
    EXPECT_EQ(manager.SMConnectionStatus(), ctDisconnected);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
