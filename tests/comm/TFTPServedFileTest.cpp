/*
 * Checks how a requested name becomes the bytes of a file in the served folder, using real files
 * in a temporary directory. TFTPBareFileName cuts a request to its last part, and ReadServedFile
 * looks such a name up in one folder and answers found, missing, too large or error. What may not
 * be served, such as a link that leads out of the folder, counts as missing. TServedFileCache
 * answers in the same way but lets its callers share one copy of the bytes until the file changes.
 */
#include "comm/TFTPPacket.h"
#include "comm/TFTPServedFile.h"
#include "support/PermissionChecks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(TFTPServedFileTest, BareNameIsThePartAfterTheLastSeparatorOrDrive)
{
    // "/", "\" and ":" all end a part, and the last of them counts: "a/b\c:d" leaves "d". An empty
    // name or ".." can come out of this, and it is ReadServedFile that turns those away.
    const struct
    {
        const char *requested, *bare;
    } cases[] = {
        {"Image.bin", "Image.bin"},
        {"fw/Image.bin", "Image.bin"},
        {"C:\\fw\\Image.bin", "Image.bin"},
        {"C:Image.bin", "Image.bin"},
        {"../../etc/passwd", "passwd"},
        {"a/b\\c:d", "d"},
        {"fw/", ""},
        {"..", ".."},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TFTPBareFileName(c.requested), c.bare) << c.requested;
}

// The served folder is a subfolder of the temporary directory, so a test can also put files beside
// it, outside what is served. Unlike the loopback fixture's folder, fFolder has no trailing "/",
// so paths built from it add one.
class ServedFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        ASSERT_TRUE(QDir(fDir.path()).mkdir("fw"));
        fFolder = fDir.filePath("fw");
    }
    void Write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    TServedFile Read(const QString &bare)
    {
        fContent.clear();
        fError.clear();
        return ReadServedFile(fFolder, bare, fContent, fError);
    }

    QTemporaryDir fDir;
    QString fFolder;
    QByteArray fContent;
    QString fError;
};

TEST_F(ServedFolder, AFileDirectlyInTheFolderIsReadWhole)
{
    // The length is given because the bytes begin with a zero. The zeros, the CR LF and the 0xFF
    // would expose a read that stops early or converts text.
    const QByteArray image = QByteArray("\0\1\2\r\n\xFF", 6).repeated(100);
    Write(fFolder + "/Image.bin", image);
    EXPECT_EQ(Read("Image.bin"), TServedFile::sfFound);
    EXPECT_EQ(fContent, image);
    // With or without a trailing "/" on the folder.
    QByteArray content;
    EXPECT_EQ(ReadServedFile(fFolder + "/", "Image.bin", content, fError), TServedFile::sfFound);
    EXPECT_EQ(content, image);
}

TEST_F(ServedFolder, LetterCaseOfTheRequestIsIgnoredWhenNoExactNameExists)
{
    Write(fFolder + "/Image.bin", "lower");
    Write(fFolder + "/IMAGE.BIN", "upper");
    Write(fFolder + "/Other.BIN", "other");
    EXPECT_EQ(Read("IMAGE.BIN"), TServedFile::sfFound);
    EXPECT_EQ(fContent, "upper") << "the exact name wins";
    EXPECT_EQ(Read("other.bin"), TServedFile::sfFound);
    EXPECT_EQ(fContent, "other");
}

TEST_F(ServedFolder, WhatMayNotBeServedCountsAsMissing)
{
    Write(fDir.filePath("Secret.bin"), "outside");
    ASSERT_TRUE(QFile::link(fDir.filePath("Secret.bin"), fFolder + "/Link.bin"));
    ASSERT_TRUE(QFile::link(fFolder + "/Nowhere", fFolder + "/Dangling.bin"));
    ASSERT_TRUE(QDir(fFolder).mkdir("Sub.bin"));
    // A plain open of a FIFO for reading waits for a writer, so a read that did not check the kind
    // of file first would hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fFolder + "/Pipe.bin").constData(), 0600), 0);
    for (const char *bare : {"", ".", "..", "Missing.bin", "Link.bin", "Dangling.bin", "Sub.bin", "Pipe.bin"}) {
        EXPECT_EQ(Read(bare), TServedFile::sfMissing) << bare;
        EXPECT_TRUE(fContent.isEmpty()) << bare;
    }
}

TEST_F(ServedFolder, ALinkToAFileOfTheSameFolderIsServed)
{
    Write(fFolder + "/Image-1.0.bin", "v1");
    ASSERT_TRUE(QFile::link("Image-1.0.bin", fFolder + "/Image.bin"));
    EXPECT_EQ(Read("Image.bin"), TServedFile::sfFound);
    EXPECT_EQ(fContent, "v1");
}

