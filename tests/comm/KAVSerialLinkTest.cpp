// The framed link over a real pseudo-terminal with the simulated panel at the far end: requests,
// initiates, replies, the checks of a reply, retransmissions and the named faults.
#include "LinkFixture.h"
#include "ManualClock.h"

#include "comm/KAVCipher.h"
#include "comm/uKAVSerialComm.h"
#include "comm/flog.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

namespace {

class KAVSerialLinkTest : public LinkFixture
{
protected:
    TKAVSerialCommunication &Open(sim::TPanelConfig config = {})
    {
        StartServer(sim::TTransport::Pty, config);
        fLink = std::make_unique<TKAVSerialCommunication>(fPort.get(), fEnv);
        Attach(*fLink);
        fLink->Connect();
        EXPECT_TRUE(fLink->Connected());
        return static_cast<TKAVSerialCommunication &>(*fLink);
    }
    // The bytes of the n-th frame the panel received.
    QByteArray Received(int n) const
    {
        int seen = 0;
        for (const sim::TTranscriptEntry &e : fServer->Panel().Transcript())
            if (e.ToPanel && seen++ == n)
                return e.Bytes;
        return {};
    }
};

TEST_F(KAVSerialLinkTest, StatusRequestOfANewLinkAndItsReply)
{
    auto &link = Open();
    EXPECT_EQ(fRec.Events.first(), QStringLiteral("connected"));
    Expect(link);
    link.Get_Status_Request();
    ASSERT_TRUE(WaitReplies(1));
    EXPECT_EQ(Received(0), QByteArray::fromHex("7e0004018143d57c"));
    ASSERT_EQ(fRec.Replies[0].size(), 65); // from the first byte after the tag
    EXPECT_EQ(uint8_t(fRec.Replies[0][0]), 103);
    EXPECT_EQ(uint8_t(fRec.Replies[0][29]), 3);
    EXPECT_EQ(fRec.Events.mid(1, 5), (QStringList{"info: ", "info:Status Request", "post:1040",
                                                  "info:Status Requested", "data:" + fRec.Replies[0].toHex()}));
    EXPECT_FALSE(link.KAVTOLCTimeOutTimer().IsActive());
}

// A request built while the requests are held leaves nothing on the line and says nothing: its own
// lines ("Status Request", "Event History") are told as the hold sends it, and never when the hold
// drops it (which clears its continuation).
TEST_F(KAVSerialLinkTest, AHeldRequestsLinesGoWithIt)
{
    auto &link = Open();
    Expect(link);
    link.HoldRequests();
    link.Get_Status_Request();
    DrainEvents();
    EXPECT_TRUE(link.RequestHeld());
    EXPECT_EQ(fRec.Events, QStringList{"connected"});
    EXPECT_EQ(fServer->Panel().RequestCount(), 0);
    EXPECT_FALSE(link.KAVTOLCTimeOutTimer().IsActive());
    link.ResumeRequests(true);
    ASSERT_TRUE(WaitReplies(1));
    EXPECT_EQ(fServer->Panel().RequestCount(), 1);
    EXPECT_EQ(fRec.Events.mid(1, 2), (QStringList{"info: ", "info:Status Request"}));

    fRec.Events.clear();
    link.HoldRequests();
    link.KAVEventHistory(0);
    link.ResumeRequests(false);
    EXPECT_FALSE(link.RequestHeld());
    EXPECT_FALSE(link.OnDataReady);
    ASSERT_TRUE(fClock.Pass(2 * TestTimings().SerialReplyTimeOut[2]));
    EXPECT_EQ(fServer->Panel().RequestCount(), 1);
    EXPECT_EQ(fRec.Events, QStringList());
}

TEST_F(KAVSerialLinkTest, PlainInitiateOfEightAndSixDigits)
{
    auto &link = Open();
    link.InitiateSession();
    ASSERT_TRUE(WaitEvent(QStringLiteral("session")));
    EXPECT_EQ(Received(0), QByteArray::fromHex("7e00080186685900006b7d5c7c"));
    EXPECT_TRUE(fRec.Events.contains(QStringLiteral("info:Session initiated")));
    EXPECT_FALSE(SessionEncrypted);

    fPanel.Code = QStringLiteral("123456");
    link.InitiateSession();
    ASSERT_TRUE(WaitFor([&] { return fServer->Panel().RequestCount() == 2; }));
    EXPECT_EQ(fServer->Panel().Requests()[1], QByteArray::fromHex("0008028621436500"));
    ASSERT_TRUE(WaitEvent(QStringLiteral("com:etWrongPassword")));
    // The refusal is logged by the checks of the reply, then handled by the initiate's reply.
    const qsizetype nak = fRec.Events.indexOf(QStringLiteral("error:5003:NACK A"));
    EXPECT_GE(nak, 0);
    EXPECT_LT(nak, fRec.Events.indexOf(QStringLiteral("com:etWrongPassword")));
}

TEST_F(KAVSerialLinkTest, EncipheredSessionCarriesCipherTextBothWays)
{
    auto &link = Open();
    link.Do_Initiate_Session();
    ASSERT_TRUE(WaitEvent(QStringLiteral("session")));
    EXPECT_TRUE(SessionEncrypted);
    EXPECT_EQ(fServer->Panel().Requests()[0].size(), 68);
    EXPECT_EQ(uint8_t(fServer->Panel().Requests()[0][3]), 135);

    Expect(link);
    link.Get_Status_Request();
    ASSERT_TRUE(WaitReplies(1));
    EXPECT_EQ(fRec.Replies[0].size(), 65);
    // On the wire: 16 cipher bytes (the 4-byte datagram padded), not the plain status request.
    const QByteArray wire = Received(1);
    EXPECT_FALSE(wire.contains(QByteArray::fromHex("00040281")));
    EXPECT_GE(wire.size(), 16 + 4);

    // A block of 17 bytes travels as 32 cipher bytes and is stored plain at the panel.
    const QByteArray block = QByteArray::fromHex("7e7d7c0102030405060708090a0b0c0d0e");
    link.ConfigurationDownload(1, block, 0, 0);
    ASSERT_TRUE(WaitReplies(2));
    EXPECT_EQ(fServer->Panel().Block(1, 0, 0), block);
    link.ConfigurationUpload(1, 0, 0);
    ASSERT_TRUE(WaitReplies(3));
    EXPECT_EQ(fRec.Replies[2], block);

    link.Terminate_Communications();
    ASSERT_TRUE(WaitEvent(QStringLiteral("post:1041")));
    EXPECT_FALSE(link.Connected());
}

TEST_F(KAVSerialLinkTest, UnencipheredFirmwareQuestion)
{
    sim::TPanelConfig config;
    config.EncipherCapable = false;
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        fRec = {};
        auto &link = Open(config);
        fPrompt.Answers.push_back(yes ? TPromptAnswer::paYes : TPromptAnswer::paNo);
        link.Do_Initiate_Session();
        if (yes) {
            ASSERT_TRUE(WaitEvent(QStringLiteral("session")));
            EXPECT_FALSE(SessionEncrypted);
            EXPECT_EQ(uint8_t(fServer->Panel().Requests().last()[3]), 134);
        } else {
            ASSERT_TRUE(WaitEvent(QStringLiteral("com:etConnectionAborted")));
            EXPECT_EQ(fServer->Panel().RequestCount(), 1);
        }
        ASSERT_FALSE(fPrompt.Asked.isEmpty());
        EXPECT_TRUE(fPrompt.Asked.last().startsWith(QStringLiteral("Your Panel has unencrypted Firmware")));
        fLink->ClosePort();
        fLink.reset();
    }
}

