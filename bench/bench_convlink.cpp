// The conventional link's costs:
//  - encode and decode of the configuration block and of every dialer record of a KROC (own dialer)
//    and of a PLMC, through the property group objects: target median under 50 µs;
//  - a full KROC write and read (block and dialer) with the simulated panel on a pseudo-terminal
//    paced as a 9600-baud line, set-up pauses excluded: target within 1.2 × the wire time of the
//    frames that crossed the line (counter "ratio_to_wire").
#include "BenchMain.h"

#include "comm/Comm.h"
#include "comm/ConvBlock.h"
#include "comm/ConvDialer.h"
#include "foundation/ComPortMap.h"
#include "sim/ConvPropPanel.h"
#include "sim/SimConvPanel.h"
#include "sim/SimPanelServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using G = TConvGroup;

// The reader keeps a reference to the panel, so it must not outlive it.
TConvValueReader Reader(sim::TConvPropPanel &p)
{
    return [&p](TConvGroup g, int i, const QString &n) { return p.Value(g, i, n); };
}

// Times encoding and decoding alone: the panel, the step lists and the memory image are made
// before the loop. Each round encodes and decodes the block, encodes the write steps, then decodes
// the read steps from the image.
void CodecRoundTrip(benchmark::State &state, TPanelType model)
{
    sim::TConvPropPanel panel(model);
    const TConvFamily family = panel.Family();
    const TConvDialerLayout layout = ConvDialerLayoutOf(panel);
    const int zones = panel.IDCZoneCount();
    const int nacs = panel.NACCount();
    const auto writes = ConvDialerWriteSteps(layout, zones, nacs);
    const auto reads = ConvDialerReadSteps(layout, zones, nacs);
    // The dialer memory as the write leaves it, for the reads to decode.
    QByteArray memory(1024, '\0');
    for (const TConvDialerStep &s : writes) {
        const QByteArray data = EncodeConvDialerStep(s, {layout, zones}, Reader(panel));
        // Replaces as many bytes as it inserts, so later addresses do not shift: 8 bytes at
        // address 16 overwrite bytes 16 to 23.
        memory.replace(s.Address, data.size(), data);
    }
    qsizetype assignments = 0;
    for (auto _ : state) {
        const QByteArray block = EncodeConvBlock(family, zones, nacs, Reader(panel));
        assignments += DecodeConvBlock(family, zones, nacs, block).size();
        for (const TConvDialerStep &s : writes)
            benchmark::DoNotOptimize(EncodeConvDialerStep(s, {layout, zones}, Reader(panel)));
        // Both start empty in each round and are filled by the number 1 events steps below. Later
        // decodes receive them, so the read steps must run in the order given.
        QByteArray zone1;
        QByteArray nac1;
        for (const TConvDialerStep &s : reads) {
            const QByteArray bytes = memory.mid(s.Address, s.Size);
            assignments += DecodeConvDialerStep(s, {layout, zones}, bytes, zone1, nac1).size();
            if (s.Number == 1 && s.Kind == TConvDialerStep::TKind::IDCEvents)
                zone1 = bytes;
            if (s.Number == 1 && s.Kind == TConvDialerStep::TKind::NACEvents)
                nac1 = bytes;
        }
    }
    // Using the sum keeps the compiler from dropping the decodes.
    benchmark::DoNotOptimize(assignments);
}

void BM_CodecKROC(benchmark::State &state)
{
    CodecRoundTrip(state, KROC);
}
BENCHMARK(BM_CodecKROC)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_CodecPLMC(benchmark::State &state)
{
    CodecRoundTrip(state, PLMC);
}
BENCHMARK(BM_CodecPLMC)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_KROCWriteAndReadAt9600(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString settings = dir.filePath(QStringLiteral("settings.ini"));
    auto sim = std::make_shared<sim::TConvPanelSim>();
    sim::TModemScript line;
    line.LineBaud = 9600;
    sim::TPanelServer server(sim, sim::TTransport::Pty, line);
    QString error;
    if (!server.Start(error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The temporary QSettings writes its file when it is destroyed at the end of this statement,
    // so COM3 already leads to the pseudo-terminal when the port map below is made from that file.
    QSettings(settings, QSettings::IniFormat).setValue(QStringLiteral("ComPorts/COM3"), server.DevicePath());
    TComPortMap ports(settings, [] { return QStringList(); });
    TConvLinkEnvironment env;
    env.PostMessage = [](int) {};
    env.Settings = [] { return TConvLinkSettings{true, 2, false}; };
    env.ComPorts = &ports;
    env.StatusFileName = [](const QString &) { return QString(); };
    env.Timings.SetupPause = 0;
    sim::TConvPropPanel panel(KROC);
    panel.SetValue(G::Panel, 0, QStringLiteral("Passcode"), QStringLiteral("1234"), false);
    panel.SetValue(G::Panel, 0, QStringLiteral("Old_Passcode"), QStringLiteral("1234"), false);
    TCommunication link(env);
    link.Panel = &panel;
    qint64 wireBytes = 0;
    // Counts frames whatever the flag says, so the wire time covers all the traffic reported here.
    link.OnPacket = [&wireBytes](const QByteArray &frame, bool) { wireBytes += frame.size(); };
    bool done = false;
    bool failed = false;
    link.OnDownLoad = [&done] { done = true; };
    link.OnUpdate = [&done] { done = true; };
    link.OnError = [&failed](int, const QString &, bool) { failed = true; };
    // Dials with one command and pumps events until a callback sets a flag or 60 s pass. The link
    // and its callbacks need this event loop to make progress. An error or a timeout returns
    // false, because only done is returned.
    const auto run = [&](uint8_t command) {
        done = false;
        link.SetCommand(command);
        link.Dial();
        QDeadlineTimer deadline(60000);
        while (!done && !failed && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return done;
    };
    // Wait out the set-up pause of the port before timing.
    QDeadlineTimer settle(50);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    double ratio = 0;
    for (auto _ : state) {
        wireBytes = 0;
        QElapsedTimer clock;
        clock.start();
        // Command 3 is sent only when command 2 completed, and the clock covers both.
        if (!run(2) || !run(3)) {
            state.SkipWithError("the write or the read did not complete");
            break;
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        // Ten bit times a byte (start, eight data, stop) make 960 bytes a second at 9600 baud.
        // 1920 bytes thus take 2 s on the wire, and 2.2 s elapsed would give a ratio of 1.1,
        // within the target.
        const double wire = double(wireBytes) * 10.0 / 9600.0;
        ratio = seconds / wire;
        state.counters["wire_s"] = wire;
        state.counters["elapsed_s"] = seconds;
    }
    // The counters are overwritten each round, so they show the last round and not an average. The
    // ratio stays 0 when the first round fails.
    state.counters["ratio_to_wire"] = ratio;
    // The callbacks write to wireBytes, done and failed, which are declared after the link and so
    // are destroyed before it. The port is closed while they still exist.
    link.ClosePort();
}
BENCHMARK(BM_KROCWriteAndReadAt9600)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
