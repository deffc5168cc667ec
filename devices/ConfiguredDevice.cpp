// TConfiguredDevice: the record bytes, the field accessors of the layout table, the reporting blocks
// and the delete record. The correlation sets and user keys are in ConfiguredDeviceRelations.cpp.
#include "devices/ConfiguredDevice.h"

#include "devices/BlockCopy.h"
#include "devices/DeviceRecordMessages.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"
#include "property_model/PropertyRelation.h"

#include <algorithm>

namespace {

// Where a correlation record keeps nothing of its own: the device part and the association byte.
constexpr int kCorrelationClearedUpTo = 87;
// The UserKeyAssociation byte of the layout table, one byte before the first correlation group at
// 151. Data clears it apart from bytes 0–86 because the reporting blocks lie between the two.
constexpr int kAssociationOffset = 150;
constexpr int kActive3BlockOffset = 234;
// Seven blocks of 9 bytes fill 87–149 and end right before the association byte. The eighth,
// daActive3, found no room there and follows the IP-account masks (226–233).
constexpr int kFirstBlockOffset = 87;

// The fields of a reporting block, relative to its start.
constexpr TRecordField kOptionBits{"DeviceReportOptionBits", 0, 1, TByteOrder::BigEndian};
constexpr TRecordField kCID{"DeviceCID", 1, 2, TByteOrder::BigEndian};
// In the daActive block this is record byte 87 + 3 = 90, which AltIptType names too, and the
// restore byte is 91, shared with AltIpt3Type: writing under one name changes the other.
constexpr TRecordField kDevice42{"Device42", 3, 1, TByteOrder::BigEndian};
constexpr TRecordField kDevice42Restore{"Device42Restore", 4, 1, TByteOrder::BigEndian};
constexpr int kCoderDigitsOffset = 5;
constexpr int kCoderDigits = 4;

constexpr TRecordField CoderDigit(int aIndex)
{
    // The index is not checked here; callers run CheckIndex first, as digit 4 would already be the
    // first byte after the block.
    return {"DeviceCoder", kCoderDigitsOffset + aIndex, 1, TByteOrder::BigEndian};
}

void CheckIndex(int aIndex, int aCount)
{
    if (aIndex < 0 || aIndex >= aCount)
        throw EQeltError(QStringLiteral("List index out of bounds (%1)").arg(aIndex));
}

} // namespace

// ---- TPropRelationList ----

void TPropRelationList::Add(TPropRelation *APropRelation)
{
    fItems.emplace_back(APropRelation);
}

// A freed item compares as null, so passing null removes the first such entry. Later items move
// down one index.
void TPropRelationList::Remove(TPropRelation *APropRelation)
{
    const auto it = std::find(fItems.begin(), fItems.end(), APropRelation);
    if (it != fItems.end())
        fItems.erase(it);
}

TPropRelation *TPropRelationList::GetItem(int Index) const
{
    // Freed items keep their place and still count, so a loop up to Count must test each result
    // for null.
    return Index >= 0 && Index < Count() ? fItems[std::size_t(Index)].data() : nullptr;
}

// ---- TReportingConfig ----

TReportingConfig::TReportingConfig(TConfiguredDevice &AConfiguredDevice, std::uint8_t aDeviceActivationType)
    : fConfiguredDevice(&AConfiguredDevice), fDeviceActivationType(aDeviceActivationType)
{}

// Examples: daTrouble (1) gives 87 + 9 = 96, daTest (6) gives 87 + 54 = 141.
int TReportingConfig::BlockOffset() const
{
    if (fDeviceActivationType <= daTest)
        return kFirstBlockOffset + kReportingBlockSize * fDeviceActivationType;
    if (fDeviceActivationType == daActive3)
        return kActive3BlockOffset;
    throw EQeltError(QString(DeviceRecordMsg::ActivationTypeUnknown));
}

// Moves the block-relative field to its place in the record: the CID of daTrouble is read at 96 +
// 1 = 97. Unlike TConfiguredDevice::Get, no version limit applies.
quint32 TReportingConfig::Get(const TRecordField &aField) const
{
    const TRecordField field{aField.Name, BlockOffset() + aField.Offset, aField.Width, aField.Order};
    return ReadRecordField(fConfiguredDevice->fBuffer, field);
}

