// Loop devices on a new panel: 1,000 device elements (4 loops of 250, detectors and modules in turn)
// added through the storage, then every published property of each device read through it (each read
// refreshes from the device's element). Target: median under 300 ms.
#include "devices/DeviceComponent.h"
#include "devices/KAVDocumentDeviceStorage.h"
#include "devices/EventNotification.h"
#include "foundation/XMLTemplatesKAV.h"

#include <QDateTime>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace IKAVPanel;

namespace {

// Every type is an input: the module's type change asks this for both sides.
struct TAllInputs : TDeviceIOCatalog
{
    bool IsDeviceAnInput(qint32, qint32) const override { return true; }
    bool IsDeviceAnOutput(qint32, qint32) const override { return false; }
};

QByteArray NewPanelText()
{
    return BuildNewKAVPanelXML("Lobby", "QYXF", QDateTime(QDate(2026, 1, 5), QTime(9, 0)),
                               {"8695", "7581", "5986"},
                               [](const QString &p) { return QStringLiteral("ENC(") + p + ")"; })
        .toLatin1();
}

// A device as the catalogue's defaults and the panel's add leave it.
std::unique_ptr<TPropDevice> NewDevice(const TDeviceIOCatalog &catalogue, int loop, int address)
{
    std::unique_ptr<TPropDevice> device;
    if (address % 2) {
        auto detector = std::make_unique<TPropDetector>();
        detector->SetModel(KOVA_VQ11);
        detector->SetModelID(1);
        detector->SetDevice_Type(dtSmoke);
        detector->SetSensitivity(sgNormal);
        device = std::move(detector);
    } else {
        auto module = std::make_unique<TPropModule>(catalogue);
        module->SetModel(KOVA_VM29);
        module->SetModelID(29);
        module->SetPanelModelID(29);
        module->SetDevice_Type(dtMonitor);
        device = std::move(module);
    }
    device->LoopNum = loop;
    device->SetDevice_Address(address);
    device->SetStart_Address(address);
    device->SetNumberAddresses(1);
    device->SetIsInput(true);
    device->SetMessage_Line_1(QStringLiteral("Loop %1 Device %2").arg(loop).arg(address, 3, 10, QLatin1Char('0')));
    return device;
}

} // namespace

static void BM_AddThousandDevicesAndReadEveryPublishedProperty(benchmark::State &state)
{
    const QByteArray text = NewPanelText();
    const TAllInputs catalogue;
    const TKAVDefaultRouting routing = KAVEventNotificationRouting();
    for (auto _ : state) {
        const IXMLKAVPanel root = TXMLDocument::LoadFromXML(text)->GetDocBinding<TXMLKAVPanelType>();
        std::vector<std::unique_ptr<TPropDevice>> devices;
        devices.reserve(1000);
        TKAVDocumentDeviceStorage storage(root, routing, [](int, int) -> TPropDevice * { return nullptr; });
        QString error;
        for (int loop = 1; loop <= 4 && error.isEmpty(); ++loop) {
            for (int address = 1; address <= 250; ++address) {
                devices.push_back(NewDevice(catalogue, loop, address));
                if (!storage.AddDeviceToStorage(loop, address, *devices.back(), error))
                    break;
            }
        }
        if (!error.isEmpty()) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        qsizetype chars = 0;
        for (const auto &device : devices)
            for (const QString &name : device->AllPropNames())
                chars += device->GetPropValue(name).size();
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_AddThousandDevicesAndReadEveryPublishedProperty)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
