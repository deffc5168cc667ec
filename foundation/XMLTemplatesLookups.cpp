// The transforms of the lookup tables and of the two unused diagnostics documents: flat
// XmlTransformation documents built from the list of their fields.
#include "foundation/XMLTemplatesLookups.h"
#include "foundation/XMLTemplatesText.h"

using namespace xmltemplates;

namespace {

// Path of a row inside the data packet, with each backslash doubled for C++. It is the destination
// when reading XML into a dataset and the source when writing XML, and it has to agree with the
// element names DataPacket writes.
constexpr char kRows[] = "DATAPACKET\\ROWDATA\\ROW";

// Converts the names of the specification, which are plain char pointers, for use with the QString
// functions below.
QString Text(const char *text)
{
    return QString::fromUtf8(text);
}

// Gives for example \SystemStatus_Lookup\SystemStatus_LookupItem. Unlike kRows, this path starts
// with a backslash.
QString ItemPath(const TFlatTransformSpec &spec)
{
    return QStringLiteral("\\%1\\%2").arg(Text(spec.Root), Text(spec.Item));
}

// The SelectEach element: each field from the attribute of the same name, one Select a line.
QStringList SelectLines(const TFlatTransformSpec &spec, const QString &dest, const QString &from)
{
    // Passing false leaves the element open, because the Select lines have to go inside it; the
    // end tag is added by hand after the loop.
    QStringList lines{QStringLiteral("    ")
                      + XmlElement(QStringLiteral("SelectEach"),
                                   {{QStringLiteral("dest"), dest}, {QStringLiteral("from"), from}}, false)};
    for (const TTransformFieldSpec &field : spec.Fields) {
        // One name serves as source and destination, so a field must be called exactly like the
        // attribute in the XML document.
        const QString attr = QLatin1Char('@') + Text(field.Name);
        lines << QStringLiteral("      ")
                     + XmlElement(QStringLiteral("Select"),
                                  {{QStringLiteral("dest"), attr}, {QStringLiteral("from"), attr}}, true);
    }
    // Closes the element opened above; without it the transform document would not be well-formed.
    lines << QStringLiteral("    </SelectEach>");
    return lines;
}

// An XML Schema of the source document: the root holding any number of items with every field as
// an attribute. It documents the source; nothing reads it.
QString Schema(const TFlatTransformSpec &spec)
{
    // Each attribute is declared as xs:string, even for fields that are "i4" or "i2" in the data
    // packet.
    QString attributes;
    for (const TTransformFieldSpec &field : spec.Fields)
        attributes += QStringLiteral("<xs:attribute name=\"%1\" type=\"xs:string\"/>").arg(Text(field.Name));
    // The three texts go into a single arg() call, which replaces them in one pass, so a percent
    // sign in an inserted text is not taken for another marker.
    return QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"%1\">"
                          "<xs:complexType><xs:sequence><xs:element name=\"%2\" minOccurs=\"0\" "
                          "maxOccurs=\"unbounded\"><xs:complexType>%3</xs:complexType></xs:element></xs:sequence>"
                          "</xs:complexType></xs:element></xs:schema>")
        .arg(Text(spec.Root), Text(spec.Item), attributes);
}

