// The report layer: the activity report of a full log (1,001 entries) from its file to PDF bytes, and
// a report of 200 pages (the activity report over a log of 7,560 entries) from its file to the first
// page on show in the preview, and to the whole PDF, with the process's peak resident size.
// Targets: 1,001 entries to PDF under 1 s; 200 pages: first preview page under 3 s, whole PDF under
// 10 s, peak memory under 300 MB.
#include "BenchMain.h"

#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/SafeWrite.h"
#include "foundation/XMLTemplates.h"
#include "reports/ReportExport.h"
#include "reports/ReportForms.h"
#include "reports/ReportRegistry.h"
#include "reports/forms/ReportPreviewForm.h"

#include <QApplication>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

double PeakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

struct TBenchReports
{
    QTemporaryDir Dir;
    TKAVFiles Files{Dir.path()};
    THeadlessReportWindows Windows;
    TReportRegistry Registry{Windows, TReportContext{Files}};

    bool Prepare(int entries, QString &error)
    {
        InitCrypto(Dir.path());
        if (!WriteTransformFiles(Files, DateTimeToDosDateTime(QDateTime::currentDateTime()), error))
            return false;
        RegisterReportForms(Registry);
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Activities>";
        const QByteArray user = EncryptWithInstallKey(QStringLiteral("technician")).toLatin1();
        for (int n = entries; n >= 1; --n)
            xml += "<Activity Date=\"03/01/2024\" Time=\"09:30:00\" UserName=\"" + user
                   + "\" Action=\"History Report: Harbour Front\\Warehouse " + QByteArray::number(n) + "\"/>";
        xml += "</Activities>";
        return SafeWriteFile(Files.ActivityFileName(), xml, error);
    }
    TReportPages Pages()
    {
        TReportRequest request;
        request.Form = TReportForm::rfActivity;
        request.FileName = Files.ActivityFileName();
        return Registry.PrepareReport(request);
    }
    ~TBenchReports() { FreeCrypto(); }
};

// The activity report of state.range(0) entries from its file to PDF bytes: 1,001 entries (the full
// log) and 7,560 (200 pages).
void BM_ActivityReportToPdf(benchmark::State &state)
{
    TBenchReports bench;
    QString error;
    if (!bench.Prepare(int(state.range(0)), error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    int pages = 0;
    for (auto _ : state) {
        const TReportPages report = bench.Pages();
        const QByteArray pdf = ReportToPdf(report);
        benchmark::DoNotOptimize(pdf.size());
        pages = report.PageCount();
    }
    state.counters["pages"] = pages;
    state.counters["peak_rss_mb"] = PeakRssMB();
}
BENCHMARK(BM_ActivityReportToPdf)
    ->Arg(1001)
    ->Arg(7560)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

constexpr int k200Pages = 7560; // entries of a 200-page activity report

void BM_200PagesFirstPreviewPage(benchmark::State &state)
{
    TBenchReports bench;
    QString error;
    if (!bench.Prepare(k200Pages, error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    int pages = 0;
    for (auto _ : state) {
        const TReportPages report = bench.Pages();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        SetReportPaper(report, printer);
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                         [&report](QPrinter *p) { PrintReportPages(report, *p); });
        preview.resize(1000, 800);
        preview.fitToWidth();
        preview.show();
        preview.updatePreview();
        const QImage first = preview.grab().toImage(); // the first page painted on the screen
        benchmark::DoNotOptimize(first.width());
        pages = preview.pageCount();
    }
    state.counters["pages"] = pages;
    state.counters["peak_rss_mb"] = PeakRssMB();
}
BENCHMARK(BM_200PagesFirstPreviewPage)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// A 2,000-record addressable history (".HST") from its file through "HistoryKAV.xtr" and the layout
// to the first page on show in the preview. Target: under 1 s.
void BM_KAVHistory2000FirstPreviewPage(benchmark::State &state)
{
    TBenchReports bench;
    QString error;
    if (!bench.Prepare(1, error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<History>";
    for (int n = 0; n < 2000; ++n)
        xml += "<Record Status=\"Active Ground Fault\" State=\"" + QByteArray(n % 3 ? "Trouble" : "Alarm")
               + "\" Address=\"" + QByteArray::number(n % 250 + 1) + "\" Message=\"Quay " + QByteArray::number(n)
               + " north stair\" Loop=\"" + QByteArray::number(n % 4 + 1)
               + "\" Date=\"03/01/2024\" Time=\"1:05:09 PM\"/>";
    xml += "</History>";
    const QString file = bench.Dir.filePath(QStringLiteral("P1.HST"));
    if (!SafeWriteFile(file, xml, error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    int pages = 0;
    for (auto _ : state) {
        TReportRequest request;
        request.Form = TReportForm::rfKAVHistory;
        request.FileName = file;
        const TReportPages report = bench.Registry.PrepareReport(request);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        SetReportPaper(report, printer);
        QPrintPreviewWidget preview(&printer);
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                         [&report](QPrinter *p) { PrintReportPages(report, *p); });
        preview.resize(1000, 800);
        preview.fitToWidth();
        preview.show();
        preview.updatePreview();
        const QImage first = preview.grab().toImage();
        benchmark::DoNotOptimize(first.width());
        pages = preview.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_KAVHistory2000FirstPreviewPage)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace
