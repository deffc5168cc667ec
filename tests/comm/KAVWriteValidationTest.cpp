// The start step of the write over a real session: a real panel object connected to the simulated
// panel over a loopback socket. A passing check gives the status window its lines back and starts
// the block sequence; a failing one lists numbered errors, ends the session and sends nothing; a
// check that cannot be completed fails the same way.
#include "KAVSessionFixture.h"
#include "KAVWriteValidationFixture.h"

#include "comm/KAVPanelCodes.h"
#include "comm/KAVWriteValidation.h"
#include "comm/KAVWriteValidationTexts.h"

#include <string>
#include <vector>

namespace {

using namespace writechecktest;

// The information lines from the validation's first line on.
QStringList FromCheck(const QStringList &Lines)
{
    const qsizetype first = Lines.indexOf(T(kConnectionCompleteInfo));
    return first < 0 ? QStringList() : Lines.mid(first);
}

class KAVWriteValidationTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        Panels = std::make_unique<TValidationPanels>(fPrompt);
        Panel = Panels->New(QYXF);
        // A configuration every rule of every version passes.
        Panel->GetPropCMSPath()->SetCMS_Path(cpTelcoandIP);
        Panel->GetPropPanel()->SetBaud(br115200);
        Panel->GetPropPanel()->SetIPMode(mStatic);
        for (int n = 1; n <= Panel->NumOfIPAccount(); ++n) {
            Panel->GetPropKAVIPDialers(n)->SetIP_Receiver(rtVorndal);
            Panel->GetPropKAVIPAccounts(n)->SetTCP_IP_Port(3060 + n);
        }
        MakeValidation();
    }
    void TearDown() override
    {
        Validation.reset();
        SessionFixture::TearDown();
        Panel.reset();
        Panels.reset();
    }

    void MakeValidation()
    {
        TKAVWriteValidationEnvironment env;
        env.Host = &fHost;
        env.StatusLog = &fLog;
        env.StartWrite = [this] {
            ++Writes;
            LogAtWrite = fLog.Texts();
            CaptionAtWrite = fLog.Caption();
        };
        env.Channel = [this] { return Panels->Edition(); };
        Validation = std::make_unique<TKAVWriteValidation>(*fSession, env);
    }

    // Connects the real panel to the simulated one, which reports database version Version.
    void ConnectPanel(uint8_t Version = 22)
    {
        sim::TPanelConfig config;
        config.TypeCode = ExpectedPanelTypeCode(QYXF);
        config.DBVersion = {0, 0, uint8_t(Version / 10), uint8_t(Version % 10)};
        StartServer(sim::TTransport::Tcp, config);
        Panel->GetPropPanel()->SetConnection_Type(ctTcpIp);
        TPropTCPIP *link = Panel->GetPropTCPIP();
        link->SetIP1(127);
        link->SetIP2(0);
        link->SetIP3(0);
        link->SetIP4(1);
        link->SetTCP_IP_Port(fServer->TcpPort());
        link->SetRefresh_Rate(0); // no status reads in between
        fSession->ConnectToPanel(&fHost.Mapping, &fHost.Actual, &fHost.Diagnostic, Panel.get(), fHost.DisplayInfo,
                                 [this] { ++Ready; });
        ASSERT_TRUE(WaitState(ctConnected));
        Lines.clear();
        fHost.Calls.clear();
    }

    void Download()
    {
        fSession->Configuration_Download([this] { ++WriteReady; });
    }

    // The failure path: the closing line, the count, the session ended through the connect button,
    // the items enabled, nothing written and no Ready event.
    void ExpectFailedCheck(int Errors)
    {
        EXPECT_EQ(Writes, 0);
        EXPECT_FALSE(Validation->LastCheckPassed());
        EXPECT_EQ(Validation->LastErrorCount(), Errors);
        EXPECT_EQ(fLog.Caption(), T(kConfigurationErrorsCaption));
        EXPECT_TRUE(fLog.ErrorLabelsVisible());
        EXPECT_EQ(fLog.ErrorCountText(), QString::number(Errors));
        ASSERT_FALSE(fLog.Lines().isEmpty());
        EXPECT_EQ(fLog.Lines().last().Text, T(kValidationCompletedInfo));
        EXPECT_EQ(fLog.MultiButton(), TMultiButton::mbClose);
        EXPECT_TRUE(fLog.BlockMsg());
        const qsizetype toggle = fHost.Calls.indexOf(QStringLiteral("host:Connect_Disconnect"));
        EXPECT_GE(toggle, 0);
        EXPECT_GT(fHost.Calls.indexOf(QStringLiteral("host:EnableDisableItems:1")), toggle);
        EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
        EXPECT_TRUE(WaitLine(QStringLiteral("Disconnected...")));
        // The disconnect's lines stayed out of the list of errors.
        EXPECT_FALSE(fLog.Contains(QStringLiteral("Disconnected...")));
        EXPECT_EQ(WriteReady, 0);
        // The stored Ready event is gone: a later disconnect's final step cannot report a write.
        EXPECT_FALSE(fSession->OnConfiguration_DownloadReady());
        fSession->OnCDDisconnectFromPanelReady();
        EXPECT_EQ(WriteReady, 0);
        EXPECT_FALSE(Commands().contains(131)) << "a block was sent";
        EXPECT_EQ(Commands().last(), 133);
    }

    std::unique_ptr<TValidationPanels> Panels;
    std::unique_ptr<TKAVPanel> Panel;
    std::unique_ptr<TKAVWriteValidation> Validation;
    int Writes = 0;
    int WriteReady = 0;
    QStringList LogAtWrite;
    QString CaptionAtWrite;
};