// Writes straight into the record's buffer and leaves its variant alone.
void TReportingConfig::Set(const TRecordField &aField, qint64 aValue)
{
    const TRecordField field{aField.Name, BlockOffset() + aField.Offset, aField.Width, aField.Order};
    WriteRecordField(fConfiguredDevice->fBuffer, field, aValue);
}

quint32 TReportingConfig::GetDeviceReportOptionBits() const
{
    return Get(kOptionBits);
}
void TReportingConfig::SetDeviceReportOptionBits(qint64 aValue)
{
    Set(kOptionBits, aValue);
}
quint32 TReportingConfig::GetDeviceCID() const
{
    return Get(kCID);
}
void TReportingConfig::SetDeviceCID(qint64 aValue)
{
    Set(kCID, aValue);
}
quint32 TReportingConfig::GetDevice42() const
{
    return Get(kDevice42);
}
void TReportingConfig::SetDevice42(qint64 aValue)
{
    Set(kDevice42, aValue);
}
quint32 TReportingConfig::GetDevice42Restore() const
{
    return Get(kDevice42Restore);
}
void TReportingConfig::SetDevice42Restore(qint64 aValue)
{
    Set(kDevice42Restore, aValue);
}

quint32 TReportingConfig::GetDeviceCoder1(int Index) const
{
    CheckIndex(Index, kCoderDigits);
    return Get(CoderDigit(Index));
}

void TReportingConfig::SetDeviceCoder1(int Index, qint64 aValue)
{
    CheckIndex(Index, kCoderDigits);
    Set(CoderDigit(Index), aValue);
}

// ---- TConfiguredDevice ----

TConfiguredDevice::TConfiguredDevice(int aPanelDatabaseVersion) : fPanelDatabaseVersion(aPanelDatabaseVersion) {}

void TConfiguredDevice::Reset()
{
    fBuffer.fill(0);
}

bool TConfiguredDevice::ReadStream(QByteArrayView aReply, QString &aError)
{
    const int size = Size();
    // Must come before the length test, which any reply would pass with a size of 0.
    if (size == 0) {
        aError = QString(DeviceRecordMsg::NoRecordForVersion).arg(fPanelDatabaseVersion);
        return false;
    }
    if (aReply.size() < size) {
        aError = QString(DeviceRecordMsg::RecordTooShort).arg(aReply.size()).arg(size).arg(fPanelDatabaseVersion);
        return false;
    }
    // Reached only after both checks, so a refused reply leaves the old record whole. The variant
    // is not derived from the bytes read; it stays as it was.
    fBuffer.fill(0);
    std::copy_n(reinterpret_cast<const std::uint8_t *>(aReply.data()), size, fBuffer.begin());
    return true;
}

// Not const: the clearing changes the buffer itself, so afterwards the getters of the cleared
// fields, the label included, answer 0 too.
QByteArray TConfiguredDevice::Data()
{
    if (fUseCorrelationConfigData && fPanelDatabaseVersion >= 14) {
        std::fill_n(fBuffer.begin(), kCorrelationClearedUpTo, std::uint8_t(0));
        fBuffer[kAssociationOffset] = 0;
    }
    // A version without a record gives an empty array, which BuildDeleteDeviceRecord tests for.
    return QByteArray(reinterpret_cast<const char *>(fBuffer.data()), Size());
}

int TConfiguredDevice::BytePoolSize() const
{
    if (fPanelDatabaseVersion < 14)
        return 48;
    if (fUseCorrelationConfigData)
        return fPanelDatabaseVersion == 14 ? 81 : 68;
    return fPanelDatabaseVersion == 14 ? 11 : 0;
}

quint32 TConfiguredDevice::Get(TConfigField aField) const
{
    // The enum and the table come from the same macro list, so the enum value is the row index.
    const TConfigFieldDef &d = kConfigFields[std::size_t(aField)];
    if (fPanelDatabaseVersion < d.ReadFrom)
        return 0;
    return ReadRecordField(fBuffer, d.Field);
}

