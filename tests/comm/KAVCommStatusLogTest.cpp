// The communication-status log and the please-wait box, headless: distinct lines, the counts, the
// closing line of an operation, the Cancel rules, saving the log on a real disk, and the box's
// timer against a real link's pending continuation.
#include "comm/KAVCommStatusLog.h"
#include "comm/KAVSessionTexts.h"
#include "comm/PleaseWait.h"
#include "comm/uKAVSerialComm.h"
#include "foundation/ComPortMap.h"
#include "support/KAVQueuedHost.h"
#include "support/ScriptedPrompt.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TFakeStatusSession final : public TCommStatusSession
{
public:
    TConnectionStatusType SMConnectionStatus() const override { return State; }
    void AbandonConnection() override { Calls << QStringLiteral("abandon"); }
    void HoldSession() override { Calls << QStringLiteral("hold"); }
    void ResumeSession() override { Calls << QStringLiteral("resume"); }
    void CancelSession() override { Calls << QStringLiteral("cancel"); }
    void CloseCommunication() override { Calls << QStringLiteral("close"); }
    TKAVBaseCommunication *Link() const override { return nullptr; }

    TConnectionStatusType State = ctDisconnected;
    QStringList Calls;
};

class KAVCommStatusLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fLog.SetSession(&fSession);
        fLog.Show();
    }

    TScriptedPrompt fPrompt;
    TFakeStatusSession fSession;
    TKAVCommStatusLog fLog{fPrompt};
};

