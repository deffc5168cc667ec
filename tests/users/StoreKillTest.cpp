// The kill trials of the project store. Each change (Save As as a new version and as a new project,
// project delete, template save, import into an existing project and as a new one, a new panel) runs
// in the helper program qelt_store_trial on a real data folder and is killed with SIGKILL at a random
// system call of its own; an import into an existing project, a project rename, a delete and Save As
// also at every step that changes what the store lists (each system call that changes a name below
// "Projects/" in no hidden folder, and the one after it; every step that changes a name anywhere with
// QELT_STORE_KILL_EVERY_STEP=all, as `make soak` runs). After each kill the next start-up runs as the
// program runs it, before anyone logs on: nothing listed then may open with part of its files (what an
// Operator who logs on first is offered, and what every role is), and of the projects it changes
// nothing but what it puts back as it stood. After the clean-up of the first logon of a role that may
// change the projects the data folder is exactly as before the change or exactly as after it: no
// partial result, no leftover. They take real time: real processes, killed at real system calls, on a
// real disk.
//
// QELT_STORE_KILL_TRIALS (8 per change here, 100 in `make soak`) and QELT_STORE_KILL_FILE_BYTES (the
// size of each of the 12 panel files: 64 KiB here, 1 MiB in `make soak`) size the random trials;
// QELT_STORE_KILL_SEED repeats a run (the seed is printed).
#include "ArchiveFiles.h"

#include "foundation/KAVFiles.h"
#include "foundation/ProjectWriteGate.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/SafeWrite.h"
#include "foundation/XMLTemplates.h"
#include "support/TracedRun.h"
#include "users/ProjectStore.h"
#include "users/StoreTemp.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <iostream>
#include <iterator>
#include <random>

namespace {

using namespace qelttest;

using TTree = QMap<QString, QByteArray>;

constexpr int kPanelFiles = 12;

int Setting(const char *aName, int aDefault)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(aName, &ok);
    return ok && value > 0 ? value : aDefault;
}

// A panel file's content: its own bytes, so that a file of one state never equals one of the other.
QByteArray PanelBytes(int aPanel, int aBytes, char aState)
{
    QByteArray bytes(aBytes, aState);
    const QByteArray head =
        QStringLiteral("<KAVPanel Panel_Name=\"P%1\" State=\"%2\"/>\n").arg(aPanel).arg(aState).toLatin1();
    bytes.replace(0, head.size(), head);
    return bytes;
}

QString PanelName(int aPanel)
{
    return QStringLiteral("P%1.XML").arg(aPanel, 2, 10, QLatin1Char('0'));
}

class StoreKillTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fRoot.isValid());
        fHelper = QCoreApplication::applicationDirPath() + "/qelt_store_trial";
        ASSERT_TRUE(QFileInfo(fHelper).isExecutable()) << fHelper.toStdString();
        fTrials = Setting("QELT_STORE_KILL_TRIALS", 8);
        fFileBytes = Setting("QELT_STORE_KILL_FILE_BYTES", 64 * 1024);
        const QByteArray seedText = qgetenv("QELT_STORE_KILL_SEED");
        fSeed = seedText.isEmpty() ? QRandomGenerator::system()->generate() : seedText.toUInt();
        std::cout << "store kill trials: seed " << fSeed << " (QELT_STORE_KILL_SEED repeats the run), " << fTrials
                  << " trials per change, panel files of " << fFileBytes << " bytes" << std::endl;
        RecordProperty("Seed", std::to_string(fSeed));
        fRandom.seed(fSeed);
        MakeOldState();
    }

    void TearDown() override { ClearProjectWriteGate(); }

    QString Data() const { return fRoot.filePath("data"); }
    QString Pristine() const { return fRoot.filePath("pristine"); }
    QString Archive() const { return fRoot.filePath("Plant.KAV"); }

    // The state before every change: the project "Plant" with one version of a project document and
    // 12 panel files, the template "T", the sources of the new template, and the archive to import.
    void MakeOldState()
    {
        TKAVFiles files(Pristine());
        const QString version = files.GetProjectVersionPath("Plant", "01_00_00");
        WriteWholeFile(files.GetProjectFileName("Plant", "01_00_00"),
                       GetNewProjectXML("Plant", "01_00_00", QDateTime(QDate(2024, 3, 5), QTime(6, 0))).toLatin1());
        for (int p = 1; p <= kPanelFiles; ++p)
            WriteWholeFile(version + PanelName(p), PanelBytes(p, fFileBytes, 'o'));
        ASSERT_TRUE(QDir().mkpath(files.TemplateDir()));
        WriteWholeFile(files.GetTemplateFileName("T", false), PanelBytes(0, fFileBytes, 'o'));
        WriteWholeFile(files.GetTemplateFileName("T", true), PanelBytes(0, fFileBytes / 2, 'e'));
        WriteWholeFile(Pristine() + "/new.XML", PanelBytes(0, fFileBytes, 'n'));
        WriteWholeFile(Pristine() + "/new.EXT", PanelBytes(0, fFileBytes / 2, 'x'));
        // The archive: every file of the version anew, a second version, and a file in a new level.
        QList<TZipEntry> entries{
            {"01_00_00/Project.XML", ReadWholeFile(files.GetProjectFileName("Plant", "01_00_00"))}};
        for (int p = 1; p <= kPanelFiles; ++p)
            entries.append(TZipEntry{"01_00_00/" + PanelName(p), PanelBytes(p, fFileBytes, 'i')});
        entries.append(TZipEntry{"03_00_00/Project.XML", "<Project Version=\"03_00_00\"/>"});
        entries.append(TZipEntry{"03_00_00/Reports/Notes.txt", "notes"});
        WriteZip(Archive(), entries);
        fOld = Tree(Pristine());
    }

    void Reset()
    {
        ASSERT_TRUE(DeleteFolderTree(Data()) || !QFileInfo::exists(Data()));
        for (auto it = fOld.cbegin(); it != fOld.cend(); ++it) {
            if (it.value() == "<dir>")
                ASSERT_TRUE(QDir().mkpath(Data() + it.key()));
            else
                WriteWholeFile(Data() + it.key(), it.value());
        }
    }

    QStringList Arguments(const QString &aOperation, bool aTraced) const
    {
        QStringList args;
        if (aTraced)
            args << "--traced";
        args << aOperation << Data();
        if (aOperation.startsWith("import"))
            args << Archive();
        return args;
    }

    // What the store lists of a data folder's tree: each version of each project, with the files a
    // reader of that version sees (leftovers of interrupted writes are no files of it, nor are the
    // companions of a panel whose panel file is missing: no panel).
    static TTree Listed(const QString &aData, const TTree &aTree)
    {
        TKAVFiles files(aData);
        TProjectStore store(files);
        TTree listed;
        for (const QString &project : store.Projects())
            for (const QString &version : store.Versions(project)) {
                const QString prefix = "/Projects/" + project + "/" + version + "/";
                listed[prefix] = "<version>";
                for (auto it = aTree.cbegin(); it != aTree.cend(); ++it) {
                    const QString name = it.key().mid(prefix.size());
                    if (it.key().startsWith(prefix) && !name.contains('/') && !IsSafeWriteLeftover(name)
                        && !CompanionWithoutPanel(aTree, prefix, name))
                        listed[it.key()] = it.value();
                }
            }
        return listed;
    }
    static bool CompanionWithoutPanel(const TTree &aTree, const QString &aPrefix, const QString &aName)
    {
        const qsizetype dot = aName.lastIndexOf('.');
        if (dot <= 0)
            return false;
        const QString ext = aName.mid(dot);
        if (std::none_of(std::begin(kPanelCompanionExts), std::end(kPanelCompanionExts),
                         [&](const char *c) { return ext.compare(QLatin1String(c), Qt::CaseInsensitive) == 0; }))
            return false;
        const QString panel = (aPrefix + aName.left(dot) + kPanelFileExt).toLower();
        return std::none_of(aTree.keyBegin(), aTree.keyEnd(),
                            [&](const QString &aKey) { return aKey.toLower() == panel; });
    }
    // The part of a tree below "Projects/".
    static TTree OfTheProjects(const TTree &aTree)
    {
        TTree projects;
        for (auto it = aTree.cbegin(); it != aTree.cend(); ++it)
            if (it.key().startsWith("/Projects/"))
                projects[it.key()] = it.value();
        return projects;
    }

    // The tree with each file's size in place of its bytes: the shape of a state whose documents carry
    // the time they were made, and so differ from run to run (a new panel's). The time is written as
    // a day number whose shortest text varies in length ("46371.5", "46371.135416666664"), so it is
    // left out before the size is taken; the codes enciphered with a fresh vector keep their length.
    // Each file is written whole or not at all, so a file of the right name and size is the whole file.
    static TTree Shape(const TTree &aTree)
    {
        static const QRegularExpression dayNumber(QStringLiteral("=\"\\d{5}(\\.\\d+)?\""));
        TTree shape;
        for (auto it = aTree.cbegin(); it != aTree.cend(); ++it) {
            if (it.value() == "<dir>") {
                shape[it.key()] = it.value();
                continue;
            }
            const QString text = QString::fromLatin1(it.value()).replace(dayNumber, QStringLiteral("=\"\""));
            shape[it.key()] = QByteArray::number(text.size());
        }
        return shape;
    }

    // One change run whole: the state it leaves and what the store lists before and after it; with
    // aRecordCalls its system calls too. False (skipped or failed) when it cannot be had.
    struct TWholeRun
    {
        TTracedRun Run;
        TTree New, OldListed, NewListed;
    };
    bool RunWhole(const QString &aOperation, bool aRecordCalls, TWholeRun &aWhole)
    {
        [&] {
            ASSERT_NO_FATAL_FAILURE(Reset());
            aWhole.Run = RunTracedProgram(fHelper, Arguments(aOperation, true), 0, aRecordCalls);
            if (!aWhole.Run.Traced)
                GTEST_SKIP() << "this system does not let a test trace its own child process (ptrace)";
            ASSERT_EQ(aWhole.Run.ExitCode, 0) << aOperation.toStdString() << " failed in the helper";
            const TTree fresh = Tree(Data());
            TKAVFiles files(Data());
            CleanUpStore(files);
            aWhole.New = Tree(Data());
            ASSERT_EQ(aWhole.New, fresh) << "a change that ran whole left something for the start-up to remove";
            ASSERT_NE(aWhole.New, fOld);
            aWhole.OldListed = Listed(Pristine(), fOld);
            aWhole.NewListed = Listed(Data(), aWhole.New);
        }();
        return !HasFatalFailure() && !IsSkipped();
    }

    // What the kills of one change left.
    struct TTally
    {
        int Olds = 0, News = 0, Partial = 0, MisListed = 0;
    };

    // The change killed at system-call stop aAt, then the next start-up (the gate closed, as the
    // program's start-up closes it before its clean-up: main/QELTStartup.cpp), then the logon of a role
    // that may change the projects. An Operator's logon changes nothing of the projects, so what the
    // start-up leaves is what an Operator who logs on first is offered, and what a role that may change
    // the projects finds, whether it logs on first or after the Operator.
    //   - after the kill, for a change whose listing is whole at once (aListingWholeAtOnce): the store
    //     lists the old or the new state;
    //   - after the start-up: of the projects nothing changed but what it put back exactly as it stood
    //     before the change, and the store lists the old or the new state (nothing half-done offered);
    //   - after the logon's clean-up: the data folder is the old or the new state exactly (by shape
    //     without aSameBytes).
    void KillAt(const QString &aOperation, const TWholeRun &aWhole, int aAt, bool aListingWholeAtOnce,
                bool aSameBytes, TTally &aTally)
    {
        ASSERT_NO_FATAL_FAILURE(Reset());
        const TTracedRun run = RunTracedProgram(fHelper, Arguments(aOperation, true), aAt);
        ASSERT_TRUE(run.Killed || run.ExitCode == 0) << "stop " << aAt << " exit " << run.ExitCode;
        const std::string where = aOperation.toStdString() + " killed at system-call stop " + std::to_string(aAt)
                                  + " of " + std::to_string(aWhole.Run.Stops);
        const auto same = [aSameBytes](const TTree &a, const TTree &b) {
            return aSameBytes ? a == b : Shape(a) == Shape(b);
        };
        const auto wholeListing = [&](const TTree &aListed, const char *aWhen) {
            if (aListed == aWhole.OldListed || same(aListed, aWhole.NewListed))
                return;
            ++aTally.MisListed;
            ADD_FAILURE() << where << ": " << aWhen << " the store lists what does not open whole";
        };
        const TTree killed = Tree(Data());
        if (aListingWholeAtOnce)
            wholeListing(Listed(Data(), killed), "before the start-up");

        TKAVFiles files(Data());
        CloseProjectWriteGate(files.ProjectsDir());
        TStoreCleanup cleanup = CleanUpDataFolder(files);
        EXPECT_TRUE(cleanup.Failed.isEmpty()) << where << ": " << cleanup.Failed.join(", ").toStdString();
        const TTree started = Tree(Data());
        if (OfTheProjects(started) != OfTheProjects(killed) && OfTheProjects(started) != OfTheProjects(fOld))
            ADD_FAILURE() << where << ": the start-up changed the projects beyond putting back what stood before";
        wholeListing(Listed(Data(), started), "after the start-up, before anyone logs on,");

        SetProjectWriteGate(files.ProjectsDir(), true);
        cleanup = CleanUpProjects(files);
        ClearProjectWriteGate();
        EXPECT_TRUE(cleanup.Failed.isEmpty()) << where << ": " << cleanup.Failed.join(", ").toStdString();
        const TTree after = Tree(Data());
        if (after == fOld) {
            ++aTally.Olds;
        } else if (same(after, aWhole.New)) {
            ++aTally.News;
        } else {
            ++aTally.Partial;
            QStringList differ;
            for (auto it = after.cbegin(); it != after.cend(); ++it)
                if (fOld.value(it.key()) != it.value() && aWhole.New.value(it.key()) != it.value())
                    differ << it.key();
            ADD_FAILURE() << where << " left neither state after the start-up and the logon: "
                          << differ.mid(0, 8).join(", ").toStdString();
        }
    }

    void Report(const QString &aOperation, const char *aKills, const TWholeRun &aWhole, const TTally &aTally)
    {
        std::cout << aOperation.toStdString() << ": " << aKills << " over " << aWhole.Run.Stops
                  << " system-call stops: " << aTally.Olds << " old, " << aTally.News << " new, " << aTally.Partial
                  << " partial, " << aTally.MisListed << " listed part-made" << std::endl;
        RecordProperty("Old", aTally.Olds);
        RecordProperty("New", aTally.News);
        RecordProperty("Partial", aTally.Partial);
        EXPECT_EQ(aTally.Partial, 0);
        EXPECT_EQ(aTally.MisListed, 0);
    }

    // Trials of one change at random system-call stops. With aSameBytes false the new state is
    // recognised by its shape.
    void Trials(const QString &aOperation, bool aListingWholeAtOnce, bool aSameBytes = true)
    {
        TWholeRun whole;
        if (!RunWhole(aOperation, false, whole))
            return;
        TTally tally;
        for (int trial = 0; trial < fTrials; ++trial) {
            const int at = 1 + int(fRandom() % unsigned(whole.Run.Stops));
            ASSERT_NO_FATAL_FAILURE(KillAt(aOperation, whole, at, aListingWholeAtOnce, aSameBytes, tally));
        }
        Report(aOperation, (std::to_string(fTrials) + " kills").c_str(), whole, tally);
    }

    // The change killed at every step: at the entry of each system call that changes a name on disk,
    // which with the run that ends by itself reaches every state a kill can leave. Here the steps that
    // change a name the store lists (below "Projects/", in no hidden folder), each with the step after
    // it (the state it leaves); every step with QELT_STORE_KILL_EVERY_STEP=all (`make soak`).
    void EveryStep(const QString &aOperation, bool aListingWholeAtOnce)
    {
        TWholeRun whole;
        if (!RunWhole(aOperation, true, whole))
            return;
        const bool all = qgetenv("QELT_STORE_KILL_EVERY_STEP") == "all";
        const QStringList projects{Data() + "/Projects/", QFileInfo(Data()).canonicalFilePath() + "/Projects/"};
        const auto listedName = [&](const QString &aPath) {
            for (const QString &root : projects)
                if (aPath.startsWith(root))
                    return !aPath.mid(root.size()).startsWith('.') && !aPath.mid(root.size()).contains("/.");
            return false;
        };
        const auto inProjects = [&](const TNameChange &aChange) {
            return std::any_of(aChange.Paths.cbegin(), aChange.Paths.cend(), listedName);
        };
        const std::vector<TNameChange> &changes = whole.Run.NameChanges;
        std::vector<int> steps;
        for (size_t i = 0; i < changes.size(); ++i)
            if (all || inProjects(changes[i]) || (i > 0 && inProjects(changes[i - 1])))
                steps.push_back(changes[i].Stop);
        ASSERT_FALSE(steps.empty()) << "no call of " << aOperation.toStdString()
                                    << " was seen changing what is listed";
        TTally tally;
        for (const int at : steps)
            ASSERT_NO_FATAL_FAILURE(KillAt(aOperation, whole, at, aListingWholeAtOnce, true, tally));
        Report(aOperation,
               (std::to_string(steps.size()) + " kills, one at each step"
                + (all ? "" : " that changes what is listed") + " (of " + std::to_string(changes.size()) + "),")
                   .c_str(),
               whole, tally);
    }

    QTemporaryDir fRoot;
    QString fHelper;
    int fTrials = 0;
    int fFileBytes = 0;
    quint32 fSeed = 0;
    std::mt19937 fRandom;
    TTree fOld;
};

