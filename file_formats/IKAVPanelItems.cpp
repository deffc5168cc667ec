// Items the panel model appends to an addressable-panel document: zones and correlations.
#include "file_formats/IKAVPanel.h"

#include "foundation/XMLTemplatesKAV.h"

#include <QStringList>

namespace IKAVPanel {

namespace {

// Fields stand in the argument order of WriteKAVEventRow(), and the tables below fill them by
// position, so a swapped pair would compile and write wrong attributes.
struct TRowText
{
    const char *Name, *LCD, *Printer, *IPAccount, *Account, *CID;
};

// The seven notification rows of a created zone.
constexpr TRowText KZoneRows[] = {
    {"Active", "Yes", "Yes", "255", "Account_1", "110"},
    {"Trouble", "Yes", "Yes", "255", "Account_1", "373"},
    {"Disable", "Yes", "Yes", "255", "Account_1", "570"},
    {"Pre Alarm", "Yes", "Yes", "0", "None", "118"},
    {"Alarm Verify", "Yes", "Yes", "0", "None", "118"},
    {"Maintenance Alert", "Yes", "Yes", "255", "Account_1", "393"},
    {"Test", "Yes", "Yes", "255", "Account_1", "614"},
};

// The single row of a created correlation, with the same values as the "Disable" row of a zone.
constexpr TRowText KCorrelationRow = {"Disable", "Yes", "Yes", "255", "Account_1", "570"};

void AppendRow(TXMLEventsType &events, const TRowText &r)
{
    WriteKAVEventRow(*events.Add(), r.Name, r.LCD, r.Printer, r.IPAccount, r.Account, r.CID);
}

// Attributes in the order a created element writes them.
void SetInOrder(TXMLNode &node, std::initializer_list<std::pair<const char *, QString>> values)
{
    // An initializer list keeps the pairs in written order, where a sorted map would reorder the
    // attributes.
    for (const auto &[name, value] : values)
        node.SetByName(name, value);
}

} // namespace

// Model names are matched exactly, letter case counting. An unknown or empty model gets 32.
int KAVNumZones(const QString &model)
{
    static const QStringList oneLoop = {"QYXD", "WXLA", "PVNA", "ZFRA"};
    return oneLoop.contains(model) ? 16 : 32;
}

// An empty result means that the model has no preset, and both callers below test for it. This
// list is not the one in KAVNumZones(): "QYXE" has a preset but 32 zones, and "WXLA" has 16 zones
// but no preset.
QString KAVNewPanelNACType(const QString &model)
{
    static const QStringList continuous = {"QYXD", "QYXE", "QYXF", "ZFRA", "ZFRB"};
    return continuous.contains(model) ? QStringLiteral("Continuous_Silenceable") : QString();
}

bool ApplyKAVNewPanelNACType(TXMLNACZonesType &nacs, const QString &model)
{
    constexpr int kNewPanelNACs = 4; // the built-in document's NAC zones
    const QString type = KAVNewPanelNACType(model);
    if (type.isEmpty())
        return false;
    // The smaller count guards a list with fewer than four zones; zones after the fourth keep
    // their type. The result is true once the model has a preset, even if the list is empty.
    for (int i = 0; i < qMin(kNewPanelNACs, nacs.Count()); ++i)
        nacs.NACZone(i)->Set(Member<TXMLNACZoneType>("NACType"), type);
    return true;
}

QByteArray KAVNewPanelFileXML(const QString &builtInText, const QString &model)
{
    const QByteArray text = builtInText.toLatin1();
    // Without a preset the text is returned without being parsed and saved again, so its layout
    // stays as it was.
    if (KAVNewPanelNACType(model).isEmpty())
        return text;
    const std::shared_ptr<TXMLDocument> doc = TXMLDocument::LoadFromXML(text);
    const IXMLKAVPanel root = doc->GetDocBinding<TXMLKAVPanelType>();
    ApplyKAVNewPanelNACType(*root->Get_NACZones(), model);
    root->Resync();
    return doc->SaveToXML();
}

int AddMissingKAVZones(TXMLZonesType &zones, int numZones, const QString &zoneWord)
{
    int added = 0;
    // Existing zones are taken to be numbers 1 to Count(), whatever their "Number" says. With 14
    // zones and numZones 16, zones 15 and 16 are added and the result is 2; with 16 or more
    // nothing happens and it is 0.
    for (int n = zones.Count() + 1; n <= numZones; ++n, ++added) {
        const IXMLZone zone = zones.Add();
        // Used twice, as the zone's name and as its first message line.
        const QString label = zoneWord + QLatin1Char(' ') + QString::number(n);
        SetInOrder(*zone, {{"Number", QString::number(n)},
                           {"ZoneName", label},
                           {"ZoneType", "Alarm"},
                           {"CorrelationIN1", "0"},
                           {"CorrelationIN2", "0"},
                           {"CorrelationOUT", "0"},
                           {"TroubleCorrelation", "0"},
                           {"PreAlarmCorrelation", "0"},
                           {"UserKey", "0"},
                           {"UserKeyType", "Devices"},
                           {"UserKeyFunction", "0"},
                           {"Coder1", "0"},
                           {"Coder2", "0"},
                           {"Coder3", "0"},
                           {"Coder4", "0"},
                           {"MessageLine1", label},
                           {"MessageLine2", ""},
                           {"BytePool", QString(96, QLatin1Char('0'))}});
        const IXMLEvents events = zone->Get_Events();
        for (const TRowText &r : KZoneRows)
            AppendRow(*events, r);
    }
    return added;
}

// Compares the "ID" texts position by position, so the same events in another order do not match.
// Other attributes may differ unnoticed. Two empty lists match.
bool KAVSystemEventsMatch(TXMLSystemEventsType &events, TXMLSystemEventsType &reference)
{
    if (events.Count() != reference.Count())
        return false;
    for (int k = 0; k < events.Count(); ++k) {
        const IXMLSystemEvent e = events.SystemEvent(k);
        // Checking for the attribute first makes an event without an "ID" a mismatch, whatever
        // text a missing attribute would read as.
        if (!e->HasAttribute("ID") || e->AttributeText("ID") != reference.SystemEvent(k)->AttributeText("ID"))
            return false;
    }
    return true;
}

void ReplaceKAVSystemEvents(TXMLKAVPanelType &root, TXMLSystemEventsType &reference)
{
    // The old element goes first, so that root does not end up with both. For the same reason
    // reference must not be root's own element: it would be removed before it is copied.
    // KAVBuiltInSystemEventsElement() gives one from a separate document.
    root.RemoveChildElement(TXMLSystemEventsType::Def.Tag);
    root.AppendCopyOf(reference);
}

TXMLRef<TXMLSystemEventsType> KAVBuiltInSystemEventsElement()
{
    const std::shared_ptr<TXMLDocument> doc = TXMLDocument::LoadFromXML(GetKAVSystemEventsXML().toUtf8());
    return doc->GetDocBinding<TXMLSystemEventsType>();
}

int AddMissingKAVCorrelations(TXMLCorrelationsType &correlations, int count, const QString &correlationWord)
{
    int added = 0;
    // Numbering goes on from the present count, as for zones: 2 correlations and a count of 4 add
    // numbers 3 and 4 and return 2.
    for (int k = correlations.Count() + 1; k <= count; ++k, ++added) {
        const IXMLCorrelation c = correlations.Add();
        SetInOrder(*c, {{"Number", QString::number(k)},
                        {"Description", correlationWord + QLatin1Char(' ') + QString::number(k)},
                        {"ActivationCount", "1"},
                        {"Delay", "0"},
                        {"InSuiteSignalSilence", "False"}});
        // A new correlation gets one notification row, where a new zone gets seven.
        AppendRow(*c->Get_Events(), KCorrelationRow);
    }
    return added;
}

} // namespace IKAVPanel
