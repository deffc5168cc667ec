// Binary device records.
// - BM_PackUnpack1000V16Records: 1,000 version-16 configuration records filled through the layout
//   table's setters and handed out, then read back and every field read. Target: median under 2 ms.
// - BM_SaveAndReload1000BoundDevices: 1,000 loop devices bound to a panel document (4 loops of 250,
//   detectors and modules in turn) each written to its record and read back from it through the reply
//   reader, with the "Downloaded" and "Uploaded" copies in a temporary folder. Target: median under
//   500 ms.
#include "devices/BlockCopy.h"
#include "devices/DeviceCatalog.h"
#include "devices/DeviceComponent.h"
#include "devices/DevicePanel.h"
#include "devices/DeviceRecordCatalog.h"
#include "devices/DeviceRecordConversions.h"
#include "devices/KAVDocumentDeviceStorage.h"
#include "devices/EventNotification.h"
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesKAV.h"
#include "property_model/PropertyKAVParts.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

using namespace IKAVPanel;

namespace {

// Stands in for a real panel and answers what the device record code asks of one: a fixed version,
// four loops and two user keys.
struct TBenchPanel : TDevicePanel
{
    TBenchPanel()
    {
        Key1.UserKeyNumber = 1;
        Key2.UserKeyNumber = 2;
        // Only the first key gets a function and a correlation device; the second keeps its
        // defaults apart from its number.
        Key1.SetUser_Key_Function(ufActivate);
        Key1.SetCorrelation_Devices(QStringLiteral("3"));
    }
    QString GetDatabase_Version() override { return QStringLiteral("16"); }
    TPropKAVLoop *GetPropLoop(int aLoop) override
    {
        // Loop numbers start at 1: loop 1 is Loops[0] and loop 4 is Loops[3], while 0 or 5 gives
        // null.
        return aLoop >= 1 && aLoop <= 4 ? &Loops[aLoop - 1] : nullptr;
    }
    int GetNumUserKey() override { return 2; }
    // Any index but 0 gives the second key, so callers must stay below GetNumUserKey().
    TPropUserKey *GetUserKey(int aIndex) override { return aIndex == 0 ? &Key1 : &Key2; }
    int GetNumCorrelation() override { return 199; }
    TUserKeyObjectLists &UserKeyObjectLists() override { return Lists; }
    TChannel Edition() override { return ZMB; }
    bool HLBSensors() override { return false; }
    std::array<TPropKAVLoop, 4> Loops;
    TPropUserKey Key1, Key2;
    TUserKeyObjectLists Lists;
};

// Fills a record from its index alone, so every run packs the same data. For i = 999 the card is 1
// + 3 = 4, the device address 1 + 249 = 250, the short address 103 and the next address 249.
void FillRecord(TConfiguredDevice &r, int i)
{
    r.SetRecordType(2);
    r.SetCardAddr(1 + i % 4);
    r.SetDeviceAddr(1 + i % 250);
    // Adding the index gives each of the 1,000 records its own serial number.
    r.SetSerialNum(0x87D61201u + quint32(i));
    r.SetShortAddr(i % 128);
    r.SetModelType(2);
    r.SetFamilyType(0x4C);
    r.SetHardType(85);
    r.SetPersonality(5);
    r.SetIptType(5);
    r.SetTrblType(29);
    r.SetAlarmVfy0(49);
    r.SetCommCorrs(2);
    r.SetLocalCorrs(0x80);
    r.SetAltSens0(0x73);
    r.SetAltSens1(0x05);
    r.SetMappingInfo(0xB8);
    r.SetNextAddress(i % 250);
    r.SetDeviceType(4);
    r.SetDeviceZoneID(5);
    r.SetDeviceLabel(QByteArrayView("Loop 1 Device 001                       "));
    // Runs over daActive to daActive3 inclusive, as the read side does. Nothing hands the block
    // back to the record, so its setters have to reach the record's own data for the reader to see
    // them.
    for (int k = daActive; k <= daActive3; ++k) {
        TReportingConfig block = r.ReportingConfigs(k);
        block.SetDeviceReportOptionBits(0xAC);
        block.SetDeviceCID(110 + k);
        r.SetReportingIPAccounts(k, 0xC0);
    }
    r.SetUserKeyAssociation(0xA2);
    // The braces zero the whole group first, so only the first byte carries a set bit.
    TDeviceCorrGroup group{};
    group[0] = 0x80;
    r.SetDeviceCorrGroupOUT(group);
    r.SetIpt3Type(3);
    r.SetAltPersonality(5);
}

} // namespace

static void BM_PackUnpack1000V16Records(benchmark::State &state)
{
    for (auto _ : state) {
        quint64 sum = 0;
        for (int i = 0; i < 1000; ++i) {
            TConfiguredDevice out(16);
            FillRecord(out, i);
            const QByteArray bytes = out.Data();
            // Must be built for the same version as the record written, since the bytes are read
            // by that version's layout.
            TConfiguredDevice in(16);
            QString error;
            if (!in.ReadStream(bytes, error)) {
                state.SkipWithError("short record");
                return;
            }
            // Relies on the field values running from 0 without gaps and on Count coming last.
            for (int f = 0; f < int(TConfigField::Count); ++f)
                sum += in.Get(TConfigField(f));
            for (int k = daActive; k <= daActive3; ++k) {
                const TReportingConfig block = in.ReportingConfigs(k);
                sum += block.GetDeviceReportOptionBits() + block.GetDeviceCID() + in.GetReportingIPAccounts(k);
            }
            // The cast keeps a label character above 127 from being added as a negative number.
            sum += in.GetDeviceCorrGroupOUT()[0] + quint8(in.GetDeviceLabel()[0]);
        }
        // The sum of every value read is handed over here so that the reads can't be optimized
        // away.
        benchmark::DoNotOptimize(sum);
    }
}
// With nine repetitions the median is the time of an actual run, the fifth fastest.
BENCHMARK(BM_PackUnpack1000V16Records)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

