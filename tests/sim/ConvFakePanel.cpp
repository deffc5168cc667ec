/*
 * Keeps the property values of a conventional panel in a map, so that code which talks to a panel
 * can run without property objects. A read takes the stored value if there is one and otherwise
 * works out the default from the family, group and name. A write through SetValue is first checked
 * against the property's enumeration, then recorded and stored. Family decides the value names of
 * some properties, so EnumOf and Default have to branch alike: a default that its enumeration
 * lacks could be read but not written back.
 */
#include "sim/ConvFakePanel.h"

#include <QHash>

namespace sim {

namespace {

// Decides the family for the constructor: a type that isn't one of these three, QYX and QNT
// included, becomes PLM.
bool IsKRO(TPanelType m)
{
    return m == KROA || m == KROB || m == KROC;
}

// The last letter of the type sets the size, whatever the series. Types not listed fall through to
// ten zones, so a new small model needs its own case here, or it also gets four NACs from the
// constructor.
int ZonesOf(TPanelType m)
{
    switch (m) {
    case KROA:
    case QYXA:
    case PLMA:
    case QNTA: return 3;
    case KROB:
    case QYXB:
    case PLMB:
    case QNTB: return 5;
    default: return 10;
    }
}

// The enumeration of a property, as the property classes declare it; null: a number or a text.
const TEnumInfo *EnumOf(TConvFamily f, TConvGroup g, const QString &name)
{
    // Built once, on the first call, and shared by all panels. It holds names whose enumeration
    // depends on neither family nor group; the tests below settle the others before the table is
    // consulted. A name found nowhere gives null, and SetValue then accepts any text for it.
    static const QHash<QString, const TEnumInfo *> common{
        {"Model", &EnumInfo<TPanelType>()},
        {"Dialer_Model", &EnumInfo<TDialerModel>()},
        {"Auto_Signal_Silence", &EnumInfo<TAutoSignalSilence>()},
        {"Aux_Power_Reset", &EnumInfo<TNoYes>()},
        {"Reset_Inhibit", &EnumInfo<TResetInhibit>()},
        {"Marketplace", &EnumInfo<TCountry>()},
        {"Daylight_Saving_Time", &EnumInfo<TNoYes>()},
        {"Panel_Operating_Mode", &EnumInfo<TPanelOperatingMode>()},
        {"Enable_Passcode", &EnumInfo<TNoYes>()},
        {"DZW_Mode", &EnumInfo<TDZWCommonMode>()},
        {"WaterFlow_Delay", &EnumInfo<TppWaterFlowDelay>()},
        {"Disable_Lockout", &EnumInfo<TDisableLockOut>()},
        {"NAC_Zone_1", &EnumInfo<TNoYes>()},
        {"NAC_Zone_2", &EnumInfo<TNoYes>()},
        {"NAC_Zone_3", &EnumInfo<TNoYes>()},
        {"NAC_Zone_4", &EnumInfo<TNoYes>()},
        {"IDC_Class", &EnumInfo<TClassType>()},
        {"Non_Latching", &EnumInfo<TNoYes>()},
        {"Service_Detector_Enable", &EnumInfo<TNoYes>()},
        {"Act_Reporting", &EnumInfo<TAccountType>()},
        {"Trbl_Reporting", &EnumInfo<TAccountType>()},
        {"Account", &EnumInfo<TAccountType>()},
        {"Silenceable", &EnumInfo<TNoYes>()},
        {"Event_Format", &EnumInfo<TEventFormat>()},
        {"Send_Restoral", &EnumInfo<TNoYes>()},
        {"Dialer_Mode", &EnumInfo<TDialerMode>()},
        {"CallBack_Enable", &EnumInfo<TNoYes>()},
        {"Transmission_Test_Frequency", &EnumInfo<TTransmissionTestFrequency>()},
        {"Ring_Type", &EnumInfo<TRingType>()},
        {"Line_1_Dialing", &EnumInfo<TDialType>()},
        {"Line_2_Dialing", &EnumInfo<TDialType>()},
        {"Account_1_Restore", &EnumInfo<TNoYes>()},
        {"Account_2_Restore", &EnumInfo<TNoYes>()},
        {"Ground_Fault", &EnumInfo<TNoYes>()},
        {"Blind_Call_Dial", &EnumInfo<TNoYes>()},
        {"DST_Start_Month", &EnumInfo<TMonth>()},
        {"DST_End_Month", &EnumInfo<TMonth>()},
        {"DST_Start_Week", &EnumInfo<TDSTWeek>()},
        {"DST_End_Week", &EnumInfo<TDSTWeek>()},
        {"DST_Start_Weekday", &EnumInfo<TWeekDay>()},
        {"DST_End_Weekday", &EnumInfo<TWeekDay>()},
    };
    // The family is the panel's current one, so after SetFamily the same name is checked against
    // the other family's enumeration, whatever the model says.
    const bool kro = f == TConvFamily::KRO;
    if (name == QLatin1String("Zone_Type"))
        return kro ? &EnumInfo<TZoneType>() : &EnumInfo<TPLMZoneType>();
    if (name == QLatin1String("Output_Type"))
        return kro ? &EnumInfo<TOutputType>() : &EnumInfo<TPLMOutputType>();
    if (name == QLatin1String("NAC_Class"))
        return kro ? &EnumInfo<TClassType>() : &EnumInfo<TPLMClassType>();
    // One name, two kinds of value: a plain number in the Panel group (default 3) and an
    // enumerated one elsewhere (default ac6_hours). Without the group test, a panel's 3 would be
    // looked up in TACFailDelay.
    if (name == QLatin1String("AC_Fail_Delay"))
        return g == TConvGroup::Panel ? nullptr : &EnumInfo<TACFailDelay>();
    // The group alone decides here, not the name. The test stands before the table, so a name that
    // is also listed there still gets TRemoteModule in this group.
    if (g == TConvGroup::RemoteModule)
        return &EnumInfo<TRemoteModule>();
    return common.value(name, nullptr);
}

// Defaults that hold for both families, with enumerated ones given by value name. Model is absent
// because the constructor stores it. Nothing checks these texts when they are read, so renaming an
// enumeration value means changing it here too, or a read returns a name that SetValue refuses.
const QHash<QString, QString> &Defaults()
{
    static const QHash<QString, QString> d{
        {"Dialer_Model", "KRODACT"},
        {"Auto_Signal_Silence", "asOff"},
        {"Aux_Power_Reset", "No"},
        {"Reset_Inhibit", "ssOff"},
        {"Marketplace", "US"},
        {"Daylight_Saving_Time", "Yes"},
        {"Panel_Operating_Mode", "FACP"},
        {"Enable_Passcode", "No"},
        {"Auto_NAC_Silence", "0"},
        {"DZW_Mode", "Common_Alarm"},
        {"WaterFlow_Delay", "wd0"},
        {"Disable_Lockout", "loNone"},
        {"NAC_Zone_1", "No"},
        {"NAC_Zone_2", "No"},
        {"NAC_Zone_3", "No"},
        {"NAC_Zone_4", "No"},
        {"IDC_Class", "B"},
        {"Non_Latching", "No"},
        {"Service_Detector_Enable", "No"},
        {"Coder1", "0"},
        {"Coder2", "0"},
        {"Coder3", "0"},
        {"Coder4", "0"},
        {"Matrix_DZW_Relay", "0"},
        {"Act_Reporting", "Account_1"},
        {"Trbl_Reporting", "Account_1"},
        {"Account", "Account_1"},
        {"Silenceable", "Yes"},
        {"Description", "Description"},
        {"Account_ID", "1234"},
        {"Primary_Phone", "5551234"},
        {"Secondary_Phone", ""},
        {"Retry_Count", "5"},
        {"Retry_Time", "10"},
        {"Event_Format", "rfCID"},
        {"Send_Restoral", "Yes"},
        {"Dialer_Mode", "Dual_Line_Dialer"},
        {"Phone_Number", "5551234"},
        {"CallBack_Enable", "No"},
        {"CallBack_Number", ""},
        {"Transmission_Test_Frequency", "tfDaily"},
        {"Transmission_Test_Time", "12:00"},
        {"Ring_Type", "Any"},
        {"Rings_To_Answer", "5"},
        {"Line_1_Dialing", "Tone"},
        {"Line_2_Dialing", "Tone"},
        {"Swinger_Shutdown", "0"},
        {"Calling_Party_Disconnect", "20"},
        {"Dial_Tone_TimeOut", "20"},
        {"Line_1_Cut_Duration", "3"},
        {"Line_2_Cut_Duration", "3"},
        {"Account_1_Restore", "Yes"},
        {"Account_2_Restore", "Yes"},
        {"Ground_Fault", "Yes"},
        {"Blind_Call_Dial", "Yes"},
        {"Test_Message_Frequency", "1"},
        {"Conv_PLM_AC_Fail_Delay", "0"},
        {"DST_ADjustment", "60"},
        {"DST_Start_Month", "April"},
        {"DST_End_Month", "October"},
        {"DST_Start_Week", "First"},
        {"DST_End_Week", "Last"},
        {"DST_Start_Weekday", "Sunday"},
        {"DST_End_Weekday", "Sunday"},
        {"DST_Start_Hour", "2"},
        {"DST_End_Hour", "2"},
        {"Line_1", ""},
        {"Line_2", ""},
        {"CID", "110"},
        {"_42_Event_Digit_1", "1"},
        {"_42_Event_Digit_2", "2"},
        {"Act_42_Digit_1", "1"},
        {"Act_42_Digit_2", "1"},
        {"Res_42_Digit_1", "1"},
        {"Res_42_Digit_2", "1"},
        {"NAC_42_Restore_First_Digit", "D"},
        {"IDC_42_Restore_First_Digit", "E"},
        {"System_42_Restore_First_Digit", "D"},
        {"Passcode", ""},
        {"Old_Passcode", ""},
        {"Version", "1"},
        {"Dialer_Version", "1"},
        {"Revision_Level", "1"},
    };
    return d;
}

} // namespace

// The NAC count follows from the zone count: KROC has 10 zones and gets 4, KROB has 5 and gets 2.
// Calling ZonesOf again, instead of reading fZones, keeps the initialisers independent of the
// order in which the members are declared.
TFakeConvPanel::TFakeConvPanel(TPanelType Model, TDialerModel Dialer)
    : fFamily(IsKRO(Model) ? TConvFamily::KRO : TConvFamily::PLM),
      fZones(ZonesOf(Model)),
      fNACs(ZonesOf(Model) == 10 ? 4 : 2)
{
    // Stored through Put, so Sets is still empty when the test starts and later holds just the
    // writes made through SetValue.
    Put(TConvGroup::Panel, 0, QStringLiteral("Model"), EnumName(Model));
    Put(TConvGroup::Panel, 0, QStringLiteral("Dialer_Model"), EnumName(Dialer));
}

// The group goes in as its number, so a key changes if the enumeration is reordered. Zone_Type of
// zone 4 ends in "/4/Zone_Type". The name is filled in last, so a percent sign in it can't be
// taken for a placeholder.
QString TFakeConvPanel::Key(TConvGroup Group, int Index, const QString &Name)
{
    return QStringLiteral("%1/%2/%3").arg(int(Group)).arg(Index).arg(Name);
}

void TFakeConvPanel::Put(TConvGroup Group, int Index, const QString &Name, const QString &Value)
{
    fValues[Key(Group, Index, Name)] = Value;
}

// Mirrors the branches of EnumOf, in the same order. A name without any default gives an empty
// string, not an error, so a misspelt name shows up as an empty value.
QString TFakeConvPanel::Default(TConvGroup Group, const QString &Name) const
{
    const bool kro = fFamily == TConvFamily::KRO;
    if (Name == QLatin1String("Zone_Type"))
        return kro ? QStringLiteral("Alarm_unverified") : QStringLiteral("ppAlarm_unverified");
    if (Name == QLatin1String("Output_Type"))
        return kro ? QStringLiteral("Continuous") : QStringLiteral("ppContinuous");
    if (Name == QLatin1String("NAC_Class"))
        return kro ? QStringLiteral("B") : QStringLiteral("ppB");
    if (Name == QLatin1String("AC_Fail_Delay"))
        return Group == TConvGroup::Panel ? QStringLiteral("3") : QStringLiteral("ac6_hours");
    if (Group == TConvGroup::RemoteModule)
        return QStringLiteral("Unknown");
    return Defaults().value(Name);
}

QString TFakeConvPanel::Value(TConvGroup Group, int Index, const QString &Name)
{
    // A stored empty string counts as a value and hides the default. The index isn't checked
    // against the zone or NAC count: zone 99 simply reads as the default.
    const auto it = fValues.constFind(Key(Group, Index, Name));
    return it != fValues.constEnd() ? *it : Default(Group, Name);
}

bool TFakeConvPanel::SetValue(TConvGroup Group, int Index, const QString &Name, const QString &Value, bool Quiet)
{
    // A refusal leaves before anything is recorded, so the old value and both lists stay as they
    // were.
    if (const TEnumInfo *e = EnumOf(fFamily, Group, Name)) {
        if (e->FindOrdinal(Value) < 0)
            return false;
    }
    const QString line = Key(Group, Index, Name) + QLatin1Char('=') + Value;
    Sets.append(line);
    // A quiet write appears in both lists, which makes QuietSets a subset of Sets. Writing the
    // same value twice gives two lines, since nothing compares it with the old one.
    if (Quiet)
        QuietSets.append(line);
    fValues[Key(Group, Index, Name)] = Value;
    return true;
}

} // namespace sim
