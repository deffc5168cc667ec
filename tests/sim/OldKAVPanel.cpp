/*
 * Writes addressable-panel project files in the layout of a chosen data version, as input for the
 * upgrade. WriteOldKAVProject has OldKAVPanelXML build the document in one pass, from the root's
 * attributes down to the devices, and saves the result under several names. Inside that pass,
 * tests on the version decide which elements, attributes and values appear. The system events come
 * from OldKAVSystemEventIDs, which starts from the version 1 list and applies later changes in
 * ascending order, because some insertions look for an ID that an earlier one added.
 */
#include "sim/OldKAVPanel.h"

#include "foundation/Crypto.h"
#include "foundation/KAVFiles.h"
#include "foundation/SafeWrite.h"

namespace {

// Both ends are included: 4001 to 4002 gives two IDs. A last below first gives an empty list.
QStringList Range(int first, int last)
{
    QStringList ids;
    for (int id = first; id <= last; ++id)
        ids << QString::number(id);
    return ids;
}

// The configuration-trouble event of the first net receiver as version 1 numbered it; step 2 -> 3
// gives it 6009.
const char *const kOldConfigurationTroubleID = "6002";

// Appends XML text to Out and keeps no record of open tags, so each Open without close needs its
// own Close, in the right nesting order.
struct TWriter
{
    QByteArray Out;
    void Open(const char *tag, std::initializer_list<std::pair<const char *, QString>> attributes,
              bool close = false)
    {
        Out += '<';
        Out += tag;
        // Escaping keeps quotes, ampersands and angle brackets in a value from breaking the tag.
        // The text is then stored as Latin-1 to match the encoding named in the XML declaration,
        // so characters beyond Latin-1 are lost.
        for (const auto &[name, value] : attributes)
            Out += ' ' + QByteArray(name) + "=\"" + value.toHtmlEscaped().toLatin1() + '"';
        Out += close ? "/>" : ">";
    }
    void Close(const char *tag) { Out += "</" + QByteArray(tag) + '>'; }
};

} // namespace

// The list grows from 71 IDs in version 1 to 72 in version 2, 87 in version 3, 111 in version 6,
// 112 in version 7, 138 in version 9 and 141 in version 10. Versions 4, 5 and 8 repeat the list
// before them.
QStringList OldKAVSystemEventIDs(int version)
{
    QStringList ids = Range(1001, 1010) + Range(2001, 2010) + Range(3001, 3027) + Range(4001, 4002)
                      + Range(5001, 5007) + QStringList{"6001", kOldConfigurationTroubleID} + Range(7001, 7004)
                      + QStringList{"8001"} + Range(9001, 9008);
    if (version >= 2)
        ids.insert(ids.indexOf("3027") + 1, "3028");
    if (version >= 3) {
        // The position is taken before the removal, because 6001 is gone afterwards. Removing two
        // entries relies on 6001 and the old 6002 being neighbours. The 6002 that comes back with
        // the new range is a different event, as the old one moved to 6009.
        const int at = ids.indexOf("6001");
        ids.remove(at, 2);
        const QStringList receivers = Range(6001, 6017);
        for (int i = 0; i < receivers.size(); ++i)
            ids.insert(at + i, receivers[i]);
    }
    if (version >= 6) {
        const QStringList loops = Range(12001, 12010) + Range(13001, 13010);
        // Position 20 is just after 2010, since the 1001 and 2001 ranges have ten IDs each, so the
        // loop events land before 3001. Changing either range, or inserting ahead of it, makes
        // this fixed number wrong.
        for (int i = 0; i < loops.size(); ++i)
            ids.insert(20 + i, loops[i]);
        ids += Range(14001, 14004);
    }
    // Needs the 3028 that the version 2 step inserted. If it were missing, indexOf would give -1
    // and 3029 would land at the head of the list.
    if (version >= 7)
        ids.insert(ids.indexOf("3028") + 1, "3029");
    if (version >= 9) {
        const QStringList ip = Range(6018, 6043);
        // 6017 is present because the version 3 step has already run. The 26 new IDs follow it
        // directly, which keeps the receiver range unbroken up to 6043.
        const int at = ids.indexOf("6017") + 1;
        for (int i = 0; i < ip.size(); ++i)
            ids.insert(at + i, ip[i]);
    }
    if (version >= 10) {
        const int at = ids.indexOf("14004") + 1;
        for (int i = 0; i < 3; ++i)
            ids.insert(at + i, QString::number(15001 + i));
    }
    return ids;
}

