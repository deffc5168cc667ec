// A 4 MB firmware image served by the firmware transfer window's server over loopback to an
// in-process client, lock-step with 512-byte blocks (8193 DATA/ACK round trips). Target: median
// under 2 s.
#include "BenchMain.h"

#include "comm/SimpleTFTServer.h"
#include "foundation/RegIniComponent.h"
#include "foundation/UserPrompt.h"
#include "tests/support/TFTPTestClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_TFTPFetch4MB(benchmark::State &state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("fw");
    const QByteArray image(4 * 1024 * 1024, '\x5A');
    QFile file(dir.filePath("fw/Image.bin"));
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size()) {
        state.SkipWithError("cannot write the image");
        return;
    }
    file.close();
    TRegIniObj settings(KAV_QYX, dir.filePath("Halvorn.conf"));
    settings.SetFirmwarePath(dir.filePath("fw/"));
    TTFTPServerModel model(settings, UserPrompt(), nullptr, nullptr, dir.filePath("data"));
    model.Server().Settings().Address = QHostAddress::LocalHost;
    model.Server().Settings().Port = 0;
    model.FormCreate();
    if (!model.Server().Active()) {
        state.SkipWithError("the server cannot listen on loopback");
        return;
    }
    TTFTPTestClient client(model.Server().BoundPort());
    for (auto _ : state) {
        const TTFTPFetchResult r = client.Fetch("Image.bin", "octet", 60000);
        if (!r.Completed || r.Content.size() != image.size()) {
            state.SkipWithError("the fetch failed");
            break;
        }
        // Let the server see the last ACK before the next request.
        TFTPWaitUntil([&] { return model.Server().TransferCount() == 0; });
    }
    model.FormClose();
    state.SetBytesProcessed(state.iterations() * image.size());
}
BENCHMARK(BM_TFTPFetch4MB)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
