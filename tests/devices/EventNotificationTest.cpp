// Default event notification: the kind table, the device-type table spot-checked, zone types, and the
// Active3 defaults applied to a notification object.
#include "devices/EventNotification.h"

#include "property_model/PropertyComponent.h"

#include <gtest/gtest.h>

namespace {

// The published properties the Active3 defaults set, as a notification row has them; every set is
// recorded in order through the owner's set event.
class TPropTestNotification : public TPropBase
{
    // The class macro here and the matching define after the class go together. The set event
    // hands over a property name and its value as text, which is what the Active3 test compares.
    QELT_PROP_CLASS(TPropTestNotification)
public:
    using TPropBase::TPropBase;
    // The defaults overlap with values the Active3 test expects to be set again: CID starts at
    // 200, and the dtCO_Supv_Latching row still lists CID=200. The set event therefore has to fire
    // for an unchanged value too.
    QELT_PUBLISHED(TNoYes, LCD, Yes);
    QELT_PUBLISHED(TNoYes, Printer, Yes);
    QELT_PUBLISHED(TKAVAccountType, Telco_Account, atAccount_1);
    QELT_PUBLISHED(QString, IP_Account, QStringLiteral("1,2,3,4,5,6,7,8"));
    QELT_PUBLISHED(QString, CID, QStringLiteral("200"));
};
QELT_PROP_DEFINE(TPropTestNotification);

std::string Rec(const TEventNotificationRec &r)
{
    // The expected strings depend on this order. Printer stands before LCD, and an empty CID
    // leaves two bars side by side, as in Yes|Yes||00|00. Coder4 is left out, so it needs a check
    // of its own.
    return QStringList{r.Account, r.IPAccount, r.Printer, r.LCD, r.CID, r.Act42, r.Res42}.join('|').toStdString();
}

} // namespace

TEST(EventNotification, KindTable)
{
    // The position in the array is the kind, so a row cannot be moved without changing its
    // meaning. Kinds 1 and 5 expect equal records; kinds 6 and 9 share CID 200 but differ in both
    // accounts and in Act42 and Res42.
    const char *expected[] = {
        "Account_1|255|Yes|Yes|110|10|E0", "None|0|Yes|Yes|118|40|E0",        "Account_1|255|Yes|Yes|570|80|90",
        "Account_1|255|Yes|Yes|393|70|70", "None|0|Yes|Yes|140|50|E0",        "None|0|Yes|Yes|118|40|E0",
        "Account_1|255|Yes|Yes|200|30|E0", "Account_1|255|Yes|Yes|614|00|00", "Account_1|255|Yes|Yes|373|70|F0",
        "None|0|Yes|Yes|200|00|00",
    };
    // The cast to int makes a failure print the kind as a number, because a quint8 would be
    // streamed as a character.
    for (quint8 kind = 0; kind < 10; ++kind)
        EXPECT_EQ(Rec(GetDefaultEventNotification(kind)), expected[kind]) << int(kind);
    // Above 9: the starting defaults, empty CID.
    EXPECT_EQ(Rec(GetDefaultEventNotification(10)), "Account_1|255|Yes|Yes||00|00");
    // 255 is the largest quint8, so together with 10 it covers both ends of the range above the
    // table.
    EXPECT_EQ(Rec(GetDefaultEventNotification(255)), "Account_1|255|Yes|Yes||00|00");
    EXPECT_EQ(GetDefaultEventNotification(3).Coder4, 0);
}