TEST_F(StoreKillTest, SaveAsANewVersion)
{
    Trials("saveas-version", true);
}

TEST_F(StoreKillTest, SaveAsANewProject)
{
    Trials("saveas-project", true);
}

TEST_F(StoreKillTest, DeleteAProject)
{
    Trials("delete", true);
}

// The pair is completed or left at the start-up; before it, the template may be half renamed.
TEST_F(StoreKillTest, SaveATemplate)
{
    Trials("template", false);
}

// An import into an existing project moves its files in one by one: cut short, it is put back at the
// start-up, before anyone logs on (before it, the project may be half old and half new, and listed
// nowhere). Once at random moments, and once at every step.
TEST_F(StoreKillTest, ImportIntoAnExistingProject)
{
    Trials("import", false);
}

TEST_F(StoreKillTest, ImportIntoAnExistingProjectAtEveryStep)
{
    EveryStep("import", false);
}

// A project rename is one rename.
TEST_F(StoreKillTest, RenameAProjectAtEveryStep)
{
    EveryStep("rename", true);
}

// A delete takes the project out of the listing by one rename, then deletes the hidden folder.
TEST_F(StoreKillTest, DeleteAProjectAtEveryStep)
{
    EveryStep("delete", true);
}

// Save As builds the new version or project under a hidden name and moves it in by one rename.
TEST_F(StoreKillTest, SaveAsANewVersionAtEveryStep)
{
    EveryStep("saveas-version", true);
}

TEST_F(StoreKillTest, SaveAsANewProjectAtEveryStep)
{
    EveryStep("saveas-project", true);
}

TEST_F(StoreKillTest, ImportAsANewProject)
{
    Trials("import-new", true);
}

// A new panel's companions are written before its panel file: the version may hold companions without
// a panel (no panel, TKAVFiles::PanelFileExist), which the logon of a role that may change the projects
// removes. Its documents carry the time they were made.
TEST_F(StoreKillTest, MakeANewPanel)
{
    Trials("new-panel", true, false);
}

} // namespace
