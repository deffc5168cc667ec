// The main window's session side under load.
//  - BM_ReadWithStatusWindow: a full read of a WXLC at database version 22 (4 loops of 125 detectors
//    and 125 modules, 372 internal points, 8 receivers, 2 user keys) from the simulated panel over
//    loopback TCP, read by the program itself as a technician reads: the program is started in a
//    process of its own (this program as its child, so that nothing the benchmarks before it made
//    ready is there: the program builds what it builds when it builds it), a first start makes a
//    project, the tree's pop-up adds a WXLC, its connection is set to the simulated panel, Connect
//    is clicked on the panel's Communication page, and then Read. The simulated panel runs here, on a
//    thread of its own, and counts the bytes. Arg: the line's rate, paced both ways by the simulated
//    panel (115,200: a panel behind a serial bridge; 0: unpaced).
//    Figures, from the click on Read until "Read from panel complete": "ratio_to_wire_time"
//    (elapsed over the wire time of the bytes that crossed; target at most 1.05, paced);
//    "max_work_ms", the largest single block of work of the program's window thread (from the end
//    of one poll of its event loop to the start of the next: what input waits for at most; the
//    click on Read begins the first; target under 16 ms, one frame), and "max_work_cpu_ms", the
//    largest thread CPU time of a block (a loaded machine stretches a block's wall time while the
//    thread waits for a processor, not its CPU time), "max_work_at_line" the status log's line count
//    when that block ended (where in the read it was); "max_gap_ms", the longest gap between two
//    ticks of a 10 ms timer (target at most 50 ms);
//    "defaults_built_in_read", how often the device catalogue built its default devices during the
//    read (0: they were ready). The read must bring 1,000 devices and must go through the
//    communication-status window (shown once the read has begun and not hidden again, its log
//    showing the read's end), or the benchmark fails.
//    What it cannot see: the program paints offscreen (no X server, no compositor), so the window's
//    painting costs less than on a desktop, and a frame that is late at the screen is not seen.
//  - BM_ValidateThousandDevices: project validation of a panel with 1,000 devices (4 loops of 125
//    detectors and 125 modules). Target: under 1 s.
#include "BenchMain.h"
#include "BenchProgramDriver.h"

#include "devices/DefaultDevicesComponent.h"
#include "editors/ValidateProject.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"
#include "comm/uKAVSessionManager.h"
#include "panels/KAVPanel.h"
#include "sim/SimFullPanel.h"
#include "sim/SimPanelServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>

namespace {

constexpr char kReadChild[] = "program-read";
const QString kReadComplete = QStringLiteral("Read from panel complete");

// The process's CPU time (user and system), in seconds.
double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The calling thread's CPU time, in nanoseconds.
qint64 ThreadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The wire bytes both ways from transcript entry aFirst on.
qint64 WireBytes(const QList<sim::TTranscriptEntry> &aTranscript, qsizetype aFirst)
{
    qint64 bytes = 0;
    for (qsizetype i = aFirst; i < aTranscript.size(); ++i)
        bytes += aTranscript[i].Bytes.size();
    return bytes;
}

// The blocks of work of the window thread, seen from its event loop: the loop Qt runs here is
// glib's, which polls once a turn (waiting, or only looking when something is ready) and then
// dispatches what is ready: replies, timers, posted events, input, painting. What the thread does
// between the end of one poll and the start of the next is one block of work (wall and thread CPU
// time): input that comes in meanwhile waits for it. The poll function is wrapped while this lives;
// glib is reached through the process's own symbols (Qt loads it), so nothing more is linked.
class TWindowThreadWork
{
public:
    TWindowThreadWork()
    {
        using TDefault = void *(*)();
        using TGetPoll = TPoll (*)(void *);
        using TSetPoll = void (*)(void *, TPoll);
        const auto context = reinterpret_cast<TDefault>(dlsym(RTLD_DEFAULT, "g_main_context_default"));
        const auto getPoll = reinterpret_cast<TGetPoll>(dlsym(RTLD_DEFAULT, "g_main_context_get_poll_func"));
        fSetPoll = reinterpret_cast<TSetPoll>(dlsym(RTLD_DEFAULT, "g_main_context_set_poll_func"));
        if (!context || !getPoll || !fSetPoll)
            return;
        fContext = context();
        gPoll = getPoll(fContext);
        gWork = this;
        fSetPoll(fContext, &Poll);
        fClock.start();
    }
    ~TWindowThreadWork()
    {
        if (gWork == this) {
            fSetPoll(fContext, gPoll);
            gWork = nullptr;
        }
    }
    TWindowThreadWork(const TWindowThreadWork &) = delete;
    TWindowThreadWork &operator=(const TWindowThreadWork &) = delete;

    // A block begins now (the thread is at work from here to its next poll).
    void Begin()
    {
        fStartNs = fClock.nsecsElapsed();
        fStartCpuNs = ThreadCpuNs();
    }
    void SetOn(bool aOn) { fOn = aOn; }

