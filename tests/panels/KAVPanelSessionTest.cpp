// The addressable panel object as the session manager's panel: a connect over a loopback socket to
// the simulated panel reads the connection from the panel's groups and writes the versions of the
// status reply into its PANEL group.
#include "KAVPanelFixture.h"

#include "comm/KAVSessionFixture.h"

namespace {

using KAVPanelSessionTest = KAVPanelTest;

// Sets the TCP connection in the expected panel's groups, connects the session manager to the
// simulated server, and waits for the connected state before reading the groups.
TEST_F(KAVPanelSessionTest, ConnectWritesTheVersionsIntoThePanelGroup)
{
    // Declared before the session, so it is destroyed after it: the session's timers come from
    // this clock.
    qelttest::TSettledClock clock;
    sim::TPanelServer server(sim::TTransport::Tcp, {});
    QString error;
    ASSERT_TRUE(server.Start(error)) << error.toStdString();

    // NewKAV must come first because it writes the file that the three other panels open. They are
    // separate objects, so each version checked below was written to that very panel.
    std::unique_ptr<TKAVPanel> expected = NewKAV(QYXF);
    std::unique_ptr<TKAVPanel> actual = OpenKAV(QYXF);
    std::unique_ptr<TKAVPanel> mapping = OpenKAV(QYXF);
    std::unique_ptr<TKAVPanel> diagnostic = OpenKAV(QYXF);
    ASSERT_TRUE(expected && actual && mapping && diagnostic);
    expected->GetPropPanel()->SetConnection_Type(ctTcpIp);
    TPropTCPIP *tcp = expected->GetPropTCPIP();
    tcp->SetIP1(127);
    tcp->SetIP2(0);
    tcp->SetIP3(0);
    tcp->SetIP4(1);
    // The port comes from the running server, so the server must be started before this.
    tcp->SetTCP_IP_Port(server.TcpPort());
    // In seconds: 7 becomes the status timer's interval of 7000 milliseconds checked below.
    tcp->SetRefresh_Rate(7);

    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    TComPortMap ports(settings, [] { return QStringList(); });
    TScriptedPrompt prompt;
    TKAVCommStatusLog log(prompt);
    TFakeSessionHost host;
    TKAVSessionEnvironment env;
    env.Host = &host;
    env.StatusLog = &log;
    env.ComPorts = &ports;
    env.Prompt = &prompt;
    env.Channel = [] { return KAV_QYX; };
    env.LinkTimings = TestTimings();
    env.Timers = clock.Timers();
    TKAVSessionManager session(env);
    host.Session = &session;
    int ready = 0;
    session.ConnectToPanel(mapping.get(), actual.get(), diagnostic.get(), expected.get(), {}, [&] { ++ready; });
    ASSERT_TRUE(WaitFor([&] { return session.SMConnectionStatus() == ctConnected; }));
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(expected->GetPropPanel()->GetFirmware_Version(), QStringLiteral("04.30.00"));
    EXPECT_EQ(actual->GetPropPanel()->GetFirmware_Version(), QStringLiteral("04.30.00"));
    for (TKAVPanel *p : {expected.get(), actual.get(), mapping.get()})
        EXPECT_EQ(p->GetPropPanel()->GetDatabase_Version(), QStringLiteral("22"));
    EXPECT_EQ(session.PanelStatusTimer().Interval(), 7000);
    session.DisconnectFromPanel([] {});
    // The session is destroyed before the host, which was declared earlier, so the host must let
    // go of its pointer first.
    host.Session = nullptr;
    if (CurrentKAVLink)
        CurrentKAVLink->ClosePort();
}

} // namespace
