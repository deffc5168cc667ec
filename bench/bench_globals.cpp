// Cost of the conversions that reports run once per printed row (a stored day number shown as a local
// date-time, a device's serial number), of formatting with a long format, and of building one checked
// per-panel file name.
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

// A format from a report layout is outside input: the cost grows with its length, no faster.
void BM_FormatDateTimeTextLongFormat(benchmark::State &state)
{
    const QDateTime value(QDate(2026, 3, 4), QTime(15, 6, 7));
    QString format;
    while (format.size() < state.range(0))
        format += QStringLiteral("dd/mm/yyyy hh:nn:ss am/pm \"at\" ");
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatDateTimeText(format, value));
    state.SetComplexityN(format.size());
}
BENCHMARK(BM_FormatDateTimeTextLongFormat)->RangeMultiplier(4)->Range(64, 16384)->Complexity();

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
