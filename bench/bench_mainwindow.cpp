// The main window's start-up and its project tree, under the offscreen platform:
//  - a warm start to the logon dialog: the program entry run on a data folder of its own that a first
//    start (an administrator added, the window closed) has already filled, from the call until the
//    addressable logon dialog is shown; the dialog is then cancelled and the program ends (not
//    timed). Target under 0.5 s (median, wall time);
//  - the project tree built from a project of 200 panels (every panel type in turn; 10 regions of 4
//    sites of 5 panels) opened from its file on disk: target under 100 ms (median).
#include "BenchFirstStart.h"
#include "BenchMain.h"
#include "BenchProgramDriver.h"

#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/RegIniComponent.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "foundation/forms/DialogRunner.h"
#include "main/ProjectTreeModel.h"
#include "main/QELTStartup.h"
#include "main/forms/ProgramEntry.h"
#include "property_model/PropertyProject.h"
#include "support/TestProjectFolder.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using qeltbench::AddAdministrator;
using qeltbench::TQuietPrompt;
using qeltbench::TStepDialogs;

// The program's surroundings in a folder of the benchmark's own: lock, data folder, settings.
struct TProgramFolder
{
    QTemporaryDir Dir;
    TQuietPrompt Prompt;

    TProgramEnvironment Program() { return qeltbench::ProgramIn(Dir.path(), QStringLiteral("QYX-TOLC"), Prompt); }
};

void BM_WarmStartToLogonDialog(benchmark::State &state)
{
    TProgramFolder folder;
    TUserPrompt *previousPrompt = SetUserPrompt(&folder.Prompt);
    TStepDialogs dialogs;
    // The first start: the administrator is added, the window shown and closed.
    dialogs.Steps["FormNewUser"] = AddAdministrator;
    dialogs.Steps["FormProject"] = [](QDialog &) {}; // no project chosen: the window opens empty
    bool windowShown = false;
    // Looked for until the window shows: the first start's dialogs run their own loops before it
    // does, so a single look at the first turn of the loop can miss it and leave the program running.
    QTimer look; // goes with this function when the first start never reaches the loop
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&windowShown, &look] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FormQELT") && w->isVisible()) {
                windowShown = true;
                look.stop();
                w->close();
            }
    });
    look.start();
    RunProgram(folder.Program());
    if (!windowShown || !QFile::exists(folder.Dir.filePath(QStringLiteral("data/Users.XML")))) {
        SetUserPrompt(previousPrompt);
        state.SkipWithError(
            ("the first start did not log on: " + folder.Prompt.Errors.join(" / ")).toStdString().c_str());
        return;
    }
    dialogs.Steps.erase(QStringLiteral("FormNewUser"));
    dialogs.Steps.erase(QStringLiteral("FormProject"));

    QElapsedTimer clock;
    double toLogon = -1;
    dialogs.Steps["FormKAVLogon"] = [&clock, &toLogon](QDialog &) {
        toLogon = double(clock.nsecsElapsed()) / 1e9;
    };
    int logons = 0;
    for (auto _ : state) {
        toLogon = -1;
        clock.start();
        RunProgram(folder.Program()); // the logon is cancelled: the program ends
        if (toLogon < 0) {
            state.SkipWithError("no logon dialog");
            break;
        }
        ++logons;
        state.SetIterationTime(toLogon);
    }
    SetUserPrompt(previousPrompt);
    if (!dialogs.Unexpected.isEmpty())
        state.SkipWithError(("unexpected dialogs: " + dialogs.Unexpected.join(", ")).toStdString().c_str());
    state.counters["logons"] = logons;
}
BENCHMARK(BM_WarmStartToLogonDialog)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_BuildProjectTree200Panels(benchmark::State &state)
{
    TTestProjectFolder store;
    TQuietPrompt prompt;
    InitCrypto(store.DataPath());
    {
        TRegIniObj settings(KAV_QYX, store.DataPath() + QStringLiteral("/Settings.ini"));
        TKAVFiles &files = store.Files();
        const QString fileName = files.GetProjectFileName(QStringLiteral("Alpha"), QStringLiteral("01_00_00"));
        QFile file(fileName);
        const bool written =
            file.open(QIODevice::WriteOnly)
            && file.write(GetNewProjectXML(QStringLiteral("Alpha"), QStringLiteral("01_00_00")).toLatin1()) > 0;
        file.close();
        auto open = [&] {
            auto project = std::make_unique<TPropProject>(files, settings, prompt);
            project->UseForPanelFileNames();
            if (!project->OpenProject(fileName))
                return std::unique_ptr<TPropProject>();
            project->SetFolder(store.Folder());
            return project;
        };
        std::unique_ptr<TPropProject> project = written ? open() : nullptr;
        bool made = project != nullptr;
        int n = 0;
        for (int r = 0; made && r < 10; ++r) {
            made = project->AddRegion(r, QStringLiteral("Region %1").arg(r + 1));
            for (int s = 0; made && s < 4; ++s) {
                made = project->AddSite(r, s, QStringLiteral("Site %1-%2").arg(r + 1).arg(s + 1));
                for (int p = 0; made && p < 5; ++p, ++n)
                    made = project->AddPanel(r, s, p, QStringLiteral("P%1").arg(n + 1, 3, 10, QLatin1Char('0')),
                                             TPanelType(n % EnumCount<TPanelType>()));
            }
        }
        // The tree is built from the project as the program opens it: a fresh object on the file.
        project.reset();
        if (made)
            project = open();
        if (!made || !project) {
            state.SkipWithError(
                ("the project could not be made: " + prompt.Errors.join(" / ")).toStdString().c_str());
        } else {
            TProjectTreeModel tree;
            int selections = 0;
            tree.OnSelect = [&selections](TProjectNode *) { ++selections; };
            for (auto _ : state) {
                TGarbageCollector collector;
                tree.BuildProjectTree(*project, QStringLiteral("Alpha"), collector);
                state.PauseTiming();
                tree.Clear();
                collector.clear();
                state.ResumeTiming();
            }
            // The panel nodes of one more build.
            TGarbageCollector collector;
            tree.BuildProjectTree(*project, QStringLiteral("Alpha"), collector);
            std::function<int(const TProjectNode &)> panelNodes = [&panelNodes](const TProjectNode &aNode) {
                int count = aNode.Data ? 1 : 0;
                for (const auto &child : aNode.Children)
                    count += panelNodes(*child);
                return count;
            };
            state.counters["panels"] = panelNodes(tree.Root());
            tree.Clear();
        }
    }
    FreeCrypto();
}
BENCHMARK(BM_BuildProjectTree200Panels)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