// Everything goes into one writer, so the order of the statements is the order of the document.
// The version isn't checked: a value above the last step simply passes all the "from version"
// tests.
QByteArray OldKAVPanelXML(const TOldKAVPanelShape &s)
{
    const int v = s.Version;
    // The cipher changes between versions 8 and 9. The result is reused for all five password
    // attributes, so they share one plain text.
    const QString code = v <= 8 ? EncryptWithBuiltInPhrase(s.Password) : EncryptWithInstallKey(s.Password);
    const QString account1 = v <= 2 ? QStringLiteral("Account_1") : QStringLiteral("255");
    TWriter w;
    w.Out = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    w.Open("KAVPanel", {{"PanelName", "P1"},
                        {"Model", s.Model},
                        {"MarketPlace", s.MarketPlace},
                        {"NumberOfLoop", "2"},
                        {"TOLCDBVersion", QString::number(v)},
                        {"Password", code},
                        {"OldPassword", code},
                        {"Level1Password", code},
                        {"Level2Password", code},
                        {"AnnunciatorPassword", code},
                        {"UserKey1Enabled", v == 1 ? "Yes" : "No"},
                        {"UserKey2Enabled", v == 1 ? "Yes" : "No"}});
    // The root tag has already been written, so the extra attributes are spliced in right after
    // its name. The trailing space in the pattern is needed to separate them, and the text occurs
    // just once at this point. From version 6 both replacements run, which puts StandAlone ahead
    // of the timer; attribute order has no meaning in XML.
    if (v >= 2)
        w.Out.replace("<KAVPanel ", "<KAVPanel InSuiteAutoSignalSilenceTimer=\"10\" ");
    if (v >= 6)
        w.Out.replace("<KAVPanel ", "<KAVPanel StandAlone=\"No\" KAVExtended=\"1\" ");

    // One notification row as the version stores it.
    const auto row = [&](const char *name, const char *cid) {
        // Up to version 2 a row also carries Act42 and Res42, and account1 is the name Account_1;
        // from version 3 the two attributes are gone and account1 is 255. The lambda writes into
        // w, so it must be called between Open and Close of an Events element.
        if (v <= 2)
            w.Open("Event",
                   {{"Name", name},
                    {"LCD", "Yes"},
                    {"Printer", "Yes"},
                    {"IPAccount", account1},
                    {"Account", "Account_1"},
                    {"CID", cid},
                    {"Act42", "00"},
                    {"Res42", "00"}},
                   true);
        else
            w.Open("Event",
                   {{"Name", name},
                    {"LCD", "Yes"},
                    {"Printer", "Yes"},
                    {"IPAccount", account1},
                    {"Account", "Account_1"},
                    {"CID", cid}},
                   true);
    };

    w.Open("Zones", {});
    for (int z = 1; z <= 2; ++z) {
        // Version 1 has a single ActiveCorrelation, later versions have three fields. For a zone,
        // an input, the 5 appears in CorrelationIN1; for a NAC below, the 3 appears in
        // CorrelationOUT.
        if (v == 1)
            w.Open("Zone", {{"Number", QString::number(z)},
                            {"ZoneName", "Zone"},
                            {"ActiveCorrelation", "5"},
                            {"UserKey", "1"},
                            {"UserKeyFunction", "1"}});
        else
            w.Open("Zone", {{"Number", QString::number(z)},
                            {"ZoneName", "Zone"},
                            {"CorrelationIN1", "5"},
                            {"CorrelationIN2", "0"},
                            {"CorrelationOUT", "0"},
                            {"UserKey", "0"},
                            {"UserKeyFunction", "17"}});
        w.Open("Events", {});
        row("Active", "110");
        w.Close("Events");
        w.Close("Zone");
    }
    w.Close("Zones");

    w.Open("NACZones", {});
    for (int n = 1; n <= 2; ++n) {
        // Besides the correlation fields, the spelling of the NACType value differs between
        // version 1 and the later ones.
        if (v == 1)
            w.Open("NACZone", {{"Number", QString::number(n)},
                               {"NACType", "Lumora_Audio_Visual_Silence"},
                               {"ActiveCorrelation", "3"},
                               {"UserKey", "2"},
                               {"UserKeyFunction", "2"}});
        else
            w.Open("NACZone", {{"Number", QString::number(n)},
                               {"NACType", "Lumora_Audible_Visible_Silence"},
                               {"CorrelationIN1", "0"},
                               {"CorrelationIN2", "0"},
                               {"CorrelationOUT", "3"},
                               {"UserKey", "0"},
                               {"UserKeyFunction", "17"}});
        w.Open("Events", {});
        row("Active", "160");
        w.Close("Events");
        w.Close("NACZone");
    }
    w.Close("NACZones");

    // The test frequency is written as given, without converting days to hours, so a caller asking
    // for version 6 or later has to pass hours.
    w.Open("Dialer",
           {{"TransmissionTestFrequency", s.TestFrequency},
            {"LineCut1Duration", v <= 8 ? "30" : "60"},
            {"LineCut2Duration", "90"}},
           true);
    // Up to version 2 there is one IPDialer with its accounts nested inside, and IPSettings is
    // left empty. From version 3 the same data sits in eight IPSetting entries, of which just the
    // first is active and has an account number.
    if (v <= 2) {
        w.Open("IPDialer", {{"ReceiverType", "Active"},
                            {"ReceiverNumber", "1"},
                            {"LineNumber", "1"},
                            {"HelloTime", "30"},
                            {"TimeOut", "50"},
                            {"BytePool", QString(32, '0')}});
        w.Open("IPAccounts", {});
        w.Open("IPAccount",
               {{"Number", "1234"},
                {"IP", "10.0.0.5"},
                {"TCPIPPort", "3061"},
                {"AccountRestoration", "Yes"},
                {"AccountReporting", "Zone"}},
               true);
        w.Close("IPAccounts");
        w.Close("IPDialer");
        w.Open("IPSettings", {}, true);
    } else {
        w.Open("IPSettings", {});
        for (int i = 0; i < 8; ++i) {
            w.Open("IPSetting", {});
            w.Open("IPDialer", {{"ReceiverType", i == 0 ? "Active" : "Inactive"}}, true);
            w.Open("IPAccount", {{"Number", i == 0 ? "1234" : "FFFF"}}, true);
            w.Close("IPSetting");
        }
        w.Close("IPSettings");
    }
    w.Open("OffPremisesDefault", {{"SwingerShutDown", "0"}});
    w.Open("Events", {});
    row("Trouble", "350");
    w.Close("Events");
    w.Close("OffPremisesDefault");
    w.Open("CMSSetting", {{"CMSPath", v >= 9 ? "TelcoandIP" : "Telco"}}, true);
    w.Open("ComPort", {{"ComPortNumber", "COM1"}}, true);
    // PrinterType from the shape is used up to version 8 and ignored after that, where the device
    // type alone is stored.
    if (v <= 8)
        w.Open("Printer", {{"Device_Type", "None"}, {"PrinterType", s.PrinterType}}, true);
    else
        w.Open("Printer", {{"Device_Type", "PrinterUnsupervised"}}, true);

    w.Open("SystemEvents", {});
    // An empty list means the version's own IDs, so a document without any system events can't be
    // asked for. A list given by the caller is written as it stands, in its order and with any
    // duplicates.
    const QStringList ids = s.SystemEventIDs.isEmpty() ? OldKAVSystemEventIDs(v) : s.SystemEventIDs;
    for (const QString &id : ids) {
        if (v == 1)
            w.Open("SystemEvent", {{"ID", id},
                                   {"Name", "Event " + id},
                                   {"Description", "Event " + id},
                                   {"ActiveCorrelation", "0"}});
        else
            w.Open("SystemEvent", {{"ID", id},
                                   {"Name", "Event " + id},
                                   {"Description", "Event " + id},
                                   {"CorrelationIN1", "0"},
                                   {"CorrelationIN2", "0"},
                                   {"CorrelationOUT", "0"}});
        w.Open("Events", {});
        row("Active", "000");
        w.Close("Events");
        w.Close("SystemEvent");
    }
    w.Close("SystemEvents");

    w.Open("Correlations", {});
    // Version 1 gets three bare correlations. Later versions get 199, each with an Events element,
    // which is why the version 1 branch closes its tag at once and skips the rest of the loop
    // body.
    for (int c = 1; c <= (v == 1 ? 3 : 199); ++c) {
        if (v == 1) {
            w.Open("Correlation", {{"Number", QString::number(c)}, {"Description", "C"}}, true);
            continue;
        }
        w.Open("Correlation", {{"Number", QString::number(c)},
                               {"Description", "C"},
                               {"ActivationCount", "1"},
                               {"Delay", "0"},
                               {"InSuiteSignalSilence", "False"}});
        w.Open("Events", {});
        row("Disable", "570");
        w.Close("Events");
        w.Close("Correlation");
    }
    w.Close("Correlations");

    w.Open("UserKeys", {});
    // The UserKeys element is written for each version but stays empty in version 1.
    if (v >= 2)
        for (const char *id : {"1", "2"})
            w.Open(
                "UserKey",
                {{"Id", id}, {"UserKeyFunction", "None"}, {"CorrelationGroups", "0"}, {"CorrelationDevices", "0"}},
                true);
    w.Close("UserKeys");

    w.Open("Devices", {});
    w.Open("Loops", {});
    // From version 6 there are four loops, but the last two hold no devices: their Detectors and
    // Modules elements are written empty.
    for (int l = 1; l <= (v >= 6 ? 4 : 2); ++l) {
        w.Open("Loop", {{"Num", QString::number(l)},
                        {"Mapping", "No"},
                        {"LoopClass", "B"},
                        {"FastGroupRange", l == 1 ? "None" : "1To25"}});
        const int devices = l <= 2 ? s.DevicesPerLoop : 0;
        for (const bool module : {false, true}) {
            w.Open(module ? "Modules" : "Detectors", {});
            for (int a = 1; a <= devices; ++a) {
                // Modules are numbered on from the detectors so that no address occurs twice in a
                // loop. With two devices per loop, detectors get 1 and 2 and modules get 3 and 4.
                const QString address = QString::number(module ? devices + a : a);
                // Built in a writer of its own so that the closing bracket is the last byte and
                // can be cut off. It is put back once the version's attributes have been added,
                // and only then does the tag join the document.
                TWriter d;
                d.Open(module ? "Module" : "Detector", {{"Address", address},
                                                        {"ParentAddress", "0"},
                                                        {"ChildAddress", "0"},
                                                        {"Model", module ? "KOVA_M04" : "KOVA_VQ11"},
                                                        {"DeviceType", module ? "Monitor" : "Smoke"},
                                                        {"Operation", module ? "Monitor" : "Smoke"},
                                                        {"SerialNumber", "0"},
                                                        {"IsOutput", "False"}});
                d.Out.chop(1); // the tag stays open for the version's attributes
                if (v == 1)
                    d.Out += " ActiveCorrelation=\"1\" UserKey=\"0\" UserKeyFunction=\"0\"";
                else
                    d.Out += " CorrelationIN1=\"1\" CorrelationIN2=\"0\" CorrelationOUT=\"0\" UserKey=\"0\" "
                             "UserKeyFunction=\"17\"";
                // Detectors alone have a base and a follow setting. Version 1 stores
                // FollowLocalAlarm and Latched Yes; later versions store FollowOption and Latched
                // No.
                if (!module)
                    d.Out += v == 1 ? " BaseType=\"Standard\" FollowLocalAlarm=\"No\" Latched=\"Yes\""
                                    : " BaseType=\"Standard\" FollowOption=\"Follow_None\" Latched=\"No\"";
                if (v >= 3)
                    d.Out += " StartAddress=\"" + address.toLatin1() + '"';
                if (v >= 4)
                    d.Out += " Input3Type=\"0\" AltInputType=\"0\" AltPersonality=\"0\" AltInput3Type=\"0\" "
                             "AltOperation=\"No\" SecZone=\"0\"";
                if (v >= 6 && !module)
                    d.Out += " Follow_CO=\"No\"";
                d.Out += '>';
                w.Out += d.Out;
                w.Open("Events", {});
                row("Active", "110");
                // The second row goes with the third-input attributes, which also start at version
                // 4.
                if (v >= 4)
                    row("Active3", "000");
                w.Close("Events");
                w.Close(module ? "Module" : "Detector");
            }
            w.Close(module ? "Modules" : "Detectors");
        }
        w.Close("Loop");
    }
    w.Close("Loops");
    w.Close("Devices");
    w.Close("KAVPanel");
    return w.Out;
}

