// The kill trials of the project store. Each change (Save As as a new version and as a new project,
// project delete, template save, import into an existing project and as a new one, a new panel) runs
// in the helper program qelt_store_trial on a real data folder and is killed with SIGKILL at a random
// system call of its own. After each kill nothing listed may open with part of its files, and after the next
// start-up's clean-up the data folder is exactly as before the change or exactly as after it: no
// partial result, no leftover.
//
// QELT_STORE_KILL_TRIALS (8 per change here, 100 in `make soak`) and QELT_STORE_KILL_FILE_BYTES (the
// size of each of the 12 panel files: 64 KiB here, 1 MiB in `make soak`) size the trials;
// QELT_STORE_KILL_SEED repeats a run (the seed is printed).
#include "ArchiveFiles.h"

#include "foundation/KAVFiles.h"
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

#include <iostream>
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
    // reader of that version sees (leftovers of interrupted writes are no files of it).
    static TTree Listed(const QString &aData, const TTree &aTree)
    {
        TKAVFiles files(aData);
        TProjectStore store(files);
        TTree listed;
        for (const QString &project : store.Projects())
            for (const QString &version : store.Versions(project)) {
                const QString prefix = "/Projects/" + project + "/" + version + "/";
                listed[prefix] = "<version>";
                for (auto it = aTree.cbegin(); it != aTree.cend(); ++it)
                    if (it.key().startsWith(prefix) && !it.key().mid(prefix.size()).contains('/')
                        && !IsSafeWriteLeftover(it.key().mid(prefix.size())))
                        listed[it.key()] = it.value();
            }
        return listed;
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

    // Trials of one change; the number of results that are neither the old nor the new state. With
    // aSameBytes false the new state is recognised by its shape.
    void Trials(const QString &aOperation, bool aListingWholeAtOnce, bool aSameBytes = true)
    {
        ASSERT_NO_FATAL_FAILURE(Reset());
        const TTracedRun full = RunTracedProgram(fHelper, Arguments(aOperation, true), 0);
        if (!full.Traced)
            GTEST_SKIP() << "this system does not let a test trace its own child process (ptrace)";
        ASSERT_EQ(full.ExitCode, 0) << aOperation.toStdString() << " failed in the helper";
        const TTree fresh = Tree(Data());
        TKAVFiles files(Data());
        CleanUpStore(files);
        const TTree newState = Tree(Data());
        ASSERT_EQ(newState, fresh) << "a change that ran whole left something for the start-up to remove";
        ASSERT_NE(newState, fOld);
        const TTree oldListed = Listed(Pristine(), fOld), newListed = Listed(Data(), newState);

        int olds = 0, news = 0, partial = 0, misListed = 0;
        for (int trial = 0; trial < fTrials; ++trial) {
            ASSERT_NO_FATAL_FAILURE(Reset());
            const int at = 1 + int(fRandom() % unsigned(full.Stops));
            const TTracedRun run = RunTracedProgram(fHelper, Arguments(aOperation, true), at);
            ASSERT_TRUE(run.Killed || run.ExitCode == 0) << "stop " << at << " exit " << run.ExitCode;
            if (aListingWholeAtOnce) {
                const TTree listed = Listed(Data(), Tree(Data()));
                if (listed != oldListed && listed != newListed) {
                    ++misListed;
                    ADD_FAILURE() << aOperation.toStdString() << " killed at system-call stop " << at << " of "
                                  << full.Stops << ": the store lists what does not open whole";
                }
            }
            TKAVFiles again(Data());
            const TStoreCleanup cleanup = CleanUpStore(again);
            EXPECT_TRUE(cleanup.Failed.isEmpty()) << cleanup.Failed.join(", ").toStdString();
            const TTree after = Tree(Data());
            if (after == fOld) {
                ++olds;
            } else if (aSameBytes ? after == newState : Shape(after) == Shape(newState)) {
                ++news;
            } else {
                ++partial;
                QStringList differ;
                for (auto it = after.cbegin(); it != after.cend(); ++it)
                    if (fOld.value(it.key()) != it.value() && newState.value(it.key()) != it.value())
                        differ << it.key();
                ADD_FAILURE() << aOperation.toStdString() << " killed at system-call stop " << at << " of "
                              << full.Stops << " left neither state after the start-up: "
                              << differ.mid(0, 8).join(", ").toStdString();
            }
        }
        std::cout << aOperation.toStdString() << ": " << fTrials << " kills over " << full.Stops
                  << " system-call stops: " << olds << " old, " << news << " new, " << partial << " partial, "
                  << misListed << " listed part-made" << std::endl;
        RecordProperty("Old", olds);
        RecordProperty("New", news);
        RecordProperty("Partial", partial);
        EXPECT_EQ(partial, 0);
        EXPECT_EQ(misListed, 0);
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

// An import into an existing project is put back at the start-up when it was cut short.
TEST_F(StoreKillTest, ImportIntoAnExistingProject)
{
    Trials("import", false);
}

TEST_F(StoreKillTest, ImportAsANewProject)
{
    Trials("import-new", true);
}

// A new panel's companions are written before its panel file: before the start-up the version may
// hold companions without a panel (no panel, TKAVFiles::PanelFileExist), which the start-up removes.
// Its documents carry the time they were made.
TEST_F(StoreKillTest, MakeANewPanel)
{
    Trials("new-panel", false, false);
}

} // namespace