// Each distinct text once; retries and errors counted every time even when their line stands.
TEST_F(KAVCommStatusLogTest, DistinctLinesAndCounts)
{
    fLog.AddCommStatusLog(QStringLiteral("Session Initialized"));
    fLog.AddCommStatusLog(QStringLiteral("Session Initialized"));
    fLog.InfoCallback(QStringLiteral("Retransmitting . . ."));
    fLog.InfoCallback(QStringLiteral("Retransmitting . . ."));
    fLog.InfoCallback(QStringLiteral(" "));
    fLog.ErrorCallback(3, QStringLiteral("Packet CRC Error"), true);
    fLog.ErrorCallback(3, QStringLiteral("Packet CRC Error"), false);
    fLog.SetBlockMsg(true);
    fLog.AddCommStatusLog(QStringLiteral("blocked"));
    fLog.MsgDisplay(QStringLiteral("Session Initialized")); // as it is, even while blocked
    EXPECT_EQ(fLog.Texts(),
              (QStringList{QStringLiteral("Session Initialized"), QStringLiteral("(INFO) Retransmitting . . ."),
                           QStringLiteral(" "), QStringLiteral("(ERROR) 3 : Packet CRC Error"),
                           QStringLiteral("Session Initialized")}));
    EXPECT_EQ(fLog.RetryCount(), 2);
    EXPECT_EQ(fLog.RetryCountText(), QStringLiteral("2"));
    EXPECT_EQ(fLog.ErrorCount(), 2);
    EXPECT_EQ(fLog.Lines()[3].Style, TLogStyle::lsError);
    EXPECT_EQ(fLog.Lines()[4].Style, TLogStyle::lsBold);

    // Show starts the next operation afresh.
    fLog.Show();
    EXPECT_TRUE(fLog.Lines().isEmpty());
    EXPECT_FALSE(fLog.BlockMsg());
    EXPECT_EQ(fLog.ErrorCount(), 0);
    EXPECT_EQ(fLog.RetryCountText(), QStringLiteral("0"));
    EXPECT_EQ(fLog.Caption(), QStringLiteral("Communication Status"));
    EXPECT_EQ(fLog.MultiButton(), TMultiButton::mbCancel);
    EXPECT_FALSE(fLog.SaveEnabled());
    fLog.AddCommStatusLog(QStringLiteral("Session Initialized"));
    EXPECT_EQ(fLog.Lines().size(), 1);

    fLog.AddLogMessages(QStringLiteral("a\r\nb\rc\n"));
    EXPECT_EQ(fLog.Texts(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_TRUE(fLog.Contains(QStringLiteral("b")));
    EXPECT_FALSE(fLog.Contains(QStringLiteral("Session Initialized")));
}

// The closing line by completion state: errors red without suffix, retries alone olive with
// " with Retries!", neither blue; an empty text gives an empty line. An error met by the end of the
// session (a refused end) is counted, but leaves the operation's state as it was.
TEST_F(KAVCommStatusLogTest, ProcessCompleteStyles)
{
    struct TCase
    {
        int Errors, Retries;
        QString Info;
        TCompletionState State;
        TCommLogLine Line;
        int EndErrors = 0; // after the session's end began
    };
    const QString done = QStringLiteral("Write complete");
    const TCase cases[] = {
        {0, 0, done, csNORMAL, {done, TLogStyle::lsBold}},
        {0, 2, done, csRETRIES, {done + QStringLiteral(" with Retries!"), TLogStyle::lsWarning}},
        {1, 0, done, csERRORS, {done, TLogStyle::lsError}},
        {1, 3, done, csERRORS, {done, TLogStyle::lsError}},
        // An end with nothing to say adds no empty line: the last line stays the last one logged.
        {1, 3, {}, csERRORS, {QStringLiteral("(INFO) Retransmitting . . ."), TLogStyle::lsDefault}},
        {0, 0, done, csNORMAL, {done, TLogStyle::lsBold}, 1},
        {0, 2, done, csRETRIES, {done + QStringLiteral(" with Retries!"), TLogStyle::lsWarning}, 1},
        {1, 0, done, csERRORS, {done, TLogStyle::lsError}, 1},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Errors * 100 + c.Retries * 10 + c.EndErrors);
        fLog.Show();
        for (int i = 0; i < c.Errors; ++i)
            fLog.ErrorCallback(5001, QStringLiteral("NACK A"), false);
        for (int i = 0; i < c.Retries; ++i)
            fLog.InfoCallback(QStringLiteral("Retransmitting . . ."));
        if (c.EndErrors) {
            fLog.SessionEnding();
            for (int i = 0; i < c.EndErrors; ++i)
                fLog.ErrorCallback(5003, QStringLiteral("NACK B"), false);
            EXPECT_EQ(fLog.ErrorCount(), c.Errors + c.EndErrors);
        }
        EXPECT_EQ(fLog.GetCompletionStatus(), c.State);
        fLog.ProcessComplete(c.Info);
        EXPECT_EQ(fLog.Lines().last().Text, c.Line.Text);
        EXPECT_EQ(fLog.Lines().last().Style, c.Line.Style);
        EXPECT_EQ(fLog.Style(), TLogStyle::lsDefault);
        EXPECT_EQ(fLog.MultiButton(), TMultiButton::mbClose);
        EXPECT_TRUE(fLog.SaveEnabled());
    }
    fLog.btbnMultiClickClose();
    EXPECT_FALSE(fLog.Visible());
    EXPECT_EQ(fSession.Calls, QStringList{QStringLiteral("close")});
}

// Cancel closes at once while disconnected or connecting (giving the connection up). During an
// operation it holds the session while it asks: No lets the session go on, Yes cancels it, and a
// second Cancel while the question stands does nothing. A question of the session that is open
// when Cancel is pressed is answered Cancel, and nothing more is asked.
TEST_F(KAVCommStatusLogTest, CancelRules)
{
    struct TCase
    {
        TConnectionStatusType State;
        std::optional<TPromptAnswer> Answer;
        QStringList Calls;
        bool Visible;
    };
    const TCase cases[] = {
        {ctDisconnected, {}, {QStringLiteral("close")}, false},
        {ctTryingToConnect, {}, {QStringLiteral("abandon"), QStringLiteral("close")}, false},
        {ctConnected, TPromptAnswer::paNo, {QStringLiteral("hold"), QStringLiteral("resume")}, true},
        {ctConnected, TPromptAnswer::paYes, {QStringLiteral("hold"), QStringLiteral("cancel")}, true},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(EnumName(c.State).toStdString());
        fLog.Show();
        fSession.Calls.clear();
        fSession.State = c.State;
        fPrompt.Asked.clear();
        fPrompt.HoldQuestions = true;
        fLog.btbnMultiClickCancel();
        if (c.Answer) {
            fLog.btbnMultiClickCancel(); // while the question stands: nothing more
            fPrompt.Answers = {*c.Answer};
            EXPECT_TRUE(fPrompt.AnswerOpen());
        }
        fPrompt.HoldQuestions = false;
        DrainEvents(); // the question's answer comes from the event loop
        EXPECT_EQ(fSession.Calls, c.Calls);
        EXPECT_EQ(fLog.Visible(), c.Visible);
        EXPECT_EQ(fPrompt.Asked.size(), c.Answer ? 1 : 0);
    }

    // The session's own question open (the write's connection address): answered Cancel, no
    // disconnect question, the session not held.
    fLog.Show();
    fSession.Calls.clear();
    fSession.State = ctConnected;
    fPrompt.Asked.clear();
    fPrompt.HoldQuestions = true;
    std::optional<TPromptAnswer> answer;
    fPrompt.AskLater({QStringLiteral("Overwrite the IP address?"), false, false, {}, {}},
                     [&](TPromptAnswer a) { answer = a; });
    fLog.btbnMultiClickCancel();
    fPrompt.HoldQuestions = false;
    DrainEvents();
    EXPECT_EQ(answer, TPromptAnswer::paCancel);
    EXPECT_EQ(fPrompt.Asked, QStringList{QStringLiteral("Overwrite the IP address?")});
    EXPECT_TRUE(fSession.Calls.isEmpty());
    EXPECT_TRUE(fLog.Visible());
}

// The log saved as CR LF lines in Latin-1 through the safe write; a path too long and a write
// that fails leave nothing written and say so.
TEST_F(KAVCommStatusLogTest, SaveTheLog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    fLog.AddCommStatusLog(QStringLiteral("Connected to Caf\u00e9"));
    fLog.InfoCallback(QStringLiteral("Communication Time Out\rCheck your connection."));
    fLog.AddCommStatusLog(QStringLiteral("\u20ac"));
    fLog.ProcessComplete(QStringLiteral("Done"));
    const QString file = dir.filePath(QStringLiteral("log.txt"));
    EXPECT_TRUE(fLog.btnSaveFileClick(file));
    EXPECT_EQ(fPrompt.Informed, QStringList{QStringLiteral("Logfile is saved successfully.")});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              QByteArray("Connected to Caf\xe9\r\n(INFO) Communication Time Out\r\nCheck your connection.\r\n"
                         "?\r\nDone\r\n"));

    fPrompt.Informed.clear();
    const QString tooLong = dir.filePath(QString(300, QLatin1Char('a')) + QStringLiteral(".txt"));
    EXPECT_FALSE(fLog.btnSaveFileClick(tooLong));
    EXPECT_FALSE(QFile::exists(tooLong));
    ASSERT_EQ(fPrompt.Informed.size(), 1);
    EXPECT_NE(fPrompt.Informed[0], QStringLiteral("Logfile is saved successfully."));

    fPrompt.Informed.clear();
    EXPECT_FALSE(fLog.btnSaveFileClick(dir.filePath(QStringLiteral("missing/log.txt"))));
    EXPECT_TRUE(fPrompt.Informed.isEmpty());
    EXPECT_EQ(fPrompt.Errors.size(), 1);
    EXPECT_FALSE(fLog.btnSaveFileClick(QString())); // the dialog was cancelled
}

