// The write policy of built-in documents against real files with real file times.
#include "foundation/XMLTemplates.h"

#include "foundation/KAVFiles.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds times in local time, because the stamps expected below hold the fields of the local
// clock. Parts left out mean midnight.
QDateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
}

// A stamp packs the date into the high word and the time into the low word. In 0x5C213000 the high
// word 0x5C21 holds year 46 after 1980, month 1 and day 1, and the low word 0x3000 holds hour 6.
// Seconds are stored halved, and seven bits for the year limit the range to 1980 through 2107.
TEST(DosDateTimeTest, StampsOfKnownTimes)
{
    const struct
    {
        QDateTime time;
        TDosDateTime stamp;
    } cases[] = {
        {Local(2026, 1, 1, 6, 0, 0), 0x5C213000u},
        {Local(2026, 1, 1, 6, 0, 1), 0x5C213000u}, // two-second steps
        {Local(1980, 1, 1), 0x00210000u},
        {Local(2044, 1, 1), 0x80210000u}, // the top bit from 2044 on
        {Local(2107, 12, 31, 23, 59, 58), 0xFF9FBF7Du},
        {Local(1979, 12, 31, 23, 59, 58), 0u}, // outside what a stamp can hold
        {Local(2108, 1, 1), 0u},
        {QDateTime(), 0u},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DateTimeToDosDateTime(c.time), c.stamp) << c.time.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(DosDateTimeToDateTime(0x5C213000u), Local(2026, 1, 1, 6));
    // The largest fields come back unchanged: year 127 is 2107, and the stored 29 is 58 seconds.
    // An odd second could not make this round trip.
    EXPECT_EQ(DosDateTimeToDateTime(0xFF9FBF7Du), Local(2107, 12, 31, 23, 59, 58));
    EXPECT_FALSE(DosDateTimeToDateTime(0u).isValid()); // month 0
}

// Pins the rule that decides whether a file is replaced. Zero stands for a missing date on either
// side, and an equal stamp is not older. The row with program 0 and an invalid file date shows
// that the invalid value is handled apart from the comparison, since no unsigned number is below
// 0.
TEST(DosDateTimeTest, FileDateIsOlderComparesUnsigned)
{
    // With signed numbers, 0x80210000 would be negative and a file from 2044 would look older than
    // this program date. The last two rows of the table catch that in both directions.
    const TDosDateTime p = 0x5C213000u;
    const struct
    {
        TDosDateTime program, file;
        bool older;
    } cases[] = {
        {p, InvalidDosDateTime, true}, // an unreadable file date always counts as older
        {0, InvalidDosDateTime, true},
        {p, 0, true}, // a missing file
        {p, p - 1, true},
        {p, p, false},
        {p, p + 1, false},
        {0, 0, false},           // no program date: nothing is older
        {p, 0x80210000u, false}, // a file from 2044 is newer than a program from 2026
        {0x80210000u, p, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FileDateIsOlder(c.program, c.file), c.older) << std::hex << c.program << " " << c.file;
}

// Gives each test its own temporary folder, removed with the fixture, together with one program
// date and one text in both its character and its byte form.
class WritePolicyTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fDir.isValid()); }

    QString Path(const char *name) const { return fDir.filePath(QString::fromLatin1(name)); }

    // Creates or replaces a file and gives it a chosen modification time. It returns void because
    // the ASSERT macros require that; a failed ASSERT leaves only this helper, and the calling
    // test runs on.
    static void Make(const QString &path, const QByteArray &content, const QDateTime &time)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(content), content.size());
        f.close(); // closing flushes, which would set the time again
        // Reopened for reading and writing because WriteOnly alone would empty the file again, and
        // setFileTime needs an open file.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }

    static QDateTime Modified(const QString &path) { return QFileInfo(path).lastModified(); }

    QTemporaryDir fDir;
    // Must stay declared before fProgramDate, which is computed from it: members are initialised
    // in order of declaration. The even second also matters, because the tests compare file times
    // with this value exactly and a stamp cannot hold an odd one.
    const QDateTime fProgramTime = Local(2026, 1, 1, 6);
    const TDosDateTime fProgramDate = DateTimeToDosDateTime(fProgramTime);
    // Latin-1 text with a character above 127: written as the single byte 0xE9.
    const QString fText = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Caf\u00e9/>");
    // The slash after \xE9 ends the escape. A letter from a to f or a digit in its place would be
    // read as part of the number.
    const QByteArray fBytes = QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Caf\xE9/>");
};

