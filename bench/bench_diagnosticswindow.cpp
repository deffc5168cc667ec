// The diagnostics window under the offscreen platform.
// - BM_WindowInitialisation: a panel "P1" bound and shown: its ".DLS" of 2,001 items and its ".DSH"
//   of 1,000 devices (4 loops x 250) with 100 readings each loaded, the window initialised (which
//   records a reading of the 1,000 devices of the diagnostic panel and saves the history), the form
//   built and rendered. Target: median under 300 ms.
// - BM_AnalogHistoryIntoCharts: 14,400 stored analog readings loaded into the three charts and
//   rendered. Target: median under 1 s.
// - BM_StatusPollToRepaint: the window open on the Loop Status tab over the full ".DLS" while the
//   status poll runs: one poll's refreshes (loop progress, loop status, analog status, as the record
//   routing calls them) until the window has repainted. Target: median under 50 ms.
#include "BenchMain.h"
#include "DiagnosticsBenchData.h"
#include "diagnostics/DiagnosticsPresenter.h"
#include "diagnostics/IDeviceStatusHistory.h"
#include "diagnostics/forms/DiagnosticsForm.h"
#include "diagnostics/uDiagnostics_Advanced.h"
#include "diagnostics/uDiagnostics_MappingErrors.h"
#include "foundation/KAVFiles.h"
#include "foundation/SafeWrite.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "support/LoopDevicePanel.h"

#include <QApplication>
#include <algorithm>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLoops = 4;
constexpr int kDevicesPerLoop = 250;

QByteArray StoredAnalog(int aItems)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<AnalogStatus LastUpdate=\"45000.5\">";
    for (int i = 0; i < aItems; ++i)
        xml += "<AnalogStatusItem DateTime=\"45000." + QByteArray::number(100000 - i) + "\" AC=\""
               + QByteArray::number(12000 + i % 300) + "\" BV=\"2700\" CC=\"" + QByteArray::number(40 + i % 17)
               + "\" GI=\"5\"/>";
    return xml + "</AnalogStatus>";
}

// A data folder with the lookup tables, and the panel "P1"'s stored documents.
struct TBenchFolder
{
    QTemporaryDir Dir;
    TKAVFiles Files{Dir.path()};
    QString Error;
    bool Ready = false;

    TBenchFolder()
    {
        Files.SetProjectFolderSource([this] { return Dir.path() + QLatin1Char('/'); });
        Ready =
            WriteReferenceTables(Files, DateTimeToDosDateTime(QDateTime::currentDateTime()), Error)
            && SafeWriteFile(Dir.filePath("P1.DLS"), benchdata::FullLoopStatus(2001), Error)
            && SafeWriteFile(Dir.filePath("P1.DSH"), benchdata::StoredHistory(kLoops, kDevicesPerLoop, 100), Error)
            && SafeWriteFile(Dir.filePath("P1.DAS"), StoredAnalog(TDiagnosticsPresenter::MaxAnalogPoints), Error);
    }
    TDiagnosticsEnvironment Environment() const
    {
        TDiagnosticsEnvironment env;
        env.DataFolder = Dir.path();
        env.DatabaseVersion = [] { return 22; };
        env.Channel = [] { return KAV_NRV; };
        return env;
    }
};

void FreeKeepers()
{
    TPanelStatus::FreeInstance();
    TLoopProgress::FreeInstance();
    TMappingError::FreeInstance();
    TMessageCounter::FreeInstance();
    TAnalogStatus::FreeInstance();
    DeviceStatusHistory.reset();
}

