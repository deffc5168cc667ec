// The read of a full addressable panel over a serial line: a WXLC at database version 22 with 4
// loops of 250 configured and installed devices, 372 internal points, 8 receivers and 2 user keys,
// held by the simulated panel at the far end of a pseudo-terminal that it paces both ways as a
// 115,200-baud line (10 bits a byte). The session is connected first (enciphered); the read itself
// is timed, from Configuration_Upload to its Ready event.
// Target (Arg 115200): elapsed at most 1.15 x the wire time of the bytes that crossed (counter
// "ratio_to_wire" at most 1.0; "ratio_to_wire_time" is elapsed / wire time). Arg 0 runs the same
// read unpaced: its elapsed time is what the program and the simulated panel add to the line's
// (its wire counters are those of a 115,200-baud line).
#include "BenchMain.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/KAVSessionChains.h"
#include "comm/uKAVSessionManager.h"
#include "foundation/ComPortMap.h"
#include "foundation/RegIniComponent.h"
#include "foundation/UserPrompt.h"
#include "sim/SimFullPanel.h"
#include "sim/SimPanelServer.h"
#include "sim/SimSessionHost.h"
#include "sim/SimSessionPanel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int64_t kBaud = 115200;
constexpr double kAllowance = 1.15;

// Runs the event loop until done() holds or ms pass. The loop blocks between events (a timed
// processEvents would spin and count the wait as the program's CPU time); the tick wakes it to look
// at the deadline.
bool WaitUntil(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    QTimer tick;
    tick.start(20);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// The wire bytes both ways from transcript entry First on.
qint64 WireBytes(const QList<sim::TTranscriptEntry> &transcript, qsizetype first)
{
    qint64 bytes = 0;
    for (qsizetype i = first; i < transcript.size(); ++i)
        bytes += transcript[i].Bytes.size();
    return bytes;
}

// Arg: the line's rate (0: not paced, the cost of the program and the simulated panel alone).
void BM_ReadFullPanelOverPty(benchmark::State &state)
{
    const int baud = int(state.range(0));
    sim::TKAVWorld world(KAV_NRV);
    QString error;
    sim::TFullPanel full;
    if (!world.Valid(error) || !sim::BuildFullPanel(world, full, error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    std::unique_ptr<TKAVPanel> actual = world.NewPanel(WXLC, 22, 4, QStringLiteral("Actual"), error);
    std::unique_ptr<TKAVPanel> mapping = world.NewPanel(WXLC, 22, 4, QStringLiteral("Mapping"), error);
    std::unique_ptr<TKAVPanel> diagnostic = world.NewPanel(WXLC, 22, 4, QStringLiteral("Diagnostic"), error);
    if (!actual || !mapping || !diagnostic) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }

    sim::TPanelConfig config;
    config.Channel = uint8_t(KAV_NRV);
    config.TypeCode = 103; // WXLC
    config.Brand = 2;
    sim::TModemScript line;
    line.LineBaud = baud;
    sim::TPanelServer server(sim::TTransport::Pty, config, line);
    if (!server.Start(error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    server.Panel().SetContent(full.Content);
    server.Panel().SetDatabaseVersion(22);

    QTemporaryDir dir;
    const QString settingsFile = dir.filePath(QStringLiteral("settings.ini"));
    QSettings(settingsFile, QSettings::IniFormat).setValue(QStringLiteral("ComPorts/COM7"), server.DevicePath());
    TComPortMap ports(settingsFile, [] { return QStringList(); });
    TRegIniObj settings(KAV_NRV, settingsFile, [] { return QStringList(); });
    TKAVCommStatusLog log(UserPrompt());
    sim::TSessionHost host;
    sim::TLinkSettings link;
    link.ConnectionType = ctComPort;
    sim::TSessionPanel expectedPanel(*full.Source, link), actualPanel(*actual, link), mappingPanel(*mapping, link),
        diagnosticPanel(*diagnostic, link);
    host.Expected = &expectedPanel;
    host.Actual = &actualPanel;
    host.Mapping = &mappingPanel;
    host.Diagnostic = &diagnosticPanel;
    host.DisplayInfo = [](const QString &, bool) {};

    TKAVSessionEnvironment env;
    env.Host = &host;
    env.StatusLog = &log;
    env.ComPorts = &ports;
    env.Prompt = &UserPrompt();
    env.Settings = &settings;
    env.TraceFolder = dir.path();
    env.Channel = [] { return KAV_NRV; };
    TKAVSessionManager session(env);
    host.Session = &session;
    TBlockCopies copies(dir.filePath(QStringLiteral("program")));
    TKAVSessionChainsEnvironment chainsEnv;
    chainsEnv.Host = &host;
    chainsEnv.StatusLog = &log;
    chainsEnv.Files = &world.Files();
    chainsEnv.Copies = &copies;
    chainsEnv.Records = &world.RecordCatalogue();
    chainsEnv.Builder = &world.Catalogue();
    chainsEnv.Channel = [] { return KAV_NRV; };
    chainsEnv.OnLog = [](const QString &) {};
    TKAVSessionChains chains(session, chainsEnv);

    host.Connect([] {});
    if (!WaitUntil([&] { return session.SMConnectionStatus() != ctTryingToConnect; }, 30000)
        || session.SMConnectionStatus() != ctConnected) {
        state.SkipWithError("no session");
        return;
    }
    double elapsed = 0, wire = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        int ready = 0;
        const qsizetype first = server.Panel().Transcript().size();
        QElapsedTimer clock;
        clock.start();
        session.Configuration_Upload([&ready] { ++ready; });
        if (!WaitUntil([&] { return ready > 0 || session.SMConnectionStatus() != ctConnected; }, 600000)
            || ready == 0) {
            state.SkipWithError("the read did not complete");
            break;
        }
        elapsed = double(clock.nsecsElapsed()) / 1e9;
        bytes = WireBytes(server.Panel().Transcript(), first);
        wire = double(bytes) * 10.0 / (baud > 0 ? baud : kBaud);
    }
    state.counters["wire_bytes"] = double(bytes);
    state.counters["wire_s"] = wire;
    state.counters["elapsed_s"] = elapsed;
    state.counters["ratio_to_wire_time"] = wire > 0 ? elapsed / wire : 0;
    state.counters["ratio_to_wire"] = wire > 0 ? elapsed / (kAllowance * wire) : 0;
    state.counters["devices_read"] = double(actual->GetNumDevices(1) + actual->GetNumDevices(2)
                                            + actual->GetNumDevices(3) + actual->GetNumDevices(4));
    session.DisconnectFromPanel([] {});
    WaitUntil([&] { return session.SMConnectionStatus() == ctDisconnected; }, 30000);
    if (CurrentKAVLink)
        CurrentKAVLink->ClosePort();
    host.Session = nullptr;
}
BENCHMARK(BM_ReadFullPanelOverPty)->Arg(kBaud)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
