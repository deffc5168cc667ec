// The read and write commands and the connection control end to end: the real session manager and
// chains against the simulated panel over loopback TCP, real panel files on disk.
#include "SessionCommandsRig.h"

#include "comm/KAVReadChain.h"
#include "devices/PropDevice.h"
#include "panels/DataCompatibilityTexts.h"

using rwtest::TSessionRig;

namespace {

const QString kOverwrite = QStringLiteral("Overwrite TOLC data with panel data?");

#define REQUIRE_RIG(rig) ASSERT_TRUE((rig).Ready()) << (rig).Error.toStdString()

// Yes: the configuration is the panel's read, with the configured name, password, connection, model
// and connection groups kept; the entry becomes "Read".
TEST(ReadWriteSession, ConnectReadYesReplacesTheConfigurationAndKeepsTheConnection)
{
    TSessionRig rig;
    REQUIRE_RIG(rig);
    ASSERT_TRUE(rig.Connect());
    rig.Prompt.Answers = {TPromptAnswer::paYes};
    rig.Commands->btnReadFromPanelClick();
    EXPECT_FALSE(rig.Tools.Inspector); // hidden for the operation
    EXPECT_FALSE(rig.Control->Controls().ReadEnabled);
    ASSERT_TRUE(
        WaitFor([&] { return rig.Prompt.Asked.contains(kOverwrite) && rig.Prompt.Answers.empty(); }, kGuardMs));
    DrainEvents();
    EXPECT_EQ(rig.MarkedRead, 1);
    EXPECT_TRUE(rig.Control->Controls().ReadEnabled);
    EXPECT_TRUE(rig.Session->StatusLog().Contains(QStringLiteral("Read from panel complete")));

    TKAVPanel &p = *rig.Configured;
    EXPECT_EQ(p.GetNumDevices(1), 6);
    EXPECT_EQ(p.GetPropPanel()->GetPanel_Name(), QStringLiteral("P"));
    EXPECT_EQ(p.GetPropPanel()->GetPassword(), QStringLiteral("8695"));
    EXPECT_EQ(p.Connection_Type(), ctTcpIp);
    EXPECT_EQ(p.TCP_IP_Port(), rig.Server->TcpPort());
    // What is on disk is the same configuration.
    std::unique_ptr<TKAVPanel> reopened = MakeKAVPanel(WXLC, rig.World.Deps());
    ASSERT_TRUE(reopened->OpenPanel(rig.World.Files().GetPanelFileName(QStringLiteral("P"))));
    reopened->Initialize();
    EXPECT_EQ(reopened->GetNumDevices(1), 6);
    EXPECT_EQ(reopened->TCP_IP_Port(), rig.Server->TcpPort());
    EXPECT_EQ(rig.State(), ctConnected);
}

// The panel read into carries the notice of an old dialer block's defaulted test frequency: Yes tells
// it once (the frequency read is 6 hours) and the read clears it.
TEST(ReadWriteSession, ReadTellsTheDefaultedTestFrequencyOnceAndClearsIt)
{
    TSessionRig rig;
    REQUIRE_RIG(rig);
    QByteArray dialer = rig.Server->Panel().Block(1, 0, 0);
    ASSERT_EQ(dialer.size(), 135);
    dialer[90] = 6; // the test frequency, in hours at this database version
    rig.Server->Panel().SetBlock(1, 0, 0, dialer);
    rig.Actual->DecodeNotices().TestFrequencyDefaulted = true; // as an old panel's dialer block leaves it
    ASSERT_TRUE(rig.Connect());
    rig.Prompt.Answers = {TPromptAnswer::paYes};
    rig.Commands->btnReadFromPanelClick();
    ASSERT_TRUE(
        WaitFor([&] { return rig.Prompt.Asked.contains(kOverwrite) && rig.Prompt.Answers.empty(); }, kGuardMs));
    DrainEvents();
    EXPECT_EQ(rig.Actual->GetPropKAVDialer()->GetTransmission_Test_Frequency(), 6);
    EXPECT_EQ(rig.Prompt.Informed.count(QString(DataCompatMsg::TestFrequencyDefaulted)), 1);
    EXPECT_FALSE(rig.Actual->DecodeNotices().TestFrequencyDefaulted);
}

TEST(ReadWriteSession, ReadNoLeavesTheConfigurationByteForByteAndWritesTheActualFile)
{
    TSessionRig rig;
    REQUIRE_RIG(rig);
    const QByteArray before = rig.PanelFile();
    rig.Prompt.Answers = {TPromptAnswer::paYes, TPromptAnswer::paNo}; // connect, then No
    rig.Commands->btnReadFromPanelClick();                            // disconnected: asks to connect
    ASSERT_TRUE(
        WaitFor([&] { return rig.Prompt.Asked.contains(kOverwrite) && rig.Prompt.Answers.empty(); }, kGuardMs));
    DrainEvents();
    EXPECT_EQ(rig.PanelFile(), before);
    std::unique_ptr<TKAVPanel> act = MakeKAVPanel(WXLC, rig.World.Deps());
    ASSERT_TRUE(act->OpenPanel(rig.World.Files().GetActualPanelFileName(QStringLiteral("P"))));
    act->Initialize();
    EXPECT_EQ(act->GetNumDevices(1), 6);
    EXPECT_EQ(rig.State(), ctDisconnected); // the read opened the session and closed it
}

// A refusal in the middle of the read: the Ready event a later disconnect fires finds a read that
// never reached its end. No question, no "Read", the configuration untouched.
TEST(ReadWriteSession, ReadRefusedMidChainNeverAsksOrMarksRead)
{
    TSessionRig rig;
    REQUIRE_RIG(rig);
    ASSERT_TRUE(rig.Connect());
    const QByteArray before = rig.PanelFile();
    rig.Server->Panel().AddFault({sim::TFaultKind::Nak, 1, rig.Server->Panel().RequestCount() + 8});
    rig.Commands->btnReadFromPanelClick();
    ASSERT_TRUE(WaitFor([&] { return rig.Manager().SessionError(); }, kGuardMs));
    DrainEvents();
    rig.Session->StatusLog().Close();
    // Whatever disconnects afterwards fires the read's continuation.
    rig.Manager().OnCUDisconnectFromPanelReady();
    rig.Control->Connect_Disconnect();
    ASSERT_TRUE(WaitFor([&] { return rig.State() == ctDisconnected; }, kGuardMs));
    DrainEvents();
    EXPECT_FALSE(rig.Session->Chains()->Read().ReachedLastStep());
    EXPECT_FALSE(rig.Prompt.Asked.contains(kOverwrite));
    EXPECT_EQ(rig.MarkedRead, 0);
    EXPECT_EQ(rig.PanelFile(), before);
    EXPECT_FALSE(rig.Manager().OnConfiguration_UploadReady());
    EXPECT_TRUE(rig.Control->Controls().ConnectEnabled);
}

TEST(ReadWriteSession, CancelMidReadDisconnectsWithoutReady)
{
    TSessionRig rig;
    REQUIRE_RIG(rig);
    ASSERT_TRUE(rig.Connect());
    rig.Commands->btnReadFromPanelClick();
    const int start = rig.Server->Panel().RequestCount();
    ASSERT_TRUE(WaitFor([&] { return rig.Server->Panel().RequestCount() > start + 5; }, kGuardMs));
    rig.Prompt.Answers = {TPromptAnswer::paYes};
    rig.Session->StatusLog().btbnMultiClickCancel();
    EXPECT_TRUE(rig.Prompt.Asked.contains(QStringLiteral("Are you sure that you want to disconnect?"))
                || WaitFor([&] { return rig.Prompt.Answers.empty(); }));
    ASSERT_TRUE(WaitFor([&] { return rig.State() == ctDisconnected; }, kGuardMs));
    DrainEvents();
    EXPECT_FALSE(rig.Prompt.Asked.contains(kOverwrite));
    EXPECT_EQ(rig.MarkedRead, 0);
    EXPECT_FALSE(rig.Manager().OnConfiguration_UploadReady());
}

TEST(ReadWriteSession, IdleClockDisconnectsAtAnHourNotASecondBefore)
{
    TSessionRig rig;
    REQUIRE_RIG(rig);
    ASSERT_TRUE(rig.Connect());
    DrainEvents();
    rig.NowMs = 3599 * 1000 + 999;
    rig.Manager().IdleTimePolling();
    EXPECT_EQ(rig.State(), ctConnected);
    rig.NowMs = 3600 * 1000;
    rig.Manager().IdleTimePolling();
    ASSERT_TRUE(WaitFor([&] { return rig.State() == ctDisconnected; }, kGuardMs));
    EXPECT_EQ(rig.Control->Controls().ConnectCaption, QStringLiteral("Connect"));
}

TEST(ReadWriteSession, VisitorConnectsButNeverReadsOrWrites)
{
    TSessionRig rig;
    REQUIRE_RIG(rig);
    rig.Role = Visitor;
    rig.Control->EnableCommunicationGUI(true);
    ASSERT_TRUE(rig.Connect());
    DrainEvents();
    const TCommControls &c = rig.Control->Controls();
    EXPECT_TRUE(c.ConnectEnabled);
    EXPECT_TRUE(c.MethodEnabled);
    EXPECT_FALSE(c.ReadEnabled);
    EXPECT_FALSE(c.WriteEnabled);
    EXPECT_FALSE(c.KAVMenuEnabled);
    rig.Control->EnableDisableItems(true); // what a chain's end calls
    EXPECT_FALSE(c.ReadEnabled);
    const int requests = rig.Server->Panel().RequestCount();
    rig.Commands->btnReadFromPanelClick();
    rig.Commands->btnWriteToPanelClick();
    DrainEvents();
    EXPECT_EQ(rig.Server->Panel().RequestCount(), requests);
}

} // namespace

namespace {

const QString kContinue = QStringLiteral("Input/Output Correlation Warnings found in project.\r\r"
                                         "Would you like to continue writing to panel?");

// A write over TCP/IP ends as it started: connected again when it started connected.
TEST(ReadWriteSession, WriteOverTcpEndsConnectedOrDisconnectedAsItStarted)
{
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected);
        TSessionRig rig(true);
        REQUIRE_RIG(rig);
        if (connected) {
            ASSERT_TRUE(rig.Connect());
        }
        rig.Prompt.Answers = {TPromptAnswer::paYes, TPromptAnswer::paYes, TPromptAnswer::paYes};
        rig.Tools.CommStatus = false;
        rig.Commands->btnWriteToPanelClick();
        ASSERT_TRUE(
            WaitFor([&] { return rig.Session->StatusLog().Contains(QStringLiteral("Write to panel complete")); },
                    kGuardMs))
            << rig.Trace().toStdString();
        ASSERT_TRUE(WaitFor([&] { return rig.State() == (connected ? ctConnected : ctDisconnected); }, kGuardMs));
        DrainEvents();
        EXPECT_FALSE(rig.Manager().SessionError());
        EXPECT_EQ(rig.Commands->ConnectionStatusBeforeWrite(), connected ? ctConnected : ctDisconnected);
        EXPECT_FALSE(rig.Server->Panel().Writes().isEmpty());
        EXPECT_TRUE(rig.Tools.Inspector);  // restored after a write without error
        EXPECT_TRUE(rig.Tools.CommStatus); // shown again afterwards
        EXPECT_TRUE(rig.Control->Controls().WriteEnabled);
    }
}

