// The conventional panel objects as the main window uses them on selecting a panel node: a KROC and
// a PLMC panel made, opened from its file and initialised (every group created and bound, the
// event rows renamed through the document), and one save of the panel file.
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/SafeWrite.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "panels/PanelComponent.h"
#include "property_model/StatusComponent.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A project folder holding one panel file of the model, and what a panel object takes in.
struct TBenchPanelFolder
{
    QTemporaryDir Dir;
    TKAVFiles Files{Dir.path()};
    QString Folder = Dir.path() + QStringLiteral("/Projects/Bench/01_00_00/");
    TStatus Status;
    TPanelDeps Deps{Files, UserPrompt(), Status, ReportHost()};

    bool Write(TPanelType aModel, QString &aError)
    {
        Files.SetProjectFolderSource([this] { return Folder; });
        const QDateTime now = QDateTime::currentDateTime();
        const QString text = aModel == KROC
                                 ? BuildNewKROPanelXML(TKROModel::KROC, now, EncryptWithBuiltInPhrase("4960327"))
                                 : BuildNewPLMPanelXML(10, "PLMC", now, EncryptWithBuiltInPhrase("7581"));
        return QDir().mkpath(Folder) && SafeWriteFile(Files.GetPanelFileName("P1"), text.toLatin1(), aError);
    }
};

std::unique_ptr<TPanelBase> MakePanel(TPanelType aModel, const TPanelDeps &aDeps)
{
    if (aModel == KROC)
        return std::make_unique<TPanelKROC>(aDeps);
    return std::make_unique<TPanelPLMC>(aDeps);
}

void OpenAndInitialize(benchmark::State &state, TPanelType aModel)
{
    TBenchPanelFolder folder;
    QString error;
    if (!folder.Write(aModel, error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const QString file = folder.Files.GetPanelFileName("P1");
    for (auto _ : state) {
        const std::unique_ptr<TPanelBase> panel = MakePanel(aModel, folder.Deps);
        if (!panel->OpenPanel(file)) {
            state.SkipWithError(panel->GetLastError().toStdString().c_str());
            return;
        }
        panel->Initialize();
        benchmark::DoNotOptimize(panel->NumIDCZones());
    }
}

} // namespace

static void BM_OpenAndInitializeKROC(benchmark::State &state)
{
    OpenAndInitialize(state, KROC);
}
BENCHMARK(BM_OpenAndInitializeKROC)->Unit(benchmark::kMillisecond);

static void BM_OpenAndInitializePLMC(benchmark::State &state)
{
    OpenAndInitialize(state, PLMC);
}
BENCHMARK(BM_OpenAndInitializePLMC)->Unit(benchmark::kMillisecond);

static void BM_SaveKROC(benchmark::State &state)
{
    TBenchPanelFolder folder;
    QString error;
    if (!folder.Write(KROC, error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    TPanelKROC panel(folder.Deps);
    if (!panel.OpenPanel(folder.Files.GetPanelFileName("P1"))) {
        state.SkipWithError(panel.GetLastError().toStdString().c_str());
        return;
    }
    panel.Initialize();
    for (auto _ : state)
        if (!panel.SavePanel())
            state.SkipWithError(panel.GetLastError().toStdString().c_str());
}
BENCHMARK(BM_SaveKROC)->Unit(benchmark::kMillisecond);
