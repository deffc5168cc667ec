// A box the session opens while the diagnostics window is up stands over that window. The window
// stays above the others, and a box linked to the main window alone lay under it, out of sight, with
// every later box queued behind it: the technician saw the diagnostics window say "Disconnected..."
// and nothing more, until the window was moved.
#include "FullPanelServer.h"
#include "ProgramFixture.h"

#include "comm/uKAVSessionManager.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "panels/KAVPanel.h"

#include <QMessageBox>
#include <QWindow>

namespace qeltprogram {
namespace {

class BoxOverModalTest : public ProgramTest
{
};

TEST_F(BoxOverModalTest, ASessionsErrorBoxStandsOverTheDiagnosticsWindow)
{
    std::unique_ptr<sim::TKAVWorld> world;
    std::unique_ptr<sim::TPanelServer> server;
    QString error;
    ASSERT_TRUE(StartFullPanel(world, server, error)) << error.toStdString();
    // The loop-progress reply of the window's first poll too short to read: the session ends with
    // its "Communication Error".
    server->Panel().SetReply(152, QByteArray(16, '\0'));
    Edition(QStringLiteral("WXL-TOLC"));
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    AddPanel({"Alpha"}, QStringLiteral("WXLC"));
    auto *panel = dynamic_cast<TKAVPanel *>(Model().Panel());
    ASSERT_NE(panel, nullptr);
    ConnectOverLoopback(*panel, server->TcpPort());
    panel->GetPropPanel()->SetPassword(QStringLiteral("8695"));
    panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));
    Menu({"Project", "Save"});

    QWindow *diagnostics = nullptr;
    QWindow *over = nullptr;
    bool told = false;
    Answers().OnNotice(QStringLiteral("Communication Error"), [&](QMessageBox &aBox) {
        told = true;
        over = aBox.windowHandle() ? aBox.windowHandle()->transientParent() : nullptr;
        aBox.button(QMessageBox::Ok)->click();
    });
    On("FormDiagnostics", [&](QDialog &d) {
        diagnostics = d.windowHandle();
        qelttest::TFormDriver(d).Click("btnConnect");
        EXPECT_TRUE(WaitUntil([&] { return told; }, 30000)) << "no box told the session's end";
        EXPECT_TRUE(WaitUntil([this] { return Model().Session()->Manager().SMConnectionStatus() == ctDisconnected; },
                              10000));
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return told && !ShownWindows().contains("FormDiagnostics"); }, 60000));
    ASSERT_NE(diagnostics, nullptr);
    EXPECT_EQ(over, diagnostics) << "the box was linked to "
                                 << (over ? over->title().toStdString() : std::string("no window"));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
