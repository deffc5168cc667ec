// The device catalogue loaded from the built-in reference files as start-up writes them: the eight
// tables loaded, every row converted, the eight indexes built. Target: median under 150 ms.
#include "devices/DeviceCatalog.h"
#include "foundation/KAVFiles.h"
#include "foundation/XMLTemplates.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_CatalogInitialize(benchmark::State &state)
{
    QTemporaryDir dir;
    const TKAVFiles files(dir.path());
    QString error;
    if (!WriteReferenceTables(files, DateTimeToDosDateTime(QDateTime::currentDateTime()), error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    TDeviceCatalog catalog(files);
    for (auto _ : state) {
        catalog.Initialize(false);
        benchmark::DoNotOptimize(catalog.ModelRows().size());
    }
}
BENCHMARK(BM_CatalogInitialize)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
