// The loop devices of a 4-loop addressable panel of 1,000 devices (250 a loop: detectors and
// modules alternating), on a real file with the built-in catalogue of the KAV_NRV edition.
//  - OpenAndInitialise: a WXLB panel object made, opened from the file with its 1,000 devices and
//    initialised (every group made and bound, the document completed and saved). Target: median
//    under 400 ms.
//  - LoadDevices: the panel file read and its 1,000 devices built and bound to their elements (the
//    device part of opening).
//  - IsSerialNumberUsed for one device against the other 999. Target: median under 5 ms.
//  - CalcCorrelationInputCount: every correlation recounted from the devices, 16 zones and 141
//    system events. Target: median under 30 ms.
#include "devices/DefaultDevicesComponent.h"
#include "devices/PropDevice.h"
#include "file_formats/IKAVPanel.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesKAV.h"
#include "panels/KAVDeviceList.h"
#include "panels/KAVPanelModels.h"
#include "panels/KAVRelations.h"
#include "panels/PanelReports.h"
#include "property_model/StatusComponent.h"

#include "support/KAVDeviceHost.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int KLoops = 4;
constexpr int KPerLoop = 250;

// A program folder with the reference files, and a panel file holding 1,000 devices.
struct TDevicePanelFolder
{
    QTemporaryDir Dir;
    TKAVFiles Files{Dir.path()};
    TDefaultDevices Builder{Files};
    QString File = Dir.filePath(QStringLiteral("Lobby.XML"));
    QString Error;

    TDevicePanelFolder()
    {
        if (!WriteReferenceTables(Files, DateTimeToDosDateTime(QDateTime::currentDateTime()), Error))
            return;
        Builder.SetChannel(KAV_NRV);
        Builder.Initialize(false);
        const QString text =
            BuildNewKAVPanelXML(QStringLiteral("Lobby"), QStringLiteral("WXLB"), QDateTime::currentDateTime(),
                                {"8695", "7581", "5986"}, [](const QString &p) { return p; });
        QFile out(File);
        if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0) {
            Error = QStringLiteral("cannot write the panel file");
            return;
        }
        out.close();
        qelttest::TKAVDeviceHost host(&Builder);
        host.Root = LoadKAVPanel(File);
        host.Loops = KLoops;
        host.Root->SetByName("NumberOfLoop", QString::number(KLoops));
        TKAVDeviceList list(host);
        for (int loop = 1; loop <= KLoops; ++loop)
            for (int addr = 1; addr <= KPerLoop; ++addr) {
                TPropDevice *d = list.AddDevice(loop, addr, addr % 2 ? KOVA_VQ11 : KOVA_VM29, true, 1);
                if (!d) {
                    Error = list.LastError();
                    return;
                }
                d->SetSerial_Number(QStringLiteral("%1%2").arg(loop).arg(addr, 9, 10, QLatin1Char('0')));
                d->SetCorrelation_IN1(QStringLiteral("%1").arg(addr % 199 + 1, 0, 16));
            }
        if (!host.Root->OwnerDocument().Save(Error))
            return;
    }
};

// The folder, a host over its panel and the devices loaded, for the benchmarks that need them.
struct TLoadedPanel
{
    TDevicePanelFolder Folder;
    qelttest::TKAVDeviceHost Host{&Folder.Builder};
    TKAVDeviceList List{Host};

    TLoadedPanel()
    {
        if (!Folder.Error.isEmpty())
            return;
        Host.Root = LoadKAVPanel(Folder.File);
        Host.Loops = KLoops;
        List.LoadDevices();
    }
};

// No report window in a benchmark.
class TNoReports final : public TReportHost
{
public:
    bool ShowReport(const TReportRequest &) override { return false; }
};

void BM_OpenAndInitialise(benchmark::State &state)
{
    TDevicePanelFolder folder;
    if (!folder.Error.isEmpty()) {
        state.SkipWithError(folder.Error.toStdString().c_str());
        return;
    }
    TStatus status;
    TNoReports reports;
    const TPanelDeps deps{folder.Files, UserPrompt(), status, reports, {}, {}, &folder.Builder, KAV_NRV};
    int devices = 0;
    for (auto _ : state) {
        const std::unique_ptr<TKAVPanel> panel = MakeKAVPanel(WXLB, deps);
        panel->OpenPanel(folder.File);
        panel->Initialize();
        devices = 0;
        for (int loop = 1; loop <= KLoops; ++loop)
            devices += panel->GetNumDevices(loop);
    }
    if (devices != KLoops * KPerLoop)
        state.SkipWithError("devices missing");
}
BENCHMARK(BM_OpenAndInitialise)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadDevices(benchmark::State &state)
{
    TDevicePanelFolder folder;
    if (!folder.Error.isEmpty()) {
        state.SkipWithError(folder.Error.toStdString().c_str());
        return;
    }
    qelttest::TKAVDeviceHost host(&folder.Builder);
    host.Loops = KLoops;
    TKAVDeviceList list(host);
    for (auto _ : state) {
        host.Root = LoadKAVPanel(folder.File);
        list.LoadDevices();
        benchmark::DoNotOptimize(list.GetNumDevices(KLoops));
    }
    if (list.GetNumDevices(KLoops) != KPerLoop)
        state.SkipWithError("devices missing");
}
BENCHMARK(BM_LoadDevices)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_IsSerialNumberUsed(benchmark::State &state)
{
    TLoadedPanel panel;
    TPropDevice *device = panel.List.GetDeviceByAddr(2, 100);
    if (!panel.Folder.Error.isEmpty() || !device) {
        state.SkipWithError("no panel");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(panel.List.IsSerialNumberUsed(*device, QStringLiteral("9000000000")));
}
BENCHMARK(BM_IsSerialNumberUsed)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CalcCorrelationInputCount(benchmark::State &state)
{
    TLoadedPanel panel;
    if (!panel.Folder.Error.isEmpty()) {
        state.SkipWithError(panel.Folder.Error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        CalcCorrelationInputCount(panel.List, panel.Host);
        benchmark::DoNotOptimize(panel.Host.Correlations[1]->InputCount);
    }
}
BENCHMARK(BM_CalcCorrelationInputCount)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
