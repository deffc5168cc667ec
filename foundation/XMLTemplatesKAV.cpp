// Assembly of the built-in addressable-panel document from its pieces.
#include "foundation/XMLTemplatesKAV.h"

#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesText.h"

#include <initializer_list>
#include <utility>

namespace {

// Open and Close both end with this, so elements and whole pieces can be joined by plain
// appending.
const QString KEol = QStringLiteral("\r\n");
// Only BuildNewKAVPanelXML writes this. The text is still a QString at that point, so whoever
// stores it must encode it as ISO-8859-1 for the declaration to be true.
const QString KDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");

using Attr = std::pair<const char *, QString>;

// Fills the BytePool attributes, whose lengths differ from element to element. A count of 0 gives
// an empty text.
QString Zeros(int n)
{
    return QString(n, QLatin1Char('0'));
}

// Appends <tag a="v" ...> (or .../> when selfClose) and a line end.
void Open(QString &out, const char *tag, std::initializer_list<Attr> attrs, bool selfClose = false)
{
    out += QLatin1Char('<');
    out += QLatin1String(tag);
    // Attributes come out in the order of the caller's list, so reordering a list changes the
    // document text.
    for (const Attr &a : attrs) {
        out += QLatin1Char(' ');
        out += QLatin1String(a.first);
        out += QLatin1String("=\"");
        // Only values are escaped, since a quote or an ampersand in a panel name would break the
        // element. Tags and attribute names go out as they are and must be valid XML names.
        out += xmltemplates::XmlAttrEscape(a.second);
        out += QLatin1Char('"');
    }
    out += selfClose ? QLatin1String("/>") : QLatin1String(">");
    out += KEol;
}

// Writes an element with neither attributes nor content, used for lists that are present but have
// no entries yet.
void Empty(QString &out, const char *tag)
{
    Open(out, tag, {}, true);
}

// Nothing keeps track of open elements. Every Open without selfClose needs one Close with the same
// tag, in reverse order of opening.
void Close(QString &out, const char *tag)
{
    out += QLatin1String("</");
    out += QLatin1String(tag);
    out += QLatin1Char('>');
    out += KEol;
}

// Gives the capitalised spelling only. Several attributes below hold lower-case yes or no as
// literals; passing them through here would change the document.
QString YesNo(bool b)
{
    return b ? QStringLiteral("Yes") : QStringLiteral("No");
}

// Notification rows are written Name, LCD, Printer, IPAccount, Account, CID.
void AppendEvents(QString &out, const std::vector<TKAVEventRowDef> &rows)
{
    // With no rows this still writes an Events element, opened and closed, so readers find it in
    // every case.
    Open(out, "Events", {});
    for (const TKAVEventRowDef &r : rows)
        Open(out, "Event",
             {{"Name", r.Name},
              {"LCD", YesNo(r.LCD)},
              {"Printer", YesNo(r.Printer)},
              {"IPAccount", QString::number(r.IPAccount)},
              {"Account", r.Account},
              {"CID", r.CID}},
             true);
    Close(out, "Events");
}

// LCD and Printer are always on in rows made here. A row that needs either switched off has to be
// filled in directly.
TKAVEventRowDef Row(const char *name, int ip, const char *account, const char *cid)
{
    return {QString::fromLatin1(name), true, true, ip, QString::fromLatin1(account), QString::fromLatin1(cid)};
}

// Pads to at least two digits and never cuts: 3 gives 03, 12 stays 12 and 123 stays 123.
QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString GetKAVNACZonesXML()
{
    // Indexed by zone number less one. The codes jump after the second zone, from 522 to 526, so
    // they cannot be computed from the number: zone 3 takes 526 and 326.
    constexpr const char *disable[4] = {"521", "522", "526", "527"};
    constexpr const char *trouble[4] = {"321", "322", "326", "327"};
    QString out;
    Open(out, "NACZones", {});
    // Counts from 1 because the number itself goes into the text: the first zone gets Number 01
    // and the message NAC 1.
    for (int n = 1; n <= 4; ++n) {
        Open(out, "NACZone",
             {{"Number", TwoDigits(n)},
              {"CorrelationIN1", "0"},
              {"CorrelationIN2", "0"},
              {"CorrelationOUT", "0"},
              {"TroubleCorrelation", "0"},
              {"PreAlarmCorrelation", "0"},
              {"Zone", "0"},
              {"NACName", "Description"},
              {"NACType", "Lumora_Audible_Visible_Silence"},
              {"NACClass", "B"},
              {"Silenceable", "yes"},
              {"CMS_Trouble_Reporting", "Account_1"},
              {"UserKey", "0"},
              {"UserKeyType", "Devices"},
              {"UserKeyFunction", "0"},
              {"MessageLine1", QStringLiteral("NAC %1").arg(n)},
              {"MessageLine2", ""},
              {"BytePool", Zeros(96)}});
        // The Disable and Trouble codes depend on the zone, while Test is 600 for all four.
        AppendEvents(out, {Row("Disable", 255, "Account_1", disable[n - 1]), Row("Test", 255, "Account_1", "600"),
                           Row("Trouble", 255, "Account_1", trouble[n - 1])});
        Close(out, "NACZone");
    }
    Close(out, "NACZones");

    // Dialer follows NACZones as a sibling. It stays open until after the accounts, which belong
    // inside it.
    Open(out, "Dialer",
         {{"Mode", "Dual_Line"},
          {"PhoneNumber", ""},
          {"CallBackRequired", "no"},
          {"CallBackPhone", ""},
          {"AnswerOnRingNumber", "5"},
          {"GUID", ""},
          {"TransmissionTestFrequency", "6"},
          {"TransmissionTestTime", "03:11"},
          {"RingTypeToAnswer", "Any"},
          {"Version", "9.0"},
          {"PulseDialing1", "Tone"},
          {"PulseDialing2", "Tone"},
          {"SwingerShutdown", "0"},
          {"AC_Fail_Delay", "6_hours"},
          {"GroundFault", "Yes"},
          {"BlindCallDial", "No"},
          {"CallingPartyDisconnect", "0"},
          {"DialToneTimeOut", "10"},
          {"LineCut1Duration", "120"},
          {"LineCut2Duration", "120"},
          {"RefreshRate", "5"},
          {"BytePool", Zeros(48)},
          {"AdvanceConfiguration", "No"},
          {"DTML_Level", "10"},
          {"DTMT_Level", "10"}});
    Open(out, "Accounts", {});
    for (int n = 1; n <= 2; ++n)
        Open(out, "Account",
             {{"Number", TwoDigits(n)},
              {"PrimaryPhone", ""},
              {"SecondaryPhone", ""},
              {"Format", "CID"},
              {"AccountCode", "FFFF"},
              {"RetryTime", "5"},
              {"RetryCount", "5"},
              {"AccountRestoration", "yes"},
              {"AccountReporting", "Device"}},
             true);
    Close(out, "Accounts");
    Close(out, "Dialer");
    // The result has two top elements, NACZones and Dialer, so it is a fragment that becomes valid
    // XML only inside the panel element.
    return out;
}

// The encipher function must be set: calling an empty std::function throws. It is called sixteen
// times here, twice for each of the eight settings.
QString GetKAVIPSettingsXML(const TKAVEncipher &encipher)
{
    const QString noKey = QString::fromLatin1(KAVNoIPAccountKey);
    QString out;
    Open(out, "IPSettings", {});
    // No setting contains its own number, and apart from the enciphered keys all eight are alike.
    // Their position in the document is the only thing that tells them apart, so the order and the
    // count must stay.
    for (int n = 1; n <= 8; ++n) {
        Open(out, "IPSetting", {});
        Open(out, "IPDialer",
             {{"ReceiverType", "Inactive"},
              {"ReceiverNumber", "2"},
              {"LineNumber", "2"},
              {"HelloTime", "60"},
              {"TimeOut", "120"},
              {"BytePool", Zeros(64)},
              {"IPReceiver", "SurGard"},
              {"Protocol", "CID"},
              {"MaximumAttempts", "5"},
              {"NormalMessage", "160200000"},
              {"AbnormalMessage", "160800000"},
              {"MaskOutEvents", "No"},
              {"DNIS", "No"},
              {"DNISNum", "0000000000"},
              {"TestMode", "No"},
              {"TransmissionTestTime", "12:00"},
              {"TransmissionTestFrequency", "1"}},
             true);
        // Each key is enciphered by its own call: the cipher text differs every time.
        Open(out, "IPAccount",
             {{"Number", "0000"},
              {"IP", "192.168.1.254"},
              {"TCPIPPort", "3061"},
              {"ResponseTime", "5"},
              {"ReceiverAccountCode", "0000000000"},
              {"AccountRestoration", "Yes"},
              {"AccountReporting", "Device"},
              {"SecureCommunication", "Yes"},
              {"EncryptionKey", encipher(noKey)},
              {"SecondaryReceiver", "No"},
              {"SecIP", "192.168.1.255"},
              {"SecTCPIPPort", "3061"},
              {"SecResponseTime", "5"},
              {"SecReceiverAccountCode", "0000000000"},
              {"SecSecureCommunication", "Yes"},
              {"SecEncryptionKey", encipher(noKey)}},
             true);
        Close(out, "IPSetting");
    }
    Close(out, "IPSettings");

    // Stays open for its rows, which use the same Events form as the zones and system events.
    Open(out, "OffPremisesDefault", {{"SwingerShutDown", "0"}, {"BytePool", Zeros(32)}});
    // Monitor is the one row with mask 0 and account None; the others have mask 255 and Account_1.
    // The codes are not unique, as 570 and 118 each occur more than once, so a row is known by its
    // name.
    AppendEvents(out, {Row("Alarm", 255, "Account_1", "110"), Row("Alarm_Verify", 255, "Account_1", "118"),
                       Row("Disable", 255, "Account_1", "570"), Row("Maintenance_Alert", 255, "Account_1", "393"),
                       Row("Monitor", 0, "None", "570"), Row("Pre_Alarm", 255, "Account_1", "118"),
                       Row("Supervisory", 255, "Account_1", "570"), Row("Test", 255, "Account_1", "614"),
                       Row("Trouble", 255, "Account_1", "373")});
    Close(out, "OffPremisesDefault");

    // From here to the end every element is self-closed and stands beside IPSettings, not inside
    // it.
    Open(out, "Modem",
         {{"PhoneNumber", ""}, {"CallBackEnable", "no"}, {"CallBackNumber", ""}, {"RefreshRate", "10"}}, true);
    Open(out, "TCPIP", {{"IP", "192.168.1.3"}, {"TCPIPPort", "2505"}, {"RefreshRate", "3"}}, true);
    Open(out, "ComPort",
         {{"ComPortNumber", "No_Active_ComPort"},
          {"Baud", "115200"},
          {"DataBits", "8"},
          {"Parity", "None"},
          {"StopBits", "1"},
          {"RefreshRate", "3"}},
         true);
    Open(out, "Receiver",
         {{"ReceiverType", "Active"},
          {"HelloTime", "3"},
          {"TimeOut", "3"},
          {"ReceiverNumber", "1"},
          {"LineNumber", "1"},
          {"AccountNumber", "1"},
          {"IP", "0.0.0.0"},
          {"TCPPort", "2505"},
          {"AccountRestoration", "Yes"},
          {"AccountReporting", "Device"}},
         true);
    Open(out, "Printer", {{"Device_Type", "PrinterUnsupervised"}, {"BytePool", Zeros(96)}}, true);
    Open(out, "CMSSetting", {{"CMSPath", "TelcoOnly"}}, true);
    return out;
}

QString GetKAVSystemEventsXML()
{
    // Made once before the loop, as every event holds the same text; the copies in the attribute
    // lists share its data.
    const QString pool = Zeros(96);
    QString out;
    // Room for 84,600 characters, about 600 for each of the 141 events, to avoid repeated growth.
    // It is only a hint, and a longer text still fits.
    out.reserve(141 * 600);
    Open(out, "SystemEvents", {});
    // The ID comes from the definition and not from the position in the loop, so gaps in the
    // numbering are kept.
    for (const TKAVSystemEventDef &e : KAVBuiltInSystemEvents()) {
        Open(out, "SystemEvent",
             {{"ID", QString::number(e.ID)},
              {"Name", e.Name},
              {"Description", e.Description},
              {"CorrelationIN1", "0"},
              {"CorrelationIN2", "0"},
              {"CorrelationOUT", "0"},
              {"TroubleCorrelation", "0"},
              {"PreAlarmCorrelation", "0"},
              {"Zone", "0"},
              {"UserKey", "0"},
              {"UserKeyFunction", "17"},
              {"BytePool", pool}});
        AppendEvents(out, e.Rows);
        Close(out, "SystemEvent");
    }
    Close(out, "SystemEvents");
    return out;
}

// Covers more than annunciators: correlations, user keys and the device tree follow as siblings,
// in the order the panel document needs them.
QString GetKAVAnnunciatorsXML()
{
    QString out;
    Open(out, "Annunciators", {});
    for (int k = 1; k <= 8; ++k)
        Open(out, "Annunciator",
             {{"Number", TwoDigits(k)},
              {"LCRAClass", "B"},
              {"AnnunciatorType", "Off"},
              {"Expanders", "0"},
              {"LabelLine1", QStringLiteral("Annunciator %1").arg(k)},
              {"LabelLine2", ""},
              {"BytePool", Zeros(96)}},
             true);
    Close(out, "Annunciators");
    Empty(out, "Correlations");
    Open(out, "UserKeys", {});
    // Key ids are written without padding, as 1 and 2, unlike the two-digit annunciator numbers
    // above.
    for (int k = 1; k <= 2; ++k)
        Open(out, "UserKey",
             {{"Id", QString::number(k)},
              {"UserKeyFunction", "None"},
              {"CorrelationGroups", "0"},
              {"CorrelationDevices", "0"}},
             true);
    Close(out, "UserKeys");
    // In this document the loops lie inside Devices, so a loop's path is Devices, Loops, Loop.
    Open(out, "Devices", {});
    Open(out, "Loops", {});
    // All four loops are written although the panel's NumberOfLoop starts as 1, so the loop
    // elements do not show how many are in use.
    for (int k = 1; k <= 4; ++k) {
        // The first loop starts with FastGroupRange None, loops 2 to 4 with 1To25.
        Open(out, "Loop",
             {{"Num", QString::number(k)},
              {"Mapping", "No"},
              {"LoopClass", "B"},
              {"FastGroupRange", k == 1 ? QStringLiteral("None") : QStringLiteral("1To25")}});
        // A new loop has no devices, but both containers are written so that each loop has the
        // same shape.
        Empty(out, "Detectors");
        Empty(out, "Modules");
        Close(out, "Loop");
    }
    Close(out, "Loops");
    Close(out, "Devices");
    return out;
}

// Works from its arguments, without reading the clock or the settings, so the caller decides the
// time and the codes. The cipher is called 21 times, five for the panel codes and sixteen for the
// IP keys. If it throws, the unfinished text is dropped and nothing is returned.
QString BuildNewKAVPanelXML(const QString &panelName, const QString &model, const QDateTime &created,
                            const TKAVDefaultCodes &codes, const TKAVEncipher &encipher)
{
    const QString when = DayNumberText(created); // one time in all three dates
    QString out;
    // Reserves 163,840 characters, which at two bytes each is 320 KB; the system events alone
    // reserve over half that number.
    out.reserve(160 * 1024);
    // Must come first, as XML allows nothing before the declaration, not even a space.
    out += KDeclaration;
    out += KEol;
    // Each code is enciphered by a call of its own.
    Open(out, "KAVPanel",
         {{"PanelName", panelName},
          {"Model", model},
          {"Version", "1.0.0"},
          {"StartDate", when},
          {"LastModified", when},
          {"Date", when},
          {"Password", encipher(codes.Password)},
          {"OldPassword", encipher(codes.Password)},
          {"MarketPlace", "US"},
          {"Language", "EN_US"},
          {"ACFailDelay", "3_Hours"},
          {"ZoneResound", "Yes"},
          {"ResetInhibit", "Off"},
          {"AutoSignalSilence", "off"},
          {"AuxPowerReset", "On"},
          {"DayStart", "06:00"},
          {"NightStart", "18:00"},
          {"EventNotification", "Device"},
          {"NumberOfLoop", "1"},
          {"BannerLine1", ""},
          {"BannerLine2", ""},
          {"Connection", "ComPort"},
          {"Level1Password", encipher(codes.Level1Password)},
          {"Level2Password", encipher(codes.Password)},
          {"AnnunciatorPassword", encipher(codes.AnnunciatorPassword)},
          {"AnnunciatorClass", "B"},
          {"PositiveAlarm", "Yes"},
          {"DaylightSavings", "No"},
          {"PanelFirmwareVersion", "0.0.0"},
          {"DatabaseVersion", "0.0.0"},
          {"DSTAdjustment", "60"},
          {"DSTStartMonth", "March"},
          {"DSTEndMonth", "November"},
          {"DSTStartWeek", "Second"},
          {"DSTEndWeek", "First"},
          {"DSTStartDay", "Sunday"},
          {"DSTEndDay", "Sunday"},
          {"DSTStartHour", "2"},
          {"DSTEndHour", "2"},
          {"RefreshRate", "3"},
          {"IP", "192.168.1.3"},
          {"Gateway", "0.0.0.0"},
          {"SubNetMask", "255.255.255.0"},
          {"UnattendedDownload", "No"},
          {"DateFormat", "MM/DD/YY"},
          {"UserKey1Type", "Devices"},
          {"UserKey2Type", "Devices"},
          {"AuxReset", "Yes"},
          {"UserKey1Enabled", "No"},
          {"UserKey2Enabled", "No"},
          {"PanelLockRemoteRead", "No"},
          {"Voltage", "120"},
          {"BytePool", Zeros(48)},
          {"TOLCDBVersion", "10"},
          {"InSuiteAutoSignalSilenceTimer", "10"},
          {"KAVExtended", "0"},
          {"StandAlone", "No"},
          {"IPMode", "Dynamic"},
          {"Supervised_DHCP", "No"},
          {"Supervised_DNS", "No"},
          {"DNSMode", "Dynamic"},
          {"Preferred_DNS_Server", "0.0.0.0"},
          {"Alternate_DNS_Server", "0.0.0.0"},
          {"Cloud_Connectivity", "No"},
          {"BaudRate", "115200"}});
    // The panel element is still open here; everything up to its end tag at the bottom is its
    // content.
    Open(out, "Contact",
         {{"Name", ""},
          {"CompanyName", ""},
          {"Address1", ""},
          {"Address2", ""},
          {"City", ""},
          {"State", ""},
          {"PostalCode", ""},
          {"Country", "US"},
          {"Phone", ""},
          {"FAX", ""},
          {"Email", ""}},
         true);
    Open(out, "Comment", {{"Comment", "Panel Comment"}}, true);
    Empty(out, "Zones");
    // Each piece ends with a line end and is complete in itself, so they join without separators.
    // The order of the four calls is the order of the elements in the document.
    out += GetKAVNACZonesXML();
    out += GetKAVIPSettingsXML(encipher);
    out += GetKAVSystemEventsXML();
    out += GetKAVAnnunciatorsXML();
    // Written directly and not through Close, which would add a line end: the document ends at
    // this tag.
    out += QLatin1String("</KAVPanel>");
    return out;
}
