// The TCP/IP link against the simulated panel on a loopback listener: unframed datagrams in any
// split or merge, plain and enciphered, retransmission by re-tagging, faults and failed connections.
#include "LinkFixture.h"

#include "comm/uKAVTcpIpComm.h"

#include <QTcpServer>

namespace {

class KAVTcpLinkTest : public LinkFixture
{
protected:
    TKAVTcpIpCommunication &Open(sim::TPanelConfig config = {}, bool enciphered = false)
    {
        StartServer(sim::TTransport::Tcp, config);
        fPanel.ConnectionType = ctTcpIp;
        fLink = std::make_unique<TKAVTcpIpCommunication>(fPort.get(), fEnv);
        Attach(*fLink);
        fLink->Connect();
        EXPECT_TRUE(WaitEvent(QStringLiteral("connected")));
        if (enciphered) {
            fLink->Do_Initiate_Session();
        } else {
            fLink->InitiateSession();
        }
        EXPECT_TRUE(WaitEvent(QStringLiteral("session")));
        EXPECT_EQ(SessionEncrypted, enciphered);
        return static_cast<TKAVTcpIpCommunication &>(*fLink);
    }
};

TEST_F(KAVTcpLinkTest, AddressAndPortText)
{
    fPanel.IP = {192, 168, 1, 20};
    fPanel.Port = 3000;
    TKAVTcpIpCommunication link(fPort.get(), fEnv);
    link.SetKAVPanel(&fPanel);
    link.Initialize();
    EXPECT_EQ(fPort->Settings.WsAddress, QStringLiteral("192.168.1.20"));
    EXPECT_EQ(fPort->Settings.WsPort, QStringLiteral("3000"));
    EXPECT_EQ(fPort->Settings.DeviceLayer, TDeviceLayer::dlWinsock);
    EXPECT_EQ(link.KAVTOLCTimeOutTimer().Interval(), TestTimings().ReplyTimeOut);
    EXPECT_EQ(link.GetConnectionType(), ctTcpIp);
}

TEST_F(KAVTcpLinkTest, PlainAndEncipheredSessions)
{
    for (const bool enciphered : {false, true}) {
        SCOPED_TRACE(enciphered);
        fRec = {};
        auto &link = Open({}, enciphered);
        // The initiate goes plain and unframed.
        const QByteArray initiate = fServer->Panel().Transcript().first().Bytes;
        EXPECT_EQ(initiate.size(), enciphered ? 68 : 8);
        EXPECT_EQ(uint8_t(initiate[3]), enciphered ? 135 : 134);

        Expect(link);
        link.Get_Status_Request();
        ASSERT_TRUE(WaitReplies(1));
        EXPECT_EQ(fRec.Replies[0].size(), 65);
        const QByteArray block(154, '\x5a');
        link.ConfigurationDownload(4, block, 0, 0);
        ASSERT_TRUE(WaitReplies(2));
        EXPECT_EQ(fRec.Replies[1], QByteArray(1, '\0'));
        EXPECT_EQ(fServer->Panel().Block(4, 0, 0), block);
        link.ConfigurationUpload(4, 0, 0);
        ASSERT_TRUE(WaitReplies(3));
        EXPECT_EQ(fRec.Replies[2], block);
        // On the wire the status request was 4 plain bytes, or one 16-byte cipher block.
        const QList<sim::TTranscriptEntry> t = fServer->Panel().Transcript();
        EXPECT_EQ(t[2].Bytes.size(), enciphered ? 16 : 4);
        link.Terminate_Communications();
        ASSERT_TRUE(WaitEvent(QStringLiteral("post:1041")));
        fLink->ClosePort();
        fLink.reset();
        fServer.reset();
    }
}

TEST_F(KAVTcpLinkTest, FaultsInPlainAndEncipheredSessions)
{
    // No WrongLength here: the stream has no delimiter but the length field, so a wrong one is
    // another datagram boundary, not a fault the link can see (the framed tests cover error 4).
    using sim::TFaultKind;
    const struct
    {
        sim::TFault fault;
        const char *event; // expected among the events; empty: none
        int transmissions;
    } cases[] = {
        {{TFaultKind::Split, 1}, "", 1},
        {{TFaultKind::Split, 7}, "", 1},
        {{TFaultKind::Coalesce}, "", 1},
        {{TFaultKind::Silence}, "com:etTimeOut", 2},
        {{TFaultKind::StaleTag}, "com:etTimeOut", 2},
        {{TFaultKind::Nak, 4},
         "error:5004:The write operation requires a\r\nuser to log on with a level 2 password at the panel",
         2},
        // A length below 3 discards what was gathered, the reply with it (plain; see below).
        {{TFaultKind::Garbage}, "com:etTimeOut", 2},
        // Half a reply: dropped at the time-out, so the reply to the retransmission is read from its
        // own first byte instead of completing the half.
        {{TFaultKind::Truncated}, "info:Reply to Walk Test Report incomplete at the time-out", 2},
        // Last: the late reply to the first transmission comes after the case and is dropped by its tag.
        {{TFaultKind::Delay, TestTimings().ReplyTimeOut + 400}, "info:Retransmitting . . .", 2},
    };
    for (const bool enciphered : {false, true}) {
        fRec = {};
        auto &link = Open({}, enciphered);
        fServer->Panel().SetReply(KAVCmd::WalkTestReport,
                                  QByteArray::fromHex("0102030405060708090a0b0c0d0e0f1011"));
        for (const auto &c : cases) {
            if (c.fault.Kind == TFaultKind::Garbage && enciphered)
                continue;
            SCOPED_TRACE((sim::FaultName(c.fault) + (enciphered ? " enciphered" : " plain")).toStdString());
            fRec = {};
            const int before = fServer->Panel().RequestCount();
            fServer->Panel().AddFault(c.fault);
            Expect(link);
            link.WalkTestReport(7);
            ASSERT_TRUE(WaitReplies(1));
            EXPECT_EQ(fRec.Replies[0], QByteArray::fromHex("0102030405060708090a0b0c0d0e0f1011"));
            EXPECT_EQ(fServer->Panel().RequestCount() - before, c.transmissions);
            if (*c.event) {
                EXPECT_TRUE(fRec.CountPrefix(QString::fromLatin1(c.event)) > 0)
                    << fRec.Events.join("|").toStdString();
            }
            link.OnDataReady = nullptr;
        }
        fLink->ClosePort();
        fLink.reset();
        fServer.reset();
    }
}

// Bytes that are not cipher blocks put an enciphered stream out of step: the bytes gathered are
// dropped at the time-out, and the reply to the retransmission is read whole.
TEST_F(KAVTcpLinkTest, EncipheredStreamOutOfStepIsDroppedAtTheTimeOut)
{
    auto &link = Open({}, true);
    const int before = fServer->Panel().RequestCount();
    fServer->Panel().AddFault({sim::TFaultKind::Garbage});
    Expect(link);
    link.Get_Status_Request();
    ASSERT_TRUE(WaitReplies(1));
    EXPECT_EQ(fRec.Replies[0].size(), 65);
    EXPECT_EQ(fServer->Panel().RequestCount() - before, 2);
    EXPECT_FALSE(fRec.Events.contains(QStringLiteral("com:etRetryFailed")));
}

// A reply that comes, but after the time-out or under another tag, is not an answer: the request is
// given up after its three transmissions, as for a panel that never answers.
TEST_F(KAVTcpLinkTest, RepliesTooLateOrUnderAnotherTagEndInRetryFailed)
{
    for (const bool shifted : {false, true}) {
        SCOPED_TRACE(shifted ? "shifted tags" : "late replies");
        fLink.reset();
        fRec = {};
        auto &link = Open({}, true);
        const int before = fServer->Panel().RequestCount();
        if (shifted)
            fServer->Panel().SetTagShift(1);
        else
            fServer->Panel().SetLateFrom(0, 2 * TestTimings().ReplyTimeOut);
        Expect(link);
        link.ConfigurationDownload(0, QByteArray(40, '\x01'), 0, 0);
        ASSERT_TRUE(WaitEvent(QStringLiteral("com:etRetryFailed"), kGuardMs))
            << fRec.Events.join('|').toStdString();
        DrainEvents();
        EXPECT_EQ(fServer->Panel().RequestCount() - before, 3);
        EXPECT_EQ(fRec.Count(QStringLiteral("info:Retransmitting . . .")), 2);
        EXPECT_EQ(fRec.Count(QStringLiteral("com:etRetryFailed")), 1);
        EXPECT_TRUE(fRec.Events.contains(QStringLiteral("error:999:Write to panel failed!")));
        EXPECT_TRUE(fRec.Replies.isEmpty());
        EXPECT_EQ(link.NumTry(), 1);
    }
}

// Every reply to the terminate ends it (the continuation runs, the port is closed): 0, a refusal
// short or with a body, another status, none at all. A refusal with a body in an enciphered session
// is read as the plain reply it is. Each but 0 is said in words.
TEST_F(KAVTcpLinkTest, EveryReplyToTheTerminateEndsIt)
{
    struct TCase
    {
        const char *Reply;
        std::vector<const char *> Lines; // the lines it leaves, in order
    };
    const TCase cases[] = {{"00", {}},
                           {"01", {"info:Unexpected reply to Terminate Communications: 01"}},
                           {"ff02", {"error:5002:NACK B", "info:The panel refused to end the session (code 2)."}},
                           {"ff0100",
                            {"error:5001:NACK B", "info:The panel refused to end the session (code 1)."}},
                           {"ff", {"info:Unexpected reply to Terminate Communications: FF"}},
                           {"", {"info:Empty reply to Terminate Communications"}},
                           {"02030405", {"info:Unexpected reply to Terminate Communications: 02 03 04 05"}}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Reply);
        fLink.reset();
        fRec = {};
        auto &link = Open({}, true);
        fServer->Panel().SetTerminateReply(QByteArray::fromHex(c.Reply));
        Expect(link);
        const qsizetype before = fRec.Events.size();
        link.Terminate_Communications();
        ASSERT_TRUE(WaitReplies(1)) << fRec.Events.join('|').toStdString();
        DrainEvents();
        EXPECT_FALSE(link.Connected());
        EXPECT_FALSE(link.KAVTOLCTimeOutTimer().IsActive());
        EXPECT_EQ(fRec.Count(QStringLiteral("com:etTimeOut")), 0) << fRec.Events.join('|').toStdString();
        QStringList said;
        for (const QString &e : fRec.Events.mid(before))
            if (e.startsWith(QStringLiteral("info:")) || e.startsWith(QStringLiteral("error:")))
                said << e;
        QStringList expected;
        for (const char *line : c.Lines)
            expected << QString::fromLatin1(line);
        EXPECT_EQ(said.join('|').toStdString(), expected.join('|').toStdString());
        for (const QString &e : fRec.Events)
            EXPECT_FALSE(e.contains(QStringLiteral("its length field says"))) << e.toStdString();
    }
}