    qint64 Polls = 0, Blocks = 0, MaxNs = 0, MaxCpuNs = 0;
    // Where the read stands (the status log's line count): noted at the end of the block of most CPU.
    std::function<qint64()> At;
    qint64 MaxCpuAt = 0;

private:
    using TPoll = int (*)(void *aFds, unsigned aCount, int aTimeoutMs);

    static int Poll(void *aFds, unsigned aCount, int aTimeoutMs)
    {
        TWindowThreadWork *work = gWork && gWork->fOn ? gWork : nullptr;
        if (work)
            work->End();
        const int result = gPoll(aFds, aCount, aTimeoutMs);
        if (work)
            work->Begin();
        return result;
    }
    void End()
    {
        ++Polls;
        if (fStartNs < 0)
            return;
        const qint64 wall = fClock.nsecsElapsed() - fStartNs, cpu = ThreadCpuNs() - fStartCpuNs;
        ++Blocks;
        MaxNs = std::max(MaxNs, wall);
        if (cpu > MaxCpuNs) {
            MaxCpuNs = cpu;
            MaxCpuAt = At ? At() : 0;
        }
        fStartNs = -1;
    }

    static inline TWindowThreadWork *gWork = nullptr;
    static inline TPoll gPoll = nullptr;
    void *fContext = nullptr;
    void (*fSetPoll)(void *, TPoll) = nullptr;
    QElapsedTimer fClock;
    qint64 fStartNs = -1, fStartCpuNs = 0;
    bool fOn = false;
};

QWidget *TopLevel(const QString &aName)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == aName)
            return w;
    return nullptr;
}

// The child: the program started in a folder of its own (args: the folder, the simulated panel's
// TCP port), the panel added and connected; "ready" on the output, then the read once a line comes in
// on the input. Its figures go to the output as "name value" lines, an error as "error text".
int ProgramRead(const QStringList &aArgs)
{
    const auto say = [](const QString &aLine) {
        std::printf("%s\n", aLine.toLocal8Bit().constData());
        std::fflush(stdout);
    };
    const auto fail = [&say](const QString &aWhy) {
        say(QStringLiteral("error ") + aWhy);
        return 1;
    };
    if (aArgs.size() != 2)
        return fail(QStringLiteral("the child wants a folder and a port"));
    qeltbench::TProgramDriver program(QStringLiteral("WXL-TOLC"), aArgs[0]);
    QString error;
    if (!program.FirstStart(QStringLiteral("Bench"), error)
        || !program.Popup({"Bench"}, {"Add Panel", "WXLC"}, error))
        return fail(error);
    auto *panel = dynamic_cast<TKAVPanel *>(program.Model().Panel());
    if (!panel || !program.Model().Session())
        return fail(QStringLiteral("no addressable panel open"));
    // What the technician types in the panel's nodes: the panel's address, its password and database
    // version.
    panel->GetPropPanel()->SetConnection_Type(ctTcpIp);
    panel->GetPropPanel()->SetPassword(QStringLiteral("8695"));
    panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));
    TPropTCPIP &tcp = *panel->GetPropTCPIP();
    tcp.SetIP1(127);
    tcp.SetIP2(0);
    tcp.SetIP3(0);
    tcp.SetIP4(1);
    tcp.SetTCP_IP_Port(aArgs[1].toUShort());
    if (!program.ClickNode({"Bench", panel->PanelName(), "Communication"}, error))
        return fail(error);
    QWidget *page = program.Window().findChild<QWidget *>(QStringLiteral("tsKAVCommunication"));
    if (!page)
        return fail(QStringLiteral("no Communication page"));
    TMainSession &session = *program.Model().Session();
    qeltbench::Click(*page, QStringLiteral("btnConnect"));
    if (!qeltbench::WaitUntil([&] { return session.Manager().SMConnectionStatus() == ctConnected; }, 60000))
        return fail(QStringLiteral("not connected: ") + program.Prompt.Errors.join(QStringLiteral(" / ")));
    auto *read = page->findChild<QWidget *>(QStringLiteral("btnReadFromPanel"));
    if (!read || !qeltbench::WaitUntil([read] { return read->isEnabled(); }, 30000))
        return fail(QStringLiteral("Read is not offered"));

    // The parent notes where the wire stands, then lets the read go.
    say(QStringLiteral("ready"));
    std::string go;
    std::getline(std::cin, go);

    // The status window as the ticks find it: shown once the read has begun, and never hidden again.
    QWidget *status = nullptr;
    bool shown = false, hidden = false;
    const int builtBefore = DefaultDevices ? DefaultDevices->DefaultsBuilds() : 0;
    TWindowThreadWork work;
    work.At = [&session] { return session.StatusLog().Lines().size(); };
    qint64 maxGap = 0, overTarget = 0;
    QElapsedTimer clock, sinceTick;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 gap = sinceTick.restart();
        overTarget += gap > 50;
        maxGap = std::max(maxGap, gap);
        if (!status)
            status = TopLevel(QStringLiteral("CommStatusForm"));
        const bool visible = status && status->isVisible();
        hidden = hidden || (shown && !visible);
        shown = shown || visible;
    });
    const double cpuBefore = ProcessCpuSeconds();
    const qint64 threadCpuBefore = ThreadCpuNs();
    clock.start();
    sinceTick.start();
    tick.start(10);
    // The click begins the read's first block of work.
    work.SetOn(true);
    work.Begin();
    qeltbench::Click(*page, QStringLiteral("btnReadFromPanel"));
    const bool done = qeltbench::WaitUntil(
        [&] {
            return session.StatusLog().Contains(kReadComplete)
                   || session.Manager().SMConnectionStatus() != ctConnected;
        },
        900000);
    work.SetOn(false);
    tick.stop();
    const double elapsed = double(clock.nsecsElapsed()) / 1e9;
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    const double threadCpu = double(ThreadCpuNs() - threadCpuBefore) / 1e9;
    if (!done || !session.StatusLog().Contains(kReadComplete))
        return fail(QStringLiteral("the read did not complete"));
    if (work.Polls == 0)
        return fail(QStringLiteral("the window thread's event loop was not seen (it is not glib's)"));

    auto *log = status ? status->findChild<QPlainTextEdit *>(QStringLiteral("EventLog")) : nullptr;
    const char *notThrough = !shown                           ? "it was not shown"
                             : hidden || !status->isVisible() ? "it was hidden during the read"
                             : !log || !log->toPlainText().contains(kReadComplete)
                                 ? "its log does not show the read's end"
                                 : nullptr;
    if (notThrough)
        return fail(QStringLiteral("the read did not go through the communication-status window: ")
                    + QString::fromLatin1(notThrough));
    int devices = 0;
    if (auto *actual = dynamic_cast<TKAVPanel *>(program.Model().ActualPanel()))
        for (int loop = 1; loop <= 4; ++loop)
            devices += actual->GetNumDevices(loop);
    const std::map<QString, double> figures{
        {"elapsed_s", elapsed},
        {"cpu_s", cpu},
        {"window_thread_cpu_s", threadCpu},
        {"max_work_ms", double(work.MaxNs) / 1e6},
        {"max_work_cpu_ms", double(work.MaxCpuNs) / 1e6},
        {"max_work_at_line", double(work.MaxCpuAt)},
        {"work_blocks", double(work.Blocks)},
        {"max_gap_ms", double(maxGap)},
        {"gaps_over_50ms", double(overTarget)},
        {"defaults_built_in_read", double((DefaultDevices ? DefaultDevices->DefaultsBuilds() : 0) - builtBefore)},
        {"devices_read", double(devices)},
        {"log_lines", double(session.StatusLog().Lines().size())},
    };
    for (const auto &[name, value] : figures)
        say(QStringLiteral("%1 %2").arg(name).arg(value, 0, 'g', 10));
    say(QStringLiteral("done"));
    // The session ends before the program does.
    session.Manager().DisconnectFromPanel([] {});
    qeltbench::WaitUntil([&] { return session.Manager().SMConnectionStatus() == ctDisconnected; }, 30000);
    return 0;
}
QELT_BENCH_CHILD(kReadChild, ProgramRead)

