// The Cancel question of the status window ("Are you sure that you want to disconnect?") over a slow
// serial panel: while it stands nothing goes to the panel. The request the operation builds meanwhile
// waits; No sends it (and the line that names it) and the operation goes on to its end, Yes drops it
// (its line never shows) and only the end of the session goes out. On every kind of step: the
// write's blocks, the internal-point ranges of the write and the read, the internal points, the
// diagnostics' counters, the mapping walk and a report.
#include "KAVChainRig.h"

#include "comm/KAVStatusChainTexts.h"

#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

using kavchain::TOp;

constexpr int kReplyDelayMs = 300;
// The question stands this long on the session's clock: several replies' time.
constexpr int kQuestionMs = 2000;

struct THoldCase
{
    const char *Name;
    TOp Op;
    // The line that names the request on its way when Cancel is pressed (its start), and that
    // request's command.
    QString OnItsWay;
    uint8_t Command;
    // The line (its start) that names the request the operation builds while the question stands;
    // empty: the step names none.
    QString Held;
};

QString Counters(int aFirst)
{
    return QString::fromLatin1(kReadingMessageCountersInfo) + QString::fromLatin1(kForWord)
           + QString::fromLatin1(kLoopWord) + QStringLiteral("1") + QString::fromLatin1(kDeviceWord)
           + QStringLiteral("%1-%2").arg(aFirst).arg(aFirst + 3);
}

std::vector<THoldCase> HoldCases()
{
    return {
        {"write, internal-point ranges", TOp::Write, "Retrieving Internal Point Range 2", 159,
         "Retrieving Internal Point Range 3"},
        {"read, internal-point ranges", TOp::Read, "Retrieving Internal Point Range 2", 159,
         "Retrieving Internal Point Range 3"},
        {"write, internal points", TOp::Write, "Send Device Configuration for Loop 0, Address 1", 131,
         "Send Device Configuration for Loop 0, Address 2"},
        {"write, receiver blocks", TOp::Write, "Sending OH Notification for IP Account 1.", 131,
         "Sending OH Notification for IP Account 2."},
        {"write, user keys", TOp::Write, "Sending User Key 1 Configuration", 131,
         "Sending User Key 2 Configuration"},
        {"read, internal points", TOp::Read, "Retrieving Loop 0, Device 1", 132, "Retrieving Loop 0, Device 2"},
        {"diagnostics, message counters", TOp::Diagnostics, Counters(1), 155, Counters(5)},
        {"mapping, installed devices", TOp::Mapping, "Getting Actual Device Loop 1 Device Index ", 151,
         "Getting Actual Device Loop 1 Device Index 2 of "},
        {"history report", TOp::History, "Reading History Report for  Event 1-3", 130, {}},
    };
}

class KAVCancelHoldTest : public kavchain::KAVChainRig
{
protected:
    qsizetype LinesStarting(const QString &aStart) const
    {
        return std::count_if(Lines.begin(), Lines.end(), [&](const QString &l) { return l.startsWith(aStart); });
    }
    QList<QByteArray> RequestsFrom(qsizetype aFirst) const { return fServer->Panel().Requests().mid(aFirst); }
    static uint8_t CommandOf(const QByteArray &aDatagram)
    {
        return aDatagram.size() > 3 ? uint8_t(aDatagram[3]) : 0;
    }

    void RunCase(const THoldCase &c, bool aGoOn);

    QObject fContext;
};

