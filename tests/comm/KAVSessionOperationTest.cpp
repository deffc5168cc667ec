// The frame the session manager gives every operation: the connection check with the user's
// consent, the wait for a pending reply in the please-wait box, the end that closes a session the
// operation opened, the error handler, the timers and the Cancel button of the status window.
#include "KAVSessionFixture.h"

#include "comm/KAVFire.h"
#include "comm/KAVSessionTexts.h"

namespace {

class KAVSessionOperationTest : public SessionFixture
{
protected:
    // Connects over the loopback socket.
    void ConnectTcp(sim::TPanelConfig config = {})
    {
        StartServer(sim::TTransport::Tcp, config);
        Connect();
        ASSERT_TRUE(WaitState(ctConnected));
        Lines.clear();
        fHost.Calls.clear();
    }

    // A start step as a chain's: one status request, whose reply ends the operation.
    TKAVSessionManager::TNotifyEvent StatusChain(TKAVOperation op, TKAVSessionManager::TNotifyEvent final)
    {
        return [this, op, final] {
            ++Started;
            CurrentKAVLink->OnDataReady = [this, op, final](const QByteArray &) {
                CurrentKAVLink->OnDataReady = nullptr;
                fSession->EndOperation(op, final);
            };
            CurrentKAVLink->Get_Status_Request();
        };
    }

