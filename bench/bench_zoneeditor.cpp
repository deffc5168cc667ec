// The zone editor presenter on a panel of 1,000 devices (250 on each of four loops, spread over the
// 32 zones): opening it (relation list, source list, member lists; target under 2 s) and adding one
// device to the current zone (target under 300 ms).
#include "BenchMain.h"

#include "devices/PropDevice.h"
#include "editors/ZoneModel.h"
#include "foundation/UserPrompt.h"
#include "panels/KAVPanel.h"
#include "sim/SimKAVWorld.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

struct TBenchPanel
{
    TBenchPanel()
    {
        QString error;
        panel = world.Valid(error) ? world.NewPanel(WXLC, 10, 4, QStringLiteral("Full"), error) : nullptr;
        if (!panel) {
            Error = error;
            return;
        }
        for (int loop = 1; loop <= 4; ++loop)
            for (int addr = 1; addr <= 250; ++addr)
                if (TPropDevice *d = panel->AddDevice(loop, addr, KOVA_VQ11, true, 1))
                    d->SetZone(qint64(1) << ((loop * 250 + addr) % 32));
    }
    sim::TKAVWorld world{KAV_NRV};
    // Declared after world, so the panel is destroyed before the world that made it.
    std::unique_ptr<TKAVPanel> panel;
    QString Error;
};

class TYesPrompt final : public TUserPrompt
{
public:
    void Inform(const QString &) override {}
    void Warn(const QString &) override {}
    void Error(const QString &) override {}
    TPromptAnswer Ask(const QString &, bool) override { return TPromptAnswer::paYes; }
    int Choose(const QString &, const QStringList &, TPromptNotice) override { return 0; }
};

void BM_OpenZoneEditor(benchmark::State &state)
{
    TBenchPanel bench;
    if (!bench.panel) {
        state.SkipWithError(bench.Error.toStdString().c_str());
        return;
    }
    TYesPrompt prompt;
    for (auto _ : state) {
        TZoneModel model(*bench.panel, true, KAV_NRV, prompt, 1);
        model.ShowZones();
        benchmark::DoNotOptimize(model.Rows(rvSourceInputs).size());
    }
}
BENCHMARK(BM_OpenZoneEditor)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_AddOneDevice(benchmark::State &state)
{
    TBenchPanel bench;
    if (!bench.panel) {
        state.SkipWithError(bench.Error.toStdString().c_str());
        return;
    }
    TYesPrompt prompt;
    TZoneModel model(*bench.panel, true, KAV_NRV, prompt, 1);
    model.ShowZones();
    int row = 0;
    for (auto _ : state) {
        // Each pass takes the next source row; the fixed five iterations use rows 0 to 4.
        model.SelectRow(rvSourceInputs, row++, true);
        model.Drop(rvSourceInputs);
    }
}
BENCHMARK(BM_AddOneDevice)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
