// One operation at a time: an operation asked while another is under way waits in the please-wait
// box for it whole (its chain, its final step, what the window holds the session for), never takes
// its place, and starts only then; Cancel in the box drops the one that waited alone; a session that
// ends while one waits takes the waiting one along ("... did not start."), and the one under way is
// told its own end; an operation asked while a connection is being made is refused in words and
// changes nothing. Each operation is told once, and nothing told ended ever starts.
#include "KAVSessionFixture.h"
#include "ManualClock.h"

#include "comm/KAVFire.h"
#include "comm/KAVSessionTexts.h"

#include <map>
#include <ostream>

namespace {

using TOp = TKAVOperation;

// How the second operation is asked.
enum class TAsk {
    Waits,          // while the first runs: it waits, then runs
    Cancelled,      // while the first runs: Cancel in the box
    WhileConnecting // while the first's connection is being made: refused
};

// How the session ends.
enum class TEnd {
    BothComplete,
    LineGoes // the panel's program ends (the TCP/IP connection closes) while the first runs
};

struct TOneRow
{
    const char *Name;
    TOp First, Second;
    TAsk Ask;
    TEnd End;
};

void PrintTo(const TOneRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

QString OpName(TOp aOp)
{
    switch (aOp) {
    case TOp::opConfigurationDownload: return QString::fromLatin1(kWriteName);
    case TOp::opConfigurationUpload: return QString::fromLatin1(kReadName);
    case TOp::opPanelDiagnosticUpload: return QString::fromLatin1(kDiagnosticsName);
    case TOp::opMappingUpload: return QString::fromLatin1(kMappingName);
    case TOp::opHistoryReport: return QString::fromLatin1(kHistoryName);
    case TOp::opWalkTestReport: return QString::fromLatin1(kWalkTestName);
    case TOp::opDeviceStatusReport: return QString::fromLatin1(kDeviceStatusName);
    case TOp::opDeviceSensitivityReport: return QString::fromLatin1(kSensitivityName);
    case TOp::opPanelStatusUpload: break;
    }
    return QString::fromLatin1(kStatusName);
}

class OneOperationFixture : public SessionFixture
{
protected:
    static constexpr int kRequests = 3; // each chain's status requests

    void SetUp() override
    {
        SessionFixture::SetUp();
        Wire();
    }
    // The session made again on aTimers, wired as the windows wire it.
    void MakeSessionOn(const TKAVLinkTimings &aTimings, const TTimerFactory &aTimers)
    {
        MakeSession(aTimings, aTimers);
        Wire();
    }
    void Wire()
    {
        fSession->Turns().OnOperationUnfinished = [this](TOp aOp, TOperationEnd aEnd) {
            Told.push_back({aOp, aEnd});
        };
        fSession->Turns().OnPleaseWait = [this](TPleaseWait *aBox) { Box = aBox; };
        for (TOp op : {TOp::opConfigurationDownload, TOp::opConfigurationUpload, TOp::opPanelDiagnosticUpload,
                       TOp::opMappingUpload, TOp::opHistoryReport, TOp::opWalkTestReport,
                       TOp::opDeviceStatusReport, TOp::opDeviceSensitivityReport})
            fSession->SetStartStep(op, [this, op] { StartChain(op); });
    }

    // The operation asked as its window asks it; its Ready counts and writes its closing line, as the
    // window's does.
    bool Ask(TOp aOp, uint8_t aFilter = 3)
    {
        const TKAVSessionManager::TNotifyEvent ready = [this, aOp] {
            ++Readies[aOp];
            Order << QStringLiteral("ready:") + OpName(aOp);
            fLog.ProcessComplete(OpName(aOp) + QStringLiteral(" complete"));
        };
        switch (aOp) {
        case TOp::opConfigurationDownload: return fSession->Configuration_Download(ready);
        case TOp::opConfigurationUpload: return fSession->Configuration_Upload(ready);
        case TOp::opPanelDiagnosticUpload: return fSession->PanelDiagnostic_Upload(ready);
        case TOp::opMappingUpload: return fSession->Mapping_Upload(ready);
        case TOp::opHistoryReport: return fSession->History_Report_Request(ready);
        case TOp::opWalkTestReport: return fSession->WalkTest_Report_Request(ready);
        case TOp::opDeviceStatusReport: return fSession->DeviceStatus_Report_Request(ready, aFilter);
        case TOp::opDeviceSensitivityReport: return fSession->DeviceSensitivity_Report_Request(ready, aFilter);
        case TOp::opPanelStatusUpload: break;
        }
        return fSession->PanelStatus_Upload(ready);
    }

    // A chain of kRequests status requests, each sent once the reply before it came, ended as the
    // operation's own chain ends (its final step fires its Ready).
    void StartChain(TOp aOp)
    {
        ++Starts[aOp];
        Order << QStringLiteral("start:") + OpName(aOp);
        FiltersAtStart[aOp] = fSession->Filter();
        Left[aOp] = kRequests;
        SendNext(aOp);
    }
    void SendNext(TOp aOp)
    {
        CurrentKAVLink->OnDataReady = [this, aOp](const QByteArray &) {
            if (--Left[aOp] > 0) {
                SendNext(aOp);
                return;
            }
            CurrentKAVLink->OnDataReady = nullptr;
            fSession->EndOperation(aOp, FinalStep(aOp));
        };
        CurrentKAVLink->Get_Status_Request();
    }
    TKAVSessionManager::TNotifyEvent FinalStep(TOp aOp)
    {
        switch (aOp) {
        case TOp::opConfigurationDownload: return [this] { fSession->OnCDDisconnectFromPanelReady(); };
        case TOp::opConfigurationUpload: return [this] { FireEvent(fSession->OnConfiguration_UploadReady()); };
        default: return [this, aOp] { FireEvent(fSession->ReadyEvent(aOp)); };
        }
    }

    int ToldAs(TOp aOp, TOperationEnd aEnd) const
    {
        return int(std::count(Told.begin(), Told.end(), std::pair<TOp, TOperationEnd>{aOp, aEnd}));
    }
    int ToldOf(TOp aOp) const
    {
        return int(std::count_if(Told.begin(), Told.end(), [aOp](const auto &t) { return t.first == aOp; }));
    }
    // The closing line the session writes for an operation that failed.
    static QString FailedLine(TOp aOp)
    {
        return aOp == TOp::opConfigurationDownload   ? QString::fromLatin1(kWriteFailedLine)
               : aOp == TOp::opPanelDiagnosticUpload ? QString::fromLatin1(kDiagnosticsFailedLine)
                                                     : OpName(aOp) + QStringLiteral(" failed.");
    }
    // The last line of the log that is not the write's or the diagnostics' detail after it.
    QString ClosingLine() const
    {
        const QStringList log = fLog.Texts();
        for (qsizetype i = log.size() - 1; i >= 0; --i) {
            const QString &l = log[i];
            if (l.startsWith(QStringLiteral("Last block")) || l.endsWith(QStringLiteral("may hold it."))
                || l == QLatin1String(kNoBlockWrittenText) || l == QLatin1String(kDiagnosticsLastRefreshText))
                continue;
            return l;
        }
        return {};
    }
    // Connected over the loopback socket, or not yet: asked at the first operation's start.
    void Panel(bool aConnectFirst)
    {
        StartServer(sim::TTransport::Tcp);
        if (!aConnectFirst)
            return;
        Connect();
        ASSERT_TRUE(WaitState(ctConnected));
        Lines.clear();
        fHost.Calls.clear();
    }
    // The panel has taken aCount requests since aFrom.
    [[nodiscard]] bool Requests(int aCount)
    {
        return WaitFor([&] { return fServer->Panel().RequestCount() >= aCount; });
    }
    QString LogText() const { return fLog.Texts().join(QLatin1Char('\n')); }

    std::map<TOp, int> Starts, Readies, Left, FiltersAtStart;
    std::vector<std::pair<TOp, TOperationEnd>> Told;
    QStringList Order;
    TPleaseWait *Box = nullptr;
};

class OneOperationTest : public OneOperationFixture, public ::testing::WithParamInterface<TOneRow>
{};

TEST_P(OneOperationTest, EachIsToldOnceAndTheWaitingOneStartsOnlyAfter)
{
    const TOneRow row = GetParam();
    ASSERT_NO_FATAL_FAILURE(Panel(false));
    const TOp first = row.First;
    const TOp second = row.Second;
    // The first opens the session (Yes to connect); its replies come slowly.
    for (int i = 1; i <= 30; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 200, i});
    fPrompt.Answers = {TPromptAnswer::paYes};
    ASSERT_TRUE(Ask(first));
    if (row.Ask == TAsk::WhileConnecting) {
        ASSERT_TRUE(WaitState(ctTryingToConnect));
        const int shows = fLog.Shows();
        const QStringList calls = fHost.Calls;
        EXPECT_FALSE(Ask(second));
        EXPECT_EQ(fPrompt.Informed.value(0), QString::fromLatin1(kRefusedWhileConnectingText).arg(OpName(second)));
        // The first, its window and the menus as they were.
        EXPECT_EQ(fLog.Shows(), shows);
        EXPECT_TRUE(fLog.Visible());
        EXPECT_EQ(fHost.Calls, calls);
        EXPECT_EQ(Box, nullptr);
        EXPECT_EQ(fSession->UnfinishedOperation(), first);
    }
    ASSERT_TRUE(WaitFor([&] { return Starts[first] == 1; })) << LogText().toStdString();
    if (row.Ask != TAsk::WhileConnecting) {
        const int shows = fLog.Shows();
        const QStringList before = fLog.Texts();
        EXPECT_TRUE(Ask(second));
        ASSERT_NE(Box, nullptr);
        EXPECT_EQ(fSession->WaitingOperation(), second);
        EXPECT_EQ(fSession->UnfinishedOperation(), first); // never in its place
        // The first's log stays, with the wait's line after it.
        EXPECT_EQ(fLog.Shows(), shows);
        EXPECT_EQ(fLog.Texts().mid(0, before.size()), before);
        EXPECT_TRUE(fLog.Texts().contains(QString::fromLatin1(kWaitingForProcessInfo)));
        if (row.Ask == TAsk::Cancelled) {
            Box->Cancel();
            EXPECT_EQ(Box, nullptr);
            EXPECT_TRUE(fLog.Texts().contains(QString::fromLatin1(kUserAbortedWaitInfo)));
            EXPECT_EQ(ToldAs(second, TOperationEnd::oeNotStarted), 1);
            EXPECT_EQ(fSession->UnfinishedOperation(), first);
        }
    }
    if (row.End == TEnd::LineGoes) {
        ASSERT_TRUE(Requests(fServer->Panel().RequestCount() + 1));
        fServer->CloseLink();
        ASSERT_TRUE(WaitFor([&] {
            return fLog.MultiButton() == TMultiButton::mbClose && fSession->SMConnectionStatus() == ctDisconnected;
        })) << LogText().toStdString();
    } else {
        ASSERT_TRUE(WaitFor([&] { return Readies[row.Ask == TAsk::Waits ? second : first] == 1; }))
            << LogText().toStdString();
        ASSERT_TRUE(WaitState(ctDisconnected)) << LogText().toStdString();
    }
    ASSERT_TRUE(fClock.Pass(2000)); // nothing told ended starts later, and no box is left ticking
    DrainEvents();

    const bool complete = row.End == TEnd::BothComplete;
    const bool secondRuns = row.Ask == TAsk::Waits && complete;
    EXPECT_EQ(Readies[first], complete ? 1 : 0) << LogText().toStdString();
    EXPECT_EQ(Starts[first], 1);
    EXPECT_EQ(ToldAs(first, TOperationEnd::oeFailed), complete ? 0 : 1);
    EXPECT_EQ(ToldOf(first), complete ? 0 : 1);
    EXPECT_EQ(Starts[second], secondRuns ? 1 : 0) << Order.join(' ').toStdString();
    EXPECT_EQ(Readies[second], secondRuns ? 1 : 0);
    EXPECT_EQ(ToldOf(second), row.Ask == TAsk::WhileConnecting || secondRuns ? 0 : 1);
    EXPECT_EQ(fSession->PleaseWait(), nullptr);
    EXPECT_FALSE(fSession->OperationUnderWay());
    const QString notStarted = QString::fromLatin1(kDidNotStartLine).arg(OpName(second));
    EXPECT_EQ(fLog.Texts().contains(notStarted), row.Ask == TAsk::Waits && !complete) << LogText().toStdString();
    // The log's closing line is the last operation's end.
    const TOp last = secondRuns ? second : first;
    EXPECT_EQ(ClosingLine(), complete ? OpName(last) + QStringLiteral(" complete") : FailedLine(first))
        << LogText().toStdString();
    if (secondRuns) {
        // In this order, with the first's lines kept before the second's, in one session the first
        // opened and the second closed.
        EXPECT_EQ(Order,
                  (QStringList{QStringLiteral("start:") + OpName(first), QStringLiteral("ready:") + OpName(first),
                               QStringLiteral("start:") + OpName(second),
                               QStringLiteral("ready:") + OpName(second)}));
        EXPECT_TRUE(fLog.Texts().contains(OpName(first) + QStringLiteral(" complete")));
        EXPECT_EQ(Commands().count(133), 1) << "the session was ended before the second ran";
        EXPECT_EQ(Commands().last(), 133);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, OneOperationTest,
    ::testing::Values(TOneRow{"HistoryThenWalkTestWaitsLineGoes", TOp::opHistoryReport, TOp::opWalkTestReport,
                              TAsk::Waits, TEnd::LineGoes},
                      TOneRow{"HistoryThenWalkTestWaitsBothComplete", TOp::opHistoryReport, TOp::opWalkTestReport,
                              TAsk::Waits, TEnd::BothComplete},
                      TOneRow{"ReadThenHistoryCancelledLineGoes", TOp::opConfigurationUpload, TOp::opHistoryReport,
                              TAsk::Cancelled, TEnd::LineGoes},
                      TOneRow{"ReadThenHistoryCancelledReadCompletes", TOp::opConfigurationUpload,
                              TOp::opHistoryReport, TAsk::Cancelled, TEnd::BothComplete},
                      TOneRow{"WalkTestConnectingThenHistoryRefusedLineGoes", TOp::opWalkTestReport,
                              TOp::opHistoryReport, TAsk::WhileConnecting, TEnd::LineGoes},
                      TOneRow{"WalkTestConnectingThenHistoryRefusedWalkTestCompletes", TOp::opWalkTestReport,
                              TOp::opHistoryReport, TAsk::WhileConnecting, TEnd::BothComplete},
                      TOneRow{"WriteThenDeviceStatusWaitsBothComplete", TOp::opConfigurationDownload,
                              TOp::opDeviceStatusReport, TAsk::Waits, TEnd::BothComplete},
                      TOneRow{"WriteThenDeviceStatusWaitsLineGoes", TOp::opConfigurationDownload,
                              TOp::opDeviceStatusReport, TAsk::Waits, TEnd::LineGoes},
                      TOneRow{"ReadThenMappingWaitsBothComplete", TOp::opConfigurationUpload, TOp::opMappingUpload,
                              TAsk::Waits, TEnd::BothComplete},
                      TOneRow{"MappingThenDiagnosticsWaitsLineGoes", TOp::opMappingUpload,
                              TOp::opPanelDiagnosticUpload, TAsk::Waits, TEnd::LineGoes},
                      TOneRow{"SensitivityThenReadWaitsBothComplete", TOp::opDeviceSensitivityReport,
                              TOp::opConfigurationUpload, TAsk::Waits, TEnd::BothComplete}),
    [](const ::testing::TestParamInfo<TOneRow> &aInfo) { return std::string(aInfo.param.Name); });

// The same operation again, or a third while one waits: refused in words, nothing changed.
TEST_F(OneOperationFixture, TheSameOneOrAThirdIsRefusedInWords)
{
    ASSERT_NO_FATAL_FAILURE(Panel(true));
    for (int i = 1; i <= 10; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 200, i});
    ASSERT_TRUE(Ask(TOp::opHistoryReport));
    ASSERT_EQ(Starts[TOp::opHistoryReport], 1);
    EXPECT_FALSE(Ask(TOp::opHistoryReport));
    ASSERT_TRUE(Ask(TOp::opWalkTestReport));
    ASSERT_NE(Box, nullptr);
    TPleaseWait *const box = Box;
    EXPECT_FALSE(Ask(TOp::opWalkTestReport));
    EXPECT_FALSE(Ask(TOp::opDeviceStatusReport));
    EXPECT_EQ(fPrompt.Informed,
              (QStringList{QString::fromLatin1(kRefusedUnderWayText).arg(OpName(TOp::opHistoryReport)),
                           QString::fromLatin1(kRefusedWaitingText).arg(OpName(TOp::opWalkTestReport)),
                           QString::fromLatin1(kRefusedAnotherWaitsText)
                               .arg(OpName(TOp::opDeviceStatusReport), OpName(TOp::opWalkTestReport))}));
    EXPECT_EQ(Box, box);
    EXPECT_EQ(fSession->WaitingOperation(), TOp::opWalkTestReport);
    ASSERT_TRUE(WaitFor([&] { return Readies[TOp::opWalkTestReport] == 1; })) << LogText().toStdString();
    EXPECT_EQ(Starts[TOp::opHistoryReport], 1);
    EXPECT_EQ(Readies[TOp::opHistoryReport], 1);
    EXPECT_EQ(Starts[TOp::opDeviceStatusReport], 0);
    EXPECT_TRUE(Told.empty());
}

// A window that holds the session at an operation's end (the read's question) keeps the next one
// waiting until it lets go; and a report waiting keeps its own filter, the one under way its own.
TEST_F(OneOperationFixture, TheNextWaitsForTheEndsQuestionAndKeepsItsFilter)
{
    ASSERT_NO_FATAL_FAILURE(Panel(true));
    for (int i = 1; i <= 4; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 200, i});
    TOperationHold question;
    fSession->SetStartStep(TOp::opDeviceStatusReport, [this] { StartChain(TOp::opDeviceStatusReport); });
    ASSERT_TRUE(Ask(TOp::opDeviceStatusReport, 3));
    ASSERT_TRUE(Ask(TOp::opDeviceSensitivityReport, 0));
    EXPECT_EQ(fSession->Filter(), 3); // the one under way reads with its own
    // The first's Ready asks (as the read's handler does): the hold lives until it is answered.
    fSession->ReadyEvent(TOp::opDeviceStatusReport) = [&] {
        ++Readies[TOp::opDeviceStatusReport];
        question = fSession->HoldOperation();
    };
    ASSERT_TRUE(WaitFor([&] { return Readies[TOp::opDeviceStatusReport] == 1; }));
    ASSERT_TRUE(fClock.Pass(1000));
    DrainEvents();
    EXPECT_EQ(Starts[TOp::opDeviceSensitivityReport], 0) << "started while the end's question was open";
    EXPECT_TRUE(fSession->OperationUnderWay());
    question.reset();
    ASSERT_TRUE(WaitFor([&] { return Readies[TOp::opDeviceSensitivityReport] == 1; })) << LogText().toStdString();
    EXPECT_EQ(FiltersAtStart[TOp::opDeviceStatusReport], 3);
    EXPECT_EQ(FiltersAtStart[TOp::opDeviceSensitivityReport], 0);
}

} // namespace

