// Showing panels from the project tree, over a project on disk, with the device catalogue as the
// program gives it:
//  - open and show a four-loop addressable panel of 1,000 devices (250 on each loop; its ".XML",
//    ".ACT", ".AMP" and ".DIA" each hold them): the selection of its panel node after the project's
//    root (which saved and freed the panel before, not timed). Targets: the first open under 0.3 s
//    ("first_open_s", wall time), the median under 1 s. The open panel must hold 1,000 devices and
//    no file of the panel may change, or the benchmark fails;
//  - one selection among 200 panels, the project save included: a sub-node of the conventional panel
//    on show, selected in turn with another one of it. Target under 50 ms (median).
#include "BenchMain.h"

#include "editors/ObjectInspectorModel.h"
#include "property_model/StatusComponent.h"
#include "foundation/HelpViewer.h"
#include "foundation/KAVFiles.h"
#include "foundation/RegIniComponent.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "main/MainWindowModel.h"
#include "main/PanelView.h"
#include "panels/KAVPanel.h"
#include "panels/KAVTemplate.h"
#include "panels/PanelReports.h"
#include "property_model/PropertyProject.h"
#include "sim/QuietPrompt.h"
#include "sim/SimKAVWorld.h"
#include "users/LogonDialogs.h"
#include "users/UserComponent.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

class TNoLogonDialogs final : public ILogonDialogs
{
public:
    TDialogEnd ShowKAVLogon(TKAVLogonModel &) override { return TDialogEnd::deCancel; }
    TDialogEnd ShowLogon(TLogonModel &) override { return TDialogEnd::deCancel; }
    TDialogEnd ShowChangePassword(TChangePasswordModel &) override { return TDialogEnd::deCancel; }
    TDialogEnd ShowNewUser(TNewUserModel &) override { return TDialogEnd::deCancel; }
};

class TNoReports final : public TReportHost
{
public:
    bool ShowReport(const TReportRequest &) override { return false; }
};

class TNoHelp final : public IHelpViewer
{
public:
    void ShowHelp(const QString &) override {}
    void ShowLastHelpTopic() override {}
};

// The program around the window model: the addressable world, a project "Sim" and an administrator.
struct TBenchWindow
{
    // Works in a fixed order: the project file is written and closed before it is opened, and the
    // user is added before being logged on. The window model comes after both, so it starts with
    // an open project and a logged-on administrator. A failed world or project file throws, so no
    // benchmark runs on a half-made fixture.
    TBenchWindow()
    {
        QString error;
        if (!World.Valid(error))
            throw std::runtime_error(error.toStdString());
        const QString file = World.Files().GetProjectFileName("Sim", "01_00_00");
        Folder = World.Files().GetProjectVersionPath("Sim", "01_00_00");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            throw std::runtime_error("project file");
        out.write(GetNewProjectXML("Sim", "01_00_00").toLatin1());
        out.close();
        Project.UseForPanelFileNames();
        Project.OpenProject(file);
        Project.SetFolder(Folder);
        Users.OpenUser(World.DataPath() + "/Users.XML");
        Users.AddUser(Administrator, "Bench#2026x");
        // Index 0 is the administrator just added, the first user of this data folder, so the
        // password must equal the one in the line above.
        Users.Logon(0, "Bench#2026x");
        Window = std::make_unique<TMainWindowModel>(TMainWindowEnvironment{.Channel = KAV_NRV,
                                                                           .Files = World.Files(),
                                                                           .Settings = Settings,
                                                                           .Project = Project,
                                                                           .Users = Users,
                                                                           .Dialogs = Dialogs,
                                                                           .Prompt = Prompt,
                                                                           .MakeSession = false});
        Inspector = std::make_unique<TObjectInspectorModel>(Help, Prompt, TInspectorServices{});
    }
    // The view was given the window, so it goes first. Both are gone before the template cache is
    // cleared, and the project, users and world they were given are still alive at that point.
    ~TBenchWindow()
    {
        View.reset();
        Window.reset();
        Templates.Clear();
    }
    // Call this after the panels have been added to the project: the tree is built here once, and
    // later additions would not be in it.
    void MakeView()
    {
        View = std::make_unique<TPanelView>(TPanelOpeningEnvironment{.Window = *Window,
                                                                     .Project = Project,
                                                                     .Files = World.Files(),
                                                                     .Deps = Deps,
                                                                     .Prompt = Prompt,
                                                                     .Templates = Templates,
                                                                     .Channel = KAV_NRV,
                                                                     .Devices = &World.Catalogue(),
                                                                     .Inspector = Inspector.get()});
        // The selection handler is set aside during the build and put back afterwards, so a
        // selection made while the tree is filled does not reach it.
        auto selection = std::move(Window->OnTreeSelection);
        Window->BuildProjectTree("Sim");
        Window->OnTreeSelection = std::move(selection);
    }
    // Searches depth first, starting with the node itself, and returns the first match or null. A
    // code of 0 or more is compared alone and the text is ignored; with the default -1 the whole
    // text must match, so "P1" does not find "P10".
    TProjectNode *Find(TProjectNode &aNode, const QString &aText, int aCode = -1)
    {
        if ((aCode < 0 && aNode.Text == aText) || (aCode >= 0 && aNode.NodeCode() == aCode))
            return &aNode;
        for (const auto &child : aNode.Children)
            if (TProjectNode *found = Find(*child, aText, aCode))
                return found;
        return nullptr;
    }

