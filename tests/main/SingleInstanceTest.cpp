// One copy per version: the lock's name, a second attempt while it is held (in this process and from
// another process), a lock file older than any time-out, and versions that run side by side. One copy
// per data folder, whatever its version: a second attempt while it is held, a holder that is killed,
// and a lock that cannot be taken.
#include "main/SingleInstance.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>

#include <csignal>
#include <sys/stat.h>

namespace {

constexpr char kHolderFolder[] = "QELT_TEST_LOCK_HOLDER_FOLDER";
constexpr char kDataHolderFolder[] = "QELT_TEST_DATA_LOCK_HOLDER_FOLDER";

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

// A lock that cannot be made is told apart from one another copy holds: the folder and the reason.
TEST(SingleInstance, AFolderThatCannotBeWrittenGivesNoLockAndSaysWhy)
{
    bool inUse = true;
    QString error;
    EXPECT_EQ(CreateSingleInstanceMutex("/proc/no-such-folder", "4.41.0.0", inUse, error), nullptr);
    EXPECT_FALSE(inUse);
    EXPECT_EQ(error,
              "The lock of this copy of the program cannot be made in the folder \"/proc/no-such-folder\": No "
              "such file or directory");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto first = CreateSingleInstanceMutex(dir.path(), "4.41.0.0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CreateSingleInstanceMutex(dir.path(), "4.41.0.0", inUse, error), nullptr);
    EXPECT_TRUE(inUse) << "held by a copy";
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

// Run by the tests below in a second process: takes the lock (the version's, or with
// kDataHolderFolder the data folder's), says so, and holds it until its input closes or it is killed.
TEST(SingleInstance, HolderProcess)
{
    const QByteArray folder = qgetenv(kHolderFolder), data = qgetenv(kDataHolderFolder);
    if (folder.isEmpty() && data.isEmpty())
        GTEST_SKIP() << "runs only as the second process of the tests below";
    bool inUse = false;
    QString error;
    const auto versionLock =
        data.isEmpty() ? CreateSingleInstanceMutex(QString::fromLocal8Bit(folder), "4.41.0.0") : nullptr;
    const auto dataLock = data.isEmpty() ? nullptr : LockDataFolder(QString::fromLocal8Bit(data), inUse, error);
    std::cout << (versionLock || dataLock ? "locked" : "refused") << std::endl;
    for (int c = std::getchar(); c != EOF; c = std::getchar()) {
    }
}

// Starts the holder process with aVariable naming aFolder, and waits until it holds the lock.
void StartHolder(QProcess &aHolder, const char *aVariable, const QString &aFolder)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(aVariable), aFolder);
    aHolder.setProcessEnvironment(env);
    aHolder.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=SingleInstance.HolderProcess")});
    ASSERT_TRUE(aHolder.waitForStarted());
    QByteArray out;
    while (!out.contains("locked") && !out.contains("refused") && aHolder.waitForReadyRead(kGuardMs))
        out += aHolder.readAllStandardOutput();
    ASSERT_TRUE(out.contains("locked")) << out.toStdString();
}

TEST(SingleInstance, AnotherProcessHoldingTheLockRefusesThisOneUntilItEnds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess holder;
    ASSERT_NO_FATAL_FAILURE(StartHolder(holder, kHolderFolder, dir.path()));

    EXPECT_EQ(CreateSingleInstanceMutex(dir.path(), "4.41.0.0"), nullptr);
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished(kGuardMs));
    EXPECT_EQ(holder.exitCode(), 0);
    EXPECT_NE(CreateSingleInstanceMutex(dir.path(), "4.41.0.0"), nullptr);
}

TEST(DataFolderLock, OneCopyPerDataFolderAndTheFolderMadePrivate)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath("NRV/Halvorn");
    bool inUse = true;
    QString error;
    auto first = LockDataFolder(data, inUse, error);
    ASSERT_NE(first, nullptr) << error.toStdString();
    EXPECT_FALSE(inUse);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(data).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(data + "/QELT.lock").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    EXPECT_EQ(LockDataFolder(data, inUse, error), nullptr);
    EXPECT_TRUE(inUse);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    first.reset();
    EXPECT_NE(LockDataFolder(data, inUse, error), nullptr) << "released when its holder lets it go";
}

TEST(DataFolderLock, ALockThatCannotBeTakenIsNamedNeverTakenForAnotherCopy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(dir.filePath("data")));
    ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), dir.filePath("data/QELT.lock")));
    QFile file(dir.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct
    {
        const char *Case;
        QString Folder;
        const char *Part;
    } cases[] = {
        {"the lock file is a link", dir.filePath("data"), "symbolic link"},
        {"the folder cannot be made", dir.filePath("file/data"), "is not a folder"},
    };
    for (const auto &c : cases) {
        bool inUse = true;
        QString error;
        EXPECT_EQ(LockDataFolder(c.Folder, inUse, error), nullptr) << c.Case;
        EXPECT_FALSE(inUse) << c.Case;
        EXPECT_TRUE(error.startsWith("The data folder \"" + c.Folder + "\" cannot be locked"))
            << error.toStdString();
        EXPECT_TRUE(error.contains(c.Part)) << error.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("elsewhere")));
}

// A copy that is killed leaves nothing a later start must judge: the system lets the lock go with the
// process.
TEST(DataFolderLock, AnotherProcessHoldsItUntilItIsKilled)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess holder;
    ASSERT_NO_FATAL_FAILURE(StartHolder(holder, kDataHolderFolder, dir.path()));

    bool inUse = false;
    QString error;
    EXPECT_EQ(LockDataFolder(dir.path(), inUse, error), nullptr);
    EXPECT_TRUE(inUse);
    ::kill(pid_t(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished(kGuardMs));
    EXPECT_NE(LockDataFolder(dir.path(), inUse, error), nullptr) << error.toStdString();
}

} // namespace
