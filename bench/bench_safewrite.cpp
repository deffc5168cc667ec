// Cost of one safe write of a panel-sized file (temporary file, write, rename).
#include "foundation/SafeWrite.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_SafeWrite256K(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("Panel.XML");
    const QByteArray data(256 * 1024, 'a');
    QString error;
    for (auto _ : state)
        benchmark::DoNotOptimize(SafeWriteFile(target, data, error));
}
BENCHMARK(BM_SafeWrite256K);