    // The order of these members matters: World comes first because the settings, project, users
    // and Deps are initialised from it, and Deps also needs the prompt, status and reports above
    // it.
    sim::TKAVWorld World;
    sim::TQuietPrompt Prompt;
    TRegIniObj Settings{KAV_NRV, World.DataPath() + "/Settings.ini"};
    TPropProject Project{World.Files(), Settings, Prompt};
    TUsers Users{World.Files(), Prompt};
    TNoLogonDialogs Dialogs;
    TStatus Status;
    TNoReports Reports;
    TNoHelp Help;
    TKAVTemplateCache Templates;
    TPanelDeps Deps{World.Files(),      Prompt, Status, Reports, [] { return QStringLiteral("Sim"); }, {},
                    &World.Catalogue(), KAV_NRV};
    // File names are appended to this path without a separator, so it has to end with one.
    QString Folder;
    std::unique_ptr<TMainWindowModel> Window;
    std::unique_ptr<TObjectInspectorModel> Inspector;
    // Null until MakeView() has run.
    std::unique_ptr<TPanelView> View;
};

void BM_OpenFourLoopPanelOf1000Devices(benchmark::State &state)
{
    TBenchWindow b;
    QString error;
    std::unique_ptr<TKAVPanel> panel = b.World.NewPanel(QYXF, 10, 4, "Big", error);
    // Four loops of 125 detectors and 125 modules make 4 * 250 = 1000 devices, the number checked
    // at the end.
    if (!panel || !b.World.AddDevices(*panel, 4, 125, 125, error) || !panel->SavePanel()) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // The panel built here is freed, so the timed selection has to load it again from its files.
    panel.reset();
    b.Project.AddPanelAsRegion(0, "Big", QYXF);
    for (const char *extension : {".ACT", ".AMP", ".DIA"}) {
        // QFile::copy() does not overwrite an existing file, so an old one is removed first.
        QFile::remove(b.Folder + "Big" + extension);
        QFile::copy(b.Folder + "Big.XML", b.Folder + "Big" + extension);
    }
    b.MakeView();
    // What each file of the panel holds and when it was written: opening changes none of them.
    const auto files = [&b] {
        QStringList seen;
        for (const char *extension : {".XML", ".EXT", ".ACT", ".AMP", ".DIA"}) {
            // A new QFileInfo is made on each call because the class caches what it has read; a
            // kept one could hide a change.
            const QFileInfo info(b.Folder + "Big" + extension);
            seen << QStringLiteral("%1 %2 %3")
                        .arg(info.fileName())
                        .arg(info.size())
                        .arg(info.lastModified().toMSecsSinceEpoch());
        }
        return seen;
    };
    const QStringList before = files();
    TProjectNode *node = b.Find(b.Window->Tree().Root(), "Big");
    double first = -1;
    int devices = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Leaves the panel outside the timed part, so that each timed selection opens it anew.
        b.Window->Tree().Select(&b.Window->Tree().Root());
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        b.Window->Tree().Select(node);
        if (first < 0) {
            first = double(clock.nsecsElapsed()) / 1e9;
            // The cast gives null when no panel is open or it is of another type; the count then
            // stays 0 and the check after the loop fails the benchmark.
            auto *open = dynamic_cast<TKAVPanel *>(b.Window->Panel());
            for (int loop = 1; open && loop <= 4; ++loop)
                devices += open->GetNumDevices(loop);
            if (files() != before) {
                qeltbench::Fail(state, "opening the panel changed its files");
                break;
            }
        }
    }
    if (devices != 1000)
        qeltbench::Fail(state, "the open panel holds " + std::to_string(devices) + " devices, not 1000");
    state.counters["devices"] = devices;
    state.counters["first_open_s"] = first;
}
// Wall time is reported because CPU time would leave out waiting for the disk.
BENCHMARK(BM_OpenFourLoopPanelOf1000Devices)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_OneSelectionAmong200Panels(benchmark::State &state)
{
    TBenchWindow b;
    for (int i = 0; i < 200; ++i)
        b.Project.AddPanelAsRegion(i, QStringLiteral("P%1").arg(i), KROA);
    b.Project.NewPanel(KROA, "P0");
    b.MakeView();
    TProjectNode *panel = b.Find(b.Window->Tree().Root(), "P0");
    // The search starts at P0's own node, so nodes with these codes under other panels are not
    // found. The empty text plays no part.
    TProjectNode *nodes[] = {b.Find(*panel, {}, 30), b.Find(*panel, {}, 31)};
    // Puts the panel on show before timing starts, so the loop measures only moves between its
    // sub-nodes.
    b.Window->Tree().Select(panel);
    int turn = 0;
    for (auto _ : state) {
        // turn goes 1, 0, 1, and so on, so each step selects the node that is not currently
        // selected.
        b.Window->Tree().Select(nodes[turn ^= 1]);
        benchmark::DoNotOptimize(b.Inspector->Prop());
    }
}
BENCHMARK(BM_OneSelectionAmong200Panels)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
