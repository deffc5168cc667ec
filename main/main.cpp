// Program entry: the application object, the window's prompt and sinks, then the program
// (main/forms/ProgramEntry.h): one copy per version, start-up, logon, main window, shut-down.
#include "foundation/Crypto.h"
#include "foundation/forms/MessageBoxPrompt.h"
#include "foundation/forms/WidgetSinks.h"
#include "main/forms/ProgramEntry.h"
#include "QeltVersion.h"

#include <QApplication>
#include <QFontDatabase>

#include <future>
#include <system_error>

namespace {

// The font database is filled on a thread of its own while the start-up goes on; the first text
// measured waits for it. Nothing when no thread is to be had: the first text fills it, as always.
std::future<void> FillFontDatabase()
{
    try {
        return std::async(std::launch::async, [] { QFontDatabase::families(); });
    } catch (const std::system_error &) {
        return {};
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The cipher library makes itself ready while the window system is reached.
    const TCryptoWarmUp crypto;
    QApplication app(argc, argv);
    const std::future<void> fonts = FillFontDatabase();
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
