// The 141 built-in system events of a new addressable-panel document, with their rows.
#include "foundation/XMLTemplatesKAV.h"

#include <algorithm>

namespace {

using Rows = std::vector<TKAVEventRowDef>;

// Row makers, in the row's own words: kind (LCD, Printer, IPAccount, Account, CID).
TKAVEventRowDef R(const char *name, bool lcd, bool printer, int ip, const char *account, const char *cid)
{
    // The braces fill TKAVEventRowDef by position, so the arguments must keep the order of its
    // members; two neighbouring flags or strings exchanged by mistake would still compile.
    // fromLatin1 makes QStrings out of the literals, which therefore have to stay within Latin-1.
    return {QString::fromLatin1(name), lcd, printer, ip, QString::fromLatin1(account), QString::fromLatin1(cid)};
}
// One-letter flags keep a table row on one line. They fill the LCD and the printer place of R, in
// that order: "N, Y" in the Reset event means printer only.
constexpr bool Y = true;
constexpr bool N = false;

// A loop event carries no ID of its own, because its place in the table decides it. The same entry
// serves all four loops.
struct TLoopEventDef
{
    // Appended to "Loop n ", which already ends in a space, so the part starts without one: "Map
    // Fault" becomes "Loop 2 Map Fault".
    const char *NamePart;
    const char *DescriptionPart;
    Rows Rows_;
};

// Event k (1..10) of every loop; IDs are the loop's base + k.
const std::vector<TLoopEventDef> &LoopEvents()
{
    // The order of the entries is part of the data: BuildSystemEvents counts them to make the IDs.
    // "Map Mismatch" stands seventh and becomes 1007, 2007, 12007 and 13007. An entry put in the
    // middle would renumber those after it in every loop, and each added entry makes four more
    // events.
    static const std::vector<TLoopEventDef> events = {
        {"Initializing", "Initializing", {R("Active", Y, Y, 0, "None", "000")}},
        {"Fault", "Fault", {R("Disable", Y, Y, 0, "None", "500"), R("Trouble", Y, Y, 255, "Account_1", "331")}},
        {"Map Fault", "Map Fault", {R("Trouble", Y, Y, 255, "Account_1", "331")}},
        {"Interface Card Fault",
         "Card Fault",
         {R("Disable", Y, Y, 0, "None", "500"), R("Trouble", Y, Y, 255, "Account_1", "333")}},
        {"Unconfigured Alarm",
         "Uncfgrd Alarm",
         {R("Active", Y, Y, 255, "Account_1", "110"), R("Disable", Y, Y, 0, "None", "500")}},
        {"Unconfigured Trouble",
         "Uncfgrd Trbl",
         {R("Disable", Y, Y, 0, "None", "500"), R("Trouble", N, N, 0, "None", "331")}},
        {"Map Mismatch", "Map Mismatch", {R("Trouble", Y, Y, 0, "None", "331")}},
        {"Device Limit Exceeded", "Over Limits", {R("Trouble", Y, Y, 0, "None", "331")}},
        {"Address Zero", "Device 000", {R("Trouble", Y, Y, 0, "None", "331")}},
        {"Map In Progress", "Mapping", {R("Active", Y, Y, 0, "None", "000")}},
    };
    return events;
}

// An event whose ID is written out, so moving an entry within its table does not renumber it. The
// panel, the network singles and the tail share this type.
struct TFixedEventDef
{
    int ID;
    const char *Name;
    // May be null, as in TailEvents; FromFixed then uses the name as the description.
    const char *Description;
    Rows Rows_;
};

// Panel, internal-fault and dialer events 3001..5007.
const std::vector<TFixedEventDef> &PanelEvents()
{
    // The row that stands before "Trouble" in the events that can also be disabled. Each call
    // makes a new row, so every event owns its copy.
    const auto disable = [] { return R("Disable", Y, Y, 0, "None", "500"); };
    // Names are unique here but descriptions are not: 3014, 3026 and 3027 all read "Common
    // Trouble" with code 373. They differ in where they report: 0 and "None", 0 and "Account_1",
    // 255 and "None". Tell events apart by ID, never by description.
    static const std::vector<TFixedEventDef> events = {
        {3001, "System Startup", "System Startup", {R("Active", Y, Y, 0, "None", "000")}},
        {3002, "Program Mode", "Program Mode", {R("Trouble", Y, Y, 255, "Account_1", "627")}},
        {3003, "Reset", "Reset", {R("Active", N, Y, 255, "Account_1", "305")}},
        {3004, "Reset Signal Silence Inhibit", "Reset/Sil Inhibit", {R("Active", Y, Y, 0, "None", "000")}},
        {3005, "Panel Silence", "Panel Silence", {R("Trouble", N, N, 0, "None", "315")}},
        {3006, "Signal Silence", "Signal Silence", {R("Trouble", N, Y, 0, "None", "328")}},
        {3007, "Drill", "Drill", {R("Active", Y, Y, 0, "None", "601")}},
        {3008, "Walk Test", "Walk Test", {R("Trouble", Y, Y, 255, "Account_1", "607")}},
        {3009, "Test Fire", "Test Fire", {R("Trouble", N, N, 0, "None", "604")}},
        {3010, "Clear History", "Clear History", {R("Trouble", N, N, 255, "Account_1", "621")}},
        {3011, "User Set Time", "Time", {R("Trouble", N, N, 255, "Account_1", "625")}},
        {3012, "User Set Date", "Date", {R("Trouble", N, N, 255, "Account_1", "625")}},
        {3013, "Common Disable", "Common Disable", {R("Trouble", N, N, 255, "Account_1", "500")}},
        {3014, "Common Trouble", "Common Trouble", {R("Trouble", N, N, 0, "None", "373")}},
        {3015, "Ground Fault", "System Ground Fault", {disable(), R("Trouble", Y, Y, 255, "Account_1", "310")}},
        {3016, "Battery Charger", "Battery Charger", {disable(), R("Trouble", Y, Y, 255, "Account_1", "309")}},
        {3017, "Battery Low", "Battery Low", {disable(), R("Trouble", Y, Y, 255, "Account_1", "302")}},
        {3018, "Battery Placement", "Battery Missing", {disable(), R("Trouble", Y, Y, 255, "Account_1", "311")}},
        {3019, "AC Power", "Local AC Power", {disable(), R("Trouble", Y, Y, 0, "None", "301")}},
        {3020, "Auxiliary Power 1", "Aux. Power 1", {disable(), R("Trouble", Y, Y, 255, "Account_1", "312")}},
        {3021, "Auxiliary Power 2", "Aux. Power 2", {disable(), R("Trouble", Y, Y, 255, "Account_1", "312")}},
        {3022, "System AC Power", "System Wide AC Power", {disable(), R("Trouble", N, N, 255, "Account_1", "301")}},
        {3023, "Common Alarm", "Common Alarm", {R("Active", N, N, 255, "Account_1", "110")}},
        {3024, "Common Supervisory", "Common Supervisory", {R("Active", N, N, 255, "Account_1", "200")}},
        {3025, "Common Monitor", "Common Monitor", {R("Active", N, N, 0, "None", "140")}},
        {3026, "Common Trouble for Telco", "Common Trouble", {R("Trouble", N, N, 0, "Account_1", "373")}},
        {3027, "Common Trouble for Network", "Common Trouble", {R("Trouble", N, N, 255, "None", "373")}},
        {3028, "Outputs Are Latched", "Outputs Are Latched", {R("Active", Y, Y, 0, "None", "140")}},
        {3029, "Alarm ON", "Alarm ON", {R("Active", Y, Y, 255, "Account_1", "115")}},
        {4001, "Internal Self Test Fault", "Self Test Fault", {R("Trouble", Y, Y, 0, "None", "307")}},
        {4002, "Internal panel Fault", "Internal Fault", {R("Trouble", Y, Y, 255, "Account_1", "307")}},
        {5001,
         "Dialer Disable Remote Disconnect",
         "Dialer Dsbl/Rem Disc",
         {R("Trouble", Y, Y, 255, "Account_1", "551")}},
        {5002,
         "Dialer Telephone Line 1 Fault",
         "Dialer Line 1 Fault",
         {disable(), R("Trouble", Y, Y, 255, "Account_1", "351")}},
        {5003,
         "Dialer Telephone Line 2 Fault",
         "Dialer Line 2 Fault",
         {disable(), R("Trouble", Y, Y, 255, "Account_1", "352")}},
        {5004, "Dialer Delivery Failure", "Dialer Deliver Fail.", {R("Trouble", Y, Y, 255, "Account_1", "354")}},
        {5005, "Dialer Normal Test", "Dialer Normal Test", {R("Trouble", N, N, 255, "Account_1", "602")}},
        {5006, "Dialer Abnormal Test", "Dialer Abnormal Test", {R("Trouble", N, N, 255, "Account_1", "608")}},
        {5007, "Dialer Configuration Trouble", "Dialer Configuration", {R("Trouble", Y, Y, 255, "None", "354")}},
    };
    return events;
}

// Network event families for n = 1..8: ID base + n, name and description around n.
struct TNetFamilyDef
{
    // One less than the family's first ID, since n starts at 1: base 6008 gives 6009 to 6016. The
    // base itself belongs to another event, so 6019 is both the base of a family and the ID of the
    // DNS fault.
    int Base;
    // The spaces around the number belong to these literals: "Net Receiver " + "3" + "
    // Configuration Trouble".
    const char *NameBefore, *NameAfter;
    const char *DescBefore, *DescAfter; // null: the description is the name
    Rows Rows_;
};

const std::vector<TNetFamilyDef> &NetFamilies()
{
    // Five families of eight make 40 events. They cover 6001 to 6016 and 6020 to 6043; NetSingles
    // fills the gap between. A changed base must keep clear of both the other families and the
    // singles, as nothing here checks for a repeated ID.
    static const std::vector<TNetFamilyDef> families = {
        {6000,
         "Net Receiver ",
         " Primary Communication Trouble",
         "Net Recvr ",
         " Pry Comm Fault",
         {R("Trouble", Y, Y, 0, "Account_1", "354")}},
        {6008,
         "Net Receiver ",
         " Configuration Trouble",
         "Net Recvr ",
         " Conf Fault",
         {R("Disable", Y, Y, 0, "None", "500"), R("Trouble", Y, Y, 0, "Account_1", "354")}},
        {6019,
         "Net Receiver ",
         " Secondary Communication Trouble",
         "Net Recvr ",
         " Sec Comm Fault",
         {R("Trouble", Y, Y, 0, "Account_1", "354")}},
        {6027, "IP Dialer Account ", " Normal Test", nullptr, nullptr, {R("Trouble", N, N, 0, "Account_1", "602")}},
        {6035,
         "IP Dialer Account ",
         " Abnormal Test",
         nullptr,
         nullptr,
         {R("Trouble", N, N, 0, "Account_1", "608")}},
    };
    return families;
}

// The network events that exist once and have no number in their name. They take 6017 to 6019,
// between the second and the third family.
const std::vector<TFixedEventDef> &NetSingles()
{
    static const std::vector<TFixedEventDef> events = {
        {6017, "IP Gateway Trouble", "IP Gateway Trouble", {R("Trouble", Y, Y, 0, "Account_1", "354")}},
        {6018, "DHCP Communication Fault", "DHCP Comm Fault", {R("Trouble", Y, Y, 0, "Account_1", "354")}},
        {6019, "DNS Communication Fault", "DNS Comm Fault", {R("Trouble", Y, Y, 0, "Account_1", "354")}},
    };
    return events;
}

const std::vector<TFixedEventDef> &TailEvents()
{
    // Each description is null on purpose, so name and description come out the same.
    static const std::vector<TFixedEventDef> events = {
        {14001, "Firmware Download Progress", nullptr, {R("Active", Y, Y, 0, "None", "000")}},
        {14002, "Firmware Download Aborted", nullptr, {R("Trouble", Y, Y, 0, "None", "000")}},
        {14003, "Firmware Download Failed", nullptr, {R("Trouble", Y, Y, 0, "None", "000")}},
        {14004, "Firmware Download Completed", nullptr, {R("Trouble", Y, Y, 0, "None", "000")}},
        {15001, "Cloud Provision Fault", nullptr, {R("Trouble", Y, Y, 0, "None", "354")}},
        {15002, "Cloud Communication Fault", nullptr, {R("Trouble", Y, Y, 0, "None", "354")}},
        {15003, "Panel Certificate Fault", nullptr, {R("Trouble", Y, Y, 0, "None", "354")}},
    };
    return events;
}

// Turns a table entry into the public form. The rows are copied, because the tables are static and
// const and stay as they are.
TKAVSystemEventDef FromFixed(const TFixedEventDef &d)
{
    const QString name = QString::fromLatin1(d.Name);
    return {d.ID, name, d.Description ? QString::fromLatin1(d.Description) : name, d.Rows_};
}

// Joins the tables in a fixed order: loops, panel, network, NACs, printer, annunciators, tail. The
// result as a whole is not sorted by ID, since loops 3 and 4 (12001 to 13010) come before 3001; a
// search by ID must not assume that it is.
std::vector<TKAVSystemEventDef> BuildSystemEvents()
{
    std::vector<TKAVSystemEventDef> all;
    // 40 loop, 38 panel, 43 network, 4 NAC, 1 printer, 8 annunciator and 7 tail events. The number
    // only reserves room; a table that grows still works, at the price of a reallocation.
    all.reserve(141);

    // Loops 3 and 4 do not follow on from 2000, as 3001 and up belong to the panel events. That is
    // why the bases are listed and not calculated.
    constexpr int loopBases[4] = {1000, 2000, 12000, 13000};
    for (int loop = 1; loop <= 4; ++loop) {
        const QString prefix = QStringLiteral("Loop %1 ").arg(loop);
        int k = 0;
        for (const TLoopEventDef &e : LoopEvents()) {
            // Counted up before use, so the first event gets base + 1 and no event gets the bare
            // base.
            ++k;
            all.push_back({loopBases[loop - 1] + k, prefix + QLatin1String(e.NamePart),
                           prefix + QLatin1String(e.DescriptionPart), e.Rows_});
        }
    }

    for (const TFixedEventDef &e : PanelEvents())
        all.push_back(FromFixed(e));

    // Network events stand in ID order 6001..6043.
    std::vector<TKAVSystemEventDef> net;
    // Collected apart from the rest, so that the sort below touches the network events only.
    for (const TNetFamilyDef &f : NetFamilies())
        for (int n = 1; n <= 8; ++n) {
            const QString num = QString::number(n);
            const QString name = QLatin1String(f.NameBefore) + num + QLatin1String(f.NameAfter);
            const QString desc =
                f.DescBefore ? QLatin1String(f.DescBefore) + num + QLatin1String(f.DescAfter) : name;
            net.push_back({f.Base + n, name, desc, f.Rows_});
        }
    for (const TFixedEventDef &e : NetSingles())
        net.push_back(FromFixed(e));
    // Moves the three singles, appended last, in between 6016 and 6020. The IDs are all different,
    // so it does not matter that std::sort may reorder equal elements.
    std::sort(net.begin(), net.end(), [](const auto &a, const auto &b) { return a.ID < b.ID; });
    all.insert(all.end(), net.begin(), net.end());

    // NAC faults carry the NAC's own disable and trouble codes.
    constexpr const char *nacDisable[4] = {"521", "522", "526", "527"};
    // Runs parallel to nacDisable, both read at n - 1. The codes jump after the second NAC, so
    // they cannot be worked out from n: event 7003 gets 526 and 326.
    constexpr const char *nacTrouble[4] = {"321", "322", "326", "327"};
    for (int n = 1; n <= 4; ++n)
        all.push_back(
            {7000 + n,
             QStringLiteral("NAC %1 Fault").arg(n),
             QStringLiteral("NAC %1").arg(n),
             {R("Disable", Y, Y, 255, "Account_1", nacDisable[n - 1]), R("Test", Y, Y, 255, "Account_1", "600"),
              R("Trouble", Y, Y, 255, "Account_1", nacTrouble[n - 1])}});
    all.push_back({8001,
                   QStringLiteral("Printer Fault"),
                   QStringLiteral("Printer"),
                   {R("Trouble", Y, Y, 255, "Account_1", "336")}});
    // All eight share code 334; only the ID, name and description say which annunciator is meant.
    for (int n = 1; n <= 8; ++n)
        all.push_back({9000 + n,
                       QStringLiteral("Annunciator %1 Fault").arg(n),
                       QStringLiteral("Annunciator %1").arg(n),
                       {R("Trouble", Y, Y, 255, "Account_1", "334")}});
    for (const TFixedEventDef &e : TailEvents())
        all.push_back(FromFixed(e));
    return all;
}

} // namespace

// The list is built on the first call and kept until the program ends; later calls return the same
// object. C++ guarantees that the static is initialised once even when threads arrive together.
// Callers get a const reference and must copy the list to change it.
const std::vector<TKAVSystemEventDef> &KAVBuiltInSystemEvents()
{
    static const std::vector<TKAVSystemEventDef> events = BuildSystemEvents();
    return events;
}
