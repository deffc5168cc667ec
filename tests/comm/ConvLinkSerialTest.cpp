// The conventional link over a serial line against the simulated panel on a pseudo-terminal: every
// operation end to end, the session start with the old and current passcode, and the panel check.
#include "ConvLinkFixture.h"

#include "comm/ConvEventCodes.h"
#include "comm/ConvPacketText.h"
#include "comm/ConvRequests.h"

#include <QRegularExpression>

namespace {

using G = TConvGroup;

class ConvLinkSerialTest : public ConvLinkFixture
{
protected:
    // The codes the sim answers with, by the model of the project panel.
    static sim::TConvPanelConfig ConfigFor(TPanelType model, bool secondDialer = false)
    {
        sim::TConvPanelConfig c;
        c.TypeCode = model == KROA   ? 3
                     : model == KROB ? 5
                     : model == KROC ? 10
                     : model == PLMA ? 4
                     : model == PLMB ? 6
                                     : 11;
        if (secondDialer || model == PLMA || model == PLMB || model == PLMC)
            c.DialerVersion = {2, 1, 0};
        return c;
    }
};

TEST_F(ConvLinkSerialTest, SystemIntervals)
{
    const TConvLinkTimings t;
    EXPECT_EQ(t.SetupPause, 500);
    EXPECT_EQ(t.CallbackBeforePause, 3000);
    EXPECT_EQ(t.CallbackAfterPause, 2000);
    EXPECT_EQ(t.ReplyTimeOut, 30000);
    EXPECT_EQ(t.CallbackWindow, 120000);
    EXPECT_EQ(t.ModemDialAttempts, 3);
    EXPECT_EQ(t.ModemRetryWait, 5000);
}

TEST_F(ConvLinkSerialTest, FullWriteOfAKROCWithItsOwnDialer)
{
    TCommunication &link = SerialLink();
    EXPECT_TRUE(link.Connected()); // a serial line is up at once
    EXPECT_EQ(link.MainPort().Settings.Baud, 9600);
    EXPECT_EQ(link.MainPort().ComName(), QStringLiteral("COM3"));
    fPanel.Put(G::IDCZone, 4, "Zone_Type", "WaterFlow_Retard");
    fPanel.Put(G::Account, 1, "Primary_Phone", "555-0199");
    fPanel.Put(G::Banner, 0, "Line_1", "Hello");
    ASSERT_TRUE(Run(2));
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_TRUE(fRec.contains("info:KROC Panel"));
    EXPECT_TRUE(fRec.contains("info:Panel Write Successful"));
    EXPECT_EQ(fRec.filter("info:DIALER Download Successful").size(), 1);
    EXPECT_EQ(fRec.last(), "download");
    // The block, then 22 dialer writes, each byte for byte where the panel keeps it.
    const QList<sim::TConvWrite> writes = fSim->Writes();
    ASSERT_EQ(writes.size(), 23);
    EXPECT_EQ(writes[0].Bank, 0);
    EXPECT_EQ(writes[0].Data, ExpectedBlock(fPanel));
    EXPECT_EQ(fSim->Memory(0).left(kKROBlockSize), ExpectedBlock(fPanel));
    const auto steps = ConvDialerWriteSteps(TConvDialerLayout::KRODACT, 10, 4);
    for (size_t i = 0; i < steps.size(); ++i) {
        const QByteArray expected =
            EncodeConvDialerStep(steps[i], {TConvDialerLayout::KRODACT, 10}, ReaderOf(fPanel));
        EXPECT_EQ(writes[int(i) + 1].Address, steps[i].Address) << steps[i].Text.toStdString();
        EXPECT_EQ(fSim->Memory(1).mid(steps[i].Address, expected.size()), expected) << steps[i].Text.toStdString();
    }
    // The step texts in order, each after a blank line.
    const int first = int(fRec.indexOf("info:Write To DIALER account 1"));
    ASSERT_GT(first, 0);
    EXPECT_EQ(fRec[first - 1], "info: ");
    EXPECT_TRUE(fRec.indexOf("info:Write To DIALER NAC/IDC Restore Code")
                > fRec.indexOf("info:Write To DIALER NAC Event Zone 4"));
    // The session stays open on a serial line until terminated.
    link.TerminateCommunications();
    ASSERT_TRUE(WaitEvent("post:1026"));
    EXPECT_TRUE(link.Connected());
    EXPECT_FALSE(fSim->InSession());
}

TEST_F(ConvLinkSerialTest, FullReadBringsBackWhatAWriteSent)
{
    SerialLink();
    sim::TFakeConvPanel source(KROC);
    source.Put(G::IDCZone, 2, "Zone_Type", "Monitor_nonLatching");
    source.Put(G::NACZone, 3, "Output_Type", "Temporal");
    source.Put(G::Account, 2, "Account_ID", "98AB");
    source.Put(G::Dialer, 0, "Transmission_Test_Time", "23:45");
    source.Put(G::IDCEvent, 5, "_42_Event_Digit_2", "Z");
    source.Put(G::IDCEvent, 5, "CID", "1A3");
    source.Put(G::RestoreEvent, 1, "IDC_42_Restore_First_Digit", "9");
    source.Put(G::Banner, 0, "Line_2", "Second line");
    fSim->SetMemory(0, 0, ExpectedBlock(source));
    for (const auto &s : ConvDialerWriteSteps(TConvDialerLayout::KRODACT, 10, 4))
        fSim->SetMemory(1, s.Address, EncodeConvDialerStep(s, {TConvDialerLayout::KRODACT, 10}, ReaderOf(source)));
    fSim->SetMemory(1, 259, QByteArray(1, '\x0D')); // the system restore digit
    fSim->SetConfig([] {
        sim::TConvPanelConfig c;
        c.RemoteModules = {0x01, 0x80};
        return c;
    }());
    ASSERT_TRUE(Run(3));
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_TRUE(fRec.contains("info:Panel Read Successful"));
    EXPECT_TRUE(fRec.contains("info:DIALER Read Successful"));
    EXPECT_EQ(fRec.last(), "update");
    // Everything the write sends comes back as it was.
    EXPECT_EQ(ExpectedBlock(fPanel), ExpectedBlock(source));
    for (const auto &s : ConvDialerWriteSteps(TConvDialerLayout::KRODACT, 10, 4))
        EXPECT_EQ(EncodeConvDialerStep(s, {TConvDialerLayout::KRODACT, 10}, ReaderOf(fPanel)),
                  EncodeConvDialerStep(s, {TConvDialerLayout::KRODACT, 10}, ReaderOf(source)))
            << s.Text.toStdString();
    EXPECT_EQ(fPanel.Value(G::IDCEvent, 5, "_42_Event_Digit_2"), "Z");
    EXPECT_EQ(fPanel.Value(G::IDCEvent, 5, "CID"), "1A3");
    EXPECT_EQ(fPanel.Value(G::Banner, 0, "Line_2"), "Second line     "); // blanks are kept
    EXPECT_EQ(fPanel.Value(G::RestoreEvent, 1, "System_42_Restore_First_Digit"), "D");
    EXPECT_EQ(fPanel.Value(G::RemoteModule, 0, "DZK_A"), "Present");
    EXPECT_EQ(fPanel.Value(G::RemoteModule, 0, "DZW4_B"), "Present");
    EXPECT_EQ(fPanel.Value(G::RemoteModule, 0, "DZK_B"), "Not_Present");
    // The read asks for the 35-byte block.
    EXPECT_EQ(fSim->Requests()[2].toHex(' '), QByteArray("08 84 00 23 00 00"));
}

TEST_F(ConvLinkSerialTest, PLMWriteAndReadWithZoneTexts)
{
    fPanel = sim::TFakeConvPanel(PLMA);
    SerialLink(ConfigFor(PLMA));
    fPanel.Put(G::Panel, 0, "Panel_Operating_Mode", "FACom");
    fPanel.Put(G::IDCZone, 2, "Description", "Lobby");
    fPanel.Put(G::PLMSystemEvent, 18, "CID", "456");
    ASSERT_TRUE(Run(2));
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_TRUE(fRec.contains("info:PLMA Panel"));
    EXPECT_EQ(fSim->Writes().size(), 1 + 15);
    EXPECT_TRUE(fRec.contains("info:Write IDC 3 Text"));
    EXPECT_EQ(fSim->Memory(1).mid(ConvZoneTextAddress(2), 17), QByteArray("Lobby           ") + '\0');
    EXPECT_EQ(fSim->Memory(0).left(kPLMBlockSize), ExpectedBlock(fPanel));

    sim::TFakeConvPanel written = fPanel;
    fPanel = sim::TFakeConvPanel(PLMA);
    fPanel.Put(G::Panel, 0, "Passcode", "1234");
    fPanel.Put(G::Panel, 0, "Old_Passcode", "1234");
    fRec.clear();
    ASSERT_TRUE(Run(3));
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_FALSE(fRec.contains("info:Panel Read Successful")); // a PLM panel reports no line there
    EXPECT_EQ(fPanel.Value(G::Panel, 0, "Panel_Operating_Mode"), "FACom");
    EXPECT_EQ(fPanel.Value(G::IDCZone, 2, "Description"), "Lobby           ");
    EXPECT_EQ(fPanel.Value(G::PLMSystemEvent, 18, "CID"), "456");
    EXPECT_EQ(ExpectedBlock(fPanel), ExpectedBlock(written));
    // The PLM block is asked for whole: 47 bytes.
    const QList<QByteArray> requests = fSim->Requests();
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [](const QByteArray &r) { return r.startsWith(QByteArray::fromHex("08 84 00 2F")); }));
}

