// The conventional link over the simulated Hayes modem at 2400 baud: dialling, a session and its
// end, dialling failures, the panel's call back (answered within its window, one call), the line
// dropping in the middle of a write, and hang-up.
#include "ConvLinkFixture.h"

#include "comm/HayesModem.h"
#include "comm/KAVPort.h"

namespace {

using G = TConvGroup;
using F = sim::TConvFaultKind;

class ConvLinkModemTest : public ConvLinkFixture
{
protected:
    // Each event in order (others may come between).
    void ExpectInOrder(const QStringList &events)
    {
        qsizetype at = 0;
        for (const QString &e : events) {
            const qsizetype found = fRec.indexOf(e, at);
            ASSERT_GE(found, 0) << e.toStdString() << "\n" << fRec.join("|").toStdString();
            at = found + 1;
        }
    }
};

TEST_F(ConvLinkModemTest, DialWriteAndHangUpAfterTheTerminate)
{
    TCommunication &link = ModemLink();
    EXPECT_FALSE(link.Connected());
    EXPECT_TRUE(link.PhoneNumExists());
    ASSERT_TRUE(Run(2));
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_EQ(link.MainPort().Settings.Baud, 2400);
    EXPECT_EQ(link.MainPort().ComName(), QStringLiteral("COM3"));
    ExpectInOrder({"info:Dialing 5551234 . . .", "info:Connected at 2400", "info:Initiating Session",
                   "info:Session initiated", "info:Panel Write Successful", "info:DIALER Download Successful",
                   "download"});
    EXPECT_EQ(fServer->ModemCommands().first(), QStringLiteral("ATDT5551234"));
    EXPECT_EQ(fSim->Writes().size(), 23);
    EXPECT_TRUE(link.Connected()); // the line stays up until the user hangs up
    link.TerminateCommunications();
    ASSERT_TRUE(WaitEvent("post:1026"));
    ASSERT_TRUE(WaitFor([&] { return !fServer->Carrier(); }));
    EXPECT_FALSE(link.Connected());
    EXPECT_TRUE(fRec.contains("info:Hang Up"));
    // A second operation dials again.
    fRec.clear();
    ASSERT_TRUE(Run(129));
    EXPECT_EQ(fServer->ModemCommands().count(QStringLiteral("ATDT5551234")), 2);
}

// Three calls in a row in one run, two on one link object and one on a new link object: each call
// dials once, reads the panel, and ends with the terminate and the hang-up. The modem's "NO
// CARRIER" at the end of a call waits in the closed port; the next dial must still see its CONNECT.
TEST_F(ConvLinkModemTest, ThreeCallsInARowEachReadThePanel)
{
    ModemLink();
    for (int call = 1; call <= 3; ++call) {
        SCOPED_TRACE(call);
        if (call == 3)
            MakeLink(false); // a new link object on the same modem
        sim::TFakeConvPanel source(KROC);
        source.Put(G::IDCZone, 1, "Zone_Type", call == 2 ? "WaterFlow_Retard" : "Supervisory_Latching");
        source.Put(G::IDCZone, 2, "IDC_Class", call == 3 ? "A" : "B");
        fSim->SetMemory(0, 0, ExpectedBlock(source));
        fRec.clear();
        ASSERT_TRUE(Run(132)) << fRec.join("|").toStdString();
        EXPECT_EQ(Errors(), QStringList());
        EXPECT_TRUE(fRec.contains("info:Connected at 2400")) << fRec.join("|").toStdString();
        EXPECT_TRUE(fRec.contains("update"));
        EXPECT_EQ(ExpectedBlock(fPanel), ExpectedBlock(source));
        EXPECT_EQ(fServer->ModemCommands().count(QStringLiteral("ATDT5551234")), call); // no dial again
        fLink->TerminateCommunications();
        ASSERT_TRUE(WaitEvent("post:1026"));
        ASSERT_TRUE(WaitFor([&] { return !fServer->Carrier() && !fLink->Connected(); }));
        EXPECT_FALSE(fLink->MainPort().IsOpen());
        EXPECT_FALSE(fLink->AnswerPort().IsOpen());
    }
}

TEST_F(ConvLinkModemTest, EveryOperationOverTheModem)
{
    struct Case
    {
        uint8_t Command;
        const char *End;
    };
    const Case cases[] = {{131, "download"}, {132, "update"}, {2, "download"},
                          {3, "update"},     {5, "download"}, {65, "update"},
                          {129, "upload"},   {130, "upload"}, {4, "info:Access Code Changed"}};
    TCommunication &link = ModemLink();
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.Command));
        fRec.clear();
        link.SetCommand(c.Command);
        link.Dial();
        ASSERT_TRUE(WaitEvent(QString::fromLatin1(c.End)));
        EXPECT_EQ(Errors(), QStringList());
        // Each operation ends with the user's hang-up: the terminate, then the line goes down.
        link.TerminateCommunications();
        ASSERT_TRUE(WaitEvent("post:1026"));
        ASSERT_TRUE(WaitFor([&] { return !link.Connected() && !fServer->Carrier(); }));
    }
    // The walk test: its request goes out, its reply is dropped.
    link.SetCommand(144);
    link.Dial();
    ASSERT_TRUE(WaitFor([&] { return link.State() == 144 && !link.AwaitingReply(); }));
    EXPECT_EQ(fServer->ModemCommands().count(QStringLiteral("ATDT5551234")), 10);
}

