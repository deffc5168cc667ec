// Globals and small classes of the global unit.
#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/forms/QELTGlobalForms.h"
#include "support/ScopedValue.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// A key is compared without regard to case, and adding under a key already held returns false and
// keeps the first list. A null list is refused too and leaves no entry behind, so a later presence
// check stays false.
TEST(BasePropertyList, KeysIgnoreCaseAndTheFirstListStays)
{
    TBasePropertyList cache;
    EXPECT_FALSE(cache.IsPropertyListPresent(QStringLiteral("TPropZone")));
    const QStringList first{QStringLiteral("Zone_Name"), QStringLiteral("Zone_Type")};
    const QStringList second{QStringLiteral("Other")};
    EXPECT_TRUE(cache.AddPropertyList(QStringLiteral("TPropZone"), &first));
    EXPECT_FALSE(cache.AddPropertyList(QStringLiteral("TPROPZONE"), &second));
    EXPECT_FALSE(cache.AddPropertyList(QStringLiteral("TPropNAC"), nullptr));
    EXPECT_FALSE(cache.IsPropertyListPresent(QStringLiteral("TPropNAC")));
    EXPECT_TRUE(cache.IsPropertyListPresent(QStringLiteral("tpropzone")));
    const QStringList *stored = cache.GetPropertyList(QStringLiteral("tPropZone"));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, first);
    EXPECT_EQ(stored, cache.GetPropertyList(QStringLiteral("TPropZone"))); // the list itself, not a copy
    // The whole key must match: a stored key with a property name joined on finds nothing, and an
    // absent key gives nullptr rather than an empty list.
    EXPECT_EQ(cache.GetPropertyList(QStringLiteral("TPropZone-Zone_Name")), nullptr);
}

// The flag works as a one-shot: while it is false DisplayInformation shows nothing, and showing
// the notice clears it, so the second of two calls is silent. The text passed in does not reach
// the notice, which has its own wording.
TEST(DisplayMsg, NoticeIsShownOncePerRaise)
{
    TScriptedPrompt prompt;
    TDisplayMsg msg;
    EXPECT_FALSE(msg.ShowVerifiedDeviceInfo());
    msg.DisplayInformation(QStringLiteral("ignored"));
    EXPECT_TRUE(prompt.Informed.isEmpty());
    msg.SetShowVerifiedDeviceInfo(true);
    msg.DisplayInformation(QStringLiteral("ignored"));
    msg.DisplayInformation(QStringLiteral("ignored"));
    ASSERT_EQ(prompt.Informed.size(), 1);
    const QString notice = prompt.Informed.front();
    // A no-break space stands between "10th" and "edition", so a plain space here would fail the
    // comparison.
    EXPECT_TRUE(notice.startsWith(QStringLiteral("To comply with UL 864 10th") + QChar(0x00A0)
                                  + QStringLiteral("edition,")));
    // The notice has three line breaks. Two have a space before them and are counted again in the
    // next check, so exactly one break has none.
    EXPECT_EQ(notice.count(QStringLiteral(" \r\n")), 2);
    EXPECT_EQ(notice.count(QStringLiteral("\r\n")), 3);
    EXPECT_TRUE(notice.endsWith(QStringLiteral("changed to their default setting.")));
    EXPECT_FALSE(msg.ShowVerifiedDeviceInfo());
}