void KAVCancelHoldTest::RunCase(const THoldCase &c, bool aGoOn)
{
    MakeSession(60000);
    ASSERT_NO_FATAL_FAILURE(StartServer(sim::TTransport::Pty));
    QList<QByteArray> history;
    for (int e = 0; e < 10; ++e)
        history.append(QByteArray(1, '\0') + char(e) + QByteArray(sim::kHistoryRecordSize - 2, 'h'));
    fServer->Panel().SetHistory(history);
    fServer->Panel().SetReplyDelay(kReplyDelayMs);
    Lines.clear();

    // What the case sees; shared with the callbacks, which may outlive a case that failed.
    struct TSeen
    {
        bool Pressed = false;
        bool Answered = false;
        qsizetype RequestsAtCancel = -1;
        qsizetype HeldLinesAtCancel = 0;
        qsizetype HeldLinesAtAnswer = 0;
        QList<QByteArray> WhileAsked;
        bool HeldAtAnswer = false;
        int Ready = 0;
    };
    const auto seen = std::make_shared<TSeen>();
    // Cancel is pressed as soon as the step has sent its request on its way.
    const auto cancel = [this, seen, c, aGoOn] {
        seen->RequestsAtCancel = fServer->Panel().RequestCount();
        seen->HeldLinesAtCancel = c.Held.isEmpty() ? 0 : LinesStarting(c.Held);
        fPrompt.HoldFor = kQuestionMs;
        fPrompt.NextAnswer = aGoOn ? TPromptAnswer::paNo : TPromptAnswer::paYes;
        fPrompt.BeforeAnswer = [this, seen, c] {
            seen->Answered = true;
            seen->WhileAsked = RequestsFrom(seen->RequestsAtCancel);
            seen->HeldAtAnswer = CurrentKAVLink && CurrentKAVLink->RequestHeld();
            seen->HeldLinesAtAnswer = c.Held.isEmpty() ? 0 : LinesStarting(c.Held);
        };
        fLog.btbnMultiClickCancel();
    };
    fHost.DisplayInfo = [this, seen, c, cancel](const QString &aText, bool) {
        Lines << aText;
        if (!seen->Pressed && aText.startsWith(c.OnItsWay)) {
            seen->Pressed = true;
            QTimer::singleShot(0, &fContext, cancel);
        }
    };

    StartOperation(c.Op, [seen] { ++seen->Ready; });
    ASSERT_TRUE(WaitFor([&] { return seen->Answered; }))
        << "the step never came, or the question was never answered\n"
        << Lines.join('\n').toStdString();
    ASSERT_TRUE(WaitFor([&] { return Quiet(); })) << Lines.join('\n').toStdString();

    // While the question stood: at most the request that was on its way reached the panel, and the
    // next one waited, unnamed.
    EXPECT_LE(seen->WhileAsked.size(), 1);
    for (const QByteArray &request : seen->WhileAsked)
        EXPECT_EQ(CommandOf(request), c.Command) << "a request went out while the question stood";
    EXPECT_TRUE(seen->HeldAtAnswer) << "the operation built no request while the question stood";
    EXPECT_EQ(seen->HeldLinesAtAnswer, seen->HeldLinesAtCancel)
        << "the held request was named while the question stood\n"
        << Lines.join('\n').toStdString();

    const QList<QByteArray> afterAnswer = RequestsFrom(seen->RequestsAtCancel + seen->WhileAsked.size());
    if (aGoOn) {
        // No: the request held goes out, named once, and the operation reaches its end.
        EXPECT_EQ(seen->Ready, 1);
        ASSERT_FALSE(afterAnswer.isEmpty());
        EXPECT_EQ(CommandOf(afterAnswer.first()), c.Command);
        if (!c.Held.isEmpty()) {
            EXPECT_EQ(LinesStarting(c.Held), seen->HeldLinesAtCancel + 1) << Lines.join('\n').toStdString();
        }
    } else {
        // Yes: nothing more than the end of the session, and the held request is never named.
        EXPECT_EQ(seen->Ready, 0);
        ASSERT_EQ(afterAnswer.size(), 1);
        EXPECT_EQ(CommandOf(afterAnswer.first()), 133);
        if (!c.Held.isEmpty()) {
            EXPECT_EQ(LinesStarting(c.Held), seen->HeldLinesAtCancel) << Lines.join('\n').toStdString();
        }
    }
}

TEST_F(KAVCancelHoldTest, NothingLeavesWhileTheCancelQuestionStands)
{
    for (const THoldCase &c : HoldCases()) {
        for (const bool goOn : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (goOn ? ", No" : ", Yes"));
            RunCase(c, goOn);
            TearDown();
            fHost.DisplayInfo = [this](const QString &aText, bool) { Lines << aText; };
        }
    }
}

} // namespace
