#include "foundation/SafeWrite.h"
#include "support/TestFiles.h"
#include "support/PermissionChecks.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using qelttest::ReadWholeFile;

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
    EXPECT_EQ(ReadWholeFile(fTarget), "new");
    EXPECT_TRUE(Leftovers(fDir.path(), "Project.XML").isEmpty());
}

TEST_F(SafeWriteTest, ReadOnlyFolderKeepsOldFile)
{
    const qelttest::TScopedPermissionChecks checks; // root too is refused
    ASSERT_TRUE(checks.Active());
    QFile::setPermissions(fDir.path(), QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    EXPECT_FALSE(SafeWriteFile(fTarget, "new content", error));
    QFile::setPermissions(fDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadWholeFile(fTarget), "old content");
    EXPECT_TRUE(Leftovers(fDir.path(), "Project.XML").isEmpty());

    // A file made read-only is not replaced either, though the folder would let a rename do it.
    QFile::setPermissions(fTarget, QFile::ReadOwner);
    EXPECT_FALSE(SafeWriteFile(fTarget, "new content", error));
    EXPECT_EQ(ReadWholeFile(fTarget), "old content");
}

// A disk that fills up part-way through the write: the process file-size limit makes the kernel
// refuse the bytes past the limit, as a full disk would, even for root.
TEST_F(SafeWriteTest, WriteCutShortKeepsOldFile)
{
    // A large content, and a small one that the file's buffer holds until the commit.
    for (const QByteArray &content :
         {QByteArray(64 * 1024, 'x'), QByteArray("[Communication]\nComPort=COM12\n")}) {
        QString error;
        bool ok = true;
        {
            qelttest::TScopedFileSizeLimit limit(content.size() > 4096 ? 4096 : 8);
            ASSERT_TRUE(limit.Active());
            ok = SafeWriteFile(fTarget, content, error);
        }
        EXPECT_FALSE(ok) << content.size();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(ReadWholeFile(fTarget), "old content");
        EXPECT_TRUE(Leftovers(fDir.path(), "Project.XML").isEmpty());
    }
}

TEST_F(SafeWriteTest, ImpossibleTargetsFailWithText)
{
    // A folder where the file should be, and a path through a file as if it were a folder.
    ASSERT_TRUE(QDir(fDir.path()).mkdir("Sub"));
    const struct
    {
        const char *what;
        QString path;
    } cases[] = {
        {"target is a folder", fDir.filePath("Sub")},
        {"parent is a file", fTarget + "/x.XML"},
        {"parent missing", fDir.filePath("missing/x.XML")},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(SafeWriteFile(c.path, "data", error)) << c.what;
        EXPECT_TRUE(error.contains(c.path)) << c.what << ": " << error.toStdString();
    }
    EXPECT_EQ(ReadWholeFile(fTarget), "old content");
    EXPECT_TRUE(QFileInfo(fDir.filePath("Sub")).isDir());
}

} // namespace

// A link in the store would send the document wherever it points: the write is refused and neither
// the link nor its target changes.
TEST_F(SafeWriteTest, ALinkAsTargetIsRefused)
{
    const qelttest::TLinkTargets links;
    const QString link = fDir.filePath("P1.XML");
    for (const auto &c : links.Cases()) {
        ASSERT_NO_FATAL_FAILURE(qelttest::TLinkTargets::Place(c, link));
        QString error;
        EXPECT_FALSE(SafeWriteFile(link, "document", error)) << c.What;
        EXPECT_TRUE(error.contains(link) && error.contains("symbolic link")) << error.toStdString();
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), c.Target) << c.What;
    }
    EXPECT_TRUE(links.Untouched());
}

// A save killed between writing its temporary file and renaming it leaves that file behind. The next
// save of the same file removes it; leftovers of other files, and files that only look alike, stay.
TEST_F(SafeWriteTest, NextSaveRemovesItsOwnLeftovers)
{
    const QStringList own = {".Project.XML~eHMSAA", ".Project.XML~a1B2c3"};
    const QStringList others = {".P1.XML~eHMSAA",      ".project.xml~eHMSAA",  ".Project.XML~eHMSA",
                                ".Project.XML~eHMS-A", ".Project.XML~eHMSAAA", "Project.XML.eHMSAA"};
    for (const QString &name : own + others)
        qelttest::WriteWholeFile(fDir.filePath(name), "complete old document");
    QString error;
    ASSERT_TRUE(SafeWriteFile(fTarget, "new", error)) << error.toStdString();
    for (const QString &name : own)
        EXPECT_FALSE(QFileInfo::exists(fDir.filePath(name))) << name.toStdString();
    for (const QString &name : others)
        EXPECT_TRUE(QFileInfo::exists(fDir.filePath(name))) << name.toStdString();
}