// A write whose link drops part way, or that the panel refuses at every try, ends as an error: no
// "Write to panel complete", the tool windows stay hidden, the session disconnected. A block refused
// once and acknowledged when it is sent again leaves the write complete, its closing line red for
// the error, and the session connected as the write found it.
TEST(ReadWriteSession, WriteWithADroppedLinkOrARefusalEndsAsAnError)
{
    struct
    {
        sim::TFaultKind Kind;
        int Param;
        int Tries; // requests in a row that get the fault
        bool Complete;
        TConnectionStatusType Ends; // the session's state once the write has ended
    } cases[] = {{sim::TFaultKind::DroppedLine, 0, 1, false, ctDisconnected},
                 {sim::TFaultKind::Nak, 2, 3, false, ctDisconnected},
                 {sim::TFaultKind::Nak, 2, 1, true, ctConnected}};
    for (const auto &c : cases) {
        TSessionRig rig(true);
        REQUIRE_RIG(rig);
        SCOPED_TRACE(sim::FaultName({c.Kind, c.Param}).toStdString() + " x" + std::to_string(c.Tries));
        ASSERT_TRUE(rig.Connect());
        for (int i = 0; i < c.Tries; ++i)
            rig.Server->Panel().AddFault({c.Kind, c.Param, rig.Server->Panel().RequestCount() + 6 + i});
        rig.Prompt.Answers = {TPromptAnswer::paYes, TPromptAnswer::paYes, TPromptAnswer::paYes};
        rig.Commands->btnWriteToPanelClick();
        ASSERT_TRUE(WaitFor([&] { return rig.Manager().SessionError(); }, kGuardMs));
        ASSERT_TRUE(
            WaitFor([&] { return rig.Session->StatusLog().MultiButton() == TMultiButton::mbClose; }, kGuardMs))
            << rig.Trace().toStdString();
        ASSERT_TRUE(WaitFor([&] { return rig.State() == c.Ends; })) << rig.Trace().toStdString();
        DrainEvents();
        EXPECT_EQ(rig.State(), c.Ends) << "the session's state moved on after the write's end";
        const QStringList lines = rig.Session->StatusLog().Texts();
        if (c.Complete) {
            const qsizetype at = lines.indexOf(QStringLiteral("Write to panel complete"));
            ASSERT_GE(at, 0) << rig.Trace().toStdString();
            EXPECT_EQ(rig.Session->StatusLog().Lines().at(at).Style, TLogStyle::lsError);
        } else {
            EXPECT_FALSE(lines.contains(QStringLiteral("Write to panel complete"))) << rig.Trace().toStdString();
            EXPECT_TRUE(lines.contains(QStringLiteral("Write to panel failed."))) << rig.Trace().toStdString();
        }
        EXPECT_FALSE(rig.Tools.Inspector);
    }
}

