#include "foundation/ProgramFiles.h"

#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The program's files are looked for beside it, then in the install's data folder ("share/qelt"
// beside the program's "bin"); the first that holds one wins, and beside the program stands when
// none does.
TEST(ProgramFiles, BesideTheProgramThenTheInstallsDataFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bin = dir.filePath("bin");
    const QString data = dir.filePath("share/qelt");
    EXPECT_EQ(ProgramFileFolders(bin), QStringList({bin, data}));
    ASSERT_TRUE(QDir().mkpath(data + "/help"));
    qelttest::WriteWholeFile(data + "/QYX_LOGON.bmp", "picture");
    qelttest::WriteWholeFile(bin + "/WXL_LOGON.bmp", "picture");
    qelttest::WriteWholeFile(data + "/WXL_LOGON.bmp", "picture");

    EXPECT_EQ(FindProgramFile(bin, "help"), data + "/help");
    EXPECT_EQ(FindProgramFile(bin, "QYX_LOGON.bmp"), data + "/QYX_LOGON.bmp");
    EXPECT_EQ(FindProgramFile(bin, "WXL_LOGON.bmp"), bin + "/WXL_LOGON.bmp") << "beside the program first";
    EXPECT_EQ(FindProgramFile(bin, "training"), bin + "/training") << "none: beside the program";
    const QString current = dir.filePath("home");
    EXPECT_EQ(FolderHolding(QStringList{current} + ProgramFileFolders(bin), "QYX_LOGON.bmp"), data);
    EXPECT_EQ(FolderHolding(QStringList{current} + ProgramFileFolders(bin), "PVN_LOGON.bmp"), current);
    EXPECT_EQ(FolderHolding({}, "help"), QString());
}

} // namespace
