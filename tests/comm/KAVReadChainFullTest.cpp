// The read of the full simulated panel (a WXLC of database version 22: 4 loops, 372 internal points
// in 15 categories, 8 receivers, 2 user keys; here 5 detectors and 5 modules a loop, configured and
// installed, to keep the test short) over TCP/IP into real panel objects: every device, every point
// with its built-in number.
#include "KAVReadChainTestFixture.h"

#include "devices/IInternalPoints.h"
#include "sim/SimFullPanel.h"

using namespace readtest;

namespace {

TEST(ReadChainFull, TheFullPanelIsReadWholeAndItsPointsGetTheBuiltInNumbers)
{
    qelttest::TSettledClock clock; // the session's timers and the panel's delays
    sim::TKAVWorld world(KAV_NRV);
    QString error;
    ASSERT_TRUE(world.Valid(error)) << error.toStdString();
    sim::TFullPanel full;
    ASSERT_TRUE(sim::BuildFullPanel(world, full, error, 4, 5, 5)) << error.toStdString();
    std::unique_ptr<TKAVPanel> actual = world.NewPanel(WXLC, 22, 1, QStringLiteral("A"), error);
    std::unique_ptr<TKAVPanel> mapping = world.NewPanel(WXLC, 22, 1, QStringLiteral("M"), error);
    std::unique_ptr<TKAVPanel> diagnostic = world.NewPanel(WXLC, 22, 1, QStringLiteral("D"), error);
    ASSERT_TRUE(actual && mapping && diagnostic) << error.toStdString();

    sim::TPanelConfig config;
    config.Channel = uint8_t(KAV_NRV);
    config.Brand = 2;
    config.TypeCode = 103;
    sim::TPanelServer server(sim::TTransport::Tcp, config);
    ASSERT_TRUE(server.Start(error)) << error.toStdString();
    server.Panel().SetDatabaseVersion(22);
    server.Panel().SetContent(full.Content);
    TKAVPanel &expected = *full.Source;
    expected.GetPropPanel()->SetConnection_Type(ctTcpIp);
    expected.GetPropTCPIP()->SetIP1(127);
    expected.GetPropTCPIP()->SetIP2(0);
    expected.GetPropTCPIP()->SetIP3(0);
    expected.GetPropTCPIP()->SetIP4(1);
    expected.GetPropTCPIP()->SetTCP_IP_Port(server.TcpPort());

    const QString settingsFile = world.DataPath() + QStringLiteral("/settings.ini");
    TComPortMap comPorts(settingsFile, [] { return QStringList(); });
    TRegIniObj settings(KAV_NRV, settingsFile, [] { return QStringList(); });
    TScriptedPrompt prompt;
    TKAVCommStatusLog log(prompt);
    TReadHost host;
    QStringList lines;
    host.DisplayInfo = [&](const QString &Text, bool) {
        lines << Text;
        log.AddCommStatusLog(Text);
    };
    TKAVSessionEnvironment env;
    env.Host = &host;
    env.StatusLog = &log;
    env.ComPorts = &comPorts;
    env.Prompt = &prompt;
    env.Settings = &settings;
    env.TraceFolder = world.DataPath();
    env.Channel = [] { return KAV_NRV; };
    env.LinkTimings = TestTimings();
    env.Timers = clock.Timers();
    TKAVSessionManager session(env);
    host.Session = &session;
    TKAVChainEnvironment chainEnv;
    chainEnv.Files = &world.Files();
    chainEnv.Copies = &world.Copies();
    chainEnv.Records = &world.RecordCatalogue();
    chainEnv.Builder = &world.Catalogue();
    chainEnv.Channel = [] { return KAV_NRV; };
    chainEnv.OnLog = [](const QString &) {};
    TKAVChainHelpers helpers(session, chainEnv);
    TKAVReadChain read(session, helpers);

    session.ConnectToPanel(mapping.get(), actual.get(), diagnostic.get(), &expected, host.DisplayInfo, [] {});
    ASSERT_TRUE(WaitFor([&] { return session.SMConnectionStatus() == ctConnected; }, kGuardMs));
    const QList<QByteArray> connecting = server.Panel().Requests();
    int ready = 0;
    session.Configuration_Upload([&] { ++ready; });
    ASSERT_TRUE(WaitFor([&] { return ready > 0 || session.SessionError(); }, 120000));
    ASSERT_FALSE(session.SessionError()) << lines.mid(lines.size() - 10).join('\n').toStdString();
    host.Session = nullptr;

    // Initiate and status; 2 blocks, 15 ranges, 372 points, per loop a list and 10 + 10 records, then
    // 1 + 8 + 2 blocks, each sent once.
    EXPECT_EQ(connecting.size(), 2);
    EXPECT_EQ(server.Panel().RequestCount() - connecting.size(), 2 + 15 + 372 + 4 * 21 + 11);
    EXPECT_EQ(log.RetryCount(), 0);
    for (int loop = 1; loop <= 4; ++loop) {
        EXPECT_EQ(actual->GetNumDevices(loop), 10) << loop;
        EXPECT_EQ(mapping->GetNumDevices(loop), 10) << loop;
    }
    EXPECT_EQ(actual->NumOfLoop(), 4);

    // The rebuilt file numbers every point by its category's position; the 141 event points carry
    // the panel numbers of the built-in table.
    const IXMLInternalPoints rebuilt = LoadInternalPoints(world.Files().InternalPointsFile());
    ASSERT_EQ(rebuilt->Count(), 372);
    QHash<qint32, qint32> rebuiltMap, builtInMap;
    ASSERT_TRUE(BuildInternalPointMap(*rebuilt, rebuiltMap, error)) << error.toStdString();
    const IXMLInternalPoints builtIn = LoadInternalPoints(world.Files().InternalPoints_LookupFile());
    ASSERT_TRUE(BuildInternalPointMap(*builtIn, builtInMap, error)) << error.toStdString();
    int events = 0;
    for (auto it = builtInMap.cbegin(); it != builtInMap.cend(); ++it) {
        if (it.value() > 140)
            continue;
        ++events;
        EXPECT_EQ(rebuiltMap.value(it.key(), -1), it.value()) << it.key();
    }
    EXPECT_EQ(events, 141);
    EXPECT_EQ(rebuiltMap.value(InternalPointTolcId(sim::kZoneCategory, 1)), 141);
    EXPECT_EQ(rebuiltMap.value(InternalPointTolcId(sim::kCorrelationCategory, 199)), 371);
}

} // namespace