void BM_WindowInitialisation(benchmark::State &state)
{
    TBenchFolder folder;
    if (!folder.Ready) {
        state.SkipWithError(folder.Error.toStdString().c_str());
        return;
    }
    qelttest::TLoopDevicePanel panel(kLoops);
    for (int loop = 1; loop <= kLoops; ++loop)
        for (int address = 1; address <= kDevicesPerLoop; ++address)
            panel.AddDetector(loop, address).SetSerial_Number(benchdata::Serial(loop, address));
    const QByteArray history = benchdata::StoredHistory(kLoops, kDevicesPerLoop, 100);
    for (auto _ : state) {
        state.PauseTiming();
        QString error;
        SafeWriteFile(folder.Dir.filePath("P1.DSH"), history, error); // the history as stored, every time
        FreeKeepers();
        state.ResumeTiming();
        TDiagnosticsHost host;
        host.CurrentPanelName = [] { return QStringLiteral("P1"); };
        host.DiagnosticPanel = [&panel]() -> TKAVPanelDevices * { return &panel; };
        TDiagnosticsPresenter presenter(host, folder.Environment(), folder.Files, UserPrompt());
        const bool ok = presenter.SetDiagnosticsPanel(QStringLiteral("P1")) && presenter.InitializeDiagnostics();
        TFormDiagnostics form(presenter);
        form.show();
        QApplication::processEvents();
        // The loops ticked at show follow the newest stored status item.
        const auto ticked = [](const std::array<bool, 4> &aLoops) {
            return std::size_t(std::count(aLoops.begin(), aLoops.end(), true) * kDevicesPerLoop);
        };
        if (!ok || TPanelStatus::Instance().XMLLoopStatus()->Count() != 2001
            || presenter.DeviceStatusList().Items.size() != ticked(presenter.LoopsSelected())
            || presenter.DeviceList().Items.size() != ticked(presenter.DHLoopsSelected())) {
            state.SkipWithError(
                ("the window did not open over the documents: " + presenter.Error()).toStdString().c_str());
            break;
        }
        state.PauseTiming();
        form.close();
        state.ResumeTiming();
    }
    FreeKeepers();
}
BENCHMARK(BM_WindowInitialisation)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_AnalogHistoryIntoCharts(benchmark::State &state)
{
    TBenchFolder folder;
    if (!folder.Ready) {
        state.SkipWithError(folder.Error.toStdString().c_str());
        return;
    }
    TDiagnosticsHost host;
    host.CurrentPanelName = [] { return QStringLiteral("P1"); };
    for (auto _ : state) {
        // A window over the bound documents (the stored readings stay loaded), made outside the time.
        state.PauseTiming();
        auto presenter =
            std::make_unique<TDiagnosticsPresenter>(host, folder.Environment(), folder.Files, UserPrompt());
        presenter->SetDiagnosticsPanel(QStringLiteral("P1"));
        auto form = std::make_unique<TFormDiagnostics>(*presenter);
        form->show();
        form->Tabs()->setCurrentIndex(TDiagnosticsPresenter::tabAnalogStatus);
        QApplication::processEvents();
        state.ResumeTiming();
        presenter->LoadAnalogHistory();
        form->Refresh();
        QApplication::processEvents();
        if (presenter->AnalogSeries()[0].X.size() != std::size_t(TDiagnosticsPresenter::MaxAnalogPoints)) {
            state.SkipWithError("the charts do not hold 14,400 points");
            break;
        }
        state.PauseTiming();
        form->close();
        form.reset();
        presenter.reset();
        state.ResumeTiming();
    }
    FreeKeepers();
}
BENCHMARK(BM_AnalogHistoryIntoCharts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_StatusPollToRepaint(benchmark::State &state)
{
    TBenchFolder folder;
    if (!folder.Ready) {
        state.SkipWithError(folder.Error.toStdString().c_str());
        return;
    }
    FreeKeepers();
    qelttest::TLoopDevicePanel panel(kLoops);
    TDiagnosticsHost host;
    host.CurrentPanelName = [] { return QStringLiteral("P1"); };
    host.DiagnosticPanel = [&panel]() -> TKAVPanelDevices * { return &panel; };
    TDiagnosticsPresenter presenter(host, folder.Environment(), folder.Files, UserPrompt());
    if (!presenter.SetDiagnosticsPanel(QStringLiteral("P1")) || !presenter.InitializeDiagnostics()) {
        state.SkipWithError(("the window did not open: " + presenter.Error()).toStdString().c_str());
        return;
    }
    TFormDiagnostics form(presenter);
    form.show();
    form.Tabs()->setCurrentIndex(TDiagnosticsPresenter::tabLoopStatus);
    QApplication::processEvents();
    for (auto _ : state) {
        presenter.Refresh_LoopProgress();
        presenter.Refresh_LoopStatus();
        presenter.Refresh_AnalogStatus();
        form.Refresh();
        form.repaint();
        QApplication::processEvents();
    }
    form.close();
    FreeKeepers();
}
BENCHMARK(BM_StatusPollToRepaint)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

QELT_BENCH_AT_END([] { FreeKeepers(); })