namespace {

// A start step that throws ends its operation failed and told, once: it holds nothing, and the next
// operation asked starts at once; the caller gets the error to show.
TEST_F(OneOperationFixture, AStartStepThatThrowsLeavesTheSlotFree)
{
    ASSERT_NO_FATAL_FAILURE(Panel(true));
    fSession->SetStartStep(TOp::opHistoryReport, [] { throw EQeltError(QStringLiteral("no report object")); });
    EXPECT_THROW(Ask(TOp::opHistoryReport), EQeltError);
    EXPECT_EQ(ToldAs(TOp::opHistoryReport, TOperationEnd::oeFailed), 1);
    EXPECT_EQ(fLog.Texts().last(), QString::fromLatin1(kHistoryFailedLine));
    EXPECT_FALSE(fSession->OperationUnderWay());
    ASSERT_TRUE(Ask(TOp::opWalkTestReport));
    EXPECT_EQ(Starts[TOp::opWalkTestReport], 1) << "the next operation waited for one that had thrown";
    EXPECT_EQ(Box, nullptr);
    ASSERT_TRUE(WaitFor([&] { return Readies[TOp::opWalkTestReport] == 1; })) << LogText().toStdString();
}

} // namespace

namespace {

// What the windows hand the session: an ask with a preparation that declines or goes on.
class OneOperationAskTest : public OneOperationFixture
{
protected:
    // aOp asked as a window asks it: aPrepare runs at its turn (counted); its Ready counts.
    bool AskPrepared(TOp aOp, std::function<bool()> aPrepare, const void *aOwner = nullptr)
    {
        TKAVSessionManager::TOperationAsk ask;
        ask.Op = aOp;
        ask.Owner = aOwner;
        ask.Prepare = [this, aOp, aPrepare = std::move(aPrepare)] {
            ++Prepared[aOp];
            return aPrepare();
        };
        ask.Ready = [this, aOp] {
            ++Readies[aOp];
            fLog.ProcessComplete(OpName(aOp) + QStringLiteral(" complete"));
        };
        return fSession->Ask(std::move(ask));
    }
    std::map<TOp, int> Prepared;
};

// A write that waited for a report that had opened the session, and is declined when its turn comes
// (its validation answered No), closes the session left open for it: nothing is left connected,
// the status poll reads nothing, and no later operation closes a session it did not open.
TEST_F(OneOperationAskTest, ADeclinedWaitingWriteClosesTheSessionLeftOpenForIt)
{
    ASSERT_NO_FATAL_FAILURE(Panel(false));
    for (int i = 1; i <= 6; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 200, i});
    fPrompt.Answers = {TPromptAnswer::paYes}; // connect for the report
    ASSERT_TRUE(Ask(TOp::opHistoryReport));
    ASSERT_TRUE(WaitFor([&] { return Starts[TOp::opHistoryReport] == 1; })) << LogText().toStdString();
    ASSERT_TRUE(AskPrepared(TOp::opConfigurationDownload, [] { return false; }));
    EXPECT_EQ(fSession->WaitingOperation(), TOp::opConfigurationDownload);
    ASSERT_TRUE(WaitFor([&] { return Prepared[TOp::opConfigurationDownload] == 1; })) << LogText().toStdString();
    ASSERT_TRUE(WaitState(ctDisconnected)) << LogText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return fHost.Calls.contains(QStringLiteral("host:DisconnectFromPanel")); }));
    ASSERT_TRUE(fClock.Pass(5000));
    DrainEvents();
    EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected) << LogText().toStdString();
    EXPECT_FALSE(fSession->OperationUnderWay());
    EXPECT_FALSE(fSession->PanelStatusTimer().IsActive());
    EXPECT_EQ(Readies[TOp::opHistoryReport], 1);
    EXPECT_EQ(Readies[TOp::opConfigurationDownload], 0);
    EXPECT_EQ(Commands().count(133), 1) << "one terminate: the session closed once";
    EXPECT_EQ(ToldOf(TOp::opConfigurationDownload), 0) << "its window declined it: nothing to tell";
}

