// The modem link against a simulated Hayes modem on a pseudo-terminal with the panel behind it:
// dialling and its retries, the session, the panel's call back and its time limit, the carrier
// going away, and the terminate that ends with the line.
#include "LinkFixture.h"

#include "comm/uKAVDialerComm.h"
#include "support/PluggedModemLine.h"

#include <QRegularExpression>

namespace {

class KAVModemLinkTest : public LinkFixture
{
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        // Time-outs that no test here waits for are long: on a loaded machine a reply or a CONNECT
        // that came in time can be read only after a short time-out has fired, and the request
        // (or the dial) is then repeated, which changes what the panel answers.
        fEnv.Timings.ReplyTimeOut = 3000;
        fEnv.Timings.ModemDialTimeOut = 30000;
    }
    TKAVDialerCommunication &Make(sim::TPanelConfig config = {}, sim::TModemScript script = {})
    {
        StartServer(sim::TTransport::Modem, config, script, kModemComNumber);
        fPort->SetLine(&fServer->Line());
        fPanel.ConnectionType = ctModem;
        fModem = std::make_unique<THayesModem>(*fPort, fClock.Timers());
        fLink = std::make_unique<TKAVDialerCommunication>(fModem.get(), fPort.get(), fEnv);
        Attach(*fLink);
        return static_cast<TKAVDialerCommunication &>(*fLink);
    }
    void TearDown() override
    {
        LinkFixture::TearDown();
        fModem.reset();
    }
    // The link to a panel that calls back. The modem's own answer, at the second ring, never comes
    // first, and a loaded machine does not close the call-back window on the call.
    TKAVDialerCommunication &MakeCallingBack()
    {
        sim::TPanelConfig config;
        config.CallBack = true;
        sim::TModemScript answeredByTheLink;
        answeredByTheLink.RingIntervalMs = 60000;
        fEnv.Timings.CallbackWindow = 60000;
        return Make(config, answeredByTheLink);
    }
    // The session opened over the panel's call back, which the link answers.
    void AnswerTheCallBack(TKAVDialerCommunication &aLink)
    {
        aLink.Connect();
        ASSERT_TRUE(WaitEvent(QStringLiteral("connected")));
        aLink.Do_Initiate_Session();
        // The link knows "RING" only when a read holds nothing else: the panel calls once the modem
        // is set to answer and the link has read every reply of the modem.
        ASSERT_TRUE(WaitFor([&] {
            return fServer->ModemCommands().contains(QStringLiteral("ATE1")) && fServer->OutputRead()
                   && fPort->BytesAvailable() == 0;
        })) << fRec.Events.join("|").toStdString();
        fServer->Ring();
        ASSERT_TRUE(WaitEvent(QStringLiteral("session")));
    }

    std::unique_ptr<THayesModem> fModem;
};

TEST_F(KAVModemLinkTest, DialSessionAndHangUp)
{
    auto &link = Make();
    link.Connect();
    EXPECT_EQ(fPort->Settings.Baud, 2400);
    EXPECT_EQ(fPort->Settings.ComNumber, 2);
    ASSERT_TRUE(WaitEvent(QStringLiteral("connected")));
    EXPECT_EQ(fRec.Events.mid(0, 2), (QStringList{"info:Connected at 2400", "connected"}));
    EXPECT_EQ(fServer->ModemCommands().first(), QStringLiteral("ATDT5551234"));
    EXPECT_EQ(link.ConnectionStatus(), ctConnected);

    link.Do_Initiate_Session(); // plain over a modem
    ASSERT_TRUE(WaitEvent(QStringLiteral("session")));
    EXPECT_EQ(uint8_t(fServer->Panel().Requests().first()[3]), 134);
    Expect(link);
    link.Get_Status_Request();
    ASSERT_TRUE(WaitReplies(1));
    EXPECT_EQ(fRec.Replies[0].size(), 65);

    link.Terminate_Communications();
    ASSERT_TRUE(WaitEvent(QStringLiteral("post:1041"))); // the terminate reply; the handler hangs up
    ASSERT_TRUE(WaitEvent(QStringLiteral("host:EnableConnectionMethod")));
    EXPECT_FALSE(link.Connected());
    // The modem sees the hang-up when it reads the link's last bytes: wait for it rather than race it.
    EXPECT_TRUE(WaitFor([&] { return !fServer->Carrier(); }));
    EXPECT_EQ(link.GetConnectionType(), ctModem);
}