TEST_F(KAVTcpLinkTest, DroppedConnectionIsACableError)
{
    auto &link = Open();
    fServer->Panel().AddFault({sim::TFaultKind::DroppedLine});
    Expect(link);
    link.Get_Status_Request();
    ASSERT_TRUE(WaitEvent(QStringLiteral("com:etCableError")));
    // The panel closed the connection: noticed at once, not at the time-out, and said once.
    DrainEvents();
    const qsizetype cable = fRec.Events.indexOf(QStringLiteral("com:etCableError"));
    EXPECT_EQ(fRec.Events.mid(cable), QStringList{"com:etCableError"});
    EXPECT_TRUE(fRec.Events.contains(QStringLiteral("info:The panel closed the connection.")))
        << fRec.Events.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(link.KAVTOLCTimeOutTimer().IsActive());
    EXPECT_FALSE(link.Connected());
}

// A panel is reached directly: the link's socket asks for no proxy, whatever the environment
// (http_proxy, all_proxy) or the desktop names.
TEST_F(KAVTcpLinkTest, TheSocketAsksForNoProxy)
{
    Open();
    EXPECT_TRUE(fPort->DirectSocket());
}

TEST_F(KAVTcpLinkTest, FailedConnections)
{
    // Nothing listens on the port.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    fPanel.Port = probe.serverPort();
    probe.close();
    fPanel.ConnectionType = ctTcpIp;
    TKAVTcpIpCommunication link(fPort.get(), fEnv);
    Attach(link);
    link.Connect();
    ASSERT_TRUE(WaitEvent(QStringLiteral("com:etConnectError")));
    EXPECT_FALSE(link.Connected());
    EXPECT_FALSE(fRec.Events.contains(QStringLiteral("connected")));
    EXPECT_TRUE(fRec.Events.first().startsWith(QStringLiteral("info:127.0.0.1:%1: ").arg(fPanel.Port)));

    // An address that does not answer: the connect time-out (or the network's refusal) ends it.
    fRec = {};
    fPanel.IP = {10, 255, 255, 1};
    link.Connect();
    ASSERT_TRUE(WaitEvent(QStringLiteral("com:etConnectError")));
    EXPECT_FALSE(link.Connected());
    EXPECT_EQ(fRec.Count(QStringLiteral("com:etConnectError")), 1);
    CurrentKAVLink = nullptr;
}

TEST_F(KAVTcpLinkTest, DecipheredDumpHidesBlockSecrets)
{
    auto &link = Open({}, true);
    QByteArray block(120, '\x11');
    for (int i = 63; i < 69; ++i)
        block[i] = '\xa5';
    fServer->Panel().SetBlock(0, 0, 0, block);
    fSettings->SetDisplayPacket(true);
    Expect(link);
    link.ConfigurationUpload(0, 0, 0);
    ASSERT_TRUE(WaitReplies(1));
    EXPECT_EQ(fRec.Replies[0], block);
    const QStringList shown = fRec.Events.filter(QStringLiteral("display:"));
    const QString all = shown.join(QString());
    EXPECT_EQ(all.count(QStringLiteral("[**]")), 6);
    EXPECT_FALSE(all.contains(QStringLiteral("[A5]")));
    EXPECT_TRUE(all.contains(QStringLiteral("display:Received:")));
}

} // namespace
