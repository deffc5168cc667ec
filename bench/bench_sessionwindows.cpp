// The main window's session side under load.
//  - BM_EventLoopDuringFullRead: a full read of a WXLC at database version 22 (4 loops of 125
//    detectors and 125 modules, 372 internal points, 8 receivers, 2 user keys) from the simulated
//    panel over loopback TCP, unpaced, with the communication-status window shown and fed every line.
//    A 10 ms timer ticks meanwhile. Target: the longest gap between two ticks ("max_gap_ms") at most
//    50 ms.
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

namespace {

bool WaitUntil(const std::function<bool()> &done, int ms)
{
    QDeadlineTimer deadline(ms);
    QTimer tick;
    tick.start(20);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done();
}

void BM_EventLoopDuringFullRead(benchmark::State &state)
{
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
    sim::TPanelServer server(sim::TTransport::Tcp, config);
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
    chainsEnv.Channel = [] { return KAV_NRV; };
    chainsEnv.OnLog = [](const QString &) {};
    TKAVSessionChains chains(session, chainsEnv);

    host.Connect([] {});
    if (!WaitUntil([&] { return session.SMConnectionStatus() != ctTryingToConnect; }, 30000)
        || session.SMConnectionStatus() != ctConnected) {
        state.SkipWithError("no session");
        return;
    }
    qint64 maxGap = 0, ticks = 0, gapAtLine = 0, overTarget = 0;
    double elapsed = 0;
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
        clock.start();
        sinceTick.start();
        tick.start(10);
        session.Configuration_Upload([&ready] { ++ready; });
        if (!WaitUntil([&] { return ready > 0 || session.SMConnectionStatus() != ctConnected; }, 600000)
            || ready == 0) {
            state.SkipWithError("the read did not complete");
            break;
        }
        tick.stop();
        elapsed = double(clock.nsecsElapsed()) / 1e9;
    }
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
BENCHMARK(BM_EventLoopDuringFullRead)->Unit(benchmark::kSecond)->Iterations(1);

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

QELT_BENCH_MAIN(QApplication)