TEST_F(KAVModemLinkTest, DialRetriesAndFailure)
{
    sim::TModemScript busyTwice;
    busyTwice.DialResults = {QStringLiteral("BUSY"), QStringLiteral("NO CARRIER")};
    {
        auto &link = Make({}, busyTwice);
        link.Connect();
        ASSERT_TRUE(WaitEvent(QStringLiteral("connected")));
        EXPECT_EQ(fServer->ModemCommands().count(QStringLiteral("ATDT5551234")), 3);
        TearDown();
    }
    fRec = {};
    sim::TModemScript never;
    never.DialResults = {QStringLiteral("BUSY"), QStringLiteral("NO ANSWER"), QStringLiteral("NO DIALTONE")};
    auto &link = Make({}, never);
    link.Connect();
    ASSERT_TRUE(WaitEvent(QStringLiteral("host:ConnectToPanelFailed")));
    EXPECT_EQ(fServer->ModemCommands().count(QStringLiteral("ATDT5551234")), 3);
    // Why the last attempt failed is told once, just before the call is given up.
    const qsizetype cancelled = fRec.Events.indexOf(QStringLiteral("display:Call Cancelled"));
    ASSERT_GT(cancelled, 0) << fRec.Events.join('|').toStdString();
    EXPECT_EQ(fRec.Events.at(cancelled - 1), QStringLiteral("info:NO DIALTONE"))
        << fRec.Events.join('|').toStdString();
    EXPECT_EQ(fRec.Events.filter(QRegularExpression(QStringLiteral("^info:(BUSY|NO ANSWER|NO DIALTONE)$"))).size(),
              1)
        << fRec.Events.join('|').toStdString();
    ASSERT_TRUE(WaitEvent(QStringLiteral("post:1041")));
    EXPECT_FALSE(link.Connected());
    EXPECT_FALSE(fRec.Events.contains(QStringLiteral("connected")));
}

TEST_F(KAVModemLinkTest, PortThatCannotBeOpened)
{
    auto &link = Make();
    QSettings(fSettingsFile, QSettings::IniFormat).remove(QStringLiteral("ComPorts/COM2"));
    link.Connect();
    EXPECT_EQ(fRec.Events,
              (QStringList{"info:COM2: no serial device is set for this port", "host:ConnectToPanelFailed"}));
    EXPECT_FALSE(link.Connected());
}

TEST_F(KAVModemLinkTest, PanelCallsBack)
{
    auto &link = MakeCallingBack();
    ASSERT_NO_FATAL_FAILURE(AnswerTheCallBack(link));
    const QStringList order{"info:Waiting for callback", "post:1034",
                            "info:Auto Answering . . .", "info:Answering call . . .",
                            "info:Connected at 2400",    "session"};
    qsizetype at = 0;
    for (const QString &e : order) {
        const qsizetype found = fRec.Events.indexOf(e, at);
        ASSERT_GE(found, 0) << e.toStdString() << "\n" << fRec.Events.join("|").toStdString();
        at = found + 1;
    }
    EXPECT_TRUE(fRec.Events.contains(QStringLiteral("host:Trying")));
    const QStringList commands = fServer->ModemCommands();
    for (const char *c : {"AT&C1", "ATS0=2", "ATE1", "ATA"})
        EXPECT_TRUE(commands.contains(QString::fromLatin1(c))) << c;
    // "CONNECT 2400" after the answer is not a ring: no second answer command.
    EXPECT_EQ(commands.count(QStringLiteral("ATA")), 1);
    EXPECT_TRUE(link.AutoAnswering());
    EXPECT_FALSE(link.CallbackWindowOpen()); // one call only

    // The session goes on over the answered call.
    Expect(link);
    link.Get_Status_Request();
    ASSERT_TRUE(WaitReplies(1));
    link.HangUp();
    EXPECT_FALSE(link.AutoAnswering());
    EXPECT_FALSE(link.Connected());
    ASSERT_TRUE(WaitFor([&] { return !fServer->Carrier(); }));
}

