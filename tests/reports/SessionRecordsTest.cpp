// The session's chains against the simulated panel over a loopback socket, with the program's
// diagnostics dispatcher and report data objects: the four report files hold what the panel holds,
// and a record the decoder refuses ends the operation at once, with the decoder's reason.
#include "ReportRecords.h"

#include "comm/KAVSessionTexts.h"
#include "comm/KAVStatusChainFixture.h"
#include "diagnostics/uDiagnostics_SystemStatus.h"
#include "reports/DiagnosticsDispatch.h"
#include "reports/ReportDataObjects.h"
#include "reports/uReports_History.h"
#include "reports/uReports_Sensitivity.h"
#include "reports/uReports_Status.h"

#include <QRegularExpression>

namespace {

using namespace qelttest;

class ReportChainsEnd : public StatusChainFixture
{
protected:
    void SetUp() override
    {
        StatusChainFixture::SetUp();
        MakeChains(2);
        TKAVReportChainEnvironment &env = fReports->Environment();
        env.Diagnostics = &fDispatcher;
        env.History = &HistoryReportData();
        env.WalkTest = &WalkTestReportData();
        env.DeviceStatus = &DeviceStatusReportData();
        env.Sensitivity = &SensitivityReportData();
        HistoryReportData().SetFilename(File("P1.HST"));
        WalkTestReportData().SetFilename(File("P1.WAT"));
        DeviceStatusReportData().SetFilename(File("P1.ADS"));
        SensitivityReportData().SetFilename(File("P1.SEN"));
    }
    void TearDown() override
    {
        StatusChainFixture::TearDown();
        ReleaseReportData();
    }
    QString File(const char *aName) const { return fDir.filePath(QString::fromLatin1(aName)); }
    void Run(const std::function<void()> &aStart)
    {
        Ready = 0;
        aStart();
        ASSERT_TRUE(WaitFor([&] { return Ready > 0; }));
    }

