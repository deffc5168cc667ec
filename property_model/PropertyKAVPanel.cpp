/*
 * Registers how the panel-level settings are presented and limited, and adds side effects to two
 * of them. Construction stores today's date and then runs one long registration pass that works by
 * property name: captions, value texts, limits, error texts, and what is disabled or hidden. After
 * that only two setters and one getter do more than store or return. Turning the in-suite silence
 * timer off reaches out to the correlation groups, and daylight saving switches the visibility of
 * the DST row. In both setters the field is stored first, the owner's events run next and the side
 * effect comes last.
 */
#include "property_model/PropertyKAVPanel.h"

#include "foundation/QELTGlobal.h"
#include "property_model/PropertyKAVParts.h"
#include "property_model/PropertyKAVRegister.h"

namespace {

// "Less than 33" is the registered maximum of 32 in words; the number is not filled in, so the two
// must change together.
constexpr char kPanelNameLength[] = QELT_TR_NOOP("Panel name must be less than 33 characters");
constexpr char kPasswordLength[] = QELT_TR_NOOP("Password must be 4 digits long");
// Only a MaxVal text: the minimum of DST_ADjustment has none.
constexpr char kAdjustmentMax[] = QELT_TR_NOOP("Adjustment value must be from 0 to %d");
// Takes the lower limit first, then the upper one.
constexpr char kHourRange[] = QELT_TR_NOOP("value must be between %d and %d");
// Value texts of the timers: "2 hours" … "15 hours", "2 Minutes" … "30 Minutes" (entry n − 2).
constexpr const char *kHours[] = {
    QELT_TR_NOOP("2 hours"),  QELT_TR_NOOP("3 hours"),  QELT_TR_NOOP("4 hours"),  QELT_TR_NOOP("5 hours"),
    QELT_TR_NOOP("6 hours"),  QELT_TR_NOOP("7 hours"),  QELT_TR_NOOP("8 hours"),  QELT_TR_NOOP("9 hours"),
    QELT_TR_NOOP("10 hours"), QELT_TR_NOOP("11 hours"), QELT_TR_NOOP("12 hours"), QELT_TR_NOOP("13 hours"),
    QELT_TR_NOOP("14 hours"), QELT_TR_NOOP("15 hours"),
};
// Entry n − 2 holds n minutes: kMinutes[0] is 2 and kMinutes[28] is 30. Two timers index this
// table over different ranges, so an entry added or removed at the front would shift the texts of
// both.
constexpr const char *kMinutes[] = {
    QELT_TR_NOOP("2 Minutes"),  QELT_TR_NOOP("3 Minutes"),  QELT_TR_NOOP("4 Minutes"),  QELT_TR_NOOP("5 Minutes"),
    QELT_TR_NOOP("6 Minutes"),  QELT_TR_NOOP("7 Minutes"),  QELT_TR_NOOP("8 Minutes"),  QELT_TR_NOOP("9 Minutes"),
    QELT_TR_NOOP("10 Minutes"), QELT_TR_NOOP("11 Minutes"), QELT_TR_NOOP("12 Minutes"), QELT_TR_NOOP("13 Minutes"),
    QELT_TR_NOOP("14 Minutes"), QELT_TR_NOOP("15 Minutes"), QELT_TR_NOOP("16 Minutes"), QELT_TR_NOOP("17 Minutes"),
    QELT_TR_NOOP("18 Minutes"), QELT_TR_NOOP("19 Minutes"), QELT_TR_NOOP("20 Minutes"), QELT_TR_NOOP("21 Minutes"),
    QELT_TR_NOOP("22 Minutes"), QELT_TR_NOOP("23 Minutes"), QELT_TR_NOOP("24 Minutes"), QELT_TR_NOOP("25 Minutes"),
    QELT_TR_NOOP("26 Minutes"), QELT_TR_NOOP("27 Minutes"), QELT_TR_NOOP("28 Minutes"), QELT_TR_NOOP("29 Minutes"),
    QELT_TR_NOOP("30 Minutes"),
};

} // namespace

