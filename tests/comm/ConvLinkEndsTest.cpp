// Where a conventional session runs and how it ends: never on another panel's call or through a port
// the settings no longer name; a reply taken only for its own request; no passcode in the log, not
// even in the modem's echo; a write or read that ends short told in one closing line that names what
// the panel may hold; and a call whose modem says "NO CARRIER" ended at once.
#include "ConvLinkFixture.h"

#include "ManualClock.h"
#include "support/PluggedModemLine.h"

#include "comm/ConvPacketText.h"
#include "comm/ConvRequests.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <cerrno>
#include <cstring>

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
        QSettings(fSettingsFile, QSettings::IniFormat)
            .setValue(QStringLiteral("ComPorts/COM4"), fSerialServer->DevicePath());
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
        ASSERT_TRUE(Run(131)) << fRec.join('|').toStdString();
        ASSERT_EQ(Errors(), QStringList());
        ASSERT_TRUE(fRec.contains("download")) << fRec.join('|').toStdString();
    }
    void TearDown() override
    {
        ConvLinkFixture::TearDown();
        fSerialServer.reset();
    }
    int Sent(const QByteArray &aRequest) const { return int(fOut.count(ConvFrame(aRequest))); }
    // The simulated panel on a serial line and the link to it, each frame received also recorded as
    // "received" among the link's events.
    TCommunication &SerialLinkRecordingReplies(const TConvLinkTimings &aTimings)
    {
        StartServer(sim::TTransport::Pty);
        TCommunication &link = MakeLink(true, aTimings);
        SamePasscodes();
        link.OnPacket = [this](const QByteArray &b, bool in) {
            (in ? fIn : fOut) << b;
            if (in)
                fRec << QStringLiteral("received");
        };
        return link;
    }

    // The panel's serial port as an adapter's device name: "COM3" names a link in the test's folder
    // to the pseudo-terminal. Unplugged, the far end closes and the name goes (a pseudo-terminal's
    // own name may be taken by another one meanwhile); plugged back, the same panel is behind a new
    // pseudo-terminal under the same name.
    QString AdapterName() const { return fDir.filePath(QStringLiteral("ttyAdapter")); }
    void NameAdapter()
    {
        QFile::remove(AdapterName());
        ASSERT_TRUE(QFile::link(fServer->DevicePath(), AdapterName()));
        QSettings(fSettingsFile, QSettings::IniFormat)
            .setValue(QStringLiteral("ComPorts/COM%1").arg(kComPort), AdapterName());
    }
    void Unplug()
    {
        fServer.reset();
        QFile::remove(AdapterName());
    }
    void PlugBack(sim::TTransport aTransport = sim::TTransport::Pty)
    {
        fServer = std::make_unique<sim::TPanelServer>(fSim, aTransport);
        QString error;
        ASSERT_TRUE(fServer->Start(error)) << error.toStdString();
        ASSERT_NO_FATAL_FAILURE(NameAdapter());
    }

    // The serial link to the panel started, on the test's own clock: nothing moves the session on
    // but OwnClock().Advance(). The set-up pause has passed. The link goes before the clock (at
    // TearDown, or here when a case makes a second one).
    TCommunication &LinkOnOwnClock(const TConvLinkTimings &timings)
    {
        fLink.reset();
        fOwnClock = std::make_unique<TManualClock>();
        fUseTimers = fOwnClock->Timers();
        TCommunication &link = MakeLink(true, timings);
        SamePasscodes();
        fOwnClock->Advance(timings.SetupPause);
        return link;
    }
    TManualClock &OwnClock() { return *fOwnClock; }

    std::shared_ptr<sim::TConvPanelSim> fSerialSim;
    std::unique_ptr<sim::TPanelServer> fSerialServer;
    std::unique_ptr<TManualClock> fOwnClock;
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

