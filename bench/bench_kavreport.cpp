// The addressable configuration report of a full panel: a WXLC with 4 loops of 125 detectors and
// 125 modules (1,000 devices), every one of the 199 correlations with members, every system event
// in a correlation.
//  - PanelTransform: the panel file read through "KAVPanel.xtr" into its data sets. Target: under 1 s.
//  - CorrelationsDocument: the correlation document built from those, saved, read back and pruned.
//    Target: under 500 ms.
//  - FirstPreviewPage: the report made, filled and laid out, and its first page painted as the
//    preview shows it. Target: under 3 s.
//  - WholePdf: the same to the whole PDF. Target: under 10 s; peak memory under 300 MB.
// With QELT_KAVREPORT_PDF set to a file name, the first run also writes the PDF there, for review.
#include "BenchMain.h"

#include "foundation/XMLTemplates.h"
#include "panels/KAVPanel.h"
#include "reports/ReportDataSets.h"
#include "reports/ReportExport.h"
#include "reports/ReportForms.h"
#include "reports/ReportKAVCorrelations.h"
#include "reports/ReportRegistry.h"
#include "sim/SimKAVWorld.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <sys/resource.h>

namespace {

double PeakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The hex text of a 199-bit set with correlation k alone.
QString OneCorrelation(int k)
{
    QString hex(50, QLatin1Char('0'));
    const int bit = k - 1;
    hex[49 - bit / 4] = QLatin1Char("1248"[bit % 4]);
    return hex;
}

struct TFullReport
{
    sim::TKAVWorld World;
    std::unique_ptr<TKAVPanel> Panel;
    THeadlessReportWindows Windows;
    std::unique_ptr<TReportRegistry> Registry;
    QString Error;

    TFullReport()
    {
        if (!World.Valid(Error)
            || !WriteTransformFiles(World.Files(), DateTimeToDosDateTime(QDateTime::currentDateTime()), Error))
            return;
        Panel = World.NewPanel(WXLC, 22, 4, QStringLiteral("Full"), Error);
        if (!Panel || !World.AddDevices(*Panel, 4, 125, 125, Error))
            return;
        pugi::xml_document &dom = Panel->XMLKAVPanel()->OwnerDocument().DOM();
        int n = 0;
        for (const pugi::xpath_node &d : dom.select_nodes("/KAVPanel/Devices/Loops/Loop/Detectors/Detector"))
            d.node().attribute("CorrelationIN1").set_value(OneCorrelation(1 + n++ % 199).toLatin1().constData());
        for (const pugi::xpath_node &m : dom.select_nodes("/KAVPanel/Devices/Loops/Loop/Modules/Module"))
            m.node().attribute("CorrelationOUT").set_value(OneCorrelation(1 + n++ % 199).toLatin1().constData());
        for (const pugi::xpath_node &e : dom.select_nodes("/KAVPanel/SystemEvents/SystemEvent"))
            e.node().attribute("CorrelationIN1").set_value(OneCorrelation(1 + n++ % 199).toLatin1().constData());
        if (!Panel->SavePanel()) {
            Error = Panel->GetLastError();
            return;
        }
        Registry =
            std::make_unique<TReportRegistry>(Windows, TReportContext{.Files = World.Files(), .Edition = [this] {
                                                                          return World.Edition();
                                                                      }});
        RegisterReportForms(*Registry);
    }
    QString File() { return World.Files().GetPanelFileName(QStringLiteral("Full")); }
    TReportPages Pages()
    {
        TReportRequest request;
        request.Form = TReportForm::rfKAVPanel;
        request.FileName = File();
        request.Panel = Panel.get();
        return Registry->PrepareReport(request);
    }
    void OpenPanelData(TReportData &data)
    {
        data.OpenFile(QStringLiteral("Panel"), World.Files().KAVPanelTransformFile(), File());
        for (const char *list : {"Zone", "NACZone", "SystemEvent", "Loop", "Correlation"})
            data.Nest(QString::fromLatin1(list), QStringLiteral("Panel"), QString::fromLatin1(list));
        data.Nest(QStringLiteral("Detector"), QStringLiteral("Loop"), QStringLiteral("Detector"));
        data.Nest(QStringLiteral("Module"), QStringLiteral("Loop"), QStringLiteral("Module"));
    }
};

TFullReport &Full()
{
    static TFullReport report;
    return report;
}

bool Ready(benchmark::State &state)
{
    if (Full().Error.isEmpty() && Full().Registry)
        return true;
    state.SkipWithError(Full().Error.toStdString().c_str());
    return false;
}

void BM_PanelTransform(benchmark::State &state)
{
    if (!Ready(state))
        return;
    for (auto _ : state) {
        TReportData data;
        Full().OpenPanelData(data);
        benchmark::DoNotOptimize(data.Get(QStringLiteral("Detector")).RecordCount());
    }
}
BENCHMARK(BM_PanelTransform)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_CorrelationsDocument(benchmark::State &state)
{
    if (!Ready(state))
        return;
    TReportData data;
    Full().OpenPanelData(data);
    for (auto _ : state) {
        BuildCorrelationsDocument(Full().Panel.get(), QStringLiteral("Full"), data, Full().World.Files(),
                                  Full().World.Edition());
        benchmark::DoNotOptimize(data.Get(kavcorr::Correlations).RecordCount());
    }
    state.counters["correlations"] = data.Get(kavcorr::Correlations).RecordCount();
}
BENCHMARK(BM_CorrelationsDocument)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_FirstPreviewPage(benchmark::State &state)
{
    if (!Ready(state))
        return;
    int pages = 0;
    for (auto _ : state) {
        const TReportPages report = Full().Pages();
        QImage image(1000, 773, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintReportPage(painter, report.Pages.front(), 1000 / 11.0);
        benchmark::DoNotOptimize(image.bits());
        pages = report.PageCount();
    }
    state.counters["pages"] = pages;
    state.counters["peak_rss_mb"] = PeakRssMB();
}
BENCHMARK(BM_FirstPreviewPage)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_WholePdf(benchmark::State &state)
{
    if (!Ready(state))
        return;
    const QString review = qEnvironmentVariable("QELT_KAVREPORT_PDF");
    for (auto _ : state) {
        const TReportPages report = Full().Pages();
        const QByteArray pdf = ReportToPdf(report);
        benchmark::DoNotOptimize(pdf.size());
        QString error;
        if (!review.isEmpty() && !SaveReportPages(report, review, TReportFileFormat::rffPDF, error))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["peak_rss_mb"] = PeakRssMB();
}
BENCHMARK(BM_WholePdf)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
