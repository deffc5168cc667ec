// TConfiguredDevice: correlation sets into and out of the record, the user-key association, and the
// bit-field helpers of the correlation groups.
#include "devices/ConfiguredDevice.h"

#include "devices/PropDevice.h"
#include "foundation/BitValue.h"
#include "foundation/QELTGlobal.h"
#include "foundation/uT_BitA.h"
#include "property_model/PropertyKAVParts.h"

#include <algorithm>

namespace {

// A group holds bits 0 … 199: the 199 correlations and the unlatch flag.
constexpr int kGroupBits = 8 * kCorrGroupSize;
constexpr int kGroupHexDigits = kGroupBits / 4;

// The system event whose outputs latch.
const QLatin1StringView kLatchingEventID("3028");

// The low 32 bits of a correlation set: its last eight hex digits as a number.
quint32 Low32Bits(const QString &aHex)
{
    const TBitArrayHelper set(aHex.toLatin1(), 0);
    const TBitArrayHelper low(set.GetBytes(4).toLatin1(), 0);
    return quint32(low.ToInt());
}

bool HasSetBit(const QByteArray &aHex)
{
    return std::any_of(aHex.begin(), aHex.end(), [](char c) { return c != '0'; });
}

// Whether the relation's outputs stay on until they are unlatched.
bool IsLatched(TPropRelation &aRelation)
{
    if (auto *device = dynamic_cast<TPropDevice *>(&aRelation))
        return device->IsLatchedOutput();
    if (auto *event = dynamic_cast<TPropKAVEvent *>(&aRelation))
        return event->GetID() == kLatchingEventID;
    if (auto *nac = dynamic_cast<TPropKAVNACZone *>(&aRelation))
        return nac->GetNAC_Type() == ntContinuous_Non_Silenceable_Latched;
    return false;
}

// The side of a correlation a relation is on, for the version-13 mask.
void RoleOf(TPropRelation &aRelation, bool &aInput, bool &aOutput)
{
    aInput = aOutput = false;
    if (auto *device = dynamic_cast<TPropDevice *>(&aRelation)) {
        aInput = device->GetIsInput();
        aOutput = device->GetIsOutput();
    } else if (dynamic_cast<TPropKAVZone *>(&aRelation) || dynamic_cast<TPropKAVEvent *>(&aRelation)) {
        aInput = true;
    } else if (dynamic_cast<TPropKAVNACZone *>(&aRelation)) {
        aOutput = true;
    }
}

} // namespace

// ---- Group helpers ----

void ReverseBitArray(TBitArrayHelper &aArray)
{
    QByteArray binary = aArray.ToBinary();
    std::reverse(binary.begin(), binary.end());
    // The first binary digit becomes the highest bit of a 200-bit field.
    const QByteArray hex = BinaryToHex(binary).leftJustified(kGroupHexDigits, '0');
    aArray.Reset(hex, 0);
}

void BitArrayToBytes25(const TBitArrayHelper &aArray, TDeviceCorrGroup &Buf)
{
    for (int i = 0; i < kCorrGroupSize; ++i)
        Buf[std::size_t(kCorrGroupSize - 1 - i)] = i < aArray.SizeInBytes() ? aArray.GetByte(i) : 0;
}

TDeviceCorrGroup CorrelationSetToGroup(const QString &aHex)
{
    // Bits 0 … 199 of the set, as 50 digits: a longer text (leading zeros, bits past the group) would
    // shift the mirror image.
    TBitArrayHelper array(LogicizeHexBits(aHex.toLatin1(), "0", logOR, kGroupBits), 0);
    ReverseBitArray(array);
    TDeviceCorrGroup group{};
    BitArrayToBytes25(array, group);
    return group;
}

QString GroupToCorrelationSet(const TDeviceCorrGroup &aGroup)
{
    // Binary text, highest bit first: bit n is bit 7 − (n mod 8) of byte n div 8.
    QByteArray binary(kGroupBits, '0');
    for (int n = 0; n < kGroupBits; ++n)
        if (aGroup[std::size_t(n / 8)] & (0x80 >> (n % 8)))
            binary[kGroupBits - 1 - n] = '1';
    return QString::fromLatin1(StripLeadingZeros(BinaryToHex(binary)));
}

// ---- Correlation sets ----