TEST_F(ConvLinkSerialTest, KROWithSecondDialerWritesWhatItRead)
{
    fPanel = sim::TFakeConvPanel(KROC, PLMDACT);
    SerialLink(ConfigFor(KROC, true));
    sim::TFakeConvPanel source(KROC, PLMDACT);
    source.Put(G::SystemEvent, 4, "CID", "321");
    source.Put(G::SystemEvent, 4, "Account", "Account_2");
    source.Put(G::RestoreEvent, 1, "System_42_Restore_First_Digit", "B");
    source.Put(G::ConvPLMDialer, 0, "DST_Start_Month", "May");
    for (const auto &s : ConvDialerWriteSteps(TConvDialerLayout::PLMDACTOnKRO, 10, 4))
        fSim->SetMemory(1, s.Address,
                        EncodeConvDialerStep(s, {TConvDialerLayout::PLMDACTOnKRO, 10}, ReaderOf(source)));
    ASSERT_TRUE(Run(65)); // dialer only
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_TRUE(fRec.contains("info:DIALER UpLoad"));
    EXPECT_EQ(fPanel.Value(G::SystemEvent, 4, "CID"), "321");
    EXPECT_EQ(fPanel.Value(G::ConvPLMDialer, 0, "DST_Start_Month"), "May");
    const QByteArray before = fSim->Memory(1);
    fRec.clear();
    ASSERT_TRUE(Run(5)); // dialer write: the same bytes go back
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_TRUE(fRec.contains("info:Write To PLM DIALER account 1"));
    EXPECT_EQ(fSim->Memory(1).left(640), before.left(640));
}

