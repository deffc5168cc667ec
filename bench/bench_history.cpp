// A 255-record history reply stored into a ".HST" that already holds 2,000 records: bind the file,
// then per record AddHistory (which trims past 2,000, searching the whole history for a download
// mark that is not there) and the seven setters, then SaveHistory. Target: median under 100 ms.
#include "file_formats/HistoryRecord.h"
#include "foundation/KAVFiles.h"
#include "foundation/SafeWrite.h"
#include "property_model/PropertyHistory.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QByteArray FullHistory(int aRecords)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<EventHistories>";
    for (int i = 0; i < aRecords; ++i)
        xml += "<EventHistory Date=\"01/02/2024\" Time=\"10:11\" State=\"Restoration\" Code=\"AC Failure\" ID=\""
               + QByteArray::number(i % 256) + "\" Success=\"Account 1\" Delivery=\"Both\"/>";
    return xml + "</EventHistories>";
}

} // namespace

// Decoding the reply and resetting the file stay outside the timing; binding, storing and saving
// are inside.
static void BM_StoreHistoryReplyIntoFullHistory(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Projects/Alpha/01_00_00/";
    QDir().mkpath(folder);
    TKAVFiles files(dir.path());
    // The lambda holds folder by reference, so folder is declared before files and outlives it.
    // The source is set before the history file name is asked for.
    files.SetProjectFolderSource([&] { return folder; });
    const QString file = files.GetPanelHistoryFileName("P1");
    // Starting exactly at the limit means that the first stored record already exceeds it.
    const QByteArray full = FullHistory(TPropHistory::kMaxHistoryRecords);
    std::vector<THistoryRecord> reply;
    for (int k = 1; k <= 255; ++k) {
        const unsigned char bytes[kHistoryRecordSize] = {
            3,
            14,
            23,
            9,
            26,
            static_cast<unsigned char>((k % 2 ? 0x80 : 0) | (k % 30 + 1)),
            static_cast<unsigned char>(k),
            0x13};
        reply.push_back(DecodeHistoryRecord(QByteArrayView(bytes, kHistoryRecordSize), THistoryCodeColumn::KRO));
    }
    QString error;
    for (auto _ : state) {
        state.PauseTiming();
        // SaveHistory changed the file in the previous iteration, so the full history is written
        // again, untimed, to give each iteration the same start.
        if (!SafeWriteFile(file, full, error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        state.ResumeTiming();
        TPropHistory history(files);
        history.SetPanelName("P1");
        int k = 0;
        for (const THistoryRecord &r : reply)
            history.StoreHistoryRecord(++k, r);
        if (!history.SaveHistory()) {
            state.SkipWithError(history.LastError().toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(BM_StoreHistoryReplyIntoFullHistory)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