TEST(AppFolder, InitMakesTheDataFolder)
{
    const qelttest::TScopedValue<QString> keep(AppFolder, AppFolder);
    InitAppFolder();
    EXPECT_TRUE(AppFolder.endsWith(QLatin1Char('/')));
    EXPECT_EQ(AppFolder, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/'));
    EXPECT_TRUE(QDir(AppFolder).exists());
}

// Every level made is its owner's only; a folder that cannot be made says why, and AppFolder stays.
TEST(AppFolder, MadeForItsOwnerOnlyOrTheReasonIsGiven)
{
    const qelttest::TScopedValue<QString> keep(AppFolder, QStringLiteral("/before/"));
    QTemporaryDir dir;
    // Neither "a" nor "a/b" exists yet, so one call has to make both levels. The loop checks each,
    // because a mode set on the last level alone would leave the parent open to others.
    InitAppFolder(dir.filePath("a/b"));
    EXPECT_EQ(AppFolder, dir.filePath("a/b/"));
    for (const char *level : {"a", "a/b"}) {
        struct stat st
        {};
        ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(level)).constData(), &st), 0) << level;
        // The mask drops the file type bits that stat puts in the same field, leaving only the
        // permissions.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << level;
    }

    // The successful call above moved AppFolder, so it is set back to a marker that each refused
    // folder must leave unchanged.
    AppFolder = QStringLiteral("/before/");
    qelttest::WriteWholeFile(dir.filePath("file"), "x");
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling")));
    const struct
    {
        QString folder;
        QString reason;
    } cases[] = {
        {dir.filePath("file/data"), QStringLiteral("\"%1\" is not a folder").arg(dir.filePath("file"))},
        {dir.filePath("dangling/data"),
         QStringLiteral("\"%1\" is a symbolic link that points nowhere").arg(dir.filePath("dangling"))},
        {QStringLiteral("/"), QStringLiteral("the root folder cannot be the data folder")},
    };
    for (const auto &c : cases) {
        try {
            InitAppFolder(c.folder);
            ADD_FAILURE() << c.folder.toStdString() << ": no error";
        } catch (const EQeltError &e) {
            // The message names the requested folder, while the reason names the level that stands
            // in the way: for "file/data" that is "file". Passing both texts to one arg call keeps
            // a percent sign in a path from being taken as a placeholder.
            EXPECT_EQ(e.Message(), QStringLiteral("Cannot create the data folder %1: %2").arg(c.folder, c.reason));
        }
        EXPECT_EQ(AppFolder, QStringLiteral("/before/"));
    }
}

// Folders, letter case and an ".exe" ending do not count, and an underscore passes for a hyphen,
// so "wxl_tolc.exe" is read as WXL-TOLC. What remains must match a known name entirely:
// "PVN-TOLC2" and an empty name give ZMB.
TEST(Editions, ChannelFromProgramName)
{
    struct Case
    {
        const char *path;
        TChannel channel;
    };
    const Case cases[] = {
        {"/usr/bin/qelt", KAV_NRV}, {"QELT.EXE", KAV_NRV}, {"qnt_tolc", KAV_WRT},   {"/opt/b/QYX-TOLC", KAV_QYX},
        {"wxl_tolc.exe", KAV_NRV},  {"PVN-TOLC", KAV_DRL}, {"./zfr-Tolc", KAV_WRT}, {"/a_b/c_d/qelt", KAV_NRV},
        {"qelt (2)", ZMB},          {"qelt (2).exe", ZMB}, {"QELT-TOLC", ZMB},      {"", ZMB},
        {"/usr/bin/qeltx", ZMB},    {"PVN-TOLC2", ZMB},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetChannelFromExeName(QString::fromLatin1(c.path)), c.channel) << c.path;
}