// The text is fixed and doesn't depend on a panel shape. The first item holds 1 to 8, all
// different, so a byte that is moved or dropped can be told from its neighbours; the second is all
// zero.
QByteArray OldLoopStatusXML()
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<LoopStatus LastUpdate=\"45000.25\" PanelType=\"0\">"
           "<LoopStatusItem DateTime=\"45000.25\" B1=\"1\" B2=\"2\" B3=\"3\" B4=\"4\" B5=\"5\" B6=\"6\" B7=\"7\" "
           "B8=\"8\"/><LoopStatusItem DateTime=\"44999.5\" B1=\"0\" B2=\"0\" B3=\"0\" B4=\"0\" B5=\"0\" B6=\"0\" "
           "B7=\"0\" B8=\"0\"/></LoopStatus>";
}

// The document is built once, so the four files are identical. Writing stops at the first failure
// and leaves the files already written in place; the error text is not passed on.
bool WriteOldKAVProject(const TKAVFiles &files, const QString &panelName, const TOldKAVPanelShape &shape)
{
    const QByteArray xml = OldKAVPanelXML(shape);
    QString error;
    for (const QString &file :
         {files.GetPanelFileName(panelName), files.GetActualPanelFileName(panelName),
          files.GetActualMapPanelFileName(panelName), files.GetDiagnosticPanelFileName(panelName)})
        if (!SafeWriteFile(file, xml, error))
            return false;
    // For version 6 and later the first operand is true, so nothing more is written and the result
    // is success. Version 5 still goes on to write the loop-status file, whose outcome then
    // becomes the result.
    return shape.Version > 5
           || SafeWriteFile(files.GetDiagLoopStatusFileName(panelName), OldLoopStatusXML(), error);
}
