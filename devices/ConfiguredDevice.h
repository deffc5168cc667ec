#pragma once
// TConfiguredDevice: one binary device configuration record, the fixed-layout block an addressable
// panel keeps for every loop device and every internal point (zones, NACs, system events and
// correlations, all on loop 0). The device objects fill and read device records
// (DeviceRecordConversions.h), the panel model the internal-point records; the session sends each
// record as a block of kind 2 and hands received ones back.
//
// The record is the wire image. Its layout is the table QELT_CONFIG_RECORD_FIELDS below, which
// drives every getter and setter: numbers are passed in host order and the table says how each
// travels (high byte first, except SerialNum, which goes as PackSerialNumber's value is stored, low
// byte first: "0112345679" is 01 12 D6 87). A value that does not fit its field raises an error
// naming the field.
//
// The size follows the database version of the panel the record belongs to, which every record is
// made with (there is no record without a version, and none that keeps a version from an earlier
// use): 199 bytes for version 13, 237 for 14 and 15, 247 for 16 to 23, none for any other version.
// The working buffer always holds 247 bytes; a setter of a field past the end of a shorter record
// writes there, and those bytes are never part of what the record hands out (Data).
//
// A record is a device record or, for a correlation group (internal-point category 10), a
// correlation record: the setters of the correlation fields choose the second variant, those of the
// correlation groups the first (UseCorrelationConfigData).
#include "devices/RecordLayout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class TBlockCopies;
class TBitArrayHelper;
class TPropRelation;
class TPropUserKey;

// The activation types of the reporting blocks, in block order.
enum TDeviceActivationType : std::uint8_t {
    daActive,
    daTrouble,
    daDisable,
    daPreAlarm,
    daVerify,
    daMaintenance,
    daTest,
    daActive3
};
inline constexpr int kActivationTypeCount = 8;

// Which variant of the record a setter selects.
enum class TRecordVariant : std::uint8_t { Either, Device, Correlation };

// One field: its place, and the versions in which it counts. Below ReadFrom the getter answers 0;
// below WriteFrom the setter writes 0 (after checking the value); InsideFrom is the first version
// whose record holds the bytes.
struct TConfigFieldDef
{
    TRecordField Field;
    int InsideFrom;
    int ReadFrom;
    int WriteFrom;
    TRecordVariant Variant;
};