TEST(EventNotification, DeviceTypeTableSpotChecked)
{
    struct Case
    {
        // A plain int lets a row hold a raw number such as 147 or 255 beside the named types; the
        // loop casts it to TDeviceTypes.
        int Type;
        const char *Expected;
    };
    // The rows from dtNone on expect the record of kind 8, 373|70|F0. Numbers past the types get
    // that full record as well, not an empty one or an error.
    const Case cases[] = {
        {dtZone_Alarm, "Account_1|255|Yes|Yes|110|10|E0"},
        {dtPanel_Event_Alarm, "Account_1|255|Yes|Yes|110|10|E0"},
        {dtSmoke_Verified, "Account_1|255|Yes|Yes|111|10|E0"},
        {dtSmoke_CO_Supv_Non_Latching, "Account_1|255|Yes|Yes|111|10|E0"}, // 119
        {dtSmoke_Verified_COMonitorNonLatch, "Account_1|255|Yes|Yes|111|10|E0"},
        {dtWaterFlow_NoDelay_ClsA, "Account_1|255|Yes|Yes|113|10|E0"},
        {dtHeat_Supv_Smoke_Non_Latching, "Account_1|255|Yes|Yes|114|10|E0"},
        {dtHeat_ROR_CO_Monitor_Non_Latching, "Account_1|255|Yes|Yes|114|10|E0"},
        {dtPull_Station_Class_A, "Account_1|255|Yes|Yes|115|10|E0"},
        {dtDuct_Alarm, "Account_1|255|Yes|Yes|116|10|E0"},
        {dtCO_Alarm, "Account_1|255|Yes|Yes|162|10|E0"},
        {dtCO_Supv_Latching, "Account_1|255|Yes|Yes|200|30|E0"},
        {dtSmokeSupvNonLatch_COMonitorNonLatch, "Account_1|255|Yes|Yes|200|30|E0"}, // 141
        {dtRelay_Non_Silence_NC_Latched, "None|0|Yes|Yes|140|50|E0"},
        {dtCO_Monitor_Non_Latching, "None|0|Yes|Yes|140|50|E0"},
        {dtRemote_Reset, "None|0|No|No|305|50|E0"},
        {dtRemote_Drill, "None|0|No|No|601|50|E0"},
        {dtRemote_Signal_Silence, "None|0|No|No|328|50|E0"},
        {dtRemote_ACFail, "None|0|Yes|Yes|301|50|E0"},
        {dtNone, "Account_1|255|Yes|Yes|373|70|F0"},
        {dtPrinter_Supervised, "Account_1|255|Yes|Yes|373|70|F0"},
        {dtAnnunciator_DZN_2_LED_24X, "Account_1|255|Yes|Yes|373|70|F0"},
        {dtRelay_Non_Silenceable_Latched, "Account_1|255|Yes|Yes|373|70|F0"}, // 85
        {dtOutput_Future_Use14, "Account_1|255|Yes|Yes|373|70|F0"},           // 101
        {147, "Account_1|255|Yes|Yes|373|70|F0"},
        {255, "Account_1|255|Yes|Yes|373|70|F0"},
    };
    // Many rows expect the same string, so the type number is added to tell which row failed.
    for (const Case &c : cases)
        EXPECT_EQ(Rec(GetDeviceTypeEventNotification(TDeviceTypes(c.Type))), c.Expected) << c.Type;
}

TEST(EventNotification, ZoneTypesTakeTheirZoneDeviceType)
{
    EXPECT_EQ(GetZoneTypeEventNotification(szAlarm).CID, "110");
    EXPECT_EQ(GetZoneTypeEventNotification(szMonitor).CID, "140");
    EXPECT_EQ(GetZoneTypeEventNotification(szWaterFlow).CID, "113");
    EXPECT_EQ(Rec(GetZoneTypeEventNotification(szSupervisory)), "Account_1|255|Yes|Yes|200|30|E0");
    // A raw value of 9 has to give the same record as szSupervisory in the line before.
    EXPECT_EQ(Rec(GetZoneTypeEventNotification(TKAVZoneType(9))), "Account_1|255|Yes|Yes|200|30|E0");
}