QELT_PROP_DEFINE(TPropKAVPanel);

// Without correlation groups, turning the in-suite timer off does nothing beyond the owner's
// events, unless SetCorrelations supplies them later.
TPropKAVPanel::TPropKAVPanel(QObject *aOwner) : TPropKAVPanel(nullptr, false, aOwner) {}

TPropKAVPanel::TPropKAVPanel(IKAVPanelCorrelations *aCorrelations, bool aFourLoopPanel, QObject *aOwner)
    : TPropBase(aOwner), fCorrelations(aCorrelations)
{
    // Step 2, the initial values, are the fields' own (plain stores: no event fires); only the
    // creation date is computed.
    fDate = LocalShortDateText(QDate::currentDate());
    Register(aFourLoopPanel);
}

// Works on property names as strings, so the compiler does not catch a misspelling. The names must
// match the published ones letter by letter, including "DST_ADjustment" and
// "Preffered_DNS_Server_IP". No property value is stored here.
void TPropKAVPanel::Register(bool aFourLoopPanel)
{
    using namespace KAVReg;
    using namespace PropReg;
    SetHelpFolder(QStringLiteral("KAV/"));
    SetHelpPrefix(QStringLiteral("Panel_"));

    // Registrations, in the order of the properties.
    AddBaseType(QStringLiteral("Panel_Name"), btName);
    Caption(*this, "Panel_Name", QELT_TR_NOOP("Panel Name"));
    AddMaxLength(QStringLiteral("Panel_Name"), 32);
    AddErrors(QStringLiteral("Panel_Name"), Len, Tr(kPanelNameLength));
    Caption(*this, "Firmware_Version", QELT_TR_NOOP("Firmware Version"));
    Caption(*this, "Database_Version", QELT_TR_NOOP("DataBase Version"));
    Caption(*this, "TOLCDBVersion", QELT_TR_NOOP("TOLC DB Version"));
    AddBaseType(QStringLiteral("Start_Date"), btDate);
    AddBaseType(QStringLiteral("Last_Modified"), btDate);
    Values(*this, "AC_Fail_Delay", {{"saOff", QELT_TR_NOOP("Off")}, {"sa1_hour", QELT_TR_NOOP("1 hour")}});
    // Off and the singular "sa1_hour" do not fit the pattern and are given above. The loop builds
    // "sa2_hours" to "sa15_hours"; 15 reads kHours[13], the last entry.
    for (int hours = 2; hours <= 15; ++hours)
        ValueText(*this, QStringLiteral("AC_Fail_Delay"), QStringLiteral("sa%1_hours").arg(hours),
                  kHours[hours - 2]);
    Caption(*this, "Annunciator_Class", QELT_TR_NOOP("Annunciator Class"));
    Values(*this, "Auto_Signal_Silence", {{"siOff", QELT_TR_NOOP("Off")}});
    // Starts at 5, since the key after siOff is si5: that reads kMinutes[3], "5 Minutes", and si30
    // reads kMinutes[28], the last entry. A longer range needs a longer table first.
    for (int minutes = 5; minutes <= 30; ++minutes)
        ValueText(*this, QStringLiteral("Auto_Signal_Silence"), QStringLiteral("si%1").arg(minutes),
                  kMinutes[minutes - 2]);
    Values(*this, "In_Suite_Auto_Signal_Silence_Timer",
           {{"isssOff", QELT_TR_NOOP("Off")}, {"isss1", QELT_TR_NOOP("1 Minute")}});
    // isss2 reads kMinutes[0] and isss10 reads kMinutes[8]; the singular "1 Minute" is not in the
    // table and is given above.
    for (int minutes = 2; minutes <= 10; ++minutes)
        ValueText(*this, QStringLiteral("In_Suite_Auto_Signal_Silence_Timer"),
                  QStringLiteral("isss%1").arg(minutes), kMinutes[minutes - 2]);
    AddBaseType(QStringLiteral("DST"), btDaylightSaving);
    // The error text at the end of this method reads this limit back, so the number is written
    // only here.
    AddMaxValue(QStringLiteral("DST_ADjustment"), 255);
    // The key on the left is the enumerator's name and stays as it is; only the text on the right
    // is translated, even where both read the same in English.
    for (const char *month : {"DST_Start_Month", "DST_End_Month"})
        Values(*this, month,
               {{"January", QELT_TR_NOOP("January")},
                {"February", QELT_TR_NOOP("February")},
                {"March", QELT_TR_NOOP("March")},
                {"April", QELT_TR_NOOP("April")},
                {"May", QELT_TR_NOOP("May")},
                {"June", QELT_TR_NOOP("June")},
                {"July", QELT_TR_NOOP("July")},
                {"August", QELT_TR_NOOP("August")},
                {"September", QELT_TR_NOOP("September")},
                {"October", QELT_TR_NOOP("October")},
                {"November", QELT_TR_NOOP("November")},
                {"December", QELT_TR_NOOP("December")}});
    for (const char *week : {"DST_Start_Week", "DST_End_Week"})
        Values(*this, week,
               {{"First", QELT_TR_NOOP("First")},
                {"Second", QELT_TR_NOOP("Second")},
                {"Third", QELT_TR_NOOP("Third")},
                {"Fourth", QELT_TR_NOOP("Fourth")},
                {"Last", QELT_TR_NOOP("Last")}});
    for (const char *day : {"DST_Start_Weekday", "DST_End_Weekday"})
        Values(*this, day,
               {{"Sunday", QELT_TR_NOOP("Sunday")},
                {"Monday", QELT_TR_NOOP("Monday")},
                {"Tuesday", QELT_TR_NOOP("Tuesday")},
                {"Wednesday", QELT_TR_NOOP("Wednesday")},
                {"Thursday", QELT_TR_NOOP("Thursday")},
                {"Friday", QELT_TR_NOOP("Friday")},
                {"Saturday", QELT_TR_NOOP("Saturday")}});
    // Hours run from 0 to 23, both included, so midnight is 0 and not 24.
    for (const char *hour : {"DST_Start_Hour", "DST_End_Hour"}) {
        AddMinValue(QString::fromLatin1(hour), 0);
        AddMaxValue(QString::fromLatin1(hour), 23);
    }
    AddBaseType(QStringLiteral("Day_Start"), btTime);
    Caption(*this, "Day_Start", QELT_TR_NOOP("Day Start"));
    AddBaseType(QStringLiteral("Night_Start"), btTime);
    Caption(*this, "Night_Start", QELT_TR_NOOP("Night Start"));
    Caption(*this, "Event_Notification", QELT_TR_NOOP("Event Notification"));
    Values(*this, "Event_Notification",
           {{"enZone", QELT_TR_NOOP("Zone")},
            {"enZoneDevice", QELT_TR_NOOP("Zone/Device")},
            {"enDevice", QELT_TR_NOOP("Device ")}});
    // The published properties are Gateway1 to Gateway4, so the name passed is their common stem
    // and not a property itself. The same holds for IP, SubNetMask and the two DNS servers below.
    // 255 is the largest value of an IPv4 octet.
    Octets(*this, QStringLiteral("Gateway"), btIP, QELT_TR_NOOP("Gateway"), 255);
    Octets(*this, QStringLiteral("IP"), btIP, QELT_TR_NOOP("IP"), 255);
    Octets(*this, QStringLiteral("SubNetMask"), btSubnetMask, QELT_TR_NOOP("Subnet Mask"), 255);
    AddBaseType(QStringLiteral("IPSettings"), btIPConfig);
    Caption(*this, "IPSettings", QELT_TR_NOOP("IP Settings"));
    Caption(*this, "Language", QELT_TR_NOOP("Language"));
    Values(*this, "Language",
           {{"EN_US", QELT_TR_NOOP("English")},
            {"FR_CA", QELT_TR_NOOP("French")},
            {"ES_CO", QELT_TR_NOOP("Spanish")},
            {"PT_BR", QELT_TR_NOOP("Portuguese")}});
    Caption(*this, "Marketplace", QELT_TR_NOOP("Market Place"));
    Caption(*this, "Number_of_Loops", QELT_TR_NOOP("Number of Loops"));
    // All four counts get a text here, whatever the model; whether 3 and 4 are offered is decided
    // further down.
    FixedValues(*this, "Number_of_Loops", {{"nl1", "1"}, {"nl2", "2"}, {"nl3", "3"}, {"nl4", "4"}});
    for (const char *password : {"Password", "Level_1_Password", "Level_2_Password", "Annunciator_Password"}) {
        // The first letter singles out Annunciator_Password, the only name in this list that
        // begins with A. Another name with that initial would get btCID as well.
        AddBaseType(QString::fromLatin1(password), password[0] == 'A' ? btCID : btHex);
        // Minimum and maximum are both 4, in step with the wording of kPasswordLength, which has
        // no placeholder for the number.
        Length(*this, password, 4, 4, kPasswordLength);
    }
    Caption(*this, "Level_1_Password", QELT_TR_NOOP("Level 1 Password"));
    Caption(*this, "Level_2_Password", QELT_TR_NOOP("Level 2 Password"));
    Caption(*this, "Annunciator_Password", QELT_TR_NOOP("Annunciator Password"));
    Values(*this, "Reset_Inhibit", {{"riOff", QELT_TR_NOOP("Off")}, {"ri1_Minute", QELT_TR_NOOP("1 Minute")}});
    Caption(*this, "Zone_Resound", QELT_TR_NOOP("Zone Resound"));
    Caption(*this, "Panel_Lock_Remote_Read", QELT_TR_NOOP("Panel Lock Remote Read"));
    Caption(*this, "Voltage", QELT_TR_NOOP("Voltage"));
    Values(*this, "Voltage",
           {{"vo120", QELT_TR_NOOP("120")},
            {"vo110", QELT_TR_NOOP("110")},
            {"vo115", QELT_TR_NOOP("115")},
            {"vo220", QELT_TR_NOOP("220")},
            {"vo230", QELT_TR_NOOP("230")},
            {"vo240", QELT_TR_NOOP("240")}});
    Caption(*this, "StandAlone", QELT_TR_NOOP("Standalone Mode"));
    // The DNS servers pass no caption, unlike the three address groups above.
    Octets(*this, QStringLiteral("Preffered_DNS_Server_IP"), btNormal, nullptr, 255);
    Octets(*this, QStringLiteral("Alternate_DNS_Server_IP"), btNormal, nullptr, 255);
    FixedValues(*this, "Baud", {{"br9600", "9600"}, {"br19200", "19200"}, {"br115200", "115200"}});

    // The loop counts 3 and 4 only on a four-loop panel; the flag is read once, at creation.
    for (const char *loops : {"nl3", "nl4"}) {
        if (aFourLoopPanel)
            ShowEnum(QStringLiteral("Number_of_Loops"), QString::fromLatin1(loops));
        else
            HideEnum(QStringLiteral("Number_of_Loops"), QString::fromLatin1(loops));
    }

    // The qualifier is needed: inside a member function the plain name finds the base class's own
    // Disable, which hides the one brought in by the using directive.
    KAVReg::Disable(*this, {"Version", "Model", "Firmware_Version", "Database_Version", "Start_Date",
                            "Last_Modified", "TOLCDBVersion"});
    // DST is left out on purpose of its own rule: reading or setting Daylight_Saving_Time decides
    // whether it shows. The single octets are hidden while IPSettings is not. Hidden properties
    // stay published and keep their values.
    Hide(*this, {"Positive_Alarm",
                 "TOLCDBVersion",
                 "Old_Password",
                 "Connection_Type",
                 "DST_ADjustment",
                 "DST_Start_Month",
                 "DST_End_Month",
                 "DST_Start_Week",
                 "DST_End_Week",
                 "DST_Start_Weekday",
                 "DST_End_Weekday",
                 "DST_Start_Hour",
                 "DST_End_Hour",
                 "IP1",
                 "IP2",
                 "IP3",
                 "IP4",
                 "Gateway1",
                 "Gateway2",
                 "Gateway3",
                 "Gateway4",
                 "SubNetMask1",
                 "SubNetMask2",
                 "SubNetMask3",
                 "SubNetMask4",
                 "Version",
                 "User_Key_1_Type",
                 "User_Key_2_Type",
                 "User_Key_1_Enabled",
                 "User_Key_2_Enabled",
                 "IPMode",
                 "Supervised_DHCP",
                 "DNSMode",
                 "Preffered_DNS_Server_IP1",
                 "Preffered_DNS_Server_IP2",
                 "Preffered_DNS_Server_IP3",
                 "Preffered_DNS_Server_IP4",
                 "Alternate_DNS_Server_IP1",
                 "Alternate_DNS_Server_IP2",
                 "Alternate_DNS_Server_IP3",
                 "Alternate_DNS_Server_IP4",
                 "Supervised_DNS",
                 "Byte_Pool",
                 "Cloud_Connectivity"});

    // The error texts that name limits, formatted once from the limits just registered.
    AddErrors(QStringLiteral("DST_ADjustment"), MaxVal,
              FormatInts(Tr(kAdjustmentMax), {MaxValue(QStringLiteral("DST_ADjustment"))}));
    // Must follow the registration of the limits, because MinValue and MaxValue read them back.
    // Both errors share one text, "value must be between 0 and 23" before translation.
    for (const char *hour : {"DST_Start_Hour", "DST_End_Hour"}) {
        const QString name = QString::fromLatin1(hour);
        const QString text = FormatInts(Tr(kHourRange), {MinValue(name), MaxValue(name)});
        AddErrors(name, MinVal, text);
        AddErrors(name, MaxVal, text);
    }
}

