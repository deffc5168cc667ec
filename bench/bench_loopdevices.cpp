// The loop-device window's presenter on a WXLB panel with a full loop 1 (125 detectors, 125 modules),
// on a real file with the built-in catalogue of the KAV_NRV edition.
//  - RefillLoop: every cell text of both grids of loop 1 (250 device rows and the title rows), as
//    the window fills its grids after a change. Target: median under 100 ms.
//  - AddFiftyDevices: one request adding 50 single-address modules, then deleting them again.
//    Target: median under 1 s.
#include "editors/LoopDeviceModel.h"
#include "foundation/UserPrompt.h"
#include "panels/KAVPanel.h"
#include "sim/SimKAVWorld.h"

#include <benchmark/benchmark.h>

namespace {

struct TLoopFixture
{
    sim::TKAVWorld World{KAV_NRV};
    std::unique_ptr<TKAVPanel> Panel;
    std::unique_ptr<TLoopDeviceModel> Model;
    QString Error;

    TLoopFixture()
    {
        if (!World.Valid(Error))
            return;
        Panel = World.NewPanel(WXLB, 22, 1, QStringLiteral("Bench"), Error);
        if (!Panel)
            return;
        Model =
            std::make_unique<TLoopDeviceModel>(*Panel, World.Catalogue(), UserPrompt(), KAV_NRV, Administrator);
        TLoopDeviceEditing &editing = Model->Editing();
        editing.Add({1, 1, 125}, 1, KOVA_VQ11, 125);
        editing.Add({1, 126, 250}, 126, KOVA_VM29, 125);
        if (Panel->GetNumDevices(1) != 250)
            Error = QStringLiteral("the loop was not filled: ") + editing.LastError();
    }
};

void RefillLoop(benchmark::State &state)
{
    TLoopFixture f;
    if (!f.Error.isEmpty()) {
        state.SkipWithError(f.Error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        qsizetype chars = 0;
        for (int grid = 1; grid <= 2; ++grid)
            for (int row = 0; row < f.Model->RowCount(grid); ++row)
                for (int col = 0; col < TLoopDeviceModel::kColumns; ++col)
                    chars += f.Model->CellText(grid, col, row).size();
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(RefillLoop)->Unit(benchmark::kMillisecond);

void AddFiftyDevices(benchmark::State &state)
{
    TLoopFixture f;
    if (!f.Error.isEmpty()) {
        state.SkipWithError(f.Error.toStdString().c_str());
        return;
    }
    TLoopDeviceEditing &editing = f.Model->Editing();
    editing.DeleteDevices(
        {1, 126, 250},
        [] {
            QList<int> all;
            for (int a = 126; a <= 250; ++a)
                all << a;
            return all;
        }(),
        true);
    QList<int> added;
    for (int a = 130; a < 180; ++a)
        added << a;
    for (auto _ : state) {
        if (!editing.Add({1, 126, 250}, 130, KOVA_VM29, 50)) {
            state.SkipWithError(editing.LastError().toStdString().c_str());
            return;
        }
        state.PauseTiming();
        editing.DeleteDevices({1, 126, 250}, added, true);
        state.ResumeTiming();
    }
}
BENCHMARK(AddFiftyDevices)->Unit(benchmark::kMillisecond);

} // namespace
