// Test entry point shared by every test program: one application object (offscreen in CTest),
// and Qt's test mode so that no test reads or writes the user's real settings or data folders.
// Compiled twice (tests/CMakeLists.txt): a QApplication for the programs that drive windows
// (QELT_TEST_WINDOWS), a QGuiApplication for the others, which link no window code.
#ifdef QELT_TEST_WINDOWS
#include "foundation/forms/GuardedApplication.h"
using TTestApplication = TGuardedApplication; // as the program's own
#else
#include <QGuiApplication>
using TTestApplication = QGuiApplication;
#endif
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TTestApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("NRV"));
    QCoreApplication::setApplicationName(QStringLiteral("Halvorn"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
