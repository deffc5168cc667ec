// Cost of the lookups every property read and write makes: an enumerated value by name and back, and a
// 199-bit relation set built from its hex text with one bit changed.
#include "foundation/uT_BitA.h"
#include "property_model/PropertyType.h"

#include <benchmark/benchmark.h>

static void BM_EnumValueByName(benchmark::State &state)
{
    const QString name = "com200";
    for (auto _ : state)
        benchmark::DoNotOptimize(EnumValue<TComPort>(name));
}
BENCHMARK(BM_EnumValueByName);

static void BM_EnumName(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(EnumName(ntContinuous_Non_Silenceable_Latched));
}
BENCHMARK(BM_EnumName);

static void BM_RelationSetSetBit(benchmark::State &state)
{
    const QByteArray hex = "4000000000000000000000000000000000000000000000A5F1";
    for (auto _ : state) {
        TBitArrayHelper set(hex, 199);
        set.SetBit(100, true);
        benchmark::DoNotOptimize(set.HexValue());
    }
}
BENCHMARK(BM_RelationSetSetBit);
