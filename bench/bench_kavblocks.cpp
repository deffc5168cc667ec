// The settings blocks of a new QYXF panel at database version 22 with four loops, copies on disk:
// (1) the panel, dialer and off-premises blocks and the eight receiver blocks encoded and decoded
// back, each with its copy: target median under 3 ms; (2) the hidden test routine's encodes (the
// blocks, the 331 internal points, the user keys) on the panel without loop devices; (3) the same
// routine on a panel file of 1,000 loop devices (4 loops of 250, detectors and modules in turn),
// each device written to its configuration record through the routine's callback as the program
// does (the record conversion with its copy, then the device's byte pool): target median under
// 250 ms; (4) the same, and every record the routine wrote read back into its device through the
// reply reader.
#include "devices/BlockCopy.h"
#include "devices/DefaultDevicesComponent.h"
#include "devices/DevicePanel.h"
#include "devices/DeviceRecordCatalog.h"
#include "devices/DeviceRecordConversions.h"
#include "devices/PropDevice.h"
#include "file_formats/IKAVPanel.h"
#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/SafeWrite.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/KAVBlockPanelAdapter.h"
#include "panels/KAVBlockSaveAll.h"
#include "panels/KAVDeviceList.h"
#include "panels/KAVDialerBlock.h"
#include "panels/KAVPanelBlock.h"
#include "panels/KAVPanelModels.h"
#include "panels/PanelReports.h"
#include "property_model/StatusComponent.h"

#include "support/KAVDeviceHost.h"

#include <QBuffer>
#include <QDateTime>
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
    // The catalogue and record tables the program loads at start-up, for the device records (made
    // with the devices; they outlive the panel).
    std::unique_ptr<TDefaultDevices> Catalogue;
    std::unique_ptr<TDeviceRecordCatalog> Records;
    std::unique_ptr<TKAVPanel> Panel;

    // The new panel; with aDevices, 250 devices on each of its four loops are added to its file
    // first (through the device list, against the edition's built-in catalogue).
    bool Prepare(QString &aError, bool aDevices = false)
    {
        InitCrypto(Dir.path());
        Files.SetProjectFolderSource([this] { return Folder; });
        if (!QDir().mkpath(Folder)
            || !SafeWriteFile(Files.GetPanelFileName("P1"), GetNewKAVPanelXML("P1", "QYXF").toLatin1(), aError))
            return false;
        if (aDevices && !AddDevices(aError))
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

    ~TBenchBlocks() { Panel.reset(); }

private:
    bool AddDevices(QString &aError)
    {
        if (!WriteReferenceTables(Files, DateTimeToDosDateTime(QDateTime::currentDateTime()), aError))
            return false;
        Catalogue = std::make_unique<TDefaultDevices>(Files);
        Catalogue->SetChannel(KAV_NRV);
        Catalogue->Initialize(false);
        Records = std::make_unique<TDeviceRecordCatalog>(Catalogue->Catalog(), Files);
        Deps.Catalogue = Catalogue.get();
        Deps.Channel = KAV_NRV;

        qelttest::TKAVDeviceHost host(Catalogue.get());
        host.Root = LoadKAVPanel(Files.GetPanelFileName("P1"));
        host.Loops = 4;
        host.Root->SetByName("NumberOfLoop", QStringLiteral("4"));
        TKAVDeviceList list(host);
        for (int loop = 1; loop <= 4; ++loop)
            for (int address = 1; address <= 250; ++address) {
                TPropDevice *d = list.AddDevice(loop, address, address % 2 ? KOVA_VQ11 : KOVA_VM29, true, 1);
                if (!d) {
                    aError = list.LastError();
                    return false;
                }
                d->SetSerial_Number(QStringLiteral("%1%2").arg(loop).arg(address, 9, 10, QLatin1Char('0')));
                d->SetCorrelation_IN1(QStringLiteral("%1").arg(address % 199 + 1, 0, 16));
                d->SetMessage_Line_1(
                    QStringLiteral("Loop %1 Device %2").arg(loop).arg(address, 3, 10, QLatin1Char('0')));
            }
        return host.Root->OwnerDocument().Save(aError);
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

namespace {

// The routine on the panel with 1,000 devices, each written through the callback as the program
// writes a configured device; with aReadBack every record is then read back into its device.
void RunTestRoutineWithDevices(benchmark::State &state, bool aReadBack)
{
    TBenchBlocks b;
    QString error;
    if (!b.Prepare(error, true)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    int devices = 0;
    for (int loop = 1; loop <= b.Panel->NumOfLoop(); ++loop)
        devices += b.Panel->GetNumDevices(loop);
    if (devices != 1000) {
        state.SkipWithError("devices missing");
        return;
    }
    TDeviceRecordContext records(*b.Panel, *b.Records, b.Copies);
    std::vector<std::pair<TPropDevice *, QByteArray>> written;
    written.reserve(1000);
    const TWriteDeviceRecord writeDevice = [&](TPropDevice &aDevice, QByteArray &aStream) {
        aDevice.SaveExpectedToStream(aStream, records); // the record replaces the stream
        aDevice.WriteBytePoolToStream(aStream);
        if (aReadBack)
            written.emplace_back(&aDevice, aStream);
    };
    try {
        for (auto _ : state) {
            state.PauseTiming();
            b.Panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));
            written.clear();
            state.ResumeTiming();
            SaveAllDataToTestTranformProcedures(*b.Panel, b.Copies, writeDevice);
            for (auto &[device, record] : written)
                LoadExpectedFromReply(*device, record, records);
        }
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
    }
    FreeCrypto();
}

} // namespace

static void BM_KAVTestRoutineWith1000Devices(benchmark::State &state)
{
    RunTestRoutineWithDevices(state, false);
}
BENCHMARK(BM_KAVTestRoutineWith1000Devices)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

static void BM_KAVTestRoutineWith1000DevicesReadBack(benchmark::State &state)
{
    RunTestRoutineWithDevices(state, true);
}
BENCHMARK(BM_KAVTestRoutineWith1000DevicesReadBack)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