// Hang Up while a record is in flight: its reply crosses the terminate on the line and comes first.
// It is dropped unseen (not logged as received), also when it looks like the terminate's own (a
// dialer record's acknowledgement does); the session ends on the terminate's reply, which comes
// after it. The terminate is sent once
// and the write's end is told.
TEST_F(ConvLinkEndsTest, HangUpDropsTheReplyOfTheRequestInFlight)
{
    struct Case
    {
        const char *What;
        int InFlight; // the request whose reply crosses the terminate
        QString Closing;
    };
    const Case cases[] = {
        {"the block's echo", 3, "Write to panel stopped. Write To Panel was sent; the panel may hold it."},
        {"a dialer record's acknowledgement", 4,
         "Write to panel stopped. Last record acknowledged: Write To Panel. Write To DIALER account 1 was sent; "
         "the panel may hold it."},
    };
    TConvLinkTimings timings = ConvTestTimings();
    timings.ReplyTimeOut = 10000; // the terminate's reply is slow, never late
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TearDown();
        fRec.clear();
        fIn.clear();
        fOut.clear();
        TCommunication &link = SerialLinkRecordingReplies(timings);
        fSim->AddFault({F::Held, 1, c.InFlight});
        fSim->AddFault({F::Delay, 100, c.InFlight + 1}); // the terminate's reply after the held one
        link.SetCommand(2);
        link.Dial();
        ASSERT_TRUE(WaitFor([&] { return fSim->RequestCount() == c.InFlight; }, kGuardMs))
            << "requests " << fSim->RequestCount() << ": " << fRec.join('|').toStdString();
        link.TerminateCommunications();
        ASSERT_TRUE(WaitEvent("post:1026"));
        DrainEvents();
        EXPECT_EQ(Errors(), QStringList()) << fRec.join('|').toStdString();
        EXPECT_EQ(Sent(ConvTerminateRequest()), 1) << fRec.join('|').toStdString();
        EXPECT_EQ(Count("info:Retransmitting . . ."), 0);
        const QStringList afterTerminate = fRec.mid(fRec.lastIndexOf("info:Terminating Communication"));
        // The reply in flight comes first and is dropped unseen (it answers nothing now); the session
        // ends on the second frame, the terminate's own, the only one logged as received.
        EXPECT_EQ(afterTerminate.filter(QRegularExpression("^(received|post:1026)$")),
                  (QStringList{"received", "post:1026"}))
            << "the session must end on the second reply: " << fRec.join('|').toStdString();
        EXPECT_FALSE(fRec.contains("download"));
        EXPECT_TRUE(fRec.contains("info:" + c.Closing)) << fRec.join('|').toStdString();
    }
}

// The session ended at once with a reply in flight (the terminate, then the hang-up at once): that
// reply and the terminate's come after "Hang Up", and neither is logged: the log ends on the hang-up.
TEST_F(ConvLinkEndsTest, NoReplyIsLoggedAfterTheHangUp)
{
    TConvLinkTimings timings = ConvTestTimings();
    timings.ReplyTimeOut = 10000; // no reply is late
    TCommunication &link = SerialLinkRecordingReplies(timings);
    fSim->AddFault({F::Delay, 100, 4}); // a dialer record's reply on its way
    link.SetCommand(2);
    link.Dial();
    ASSERT_TRUE(WaitFor([&] { return fSim->RequestCount() == 4; })) << fRec.join('|').toStdString();
    link.TerminateCommunications();
    link.HangUp();
    ASSERT_TRUE(WaitFor([&] { return fSim->RequestCount() == 5; }));
    ASSERT_TRUE(fClock.Settle());
    EXPECT_EQ(fRec.mid(fRec.lastIndexOf("info:Hang Up")), QStringList{"info:Hang Up"})
        << fRec.join('|').toStdString();
    EXPECT_EQ(Errors(), QStringList());
    // The next operation's replies are logged again.
    fRec.clear();
    ASSERT_TRUE(Run(129));
    EXPECT_TRUE(fRec.contains("received")) << fRec.join('|').toStdString();
}

// Each request has its own three transmissions: a terminate sent while a record waits on its third
// is sent three times too before the session is given up.
TEST_F(ConvLinkEndsTest, ATerminateDuringARetriedRequestHasItsOwnTransmissions)
{
    const TConvLinkTimings timings = ConvTestTimings();
    StartServer(sim::TTransport::Pty);
    TCommunication &link = LinkOnOwnClock(timings);
    for (const int silent : {3, 4, 5, 6, 7}) // the block's three transmissions, the terminate's first two
        fSim->AddFault({F::Silence, 0, silent});
    link.SetCommand(131);
    link.Dial();
    for (const int sent : {3, 4, 5}) {
        ASSERT_TRUE(WaitFor([&] { return fSim->RequestCount() == sent; }));
        if (sent < 5)
            OwnClock().Advance(timings.ReplyTimeOut);
    }
    ASSERT_EQ(link.NumTry(), 3);
    link.TerminateCommunications();
    for (const int sent : {6, 7}) {
        ASSERT_TRUE(WaitFor([&] { return fSim->RequestCount() == sent; }));
        OwnClock().Advance(timings.ReplyTimeOut);
    }
    ASSERT_TRUE(WaitEvent("post:1026")) << fRec.join('|').toStdString();
    EXPECT_EQ(Sent(ConvTerminateRequest()), 3);
    EXPECT_EQ(Errors(), QStringList());
}

