// Program entry: the start-up sequence of the desktop program.
#include "foundation/forms/MessageBoxPrompt.h"
#include "main/forms/QELTForm.h"
#include "QeltVersion.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("NRV"));
    QCoreApplication::setApplicationName(QStringLiteral("Halvorn"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QELT_FILE_VERSION));

    TMessageBoxPrompt prompt;
    SetUserPrompt(&prompt);

    TFormQELT mainWindow;
    prompt.SetParent(&mainWindow);
    mainWindow.show();
    const int rc = app.exec();
    SetUserPrompt(nullptr);
    return rc;
}
