// New documents of the conventional panels: the KRO series (root "Panel" with the series' own dialer
// and the PLM dialer that can be fitted) and the PLM series (also written for the QYX and QNT
// conventional types). One element per line, three spaces of indentation per level, CR LF.
#include "foundation/XMLTemplates.h"

#include "foundation/Crypto.h"
#include "foundation/SettingsStore.h"
#include "foundation/XMLTemplatesText.h"

#include <algorithm>
#include <array>
#include <span>

using namespace xmltemplates;

namespace {

// Level 0 gives an empty text, level 2 six blanks.
QString Indent(int level)
{
    return QString(3 * level, u' ');
}

// Turns literal name and value pairs into an attribute list in the order given, which is the order
// in the file. Values known only at run time, such as dates and ciphers, are appended by the
// callers between calls, which is why the root attributes are built in several pieces.
TAttrList Attrs(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    TAttrList list;
    for (const auto &[name, value] : pairs)
        list.append({QString::fromLatin1(name), QString::fromLatin1(value)});
    return list;
}

void Empty(QStringList &lines, int level, const char *tag, const TAttrList &attributes)
{
    lines << Indent(level) + XmlElement(QString::fromLatin1(tag), attributes, true);
}

// Each Open needs a Close with the same tag and level after its children. Nothing checks the
// pairing, so a forgotten Close yields a document that is not well formed.
void Open(QStringList &lines, int level, const char *tag, const TAttrList &attributes = {})
{
    lines << Indent(level) + XmlElement(QString::fromLatin1(tag), attributes, false);
}

void Close(QStringList &lines, int level, const char *tag)
{
    lines << Indent(level) + QStringLiteral("</%1>").arg(QString::fromLatin1(tag));
}

// ---- Parts shared by both series -----------------------------------------------------------------

TAttrList ContactAttrs()
{
    // Only the country has a preset; the other fields are written as empty attributes rather than
    // left out.
    return Attrs({{"Name", ""},
                  {"Address1", ""},
                  {"Address2", ""},
                  {"City", ""},
                  {"State", ""},
                  {"PostalCode", ""},
                  {"Country", "US"},
                  {"Phone", ""},
                  {"FAX", ""},
                  {"Email", ""}});
}

// The 14 attributes every dialer section begins with.
TAttrList DialerBasicAttrs(const char *acFailDelay)
{
    // The delay is the caller's because the dialers spell it differently: "6_hours" in the Dialer
    // sections of both series, "3" in the PLMDialer section of a KRO file.
    return Attrs({{"PhoneNumber", ""},
                  {"CallBackRequired", "No"},
                  {"CallBackPhone", ""},
                  {"AnswerOnRingNumber", "5"},
                  {"GUID", ""},
                  {"SelfCheckDelay", "Daily"},
                  {"SelfCheckTimeOfDay", "02:17"},
                  {"RingTypeToAnswer", "Any"},
                  {"Version", "9.0"},
                  {"PulseDialing1", "Pulse"},
                  {"PulseDialing2", "Pulse"},
                  {"Mode", "Dual_Line_Dialer"},
                  {"SwingerShutdown", "0"},
                  {"AC_Fail_Delay", acFailDelay}});
}

// The 14 further attributes of the PLM dialer.
TAttrList DialerPLMAttrs(const char *testMessageFrequency)
{
    // Appended after the basic attributes, which makes 28 in a PLM dialer section. The test
    // message frequency is "1" in a KRO file and "6" in a PLM-series file.
    return Attrs({{"Account1Restore", "Yes"},
                  {"Account2Restore", "Yes"},
                  {"GroundFault", "Yes"},
                  {"BlindCallDial", "No"},
                  {"TestMessageFrequency", testMessageFrequency},
                  {"DSTAdjustment", "60"},
                  {"DSTStartMonth", "March"},
                  {"DSTEndMonth", "November"},
                  {"DSTStartWeek", "Second"},
                  {"DSTEndWeek", "First"},
                  {"DSTStartDay", "Sunday"},
                  {"DSTEndDay", "Sunday"},
                  {"DSTStartHour", "2"},
                  {"DSTEndHour", "2"}});
}

// One lineCut text serves both lines, so they cannot start out with different durations.
TAttrList AdvancedAttrs(const char *disconnect, const char *dialTone, const char *lineCut)
{
    return Attrs({{"CallingPartyDisconnect", disconnect},
                  {"DialToneTimeOut", dialTone},
                  {"LineCut1Duration", lineCut},
                  {"LineCut2Duration", lineCut}});
}

// Writes the two accounts, alike but for their number. The tags are parameters because a KRO file
// holds the list twice, once as Accounts and once as PLMAccounts.
void AccountList(QStringList &lines, int level, const char *listTag, const char *itemTag)
{
    Open(lines, level, listTag);
    for (const char *number : {"01", "02"})
        Empty(lines, level + 1, itemTag,
              Attrs({{"Number", number},
                     {"PrimaryPhone", ""},
                     {"SecondaryPhone", ""},
                     {"Format", "CID"},
                     {"AccountCode", "FFFF"},
                     {"RetryTime", "5"},
                     {"RetryCount", "5"},
                     {"EventRestore", "Yes"}}));
    Close(lines, level, listTag);
}

// Pads with a zero on the left: 3 becomes "03" and 10 stays "10". A number of three digits would
// be written in full, not cut.
QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

// An event row: its cells in the order of the attribute names of its list; nullptr ends a shorter row.
using TEventRow = std::array<const char *, 7>;

// The position in this list is the cell index in a TEventRow, and also the Attribute index of
// kKROEventDifferences. Moving a name means moving the cells of the rows and the indexes with it.
const char *const kOwnDialerEventAttrs[] = {"Name", "CID", "Event_Digit_1", "Event_Digit_2", "Dialer"};
const char *const kPLMDialerEventAttrs[] = {"Name",           "CID",
                                            "Act_42_Digit_1", "Act_42_Digit_2",
                                            "Res_42_Digit_1", "Res_42_Digit_2",
                                            "Dialer"};

// Pairs names and cells by position and stops at the end of the names or at the first null cell,
// whichever comes first. The row {"Trouble", "320", "6", "Z"} with the five names of the KRO
// dialer gives Name, CID, Event_Digit_1 and Event_Digit_2, and no Dialer attribute at all.
void EventRow(QStringList &lines, int level, const char *itemTag, std::span<const char *const> names,
              const TEventRow &row)
{
    TAttrList attributes;
    // Cells left out of a row's initializer are nullptr, which is what ends a short row here. A
    // null cell in the middle would also drop everything behind it; a value that is merely empty
    // has to be "". A name list must not be longer than the seven cells of a row.
    for (size_t i = 0; i < names.size() && row[i]; ++i)
        attributes.append({QString::fromLatin1(names[i]), QString::fromLatin1(row[i])});
    Empty(lines, level, itemTag, attributes);
}

// Writes the list element even when there are no rows. The same rows can go out under different
// tags, as the PLM rows do in the two series.
void EventList(QStringList &lines, int level, const char *listTag, const char *itemTag,
               std::span<const char *const> names, std::span<const TEventRow> rows)
{
    Open(lines, level, listTag);
    for (const TEventRow &row : rows)
        EventRow(lines, level + 1, itemTag, names, row);
    Close(lines, level, listTag);
}

// Activation and restore codes of the PLM dialer for IDC zones and NACs; "Z" stands for the number
// of the zone or NAC concerned. The same rows serve both series.
const TEventRow kPLMIDCEvents[] = {
    {"Alarm", "110", "1", "Z", "E", "Z"},   {"Disable", "570", "8", "Z", "9", "Z"},
    {"Monitor", "140", "5", "Z", "E", "Z"}, {"Supervisory", "200", "3", "Z", "E", "Z"},
    {"Trouble", "373", "7", "Z", "F", "Z"}, {"WaterFlow", "113", "2", "Z", "E", "Z"},
};

// Six cells for seven names, so these rows carry no Dialer attribute, just like the IDC rows
// above.
const TEventRow kPLMNACEvents[] = {
    {"Disable", "520", "A", "Z", "B", "Z"},
    {"Trouble", "320", "6", "Z", "D", "Z"},
};

// The order is that of the attributes in the Peripherals element: the seven names ending in _A,
// then the seven ending in _B.
const char *const kPeripherals[] = {"DZK_A", "DZQ1_A", "DZQ2_A", "DZW1_A", "DZW2_A", "DZW3_A", "DZW4_A",
                                    "DZK_B", "DZQ1_B", "DZQ2_B", "DZW1_B", "DZW2_B", "DZW3_B", "DZW4_B"};

// Every peripheral starts as "Unknown". Without DZW3 both DZW3_A and DZW3_B are left out, which
// gives 12 attributes instead of 14. The prefix test catches both, so a new name starting with
// DZW3 would be left out too.
TAttrList PeripheralAttrs(bool withDZW3)
{
    TAttrList list;
    for (const char *name : kPeripherals) {
        const QString tag = QString::fromLatin1(name);
        if (withDZW3 || !tag.startsWith(QStringLiteral("DZW3")))
            list.append({tag, QStringLiteral("Unknown")});
    }
    return list;
}

// ---- KRO series ----------------------------------------------------------------------------------

// System events of the series' own dialer, as a new KROB or KROC file holds them; KROA differs in the
// cells of kKROEventDifferences.
const TEventRow kKROSystemEvents[] = {
    {"AC_Failure", "301", "6", "9", "Account_1"},
    {"Annunciator_Trouble", "330", "6", "D", "Account_1"},
    {"Aux_Power_Trouble", "312", "6", "5", "Account_1"},
    {"Battery_Bad", "302", "6", "C", "Account_1"},
    {"Battery_Missing", "311", "6", "C", "Account_1"},
    {"Charger_Trouble", "309", "6", "B", "Account_1"},
    {"CMS_Test_Abnormal", "608", "6", "F", "Account_1"},
    {"CMS_Test_Normal", "602", "D", "F", "Account_1"},
    {"Dialer_Delivery_Failure", "354", "6", "7", "Account_1"},
    {"Dialer_Disabled", "551", "A", "E", "Account_1"},
    {"Drill", "601", "A", "D", "None"},
    {"Ground_Fault", "310", "6", "6", "Account_1"},
    {"Internal_Comm_Trouble", "308", "A", "A", "Account_1"},
    {"Phone_Line_1_Trouble", "351", "6", "8", "Account_1"},
    {"Phone_Line_2_Trouble", "352", "6", "E", "Account_1"},
    {"Program_Mode", "627", "C", "1", "Account_1"},
    {"Reset_Mode", "305", "A", "B", "Account_1"},
    {"Signal_Silenced", "328", "A", "C", "None"},
    {"Trouble_Silenced", "315", "0", "0", "None"},
    {"Walk_Test", "607", "A", "F", "Account_1"},
    {"Xfrmr_2_Trouble", "301", "6", "A", "Account_1"},
};

// Four cells each, so no Dialer attribute is written. Unlike the PLM rows there are no restore
// digits; the restore codes of this dialer stand in the Restore element of the Events section.
const TEventRow kKROIDCEvents[] = {
    {"Alarm", "110", "1", "Z"},   {"Monitor", "140", "5", "Z"},   {"Supervisory", "200", "3", "Z"},
    {"Trouble", "373", "7", "Z"}, {"WaterFlow", "113", "2", "Z"},
};

// A single row, written with EventRow between its own Open and Close instead of through EventList.
const TEventRow kKRONACEvent = {"Trouble", "320", "6", "Z"};

// System events of the PLM dialer in a KRO file, as a new KROA file holds them; KROB and KROC differ
// in the cells of kKROEventDifferences, and a PLM-series file in one name (PLMSystemEvents).
const TEventRow kKROPLMSystemEvents[] = {
    {"AC_Failure", "301", "6", "9", "D", "9", "Account_1"},
    {"Peripherals_Trouble", "330", "6", "D", "D", "D", "Account_1"},
    {"Aux_Power_Trouble", "312", "6", "5", "D", "5", "Account_1"},
    {"Low_Battery", "302", "6", "C", "D", "C", "Account_1"},
    {"Missing_Battery", "311", "6", "C", "D", "C", "Account_1"},
    {"Charger_Trouble", "309", "6", "B", "D", "B", "Account_1"},
    {"CMS_Test_Abnormal", "608", "6", "F", "0", "0", "Account_1"},
    {"CMS_Test_Normal", "602", "D", "F", "0", "0", "Account_1"},
    {"Dialer_Delivery_Failure", "354", "6", "7", "D", "7", "Account_1"},
    {"Dialer_Disabled", "551", "A", "E", "B", "E", "Account_1"},
    {"Alarm ON/Drill", "110", "1", "Z", "E", "Z", "Account_1"},
    {"Ground_Fault", "310", "6", "6", "D", "6", "Account_1"},
    {"Internal_Comm_Trouble", "308", "A", "A", "B", "A", "Account_1"},
    {"Phone_Line_1_Trouble", "351", "6", "8", "D", "8", "Account_1"},
    {"Phone_Line_2_Trouble", "352", "6", "E", "D", "E", "Account_1"},
    {"Program_Mode", "627", "C", "1", "C", "2", "Account_1"},
    {"Panel_Reset", "305", "A", "B", "B", "B", "Account_1"},
    {"DZW_Disable", "530", "A", "5", "B", "5", "Account_1"},
    {"Signal_Silenced", "328", "A", "C", "B", "C", "None"},
    {"Panel_Silenced", "315", "C", "A", "0", "0", "None"},
    {"Walk_Test", "607", "A", "F", "B", "F", "Account_1"},
    {"Transformer_2_Trouble", "301", "6", "A", "D", "A", "Account_1"},
};

// Tells which of the two base tables an entry of kKROEventDifferences changes.
enum TKROEventList { elSystem, elPLMSystem };

// The cells in which the three models' new files differ: list, row (from 1), attribute (from 0) and
// the text for KROA, KROB and KROC.
struct TKROEventDifference
{
    TKROEventList List;
    // Counts from 1, so KROEventRows subtracts 1. Inserting or removing a row in a base table
    // shifts the rows after it, and the entries that point at them have to be renumbered.
    int Row;
    // Index into the name list of the table concerned: 2 is Event_Digit_1 in the system list and
    // Act_42_Digit_1 in the PLM list.
    int Attribute;
    // Indexed by int(model), so the enumerators of TKROModel must number KROA, KROB and KROC as 0,
    // 1 and 2.
    std::array<const char *, 3> Text;
};

// Each entry gives the text for all three models, so it replaces the base cell even where the text
// is the same. For the cells listed here, editing the base table alone has no effect on a KRO
// file. For KROB, the entries for PLM row 11 together turn "Alarm ON/Drill", 110, 1, Z, E, Z,
// Account_1 into "Alarm ON", 601, A, D, B, D, None.
const TKROEventDifference kKROEventDifferences[] = {
    {elSystem, 9, 0, {"Phone_Delivery_Failure", "Dialer_Delivery_Failure", "Dialer_Delivery_Failure"}},
    {elSystem, 10, 0, {"Phone_Disabled", "Dialer_Disabled", "Dialer_Disabled"}},
    {elSystem, 19, 2, {"C", "0", "0"}},
    {elSystem, 19, 3, {"A", "0", "0"}},
    {elPLMSystem, 11, 0, {"Alarm ON/Drill", "Alarm ON", "Alarm ON/Drill"}},
    {elPLMSystem, 11, 1, {"110", "601", "110"}},
    {elPLMSystem, 11, 2, {"1", "A", "1"}},
    {elPLMSystem, 11, 3, {"Z", "D", "Z"}},
    {elPLMSystem, 11, 4, {"E", "B", "E"}},
    {elPLMSystem, 11, 5, {"Z", "D", "Z"}},
    {elPLMSystem, 11, 6, {"Account_1", "None", "Account_1"}},
    {elPLMSystem, 20, 3, {"A", "A", "0"}},
};

// Returns a changed copy and leaves the shared base table as it is. N comes from the array, so the
// result always has as many rows as the table.
template <size_t N>
std::array<TEventRow, N> KROEventRows(const TEventRow (&base)[N], TKROEventList list, TKROModel model)
{
    std::array<TEventRow, N> rows;
    std::copy(std::begin(base), std::end(base), rows.begin());
    // For KROA, the entries for system row 19 set rows[18][2] to "C" and rows[18][3] to "A"; for
    // KROB and KROC both cells stay "0". The indexes are not checked against N, so a wrong Row
    // would write outside the array.
    for (const TKROEventDifference &d : kKROEventDifferences)
        if (d.List == list)
            rows[d.Row - 1][d.Attribute] = d.Text[int(model)];
    return rows;
}

// The counts fix how many NACZone and IDCZone elements a new file gets.
struct TKROModelInfo
{
    const char *Name;
    int NACCount;
    int IDCCount;
};

// Indexed by int(model), so the order must follow the enumerators of TKROModel.
const TKROModelInfo kKROModels[] = {{"KROA", 2, 3}, {"KROB", 2, 5}, {"KROC", 4, 10}};

} // namespace

