// The data upgrade of an old project: a version-1 panel of 2 loops with 250 devices each (its four
// documents and loop-status file) brought to the current layout in one run, backup and system-event
// check included. The template is loaded once, as in a program run. Target: median under 1 s.
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/UserPrompt.h"
#include "panels/DataCompatibility.h"
#include "panels/KAVTemplate.h"
#include "sim/OldKAVPanel.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

static void BM_MigrateVersionOnePanel(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Projects/Alpha/01_00_00/");
    QDir().mkpath(folder);
    TKAVFiles files(dir.path());
    files.SetProjectFolderSource([&] { return folder; });
    InitCrypto(dir.path());
    TKAVTemplateCache cache;
    cache.LoadTemplateSystemEvents(files, KAV_QYX);
    TOldKAVPanelShape shape;
    shape.Version = 1;
    shape.DevicesPerLoop = 125; // 125 detectors and 125 modules on each of loops 1 and 2
    const QByteArray xml = OldKAVPanelXML(shape);
    for (auto _ : state) {
        state.PauseTiming();
        if (!WriteOldKAVProject(files, QStringLiteral("P1"), shape)) {
            state.SkipWithError("cannot write the project");
            break;
        }
        QFile::remove(files.GetPanelExtensionFileName(QStringLiteral("P1")));
        state.ResumeTiming();
        try {
            MigrateKAVPanelData(files, QStringLiteral("P1"), cache, KAV_QYX, UserPrompt(), nullptr);
        } catch (const EQeltError &e) {
            state.SkipWithError(e.Message().toStdString().c_str());
            break;
        }
    }
    state.counters["bytes"] = double(xml.size());
    FreeCrypto();
}
BENCHMARK(BM_MigrateVersionOnePanel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
