// A refresh of the diagnostics window that opened its session ends it, and the panel leaves that
// end's terminate unanswered. A second Refresh asked meanwhile asks to connect; Yes, with the old end
// still pending, connects for it. It reads the whole panel in a session of its own, and the window
// never says it did not complete. The old session's end used to end it: the window said "The refresh
// did not complete …", and the session opened for it stayed up with nothing to do.
#include "FullPanelServer.h"

#include "comm/uKAVSessionManager.h"
#include "main/MainSession.h"

#include <QMessageBox>

namespace qeltprogram {
namespace {

class RefreshWhileASessionEndsTest : public FullPanelTest
{
protected:
    // The terminates the simulated panel received.
    int Terminates() const
    {
        int count = 0;
        for (const QByteArray &r : fServer->Panel().Requests())
            count += r.size() > 3 && uint8_t(r[3]) == 133;
        return count;
    }
};

TEST_F(RefreshWhileASessionEndsTest, ASecondRefreshRunsInASessionOfItsOwn)
{
    ASSERT_NO_FATAL_FAILURE(WXLCAtTheFullPanel());
    TKAVSessionManager &manager = Model().Session()->Manager();
    TKAVCommStatusLog &log = Model().Session()->StatusLog();
    fServer->Panel().SetTerminateSilent();
    bool shown = false;
    On("FormDiagnostics", [&](QDialog &d) {
        shown = true;
        qelttest::TFormDriver form(d);
        for (int refresh = 1; refresh <= 2; ++refresh) {
            SCOPED_TRACE(refresh);
            const int terminates = Terminates();
            Answer(QMessageBox::Yes); // connect
            form.Click("btnRefreshDeviceStatus");
            // Its own session's end is under way: the terminate sent, and no answer comes.
            ASSERT_TRUE(WaitUntil([&] { return Terminates() > terminates && !manager.OperationUnderWay(); }))
                << log.Texts().join('\n').toStdString();
            EXPECT_EQ(manager.SMConnectionStatus(), ctDisconnected);
            EXPECT_EQ(form.Text("lblReadNotice"), QString());
            // The status window's log is this refresh's own.
            EXPECT_TRUE(log.Texts().contains(QStringLiteral("Diagnostics Upload Complete")))
                << log.Texts().join('\n').toStdString();
            EXPECT_FALSE(log.Texts().contains(QStringLiteral("Diagnostics refresh failed.")));
        }
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    EXPECT_TRUE(shown);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
