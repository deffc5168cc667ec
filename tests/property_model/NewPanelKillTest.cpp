// NewPanel killed at any moment: a child process runs it under this process's trace and is killed
// at one of its system calls, at points spread evenly from its start to its end. The file system
// only changes through system calls, so these points reach every state a kill can leave. Afterwards
// the version folder holds either the whole panel with the right NAC types or no panel (companion
// files without the panel file are no panel: TKAVFiles::PanelFileExist). A delete killed at any
// moment leaves the whole panel or no panel as well.
#include "ProjectFixture.h"

#include "file_formats/IKAVPanel.h"
#include "file_formats/IKAVPanelExtension.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "support/TracedRun.h"

#include <QDir>

#include <algorithm>

namespace {

using qelttest::RunTraced;
using qelttest::SpreadKillPoint;
using qelttest::TTracedRun;

// Kill points spread over the whole run. The sanitizer build, where each run costs several times
// as much, takes the same spread at a coarser step.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 40;
#else
constexpr int kKills = 100;
#endif

class NewPanelKill : public ProjectFixture
{
protected:
    // What a kill left of panel "P1": None (no panel file; companions may be there), Whole (every
    // file there, each readable, the NAC types right), anything else is a fault (its text).
    QString Outcome()
    {
        if (!fFiles->PanelFileExist("P1"))
            return "none";
        try {
            for (const char *ext : {".ACT", ".AMP", ".DIA", ".EXT"})
                if (!Exists(QStringLiteral("P1") + ext))
                    return QStringLiteral("panel file without P1") + ext;
            const auto nacType = [&](const char *ext, int i) {
                return LoadKAVPanel(fVersionPath + "P1" + ext)->Get_NACZones()->NACZone(i)->GetByName("NACType");
            };
            for (int i = 0; i < 4; ++i) {
                if (nacType(".XML", i) != "Continuous_Silenceable")
                    return QStringLiteral("panel file NAC %1 is %2").arg(i).arg(nacType(".XML", i));
                for (const char *ext : {".ACT", ".AMP", ".DIA"})
                    if (nacType(ext, i) != "Lumora_Audible_Visible_Silence")
                        return QStringLiteral("%1 NAC %2 is %3").arg(ext).arg(i).arg(nacType(ext, i));
            }
            LoadKAVPanelExtension(fVersionPath + "P1.EXT");
        } catch (const EQeltError &e) {
            return "unreadable: " + e.Message();
        }
        return "whole";
    }

    bool HasCompanions() const
    {
        for (const char *ext : {".ACT", ".AMP", ".DIA", ".EXT"})
            if (Exists(QStringLiteral("P1") + ext))
                return true;
        return false;
    }

    struct TOutcomes
    {
        int None = 0, CompanionsOnly = 0, Whole = 0;
    };
    // Counts what a kill at system-call stop `at` of `stops` left; anything but the whole panel or no
    // panel (companions may be left) is a fault. The outcome's text.
    QString Tally(TOutcomes &outcomes, int at, int stops)
    {
        const QString outcome = Outcome();
        if (outcome == "none")
            ++(HasCompanions() ? outcomes.CompanionsOnly : outcomes.None);
        else if (outcome == "whole")
            ++outcomes.Whole;
        else
            ADD_FAILURE() << "killed at system-call stop " << at << " of " << stops << ": "
                          << outcome.toStdString() << "; files: " << Listing().join(' ').toStdString();
        return outcome;
    }

