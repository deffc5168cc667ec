// INI settings files on a real disk: names matched ignoring case, other lines kept byte for byte,
// refused writes leave the old file whole, and hostile files give a clear error.
#include "foundation/IniFile.h"

#include "foundation/QeltError.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IniFile : public ::testing::Test
{
protected:
    QTemporaryDir fDir;
    QString fPath = fDir.filePath("QELT.INI");
};

} // namespace

TEST_F(IniFile, ReadsNamesIgnoringCaseAndTrimsValues)
{
    qelttest::WriteWholeFile(
        fPath, "; comment\r\nLoose=1\r\n[other]\r\nComPort=COM9\r\n[ COMMUNICATION ]\r\n"
               "  comport =  COM3  \r\n;UseNetwork=Yes\r\nComPort=COM4\r\n[Communication]\r\nUseNetwork=Yes\r\n");
    TIniFile ini(fPath);
    EXPECT_EQ(ini.ReadString("Communication", "ComPort", "x"), "COM3");   // first section, first key
    EXPECT_EQ(ini.ReadString("Communication", "UseNetwork", "No"), "No"); // commented; second section ignored
    EXPECT_EQ(ini.ReadString("Communication", "Loose", "d"), "d");
    EXPECT_EQ(ini.ReadString("Missing", "ComPort", "d"), "d");
    EXPECT_EQ(TIniFile(fDir.filePath("none.ini")).ReadString("Communication", "ComPort", "d"), "d");
}

TEST_F(IniFile, WritesOneLineAndKeepsEveryOtherByte)
{
    const QByteArray before = "; kept\r\n[Communication]\r\ncomport=COM1\r\nOther=x\r\n\r\n[Next]\r\nA=1";
    qelttest::WriteWholeFile(fPath, before);
    TIniFile ini(fPath);
    ini.WriteString("Communication", "ComPort", "COM7");
    EXPECT_EQ(qelttest::ReadWholeFile(fPath),
              "; kept\r\n[Communication]\r\nComPort=COM7\r\nOther=x\r\n\r\n[Next]\r\nA=1");
    ini.WriteString("Communication", "UseNetwork", "Yes"); // added after the section's last entry
    EXPECT_EQ(qelttest::ReadWholeFile(fPath),
              "; kept\r\n[Communication]\r\nComPort=COM7\r\nOther=x\r\nUseNetwork=Yes\r\n\r\n[Next]\r\nA=1");
    ini.WriteString("Next", "B", "2"); // after a last line without line end, which stays so
    EXPECT_TRUE(qelttest::ReadWholeFile(fPath).endsWith("[Next]\r\nA=1\r\nB=2"));
    ini.WriteString("New", "K", "v");
    EXPECT_TRUE(qelttest::ReadWholeFile(fPath).endsWith("B=2\r\n[New]\r\nK=v\r\n"));

    TIniFile fresh(fDir.filePath("fresh.ini"));
    fresh.WriteString("Communication", "UseComport", "No");
    EXPECT_EQ(qelttest::ReadWholeFile(fresh.FileName()), "[Communication]\nUseComport=No\n");
}

TEST_F(IniFile, RefusedWritesAndHostileFiles)
{
    const QByteArray good = "[Communication]\nComPort=COM2\n";
    qelttest::WriteWholeFile(fPath, good);
    TIniFile ini(fPath);
    EXPECT_THROW(ini.WriteString("Communication", "ComPort", "COM1\n[X]"), EQeltError);
    EXPECT_EQ(qelttest::ReadWholeFile(fPath), good);

    // A file past the size limit is neither read nor rewritten.
    const QString big = fDir.filePath("big.ini");
    qelttest::WriteWholeFile(big, "[Communication]\nComPort=COM2\n" + QByteArray(TIniFile::kMaxFileSize, 'x'));
    EXPECT_THROW(TIniFile(big).ReadString("Communication", "ComPort", ""), EQeltError);
    EXPECT_THROW(TIniFile(big).WriteString("Communication", "ComPort", "COM1"), EQeltError);
    EXPECT_EQ(QFile(big).size(), TIniFile::kMaxFileSize + 29);

    // A folder in the file's place, and a folder that does not exist.
    ASSERT_TRUE(QDir(fDir.path()).mkdir("dir.ini"));
    EXPECT_THROW(TIniFile(fDir.filePath("dir.ini")).ReadString("A", "B", ""), EQeltError);
    EXPECT_THROW(TIniFile(fDir.filePath("dir.ini")).WriteString("A", "B", "C"), EQeltError);
    EXPECT_THROW(TIniFile(fDir.filePath("no/such.ini")).WriteString("A", "B", "C"), EQeltError);

    // Binary content reads without harm.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 37) & 0xFF);
    qelttest::WriteWholeFile(fPath, binary + "\n[Communication]\nComPort=COM5");
    EXPECT_EQ(ini.ReadString("Communication", "ComPort", ""), "COM5");
}
