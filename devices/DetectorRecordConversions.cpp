// The detector's and the module's own bytes of the record conversions (DeviceRecordConversions.h).
#include "devices/ActualDeviceRecord.h"
#include "devices/DevicePanel.h"
#include "devices/DeviceRecordConversions.h"
#include "devices/PropDetector.h"
#include "devices/PropModule.h"
#include "foundation/BitValue.h"
#include "foundation/QELTGlobal.h"
#include "foundation/uT_BitA.h"
#include "property_model/PropertyKAVParts.h"

namespace {

// The verification bytes hold the character "1" when verification is on.
constexpr quint32 kVerificationOn = 49;

// Follow bits of LocalCorrs.
constexpr quint32 kFollowAlarm = 0x80;
constexpr quint32 kFollowPreAlarm = 0x40;
constexpr quint32 kFollowVerify = 0x20;
constexpr quint32 kFollowLatched = 0x10;
constexpr quint32 kFollowHead = 0x08;
constexpr quint32 kFollowRiser = 0x04;

// Output groups of a base that does not follow a fast group.
constexpr qint32 kRiserGroup = 30;
// A sounder gets this group when it follows neither head nor riser and FastGroup finds nothing for
// it.
constexpr qint32 kAlarmGroup = 29;

// The bytes of a detector that both records carry, each at its own offset.
struct TSensorBytes
{
    // Bits 6–7 carry the base type; the lower six bits are not read here.
    quint32 FamilyType;
    quint32 AlarmVfy0;
    quint32 AlarmVfy1;
    quint32 LocalCorrs;
    // The main sensitivity and pre-alarm come from AltSens0, the alternate pair from AltSens1.
    quint32 AltSens0;
    quint32 AltSens1;
    quint32 FollowCO;
};

TNoYes NoYesOf(bool aValue)
{
    return aValue ? Yes : No;
}

bool IsRelayOrSounder(TKovaBaseType aBase)
{
    return aBase == Relay || aBase == Sounder;
}

// Head, riser and none fall outside; SaveExpectedClassPart uses this to decide on bit 2 of
// CommCorrs.
bool FollowsAlarm(TKovaBaseFollowOption aOption)
{
    return aOption == foFollow_Alarm || aOption == foFollow_Alarm_Verify || aOption == foFollow_Alarm_PreAlarm;
}

// Sensitivity in bits 0–2 (ordinal + 1), the pre-alarm in bits 3–7 (ordinal + 9, the percentage
// divided by 5), 0 there for none.
quint32 SensitivityByte(TKovaSensitivity aSensitivity, TKovaPreAlarm aPreAlarm)
{
    // Ordinal 0 with pre-alarm ordinal 1 gives 1 | (10 << 3) = 81; PreAlarmOf and SensitivityOf
    // take the two fields apart again.
    quint32 value = quint32(aSensitivity) + 1;
    if (aPreAlarm != paNone)
        value |= (quint32(aPreAlarm) + 9) << 3;
    return value;
}

TKovaSensitivity SensitivityOf(quint32 aByte)
{
    // The three bits give –1 to 6 after the subtraction, so the range is checked before the cast
    // and a value outside it becomes sgLeast.
    const int s = int(aByte & 7) - 1;
    return s >= sgMost && s <= sgLeast ? TKovaSensitivity(s) : sgLeast;
}

// Pre-alarm fields 10–18 are 50 % to 90 %; the panels send no others but 0, and any other value is
// taken as no pre-alarm.
TKovaPreAlarm PreAlarmOf(quint32 aByte)
{
    // Byte 81 gives field 10, hence ordinal 1, the 50 % step; field 18 gives ordinal 9, the 90 %
    // step.
    const quint32 field = aByte >> 3;
    return field >= 10 && field <= 18 ? TKovaPreAlarm(field - 9) : paNone;
}

// Both loaders end here, so expected and actual records are decoded alike. The base is decoded
// first because the follow bits count only for a relay or sounder base.
void LoadSensorBytes(TPropDetector &aDetector, const TSensorBytes &aBytes, int V, bool aBaseSetsOutput)
{
    const auto base = TKovaBaseType((aBytes.FamilyType >> 6) & 3);
    aDetector.SetBase(base);
    const bool output = IsRelayOrSounder(base);
    // The flag is only ever raised here: a base without output leaves IsOutput as it was, and so
    // does the actual record, whose loader passes false.
    if (aBaseSetsOutput && output)
        aDetector.SetIsOutput(true);
    // Any nonzero byte counts as on, not just the character that saving writes.
    aDetector.SetVerification(NoYesOf(aBytes.AlarmVfy0 != 0));
    aDetector.SetAlt_Verification(NoYesOf(aBytes.AlarmVfy1 != 0));
    aDetector.SetSensitivity(SensitivityOf(aBytes.AltSens0));
    aDetector.SetPre_Alarm(PreAlarmOf(aBytes.AltSens0));
    aDetector.SetAlt_Sensitivity(SensitivityOf(aBytes.AltSens1));
    aDetector.SetAlt_Pre_Alarm(PreAlarmOf(aBytes.AltSens1));
    // These three are reset before the early return, so a detector loaded again with another base
    // keeps no follow settings from the earlier load.
    aDetector.SetFollow_Option(foFollow_None);
    aDetector.SetLatched(No);
    aDetector.SetFollow_CO(No);
    if (!output)
        return;
    // A later bit wins.
    TKovaBaseFollowOption follow = foFollow_None;
    const quint32 local = aBytes.LocalCorrs;
    if (local & kFollowAlarm)
        follow = foFollow_Alarm;
    // The tests run in order and overwrite each other: 0xC0 ends as foFollow_Alarm_PreAlarm, 0xA0
    // as foFollow_Alarm_Verify, and 0xE0 also as foFollow_Alarm_Verify.
    if (local & kFollowPreAlarm)
        follow = foFollow_Alarm_PreAlarm;
    if (local & kFollowVerify)
        follow = foFollow_Alarm_Verify;
    // Up to version 13 the latched, head and riser bits are ignored. A head option saved for such
    // a panel as 0xA0 therefore comes back as foFollow_Alarm_Verify.
    if (V > 13) {
        if (local & kFollowLatched)
            aDetector.SetLatched(Yes);
        if (local & kFollowHead)
            follow = foFollow_Head;
        if (local & kFollowRiser)
            follow = foFollow_Riser;
    }
    if (follow != foFollow_None)
        aDetector.SetFollow_Option(follow);
    // FollowCOCmpatibility is asked only now, when the detector already has its base and follow
    // option from this record.
    if (V > 17 && aDetector.FollowCOCmpatibility() && IsBitOn(qint32(aBytes.FollowCO), 0))
        aDetector.SetFollow_CO(Yes);
}

// The fast group of an output: 1 + the position (from 1) of its lowest output correlation in the
// fast-group range of its loop, when that position is 1–25; else 0. Loop 1 uses correlations 1 on,
// every other loop the range loop 2 names (1 on, or 101 on), or none.
qint32 FastGroup(TPropDetector &aDetector, TDeviceRecordContext &aContext)
{
    // Without a loop 2 the range is grNone, and then only a detector on loop 1 can get a fast
    // group.
    TPropKAVLoop *loop2 = aContext.Panel.GetPropLoop(2);
    const TLoopFastGroupRange range = loop2 ? loop2->GetFast_Group_Range() : grNone;
    int first = -1;
    // The offset counts from 0, so correlation 1 is bit 0 and correlation 101 is bit 100. Loop 1
    // starts at 0 whatever the range says; the range gr101To125 moves the other loops to 100.
    if (aDetector.LoopNum == 1 || (aDetector.LoopNum == 2 && range == gr1To25))
        first = 0;
    else if (range == gr101To125)
        first = 100;
    if (first < 0)
        return 0;
    const TBitArrayHelper set(aDetector.GetCorrelation_OUT().toLatin1(), 0);
    // The start is compared with the size of the set first, so a set of 100 bits or fewer is not
    // searched from offset 100.
    const int bit = first < set.SizeInBits() ? set.FindFirstSetBitOffset(first) : -1;
    // With first = 100 and bit 104 set, the position is 5 and the group 6. Bit 125 would be
    // position 26, outside the range, and gives 0.
    const int position = bit < 0 ? 0 : bit - first + 1;
    return position >= 1 && position <= 25 ? position + 1 : 0;
}

// The output group of a relay or sounder base.
qint32 OutputGroup(TPropDetector &aDetector, TDeviceRecordContext &aContext)
{
    const TKovaBaseFollowOption follow = aDetector.GetFollow_Option();
    const TKovaBaseType base = aDetector.GetBase();
    // The order of the tests matters: head wins over the base type, and a relay gets the riser
    // group before its correlations are looked at, so only a sounder can receive a fast group.
    if (follow == foFollow_Head)
        return 0;
    if (follow == foFollow_Riser || base == Relay)
        return kRiserGroup;
    const qint32 fast = FastGroup(aDetector, aContext);
    if (fast != 0 && base == Sounder)
        return fast;
    if (base == Sounder)
        return kAlarmGroup;
    if (fast != 0)
        return 0;
    return kAlarmGroup; // neither head nor riser here
}

// The group a version-13 record gives a detector, from its follow bits.
qint32 LegacyGroup(quint32 aLocalCorrs, bool aVerification, bool aPreAlarm)
{
    // The whole byte is matched, not single bits: 0x80 gives group 1 only with verification, 0xC0
    // with verification or pre-alarm, and a combination not listed gives 0.
    switch (aLocalCorrs) {
    case 0x20:
    case 0x40: return 1;
    case 0x80:
    case 0x81: return aVerification ? 1 : 0;
    case 0xC0:
    case 0xC2: return aVerification || aPreAlarm ? 1 : 0;
    default: return 0;
    }
}

} // namespace

