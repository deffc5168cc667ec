// The notification multi-select on a full addressable panel: select all 199 correlation groups one
// after another (each selection merges the shown set with the new group), then Apply the merged set
// to all of them. Target: under 1 s.
#include "BenchMain.h"

#include "editors/EvNotificationMultiSelectModel.h"
#include "panels/KAVPanel.h"
#include "sim/SimKAVWorld.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_SelectAllCorrelationsMergeApply(benchmark::State &state)
{
    sim::TKAVWorld world(KAV_NRV);
    QString error;
    std::unique_ptr<TKAVPanel> panel =
        world.Valid(error) ? world.NewPanel(WXLC, 22, 4, QStringLiteral("Full"), error) : nullptr;
    if (!panel) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // Half the groups route their first row differently, so every merge has columns to flag.
    for (int c = 0; c < panel->NumCorrelation(); c += 2)
        panel->GetCorrelation(c)->Event_Notifications().front()->SetCID(QStringLiteral("111"));
    for (auto _ : state) {
        TEvNotificationMultiSelectModel model(*panel, TRelationListType::rltCorrelation, Administrator);
        QList<int> selection;
        for (int i = 0; i < model.Items().size(); ++i) {
            selection << i;
            model.SelectionChanged(i, true, selection);
        }
        for (TPropNotification *row : model.Shown())
            for (TNotificationProp column : TNotificationMerge::kColumns)
                row->SetWarning(column, false); // every column settled: Apply writes them all
        benchmark::DoNotOptimize(model.Apply());
    }
}
BENCHMARK(BM_SelectAllCorrelationsMergeApply)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