// The child's next output line, trimmed; empty when none came within aMs or it ended first.
QByteArray NextLine(QProcess &aChild, int aMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!aChild.canReadLine() && clock.elapsed() < aMs && aChild.state() != QProcess::NotRunning)
        aChild.waitForReadyRead(100);
    return aChild.canReadLine() ? aChild.readLine().trimmed() : QByteArray();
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

    std::map<std::string, double> figures;
    qint64 bytes = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path()); // nothing of the program reaches the user's folders
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--child"), QString::fromLatin1(kReadChild), dir.path(),
                     QString::number(server.TcpPort())});
        QByteArray reply = NextLine(child, 120000);
        if (reply != "ready") {
            qeltbench::Fail(state, "the program did not get to Read: " + reply.toStdString());
            break;
        }
        const qsizetype first = server.Panel().Transcript().size();
        child.write("go\n");
        while (!(reply = NextLine(child, 900000)).isEmpty() && reply != "done" && !reply.startsWith("error")) {
            const qsizetype blank = reply.indexOf(' ');
            figures[reply.left(blank).toStdString()] = reply.mid(blank + 1).toDouble();
        }
        bytes = WireBytes(server.Panel().Transcript(), first);
        child.closeWriteChannel();
        if (!child.waitForFinished(60000))
            child.kill();
        if (reply != "done") {
            qeltbench::Fail(state, reply.isEmpty() ? std::string("the program ended before the read's end")
                                                   : reply.toStdString());
            break;
        }
    }
    const double wire = double(bytes) * 10.0 / (baud > 0 ? baud : kWireBaud);
    for (const auto &[name, value] : figures)
        state.counters[name] = value;
    state.counters["wire_bytes"] = double(bytes);
    state.counters["wire_s"] = wire;
    state.counters["ratio_to_wire_time"] = wire > 0 ? figures["elapsed_s"] / wire : 0;
    if (!figures.empty() && figures["devices_read"] != 1000)
        qeltbench::Fail(state,
                        "the read brought " + std::to_string(int(figures["devices_read"])) + " devices, not 1000");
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