// The data packet of the rows: the METADATA and ROWDATA pair written twice, as the provider's
// skeletons have always carried it; the first pair defines the fields.
QString DataPacket(const TFlatTransformSpec &spec)
{
    // The fields are defined in the order of the specification, the same order SelectLines uses.
    QString fields;
    for (const TTransformFieldSpec &field : spec.Fields) {
        TAttrList attrs{{QStringLiteral("attrname"), Text(field.Name)},
                        {QStringLiteral("fieldtype"), Text(field.Type)}};
        // Only string fields carry a WIDTH. For ID with type "i4" the 0 in the field list is never
        // written, while StatusType gets WIDTH 7.
        if (QLatin1String(field.Type) == QLatin1String("string"))
            attrs << QPair<QString, QString>(QStringLiteral("WIDTH"), QString::number(field.Width));
        fields += XmlElement(QStringLiteral("FIELD"), attrs, true);
    }
    // Of the specifications in this file only kLoopStatusHistory sets the flag explicitly.
    const QString params =
        spec.DatasetDelta ? QStringLiteral("<PARAMS DATASET_DELTA=\"TRUE\" />") : QStringLiteral("<PARAMS />");
    const QString pair =
        QStringLiteral("<METADATA><FIELDS>%1</FIELDS>%2</METADATA><ROWDATA />").arg(fields, params);
    // The marker appears twice and one arg() call replaces both, which is how the pair gets
    // doubled.
    return QStringLiteral(
               "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">%1%1</DATAPACKET>")
        .arg(pair);
}

// The target document of a "ToXml" transform: the root with one template item, every attribute empty.
QString TargetDocument(const TFlatTransformSpec &spec)
{
    // Field types and widths play no part here; the XML side has only attribute names, with an
    // empty value each.
    TAttrList attrs;
    for (const TTransformFieldSpec &field : spec.Fields)
        attrs << QPair<QString, QString>(Text(field.Name), QString());
    return XmlDeclaration + QStringLiteral("<%1>").arg(Text(spec.Root)) + XmlElement(Text(spec.Item), attrs, true)
           + QStringLiteral("</%1>").arg(Text(spec.Root));
}

// Lets a whole document, including its own XML declaration, stand inside another one, where a
// second declaration would otherwise be illegal. The text must not contain "]]>", since that would
// end the section early.
QString CData(const QString &text)
{
    return QStringLiteral("<![CDATA[") + text + QStringLiteral("]]>");
}

// The skeleton is the empty target document of the transform: the data packet for "ToCds", the XML
// root with one item for "ToXml". In the second case the data packet is passed as cdsSkeleton; an
// empty cdsSkeleton gives an empty element.
QString Document(const char *direction, const QStringList &selectLines, const TFlatTransformSpec &spec,
                 const QString &cdsSkeleton, const QString &skeleton)
{
    QStringList lines{XmlDeclaration, QStringLiteral("<XmlTransformation Version=\"1.0\">"),
                      QStringLiteral("  <Transform Direction=\"%1\">").arg(Text(direction))};
    // These lines already carry their indentation and must stand between the start and end tag of
    // Transform.
    lines << selectLines;
    lines << QStringLiteral("  </Transform>")
          << QStringLiteral("  <XmlSchema RootName=\"%1\">%2</XmlSchema>").arg(Text(spec.Root), CData(Schema(spec)))
          << (cdsSkeleton.isEmpty() ? QStringLiteral("  <CdsSkeleton />")
                                    : QStringLiteral("  <CdsSkeleton>%1</CdsSkeleton>").arg(CData(cdsSkeleton)))
          << QStringLiteral("  <XslTransform />")
          << QStringLiteral("  <Skeleton>%1</Skeleton>").arg(CData(skeleton))
          << QStringLiteral("</XmlTransformation>");
    return JoinLines(lines);
}

// clang-format off
constexpr TTransformFieldSpec kLoopStatusFields[] = {
    {"ID", "i4", 0}, {"StatusType", "string", 7}, {"Byte", "i4", 0}, {"Bit", "i2", 0}, {"Loop", "i4", 0},
    {"Description", "string", 255},
};
// The names must match the attributes GetSystemStatusLookupXML writes. Byte is "i4" and Bit "i2",
// as in the loop status fields.
constexpr TTransformFieldSpec kSystemStatusFields[] = {
    {"ID", "i4", 0}, {"Byte", "i4", 0}, {"Bit", "i2", 0}, {"Description", "string", 255},
};
// Value is a string here although the table holds numbers; two characters are enough for 0 to 23.
// The width of Data1, 92, is the length of its longest text, that of error 3.
constexpr TTransformFieldSpec kMappingErrorFields[] = {
    {"Value", "string", 2}, {"MapError", "string", 21}, {"Description", "string", 531}, {"Data1", "string", 92},
    {"Data2", "string", 51}, {"Sol", "string", 4},
};
// Msg is 31 wide, the length of "LIM Query Current Configuration". A longer counter name needs a
// larger width here.
constexpr TTransformFieldSpec kMessageCounterFields[] = {
    {"Value", "string", 2}, {"DisplayMsg", "string", 32}, {"Msg", "string", 31},
};
// Used for both versions of the state bits, so the widths have to cover the longest text of
// either.
constexpr TTransformFieldSpec kStateBitFields[] = {
    {"BitPosition", "string", 2}, {"Type", "string", 7}, {"Description", "string", 30},
};
// Shared by the sensor and the module document, which have the same attributes.
constexpr TTransformFieldSpec kTroubleBitFields[] = {
    {"BitPosition", "string", 2}, {"Name", "string", 255}, {"Description", "string", 255},
};
// Used in both directions through kDeviceStatus, so a change here alters the reading and the
// writing transform together.
constexpr TTransformFieldSpec kDeviceStatusFields[] = {
    {"Serial", "string", 10}, {"Device", "string", 3}, {"Model", "string", 20}, {"Loop", "string", 1},
    {"M1", "string", 20}, {"M2", "string", 20}, {"DirtyValue", "string", 3}, {"TroubleBits", "string", 5},
    {"StateBits", "string", 5},
};
constexpr TTransformFieldSpec kLoopStatusHistoryFields[] = {
    {"ID", "string", 2}, {"DateTime", "string", 20}, {"Active", "string", 5}, {"Device", "string", 5},
};
// clang-format on

const TFlatTransformSpec kDeviceStatus{"DeviceStatus", "DeviceStatusItem", kDeviceStatusFields};
// Kept as one constant because both directions need it. The final true sets the dataset delta
// parameter in its data packet.
const TFlatTransformSpec kLoopStatusHistory{"LoopStatus_History", "LoopStatus_HistoryItem",
                                            kLoopStatusHistoryFields, true};

} // namespace

