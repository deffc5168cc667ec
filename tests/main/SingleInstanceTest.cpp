// One copy per version: the lock's name, a second attempt while it is held (in this process and from
// another process), a lock file older than any time-out, and versions that run side by side.
#include "main/SingleInstance.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>

namespace {

constexpr char kHolderFolder[] = "QELT_TEST_LOCK_HOLDER_FOLDER";

TEST(SingleInstance, NameIsTheFirstFiveCharactersOfTheVersion)
{
    EXPECT_EQ(SingleInstanceName("4.41.0.0"), "QELT_4.41.");
    EXPECT_EQ(SingleInstanceName(""), "QELT_");
    EXPECT_EQ(SingleInstanceName("1/2/3.4"), "QELT_1_2_3");
}

TEST(SingleInstance, ASecondAttemptFailsWhileTheFirstHoldsTheLockEvenWhenItsFileIsOld)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto first = CreateSingleInstanceMutex(dir.path(), "4.41.0.0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CreateSingleInstanceMutex(dir.path(), "4.41.9.9"), nullptr) << "same first five characters";
    // A lock file an hour old is still the running copy's.
    QFile file(dir.filePath(SingleInstanceName("4.41.0.0")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(CreateSingleInstanceMutex(dir.path(), "4.41.0.0"), nullptr);
    EXPECT_NE(CreateSingleInstanceMutex(dir.path(), "4.42.0.0"), nullptr) << "another version runs beside it";
    first.reset();
    EXPECT_NE(CreateSingleInstanceMutex(dir.path(), "4.41.0.0"), nullptr) << "released at the end";
}

TEST(SingleInstance, AFolderThatCannotBeWrittenGivesNoLock)
{
    EXPECT_EQ(CreateSingleInstanceMutex("/proc/no-such-folder", "4.41.0.0"), nullptr);
}

// Run by the test below in a second process: takes the lock, says so, and holds it until its input
// closes.
TEST(SingleInstance, HolderProcess)
{
    const QByteArray folder = qgetenv(kHolderFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the second process of the test below";
    auto lock = CreateSingleInstanceMutex(QString::fromLocal8Bit(folder), "4.41.0.0");
    std::cout << (lock ? "locked" : "refused") << std::endl;
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
    }
}

TEST(SingleInstance, AnotherProcessHoldingTheLockRefusesThisOneUntilItEnds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kHolderFolder), dir.path());
    holder.setProcessEnvironment(env);
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=SingleInstance.HolderProcess")});
    ASSERT_TRUE(holder.waitForStarted());
    QByteArray out;
    while (!out.contains("locked") && !out.contains("refused") && holder.waitForReadyRead(30000))
        out += holder.readAllStandardOutput();
    ASSERT_TRUE(out.contains("locked")) << out.toStdString();

    EXPECT_EQ(CreateSingleInstanceMutex(dir.path(), "4.41.0.0"), nullptr);
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(30000));
    EXPECT_EQ(holder.exitCode(), 0);
    EXPECT_NE(CreateSingleInstanceMutex(dir.path(), "4.41.0.0"), nullptr);
}

} // namespace