// The panel's call back, answered on the port opened directly: when the modem's device goes while a
// request waits, the request fails at once, once, after the port's reason; it is not sent again nor
// waited for.
TEST_F(KAVModemLinkTest, ACallBacksModemThatGoesFailsTheRequestAtOnce)
{
    auto &link = MakeCallingBack();
    ASSERT_NO_FATAL_FAILURE(AnswerTheCallBack(link));
    ASSERT_TRUE(link.AutoAnswering());
    // From here the modem's lines as the port sees them, whether the modem is plugged in or not.
    TPluggedModemLine plugged(fServer);
    fPort->SetLine(&plugged);
    const int before = fServer->Panel().RequestCount();
    fServer->Panel().AddFault({sim::TFaultKind::Silence, 0, before + 1});
    fRec = {};
    Expect(link);
    link.Get_Status_Request();
    ASSERT_TRUE(WaitFor([&] { return fServer->Panel().RequestCount() > before; }));
    const qint64 goneAt = fClock.Now();
    fServer.reset(); // the modem pulled out
    ASSERT_TRUE(WaitEvent(QStringLiteral("com:etCableError"))) << fRec.Events.join("|").toStdString();
    EXPECT_LT(fClock.Now() - goneAt, fEnv.Timings.ReplyTimeOut);
    ASSERT_TRUE(fClock.Settle());
    const QStringList reasons = fRec.Events.filter(QRegularExpression(QStringLiteral("^info:COM2: ")));
    ASSERT_EQ(reasons.size(), 1) << fRec.Events.join("|").toStdString();
    EXPECT_LT(fRec.Events.indexOf(reasons.first()), fRec.Events.indexOf(QStringLiteral("com:etCableError")));
    EXPECT_EQ(fRec.CountPrefix("com:"), 1) << fRec.Events.join("|").toStdString();
    EXPECT_EQ(fRec.Count(QStringLiteral("info:Retransmitting . . .")), 0);
    EXPECT_TRUE(fRec.Replies.isEmpty());
    EXPECT_FALSE(link.Connected());
    EXPECT_FALSE(link.KAVTOLCTimeOutTimer().IsActive());
}

TEST_F(KAVModemLinkTest, CallBackThatNeverComesIsCancelled)
{
    sim::TPanelConfig config;
    config.CallBack = true;
    sim::TModemScript slowRing;
    slowRing.RingIntervalMs = 60000;
    fEnv.Timings.CallbackWindow = 300;
    auto &link = Make(config, slowRing);
    link.Connect();
    ASSERT_TRUE(WaitEvent(QStringLiteral("connected")));
    link.Do_Initiate_Session();
    ASSERT_TRUE(WaitEvent(QStringLiteral("host:ConnectToPanelFailed"))) << fRec.Events.join("|").toStdString();
    EXPECT_TRUE(fRec.Events.contains(QStringLiteral("display:Call Cancelled")));
    EXPECT_FALSE(fRec.Events.contains(QStringLiteral("session")));
    ASSERT_TRUE(WaitFor([&] { return fServer->ModemCommands().contains(QStringLiteral("ATS0=0")); }));
    EXPECT_FALSE(link.AutoAnswering());
    EXPECT_FALSE(fPort->IsOpen());
}

TEST_F(KAVModemLinkTest, CarrierLostDuringARequest)
{
    auto &link = Make();
    link.Connect();
    ASSERT_TRUE(WaitEvent(QStringLiteral("connected")));
    fServer->Panel().AddFault({sim::TFaultKind::DroppedLine});
    Expect(link);
    link.Get_Status_Request();
    ASSERT_TRUE(WaitEvent(QStringLiteral("com:etRetryFailed")));
    EXPECT_TRUE(fRec.Events.contains(QStringLiteral("post:1041")));
    EXPECT_TRUE(fRec.Replies.isEmpty());
    EXPECT_FALSE(link.OnDataReady);
    EXPECT_FALSE(link.Connected());
}

