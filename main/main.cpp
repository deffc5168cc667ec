// Program entry: the application object, the window's prompt and sinks, the global objects (the
// start-up unit) and the main window.
#include "foundation/QeltError.h"
#include "foundation/forms/MessageBoxPrompt.h"
#include "foundation/forms/WidgetSinks.h"
#include "main/QELTStartup.h"
#include "main/forms/QELTForm.h"
#include "QeltVersion.h"

#include <QApplication>
#include <QMessageBox>

#include <memory>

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
    std::unique_ptr<TQELTStartup> globals;
    try {
        globals = std::make_unique<TQELTStartup>(
            TStartupEnvironment::System(QCoreApplication::arguments().value(0), prompt));
    } catch (const EQeltError &e) {
        QMessageBox::critical(nullptr, QCoreApplication::applicationName(), e.Message());
        return 1;
    }

    int rc = 0;
    {
        TFormQELT mainWindow;
        prompt.SetParent(&mainWindow);
        mainWindow.show();
        rc = app.exec();
        prompt.SetParent(nullptr);
    }
    globals.reset(); // shut-down: every global object goes, in reverse order
    return rc;
}
