// Default event notification: the kind table, the device-type table and the Active3 table.
#include "devices/EventNotification.h"

#include "property_model/PropertyComponent.h"

#include <array>

namespace {

// ---- Event kinds ----

struct TKindRow
{
    const char *Account, *IPAccount, *CID, *Act42, *Res42;
};

// clang-format off
// By kind 0-9. Printer and LCD are "Yes" for every kind.
constexpr TKindRow KKinds[] = {
    {"Account_1", "255", "110", "10", "E0"},   // 0 Alarm
    {"None", "0", "118", "40", "E0"},          // 1 Alarm Verify
    {"Account_1", "255", "570", "80", "90"},   // 2 Disable
    {"Account_1", "255", "393", "70", "70"},   // 3 Maintenance
    {"None", "0", "140", "50", "E0"},          // 4 Monitor
    {"None", "0", "118", "40", "E0"},          // 5 Pre Alarm
    {"Account_1", "255", "200", "30", "E0"},   // 6 Supervisory
    {"Account_1", "255", "614", "00", "00"},   // 7 Test
    {"Account_1", "255", "373", "70", "F0"},   // 8 Trouble
    {"None", "0", "200", "00", "00"},          // 9 Active3
};
static_assert(std::size(KKinds) == ekActive3 + 1);
// clang-format on

// ---- Device types: base kind and CID of the Active routing ----

struct TTypeRoute
{
    quint8 Kind = ekTrouble;
    const char *CID = "373";
    bool Quiet = false; // neither printed nor shown on the LCD
};

struct TTypeRow
{
    int First, Last; // ordinals, inclusive
    TTypeRoute Route;
};

// Every type not listed (35-39, 44-76, 79-85, 88-101 and any value above 146) is a trouble, "373".
constexpr TTypeRow KTypeRows[] = {
    // Alarm
    {dtZone_Alarm, dtZone_Alarm, {ekAlarm, "110"}},
    {dtAlarm, dtAlarm_Class_A, {ekAlarm, "110"}},
    {dtPanel_Event_Alarm, dtPanel_Event_Alarm, {ekAlarm, "110"}},
    // Smoke, also with carbon monoxide
    {dtSmoke, dtSmoke_Verified, {ekAlarm, "111"}},
    {dtSmoke_Class_A, dtSmoke_Class_A, {ekAlarm, "111"}},
    {dtSmokeHeat_CO_Alarm, dtSmoke_CO_Supv_Non_Latching, {ekAlarm, "111"}},
    {dtSmoke_Verified_COAlarm, dtSmoke_Verified_COMonitorNonLatch, {ekAlarm, "111"}},
    // Water flow
    {dtZone_Water_Flow, dtZone_Water_Flow, {ekAlarm, "113"}},
    {dtWater_Flow, dtWater_Flow_Retard, {ekAlarm, "113"}},
    {dtWater_Flow_Class_A, dtWater_Flow_Class_A, {ekAlarm, "113"}},
    {dtWaterFlow_NoDelay, dtWaterFlow_NoDelay_ClsA, {ekAlarm, "113"}},
    // Heat, also with supervisory smoke or carbon monoxide
    {dtHeat, dtHeat_ROR, {ekAlarm, "114"}},
    {dtHeat_Class_A, dtHeat_Class_A, {ekAlarm, "114"}},
    {dtHeat_Smoke_Alarm, dtHeat_Supv_Smoke_Non_Latching, {ekAlarm, "114"}},
    {dtHeat_Fixed_CO_Supv_Latching, dtHeat_ROR_CO_Monitor_Non_Latching, {ekAlarm, "114"}},
    // Pull station, duct, carbon monoxide alarm
    {dtPull_Station, dtPull_Station, {ekAlarm, "115"}},
    {dtPull_Station_Class_A, dtPull_Station_Class_A, {ekAlarm, "115"}},
    {dtDuct_Alarm, dtDuct_Alarm, {ekAlarm, "116"}},
    {dtCO_Alarm, dtCO_Alarm, {ekAlarm, "162"}},
    // Supervisory
    {dtZone_Supervisory, dtZone_Supervisory, {ekSupervisory, "200"}},
    {dtDuct_Supervisory_Latching, dtDuct_Supervisory_Non_Latching, {ekSupervisory, "200"}},
    {dtSupervisory_Latching, dtSupervisory_Non_Latching, {ekSupervisory, "200"}},
    {dtSupervisory_Latching_Class_A, dtSupervisory_Non_Latching_Class_A, {ekSupervisory, "200"}},
    {dtCO_Supv_Latching, dtCO_Supv_Non_Latching, {ekSupervisory, "200"}},
    {dtSmokeSupvLatch_COAlarm, dtSmokeSupvNonLatch_COMonitorNonLatch, {ekSupervisory, "200"}},
    // Monitor and remote control
    {dtZone_Monitor, dtZone_Monitor, {ekMonitor, "140"}},
    {dtMonitor, dtMonitor, {ekMonitor, "140"}},
    {dtMonitor_Class_A, dtMonitor_Class_A, {ekMonitor, "140"}},
    {dtRelay_Silence_NC, dtRelay_Non_Silence_NO, {ekMonitor, "140"}},
    {dtPanel_Event_Monitor, dtPanel_Event_Monitor, {ekMonitor, "140"}},
    {dtRelay_Non_Silence_NO_Latched, dtRelay_Non_Silence_NC_Latched, {ekMonitor, "140"}},
    {dtCO_Monitor_Latching, dtCO_Monitor_Non_Latching, {ekMonitor, "140"}},
    {dtRemote_Reset, dtRemote_Reset, {ekMonitor, "305", true}},
    {dtRemote_Drill, dtRemote_Drill, {ekMonitor, "601", true}},
    {dtRemote_Signal_Silence, dtRemote_Signal_Silence, {ekMonitor, "328", true}},
    {dtRemote_ACFail, dtRemote_ACFail, {ekMonitor, "301"}},
};

// By ordinal 0-255 (every value of the one-byte enumeration). Built at compile time: a type in two
// rows does not compile.
constexpr std::array<TTypeRoute, 256> KTypeRoutes = [] {
    std::array<TTypeRoute, 256> routes{};
    std::array<bool, 256> listed{};
    for (const TTypeRow &row : KTypeRows) {
        for (int t = row.First; t <= row.Last; ++t) {
            if (listed[size_t(t)])
                throw "device type listed twice";
            listed[size_t(t)] = true;
            routes[size_t(t)] = row.Route;
        }
    }
    return routes;
}();

// ---- Active3 by device type (only 102-146 are told apart) ----

struct TActive3Route
{
    const char *CID;           // set on the notification
    TKAVAccountType Account;   // set on the notification
    const char *IPAccount;     // into the record; null: the record keeps the Active routing's
    bool ShowOnLCD;            // the notification's LCD becomes "Yes"; else it stays
    const char *IPAccountList; // set on the notification
    const char *RecordCID;     // into the record; "0": no second activation
    bool PrinterOff;           // the notification's Printer becomes "No"
};

// clang-format off
constexpr TActive3Route KHeatSmokeAlarm = {"111", atAccount_1, "255", true, "1,2,3,4,5,6,7,8", "111", false};
constexpr TActive3Route KCOAlarm = {"162", atAccount_1, "255", false, "1,2,3,4,5,6,7,8", "162", false};
constexpr TActive3Route KCOMonitor = {"140", atNone, "0", false, "None", "140", false};
constexpr TActive3Route KCOSupervisory = {"200", atAccount_1, "255", true, "1,2,3,4,5,6,7,8", "200", false};
constexpr TActive3Route KNoActive3 = {"000", atNone, nullptr, false, "None", "0", true};

struct TActive3Row
{
    int First, Last;
    const TActive3Route *Route;
};

constexpr TActive3Row KActive3Rows[] = {
    {102, 102, &KHeatSmokeAlarm},
    {105, 105, &KCOAlarm}, {110, 110, &KCOAlarm}, {115, 115, &KCOAlarm}, {124, 125, &KCOAlarm},
    {132, 132, &KCOAlarm}, {137, 137, &KCOAlarm}, {142, 142, &KCOAlarm},
    {108, 109, &KCOMonitor}, {111, 112, &KCOMonitor}, {116, 117, &KCOMonitor}, {126, 129, &KCOMonitor},
    {135, 136, &KCOMonitor}, {140, 141, &KCOMonitor}, {145, 146, &KCOMonitor},
    {103, 104, &KCOSupervisory}, {106, 107, &KCOSupervisory}, {113, 114, &KCOSupervisory},
    {118, 123, &KCOSupervisory}, {133, 134, &KCOSupervisory}, {138, 139, &KCOSupervisory},
    {143, 144, &KCOSupervisory},
};
// clang-format on

const TActive3Route &Active3Route(TDeviceTypes deviceType)
{
    for (const TActive3Row &row : KActive3Rows)
        if (deviceType >= row.First && deviceType <= row.Last)
            return *row.Route;
    return KNoActive3; // every other type, 130 and 131 among them
}

const QString KYes = QStringLiteral("Yes");
const QString KNo = QStringLiteral("No");

} // namespace

