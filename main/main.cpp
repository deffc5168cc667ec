// Program entry: the application object, the window's prompt and sinks, then the program
// (main/forms/ProgramEntry.h): one copy per version, start-up, logon, main window, shut-down.
#include "foundation/forms/MessageBoxPrompt.h"
#include "foundation/forms/WidgetSinks.h"
#include "main/forms/ProgramEntry.h"
#include "QeltVersion.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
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
