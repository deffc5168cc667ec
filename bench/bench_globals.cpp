// Cost of the conversions that reports run once per printed row (a stored day number shown as a local
// date-time, a device's serial number) and of building one checked per-panel file name.
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobalConvert.h"

#include <benchmark/benchmark.h>

namespace {

void BM_DateTimeTextToLocal(benchmark::State &state)
{
    const QString text = QStringLiteral("45000.5123");
    const QString format = QStringLiteral("mm/dd/yyyy hh:nn:ss");
    for (auto _ : state)
        benchmark::DoNotOptimize(DateTimeTextToLocal(text, format));
}
BENCHMARK(BM_DateTimeTextToLocal);

void BM_SerialNumberToText(benchmark::State &state)
{
    quint32 v = 0x87D61201u;
    for (auto _ : state)
        benchmark::DoNotOptimize(SerialNumberToText(v++));
}
BENCHMARK(BM_SerialNumberToText);

void BM_GetPanelFileName(benchmark::State &state)
{
    TKAVFiles files(QStringLiteral("/data/Halvorn/"));
    files.SetProjectFolderSource([] { return QStringLiteral("/data/Halvorn/Projects/Mall/1.0/"); });
    const QString panel = QStringLiteral("Main Lobby Panel");
    for (auto _ : state)
        benchmark::DoNotOptimize(files.GetPanelFileName(panel));
}
BENCHMARK(BM_GetPanelFileName);

} // namespace