TEventNotificationRec GetDefaultEventNotification(quint8 kind)
{
    TEventNotificationRec rec;
    rec.Account = QStringLiteral("Account_1");
    rec.IPAccount = QStringLiteral("255");
    rec.Printer = KYes;
    rec.LCD = KYes;
    rec.Act42 = QStringLiteral("00");
    rec.Res42 = QStringLiteral("00");
    if (kind < std::size(KKinds)) {
        const TKindRow &row = KKinds[kind];
        rec.Account = QString::fromLatin1(row.Account);
        rec.IPAccount = QString::fromLatin1(row.IPAccount);
        rec.CID = QString::fromLatin1(row.CID);
        rec.Act42 = QString::fromLatin1(row.Act42);
        rec.Res42 = QString::fromLatin1(row.Res42);
    }
    return rec;
}

TEventNotificationRec GetDeviceTypeEventNotification(TDeviceTypes deviceType)
{
    const TTypeRoute &route = KTypeRoutes[deviceType];
    TEventNotificationRec rec = GetDefaultEventNotification(route.Kind);
    rec.CID = QString::fromLatin1(route.CID);
    if (route.Quiet) {
        rec.Printer = KNo;
        rec.LCD = KNo;
    }
    return rec;
}

TEventNotificationRec GetZoneTypeEventNotification(TKAVZoneType zoneType)
{
    switch (zoneType) {
    case szAlarm: return GetDeviceTypeEventNotification(dtZone_Alarm);
    case szMonitor: return GetDeviceTypeEventNotification(dtZone_Monitor);
    case szWaterFlow: return GetDeviceTypeEventNotification(dtZone_Water_Flow);
    default: return GetDeviceTypeEventNotification(dtZone_Supervisory);
    }
}