// Each named fault once on the reply to a status request, with what the link must make of it.
TEST_F(KAVSerialLinkTest, NamedFaultsOnAReply)
{
    using sim::TFaultKind;
    const struct
    {
        sim::TFault fault;
        QStringList events; // expected among the events, in this order
        int transmissions;
    } cases[] = {
        {{TFaultKind::BadCrc},
         {"error:3:Packet CRC Error", "info:Retransmitting . . .", "com:etTimeOut", "post:1040"},
         2},
        {{TFaultKind::Silence},
         {"info:Communication Time Out\rCheck your connection.", "info:Retransmitting . . .", "com:etTimeOut",
          "post:1040"},
         2},
        {{TFaultKind::Delay, TestTimings().ReplyTimeOut + 400},
         {"info:Retransmitting . . .", "com:etTimeOut", "post:1040"},
         2},
        {{TFaultKind::Nak, 4},
         {"error:5004:The write operation requires a\r\nuser to log on with a level 2 password at the panel",
          "com:etTimeOut", "post:1040"},
         2},
        {{TFaultKind::Nak, 9}, {"error:5009:NACK A", "com:etTimeOut", "post:1040"}, 2},
        {{TFaultKind::Nak, 2}, {"error:5002:NACK A", "com:etTimeOut", "post:1040"}, 2},
        {{TFaultKind::StaleTag}, {"com:etTimeOut", "post:1040"}, 2},
        {{TFaultKind::WrongLength},
         {"error:4:Packet Size Error",
          "info:Reply to Status Request refused: 68 bytes received, its length field says 67", "com:etTimeOut",
          "post:1040"},
         2},
        // Half a frame, dropped at the time-out: the reply to the retransmission is a frame of its own.
        {{TFaultKind::Truncated}, {"com:etTimeOut", "post:1040"}, 2},
        {{TFaultKind::Garbage}, {"post:1040"}, 1},
        {{TFaultKind::Split, 3}, {"post:1040"}, 1},
    };
    auto &link = Open();
    fSettings->SetDisplayPacket(true); // every received frame shows as "display:Received:"
    for (const auto &c : cases) {
        SCOPED_TRACE(sim::FaultName(c.fault).toStdString());
        fRec = {};
        const int before = fServer->Panel().RequestCount();
        fServer->Panel().AddFault(c.fault);
        Expect(link);
        link.Get_Status_Request();
        ASSERT_TRUE(WaitReplies(1));
        DrainEvents();
        // Exactly one reply handed on, and it is the status reply.
        EXPECT_EQ(fRec.Replies.size(), 1);
        EXPECT_EQ(fRec.Replies[0].size(), 65);
        EXPECT_EQ(fServer->Panel().RequestCount() - before, c.transmissions);
        qsizetype at = 0;
        for (const QString &e : c.events) {
            const qsizetype found = fRec.Events.indexOf(e, at);
            EXPECT_GE(found, 0) << "missing in order: " << e.toStdString() << "\n"
                                << fRec.Events.join("|").toStdString();
            at = found < 0 ? at : found + 1;
        }
        EXPECT_EQ(link.NumTry(), 1);
        // The late reply to the first transmission arrives after the reply to the second and is
        // dropped by its tag.
        if (c.fault.Kind == TFaultKind::Delay) {
            ASSERT_TRUE(WaitFor([&] { return fRec.Count(QStringLiteral("display:Received:")) == 2; }));
            DrainEvents();
        }
        EXPECT_EQ(fRec.Count(QStringLiteral("post:1040")), 1);
        link.OnDataReady = nullptr;
    }
}

TEST_F(KAVSerialLinkTest, CoalescedStaleReplyBeforeTheRightOne)
{
    auto &link = Open();
    Expect(link);
    fServer->Panel().SetReply(KAVCmd::WalkTestReport, QByteArray::fromHex("aabb"));
    fServer->Panel().SetReply(KAVCmd::AnalogSystemStatusReport, QByteArray::fromHex("11"));
    link.AnalogStatusRequest();
    ASSERT_TRUE(WaitReplies(1));
    fServer->Panel().AddFault({sim::TFaultKind::Coalesce});
    link.WalkTestReport(0x0102);
    ASSERT_TRUE(WaitReplies(2));
    DrainEvents();
    EXPECT_EQ(fRec.Replies.size(), 2);
    EXPECT_EQ(fRec.Replies[1], QByteArray::fromHex("aabb"));
}

TEST_F(KAVSerialLinkTest, ThreeTransmissionsThenRetryFailedAndWriteFailed)
{
    auto &link = Open();
    for (int i = 0; i < 3; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Silence});
    Expect(link);
    link.ConfigurationDownload(0, QByteArray(120, '\x01'), 0, 0);
    ASSERT_TRUE(WaitEvent(QStringLiteral("com:etRetryFailed")));
    ASSERT_TRUE(WaitFor([&] { return fRec.Count(QStringLiteral("com:etTimeOut")) == 3; }));
    EXPECT_EQ(fServer->Panel().RequestCount(), 3);
    EXPECT_EQ(fRec.Count(QStringLiteral("info:Retransmitting . . .")), 2);
    // On the third time-out: 999 first, then etRetryFailed, then etTimeOut.
    const qsizetype e999 = fRec.Events.indexOf(QStringLiteral("error:999:Write to panel failed!"));
    const qsizetype failed = fRec.Events.indexOf(QStringLiteral("com:etRetryFailed"));
    ASSERT_GE(e999, 0);
    EXPECT_LT(e999, failed);
    EXPECT_EQ(fRec.Events.mid(failed), (QStringList{"com:etRetryFailed", "com:etTimeOut"}));
    EXPECT_FALSE(link.WriteToPanel());
    EXPECT_EQ(link.NumTry(), 1);
    // Each transmission carried a new tag.
    const QList<QByteArray> requests = fServer->Panel().Requests();
    EXPECT_EQ(uint8_t(requests[1][2]), uint8_t(requests[0][2]) + 1);
    EXPECT_EQ(uint8_t(requests[2][2]), uint8_t(requests[1][2]) + 1);
}

// The reply timer runs on the clock it is given: a minute's time-out is tried without a minute's
// wait, each time-out exactly when its interval has passed and not a millisecond before.
TEST_F(KAVSerialLinkTest, ReplyTimeOutsRunOnTheClockTheLinkIsGiven)
{
    TManualClock clock;
    fEnv.Timers = clock.Timers();
    constexpr int kMinute = 60000;
    fEnv.Timings.ReplyTimeOut = kMinute;
    fEnv.Timings.SerialReplyTimeOut = {kMinute, kMinute, kMinute};
    auto &link = Open();
    const auto dropLink = qScopeGuard([this] { TearDown(); }); // its timers go before the clock
    for (int i = 0; i < 3; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Silence});
    Expect(link);
    link.Get_Status_Request();
    for (int sent = 1; sent <= 3; ++sent) {
        SCOPED_TRACE(sent);
        ASSERT_TRUE(WaitFor([&] { return fServer->Panel().RequestCount() == sent; }));
        clock.Advance(kMinute - 1);
        DrainEvents();
        EXPECT_EQ(fRec.Count(QStringLiteral("com:etTimeOut")), sent - 1);
        EXPECT_EQ(fServer->Panel().RequestCount(), sent);
        clock.Advance(1);
        EXPECT_EQ(fRec.Count(QStringLiteral("com:etTimeOut")), sent);
    }
    EXPECT_EQ(fRec.Count(QStringLiteral("com:etRetryFailed")), 1);
    EXPECT_EQ(clock.ActiveTimers(), 0);
}

// The machine is too busy to run the panel's side for three of the suite's reply time-outs of real
// time while a request waits, and the panel is slow besides: its reply leaves 50 s after the request
// on the link's clock, within the configured minute. The reply is taken, with no time-out and
// nothing sent twice; a reply timer shorter than the one configured would send the request again
// first. (The clock runs ahead: what falls due next runs once all has settled, with no real wait.)
TEST_F(KAVSerialLinkTest, AStalledMachineSendsNothingTwice)
{
    constexpr int kMinute = 60000;
    // Below the time-out by far more than a loaded machine lets the clock move on between the
    // request leaving and the panel taking it.
    constexpr int kSlowReply = kMinute - 10000;
    fEnv.Timings.SerialReplyTimeOut = {kMinute, kMinute, kMinute};
    fClock.RunAheadAtOnce();
    auto &link = Open();
    Expect(link);
    fServer->Panel().AddFault({sim::TFaultKind::Delay, kSlowReply});
    const qint64 sent = fClock.Now();
    link.Get_Status_Request();
    // The panel has taken the request and set its slow reply on the clock; then the machine stalls.
    ASSERT_TRUE(WaitFor([&] { return fServer->NextDue().has_value() || !fRec.Replies.isEmpty(); }));
    fServer->Stall(3 * TestTimings().SerialReplyTimeOut[br115200]);
    ASSERT_TRUE(WaitReplies(1, 120000));
    DrainEvents();
    EXPECT_GE(fClock.Now() - sent, kSlowReply) << "the reply was not slow";
    EXPECT_EQ(fServer->Panel().RequestCount(), 1);
    EXPECT_EQ(fRec.Count(QStringLiteral("com:etTimeOut")), 0);
    EXPECT_EQ(fRec.Count(QStringLiteral("info:Retransmitting . . .")), 0);
}