static void BM_SaveAndReload1000BoundDevices(benchmark::State &state)
{
    QTemporaryDir folder;
    const TKAVFiles files(folder.path());
    QString error;
    // The reference tables have to be in the folder before the catalog is initialized from the
    // same files.
    if (!WriteReferenceTables(files, DateTimeToDosDateTime(QDateTime::currentDateTime()), error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    TDeviceCatalog catalog(files);
    catalog.Initialize(false);
    const TDeviceRecordCatalog records(catalog, files);

    // A fixed date keeps the document the same from run to run. The callback replaces real
    // encryption with a visible wrapper: given "8695" it returns "ENC(8695)".
    const QByteArray text =
        BuildNewKAVPanelXML("Lobby", "QYXF", QDateTime(QDate(2026, 1, 5), QTime(9, 0)), {"8695", "7581", "5986"},
                            [](const QString &p) { return QStringLiteral("ENC(") + p + ")"; })
            .toLatin1();
    const IXMLKAVPanel root = TXMLDocument::LoadFromXML(text)->GetDocBinding<TXMLKAVPanelType>();
    // Holds plain pointers for lookup only; the devices vector owns the objects. The storage's
    // callback captures this map by reference, so the map is declared first and outlives the
    // storage.
    std::map<std::pair<int, int>, TPropDevice *> byAddress;
    TKAVDocumentDeviceStorage storage(root, KAVEventNotificationRouting(), [&](int aLoop, int aAddress) {
        const auto it = byAddress.find({aLoop, aAddress});
        return it == byAddress.end() ? nullptr : it->second;
    });
    // Declared after the storage, so the devices are destroyed before the storage they were added
    // to.
    std::vector<std::unique_ptr<TPropDevice>> devices;
    for (int loop = 1; loop <= 4; ++loop) {
        for (int address = 1; address <= 250; ++address) {
            std::unique_ptr<TPropDevice> device;
            // Odd addresses become detectors and even ones modules, 125 of each per loop and 500
            // of each in all.
            if (address % 2) {
                auto detector = std::make_unique<TPropDetector>();
                detector->SetModel(KOVA_VQ11);
                detector->SetModelID(1);
                detector->SetPanelModelID(1);
                detector->SetDevice_Type(dtSmoke);
                detector->SetSensitivity(sgNormal);
                device = std::move(detector);
            } else {
                auto module = std::make_unique<TPropModule>(records);
                module->SetModel(KOVA_VM29);
                module->SetModelID(29);
                module->SetPanelModelID(29);
                module->SetDevice_Type(dtMonitor);
                device = std::move(module);
            }
            device->LoopNum = loop;
            // The loop number also serves as the card address, and each device takes up one
            // address, its own.
            device->SetCard_Address(loop);
            device->SetDevice_Address(address);
            device->SetStart_Address(address);
            device->SetNumberAddresses(1);
            device->SetCorrelation_IN1(QStringLiteral("3"));
            // The address is padded to three digits: loop 2, address 7 gives "Loop 2 Device 007".
            device->SetMessage_Line_1(
                QStringLiteral("Loop %1 Device %2").arg(loop).arg(address, 3, 10, QLatin1Char('0')));
            // The device joins the map only after this succeeds, so a lookup of its address during
            // the call finds null.
            if (!storage.AddDeviceToStorage(loop, address, *device, error)) {
                state.SkipWithError(error.toStdString().c_str());
                return;
            }
            // The plain pointer has to be taken before the move below, which leaves device empty.
            byAddress[{loop, address}] = device.get();
            devices.push_back(std::move(device));
        }
    }

    QTemporaryDir data;
    // The copies go to a folder of their own, apart from the reference tables.
    TBlockCopies copies(data.path());
    TBenchPanel panel;
    TDeviceRecordContext context(panel, records, copies);
    context.Channel = KAV_NRV;
    context.UseHLBSensors = false;
    for (auto _ : state) {
        try {
            // The devices are built once, outside the timing, and each is loaded from its own
            // record, so later passes save what the earlier ones read back.
            for (const auto &device : devices) {
                QByteArray record;
                // The record starts empty for every device. The expected data goes in first and
                // the byte pool second, and the reply reader then takes the finished record back
                // into the same device.
                device->SaveExpectedToStream(record, context);
                device->WriteBytePoolToStream(record);
                LoadExpectedFromReply(*device, record, context);
            }
        } catch (const std::exception &e) {
            // An exception from saving or loading ends the benchmark with its message instead of
            // ending the whole program.
            state.SkipWithError(e.what());
            return;
        }
    }
}
BENCHMARK(BM_SaveAndReload1000BoundDevices)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