// ---- TPropDetector ----

void TPropDetector::SaveExpectedClassPart(TConfiguredDevice &aRecord, int V, TDeviceRecordContext &aContext)
{
    const TKovaBaseType base = GetBase();
    // The base is ORed in above the bits already there, so bits 6–7 must be clear when the record
    // arrives.
    aRecord.SetFamilyType(aRecord.GetFamilyType() | (quint32(base) << 6));
    // Nothing is written when verification is off; the byte then keeps what the record already
    // holds.
    if (GetVerification() == Yes)
        aRecord.SetAlarmVfy0(kVerificationOn);
    if (GetAlt_Verification() == Yes)
        aRecord.SetAlarmVfy1(kVerificationOn);

    const TKovaBaseFollowOption follow = GetFollow_Option();
    // Starting from 0 replaces the whole byte in the record, unlike FamilyType and CommCorrs,
    // which are merged.
    quint32 local = 0;
    if (follow == foFollow_Alarm)
        local = kFollowAlarm;
    else if (follow == foFollow_Alarm_Verify)
        local = kFollowAlarm | kFollowVerify;
    else if (follow == foFollow_Alarm_PreAlarm)
        local = kFollowAlarm | kFollowPreAlarm;
    if (V > 13) {
        if (follow == foFollow_Head)
            local |= kFollowHead;
        else if (follow == foFollow_Riser)
            local |= kFollowRiser;
        if (GetLatched() == Yes)
            local |= kFollowLatched;
    } else if (follow == foFollow_Head) {
        // The result, 0xA0, is the same byte that foFollow_Alarm_Verify produces.
        local |= kFollowAlarm | kFollowVerify; // older panels know no head option
    }
    aRecord.SetLocalCorrs(local);
    if (V > 17 && IsRelayOrSounder(base) && FollowsAlarm(follow))
        aRecord.SetCommCorrs(aRecord.GetCommCorrs() | 0x04);

    aRecord.SetAltSens0(SensitivityByte(GetSensitivity(), GetPre_Alarm()));
    aRecord.SetAltSens1(SensitivityByte(GetAlt_Sensitivity(), GetAlt_Pre_Alarm()));

    // Clearing first gives group 0 to a newer panel's detector that has no relay or sounder base
    // or is not marked as output.
    aRecord.SetGroup(0);
    // The group depends on the record's own database version, whereas the bits above go by V.
    if (aRecord.PanelDatabaseVersion() > 13) {
        if (IsRelayOrSounder(base) && GetIsOutput())
            aRecord.SetGroup(OutputGroup(*this, aContext));
    } else {
        // Either the main or the alternate setting is enough for the old group rule.
        const bool verification = GetVerification() == Yes || GetAlt_Verification() == Yes;
        const bool preAlarm = GetPre_Alarm() != paNone || GetAlt_Pre_Alarm() != paNone;
        aRecord.SetGroup(LegacyGroup(local, verification, preAlarm));
    }
    // Only bit 0 is set or cleared; the current value is read first so that the other bits
    // survive.
    if (V > 17 && FollowCOCmpatibility())
        aRecord.SetDeviceBaseFollowCO(
            SetBitValue(qint32(aRecord.GetDeviceBaseFollowCO()), 0, GetFollow_CO() == Yes));
    WriteBytePoolToRec(aRecord, GetByte_Pool());
}