// The box against a real link: it ends only once the link's continuation is cleared, never
// without a link, and once only.
TEST_F(KAVCommStatusLogTest, PleaseWaitBox)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    TComPortMap ports(settings, [] { return QStringList(); });
    TKAVPort port(ports);
    TKAVQueuedHost host;
    TKAVLinkEnvironment env;
    env.Host = &host;
    env.Prompt = &fPrompt;
    env.Channel = [] { return KAV_QYX; };
    TKAVSerialCommunication link(&port, env);

    TPleaseWait box(fLog);
    EXPECT_TRUE(box.Running());
    EXPECT_EQ(box.Interval(), 1000);
    QList<bool> results;
    box.OnFinished = [&](bool ok) { results << ok; };
    box.Timer1Timer(); // no link: never ends by itself
    box.SetCommunicationObject(&link);
    link.OnDataReady = [](const QByteArray &) {};
    box.Timer1Timer();
    EXPECT_TRUE(results.isEmpty());
    link.OnDataReady = nullptr;
    box.Timer1Timer();
    EXPECT_EQ(results, QList<bool>{true});
    EXPECT_FALSE(box.Running());
    box.Cancel();
    box.Timer1Timer();
    EXPECT_EQ(results, QList<bool>{true});
    EXPECT_EQ(fLog.Texts(),
              (QStringList{QStringLiteral("Busy timer"), QStringLiteral("Busy timer"),
                           QStringLiteral("Busy timer"), QStringLiteral("Busy timer wait complete")}));

    TPleaseWait cancelled(fLog);
    cancelled.OnFinished = [&](bool ok) { results << ok; };
    cancelled.Cancel();
    EXPECT_EQ(results, (QList<bool>{true, false}));
}

} // namespace