TEST_F(WritePolicyTest, IfOlderWritesMissingFileWithProgramDate)
{
    // Filled beforehand to show that a successful call clears the text left by an earlier one.
    QString error = "stale";
    ASSERT_TRUE(WriteFileIfOlder(Path("Device.xtr"), fText, fProgramDate, error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(qelttest::ReadWholeFile(Path("Device.xtr")), fBytes);
    EXPECT_EQ(Modified(Path("Device.xtr")), fProgramTime);
    EXPECT_EQ(FileDosDateTime(Path("Device.xtr")), fProgramDate);
}

// Ages are compared as stamps, not as exact times. 05:59:59 is stored as 05:59:58, one step below
// 06:00:00, so that file is rewritten; 06:00:01 is stored as 06:00:00, equal to the program date,
// so that file is kept.
TEST_F(WritePolicyTest, IfOlderRewritesOlderFileOnly)
{
    const struct
    {
        const char *what;
        QDateTime fileTime;
        bool rewritten;
    } cases[] = {
        {"a year older", Local(2025, 1, 1), true},
        {"two seconds older", Local(2026, 1, 1, 5, 59, 58), true},
        {"one second older: still a step older", Local(2026, 1, 1, 5, 59, 59), true},
        {"one second newer: the same stamp", Local(2026, 1, 1, 6, 0, 1), false},
        {"same date", fProgramTime, false},
        {"newer", Local(2026, 6, 1), false},
        {"from 2050: top bit set", Local(2050, 1, 1), false},
    };
    for (const auto &c : cases) {
        const QString path = Path("Project.xtr");
        // Each row reuses the same path, so content and time are both set afresh, whatever the
        // previous row left there.
        Make(path, "user's own edit", c.fileTime);
        // Read back from the disk instead of taken from the table, so the check below is about
        // change and not about how the file system stored the time.
        const QDateTime before = Modified(path);
        QString error;
        ASSERT_TRUE(WriteFileIfOlder(path, fText, fProgramDate, error)) << c.what;
        if (c.rewritten) {
            EXPECT_EQ(qelttest::ReadWholeFile(path), fBytes) << c.what;
            EXPECT_EQ(Modified(path), fProgramTime) << c.what;
        } else {
            EXPECT_EQ(qelttest::ReadWholeFile(path), "user's own edit") << c.what;
            EXPECT_EQ(Modified(path), before) << c.what;
        }
    }
}

// Without the program file's date nothing is written, not even a missing file.
TEST_F(WritePolicyTest, IfOlderWritesNothingWithoutProgramDate)
{
    Make(Path("Old.xtr"), "old", Local(1985, 5, 5));
    QString error;
    // Doing nothing counts as success: the call returns true although the file still does not
    // exist afterwards.
    EXPECT_TRUE(WriteFileIfOlder(Path("Missing.xtr"), fText, 0, error));
    EXPECT_TRUE(WriteFileIfOlder(Path("Old.xtr"), fText, 0, error));
    EXPECT_FALSE(QFileInfo::exists(Path("Missing.xtr")));
    EXPECT_EQ(qelttest::ReadWholeFile(Path("Old.xtr")), "old");
    // A program that cannot be found yields 0, the same value that made the two calls above write
    // nothing.
    EXPECT_EQ(ProgramFileDate(Path("no-such-program")), 0u);
    EXPECT_EQ(ProgramFileDate(QString()), 0u);
}

// A disk that fills part-way: the old file stays whole and the call reports failure.
TEST_F(WritePolicyTest, FailedWriteKeepsOldFileAndReportsFalse)
{
    const QString path = Path("tblModels.XML");
    // Older than the program date, so the call really attempts the write and does not pass the
    // file over.
    const QDateTime oldTime = Local(2020, 2, 2);
    Make(path, "old table", oldTime);

    QString error;
    bool ok = true;
    {
        // The text is 65536 bytes in Latin-1, sixteen times this limit, so the write breaks off
        // part-way. The inner block ends the limit before the results are examined.
        qelttest::TScopedFileSizeLimit limit(4096);
        // Without an active limit the write would succeed and the test would examine the wrong
        // case.
        ASSERT_TRUE(limit.Active());
        ok = WriteFileIfOlder(path, QString(64 * 1024, u'x'), fProgramDate, error);
    }

    EXPECT_FALSE(ok);
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_EQ(qelttest::ReadWholeFile(path), "old table");
    EXPECT_EQ(Modified(path), oldTime);
    // One entry means that the failed attempt left no partial or temporary file behind. Hidden
    // files are included so that one with a leading dot would be counted too.
    EXPECT_EQ(QDir(fDir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// This variant takes no program date: existence alone decides, so a file from 2001 is kept
// although IfOlder would replace it.
TEST_F(WritePolicyTest, IfMissingWritesOnlyAMissingFile)
{
    QString error;
    ASSERT_TRUE(WriteFileIfMissing(Path("Users.XML"), fText, error)) << error.toStdString();
    EXPECT_EQ(qelttest::ReadWholeFile(Path("Users.XML")), fBytes);

    const QDateTime oldTime = Local(2001, 9, 9, 1, 46, 40);
    Make(Path("Activity.XML"), "kept", oldTime);
    ASSERT_TRUE(WriteFileIfMissing(Path("Activity.XML"), fText, error));
    EXPECT_EQ(qelttest::ReadWholeFile(Path("Activity.XML")), "kept");
    EXPECT_EQ(Modified(Path("Activity.XML")), oldTime);

    // The missing folder is not created. The call fails, and its error names the full path.
    EXPECT_FALSE(WriteFileIfMissing(Path("NoFolder/Users.XML"), fText, error));
    EXPECT_TRUE(error.contains(Path("NoFolder/Users.XML"))) << error.toStdString();
}

TEST_F(WritePolicyTest, IfMissingFollowsLinks)
{
    Make(Path("Target.XML"), "target", Local(2010, 1, 1));
    ASSERT_TRUE(QFile::link(Path("Target.XML"), Path("Link.XML")));
    QString error;
    // The link counts as an existing file because its target exists. The target is checked
    // afterwards, since a write through the link would show up there.
    ASSERT_TRUE(WriteFileIfMissing(Path("Link.XML"), fText, error));
    EXPECT_EQ(qelttest::ReadWholeFile(Path("Target.XML")), "target");
}

TEST(ProgramFileDateTest, IsTheExecutablesModificationTime)
{
    // applicationFilePath needs a QCoreApplication object, so the test program must have created
    // one before this test runs.
    const QString program = QCoreApplication::applicationFilePath();
    const TDosDateTime date = ProgramFileDate();
    EXPECT_NE(date, 0u);
    EXPECT_EQ(date, DateTimeToDosDateTime(QFileInfo(program).lastModified()));
}

// ---- Start-up refresh ----------------------------------------------------------------------------

QString TextA()
{
    // This text and the two below differ, so the content of a file tells which step wrote it.
    return QStringLiteral("A");
}
QString TextB()
{
    return QStringLiteral("B");
}
QString TextC()
{
    return QStringLiteral("C");
}

// Adds nothing to the fixture; the separate type groups the batch tests under their own suite
// name.
class RefreshTest : public WritePolicyTest
{};

// Runs a batch with each kind of step. A write step without a text routine is skipped and creates
// no file, and deleting an absent file is no error. The final step is written, so neither case
// ends the batch.
TEST_F(RefreshTest, WritesDeletesAndSkipsInOrder)
{
    using S = TBuiltInFileStep;
    const TKAVFiles files(fDir.path());
    Make(Path("InternalPoints_LookupFile.XML"), "obsolete", Local(2015, 1, 1));
    // Newer than the program date of 1 January 2026, so the TextB step must leave it alone.
    Make(Path("tblDeviceTypes.XML"), "current", Local(2026, 5, 5));
    const TBuiltInFileStep steps[] = {
        {S::bfWrite, &TKAVFiles::ModelsFile, "TextA", TextA},
        {S::bfWrite, &TKAVFiles::ModelsFileHLB, "NotYetBuilt", nullptr},
        {S::bfDelete, &TKAVFiles::UnusedInternalPoints_LookupFile, "", nullptr},
        {S::bfDelete, &TKAVFiles::ActivityTransformFile, "", nullptr}, // not there: nothing to do
        {S::bfWrite, &TKAVFiles::DeviceTypesFile, "TextB", TextB},
        {S::bfWrite, &TKAVFiles::InternalPointsFile, "TextC", TextC},
    };
    QString error;
    ASSERT_TRUE(RefreshBuiltInFiles(files, steps, fProgramDate, error)) << error.toStdString();
    EXPECT_EQ(qelttest::ReadWholeFile(Path("tblModels.XML")), "A");
    EXPECT_FALSE(QFileInfo::exists(Path("tblModelsHLB.XML")));
    EXPECT_FALSE(QFileInfo::exists(Path("InternalPoints_LookupFile.XML")));
    EXPECT_EQ(qelttest::ReadWholeFile(Path("tblDeviceTypes.XML")), "current");
    // The spelling of this file name has to match the path that InternalPointsFile gives; with
    // another spelling the check would look for a file that the batch does not write.
    EXPECT_EQ(qelttest::ReadWholeFile(Path("InternatlPoints.XML")), "C");
    EXPECT_EQ(Modified(Path("InternatlPoints.XML")), fProgramTime);
}

// A file that cannot be written stops the batch with its error; the files before it are in place.
TEST_F(RefreshTest, StopsAtFirstFailure)
{
    using S = TBuiltInFileStep;
    const TKAVFiles files(fDir.path());
    // A folder under the target's name makes the second write fail, while the first and third
    // targets stay writable.
    ASSERT_TRUE(QDir(fDir.path()).mkdir("tblModelsHLB.XML"));
    const TBuiltInFileStep steps[] = {
        {S::bfWrite, &TKAVFiles::ModelsFile, "TextA", TextA},
        {S::bfWrite, &TKAVFiles::ModelsFileHLB, "TextB", TextB},
        {S::bfWrite, &TKAVFiles::DeviceTypesFile, "TextC", TextC},
    };
    // A program date later than the folder's own time, so the folder counts as an older file.
    const TDosDateTime future = DateTimeToDosDateTime(Local(2100, 1, 1));
    QString error;
    EXPECT_FALSE(RefreshBuiltInFiles(files, steps, future, error));
    EXPECT_TRUE(error.contains(Path("tblModelsHLB.XML"))) << error.toStdString();
    // Files written before the failure are not rolled back, and the step after it is not
    // attempted.
    EXPECT_EQ(qelttest::ReadWholeFile(Path("tblModels.XML")), "A");
    EXPECT_FALSE(QFileInfo::exists(Path("tblDeviceTypes.XML")));
}

// Pins the number of steps in the two start-up tables, then runs both on a nearly empty folder.
// Adding or removing a built-in file means changing these numbers as well.
TEST_F(RefreshTest, StartUpTablesKeepTheirShape)
{
    // Counts by action alone, so a write step that has no text routine yet is included.
    auto writes = [](std::span<const TBuiltInFileStep> steps) {
        return std::count_if(steps.begin(), steps.end(),
                             [](const TBuiltInFileStep &s) { return s.Action == TBuiltInFileStep::bfWrite; });
    };
    EXPECT_EQ(writes(TransformFileSteps()), 16); // fifteen transforms, "PLMPanel.xtr" twice
    EXPECT_EQ(writes(ReferenceFileSteps()), 33);
    // 33 writes and one delete make 34.
    EXPECT_EQ(ReferenceFileSteps().size(), 34u); // and one obsolete file deleted

    // The reference batch removes the obsolete internal-points lookup even before any table exists.
    const TKAVFiles files(fDir.path());
    Make(Path("InternalPoints_LookupFile.XML"), "obsolete", Local(2015, 1, 1));
    QString error;
    // Both batches must succeed with no table or transform present beforehand, as in a fresh
    // folder.
    ASSERT_TRUE(WriteReferenceTables(files, fProgramDate, error)) << error.toStdString();
    ASSERT_TRUE(WriteTransformFiles(files, fProgramDate, error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("InternalPoints_LookupFile.XML")));
}

} // namespace
