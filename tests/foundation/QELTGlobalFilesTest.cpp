// Folder routines of the global unit, on real files.
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "QeltVersion.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using qelttest::ReadWholeFile;
using qelttest::WriteWholeFile;

QStringList Names(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class FolderTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fTmp.isValid()); }
    QString P(const QString &rel) const { return fTmp.filePath(rel); }
    QTemporaryDir fTmp;
};

// A copy of a version takes every file of its own, a user's ones included ("Notes.txt.backup" only
// looks like a leftover by its shape), and nothing that is no file of the version: links, what a
// killed save left, and the companions of a panel whose creation was cut short before its ".XML".
TEST_F(FolderTest, CopyFolderFilesCopiesOneLevelOverwritesAndSkipsLinksAndLeftovers)
{
    WriteWholeFile(P("src/a.XML"), "new a");
    WriteWholeFile(P("src/a.EXT"), "a's extension");
    WriteWholeFile(P("src/Notes.txt.backup"), "the user's own");
    WriteWholeFile(P("src/sub/c.XML"), "c");
    WriteWholeFile(P("src/.a.XML~eHMSAA"), "what a killed save left");
    for (const char *companion : {"b.ACT", "b.AMP", "b.DIA", "b.EXT", "B.5.act"})
        WriteWholeFile(P("src/") + companion, "a panel never finished");
    WriteWholeFile(P("outside/secret"), "secret");
    ASSERT_TRUE(QFile::link(P("outside/secret"), P("src/link")));
    ASSERT_TRUE(QDir().mkpath(P("dst")));
    WriteWholeFile(P("dst/a.XML"), "old a");

    EXPECT_TRUE(CopyFolderFiles(P("src"), P("dst")));
    const QStringList copied{"Notes.txt.backup", "a.EXT", "a.XML"};
    EXPECT_EQ(Names(P("dst")), copied);
    EXPECT_EQ(ReadWholeFile(P("dst/a.XML")), "new a");

    // A missing destination is made, one level only, its owner's alone.
    EXPECT_TRUE(CopyFolderFiles(P("src"), P("fresh")));
    EXPECT_EQ(Names(P("fresh")), copied);
    EXPECT_EQ(QFile::permissions(P("fresh")) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    EXPECT_FALSE(CopyFolderFiles(P("src"), P("no/such/dst")));
    EXPECT_FALSE(CopyFolderFiles(P("nosuchsrc"), P("dst2")));
}

TEST_F(FolderTest, CompanionsWithoutTheirPanelFileAreNoPanel)
{
    for (const char *name : {"P1.XML", "P1.ACT", "P2.ACT", "p3.dia", "P4.ORG", "P1.5.EXT", "Project.XML"})
        WriteWholeFile(P(QString::fromLatin1(name)), name);
    const struct
    {
        const char *name;
        bool orphan;
    } cases[] = {
        {"P1.ACT", false},  {"P2.ACT", true},  {"p3.dia", true},       {"P4.ORG", false},
        {"P1.5.EXT", true}, {"P1.XML", false}, {"Project.XML", false}, {"ACT", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsCompanionWithoutPanel(fTmp.path(), QString::fromLatin1(c.name)), c.orphan) << c.name;
}

TEST_F(FolderTest, CopyFolderFilesReportsAFailedCopyAndStillCopiesTheRest)
{
    WriteWholeFile(P("src/a.XML"), "a");
    WriteWholeFile(P("src/b.XML"), "b");
    ASSERT_TRUE(QDir().mkpath(P("dst/a.XML"))); // a folder where the file should go: that copy fails
    EXPECT_FALSE(CopyFolderFiles(P("src"), P("dst")));
    EXPECT_EQ(ReadWholeFile(P("dst/b.XML")), "b");
    EXPECT_TRUE(QFileInfo(P("dst/a.XML")).isDir());
}

TEST_F(FolderTest, DeleteFolderTreeNeverFollowsALinkOutOfTheTree)
{
    WriteWholeFile(P("tree/a.XML"), "a");
    WriteWholeFile(P("tree/sub/deeper/b.XML"), "b");
    WriteWholeFile(P("tree/.hidden"), "h");
    WriteWholeFile(P("keep/precious.XML"), "keep");
    ASSERT_TRUE(QFile::link(P("keep"), P("tree/sub/linkdir")));
    ASSERT_TRUE(QFile::link(P("keep/precious.XML"), P("tree/linkfile")));

    EXPECT_TRUE(DeleteFolderTree(P("tree")));
    EXPECT_FALSE(QFileInfo::exists(P("tree")));
    EXPECT_EQ(ReadWholeFile(P("keep/precious.XML")), "keep");

    // A folder that is itself a link: the link goes, the folder it names stays whole.
    ASSERT_TRUE(QFile::link(P("keep"), P("alias")));
    EXPECT_TRUE(DeleteFolderTree(P("alias")));
    EXPECT_FALSE(QFileInfo(P("alias")).isSymLink());
    EXPECT_EQ(ReadWholeFile(P("keep/precious.XML")), "keep");
    // Named with its trailing "/", as every folder of the store is: still only the link goes.
    ASSERT_TRUE(QFile::link(P("keep"), P("alias")));
    EXPECT_TRUE(DeleteFolderTree(P("alias/")));
    EXPECT_FALSE(QFileInfo(P("alias")).isSymLink());
    EXPECT_EQ(ReadWholeFile(P("keep/precious.XML")), "keep");

    EXPECT_FALSE(DeleteFolderTree(QString()));
    EXPECT_TRUE(DeleteFolderTree(P("never-there")));
}

TEST_F(FolderTest, RenameFilesByPatternMatchesTheExactStemOnly)
{
    // "P1.B.XML" and "P1.ORG.bak" belong to the panels "P1.B" and "P1.ORG": panel names may hold dots.
    for (const char *name :
         {"P1.XML", "p1.act", "P1.ORG.bak", "P1.B.XML", "P10.XML", "P1", "P1X.XML", "xP1.XML", "Q.P1.XML"})
        WriteWholeFile(P(QString::fromLatin1(name)), name);
    EXPECT_TRUE(
        RenameFilesByPattern(fTmp.path() + QLatin1Char('/'), QStringLiteral("P1"), QStringLiteral("Lobby")));
    EXPECT_EQ(Names(fTmp.path()), (QStringList{"Lobby.XML", "Lobby.act", "P1", "P1.B.XML", "P1.ORG.bak", "P10.XML",
                                               "P1X.XML", "Q.P1.XML", "xP1.XML"}));
    EXPECT_EQ(ReadWholeFile(P("Lobby.act")), "p1.act");
}

TEST_F(FolderTest, RenameFilesByPatternNeverOverwrites)
{
    WriteWholeFile(P("A.XML"), "A");
    WriteWholeFile(P("A.ACT"), "A act");
    WriteWholeFile(P("B.XML"), "B");
    EXPECT_FALSE(RenameFilesByPattern(fTmp.path() + QLatin1Char('/'), QStringLiteral("A"), QStringLiteral("B")));
    EXPECT_EQ(ReadWholeFile(P("A.XML")), "A");
    EXPECT_EQ(ReadWholeFile(P("B.XML")), "B");
    EXPECT_EQ(ReadWholeFile(P("B.ACT")), "A act"); // the file without a clash still moves
}

TEST_F(FolderTest, DeleteFilesByPatternDeletesOnePanelsFiles)
{
    for (const char *name : {"P1.XML", "p1.ACT", "P10.XML", "P1X.XML", "P1", "P1.B.XML", "p1.b.act"})
        WriteWholeFile(P(QString::fromLatin1(name)), name);
    ASSERT_TRUE(QDir().mkpath(P("P1.dir")));
    EXPECT_TRUE(DeleteFilesByPattern(fTmp.path() + QLatin1Char('/'), QStringLiteral("P1")));
    EXPECT_EQ(Names(fTmp.path()), (QStringList{"P1", "P1.B.XML", "P1.dir", "P10.XML", "P1X.XML", "p1.b.act"}));
    // The panel with a dot in its name has its own files, and only those go with it.
    EXPECT_TRUE(DeleteFilesByPattern(fTmp.path() + QLatin1Char('/'), QStringLiteral("P1.B")));
    EXPECT_EQ(Names(fTmp.path()), (QStringList{"P1", "P1.dir", "P10.XML", "P1X.XML"}));
}

TEST(FolderEntries, AttributesAndVersion)
{
    EXPECT_TRUE(IsDirectoryAttr(16));
    EXPECT_TRUE(IsDirectoryAttr(16 | 1));
    EXPECT_FALSE(IsDirectoryAttr(32));
    EXPECT_TRUE(IsSubFolderEntry(QStringLiteral("Site"), 16));
    EXPECT_FALSE(IsSubFolderEntry(QStringLiteral("."), 16));
    EXPECT_FALSE(IsSubFolderEntry(QStringLiteral(".."), 16));
    EXPECT_FALSE(IsSubFolderEntry(QStringLiteral("Site"), 32));
    EXPECT_EQ(GetExeFileVersion(), QStringLiteral(QELT_FILE_VERSION).left(5));
    EXPECT_EQ(GetExeFileVersion().size(), 5);
}

TEST(PathNames, CheckRefusesEveryUnsafeName)
{
    struct Case
    {
        const char *name;
        bool ok;
    };
    const Case cases[] = {
        {"Lobby", true}, {"P.1", true},   {"Site 2", true}, {"Panel [East]", true}, {"Caf\xc3\xa9", true},
        {"../x", false}, {"..", false},   {".", false},     {"a..b", false},        {"a/b", false},
        {"a\\b", false}, {"*", false},    {"a?", false},    {" a", false},          {"a ", false},
        {"a\tb", false}, {"a\nb", false}, {"\x7f", false},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        if (c.ok)
            EXPECT_NO_THROW(CheckPathName(name, TPathNameKind::pnPanel)) << c.name;
        else
            EXPECT_THROW(CheckPathName(name, TPathNameKind::pnPanel), EQeltError) << c.name;
    }
    // An empty name would alias its parent folder: refused for folders, allowed for file stems.
    EXPECT_THROW(CheckPathName(QString(), TPathNameKind::pnProject), EQeltError);
    EXPECT_THROW(CheckPathName(QString(), TPathNameKind::pnVersion), EQeltError);
    EXPECT_NO_THROW(CheckPathName(QString(), TPathNameKind::pnPanel));
    try {
        CheckPathName(QStringLiteral("a/b"), TPathNameKind::pnTemplate);
        FAIL();
    } catch (const EQeltError &e) {
        EXPECT_EQ(e.Message().toStdString(),
                  "The template name \"a/b\" cannot be used: it contains a path separator.");
    }
}

TEST(PathNames, CheckPathUnder)
{
    EXPECT_NO_THROW(CheckPathUnder(QStringLiteral("/d/Projects/P1/"), QStringLiteral("/d/Projects/")));
    EXPECT_NO_THROW(CheckPathUnder(QStringLiteral("/d/Projects/P1"), QStringLiteral("/d/Projects")));
    EXPECT_THROW(CheckPathUnder(QStringLiteral("/d/Projects/../x"), QStringLiteral("/d/Projects/")), EQeltError);
    EXPECT_THROW(CheckPathUnder(QStringLiteral("/d/Projects/"), QStringLiteral("/d/Projects/")), EQeltError);
    EXPECT_THROW(CheckPathUnder(QStringLiteral("/d/ProjectsX/a"), QStringLiteral("/d/Projects")), EQeltError);
    EXPECT_THROW(CheckPathUnder(QStringLiteral("a"), QString()), EQeltError);
}

} // namespace
