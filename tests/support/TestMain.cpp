// Test entry point shared by every test program: one application object (offscreen in CTest),
// and Qt's test mode so that no test reads or writes the user's real settings or data folders.
// Compiled twice (tests/CMakeLists.txt): a QApplication for the programs that drive windows
// (QELT_TEST_WINDOWS), a QGuiApplication for the others, which link no window code. In the first, an
// error that reaches the application's guard fails the test (support/ExpectedEscapes.h).
#ifdef QELT_TEST_WINDOWS
#include "foundation/forms/GuardedApplication.h"
#include "support/ExpectedEscapes.h"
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
#ifdef QELT_TEST_WINDOWS
    // An error that escapes a handler fails the test that let it (support/ExpectedEscapes.h).
    TGuardedApplication::SetEscapeWitness([](const QString &aText) {
        if (!qelttest::TExpectedEscapes::Active())
            ADD_FAILURE() << "an error escaped a handler and reached the application's guard: "
                          << aText.toStdString();
    });
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
