// Test entry point shared by every test program: one QApplication (offscreen in CTest),
// and Qt's test mode so that no test reads or writes the user's real settings or data folders.
#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("NRV"));
    QCoreApplication::setApplicationName(QStringLiteral("Halvorn"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