    // A copy of the version folder (as a new version is made) holds no file of panel "P1".
    void ExpectCopyWithoutPanelFiles()
    {
        const QString copy = fStore.DataPath() + "/copy";
        ASSERT_TRUE(QDir(copy).removeRecursively());
        EXPECT_TRUE(CopyFolderFiles(fVersionPath, copy));
        for (const QString &name : QDir(copy).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(name.startsWith("P1") || name.startsWith(".P1")) << name.toStdString() << " was copied";
    }

    // Every file but the project file goes, leftovers of interrupted writes included.
    void ClearPanelFiles()
    {
        const QDir dir(fVersionPath);
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
            if (name != "Project.XML") {
                ASSERT_TRUE(QFile::remove(dir.filePath(name))) << name.toStdString();
            }
        }
    }
};

TEST_F(NewPanelKill, AKillAtAnyPointLeavesTheWholePanelOrNone)
{
    const auto newPanel = [this] { return fProject->NewPanel(QYXD, "P1"); };
    const TTracedRun full = RunTraced(newPanel, 0);
    if (!full.Traced)
        GTEST_SKIP() << "this system does not let a test trace its own child process (ptrace)";
    ASSERT_EQ(full.ExitCode, 0) << "NewPanel failed in the child";
    ASSERT_EQ(Outcome(), "whole");
    ASSERT_GT(full.Stops, kKills);

    TOutcomes outcomes;
    for (int k = 0; k < kKills; ++k) {
        ASSERT_NO_FATAL_FAILURE(ClearPanelFiles());
        const int at = SpreadKillPoint(k, kKills, full.Stops);
        const TTracedRun run = RunTraced(newPanel, at);
        ASSERT_TRUE(run.Killed || run.ExitCode == 0) << "stop " << at;
        if (Tally(outcomes, at, full.Stops) == "none" && HasCompanions()) {
            // What the kill left is no panel: nothing copies it, and a new panel of the name replaces it.
            ASSERT_NO_FATAL_FAILURE(ExpectCopyWithoutPanelFiles());
            EXPECT_TRUE(fProject->NewPanel(QYXD, "P1")) << fProject->LastError().toStdString();
            EXPECT_EQ(Outcome(), "whole") << "NewPanel after the kill at stop " << at;
        }
    }
    // The points reach before the first file, between the files and after the panel file.
    EXPECT_GT(outcomes.None, 0);
    EXPECT_GT(outcomes.CompanionsOnly, 0);
    EXPECT_GT(outcomes.Whole, 0);
    RecordProperty("NoPanel", outcomes.None);
    RecordProperty("CompanionsOnly", outcomes.CompanionsOnly);
    RecordProperty("WholePanel", outcomes.Whole);
}

// A delete killed at any moment: the panel file goes first, so what is left is the whole panel or
// companions without a panel (no panel), never a panel file without its companions.
TEST_F(NewPanelKill, ADeleteKilledAtAnyPointLeavesTheWholePanelOrNone)
{
    ASSERT_TRUE(fProject->AddRegion(0, "North"));
    ASSERT_TRUE(fProject->AddSite(0, 0, "Dock"));
    ASSERT_TRUE(fProject->AddPanel(0, 0, 0, "P1", QYXD));
    ASSERT_TRUE(fProject->NewPanel(QYXD, "P1"));
    const auto deletePanel = [this] { return fProject->DeletePanelFile(0, 0, 0); };
    const TTracedRun full = RunTraced(deletePanel, 0);
    if (!full.Traced)
        GTEST_SKIP() << "this system does not let a test trace its own child process (ptrace)";
    ASSERT_EQ(full.ExitCode, 0) << "DeletePanelFile failed in the child";
    ASSERT_EQ(Outcome(), "none");
    ASSERT_FALSE(HasCompanions());

    TOutcomes outcomes;
    for (int at = 1; at < full.Stops; at += std::max(1, full.Stops / kKills)) {
        ASSERT_NO_FATAL_FAILURE(ClearPanelFiles());
        ASSERT_TRUE(fProject->NewPanel(QYXD, "P1"));
        const TTracedRun run = RunTraced(deletePanel, at);
        ASSERT_TRUE(run.Killed || run.ExitCode == 0) << "stop " << at;
        Tally(outcomes, at, full.Stops);
    }
    EXPECT_GT(outcomes.Whole, 0);
    EXPECT_GT(outcomes.CompanionsOnly, 0);
    EXPECT_GT(outcomes.None, 0);
}

} // namespace
