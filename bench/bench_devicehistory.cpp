// The diagnostics documents that grow without end or up to a large bound.
// - BM_DeviceHistoryRefresh: one device-status refresh of 1,000 devices (4 loops x 250) recorded
//   into a ".DSH" that already holds 100,000 readings (100 per device), and the document saved.
//   Target: median under 2 s.
// - BM_AnalogStatusSave14401: saving a ".DAS" of 14,401 items. Target: median under 100 ms.
#include "DiagnosticsBenchData.h"
#include "diagnostics/uDiagnostics_Advanced.h"
#include "diagnostics/uDiagnostics_DeviceHistory.h"
#include "foundation/SafeWrite.h"
#include "support/LoopDevicePanel.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLoops = 4;
constexpr int kDevicesPerLoop = 250;
// A refresh adds one reading to each device, so the 100 stored here become the 101 that the
// benchmark checks for.
constexpr int kReadingsPerDevice = 100;

using benchdata::Serial;

QByteArray StoredHistory()
{
    return benchdata::StoredHistory(kLoops, kDevicesPerLoop, kReadingsPerDevice);
}

} // namespace

static void BM_DeviceHistoryRefresh(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString stored = dir.filePath("Stored.DSH");
    const QString dsh = dir.filePath("P1.DSH");
    QString error;
    if (!SafeWriteFile(stored, StoredHistory(), error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    qelttest::TLoopDevicePanel panel(kLoops);
    // The live devices take their serial numbers from the shared bench data helper, so they can be
    // told apart by loop and address.
    for (int loop = 1; loop <= kLoops; ++loop)
        for (int address = 1; address <= kDevicesPerLoop; ++address)
            panel.AddDetector(loop, address).SetSerial_Number(Serial(loop, address));
    const TDiagnosticsEnvironment env;
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration loads the untouched stored file again, outside the timing, while the
        // refresh saves to a second file. Otherwise the history would grow from pass to pass and
        // the check for 101 readings would fail on the second one.
        const IXMLDeviceStatusHistoryType history = LoadDeviceStatusHistory(stored);
        state.ResumeTiming();
        // The counts are read only if the refresh succeeded. Still 1,000 devices means the
        // readings went into existing entries and made no new ones; index 999 is the last device,
        // counted from zero.
        if (!RecordDeviceReadings(*history, panel, {true, true, true, true}, dsh, env, error)
            || history->Count() != kLoops * kDevicesPerLoop
            || history->DeviceStatus(999)->Count() != kReadingsPerDevice + 1) {
            state.SkipWithError(
                ("the refresh did not add one reading to every device: " + error).toStdString().c_str());
            // SkipWithError only marks the run as failed, so the loop has to be left by hand.
            break;
        }
    }
}
BENCHMARK(BM_DeviceHistoryRefresh)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

static void BM_AnalogStatusSave14401(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString das = dir.filePath("P1.DAS");
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<AnalogStatus LastUpdate=\"45000.5\">";
    // One item short of the maximum, 14,400 of 14,401, which leaves room for the item the reply
    // below adds.
    for (int i = 0; i < TAnalogStatus::MaxItems - 1; ++i)
        xml += "<AnalogStatusItem DateTime=\"45000." + QByteArray::number(i)
               + "\" AC=\"12000\" BV=\"2700\" CC=\"100\" GI=\"5\"/>";
    xml += "</AnalogStatus>";
    QString error;
    if (!SafeWriteFile(das, xml, error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    TAnalogStatus &analog = TAnalogStatus::Instance();
    analog.SetFilename(das);
    analog.FromStream(QByteArray(10, '\x01'));
    // 14,400 items from the file plus one from the reply make 14,401, so this fails if either the
    // load or the decoding went wrong.
    if (analog.XMLAnalogStatus()->Count() != TAnalogStatus::MaxItems) {
        state.SkipWithError("the document does not hold 14,401 items");
        return;
    }
    for (auto _ : state) {
        if (!analog.Save(error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
    // The instance is shared by the whole process and still names a file in this run's temporary
    // folder, so it is freed before the folder goes.
    TAnalogStatus::FreeInstance();
}
BENCHMARK(BM_AnalogStatusSave14401)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