// A write or read that ends short says so in one closing line after the link's own: the last record
// the panel acknowledged and the one sent whose good reply never came, which a write's panel may
// hold; a write that sent nothing says none was written. A session that fails to start ends so too.
TEST_F(ConvLinkEndsTest, AWriteOrReadThatEndsShortIsTold)
{
    struct Case
    {
        const char *What;
        uint8_t Command;
        QList<sim::TConvFault> Faults;
        QString Closing;
        QString OldPasscode = QStringLiteral("1234");
    };
    const Case cases[] = {
        {"a dialer record unanswered",
         2,
         {{F::Silence, 0, 4}, {F::Silence, 0, 5}, {F::Silence, 0, 6}},
         "Write to panel failed. Last record acknowledged: Write To Panel. Write To DIALER account 1 was sent; the "
         "panel may hold it."},
        {"a dialer record refused",
         2,
         {{F::Nak, 2, 5}},
         "Write to panel failed. Last record acknowledged: Write To DIALER account 1."},
        {"the block refused", 2, {{F::Nak, 2, 3}}, "Write to panel failed. No record was written."},
        {"the block's echo spoiled",
         2,
         {{F::EchoMismatch, 0, 3}},
         "Write to panel failed. Write To Panel was sent; the panel may hold it."},
        {"the block read unanswered",
         3,
         {{F::Silence, 0, 3}, {F::Silence, 0, 4}, {F::Silence, 0, 5}},
         "Read from panel failed. Read From Panel was sent; no good reply came."},
        {"a dialer read unanswered",
         3,
         {{F::Silence, 0, 4}, {F::Silence, 0, 5}, {F::Silence, 0, 6}},
         "Read from panel failed. Last record acknowledged: Read From Panel. Reading From DIALER account 1 was "
         "sent; no good reply came."},
        {"a read whose session does not start",
         3,
         {{F::Silence, 0, 1}, {F::Silence, 0, 2}, {F::Silence, 0, 3}},
         "Read from panel failed."},
        {"a write whose session does not start",
         2,
         {{F::Silence, 0, 1}, {F::Silence, 0, 2}, {F::Silence, 0, 3}},
         "Write to panel failed. No record was written."},
        {"a read refused its passcode", 3, {}, "Read from panel failed.", "9999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TearDown();
        fRec.clear();
        fPanel = sim::TFakeConvPanel(KROC);
        SerialLink();
        fPanel.Put(TConvGroup::Panel, 0, QStringLiteral("Passcode"), c.OldPasscode);
        fPanel.Put(TConvGroup::Panel, 0, QStringLiteral("Old_Passcode"), c.OldPasscode);
        for (const sim::TConvFault &f : c.Faults)
            fSim->AddFault(f);
        ASSERT_TRUE(Run(c.Command));
        const QStringList closing = fRec.filter(QRegularExpression("^info:(Write to|Read from) panel"));
        EXPECT_EQ(closing, QStringList{"info:" + c.Closing}) << fRec.join('|').toStdString();
        // The owner hears of the short end once, after its closing line.
        const QString shortEnd =
            c.Closing.startsWith("Read") ? QStringLiteral("short:read") : QStringLiteral("short:write");
        EXPECT_EQ(fRec.filter(QRegularExpression("^short:")), QStringList{shortEnd})
            << fRec.join('|').toStdString();
        EXPECT_GT(fRec.indexOf(shortEnd), fRec.indexOf("info:" + c.Closing));
    }
}

// A history read that ends short (a reply never comes, the panel refuses a request or names an
// offset again, the modem's call is lost, the panel refuses the passcode, the user hangs up) stores
// none of the records it had received and makes no history file, and closes with one line of its
// own after whatever the link told: "Error Reading event History", or "Event history read
// stopped." after a Hang Up. A whole read stores them all at once.
TEST_F(ConvLinkEndsTest, AHistoryReadThatEndsShortStoresNothingAndSaysSoOnce)
{
    struct Case
    {
        const char *What;
        QList<sim::TConvFault> Faults = {};
        QString Closing;
        QStringList Before = {}; // the link's own errors before it
        bool Repeat = false;
        bool Modem = false;
        QString OldPasscode = QStringLiteral("1234");
        bool HangUp = false; // the user hangs up once the third block was asked for
    };
    const QString failed = QStringLiteral("error:16:Error Reading event History");
    const QString transmission = QStringLiteral("error:2:Transmission Failed");
    const Case cases[] = {
        {.What = "the third block unanswered",
         .Faults = {{F::Silence, 0, 5}, {F::Silence, 0, 6}, {F::Silence, 0, 7}},
         .Closing = failed,
         .Before = {transmission}},
        {.What = "the third block refused", .Faults = {{F::Nak, 2, 5}}, .Closing = failed},
        {.What = "an offset named again", .Closing = failed, .Repeat = true},
        {.What = "the modem's call lost",
         .Faults = {{F::DroppedLine, 0, 5}},
         .Closing = failed,
         .Before = {transmission},
         .Modem = true},
        {.What = "the passcode refused",
         .Closing = failed,
         .Before = {QStringLiteral("error:6:Passcode Incorrect:popup")},
         .OldPasscode = QStringLiteral("9999")},
        {.What = "hung up",
         .Faults = {{F::Silence, 0, 5}},
         .Closing = QStringLiteral("info:Event history read stopped."),
         .HangUp = true},
    };
    sim::TConvPanelConfig config;
    for (int i = 0; i < 10; ++i)
        config.History << QByteArray::fromHex("0C1F170905960431").replace(6, 1, QByteArray(1, char(i)));
    config.HistoryBlock = 2;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TearDown();
        fRec.clear();
        fHistory.clear();
        fPanel = sim::TFakeConvPanel(KROC);
        sim::TConvPanelConfig withFault = config;
        withFault.RepeatHistoryOffset = c.Repeat;
        if (c.Modem)
            ModemLink(withFault);
        else
            SerialLink(withFault);
        fPanel.Put(TConvGroup::Panel, 0, QStringLiteral("Passcode"), c.OldPasscode);
        fPanel.Put(TConvGroup::Panel, 0, QStringLiteral("Old_Passcode"), c.OldPasscode);
        for (const sim::TConvFault &f : c.Faults)
            fSim->AddFault(f);
        if (c.HangUp) {
            fLink->SetCommand(130);
            fLink->Dial();
            ASSERT_TRUE(WaitFor([&] { return fSim->RequestCount() == 5; })) << fRec.join('|').toStdString();
            fLink->HangUp();
            ASSERT_TRUE(WaitFor([&] { return !fLink->AwaitingReply(); })) << fRec.join('|').toStdString();
        } else {
            ASSERT_TRUE(Run(130)) << fRec.join('|').toStdString();
        }
        DrainEvents(); // whatever follows the end
        EXPECT_FALSE(fRec.contains("upload")) << fRec.join('|').toStdString();
        EXPECT_EQ(fHistory, QStringList()) << "records of a read that ended short were stored";
        // One closing line, after the link's own errors, and the only error of its own.
        const QStringList ends = fRec.filter(QRegularExpression("^(error:|info:Event history read)"));
        EXPECT_EQ(ends, c.Before + QStringList{c.Closing}) << fRec.join('|').toStdString();
        EXPECT_EQ(fRec.filter(QRegularExpression("^short:")), QStringList())
            << "a history read is no read of the panel";
    }
    TearDown();
    fRec.clear();
    fHistory.clear();
    SerialLink(config);
    ASSERT_TRUE(Run(130));
    EXPECT_EQ(fHistory.filter(QRegularExpression("^\\d+:")).size(), 10);
    EXPECT_EQ(fHistory.count("save"), 1);
    EXPECT_EQ(fRec.filter(QRegularExpression("^(error:|info:Event history read)")), QStringList());
}

