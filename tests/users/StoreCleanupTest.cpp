// What interrupted changes of the project store leave, and what the start-up makes of it: the
// program's own temporary names are never listed and are removed, a pending template pair is
// completed, an import cut short is put back; nothing else of the data folder is touched.
#include "ArchiveFiles.h"

#include "foundation/KAVFiles.h"
#include "users/PanelTemplateModel.h"
#include "users/ProjectArchive.h"
#include "users/ProjectStore.h"
#include "users/StoreTemp.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace qelttest;

class StoreCleanupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fData.isValid());
        ASSERT_TRUE(fOutside.isValid());
        ASSERT_TRUE(QDir().mkpath(fFiles.ProjectsDir()));
        ASSERT_TRUE(QDir().mkpath(fFiles.TemplateDir()));
    }
    QString Data(const QString &aRel) const { return fData.filePath(aRel); }

    QTemporaryDir fData, fOutside;
    TKAVFiles fFiles{fData.path()};
    TProjectStore fStore{fFiles};
};

TEST_F(StoreCleanupTest, OnlyTheProgramsOwnTemporaryNamesAreListedNowhereAndRemoved)
{
    const struct
    {
        const char *Path;
        bool Removed;
    } cases[] = {
        {".import-Ab12Cd/project/01_00_00/Project.XML", true},   // an import cut short
        {".Users.XML~Ab12Cd", true},                             // a safe write cut short
        {"Projects/.new-Zz99Yy/01_00_00/Project.XML", true},     // Save As of a new project
        {"Projects/.deleted-Qq11Ww/01_00_00/Project.XML", true}, // a project delete
        {"Projects/Plant/.new-Xx00Xx/Project.XML", true},        // Save As of a new version
        {"Projects/Plant/.deleted-Yy00Yy/P1.XML", true},         // a version delete
        {"Projects/Plant/01_00_00/.P1.XML~abc123", true},
        {"Template/.T.XML~abc123", true},
        // Files of the user's own, and names that only look like ours.
        {"Projects/Plant/01_00_00/Project.XML", false},
        {"Projects/Plant/01_00_00/Notes.import-Ab12Cd", false},
        {"Projects/Plant/01_00_00/.new-Ab12Cd/x", false}, // no place of a temporary folder
        {".import-Ab12C/x", false},                       // five characters
        {"import-Ab12Cd/x", false},
        {"Projects/.new-Ab12Cd!/x", false},
        {"Template/T.XML", false},
        {"Notes.txt", false},
    };
    for (const auto &c : cases)
        WriteWholeFile(Data(c.Path), "x");
    // A link with one of our names is never followed or removed.
    WriteWholeFile(fOutside.filePath("theirs/file"), "theirs");
    ASSERT_TRUE(QFile::link(fOutside.filePath("theirs"), Data("Projects/.deleted-Link12")));

    EXPECT_EQ(fStore.Projects(), QStringList{"Plant"});
    EXPECT_EQ(fStore.Versions("Plant"), QStringList{"01_00_00"});
    EXPECT_EQ(TPanelTemplates(fFiles).Names(), QStringList{"T"});

    const TStoreCleanup cleanup = CleanUpStore(fFiles);
    EXPECT_TRUE(cleanup.Failed.isEmpty()) << cleanup.Failed.join(", ").toStdString();
    for (const auto &c : cases)
        EXPECT_EQ(QFileInfo::exists(Data(c.Path)), !c.Removed) << c.Path;
    for (const char *folder : {".import-Ab12Cd", "Projects/.new-Zz99Yy", "Projects/.deleted-Qq11Ww",
                               "Projects/Plant/.new-Xx00Xx", "Projects/Plant/.deleted-Yy00Yy"})
        EXPECT_FALSE(QFileInfo::exists(Data(folder))) << folder;
    EXPECT_TRUE(QFileInfo(Data("Projects/.deleted-Link12")).isSymLink());
    EXPECT_EQ(ReadWholeFile(fOutside.filePath("theirs/file")), "theirs");
}

// Deleting takes the project (or version) out of the listing by one rename first: a deletion that
// fails after it, as a kill does, leaves only the hidden folder, which the start-up removes.
TEST_F(StoreCleanupTest, ADeleteCutShortLeavesNothingListed)
{
    WriteWholeFile(fFiles.GetProjectFileName("Plant", "01_00_00"), "p1");
    WriteWholeFile(fFiles.GetProjectFileName("Plant", "02_00_00"), "p2");
    QStringList deleted;
    TProjectStore failing(fFiles, [&](const QString &aFolder) {
        deleted << aFolder;
        return false;
    });
    ASSERT_TRUE(failing.DeleteVersion("Plant", "02_00_00")) << failing.Error().toStdString();
    EXPECT_EQ(fStore.Versions("Plant"), QStringList{"01_00_00"});
    ASSERT_TRUE(failing.DeleteProject("Plant")) << failing.Error().toStdString();
    EXPECT_EQ(fStore.Projects(), QStringList{});
    ASSERT_EQ(deleted.size(), 2);
    EXPECT_TRUE(IsStoreTempName(QFileInfo(deleted[0]).fileName(), TStoreTempKind::Deleted));
    EXPECT_TRUE(IsStoreTempName(QFileInfo(deleted[1]).fileName(), TStoreTempKind::Deleted));
    EXPECT_EQ(QFileInfo(deleted[1]).absolutePath() + "/", fFiles.ProjectsDir());
    CleanUpStore(fFiles);
    EXPECT_EQ(QDir(fFiles.ProjectsDir()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{});

    // A project that is not there cannot be taken out: nothing changes and the error says so.
    EXPECT_FALSE(fStore.DeleteProject("Plant"));
    EXPECT_EQ(fStore.Error(), "Invalid file operation");
}

// A template save cut short after its pair was marked is completed at the start-up, whichever of its
// two renames it had made; one cut short before the mark leaves the old pair.
TEST_F(StoreCleanupTest, APendingTemplatePairIsCompletedAndAnUnmarkedOneLeftAsItWas)
{
    const QString dir = fFiles.TemplateDir();
    const QString mark = dir + TemplatePairMark("T");
    const auto oldPair = [&] {
        WriteWholeFile(dir + "T.XML", "old xml");
        WriteWholeFile(dir + "T.EXT", "old ext");
    };
    const struct
    {
        const char *What;
        bool Marked;
        bool XMLRenamed;
        const char *XML;
        const char *EXT;
    } cases[] = {
        {"both written, not marked", false, false, "old xml", "old ext"},
        {"marked, nothing renamed", true, false, "new xml", "new ext"},
        {"marked, the .XML renamed", true, true, "new xml", "new ext"},
    };
    for (const auto &c : cases) {
        oldPair();
        if (c.XMLRenamed)
            WriteWholeFile(dir + "T.XML", "new xml");
        else
            WriteWholeFile(dir + ".T.XML~Aa11Bb", "new xml");
        WriteWholeFile(dir + ".T.EXT~Cc22Dd", "new ext");
        if (c.Marked)
            WriteWholeFile(mark, ".T.XML~Aa11Bb\n.T.EXT~Cc22Dd\n");
        EXPECT_EQ(TPanelTemplates(fFiles).Names(), QStringList{"T"}) << c.What;
        const TStoreCleanup cleanup = CleanUpStore(fFiles);
        EXPECT_TRUE(cleanup.Failed.isEmpty()) << c.What;
        EXPECT_EQ(ReadWholeFile(dir + "T.XML"), c.XML) << c.What;
        EXPECT_EQ(ReadWholeFile(dir + "T.EXT"), c.EXT) << c.What;
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), (QStringList{"T.EXT", "T.XML"})) << c.What;
    }
    // A save whose ".EXT" could not be renamed in was putting the old ".XML" back, under a mark of its own.
    oldPair();
    WriteWholeFile(dir + "T.XML", "new xml");
    WriteWholeFile(dir + ".T.XML~Ee33Ff", "old xml");
    WriteWholeFile(dir + ".T.EXT~Cc22Dd", "new ext");
    WriteWholeFile(mark, ".T.XML~Ee33Ff\n");
    CleanUpStore(fFiles);
    EXPECT_EQ(ReadWholeFile(dir + "T.XML"), "old xml");
    EXPECT_EQ(ReadWholeFile(dir + "T.EXT"), "old ext");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), (QStringList{"T.EXT", "T.XML"}));
    // A mark naming files of another template is no pair of this one: it only goes.
    oldPair();
    WriteWholeFile(dir + ".U.XML~Aa11Bb", "other");
    WriteWholeFile(mark, ".U.XML~Aa11Bb\n.T.EXT~Cc22Dd\n");
    CleanUpStore(fFiles);
    EXPECT_EQ(ReadWholeFile(dir + "T.XML"), "old xml");
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), (QStringList{"T.EXT", "T.XML"}));
}

