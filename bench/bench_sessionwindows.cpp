// The main window's session side under load.
//  - BM_ReadWithStatusWindow: a full read of a WXLC at database version 22 (4 loops of 125 detectors
//    and 125 modules, 372 internal points, 8 receivers, 2 user keys) from the simulated panel over
//    loopback TCP, as the program reads it: the chains with the device catalogue, the
//    communication-status window shown (the session manager shows it) and fed every line. Arg: the
//    line's rate, paced both ways by the simulated panel (115,200: a panel behind a serial bridge;
//    0: unpaced). A 10 ms timer ticks meanwhile. Targets, paced: elapsed at most 1.05 x the wire time
//    of the bytes that crossed ("ratio_to_wire_time"), and the longest gap between two ticks
//    ("max_gap_ms") at most 50 ms. The fixture must read 1,000 devices, or the benchmark fails.
//  - BM_ValidateThousandDevices: project validation of a panel with 1,000 devices (4 loops of 125
//    detectors and 125 modules). Target: under 1 s.
#include "BenchMain.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/KAVSessionChains.h"
#include "comm/forms/CommStatusForm.h"
#include "comm/uKAVSessionManager.h"
#include "editors/ValidateProject.h"
#include "foundation/ComPortMap.h"
#include "foundation/RegIniComponent.h"
#include "foundation/UserPrompt.h"
#include "sim/SimFullPanel.h"
#include "sim/SimPanelServer.h"
#include "sim/SimSessionHost.h"
#include "sim/SimSessionPanel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

namespace {

// The process's CPU time (user and system), in seconds.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool WaitUntil(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    QTimer tick;
    tick.start(20);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

// The wire bytes both ways from transcript entry aFirst on.
qint64 WireBytes(const QList<sim::TTranscriptEntry> &aTranscript, qsizetype aFirst)
{
    qint64 bytes = 0;
    for (qsizetype i = aFirst; i < aTranscript.size(); ++i)
        bytes += aTranscript[i].Bytes.size();
    return bytes;
}

void BM_ReadWithStatusWindow(benchmark::State &state)
{
    constexpr int kWireBaud = 115200;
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
    sim::TPanelServer server(sim::TTransport::Tcp, config, line);
    if (!server.Start(error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    server.Panel().SetContent(full.Content);
    server.Panel().SetDatabaseVersion(22);

    QTemporaryDir dir;
    const QString settingsFile = dir.filePath(QStringLiteral("settings.ini"));
    TComPortMap ports(settingsFile, [] { return QStringList(); });
    TRegIniObj settings(KAV_NRV, settingsFile, [] { return QStringList(); });
    TKAVCommStatusLog log(UserPrompt());
    TCommStatusForm window(log);
    sim::TSessionHost host;
    sim::TLinkSettings link;
    link.ConnectionType = ctTcpIp;
    link.TcpPort = server.TcpPort();
    sim::TSessionPanel expectedPanel(*full.Source, link), actualPanel(*actual, link), mappingPanel(*mapping, link),
        diagnosticPanel(*diagnostic, link);
    host.Expected = &expectedPanel;
    host.Actual = &actualPanel;
    host.Mapping = &mappingPanel;
    host.Diagnostic = &diagnosticPanel;
    host.DisplayInfo = [&log](const QString &text, bool) { log.AddCommStatusLog(text); };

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
    chainsEnv.Builder = &world.Catalogue(); // as the program's session gives it
    chainsEnv.Channel = [] { return KAV_NRV; };
    chainsEnv.OnLog = [](const QString &) {};
    TKAVSessionChains chains(session, chainsEnv);

    host.Connect([] {});
    if (!WaitUntil([&] { return session.SMConnectionStatus() != ctTryingToConnect; }, 30000)
        || session.SMConnectionStatus() != ctConnected) {
        state.SkipWithError("no session");
        return;
    }
    qint64 maxGap = 0, ticks = 0, gapAtLine = 0, overTarget = 0, bytes = 0;
    double elapsed = 0, wire = 0, cpu = 0;
    for (auto _ : state) {
        QElapsedTimer clock, sinceTick;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (sinceTick.elapsed() > 50)
                ++overTarget;
            if (sinceTick.elapsed() > maxGap) {
                maxGap = sinceTick.elapsed();
                gapAtLine = log.Lines().size();
            }
            sinceTick.restart();
            ++ticks;
        });
        int ready = 0;
        const qsizetype first = server.Panel().Transcript().size();
        const double cpuBefore = ProcessCpuSeconds();
        clock.start();
        sinceTick.start();
        tick.start(10);
        session.Configuration_Upload([&ready] { ++ready; });
        if (!WaitUntil([&] { return ready > 0 || session.SMConnectionStatus() != ctConnected; }, 600000)
            || ready == 0) {
            qeltbench::Fail(state, "the read did not complete");
            break;
        }
        tick.stop();
        elapsed = double(clock.nsecsElapsed()) / 1e9;
        cpu = ProcessCpuSeconds() - cpuBefore;
        bytes = WireBytes(server.Panel().Transcript(), first);
        wire = double(bytes) * 10.0 / (baud > 0 ? baud : kWireBaud);
    }
    int devices = 0;
    for (int loop = 1; loop <= 4; ++loop)
        devices += actual->GetNumDevices(loop);
    if (devices != 1000)
        qeltbench::Fail(state, "the read brought " + std::to_string(devices) + " devices, not 1000");
    state.counters["devices_read"] = devices;
    state.counters["window_shown"] = window.isVisible() ? 1 : 0;
    state.counters["wire_bytes"] = double(bytes);
    state.counters["wire_s"] = wire;
    state.counters["cpu_s"] = cpu;
    state.counters["ratio_to_wire_time"] = wire > 0 ? elapsed / wire : 0;
    state.counters["max_gap_ms"] = double(maxGap);
    state.counters["ticks"] = double(ticks);
    state.counters["gaps_over_50ms"] = double(overTarget);
    state.counters["gap_at_line"] = double(gapAtLine); // where in the read the longest gap ended
    state.counters["elapsed_s"] = elapsed;
    state.counters["log_lines"] = double(log.Lines().size());
    session.DisconnectFromPanel([] {});
    WaitUntil([&] { return session.SMConnectionStatus() == ctDisconnected; }, 30000);
    host.Session = nullptr;
}
BENCHMARK(BM_ReadWithStatusWindow)->Arg(115200)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_ValidateThousandDevices(benchmark::State &state)
{
    sim::TKAVWorld world(KAV_NRV);
    QString error;
    std::unique_ptr<TKAVPanel> panel;
    if (!world.Valid(error) || !(panel = world.NewPanel(WXLC, 22, 4, QStringLiteral("V"), error))
        || !world.AddDevices(*panel, 4, 125, 125, error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        TValidateProject validation(world.Files(), KAV_NRV);
        if (!validation.SetKAVPanel(panel.get()) || !validation.Validate()) {
            state.SkipWithError(validation.LastError().toStdString().c_str());
            break;
        }
        state.counters["findings"] = double(validation.ErrorCount());
    }
}
BENCHMARK(BM_ValidateThousandDevices)->Unit(benchmark::kMillisecond);

} // namespace

