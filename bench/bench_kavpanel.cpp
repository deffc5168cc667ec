// A new addressable-panel document end to end: build the built-in text (with its 21 enciphered codes
// and keys), write it, load it, bind every root attribute and every system event with its rows, save.
// Target: median under 30 ms.
#include "file_formats/IKAVPanel.h"
#include "foundation/Crypto.h"
#include "foundation/SafeWrite.h"
#include "foundation/XMLTemplatesKAV.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace IKAVPanel;

static void BM_NewKAVPanelBuildLoadBindSave(benchmark::State &state)
{
    QTemporaryDir dir;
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
        qsizetype chars = 0;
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
BENCHMARK(BM_NewKAVPanelBuildLoadBindSave)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