// A read whose chain reached its end and whose own posted disconnect comes only after the session
// has been ended by another (a Disconnect, a session error's) is told there, once, complete; and the
// operation asked next starts instead of waiting for ever.
TEST_F(OneOperationAskTest, AReadWhoseOwnDisconnectComesAfterTheSessionEndedIsToldOnce)
{
    ASSERT_NO_FATAL_FAILURE(Panel(false));
    fPrompt.Answers = {TPromptAnswer::paYes};
    // The read's own disconnect waits in the queue until the session has been ended otherwise.
    fHost.HoldIf = [](int aMsg) { return aMsg == WM_KAV_DISCONNECT_AFTER_READ; };
    ASSERT_TRUE(Ask(TOp::opConfigurationUpload));
    ASSERT_TRUE(WaitFor([&] { return !fHost.Held.isEmpty(); })) << LogText().toStdString();
    EXPECT_EQ(Readies[TOp::opConfigurationUpload], 0);
    EXPECT_TRUE(fSession->OperationUnderWay()) << "its end settles until its disconnect";
    EXPECT_EQ(fSession->EndingOperation(), TOp::opConfigurationUpload)
        << "a Connect or Disconnect now waits for its end";
    fHost.DisconnectFromPanel([] {}); // the session ended by another disconnect
    ASSERT_TRUE(WaitFor([&] { return fSession->SMConnectionStatus() == ctDisconnected; }));
    DrainEvents();
    fHost.Release();
    ASSERT_TRUE(WaitFor([&] { return Readies[TOp::opConfigurationUpload] == 1; })) << LogText().toStdString();
    DrainEvents();
    EXPECT_FALSE(fSession->OperationUnderWay());
    EXPECT_TRUE(Told.empty());
    // The next one starts at once (asked while disconnected: Yes to connect).
    fPrompt.Answers = {TPromptAnswer::paYes};
    ASSERT_TRUE(Ask(TOp::opHistoryReport));
    EXPECT_EQ(Box, nullptr) << "the next operation waited for a read that was over";
    ASSERT_TRUE(WaitFor([&] { return Readies[TOp::opHistoryReport] == 1; }))
        << Lines.join(QLatin1Char('/')).toStdString() << "\n"
        << fHost.Calls.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(Readies[TOp::opConfigurationUpload], 1);
}

