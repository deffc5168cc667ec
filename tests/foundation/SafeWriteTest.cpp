#include "foundation/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Everything in the folder but the named file: a failed write must leave no temporary behind.
QStringList Leftovers(const QString &dir, const QString &keep)
{
    QStringList names = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(keep);
    return names;
}

class SafeWriteTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        fTarget = fDir.filePath("Project.XML");
        QString error;
        ASSERT_TRUE(SafeWriteFile(fTarget, "old content", error)) << error.toStdString();
    }
    QTemporaryDir fDir;
    QString fTarget;
};

TEST_F(SafeWriteTest, ReplacesWholeContentAndReportsNoError)
{
    QString error = "stale";
    ASSERT_TRUE(SafeWriteFile(fTarget, "new", error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(ReadAll(fTarget), "new");
    EXPECT_TRUE(Leftovers(fDir.path(), "Project.XML").isEmpty());
}

TEST_F(SafeWriteTest, ReadOnlyFolderKeepsOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions; the size-limit test covers a refused write";
    QFile::setPermissions(fDir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    EXPECT_FALSE(SafeWriteFile(fTarget, "new content", error));
    QFile::setPermissions(fDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(fTarget), "old content");
    EXPECT_TRUE(Leftovers(fDir.path(), "Project.XML").isEmpty());
}

// A disk that fills up part-way through the write: the process file-size limit makes the kernel
// refuse the bytes past the limit, as a full disk would, even for root.
TEST_F(SafeWriteTest, WriteCutShortKeepsOldFile)
{
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    QString error;
    const bool ok = SafeWriteFile(fTarget, QByteArray(64 * 1024, 'x'), error);

    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadAll(fTarget), "old content");
    EXPECT_TRUE(Leftovers(fDir.path(), "Project.XML").isEmpty());
}

TEST_F(SafeWriteTest, ImpossibleTargetsFailWithText)
{
    // A folder where the file should be, and a path through a file as if it were a folder.
    ASSERT_TRUE(QDir(fDir.path()).mkdir("Sub"));
    const struct { const char *what; QString path; } cases[] = {
        {"target is a folder", fDir.filePath("Sub")},
        {"parent is a file", fTarget + "/x.XML"},
        {"parent missing", fDir.filePath("missing/x.XML")},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(SafeWriteFile(c.path, "data", error)) << c.what;
        EXPECT_TRUE(error.contains(c.path)) << c.what << ": " << error.toStdString();
    }
    EXPECT_EQ(ReadAll(fTarget), "old content");
    EXPECT_TRUE(QFileInfo(fDir.filePath("Sub")).isDir());
}

} // namespace
