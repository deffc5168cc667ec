// En-US number settings, day numbers, and the small built-in documents: the new project, the new
// panel extension, the default conventional status and the empty documents.
#include "foundation/XMLTemplates.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/XMLTemplatesText.h"

#include <QDate>
#include <QStringList>

// The values stand in the member order of TFormatSettings: decimal, thousand, date, time. The
// extern declaration in the header gives this const object external linkage; without it the object
// would be private to this unit.
const TFormatSettings USFormatSettings{QChar(u'.'), QChar(u','), QChar(u'/'), QChar(u':')};

// A time given in UTC is first turned into local time, so the same instant yields different texts
// in different time zones. Noon on 1 January 1900, local time, is two and a half days after the
// zero day and gives "2.5".
QString DayNumberText(const QDateTime &dateTime)
{
    // The wall-clock time of the local calendar.
    return FloatToStrUS(DateTimeToDayNumber(dateTime.toLocalTime()));
}

// ---- Text building -------------------------------------------------------------------------------

namespace xmltemplates {

// Each character is looked at once, so the ampersands this routine writes are not escaped again.
// Pass plain text: a value that is already escaped would be escaped a second time. The apostrophe
// can stay, since XmlElement puts values in double quotes.
QString XmlAttrEscape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        // Line breaks and tabs become character references because an XML parser turns raw ones in
        // an attribute value into spaces.
        case u'\n': out += QLatin1String("&#10;"); break;
        case u'\r': out += QLatin1String("&#13;"); break;
        case u'\t': out += QLatin1String("&#9;"); break;
        default: out += c;
        }
    }
    return out;
}

// Attributes come out in list order. Only the values are escaped; tag and attribute names are
// written as given and must already be valid XML names. With empty false the element stays open
// and the caller has to add the end tag.
QString XmlElement(const QString &tag, const TAttrList &attributes, bool empty)
{
    QString line = u'<' + tag;
    for (const auto &[name, value] : attributes)
        line += u' ' + name + QStringLiteral("=\"") + XmlAttrEscape(value) + u'"';
    line += empty ? QStringLiteral(" />") : QStringLiteral(">");
    return line;
}