TEST_F(ConvLinkSerialTest, PasscodesOldThenCurrent)
{
    TCommunication &link = SerialLink();
    fPanel.Put(G::Panel, 0, "Old_Passcode", "9999");
    ASSERT_TRUE(Run(129));
    EXPECT_EQ(Errors(), QStringList());
    const QList<QByteArray> r = fSim->Requests();
    EXPECT_EQ(r[0], ConvInitiateRequest("9999"));
    EXPECT_EQ(r[1], ConvInitiateRequest("1234"));
    EXPECT_EQ(fPanel.Value(G::Panel, 0, "Old_Passcode"), "1234"); // the current one became the old one
    EXPECT_TRUE(fRec.contains("info:Session initiated"));

    // Both refused: error 6 once, with a pop-up.
    fPanel.Put(G::Panel, 0, "Passcode", "1111");
    fPanel.Put(G::Panel, 0, "Old_Passcode", "2222");
    fRec.clear();
    link.SetCommand(129);
    link.Dial();
    ASSERT_TRUE(WaitEnd());
    EXPECT_EQ(Errors(), QStringList{"error:6:Passcode Incorrect:popup"});
    // The passcode never reaches the packet log text.
    for (const QByteArray &frame : fOut) {
        if (frame.size() > 2 && uint8_t(frame[2]) == 0x86) {
            EXPECT_EQ(ConvFrameLogText(frame, false).count(QLatin1String("[**]")), 6);
        }
    }
}