// The port goes (the far end is gone) while a record waits for its reply, after the panel took it:
// the record is named as sent although its next transmission cannot leave. The clock is the test's
// own: the reply time-out comes only once the port has gone.
TEST_F(ConvLinkEndsTest, ARecordSentBeforeThePortWentIsNamed)
{
    const TConvLinkTimings timings = ConvTestTimings();
    StartServer(sim::TTransport::Pty);
    TCommunication &link = LinkOnOwnClock(timings);
    fSim->AddFault({F::Silence, 0, 5}); // the second account record is taken, its reply lost
    link.SetCommand(2);
    link.Dial();
    ASSERT_TRUE(WaitFor([&] { return fSim->RequestCount() == 5; }, kGuardMs)) << fRec.join('|').toStdString();
    ASSERT_TRUE(WaitFor([&] { return fSim->Writes().size() == 3; }, kGuardMs))
        << "the panel did not take the record";
    fServer.reset();
    for (int i = 0; i < 3 && !Ended(); ++i) {
        DrainEvents();
        OwnClock().Advance(timings.ReplyTimeOut);
        DrainEvents();
    }
    ASSERT_TRUE(WaitEnd(kGuardMs)) << fRec.join('|').toStdString();
    EXPECT_EQ(Errors(), QStringList{"error:2:Transmission Failed"});
    EXPECT_EQ(fRec.filter(QRegularExpression("^info:Write to panel")),
              QStringList{
                  "info:Write to panel failed. Last record acknowledged: Write To DIALER account 1. Write To "
                  "DIALER account 2 was sent; the panel may hold it."})
        << fRec.join('|').toStdString();
}

