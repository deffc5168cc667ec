// Program entry: the start-up sequence of the desktop program.
#include "foundation/Crypto.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"
#include "foundation/forms/MessageBoxPrompt.h"
#include "main/forms/QELTForm.h"
#include "property_model/PropertyComPort.h"
#include "QeltVersion.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("NRV"));
    QCoreApplication::setApplicationName(QStringLiteral("Halvorn"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QELT_FILE_VERSION));

    TMessageBoxPrompt prompt;
    SetUserPrompt(&prompt);

    // The global objects, the edition (from the name the program was started under: argv[0], not
    // the resolved file, so each edition's link selects its edition) and the data folder.
    try {
        CreateQELTGlobals();
        // The conventional link's settings file: "QELT.INI" in the directory the program starts in.
        CreatePropComPort(DefaultQELTIniFileName());
        CurrentChannel = GetChannelFromExeName(QCoreApplication::arguments().value(0));
        InitAppFolder();
        // The installation key: without it no enciphered file of this installation can be read.
        InitCrypto(AppFolder);
    } catch (const EQeltError &e) {
        QMessageBox::critical(nullptr, QCoreApplication::applicationName(), e.Message());
        FreePropComPort();
        FreeQELTGlobals();
        return 1;
    }

    TFormQELT mainWindow;
    prompt.SetParent(&mainWindow);
    mainWindow.show();
    const int rc = app.exec();
    SetUserPrompt(nullptr);
    FreeCrypto();
    FreePropComPort();
    FreeQELTGlobals();
    return rc;
}