// clang-format off
// Name, offset, width, byte order, inside from, read from, write from, variant.
#define QELT_CONFIG_RECORD_FIELDS(F)                                                   \
    F(RecordType,                  0, 2, BigEndian,    13,  0,  0, Either)            \
    F(CardAddr,                    2, 2, BigEndian,    13,  0,  0, Either)            \
    F(DeviceAddr,                  4, 2, BigEndian,    13,  0,  0, Either)            \
    F(SerialNum,                   6, 4, LittleEndian, 13,  0,  0, Either)            \
    F(ShortAddr,                  10, 1, BigEndian,    13,  0,  0, Either)            \
    F(ModelType,                  11, 2, BigEndian,    13,  0,  0, Either)            \
    F(FamilyType,                 13, 1, BigEndian,    13,  0,  0, Either)            \
    F(HardType,                   14, 1, BigEndian,    13,  0,  0, Either)            \
    F(Personality,                15, 1, BigEndian,    13,  0,  0, Either)            \
    F(IptType,                    16, 1, BigEndian,    13,  0,  0, Either)            \
    F(TrblType,                   17, 1, BigEndian,    13,  0,  0, Either)            \
    F(Ipt2Type,                   18, 1, BigEndian,    13,  0,  0, Either)            \
    F(AlarmVfy0,                  19, 1, BigEndian,    13,  0,  0, Either)            \
    F(AlarmVfy1,                  20, 1, BigEndian,    13,  0,  0, Either)            \
    F(CommCorrs,                  21, 1, BigEndian,    13,  0,  0, Either)            \
    F(LocalCorrs,                 22, 1, BigEndian,    13,  0,  0, Either)            \
    F(AltSens0,                   23, 1, BigEndian,    13,  0,  0, Either)            \
    F(AltSens1,                   24, 1, BigEndian,    13,  0,  0, Either)            \
    F(Group,                      25, 1, BigEndian,    13,  0,  0, Either)            \
    F(Timers,                     26, 2, BigEndian,    13,  0,  0, Either)            \
    F(MappingInfo,                28, 1, BigEndian,    13,  0,  0, Either)            \
    F(NextAddress,                29, 2, BigEndian,    13,  0,  0, Either)            \
    F(Level,                      31, 1, BigEndian,    13,  0,  0, Either)            \
    F(MlinkId,                    32, 1, BigEndian,    13,  0,  0, Either)            \
    F(DeviceType,                 33, 4, BigEndian,    13,  0,  0, Either)            \
    F(DeviceOutputGroupPrimary,   37, 4, BigEndian,    13,  0,  0, Either)            \
    F(DeviceOutputGroupSecondary, 41, 4, BigEndian,    13,  0,  0, Either)            \
    F(DeviceZoneID,               45, 1, BigEndian,    13,  0,  0, Either)            \
    /* The daActive block's Device42 and Device42Restore under their device names. */ \
    F(AltIptType,                 90, 1, BigEndian,    13,  0,  0, Either)            \
    F(AltIpt3Type,                91, 1, BigEndian,    13,  0,  0, Either)            \
    F(UserKeyAssociation,        150, 1, BigEndian,    13,  0,  0, Either)            \
    /* The correlation variant, over the first input group. */                        \
    F(ActivationCount,           151, 1, BigEndian,    13, 14,  0, Correlation)       \
    F(CorrelationOptions,        153, 1, BigEndian,    14, 14, 14, Correlation)       \
    F(InputCount,                154, 2, BigEndian,    14, 14, 14, Correlation)       \
    F(Delay,                     156, 2, BigEndian,    14, 15, 15, Correlation)       \
    F(Ipt3Type,                  243, 1, BigEndian,    16,  0,  0, Either)            \
    F(AltPersonality,            244, 1, BigEndian,    16,  0,  0, Either)            \
    F(DeviceSecZoneID,           245, 1, BigEndian,    16,  0,  0, Either)            \
    F(DeviceBaseFollowCO,        246, 1, BigEndian,    16,  0,  0, Either)
// clang-format on

#define QELT_CONFIG_FIELD_ENUM_(Name, ...) Name,
enum class TConfigField : std::uint8_t { QELT_CONFIG_RECORD_FIELDS(QELT_CONFIG_FIELD_ENUM_) Count };
#undef QELT_CONFIG_FIELD_ENUM_