// Reads from the XML items into dataset rows. The target is the data packet, so it goes in as the
// skeleton and the separate dataset skeleton stays empty.
QString BuildFlatToCdsTransformXML(const TFlatTransformSpec &spec)
{
    return Document("ToCds", SelectLines(spec, Text(kRows), ItemPath(spec)), spec, QString(), DataPacket(spec));
}

// The reverse direction: the two paths change places, the data packet describes the source, and
// the empty XML document becomes the skeleton.
QString BuildFlatToXmlTransformXML(const TFlatTransformSpec &spec)
{
    return Document("ToXml", SelectLines(spec, ItemPath(spec), Text(kRows)), spec, DataPacket(spec),
                    TargetDocument(spec));
}

// Serves the documents of both GetLoopStatusLookupXML and GetLoopStatus4LoopLookupXML, which share
// root, item and attributes.
QString GetLoopStatusLookupFromXMLTransformXML()
{
    return BuildFlatToCdsTransformXML({"LoopStatus_Lookup", "LoopStatus_LookupItem", kLoopStatusFields});
}

QString GetSystemStatusLookupFromXMLTransformXML()
{
    return BuildFlatToCdsTransformXML({"SystemStatus_Lookup", "SystemStatus_LookupItem", kSystemStatusFields});
}

// Data1 stays in the field list although error 19 has no such attribute in its document.
QString GetMappingErrorsLookupFromXMLTransformXML()
{
    return BuildFlatToCdsTransformXML({"MappingError_Lookup", "MappingError_LookupItem", kMappingErrorFields});
}

// Keeps the lower-case "lookup" of the document it reads.
QString GetMessageCountersLookupFromXMLTransformXML()
{
    return BuildFlatToCdsTransformXML(
        {"MessageCounters_lookup", "MessageCounters_lookupItem", kMessageCounterFields});
}

// One transform for the older and the 4-loop state bits, as the two documents differ only in their
// texts.
QString GetDeviceStateBitsLookupFromXMLTransformXML()
{
    return BuildFlatToCdsTransformXML({"DeviceStateBits_Lookup", "DeviceStateBits_LookupItem", kStateBitFields});
}

// Shares its fields with the module transform and differs only in the two names, which form the
// source path.
QString GetInternalSensorTroubleBitsLookupFromXMLTransformXML()
{
    return BuildFlatToCdsTransformXML(
        {"InternalSensorTroubleBits_Lookup", "InternalSensorTroubleBits_LookupItem", kTroubleBitFields});
}

QString GetInternalModuleTroubleBitsLookupFromXMLTransformXML()
{
    return BuildFlatToCdsTransformXML(
        {"InternalModuleTroubleBits_Lookup", "InternalModuleTroubleBits_LookupItem", kTroubleBitFields});
}

QString GetDeviceStatusFromXMLTransformXML()
{
    return BuildFlatToCdsTransformXML(kDeviceStatus);
}

// Built from the same specification as the reading transform, so what one writes has the
// attributes the other expects.
QString GetDeviceStatusToXMLTransformXML()
{
    return BuildFlatToXmlTransformXML(kDeviceStatus);
}

QString GetLoopStatusHistoryFromXMLTransformXML()
{
    return BuildFlatToCdsTransformXML(kLoopStatusHistory);
}

QString GetLoopStatusHistoryToXMLTransformXML()
{
    return BuildFlatToXmlTransformXML(kLoopStatusHistory);
}
