// What interrupted changes of the project store leave, and what the start-up makes of it: the
// program's own temporary names are never listed and are removed, a pending template pair is
// completed, an import cut short is put back; nothing else of the data folder is touched.
#include "ArchiveFiles.h"

#include "foundation/KAVFiles.h"
#include "foundation/ProjectWriteGate.h"
#include "foundation/QELTGlobalFiles.h"
#include "users/PanelTemplateModel.h"
#include "users/ProjectArchive.h"
#include "users/ProjectStore.h"
#include "users/StoreTemp.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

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

// A new panel writes its companions before its panel file, and a delete removes the panel file first:
// companions without their panel file are what a creation or a delete cut short left, and go. A panel
// file of any letter case, or a link in its place, keeps its companions; other files stay.
TEST_F(StoreCleanupTest, CompanionsWithoutTheirPanelFileGo)
{
    const QString version = fFiles.ProjectsDir() + "Plant/01_00_00/";
    const struct
    {
        const char *Name;
        bool Removed;
    } cases[] = {
        {"Cut.ACT", true}, {"Cut.AMP", true},      {"Cut.DIA", true},    {"Cut.EXT", true},  {"cut.ext", true},
        {"P1.XML", false}, {"P1.ACT", false},      {"P1.EXT", false},    {"p2.xml", false},  {"P2.AMP", false},
        {"P3.DIA", false}, {"Project.XML", false}, {"Notes.txt", false}, {"Cut.VAL", false},
    };
    for (const auto &c : cases)
        WriteWholeFile(version + c.Name, "x");
    WriteWholeFile(fOutside.filePath("P3.XML"), "theirs");
    ASSERT_TRUE(QFile::link(fOutside.filePath("P3.XML"), version + "P3.XML"));

    const TStoreCleanup cleanup = CleanUpStore(fFiles);
    EXPECT_TRUE(cleanup.Failed.isEmpty()) << cleanup.Failed.join(", ").toStdString();
    for (const auto &c : cases)
        EXPECT_EQ(QFileInfo::exists(version + c.Name), !c.Removed) << c.Name;
    EXPECT_EQ(ReadWholeFile(fOutside.filePath("P3.XML")), "theirs");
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

// The start-up runs before anyone logs on, with the projects' gate closed: of what interrupted changes
// left in the projects it makes only the one change the gate's put-back permit allows, an import into
// an existing project cut short put back exactly as it stood (it used to wait for a role that may
// change the projects, and an Operator who logged on first was offered the project half old, half new).
// Everything else (hidden new and deleted folders, a save cut short) waits for such a role. A session
// that may not change the projects, without the permit, puts nothing back. While the put-back cannot
// be made the project is listed nowhere; a role that may change the projects tries it again.
TEST_F(StoreCleanupTest, TheStartUpPutsBackAnImportCutShortBeforeAnyoneLogsOnAndNothingElse)
{
    const QString plant = fFiles.ProjectsDir() + "Plant/";
    WriteWholeFile(plant + "01_00_00/Project.XML", "old");
    WriteWholeFile(plant + "01_00_00/P1.XML", "old panel");
    WriteWholeFile(plant + "01_00_00/P2.XML", "old second");
    const auto before = Tree(fFiles.ProjectsDir());
    const QString temp = Data(".import-Mid123");
    const QByteArray journal = QStringList{"qelt-import-merge 1",    QFileInfo(plant).canonicalFilePath(),
                                           "R 01_00_00/Project.XML", "R 01_00_00/P1.XML",
                                           "R 01_00_00/P2.XML",      "F 01_00_00/P3.XML"}
                                   .join('\n')
                                   .toUtf8()
                               + '\n';
    // Cut short after P1.XML was moved aside, before its new file came in: old, new and missing files.
    const auto cutShort = [&] {
        WriteWholeFile(temp + "/journal", journal);
        WriteWholeFile(temp + "/aside/01_00_00/Project.XML", "old");
        WriteWholeFile(plant + "01_00_00/Project.XML", "new");
        WriteWholeFile(temp + "/aside/01_00_00/P1.XML", "old panel");
        QFile::remove(plant + "01_00_00/P1.XML");
        WriteWholeFile(temp + "/project/01_00_00/P1.XML", "new panel");
        WriteWholeFile(temp + "/project/01_00_00/P2.XML", "new second");
        WriteWholeFile(temp + "/project/01_00_00/P3.XML", "added");
    };
    // What other changes left, which waits for a role that may change the projects.
    for (const char *file : {"Projects/.new-Zz99Yy/01_00_00/Project.XML", "Projects/Plant/.deleted-Qq11Ww/P1.XML",
                             "Projects/Plant/01_00_00/.P1.XML~Ab12Cd"})
        WriteWholeFile(Data(file), "cut short");
    const auto beforeOthers = Tree(fFiles.ProjectsDir());
    cutShort();
    EXPECT_EQ(fStore.Projects(), QStringList{}) << "offered half old, half new";

    SetProjectWriteGate(fFiles.ProjectsDir(), false);
    // An Operator's session holds no permit: nothing is put back.
    QString error;
    EXPECT_FALSE(UndoInterruptedImport(temp, fFiles.ProjectsDir(), error));
    EXPECT_TRUE(error.endsWith(ProjectWriteRefusalReason())) << error.toStdString();
    EXPECT_EQ(ReadWholeFile(plant + "01_00_00/Project.XML"), "new");
    // The start-up.
    TStoreCleanup cleanup = CleanUpDataFolder(fFiles);
    EXPECT_TRUE(cleanup.Failed.isEmpty()) << cleanup.Failed.join(", ").toStdString();
    EXPECT_EQ(Tree(fFiles.ProjectsDir()), beforeOthers);
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_EQ(fStore.Projects(), QStringList{"Plant"});
    EXPECT_FALSE(MayChangeInProjects(plant + "01_00_00/P1.XML")) << "the permit outlived the start-up";

    // A put-back that cannot be made (a folder stands where a file set aside goes back): the import's
    // folder stays, and the project is listed nowhere until a role that may change the projects has
    // put it back.
    cutShort();
    WriteWholeFile(plant + "01_00_00/P1.XML/in-the-way", "x");
    cleanup = CleanUpDataFolder(fFiles);
    ASSERT_EQ(cleanup.Failed.size(), 1);
    EXPECT_TRUE(cleanup.Failed[0].startsWith(temp)) << cleanup.Failed[0].toStdString();
    EXPECT_TRUE(QFileInfo::exists(temp + "/journal"));
    EXPECT_EQ(fStore.Projects(), QStringList{});
    EXPECT_EQ(fStore.FindProject("Plant"), QString());
    ASSERT_TRUE(QDir(plant + "01_00_00/P1.XML").removeRecursively()); // a person takes it away
    SetProjectWriteGate(fFiles.ProjectsDir(), true);
    cleanup = CleanUpProjects(fFiles);
    EXPECT_TRUE(cleanup.Failed.isEmpty()) << cleanup.Failed.join(", ").toStdString();
    EXPECT_EQ(Tree(fFiles.ProjectsDir()), before);
    EXPECT_EQ(fStore.Projects(), QStringList{"Plant"});
    ClearProjectWriteGate();
}

// A journal that an import cut short left is read at the start-up, so it is outside input: no level
// of any path it names (the project, a level inside it, the files set aside, the journal itself) is
// followed through a symbolic link. Such a journal is kept and named, and nothing changes: neither
// outside the data folder nor in the store.
TEST(ImportJournalLinks, AJournalThroughALinkIsKeptAndChangesNothing)
{
    struct TPlaces
    {
        QString Projects, Plant, Temp, Outside;
        // The journal's text: the project folder and the steps.
        QByteArray Journal(const QString &aProject, const QStringList &aSteps) const
        {
            return (QStringList{"qelt-import-merge 1", QFileInfo(Projects).canonicalFilePath() + "/" + aProject}
                    + aSteps)
                       .join('\n')
                       .toUtf8()
                   + '\n';
        }
    };
    const struct
    {
        const char *Name;
        std::function<void(const TPlaces &)> Make;
    } cases[] = {
        {"the project folder is a link",
         [](const TPlaces &p) {
             WriteWholeFile(p.Outside + "/proj/01_00_00/x", "theirs");
             ASSERT_TRUE(QFile::link(p.Outside + "/proj", p.Projects + "/Linked"));
             WriteWholeFile(p.Temp + "/journal", p.Journal("Linked", {"F 01_00_00/x"}));
         }},
        {"a level inside the project is a link",
         [](const TPlaces &p) {
             WriteWholeFile(p.Outside + "/level/x", "theirs");
             ASSERT_TRUE(QFile::link(p.Outside + "/level", p.Plant + "/02_00_00"));
             WriteWholeFile(p.Temp + "/journal", p.Journal("Plant", {"D 02_00_00", "F 02_00_00/x"}));
         }},
        {"a replaced file's level is a link",
         [](const TPlaces &p) {
             WriteWholeFile(p.Outside + "/level/x", "theirs");
             ASSERT_TRUE(QFile::link(p.Outside + "/level", p.Plant + "/02_00_00"));
             WriteWholeFile(p.Temp + "/aside/02_00_00/x", "set aside");
             WriteWholeFile(p.Temp + "/journal", p.Journal("Plant", {"R 02_00_00/x"}));
         }},
        {"the folder of the files set aside is a link",
         [](const TPlaces &p) {
             WriteWholeFile(p.Outside + "/aside/01_00_00/P1.XML", "theirs");
             ASSERT_TRUE(QDir().mkpath(p.Temp));
             ASSERT_TRUE(QFile::link(p.Outside + "/aside", p.Temp + "/aside"));
             WriteWholeFile(p.Temp + "/journal", p.Journal("Plant", {"R 01_00_00/P1.XML"}));
         }},
        {"the journal is a link",
         [](const TPlaces &p) {
             WriteWholeFile(p.Outside + "/journal", p.Journal("Plant", {"F 01_00_00/P1.XML"}));
             ASSERT_TRUE(QDir().mkpath(p.Temp));
             ASSERT_TRUE(QFile::link(p.Outside + "/journal", p.Temp + "/journal"));
         }},
        {"the journal is a named pipe", // it must not hold the start-up
         [](const TPlaces &p) {
             ASSERT_TRUE(QDir().mkpath(p.Temp));
             ASSERT_EQ(::mkfifo(QFile::encodeName(p.Temp + "/journal").constData(), 0600), 0);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir data, outside;
        ASSERT_TRUE(data.isValid() && outside.isValid());
        const TKAVFiles files(data.path());
        const TPlaces places{data.filePath("Projects"), data.filePath("Projects/Plant"),
                             data.filePath(".import-Lnk123"), outside.path()};
        WriteWholeFile(places.Plant + "/01_00_00/Project.XML", "old");
        WriteWholeFile(places.Plant + "/01_00_00/P1.XML", "old panel");
        ASSERT_TRUE(QDir().mkpath(files.TemplateDir()));
        ASSERT_NO_FATAL_FAILURE(c.Make(places));
        const auto store = Tree(places.Projects), theirs = Tree(outside.path());

        const TStoreCleanup cleanup = CleanUpStore(files);
        EXPECT_EQ(cleanup.Failed.size(), 1) << cleanup.Failed.join(", ").toStdString();
        EXPECT_TRUE(cleanup.Failed.value(0).startsWith(places.Temp)) << cleanup.Failed.join(", ").toStdString();
        EXPECT_EQ(Tree(outside.path()), theirs);
        EXPECT_EQ(Tree(places.Projects), store);
        struct stat st;
        EXPECT_EQ(::lstat(QFile::encodeName(places.Temp + "/journal").constData(), &st), 0)
            << "the journal is kept";
    }
}

} // namespace