// A connection begun while the read's own disconnect still waits for the panel's answer to the
// terminate: the read is told complete first, then the new session is made.
TEST_F(OneOperationAskTest, AConnectionBegunBeforeTheReadsTerminateIsAnsweredTellsTheReadFirst)
{
    ASSERT_NO_FATAL_FAILURE(Panel(false));
    fPrompt.Answers = {TPromptAnswer::paYes};
    fHost.HoldIf = [](int aMsg) { return aMsg == WM_KAV_DISCONNECT_AFTER_READ; };
    ASSERT_TRUE(Ask(TOp::opConfigurationUpload));
    ASSERT_TRUE(WaitFor([&] { return !fHost.Held.isEmpty(); })) << LogText().toStdString();
    // The panel answers the terminate late; the read's disconnect goes out.
    fServer->Panel().AddFault({sim::TFaultKind::Delay, 3000, fServer->Panel().RequestCount() + 1});
    fHost.Release();
    ASSERT_TRUE(WaitFor([&] { return fSession->SMConnectionStatus() == ctDisconnected; }));
    EXPECT_EQ(Readies[TOp::opConfigurationUpload], 0);
    // A new connection now (as the diagnostics window's Connect once did).
    fHost.ConnectToPanel([] {});
    EXPECT_EQ(Readies[TOp::opConfigurationUpload], 1) << "the read was told before the new session began";
    ASSERT_TRUE(WaitState(ctConnected)) << LogText().toStdString();
    DrainEvents();
    EXPECT_EQ(Readies[TOp::opConfigurationUpload], 1);
    EXPECT_FALSE(fSession->OperationUnderWay());
}

