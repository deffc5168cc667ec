// Program entry: the application object, the window's prompt and sinks, then the program
// (main/forms/ProgramEntry.h): one copy per version, start-up, logon, main window, shut-down.
#include "foundation/Aside.h"
#include "foundation/Crypto.h"
#include "foundation/forms/GuardedApplication.h"
#include "foundation/forms/MessageBoxPrompt.h"
#include "foundation/forms/WidgetSinks.h"
#include "main/forms/ProgramEntry.h"
#include "QeltVersion.h"

#include <QDBusConnection>
#include <QFontDatabase>

#include <future>

namespace {

// On a desktop, the window system's accessibility bridge connects to the session bus when the
// first window is shown, or when a window with a tab bar is built (the tab bar names its buttons):
// "Add Administrator" waited about 6 ms for it before it could show. The connection is made on a
// thread while the start-up goes on, and the bridge finds it made. Nothing where the platform has no
// such bridge or the session names no bus (the bridge does as it always does).
std::future<void> ReachSessionBus()
{
    const QString platform = QGuiApplication::platformName();
    if ((platform != QLatin1String("xcb") && platform != QLatin1String("wayland"))
        || qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return {};
    return StartAside([] { QDBusConnection::sessionBus(); });
}

} // namespace

int main(int argc, char **argv)
{
    // The cipher library makes itself ready while the window system is reached.
    const TCryptoWarmUp crypto;
    // An error that escapes a window's handler is told, and the program goes on.
    TGuardedApplication app(argc, argv);
    // The font database is filled on a thread while the start-up goes on; the first text measured
    // waits for it (without a thread, the first text fills it, as always).
    const std::future<void> fonts = StartAside([] { QFontDatabase::families(); });
    const std::future<void> bus = ReachSessionBus();
    QCoreApplication::setOrganizationName(QStringLiteral("NRV"));
    QCoreApplication::setApplicationName(QStringLiteral("Halvorn"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QELT_FILE_VERSION));

    TMessageBoxPrompt prompt;
    TWidgetSinks sinks; // the message beep sounds, and the progress routines show their window
    // The edition comes from the name the program was started under: argv[0], not the resolved
    // file, so each edition's link selects its edition.
    const QString programFile = QCoreApplication::arguments().value(0);
    TProgramEnvironment env =
        TProgramEnvironment::System([&] { return TStartupEnvironment::System(programFile, prompt); });
    env.SetPromptOwner = [&prompt](QWidget *owner) { prompt.SetParent(owner); };
    return RunProgram(env);
}
