// The report chains against the simulated panel over a loopback socket: the requests the panel
// leads them to (loops and devices the project's panel lacks included), the records handed to the
// report documents, the documents emptied and saved, the end of the session, the replies that must
// stop a walk, and a document that cannot be saved.
#include "KAVStatusChainFixture.h"

#include "comm/KAVReportChainTexts.h"
#include "comm/KAVSessionTexts.h"

namespace {

// A reply of Size bytes whose header is the 16-bit number Number (and, with Loop >= 0, the loop).
QByteArray Reply(int Size, int Number, int Loop = -1)
{
    QByteArray r(Size, '\x5A');
    r[0] = char(Number >> 8);
    r[1] = char(Number & 0xFF);
    if (Loop >= 0)
        r[2] = char(Loop);
    return r;
}

class KAVReportChainTest : public StatusChainFixture
{
protected:
    [[nodiscard]] bool WaitReady()
    {
        return WaitFor([&] { return Ready > 0; });
    }
    [[nodiscard]] bool WaitError() { return WaitLine(QStringLiteral("!Communication Error")); }
};

// History and walk test read three events a request, from offset 0 on, each next offset the event
// number of the full reply + 3; a shorter reply holds the last events and ends the read.
struct TEventCase
{
    const char *Name;
    TKAVOperation Op;
    uint8_t Command;
    int Kind;
    const char *Title;
    const char *Complete;
};

// A row in words in a failure message.
void PrintTo(const TEventCase &aCase, std::ostream *aOut)
{
    *aOut << aCase.Name << " (command " << int(aCase.Command) << ", \"" << aCase.Title << "\")";
}

class KAVEventReportTest : public KAVReportChainTest, public ::testing::WithParamInterface<TEventCase>
{
protected:
    void Start()
    {
        if (GetParam().Op == TKAVOperation::opHistoryReport)
            fSession->History_Report_Request([this] { ++Ready; });
        else
            fSession->WalkTest_Report_Request([this] { ++Ready; });
    }
    TFakeReportData &Data() { return GetParam().Op == TKAVOperation::opHistoryReport ? History : WalkTest; }
};

TEST_P(KAVEventReportTest, SevenEventsInThreeRequestsSavedOnce)
{
    const TEventCase &c = GetParam();
    ConnectScripted();
    Script(c.Command, {Reply(237, 0), Reply(237, 3), Reply(79, 6)});
    Start();
    ASSERT_TRUE(WaitReady());

    const QString cmd = QString::number(c.Command);
    EXPECT_EQ(RequestText(), QStringLiteral("%1:000003 %1:000303 %1:000603").arg(c.Command).toStdString());
    EXPECT_EQ(fDiagnosticsSink.Kinds, QList<int>({c.Kind, c.Kind, c.Kind}));
    EXPECT_EQ(Data().Clears, 1);
    EXPECT_EQ(Data().Saves, 1);
    qsizetype bytes = 0;
    for (const QByteArray &r : Data().Saved)
        bytes += r.size();
    EXPECT_EQ(bytes, 7 * 79); // seven records of 79 bytes
    const QString title = QString::fromLatin1(c.Title);
    const QStringList expected = {title, title + QStringLiteral(" for  Event 1-3"),
                                  title + QStringLiteral(" for  Event 4-6"), title + QStringLiteral(" Done")};
    QStringList mine;
    for (const QString &l : Lines)
        if (l.startsWith(title))
            mine << l;
    EXPECT_EQ(mine.join(QLatin1Char('|')).toStdString(), expected.join(QLatin1Char('|')).toStdString());
    EXPECT_FALSE(Pending());
    EXPECT_EQ(fLog.Texts().last().toStdString(), c.Complete);
    EXPECT_EQ(fSession->SMConnectionStatus(), ctConnected); // started connected: stays open
}

TEST_P(KAVEventReportTest, AnEmptyFirstReplySavesAnEmptyDocument)
{
    ConnectScripted();
    Script(GetParam().Command, {QByteArray()});
    Start();
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(Requests().size(), 1);
    EXPECT_TRUE(fDiagnosticsSink.Kinds.isEmpty());
    EXPECT_EQ(Data().Saves, 1);
    EXPECT_TRUE(Data().Saved.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Reports, KAVEventReportTest,
    ::testing::Values(TEventCase{"History", TKAVOperation::opHistoryReport, 130, kHistoryRecordKind,
                                 kReadingHistoryReportInfo, kHistoryReportCompleteInfo},
                      TEventCase{"WalkTest", TKAVOperation::opWalkTestReport, 144, kWalkTestRecordKind,
                                 kReadingWalkTestReportInfo, kWalkTestReportCompleteInfo}),
    [](const ::testing::TestParamInfo<TEventCase> &info) { return std::string(info.param.Name); });

// Sensitivity: a full reply (235 bytes) moves on to the device after the one it reports, past
// device 250 to the next loop; a short or empty reply moves on to the next loop; the end comes
// after the expected panel's last loop.
TEST_F(KAVReportChainTest, SensitivityWalksDevicesAndLoops)
{
    MakeChains(2);
    ConnectScripted();
    Script(146, {Reply(235, 249, 1), Reply(235, 250, 1), QByteArray()});
    fSession->DeviceSensitivity_Report_Request([this] { ++Ready; }, 2);
    ASSERT_TRUE(WaitReady());
    // filter, loop, device (16 bits), four devices
    EXPECT_EQ(RequestText(), std::string("146:0201000004 146:020100fa04 146:0202000004"));
    EXPECT_EQ(Sensitivity.Saved.size(), 2);
    EXPECT_TRUE(Lines.contains(QStringLiteral("Reading Device Sensitivity Report for  Loop 1 Device 1-4")));
    EXPECT_TRUE(Lines.contains(QStringLiteral("Reading Device Sensitivity Report for  Loop 1 Device 251-254")));
}

TEST_F(KAVReportChainTest, SensitivityShortRepliesEndEachLoop)
{
    MakeChains(2);
    ConnectScripted();
    Script(146, {Reply(100, 0, 1), Reply(40, 3, 2)});
    fSession->DeviceSensitivity_Report_Request([this] { ++Ready; }, 0);
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(RequestText(), std::string("146:0001000004 146:0002000004"));
    EXPECT_EQ(Sensitivity.Saved.size(), 2); // short replies are still decoded
}

// Against what the simulated panel holds: seven history events of 79 bytes, and the sensitivity
// of six devices on loop 1 and three on loop 2 (58 bytes each, four a reply).
TEST_F(KAVReportChainTest, ReportsOfThePanelsContent)
{
    MakeChains(2);
    ConnectScripted();
    QList<QByteArray> events;
    for (int e = 0; e < 7; ++e)
        events << Reply(79, e);
    Sim().SetHistory(events);
    fSession->History_Report_Request([this] { ++Ready; });
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(RequestText(), "130:000003 130:000303 130:000603");
    EXPECT_EQ(History.Saved.size(), 3);
    EXPECT_EQ(History.Saved.last().size(), 79);

    for (int d = 0; d < 6; ++d)
        Sim().SetSensitivity(1, uint16_t(d), QByteArray(58, char(d)));
    for (int d = 0; d < 3; ++d)
        Sim().SetSensitivity(2, uint16_t(d), QByteArray(58, char(d)));
    fFirstRequest = Sim().RequestCount();
    Ready = 0;
    fSession->DeviceSensitivity_Report_Request([this] { ++Ready; }, 1);
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(RequestText(), "146:0101000004 146:0101000404 146:0102000004");
    ASSERT_EQ(Sensitivity.Saved.size(), 3);
    EXPECT_EQ(Sensitivity.Saved[0].size(), 235);
}

// The device status walk goes on while the panel answers anything but an empty reply, whatever its
// length: the next request is the reported loop, the reported device + 1.
TEST_F(KAVReportChainTest, DeviceStatusFollowsThePanelUntilAnEmptyReply)
{
    MakeChains(2);
    ConnectScripted();
    Script(145, {Reply(10, 3, 1), Reply(300, 7, 1), Reply(3, 0, 2), QByteArray()});
    fSession->DeviceStatus_Report_Request([this] { ++Ready; }, 5);
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(RequestText(), std::string("145:0500000004 145:0501000404 145:0501000804 145:0502000104"));
    EXPECT_EQ(fDiagnosticsSink.Kinds, QList<int>({10, 10, 10}));
    EXPECT_EQ(DeviceStatus.Saved.size(), 3);
    EXPECT_TRUE(Lines.contains(QStringLiteral("Reading Device Status Report for  Loop 0 Device 1-4")));
    EXPECT_TRUE(Lines.contains(QStringLiteral("Reading Device Status Report for  Loop 1 Device 5-8")));
    EXPECT_EQ(fLog.Texts().last().toStdString(), kDeviceStatusReportCompleteInfo);
}

// The panel leads the device-status walk beyond what the project's panel has: a loop the project
// lacks and a device past any loop's list are read and handed on as the panel gives them.
TEST_F(KAVReportChainTest, DeviceStatusFollowsThePanelBeyondTheProjectsPanel)
{
    MakeChains(1);
    ConnectScripted();
    Script(145, {Reply(3, 2, 1), Reply(3, 0, 2), Reply(3, 400, 3), QByteArray()});
    fSession->DeviceStatus_Report_Request([this] { ++Ready; }, 3);
    ASSERT_TRUE(WaitFor([&] { return Ready > 0 || fSession->SessionError(); }));
    ASSERT_EQ(Ready, 1) << Lines.join('|').toStdString();
    EXPECT_EQ(RequestText(), std::string("145:0300000004 145:0301000304 145:0302000104 145:0303019104"));
    EXPECT_EQ(DeviceStatus.Saved.size(), 3);
    EXPECT_TRUE(Lines.contains(QStringLiteral("Reading Device Status Report for  Loop 2 Device 2-5")));
    EXPECT_TRUE(Lines.filter(QStringLiteral("beyond")).isEmpty()) << Lines.join('|').toStdString();
    EXPECT_FALSE(fSession->SessionError());
    EXPECT_EQ(fLog.Texts().last().toStdString(), kDeviceStatusReportCompleteInfo);
}

// A reply that would not move the walk beyond its request stops the report as a general error:
// nothing saved, no Ready, the session ended.
struct TRefusalCase
{
    const char *Name;
    TKAVOperation Op;
    uint8_t Command;
    QList<QByteArray> Replies;
    int Requests; // requests sent before the refusal
};

// A row in words in a failure message.
void PrintTo(const TRefusalCase &aCase, std::ostream *aOut)
{
    *aOut << aCase.Name << " (command " << int(aCase.Command) << ", refused after " << aCase.Requests
          << " requests)";
}

class KAVReportRefusalTest : public KAVReportChainTest, public ::testing::WithParamInterface<TRefusalCase>
{};

TEST_P(KAVReportRefusalTest, StopsAsAGeneralError)
{
    const TRefusalCase &c = GetParam();
    MakeChains(2);
    ConnectScripted();
    Script(c.Command, c.Replies);
    switch (c.Op) {
    case TKAVOperation::opHistoryReport: fSession->History_Report_Request([this] { ++Ready; }); break;
    case TKAVOperation::opWalkTestReport: fSession->WalkTest_Report_Request([this] { ++Ready; }); break;
    case TKAVOperation::opDeviceStatusReport: fSession->DeviceStatus_Report_Request([this] { ++Ready; }, 0); break;
    default: fSession->DeviceSensitivity_Report_Request([this] { ++Ready; }, 0); break;
    }
    ASSERT_TRUE(WaitError());
    EXPECT_TRUE(fSession->SessionError());
    EXPECT_TRUE(fHost.Calls.contains(QStringLiteral("post:1036")));
    ASSERT_TRUE(WaitFor([&] { return RequestsOf(133) == 1; })); // the session ends
    EXPECT_EQ(Requests().size(), c.Requests + 1);
    EXPECT_EQ(Ready, 0);
    EXPECT_EQ(History.Saves + WalkTest.Saves + DeviceStatus.Saves + Sensitivity.Saves, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Walks, KAVReportRefusalTest,
    ::testing::Values(
        TRefusalCase{
            "HistoryRepeatsItself", TKAVOperation::opHistoryReport, 130, {Reply(237, 0), Reply(237, 0)}, 2},
        TRefusalCase{"HistoryGoesBack", TKAVOperation::opHistoryReport, 130, {Reply(237, 9), Reply(237, 5)}, 2},
        TRefusalCase{"WalkTestOffsetOverflows", TKAVOperation::opWalkTestReport, 144, {Reply(237, 65533)}, 1},
        TRefusalCase{"DeviceStatusStandsStill",
                     TKAVOperation::opDeviceStatusReport,
                     145,
                     {Reply(3, 4, 1), Reply(3, 3, 1)},
                     2},
        // Past the last device a request can name: the walk cannot go on without going back.
        TRefusalCase{
            "DeviceStatusDeviceOverflows", TKAVOperation::opDeviceStatusReport, 145, {Reply(3, 65535, 1)}, 1},
        TRefusalCase{"DeviceStatusHeaderCut", TKAVOperation::opDeviceStatusReport, 145, {QByteArray(2, '\0')}, 1},
        TRefusalCase{"SensitivityLoopZero", TKAVOperation::opDeviceSensitivityReport, 146, {Reply(235, 0, 0)}, 1},
        TRefusalCase{"SensitivityGoesBackALoop",
                     TKAVOperation::opDeviceSensitivityReport,
                     146,
                     {QByteArray(), Reply(235, 4, 1)},
                     2}),
    [](const ::testing::TestParamInfo<TRefusalCase> &info) { return std::string(info.param.Name); });

// Started while disconnected, a report connects, and disconnects before its Ready event fires.
TEST_F(KAVReportChainTest, StartedDisconnectedItDisconnectsBeforeReady)
{
    StartScripted();
    Script(130, {Reply(10, 0)});
    fPrompt.Answers = {TPromptAnswer::paYes};
    TConnectionStatusType atReady = ctConnected;
    fSession->History_Report_Request([&] {
        ++Ready;
        atReady = fSession->SMConnectionStatus();
    });
    ASSERT_TRUE(WaitReady());
    EXPECT_EQ(atReady, ctDisconnected);
    EXPECT_TRUE(fHost.Calls.contains(QStringLiteral("host:DisconnectFromPanel")));
    EXPECT_EQ(History.Saves, 1);
    EXPECT_EQ(fLog.Texts().last().toStdString(), kHistoryReportCompleteInfo);
}

// A document that cannot be written is no success: the reason is shown, the session error set, and
// the read ends failed, saying that the file was left as it was; no Ready (no report is shown), and
// the session it found open stays open.
TEST_F(KAVReportChainTest, AFailedSaveEndsTheReadFailed)
{
    ConnectScripted();
    Script(130, {Reply(79, 0)});
    History.FailSave = true;
    fSession->History_Report_Request([this] { ++Ready; });
    ASSERT_TRUE(WaitFor([&] { return fLog.MultiButton() == TMultiButton::mbClose; }))
        << Lines.join('|').toStdString();
    DrainEvents();
    EXPECT_EQ(Ready, 0);
    EXPECT_EQ(History.Saves, 1);
    EXPECT_TRUE(fSession->SessionError());
    EXPECT_TRUE(Lines.contains(QStringLiteral("!Report data not saved: disk full")));
    const QStringList log = fLog.Texts();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log.mid(log.size() - 2),
              (QStringList{QString::fromLatin1(kHistoryFailedLine), QString::fromLatin1(kReportFileKeptText)}))
        << log.join('|').toStdString();
    EXPECT_FALSE(log.contains(QString::fromLatin1(kHistoryReportCompleteInfo)));
    EXPECT_FALSE(log.contains(QString::fromLatin1(kReadingHistoryReportInfo) + QStringLiteral(" Done")));
    EXPECT_FALSE(Pending());
    EXPECT_EQ(fSession->SMConnectionStatus(), ctConnected);
}

} // namespace
