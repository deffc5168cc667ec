// The program's start as a person sees it: the real process (the QYX edition's name of the build's
// qelt) started under a virtual X server until its window is mapped, beside the same for the
// smallest Qt program that shows a dialog (bench/bare/BareDialog.cpp), on the same machine and
// display. Each start is a new process with a home folder of its own; the window is seen through the
// X server's map notifications (no polling); the process is then ended.
//  - BM_StartToLogon: a later start (a first start, in this process, has added an administrator
//    to the data folder) to "User Logon". Target: "ratio_to_bare_dialog" at most 2 (wall time; the
//    processes' CPU time to their windows is "cpu_ratio_to_bare_dialog", steadier on a busy machine).
//  - BM_FirstStartToAddAdministrator: a first start (an empty home) to "Add Administrator". Target:
//    the same.
// Both need Xvfb (scripts/install-deps xvfb); without it they are skipped with that reason. Both
// programs get a session bus of the benchmark's own as well (dbus-daemon, when the machine has it:
// counter "session_bus"), as a desktop session gives every program: with none, a Qt program's first
// accessibility event - the first widget that names itself, which for a dialog with tabs comes before
// its window maps - makes the D-Bus library fork the process to look for dbus-launch along PATH.
#include "BenchFirstStart.h"
#include "BenchMain.h"

#include "foundation/UserPrompt.h"
#include "foundation/forms/DialogRunner.h"
#include "main/QELTStartup.h"
#include "main/forms/ProgramEntry.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <xcb/xcb.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The first line a started process writes to its output, trimmed; empty when none came within 10 s
// or the process ended first.
QByteArray FirstLine(QProcess &aProcess)
{
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    while (!output.contains('\n') && clock.elapsed() < 10000 && aProcess.state() != QProcess::NotRunning)
        if (aProcess.waitForReadyRead(100))
            output += aProcess.readAllStandardOutput();
    return output.contains('\n') ? output.left(output.indexOf('\n')).trimmed() : QByteArray();
}

// A virtual X server of the benchmark's own, and a connection that hears every top-level window
// mapped on it.
class TVirtualDisplay
{
public:
    TVirtualDisplay()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) {
            Error = "Xvfb is not installed (scripts/install-deps xvfb)";
            return;
        }
        // -displayfd 1: the server picks a free display and writes its number to its output.
        fServer.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                             QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        const QByteArray number = FirstLine(fServer);
        if (number.isEmpty()) {
            Error = "Xvfb did not start";
            return;
        }
        Name = QStringLiteral(":") + QString::fromLatin1(number);
        fConnection = xcb_connect(Name.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(fConnection)) {
            Error = "no connection to the virtual display";
            return;
        }
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(fConnection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(fConnection, screen->root, XCB_CW_EVENT_MASK, &mask);
        fNetWmName = Atom("_NET_WM_NAME");
        xcb_flush(fConnection);
    }
    ~TVirtualDisplay()
    {
        if (fConnection)
            xcb_disconnect(fConnection);
        fServer.terminate();
        fServer.waitForFinished(5000);
    }
    TVirtualDisplay(const TVirtualDisplay &) = delete;
    TVirtualDisplay &operator=(const TVirtualDisplay &) = delete;

    // Forgets the maps heard so far.
    void Drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(fConnection))
            free(event);
    }

    // Waits until a top-level window whose caption contains aCaption is mapped; False after aMs.
    bool WaitForWindow(const QString &aCaption, int aMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < aMs) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(fConnection)) {
                const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
                const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(event)->window : 0;
                free(event);
                if (mapped && Caption(window).contains(aCaption))
                    return true;
            }
            pollfd fd{xcb_get_file_descriptor(fConnection), POLLIN, 0};
            poll(&fd, 1, 50);
        }
        return false;
    }

    QString Name;
    std::string Error;