void TPropDetector::LoadExpectedClassPart(const TConfiguredDevice &Data, int V, TDeviceRecordContext &)
{
    // The values must stand in the order of the TSensorBytes fields. All seven are quint32, so the
    // compiler would accept two of them swapped.
    LoadSensorBytes(*this,
                    {Data.GetFamilyType(), Data.GetAlarmVfy0(), Data.GetAlarmVfy1(), Data.GetLocalCorrs(),
                     Data.GetAltSens0(), Data.GetAltSens1(), Data.GetDeviceBaseFollowCO()},
                    V, true);
}

void TPropDetector::LoadActualClassPart(const TActualDeviceRecord &Data, int V, TDeviceRecordContext &)
{
    LoadSensorBytes(*this,
                    {Data.GetFamilyType(), Data.GetAlarmVfy0(), Data.GetAlarmVfy1(), Data.GetLocalCorrs(),
                     Data.GetAltSens0(), Data.GetAltSens1(), Data.GetDeviceBaseFollowCO()},
                    V, false);
}

void TPropDetector::AcceptActualClassPart(TPropDevice &Expected, int V, TDeviceRecordContext &aContext)
{
    // If the expected device is not a detector, nothing at all is taken over.
    auto *expected = dynamic_cast<TPropDetector *>(&Expected);
    if (!expected)
        return;
    // In this case the expected detector keeps its own verification, sensitivity and pre-alarm,
    // but the base and follow settings below are still taken over.
    if (IsVerifiedSmokeUnsupported(V, GetModel(), GetDevice_Type())) {
        if (aContext.DisplayMsg)
            aContext.DisplayMsg->SetShowVerifiedDeviceInfo(true);
    } else {
        expected->SetVerification(GetVerification());
        expected->SetAlt_Verification(GetAlt_Verification());
        expected->SetSensitivity(GetSensitivity());
        // Type and model are those of the expected device, not of the reported one.
        const int type = expected->GetDevice_Type();
        const int model = expected->GetModel();
        // For these devices the reported pre-alarm is dropped and both expected values are set to
        // none.
        if ((V < 20 && IsSupervisoryDeviceType(type))
            || (aContext.Channel == KAV_QYX && V <= 20 && (model == 49 || model == 50))) {
            expected->SetPre_Alarm(paNone);
            expected->SetAlt_Pre_Alarm(paNone);
        } else {
            expected->SetPre_Alarm(GetPre_Alarm());
            expected->SetAlt_Pre_Alarm(GetAlt_Pre_Alarm());
        }
        expected->SetAlt_Sensitivity(GetAlt_Sensitivity());
    }
    // A configured sounder stays one when the panel reports a relay.
    if (!(expected->GetBase() == Sounder && GetBase() == Relay))
        expected->SetBase(GetBase());
    expected->SetFollow_Option(GetFollow_Option());
    expected->SetLatched(GetLatched());
    // Through the setter, so that the configured panel's document keeps it.
    expected->SetFollow_CO(GetFollow_CO());
}

