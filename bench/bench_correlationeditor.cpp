// The correlation editor presenter on a panel of 1,000 devices (250 on each of four loops, each in
// one of the 199 groups): opening it (relation list, source lists,
// member lists, the last group's members; target under 2 s).
#include "BenchMain.h"

#include "devices/PropDevice.h"
#include "editors/CorrelationModel.h"
#include "foundation/UserPrompt.h"
#include "panels/KAVPanel.h"
#include "sim/QuietPrompt.h"
#include "sim/SimKAVWorld.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_OpenCorrelationEditor(benchmark::State &state)
{
    sim::TKAVWorld world{KAV_NRV};
    QString error;
    std::unique_ptr<TKAVPanel> panel = world.Valid(error) ? world.NewPanel(WXLC, 10, 4, "Full", error) : nullptr;
    if (!panel) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    for (int loop = 1; loop <= 4; ++loop)
        for (int addr = 1; addr <= 250; ++addr)
            if (TPropDevice *d = panel->AddDevice(loop, addr, KOVA_VQ11, true, 1)) {
                TMemberSet set(QStringLiteral("0"), kCorrelationBits);
                set.Set(1 + (loop * 250 + addr) % kCorrelationBits, true);
                d->SetCorrelation_IN1(set.Hex());
            }
    sim::TQuietPrompt prompt(TPromptAnswer::paYes);
    for (auto _ : state) {
        TCorrelationModel model(*panel, true, KAV_NRV, prompt, 1);
        model.ShowCorrelations();
        benchmark::DoNotOptimize(model.Rows(rvDestinationInputs).size());
    }
}
BENCHMARK(BM_OpenCorrelationEditor)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