// Every rule passed: the window shows its caption and its lines from before the check again, the
// device lists are walked for the download, and the block sequence starts.
TEST_F(KAVWriteValidationTest, PassingCheckStartsTheBlockSequence)
{
    ASSERT_NO_FATAL_FAILURE(ConnectPanel());
    Download();
    EXPECT_EQ(Writes, 1);
    EXPECT_TRUE(Validation->LastCheckPassed());
    EXPECT_EQ(L(FromCheck(Lines)), L({T(kConnectionCompleteInfo), T(kValidationProcessingInfo)}));
    EXPECT_EQ(L(LogAtWrite),
              L({QStringLiteral("Starting Configuration Write To Panel"), T(kConnectionCompleteInfo)}));
    EXPECT_EQ(CaptionAtWrite, QStringLiteral("Communication Status"));
    EXPECT_FALSE(fLog.ErrorLabelsVisible());
    EXPECT_EQ(fSession->Device_List_Process_Type(), dtDownload);
    EXPECT_EQ(fSession->SMConnectionStatus(), ctConnected);
    EXPECT_EQ(WriteReady, 0); // the block sequence fires it at its end
    EXPECT_FALSE(fHost.Calls.contains(QStringLiteral("host:Connect_Disconnect")));

    // Once the object is gone, the write has no start step: nothing is checked and nothing starts.
    Validation.reset();
    Lines.clear();
    Download();
    EXPECT_EQ(Writes, 1);
    EXPECT_FALSE(Lines.contains(T(kConnectionCompleteInfo)));
}

// The version the connected panel reported decides; each failed rule is numbered ("Error :  n",
// two blanks) before its text, and only the check's own lines stand in the window.
TEST_F(KAVWriteValidationTest, FailedCheckListsNumberedErrorsAndWritesNothing)
{
    Panel->GetPropPanel()->SetCloud_Connectivity(Yes);
    Panel->GetPropPanel()->SetBaud(br9600);
    ASSERT_NO_FATAL_FAILURE(ConnectPanel(20));
    ASSERT_EQ(Panel->Database_Version(), QStringLiteral("20"));
    Download();
    EXPECT_EQ(L(FromCheck(Lines)).size(), 7u);
    EXPECT_EQ(L(FromCheck(Lines).mid(0, 6)),
              L({T(kConnectionCompleteInfo), T(kValidationProcessingInfo), QStringLiteral("Error :  1"),
                 T(kBaudRateText), QStringLiteral("Error :  2"), T(kCloudConnectivityText)}));
    EXPECT_EQ(L(fLog.Texts()),
              L({T(kValidationProcessingInfo), QStringLiteral("Error :  1"), T(kBaudRateText),
                 QStringLiteral("Error :  2"), T(kCloudConnectivityText), T(kValidationCompletedInfo)}));
    ExpectFailedCheck(2);
}