// A serial port removed while a record waits for its reply (the adapter unplugged: the far end of
// the pseudo-terminal closed) is told at the first transmission that meets it, one reply time-out
// after the record left, with the closing lines, as a modem's lost call is: the retransmission that
// cannot leave is not logged as sent, and nothing is tried again. The clock is the test's own, so
// nothing else moves the session on.
TEST_F(ConvLinkEndsTest, ARemovedSerialPortIsToldAtTheFirstRetransmission)
{
    TConvLinkTimings timings = ConvTestTimings();
    timings.ReplyTimeOut = 30000; // the system's
    StartServer(sim::TTransport::Pty);
    ASSERT_NO_FATAL_FAILURE(NameAdapter());
    TCommunication &link = LinkOnOwnClock(timings);
    fSim->AddFault({F::Silence, 0, 5}); // the second account record is taken, its reply lost
    link.SetCommand(2);
    link.Dial();
    ASSERT_TRUE(WaitFor([&] { return fSim->Writes().size() == 3; })) << "the panel did not take the record";
    const QByteArray record = fOut.last();
    Unplug();
    DrainEvents(); // whatever the port notices of it by itself
    EXPECT_TRUE(link.AwaitingReply()) << fRec.join('|').toStdString();

    OwnClock().Advance(timings.ReplyTimeOut);
    DrainEvents();
    EXPECT_FALSE(link.AwaitingReply()) << "not told at the first retransmission: " << fRec.join('|').toStdString();
    EXPECT_EQ(Errors(), QStringList{"error:2:Transmission Failed"});
    EXPECT_TRUE(fRec.contains("info:COM3: No such file or directory"))
        << "the reason: " << fRec.join('|').toStdString();
    EXPECT_EQ(fRec.filter(QRegularExpression("^info:Write to panel")),
              QStringList{
                  "info:Write to panel failed. Last record acknowledged: Write To DIALER account 1. Write To "
                  "DIALER account 2 was sent; the panel may hold it."})
        << fRec.join('|').toStdString();
    EXPECT_EQ(fOut.count(record), 1) << "a retransmission that could not leave was logged as sent";
    EXPECT_EQ(Count("info:Retransmitting . . ."), 1);
    OwnClock().Advance(3 * timings.ReplyTimeOut);
    DrainEvents();
    EXPECT_EQ(Count("info:Retransmitting . . ."), 1) << "tried again after the end";
    EXPECT_EQ(Errors(), QStringList{"error:2:Transmission Failed"});
}