#define QELT_CONFIG_FIELD_DEF_(Name, Offset, Width, Order, Inside, Read, Write, Variant) \
    TConfigFieldDef{{#Name, Offset, Width, TByteOrder::Order}, Inside, Read, Write, TRecordVariant::Variant},
inline constexpr TConfigFieldDef kConfigFields[] = {QELT_CONFIG_RECORD_FIELDS(QELT_CONFIG_FIELD_DEF_)};
#undef QELT_CONFIG_FIELD_DEF_

// The byte arrays of the record.
inline constexpr int kDeviceLabelOffset = 46;
inline constexpr int kDeviceLabelSize = 41; // 40 characters and a zero byte
inline constexpr int kCorrGroupSize = 25;
inline constexpr int kCorrGroupIN1Offset = 151;
inline constexpr int kCorrGroupIN2Offset = 176;
inline constexpr int kCorrGroupOUTOffset = 201;
inline constexpr int kIPAccountsOffset = 226; // one mask byte per activation type
inline constexpr int kReportingBlockSize = 9;
inline constexpr int kMaxRecordSize = 247;

// The record size of a database version: 199, 237, 247, or 0 for a version without a record.
constexpr int ConfiguredRecordSize(int aDatabaseVersion)
{
    if (aDatabaseVersion == 13)
        return 199;
    if (aDatabaseVersion == 14 || aDatabaseVersion == 15)
        return 237;
    if (aDatabaseVersion >= 16 && aDatabaseVersion <= 23)
        return 247;
    return 0;
}

// Every field lies inside the record from the version the table names, and inside the buffer.
constexpr bool ConfigFieldsAreInside()
{
    for (const TConfigFieldDef &d : kConfigFields)
        if (!FieldFits(d.Field, ConfiguredRecordSize(d.InsideFrom)) || !FieldFits(d.Field, kMaxRecordSize))
            return false;
    return std::size(kConfigFields) == std::size_t(TConfigField::Count);
}
static_assert(ConfigFieldsAreInside());

// The 25 bytes of a correlation group: correlation bit n (0 … 199) is bit 7 − (n mod 8) of byte
// n div 8, most significant bit first. Bits 0–198 are the 199 correlations, bit 199 an output's
// unlatch-by-user-key flag.
using TDeviceCorrGroup = std::array<std::uint8_t, kCorrGroupSize>;

// Relation objects of one read, kept, not owned: an item freed meanwhile reads as null.
class TPropRelationList
{
public:
    void Add(TPropRelation *APropRelation);
    // Removes the first occurrence; nothing when it is not there.
    void Remove(TPropRelation *APropRelation);
    // Null for an index outside 0 … Count − 1 or an item freed since it was added.
    TPropRelation *GetItem(int Index) const;
    int Count() const { return int(fItems.size()); }
    void Clear() { fItems.clear(); }

private:
    std::vector<QPointer<TPropRelation>> fItems;
};

// The objects of a version-13 read that user key 1 or 2 acts on, gathered from the legacy association
// byte. Emptied before every read; the session turns them into the keys' correlation sets at its end.
struct TUserKeyObjectLists
{
    TPropRelationList UserKey1ObjectList;
    TPropRelationList UserKey2ObjectList;
    void Clear()
    {
        UserKey1ObjectList.Clear();
        UserKey2ObjectList.Clear();
    }
};

class TConfiguredDevice;

// A view of one reporting block (9 bytes) of a record: 87 + 9 × type for daActive … daTest, 234 for
// daActive3. Any other type raises "DeviceActivationType is unknown" at the first access.
class TReportingConfig
{
public:
    TReportingConfig(TConfiguredDevice &AConfiguredDevice, std::uint8_t aDeviceActivationType);

    // The record offset of the block.
    int BlockOffset() const;

    // Bit 7 telephone account 1, bit 6 account 2, bit 5 IP reporting, bit 3 printer, bit 2 LCD,
    // bit 1 the daTrouble block of a device record.
    quint32 GetDeviceReportOptionBits() const;
    void SetDeviceReportOptionBits(qint64 aValue);
    // The Contact ID event code as a number, high byte first.
    quint32 GetDeviceCID() const;
    void SetDeviceCID(qint64 aValue);
    quint32 GetDevice42() const;
    void SetDevice42(qint64 aValue);
    quint32 GetDevice42Restore() const;
    void SetDevice42Restore(qint64 aValue);
    // The four coder digits, Index 0–3 (another index raises).
    quint32 GetDeviceCoder1(int Index) const;
    void SetDeviceCoder1(int Index, qint64 aValue);

private:
    // A field of the block, its offset counted from the block's start.
    quint32 Get(const TRecordField &aField) const;
    void Set(const TRecordField &aField, qint64 aValue);

    TConfiguredDevice *fConfiguredDevice;
    std::uint8_t fDeviceActivationType;
};

class TConfiguredDevice
{
public:
    // An empty record (all zero bytes) of the panel's database version, device variant.
    explicit TConfiguredDevice(int aPanelDatabaseVersion);
    TConfiguredDevice(const TConfiguredDevice &) = delete;
    TConfiguredDevice &operator=(const TConfiguredDevice &) = delete;

    int PanelDatabaseVersion() const { return fPanelDatabaseVersion; }
    int Size() const { return ConfiguredRecordSize(fPanelDatabaseVersion); }

    bool UseCorrelationConfigData() const { return fUseCorrelationConfigData; }
    void SetUseCorrelationConfigData(bool Value) { fUseCorrelationConfigData = Value; }

    // Every byte 0 again (the variant stays).
    void Reset();
    // Takes the first Size bytes of aReply as the record (the rest of the buffer becomes 0). False,
    // with the reason in aError and the record unchanged, when aReply is shorter than Size or the
    // version has no record. The bytes after the record (the byte pool) are the caller's.
    bool ReadStream(QByteArrayView aReply, QString &aError);
    // The Size bytes of the record. In the correlation variant from version 14 on, bytes 0–86 and
    // 150 are first set to 0, whatever was written there.
    QByteArray Data();
    // The whole working buffer, for reading (tests and the record's own helpers).
    std::span<const std::uint8_t> Buffer() const { return fBuffer; }

    // The byte-pool scratch area of the version and variant (48 bytes below version 14; 81 for a
    // correlation record of version 14 and 68 from 15; else 11 for version 14 and none from 15), all
    // zero. It is separate from the record bytes and nothing of it is sent.
    int BytePoolSize() const;
    QByteArray BytePool() const { return QByteArray(BytePoolSize(), '\0'); }

    // ---- Fields of the layout table ----
    quint32 Get(TConfigField aField) const;
    void Set(TConfigField aField, qint64 aValue);
#define QELT_CONFIG_FIELD_ACCESSORS_(Name, ...) \
    quint32 Get##Name() const \
    { \
        return Get(TConfigField::Name); \
    } \
    void Set##Name(qint64 aValue) \
    { \
        Set(TConfigField::Name, aValue); \
    }
    QELT_CONFIG_RECORD_FIELDS(QELT_CONFIG_FIELD_ACCESSORS_)
#undef QELT_CONFIG_FIELD_ACCESSORS_

    // The 41 label bytes.
    QByteArray GetDeviceLabel() const;
    // The first 41 bytes of aLabel; a shorter text is followed by zero bytes.
    void SetDeviceLabel(QByteArrayView aLabel);

    // The three correlation groups. The getters answer 25 zero bytes below version 14; the setters
    // choose the device variant and write 25 zero bytes below version 14.
    TDeviceCorrGroup GetDeviceCorrGroupIN1() const
    {
        return GetGroup(kCorrGroupIN1Offset);
    }
    TDeviceCorrGroup GetDeviceCorrGroupIN2() const
    {
        return GetGroup(kCorrGroupIN2Offset);
    }
    TDeviceCorrGroup GetDeviceCorrGroupOUT() const
    {
        return GetGroup(kCorrGroupOUTOffset);
    }
    void SetDeviceCorrGroupIN1(const TDeviceCorrGroup &aGroup)
    {
        SetGroup(kCorrGroupIN1Offset, aGroup);
    }
    void SetDeviceCorrGroupIN2(const TDeviceCorrGroup &aGroup)
    {
        SetGroup(kCorrGroupIN2Offset, aGroup);
    }
    void SetDeviceCorrGroupOUT(const TDeviceCorrGroup &aGroup)
    {
        SetGroup(kCorrGroupOUTOffset, aGroup);
    }

    // The IP-account mask of an activation type (bit 7 account 1 … bit 0 account 8): read from
    // version 15 on (0 before), written as 0 up to version 14. ActType outside 0–7 raises.
    quint32 GetReportingIPAccounts(int ActType) const;
    void SetReportingIPAccounts(int ActType, qint64 Value);

    // The view of one reporting block (see TReportingConfig); of a const record, a view to read.
    TReportingConfig ReportingConfigs(int aDeviceActivationType)
    {
        return TReportingConfig(*this, std::uint8_t(aDeviceActivationType));
    }
    const TReportingConfig ReportingConfigs(int aDeviceActivationType) const
    {
        return TReportingConfig(const_cast<TConfiguredDevice &>(*this), std::uint8_t(aDeviceActivationType));
    }

    // ---- Correlation sets and user keys (ConfiguredDeviceRelations.cpp) ----
    // Below version 14: the low 32 bits of Correlation_IN1 ORed with those of Correlation_OUT go to
    // DeviceOutputGroupPrimary. From 14: Correlation_IN1, Correlation_IN2 and Correlation_OUT go to
    // the three groups (device variant). Hex text that is no number raises.
    void SaveCorrelationData(TPropRelation &APropRelation);
    // The reverse. Below version 14 the mask goes to Correlation_IN1 of an input (a device whose
    // IsInput is True, a zone, a system event) or else to Correlation_OUT of an output (a device whose
    // IsOutput is True, a NAC); both are "0" otherwise.
    void LoadCorrelationData(TPropRelation &ARelation) const;
    // Sets the association bits of user key AUserKey for the relation (key 1 bits 7, 5, 1; key 2 bits
    // 6, 4, 0), from version 14 also the unlatch flag (bit aNumCorrelation) of the relation's
    // Correlation_OUT, which it writes back. A key numbered above 2 sets the byte to 0 and stops.
    void TransferToUserKeyAssociation(TPropUserKey &AUserKey, TPropRelation &APropRelation, int aNumCorrelation);
    // Version 13 only: the legacy association byte becomes the relation's User_Key and
    // User_Key_Function, and the relation joins the key lists it names. Nothing at other versions.
    void ReadLegacyUserKeyAssociation(TPropRelation &ARelation, TUserKeyObjectLists &aLists) const;

private:
    friend class TReportingConfig;
    TDeviceCorrGroup GetGroup(int aOffset) const;
    void SetGroup(int aOffset, const TDeviceCorrGroup &aGroup);

    int fPanelDatabaseVersion;
    bool fUseCorrelationConfigData = false;
    std::array<std::uint8_t, kMaxRecordSize> fBuffer{};
};

// Bit-field helpers of the correlation groups (the panel model uses them for the user-key block too).
// ReverseBitArray: the field's 0/1 text reversed, turned into hex, padded on the right with "0" to 50
// digits and loaded back with automatic size. BitArrayToBytes25: bytes 0 … 24 of the field into
// Buf[24] … Buf[0]; bytes beyond the field give 0. Together they turn a set of up to 200 bits into the
// group layout.
void ReverseBitArray(TBitArrayHelper &aArray);
void BitArrayToBytes25(const TBitArrayHelper &aArray, TDeviceCorrGroup &Buf);
// The group of a correlation set's hex text (leading zeros and bits from 200 up play no part);
// text that is no hex number contributes no bits.
TDeviceCorrGroup CorrelationSetToGroup(const QString &aHex);
// The correlation set of a group, as hex text without leading zeros ("0" when empty).
QString GroupToCorrelationSet(const TDeviceCorrGroup &aGroup);

// The record that removes device aAddress of loop aLoop from a panel of aDatabaseVersion: record
// type 2, the loop and address, device type all ones, the label "Loop %d Device %3.3d" padded with
// blanks to 40, all else 0. Its copy goes to "Downloaded/Device_%d_%3.3d.bin"; a copy that cannot
// be written raises (DeviceRecordMsg::CannotWriteCopy). Returns the Size bytes (none for a version
// without a record, and no copy then).
QByteArray BuildDeleteDeviceRecord(int aLoop, int aAddress, int aDatabaseVersion, TBlockCopies &aCopies);