// Canada: a finding refuses the write before anything is sent; the items come back, the tool
// windows stay hidden.
TEST(ReadWriteSession, WriteRefusedByValidationSendsNothing)
{
    TSessionRig rig(true);
    REQUIRE_RIG(rig);
    rig.Configured->GetPropPanel()->SetMarketplace(Canada);
    rig.Commands->btnWriteToPanelClick();
    DrainEvents();
    EXPECT_EQ(rig.Server->Panel().RequestCount(), 0);
    EXPECT_TRUE(rig.Prompt.Informed.contains(QStringLiteral(
        "Input/Output Correlation Errors found in project!\r\rWriting to the Panel is not allowed until these "
        "errors are addressed.")));
    EXPECT_TRUE(rig.Control->Controls().WriteEnabled);
    EXPECT_FALSE(rig.Tools.Inspector);
    EXPECT_EQ(rig.State(), ctDisconnected);
}

} // namespace

namespace {

// Validate Project on a clean configuration: the marketplace picks the words; the tool windows come
// back afterwards.
TEST(ReadWriteSession, ValidateProjectSaysNoWarningsOrNoErrors)
{
    TSessionRig rig(true, 2, 1);
    REQUIRE_RIG(rig);
    TKAVPanel &p = *rig.Configured;
    p.GetPropPanel()->SetEvent_Notification(enDevice);
    for (int i = 0; i < p.GetNumDevices(1); ++i)
        p.GetDevice(1, i)->SetCorrelation_IN1(QStringLiteral("1"));
    for (int n = 1; n <= p.GetNumNACZones(); ++n)
        p.GetPropKAVNACZone(n)->SetCorrelation_OUT(QStringLiteral("1"));
    rig.Map.reset(); // no loop-mapping result: no installed-device findings
    rig.Commands->mnuValidateProjectClick();
    p.GetPropPanel()->SetMarketplace(Canada);
    rig.Commands->mnuValidateProjectClick();
    EXPECT_EQ(rig.Prompt.Informed, (QStringList{QStringLiteral("No warnings found in project"),
                                                QStringLiteral("No errors found in project")}));
    EXPECT_TRUE(rig.Tools.Inspector);
}

// The difference report's read: complete, the entry "Read", the report shown, the configuration
// untouched.
TEST(ReadWriteSession, ReadForDifferenceShowsTheReportAndKeepsTheConfiguration)
{
    TSessionRig rig;
    REQUIRE_RIG(rig);
    int reports = 0;
    TReadWriteEnv env; // the rig's commands with a report hook
    ASSERT_TRUE(rig.Connect());
    rig.Commands.reset();
    env.Manager = &rig.Manager();
    env.Control = rig.Control.get();
    env.StatusLog = &rig.Session->StatusLog();
    env.Prompt = &rig.Prompt;
    env.Files = &rig.World.Files();
    env.Messages = &rig.Messages;
    env.ReadChain = &rig.Session->Chains()->Read();
    env.MaySave = [] { return true; };
    env.Panel = [&] { return rig.Configured.get(); };
    env.ActualPanel = [&] { return rig.Actual.get(); };
    env.MarkPanelRead = [&] { ++rig.MarkedRead; };
    env.ReportPanelDifference = [&] { ++reports; };
    rig.Commands = std::make_unique<TReadWriteCommands>(env);
    rig.Commands->ReadForDifference();
    ASSERT_TRUE(WaitFor([&] { return reports > 0; }, kGuardMs)) << rig.Trace().toStdString();
    EXPECT_EQ(rig.MarkedRead, 1);
    EXPECT_EQ(rig.Actual->GetNumDevices(1), 6);
    EXPECT_EQ(rig.Actual->TCP_IP_Port(), rig.Server->TcpPort()); // the connection groups of the configuration
    EXPECT_FALSE(rig.Prompt.Asked.contains(kOverwrite));
    EXPECT_EQ(rig.Configured->GetNumDevices(1), 0);
}

} // namespace