TEST(Editions, TheBuildStartsEveryEditionUnderItsName)
{
    // The build links the program under each name of the table, beside "qelt".
    const QDir buildDir(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    // The programs are looked for one level above the test program. Without "qelt" there the test
    // is skipped, since the links cannot be expected either.
    if (!QFileInfo::exists(buildDir.filePath(QStringLiteral("qelt"))))
        GTEST_SKIP() << "not run from a build folder";
    struct Case
    {
        const char *name;
        TChannel channel;
    };
    const Case cases[] = {{"qelt", KAV_NRV},     {"QNT-TOLC", KAV_WRT}, {"QYX-TOLC", KAV_QYX},
                          {"WXL-TOLC", KAV_NRV}, {"PVN-TOLC", KAV_DRL}, {"ZFR-TOLC", KAV_WRT}};
    for (const Case &c : cases) {
        const QFileInfo program(buildDir.filePath(QString::fromLatin1(c.name)));
        EXPECT_TRUE(program.isExecutable()) << c.name;
        EXPECT_EQ(GetChannelFromExeName(program.filePath()), c.channel) << c.name;
    }
}

// Under KAV_DRL the names VQ31 to VQ34 are shown in reverse order as VQ44 to VQ41. The match is
// exact, so "vq32" stays, and it runs one way only: VQ43 is not turned back into VQ32.
TEST(Editions, DeviceTypeNamesOfTheDrlEdition)
{
    struct Case
    {
        const char *name, *shown;
    };
    const Case cases[] = {{"VQ32", "VQ43"}, {"VQ34", "VQ41"}, {"VQ33", "VQ42"}, {"VQ31", "VQ44"},
                          {"vq32", "vq32"}, {"VQ35", "VQ35"}, {"VQ43", "VQ43"}, {"", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(ChannelDeviceTypeName(KAV_DRL, QString::fromLatin1(c.name)).toStdString(), c.shown);
    for (TChannel other : {ZMB, NRV, QYX, KAV_QYX, KAV_NRV, KAV_WRT})
        EXPECT_EQ(ChannelDeviceTypeName(other, QStringLiteral("VQ32")).toStdString(), "VQ32");
}

TEST(Editions, FourLoopModels)
{
    const qelttest::TScopedValue<bool> keep(IsFourLoopPanel, false);
    for (int i = 0; i < EnumCount<TPanelType>(); ++i) {
        SetFourLoopPanelFlag(TPanelType(i));
        // The types are checked by position, so inserting one before 20 in TPanelType shifts these
        // numbers. Going on from 14 to 15 also shows that the flag is cleared again, not just set.
        EXPECT_EQ(IsFourLoopPanel, i == 14 || i == 17 || i == 20) << i;
    }
}

// Reading a name ignores case, but unknown or null text throws instead of falling back to No.
TEST(NoYes, NamesBothWays)
{
    EXPECT_EQ(NoYesToStr(No).toStdString(), "No");
    EXPECT_EQ(NoYesToStr(Yes).toStdString(), "Yes");
    EXPECT_EQ(StrToNoYes(QStringLiteral("Yes")), Yes);
    EXPECT_EQ(StrToNoYes(QStringLiteral("no")), No);
    EXPECT_THROW(StrToNoYes(QStringLiteral("Maybe")), EQeltError);
    EXPECT_THROW(StrToNoYes(QString()), EQeltError);
}

// The width in bits sets the number of hex digits, rounded up: 8 bits give two, 12 give three, and
// 199 give fifty. Op 0 joins 1 and 2 into 03, and op 1 keeps the bit that 3 and 2 share, 02.
TEST(LogicizeHexBits, CombinesTwoSets)
{
    struct Case
    {
        const char *a, *b;
        int op, bits;
        const char *expected;
    };
    const Case cases[] = {
        {"1", "2", 0, 8, "03"},     {"3", "2", 1, 8, "02"},
        {"3", "4", 5, 8, "03"}, // other op: A as it is
        {"100", "1", 0, 12, "101"}, {"0", "0", 0, 199, "00000000000000000000000000000000000000000000000000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LogicizeHexBits(c.a, c.b, c.op, c.bits).toStdString(), c.expected) << c.a << " " << c.b;
}

TEST(PlaceRightOf, PutsTheControlAfterItsCaption)
{
    QWidget label, control;
    label.setGeometry(10, 5, 80, 20);
    control.setGeometry(0, 30, 50, 20);
    PlaceRightOf(&label, &control, 6);
    // The caption starts at 10 and is 80 wide, so with a gap of 6 the control lands at 96.
    // QRect::right() would be 89 and put it one pixel short. The control keeps its own y of 30 and
    // does not take the caption's 5.
    EXPECT_EQ(control.x(), 96);
    EXPECT_EQ(control.y(), 30);
}

} // namespace
