// The addressable link's reply time-out keeps its length in the program, to the millisecond: a
// panel on a serial line whose reply to the session's first request is lost is asked again exactly
// the system's reply time-out for the line's rate after that request reached it. On the clock the
// program's links run on, with the system's own time-outs (run ahead: what falls due next runs once
// all has settled, with no real wait); the panel's line tells when each request came. A time-out
// halved, doubled or a tenth long is seen. (The conventional link's: ConvPanelsProgramTest's
// AWriteWaitsOutTheReplyTimeOutBeforeSendingAgain.)
#include "ProgramFixture.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/KAVPanelCodes.h"
#include "comm/uKAVSessionManager.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"
#include "sim/SimPanel.h"
#include "support/TimedFarEnd.h"

#include <QSettings>

#include <memory>
#include <ostream>

namespace qeltprogram {
namespace {

struct TRateRow
{
    TBaudRate Baud;
    int TimeOut; // the system's reply time-out at that rate, ms
};

void PrintTo(const TRateRow &aRow, std::ostream *aOut)
{
    *aOut << EnumName(aRow.Baud).toStdString() << ", " << aRow.TimeOut << " ms";
}

class ReplyTimeOutProgramTest : public ProgramTest, public ::testing::WithParamInterface<TRateRow>
{
protected:
    static constexpr int kCom = 3;

    // A simulated QYXF at database version 22 on a pseudo-terminal, as "COM3" to the program, the
    // reply to its first request lost.
    void SetUp() override
    {
        ProgramTest::SetUp();
        sim::TPanelConfig config;
        config.TypeCode = ExpectedPanelTypeCode(QYXF);
        fPanel = std::make_shared<sim::TPanel>(config, sim::TWire::Framed);
        fPanel->SetDatabaseVersion(22);
        fPanel->AddFault({sim::TFaultKind::Silence, 0, 1});
        fLine = std::make_shared<TTimedFarEnd>(
            fPanel, [p = fPanel.get()] { return p->RequestCount(); }, Clock());
        fServer = std::make_unique<sim::TPanelServer>(fLine, sim::TTransport::Pty);
        QString error;
        ASSERT_TRUE(fServer->Start(error)) << error.toStdString();
        QSettings(SettingsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("ComPorts/COM%1").arg(kCom), fServer->DevicePath());
    }
    TKAVPanel *Panel() const { return dynamic_cast<TKAVPanel *>(Model().Panel()); }
    TKAVSessionManager &Manager() const { return Model().Session()->Manager(); }
    QString LogText() const { return Model().Session()->StatusLog().Texts().join('\n'); }

    std::shared_ptr<sim::TPanel> fPanel;
    std::shared_ptr<TTimedFarEnd> fLine;
    std::unique_ptr<sim::TPanelServer> fServer; // freed after TearDown has ended the program
};

TEST_P(ReplyTimeOutProgramTest, TheFirstRequestIsSentAgainExactlyOneTimeOutAfterIt)
{
    const TRateRow &row = GetParam();
    ASSERT_EQ(LinkTimings().SerialReplyTimeOut[size_t(row.Baud)], row.TimeOut)
        << "the case runs on the system's time-outs";
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    ASSERT_EQ(AddPanel({"Alpha"}, QStringLiteral("QYXF")), QStringLiteral("PANEL1"));
    TKAVPanel *panel = Panel();
    ASSERT_NE(panel, nullptr);
    panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));
    panel->GetPropPanel()->SetPassword(QStringLiteral("8695"));
    panel->GetPropPanel()->SetConnection_Type(ctComPort);
    panel->GetPropComPort()->SetCom_Port_Number(TComPort(kCom));
    panel->GetPropComPort()->SetBaud(row.Baud);
    Menu({"Project", "Save"});
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", "PANEL1", "Communication"}));
    auto *sheet = Window().findChild<QWidget *>(QStringLiteral("tsKAVCommunication"));
    ASSERT_NE(sheet, nullptr);
    qelttest::TFormDriver page(*sheet);

    Clock().RunAheadAtOnce();
    page.Click("btnConnect");
    ASSERT_TRUE(WaitUntil([&] { return Manager().SMConnectionStatus() == ctConnected; }))
        << LogText().toStdString();
    EXPECT_EQ(LogText().count(QStringLiteral("Retransmitting . . .")), 1) << LogText().toStdString();
    ASSERT_GE(fPanel->RequestCount(), 2);
    EXPECT_EQ(fPanel->Requests().at(0).mid(3), fPanel->Requests().at(1).mid(3)) << "not the same request again";
    EXPECT_EQ(fLine->At(2) - fLine->At(1), row.TimeOut)
        << "sent again another time than its reply time-out after it";

    page.Click("btnConnect"); // Disconnect
    ASSERT_TRUE(WaitUntil([&] { return Manager().SMConnectionStatus() == ctDisconnected; }))
        << LogText().toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(Rates, ReplyTimeOutProgramTest,
                         ::testing::Values(TRateRow{br9600, 35000}, TRateRow{br19200, 30000},
                                           TRateRow{br115200, 25000}),
                         [](const ::testing::TestParamInfo<TRateRow> &aInfo) {
                             return EnumName(aInfo.param.Baud).toStdString();
                         });

} // namespace
} // namespace qeltprogram