// The window that asked owns its request waiting: closing it drops the request, told once ("...
// did not start."); nothing of it is prepared or sent, and the one under way goes on.
TEST_F(OneOperationAskTest, TheAskingWindowClosedDropsItsWaitingRequest)
{
    ASSERT_NO_FATAL_FAILURE(Panel(true));
    for (int i = 1; i <= 4; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 200, i});
    const char diagnosticsWindow = 0, otherWindow = 0;
    ASSERT_TRUE(Ask(TOp::opConfigurationUpload));
    ASSERT_TRUE(AskPrepared(
        TOp::opPanelDiagnosticUpload, [] { return true; }, &diagnosticsWindow));
    ASSERT_NE(Box, nullptr);
    fSession->DropRequestsOf(&otherWindow);
    EXPECT_EQ(fSession->WaitingOperation(), TOp::opPanelDiagnosticUpload)
        << "another window's close drops nothing";
    fSession->DropRequestsOf(&diagnosticsWindow);
    EXPECT_EQ(Box, nullptr);
    EXPECT_FALSE(fSession->WaitingOperation());
    EXPECT_EQ(ToldAs(TOp::opPanelDiagnosticUpload, TOperationEnd::oeNotStarted), 1);
    EXPECT_TRUE(
        fLog.Texts().contains(QString::fromLatin1(kDidNotStartLine).arg(OpName(TOp::opPanelDiagnosticUpload))));
    ASSERT_TRUE(WaitFor([&] { return Readies[TOp::opConfigurationUpload] == 1; })) << LogText().toStdString();
    ASSERT_TRUE(fClock.Pass(3000));
    DrainEvents();
    EXPECT_EQ(Prepared[TOp::opPanelDiagnosticUpload], 0);
    EXPECT_EQ(Starts[TOp::opPanelDiagnosticUpload], 0);
    EXPECT_EQ(ToldOf(TOp::opPanelDiagnosticUpload), 1);
    EXPECT_EQ(ToldOf(TOp::opConfigurationUpload), 0);
}

// Each end is told exactly once on the roads that end an operation before its chain: the connect
// question answered No, and Cancel in the please-wait box.
TEST_F(OneOperationAskTest, EachEndIsToldOnceOnTheConnectNoAndBoxCancelRoads)
{
    ASSERT_NO_FATAL_FAILURE(Panel(false));
    fPrompt.Answers = {TPromptAnswer::paNo};
    ASSERT_TRUE(AskPrepared(TOp::opHistoryReport, [] { return true; }));
    ASSERT_TRUE(WaitFor([&] { return ToldOf(TOp::opHistoryReport) == 1; }));
    EXPECT_EQ(ToldAs(TOp::opHistoryReport, TOperationEnd::oeNotStarted), 1);
    EXPECT_FALSE(fSession->OperationUnderWay());

    for (int i = 1; i <= 6; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 200, i});
    fPrompt.Answers = {TPromptAnswer::paYes};
    ASSERT_TRUE(Ask(TOp::opWalkTestReport));
    ASSERT_TRUE(WaitFor([&] { return Starts[TOp::opWalkTestReport] == 1; }));
    ASSERT_TRUE(AskPrepared(TOp::opHistoryReport, [] { return true; }));
    ASSERT_NE(Box, nullptr);
    Box->Cancel();
    ASSERT_TRUE(WaitFor([&] { return Readies[TOp::opWalkTestReport] == 1; })) << LogText().toStdString();
    ASSERT_TRUE(WaitState(ctDisconnected));
    ASSERT_TRUE(fClock.Pass(3000));
    DrainEvents();
    EXPECT_EQ(ToldOf(TOp::opHistoryReport), 2) << "once for each road";
    EXPECT_EQ(ToldAs(TOp::opHistoryReport, TOperationEnd::oeNotStarted), 2);
    EXPECT_EQ(ToldOf(TOp::opWalkTestReport), 0);
    EXPECT_EQ(Prepared[TOp::opHistoryReport], 1) << "the one cancelled in the box was never prepared";
    EXPECT_EQ(Readies[TOp::opHistoryReport], 0);
}

// The line goes while an operation is being prepared (its window's question stands, the session
// connected): the operation is told once that it did not start, in the window's closing line, and
// never as one that failed; whatever the question is answered, nothing more of it is asked, nothing
// is sent, the window's failure box stays shut, and the next operation asked runs.
class LineGoneUnderAPreparationTest : public OneOperationAskTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(LineGoneUnderAPreparationTest, ItIsToldOnceThatItDidNotStart)
{
    const bool answeredYes = GetParam();
    ASSERT_NO_FATAL_FAILURE(Panel(true));
    const int requestsBefore = fServer->Panel().RequestCount();
    QStringList failures;
    TKAVSessionManager::TOperationAsk ask;
    ask.Op = TOp::opHistoryReport;
    // The question stands (the modal box's own loop runs) while the panel closes the connection.
    ask.Prepare = [&] {
        ++Prepared[TOp::opHistoryReport];
        fServer->CloseLink();
        EXPECT_TRUE(WaitState(ctDisconnected)) << LogText().toStdString();
        EXPECT_FALSE(fSession->PreparationStands()) << "its window would go on asking";
        return answeredYes;
    };
    ask.Ready = [this] { ++Readies[TOp::opHistoryReport]; };
    ask.Failed = [&failures](const QString &aText) { failures << aText; };
    ASSERT_TRUE(fSession->Ask(std::move(ask)));
    ASSERT_TRUE(fClock.Pass(3000));
    DrainEvents();
    const QString didNotStart = QString::fromLatin1(kDidNotStartLostLine).arg(QString::fromLatin1(kHistoryName));
    EXPECT_EQ(fLog.Texts().count(didNotStart), 1) << LogText().toStdString();
    EXPECT_EQ(ClosingLine(), didNotStart) << "the window's last line tells it";
    EXPECT_FALSE(fLog.Texts().contains(QString::fromLatin1(kHistoryFailedLine))) << LogText().toStdString();
    EXPECT_EQ(failures, QStringList()) << "a fault of the rule shown as the operation's failure";
    EXPECT_EQ(Starts[TOp::opHistoryReport], 0);
    EXPECT_EQ(Readies[TOp::opHistoryReport], 0);
    EXPECT_EQ(fServer->Panel().RequestCount(), requestsBefore) << "something of it went to the panel";
    // A window that prepared it to start puts back what it changed: told once; one that declined it
    // knows already.
    EXPECT_EQ(ToldAs(TOp::opHistoryReport, TOperationEnd::oeNotStarted), answeredYes ? 1 : 0);
    EXPECT_EQ(ToldOf(TOp::opHistoryReport), answeredYes ? 1 : 0);
    EXPECT_FALSE(fSession->OperationUnderWay());
    EXPECT_TRUE(fSession->PreparationStands());
    // The next one runs (the panel back, Yes to connect again).
    ASSERT_NO_FATAL_FAILURE(StartServer(sim::TTransport::Tcp));
    fPrompt.Answers = {TPromptAnswer::paYes};
    ASSERT_TRUE(Ask(TOp::opWalkTestReport));
    ASSERT_TRUE(WaitFor([&] { return Readies[TOp::opWalkTestReport] == 1; })) << LogText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Answers, LineGoneUnderAPreparationTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &aInfo) {
                             return std::string(aInfo.param ? "AnsweredYes" : "AnsweredNo");
                         });

