// NewPanel killed at any moment: a child process runs it under this process's trace and is killed
// at one of its system calls, at points spread evenly from its start to its end. The file system
// only changes through system calls, so these points reach every state a kill can leave. Afterwards
// the version folder holds either the whole panel with the right NAC types or no panel (companion
// files without the panel file are no panel: TKAVFiles::PanelFileExist).
#include "ProjectFixture.h"

#include "file_formats/IKAVPanel.h"
#include "file_formats/IKAVPanelExtension.h"
#include "foundation/QeltError.h"
#include "support/TracedRun.h"

#include <QDir>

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

    int none = 0, partial = 0, whole = 0;
    for (int k = 0; k < kKills; ++k) {
        ASSERT_NO_FATAL_FAILURE(ClearPanelFiles());
        const int at = SpreadKillPoint(k, kKills, full.Stops);
        const TTracedRun run = RunTraced(newPanel, at);
        ASSERT_TRUE(run.Killed || run.ExitCode == 0) << "stop " << at;
        const QString outcome = Outcome();
        if (outcome == "none" && HasCompanions())
            ++partial;
        else if (outcome == "none")
            ++none;
        else if (outcome == "whole")
            ++whole;
        else
            ADD_FAILURE() << "killed at system-call stop " << at << " of " << full.Stops << ": "
                          << outcome.toStdString() << "; files: " << Listing().join(' ').toStdString();
    }
    // The points reach before the first file, between the files and after the panel file.
    EXPECT_GT(none, 0);
    EXPECT_GT(partial, 0);
    EXPECT_GT(whole, 0);
    RecordProperty("NoPanel", none);
    RecordProperty("CompanionsOnly", partial);
    RecordProperty("WholePanel", whole);
}

} // namespace