TEST_F(ConvLinkModemTest, DialFailureReportsTheModemsResult)
{
    sim::TModemScript never;
    never.DialResults = {QStringLiteral("BUSY"), QStringLiteral("NO ANSWER"), QStringLiteral("NO DIALTONE")};
    TCommunication &link = ModemLink({}, never);
    link.SetCommand(129);
    link.Dial();
    ASSERT_TRUE(WaitEvent("info:NO DIALTONE"));
    EXPECT_EQ(fServer->ModemCommands().count(QStringLiteral("ATDT5551234")), 3);
    EXPECT_FALSE(link.Connected());
    EXPECT_EQ(fSim->RequestCount(), 0);
    // No OnPacket while the line is down.
    link.StringPacket(ConvFrame(ConvPacket(QByteArray(1, '\0'))));
    EXPECT_TRUE(fIn.isEmpty());
}

TEST_F(ConvLinkModemTest, PhoneNumberOfTheDialerInUse)
{
    TCommunication &link = ModemLink();
    fPanel = sim::TFakeConvPanel(KROC, PLMDACT);
    fPanel.Put(G::Dialer, 0, "Phone_Number", "111");
    fPanel.Put(G::ConvPLMDialer, 0, "Phone_Number", "");
    EXPECT_FALSE(link.PhoneNumExists());
    fPanel.Put(G::ConvPLMDialer, 0, "Phone_Number", "222");
    EXPECT_TRUE(link.PhoneNumExists());
    fPanel.Put(G::Panel, 0, "Dialer_Model", "KRODACT");
    fPanel.Put(G::Dialer, 0, "Phone_Number", "");
    EXPECT_FALSE(link.PhoneNumExists());
    link.Panel = nullptr;
    EXPECT_FALSE(link.PhoneNumExists());
}

TEST_F(ConvLinkModemTest, PanelCallsBackOnce)
{
    sim::TConvPanelConfig config;
    config.CallBack = true;
    TCommunication &link = ModemLink(config);
    ASSERT_TRUE(Run(129));
    EXPECT_EQ(Errors(), QStringList());
    ExpectInOrder({"info:Waiting for callback", "post:1025", "info:Hang Up", "info:Auto Answering . . .",
                   "info:RING", "info:Answering call . . .", "info:Connected at 2400", "info:Check Panel Type",
                   "info:Status Request", "upload"});
    // The answered call is the session: no initiate on it.
    EXPECT_EQ(Count("info:Initiating Session"), 1);
    const QStringList commands = fServer->ModemCommands();
    for (const char *c : {"AT&C1", "ATS0=2", "ATE1", "ATA"})
        EXPECT_TRUE(commands.contains(QString::fromLatin1(c))) << c;
    EXPECT_EQ(link.AnswerPort().Settings.Baud, 2400);
    EXPECT_TRUE(link.AutoAnswering());
    EXPECT_FALSE(link.CallbackWindowOpen()); // one call only
    // A second operation on the answered line runs at once.
    fRec.clear();
    const int before = fSim->RequestCount();
    ASSERT_TRUE(Run(129));
    EXPECT_EQ(fSim->RequestCount(), before + 1);
    // Hang up ends the call.
    link.HangUp();
    EXPECT_FALSE(link.Connected());
    EXPECT_FALSE(link.AutoAnswering());
    ASSERT_TRUE(WaitFor([&] { return !fServer->Carrier(); }));
}

TEST_F(ConvLinkModemTest, CallBackWindowCloses)
{
    sim::TConvPanelConfig config;
    config.CallBack = true;
    sim::TModemScript slow;
    slow.RingIntervalMs = 60000; // the panel calls too late
    TConvLinkTimings t = ConvTestTimings();
    t.CallbackWindow = 400;
    TCommunication &link = ModemLink(config, slow, t);
    link.SetCommand(129);
    link.Dial();
    ASSERT_TRUE(WaitEvent("info:Call Cancelled"));
    EXPECT_TRUE(fRec.contains("info:Auto Answering . . ."));
    EXPECT_FALSE(link.AutoAnswering());
    EXPECT_FALSE(link.Connected());
    ASSERT_TRUE(WaitFor([&] { return fServer->ModemCommands().contains(QStringLiteral("ATS0=0")); }));
    EXPECT_FALSE(link.AnswerPort().IsOpen());
}

