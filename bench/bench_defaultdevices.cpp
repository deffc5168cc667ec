// The default-device builder over the built-in reference files as start-up writes them.
//  - Initialize: the eight tables loaded and indexed and every default device of the edition built.
//    Target: median under 150 ms.
//  - SetDeviceProperties of one default device (a detector and a module): every property hidden, the
//    drop-downs filled, codes and property list applied. Target: median under 200 µs.
#include "devices/DefaultDevicesComponent.h"
#include "devices/PropDevice.h"
#include "foundation/KAVFiles.h"
#include "foundation/XMLTemplates.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A program folder with the reference files written, and the builder of one edition over it.
struct TBuilderFolder
{
    QTemporaryDir Dir;
    TKAVFiles Files{Dir.path()};
    TDefaultDevices Builder{Files};
    QString Error;

    explicit TBuilderFolder(TChannel channel)
    {
        if (!WriteReferenceTables(Files, DateTimeToDosDateTime(QDateTime::currentDateTime()), Error))
            return;
        Builder.SetChannel(channel);
        Builder.Initialize(false);
    }
};

void BM_DefaultDevicesInitialize(benchmark::State &state)
{
    TBuilderFolder folder(KAV_NRV);
    if (!folder.Error.isEmpty()) {
        state.SkipWithError(folder.Error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        folder.Builder.Initialize(false);
        benchmark::DoNotOptimize(folder.Builder.GetDefaultDevice(KOVA_VQ11));
    }
}
BENCHMARK(BM_DefaultDevicesInitialize)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// range(0): the panel model of the default device (1: a detector of property list 1, 41: a
// two-address module with a long type list).
void BM_SetDeviceProperties(benchmark::State &state)
{
    TBuilderFolder folder(KAV_NRV);
    TPropDevice *device = folder.Builder.GetDefaultDevice(TDeviceModel(state.range(0)));
    if (!folder.Error.isEmpty() || !device) {
        state.SkipWithError("no default device");
        return;
    }
    for (auto _ : state)
        folder.Builder.SetDeviceProperties(*device, 1);
}
BENCHMARK(BM_SetDeviceProperties)
    ->Arg(KOVA_VQ11)
    ->Arg(KOVA_M41)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace
