// The project archive on real folders: export and import round trip, the version comment, and
// hostile archives (written with libzip here) that must change nothing in the store.
#include "foundation/KAVFiles.h"
#include "users/ProjectArchive.h"

#include "ArchiveFiles.h"
#include "support/PermissionChecks.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace qelttest;

namespace {

// Exercises export and import of project archives on two temporary folders: one holds the data
// folder with the project store, the other the archives and the targets of links. A typical
// refusal test writes an archive with WriteZip, takes a snapshot of the store, calls
// ExtractProjectArchive and expects an error text and an unchanged snapshot. The flag after the
// project name tells an import into an existing project (true) from a new one (false). Tests build
// their projects with MakeFile after SetUp has made the projects folder.
class ArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on the path
        // of a temporary folder that could not be made.
        ASSERT_TRUE(fData.isValid());
        ASSERT_TRUE(fOut.isValid());
        ASSERT_TRUE(QDir().mkpath(fFiles.ProjectsDir()));
    }
    QString Projects() const { return fFiles.ProjectsDir(); }
    QString Out(const QString &aName) const { return fOut.filePath(aName); }
    // Paths are joined by plain concatenation, which relies on ProjectsDir() ending in a
    // separator. An ASSERT in here leaves just this helper; the calling test goes on.
    void MakeFile(const QString &aRel, const QByteArray &aData)
    {
        const QString path = Projects() + aRel;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        WriteWholeFile(path, aData);
    }
    // The snapshot starts at the data folder, one level above the projects, so temporary files
    // left beside the store count as a change too.
    QMap<QString, QByteArray> Store() const { return Tree(fData.path()); }

    QTemporaryDir fData, fOut;
    // Members are initialised in the order of declaration, so this must stay below fData, whose
    // path it takes.
    TKAVFiles fFiles{fData.path()};
};