TEST_F(KAVSerialLinkTest, DroppedLineEndsInRetryFailed)
{
    auto &link = Open();
    fSettings->SetDisplayPacket(true);
    fServer->Panel().AddFault({sim::TFaultKind::DroppedLine});
    Expect(link);
    link.Get_Status_Request();
    ASSERT_TRUE(WaitEvent(QStringLiteral("com:etRetryFailed")));
    EXPECT_EQ(fRec.Count(QStringLiteral("display:Status Request")), 3);
    EXPECT_TRUE(fRec.Replies.isEmpty());
}

TEST_F(KAVSerialLinkTest, TerminateReplyAndTerminateTimeOut)
{
    auto &link = Open();
    Expect(link);
    link.Terminate_Communications();
    ASSERT_TRUE(WaitReplies(1));
    EXPECT_EQ(fServer->Panel().Requests()[0], QByteArray::fromHex("0005018500"));
    EXPECT_FALSE(link.Connected());
    // The hang-up is posted before the continuation runs, and handled from the event loop after it.
    EXPECT_TRUE(WaitEvent(QStringLiteral("post:1041")));
    // Frames that come later are ignored; a terminate sends nothing while not connected.
    link.Terminate_Communications();
    DrainEvents();
    EXPECT_EQ(fServer->Panel().RequestCount(), 1);

    // The terminate that times out: no retransmission, the port is closed, etTimeOut alone, and the
    // panel's silence said.
    fLink.reset();
    fRec = {};
    auto &again = Open();
    fServer->Panel().AddFault({sim::TFaultKind::Silence});
    Expect(again);
    again.Terminate_Communications();
    ASSERT_TRUE(WaitEvent(QStringLiteral("com:etTimeOut")));
    DrainEvents();
    EXPECT_EQ(fServer->Panel().RequestCount(), 1);
    EXPECT_EQ(fRec.Count(QStringLiteral("info:Retransmitting . . .")), 0);
    EXPECT_EQ(fRec.Count(QStringLiteral("com:etRetryFailed")), 0);
    EXPECT_EQ(fRec.Count(QStringLiteral("info:The panel did not confirm the end of the session.")), 1);
    EXPECT_FALSE(again.Connected());
    EXPECT_FALSE(fPort->IsOpen());
    EXPECT_FALSE(again.OnDataReady);
}

// In an enciphered session the reply to the request before the terminate may still come after the
// terminate went out (a Cancel does not wait for it): it is skipped without an error, and the
// terminate's own reply ends the session. Then the late and the shifted replies of a request: given
// up after three transmissions.
TEST_F(KAVSerialLinkTest, LateCipherReplyBeforeTheTerminatesIsSkipped)
{
    auto &link = Open();
    link.Do_Initiate_Session();
    ASSERT_TRUE(WaitEvent(QStringLiteral("session")));
    ASSERT_TRUE(SessionEncrypted);
    fServer->Panel().SetReplyDelay(200);
    Expect(link);
    link.Get_Status_Request();
    ASSERT_TRUE(WaitFor([&] { return fServer->Panel().RequestCount() == 2; }));
    link.Terminate_Communications();
    ASSERT_TRUE(WaitEvent(QStringLiteral("post:1041"))) << fRec.Events.join('|').toStdString();
    DrainEvents();
    EXPECT_FALSE(link.Connected());
    for (const QString &e : fRec.Events) {
        EXPECT_FALSE(e.startsWith(QStringLiteral("error:"))) << e.toStdString();
        EXPECT_FALSE(e.contains(QStringLiteral("refused"))) << e.toStdString();
    }
}

