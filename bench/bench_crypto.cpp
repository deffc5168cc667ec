// Cost of one install-key encipher + decipher of a 20-character text once the key is cached
// (target: well under 50 µs), and of the first call of a phrase, which derives its key.
#include "foundation/Crypto.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_InstallKeyRoundTrip20(benchmark::State &state)
{
    QTemporaryDir dir;
    InitCrypto(dir.path());
    const QString text = QStringLiteral("Technician no. 00042");
    benchmark::DoNotOptimize(DecryptWithInstallKey(EncryptWithInstallKey(text))); // derives the key
    for (auto _ : state) {
        const QString plain = DecryptWithInstallKey(EncryptWithInstallKey(text));
        if (plain != text)
            state.SkipWithError("round trip lost the text");
        benchmark::DoNotOptimize(plain);
    }
    FreeCrypto();
}
BENCHMARK(BM_InstallKeyRoundTrip20)->Unit(benchmark::kMicrosecond);

static void BM_FirstCallDerivesKey(benchmark::State &state)
{
    QTemporaryDir dir;
    InitCrypto(dir.path());
    for (auto _ : state) {
        FreeCrypto();
        state.PauseTiming();
        InitCrypto(dir.path());
        state.ResumeTiming();
        benchmark::DoNotOptimize(EncryptWithInstallKey(QStringLiteral("x")));
    }
    FreeCrypto();
}
BENCHMARK(BM_FirstCallDerivesKey)->Unit(benchmark::kMillisecond);

static void BM_DailyDateCode(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GetDailyDateCode(4));
}
BENCHMARK(BM_DailyDateCode);