void SetDeviceTypeNotificationDefaults(TDeviceTypes deviceType, TPropBase &notification,
                                       TEventNotificationRec &rec)
{
    TEventNotificationRec local = GetDeviceTypeEventNotification(deviceType);
    notification.SetPropValue(u"Printer", local.Printer);
    notification.SetPropValue(u"Telco_Account", QStringLiteral("at") + local.Account);
    const TActive3Route &route = Active3Route(deviceType);
    notification.SetPropValue(u"CID", QString::fromLatin1(route.CID));
    notification.SetPropValue(u"Telco_Account", EnumName(route.Account));
    if (route.IPAccount)
        local.IPAccount = QString::fromLatin1(route.IPAccount);
    if (route.ShowOnLCD)
        notification.SetPropValue(u"LCD", KYes);
    notification.SetPropValue(u"IP_Account", QString::fromLatin1(route.IPAccountList));
    if (route.PrinterOff)
        notification.SetPropValue(u"Printer", KNo);
    local.CID = QString::fromLatin1(route.RecordCID);
    rec = local;
}

QString GetDeviceTypeActive3CID(TDeviceTypes deviceType)
{
    return QString::fromLatin1(Active3Route(deviceType).RecordCID);
}

TKAVDefaultRouting KAVEventNotificationRouting()
{
    const auto routing = [](const TEventNotificationRec &r) {
        return TKAVEventRouting{r.Account, r.IPAccount, r.Printer, r.LCD, r.CID};
    };
    return {[routing](TDeviceTypes t) { return routing(GetDeviceTypeEventNotification(t)); },
            [routing](quint8 kind) { return routing(GetDefaultEventNotification(kind)); }};
}