void TConfiguredDevice::SaveCorrelationData(TPropRelation &APropRelation)
{
    if (fPanelDatabaseVersion < 14) {
        SetDeviceOutputGroupPrimary(Low32Bits(APropRelation.GetCorrelation_IN1())
                                    | Low32Bits(APropRelation.GetCorrelation_OUT()));
        return;
    }
    SetDeviceCorrGroupIN1(CorrelationSetToGroup(APropRelation.GetCorrelation_IN1()));
    SetDeviceCorrGroupIN2(CorrelationSetToGroup(APropRelation.GetCorrelation_IN2()));
    SetDeviceCorrGroupOUT(CorrelationSetToGroup(APropRelation.GetCorrelation_OUT()));
}

void TConfiguredDevice::LoadCorrelationData(TPropRelation &ARelation) const
{
    if (fPanelDatabaseVersion < 14) {
        bool input = false;
        bool output = false;
        RoleOf(ARelation, input, output);
        ARelation.SetCorrelation_IN1(QStringLiteral("0"));
        ARelation.SetCorrelation_OUT(QStringLiteral("0"));
        const quint32 mask = GetDeviceOutputGroupPrimary();
        if (mask == 0)
            return;
        const QString hex = QString::number(mask, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        if (input)
            ARelation.SetCorrelation_IN1(hex);
        else if (output)
            ARelation.SetCorrelation_OUT(hex);
        return;
    }
    ARelation.SetCorrelation_IN1(GroupToCorrelationSet(GetDeviceCorrGroupIN1()));
    ARelation.SetCorrelation_IN2(GroupToCorrelationSet(GetDeviceCorrGroupIN2()));
    ARelation.SetCorrelation_OUT(GroupToCorrelationSet(GetDeviceCorrGroupOUT()));
}

// ---- User keys ----

void TConfiguredDevice::TransferToUserKeyAssociation(TPropUserKey &AUserKey, TPropRelation &APropRelation,
                                                     int aNumCorrelation)
{
    const int key = AUserKey.UserKeyNumber;
    if (key > 2) {
        SetUserKeyAssociation(0);
        return;
    }
    // One bit more than the panel has correlations: the output's unlatch flag.
    const int bits = aNumCorrelation + 1;
    const TUserKeyFunction function = AUserKey.GetUser_Key_Function();
    const QByteArray common =
        LogicizeHexBits(AUserKey.GetCorrelation_Devices().toLatin1(),
                        APropRelation.Correlation(logOR, bits, false).toLatin1(), logAND, bits);
    const bool hit = HasSetBit(common) && function != ufNone && function != ufUnlatch;
    const bool both = hit && (function == ufActivate || function == ufRestore);

    qint32 association = qint32(GetUserKeyAssociation());
    if (key == 1) {
        association = SetBitValue(association, 7, hit);
        association = SetBitValue(association, 5, both);
        association = SetBitValue(association, 1, hit);
    } else if (key == 2) {
        association = SetBitValue(association, 6, hit);
        association = SetBitValue(association, 4, both);
        association = SetBitValue(association, 0, hit);
    }
    SetUserKeyAssociation(association);

    if (fPanelDatabaseVersion < 14)
        return;
    TBitArrayHelper out(APropRelation.GetCorrelation_OUT().toLatin1(), bits);
    if (function == ufUnlatch && IsLatched(APropRelation)) {
        out.SetBit(bits - 1, true);
        APropRelation.SetCorrelation_OUT(QString::fromLatin1(out.HexValue()));
    } else if (key == 1) {
        out.SetBit(bits - 1, false);
        APropRelation.SetCorrelation_OUT(QString::fromLatin1(out.HexValue()));
    }
}

void TConfiguredDevice::ReadLegacyUserKeyAssociation(TPropRelation &ARelation, TUserKeyObjectLists &aLists) const
{
    if (fPanelDatabaseVersion > 13)
        return;
    qint64 keys = 0;
    qint64 functions = 0;
    DecodeUserKeyAssociation(quint8(GetUserKeyAssociation()), keys, functions);
    ARelation.SetUser_Key(keys);
    ARelation.SetUser_Key_Function(functions);
    if (keys == 1 || keys == 3)
        aLists.UserKey1ObjectList.Add(&ARelation);
    if (keys == 2 || keys == 3)
        aLists.UserKey2ObjectList.Add(&ARelation);
}