private:
    xcb_atom_t Atom(const char *aName)
    {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(fConnection, xcb_intern_atom(fConnection, 0, uint16_t(strlen(aName)), aName),
                                  nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return atom;
    }
    QString Property(xcb_window_t aWindow, xcb_atom_t aName)
    {
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(fConnection,
                                   xcb_get_property(fConnection, 0, aWindow, aName, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                    1024),
                                   nullptr);
        QString text;
        if (reply && xcb_get_property_value_length(reply) > 0)
            text = QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                                     xcb_get_property_value_length(reply));
        free(reply);
        return text;
    }
    QString Caption(xcb_window_t aWindow)
    {
        const QString name = Property(aWindow, fNetWmName);
        return name.isEmpty() ? Property(aWindow, XCB_ATOM_WM_NAME) : name;
    }

    QProcess fServer;
    xcb_connection_t *fConnection = nullptr;
    xcb_atom_t fNetWmName = XCB_ATOM_NONE;
};

// A session bus of the benchmark's own while it lives; Address is empty when dbus-daemon is missing or
// did not start.
class TSessionBus
{
public:
    TSessionBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        fDaemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                               QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        Address = QString::fromLatin1(FirstLine(fDaemon));
    }
    ~TSessionBus()
    {
        fDaemon.terminate();
        fDaemon.waitForFinished(5000);
    }
    TSessionBus(const TSessionBus &) = delete;
    TSessionBus &operator=(const TSessionBus &) = delete;

    QString Address;

private:
    QProcess fDaemon;
};

// The build folder's programs, found from the benchmark program's own place (build/bench).
QString BuildFolder()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath();
}

// The CPU time (user and system) process aPid has used so far, in seconds; 0 when unknown.
double ProcessCpuSeconds(qint64 aPid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(aPid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

struct TStart
{
    double Seconds = 0; // wall time to the window
    double Cpu = 0;     // the process's CPU time by then
};

// One start of aProgram on aDisplay with aHome as its home (and temporary) folder, in the build
// folder, until a window captioned aCaption maps; the process is then ended. Nothing when no such
// window mapped.
std::optional<TStart> TimeStart(TVirtualDisplay &aDisplay, const TSessionBus &aBus, const QString &aProgram,
                                const QString &aHome, const QString &aCaption)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(QString::fromLatin1(name));
    if (!aBus.Address.isEmpty())
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), aBus.Address);
    env.insert(QStringLiteral("HOME"), aHome);
    env.insert(QStringLiteral("TMPDIR"), aHome);
    // A desktop session's own runtime folder, readable by its user alone.
    const QString runtime = aHome + QStringLiteral("/run");
    if (QDir().mkpath(runtime)
        && QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("DISPLAY"), aDisplay.Name);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(BuildFolder());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    aDisplay.Drain();
    QElapsedTimer clock;
    clock.start();
    process.start(aProgram, {});
    const bool shown = aDisplay.WaitForWindow(aCaption, 20000);
    const TStart start{double(clock.nsecsElapsed()) / 1e9, ProcessCpuSeconds(process.processId())};
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return shown ? std::optional<TStart>(start) : std::nullopt;
}

double Median(std::vector<double> aValues)
{
    std::sort(aValues.begin(), aValues.end());
    return aValues.empty() ? 0 : aValues[aValues.size() / 2];
}

// ---- The first start that fills a home folder: in this process, through the program entry ----

using qeltbench::AddAdministrator;
using qeltbench::TQuietPrompt;
using qeltbench::TStepDialogs;

