// Where a conventional session runs and how it ends: never on another panel's call or through a port
// the settings no longer name; a reply taken only for its own request; no passcode in the log, not
// even in the modem's echo; and a write or read that ends short told in one closing line.
#include "ConvLinkFixture.h"

#include "comm/ConvPacketText.h"
#include "comm/ConvRequests.h"

#include <QRegularExpression>

namespace {

using F = sim::TConvFaultKind;

class ConvLinkEndsTest : public ConvLinkFixture
{
protected:
    // A second simulated panel on a serial line, as "COM4" (the COM-port window's choice 3).
    void StartSerialPanel()
    {
        fSerialSim = std::make_shared<sim::TConvPanelSim>(sim::TConvPanelConfig{});
        fSerialServer = std::make_unique<sim::TPanelServer>(fSerialSim, sim::TTransport::Pty);
        QString error;
        ASSERT_TRUE(fSerialServer->Start(error)) << error.toStdString();
        QSettings(fSettingsFile, QSettings::IniFormat).setValue(QStringLiteral("ComPorts/COM4"), fSerialServer->DevicePath());
    }
    void UseSerial(bool aSerial)
    {
        fLinkSettings.UseComPort = aSerial;
        fLinkSettings.ComPort = aSerial ? 3 : kComPort - 1;
    }
    // Runs a block write and expects it to succeed.
    void WriteBlock()
    {
        fRec.clear();
        ASSERT_TRUE(Run(131));
        ASSERT_EQ(Errors(), QStringList());
        ASSERT_TRUE(fRec.contains("download")) << fRec.join('|').toStdString();
    }
    void TearDown() override
    {
        ConvLinkFixture::TearDown();
        fSerialServer.reset();
    }
    int Sent(const QByteArray &aRequest) const { return int(fOut.count(ConvFrame(aRequest))); }

