// Switching the shown facia between two open panels, under the offscreen platform: a KROC and a PLMC
// panel opened as the main window opens them, the facia pages built over a client area, and one
// switch (the presenter shows the other panel: its event lists filled, the pages rendered) timed.
// Target: under 100 ms a switch (median).
#include "BenchMain.h"

#include "property_model/StatusComponent.h"
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/SafeWrite.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "facia/FaciaModel.h"
#include "main/ProjectTreeModel.h"
#include "facia/forms/FaciaPages.h"
#include "panels/PanelComponent.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct TBenchFacia
{
    QTemporaryDir Dir;
    TKAVFiles Files{Dir.path()};
    QString Folder = Dir.path() + QStringLiteral("/Projects/Bench/01_00_00/");
    TStatus Status;
    TPanelDeps Deps{Files, UserPrompt(), Status, ReportHost()};
    std::unique_ptr<TPanelBase> KRO, PLM;

    bool Open(QString &aError)
    {
        Files.SetProjectFolderSource([this] { return Folder; });
        const QDateTime now = QDateTime::currentDateTime();
        if (!QDir().mkpath(Folder)
            || !SafeWriteFile(
                Files.GetPanelFileName("K"),
                BuildNewKROPanelXML(TKROModel::KROC, now, EncryptWithBuiltInPhrase("4960327")).toLatin1(), aError)
            || !SafeWriteFile(Files.GetPanelFileName("P"),
                              BuildNewPLMPanelXML(10, "PLMC", now, EncryptWithBuiltInPhrase("7581")).toLatin1(),
                              aError))
            return false;
        KRO = std::make_unique<TPanelKROC>(Deps);
        PLM = std::make_unique<TPanelPLMC>(Deps);
        for (TPanelBase *panel : {KRO.get(), PLM.get()}) {
            if (!panel->OpenPanel(Files.GetPanelFileName(panel == KRO.get() ? "K" : "P"))) {
                aError = panel->GetLastError();
                return false;
            }
            panel->Initialize();
        }
        return true;
    }
};

} // namespace

static void BM_SwitchFacia(benchmark::State &state)
{
    TBenchFacia bench;
    QString error;
    if (!bench.Open(error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    QWidget client;
    client.resize(1000, 700);
    auto *kav = new QTabWidget(&client);
    TProjectTreeModel tree;
    TFaciaModel model(tree, nullptr, {});
    TFaciaPages pages(model, &client, kav, true);
    model.OnChange = [&] { pages.Refresh(); };
    client.show();
    bool kro = false;
    for (auto _ : state) {
        kro = !kro;
        model.ShowPanel(kro ? bench.KRO.get() : bench.PLM.get());
        QApplication::processEvents();
    }
    model.ShowPanel(nullptr);
}
BENCHMARK(BM_SwitchFacia)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