// ---- TPropModule ----

void TPropModule::SaveExpectedClassPart(TConfiguredDevice &aRecord, int, TDeviceRecordContext &)
{
    // As with the detector, an off setting leaves the byte as it stands in the record.
    if (GetVerification() == Yes)
        aRecord.SetAlarmVfy0(kVerificationOn);
    if (GetAlt_Verification() == Yes)
        aRecord.SetAlarmVfy1(kVerificationOn);
}

void TPropModule::LoadExpectedClassPart(const TConfiguredDevice &Data, int, TDeviceRecordContext &)
{
    SetVerification(NoYesOf(Data.GetAlarmVfy0() != 0));
    SetAlt_Verification(NoYesOf(Data.GetAlarmVfy1() != 0));
}

void TPropModule::LoadActualClassPart(const TActualDeviceRecord &Data, int, TDeviceRecordContext &)
{
    // The actual record is decoded just like the expected one, so the two devices can be compared
    // directly.
    SetVerification(NoYesOf(Data.GetAlarmVfy0() != 0));
    SetAlt_Verification(NoYesOf(Data.GetAlarmVfy1() != 0));
}

void TPropModule::AcceptActualClassPart(TPropDevice &Expected, int, TDeviceRecordContext &)
{
    // A device that is not a module is left unchanged.
    auto *expected = dynamic_cast<TPropModule *>(&Expected);
    if (!expected)
        return;
    expected->SetVerification(GetVerification());
    expected->SetAlt_Verification(GetAlt_Verification());
}