TEST_F(ArchiveTest, ExportThenImportUnderAnotherNameRecreatesEveryVersion)
{
    MakeFile("Plant/01_00_00/Project.XML", "<Project v='1'/>");
    // 70003 bytes, more than 64 KiB, with a different tail: a copy that loses its last block does
    // not compare equal.
    MakeFile("Plant/01_00_00/PANEL1.XML", QByteArray(70000, 'x') + "end");
    MakeFile("Plant/02_00_00/Project.XML", "<Project v='2'/>");
    // The length is given (3 control bytes and 6 letters) because the leading zero byte would end
    // a C string.
    MakeFile("Plant/02_00_00/PANEL1.EXT", QByteArray("\0\1\2binary", 9));
    QString error;
    ASSERT_TRUE(WriteProjectArchive(Projects() + "Plant", Out("Other.KAV"), error)) << error.toStdString();
    ASSERT_TRUE(StampArchiveVersion(Out("Other.KAV"), error)) << error.toStdString();
    QString comment;
    ASSERT_TRUE(ReadArchiveComment(Out("Other.KAV"), comment, error));
    EXPECT_EQ(comment, "10");

    ASSERT_TRUE(ExtractProjectArchive(Out("Other.KAV"), Projects(), "Other", false, error)) << error.toStdString();
    EXPECT_EQ(Tree(Projects() + "Other"), Tree(Projects() + "Plant"));
    // Tree lists folders as well as files, but not the project folder it starts from.
    EXPECT_EQ(Tree(Projects() + "Other").size(), 6); // two folders, four files
    // Nothing but the two projects is left beside or in the store (the temporary folder is gone).
    EXPECT_EQ(QDir(fData.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Projects"});
    // A second import as a new project is refused: the folder is never replaced.
    const auto before = Store();
    EXPECT_FALSE(ExtractProjectArchive(Out("Other.KAV"), Projects(), "Other", false, error));
    EXPECT_EQ(Store(), before);
}

TEST_F(ArchiveTest, ImportIntoAnExistingProjectReplacesSameNamedFilesAndKeepsOthers)
{
    MakeFile("Plant/01_00_00/Project.XML", "old");
    MakeFile("Plant/01_00_00/Notes.txt", "kept");
    // The second name uses a backslash, which has to act as a folder separator: the file is
    // expected in 03_00_00, not under a name with a backslash in it.
    WriteZip(Out("Plant.KAV"), {{"01_00_00/Project.XML", "new"}, {"03_00_00\\Project.XML", "three"}});
    QString error;
    ASSERT_TRUE(ExtractProjectArchive(Out("Plant.KAV"), Projects(), "Plant", true, error)) << error.toStdString();
    EXPECT_EQ(ReadWholeFile(Projects() + "Plant/01_00_00/Project.XML"), "new");
    EXPECT_EQ(ReadWholeFile(Projects() + "Plant/01_00_00/Notes.txt"), "kept");
    EXPECT_EQ(ReadWholeFile(Projects() + "Plant/03_00_00/Project.XML"), "three");
}

// What an import makes, as a new project or into an existing one, is its owner's alone like the
// rest of the data folder: folders 0700, files 0600, whatever the umask.
TEST_F(ArchiveTest, WhatAnImportMakesIsTheOwnersAlone)
{
    MakeFile("Plant/01_00_00/Project.XML", "old");
    WriteZip(Out("Any.KAV"), {{"01_00_00/Project.XML", "new"}, {"03_00_00/Reports/Notes.txt", "notes"}});
    // With this mask the usual creation modes 0777 and 0666 would end as 0755 and 0644, so the
    // modes expected below cannot come from defaults.
    const mode_t mask = ::umask(022);
    QString error;
    // The result is kept and asserted after the mask is put back: the mask belongs to the whole
    // process, and an ASSERT here would leave the test with it changed.
    const bool imported = ExtractProjectArchive(Out("Any.KAV"), Projects(), "Fresh", false, error)
                          && ExtractProjectArchive(Out("Any.KAV"), Projects(), "Plant", true, error);
    ::umask(mask);
    ASSERT_TRUE(imported) << error.toStdString();
    // Plant/01_00_00 is left out because MakeFile made that folder, not the import. Its
    // Project.XML is in the file list, since the import replaced it.
    for (const char *folder : {"Fresh", "Fresh/01_00_00", "Fresh/03_00_00", "Fresh/03_00_00/Reports",
                               "Plant/03_00_00", "Plant/03_00_00/Reports"})
        EXPECT_EQ(FileMode(Projects() + folder), mode_t(0700)) << folder;
    for (const char *file : {"Fresh/01_00_00/Project.XML", "Fresh/03_00_00/Reports/Notes.txt",
                             "Plant/01_00_00/Project.XML", "Plant/03_00_00/Reports/Notes.txt"})
        EXPECT_EQ(FileMode(Projects() + file), mode_t(0600)) << file;
}

// Every target is checked before the first move: when a later one cannot be written (a folder stands
// in its place, or a level is a link), the files before it are not replaced either.
TEST_F(ArchiveTest, ImportIntoAnExistingProjectIsWholeOrNothing)
{
    MakeFile("Plant/01_00_00/Project.XML", "old");
    MakeFile("Plant/01_00_00/P1.XML", "old panel");
    MakeFile("Plant/01_00_00/Busy/inside", "a folder in the way");
    ASSERT_TRUE(QDir().mkpath(fOut.filePath("theirs")));
    ASSERT_TRUE(QFile::link(fOut.filePath("theirs"), Projects() + "Plant/02_00_00"));
    // The last entry of each row is the one that cannot be written: a file where the folder Busy
    // stands, a path through the linked 02_00_00, and a path below the file P1.XML. The entries
    // before it are valid, so an import that wrote as it went would already have replaced
    // Project.XML.
    const QList<TZipEntry> refused[] = {
        {{"01_00_00/Project.XML", "new"}, {"01_00_00/P2.XML", "added"}, {"01_00_00/Busy", "a file"}},
        {{"01_00_00/Project.XML", "new"}, {"01_00_00/P1.XML", "new panel"}, {"02_00_00/Project.XML", "two"}},
        {{"01_00_00/Project.XML", "new"}, {"01_00_00/P1.XML/x", "below a file"}},
    };
    for (const auto &entries : refused) {
        WriteZip(Out("Plant.KAV"), entries);
        const auto before = Store();
        QString error;
        EXPECT_FALSE(ExtractProjectArchive(Out("Plant.KAV"), Projects(), "Plant", true, error))
            << entries.last().Name.toStdString();
        EXPECT_TRUE(error.contains("cannot be")) << error.toStdString();
        EXPECT_EQ(Store(), before) << entries.last().Name.toStdString();
    }
    // The snapshot does not cover the link's target, so it is checked here that nothing was
    // written through the link.
    EXPECT_TRUE(QDir(fOut.filePath("theirs")).isEmpty());
}

TEST(ArchiveVersion, CommentReadsAsDecimalVersion)
{
    const struct
    {
        const char *Comment;
        int Version;
    } cases[] = {{"10", 10}, {"11", 11}, {"", 0}, {"abc", 0}, {" 9 ", 9}, {"1O", 0}};
    // Blanks around the number are ignored, but text that is not wholly a number gives 0, as the
    // last row with a letter O shows.
    for (const auto &c : cases)
        EXPECT_EQ(ArchiveVersionOf(c.Comment), c.Version) << c.Comment;
}

TEST_F(ArchiveTest, EntryNamesThatLeaveTheProjectAreRefusedWholeAndNothingIsWritten)
{
    MakeFile("Plant/01_00_00/Project.XML", "old");
    // The rows cover parent steps, absolute and drive paths, empty and "." parts, a symbolic link,
    // a character device, nine levels and a character that is not allowed. In the first row a
    // valid entry comes first, so the refusal has to cover the whole archive.
    const QList<TZipEntry> bad[] = {
        {{"01_00_00/ok.XML", "x"}, {"../evil", "x"}},
        {{"/etc/x", "x"}},
        {{"C:\\x", "x"}},
        {{"01_00_00/../../x", "x"}},
        {{"01_00_00//x", "x"}},
        {{"./x", "x"}},
        {{"01_00_00/link", "/etc/passwd", S_IFLNK}},
        {{"01_00_00/dev", "", S_IFCHR}},
        {{"a/b/c/d/e/f/g/h/i", "x"}},
        {{"01_00_00/bad*name", "x"}},
    };
    for (const auto &entries : bad) {
        WriteZip(Out("Bad.KAV"), entries);
        const auto before = Store();
        // Both ways of import are tried, as a new project and into the existing one, because the
        // names have to be refused in either.
        for (bool existing : {false, true}) {
            QString error;
            EXPECT_FALSE(
                ExtractProjectArchive(Out("Bad.KAV"), Projects(), existing ? "Plant" : "New", existing, error))
                << entries.last().Name.toStdString();
            EXPECT_TRUE(error.contains("cannot be imported")) << error.toStdString();
            EXPECT_EQ(Store(), before) << entries.last().Name.toStdString();
        }
    }
    // Store() sees nothing above the data folder, so the place one level up is looked at
    // separately.
    EXPECT_FALSE(QFile::exists(fData.path() + "/../evil"));
}

TEST_F(ArchiveTest, EntryNameCleaning)
{
    QString clean, why;
    // The number is the greatest depth allowed: the eight parts of "1/2/3/4/5/6/7/8" pass below,
    // while the nine parts in the test above are refused.
    ASSERT_TRUE(CleanArchiveEntryName("01_00_00\\PANEL 1.XML", 8, clean, why));
    EXPECT_EQ(clean, "01_00_00/PANEL 1.XML");
    // A trailing slash marks a folder entry and is dropped from the clean name; it does not count
    // as an empty part, unlike the "//" refused above.
    ASSERT_TRUE(CleanArchiveEntryName("01_00_00/", 8, clean, why));
    EXPECT_EQ(clean, "01_00_00");
    EXPECT_TRUE(CleanArchiveEntryName("1/2/3/4/5/6/7/8", 8, clean, why));
    EXPECT_FALSE(CleanArchiveEntryName("", 8, clean, why));
    EXPECT_FALSE(CleanArchiveEntryName("a/b:c", 8, clean, why));
}

TEST_F(ArchiveTest, CapsRefuseBeforeOrWhileReadingAndLeaveNoTemporaryFolder)
{
    // More entries than a project may hold.
    QList<TZipEntry> many;
    // The bound is inclusive: f0 to f20000 are 20001 entries.
    for (int i = 0; i <= 20000; ++i)
        many.append({QStringLiteral("01_00_00/f%1").arg(i), {}});
    WriteZip(Out("Many.KAV"), many);
    // One entry that declares 1 KiB and inflates to 8 MiB.
    WriteZip(Out("Bomb.KAV"), {{"01_00_00/bomb", QByteArray(8 << 20, '\0')}});
    // In the ZIP format the uncompressed size stands at offset 22 of a local header and 24 of a
    // central directory entry. Both are changed, so the two headers agree with each other and just
    // the inflated data contradicts them.
    PatchHeaders(Out("Bomb.KAV"), 22, 24, 1024);
    // An honest entry past a (lowered) total cap.
    WriteZip(Out("Big.KAV"), {{"01_00_00/a", QByteArray(600, 'a')}, {"01_00_00/b", QByteArray(600, 'b')}});
    // A damaged CRC.
    WriteZip(Out("Crc.KAV"), {{"01_00_00/a", QByteArray(5000, 'a')}});
    // Offsets 14 and 16 are the CRC-32 fields of the same two headers; the data itself stays
    // intact.
    PatchHeaders(Out("Crc.KAV"), 14, 16, 0x12345678);
    // Cut short.
    WriteZip(Out("Cut.KAV"), {{"01_00_00/a", QByteArray(5000, 'a')}});
    const QByteArray whole = ReadWholeFile(Out("Cut.KAV"));
    // The record that closes a ZIP takes 22 bytes when there is no archive comment, so losing 30
    // bytes removes it and the archive cannot be opened.
    WriteWholeFile(Out("Cut.KAV"), whole.left(whole.size() - 30));
    WriteWholeFile(Out("NotZip.KAV"), "this is no archive");

    const struct
    {
        const char *File;
        const char *Error;
        // An empty {} keeps the default limits. The Big row lowers the total to 1000 bytes: entry
        // a brings it to 600, b would bring it to 1200.
        TArchiveLimits Limits;
    } cases[] = {
        {"Many.KAV", "more entries", {}},
        {"Bomb.KAV", "damaged", {}},
        {"Big.KAV", "more data", {.MaxEntries = 10, .MaxTotalSize = 1000}},
        {"Crc.KAV", "damaged", {}},
        {"Cut.KAV", "not a readable project archive", {}},
        {"NotZip.KAV", "not a readable project archive", {}},
    };
    for (const auto &c : cases) {
        const auto before = Store();
        QString error;
        EXPECT_FALSE(ExtractProjectArchive(Out(c.File), Projects(), "New", false, error, c.Limits)) << c.File;
        EXPECT_TRUE(error.contains(c.Error)) << c.File << ": " << error.toStdString();
        EXPECT_EQ(Store(), before) << c.File;
    }
}

TEST_F(ArchiveTest, ExportRefusesALinkedFolderAndLeavesNoPartialArchive)
{
    MakeFile("Plant/01_00_00/Project.XML", "p");
    ASSERT_TRUE(QDir().mkpath(Out("real")));
    ASSERT_TRUE(QFile::link(Out("real"), Out("linked")));
    QString error;
    // The link is the folder above the archive, not the archive itself, so looking at the last
    // part of the path is not enough to refuse it.
    EXPECT_FALSE(WriteProjectArchive(Projects() + "Plant", Out("linked/Plant.KAV"), error));
    EXPECT_TRUE(error.contains("symbolic link")) << error.toStdString();
    EXPECT_TRUE(QDir(Out("real")).isEmpty());
    // A link as the archive itself is refused too, and what it points at is untouched.
    qelttest::WriteWholeFile(Out("real/target"), "theirs");
    ASSERT_TRUE(QFile::link(Out("real/target"), Out("Plant.KAV")));
    EXPECT_FALSE(WriteProjectArchive(Projects() + "Plant", Out("Plant.KAV"), error));
    EXPECT_EQ(ReadWholeFile(Out("real/target")), "theirs");
}

TEST_F(ArchiveTest, ExportToAnUnwritableFolderNamesTheErrorAndLeavesNothing)
{
    MakeFile("Plant/01_00_00/Project.XML", "p");
    QString error;
    ASSERT_TRUE(QDir().mkpath(Out("locked")));
    // Read and search rights without write: the folder can be looked into, but no file can be made
    // in it, not even a temporary one.
    ASSERT_TRUE(QFile::setPermissions(Out("locked"), QFile::ReadOwner | QFile::ExeOwner));
    const qelttest::TScopedPermissionChecks checks; // root too is refused
    ASSERT_TRUE(checks.Active());
    EXPECT_FALSE(WriteProjectArchive(Projects() + "Plant", Out("locked/Plant.KAV"), error));
    EXPECT_TRUE(error.contains("cannot be written")) << error.toStdString();
    EXPECT_TRUE(QDir(Out("locked")).isEmpty());
    // The checks just above are EXPECTs, so a failed one still reaches this line and the folder
    // gets its write right back.
    QFile::setPermissions(Out("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