TEST_F(ConvLinkModemTest, HangUpWhileWaitingForTheCallBackDisarmsTheModem)
{
    sim::TConvPanelConfig config;
    config.CallBack = true;
    sim::TModemScript slow;
    slow.RingIntervalMs = 60000;
    TCommunication &link = ModemLink(config, slow);
    link.SetCommand(129);
    link.Dial();
    ASSERT_TRUE(WaitEvent("info:Auto Answering . . ."));
    ASSERT_TRUE(WaitFor([&] { return fServer->ModemCommands().contains(QStringLiteral("ATE1")); }));
    link.HangUp();
    EXPECT_FALSE(link.AutoAnswering());
    EXPECT_FALSE(link.CallbackWindowOpen());
    ASSERT_TRUE(WaitFor([&] { return fServer->ModemCommands().contains(QStringLiteral("ATS0=0")); }));
}

TEST_F(ConvLinkModemTest, LineDroppedInTheMiddleOfAWrite)
{
    TCommunication &link = ModemLink();
    fSim->AddFault({F::DroppedLine, 0, 6});
    fPanel.EnableUpdate(false);
    ASSERT_TRUE(Run(2));
    EXPECT_EQ(Errors(), QStringList{"error:2:Transmission Failed"});
    EXPECT_TRUE(fPanel.UpdatesEnabled);
    EXPECT_FALSE(link.Connected());
    EXPECT_FALSE(fRec.contains("download"));
    EXPECT_EQ(fSim->RequestCount(), 6);
}

TEST_F(ConvLinkModemTest, HangUpEndsTheConversation)
{
    TCommunication &link = ModemLink();
    fSim->AddFault({F::Silence, 0, 8});
    link.SetCommand(2);
    link.Dial();
    ASSERT_TRUE(WaitFor([&] { return fSim->RequestCount() == 8; }));
    link.HangUp();
    EXPECT_FALSE(link.AwaitingReply());
    EXPECT_FALSE(link.Connected());
    // No retransmission or further request after the hang-up.
    ASSERT_TRUE(fClock.Pass(3 * link.Timings().ReplyTimeOut));
    EXPECT_EQ(fSim->RequestCount(), 8);
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_FALSE(fServer->Carrier());
}

} // namespace

namespace {

// The modem's "NO CARRIER" in a call's data ends the call only on a line of its own (as the modem
// puts its results), also when it comes cut over two deliveries; the same words inside the panel's
// data (a zone text) are data. The call's bytes before it are handed on.
TEST_F(ConvLinkModemTest, NoCarrierInACallIsTheModemsOnlyOnALineOfItsOwn)
{
    struct Case
    {
        const char *What;
        QList<QByteArray> Deliveries;
        QList<qsizetype> Found; // what CallData says to each delivery
    };
    const Case cases[] = {
        {"a frame", {"~\x05\x07\x01\x02~"}, {-1}},
        {"the words in a zone text", {"~\x14Lobby NO CARRIER  \x01\x02~", "NO CARRIER"}, {-1, -1}},
        {"after a frame", {"~ab~\r\nNO CARRIER\r\n"}, {5}},
        {"cut in the word", {"~ab~\r\nNO CAR", "RIER\r\n", "~echo~"}, {-1, 0, 0}},
        {"cut before its end of line", {"\r\nNO CARRIER", "\r\n"}, {-1, 0}},
    };
    StartServer(sim::TTransport::Modem);
    TKAVPort port(*fComPorts);
    port.Settings.ComNumber = kComPort;
    port.SetLine(&fServer->Line());
    THayesModem modem(port);
    bool connected = false;
    bool closed = false;
    modem.OnTapiConnect = [&](int) { connected = true; };
    modem.OnTapiPortClose = [&] { closed = true; };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        connected = closed = false;
        modem.Dial(QStringLiteral("5551234"));
        ASSERT_TRUE(WaitFor([&] { return connected; }));
        QList<qsizetype> found;
        for (const QByteArray &bytes : c.Deliveries)
            found << modem.CallData(bytes);
        EXPECT_EQ(found, c.Found);
        DrainEvents();
        const bool ended = c.Found.last() >= 0;
        EXPECT_EQ(closed, ended);
        EXPECT_EQ(modem.CallConnected(), !ended);
        if (!ended)
            modem.CancelCall();
        DrainEvents();
    }
}

} // namespace