TEST_F(ServedFolder, TheRootAndAMissingFolderServeNothing)
{
    QByteArray content;
    for (const QString &folder : {QString("/"), QString("//"), QString("/."), QString(), fDir.filePath("gone")})
        EXPECT_EQ(ReadServedFile(folder, "passwd", content, fError), TServedFile::sfMissing)
            << folder.toStdString();
    // The path itself does not look like the root, so the link has to be resolved before the
    // folder is compared with "/".
    ASSERT_TRUE(QFile::link("/", fDir.filePath("root")));
    EXPECT_EQ(ReadServedFile(fDir.filePath("root"), "passwd", content, fError), TServedFile::sfMissing);
    EXPECT_TRUE(IsFileSystemRoot(fDir.filePath("root")));
    EXPECT_TRUE(IsFileSystemRoot("/."));
    EXPECT_FALSE(IsFileSystemRoot(fFolder));
    // Here "C:\" is an ordinary name and not a root, so IsFileSystemRoot alone does not catch the
    // Windows default that the window replaces with its data folder.
    EXPECT_FALSE(IsFileSystemRoot("C:\\"));
}

TEST_F(ServedFolder, AFileTooLargeForSixteenBitBlockNumbersIsRefusedUnread)
{
    // Sparse files: no disk space is used.
    QFile largest(fFolder + "/Largest.bin");
    ASSERT_TRUE(largest.open(QIODevice::WriteOnly) && largest.resize(TFTP::MaxContentSize));
    largest.close();
    QFile tooLarge(fFolder + "/TooLarge.bin");
    ASSERT_TRUE(tooLarge.open(QIODevice::WriteOnly) && tooLarge.resize(TFTP::MaxContentSize + 1));
    tooLarge.close();
    EXPECT_EQ(Read("TooLarge.bin"), TServedFile::sfTooLarge);
    EXPECT_TRUE(fContent.isEmpty());
    EXPECT_EQ(Read("Largest.bin"), TServedFile::sfFound);
    EXPECT_EQ(fContent.size(), TFTP::MaxContentSize);
}

TEST_F(ServedFolder, AnUnreadableFileIsAnErrorWithAReason)
{
    const qelttest::TScopedPermissionChecks checks; // root too is refused
    ASSERT_TRUE(checks.Active());
    Write(fFolder + "/Locked.bin", "x");
    ASSERT_TRUE(QFile::setPermissions(fFolder + "/Locked.bin", QFile::WriteOwner));
    EXPECT_EQ(Read("Locked.bin"), TServedFile::sfError);
    EXPECT_FALSE(fError.isEmpty());
}

} // namespace

namespace {

// Every transfer of one file shares one copy of its bytes; a file changed or replaced since is read
// anew, and the cache never holds more than its few entries.
TEST_F(ServedFolder, TheCacheSharesOneCopyOfAFileAndReadsAChangedFileAnew)
{
    Write(fFolder + "/Image.bin", QByteArray(4096, 'a'));
    TServedFileCache cache;
    QByteArray first, second;
    QString error;
    ASSERT_EQ(cache.Read(fFolder, "Image.bin", first, error), TServedFile::sfFound);
    ASSERT_EQ(cache.Read(fFolder, "image.BIN", second, error), TServedFile::sfFound);
    // constData() does not detach shared data, so equal pointers mean that both arrays use the
    // same bytes. The request in other letter case reached the same entry.
    EXPECT_EQ(first.constData(), second.constData()) << "one copy of the bytes";
    EXPECT_EQ(cache.Count(), 1);

    // Replaced by another file of the same size: its own bytes.
    Write(fFolder + "/New.bin", QByteArray(4096, 'b'));
    // QFile::rename does not overwrite an existing file, so the old one has to go first. The new
    // one has the same 4096 bytes in length, so a comparison of sizes alone would miss the change.
    ASSERT_TRUE(QFile::remove(fFolder + "/Image.bin"));
    ASSERT_TRUE(QFile::rename(fFolder + "/New.bin", fFolder + "/Image.bin"));
    ASSERT_EQ(cache.Read(fFolder, "Image.bin", second, error), TServedFile::sfFound);
    EXPECT_EQ(second, QByteArray(4096, 'b'));
    EXPECT_EQ(first, QByteArray(4096, 'a')) << "a running transfer keeps what it was given";

    // Twice as many names are read as the cache has entries, so older entries have to make room
    // while each read still succeeds.
    for (int i = 0; i < 2 * TServedFileCache::MaxEntries; ++i) {
        Write(fFolder + QStringLiteral("/F%1.bin").arg(i), QByteArray(10, char('0' + i)));
        ASSERT_EQ(cache.Read(fFolder, QStringLiteral("F%1.bin").arg(i), second, error), TServedFile::sfFound);
    }
    EXPECT_EQ(cache.Count(), TServedFileCache::MaxEntries);
    EXPECT_EQ(cache.Read(fFolder, "Missing.bin", second, error), TServedFile::sfMissing);
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
}

} // namespace