// At version 13: the correlation inputs are counted afresh before the rules read them, and two
// latching NACs give three numbered errors while the window keeps their repeated text once.
TEST_F(KAVWriteValidationTest, Version13NumbersEveryReportAndTheWindowKeepsRepeatsOnce)
{
    ASSERT_NO_FATAL_FAILURE(ConnectPanel());
    Panel->SetDatabase_Version(QStringLiteral("13"));
    // A detector feeding correlation 40, whose count still says none.
    TPropDevice *detector = TValidationPanels::Add(*Panel, 1, 9, QYX_VQ22_ALM, dtSmoke);
    ASSERT_NE(detector, nullptr);
    detector->SetCorrelation_IN1(QStringLiteral("8000000000"));
    Panel->GetCorrelation(39)->InputCount = 0;
    Panel->GetPropKAVNACZone(1)->SetNAC_Type(ntContinuous_Non_Silenceable_Latched);
    Panel->GetPropKAVNACZone(3)->SetNAC_Type(ntContinuous_Non_Silenceable_Latched);
    Download();
    const QString latchingNAC = T(kLatchingTypesText).arg(QStringLiteral("NAC"));
    EXPECT_EQ(L(FromCheck(Lines).mid(2, 8)),
              L({QStringLiteral("Error :  1"), T(kTooManyCorrelationGroupsText), QStringLiteral("Error :  2"),
                 T(kNACTypeErrorText), QStringLiteral("Error :  3"), T(kNACTypeErrorText),
                 QStringLiteral("Error :  4"), latchingNAC}));
    EXPECT_EQ(fLog.Texts().count(T(kNACTypeErrorText)), 1);
    EXPECT_TRUE(fLog.Contains(QStringLiteral("Error :  4")));
    ExpectFailedCheck(4);
}

// A check that cannot be completed is a failed, numbered check: nothing is written.
TEST_F(KAVWriteValidationTest, ACheckThatCannotCompleteWritesNothing)
{
    ASSERT_NO_FATAL_FAILURE(ConnectPanel());
    Panel->SetDatabase_Version(QStringLiteral("4.30"));
    Download();
    const QString reason = T(kValidationNotCompletedText).arg(T(kDatabaseVersionNotNumberText).arg("4.30"));
    EXPECT_EQ(L(FromCheck(Lines).mid(2, 2)), L({QStringLiteral("Error :  1"), reason}));
    ExpectFailedCheck(1);
}

// A session panel that is no panel object has no configuration to check.
TEST_F(KAVWriteValidationTest, NoConfigurationToCheckWritesNothing)
{
    StartServer(sim::TTransport::Tcp);
    Connect();
    ASSERT_TRUE(WaitState(ctConnected));
    Lines.clear();
    fHost.Calls.clear();
    Download();
    EXPECT_EQ(L(FromCheck(Lines).mid(1, 2)),
              L({QStringLiteral("Error :  1"), T(kValidationNotCompletedText).arg(T(kNoPanelConfigurationText))}));
    ExpectFailedCheck(1);
}

// The object needs the main window, the status log, the block sequence and the edition.
TEST_F(KAVWriteValidationTest, RequiredPartsOfTheEnvironment)
{
    TKAVWriteValidationEnvironment env;
    env.Host = &fHost;
    env.StatusLog = &fLog;
    env.Channel = [] { return KAV_QYX; };
    EXPECT_THROW(TKAVWriteValidation(*fSession, env), EQeltError);
    env.StartWrite = [] {};
    env.StatusLog = nullptr;
    EXPECT_THROW(TKAVWriteValidation(*fSession, env), EQeltError);
    env.StatusLog = &fLog;
    env.Channel = nullptr;
    EXPECT_THROW(TKAVWriteValidation(*fSession, env), EQeltError);
}

} // namespace