// Builds the whole document in memory, one line per list entry, in the fixed order contact,
// comment, two dialers, NACs, IDC zones, events and peripherals. The access code must arrive
// already encrypted, since it is written as given. The time is a parameter, so the same day can be
// reproduced by passing the same moment.
QString BuildNewKROPanelXML(TKROModel model, const QDateTime &now, const QString &accessCodeCipher)
{
    const TKROModelInfo &info = kKROModels[int(model)];
    // Computed once, so StartDate and LastModified of a new file are always equal.
    const QString date = DayNumberText(now);
    QStringList lines{XmlDeclaration};

    TAttrList root{{QStringLiteral("Model"), QString::fromLatin1(info.Name)}, {QStringLiteral("StartDate"), date}};
    root += Attrs({{"Phone", ""},
                   {"ResetInhibit", "Off"},
                   {"autoSignalSilenceTimer", "Off"},
                   {"auxPowerReset", "No"},
                   {"Version", "1.0.0"},
                   {"Dialer_Version", "1.0.0"},
                   {"Revision_Level", "0"},
                   {"LCDMessage1", "Halvorn"},
                   {"LCDMessage2", "Fire Control"},
                   {"MarketCode", "US"},
                   {"Validated", "No"},
                   {"DST", "Yes"}});
    // A new file has no earlier code, so both attributes start with the same cipher.
    root.append({QStringLiteral("AccessCode"), accessCodeCipher});
    root.append({QStringLiteral("OldAccessCode"), accessCodeCipher});
    root += Attrs({{"Dialer_Model", "KRODact"}, {"PanelName", "description"}});
    root.append({QStringLiteral("LastModified"), date});
    Open(lines, 0, "Panel", root);

    Empty(lines, 1, "Contact", ContactAttrs());
    Empty(lines, 1, "Comment", Attrs({{"Comment", "Panel comment"}}));

    Open(lines, 1, "Dialer", DialerBasicAttrs("6_hours"));
    Empty(lines, 2, "AdvancedConfiguration", AdvancedAttrs("20", "20", "180"));
    AccountList(lines, 2, "Accounts", "Account");
    Close(lines, 1, "Dialer");

    // The second dialer gets its own section, with PLM in the child tags, so its accounts and
    // settings stay apart from those of the Dialer section above.
    Open(lines, 1, "PLMDialer", DialerBasicAttrs("3") + DialerPLMAttrs("1"));
    Empty(lines, 2, "PLMAdvancedConfiguration", AdvancedAttrs("1", "10", "200"));
    AccountList(lines, 2, "PLMAccounts", "PLMAccount");
    Close(lines, 1, "PLMDialer");

    Open(lines, 1, "NACZones");
    // Numbers count from 1 and are padded in the Number attribute but not in the name: Number "01"
    // goes with "NAC Zone 1". KROC gets 01 to 04, the other two models 01 and 02.
    for (int n = 1; n <= info.NACCount; ++n) {
        TAttrList zone{{QStringLiteral("Number"), TwoDigits(n)},
                       {QStringLiteral("NACName"), QStringLiteral("NAC Zone %1").arg(n)}};
        zone += Attrs({{"NACType", "Lumora_with_Horn_Silence"},
                       {"NACClass", "B"},
                       {"Silenceable", "Yes"},
                       {"CMS_Trouble_Reporting", "Account_1"}});
        Empty(lines, 2, "NACZone", zone);
    }
    Close(lines, 1, "NACZones");

    Open(lines, 1, "IDCZones");
    // KROA gets 3 zones, KROB 5 and KROC 10. The attributes are added in steps because NAC3 and
    // NAC4 belong between NAC2 and ReportType.
    for (int n = 1; n <= info.IDCCount; ++n) {
        TAttrList zone{{QStringLiteral("Number"), TwoDigits(n)},
                       {QStringLiteral("IDCName"), QStringLiteral("IDC Zone %1").arg(n)}};
        zone += Attrs({{"IDCClass", "B"}, {"NAC1", "Yes"}, {"NAC2", "Yes"}});
        // Only the four-NAC model links its zones to NACs 3 and 4.
        if (info.NACCount == 4)
            zone += Attrs({{"NAC3", "Yes"}, {"NAC4", "Yes"}});
        zone += Attrs(
            {{"ReportType", "Alarm_unverified"}, {"Act_Reporting", "Account_1"}, {"Trbl_Reporting", "Account_1"}});
        Empty(lines, 2, "IDCZone", zone);
    }
    Close(lines, 1, "IDCZones");

    Open(lines, 1, "Events");
    // The array returned by KROEventRows is a temporary; it lives until the end of this statement,
    // which covers the span EventList reads it through. Storing that span for later would leave it
    // dangling.
    EventList(lines, 2, "System", "SystemEvent", kOwnDialerEventAttrs,
              KROEventRows(kKROSystemEvents, elSystem, model));
    EventList(lines, 2, "IDC", "IDCEvent", kOwnDialerEventAttrs, kKROIDCEvents);
    Open(lines, 2, "NAC");
    EventRow(lines, 3, "NACEvent", kOwnDialerEventAttrs, kKRONACEvent);
    Close(lines, 2, "NAC");
    // One restore code per kind of event, since the rows above hold activation digits only. The
    // PLM rows below carry their restore digits themselves.
    Empty(lines, 2, "Restore",
          Attrs({{"NAC_Restore_Code", "D"}, {"IDC_Restore_Code", "E"}, {"System_Restore_Code", "D"}}));
    EventList(lines, 2, "PLMSystem", "PLMSystemEvent", kPLMDialerEventAttrs,
              KROEventRows(kKROPLMSystemEvents, elPLMSystem, model));
    EventList(lines, 2, "PLMIDC", "PLMIDCEvent", kPLMDialerEventAttrs, kPLMIDCEvents);
    EventList(lines, 2, "PLMNAC", "PLMNACEvent", kPLMDialerEventAttrs, kPLMNACEvents);
    Close(lines, 1, "Events");

    // False leaves out DZW3_A and DZW3_B, which only the PLM series writes.
    Empty(lines, 1, "Peripherals", PeripheralAttrs(false));
    Close(lines, 0, "Panel");
    return JoinLines(lines);
}