// An import into an existing project keeps a journal while it moves files in: cut short at any step,
// the start-up steps back through it and the project is as before the import.
TEST_F(StoreCleanupTest, AnImportCutShortIsPutBack)
{
    const QString plant = fFiles.ProjectsDir() + "Plant/";
    WriteWholeFile(plant + "01_00_00/Project.XML", "old");
    WriteWholeFile(plant + "01_00_00/P1.XML", "old panel");
    const auto before = Tree(fData.path());
    const QString temp = Data(".import-Mid123");
    const QByteArray journal = QStringList{"qelt-import-merge 1",    QFileInfo(plant).canonicalFilePath(),
                                           "R 01_00_00/Project.XML", "R 01_00_00/P1.XML",
                                           "F 01_00_00/P2.XML",      "D 02_00_00",
                                           "D 02_00_00/Sub",         "F 02_00_00/Sub/Project.XML"}
                                   .join('\n')
                                   .toUtf8()
                               + '\n';
    // Cut short after P1.XML was moved aside, before its new file came in.
    WriteWholeFile(temp + "/journal", journal);
    WriteWholeFile(temp + "/aside/01_00_00/Project.XML", "old");
    WriteWholeFile(plant + "01_00_00/Project.XML", "new");
    WriteWholeFile(temp + "/aside/01_00_00/P1.XML", "old panel");
    ASSERT_TRUE(QFile::remove(plant + "01_00_00/P1.XML"));
    WriteWholeFile(temp + "/project/01_00_00/P1.XML", "new panel");
    WriteWholeFile(temp + "/project/01_00_00/P2.XML", "added");
    WriteWholeFile(temp + "/project/02_00_00/Sub/Project.XML", "two");
    TStoreCleanup cleanup = CleanUpStore(fFiles);
    EXPECT_TRUE(cleanup.Failed.isEmpty()) << cleanup.Failed.join(", ").toStdString();
    EXPECT_EQ(Tree(fData.path()), before);

    // Cut short after the last move, before the journal went.
    WriteWholeFile(temp + "/journal", journal);
    WriteWholeFile(temp + "/aside/01_00_00/Project.XML", "old");
    WriteWholeFile(temp + "/aside/01_00_00/P1.XML", "old panel");
    WriteWholeFile(plant + "01_00_00/Project.XML", "new");
    WriteWholeFile(plant + "01_00_00/P1.XML", "new panel");
    WriteWholeFile(plant + "01_00_00/P2.XML", "added");
    WriteWholeFile(plant + "02_00_00/Sub/Project.XML", "two");
    ASSERT_TRUE(QDir().mkpath(temp + "/project/01_00_00"));
    cleanup = CleanUpStore(fFiles);
    EXPECT_TRUE(cleanup.Failed.isEmpty()) << cleanup.Failed.join(", ").toStdString();
    EXPECT_EQ(Tree(fData.path()), before);

    // A journal that names no project of this store is never followed: the folder stays for a person.
    WriteWholeFile(temp + "/journal", "qelt-import-merge 1\n" + fOutside.path().toUtf8() + "\nF x\n");
    WriteWholeFile(fOutside.filePath("x"), "theirs");
    EXPECT_EQ(CleanUpStore(fFiles).Failed.size(), 1);
    EXPECT_EQ(ReadWholeFile(fOutside.filePath("x")), "theirs");
    EXPECT_TRUE(QFileInfo::exists(temp + "/journal"));
}

} // namespace