TEST_F(ConvLinkSerialTest, PanelCheckErrors)
{
    struct Case
    {
        const char *What;
        TPanelType Project;
        TDialerModel Dialer;
        sim::TConvPanelConfig Sim;
        QString Error;
        bool Terminates;
    };
    sim::TConvPanelConfig plm = ConfigFor(PLMC);
    sim::TConvPanelConfig kroSecond = ConfigFor(KROC, true);
    sim::TConvPanelConfig kroOwn = ConfigFor(KROC);
    sim::TConvPanelConfig noJumper = ConfigFor(KROC);
    noJumper.Jumper = false;
    sim::TConvPanelConfig unattended = noJumper;
    unattended.Unattended = true;
    sim::TConvPanelConfig weird = ConfigFor(KROC);
    weird.TypeCode = 7;
    const Case cases[] = {
        {"KRO project, PLM panel", KROC, KRODACT, plm,
         "error:5:Panel Mismatched\r\nProject Panel is a KROC Panel\r\nConnected Panel is a :popup", true},
        {"PLM project, KRO panel", PLMB, KRODACT, kroOwn,
         "error:5:Panel Mismatched\r\nProject Panel is a PLMB Panel\r\nConnected Panel is a KROC Panel:popup",
         true},
        {"unknown code", KROC, KRODACT, weird,
         "error:5:Panel Mismatched\r\nProject Panel is a KROC Panel\r\nConnected Panel is a Invalid Panel:popup",
         true},
        {"project PLMDACT, panel KRODACT", KROC, PLMDACT, kroOwn,
         "error:10000:Dialer Mismatchted\r\nProject dialer is a Y-DACT\r\nPanel dialer is a KRODACT:popup", true},
        {"project KRODACT, panel PLMDACT", KROC, KRODACT, kroSecond,
         "error:10000:Dialer Mismatchted\r\nProject dialer is a KRODACT\r\nPanel dialer is a Y-DACT:popup", true},
        {"no jumper", KROC, KRODACT, noJumper,
         "error:0:Please put in the program jumper or \r\nenable the unattended download mode:popup", false},
        {"unattended download", KROC, KRODACT, unattended, QString(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        fPanel = sim::TFakeConvPanel(c.Project, c.Dialer);
        fRec.clear();
        TearDown();
        SerialLink(c.Sim);
        ASSERT_TRUE(Run(132));
        EXPECT_EQ(Errors(), c.Error.isEmpty() ? QStringList() : QStringList{c.Error});
        EXPECT_EQ(fRec.contains("info:Terminating Communication"), c.Terminates);
        if (c.Terminates) {
            EXPECT_TRUE(WaitEvent("post:1026"));
        }
        EXPECT_TRUE(fRec.contains("status"));
    }
}

TEST_F(ConvLinkSerialTest, StatusRead)
{
    sim::TConvPanelConfig c;
    c.DialerVersion = {0x01, 0x2A, 0x00};
    c.StatusBytes = QByteArray(22, '\0');
    c.StatusBytes[0] = 0x01;  // zone 1 alarm
    c.StatusBytes[5] = 0x10;  // zone 6 trouble
    c.StatusBytes[16] = 0x02; // NAC 2 shorted
    c.StatusBytes[21] = char(0x80);
    fPanel = sim::TFakeConvPanel(KROB);
    c.TypeCode = 5;
    SerialLink(c);
    ASSERT_TRUE(Run(129));
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_TRUE(fRec.contains("info:Status Requested"));
    EXPECT_EQ(fRec.last(), "upload");
    EXPECT_TRUE(fStatus.Values.contains("0/0/Dialer_Version=01.2A.00"));
    EXPECT_TRUE(fStatus.Values.contains("0/0/Version=01.02.03"));
    EXPECT_TRUE(fStatus.Values.contains("0/0/Jumper=In"));
    EXPECT_TRUE(fStatus.Values.contains("0/0/Unattended_DownLoad=Disabled"));
    EXPECT_TRUE(fStatus.Values.contains("2/1/Alarm=Yes"));
    EXPECT_TRUE(fStatus.Values.contains("3/2/Shorted=Yes"));
    EXPECT_TRUE(fStatus.Values.contains("1/0/Walk_Test=Yes"));
    EXPECT_TRUE(fStatus.Values.filter("2/6/").isEmpty()); // a KROB has five zones
    EXPECT_EQ(fPanel.Value(G::Panel, 0, "Dialer_Version"), "01.2A.00");
    EXPECT_EQ(fPanel.Value(G::Panel, 0, "Revision_Level"), "4");
    EXPECT_EQ(fPanel.StatusFile, "Panel1.STA");
    EXPECT_GE(fPanel.StatusSaves, 2); // the panel check and the status read
}

TEST_F(ConvLinkSerialTest, HistoryReadInBlocks)
{
    sim::TConvPanelConfig c;
    for (int i = 0; i < 10; ++i)
        c.History << QByteArray::fromHex("0C 1F 17 09 05 96 04 31").replace(6, 1, QByteArray(1, char(i)));
    c.HistoryBlock = 4;
    TCommunication &link = SerialLink(c);
    ASSERT_TRUE(Run(130));
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_TRUE(fRec.contains("info:Event History Read Successful"));
    EXPECT_EQ(fRec.last(), "upload");
    EXPECT_EQ(fHistory.filter(QRegularExpression("^\\d+:")).size(), 10);
    EXPECT_EQ(fHistory[1], "1:0c1f170905960031");
    EXPECT_TRUE(fHistory.contains("10:0c1f170905960931"));
    // Offsets 0, 4, 8, 10: four requests.
    EXPECT_EQ(fSim->RequestCount(), 2 + 4);

    // A panel that names the same offset again is stopped with error 16.
    sim::TConvPanelConfig repeat = c;
    repeat.RepeatHistoryOffset = true;
    fSim->SetConfig(repeat);
    fRec.clear();
    fHistory.clear();
    link.SetCommand(130);
    link.Dial();
    ASSERT_TRUE(WaitEnd());
    EXPECT_EQ(Errors(), QStringList{"error:16:Error Reading event History"});
    // Its records cannot be placed: none is stored.
    EXPECT_EQ(fHistory.filter(QRegularExpression("^\\d+:")), QStringList());
}

TEST_F(ConvLinkSerialTest, AccessCodeChange)
{
    TCommunication &link = SerialLink();
    fPanel.Put(G::Panel, 0, "Passcode", "4321");
    fPanel.Put(G::Panel, 0, "Old_Passcode", "1234");
    link.SetCommand(4);
    link.Dial();
    ASSERT_TRUE(WaitEvent("info:Access Code Changed"));
    const QList<QByteArray> r = fSim->Requests();
    EXPECT_EQ(r.last(), ConvWriteMemoryRequest(1, 112, ConvPackPasscode("4321")));
    EXPECT_EQ(uint8_t(r.last()[0]), 11);
    EXPECT_EQ(fSim->Memory(1).mid(112, 4), ConvPackPasscode("4321"));
    EXPECT_EQ(fPanel.Value(G::Panel, 0, "Old_Passcode"), "4321");
    // The new code in the frame log: hidden.
    EXPECT_EQ(ConvFrameLogText(fOut.last(), false).count(QLatin1String("[**]")), 6);
}

TEST_F(ConvLinkSerialTest, WalkTestAndCommandsWithoutRequests)
{
    TCommunication &link = SerialLink();
    link.SetCommand(144);
    link.Dial();
    ASSERT_TRUE(WaitFor([&] { return fSim->RequestCount() == 3 && !link.AwaitingReply(); }));
    EXPECT_EQ(fSim->Requests()[2], ConvWalkTestRequest(1));
    EXPECT_EQ(link.State(), 144);
    EXPECT_EQ(Errors(), QStringList()); // the reply is dropped; no completion follows
    for (const uint8_t command : {uint8_t(145), uint8_t(146), uint8_t(147)}) {
        fRec.clear();
        const int before = fSim->RequestCount();
        link.SetCommand(command);
        link.Dial();
        ASSERT_TRUE(WaitFor([&] { return fSim->RequestCount() == before + 2 && !link.AwaitingReply(); }));
        DrainEvents();
        EXPECT_EQ(fSim->RequestCount(), before + 2); // initiate and status only
    }
    // A panel of neither family: nothing configures it.
    fPanel.SetFamily(TConvFamily::Other);
    const int before = fSim->RequestCount();
    link.SetCommand(2);
    link.RunExtCommand();
    link.SetCommand(130);
    link.RunExtCommand();
    DrainEvents();
    EXPECT_EQ(fSim->RequestCount(), before);
}

} // namespace