TEST_F(KAVModemLinkTest, LineEndsWhileARequestWaits)
{
    // A terminate request whose reply never comes: the line's end runs its continuation.
    auto &link = Make();
    link.Connect();
    ASSERT_TRUE(WaitEvent(QStringLiteral("connected")));
    fServer->Panel().AddFault({sim::TFaultKind::Silence});
    Expect(link);
    link.Terminate_Communications();
    ASSERT_TRUE(WaitFor([&] { return fServer->Panel().RequestCount() == 1; }));
    link.HangUp();
    ASSERT_TRUE(WaitEvent(QStringLiteral("host:EnableConnectionMethod")));
    EXPECT_EQ(fRec.Replies.size(), 1);
    EXPECT_FALSE(link.KAVTOLCTimeOutTimer().IsActive()); // the request is over: no time-out to end the next call
    // A real modem hangs up the moment DTR drops; the simulated one acts on it when its thread next
    // runs. Its "NO CARRIER" must come before the next dial, or it answers that dial.
    ASSERT_TRUE(WaitFor([&] { return !fServer->Carrier(); }));

    // Any other request: no continuation with an earlier reply; its time-out ends it.
    fRec = {};
    link.Connect();
    ASSERT_TRUE(WaitEvent(QStringLiteral("connected")));
    Expect(link);
    link.Get_Status_Request();
    ASSERT_TRUE(WaitReplies(1));
    fRec = {};
    fServer->Panel().AddFault({sim::TFaultKind::Silence});
    link.KAVEventHistory(0);
    ASSERT_TRUE(WaitFor([&] { return fServer->Panel().RequestCount() == 3; }));
    link.HangUp();
    ASSERT_TRUE(WaitEvent(QStringLiteral("host:EnableConnectionMethod")));
    ASSERT_TRUE(WaitEvent(QStringLiteral("com:etRetryFailed")));
    EXPECT_TRUE(fRec.Replies.isEmpty());
}

// A call hung up after the modem's CONNECT was read but before its event came is no connection:
// the caller hears only the port's close, and nothing is sent to the panel.
TEST_F(KAVModemLinkTest, CallCancelledBeforeItsConnectEventIsNeverConnected)
{
    Make();
    int connects = 0;
    int closes = 0;
    fModem->OnTapiConnect = [&](int) { ++connects; };
    fModem->OnTapiPortClose = [&] { ++closes; };
    fPort->Settings.ComNumber = kModemComNumber;
    fPort->Settings.Baud = 2400;
    fModem->Dial(QStringLiteral("5551234"));
    // Cancel from inside the read that takes the CONNECT, before the event loop runs again.
    auto reader = std::make_shared<std::function<void()>>(fPort->OnDataAvailable);
    THayesModem *modem = fModem.get();
    fPort->OnDataAvailable = [reader, modem] {
        const auto read = reader; // the modem replaces this handler while it runs
        THayesModem *const m = modem;
        (*read)();
        if (m->CallConnected())
            m->CancelCall();
    };
    ASSERT_TRUE(WaitFor([&] { return closes > 0; }));
    ASSERT_TRUE(fClock.Pass(300));
    EXPECT_EQ(connects, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(fModem->CallConnected());
    EXPECT_EQ(fServer->Panel().RequestCount(), 0);
}

TEST_F(KAVModemLinkTest, SystemIntervals)
{
    const TKAVLinkTimings t;
    EXPECT_EQ(t.ModemDialAttempts, 3);
    EXPECT_EQ(t.ModemRetryWait, 5000);
    EXPECT_EQ(t.ModemConnectPause, 1000);
    EXPECT_EQ(t.ModemClosePause, 3000);
    EXPECT_EQ(t.CallbackBeforePause, 3000);
    EXPECT_EQ(t.CallbackAfterPause, 2000);
    EXPECT_EQ(t.CallbackWindow, 120000);
    fEnv.Timings = t;
    auto &link = Make();
    link.Initialize();
    EXPECT_EQ(fModem->MaxAttempts, 3);
    EXPECT_EQ(fModem->RetryWait, 5000);
    EXPECT_EQ(link.KAVTOLCTimeOutTimer().Interval(), 20000);
}

} // namespace
