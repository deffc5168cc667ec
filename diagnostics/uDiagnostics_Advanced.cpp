// The message-counter and analog-status keepers.
#include "diagnostics/uDiagnostics_Advanced.h"

#include "devices/RecordLayout.h"
#include "diagnostics/uDiagnostics_Globals.h"

#include <array>

namespace {

// ---- Message counters ----

constexpr char kCounterKeeper[] = "TMessageCounter";
constexpr char kCounterNotCreated[] = "Call Create() to instantiate TMessageCounter";

constexpr int kCounterRecordBytes = 55;
constexpr TRecordField kCounterLoop{"Loop", 0, 1, TByteOrder::BigEndian};
// Counter k's fields lie kCounterStride x k bytes further on.
constexpr int kCounters = 4;
constexpr int kCounterStride = 8;
constexpr TRecordField kCounterID{"ID", 7, 2, TByteOrder::BigEndian};
constexpr TRecordField kCounterCount{"Count", 9, 4, TByteOrder::BigEndian};
constexpr TRecordField kCounterError{"Error", 13, 2, TByteOrder::BigEndian};
// Checks the last field of the last counter: Error may reach at most 55 - 3 x 8 = 31 bytes for
// counter 0, so that counter 3, 24 bytes further on, still ends inside the record.
static_assert(FieldFits(kCounterError, kCounterRecordBytes - (kCounters - 1) * kCounterStride));

quint32 ReadCounterField(std::span<const std::uint8_t> aRecord, TRecordField aField, int aCounter)
{
    // aField is a by-value copy, so shifting it leaves the shared constant alone. For counter 2,
    // Count moves from offset 9 to 9 + 8 x 2 = 25.
    aField.Offset += kCounterStride * aCounter;
    return ReadRecordField(aRecord, aField);
}

// ---- Analog status ----

constexpr char kAnalogKeeper[] = "TAnalogStatus";

constexpr int kAnalogRecordBytes = 10;
constexpr TRecordField kAnalogAC{"AC", 0, 2, TByteOrder::BigEndian};
constexpr TRecordField kAnalogBV{"BV", 2, 2, TByteOrder::BigEndian};
constexpr TRecordField kAnalogCC{"CC", 4, 2, TByteOrder::BigEndian};
constexpr TRecordField kAnalogGI{"GI", 6, 4, TByteOrder::BigEndian};
static_assert(FieldFits(kAnalogGI, kAnalogRecordBytes));

} // namespace

// ---- TMessageCounter ----

TMessageCounter::TMessageCounter()
    : TAdvancedKeeper(kCounterKeeper, GetEmptyMessageCountersXML, LoadMessageCounters)
{}

TMessageCounter::~TMessageCounter()
{
    // The table also belongs to a QObject owner. If that owner went first, the QPointer is already
    // null and the delete does nothing; otherwise deleting the table here detaches it from its
    // owner.
    delete fLookup.data();
}

TMessageCounter &TMessageCounter::Create(QObject *aOwner)
{
    TMessageCounter &counters = TSingleInstance<TMessageCounter>::Ensure();
    counters.LoadLookup(aOwner);
    return counters;
}

TMessageCounter &TMessageCounter::Create(QObject *aOwner, TDiagnosticsEnvironment aEnvironment)
{
    // The environment goes in before the lookup is loaded, because LoadLookup takes the folder
    // from it.
    TSingleInstance<TMessageCounter>::Ensure().SetEnvironment(std::move(aEnvironment));
    return Create(aOwner);
}

TMessageCounter &TMessageCounter::Instance()
{
    return TSingleInstance<TMessageCounter>::Existing(kCounterNotCreated);
}

void TMessageCounter::LoadLookup(QObject *aOwner)
{
    // While a table is alive, later calls keep it and ignore both a new owner and a changed
    // environment folder. A load that raises leaves the pointer null, so the next Create tries
    // again.
    if (!fLookup)
        fLookup = LoadLookupDataSet(aOwner, fEnvironment.Folder(), QStringLiteral("MessageCounters_Lookup"),
                                    QStringLiteral("Value"), true);
}

void TMessageCounter::FromStream(const QByteArray &aStream)
{
    // Root and the length check can both raise, so they come before the first Add; a rejected
    // reply leaves no partial set of counters.
    IMessageCounters::TXMLMessageCountersType &root = Root();
    RequireReplyBytes(aStream, kCounterRecordBytes, "message-counters");
    const std::span<const std::uint8_t> record = ReplyRecord(aStream, 0, kCounterRecordBytes);
    // The record carries one loop number, which is repeated on each of its four items.
    const qint32 loop = qint32(ReadRecordField(record, kCounterLoop));
    for (int k = 0; k < kCounters; ++k) {
        const IXMLMessageCounterType item = root.Add();
        item->Set_ID(qint32(ReadCounterField(record, kCounterID, k)));
        item->Set_Loop(loop);
        // A count with its top bit set is stored as the negative number its 32 bits make.
        item->Set_Count(qint32(ReadCounterField(record, kCounterCount, k)));
        item->Set_Error(qint32(ReadCounterField(record, kCounterError, k)));
    }
    root.Set_LastUpdate(fEnvironment.NowText());
}

// ---- TAnalogStatus ----

TAnalogStatus::TAnalogStatus() : TAdvancedKeeper(kAnalogKeeper, GetEmptyAnalogStatusXML, LoadAnalogStatus) {}

TAnalogStatus &TAnalogStatus::Instance()
{
    return TSingleInstance<TAnalogStatus>::Ensure();
}

void TAnalogStatus::FromStream(const QByteArray &aStream)
{
    IAnalogStatus::TXMLAnalogStatusType &root = Root();
    RequireReplyBytes(aStream, kAnalogRecordBytes, "analog-status");
    const std::span<const std::uint8_t> record = ReplyRecord(aStream, 0, kAnalogRecordBytes);
    // One clock reading serves both the item and LastUpdate, so the two texts are equal.
    const QString now = fEnvironment.NowText();
    // Items are newest first, so the last index is the oldest. With 14,401 held, one is dropped
    // and the insert restores 14,401; with 14,400 held, nothing is dropped and the insert reaches
    // the limit.
    if (root.Count() > MaxItems - 1)
        root.Delete(root.Count() - 1);
    const IXMLAnalogStatusItemType item = root.Insert(0);
    item->Set_DateTime(now);
    item->Set_AC(qint32(ReadRecordField(record, kAnalogAC)));
    item->Set_BV(qint32(ReadRecordField(record, kAnalogBV)));
    item->Set_CC(qint32(ReadRecordField(record, kAnalogCC)));
    // GI fills all 32 bits, so a value with its top bit set is stored as a negative number; the
    // 16-bit fields above cannot turn negative.
    item->Set_GI(qint32(ReadRecordField(record, kAnalogGI)));
    root.Set_LastUpdate(now);
}
