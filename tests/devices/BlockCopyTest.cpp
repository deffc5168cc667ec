// The block-copy writer: folders made readable by their owner only, each copy written whole over the
// last, failures that name the file and leave the last copy as it was.
#include "devices/BlockCopy.h"
#include "foundation/QeltError.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t ModeOf(const QString &aPath)
{
    struct stat st
    {};
    return ::stat(QFile::encodeName(aPath).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

} // namespace

TEST(BlockCopy, WritesWholeCopiesReadableByTheOwnerOnly)
{
    QTemporaryDir data;
    TBlockCopies copies(data.path());
    const QString name = TBlockCopies::DeviceFileName(1, 5);
    EXPECT_EQ(name, "Device_1_005.bin");
    EXPECT_EQ(TBlockCopies::ActualDeviceFileName(2, 117), "ActualDevice_2_117.bin");

    QString error;
    ASSERT_TRUE(copies.Write(TBlockCopyFolder::Uploaded, name, QByteArray("first copy"), error))
        << error.toStdString();
    ASSERT_TRUE(copies.Write(TBlockCopyFolder::Uploaded, name, QByteArray("2nd"), error)) << error.toStdString();
    const QString path = data.filePath("Uploaded/Device_1_005.bin");
    EXPECT_EQ(copies.FilePath(TBlockCopyFolder::Uploaded, name), path);
    EXPECT_EQ(qelttest::ReadWholeFile(path), "2nd");
    EXPECT_EQ(ModeOf(data.filePath("Uploaded")), mode_t(0700));
    EXPECT_EQ(ModeOf(path), mode_t(0600));
    EXPECT_EQ(QDir(data.filePath("Uploaded")).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    copies.WriteOrRaise(TBlockCopyFolder::Downloaded, name, QByteArray("sent"));
    EXPECT_EQ(qelttest::ReadWholeFile(data.filePath("Downloaded/Device_1_005.bin")), "sent");

    // A folder removed after a copy was written is made again (0700) at the next copy.
    ASSERT_TRUE(QDir(data.filePath("Uploaded")).removeRecursively());
    ASSERT_TRUE(copies.Write(TBlockCopyFolder::Uploaded, name, QByteArray("3rd"), error)) << error.toStdString();
    EXPECT_EQ(qelttest::ReadWholeFile(path), "3rd");
    EXPECT_EQ(ModeOf(data.filePath("Uploaded")), mode_t(0700));
}

TEST(BlockCopy, AFailureNamesTheFileAndKeepsTheLastCopy)
{
    QTemporaryDir data;
    TBlockCopies copies(data.path() + "/");
    QString error;
    // A file where the folder belongs.
    ASSERT_NO_FATAL_FAILURE(qelttest::WriteWholeFile(data.filePath("Downloaded"), "in the way"));
    EXPECT_FALSE(copies.Write(TBlockCopyFolder::Downloaded, "Device_1_005.bin", QByteArray("x"), error));
    EXPECT_TRUE(error.contains(data.filePath("Downloaded/Device_1_005.bin"))) << error.toStdString();
    try {
        copies.WriteOrRaise(TBlockCopyFolder::Downloaded, "Device_1_005.bin", QByteArray("x"));
        ADD_FAILURE() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_EQ(e.Message(), error);
    }

    // A disk that fills up: the last copy stays, and no temporary file is left.
    ASSERT_TRUE(copies.Write(TBlockCopyFolder::Uploaded, "Device_1_005.bin", QByteArray("last"), error));
    {
        qelttest::TScopedFileSizeLimit limit(100);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(copies.Write(TBlockCopyFolder::Uploaded, "Device_1_005.bin", QByteArray(4096, 'x'), error));
    }
    EXPECT_TRUE(error.contains("Device_1_005.bin")) << error.toStdString();
    EXPECT_EQ(qelttest::ReadWholeFile(data.filePath("Uploaded/Device_1_005.bin")), "last");
    EXPECT_EQ(QDir(data.filePath("Uploaded")).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A name is one file of the folder.
    EXPECT_FALSE(copies.Write(TBlockCopyFolder::Uploaded, "../Device_1_005.bin", QByteArray("x"), error));
    EXPECT_FALSE(QFile::exists(data.filePath("Device_1_005.bin")));
}
