// Short-address allocation and the copy of mapping information over 1,000 loop devices (4 loops of
// 125 detectors and 125 modules) bound to a panel document, as the write to a panel runs them.
// Targets: AllocateShortAddresses, every device needing an address, median under 20 ms;
// CopyMappingInfoToPanel from an actual map of the same devices, median under 50 ms.
#include "devices/DeviceComponent.h"
#include "devices/KAVDocumentDeviceStorage.h"
#include "devices/MappingFunctions.h"
#include "devices/EventNotification.h"
#include "foundation/QELTGlobal.h"
#include "foundation/XMLTemplatesKAV.h"

#include "support/LoopDevicePanel.h"

#include <QDateTime>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace IKAVPanel;
using qelttest::TLoopDevicePanel;

namespace {

constexpr int kLoops = 4;
constexpr int kDevicesPerLoop = 250; // odd addresses detectors, even ones modules

// A panel document with 1,000 devices, each bound to its element.
struct TBoundPanel
{
    IXMLKAVPanel Root;
    TLoopDevicePanel Panel{kLoops};
    std::unique_ptr<TKAVDocumentDeviceStorage> Storage;
    std::vector<TPropDevice *> Devices;
    QString Error;

    TBoundPanel()
    {
        const QString text = BuildNewKAVPanelXML("Lobby", "QYXF", QDateTime(QDate(2026, 1, 5), QTime(9, 0)),
                                                 {"8695", "7581", "5986"}, [](const QString &p) {
                                                     return QStringLiteral("ENC(") + p + ")";
                                                 });
        Root = TXMLDocument::LoadFromXML(text.toLatin1())->GetDocBinding<TXMLKAVPanelType>();
        Storage = std::make_unique<TKAVDocumentDeviceStorage>(Root, KAVEventNotificationRouting(),
                                                              [this](int aLoop, int aAddress) {
                                                                  return Panel.GetDeviceByAddr(aLoop, aAddress);
                                                              });
        for (int loop = 1; loop <= kLoops && Error.isEmpty(); ++loop)
            for (int address = 1; address <= kDevicesPerLoop && Error.isEmpty(); ++address)
                Add(loop, address);
    }

    void Add(int aLoop, int aAddress)
    {
        TPropDevice *device = nullptr;
        if (aAddress % 2) {
            TPropDetector &d = Panel.AddDetector(aLoop, aAddress);
            d.SetModel(KOVA_VQ11);
            d.SetModelID(1);
            d.SetDevice_Type(dtSmoke);
            device = &d;
        } else {
            TPropModule &m = Panel.AddModule(aLoop, aAddress);
            m.SetModel(KOVA_VM29);
            m.SetModelID(29);
            m.SetPanelModelID(29);
            m.SetDevice_Type(dtMonitor);
            device = &m;
        }
        device->SetStart_Address(aAddress);
        device->SetNumberAddresses(1);
        device->SetSerial_Number(QStringLiteral("%1%2")
                                     .arg(aAddress % 2 ? 16 : 20)
                                     .arg(aLoop * 1000 + aAddress, 8, 10, QLatin1Char('0')));
        if (Storage->AddDeviceToStorage(aLoop, aAddress, *device, Error))
            Devices.push_back(device);
    }
};

} // namespace

static void BM_AllocateShortAddresses(benchmark::State &state)
{
    TBoundPanel panel;
    if (!panel.Error.isEmpty()) {
        state.SkipWithError(panel.Error.toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Every device needs an address: half without one, half marked for a new one.
        for (size_t i = 0; i < panel.Devices.size(); ++i)
            panel.Devices[i]->SetShort_Address(i % 4 < 2 ? 0 : qint32(0x80000000u | quint32(i % 100 + 1)));
        state.ResumeTiming();
        const QList<TUnaddressedDevice> unaddressed = AllocateShortAddresses(&panel.Panel);
        if (!unaddressed.isEmpty()) {
            state.SkipWithError("a device was left without a short address");
            break;
        }
    }
}
BENCHMARK(BM_AllocateShortAddresses)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_CopyMappingInfoToPanel(benchmark::State &state)
{
    TBoundPanel installed, configured;
    if (!installed.Error.isEmpty() || !configured.Error.isEmpty()) {
        state.SkipWithError("the devices could not be added");
        return;
    }
    // The actual map: short addresses in device order, each device reporting the next one.
    for (int loop = 1; loop <= kLoops; ++loop)
        for (int i = 0; i < kDevicesPerLoop; ++i) {
            TPropDevice &d = *installed.Panel.GetDevice(loop, i);
            d.SetShort_Address(i % 2 ? 129 + i / 2 : 1 + i / 2);
            d.SetNext_Address(i + 1 < kDevicesPerLoop ? ((i + 1) % 2 ? 129 + (i + 1) / 2 : 1 + (i + 1) / 2) : 0);
            d.SetMapped(Yes);
            d.SetLevel(i % 7);
        }
    // KAV_NRV matches by serial number: the longer search.
    for (auto _ : state)
        CopyMappingInfoToPanel(&installed.Panel, &configured.Panel, KAV_NRV);
    if (configured.Devices.back()->GetMapped() != Yes)
        state.SkipWithError("no information was copied");
}
BENCHMARK(BM_CopyMappingInfoToPanel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