// A session fault (a reply the link cannot take) ends the one waiting at once, whatever the one under
// way does before the session's own end comes: it never asks its question again nor runs.
TEST_F(OneOperationAskTest, ASessionFaultEndsTheOneWaitingAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(Panel(true));
    for (int i = 1; i <= 6; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 200, fServer->Panel().RequestCount() + i});
    ASSERT_TRUE(Ask(TOp::opWalkTestReport));
    ASSERT_TRUE(AskPrepared(TOp::opHistoryReport, [] { return true; }));
    ASSERT_EQ(fSession->WaitingOperation(), TOp::opHistoryReport);
    // The session's end, posted by the fault, comes only after the walk test has ended.
    fHost.HoldIf = [](int aMsg) { return aMsg == WM_KAV_DISCONNECT; };
    fSession->OnComErrorHandler(etGeneralError);
    EXPECT_EQ(Box, nullptr) << "the box stayed up after the session's fault";
    EXPECT_EQ(ToldAs(TOp::opHistoryReport, TOperationEnd::oeNotStarted), 1);
    EXPECT_TRUE(fLog.Texts().contains(QString::fromLatin1(kDidNotStartLine).arg(OpName(TOp::opHistoryReport))));
    ASSERT_TRUE(WaitFor([&] { return Readies[TOp::opWalkTestReport] == 1; })) << LogText().toStdString();
    ASSERT_TRUE(fClock.Pass(3000));
    DrainEvents();
    EXPECT_EQ(Prepared[TOp::opHistoryReport], 0) << "the waiting one took its turn in a session that had failed";
    EXPECT_EQ(Starts[TOp::opHistoryReport], 0);
    fHost.Release();
    ASSERT_TRUE(WaitState(ctDisconnected));
    DrainEvents();
    EXPECT_EQ(ToldOf(TOp::opHistoryReport), 1);
}

// While the status window's Cancel question stands nothing goes to the panel: an operation that
// opened the session and whose last reply comes meanwhile sends no terminate until the answer. No
// then ends the session as the operation's end would have; Yes ends it once; either way the
// operation is told complete, once.
class EndUnderTheCancelQuestionTest : public OneOperationFixture, public ::testing::WithParamInterface<bool>
{};

TEST_P(EndUnderTheCancelQuestionTest, TheTerminateWaitsForTheAnswer)
{
    const bool yes = GetParam();
    ASSERT_NO_FATAL_FAILURE(Panel(false));
    for (int i = 1; i <= 8; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 300, i});
    fPrompt.Answers = {TPromptAnswer::paYes}; // connect for it
    ASSERT_TRUE(Ask(TOp::opHistoryReport));
    // Its last request on its way: the question is asked now.
    ASSERT_TRUE(WaitFor([&] { return Starts[TOp::opHistoryReport] == 1 && Left[TOp::opHistoryReport] == 1; }))
        << LogText().toStdString();
    fSession->HoldSession();
    ASSERT_TRUE(WaitFor([&] { return fSession->EndingOperation() == TOp::opHistoryReport; }))
        << LogText().toStdString();
    ASSERT_TRUE(fClock.Pass(3000));
    DrainEvents();
    EXPECT_EQ(Commands().count(133), 0) << "the terminate left while the question stood";
    EXPECT_EQ(fSession->SMConnectionStatus(), ctConnected);
    EXPECT_EQ(Readies[TOp::opHistoryReport], 0);
    if (yes)
        fSession->CancelSession();
    else
        fSession->ResumeSession();
    ASSERT_TRUE(WaitFor([&] { return Readies[TOp::opHistoryReport] == 1; })) << LogText().toStdString();
    ASSERT_TRUE(WaitState(ctDisconnected));
    ASSERT_TRUE(fClock.Pass(3000));
    DrainEvents();
    EXPECT_EQ(Commands().count(133), 1);
    EXPECT_EQ(Readies[TOp::opHistoryReport], 1);
    EXPECT_TRUE(Told.empty());
    EXPECT_FALSE(fSession->OperationUnderWay());
}

INSTANTIATE_TEST_SUITE_P(Answers, EndUnderTheCancelQuestionTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &aInfo) {
                             return std::string(aInfo.param ? "Yes" : "No");
                         });

// The status window's own Cancel question ("Are you sure that you want to disconnect?") stands until
// the user answers it, whatever ends under it, in a session the operation opened or one opened by
// Connect: the operation whose last reply comes meanwhile is not told (no Ready, no closing line), the
// question is not withdrawn, and nothing goes to the panel (no terminate, no status poll). After the
// answer the operation is told once, as it ended (complete), and the answer acts: Yes ends the
// session, No keeps one opened by Connect and lets one the operation opened close as it would have.
struct TQuestionRow
{
    const char *Name;
    TOp Op;
    bool Connected; // the session opened by Connect before the operation (else by the operation)
    bool Yes;
};

void PrintTo(const TQuestionRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class EndUnderTheAskedQuestionTest : public OneOperationFixture, public ::testing::WithParamInterface<TQuestionRow>
{};

TEST_P(EndUnderTheAskedQuestionTest, StandsUntilAnsweredAndTheAnswerActs)
{
    const TQuestionRow &row = GetParam();
    fHost.Expected.RefreshRates = {1, 1, 1}; // the status poll every second
    ASSERT_NO_FATAL_FAILURE(Panel(row.Connected));
    for (int i = 1; i <= 12; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 300, fServer->Panel().RequestCount() + i});
    if (!row.Connected)
        fPrompt.Answers = {TPromptAnswer::paYes}; // connect for it
    ASSERT_TRUE(Ask(row.Op));
    // Its last request on its way: Cancel, and the question stands.
    ASSERT_TRUE(WaitFor([&] { return Starts[row.Op] == 1 && Left[row.Op] == 1; })) << LogText().toStdString();
    fPrompt.HoldQuestions = true;
    fLog.btbnMultiClickCancel();
    ASSERT_EQ(fPrompt.OpenQuestions(), 1);
    // Its last reply came: every request it sent has reached the panel.
    ASSERT_TRUE(WaitFor([&] { return fSession->EndingOperation() == row.Op; })) << LogText().toStdString();
    const int requests = fServer->Panel().RequestCount();
    // Several status polls' time on the session's clock.
    ASSERT_TRUE(fClock.Pass(3000));
    DrainEvents();
    EXPECT_EQ(fPrompt.OpenQuestions(), 1) << "the question was withdrawn unanswered";
    EXPECT_TRUE(fPrompt.Dismissed.isEmpty()) << fPrompt.Dismissed.join('|').toStdString();
    EXPECT_EQ(Readies[row.Op], 0) << "the operation was told ended under the question";
    EXPECT_FALSE(fLog.Texts().contains(OpName(row.Op) + QStringLiteral(" complete"))) << LogText().toStdString();
    EXPECT_EQ(fLog.MultiButton(), TMultiButton::mbCancel);
    EXPECT_EQ(fServer->Panel().RequestCount(), requests) << "a request went to the panel under the question";
    EXPECT_EQ(fSession->SMConnectionStatus(), ctConnected);

    fPrompt.Answers = {row.Yes ? TPromptAnswer::paYes : TPromptAnswer::paNo};
    ASSERT_TRUE(fPrompt.AnswerOpen());
    const bool ends = row.Yes || !row.Connected;
    ASSERT_TRUE(WaitFor([&] { return Readies[row.Op] == 1; })) << LogText().toStdString();
    if (ends) {
        ASSERT_TRUE(WaitState(ctDisconnected)) << LogText().toStdString();
    }
    ASSERT_TRUE(fClock.Pass(3000));
    DrainEvents();
    EXPECT_EQ(Readies[row.Op], 1);
    EXPECT_TRUE(Told.empty()) << "an operation whose chain ended was told unfinished";
    EXPECT_EQ(fLog.Texts().count(OpName(row.Op) + QStringLiteral(" complete")), 1) << LogText().toStdString();
    EXPECT_EQ(fSession->SMConnectionStatus(), ends ? ctDisconnected : ctConnected);
    EXPECT_EQ(Commands().count(133), ends ? 1 : 0);
    EXPECT_FALSE(fSession->OperationUnderWay());
    EXPECT_EQ(fSession->EndedByUser(), row.Yes);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, EndUnderTheAskedQuestionTest,
    ::testing::Values(TQuestionRow{"HistoryConnectedYes", TOp::opHistoryReport, true, true},
                      TQuestionRow{"HistoryConnectedNo", TOp::opHistoryReport, true, false},
                      TQuestionRow{"HistoryOwnSessionYes", TOp::opHistoryReport, false, true},
                      TQuestionRow{"HistoryOwnSessionNo", TOp::opHistoryReport, false, false},
                      TQuestionRow{"WalkTestConnectedYes", TOp::opWalkTestReport, true, true},
                      TQuestionRow{"ReadConnectedYes", TOp::opConfigurationUpload, true, true},
                      TQuestionRow{"ReadConnectedNo", TOp::opConfigurationUpload, true, false},
                      TQuestionRow{"WriteConnectedYes", TOp::opConfigurationDownload, true, true},
                      TQuestionRow{"WriteOwnSessionNo", TOp::opConfigurationDownload, false, false}),
    [](const ::testing::TestParamInfo<TQuestionRow> &aInfo) { return std::string(aInfo.param.Name); });

// An operation told ended before its connection was made never starts when that connection comes
// after all: the connection failed for the session (its status reply still on its way), the history
// read was told failed, and the late reply's connection fires no step of that read.
TEST_F(OneOperationAskTest, AStartStepComeLateStartsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Panel(false));
    fServer->Panel().AddFault({sim::TFaultKind::Delay, 1000, 2}); // the status reply
    fPrompt.Answers = {TPromptAnswer::paYes};
    ASSERT_TRUE(Ask(TOp::opHistoryReport));
    ASSERT_TRUE(Requests(2)) << LogText().toStdString();
    fSession->OnComErrorHandler(etConnectError);
    ASSERT_EQ(ToldAs(TOp::opHistoryReport, TOperationEnd::oeFailed), 1) << LogText().toStdString();
    ASSERT_TRUE(fClock.Pass(3000));
    DrainEvents();
    EXPECT_EQ(Starts[TOp::opHistoryReport], 0) << "a read told failed started its chain";
    EXPECT_EQ(Readies[TOp::opHistoryReport], 0);
    EXPECT_EQ(ToldOf(TOp::opHistoryReport), 1);
}

// The end of a session that was over before its terminate was answered ends nothing of the next
// operation: the operation under way when the session was let go was told as the line went, and the
// one asked after it, whose connection then meets the stale terminate, runs to its end.
TEST_F(OneOperationAskTest, ALateTerminateEndsNothingOfTheNextOperation)
{
    ASSERT_NO_FATAL_FAILURE(Panel(true));
    for (int i = 1; i <= 6; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 300, fServer->Panel().RequestCount() + i});
    ASSERT_TRUE(Ask(TOp::opWalkTestReport));
    ASSERT_TRUE(WaitFor([&] { return Starts[TOp::opWalkTestReport] == 1; }));
    // The panel leaves the terminate unanswered; the Disconnect's end waits for it.
    fServer->Panel().AddFault({sim::TFaultKind::Silence, 0, fServer->Panel().RequestCount() + 2});
    fSession->StopByUser();
    fHost.DisconnectFromPanel([] {});
    // The session fails while its terminate is unanswered: the walk test is told there.
    fSession->OnComErrorHandler(etConnectionAborted);
    ASSERT_EQ(ToldOf(TOp::opWalkTestReport), 1) << LogText().toStdString();
    fPrompt.Answers = {TPromptAnswer::paYes};
    ASSERT_TRUE(Ask(TOp::opHistoryReport));
    ASSERT_TRUE(WaitFor([&] { return Readies[TOp::opHistoryReport] == 1; }))
        << LogText().toStdString() << "\n"
        << fHost.Calls.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(ToldOf(TOp::opHistoryReport), 0) << "the stale terminate ended the history read";
}

} // namespace

namespace {

// A connected session with nothing under way whose line goes ends its window with a line that says
// something: no empty closing line after the session's own lines.
TEST_F(OneOperationFixture, AnIdleSessionWhoseLineGoesEndsItsLogWithAClosingLine)
{
    ASSERT_NO_FATAL_FAILURE(Panel(true));
    ASSERT_TRUE(fLog.Visible());
    fServer->CloseLink();
    ASSERT_TRUE(WaitFor([&] {
        return fSession->SMConnectionStatus() == ctDisconnected && fLog.MultiButton() == TMultiButton::mbClose;
    })) << LogText().toStdString();
    DrainEvents();
    ASSERT_FALSE(fLog.Lines().isEmpty());
    EXPECT_FALSE(fLog.Lines().last().Text.trimmed().isEmpty()) << LogText().toStdString();
    EXPECT_TRUE(Told.empty());
}

} // namespace