TEST_F(KAVSerialLinkTest, RepliesTooLateOrUnderAnotherTagEndInRetryFailed)
{
    for (const bool shifted : {false, true}) {
        SCOPED_TRACE(shifted ? "shifted tags" : "late replies");
        fLink.reset();
        fRec = {};
        auto &link = Open();
        if (shifted)
            fServer->Panel().SetTagShift(1);
        else
            fServer->Panel().SetLateFrom(0, 2 * TestTimings().SerialReplyTimeOut[0]);
        Expect(link);
        link.Get_Status_Request();
        ASSERT_TRUE(WaitEvent(QStringLiteral("com:etRetryFailed"), kGuardMs))
            << fRec.Events.join('|').toStdString();
        DrainEvents();
        EXPECT_EQ(fServer->Panel().RequestCount(), 3);
        EXPECT_EQ(fRec.Count(QStringLiteral("info:Retransmitting . . .")), 2);
        EXPECT_TRUE(fRec.Replies.isEmpty());
    }
}

TEST_F(KAVSerialLinkTest, EveryRequestWithItsLengthAndArguments)
{
    auto &link = Open();
    for (int c = 129; c <= 160; ++c)
        fServer->Panel().SetReply(uint8_t(c), QByteArray(1, '\x00'));
    fServer->Panel().SetBlock(2, 1, 0x00ff, QByteArray(1, '\x00'));
    fServer->Panel().SetBlock(0, 0, 0, QByteArray(1, '\x00'));
    struct TCase
    {
        std::function<void()> send;
        const char *datagram; // with the tag replaced by "tt"
    };
    const QByteArray block = QByteArray::fromHex("a1a2a3");
    const TCase cases[] = {
        {[&] { link.StatusRequest(); }, "0004tt81"},
        {[&] { link.KAVEventHistory(0x0102); }, "0007tt82010203"},
        {[&] { link.ConfigurationDownload(4, block, 2, 0x0304); }, "000btt83040203"
                                                                   "04a1a2a3"},
        {[&] { link.ConfigurationUpload(2, 1, 0x00ff); }, "0008tt84020100ff"},
        {[&] { link.WalkTestReport(0xabcd); }, "0007tt90abcd03"},
        {[&] { link.DeviceStatusUpload(dsAlarm, 3, 0x0105); }, "0009tt910203010504"},
        {[&] { link.DeviceSensitivityUpload(dsGT80, 4, 0x0001); }, "0009tt920204000104"},
        {[&] { link.AnalogStatusRequest(); }, "0004tt93"},
        {[&] { link.Get_Device_Actual_Configuration(1, 0x0203); }, "0007tt97010203"},
        {[&] { link.Get_Loop_Progress_Record(2); }, "0005tt9802"},
        {[&] { link.Get_Mapping_Errors_Record(3); }, "0005tt9a03"},
        {[&] { link.Get_Message_Counters_Record(4, 60); }, "0006tt9b043c"},
        {[&] { link.Get_Valid_Device_List(1); }, "0005tt9c01"},
        {[&] { link.LoopDeviceStatus(1, 0x0010); }, "0007tt9e010010"},
        {[&] { link.InternalPointRange(5); }, "0005tt9f05"},
        {[&] { link.GetPanelDBVersion(); }, "0004tta0"},
        {[&] { link.PanelConfiguration_Upload(0, 0, 0); }, "0008tt8400000000"},
    };
    Expect(link);
    int n = 0;
    for (const TCase &c : cases) {
        c.send();
        ++n;
        ASSERT_TRUE(WaitReplies(n)) << c.datagram;
        QByteArray expected = QByteArray::fromHex(QByteArray(c.datagram).replace("tt", "00"));
        expected[2] = char(link.Tag());
        EXPECT_EQ(fServer->Panel().Requests().last().toHex(), expected.toHex()) << c.datagram;
        if (n > 1) {
            EXPECT_EQ(fRec.Replies.last(), QByteArray(1, '\0'));
        }
    }
}