// A leftover is known by the name the safe write gives its temporary file, nothing else: a user's
// "Notes.txt.backup" has the shape "name.ext.six-letters" and is a file like any other.
TEST(SafeWriteLeftoverTest, RecognisesOnlyTheTemporaryNames)
{
    const struct
    {
        const char *name;
        bool leftover;
    } cases[] = {
        {".Project.XML~eHMSAA", true},   {".P1.B.XML~a1B2c3", true},     {".Users.XML~ZZZZZZ", true},
        {"..P1.XML~000000", true},       {"Project.XML", false},         {"P1.XML", false},
        {"Notes.txt.backup", false},     {"Project.XML.eHMSAA", false},  {".Project.XML~eHMSA", false},
        {".Project.XML~eHMSAAA", false}, {".P1.XML~eHM-AA", false},      {".~eHMSAA", false},
        {"Project.XML~eHMSAA", false},   {".P1.XML~\u00e9HMSAA", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSafeWriteLeftover(QString::fromUtf8(c.name)), c.leftover) << c.name;

    // The temporary file a write makes is one of them: a write cut short by a full disk leaves none,
    // but the name it used is seen while the write runs.
    QTemporaryDir dir;
    const QString target = dir.filePath("Notes.txt");
    QString error;
    ASSERT_TRUE(SafeWriteFile(target, "x", error));
    qelttest::WriteWholeFile(dir.filePath("Notes.txt.backup"), "the user's own");
    ASSERT_TRUE(SafeWriteFile(target, "y", error));
    EXPECT_EQ(ReadWholeFile(dir.filePath("Notes.txt.backup")), "the user's own");
}

// A replaced file keeps its permissions (the settings file stays its owner's); a new one is its
// owner's alone in a folder only its owner may enter (as every folder of the data folder) and
// follows the umask elsewhere (an export folder); SafeWriteFileAt makes a file its owner's alone on
// request.
TEST_F(SafeWriteTest, PermissionsAreKeptOrMadeOwnerOnly)
{
    ASSERT_TRUE(QFile::setPermissions(fTarget, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QString error;
    ASSERT_TRUE(SafeWriteFile(fTarget, "new", error)) << error.toStdString();
    EXPECT_EQ(qelttest::FileMode(fTarget), mode_t(0640));

    const mode_t mask = ::umask(022);
    const QString shared = fDir.filePath("Shared/Fresh.XML");
    ASSERT_TRUE(QDir().mkdir(fDir.filePath("Shared")));
    ASSERT_TRUE(SafeWriteFile(shared, "new", error));
    const QString fresh = fDir.filePath("Fresh.XML");
    ASSERT_EQ(qelttest::FileMode(fDir.path()), mode_t(0700));
    ASSERT_TRUE(SafeWriteFile(fresh, "new", error));
    ::umask(mask);
    EXPECT_EQ(qelttest::FileMode(shared), mode_t(0644));
    EXPECT_EQ(qelttest::FileMode(fresh), mode_t(0600));

    const int dirFd = ::open(QFile::encodeName(fDir.path()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(dirFd, 0);
    EXPECT_TRUE(SafeWriteFileAt(dirFd, "Fresh.XML", "copy", TSafeWriteOptions{false, true}, error));
    EXPECT_FALSE(SafeWriteFileAt(dirFd, "Sub/x", "copy", TSafeWriteOptions{}, error));
    ::close(dirFd);
    EXPECT_EQ(qelttest::FileMode(fresh), mode_t(0600));
    EXPECT_EQ(ReadWholeFile(fresh), "copy");
    EXPECT_TRUE(Leftovers(fDir.path(), "Project.XML") == QStringList{"Fresh.XML"});
}

// Only what changes is written: a file that holds the very bytes already keeps its time of change; a
// file that differs (in content or only in length), is missing, or is a link whose target holds those
// bytes goes through the safe write (the link refused as ever).
TEST_F(SafeWriteTest, WriteIfChangedLeavesAFileThatHoldsTheBytesAlready)
{
    const QDateTime past(QDate(2020, 1, 2), QTime(3, 4, 5));
    const auto age = [&](const QString &aFile) {
        QFile file(aFile);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(past, QFileDevice::FileModificationTime));
    };
    const QByteArray large(200000, 'x'); // longer than one read
    QString error = "stale";
    ASSERT_TRUE(SafeWriteFile(fTarget, large, error));
    ASSERT_NO_FATAL_FAILURE(age(fTarget));
    EXPECT_TRUE(FileHolds(fTarget, large));
    EXPECT_TRUE(SafeWriteFileIfChanged(fTarget, large, error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(QFileInfo(fTarget).lastModified(), past) << "written with the bytes it held";

    const struct
    {
        const char *What;
        QByteArray Data;
    } changes[] = {{"one byte differs", QByteArray(large).replace(150000, 1, "y")},
                   {"longer", large + "x"},
                   {"shorter", large.left(large.size() - 1)},
                   {"empty", QByteArray()}};
    for (const auto &c : changes) {
        ASSERT_NO_FATAL_FAILURE(age(fTarget));
        EXPECT_FALSE(FileHolds(fTarget, c.Data)) << c.What;
        EXPECT_TRUE(SafeWriteFileIfChanged(fTarget, c.Data, error)) << c.What << ": " << error.toStdString();
        EXPECT_EQ(ReadWholeFile(fTarget), c.Data) << c.What;
        EXPECT_NE(QFileInfo(fTarget).lastModified(), past) << c.What;
    }

    const QString missing = fDir.filePath("New.XML");
    EXPECT_FALSE(FileHolds(missing, QByteArray()));
    EXPECT_TRUE(SafeWriteFileIfChanged(missing, QByteArray(), error));
    EXPECT_TRUE(QFileInfo(missing).isFile());
    EXPECT_FALSE(FileHolds(fDir.path(), QByteArray())) << "a folder holds no bytes";

    const QString link = fDir.filePath("P1.XML");
    ASSERT_TRUE(QFile::link(fTarget, link));
    const QByteArray held = ReadWholeFile(fTarget);
    EXPECT_FALSE(FileHolds(link, held));
    EXPECT_FALSE(SafeWriteFileIfChanged(link, held, error));
    EXPECT_TRUE(error.contains("symbolic link")) << error.toStdString();
}
