/*
 * Puts the running executable into the bin folder of a temporary directory, starts it there
 * filtered to one case, and judges that run by its exit state and its merged output.
 */
#include "support/WithoutModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace qelttest {

::testing::AssertionResult RunCaseWithoutWindowExtras(const char *aCase)
{
    // Below the program's folder, so that the same file system holds the link; neither the folder,
    // nor the one above it, nor their lib/qelt, holds the module.
    QTemporaryDir dir(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("no-module-XXXXXX")));
    if (!dir.isValid() || !QDir(dir.path()).mkdir(QStringLiteral("bin")))
        return ::testing::AssertionFailure() << "no folder for the program";
    const QString program = QCoreApplication::applicationFilePath();
    const QString copy = QDir(dir.filePath(QStringLiteral("bin"))).filePath(QFileInfo(program).fileName());
    // A hard link keeps its own path, while a symbolic one would resolve back to the original
    // folder; the copy is tried only when linking fails.
    if (::link(QFile::encodeName(program).constData(), QFile::encodeName(copy).constData()) != 0
        && !QFile::copy(program, copy))
        return ::testing::AssertionFailure() << "cannot place the program in " << dir.path().toStdString();

    // Declared after dir, so destroyed first: a child still running at the time-out is killed
    // before its folder is removed.
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(copy, {QStringLiteral("--gtest_filter=") + QLatin1String(aCase)});
    if (!child.waitForFinished(120'000))
        return ::testing::AssertionFailure() << aCase << " did not finish";
    const QByteArray out = child.readAll();
    // Exit code 0 is not enough: a skipped case, or a filter that matches nothing, can end with 0
    // too, but then reports 0 tests passed.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0
        || !out.contains("[  PASSED  ] 1 test.") || out.contains("[  SKIPPED ]"))
        return ::testing::AssertionFailure() << aCase << " without the module:\n" << out.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace qelttest