TEST_F(KAVSerialLinkTest, ASecondCopyOfAReplyIsNotHandedOn)
{
    auto &link = Open();
    Expect(link);
    // No reply from the panel: the same frame is handed in twice, as two deliveries would.
    fServer->Panel().AddFault({sim::TFaultKind::Silence});
    link.Get_Status_Request();
    QByteArray reply(65, '\x07');
    const QByteArray datagram = QByteArray::fromHex("0044") + char(link.Tag()) + reply;
    const QByteArray frame = FrameDatagram(datagram);
    link.StringPacket(frame);
    link.StringPacket(frame);
    DrainEvents();
    EXPECT_EQ(fRec.Replies.size(), 1);
    EXPECT_EQ(fRec.Count(QStringLiteral("post:1040")), 1);
}

TEST_F(KAVSerialLinkTest, PortThatCannotBeOpened)
{
    StartServer(sim::TTransport::Pty);
    fPanel.ComPort = 9; // nothing mapped
    fLink = std::make_unique<TKAVSerialCommunication>(fPort.get(), fEnv);
    Attach(*fLink);
    fLink->Connect();
    EXPECT_FALSE(fLink->Connected());
    EXPECT_EQ(fRec.Events,
              (QStringList{"info:COM9: no serial device is set for this port", "com:etConnectError"}));
}

TEST_F(KAVSerialLinkTest, BaudRateAndReplyTimeOutAsConfigured)
{
    const TKAVLinkTimings system;
    EXPECT_EQ(system.ReplyTimeOut, 20000);
    EXPECT_EQ(system.SerialReplyTimeOut, (std::array<int, 3>{35000, 30000, 25000}));
    EXPECT_EQ(system.TcpConnectTimeOut, 20000);
    const struct
    {
        TBaudRate rate;
        int baud;
        int timeOut;
    } cases[] = {{br9600, 9600, 35000}, {br19200, 19200, 30000}, {br115200, 115200, 25000}};
    StartServer(sim::TTransport::Pty);
    fEnv.Timings = system;
    TKAVSerialCommunication link(fPort.get(), fEnv);
    Attach(link);
    for (const auto &c : cases) {
        fPanel.BaudRate = c.rate;
        link.Connect();
        EXPECT_TRUE(link.Connected());
        EXPECT_EQ(fPort->Settings.Baud, c.baud);
        EXPECT_EQ(fPort->Settings.ComNumber, 7);
        EXPECT_EQ(link.KAVTOLCTimeOutTimer().Interval(), c.timeOut);
        link.Disconnect();
        EXPECT_EQ(link.ConnectionStatus(), ctDisconnected);
    }
    EXPECT_EQ(link.GetConnectionType(), ctComPort);
    CurrentKAVLink = nullptr;
}

TEST_F(KAVSerialLinkTest, DumpsShowNoCredentialsAndFollowTheSettings)
{
    auto &link = Open();
    // Both off: no dump at all.
    link.InitiateSession();
    ASSERT_TRUE(WaitEvent(QStringLiteral("session")));
    EXPECT_EQ(fRec.CountPrefix(QStringLiteral("display:")), 0);

    const QString trace = fDir.filePath(QStringLiteral("KAVComTrace.txt"));
    SetTraceFileName(trace);
    fSettings->SetDisplayPacket(true);
    fSettings->SetDebug(true);
    fRec = {};
    link.InitiateSession();
    ASSERT_TRUE(WaitFor([&] { return fRec.Count(QStringLiteral("session")) == 1; }));
    ResetTrace();
    const QStringList display = fRec.Events.filter(QRegularExpression(QStringLiteral("^display:")));
    ASSERT_GE(display.size(), 5);
    EXPECT_EQ(display[0], QStringLiteral("display:Initiate Session"));
    EXPECT_EQ(display[1], QStringLiteral("display:[7E][00][08][02][86][**][**][**][**][**][**][7C]"));
    EXPECT_EQ(display[2], QStringLiteral("display:Received:"));
    EXPECT_EQ(display[4], QStringLiteral("display:"));
    QFile f(trace);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(f.readAll().constData()), f.size() / 2);
    EXPECT_TRUE(text.contains(QStringLiteral(" [7E][00][08][02][86][**][**][**][**][**][**][7C]\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("[68]"))); // the packed code never shows
}

} // namespace