// A record the panel took whose reply was lost, then refused when it is sent again (the panel's
// session is gone: the adapter unplugged and plugged back), may still be held as first sent: the
// closing line names it, in the words it has after a panel gone. A refusal of the first transmission
// leaves nothing held (the cases above).
TEST_F(ConvLinkEndsTest, ARecordRefusedOnItsRetransmissionIsNamedAsSent)
{
    struct Case
    {
        const char *What;
        int Record;     // the request taken whose reply is lost
        bool Unplugged; // the adapter unplugged and plugged back before the retransmission
        QString Error;
        QString Closing;
    };
    const Case cases[] = {
        {"a dialer record, on the same line", 5, false, "error:13:Error writing Dialer Account 2",
         "Write to panel failed. Last record acknowledged: Write To DIALER account 1. Write To DIALER account 2 "
         "was sent; the panel may hold it."},
        {"a dialer record, the port removed and back", 5, true, "error:13:Error writing Dialer Account 2",
         "Write to panel failed. Last record acknowledged: Write To DIALER account 1. Write To DIALER account 2 "
         "was sent; the panel may hold it."},
        {"the block, the port removed and back", 3, true, "error:9:Panel Write Error",
         "Write to panel failed. Write To Panel was sent; the panel may hold it."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        TConvLinkTimings timings = ConvTestTimings();
        timings.ReplyTimeOut = 30000;
        fRec.clear();
        fOut.clear();
        StartServer(sim::TTransport::Pty);
        ASSERT_NO_FATAL_FAILURE(NameAdapter());
        TCommunication &link = LinkOnOwnClock(timings);
        const auto dropLink = qScopeGuard([this] { TearDown(); });
        fSim->AddFault({F::Silence, 0, c.Record});
        fSim->AddFault({F::Nak, 2, c.Record + 1}); // the retransmission refused
        link.SetCommand(2);
        link.Dial();
        ASSERT_TRUE(WaitFor([&] { return fSim->RequestCount() == c.Record; }));
        ASSERT_TRUE(WaitFor([&] { return fSim->Writes().size() == qsizetype(c.Record - 2); }));
        if (c.Unplugged) {
            Unplug();
            DrainEvents();
            ASSERT_NO_FATAL_FAILURE(PlugBack());
        }
        OwnClock().Advance(timings.ReplyTimeOut);
        ASSERT_TRUE(WaitFor([&] { return !link.AwaitingReply(); })) << fRec.join('|').toStdString();
        EXPECT_EQ(fSim->RequestCount(), c.Record + 1) << "the retransmission did not reach the panel";
        EXPECT_EQ(Errors(), QStringList{c.Error}) << fRec.join('|').toStdString();
        EXPECT_EQ(fRec.filter(QRegularExpression("^info:Write to panel")), QStringList{"info:" + c.Closing})
            << fRec.join('|').toStdString();
    }
}

// The modem says "NO CARRIER" in the middle of a write, over a port that carries no carrier detect:
// the call ends at once (not after the reply time-outs), the record sent is named, and nothing the
// modem echoes afterwards is taken or logged as received; Hang Up then sends nothing.
TEST_F(ConvLinkEndsTest, TheModemsNoCarrierEndsTheCallAtOnce)
{
    sim::TModemScript echoing;
    echoing.Echo = true;
    StartServer(sim::TTransport::Modem, {}, echoing);
    TConvLinkTimings timings = ConvTestTimings();
    timings.ReplyTimeOut = 30000; // the system's
    TCommunication &link = MakeLink(false, timings);
    SamePasscodes();
    link.MainPort().SetLine(&fServer->LineWithoutCarrierDetect());
    link.AnswerPort().SetLine(&fServer->LineWithoutCarrierDetect());
    fSim->AddFault({F::DroppedLine, 0, 5});
    const qint64 start = fClock.Now();
    link.SetCommand(2);
    link.Dial();
    ASSERT_TRUE(WaitEnd()) << fRec.join('|').toStdString();
    // On the link's clock, which a loaded machine does not run on: within one reply time-out.
    EXPECT_LT(fClock.Now() - start, timings.ReplyTimeOut)
        << "the call did not end at once: " << fRec.join('|').toStdString();
    EXPECT_EQ(Errors(), QStringList{"error:2:Transmission Failed"});
    EXPECT_TRUE(fRec.contains("info:NO CARRIER"));
    EXPECT_EQ(fRec.filter(QRegularExpression("^info:Write to panel")),
              QStringList{
                  "info:Write to panel failed. Last record acknowledged: Write To DIALER account 1. Write To "
                  "DIALER account 2 was sent; the panel may hold it."})
        << fRec.join('|').toStdString();
    EXPECT_FALSE(link.Connected());
    const int sent = int(fOut.size());
    link.TerminateCommunications();
    DrainEvents();
    EXPECT_EQ(fOut.size(), sent) << "Hang Up sent into a call that has gone";
    for (const QByteArray &in : fIn)
        EXPECT_FALSE(fOut.contains(in)) << "an echo logged as received";
    EXPECT_EQ(Errors(), QStringList{"error:2:Transmission Failed"});
}

// A line whose device goes: the serial adapter or the modem unplugged and plugged back under the
// same name (TLineBackRow).
class ConvLineComesBackTest : public ConvLinkEndsTest, public ::testing::WithParamInterface<TLineBackRow>
{
protected:
    // The link to the panel behind its adapter's name, on the system's reply time-out; the adapter
    // unplugged before the link is made unless aPresent.
    TCommunication &LinkByAdapterName(bool aModem, bool aPresent = true)
    {
        StartServer(aModem ? sim::TTransport::Modem : sim::TTransport::Pty);
        EXPECT_NO_FATAL_FAILURE(NameAdapter());
        if (!aPresent && !aModem)
            Unplug(); // before the serial line is set up (a modem's port is opened only to dial)
        TConvLinkTimings timings = ConvTestTimings();
        timings.ReplyTimeOut = 3000; // longer than any reply, shorter than the system's to keep the case short
        TCommunication &link = MakeLink(!aModem, timings);
        SamePasscodes();
        if (aModem) {
            link.MainPort().SetLine(&fPlugged);
            link.AnswerPort().SetLine(&fPlugged);
            if (!aPresent)
                Unplug();
        }
        return link;
    }
    // Between two sessions the link may notice the device gone before it is back; during one, it is
    // back before the link's clock turns again (nothing of the session moves meanwhile).
    void UnplugAndBack(bool aModem, bool aNoticed)
    {
        Unplug();
        if (aNoticed)
            DrainEvents();
        ASSERT_NO_FATAL_FAILURE(PlugBack(aModem ? sim::TTransport::Modem : sim::TTransport::Pty));
    }
    // The line just before "Transmission Failed", for every one of them: the reason.
    void ExpectEveryFailureSaysWhy()
    {
        for (qsizetype i = 0; i < fRec.size(); ++i) {
            if (fRec[i] == "error:2:Transmission Failed") {
                EXPECT_TRUE(i > 0 && fRec[i - 1].startsWith("info:COM3: "))
                    << "no reason before Transmission Failed: " << fRec.join('|').toStdString();
            }
        }
    }

    TPluggedModemLine fPlugged{fServer};
};

// The next session uses the line again: a modem plugged back is dialled, a serial adapter opened
// again by its name. A modem unplugged during a session has lost its call: the record waiting fails
// once, with the reason; a serial adapter plugged back before the retransmission takes it and the
// write goes on.
TEST_P(ConvLineComesBackTest, TheNextSessionUsesTheLineAgain)
{
    const TLineBackRow &row = GetParam();
    TCommunication &link = LinkByAdapterName(row.Modem);
    if (!row.DuringSession) {
        ASSERT_NO_FATAL_FAILURE(WriteBlock());
        ASSERT_NO_FATAL_FAILURE(UnplugAndBack(row.Modem, true));
    } else {
        fSim->AddFault({F::Silence, 0, 3}); // the block is taken, its reply lost
        fRec.clear();
        link.SetCommand(131);
        link.Dial();
        ASSERT_TRUE(WaitFor([&] { return fSim->RequestCount() == 3; })) << fRec.join('|').toStdString();
        ASSERT_NO_FATAL_FAILURE(UnplugAndBack(row.Modem, false));
        ASSERT_TRUE(WaitEnd(60000)) << fRec.join('|').toStdString();
        if (row.Modem) {
            EXPECT_EQ(Errors(), QStringList{"error:2:Transmission Failed"}) << fRec.join('|').toStdString();
            ExpectEveryFailureSaysWhy();
            // The modem's device hung up: told as a write to it says, not as whatever line-control
            // request failed after it.
            EXPECT_EQ(fRec.filter(QRegularExpression("^info:COM\\d+: ")).value(0).section(": ", 1),
                      QString::fromLocal8Bit(std::strerror(EIO)))
                << fRec.join('|').toStdString();
            EXPECT_EQ(fRec.filter(QRegularExpression("^info:Write to panel")),
                      QStringList{"info:Write to panel failed. Write To Panel was sent; the panel may hold it."})
                << fRec.join('|').toStdString();
            EXPECT_FALSE(link.Connected());
        } else {
            EXPECT_EQ(Errors(), QStringList()) << fRec.join('|').toStdString();
            EXPECT_TRUE(fRec.contains("download")) << "the write did not go on: " << fRec.join('|').toStdString();
        }
    }
    ASSERT_NO_FATAL_FAILURE(WriteBlock());
    if (row.Modem) {
        EXPECT_EQ(fServer->ModemCommands().filter(QStringLiteral("ATDT")).size(), 1)
            << "the modem plugged back was not dialled";
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, ConvLineComesBackTest, LineBackRows(), LineBackRowName);

// A modem unplugged after a session, its call left up, and plugged back before the link has heard of
// it (the port's own notice not yet come): the next session finds the call's port dead as it starts,
// hangs that call up and dials the modem plugged back. The write completes; nothing of the dead call
// is told as a failure of it.
class ConvModemBackUnnoticedTest : public ConvLineComesBackTest
{};

TEST_P(ConvModemBackUnnoticedTest, TheNextSessionHangsUpTheDeadCallAndDials)
{
    TCommunication &link = LinkByAdapterName(true);
    ASSERT_NO_FATAL_FAILURE(WriteBlock());
    ASSERT_TRUE(link.Connected()) << "the call is up, as the session left it";
    ASSERT_NO_FATAL_FAILURE(UnplugAndBack(true, false));
    ASSERT_NO_FATAL_FAILURE(WriteBlock());
    EXPECT_EQ(fServer->ModemCommands().filter(QStringLiteral("ATDT")).size(), 1)
        << "the modem plugged back was not dialled: " << fServer->ModemCommands().join('|').toStdString();
    EXPECT_TRUE(fRec.filter(QRegularExpression("^info:Write to panel")).isEmpty()) << fRec.join('|').toStdString();
    DrainEvents();
    EXPECT_TRUE(link.Connected()) << "the new call was ended: " << fRec.join('|').toStdString();
    EXPECT_TRUE(fRec.filter(QRegularExpression("^info:Write to panel")).isEmpty()) << fRec.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lines, ConvModemBackUnnoticedTest,
                         ::testing::Values(TLineBackRow{"modem, back before the link noticed", true, false}),
                         [](const ::testing::TestParamInfo<TLineBackRow> &) { return std::string("Modem"); });

// A port that cannot be opened (the device absent from the start, or unplugged after a session and
// not back) ends the session with the system's reason, and every "Transmission Failed" follows one.
class ConvFailingOpenTest : public ConvLineComesBackTest
{};

TEST_P(ConvFailingOpenTest, TheSessionSaysWhy)
{
    const TLineBackRow &row = GetParam();
    TCommunication &link = LinkByAdapterName(row.Modem, row.DuringSession);
    if (row.DuringSession) { // here: a session before the device goes
        ASSERT_NO_FATAL_FAILURE(WriteBlock());
        Unplug();
        DrainEvents();
    }
    fRec.clear();
    fOut.clear();
    link.SetCommand(131);
    link.Dial();
    // A dial that cannot open its port ends with the closing line alone (no numbered error).
    ASSERT_TRUE(
        WaitFor([&] { return !fRec.filter(QRegularExpression("^info:Write to panel")).isEmpty(); }, kGuardMs))
        << fRec.join('|').toStdString();
    DrainEvents();
    EXPECT_TRUE(fRec.contains("info:COM3: No such file or directory")) << fRec.join('|').toStdString();
    ExpectEveryFailureSaysWhy();
    EXPECT_EQ(fRec.filter(QRegularExpression("^info:Write to panel")),
              QStringList{"info:Write to panel failed. No record was written."})
        << fRec.join('|').toStdString();
    EXPECT_TRUE(fOut.isEmpty());
    EXPECT_FALSE(link.AwaitingReply());
}

INSTANTIATE_TEST_SUITE_P(Lines, ConvFailingOpenTest,
                         ::testing::Values(TLineBackRow{"modem absent from the start", true, false},
                                           TLineBackRow{"modem unplugged after a session", true, true},
                                           TLineBackRow{"serial adapter absent from the start", false, false},
                                           TLineBackRow{"serial adapter unplugged after a session", false, true}),
                         [](const ::testing::TestParamInfo<TLineBackRow> &aInfo) {
                             return std::string(aInfo.param.Modem ? "Modem" : "Serial")
                                    + (aInfo.param.DuringSession ? "UnpluggedAfterASession"
                                                                 : "AbsentFromTheStart");
                         });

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