    std::shared_ptr<sim::TConvPanelSim> fSerialSim;
    std::unique_ptr<sim::TPanelServer> fSerialServer;
};

// A call left up after a write belongs to its panel: a session through the serial port the settings
// now name hangs it up first (the modem's panel gets nothing more), as does a session for a panel
// with another number; after a Hang Up while the settings name the serial port, the call is hung up
// and the next session goes through that port.
TEST_F(ConvLinkEndsTest, ASessionNeverRunsOnAnotherPanelsCall)
{
    TCommunication &link = ModemLink();
    ASSERT_NO_FATAL_FAILURE(StartSerialPanel());
    fPanel.Put(TConvGroup::Dialer, 0, QStringLiteral("Phone_Number"), QStringLiteral("5551"));
    ASSERT_NO_FATAL_FAILURE(WriteBlock());
    ASSERT_TRUE(fServer->Carrier()) << "the call stays up after the write";

    // The settings now name the serial port.
    int modemRequests = fSim->RequestCount();
    UseSerial(true);
    ASSERT_NO_FATAL_FAILURE(WriteBlock());
    EXPECT_EQ(fSim->RequestCount(), modemRequests) << "the modem's panel got the serial panel's requests";
    EXPECT_GT(fSerialSim->RequestCount(), 0);
    EXPECT_TRUE(WaitFor([&] { return !fServer->Carrier(); })) << "the call was not hung up";

    // Back to the modem, then another panel (another number): a new call to it.
    UseSerial(false);
    ASSERT_NO_FATAL_FAILURE(WriteBlock());
    ASSERT_TRUE(fServer->Carrier());
    fPanel.Put(TConvGroup::Dialer, 0, QStringLiteral("Phone_Number"), QStringLiteral("5552"));
    ASSERT_NO_FATAL_FAILURE(WriteBlock());
    const QStringList dialled = fServer->ModemCommands().filter(QStringLiteral("ATDT"));
    EXPECT_EQ(dialled, (QStringList{"ATDT5551", "ATDT5551", "ATDT5552"}));

    // Hang Up (the terminate, answered) while the settings name the serial port.
    UseSerial(true);
    fRec.clear();
    link.TerminateCommunications();
    ASSERT_TRUE(WaitEvent("post:1026"));
    EXPECT_TRUE(WaitFor([&] { return !fServer->Carrier(); })) << "Hang Up left the call up";
    modemRequests = fSim->RequestCount();
    const int serialRequests = fSerialSim->RequestCount();
    ASSERT_NO_FATAL_FAILURE(WriteBlock());
    EXPECT_EQ(fSim->RequestCount(), modemRequests);
    EXPECT_GT(fSerialSim->RequestCount(), serialRequests);
}

// The modem echoes the initiate it was sent, passcode and all, whole or cut short: the log shows it
// masked as the sent frame is. Other replies are shown whole.
TEST_F(ConvLinkEndsTest, TheModemsEchoOfThePasscodeIsMasked)
{
    const QByteArray initiate = ConvFrame(ConvInitiateRequest(QStringLiteral("5718")));
    EXPECT_EQ(ConvFrameLogText(initiate, true), ConvFrameLogText(initiate, false));
    EXPECT_EQ(ConvFrameLogText(initiate, true), QStringLiteral("[7E][08][86][**][**][**][**][**][**][7E]"));
    EXPECT_EQ(ConvFrameLogText(initiate.left(5), true), QStringLiteral("[7E][08][86][**][**]"));
    const QByteArray code = ConvFrame(ConvWriteMemoryRequest(1, 149, QByteArray::fromHex("21436587")));
    EXPECT_EQ(ConvFrameLogText(code, true).count(QLatin1String("[**]")), 6);
    // A write acknowledgement and a session reply are shown whole.
    const QByteArray ack = ConvFrame(ConvPacket(QByteArray(1, '\0')));
    EXPECT_FALSE(ConvFrameLogText(ack, true).contains(QLatin1String("[**]")));
    const QByteArray session = ConvFrame(ConvPacket(QByteArray::fromHex("0001")));
    EXPECT_FALSE(ConvFrameLogText(session, true).contains(QLatin1String("[**]")));
}

// A terminate sent three times and answered once: its two other answers never come. The next
// operation's acknowledgements are its own: none is held back as a late copy, no record sent twice.
TEST_F(ConvLinkEndsTest, AnEarlierTerminatesLateCopyHoldsBackNoReplyOfANewOperation)
{
    TCommunication &link = SerialLink();
    ASSERT_NO_FATAL_FAILURE(WriteBlock());
    const int before = fSim->RequestCount();
    fSim->AddFault({F::Silence, 0, before + 1});
    fSim->AddFault({F::Silence, 0, before + 2});
    fRec.clear();
    link.TerminateCommunications();
    ASSERT_TRUE(WaitEvent("post:1026"));
    EXPECT_EQ(Count("info:Retransmitting . . ."), 2);
    fRec.clear();
    const int start = fSim->RequestCount();
    ASSERT_TRUE(Run(5)); // the dialer: a write acknowledgement per record
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_TRUE(fRec.contains("download"));
    EXPECT_EQ(Count("info:Retransmitting . . ."), 0) << fRec.join('|').toStdString();
    const int records = int(ConvDialerWriteSteps(TConvDialerLayout::KRODACT, 10, 4).size());
    EXPECT_EQ(fSim->RequestCount() - start, 2 + records) << "a record was sent twice";
}

// Hang Up while a request is in flight: its reply comes first and is dropped; the terminate waits for
// its own reply, sent once. The write's end is told.
TEST_F(ConvLinkEndsTest, HangUpDropsTheReplyOfTheRequestInFlight)
{
    TCommunication &link = SerialLink();
    fSim->AddFault({F::Delay, 200, 3}); // the block's echo
    link.SetCommand(2);
    link.Dial();
    ASSERT_TRUE(WaitFor([&] { return fSim->RequestCount() == 3; }));
    link.TerminateCommunications();
    ASSERT_TRUE(WaitEvent("post:1026"));
    DrainEvents();
    EXPECT_EQ(Errors(), QStringList()) << fRec.join('|').toStdString();
    EXPECT_EQ(Sent(ConvTerminateRequest()), 1);
    EXPECT_EQ(Count("info:Retransmitting . . ."), 0);
    EXPECT_FALSE(fRec.contains("download"));
    EXPECT_TRUE(fRec.contains(
        "info:Write to panel stopped. Last record acknowledged: none. No reply came to: Write To Panel."))
        << fRec.join('|').toStdString();
}

// A write or read that ends short says so in one closing line after the link's own: the last record
// the panel acknowledged and the one that left without a reply.
TEST_F(ConvLinkEndsTest, AWriteOrReadThatEndsShortIsTold)
{
    struct Case
    {
        const char *What;
        uint8_t Command;
        QList<sim::TConvFault> Faults;
        QString Closing;
    };
    const Case cases[] = {
        {"a dialer record unanswered",
         2,
         {{F::Silence, 0, 4}, {F::Silence, 0, 5}, {F::Silence, 0, 6}},
         "Write to panel failed. Last record acknowledged: Write To Panel. No reply came to: Write To DIALER "
         "account 1."},
        {"a dialer record refused",
         2,
         {{F::Nak, 2, 5}},
         "Write to panel failed. Last record acknowledged: Write To DIALER account 1."},
        {"the block read unanswered",
         3,
         {{F::Silence, 0, 3}, {F::Silence, 0, 4}, {F::Silence, 0, 5}},
         "Read from panel failed. Last record acknowledged: none. No reply came to: Read From Panel."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TearDown();
        fRec.clear();
        fPanel = sim::TFakeConvPanel(KROC);
        SerialLink();
        for (const sim::TConvFault &f : c.Faults)
            fSim->AddFault(f);
        ASSERT_TRUE(Run(c.Command));
        const QStringList closing = fRec.filter(QRegularExpression("^info:(Write to|Read from) panel"));
        EXPECT_EQ(closing, QStringList{"info:" + c.Closing}) << fRec.join('|').toStdString();
    }
    // A session that ends before its transfer began has no closing line.
    TearDown();
    fRec.clear();
    SerialLink();
    fSim->AddFault({F::Silence, 0, 1});
    fSim->AddFault({F::Silence, 0, 2});
    fSim->AddFault({F::Silence, 0, 3});
    ASSERT_TRUE(Run(2));
    EXPECT_TRUE(fRec.filter(QRegularExpression("^info:(Write to|Read from) panel")).isEmpty());
}

// A frame that cannot leave (the port does not open) is not logged as sent.
TEST_F(ConvLinkEndsTest, AFrameThatCouldNotLeaveIsNotLoggedAsSent)
{
    StartServer(sim::TTransport::Pty);
    QSettings(fSettingsFile, QSettings::IniFormat)
        .setValue(QStringLiteral("ComPorts/COM%1").arg(kComPort), fDir.filePath(QStringLiteral("no-such-port")));
    MakeLink(true);
    SamePasscodes();
    ASSERT_TRUE(Run(131));
    EXPECT_EQ(Errors(), QStringList{"error:2:Transmission Failed"});
    EXPECT_TRUE(fOut.isEmpty());
}

} // namespace
