// The conventional link against a misbehaving panel: bad frames and their retransmissions, the
// reply time-out, late replies, refusals, and every numbered error of a step.
#include "ConvLinkFixture.h"
#include "ManualClock.h"

#include "comm/ConvRequests.h"

#include <QScopeGuard>

namespace {

using G = TConvGroup;
using F = sim::TConvFaultKind;

class ConvLinkFaultTest : public ConvLinkFixture
{
protected:
    bool Succeeded() const
    {
        return fRec.contains("download") || fRec.contains("update") || fRec.contains("upload");
    }
};

TEST_F(ConvLinkFaultTest, BadFramesAreSentAgainUpToThreeTimes)
{
    struct Case
    {
        const char *What;
        QList<sim::TConvFault> Faults;
        QStringList Errors;
        int Retransmissions;
        bool Success;
    };
    const Case cases[] = {
        {"bad CRC once", {{F::BadCrc, 0, 3}}, {"error:3:Packet CRC Error"}, 1, true},
        {"NAK 1: silent", {{F::Nak, 1, 3}}, {}, 1, true},
        {"wrong length", {{F::WrongLength, 0, 3}}, {"error:4:Packet Size Error"}, 1, true},
        {"truncated", {{F::Truncated, 0, 3}}, {"error:4:Packet Size Error"}, 1, true},
        {"noise before the reply", {{F::Garbage, 0, 3}}, {}, 0, true},
        {"a reply within the time-out", {{F::Delay, 100, 3}}, {}, 0, true},
        {"no reply: sent again after the time-out", {{F::Silence, 0, 3}}, {}, 1, true},
        {"three bad frames",
         {{F::BadCrc, 0, 3}, {F::BadCrc, 0, 4}, {F::WrongLength, 0, 5}},
         {"error:3:Packet CRC Error", "error:3:Packet CRC Error", "error:4:Packet Size Error",
          "error:2:Transmission Failed"},
         2,
         false},
        {"three time-outs",
         {{F::Silence, 0, 3}, {F::Silence, 0, 4}, {F::Silence, 0, 5}},
         {"error:2:Transmission Failed"},
         2,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TearDown();
        fRec.clear();
        fPanel = sim::TFakeConvPanel(KROC);
        TCommunication &link = SerialLink();
        for (const sim::TConvFault &f : c.Faults)
            fSim->AddFault(f);
        fPanel.EnableUpdate(false);
        fPanel.EnableUpdateCalls = 0;
        ASSERT_TRUE(Run(131));
        EXPECT_EQ(Errors(), c.Errors);
        EXPECT_EQ(Count("info:Retransmitting . . ."), c.Retransmissions);
        EXPECT_EQ(Succeeded(), c.Success);
        if (!c.Success) {
            // Three transmissions of the block, then the panel's updates are switched on again.
            EXPECT_EQ(fSim->RequestCount(), 5);
            EXPECT_TRUE(fPanel.UpdatesEnabled);
            EXPECT_EQ(fPanel.EnableUpdateCalls, 1);
            EXPECT_EQ(link.NumTry(), 3);
        }
    }
}

TEST_F(ConvLinkFaultTest, ALateReplyAfterTheLastTryIsDropped)
{
    TCommunication &link = SerialLink();
    fSim->AddFault({F::Silence, 0, 3});
    fSim->AddFault({F::Silence, 0, 4});
    fSim->AddFault({F::Delay, 500, 5}); // past the third time-out
    ASSERT_TRUE(Run(2));
    EXPECT_EQ(Errors(), QStringList{"error:2:Transmission Failed"});
    ASSERT_TRUE(WaitFor([&] { return fIn.size() >= 3; })); // initiate, status, and the late echo
    DrainEvents();
    EXPECT_EQ(fSim->RequestCount(), 5); // no dialer write after the failure
    EXPECT_FALSE(Succeeded());
    EXPECT_FALSE(fRec.contains("info:Panel Write Successful"));
    EXPECT_FALSE(link.AwaitingReply());
}

// The machine is too busy to run the panel's side for three of the suite's reply time-outs of real
// time while the write waits for its first reply, and the panel is slow besides: its replies leave
// 50 s after their requests on the link's clock, within the configured minute. The write completes,
// nothing sent twice; a reply timer shorter than the one configured would send a request again
// first. (The clock runs ahead: what falls due next runs once all has settled, with no real wait.)
TEST_F(ConvLinkFaultTest, AStalledMachineSendsNothingTwice)
{
    constexpr int kMinute = 60000;
    // Below the time-out by far more than a loaded machine lets the clock move on between a request
    // leaving and the panel taking it.
    constexpr int kSlowReply = kMinute - 10000;
    TConvLinkTimings timings = ConvTestTimings();
    timings.ReplyTimeOut = kMinute;
    fClock.RunAheadAtOnce();
    StartServer(sim::TTransport::Pty);
    TCommunication &link = MakeLink(true, timings);
    SamePasscodes();
    for (int request = 1; request <= 3; ++request)
        fSim->AddFault({F::Delay, kSlowReply, request});
    fServer->Stall(3 * ConvTestTimings().ReplyTimeOut);
    const qint64 start = fClock.Now();
    link.SetCommand(131);
    link.Dial();
    ASSERT_TRUE(WaitEnd(120000)) << fRec.join('|').toStdString();
    EXPECT_GE(fClock.Now() - start, 3 * kSlowReply) << "the replies were not slow";
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_TRUE(fRec.contains("download")) << fRec.join('|').toStdString();
    EXPECT_EQ(Count("info:Retransmitting . . ."), 0) << fRec.join('|').toStdString();
    EXPECT_EQ(fSim->RequestCount(), 3) << "initiate, status, block";
}

// The link's timers run on the clock it is given: a minute's reply time-out is tried without a
// minute's wait, each time-out exactly when its interval has passed and not a millisecond before.
TEST_F(ConvLinkFaultTest, ReplyTimeOutsRunOnTheClockTheLinkIsGiven)
{
    TManualClock clock;
    fUseTimers = clock.Timers();
    constexpr int kMinute = 60000;
    TConvLinkTimings timings = ConvTestTimings();
    timings.ReplyTimeOut = kMinute;
    StartServer(sim::TTransport::Pty);
    TCommunication &link = MakeLink(true, timings);
    const auto dropLink = qScopeGuard([this] { TearDown(); }); // its timers go before the clock
    SamePasscodes();
    clock.Advance(timings.SetupPause); // the ports' set-up pause
    for (int i = 0; i < 3; ++i)
        fSim->AddFault({F::Silence});
    link.SetCommand(2);
    link.Dial();
    for (int sent = 1; sent <= 3; ++sent) {
        SCOPED_TRACE(sent);
        ASSERT_TRUE(WaitFor([&] { return fSim->RequestCount() == sent; }));
        clock.Advance(kMinute - 1);
        DrainEvents();
        EXPECT_EQ(Count("info:Retransmitting . . ."), sent - 1);
        EXPECT_EQ(fSim->RequestCount(), sent);
        EXPECT_TRUE(link.AwaitingReply());
        clock.Advance(1);
    }
    EXPECT_EQ(Errors(), QStringList{"error:2:Transmission Failed"});
    EXPECT_FALSE(link.AwaitingReply());
    EXPECT_EQ(clock.ActiveTimers(), 0);
}

TEST_F(ConvLinkFaultTest, RefusalsAndBadEchoesAreErrors)
{
    // A NAK to the block write is a write error, never a success.
    SerialLink();
    fSim->AddFault({F::Nak, 2, 3});
    ASSERT_TRUE(Run(2));
    EXPECT_EQ(Errors(), QStringList{"error:9:Panel Write Error"});
    EXPECT_FALSE(fRec.contains("info:Panel Write Successful"));
    // An echo that differs: a write error, no remote-module update, no dialer.
    fRec.clear();
    fSim->SetConfig([] {
        sim::TConvPanelConfig c;
        c.RemoteModules = {0xFF, 0xFF};
        return c;
    }());
    fSim->AddFault({F::EchoMismatch, 0, 6});
    fLink->SetCommand(2);
    fLink->Dial();
    ASSERT_TRUE(WaitEnd());
    EXPECT_EQ(Errors(), QStringList{"error:9:Panel Write Error"});
    EXPECT_EQ(fPanel.Value(G::RemoteModule, 0, "DZK_A"), "Unknown");
    EXPECT_EQ(fSim->RequestCount(), 6);
}

TEST_F(ConvLinkFaultTest, EscapedBytesInTheBlockAreComparedUnescaped)
{
    // A PLM panel byte 0 of 0x7E: 14 hours, sprinkler supervisory, passcode enabled. It travels
    // as 7D 5E; the echo is compared with the block, not with the escaped frame.
    fPanel = sim::TFakeConvPanel(PLMC);
    sim::TConvPanelConfig config;
    config.TypeCode = 11;
    config.DialerVersion = {2, 0, 0};
    SerialLink(config);
    fPanel.Put(G::Panel, 0, "AC_Fail_Delay", "14");
    fPanel.Put(G::Panel, 0, "Panel_Operating_Mode", "Sprinkler_Supervisory");
    fPanel.Put(G::Panel, 0, "Enable_Passcode", "Yes");
    ASSERT_EQ(uint8_t(ExpectedBlock(fPanel)[0]), 0x7E);
    ASSERT_TRUE(Run(131));
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_TRUE(fRec.contains("download"));
    EXPECT_EQ(uint8_t(fSim->Memory(0)[0]), 0x7E);
    // A dialer record with both bytes: the account ID "E7D7" packs to 7E 7D.
    fRec.clear();
    fPanel.Put(G::Account, 1, "Account_ID", "E7D7");
    ASSERT_TRUE(Run(5));
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_EQ(fSim->Memory(1).mid(153, 2).toHex(' '), QByteArray("7e 7d"));
}

TEST_F(ConvLinkFaultTest, EveryNumberedErrorOfAStep)
{
    struct Case
    {
        uint8_t Command;
        TPanelType Model;
        int Request; // the request refused with NAK 2, from 1
        QString Error;
    };
    // Requests: 1 initiate, 2 status, then the operation's requests in order.
    const Case cases[] = {
        {2, KROC, 3, "error:9:Panel Write Error"},
        {132, KROC, 3, "error:10:Error Reading Panel"},
        {4, KROC, 3, "error:15:Error changing access code"},
        {130, KROC, 3, "error:16:Error Reading event History"},
        {5, KROC, 3, "error:12:Error writing Dialer Account 1"},
        {5, KROC, 4, "error:13:Error writing Dialer Account 2"},
        {5, KROC, 5, "error:12:Error writing Dialer settings"},
        {5, KROC, 6, "error:13:Error writing Dialer System Event 1"},
        {5, KROC, 7, "error:14:Error writing Dialer System Event 2"},
        {5, KROC, 8, "error:21:Error Writing IDC1"},
        {5, KROC, 17, "error:30:Error Writing IDC10"},
        {5, KROC, 18, "error:41:Error Writing NAC 1"},
        {5, KROC, 22, "error:94:Error Writing to NAC/IDC Restore Code"},
        {5, KROC, 23, "error:97:Error Writing LCD1"},
        {5, KROC, 24, "error:98:Error Writing LCD2"},
        {5, PLMA, 13, "error:21:Error Writing IDC Text 1"},
        {65, KROC, 3, "error:52:Error reading Dialer Account 1"},
        {65, KROC, 4, "error:53:Error reading Dialer Account 2"},
        {65, KROC, 5, "error:52:Error Reading Dialer Settings"},
        {65, KROC, 6, "error:53:Error Reading System Event 1"},
        {65, KROC, 7, "error:54:Error Reading System Event 2"},
        {65, KROC, 8, "error:55:Error Reading System Event 3"},
        {65, KROC, 9, "error:61:Error reading IDC1"},
        {65, KROC, 19, "error:81:Error Reading Dialer NAC1"},
        {65, KROC, 23, "error:95:Error Reading restore code "},
        {65, KROC, 24, "error:99:Error Reading LCD 1"},
        {65, PLMA, 14, "error:100:Error Reading LCD Text1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Error.toStdString());
        TearDown();
        fRec.clear();
        fPanel = sim::TFakeConvPanel(c.Model);
        sim::TConvPanelConfig config;
        if (c.Model == PLMA) {
            config.TypeCode = 4;
            config.DialerVersion = {2, 0, 0};
        }
        SerialLink(config);
        fSim->AddFault({F::Nak, 2, c.Request});
        ASSERT_TRUE(Run(c.Command));
        EXPECT_EQ(Errors(), QStringList{c.Error});
        EXPECT_EQ(fSim->RequestCount(), c.Request);
        EXPECT_FALSE(Succeeded());
    }
}

TEST_F(ConvLinkFaultTest, AValueThatDoesNotFitStopsTheWrite)
{
    fPanel = sim::TFakeConvPanel(PLMC);
    sim::TConvPanelConfig config;
    config.TypeCode = 11;
    config.DialerVersion = {2, 0, 0};
    SerialLink(config);
    fPanel.Put(G::Panel, 0, "Auto_NAC_Silence", "40");
    ASSERT_TRUE(Run(2));
    EXPECT_EQ(Errors(), QStringList{"error:9:Panel Write Error"});
    EXPECT_TRUE(fRec.filter("Auto_NAC_Silence").size() == 1);
    EXPECT_EQ(fSim->Writes().size(), 0);
    // In a dialer record: the step's error.
    fRec.clear();
    fPanel.Put(G::Panel, 0, "Auto_NAC_Silence", "4");
    fPanel.Put(G::Dialer, 0, "Rings_To_Answer", "99");
    ASSERT_TRUE(Run(2));
    EXPECT_EQ(Errors(), QStringList{"error:12:Error writing Dialer settings"});
    EXPECT_EQ(fSim->Writes().size(), 3); // the block and both accounts
}

TEST_F(ConvLinkFaultTest, NothingIsTakenWhileTheLineIsDown)
{
    TCommunication &link = SerialLink();
    link.ClosePort();
    EXPECT_FALSE(link.Connected());
    link.StringPacket(ConvFrame(ConvPacket(QByteArray(1, '\0'))));
    EXPECT_TRUE(fIn.isEmpty()); // no OnPacket
    EXPECT_TRUE(fRec.isEmpty());
    // A frame with no request waiting is dropped, but a bad one is still reported.
    link.Dial();
    ASSERT_TRUE(WaitFor([&] { return link.State() == 1 && !link.AwaitingReply(); }));
    fRec.clear();
    link.StringPacket(ConvFrame(ConvPacket(QByteArray(1, '\0'))));
    link.StringPacket(QByteArray::fromHex("7E 09 00 7E"));
    EXPECT_EQ(fRec, QStringList{"error:4:Packet Size Error"});
    EXPECT_EQ(Count("info:Retransmitting"), 0);
}

} // namespace
