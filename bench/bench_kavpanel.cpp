// A new addressable-panel document end to end: build the built-in text (with its 21 enciphered codes
// and keys), write it, load it, bind every root attribute and every system event with its rows, save.
// Target: median under 30 ms.
#include "file_formats/IKAVPanel.h"
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/SafeWrite.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/KAVPanelModels.h"
#include "panels/PanelReports.h"
#include "property_model/StatusComponent.h"

#include <QDir>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace IKAVPanel;

// Each pass repeats the whole path on the same file name, replacing the file of the pass before.
// Failures inside the loop use break and not return, so that FreeCrypto still runs.
static void BM_NewKAVPanelBuildLoadBindSave(benchmark::State &state)
{
    QTemporaryDir dir;
    // Must come before the text is built, since building it enciphers codes and keys.
    InitCrypto(dir.path());
    const QString file = dir.filePath("Lobby.XML");
    QString error;
    for (auto _ : state) {
        const QString text = GetNewKAVPanelXML("Lobby", "QYXF");
        if (!SafeWriteFile(file, text.toLatin1(), error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        const IXMLKAVPanel root = LoadKAVPanel(file);
        // The lengths of all values read are added up, giving the reads a result that is handed to
        // DoNotOptimize after the loops.
        qsizetype chars = 0;
        // The bound comes from the Members table itself, so an attribute added there is read here
        // without a change to this loop.
        for (int i = 0; i < int(std::size(TXMLKAVPanelType::Members)); ++i)
            chars += root->Get(i).size();
        const IXMLSystemEvents events = root->Get_SystemEvents();
        for (int k = 0; k < events->Count(); ++k) {
            const IXMLSystemEvent e = events->SystemEvent(k);
            for (int i = 0; i < int(std::size(TXMLSystemEventType::Members)); ++i)
                chars += e->Get(i).size();
            const IXMLEvents rows = e->Get_Events();
            for (int r = 0; r < rows->Count(); ++r) {
                const IXMLEvent row = rows->Event(r);
                for (int i = 0; i < int(std::size(TXMLEventType::Members)); ++i)
                    chars += row->Get(i).size();
            }
        }
        benchmark::DoNotOptimize(chars);
        if (!root->OwnerDocument().Save(error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
    FreeCrypto();
}
BENCHMARK(BM_NewKAVPanelBuildLoadBindSave)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The panel object: a new QYXF document opened and initialised (every group made and bound, zones and
// correlations completed in both documents, both saved). Target: median under 50 ms.
namespace {

// Members are initialised in the order they are declared: Files and Folder need the path of Dir,
// and Deps needs Files and Status, so keep that order. The object must also stay in place, because
// the folder source set in Prepare captures its address.
struct TBenchKAVFolder
{
    QTemporaryDir Dir;
    TKAVFiles Files{Dir.path()};
    QString Folder = Dir.path() + QStringLiteral("/Projects/Bench/01_00_00/");
    TStatus Status;
    TPanelDeps Deps{Files, UserPrompt(), Status, ReportHost()};
    // Both texts are built once and kept, so Write can restore the new documents without
    // enciphering again.
    QByteArray Panel, Extension;

    // The order matters: crypto is ready before the panel text is built, and the folder source is
    // set and the folder created before Write asks for file names and writes to them.
    bool Prepare(QString &aError)
    {
        InitCrypto(Dir.path());
        Files.SetProjectFolderSource([this] { return Folder; });
        Panel = GetNewKAVPanelXML("P1", "QYXF").toLatin1();
        Extension = GetNewKAVPanelExtensionXML().toLatin1();
        return QDir().mkpath(Folder) && Write(aError);
    }
    // Puts both documents back to their new state. If the first write fails, the second is not
    // tried and aError tells of the first.
    bool Write(QString &aError)
    {
        return SafeWriteFile(Files.GetPanelFileName("P1"), Panel, aError)
               && SafeWriteFile(Files.GetPanelExtensionFileName("P1"), Extension, aError);
    }
};

} // namespace

static void BM_KAVPanelOpenAndInitializeNewQYXF(benchmark::State &state)
{
    TBenchKAVFolder folder;
    QString error;
    if (!folder.Prepare(error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        // Initialize completes and saves both documents, so without this rewrite the second pass
        // would open finished files and measure less work. The clock is stopped meanwhile, and
        // started again before the result is checked, so the loop is not left with timing paused.
        state.PauseTiming();
        const bool written = folder.Write(error);
        state.ResumeTiming();
        if (!written) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        // The panel lives for one pass, so its construction and its destruction are both part of
        // the measured time.
        const std::unique_ptr<TKAVPanel> panel = std::make_unique<TPanelQYXF>(folder.Deps);
        if (!panel->OpenPanel(folder.Files.GetPanelFileName("P1"))) {
            state.SkipWithError(panel->GetLastError().toStdString().c_str());
            break;
        }
        panel->Initialize();
        benchmark::DoNotOptimize(panel->NumZones());
    }
    FreeCrypto();
}
BENCHMARK(BM_KAVPanelOpenAndInitializeNewQYXF)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One PANEL setting written and read back through its group (the document written and re-read).
// Target: under 10 µs.
static void BM_KAVPanelPropertyWriteAndRead(benchmark::State &state)
{
    TBenchKAVFolder folder;
    QString error;
    if (!folder.Prepare(error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    // Opened and initialised once, outside the loop, so only the setting's write and read are
    // timed.
    TPanelQYXF panel(folder.Deps);
    if (!panel.OpenPanel(folder.Files.GetPanelFileName("P1"))) {
        state.SkipWithError(panel.GetLastError().toStdString().c_str());
        return;
    }
    panel.Initialize();
    // Fetched after Initialize, which makes and binds the groups; the reference is used only while
    // the panel exists.
    TPropKAVPanel &group = *panel.GetPropPanel();
    const QString times[] = {QStringLiteral("06:15"), QStringLiteral("07:30")};
    int i = 0;
    for (auto _ : state) {
        // The lowest bit of the counter picks the text: passes 0, 1, 2 write 06:15, 07:30, 06:15.
        // Each write therefore differs from the one before and is a real change of value.
        group.SetPropValue(u"Day_Start", times[i++ & 1]);
        benchmark::DoNotOptimize(group.GetPropValue(u"Day_Start"));
    }
    FreeCrypto();
}
BENCHMARK(BM_KAVPanelPropertyWriteAndRead)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