namespace {

// A session fault while an operation is being prepared (its question stands) that leaves the line up,
// its terminate never answered, and the next operation asked before that terminate's time-out: the
// one being prepared is told once that it did not start, in its own log, as its question is
// answered; the next one (a diagnostics refresh that connects for itself and meets the old session's
// end as it does) never tells it again, and its own end closes its log.
TEST_F(OneOperationAskTest, ALapsedPreparationIsToldAtItsAnswerAndNeverByTheNextEnd)
{
    TKAVLinkTimings timings = TestTimings();
    timings.ReplyTimeOut = 60000; // the old session's terminate is still unanswered at the next connect
    MakeSessionOn(timings, fClock.Timers());
    ASSERT_NO_FATAL_FAILURE(Panel(true));
    const QString didNotStart = QString::fromLatin1(kDidNotStartLostLine).arg(QString::fromLatin1(kHistoryName));
    // Every line the window was given, the logs of both sessions (kept past a case that fails).
    const auto told = std::make_shared<QStringList>();
    fLog.OnLineAdded = [told](const TCommLogLine &aLine) { *told << aLine.Text; };
    int terminatesSent = 0;
    ASSERT_TRUE(AskPrepared(TOp::opHistoryReport, [&] {
        // While its question stands the session fails with the line up: its terminate goes, and is
        // never answered.
        const int before = fServer->Panel().RequestCount();
        fServer->Panel().AddFault({sim::TFaultKind::Silence, 0, before + 1});
        fSession->OnComErrorHandler(etGeneralError);
        EXPECT_TRUE(WaitFor([&] { return fServer->Panel().RequestCount() == before + 1; }));
        terminatesSent = int(Commands().count(133));
        EXPECT_FALSE(fSession->PreparationStands());
        return true;
    }));
    ASSERT_EQ(terminatesSent, 1) << LogText().toStdString();
    EXPECT_EQ(fLog.Texts().count(didNotStart), 1) << LogText().toStdString();
    EXPECT_EQ(ClosingLine(), didNotStart) << "not told as its own session's end";

    fPrompt.Answers = {TPromptAnswer::paYes}; // connect for the refresh
    ASSERT_TRUE(Ask(TOp::opPanelDiagnosticUpload));
    ASSERT_TRUE(WaitFor([&] { return Readies[TOp::opPanelDiagnosticUpload] == 1; })) << LogText().toStdString();
    ASSERT_TRUE(WaitState(ctDisconnected)) << LogText().toStdString();
    ASSERT_TRUE(fClock.Pass(2000));
    DrainEvents();
    EXPECT_EQ(told->count(didNotStart), 1) << "told again by the next end:\n" << told->join('\n').toStdString();
    // The refresh's own log (begun afresh at its connection) tells its own end alone.
    EXPECT_FALSE(fLog.Texts().contains(didNotStart)) << LogText().toStdString();
    EXPECT_EQ(fLog.Texts().count(OpName(TOp::opPanelDiagnosticUpload) + QStringLiteral(" complete")), 1)
        << LogText().toStdString();
    EXPECT_EQ(Starts[TOp::opHistoryReport], 0);
    EXPECT_EQ(ToldOf(TOp::opPanelDiagnosticUpload), 0);
}

// The operation that waits starts as the one before it ends, from the event loop: with the session's
// clock held still (the please-wait box's own tick never comes), it starts and runs to its end.
TEST_F(OneOperationFixture, TheWaitingOneStartsAsTheOneBeforeEndsWithTheClockHeldStill)
{
    TManualClock held;
    // The session's timers run on the held clock: the session goes before the clock does, however
    // the case ends.
    const std::shared_ptr<void> sessionFirst(nullptr, [this](void *) {
        fHost.Session = nullptr;
        if (CurrentKAVLink)
            CurrentKAVLink->ClosePort();
        fSession.reset();
    });
    MakeSessionOn(TestTimings(), held.Timers());
    ASSERT_NO_FATAL_FAILURE(Panel(true));
    ASSERT_TRUE(Ask(TOp::opHistoryReport));
    ASSERT_TRUE(Ask(TOp::opWalkTestReport));
    ASSERT_NE(Box, nullptr) << "the walk test did not wait";
    ASSERT_TRUE(WaitFor([&] { return Readies[TOp::opHistoryReport] == 1; })) << LogText().toStdString();
    ASSERT_TRUE(WaitFor([&] { return Readies[TOp::opWalkTestReport] == 1; }))
        << "the waiting one did not start at the end of the one before:\n"
        << LogText().toStdString();
    EXPECT_EQ(held.Now(), 0);
    EXPECT_EQ(Order, (QStringList{QStringLiteral("start:") + OpName(TOp::opHistoryReport),
                                  QStringLiteral("ready:") + OpName(TOp::opHistoryReport),
                                  QStringLiteral("start:") + OpName(TOp::opWalkTestReport),
                                  QStringLiteral("ready:") + OpName(TOp::opWalkTestReport)}));
    EXPECT_TRUE(Told.empty());
}

// An operation told ended while its question to connect stood: the answer that comes later, while
// the next operation is under way, is that ended one's alone. Yes starts nothing of it (no request,
// no please-wait box for the next one's reply); No ends nothing (the next one runs to its end).
class StaleStartTest : public OneOperationAskTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(StaleStartTest, TheAnswerOfAnEndedOperationsQuestionActsOnNothing)
{
    const bool yes = GetParam();
    ASSERT_NO_FATAL_FAILURE(Panel(false));
    fPrompt.HoldQuestions = true;
    ASSERT_TRUE(Ask(TOp::opHistoryReport));
    ASSERT_EQ(fPrompt.OpenQuestions(), 1); // "Not connected to the panel, would you like to connect?"
    // Connected meanwhile by the Connect button, and let go by its Disconnect: the history read,
    // under way as it waited for its answer, is told stopped.
    Connect();
    ASSERT_TRUE(WaitState(ctConnected));
    fSession->StopByUser();
    fHost.DisconnectFromPanel([] {});
    ASSERT_TRUE(WaitFor([&] { return ToldOf(TOp::opHistoryReport) == 1; })) << LogText().toStdString();
    ASSERT_TRUE(WaitState(ctDisconnected));
    // Connected again, and the walk test asked: under way, its replies slow.
    Connect();
    ASSERT_TRUE(WaitState(ctConnected));
    for (int i = 1; i <= kRequests; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 300, fServer->Panel().RequestCount() + i});
    // Counted before it is asked: its first request may still be on its way to the panel once it
    // has started.
    const int requests = fServer->Panel().RequestCount();
    ASSERT_TRUE(Ask(TOp::opWalkTestReport));
    ASSERT_TRUE(WaitFor([&] { return Starts[TOp::opWalkTestReport] == 1; }));

    fPrompt.Answers = {yes ? TPromptAnswer::paYes : TPromptAnswer::paNo};
    ASSERT_TRUE(fPrompt.AnswerOpen());
    ASSERT_TRUE(WaitFor([&] { return Readies[TOp::opWalkTestReport] == 1; })) << LogText().toStdString();
    DrainEvents();
    EXPECT_EQ(Starts[TOp::opHistoryReport], 0) << "the ended read started in the walk test's session";
    EXPECT_EQ(Box, nullptr);
    EXPECT_FALSE(fLog.Texts().contains(QString::fromLatin1(kWaitingForProcessInfo))) << LogText().toStdString();
    EXPECT_EQ(ToldOf(TOp::opWalkTestReport), 0) << "the walk test was ended by another's answer";
    EXPECT_EQ(ToldOf(TOp::opHistoryReport), 1);
    EXPECT_EQ(fServer->Panel().RequestCount(), requests + kRequests) << "requests beyond the walk test's";
}

INSTANTIATE_TEST_SUITE_P(Answers, StaleStartTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &aInfo) {
                             return std::string(aInfo.param ? "Yes" : "No");
                         });

} // namespace