// The data folder and settings of aHome as the program finds them there, filled by a first start
// run in this process (an administrator added, the window closed). False when it did not log on.
bool FirstStartInto(const QString &aHome, const QString &aProgram)
{
    TQuietPrompt prompt;
    TUserPrompt *previous = SetUserPrompt(&prompt);
    TStepDialogs dialogs;
    dialogs.Steps[QStringLiteral("FormNewUser")] = AddAdministrator;
    dialogs.Steps[QStringLiteral("FormProject")] = [](QDialog &) {}; // no project chosen
    bool windowShown = false;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&windowShown, &look] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FormQELT") && w->isVisible()) {
                windowShown = true;
                look.stop();
                w->close();
            }
    });
    look.start();
    TProgramEnvironment env = TProgramEnvironment::System([&] {
        TStartupEnvironment s;
        s.ProgramFile = aProgram;
        s.DataFolder = aHome + QStringLiteral("/.local/share/NRV/Halvorn");
        s.SettingsFile = aHome + QStringLiteral("/.config/NRV/Halvorn.conf");
        s.QELTIniFile = BuildFolder() + QStringLiteral("/QELT.INI");
        s.ExecutableFile = QFileInfo(aProgram).canonicalFilePath();
        s.Language.Locale = [] { return QLocale(QLocale::English, QLocale::UnitedStates); };
        s.Language.ProgramFile = s.ProgramFile;
        s.Language.CurrentDir = BuildFolder();
        s.Prompt = &prompt;
        return s;
    });
    env.LockFolder = aHome;
    RunProgram(env);
    SetUserPrompt(previous);
    return windowShown && QFile::exists(aHome + QStringLiteral("/.local/share/NRV/Halvorn/Users.XML"));
}

// Times aStarts of the program to aCaption and as many of the bare dialog, in turn, and reports the
// medians and their ratio. aFreshHome: every start of the program gets an empty home (a first start).
void RunStarts(benchmark::State &state, const QString &aCaption, bool aFreshHome)
{
    TVirtualDisplay display;
    if (!display.Error.empty()) {
        state.SkipWithError(display.Error.c_str());
        return;
    }
    const TSessionBus bus;
    const QString program = BuildFolder() + QStringLiteral("/QYX-TOLC");
    const QString bare = BuildFolder() + QStringLiteral("/bench/qelt_bare_dialog");
    QTemporaryDir warmHome;
    if (!aFreshHome && !FirstStartInto(warmHome.path(), program)) {
        qeltbench::Fail(state, "the first start did not log on");
        return;
    }
    std::vector<double> programTimes, bareTimes, programCpu, bareCpu;
    for (auto _ : state) {
        QTemporaryDir freshHome, bareHome;
        const std::optional<TStart> started =
            TimeStart(display, bus, program, aFreshHome ? freshHome.path() : warmHome.path(), aCaption);
        const std::optional<TStart> bareStarted =
            TimeStart(display, bus, bare, bareHome.path(), QStringLiteral("Bare Dialog"));
        if (!started || !bareStarted) {
            qeltbench::Fail(state, ("no window \"" + aCaption + "\" or bare dialog shown").toStdString());
            return;
        }
        programTimes.push_back(started->Seconds);
        bareTimes.push_back(bareStarted->Seconds);
        programCpu.push_back(started->Cpu);
        bareCpu.push_back(bareStarted->Cpu);
        state.SetIterationTime(started->Seconds);
    }
    const double ours = Median(programTimes), theirs = Median(bareTimes);
    state.counters["median_s"] = ours;
    state.counters["bare_dialog_s"] = theirs;
    state.counters["ratio_to_bare_dialog"] = theirs > 0 ? ours / theirs : 0;
    state.counters["session_bus"] = bus.Address.isEmpty() ? 0 : 1;
    // The same by the processes' CPU time, which a loaded machine changes less than wall time.
    const double ourCpu = Median(programCpu), theirCpu = Median(bareCpu);
    state.counters["cpu_s"] = ourCpu;
    state.counters["bare_dialog_cpu_s"] = theirCpu;
    state.counters["cpu_ratio_to_bare_dialog"] = theirCpu > 0 ? ourCpu / theirCpu : 0;
}

void BM_StartToLogon(benchmark::State &state)
{
    RunStarts(state, QStringLiteral("User Logon"), false);
}
BENCHMARK(BM_StartToLogon)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_FirstStartToAddAdministrator(benchmark::State &state)
{
    RunStarts(state, QStringLiteral("Add Administrator"), true);
}
BENCHMARK(BM_FirstStartToAddAdministrator)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

} // namespace
