/*
 * Finds the help folder from the environment or by climbing from the program's folder, and reports
 * a test failure when neither gives one.
 */
#include "support/HelpPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace qelttest {

QString HelpDir()
{
    const QString fromEnvironment = qEnvironmentVariable("QELT_HELP_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QDir dir(QCoreApplication::applicationDirPath());
    // Looks in the program's folder and at most three parents: from /b/x/y/z the last one tried is
    // /b.
    for (int up = 0; up < 4; ++up) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("help/EN_US_KAV_TOLC/index.htm"))))
            return dir.filePath(QStringLiteral("help"));
        if (!dir.cdUp())
            break;
    }
    ADD_FAILURE() << "no help pages above " << QCoreApplication::applicationDirPath().toStdString()
                  << ": build the target qelt_help, or set QELT_HELP_DIR";
    return {};
}

} // namespace qelttest