// The call has two results that are checked apart: the sets made on the object and the record
// filled in. They need not agree. For dtSmoke the object ends with CID 000 and no accounts, while
// the record holds CID 0, Account_1 and 255.
TEST(EventNotification, Active3DefaultsAppliedToANotification)
{
    struct Case
    {
        int Type;
        // The whole sequence is compared, not just the final values, because properties are set
        // more than once. For dtSmoke, Telco_Account goes from atAccount_1 to atNone and Printer
        // from Yes to No, so the last set decides.
        const char *Sets;   // name=value of every set, in order
        const char *Record; // the record handed back
    };
    const Case cases[] = {
        {dtHeat_Smoke_Alarm,
         "Printer=Yes Telco_Account=atAccount_1 CID=111 Telco_Account=atAccount_1 LCD=Yes IP_Account=1,2,3,4,5,6,7,8",
         "Account_1|255|Yes|Yes|111|10|E0"},
        {dtSmokeSupvLatch_COAlarm, // 132: a CO alarm, LCD as it was
         "Printer=Yes Telco_Account=atAccount_1 CID=162 Telco_Account=atAccount_1 IP_Account=1,2,3,4,5,6,7,8",
         "Account_1|255|Yes|Yes|162|30|E0"},
        {dtSmokeHeat_CO_Monitor_Latching, // 111
         "Printer=Yes Telco_Account=atAccount_1 CID=140 Telco_Account=atNone IP_Account=None",
         "Account_1|0|Yes|Yes|140|10|E0"},
        {dtCO_Supv_Latching,
         "Printer=Yes Telco_Account=atAccount_1 CID=200 Telco_Account=atAccount_1 LCD=Yes IP_Account=1,2,3,4,5,6,7,8",
         "Account_1|255|Yes|Yes|200|30|E0"},
        {dtWaterFlow_NoDelay, // inside 102-146 but no second activation
         "Printer=Yes Telco_Account=atAccount_1 CID=000 Telco_Account=atNone IP_Account=None Printer=No",
         "Account_1|255|Yes|Yes|0|10|E0"},
        {dtSmoke, "Printer=Yes Telco_Account=atAccount_1 CID=000 Telco_Account=atNone IP_Account=None Printer=No",
         "Account_1|255|Yes|Yes|0|10|E0"},
        {200, // beyond the types: a trouble, and no second activation
         "Printer=Yes Telco_Account=atAccount_1 CID=000 Telco_Account=atNone IP_Account=None Printer=No",
         "Account_1|255|Yes|Yes|0|70|F0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Type);
        // A new object and list for each row keep the sets of one type out of the next row's
        // result.
        TPropTestNotification n;
        QStringList sets;
        // The list is captured by reference, so sets made inside the call below show up in it. An
        // LCD that is left alone shows as a missing LCD= entry, which its value alone could not
        // prove, as it starts at Yes.
        n.OnSetProperty = [&sets](TPropBase *, const QString &name, const QString &value) {
            sets << name + "=" + value;
            return true;
        };
        TEventNotificationRec rec;
        SetDeviceTypeNotificationDefaults(TDeviceTypes(c.Type), n, rec);
        EXPECT_EQ(sets.join(' ').toStdString(), c.Sets);
        EXPECT_EQ(Rec(rec), c.Record);
    }
    // The values land on the object.
    TPropTestNotification n;
    // LCD starts at Yes, so it is turned to No first. Still reading No afterwards shows that
    // dtSmoke leaves it untouched.
    n.SetLCD(No);
    TEventNotificationRec rec;
    // No set event is attached here, so the getters below show that the values are stored without
    // a listener.
    SetDeviceTypeNotificationDefaults(dtSmoke, n, rec);
    EXPECT_EQ(n.GetCID(), "000");
    EXPECT_EQ(n.GetTelco_Account(), atNone);
    EXPECT_EQ(n.GetPrinter(), No);
    EXPECT_EQ(n.GetLCD(), No);
    EXPECT_EQ(n.GetIP_Account(), "None");
}

TEST(EventNotification, RoutingForTheElementWriter)
{
    const TKAVDefaultRouting routing = KAVEventNotificationRouting();
    const TKAVEventRouting remote = routing.OfDeviceType(dtRemote_Drill);
    // The routing carries five of the fields and no Act42 or Res42. The text is the dtRemote_Drill
    // row of the device-type table without its last two parts.
    EXPECT_EQ(QStringList({remote.Account, remote.IPAccount, remote.Printer, remote.LCD, remote.CID}).join('|'),
              "None|0|No|No|601");
    // This is the CID of row 3 in the kind table, reached through the routing's second lookup.
    EXPECT_EQ(routing.OfKind(ekMaintenance).CID, "393");
}