// ---- PLM series ----------------------------------------------------------------------------------

namespace {

// The series' own system events are those of the PLM dialer in a new KROA file but for one name.
constexpr int kPLMDeliveryTroubleRow = 9; // from 1, as in kKROEventDifferences

// Copies the base table directly and does not pass through KROEventRows. An edit to
// kKROPLMSystemEvents therefore reaches PLM-series files as well, while an edit to
// kKROEventDifferences reaches KRO files only.
std::array<TEventRow, std::size(kKROPLMSystemEvents)> PLMSystemEvents()
{
    std::array<TEventRow, std::size(kKROPLMSystemEvents)> rows;
    std::copy(std::begin(kKROPLMSystemEvents), std::end(kKROPLMSystemEvents), rows.begin());
    // Row 9 is element 8, and cell 0 is its name: "Dialer_Delivery_Failure" becomes
    // "Dialer_Delivery_Trouble", with the codes unchanged.
    rows[kPLMDeliveryTroubleRow - 1][0] = "Dialer_Delivery_Trouble";
    return rows;
}

} // namespace

// The model name is written as the caller gives it and has no influence on the rest of the
// document; only zoneCount decides the numbers of zones and NACs. As in the KRO builder, the
// access code must already be encrypted.
QString BuildNewPLMPanelXML(int zoneCount, const QString &modelName, const QDateTime &now,
                            const QString &accessCodeCipher)
{
    // Any other count gives an empty text instead of a document, so a caller passing a variable
    // count has to test for that.
    if (zoneCount != 3 && zoneCount != 5 && zoneCount != 10)
        return {};
    // 3 and 5 zones go with two NACs, 10 zones with four.
    const int nacCount = zoneCount == 10 ? 4 : 2;
    const QString date = DayNumberText(now);
    QStringList lines{XmlDeclaration};

    // The order differs from the KRO root: the name, model and both dates come first here, while a
    // KRO file ends with PanelName and LastModified.
    TAttrList root{{QStringLiteral("PanelName"), QStringLiteral("description")},
                   {QStringLiteral("Model"), modelName},
                   {QStringLiteral("StartDate"), date},
                   {QStringLiteral("LastModified"), date}};
    root += Attrs({{"ResetInhibit", "Off"},
                   {"autoSignalSilenceTimer", "Off"},
                   {"auxPowerReset", "No"},
                   {"Version", "1.0.0"},
                   {"Dialer_Version", "1.0.0"},
                   {"Revision_Level", "0"},
                   {"LCDMessage1", "Y-Series"},
                   {"LCDMessage2", "Conventional"},
                   {"MarketCode", "US"},
                   {"Validated", "No"},
                   {"DST", "Yes"}});
    root.append({QStringLiteral("AccessCode"), accessCodeCipher});
    root.append({QStringLiteral("OldAccessCode"), accessCodeCipher});
    root += Attrs({{"ACFailDelay", "3"},
                   {"PanelOperatingMode", "FACP"},
                   {"EnablePasscode", "Yes"},
                   {"AutoNACSilence", "0"},
                   {"DZWCommonMode", "Common_Alarm"},
                   {"WaterFlowDelay", "15"},
                   {"DisableLockOut", "None"}});
    Open(lines, 0, "Panel", root);

    Empty(lines, 1, "Contact", ContactAttrs());
    Empty(lines, 1, "Comment", Attrs({{"Comment", "Panel comment"}}));

    // The dialer's AC-failure delay is a value name of the addressable-style delay; every zone
    // count carries the same one.
    Open(lines, 1, "Dialer", DialerBasicAttrs("6_hours") + DialerPLMAttrs("6"));
    // Shares the disconnect "1" and line cut "200" with the PLM dialer of a KRO file, but the dial
    // tone time-out is "20" here and "10" there.
    Empty(lines, 2, "AdvancedConfiguration", AdvancedAttrs("1", "20", "200"));
    AccountList(lines, 2, "Accounts", "Account");
    Close(lines, 1, "Dialer");

    Open(lines, 1, "NACZones");
    // The names are "NAC 1", "NAC 2" and so on, without the word "Zone" that the KRO series puts
    // in.
    for (int n = 1; n <= nacCount; ++n) {
        TAttrList zone{{QStringLiteral("Number"), TwoDigits(n)},
                       {QStringLiteral("NACName"), QStringLiteral("NAC %1").arg(n)}};
        zone += Attrs({{"NACType", "Lumora_AV_Silence"},
                       {"NACClass", "B"},
                       {"Silenceable", "Yes"},
                       {"CMS_Trouble_Reporting", "Account_1"}});
        Empty(lines, 2, "NACZone", zone);
    }
    Close(lines, 1, "NACZones");

    Open(lines, 1, "IDCZones");
    // Every zone gets the same attributes whatever the zone count, so unlike in the KRO builder no
    // step depends on the number of NACs.
    for (int n = 1; n <= zoneCount; ++n) {
        TAttrList zone{{QStringLiteral("Number"), TwoDigits(n)},
                       {QStringLiteral("IDCName"), QStringLiteral("IDC %1").arg(n)}};
        // NAC3 and NAC4 are "Yes" also on the two-NAC models.
        zone += Attrs({{"IDCClass", "B"},
                       {"NAC1", "Yes"},
                       {"NAC2", "Yes"},
                       {"NAC3", "Yes"},
                       {"NAC4", "Yes"},
                       {"ReportType", "Alarm_unverified"},
                       {"Act_Reporting", "Account_1"},
                       {"Trbl_Reporting", "Account_1"},
                       {"MatrixDZWRelay", "0"},
                       {"NonLatching", "No"},
                       {"ServiceDetectorEnable", "No"},
                       {"Coder1", "0"},
                       {"Coder2", "0"},
                       {"Coder3", "0"},
                       {"Coder4", "0"}});
        Empty(lines, 2, "IDCZone", zone);
    }
    Close(lines, 1, "IDCZones");

    Open(lines, 1, "Events");
    // This series has only the one dialer, so its rows go under the plain tags System, IDC and
    // NAC. A KRO file keeps the same kind of rows under PLMSystem, PLMIDC and PLMNAC, because the
    // plain tags there belong to its own dialer.
    EventList(lines, 2, "System", "SystemEvent", kPLMDialerEventAttrs, PLMSystemEvents());
    EventList(lines, 2, "IDC", "IDCEvent", kPLMDialerEventAttrs, kPLMIDCEvents);
    EventList(lines, 2, "NAC", "NACEvent", kPLMDialerEventAttrs, kPLMNACEvents);
    Close(lines, 1, "Events");

    // True keeps all 14 names, DZW3_A and DZW3_B included.
    Empty(lines, 1, "Peripherals", PeripheralAttrs(true));
    Close(lines, 0, "Panel");
    return JoinLines(lines);
}

