// The status, diagnostics and mapping chains against the simulated panel over a loopback socket:
// the requests in order, the record kinds handed to the diagnostics, the loops from the loop
// status, the message-counter positions, the device walk, the end of each operation and the
// mapping refusal.
#include "KAVStatusChainFixture.h"

#include "comm/KAVSessionTexts.h"
#include "comm/KAVStatusChainTexts.h"

namespace {

// A valid device list (84 bytes) with devices 0 and 9 configured and device 9 installed.
QByteArray ValidList()
{
    QByteArray list(84, '\0');
    list[1] = char(0x80);  // configured index 0
    list[2] = char(0x40);  // configured index 9
    list[44] = char(0x40); // installed index 9
    return list;
}

// An installed-device reply of device address 10.
QByteArray InstalledDevice()
{
    QByteArray reply(126, '\0');
    reply[8] = 10;
    return reply;
}

class KAVStatusChainTest : public StatusChainFixture
{
protected:
    [[nodiscard]] bool WaitReady()
    {
        return WaitFor([&] { return Ready > 0; });
    }
    // The panel's replies to the diagnostics and mapping reads.
    void ScriptDevices(const QByteArray &list = ValidList())
    {
        Sim().SetBlock(0, 0, 0, QByteArray(64, '\x11'));
        Sim().SetReply(154, QByteArray(12, '\x22'));
        Sim().SetReply(155, QByteArray(20, '\x33'));
        Sim().SetReply(156, list);
        Sim().SetReply(151, InstalledDevice());
    }
    // The device walk's requests of loops 1 to loops with the list of ValidList.
    static QStringList WalkRequests(int loops)
    {
        QStringList out;
        for (int l = 1; l <= loops; ++l)
            out << QStringLiteral("156:%1").arg(l, 2, 10, QLatin1Char('0'))
                << QStringLiteral("151:%1%2").arg(l, 2, 10, QLatin1Char('0')).arg(QStringLiteral("0000"))
                << QStringLiteral("151:%1%2").arg(l, 2, 10, QLatin1Char('0')).arg(QStringLiteral("0009"));
        return out;
    }
};

// Loops from the loop status: "B8" bit 3 below version 18; "B16" bits 4, 5, 6 from 18 on, the
// lowest bit number winning; anything unreadable counts one loop.
TEST(KAVStatusLoops, FromTheLoopStatusBytes)
{
    struct TCase
    {
        int Version;
        const char *B8;
        const char *B16;
        int Loops;
    } cases[] = {
        {17, "8", "16", 2}, {17, "0", "16", 1}, {17, "", "", 1},   {18, "8", "0", 1},
        {18, "", "64", 2},  {18, "", "32", 3},  {18, "", "16", 4}, {18, "", "80", 4},
        {18, "", "96", 3},  {23, "", "x", 1},   {18, "", "", 1},   {18, "", "4", 1},
    };
    for (const TCase &c : cases) {
        TFakePanelStatus status;
        if (*c.B8)
            status.Attributes[QStringLiteral("B8")] = QString::fromLatin1(c.B8);
        if (*c.B16)
            status.Attributes[QStringLiteral("B16")] = QString::fromLatin1(c.B16);
        EXPECT_EQ(LoopsFromLoopStatus(c.Version, &status), c.Loops) << c.Version << " " << c.B8 << " " << c.B16;
    }
    EXPECT_EQ(LoopsFromLoopStatus(22, nullptr), 1);
}

// With ptStatusOnly a status read is one request; its record goes to the diagnostics as kind 1.
TEST_F(KAVStatusChainTest, StatusOnlyIsOneRequest)
{
    ConnectScripted();
    fSession->PanelStatus_Upload([this] { ++Ready; });
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(RequestText(), "129:");
    EXPECT_EQ(fDiagnosticsSink.Kinds, QList<int>({1}));
    EXPECT_EQ(Lines.join(QLatin1Char('|')).toStdString(),
              "Reading Panel Status for Lobby|Reading Panel Status for Lobby Done");
    EXPECT_FALSE(Pending());
}

// With ptAll on a two-loop panel of version 18: status, the loop progress of loops 1 and 2, and
// the analog status.
TEST_F(KAVStatusChainTest, StatusAllReadsLoopProgressAndAnalogStatus)
{
    ConnectScripted(18);
    PanelStatus.Attributes[QStringLiteral("B16")] = QStringLiteral("64");
    Sim().SetReply(152, QByteArray(8, '\x01'));
    Sim().SetReply(147, QByteArray(30, '\x02'));
    fSession->SetPanelStatus_UploadType(ptAll);
    fSession->PanelStatus_Upload([this] { ++Ready; });
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(RequestText(), "129: 152:01 152:02 147:");
    EXPECT_EQ(fDiagnosticsSink.Kinds, QList<int>({1, 0, 0, 4}));
    EXPECT_EQ(Ready, 1);
    for (const char *line : {"Reading Loop Progress for  Loop 1", "Reading Loop Progress for  Loop 2 Done",
                             "Reading Analog Status for Lobby", "Reading Analog Status for Lobby Done"})
        EXPECT_TRUE(Lines.contains(QString::fromLatin1(line))) << line;
    EXPECT_FALSE(Pending());
}

// While the diagnostics window is open the status reads fetch everything at twice the panel's
// interval; closing it goes back to the status alone at the interval itself and drops a pending
// reply.
TEST_F(KAVStatusChainTest, DiagnosticsWindowDoublesTheStatusInterval)
{
    ConnectScripted();
    EXPECT_EQ(fSession->PanelStatusTimer().Interval(), 6000); // TCP/IP refresh rate 6 s
    DiagnosticsWindowOpened(*fSession, 6000);
    EXPECT_EQ(fSession->PanelStatusTimer().Interval(), 12000);
    EXPECT_EQ(fSession->PanelStatus_UploadType(), ptAll);
    CurrentKAVLink->OnDataReady = [](const QByteArray &) {};
    DiagnosticsWindowClosed(*fSession, 6000);
    EXPECT_EQ(fSession->PanelStatusTimer().Interval(), 6000);
    EXPECT_EQ(fSession->PanelStatus_UploadType(), ptStatusOnly);
    EXPECT_FALSE(Pending());
}

// A four-loop diagnostics read: the panel block, four mapping-error requests (an empty reply is not
// handed on), sixteen message-counter requests a loop at positions 0 to 60, then per loop the
// valid device list and every device configured or installed.
TEST_F(KAVStatusChainTest, DiagnosticsOfAFourLoopPanel)
{
    MakeChains(4);
    ConnectScripted();
    ScriptDevices();
    Script(154, {QByteArray(12, '\x22'), QByteArray(), QByteArray(12, '\x22')});
    fSession->PanelDiagnostic_Upload([this] { ++Ready; });
    ASSERT_TRUE(WaitReady());

    QStringList expected = {QStringLiteral("132:00000000")};
    for (int l = 1; l <= 4; ++l)
        expected << QStringLiteral("154:0%1").arg(l);
    for (int l = 1; l <= 4; ++l)
        for (int p = 0; p <= 60; p += 4)
            expected << QStringLiteral("155:0%1%2").arg(l).arg(p, 2, 16, QLatin1Char('0'));
    expected << WalkRequests(4);
    EXPECT_EQ(RequestText(), expected.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(fDiagnosticsSink.Kinds.count(2), 3);
    EXPECT_EQ(fDiagnosticsSink.Kinds.count(5), 64);
    EXPECT_EQ(fSession->Device_List_Process_Type(), dtDiagnostics);
    for (const char *line :
         {"Reading Mapping Errors for  Loop 4", "Reading Mapping Errors Done",
          "Reading Message Counters for  Loop 1 Device 1-4", "Reading Message Counters for  Loop 4 Device 61-64",
          "Reading Message Counters Done", "Reading Actual Devices...",
          "Getting Actual Device Loop 1 Device Index 1", "Getting Actual Device Loop 1 Device Index 2 of 2",
          "Getting Valid Device List for Loop 2", "No more loops", "Reading Actual Devices Done"})
        EXPECT_TRUE(Lines.contains(QString::fromLatin1(line))) << line;
    EXPECT_EQ(fLog.Texts().last().toStdString(), kDiagnosticsUploadCompleteInfo);
    EXPECT_FALSE(Pending());
    EXPECT_EQ(fSession->SMConnectionStatus(), ctConnected);
}

// Started while disconnected, the diagnostics read fires its Ready event at once at its end and
// posts WM_KAV_DISCONNECT; a loop without any device asks for no installed device.
TEST_F(KAVStatusChainTest, DiagnosticsStartedDisconnectedPostsTheDisconnect)
{
    StartScripted();
    ScriptDevices(QByteArray(84, '\0'));
    fPrompt.Answers = {TPromptAnswer::paYes};
    TConnectionStatusType atReady = ctDisconnected;
    fSession->PanelDiagnostic_Upload([&] {
        ++Ready;
        atReady = fSession->SMConnectionStatus();
    });
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(atReady, ctConnected);
    EXPECT_TRUE(fHost.Calls.contains(QStringLiteral("post:1036")));
    EXPECT_TRUE(Lines.contains(QStringLiteral("no more loops left")));
    ASSERT_TRUE(WaitState(ctDisconnected));
    EXPECT_EQ(RequestsOf(151), 0);
    EXPECT_EQ(RequestsOf(156), 1);
}

// A mapping read while the last status says the panel maps its loops: one status request, the
// edition's message as a pop-up, the session error, no Ready, and no reply awaited any more. The read
// ends there, told once as never started: the session's later end tells no mapping read.
TEST_F(KAVStatusChainTest, MappingInProgressRefusesTheMappingRead)
{
    std::vector<TOperationEnd> told;
    fSession->Turns().OnOperationUnfinished = [&told](TKAVOperation aOp, TOperationEnd aEnd) {
        if (aOp == TKAVOperation::opMappingUpload)
            told.push_back(aEnd);
    };
    struct TCase
    {
        TChannel Edition;
        const char *Text;
    } cases[] = {{KAV_QYX, kNewDeviceDiscoveryRefusal},
                 {KAV_WRT, kNewDeviceDiscoveryRefusal},
                 {KAV_NRV, kMappingRefusal},
                 {KAV_DRL, kMappingRefusal}};
    ConnectScripted();
    PanelStatus.Mapping = true;
    for (const TCase &c : cases) {
        Channel = c.Edition;
        Lines.clear();
        const int before = Sim().RequestCount();
        fSession->Mapping_Upload([this] { ++Ready; });
        ASSERT_TRUE(WaitFor([&] { return fSession->SessionError(); }));
        EXPECT_TRUE(Lines.contains(QLatin1Char('!') + QString::fromLatin1(c.Text))) << c.Edition;
        EXPECT_EQ(Sim().Requests().mid(before).size(), 1);
        EXPECT_FALSE(Pending());
        EXPECT_EQ(Ready, 0);
        EXPECT_FALSE(fSession->UnfinishedOperation().has_value());
        EXPECT_EQ(told, std::vector<TOperationEnd>{TOperationEnd::oeNotStarted});
        told.clear();
    }
    // Nothing waits: the next operation starts at once.
    PanelStatus.Mapping = false;
    fSession->PanelStatus_Upload([this] { ++Ready; });
    EXPECT_FALSE(Lines.contains(QString::fromLatin1(kWaitingForProcessInfo)));
    EXPECT_TRUE(WaitReady());
    // The technician disconnects, as the main window does.
    fSession->StopByUser();
    bool ended = false;
    fSession->DisconnectFromPanel([this, &ended] {
        fSession->OnCUDisconnectFromPanelReady();
        ended = true;
    });
    ASSERT_TRUE(WaitFor([&] { return ended; }));
    EXPECT_TRUE(fLog.Texts().filter(QStringLiteral("Mapping read")).isEmpty())
        << fLog.Texts().join('|').toStdString();
    EXPECT_TRUE(told.empty());
}

// A mapping read of a two-loop panel, started connected: status, the panel block, then the device
// walk; "Mapping Upload Complete", the Ready event, and the session stays open.
TEST_F(KAVStatusChainTest, MappingReadWalksTheLoops)
{
    MakeChains(2);
    ConnectScripted();
    ScriptDevices();
    fSession->Mapping_Upload([this] { ++Ready; });
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(RequestText(),
              (QStringList{QStringLiteral("129:"), QStringLiteral("132:00000000")} + WalkRequests(2))
                  .join(QLatin1Char(' '))
                  .toStdString());
    EXPECT_EQ(fSession->Device_List_Process_Type(), dtMapping);
    EXPECT_TRUE(Lines.contains(QString::fromLatin1(kMappingUploadCompleteInfo)));
    EXPECT_TRUE(Lines.contains(QString::fromLatin1(kPanelConfigurationRetrievedInfo)));
    EXPECT_FALSE(fSession->SessionError());
    EXPECT_FALSE(Pending());
    EXPECT_EQ(fSession->SMConnectionStatus(), ctConnected);
}

// Started while disconnected, the mapping read disconnects first; its Ready event follows
// "Disconnected...".
TEST_F(KAVStatusChainTest, MappingStartedDisconnectedDisconnectsBeforeReady)
{
    StartScripted();
    ScriptDevices(QByteArray(84, '\0'));
    fPrompt.Answers = {TPromptAnswer::paYes};
    TConnectionStatusType atReady = ctConnected;
    QString lastLine;
    fSession->Mapping_Upload([&] {
        ++Ready;
        atReady = fSession->SMConnectionStatus();
        lastLine = Lines.last();
    });
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(atReady, ctDisconnected);
    EXPECT_EQ(lastLine.toStdString(), kDisconnectedInfo);
    EXPECT_TRUE(fHost.Calls.contains(QStringLiteral("host:DisconnectFromPanel")));
}

} // namespace