// The break stands only between lines, so an empty string in the list shows up as a blank line.
QString JoinLines(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace xmltemplates

using namespace xmltemplates;

namespace {

// Declaration, start tag, end tag: the empty document of most kinds.
QString EmptyDocument(const QString &root, const TAttrList &attributes = {})
{
    // The start and end tags stand on separate lines, so the root is never self-closing and its
    // only content is a line break.
    return JoinLines({XmlDeclaration, XmlElement(root, attributes, false), QStringLiteral("</%1>").arg(root)});
}

// This list is built during static initialisation, so the routines that use it must not be called
// from a static initialiser of another unit.
const TAttrList NotUpdated{{QStringLiteral("LastUpdate"), QStringLiteral("N/A")}};

} // namespace

// ---- New-document templates ------------------------------------------------------------------------

QString GetNewProjectXML(const QString &projectName, const QString &version)
{
    // The clock is read only here; the three-argument form takes the time from its caller and so
    // gives a repeatable text within one time zone.
    return GetNewProjectXML(projectName, version, QDateTime::currentDateTime());
}

QString GetNewProjectXML(const QString &projectName, const QString &version, const QDateTime &now)
{
    const QString empty;
    // Unknown details are written as empty attributes rather than left out, and the three counters
    // start at 1. The name and version go in unescaped, since XmlElement does the escaping.
    const TAttrList attributes{
        {QStringLiteral("Name"), projectName},
        {QStringLiteral("Version"), version},
        {QStringLiteral("StartDate"), DayNumberText(now)},
        {QStringLiteral("ContactName"), empty},
        {QStringLiteral("Address1"), empty},
        {QStringLiteral("Address2"), empty},
        {QStringLiteral("City"), empty},
        {QStringLiteral("State"), empty},
        {QStringLiteral("PostalCode"), empty},
        {QStringLiteral("Country"), QStringLiteral("US")},
        {QStringLiteral("Phone"), empty},
        {QStringLiteral("FAX"), empty},
        {QStringLiteral("EMail"), empty},
        {QStringLiteral("Comment"), empty},
        {QStringLiteral("Changes"), empty},
        {QStringLiteral("RegionCounter"), QStringLiteral("1")},
        {QStringLiteral("SiteCounter"), QStringLiteral("1")},
        {QStringLiteral("PanelCounter"), QStringLiteral("1")},
    };
    // The project has no child elements, so the document is two lines: the declaration and one
    // self-closing element.
    return JoinLines({XmlDeclaration, XmlElement(QStringLiteral("Project"), attributes, true)});
}

QString GetNewKAVPanelExtensionXML()
{
    // The elements have no attributes or variable text, so they are spelled out with their
    // indentation instead of going through XmlElement.
    return JoinLines({
        XmlDeclaration,
        QStringLiteral("<KAVPanelExtension>"),
        QStringLiteral("   <Correlations />"),
        QStringLiteral("   <Zones />"),
        QStringLiteral("</KAVPanelExtension>"),
    });
}

// Builds 22 lines: the root's two tags, one panel and one system element, and the NAC and IDC
// groups with 4 and 10 items. Each line carries its own indentation, three spaces per level,
// because JoinLines adds none.
QString GetDefaultStatusXML()
{
    const QString no = QStringLiteral("No");
    // Gives every listed name the value "No", in the order listed, so a new flag needs only its
    // name in the call.
    auto flags = [&no](std::initializer_list<const char16_t *> names) {
        TAttrList list;
        for (const char16_t *name : names)
            list.append({QString::fromUtf16(name), no});
        return list;
    };

    QStringList lines{QStringLiteral("<Status>")};
    lines << QStringLiteral("   ")
                 + XmlElement(QStringLiteral("StatusPanel"),
                              {{QStringLiteral("Version"), QStringLiteral("1.0.0")},
                               {QStringLiteral("DialerVersion"), QStringLiteral("1.0.0")},
                               {QStringLiteral("RevisionLevel"), QStringLiteral("1")},
                               {QStringLiteral("Jumper"), QStringLiteral("Normal")},
                               {QStringLiteral("UnattendedDownload"), QStringLiteral("Disabled")}},
                              true);
    lines << QStringLiteral("   ")
                 + XmlElement(QStringLiteral("StatusSystem"),
                              flags({u"XFRMR2Trouble", u"ACFailure", u"AnnunciatorSupervisionTrouble",
                                     u"InternalCommFailure", u"Drill", u"PanelSilenced", u"GroundFault",
                                     u"BatteryMissing", u"AnnunciatorCommunicationTrouble", u"AuxPowerTrouble",
                                     u"Reset", u"ChargerTrouble", u"BatteryBad", u"AnnunciatorDisabled",
                                     u"WalkTest", u"SignalSilenced", u"TroubleSilenced", u"LampTest",
                                     u"RemoteDisconnect"}),
                              true);
    lines << QStringLiteral("   <StatusNACs>");
    // Zone numbers start at 1. For n = 2 the item has Number "2", NACName "NAC Zone 2" and then
    // the four flags, six attributes in all.
    for (int n = 1; n <= 4; ++n) {
        TAttrList attributes{{QStringLiteral("Number"), QString::number(n)},
                             {QStringLiteral("NACName"), QStringLiteral("NAC Zone %1").arg(n)}};
        attributes += flags({u"Disabled", u"OverCurrent", u"Shorted", u"Trouble"});
        lines << QStringLiteral("      ") + XmlElement(QStringLiteral("StatusNAC"), attributes, true);
    }
    lines << QStringLiteral("   </StatusNACs>") << QStringLiteral("   <StatusIDCs>");
    for (int n = 1; n <= 10; ++n) {
        TAttrList attributes{{QStringLiteral("Number"), QString::number(n)},
                             {QStringLiteral("IDCName"), QStringLiteral("IDC Zone %1").arg(n)}};
        // The flags are appended after the number and the name, which makes nine attributes for
        // each IDC item.
        attributes += flags(
            {u"Disabled", u"Trouble", u"WaterFlow", u"Supervisory", u"Monitor", u"Alarm", u"ServiceDetector"});
        lines << QStringLiteral("      ") + XmlElement(QStringLiteral("StatusIDC"), attributes, true);
    }
    lines << QStringLiteral("   </StatusIDCs>") << QStringLiteral("</Status>");
    return JoinLines(lines);
}

// ---- Empty documents -------------------------------------------------------------------------------

QString GetEmptyUsersXML()
{
    // The root carries NextID from the start, with the value 0, so an empty list still has a
    // counter to read.
    return EmptyDocument(QStringLiteral("Users"), {{QStringLiteral("NextID"), QStringLiteral("0")}});
}

QString GetEmptyActivitiesXML()
{
    return EmptyDocument(QStringLiteral("Activities"));
}
QString GetEmptyEventHistoriesXML()
{
    return EmptyDocument(QStringLiteral("EventHistories"));
}
QString GetEmptyLoopsXML()
{
    return EmptyDocument(QStringLiteral("Loops"));
}
QString GetEmptyTrainingXML()
{
    return EmptyDocument(QStringLiteral("Training"));
}
QString GetEmptyHistoryXML()
{
    return EmptyDocument(QStringLiteral("History"));
}
// Unlike GetDefaultStatusXML, this text has the XML declaration and holds no panel, system or zone
// elements.
QString GetEmptyStatusXML()
{
    return EmptyDocument(QStringLiteral("Status"));
}
QString GetEmptySensitivityXML()
{
    return EmptyDocument(QStringLiteral("Sensitivity"));
}
QString GetEmptyProjectValidationXML()
{
    return EmptyDocument(QStringLiteral("ProjectValidation"));
}
QString GetEmptyMappingErrorsXML()
{
    // "N/A" is not a day number, so code that reads LastUpdate has to allow for a value that does
    // not convert.
    return EmptyDocument(QStringLiteral("MappingErrors"), NotUpdated);
}
QString GetEmptyMessageCountersXML()
{
    return EmptyDocument(QStringLiteral("MessageCounters"), NotUpdated);
}
QString GetEmptyAnalogStatusXML()
{
    return EmptyDocument(QStringLiteral("AnalogStatus"), NotUpdated);
}
QString GetEmptyDeviceStatusHistoryXML()
{
    return EmptyDocument(QStringLiteral("DeviceStatusHistory"));
}
QString GetEmptyUserKeysXML()
{
    return EmptyDocument(QStringLiteral("UserKeys"));
}
QString GetEmptyCorrelationsXML()
{
    return EmptyDocument(QStringLiteral("Correlations"));
}

QString GetEmptyLoopStatusXML()
{
    const QString zero = QStringLiteral("0");
    // A copy is extended, because NotUpdated is shared with the other empty documents. The root
    // ends up with LastUpdate and ten zero values.
    TAttrList root = NotUpdated;
    for (const char16_t *name :
         {u"PanelType", u"PanelDBRev", u"DACTDBRev", u"OHReceiverRev", u"OPNotifierRev", u"LoopDeviceRev",
          u"PseudoDeviceRev", u"Unattended", u"PanelBrand", u"PanelOptions"})
        root.append({QString::fromUtf16(name), zero});
    // The one item is the base the first reply is compared with.
    TAttrList item{{QStringLiteral("DateTime"), QStringLiteral("N/A")}};
    // Adds B1 to B21, all "0", after DateTime, so the item has 22 attributes.
    for (int b = 1; b <= 21; ++b)
        item.append({QStringLiteral("B%1").arg(b), zero});
    // EmptyDocument cannot be used here, as the root needs a child between its tags.
    return JoinLines({XmlDeclaration, XmlElement(QStringLiteral("LoopStatus"), root, false),
                      XmlElement(QStringLiteral("LoopStatusItem"), item, true), QStringLiteral("</LoopStatus>")});
}

QString GetEmptyLoopProgressXML()
{
    QStringList lines{XmlDeclaration, XmlElement(QStringLiteral("LoopProgress"), NotUpdated, false)};
    // One item for each of the loops 1 to 4, with nine attributes: the loop number, LastUpdate and
    // seven zero counts.
    for (int loop = 1; loop <= 4; ++loop) {
        // The items carry LastUpdate, not DateTime: an item gains DateTime at its first update.
        TAttrList item{{QStringLiteral("Loop"), QString::number(loop)},
                       {QStringLiteral("LastUpdate"), QStringLiteral("N/A")}};
        // The names mix "Act", "act" and "exp". XML names are case-sensitive, so the spelling must
        // match what the readers ask for.
        for (const char16_t *name :
             {u"ActDevices", u"ActSerial", u"actMapping", u"ActEOL", u"expDevices", u"expMapping", u"expEOL"})
            item.append({QString::fromUtf16(name), QStringLiteral("0")});
        lines << XmlElement(QStringLiteral("LoopProgressItem"), item, true);
    }
    // The empty string puts a blank line between the last item and the end tag.
    lines << QString() << QStringLiteral("</LoopProgress>");
    return JoinLines(lines);
}