// ---- The routines callers use ------------------------------------------------------------------

namespace {

// Supplies what the builder leaves to its caller: the current time and the encrypted default
// access code. The code is looked up with ReadSettingsTextOr, with KRODefaultAccessCode as the
// fallback, and encrypted before it reaches the builder.
QString NewKRO(TKROModel model, const QString &settingsFile)
{
    return BuildNewKROPanelXML(model, QDateTime::currentDateTime(),
                               EncryptWithBuiltInPhrase(ReadSettingsTextOr(settingsFile, KRODefaultAccessCodeValue,
                                                                           KRODefaultAccessCode)));
}

// Works like NewKRO but with the setting and fallback of the PLM series, so the two series can
// have different default codes. The zone count is not checked here; the builder answers a wrong
// one with an empty text.
QString NewPLM(int zoneCount, const QString &modelName, const QString &settingsFile)
{
    return BuildNewPLMPanelXML(zoneCount, modelName, QDateTime::currentDateTime(),
                               EncryptWithBuiltInPhrase(ReadSettingsTextOr(settingsFile, PLMDefaultAccessCodeValue,
                                                                           PLMDefaultAccessCode)));
}

} // namespace

// Passes an empty settings file name on to ReadSettingsTextOr, as do the other routines here that
// take no settingsFile.
QString GetNewKROAPanelXML()
{
    return NewKRO(TKROModel::KROA, {});
}
QString GetNewKROBPanelXML()
{
    return NewKRO(TKROModel::KROB, {});
}
QString GetNewKROCPanelXML()
{
    return NewKRO(TKROModel::KROC, {});
}
// The zone count is fixed by the routine, so the empty result for a wrong count cannot occur here;
// the model name is free, which lets one routine serve several panel types.
QString GetNew3ZonePanelXML(const QString &modelName)
{
    return NewPLM(3, modelName, {});
}
QString GetNew5ZonePanelXML(const QString &modelName)
{
    return NewPLM(5, modelName, {});
}
QString GetNew10ZonePanelXML(const QString &modelName)
{
    return NewPLM(10, modelName, {});
}
// Differs from the overload without parameters only in the settings file from which the default
// access code is looked up.
QString GetNewKROBPanelXML(const QString &settingsFile)
{
    return NewKRO(TKROModel::KROB, settingsFile);
}
// Both parameters are QString, so the compiler cannot notice when they are swapped: the model name
// comes first, the settings file second.
QString GetNew5ZonePanelXML(const QString &modelName, const QString &settingsFile)
{
    return NewPLM(5, modelName, settingsFile);
}
