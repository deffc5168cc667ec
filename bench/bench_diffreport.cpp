// The addressable difference report of a full panel: a WXLC with 4 loops of 125 detectors and 125
// modules (1,000 devices with their notifications) on both sides, every tenth detector's message
// changed in the panel read back.
//  - ProcessData: both device documents written and read back, every list read and pruned, the
//    user-key documents built. Target: under 2 s.
//  - FirstPreviewPage: the report made, filled and laid out, and its first page painted as the
//    preview shows it. Target: under 3 s.
#include "BenchMain.h"

#include "foundation/XMLTemplates.h"
#include "panels/KAVPanel.h"
#include "panels/KAVPanelModels.h"
#include "reports/DifferenceComparison.h"
#include "reports/DifferenceDocuments.h"
#include "reports/ReportExport.h"
#include "reports/ReportForms.h"
#include "reports/ReportRegistry.h"
#include "sim/SimKAVWorld.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace {

// Two copies of one saved panel plus the report registry that compares them, built in full by the
// constructor. Member order matters: destruction runs in reverse, so the registry, whose context
// holds plain pointers to both panels, goes before the panels, and the panels go before the world
// whose files they use.
struct TFullPair
{
    sim::TKAVWorld World;
    std::unique_ptr<TKAVPanel> Configured;
    std::unique_ptr<TKAVPanel> Actual;
    THeadlessReportWindows Windows;
    std::unique_ptr<TReportRegistry> Registry;
    QString Error;

    // Each failed step returns early, so Registry, made only after both panels are saved, also
    // marks a completed setup.
    TFullPair()
    {
        if (!World.Valid(Error)
            || !WriteTransformFiles(World.Files(), DateTimeToDosDateTime(QDateTime::currentDateTime()), Error))
            return;
        Configured = World.NewPanel(WXLC, 22, 4, QStringLiteral("Full"), Error);
        if (!Configured || !World.AddDevices(*Configured, 4, 125, 125, Error))
            return;
        if (!Configured->SavePanel()) {
            Error = Configured->GetLastError();
            return;
        }
        const QString act = World.Files().GetActualPanelFileName(QStringLiteral("Full"));
        // QFile::copy refuses to overwrite an existing file, so any earlier copy is removed first.
        QFile::remove(act);
        QFile::copy(World.Files().GetPanelFileName(QStringLiteral("Full")), act);
        Actual = MakeKAVPanel(WXLC, World.Deps());
        if (!Actual->OpenPanel(act)) {
            Error = Actual->GetLastError();
            return;
        }
        Actual->Initialize();
        int n = 0;
        pugi::xml_document &dom = Actual->XMLKAVPanel()->OwnerDocument().DOM();
        // The count runs on across loops instead of restarting: of 500 detectors, indexes 0, 10 up
        // to 490 change, 50 in all. Loop 2 starts at index 125, so its first changed detector is
        // index 130, its sixth.
        for (const pugi::xpath_node &d : dom.select_nodes("/KAVPanel/Devices/Loops/Loop/Detectors/Detector"))
            if (n++ % 10 == 0)
                d.node().attribute("MessageLine1").set_value("Read back");
        // ProcessData is given file names as well as panel objects, so the edited messages must
        // reach the disk too.
        if (!Actual->SavePanel()) {
            Error = Actual->GetLastError();
            return;
        }
        Registry = std::make_unique<TReportRegistry>(Windows, TReportContext{World.Files()});
        RegisterReportForms(*Registry);
        Registry->Context().DiffReportActualPanel = Actual.get();
        Registry->Context().DiffReportConfiguredPanel = Configured.get();
    }
};

TFullPair &Full()
{
    // Built on the first call and shared by both benchmarks and their repetitions, so the costly
    // setup runs once.
    static TFullPair pair;
    return pair;
}

// Called before the timing loop, which keeps the first-use construction of the pair out of the
// measured time.
bool Ready(benchmark::State &state)
{
    if (Full().Error.isEmpty() && Full().Registry)
        return true;
    state.SkipWithError(Full().Error.toStdString().c_str());
    return false;
}

void BM_ProcessData(benchmark::State &state)
{
    if (!Ready(state))
        return;
    TKAVFiles &files = Full().World.Files();
    const QString name = QStringLiteral("Full");
    std::size_t loops = 0;
    for (auto _ : state) {
        // The actual side comes before the configured side, in the file names and again in the
        // panels.
        const diffreport::TComparison c =
            diffreport::ProcessData(diffreport::DifferenceFiles(files, name), files.KAVPanelTransformFile(),
                                    files.GetActualPanelFileName(name), files.GetPanelFileName(name),
                                    *Full().Actual, *Full().Configured);
        loops = c.Loops.Actual->Rows.size();
        benchmark::DoNotOptimize(loops);
    }
    state.counters["loops_left"] = double(loops);
}
BENCHMARK(BM_ProcessData)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_FirstPreviewPage(benchmark::State &state)
{
    if (!Ready(state))
        return;
    // Declared outside the loop so that the counter can report the last iteration's value.
    int pages = 0;
    for (auto _ : state) {
        TReportRequest request;
        request.Form = TReportForm::rfKAVDiff;
        request.FileName = QStringLiteral("Full");
        // The request carries only the form and the panel name; the two panels come from the
        // registry's context, set in TFullPair.
        const TReportPages report = Full().Registry->PrepareReport(request);
        QImage image(850, 1100, QImage::Format_RGB32);
        // A new QImage has uninitialized pixels, so it is filled before painting.
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintReportPage(painter, report.Pages.front(), 100);
        benchmark::DoNotOptimize(image.bits());
        pages = report.PageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_FirstPreviewPage)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
