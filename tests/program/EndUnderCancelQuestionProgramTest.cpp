// An addressable operation's end that comes while a question of the user stands, through the windows.
// - Communication > Connect, then Reports > Panel > History (or Walk Test) on a slow panel, and Cancel
//   in the Communication Status window once the report's last request has left: "Are you sure that
//   you want to disconnect?" stands while the last reply comes. It is not withdrawn: the report is
//   not told ended, no filter opens over it and nothing goes to the panel (the status poll neither)
//   until it is answered. Then the report is told as it ended (complete, its filter and preview),
//   and the answer acts: Yes ends the session opened by Connect, No keeps it.
// - A session fault while the history's "Would you like to upload new data from panel?" stands, the
//   panel leaving the session's terminate unanswered: the history is told, once, that it did not
//   start, in its own session's log as its question is answered; the diagnostics refresh asked next
//   (connecting for itself while that terminate is still unanswered) never tells it again.
#include "FullPanelServer.h"
#include "LineGoneBench.h"

#include "comm/KAVReportChainTexts.h"
#include "comm/KAVSessionTexts.h"
#include "comm/KAVStatusChainTexts.h"
#include "comm/uKAVSessionManager.h"
#include "main/MainSession.h"

#include <QPointer>
#include <ostream>

namespace qeltprogram {
namespace {

constexpr char kCancelQuestion[] = "Are you sure that you want to disconnect?";
constexpr char kUploadAsked[] = "Would you like to upload new data from panel?";

uint8_t CommandIn(const QByteArray &aDatagram)
{
    return aDatagram.size() > 3 ? uint8_t(aDatagram[3]) : 0;
}

struct TCancelEndRow
{
    const char *Name;
    TLine Line;
    bool WalkTest; // Walk Test (else History)
    bool Yes;
    int Requests; // the report's requests to the panel (its count, then its records three at a time)
};

void PrintTo(const TCancelEndRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class ReportEndUnderCancelProgramTest : public LineGoneBench, public ::testing::WithParamInterface<TCancelEndRow>
{
protected:
    static QWidget *CommStatusWindow()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("CommStatusForm"))
                return w;
        return nullptr;
    }
    int Sent(uint8_t aCommand) const
    {
        int n = 0;
        for (const QByteArray &r : fServer->Panel().Requests())
            n += CommandIn(r) == aCommand;
        return n;
    }
};

TEST_P(ReportEndUnderCancelProgramTest, TheQuestionStandsUntilAnsweredAndTheAnswerActs)
{
    const TCancelEndRow &row = GetParam();
    const uint8_t reportCommand = row.WalkTest ? 144 : 130;
    const char *filter = row.WalkTest ? "FormWalkTestFilter" : "FormHistoryFilter";
    const QString complete =
        QString::fromLatin1(row.WalkTest ? kWalkTestReportCompleteInfo : kHistoryReportCompleteInfo);
    ASSERT_NO_FATAL_FAILURE(PanelBehind(row.Line, 0));
    TKAVSessionManager &manager = Model().Session()->Manager();
    Menu({"Communication", "Connect"});
    ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; })) << LogText().toStdString();
    // Every reply a second late (within the reply time-out).
    fServer->Panel().SetReplyDelay(1000);
    Answers().AnswerTo(kUploadAsked, QMessageBox::Yes);
    On(filter, [](QDialog &d) { d.accept(); });
    On("FormReportPreview", [](QDialog &d) { d.close(); });
    Menu({"Reports", "Panel", row.WalkTest ? "Walk Test" : "History"});
    // Its last request has reached the panel, its reply on its way.
    ASSERT_TRUE(WaitUntil([&] { return Sent(reportCommand) == row.Requests; })) << LogText().toStdString();

    struct TUnderTheQuestion
    {
        bool Ended = false, BoxStood = false, FilterOpened = true, ToldEnded = true, Connected = false;
        int Requests = -1;
    } seen;
    Answer(TModalAnswers::TBoxStep([&](QMessageBox &aBox) {
        EXPECT_EQ(aBox.text(), kCancelQuestion);
        // A question withdrawn by the end is gone: nothing of it may be touched after.
        const QPointer<QMessageBox> box(&aBox);
        // The report's last reply comes while the question stands.
        seen.Ended = WaitUntil([&] { return manager.EndingOperation().has_value(); });
        const int requests = fServer->Panel().RequestCount();
        EXPECT_TRUE(Clock().Pass(3000)); // three polls' time
        seen.BoxStood = box && box->isVisible();
        seen.FilterOpened = Answers().Ran.contains(QString::fromLatin1(filter));
        seen.ToldEnded = Log().Texts().contains(complete);
        seen.Connected = manager.SMConnectionStatus() == ctConnected;
        seen.Requests = fServer->Panel().RequestCount() - requests;
        fServer->Panel().SetReplyDelay(0);
        if (box)
            box->button(row.Yes ? QMessageBox::Yes : QMessageBox::No)->click();
    }));
    qelttest::TFormDriver(*CommStatusWindow()).Click("btnMulti"); // Cancel
    ASSERT_TRUE(WaitUntil([&] {
        return Answers().Ran.contains("FormReportPreview") && !manager.OperationUnderWay();
    })) << LogText().toStdString();
    if (row.Yes) {
        ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctDisconnected; }))
            << LogText().toStdString();
    }
    ASSERT_TRUE(Clock().Pass(2000));
    DrainEvents();

    EXPECT_TRUE(seen.Ended) << "the report's last reply never came";
    EXPECT_TRUE(seen.BoxStood) << "the question was withdrawn unanswered";
    EXPECT_FALSE(seen.FilterOpened) << "the report's filter opened under the question";
    EXPECT_FALSE(seen.ToldEnded) << "the report was told ended under the question";
    EXPECT_TRUE(seen.Connected);
    EXPECT_EQ(seen.Requests, 0) << "a request went to the panel under the question";
    // Told once, as it ended; the answer acted.
    EXPECT_EQ(Log().Texts().count(complete), 1) << LogText().toStdString();
    EXPECT_EQ(Answers().Ran.count(QString::fromLatin1(filter)), 1);
    EXPECT_EQ(manager.SMConnectionStatus(), row.Yes ? ctDisconnected : ctConnected);
    EXPECT_EQ(Sent(133), row.Yes ? 1 : 0);
    EXPECT_EQ(Answers().Asked.count(kCancelQuestion), 1);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(Roads, ReportEndUnderCancelProgramTest,
                         ::testing::Values(TCancelEndRow{"HistoryTcpYes", TLine::Tcp, false, true, 3},
                                           TCancelEndRow{"HistoryTcpNo", TLine::Tcp, false, false, 3},
                                           TCancelEndRow{"WalkTestTcpYes", TLine::Tcp, true, true, 2},
                                           TCancelEndRow{"HistorySerialYes", TLine::Serial, false, true, 3}),
                         [](const ::testing::TestParamInfo<TCancelEndRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

class LapsedHistoryProgramTest : public FullPanelTest
{
protected:
    int Terminates() const
    {
        int n = 0;
        for (const QByteArray &r : fServer->Panel().Requests())
            n += CommandIn(r) == 133;
        return n;
    }
};

TEST_F(LapsedHistoryProgramTest, IsToldInItsOwnSessionAndNeverByTheNextRefresh)
{
    ASSERT_NO_FATAL_FAILURE(WXLCAtTheFullPanel());
    TKAVSessionManager &manager = Model().Session()->Manager();
    TKAVCommStatusLog &log = Model().Session()->StatusLog();
    Menu({"Communication", "Connect"});
    ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; }));
    fServer->Panel().SetTerminateSilent();
    const QString didNotStart = QString::fromLatin1(kDidNotStartLostLine).arg(QString::fromLatin1(kHistoryName));
    bool faulted = false;
    Answers().AnswerTo(kUploadAsked, TModalAnswers::TBoxStep([&](QMessageBox &aBox) {
                           // A session fault with the line up: the session ends, its terminate goes and
                           // stays unanswered.
                           const int terminates = Terminates();
                           manager.OnComErrorHandler(etGeneralError);
                           faulted = WaitUntil([&] { return Terminates() > terminates; });
                           aBox.button(QMessageBox::Yes)->click();
                       }));
    Menu({"Reports", "Panel", "History"});
    ASSERT_TRUE(WaitUntil([&] { return faulted && !manager.OperationUnderWay(); }))
        << log.Texts().join('\n').toStdString();
    DrainEvents();
    // Told in its own session's log, as its question was answered.
    EXPECT_EQ(log.Texts().count(didNotStart), 1) << log.Texts().join('\n').toStdString();
    EXPECT_EQ(log.Texts().constLast(), didNotStart) << log.Texts().join('\n').toStdString();

    // The refresh asked next connects for itself while the terminate before is still unanswered.
    QStringList refreshLog;
    On("FormDiagnostics", [&](QDialog &d) {
        qelttest::TFormDriver form(d);
        Answer(QMessageBox::Yes); // connect
        form.Click("btnRefreshDeviceStatus");
        EXPECT_TRUE(WaitUntil([&] {
            return log.Texts().contains(QString::fromLatin1(kDiagnosticsUploadCompleteInfo))
                   && !manager.OperationUnderWay();
        })) << log.Texts().join('\n').toStdString();
        DrainEvents();
        refreshLog = log.Texts();
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    EXPECT_FALSE(refreshLog.contains(didNotStart)) << "told again by the next refresh:\n"
                                                   << refreshLog.join('\n').toStdString();
    EXPECT_EQ(refreshLog.count(QString::fromLatin1(kDiagnosticsUploadCompleteInfo)), 1)
        << refreshLog.join('\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