    int Started = 0;
};

// Connected, the start step runs at once inside the caller; not connected, the user is asked
// (with the serial line's hint) and the step runs once the connect chain accepts the panel; No
// runs nothing and closes.
TEST_F(KAVSessionOperationTest, CheckConnectionAsksBeforeConnecting)
{
    int ran = 0;
    int closed = 0;
    fSession->OnCloseCommnunication = [&] { ++closed; };
    StartServer(sim::TTransport::Pty);

    fPrompt.Answers = {TPromptAnswer::paNo};
    fSession->CheckConnection([&] { ++ran; });
    DrainEvents(); // the answer comes from the event loop
    EXPECT_EQ(fPrompt.Asked,
              QStringList{QStringLiteral("Not connected to the panel, would you like to connect?")});
    EXPECT_EQ(fPrompt.Hints, QStringList{QString::fromLatin1(kComPortConnectHint) + QLatin1Char('|')});
    EXPECT_TRUE(fHost.Calls.contains(QStringLiteral("host:EnableDisableItems:1")));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(fLog.Visible());

    fPrompt.Answers = {TPromptAnswer::paYes};
    fSession->CheckConnection([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    ASSERT_TRUE(WaitState(ctConnected));
    EXPECT_EQ(ran, 1);

    fSession->CheckConnection([&] { ++ran; });
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(fPrompt.Asked.size(), 2);

    // Other connections get no hint.
    fSession->DisconnectFromPanel([] {});
    fHost.Expected.ConnectionType = ctTcpIp;
    fPrompt.Answers = {TPromptAnswer::paNo};
    fSession->CheckConnection([&] { ++ran; });
    EXPECT_EQ(fPrompt.Hints.last(), QStringLiteral("|"));
}

// What each operation does before its connection check.
TEST_F(KAVSessionOperationTest, OperationFrames)
{
    using TNotify = TKAVSessionManager::TNotifyEvent;
    struct TCase
    {
        TKAVOperation Op;
        std::function<void(TKAVSessionManager &, TNotify)> Run;
        bool Records, Clears, Shows;
        QString FirstLine;
    };
    const QString checking = QStringLiteral("Checking Connection...");
    const TCase cases[] = {
        {TKAVOperation::opConfigurationDownload, [](auto &s, TNotify e) { s.Configuration_Download(e); }, true,
         true, true, QStringLiteral("Starting Configuration Write To Panel")},
        {TKAVOperation::opConfigurationUpload, [](auto &s, TNotify e) { s.Configuration_Upload(e); }, true, true,
         true, QStringLiteral("Starting Configuration Read From Panel")},
        {TKAVOperation::opPanelStatusUpload,
         [](auto &s, TNotify e) { s.PanelStatus_Upload(e); },
         false,
         false,
         false,
         {}},
        {TKAVOperation::opPanelDiagnosticUpload, [](auto &s, TNotify e) { s.PanelDiagnostic_Upload(e); }, true,
         false, false, checking},
        {TKAVOperation::opMappingUpload, [](auto &s, TNotify e) { s.Mapping_Upload(e); }, true, true, true,
         QStringLiteral("Begin Mapping Upload")},
        {TKAVOperation::opHistoryReport, [](auto &s, TNotify e) { s.History_Report_Request(e); }, true, false,
         true, checking},
        {TKAVOperation::opWalkTestReport, [](auto &s, TNotify e) { s.WalkTest_Report_Request(e); }, true, false,
         true, checking},
        {TKAVOperation::opDeviceStatusReport, [](auto &s, TNotify e) { s.DeviceStatus_Report_Request(e, 3); },
         true, false, true, checking},
        {TKAVOperation::opDeviceSensitivityReport,
         [](auto &s, TNotify e) { s.DeviceSensitivity_Report_Request(e, 2); }, true, false, true, checking},
    };
    ConnectTcp();
    for (const TCase &c : cases) {
        SCOPED_TRACE(int(c.Op));
        int ready = 0;
        Started = 0;
        fSession->SetStartStep(c.Op, StatusChain(c.Op, [&] { ++ready; }));
        fSession->SetSessionError(true);
        fLog.Hide();
        Lines.clear();
        c.Run(*fSession, [] {});
        EXPECT_EQ(Started, 1); // connected, nothing pending: at once
        EXPECT_EQ(fSession->SessionError(), !c.Clears);
        EXPECT_EQ(fLog.Visible(), c.Shows);
        EXPECT_EQ(Lines.value(0), c.FirstLine);
        if (c.Records) {
            EXPECT_EQ(fSession->StatusAtOperationStart(), ctConnected);
        }
        // The session was open: the final step runs at once and it stays open.
        ASSERT_TRUE(WaitFor([&] { return ready == 1; }));
        EXPECT_EQ(fSession->SMConnectionStatus(), ctConnected);
    }
    EXPECT_EQ(fSession->Filter(), 2);
}

// An operation that had to open the session closes it at its end, each kind its own way.
TEST_F(KAVSessionOperationTest, OperationThatOpenedTheSessionClosesIt)
{
    StartServer(sim::TTransport::Tcp);
    struct TCase
    {
        TKAVOperation Op;
        QString Post; // the message posted at the end; empty: the main window's disconnect
    };
    const TCase cases[] = {
        {TKAVOperation::opConfigurationDownload, {}},
        {TKAVOperation::opConfigurationUpload, QStringLiteral("post:1035")},
        {TKAVOperation::opPanelDiagnosticUpload, QStringLiteral("post:1036")},
        {TKAVOperation::opHistoryReport, {}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(int(c.Op));
        fHost.Calls.clear();
        Lines.clear();
        int ready = 0;
        int finals = 0;
        TKAVSessionManager::TNotifyEvent final = [&] { ++finals; };
        if (c.Op == TKAVOperation::opConfigurationDownload)
            final = [this] { fSession->OnCDDisconnectFromPanelReady(); };
        else if (c.Op == TKAVOperation::opHistoryReport || c.Op == TKAVOperation::opPanelDiagnosticUpload)
            final = [&] { FireEvent(fSession->ReadyEvent(c.Op)); };
        fPrompt.Answers = {TPromptAnswer::paYes};
        fSession->SetStartStep(c.Op, StatusChain(c.Op, final));
        TKAVSessionManager::TOperationAsk ask;
        ask.Op = c.Op;
        ask.Ready = [&] { ++ready; };
        ASSERT_TRUE(fSession->Ask(std::move(ask)));
        ASSERT_TRUE(WaitFor([&] { return ready == 1; })) << Lines.join(QLatin1Char('/')).toStdString() << "\n"
                                                         << fHost.Calls.join(QLatin1Char('/')).toStdString();
        EXPECT_EQ(fSession->StatusAtOperationStart(), ctDisconnected);
        if (!c.Post.isEmpty()) {
            EXPECT_TRUE(fHost.Calls.contains(c.Post));
        }
        // The session ends: the terminate request goes out and the state is disconnected.
        ASSERT_TRUE(WaitFor([&] { return Commands().last() == 133; }));
        EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
        if (c.Op == TKAVOperation::opConfigurationDownload) {
            EXPECT_FALSE(fSession->OnConfiguration_DownloadReady());
            EXPECT_EQ(fLog.MultiButton(), TMultiButton::mbClose);
        }
        if (c.Op == TKAVOperation::opConfigurationUpload) {
            EXPECT_TRUE(Lines.contains(QStringLiteral("Configuration Upload Complete")));
            EXPECT_FALSE(fSession->OnConfiguration_UploadReady());
        }
        DrainEvents();
        EXPECT_EQ(ready, 1);
        if (c.Op == TKAVOperation::opPanelDiagnosticUpload) {
            ASSERT_TRUE(WaitFor([&] { return fHost.Calls.contains(QStringLiteral("host:DisconnectFromPanel")); }));
        }
    }
}

// A refresh that opened the session ends it; its terminate's reply comes late. A report asked
// meanwhile waits for a connection of its own: the end of the session before is not its end,
// whether its connect question is answered before that terminate's reply or after it. It connects,
// runs and closes its own session; nothing says it failed, and the windows do not get their
// controls back (as after an end) while it connects.
TEST_F(KAVSessionOperationTest, AnOperationAskedWhileTheSessionBeforeEndsIsNotEndedByThatEnd)
{
    StartServer(sim::TTransport::Tcp);
    const TKAVOperation diag = TKAVOperation::opPanelDiagnosticUpload;
    const TKAVOperation history = TKAVOperation::opHistoryReport;
    for (const bool answeredAfterTheReply : {false, true}) {
        SCOPED_TRACE(answeredAfterTheReply ? "answered after the terminate's reply" : "answered before it");
        const qsizetype logged = fLog.Texts().size();
        int refreshed = 0;
        fSession->SetStartStep(diag, StatusChain(diag, [&] { FireEvent(fSession->ReadyEvent(diag)); }));
        fPrompt.Answers = {TPromptAnswer::paYes};
        TKAVSessionManager::TOperationAsk refresh;
        refresh.Op = diag;
        refresh.Ready = [&] {
            ++refreshed;
            fServer->Panel().AddFault({sim::TFaultKind::Delay, 400}); // the terminate's reply
        };
        ASSERT_TRUE(fSession->Ask(std::move(refresh)));
        ASSERT_TRUE(WaitFor([&] { return refreshed == 1 && !Commands().isEmpty() && Commands().last() == 133; }));
        ASSERT_EQ(fSession->SMConnectionStatus(), ctDisconnected); // its terminate is under way

        int ready = 0;
        fSession->SetStartStep(history, StatusChain(history, [&] { FireEvent(fSession->ReadyEvent(history)); }));
        fPrompt.HoldQuestions = answeredAfterTheReply;
        fPrompt.Answers = {TPromptAnswer::paYes};
        TKAVSessionManager::TOperationAsk report;
        report.Op = history;
        report.Ready = [&] { ++ready; };
        const qsizetype before = Commands().size();
        fHost.Calls.clear();
        ASSERT_TRUE(fSession->Ask(std::move(report)));
        if (answeredAfterTheReply) {
            const QString disconnected = QString::fromLatin1(kDisconnectedInfo);
            const qsizetype told = Lines.count(disconnected);
            ASSERT_TRUE(WaitFor([&] { return Lines.count(disconnected) > told; })); // the terminate's reply
            DrainEvents();
            fPrompt.HoldQuestions = false;
            ASSERT_TRUE(fPrompt.AnswerOpen());
        }
        ASSERT_TRUE(WaitFor([&] { return ready == 1; })) << fLog.Texts().join(QLatin1Char('/')).toStdString();
        EXPECT_FALSE(fLog.Texts().mid(logged).contains(QString::fromLatin1(kHistoryFailedLine)));
        // The windows' controls stay as an operation under way has them until its own session is up.
        const qsizetype connected = fHost.Calls.indexOf(QStringLiteral("host:DisableConnectionMethod"));
        ASSERT_GE(connected, 0);
        EXPECT_FALSE(fHost.Calls.first(connected).contains(QStringLiteral("host:EnableCommunicationGUI:1")))
            << fHost.Calls.join(QLatin1Char('/')).toStdString();
        // Its own session: connected for it, its request, its terminate.
        ASSERT_TRUE(WaitFor([&] { return Commands().last() == 133 && Commands().size() > before + 1; }));
        EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
        DrainEvents();
        EXPECT_TRUE(fSession->Slot().Idle());
        fHost.Calls.clear();
        Lines.clear();
    }
}

// A new operation waits for the pending reply in the please-wait box, without a nested loop; the
// user may give up the wait, and the operation is then dropped.
TEST_F(KAVSessionOperationTest, PleaseWaitHoldsTheOperationBack)
{
    ConnectTcp();
    fServer->Panel().AddFault({sim::TFaultKind::Delay, 300});
    int replies = 0;
    CurrentKAVLink->OnDataReady = [&](const QByteArray &) {
        ++replies;
        CurrentKAVLink->OnDataReady = nullptr;
    };
    CurrentKAVLink->Get_Status_Request();
    int ready = 0;
    TPleaseWait *shown = nullptr;
    fSession->Turns().OnPleaseWait = [&](TPleaseWait *box) { shown = box; };
    fSession->SetStartStep(TKAVOperation::opHistoryReport, [&] {
        ++Started;
        EXPECT_EQ(replies, 1); // the start step comes after the earlier reply
    });
    fSession->History_Report_Request([&] { ++ready; });
    EXPECT_TRUE(Lines.contains(QStringLiteral("Waiting for current process to complete")));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Interval(), 50);
    EXPECT_EQ(Started, 0);
    ASSERT_TRUE(WaitFor([&] { return Started == 1; }));
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(fSession->PleaseWait(), nullptr);
    const QStringList log = fLog.Texts();
    EXPECT_TRUE(log.contains(QStringLiteral("Busy timer")));
    EXPECT_EQ(log.last(), QStringLiteral("Busy timer wait complete"));

    // Its chain ends (the step above sends nothing), and what it posted runs.
    fSession->EndOperation(TKAVOperation::opHistoryReport, {});
    DrainEvents();
    EXPECT_FALSE(fSession->OperationUnderWay());

    // Cancel: the abort line, no start step, no Ready.
    fServer->Panel().AddFault({sim::TFaultKind::Silence});
    CurrentKAVLink->OnDataReady = [](const QByteArray &) {};
    CurrentKAVLink->Get_Status_Request();
    fSession->History_Report_Request([&] { ++ready; });
    ASSERT_NE(shown, nullptr);
    shown->Cancel();
    EXPECT_TRUE(Lines.contains(QStringLiteral("User aborted Mapping Upload from Busy Form")));
    EXPECT_EQ(fSession->PleaseWait(), nullptr);
    DrainEvents();
    EXPECT_EQ(Started, 1);
    EXPECT_EQ(ready, 0);
}

// The session ends while an operation (a diagnostics read) waits in the please-wait box: by the
// user's Disconnect, or because the pending reply never comes. The box goes with the session, the
// operation never starts (nothing is sent on the line that is gone), its Ready does not fire, and
// its closing lines say it was stopped or failed and what the diagnostics window still shows.
TEST_F(KAVSessionOperationTest, TheSessionsEndTakesTheWaitAlong)
{
    for (const bool byUser : {true, false}) {
        SCOPED_TRACE(byUser);
        MakeSession();
        Lines.clear();
        ConnectTcp();
        for (int i = 0; i < 3; ++i)
            fServer->Panel().AddFault({sim::TFaultKind::Silence});
        CurrentKAVLink->OnDataReady = [](const QByteArray &) {};
        CurrentKAVLink->Get_Status_Request();
        TPleaseWait *shown = nullptr;
        fSession->Turns().OnPleaseWait = [&](TPleaseWait *box) { shown = box; };
        Started = 0;
        int ready = 0;
        fSession->SetStartStep(TKAVOperation::opPanelDiagnosticUpload, [&] { ++Started; });
        fLog.Show(); // as the diagnostics window's refresh does
        fSession->PanelDiagnostic_Upload([&] { ++ready; });
        ASSERT_NE(shown, nullptr);
        if (byUser) {
            fSession->StopByUser();
            fHost.DisconnectFromPanel([] {});
        }
        ASSERT_TRUE(WaitFor([&] { return fLog.MultiButton() == TMultiButton::mbClose; }, kGuardMs))
            << fLog.Texts().join('\n').toStdString();
        EXPECT_EQ(shown, nullptr);
        EXPECT_EQ(fSession->PleaseWait(), nullptr);
        ASSERT_TRUE(fClock.Pass(200)); // a box left behind would log its ticks meanwhile
        EXPECT_EQ(Started, 0);
        EXPECT_EQ(ready, 0);
        EXPECT_EQ(fSession->OperationEnd(TKAVOperation::opPanelDiagnosticUpload),
                  byUser ? TOperationEnd::oeStopped : TOperationEnd::oeFailed);
        const QStringList log = fLog.Texts();
        ASSERT_GE(log.size(), 2);
        EXPECT_EQ(log.mid(log.size() - 2),
                  (QStringList{byUser ? "Diagnostics refresh stopped." : "Diagnostics refresh failed.",
                               "The diagnostics window shows the last complete refresh."}));
        EXPECT_EQ(fLog.Lines()[log.size() - 2].Style, TLogStyle::lsError);
        for (const QString &line : Lines)
            EXPECT_FALSE(line.startsWith(QLatin1Char('!')))
                << "a box for a request on the line that is gone: " << line.toStdString();
    }
}

// The panel-status timer reads the status only while no reply is pending; the idle timer
// disconnects a connected session after an hour without input, but never under a pending reply.
TEST_F(KAVSessionOperationTest, SessionTimers)
{
    const TKAVSessionTimings defaults;
    EXPECT_EQ(defaults.IdleInterval, 300000);
    EXPECT_EQ(defaults.IdleLimitSeconds, 3600);
    EXPECT_EQ(defaults.BusyInterval, 1000);
    EXPECT_EQ(TPleaseWait::DefaultBusyInterval, 1000);

    ConnectTcp();
    int reads = 0;
    fSession->SetStartStep(TKAVOperation::opPanelStatusUpload, [&] { ++reads; });
    CurrentKAVLink->OnDataReady = [](const QByteArray &) {};
    fSession->PanelStatusTimerTimer();
    EXPECT_EQ(reads, 0);
    CurrentKAVLink->OnDataReady = nullptr;
    fSession->PanelStatusTimerTimer();
    EXPECT_EQ(reads, 1);

    struct TIdleCase
    {
        qint64 Seconds;
        bool Pending;
        bool Disconnects;
    };
    const TIdleCase cases[] = {{3599, false, false}, {3600, true, false}, {3600, false, true}};
    for (const TIdleCase &c : cases) {
        SCOPED_TRACE(c.Seconds);
        fHost.IdleSeconds = c.Seconds;
        if (c.Pending)
            CurrentKAVLink->OnDataReady = [](const QByteArray &) {};
        fSession->IdleTimePolling();
        CurrentKAVLink->OnDataReady = nullptr;
        EXPECT_EQ(fHost.Calls.contains(QStringLiteral("host:Connect_Disconnect")), c.Disconnects);
        EXPECT_EQ(fSession->SMConnectionStatus(), c.Disconnects ? ctDisconnected : ctConnected);
    }
    // Disconnected: nothing.
    fHost.Calls.clear();
    fSession->IdleTimePolling();
    EXPECT_TRUE(fHost.Calls.isEmpty());
}

// Each thing the status poll waits for, alone: a reply pending (the link's continuation set), a
// request in flight whose continuation was dropped (its reply timer runs), the please-wait box
// standing over a new operation; and a connected session whose line is down (the link no longer
// connected), which the poll ends as "Communication Error! Please check connection." asking the
// panel nothing. With none of them the poll reads the status.
TEST_F(KAVSessionOperationTest, TheStatusPollWaitsForEachOfItsReasonsAlone)
{
    enum class TReason { None, ReplyPending, RequestInFlight, PleaseWaitBox, OperationAsks, LineDown };
    const std::pair<TReason, const char *> reasons[] = {
        {TReason::None, "nothing"},
        {TReason::ReplyPending, "a reply pending"},
        {TReason::RequestInFlight, "a request in flight"},
        {TReason::PleaseWaitBox, "the please-wait box"},
        {TReason::OperationAsks, "an operation under way asking between its requests"},
        {TReason::LineDown, "the line down"},
    };
    for (const auto &[reason, what] : reasons) {
        SCOPED_TRACE(what);
        if (fSession->SMConnectionStatus() != ctConnected) {
            ASSERT_NO_FATAL_FAILURE(ConnectTcp());
        }
        fSession->SetSessionError(false);
        Lines.clear();
        int reads = 0;
        fSession->SetStartStep(TKAVOperation::opPanelStatusUpload, [&] { ++reads; });
        TKAVBaseCommunication &link = *CurrentKAVLink;
        ASSERT_FALSE(link.OnDataReady);
        ASSERT_FALSE(link.KAVTOLCTimeOutTimer().IsActive());
        ASSERT_EQ(fSession->PleaseWait(), nullptr);
        switch (reason) {
        case TReason::None: break;
        case TReason::ReplyPending: link.OnDataReady = [](const QByteArray &) {}; break;
        case TReason::RequestInFlight: link.KAVTOLCTimeOutTimer().Start(); break;
        case TReason::PleaseWaitBox:
            // A new operation waits for the reply pending; the reply has come since, and the box
            // has not looked yet.
            link.OnDataReady = [](const QByteArray &) {};
            fSession->WaitForCurrentProcessToFinish([] {});
            ASSERT_NE(fSession->PleaseWait(), nullptr);
            link.OnDataReady = nullptr;
            break;
        case TReason::OperationAsks:
            // Its start step asks the user something before its first request.
            fSession->SetStartStep(TKAVOperation::opHistoryReport, [] {});
            ASSERT_TRUE(fSession->History_Report_Request([] {}));
            ASSERT_EQ(fSession->UnfinishedOperation(), TKAVOperation::opHistoryReport);
            break;
        case TReason::LineDown: link.ClosePort(); break;
        }
        fSession->PanelStatusTimerTimer();
        EXPECT_EQ(reads, reason == TReason::None ? 1 : 0);
        EXPECT_EQ(fSession->SessionError(), reason == TReason::LineDown);
        EXPECT_EQ(Lines.contains(QStringLiteral("!Communication Error! Please check connection.")),
                  reason == TReason::LineDown)
            << Lines.join('|').toStdString();
        // Back to a session at rest (the box closes itself with no reply pending; the line down
        // ends the session itself).
        link.OnDataReady = nullptr;
        link.KAVTOLCTimeOutTimer().Stop();
        if (fSession->UnfinishedOperation())
            fSession->EndOperation(*fSession->UnfinishedOperation(), {});
        ASSERT_TRUE(WaitFor([&] { return fSession->PleaseWait() == nullptr; }));
        ASSERT_TRUE(fClock.Settle());
    }
}

// A refresh rate of 0 from a panel file never starts the status timer (it would fire on every turn
// of the event loop).
TEST_F(KAVSessionOperationTest, ZeroRefreshRateKeepsTheStatusTimerStill)
{
    fHost.Expected.RefreshRates = {0, 0, 0};
    ConnectTcp();
    EXPECT_FALSE(fSession->PanelStatusTimer().IsActive());
    EXPECT_TRUE(fSession->IdleTimer().IsActive());
}

// Each session failure: its lines (pop-ups marked "!"), the failed connection, the posted
// disconnect and the state.
TEST_F(KAVSessionOperationTest, ErrorHandlerTable)
{
    struct TCase
    {
        TComErrorType Error;
        QStringList Lines;
        bool Failed;
        bool Posts;
        TConnectionStatusType State;
    };
    const QString disconnected = QStringLiteral("Disconnected...");
    const TCase cases[] = {
        {etTimeOut, {}, false, false, ctConnected},
        {etGeneralError, {QStringLiteral("!Communication Error")}, false, true, ctConnected},
        {etDisconnectError, {QStringLiteral("!Error Disconnecting")}, false, true, ctConnected},
        {etConnectError, {QStringLiteral("Error Connecting"), disconnected}, true, false, ctConnected},
        {etWrongPanelBrand, {QStringLiteral("!Communication Error Wrong Panel Brand")}, false, true, ctConnected},
        {etWrongPanelType, {QStringLiteral("!Communication Error Wrong Panel Type")}, false, true, ctConnected},
        {etWrongPassword,
         {QStringLiteral("Login Error!\r\nPossible Reason(s):1. Not able to login to panel.")},
         false,
         true,
         ctConnected},
        {etRetryFailed,
         {QStringLiteral("Retry Failed and Communications Were Aborted"), disconnected},
         true,
         false,
         ctDisconnected},
        {etWrongPanelFWVersion, {QStringLiteral("Incompatible Panel FW Version ")}, false, true, ctConnected},
        {etNoActiveComPort,
         {QStringLiteral("Communication Error! Active ComPort not available."), disconnected},
         true,
         true,
         ctDisconnected},
        {etCableError,
         {QStringLiteral("!Communication Error! Please check connection.")},
         false,
         true,
         ctConnected},
        {etConnectionAborted, {QStringLiteral("Connection Aborted!."), disconnected}, true, false, ctConnected},
        {etNone, {}, false, true, ctConnected},
    };
    StartServer(sim::TTransport::Tcp);
    for (const TCase &c : cases) {
        SCOPED_TRACE(EnumName(c.Error).toStdString());
        if (fSession->SMConnectionStatus() != ctConnected) {
            if (CurrentKAVLink)
                CurrentKAVLink->ClosePort();
            Connect();
            ASSERT_TRUE(WaitState(ctConnected));
        }
        Lines.clear();
        fHost.Calls.clear();
        fSession->SetSessionError(false);
        fLog.Show();
        fSession->OnComErrorHandler(c.Error);
        EXPECT_TRUE(fSession->SessionError());
        EXPECT_EQ(Lines, c.Lines);
        EXPECT_EQ(fHost.Calls.contains(QStringLiteral("host:ConnectToPanelFailed")), c.Failed);
        EXPECT_EQ(fHost.Calls.contains(QStringLiteral("post:1036")), c.Posts);
        EXPECT_EQ(fSession->SMConnectionStatus(), c.State);
        EXPECT_EQ(fLog.Visible(), c.Error != etConnectionAborted);
        if (c.Error == etRetryFailed || c.Error == etNoActiveComPort || c.Error == etConnectionAborted) {
            EXPECT_FALSE(CurrentKAVLink->Connected());
            EXPECT_FALSE(fSession->PanelStatusTimer().IsActive());
        }
        // The posted disconnect, if any, runs; a connected session is ended for the next row.
        DrainEvents();
        if (fSession->SMConnectionStatus() == ctConnected)
            fSession->DisconnectFromPanel([] {});
        ASSERT_TRUE(WaitFor([&] { return !CurrentKAVLink->Connected() || Commands().last() == 133; }));
        fSession->ConnectToPanelFailed();
    }
}

// Cancel in the status window: while connecting it abandons the attempt (nothing of it goes on);
// while connected it asks, drops the operation's Ready event and ends the session.
TEST_F(KAVSessionOperationTest, CancelEndsEverySession)
{
    StartServer(sim::TTransport::Pty);
    fServer->Panel().AddFault({sim::TFaultKind::Silence, 0, 1}); // the initiate goes unanswered
    int closed = 0;
    fSession->OnCloseCommnunication = [&] { ++closed; };
    Connect();
    ASSERT_EQ(fSession->SMConnectionStatus(), ctTryingToConnect);
    ASSERT_TRUE(WaitFor([&] { return fServer->Panel().RequestCount() == 1; }));
    fLog.btbnMultiClickCancel();
    EXPECT_TRUE(fPrompt.Asked.isEmpty());
    EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
    EXPECT_TRUE(fHost.Calls.contains(QStringLiteral("host:ConnectToPanelFailed")));
    EXPECT_FALSE(CurrentKAVLink->Connected());
    EXPECT_FALSE(CurrentKAVLink->KAVTOLCTimeOutTimer().IsActive());
    EXPECT_FALSE(fLog.Visible());
    EXPECT_EQ(closed, 1);
    // Past the reply time-out: no retransmission, no Ready.
    ASSERT_TRUE(fClock.Pass(TestTimings().SerialReplyTimeOut[2] * 2));
    EXPECT_EQ(Ready, 0);
    EXPECT_EQ(fServer->Panel().RequestCount(), 1);

    // Connected, a write or a read under way: Yes drops its Ready and disconnects; the final step
    // completes the status window (Close).
    for (const bool write : {true, false}) {
        SCOPED_TRACE(write);
        Connect();
        ASSERT_TRUE(WaitState(ctConnected));
        Lines.clear();
        int ready = 0;
        (write ? fSession->OnConfiguration_DownloadReady() : fSession->OnConfiguration_UploadReady()) = [&] {
            ++ready;
        };
        fPrompt.Answers = {TPromptAnswer::paNo};
        fLog.btbnMultiClickCancel();
        DrainEvents(); // the answer comes from the event loop
        EXPECT_EQ(fSession->SMConnectionStatus(), ctConnected);
        fPrompt.Answers = {TPromptAnswer::paYes};
        fLog.btbnMultiClickCancel();
        DrainEvents();
        EXPECT_EQ(fPrompt.Asked.last(), QStringLiteral("Are you sure that you want to disconnect?"));
        EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
        ASSERT_TRUE(WaitFor([&] { return Lines.count(QStringLiteral("Disconnected...")) >= (write ? 2 : 1); }));
        DrainEvents();
        EXPECT_EQ(ready, 0);
        EXPECT_FALSE(Lines.contains(QStringLiteral("Configuration Upload Complete")));
        EXPECT_EQ(fLog.MultiButton(), TMultiButton::mbClose); // the session's end ends the window
    }
    // Disconnected: the window closes without a question.
    const qsizetype asked = fPrompt.Asked.size();
    fLog.Show();
    fLog.btbnMultiClickCancel();
    EXPECT_EQ(fPrompt.Asked.size(), asked);
    EXPECT_FALSE(fLog.Visible());
}

// Cancel while the socket connection or the modem call is still being made: nothing of the attempt
// comes back later (neither the connection nor its time-out, nor a request to the panel), and the
// session was not marked failed.
TEST_F(KAVSessionOperationTest, CancelWhileConnecting)
{
    for (const sim::TTransport transport : {sim::TTransport::Tcp, sim::TTransport::Modem}) {
        SCOPED_TRACE(int(transport));
        MakeSession();
        fHost.Calls.clear();
        Lines.clear();
        StartServer(transport);
        Connect();
        ASSERT_EQ(fSession->SMConnectionStatus(), ctTryingToConnect);
        fLog.btbnMultiClickCancel();
        EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
        // Past the connection's time-out: nothing of the attempt.
        ASSERT_TRUE(fClock.Pass(TestTimings().TcpConnectTimeOut * 3));
        EXPECT_EQ(Lines.filter(QStringLiteral("Error Connecting")), QStringList());
        EXPECT_EQ(Ready, 0);
        EXPECT_EQ(fServer->Panel().RequestCount(), 0);
        EXPECT_FALSE(fSession->SessionError());
        EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
        EXPECT_FALSE(CurrentKAVLink->Connected());
        if (transport == sim::TTransport::Modem) {
            EXPECT_TRUE(WaitFor([&] { return !fServer->Carrier(); })); // the call was given up
        }
        if (CurrentKAVLink)
            CurrentKAVLink->ClosePort();
        fSession.reset();
        fServer.reset();
    }
}

} // namespace