    TDiagnosticsDispatcher fDispatcher;
};

TEST_F(ReportChainsEnd, TheFourFilesHoldThePanelsRecords)
{
    ConnectScripted();
    QList<QByteArray> history, walkTest;
    for (int e = 0; e < 7; ++e) {
        TEvent event;
        event.Number = quint16(e);
        event.Loop = 1;
        event.Address = quint16(e);
        event.Troubles = e == 6 ? (1u << 24 | 1u << 27) : 0;
        history << EventRecord(event);
        if (e < 2)
            walkTest << EventRecord(event);
    }
    Sim().SetHistory(history);
    Sim().SetWalkTest(walkTest);
    Sim().SetDeviceStatus(1, 0, DeviceStatusRecord(1, 0, 1u << 30 | 1u << 27));
    Sim().SetDeviceStatus(1, 4, DeviceStatusRecord(1, 4, 1u << 22));
    Sim().SetDeviceStatus(2, 1, DeviceStatusRecord(2, 1, 1u << 31));
    for (quint16 d = 0; d < 5; ++d)
        Sim().SetSensitivity(1, d, SensitivityRecord(1, d, 3, 2100, 1));
    Sim().SetSensitivity(2, 0, SensitivityRecord(2, 0, 9));

    Run([&] { fSession->History_Report_Request([this] { ++Ready; }); });
    Run([&] { fSession->WalkTest_Report_Request([this] { ++Ready; }); });
    Run([&] { fSession->DeviceStatus_Report_Request([this] { ++Ready; }, 0); });
    Run([&] { fSession->DeviceSensitivity_Report_Request([this] { ++Ready; }, 0); });

    const IXMLHistoryType hst = LoadReportHistory(File("P1.HST"));
    ASSERT_EQ(hst->Count(), 8); // seven events, the last with two troubles
    EXPECT_EQ(hst->Record(0)->Get_Address(), 1);
    EXPECT_EQ(hst->Record(6)->Get_Status(), "Active Ground Fault");
    EXPECT_EQ(hst->Record(7)->Get_Status(), "Active Open");
    EXPECT_EQ(LoadReportHistory(File("P1.WAT"))->Count(), 2);

    const IXMLStatusType ads = LoadReportStatus(File("P1.ADS"));
    ASSERT_EQ(ads->Count(), 3);
    EXPECT_EQ(ads->Record(0)->Get_State(), "Alarm");
    EXPECT_EQ(ads->Record(1)->Get_State(), "Trouble");
    EXPECT_EQ(ads->Record(2)->Get_State(), "Supervisory");
    EXPECT_EQ(ads->Record(2)->Get_Address(), 5);

    const IXMLSensitivityType sen = LoadReportSensitivity(File("P1.SEN"));
    ASSERT_EQ(sen->Count(), 6);
    EXPECT_EQ(sen->Record(4)->Get_COLifeTime(), ">2");
    EXPECT_EQ(sen->Record(5)->Get_Sensitivity(), "Invalid 9");
    EXPECT_EQ(sen->Record(5)->Get_Loop(), 2);

    // A second history upload replaces the file.
    Run([&] { fSession->History_Report_Request([this] { ++Ready; }); });
    EXPECT_EQ(LoadReportHistory(File("P1.HST"))->Count(), 8);
}

// A decoder's refusal: "(ERROR) " and its reason in the log, a general error, no further request,
// no Ready, and the session ended.
class DecoderRefusals : public ReportChainsEnd
{
protected:
    void ExpectEndedWith(const char *aReason, int aRequests)
    {
        const QString line = QStringLiteral("(ERROR) ") + QString::fromLatin1(aReason);
        ASSERT_TRUE(WaitFor([&] { return fLog.Contains(line); })) << fLog.Texts().join("\n").toStdString();
        ASSERT_TRUE(WaitState(ctDisconnected)) << Lines.join("\n").toStdString();
        EXPECT_TRUE(Lines.contains(QStringLiteral("!Communication Error"))) << Lines.join("\n").toStdString();
        EXPECT_EQ(Ready, 0);
        // No request after the refused reply's (the session's terminate aside, whose timing varies).
        const QStringList all = Requests();
        EXPECT_EQ(all.size() - all.filter(QRegularExpression("^133:")).size(), aRequests) << RequestText();
    }
};

TEST_F(DecoderRefusals, ReportChainEndsAtTheFirstRefusedReply)
{
    // A report object without a file cannot take records.
    ReleaseReportData();
    fReports->Environment().History = &HistoryReportData();
    ConnectScripted();
    QList<QByteArray> events;
    for (int e = 0; e < 7; ++e) {
        TEvent event;
        event.Number = quint16(e);
        events << EventRecord(event);
    }
    Sim().SetHistory(events);
    fSession->History_Report_Request([this] { ++Ready; });
    ExpectEndedWith("TReports_History: no document is bound", 1);
    EXPECT_EQ(Sim().Requests()[fFirstRequest][3], char(130));
}

TEST_F(DecoderRefusals, StatusChainEndsAtTheFirstRefusedReply)
{
    // The program's panel-status decoder without its single instance.
    TKAVStatusChainEnvironment env;
    env.StatusLog = &fLog;
    env.Diagnostics = &fDispatcher;
    env.PanelStatus = &PanelStatus;
    env.Helpers = fHelpers.get();
    env.Channel = [] { return KAV_QYX; };
    fStatus.reset(); // the chain going unregisters its steps: first the old, then the new one
    fStatus = std::make_unique<TKAVStatusChain>(*fSession, env);
    ConnectScripted();
    fSession->SetPanelStatus_UploadType(ptAll);
    fSession->PanelStatus_Upload([this] { ++Ready; });
    ExpectEndedWith("Call TPanelStatus.Create() to instantiate object", 1);
}

TEST_F(DecoderRefusals, ConnectionEndsWhenTheStatusRecordIsRefused)
{
    // The session's own dispatcher is the program's, and no panel-status object exists.
    fHost.Session = nullptr;
    fReports.reset();
    fStatus.reset();
    fHelpers.reset();
    fSession.reset();
    TKAVSessionEnvironment env;
    env.Host = &fHost;
    env.StatusLog = &fLog;
    env.ComPorts = fComPorts.get();
    env.Prompt = &fPrompt;
    env.Diagnostics = &fDispatcher;
    env.Settings = fSettings.get();
    env.TraceFolder = fDir.path();
    env.Channel = [] { return KAV_QYX; };
    env.LinkTimings = TestTimings();
    env.Timers = fClock.Timers();
    fSession = std::make_unique<TKAVSessionManager>(env);
    fHost.Session = fSession.get();
    MakeChains(2);
    StartScripted();
    fFirstRequest = 0;
    Connect();
    ExpectEndedWith("Call TPanelStatus.Create() to instantiate object", 2); // initiate, status
    EXPECT_NE(fSession->SMConnectionStatus(), ctConnected);
}

} // namespace
