// Device records arrive from panels: any reply, of any length, read as a configuration record of any
// database version or as an installed-device reply, and loaded into a detector and a module, must give
// values or EQeltError, never a crash or a read outside the record. Byte 0 picks the panel's version,
// byte 1 what is read; the rest is the reply.
#include "FuzzSupport.h"

#include "devices/ActualDeviceRecord.h"
#include "devices/BlockCopy.h"
#include "devices/DeviceCatalog.h"
#include "devices/DeviceComponent.h"
#include "devices/DevicePanel.h"
#include "devices/DeviceRecordCatalog.h"
#include "devices/DeviceRecordConversions.h"
#include "foundation/QeltError.h"
#include "foundation/XMLTemplates.h"
#include "property_model/PropertyKAVParts.h"

#include <QDateTime>

#include <array>

namespace {

// Stands in for a real panel with fixed answers, so only the version and the lists change from one
// input to the next.
struct TFuzzPanel : TDevicePanel
{
    QString GetDatabase_Version() override { return Version; }
    TPropKAVLoop *GetPropLoop(int aLoop) override
    {
        // Loop numbers start at 1 while the array starts at 0: loop 4 gives Loops[3], and loops 0
        // and 5 give null instead of an address outside the array.
        return aLoop >= 1 && aLoop <= 4 ? &Loops[aLoop - 1] : nullptr;
    }
    int GetNumUserKey() override { return 2; }
    // Every index other than 0 gives Key2, so even an index past the two keys gets a valid
    // pointer.
    TPropUserKey *GetUserKey(int aIndex) override { return aIndex == 0 ? &Key1 : &Key2; }
    int GetNumCorrelation() override { return 199; }
    TUserKeyObjectLists &UserKeyObjectLists() override { return Lists; }
    TChannel Edition() override { return ZMB; }
    bool HLBSensors() override { return false; }
    QString Version;
    std::array<TPropKAVLoop, 4> Loops;
    TPropUserKey Key1, Key2;
    TUserKeyObjectLists Lists;
};

// Holds what is costly to build and is shared by all inputs. Members are constructed in
// declaration order, so Files must stay above Catalog, which is constructed from it.
struct TWorld
{
    TWorld() : Files(qeltfuzz::Folder().path()), Catalog(Files), Copies(qeltfuzz::Folder().filePath("data"))
    {
        QString error;
        // Without the reference tables the run stops at once, as a failed setup must not pass for
        // a clean run.
        if (!WriteReferenceTables(Files, DateTimeToDosDateTime(QDateTime::currentDateTime()), error))
            __builtin_trap();
        Catalog.Initialize(false);
        // Created here and not in the initializer list, so that Catalog has been initialized
        // before the record catalog receives it.
        Records = std::make_unique<TDeviceRecordCatalog>(Catalog, Files);
        Panel.Key1.UserKeyNumber = 1;
        Panel.Key2.UserKeyNumber = 2;
    }
    TKAVFiles Files;
    TDeviceCatalog Catalog;
    std::unique_ptr<TDeviceRecordCatalog> Records;
    TBlockCopies Copies;
    TFuzzPanel Panel;
};

TWorld *World = nullptr;

void ReadEveryField(TConfiguredDevice &aRecord)
{
    quint64 sum = 0;
    for (int f = 0; f < int(TConfigField::Count); ++f)
        sum += aRecord.Get(TConfigField(f));
    // Takes in both ends of the range, so daActive3 is read too.
    for (int k = daActive; k <= daActive3; ++k) {
        const TReportingConfig block = aRecord.ReportingConfigs(k);
        sum += block.GetDeviceReportOptionBits() + block.GetDeviceCID() + block.GetDeviceCoder1(3)
               + aRecord.GetReportingIPAccounts(k);
    }
    (void)GroupToCorrelationSet(aRecord.GetDeviceCorrGroupOUT());
    TPropRelation relation;
    aRecord.LoadCorrelationData(relation);
    (void)aRecord.Data();
    if (sum == 0x123456789)
        __builtin_trap(); // keeps the reads
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (qeltfuzz::Start(argc, argv, false) != 0)
        return 1;
    // A local static is constructed when control first gets here, so its constructor uses the fuzz
    // folder only after Start has succeeded.
    static TWorld world;
    World = &world;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The remainder keeps any byte in range: 20 gives 12 + 6 = 18, and 14 wraps round to 12.
    const int version = 12 + data[0] % 14; // 12 … 25: with and without records
    const int what = data[1] % 4;
    // A view into the fuzzer's own buffer, valid only during this call; an input of exactly two
    // bytes gives an empty reply.
    const QByteArrayView reply(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    World->Panel.Version = QString::number(version);
    // The panel outlives each input, so entries left by the last one would make a result depend on
    // the order of inputs.
    World->Panel.Lists.Clear();
    TDeviceRecordContext context(World->Panel, *World->Records, World->Copies);
    context.OnLog = [](const QString &) {};
    try {
        switch (what) {
        case 0: {
            TConfiguredDevice record(version);
            QString error;
            // Fields are read only from a record that ReadStream accepted; a refusal simply ends
            // the case.
            if (record.ReadStream(reply, error))
                ReadEveryField(record);
            break;
        }
        case 1: {
            TPropDetector detector;
            detector.SetModel(KOVA_VQ12);
            // If this load throws, control leaves the switch and the module below is not tried
            // with that reply.
            LoadExpectedFromReply(detector, reply, context);
            TPropModule module(*World->Records);
            module.SetModel(QYX_DZQ_NAC);
            LoadExpectedFromReply(module, reply, context);
            QByteArray again;
            module.SaveExpectedToStream(again, context);
            break;
        }
        case 2: {
            TPropDetector detector;
            LoadActualFromReply(detector, reply, context);
            TPropModule module(*World->Records);
            module.SetModel(KOVA_DZQ_IPT);
            LoadActualFromReply(module, reply, context);
            TPropDetector configured;
            detector.AcceptActual(&configured, context);
            break;
        }
        default: {
            QByteArray stream;
            // Latin-1 turns each byte into one character, so no byte value is lost or merged
            // before the writer sees it.
            WriteBytePoolToStream(stream, QString::fromLatin1(reply.toByteArray()));
            break;
        }
        }
    } catch (const EQeltError &) {
    }
    return 0;
}
