// The diagnostics' two heavy paths.
// - BM_StatusReplyInto2001ItemDLS: one status reply that changes the loop status, decoded into a
//   ".DLS" that already holds 2,001 items (the oldest dropped, the new one inserted first) and the
//   document saved, with the "Uploaded" copy. Target: median under 20 ms.
// - BM_TransformPanelDocument: a panel document of 4 loops x 250 devices with 10 events each read
//   through a transform nesting loops, devices and events below the panel's row: the transform and
//   the document parsed, every row built. Target: median under 1 s and under 150 MB (peak_rss_MB is
//   the process's peak resident size, an upper bound of what the read took).
#include "DiagnosticsBenchData.h"
#include "diagnostics/uDiagnostics_SystemStatus.h"
#include "file_formats/XmlTransform.h"
#include "foundation/KAVFiles.h"
#include "foundation/SafeWrite.h"
#include "foundation/XMLTemplates.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using benchdata::FullLoopStatus;

// Linux gives ru_maxrss in KiB, so 153,600 comes out as 150. The value is a high-water mark for
// the whole process: it never falls when memory is released.
double PeakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace

static void BM_StatusReplyInto2001ItemDLS(benchmark::State &state)
{
    QTemporaryDir dir;
    TKAVFiles files(dir.path());
    QString error;
    if (!WriteReferenceTables(files, DateTimeToDosDateTime(QDateTime::currentDateTime()), error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const QString dls = dir.filePath("P1.DLS");
    if (!SafeWriteFile(dls, FullLoopStatus(2001), error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    TDiagnosticsEnvironment env;
    // The same folder that the reference tables were written into above, through the files object.
    env.DataFolder = dir.path();
    env.DatabaseVersion = [] { return 22; };
    TPanelStatus &status = TPanelStatus::Create(nullptr, env);
    status.SetFileName(dls);
    // One buffer serves all iterations; apart from the byte at index 32 it stays zero.
    QByteArray reply(65, '\0');
    quint8 b1 = 0;
    for (auto _ : state) {
        // The counter starts at 1 and wraps from 255 to 0 on the 256th reply. Neighbouring replies
        // therefore still differ, which is all that a change needs, however many iterations run.
        reply[32] = char(++b1); // every reply a change
        // The count has to stay at 2,001 after each reply: 2,002 would mean that the oldest item
        // was kept. Both checks are inside the timed part.
        if (!status.FromStream(reply) || status.XMLLoopStatus()->Count() != 2001) {
            state.SkipWithError("the reply did not add an item in place of the oldest");
            break;
        }
    }
    // Frees the process-wide instance while the temporary folder its file name points into still
    // exists, so the next repetition creates its own.
    TPanelStatus::FreeInstance();
}
// Wall-clock time is what counts here, because each pass saves documents and CPU time would leave
// out waiting for the disk.
BENCHMARK(BM_StatusReplyInto2001ItemDLS)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

namespace {

// The panel document: <Panel><Loops><Loop><Devices><Device><Events><Event/>...
QByteArray PanelDocument(int aLoops, int aDevices, int aEvents)
{
    // The element and attribute names have to match the "from" paths of the transform below. With
    // 4, 250 and 10 as arguments the text holds 1,000 devices and 10,000 events.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Panel Name=\"P1\" Model=\"WXLC\"><Loops>";
    for (int l = 1; l <= aLoops; ++l) {
        xml += "<Loop Number=\"" + QByteArray::number(l) + "\"><Devices>";
        for (int d = 1; d <= aDevices; ++d) {
            // The zone is a child element, not an attribute, so the transform has to reach one
            // level down for it. Its number is the remainder by 32: device 31 gets 31, device 32
            // gets 0 and device 250 gets 26.
            xml += "<Device Address=\"" + QByteArray::number(d)
                   + "\" Model=\"VQ11\" Serial=\"0512345678\" "
                     "Message1=\"Room "
                   + QByteArray::number(d) + "\" Message2=\"Floor " + QByteArray::number(l) + "\"><Zone Number=\""
                   + QByteArray::number(d % 32) + "\"/><Events>";
            for (int e = 0; e < aEvents; ++e)
                xml += "<Event Code=\"" + QByteArray::number(110 + e) + "\" Date=\"45000.5\" Text=\"Event text "
                       + QByteArray::number(e) + "\"/>";
            xml += "</Events></Device>";
        }
        xml += "</Devices></Loop>";
    }
    return xml + "</Loops></Panel>";
}

// Each "from" path is relative to the element selected by the enclosing SelectEach, and each
// "dest" names a field declared in the skeleton at the same depth. A renamed field must be changed
// in both places, and for the nested ones also in the NestedDataSet calls of the benchmark. The
// raw string keeps backslashes and quotes as written. The declared widths hold the generated
// texts: the serial number fills its 10 characters exactly.
const char kPanelTransform[] = R"(<XmlTransformation Version="1.0">
<Transform Direction="ToCds" DataEncoding="ISO-8859-1">
<SelectEach dest="DATAPACKET\ROWDATA\ROW" from="\Panel">
<Select dest="@Name" from="@Name"/><Select dest="@Model" from="@Model"/>
<SelectEach dest="Loops\ROWLoops" from="\Loops\Loop">
<Select dest="@Number" from="@Number"/>
<SelectEach dest="Devices\ROWDevices" from="\Devices\Device">
<Select dest="@Address" from="@Address"/><Select dest="@Model" from="@Model"/><Select dest="@Serial" from="@Serial"/>
<Select dest="@Message1" from="@Message1"/><Select dest="@Message2" from="@Message2"/><Select dest="@Zone" from="\Zone@Number"/>
<SelectEach dest="Events\ROWEvents" from="\Events\Event">
<Select dest="@Code" from="@Code"/><Select dest="@Date" from="@Date"/><Select dest="@Text" from="@Text"/>
</SelectEach></SelectEach></SelectEach></SelectEach></Transform>
<XmlSchema RootName="Panel"/><CdsSkeleton/><XslTransform/>
<Skeleton><![CDATA[<?xml version="1.0" standalone="yes"?><DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="Name" fieldtype="string" WIDTH="40"/><FIELD attrname="Model" fieldtype="string" WIDTH="10"/>
<FIELD attrname="Loops" fieldtype="nested"><FIELDS><FIELD attrname="Number" fieldtype="i4"/>
<FIELD attrname="Devices" fieldtype="nested"><FIELDS><FIELD attrname="Address" fieldtype="i4"/>
<FIELD attrname="Model" fieldtype="string" WIDTH="20"/><FIELD attrname="Serial" fieldtype="string" WIDTH="10"/>
<FIELD attrname="Message1" fieldtype="string" WIDTH="20"/><FIELD attrname="Message2" fieldtype="string" WIDTH="20"/>
<FIELD attrname="Zone" fieldtype="i2"/>
<FIELD attrname="Events" fieldtype="nested"><FIELDS><FIELD attrname="Code" fieldtype="i4"/>
<FIELD attrname="Date" fieldtype="string" WIDTH="20"/><FIELD attrname="Text" fieldtype="string" WIDTH="40"/></FIELDS><PARAMS/></FIELD>
</FIELDS><PARAMS/></FIELD></FIELDS><PARAMS/></FIELD></FIELDS><PARAMS/></METADATA><ROWDATA/></DATAPACKET>]]></Skeleton>
</XmlTransformation>)";

} // namespace

static void BM_TransformPanelDocument(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString data = dir.filePath("P1.XML");
    const QString xtr = dir.filePath("Panel.xtr");
    QString error;
    if (!SafeWriteFile(data, PanelDocument(4, 250, 10), error) || !SafeWriteFile(xtr, kPanelTransform, error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // Taken after the document has been built and written, so the peak of that work is already in
    // the baseline. The growth shows only what the reads add above every earlier peak of the
    // process, and can be zero.
    const double rssBefore = PeakRssMB();
    qint64 events = 0;
    for (auto _ : state) {
        // The data set is released at the end of each pass, so two of them are not held at once
        // and the release is part of the measured time.
        const std::unique_ptr<TClientDataSet> panel = LoadDataSetThroughTransform(data, xtr);
        // Walk every event row, as a report does.
        events = 0;
        TClientDataSet *loops = panel->NestedDataSet("Loops");
        for (loops->First(); !loops->Eof(); loops->Next()) {
            // Asked for again on each loop row, since the nested rows belong to the row the outer
            // set stands on.
            TClientDataSet *devices = loops->NestedDataSet("Devices");
            // Adds the row count of each device's events, 10 per device and so 2,500 per loop,
            // without stepping through them.
            for (devices->First(); !devices->Eof(); devices->Next())
                events += devices->NestedDataSet("Events")->RecordCount();
        }
        benchmark::DoNotOptimize(events);
    }
    // Holds the total of the last pass, as the sum restarts at zero in each one. The three factors
    // repeat the arguments given to PanelDocument and have to change with them.
    if (events != 4 * 250 * 10)
        state.SkipWithError("not every event was read");
    state.counters["peak_rss_MB"] = PeakRssMB();
    state.counters["rss_growth_MB"] = PeakRssMB() - rssBefore;
}
BENCHMARK(BM_TransformPanelDocument)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
