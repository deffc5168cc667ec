// The dialer-event export of a full panel: a WXLC with 4 loops of 125 detectors and 125 modules
// (1,000 devices, about 10,000 event rows with the system events, zones and correlations), every
// row written (the all-system-events mode).
//  - AllEvents: the panel document read through "KAVPanel.xtr", every line built and the file
//    written. Target: under 1 s. The counter "rows" gives the lines written.
#include "foundation/XMLTemplates.h"
#include "panels/KAVPanel.h"
#include "reports/DialerExport.h"
#include "sim/SimKAVWorld.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct TFullPanel
{
    sim::TKAVWorld World;
    std::unique_ptr<TKAVPanel> Panel;
    QTemporaryDir Out;
    QString Error;

    TFullPanel()
    {
        if (!World.Valid(Error)
            || !WriteTransformFiles(World.Files(), DateTimeToDosDateTime(QDateTime::currentDateTime()), Error))
            return;
        Panel = World.NewPanel(WXLC, 22, 4, QStringLiteral("Full"), Error);
        if (!Panel || !World.AddDevices(*Panel, 4, 125, 125, Error))
            return;
        if (!Panel->SavePanel())
            Error = Panel->GetLastError();
    }
};

void AllEvents(benchmark::State &state)
{
    TFullPanel full;
    if (!full.Error.isEmpty()) {
        state.SkipWithError(full.Error.toStdString().c_str());
        return;
    }
    TdmExport exporter(full.World.Files());
    exporter.SetKAVPanel(full.Panel.get());
    exporter.FPanelName = full.World.Files().GetPanelFileName(QStringLiteral("Full"));
    const QString file = full.Out.filePath(QStringLiteral("Full.CSV"));
    for (auto _ : state)
        if (!exporter.ExportToCSV(file, {}, true)) {
            state.SkipWithError(exporter.LastError().toStdString().c_str());
            return;
        }
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    state.counters["rows"] = double(f.readAll().count('\n') - 1);
}
BENCHMARK(AllEvents)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
