// The 92-byte user-key block: its bytes, its copies, decoding short and odd blocks, and encoding
// that fails before anything is written.
#include "devices/BlockCopy.h"
#include "panels/KAVUserKeyBlock.h"
#include "property_model/PropertyRelation.h"

#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class KAVUserKeyBlock : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QString Copy(TBlockCopyFolder aFolder, int aNumber) const
    {
        return Copies.FilePath(aFolder, QStringLiteral("UserKey_%1.bin").arg(aNumber));
    }

    QTemporaryDir Dir;
    TBlockCopies Copies{Dir.path()};
};

// Bit 199 of the devices set: the highest digit of 50.
const QString KBit199 = QStringLiteral("8") + QString(49, QLatin1Char('0'));

TEST_F(KAVUserKeyBlock, SetsTravelBitByBitAndComeBack)
{
    TPropUserKey key;
    key.UserKeyNumber = 1;
    key.SetUser_Key_Function(ufActivate);
    key.SetCorrelation_Groups("1");
    key.SetCorrelation_Devices(KBit199);
    QByteArray stream("head");
    QString error;
    ASSERT_TRUE(SaveUserKeyConfigToStream(key, stream, Copies, error)) << error.toStdString();

    QByteArray expected(kUserKeyBlockSize, '\0');
    expected[0] = 1;
    expected[1] = 1;
    expected[2] = char(0x80); // bit 0 of the groups
    expected[51] = 0x01;      // bit 199 of the devices: byte 24 of its field, mask 0x80 >> 7
    EXPECT_EQ(stream, QByteArray("head") + expected);
    EXPECT_EQ(qelttest::ReadWholeFile(Copy(TBlockCopyFolder::Downloaded, 1)), expected);

    TPropUserKey back;
    ASSERT_TRUE(LoadUserKeyConfigFromStream(back, 0, expected, Copies, error)) << error.toStdString();
    EXPECT_EQ(back.GetUser_Key_Function(), ufActivate);
    EXPECT_EQ(back.GetCorrelation_Groups(), "1");
    EXPECT_EQ(back.GetCorrelation_Devices(), KBit199);
    // The uploaded copy keeps the first 8 bytes, named by the key's index + 1.
    EXPECT_EQ(qelttest::ReadWholeFile(Copy(TBlockCopyFolder::Uploaded, 1)), expected.left(8));
}

TEST_F(KAVUserKeyBlock, ShortLongAndOddBlocks)
{
    QString error;
    TPropUserKey key;
    key.SetUser_Key_Function(ufUnlatch);
    // A block of another length is refused: nothing stored, no copy.
    QByteArray shortBlock(kUserKeyBlockSize, '\0');
    shortBlock[0] = 2;
    shortBlock[1] = 2;
    shortBlock[2] = char(0xC0);
    for (const QByteArray &wrong : {shortBlock.left(3), shortBlock + QByteArray(10, char(0xFF))}) {
        EXPECT_FALSE(LoadUserKeyConfigFromStream(key, 1, wrong, Copies, error));
        EXPECT_EQ(error, QStringLiteral("user key block: %1 bytes received, 92 expected").arg(wrong.size()));
        EXPECT_EQ(key.GetUser_Key_Function(), ufUnlatch);
        EXPECT_FALSE(QFile::exists(Copy(TBlockCopyFolder::Uploaded, 2)));
    }
    ASSERT_TRUE(LoadUserKeyConfigFromStream(key, 1, shortBlock, Copies, error));
    EXPECT_EQ(key.GetUser_Key_Function(), ufDisable);
    EXPECT_EQ(key.GetCorrelation_Groups(), "3");
    EXPECT_EQ(key.GetCorrelation_Devices(), "0");
    EXPECT_EQ(qelttest::ReadWholeFile(Copy(TBlockCopyFolder::Uploaded, 2)),
              QByteArray("\x02\x02\xC0\0\0\0\0\0", 8));

    // A function past ufAlarmOn keeps the key's function and is reported.
    QStringList log;
    QByteArray block(kUserKeyBlockSize, '\0');
    block[1] = 9;
    ASSERT_TRUE(
        LoadUserKeyConfigFromStream(key, 0, block, Copies, error, [&](const QString &text) { log << text; }));
    EXPECT_EQ(key.GetUser_Key_Function(), ufDisable);
    EXPECT_EQ(log.size(), 1);
}

TEST_F(KAVUserKeyBlock, AFailedEncodingWritesNeitherStreamNorCopy)
{
    TPropUserKey key;
    key.UserKeyNumber = 2;
    key.SetCorrelation_Groups("1");
    key.SetCorrelation_Devices("12G4");
    QByteArray stream;
    QString error;
    EXPECT_FALSE(SaveUserKeyConfigToStream(key, stream, Copies, error));
    EXPECT_TRUE(error.contains("Correlation_Devices")) << error.toStdString();
    EXPECT_TRUE(stream.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Copy(TBlockCopyFolder::Downloaded, 2)));

    // A copy that cannot be written fails the encoding and the decoding.
    key.SetCorrelation_Devices("0");
    qelttest::WriteWholeFile(Dir.filePath("blocked"), "a file where the folder should be");
    TBlockCopies blocked(Dir.filePath("blocked"));
    error.clear();
    EXPECT_FALSE(SaveUserKeyConfigToStream(key, stream, blocked, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(stream.isEmpty());
    key.SetUser_Key_Function(ufRestore);
    EXPECT_FALSE(LoadUserKeyConfigFromStream(key, 0, QByteArray(kUserKeyBlockSize, '\1'), blocked, error));
    EXPECT_EQ(key.GetUser_Key_Function(), ufRestore);
}

} // namespace
