// The panel-status keeper: decoding the status record into the loop-status document.
#include "diagnostics/uDiagnostics_SystemStatus.h"

#include "devices/BlockCopy.h"
#include "diagnostics/uDiagnostics_Globals.h"
#include "foundation/QELTGlobalConvert.h"

#include <algorithm>

namespace {

constexpr char kKeeper[] = "TPanelStatus";
constexpr char kNotCreated[] = "Call TPanelStatus.Create() to instantiate object";
constexpr char kStatusCopy[] = "Status.bin";

// The record as the new layout has it; an old one is moved into these offsets first.
constexpr int kRecordBytes = 65;
constexpr int kLoopStatusOffset = 32;
constexpr int kLedOffset = 60;
// Items kept in the document: one more than this many.
constexpr int kMaxItemsBeforeInsert = 2000;
// A stored item of the new layout carries DateTime and B1..B21.
constexpr int kFullItemAttributes = 1 + ILoopStatus::LoopStatusBytes;

// One bit of the loop-status record: byte index (B1 is 0) and bit mask.
struct TStatusBit
{
    int Byte;
    quint8 Mask;
};

struct TMove
{
    int From;
    int To;
    int Count;
};

// What a status record of one database family holds and how it is read.
struct TStatusLayout
{
    int LoopStatusBytes;
    TMove Moves[3]; // old-layout fields moved to the new offsets; Count 0: none
    TStatusBit Inverted;
    TStatusBit Mapping[6];          // any set: mapping, suspended mapping or device new starts; Mask 0: none
    TStatusBit Loop2, Loop3, Loop4; // Mask 0: left as it was
};

const TStatusLayout kOldLayout{
    8,
    {{40, 53, 4}, {44, 57, 3}, {47, 60, 2}},
    {1, 0x60},                                                          // B2.6, B2.5 "Mapping Enabled"
    {{0, 0x01}, {1, 0x80}, {3, 0x01}, {4, 0x80}, {4, 0x01}, {5, 0x80}}, // B1.0 B2.7 B4.0 B5.7 B5.0 B6.7
    {7, 0x08},
    {0, 0},
    {0, 0}, // B8.3
};

const TStatusLayout kFourLoopLayout{
    ILoopStatus::LoopStatusBytes,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {4, 0xF0},                                                  // B5.7..B5.4 "Mapping Enabled"
    {{3, 0x0F}, {8, 0x0F}, {10, 0xF0}, {0, 0}, {0, 0}, {0, 0}}, // B4.3..0, B9.3..0, B11.7..4
    {15, 0x40},
    {15, 0x20},
    {15, 0x10}, // B16.6, B16.5, B16.4
};

const TStatusLayout &LayoutOf(int databaseVersion)
{
    return databaseVersion < FourLoopDatabaseVersion ? kOldLayout : kFourLoopLayout;
}

bool IsSet(const TLoopStatusRecord &r, TStatusBit bit)
{
    return bit.Mask != 0 && (r[std::size_t(bit.Byte)] & bit.Mask) != 0;
}

using TSingle = TSingleInstance<TPanelStatus>;

} // namespace

// ---- single instance ----

TPanelStatus::TPanelStatus() : fDocument(GetEmptyLoopStatusXML, LoadLoopStatus) {}

TPanelStatus::~TPanelStatus()
{
    delete fLookup.data();
}

TPanelStatus &TPanelStatus::Create(QObject *aOwner)
{
    TPanelStatus &status = TSingle::Ensure();
    status.LoadLookup(aOwner);
    return status;
}

TPanelStatus &TPanelStatus::Create(QObject *aOwner, TDiagnosticsEnvironment aEnvironment)
{
    TSingle::Ensure().fEnvironment = std::move(aEnvironment);
    return Create(aOwner);
}

TPanelStatus &TPanelStatus::Instance()
{
    return TSingle::Existing(kNotCreated);
}

bool TPanelStatus::Exists()
{
    return bool(TSingle::Slot());
}

void TPanelStatus::FreeInstance()
{
    TSingle::Slot().reset();
}

void TPanelStatus::LoadLookup(QObject *aOwner)
{
    const QString name = fEnvironment.Version() < FourLoopDatabaseVersion
                             ? QStringLiteral("LoopStatus_Lookup")
                             : QStringLiteral("LoopStatus_4Loop_Lookup");
    TClientDataSet *lookup = LoadLookupDataSet(aOwner, fEnvironment.Folder(), name, QStringLiteral("ID"), true);
    delete fLookup.data();
    fLookup = lookup;
}

// ---- document ----

void TPanelStatus::SetFileName(const QString &aValue)
{
    fDocument.SetFileName(aValue);
}

void TPanelStatus::Save()
{
    fDocument.Save(kKeeper);
}

int TPanelStatus::LoopStatusByteCount() const
{
    return LayoutOf(fEnvironment.Version()).LoopStatusBytes;
}

void TPanelStatus::LoopStatusRecordToXML(const TLoopStatusRecord &aLSR,
                                         ILoopStatus::TXMLLoopStatusItemType &item) const
{
    const int count = LoopStatusByteCount();
    for (int n = 1; n <= count; ++n)
        item.SetB(n, QString::number(aLSR[std::size_t(n - 1)]));
}

void TPanelStatus::XMLToLoopStatusRecordTo(ILoopStatus::TXMLLoopStatusItemType &aXML,
                                           TLoopStatusRecord &record) const
{
    record.fill(0);
    // An item stored under an older version carries B1..B8 only: its later bytes count as 0.
    const int count =
        aXML.AttributeCount() >= kFullItemAttributes ? LoopStatusByteCount() : kOldLayout.LoopStatusBytes;
    for (int n = 1; n <= count; ++n) {
        const QByteArray name = QStringLiteral("B%1").arg(n).toLatin1();
        const QString text = aXML.AttributeText(name.constData());
        if (text.isEmpty())
            continue;
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok || value < 0 || value > 255)
            throw EQeltError(
                QStringLiteral("%1: the loop-status attribute %2 holds \"%3\", which is no byte value")
                    .arg(fDocument.FileName(), QString::fromLatin1(name), text));
        record[std::size_t(n - 1)] = quint8(value);
    }
}

bool TPanelStatus::IsSameLoopStatus(ILoopStatus::TXMLLoopStatusItemType &item,
                                    const TLoopStatusRecord &record) const
{
    TLoopStatusRecord stored;
    XMLToLoopStatusRecordTo(item, stored);
    const auto count = std::size_t(LoopStatusByteCount());
    return std::equal(stored.begin(), stored.begin() + count, record.begin());
}

QString TPanelStatus::FirstLoopStatusAttribute(const QString &Name) const
{
    const IXMLLoopStatusType root = fDocument.Ref();
    if (!root || root->Count() == 0)
        return {};
    return root->LoopStatusItem(0)->AttributeText(Name.toLatin1().constData());
}

// ---- decoding ----

bool TPanelStatus::FromStream(const QByteArray &aStream)
{
    ILoopStatus::TXMLLoopStatusType &root = fDocument.Root(kKeeper);
    const TStatusLayout &layout = LayoutOf(fEnvironment.Version());

    // The record as received, for inspection; nothing reads it back.
    TBlockCopies(fEnvironment.Folder())
        .WriteOrRaise(TBlockCopyFolder::Uploaded, QString::fromLatin1(kStatusCopy),
                      QByteArrayView(aStream).first(std::min<qsizetype>(aStream.size(), kRecordBytes)));

    // A short reply reads as zeros where it ends.
    QByteArray buffer(kRecordBytes, '\0');
    std::copy_n(aStream.constData(), std::min<qsizetype>(aStream.size(), kRecordBytes), buffer.data());
    for (const TMove &move : layout.Moves)
        for (int i = 0; i < move.Count; ++i)
            buffer[move.To + i] = move.From + i < aStream.size() ? aStream[move.From + i] : '\0';

    TLoopStatusRecord record{};
    for (int n = 0; n < layout.LoopStatusBytes; ++n)
        record[std::size_t(n)] = quint8(buffer[kLoopStatusOffset + n]);
    record[std::size_t(layout.Inverted.Byte)] ^= layout.Inverted.Mask;

    // Compared before anything changes: a stored item that cannot be read fails the whole reply.
    const bool same = root.Count() > 0 && IsSameLoopStatus(*root.LoopStatusItem(0), record);

    fMappingInProgress = std::any_of(std::begin(layout.Mapping), std::end(layout.Mapping),
                                     [&](TStatusBit bit) { return IsSet(record, bit); });
    if (layout.Loop2.Mask)
        fLoop2Available = IsSet(record, layout.Loop2);
    if (layout.Loop3.Mask)
        fLoop3Available = IsSet(record, layout.Loop3);
    if (layout.Loop4.Mask)
        fLoop4Available = IsSet(record, layout.Loop4);
    fLedStatus = quint16((quint8(buffer[kLedOffset]) << 8) | quint8(buffer[kLedOffset + 1]));

    const QString now = fEnvironment.NowText();
    root.Set_LastUpdate(now);
    if (!same) {
        if (root.Count() > kMaxItemsBeforeInsert)
            root.Delete(root.Count() - 1);
        const IXMLLoopStatusItemType item = root.Insert(0);
        item->Set_DateTime(now);
        LoopStatusRecordToXML(record, *item);
    }
    Save();
    return !same;
}

void TPanelStatus::ClearXML()
{
    ILoopStatus::TXMLLoopStatusType &root = fDocument.Root(kKeeper);
    for (int i = root.Count() - 2; i >= 1; --i)
        root.Delete(i);
    Save();
}
