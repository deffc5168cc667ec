#include "property_model/PropertyKAVPanel.h"

#include "foundation/QELTGlobal.h"
#include "foundation/StringResource.h"
#include "property_model/PropertyKAVParts.h"
#include "property_model/PropertyKAVRegister.h"

namespace {

constexpr char kPanelNameLength[] = "Panel name must be less than 33 characters";
constexpr char kPasswordLength[] = "Password must be 4 digits long";
// Only a MaxVal text: the minimum of DST_ADjustment has none.
constexpr char kAdjustmentMax[] = "Adjustment value must be from 0 to %d";
constexpr char kHourRange[] = "value must be between %d and %d";

} // namespace

TPropKAVPanel::TPropKAVPanel(QObject *aOwner) : TPropKAVPanel(aOwner, nullptr, IsFourLoopPanel)
{
}

TPropKAVPanel::TPropKAVPanel(QObject *aOwner, IKAVPanelCorrelations *aCorrelations, bool aFourLoopPanel)
    : TPropBase(aOwner), fCorrelations(aCorrelations)
{
    // Step 2, the initial values, are the fields' own (plain stores: no event fires); only the
    // creation date is computed.
    fDate = LocalShortDateText(QDate::currentDate());
    Register(aFourLoopPanel);
}

void TPropKAVPanel::Register(bool aFourLoopPanel)
{
    using namespace KAVReg;
    using namespace PropReg;
    SetHelpFolder(QStringLiteral("KAV/"));
    SetHelpPrefix(QStringLiteral("Panel_"));

    // Registrations, in the order of the properties.
    AddBaseType(QStringLiteral("Panel_Name"), btName);
    Caption(*this, "Panel_Name", "Panel Name");
    AddMaxLength(QStringLiteral("Panel_Name"), 32);
    AddErrors(QStringLiteral("Panel_Name"), Len, Tr(kPanelNameLength));
    Caption(*this, "Firmware_Version", "Firmware Version");
    Caption(*this, "Database_Version", "DataBase Version");
    Caption(*this, "TOLCDBVersion", "TOLC DB Version");
    AddBaseType(QStringLiteral("Start_Date"), btDate);
    AddBaseType(QStringLiteral("Last_Modified"), btDate);
    Values(*this, "AC_Fail_Delay", {{"saOff", "Off"}, {"sa1_hour", "1 hour"}});
    for (int hours = 2; hours <= 15; ++hours)
        AddValueDisplayStr(QStringLiteral("AC_Fail_Delay"), QStringLiteral("sa%1_hours").arg(hours),
                           TranslateText(QStringLiteral("%1 hours").arg(hours)));
    Caption(*this, "Annunciator_Class", "Annunciator Class");
    Values(*this, "Auto_Signal_Silence", {{"siOff", "Off"}});
    for (int minutes = 5; minutes <= 30; ++minutes)
        AddValueDisplayStr(QStringLiteral("Auto_Signal_Silence"), QStringLiteral("si%1").arg(minutes),
                           TranslateText(QStringLiteral("%1 Minutes").arg(minutes)));
    Values(*this, "In_Suite_Auto_Signal_Silence_Timer", {{"isssOff", "Off"}, {"isss1", "1 Minute"}});
    for (int minutes = 2; minutes <= 10; ++minutes)
        AddValueDisplayStr(QStringLiteral("In_Suite_Auto_Signal_Silence_Timer"), QStringLiteral("isss%1").arg(minutes),
                           TranslateText(QStringLiteral("%1 Minutes").arg(minutes)));
    AddBaseType(QStringLiteral("DST"), btDaylightSaving);
    AddMaxValue(QStringLiteral("DST_ADjustment"), 255);
    for (const char *month : {"DST_Start_Month", "DST_End_Month"})
        Values(*this, month,
               {{"January", "January"}, {"February", "February"}, {"March", "March"}, {"April", "April"},
                {"May", "May"}, {"June", "June"}, {"July", "July"}, {"August", "August"},
                {"September", "September"}, {"October", "October"}, {"November", "November"},
                {"December", "December"}});
    for (const char *week : {"DST_Start_Week", "DST_End_Week"})
        Values(*this, week,
               {{"First", "First"}, {"Second", "Second"}, {"Third", "Third"}, {"Fourth", "Fourth"}, {"Last", "Last"}});
    for (const char *day : {"DST_Start_Weekday", "DST_End_Weekday"})
        Values(*this, day,
               {{"Sunday", "Sunday"}, {"Monday", "Monday"}, {"Tuesday", "Tuesday"}, {"Wednesday", "Wednesday"},
                {"Thursday", "Thursday"}, {"Friday", "Friday"}, {"Saturday", "Saturday"}});
    for (const char *hour : {"DST_Start_Hour", "DST_End_Hour"}) {
        AddMinValue(QString::fromLatin1(hour), 0);
        AddMaxValue(QString::fromLatin1(hour), 23);
    }
    AddBaseType(QStringLiteral("Day_Start"), btTime);
    Caption(*this, "Day_Start", "Day Start");
    AddBaseType(QStringLiteral("Night_Start"), btTime);
    Caption(*this, "Night_Start", "Night Start");
    Caption(*this, "Event_Notification", "Event Notification");
    Values(*this, "Event_Notification", {{"enZone", "Zone"}, {"enZoneDevice", "Zone/Device"}, {"enDevice", "Device "}});
    Octets(*this, QStringLiteral("Gateway"), btIP, "Gateway", 255);
    Octets(*this, QStringLiteral("IP"), btIP, "IP", 255);
    Octets(*this, QStringLiteral("SubNetMask"), btSubnetMask, "Subnet Mask", 255);
    AddBaseType(QStringLiteral("IPSettings"), btIPConfig);
    Caption(*this, "IPSettings", "IP Settings");
    Caption(*this, "Language", "Language");
    Values(*this, "Language",
           {{"EN_US", "English"}, {"FR_CA", "French"}, {"ES_CO", "Spanish"}, {"PT_BR", "Portuguese"}});
    Caption(*this, "Marketplace", "Market Place");
    Caption(*this, "Number_of_Loops", "Number of Loops");
    FixedValues(*this, "Number_of_Loops", {{"nl1", "1"}, {"nl2", "2"}, {"nl3", "3"}, {"nl4", "4"}});
    for (const char *password : {"Password", "Level_1_Password", "Level_2_Password", "Annunciator_Password"}) {
        AddBaseType(QString::fromLatin1(password), password[0] == 'A' ? btCID : btHex);
        Length(*this, password, 4, 4, kPasswordLength);
    }
    Caption(*this, "Level_1_Password", "Level 1 Password");
    Caption(*this, "Level_2_Password", "Level 2 Password");
    Caption(*this, "Annunciator_Password", "Annunciator Password");
    Values(*this, "Reset_Inhibit", {{"riOff", "Off"}, {"ri1_Minute", "1 Minute"}});
    Caption(*this, "Zone_Resound", "Zone Resound");
    Caption(*this, "Panel_Lock_Remote_Read", "Panel Lock Remote Read");
    Caption(*this, "Voltage", "Voltage");
    Values(*this, "Voltage",
           {{"vo120", "120"}, {"vo110", "110"}, {"vo115", "115"}, {"vo220", "220"}, {"vo230", "230"}, {"vo240", "240"}});
    Caption(*this, "StandAlone", "Standalone Mode");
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

    KAVReg::Disable(*this, {"Version", "Model", "Firmware_Version", "Database_Version", "Start_Date", "Last_Modified",
             "TOLCDBVersion"});
    Hide(*this, {"Positive_Alarm", "TOLCDBVersion", "Old_Password", "Connection_Type", "DST_ADjustment",
                 "DST_Start_Month", "DST_End_Month", "DST_Start_Week", "DST_End_Week", "DST_Start_Weekday",
                 "DST_End_Weekday", "DST_Start_Hour", "DST_End_Hour", "IP1", "IP2", "IP3", "IP4", "Gateway1",
                 "Gateway2", "Gateway3", "Gateway4", "SubNetMask1", "SubNetMask2", "SubNetMask3", "SubNetMask4",
                 "Version", "User_Key_1_Type", "User_Key_2_Type", "User_Key_1_Enabled", "User_Key_2_Enabled",
                 "IPMode", "Supervised_DHCP", "DNSMode", "Preffered_DNS_Server_IP1", "Preffered_DNS_Server_IP2",
                 "Preffered_DNS_Server_IP3", "Preffered_DNS_Server_IP4", "Alternate_DNS_Server_IP1",
                 "Alternate_DNS_Server_IP2", "Alternate_DNS_Server_IP3", "Alternate_DNS_Server_IP4",
                 "Supervised_DNS", "Byte_Pool", "Cloud_Connectivity"});

    // The error texts that name limits, formatted once from the limits just registered.
    AddErrors(QStringLiteral("DST_ADjustment"), MaxVal,
              FormatInts(Tr(kAdjustmentMax), {MaxValue(QStringLiteral("DST_ADjustment"))}));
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
    fInSuiteTimer = aValue;
    aHook.Run();   // the panel's own events first
    if (aValue != isssOff || !fCorrelations)
        return;
    // With the timer off no correlation group may keep its in-suite signal silence; each store
    // fires that group's own events.
    const int count = fCorrelations->GetNumCorrelation();
    for (int i = 0; i < count; ++i)
        if (TPropKAVCorrelation *correlation = fCorrelations->GetCorrelation(i))
            correlation->SetInSuite_Signal_Silence(false);
}

TNoYes TPropKAVPanel::ReadDaylight_Saving_Time()
{
    Show(QStringLiteral("DST"), fDaylightSavings == Yes);
    return fDaylightSavings;
}

void TPropKAVPanel::WriteDaylight_Saving_Time(TNoYes aValue, TPropSetHook &aHook)
{
    fDaylightSavings = aValue;
    aHook.Run();
    Show(QStringLiteral("DST"), aValue == Yes);
}
