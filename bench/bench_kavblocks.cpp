// The settings blocks of a new QYXF panel at database version 22 with four loops, copies on disk:
// (1) the panel, dialer and off-premises blocks and the eight receiver blocks encoded and decoded
// back, each with its copy: target median under 3 ms; (2) the hidden test routine's encodes (the
// blocks, the 331 internal points, the user keys; the panel has no loop devices here, their records
// are measured in bench_records): target median under 250 ms with the device records.
#include "devices/BlockCopy.h"
#include "file_formats/StatusComponent.h"
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/SafeWrite.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/KAVBlockPanelAdapter.h"
#include "panels/KAVBlockSaveAll.h"
#include "panels/KAVDialerBlock.h"
#include "panels/KAVPanelBlock.h"
#include "panels/KAVPanelModels.h"
#include "panels/PanelReports.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct TBenchBlocks
{
    QTemporaryDir Dir;
    TKAVFiles Files{Dir.path()};
    QString Folder = Dir.path() + QStringLiteral("/Projects/Bench/01_00_00/");
    TStatus Status;
    TPanelDeps Deps{Files, UserPrompt(), Status, ReportHost()};
    TBlockCopies Copies{Dir.path() + QStringLiteral("/Data")};
    std::unique_ptr<TKAVPanel> Panel;

    bool Prepare(QString &aError)
    {
        InitCrypto(Dir.path());
        Files.SetProjectFolderSource([this] { return Folder; });
        if (!QDir().mkpath(Folder)
            || !SafeWriteFile(Files.GetPanelFileName("P1"), GetNewKAVPanelXML("P1", "QYXF").toLatin1(), aError))
            return false;
        Panel = std::make_unique<TPanelQYXF>(Deps);
        if (!Panel->OpenPanel(Files.GetPanelFileName("P1"))) {
            aError = Panel->GetLastError();
            return false;
        }
        Panel->Initialize();
        Panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));
        Panel->GetPropPanel()->SetNumber_of_Loops(nl4);
        return true;
    }
};

} // namespace

static void BM_KAVSettingsBlocksEncodeDecode(benchmark::State &state)
{
    TBenchBlocks b;
    QString error;
    if (!b.Prepare(error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    try {
        for (auto _ : state) {
            TKAVPanelBlockAccess access(*b.Panel);
            TKAVBlockContext c(access, b.Copies);
            QBuffer out;
            out.open(QIODevice::ReadWrite);
            SavePanelBlockToStream(c, out);
            SaveDACTConfigToStream(c, out);
            SaveOPConfigToStream(c, out);
            for (int n = 1; n <= kNumIPAccounts; ++n)
                SaveOHorQuorvelConfigToStream(c, out, n);
            const QByteArray bytes = out.data();
            DecodePanelBlock(c, bytes.first(kPanelBlockSize));
            DecodeDialerBlock(c, bytes.sliced(kPanelBlockSize, kDialerBlockSize));
            DecodeOffPremisesBlock(c, bytes.sliced(kPanelBlockSize + kDialerBlockSize, kOffPremisesBlockSize));
            qsizetype at = kPanelBlockSize + kDialerBlockSize + kOffPremisesBlockSize;
            for (int n = 1; n <= kNumIPAccounts; ++n, at += kReceiverBlockSizeV21)
                DecodeReceiverBlock(c, n, true, bytes.sliced(at, kReceiverBlockSizeV21));
            benchmark::DoNotOptimize(bytes.size());
        }
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
    FreeCrypto();
}
BENCHMARK(BM_KAVSettingsBlocksEncodeDecode)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

static void BM_KAVTestRoutineEncodes(benchmark::State &state)
{
    TBenchBlocks b;
    QString error;
    if (!b.Prepare(error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    try {
        for (auto _ : state) {
            state.PauseTiming();
            b.Panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));
            state.ResumeTiming();
            SaveAllDataToTestTranformProcedures(*b.Panel, b.Copies, [](TPropDevice &, QByteArray &) {});
        }
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
    FreeCrypto();
}
BENCHMARK(BM_KAVTestRoutineEncodes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