void TConfiguredDevice::Set(TConfigField aField, qint64 aValue)
{
    const TConfigFieldDef &d = kConfigFields[std::size_t(aField)];
    // Checked before anything changes, so a refused value alters neither variant nor bytes. It
    // also catches a bad value that the version rule below would replace by 0.
    CheckFieldValue(d.Field.Name, d.Field.Width, aValue);
    if (d.Variant != TRecordVariant::Either)
        fUseCorrelationConfigData = d.Variant == TRecordVariant::Correlation;
    // Example: Delay 30 is stored as 00 1E from version 15 on, but as 00 00 at version 14.
    WriteRecordField(fBuffer, d.Field, fPanelDatabaseVersion < d.WriteFrom ? 0 : aValue);
}

QByteArray TConfiguredDevice::GetDeviceLabel() const
{
    return QByteArray(reinterpret_cast<const char *>(fBuffer.data() + kDeviceLabelOffset), kDeviceLabelSize);
}

void TConfiguredDevice::SetDeviceLabel(QByteArrayView aLabel)
{
    // A text of 41 bytes or more also takes the last byte, leaving no closing zero; pass at most
    // 40 to keep it.
    const qsizetype n = std::min<qsizetype>(aLabel.size(), kDeviceLabelSize);
    auto *label = fBuffer.data() + kDeviceLabelOffset;
    // Cleared first so that a shorter label keeps no tail of a longer one.
    std::fill_n(label, kDeviceLabelSize, std::uint8_t(0));
    std::copy_n(reinterpret_cast<const std::uint8_t *>(aLabel.data()), n, label);
}

TDeviceCorrGroup TConfiguredDevice::GetGroup(int aOffset) const
{
    TDeviceCorrGroup group{};
    if (fPanelDatabaseVersion > 13)
        std::copy_n(fBuffer.begin() + aOffset, kCorrGroupSize, group.begin());
    return group;
}

// The first input group shares bytes 151–175 with the correlation fields, so whichever is set last
// wins, in the bytes as in the variant.
void TConfiguredDevice::SetGroup(int aOffset, const TDeviceCorrGroup &aGroup)
{
    fUseCorrelationConfigData = false;
    if (fPanelDatabaseVersion < 14)
        std::fill_n(fBuffer.begin() + aOffset, kCorrGroupSize, std::uint8_t(0));
    else
        std::copy(aGroup.begin(), aGroup.end(), fBuffer.begin() + aOffset);
}

quint32 TConfiguredDevice::GetReportingIPAccounts(int ActType) const
{
    // Tested before the version, so a wrong type raises even where the answer would be 0.
    CheckIndex(ActType, kActivationTypeCount);
    return fPanelDatabaseVersion > 14 ? fBuffer[std::size_t(kIPAccountsOffset + ActType)] : 0;
}

void TConfiguredDevice::SetReportingIPAccounts(int ActType, qint64 Value)
{
    CheckIndex(ActType, kActivationTypeCount);
    // The value must fit one byte at every version, even where 0 is written instead.
    CheckFieldValue("IPAccounts", 1, Value);
    fBuffer[std::size_t(kIPAccountsOffset + ActType)] = fPanelDatabaseVersion > 14 ? std::uint8_t(Value) : 0;
}

// ---- The delete record ----

QByteArray BuildDeleteDeviceRecord(int aLoop, int aAddress, int aDatabaseVersion, TBlockCopies &aCopies)
{
    TConfiguredDevice record(aDatabaseVersion);
    record.SetRecordType(2);
    record.SetCardAddr(aLoop);
    record.SetDeviceAddr(aAddress);
    // The literal is unsigned and reaches the qint64 parameter as 4294967295, not as -1, which
    // fills the four bytes exactly.
    record.SetDeviceType(0xFFFFFFFF);
    // Loop 1, address 5 gives "Loop 1 Device 005", 17 characters, then 23 blanks; the 41st label
    // byte stays 0.
    const QString label = QStringLiteral("Loop %1 Device %2").arg(aLoop).arg(aAddress, 3, 10, QLatin1Char('0'));
    record.SetDeviceLabel(PadRight(label, 40, QLatin1Char(' ')).toLatin1());
    const QByteArray bytes = record.Data();
    // The copy is written before the bytes are returned, so when it fails the caller gets an
    // exception and no record to send.
    if (!bytes.isEmpty())
        aCopies.WriteOrRaise(TBlockCopyFolder::Downloaded, TBlockCopies::DeviceFileName(aLoop, aAddress), bytes);
    return bytes;
}