void TPropKAVPanel::WriteIn_Suite_Auto_Signal_Silence_Timer(TKAVInSuiteAutoSignalSilenceTimer aValue,
                                                            TPropSetHook &aHook)
{
    // Stored before the hook runs, so code reached through the events already finds the new value
    // in the field.
    fInSuiteTimer = aValue;
    aHook.Run(); // the panel's own events first
    // Any running time leaves the groups untouched: going from isssOff to isss10 does not bring
    // back a silence setting that was cleared earlier.
    if (aValue != isssOff || !fCorrelations)
        return;
    // With the timer off no correlation group may keep its in-suite signal silence; each store
    // fires that group's own events.
    const int count = fCorrelations->GetNumCorrelation();
    // Positions count from 0, so 199 groups are visited as 0 to 198. A null group is skipped and
    // the rest are still cleared.
    for (int i = 0; i < count; ++i)
        if (TPropKAVCorrelation *correlation = fCorrelations->GetCorrelation(i))
            correlation->SetInSuite_Signal_Silence(false);
}

// Not const, because reading also changes what is shown.
TNoYes TPropKAVPanel::ReadDaylight_Saving_Time()
{
    // Registration leaves DST alone, so with the initial No it is the first read that hides the
    // row.
    Show(QStringLiteral("DST"), fDaylightSavings == Yes);
    return fDaylightSavings;
}

void TPropKAVPanel::WriteDaylight_Saving_Time(TNoYes aValue, TPropSetHook &aHook)
{
    fDaylightSavings = aValue;
    aHook.Run();
    // Follows the value that was passed in, not the field, which code run by the hook could have
    // changed meanwhile.
    Show(QStringLiteral("DST"), aValue == Yes);
}
