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
    EXPECT_EQ(qelttest::FileMode(data.filePath("Uploaded")), mode_t(0700));
    EXPECT_EQ(qelttest::FileMode(path), mode_t(0600));
    EXPECT_EQ(QDir(data.filePath("Uploaded")).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    copies.WriteOrRaise(TBlockCopyFolder::Downloaded, name, QByteArray("sent"));
    EXPECT_EQ(qelttest::ReadWholeFile(data.filePath("Downloaded/Device_1_005.bin")), "sent");

    // A folder removed after a copy was written is made again (0700) at the next copy.
    ASSERT_TRUE(QDir(data.filePath("Uploaded")).removeRecursively());
    ASSERT_TRUE(copies.Write(TBlockCopyFolder::Uploaded, name, QByteArray("3rd"), error)) << error.toStdString();
    EXPECT_EQ(qelttest::ReadWholeFile(path), "3rd");
    EXPECT_EQ(qelttest::FileMode(data.filePath("Uploaded")), mode_t(0700));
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

// A copy folder that is a symbolic link (to a folder outside the data folder, or to one inside it)
// would put the copies wherever it points: every copy is refused, naming the file and the link, and
// nothing is written where the link points.
TEST(BlockCopy, ALinkInPlaceOfACopyFolderIsRefused)
{
    QTemporaryDir data, outside;
    ASSERT_TRUE(QDir(data.path()).mkdir("Elsewhere"));
    const struct
    {
        const char *what;
        QString target;
    } cases[] = {
        {"folder outside the data folder", outside.path()},
        {"folder inside the data folder", data.filePath("Elsewhere")},
        {"dangling link", outside.filePath("missing")},
    };
    TBlockCopies copies(data.path());
    for (const auto &c : cases) {
        QFile::remove(data.filePath("Uploaded"));
        ASSERT_TRUE(QFile::link(c.target, data.filePath("Uploaded"))) << c.what;
        QString error;
        EXPECT_FALSE(copies.Write(TBlockCopyFolder::Uploaded, "Panel.bin", QByteArray("block"), error)) << c.what;
        EXPECT_TRUE(error.contains(data.filePath("Uploaded/Panel.bin")) && error.contains("symbolic link"))
            << c.what << ": " << error.toStdString();
        EXPECT_EQ(QFileInfo(data.filePath("Uploaded")).symLinkTarget(), c.target) << c.what;
    }
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    EXPECT_TRUE(QDir(data.filePath("Elsewhere")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(outside.filePath("missing")));

    // A link in place of one copy is refused as well: the safe write never writes through a link.
    QString error;
    ASSERT_NO_FATAL_FAILURE(qelttest::WriteWholeFile(outside.filePath("victim"), "kept"));
    ASSERT_TRUE(copies.Write(TBlockCopyFolder::Downloaded, "Panel.bin", QByteArray("x"), error));
    ASSERT_TRUE(QFile::remove(data.filePath("Downloaded/Panel.bin")));
    ASSERT_TRUE(QFile::link(outside.filePath("victim"), data.filePath("Downloaded/Panel.bin")));
    EXPECT_FALSE(copies.Write(TBlockCopyFolder::Downloaded, "Panel.bin", QByteArray("block"), error));
    EXPECT_TRUE(error.contains("symbolic link")) << error.toStdString();
    EXPECT_EQ(qelttest::ReadWholeFile(outside.filePath("victim")), "kept");
}
