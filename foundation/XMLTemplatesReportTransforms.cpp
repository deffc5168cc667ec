// The report transforms, built from the declaration of their levels and fields.
#include "foundation/XMLTemplatesReportTransforms.h"

#include "foundation/XMLTemplatesText.h"

#include <QStringList>

using namespace xmltemplates;

namespace {

// A null pointer gives a null string and "" an empty one, so a group with Element "" adds nothing
// in front of "@Name" when SelectLines builds its path.
QString Text(const char *text)
{
    return QString::fromUtf8(text);
}

// The dest of a level's SelectEach: the outer rows, or "Field\ROWField" of a nested field.
QString RowsDest(const TReportTransformLevel &level)
{
    // An explicit Dest wins over both derived forms, for outer and nested levels alike.
    if (level.Dest)
        return Text(level.Dest);
    // A single arg() fills both %1 places, so Field "Region" gives "Region\ROWRegion". A null
    // Field marks the outer level.
    return level.Field ? QStringLiteral("%1\\ROW%1").arg(Text(level.Field))
                       : QStringLiteral("DATAPACKET\\ROWDATA\\ROW");
}

// Appends one SelectEach block to lines and calls itself for the nested levels before writing the
// end tag. A nested block therefore sits inside its parent's block, which is why its From is
// relative to the enclosing row's element.
void SelectLines(const TReportTransformLevel &level, int depth, QStringList &lines)
{
    // Depth 0 gives 4 spaces, one step inside the "  <Transform" line that BuildReportTransformXML
    // writes; depth 1 gives 6. The Select lines add two more.
    const QString indent(2 * depth + 4, QLatin1Char(' '));
    // The final false leaves this element open; its end tag is appended by hand once the contents
    // are written.
    lines << indent
                 + XmlElement(QStringLiteral("SelectEach"),
                              {{QStringLiteral("dest"), RowsDest(level)},
                               {QStringLiteral("from"), Text(level.From)}},
                              false);
    const auto select = [&](const QString &dest, const QString &from) {
        lines << indent + QStringLiteral("  ")
                     + XmlElement(QStringLiteral("Select"),
                                  {{QStringLiteral("dest"), dest}, {QStringLiteral("from"), from}}, true);
    };
    for (const TTransformFieldSpec &field : level.Fields)
        select(QLatin1Char('@') + Text(field.Name), QLatin1Char('@') + Text(field.Name));
    // The dest uses the row's field name, while the from uses the source attribute where one is
    // given. Element "\Contact" with Name "ContactName" and Attribute "Name" would select
    // "\Contact@Name" into "@ContactName".
    for (const TReportFieldGroup &group : level.Groups)
        for (const TReportSourceField &field : group.Fields)
            select(QLatin1Char('@') + Text(field.Name),
                   Text(group.Element) + QLatin1Char('@') + Text(field.Attribute ? field.Attribute : field.Name));
    for (const TReportTransformLevel &nested : level.Nested)
        SelectLines(nested, depth + 1, lines);
    lines << indent + QStringLiteral("</SelectEach>");
}

// Declares one value field of the data set. Both METADATA copies are built through it, so a change
// here alters the two together.
QString FieldElement(const TTransformFieldSpec &field)
{
    TAttrList attrs{{QStringLiteral("attrname"), Text(field.Name)},
                    {QStringLiteral("fieldtype"), Text(field.Type)}};
    // QLatin1String compares the characters, not the pointers. Width is ignored for other types:
    // the sensitivity's Dirty is {"i4", 5} and gets no WIDTH attribute.
    if (QLatin1String(field.Type) == QLatin1String("string"))
        attrs << QPair<QString, QString>(QStringLiteral("WIDTH"), QString::number(field.Width));
    return XmlElement(QStringLiteral("FIELD"), attrs, true);
}

// The FIELD elements of a level, nested fields holding their own FIELDS; omit names a field left out.
// second: the skeleton's second copy (the fields' second widths and names, the level's SecondOnly).
QString FieldList(const TReportTransformLevel &level, const char *omit, bool second)
{
    QString fields;
    // omit is passed down the recursion and tested against Fields at every level, so
    // "AccountLocked" is dropped from the User rows nested in the Users row. Group fields are not
    // tested against it.
    for (const TTransformFieldSpec &field : level.Fields)
        if (!omit || QLatin1String(field.Name) != QLatin1String(omit))
            fields += FieldElement(field);
    for (const TReportFieldGroup &group : level.Groups)
        for (const TReportSourceField &field : group.Fields) {
            // The marker is -1, so this test has to come before the width is chosen. With Width
            // 32, a SecondWidth of 0 declares 32 in the second copy, 40 declares 40, and -1
            // declares no field.
            if (second && field.SecondWidth == kNotInSecondCopy)
                continue;
            const bool other = second && field.SecondWidth > 0;
            const char *name = second && field.SecondName ? field.SecondName : field.Name;
            // Group fields carry no type of their own and are declared as strings. The second name
            // applies independently of the second width.
            fields += FieldElement({name, "string", other ? field.SecondWidth : field.Width});
        }
    if (second)
        for (const TTransformFieldSpec &field : level.SecondOnly)
            fields += FieldElement(field);
    // The attrname has to match the first step of the path RowsDest builds, so a nested level
    // needs a non-null Field. The nested FIELDS list stands inside this FIELD element, followed by
    // its own empty PARAMS.
    for (const TReportTransformLevel &nested : level.Nested)
        fields += XmlElement(QStringLiteral("FIELD"),
                             {{QStringLiteral("attrname"), Text(nested.Field)},
                              {QStringLiteral("fieldtype"), QStringLiteral("nested")}},
                             false)
                  + QStringLiteral("<FIELDS>") + FieldList(nested, omit, second)
                  + QStringLiteral("</FIELDS><PARAMS /></FIELD>");
    return fields;
}

// The data packet: the METADATA and ROWDATA pair twice, as the provider's skeletons carry it; the
// first pair defines the data set.
QString DataPacket(const TReportTransformSpec &spec)
{
    // The first copy is requested with no omission and second false, so omissions, second widths,
    // second names and SecondOnly fields affect the second copy alone.
    const auto pair = [&](const char *omit, bool second) {
        return QStringLiteral("<METADATA><FIELDS>%1</FIELDS><PARAMS /></METADATA><ROWDATA />")
            .arg(FieldList(spec.Rows, omit, second));
    };
    return QStringLiteral(
               "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">%1%2</DATAPACKET>")
        .arg(pair(nullptr, false), pair(spec.OmitFromSecondCopy, true));
}

// The schema describes the source document, so the source attribute's name is used here and not
// the row field's.
QString GroupAttributes(const TReportFieldGroup &group)
{
    QString attributes;
    for (const TReportSourceField &field : group.Fields)
        attributes += QStringLiteral("<xs:attribute name=\"%1\" type=\"xs:string\"/>")
                          .arg(Text(field.Attribute ? field.Attribute : field.Name));
    return attributes;
}

// The single elements below a row's element that its groups read, each with its attributes, the
// elements of a longer path inside the element of its first step ("\Dialer" holds
// "\Dialer\AdvancedConfiguration").
QString GroupsSchema(std::span<const TReportFieldGroup> groups, const QString &under = QString())
{
    QString body;
    for (const TReportFieldGroup &group : groups) {
        const QString path = Text(group.Element);
        // Accepts paths exactly one step below under. At the top, "\Dialer" passes and
        // "\Dialer\AdvancedConfiguration" is skipped; the call with under "\Dialer" then picks up
        // the latter. A deeper path thus appears in the schema only when its parent path has a
        // group too. Groups with an empty Element are left to SchemaOf.
        if (path.isEmpty() || !path.startsWith(under + QLatin1Char('\\'))
            || path.mid(under.size() + 1).contains(QLatin1Char('\\')))
            continue;
        body += QStringLiteral(
                    "<xs:element name=\"%1\" minOccurs=\"0\"><xs:complexType><xs:sequence>%2</xs:sequence>%3"
                    "</xs:complexType></xs:element>")
                    .arg(path.mid(under.size() + 1), GroupsSchema(groups, path), GroupAttributes(group));
    }
    return body;
}

// The schema of the elements a level reads, for the reader of the file; nothing interprets it.
QString SchemaOf(const TReportTransformLevel &level, bool outer)
{
    // SkipEmptyParts drops the empty piece before the leading backslash: "\UserProjs\UserProj"
    // gives the steps UserProjs and UserProj.
    QStringList steps = Text(level.From).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (outer && !steps.isEmpty())
        steps.removeFirst(); // the document element itself, declared by the caller
    QString body = GroupsSchema(level.Groups);
    for (const TReportTransformLevel &nested : level.Nested)
        body += SchemaOf(nested, false);
    QString attributes;
    for (const TTransformFieldSpec &field : level.Fields)
        attributes += QStringLiteral("<xs:attribute name=\"%1\" type=\"xs:string\"/>").arg(Text(field.Name));
    // An empty Element means the row's own element, so these attributes join those of Fields
    // instead of going into a child element.
    for (const TReportFieldGroup &group : level.Groups)
        if (!*group.Element)
            attributes += GroupAttributes(group);
    // XML Schema requires the attributes of a complexType to follow its sequence, hence two
    // separate strings.
    QString element =
        QStringLiteral("<xs:complexType><xs:sequence>%1</xs:sequence>%2</xs:complexType>").arg(body, attributes);
    // Wraps from the innermost step outwards. For UserProjs, UserProj the first pass makes the
    // repeating UserProj around the row's type, and the second puts it into a single UserProjs.
    // With no steps left, as for an outer "\Project", the bare complexType is returned.
    for (auto it = steps.crbegin(); it != steps.crend(); ++it) {
        const bool last = it == steps.crbegin();
        element = QStringLiteral("<xs:element name=\"%1\" minOccurs=\"0\"%2>%3</xs:element>")
                      .arg(*it, last ? QStringLiteral(" maxOccurs=\"unbounded\"") : QString(),
                           last ? element
                                : QStringLiteral("<xs:complexType><xs:sequence>%1</xs:sequence></xs:complexType>")
                                      .arg(element));
    }
    return element;
}

QString Schema(const TReportTransformSpec &spec)
{
    // Works on a copy, so SchemaFrom changes the path in the schema while SelectLines still reads
    // spec.Rows.From.
    TReportTransformLevel level = spec.Rows;
    if (spec.SchemaFrom)
        level.From = spec.SchemaFrom;
    const QString rows = SchemaOf(level, true);
    // With one step, as in "\Project", SchemaOf returned a bare complexType that can stand
    // directly in the root element. With two, as in "\Activities\Activity", it returned an
    // xs:element, which needs a complexType and sequence around it.
    const bool rootRow = Text(level.From).split(QLatin1Char('\\'), Qt::SkipEmptyParts).size() == 1;
    return QStringLiteral("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"%1\">%2"
                          "</xs:element></xs:schema>")
        .arg(Text(spec.RootName),
             rootRow ? rows
                     : QStringLiteral("<xs:complexType><xs:sequence>%1</xs:sequence></xs:complexType>").arg(rows));
}

// clang-format off
constexpr TTransformFieldSpec kPanelFields[] = {
    {"Name", "string", 32}, {"PanelType", "string", 32}, {"Status", "string", 32},
};
// The fields shared by region and site rows. The project row has a list of its own, with Version
// in second place and further fields at the end, so a change to a shared field has to be made in
// both.
#define QELT_PROJECT_NODE_FIELDS \
    {"Name", "string", 32}, {"StartDate", "string", 10}, {"ContactName", "string", 32}, \
    {"Address1", "string", 32}, {"Address2", "string", 32}, {"City", "string", 32}, {"State", "string", 32}, \
    {"PostalCode", "string", 32}, {"Country", "string", 32}, {"Phone", "string", 32}, {"FAX", "string", 32}, \
    {"EMail", "string", 50}, {"Comment", "string", 2000}
constexpr TTransformFieldSpec kNodeFields[] = {QELT_PROJECT_NODE_FIELDS};
constexpr TTransformFieldSpec kProjectFields[] = {
    {"Name", "string", 32}, {"Version", "string", 10}, {"StartDate", "string", 10}, {"ContactName", "string", 32},
    {"Address1", "string", 32}, {"Address2", "string", 32}, {"City", "string", 32}, {"State", "string", 32},
    {"PostalCode", "string", 32}, {"Country", "string", 32}, {"Phone", "string", 32}, {"FAX", "string", 32},
    {"EMail", "string", 50}, {"Comment", "string", 2000}, {"Changes", "string", 2000},
    {"RegionCounter", "string", 5}, {"SiteCounter", "string", 5}, {"PanelCounter", "string", 5},
};
#undef QELT_PROJECT_NODE_FIELDS
// Levels are declared from the innermost outwards, because each one refers to the array below it
// through a span. The spans own nothing, so the arrays need static storage.
constexpr TReportTransformLevel kPanels[] = {{"Panel", "\\Panel", kPanelFields}};
constexpr TReportTransformLevel kSites[] = {{"Site", "\\Site", kNodeFields, kPanels}};
constexpr TReportTransformLevel kRegions[] = {{"Region", "\\Region", kNodeFields, kSites}};

constexpr TTransformFieldSpec kUsersFields[] = {{"NextID", "string", 10}};
constexpr TTransformFieldSpec kUserFields[] = {
    {"id", "string", 10}, {"UserName", "string", 200}, {"LastName", "string", 200}, {"FirstName", "string", 200},
    {"Phone", "string", 200}, {"EMail", "string", 200}, {"ResetPassword", "string", 100},
    {"ChangePassword", "string", 100}, {"Authority", "string", 100}, {"Password", "string", 100},
    {"AccountLocked", "string", 100},
};
constexpr TTransformFieldSpec kUserProjFields[] = {{"Name", "string", 5000}};
// The path steps through the UserProjs container, which yields no row itself; each UserProj below
// it becomes one.
constexpr TReportTransformLevel kUserProjs[] = {{"UserProj", "\\UserProjs\\UserProj", kUserProjFields}};
constexpr TReportTransformLevel kUsers[] = {{"User", "\\User", kUserFields, kUserProjs}};

constexpr TTransformFieldSpec kActivityFields[] = {
    {"Date", "string", 15}, {"Time", "string", 15}, {"UserName", "string", 200}, {"Action", "string", 100},
};
constexpr TTransformFieldSpec kWalkTestFields[] = {
    {"Time", "string", 10}, {"DeviceID", "string", 3}, {"EventType", "string", 1}, {"EventState", "string", 1},
};
// Serves the history and the walk test, so a change of field or width reaches both documents.
constexpr TTransformFieldSpec kKAVHistoryFields[] = {
    {"Date", "string", 15}, {"Time", "string", 15}, {"Message", "string", 41}, {"Status", "string", 100},
    {"State", "string", 12}, {"Loop", "string", 1}, {"Address", "string", 3},
};
constexpr TTransformFieldSpec kKAVDeviceStatusFields[] = {
    {"Loop", "string", 2}, {"Address", "string", 3}, {"State", "string", 30}, {"Message", "string", 45},
};
// Dirty is the one field here not declared as a string. The schema still types its attribute as
// xs:string, like the rest.
constexpr TTransformFieldSpec kKAVSensitivityFields[] = {
    {"Loop", "string", 2}, {"Address", "string", 3}, {"Dirty", "i4", 5}, {"Sensitivity", "string", 10},
    {"Message", "string", 45}, {"COLifeTime", "string", 4},
};
constexpr TTransformFieldSpec kValidationFields[] = {{"ErrorType", "string", 2}, {"Description", "string", 360}};
// clang-format on

} // namespace

// Derives three views from the one spec: the selections, the schema and the data packet. Field
// names therefore agree among them without separate upkeep.
QString BuildReportTransformXML(const TReportTransformSpec &spec)
{
    QStringList lines{QStringLiteral("<XmlTransformation Version=\"1.0\">")};
    lines << (spec.DataEncoding ? QStringLiteral("  <Transform Direction=\"ToCds\" DataEncoding=\"ISO-8859-1\">")
                                : QStringLiteral("  <Transform Direction=\"ToCds\">"));
    SelectLines(spec.Rows, 0, lines);
    // The schema and the skeleton are markup carried as text, so each sits in a CDATA section. No
    // name in a spec may contain "]]>", which would end the section early.
    lines << QStringLiteral("  </Transform>")
          << QStringLiteral("  <XmlSchema RootName=\"%1\"><![CDATA[%2]]></XmlSchema>")
                 .arg(Text(spec.RootName), Schema(spec))
          << QStringLiteral("  <CdsSkeleton />") << QStringLiteral("  <XslTransform />")
          << QStringLiteral("  <Skeleton><![CDATA[%1]]></Skeleton>").arg(DataPacket(spec))
          << QStringLiteral("</XmlTransformation>");
    return JoinLines(lines);
}

QString GetProjectTransformXML()
{
    // The null Field makes this the outer level. kRegions brings in sites and panels, so the
    // selections go four levels deep.
    return BuildReportTransformXML({"Project", {nullptr, "\\Project", kProjectFields, kRegions}});
}

QString GetUserTransformXML()
{
    // The true keeps the DataEncoding default; it is spelled out to reach the next member, the
    // field omitted from the second copy.
    return BuildReportTransformXML({"Users", {nullptr, "\\Users", kUsersFields, kUsers}, true, "AccountLocked"});
}

QString GetActivityTransformXML()
{
    return BuildReportTransformXML({"Activities", {nullptr, "\\Activities\\Activity", kActivityFields}});
}

QString GetWalkTestTransformXML()
{
    return BuildReportTransformXML({"WalkTests", {nullptr, "\\WalkTests\\WalkTest", kWalkTestFields}});
}

QString GetKAVProjectValidationTransformXML()
{
    // The false leaves DataEncoding off the Transform element.
    return BuildReportTransformXML(
        {"ProjectValidation", {nullptr, "\\ProjectValidation\\Record", kValidationFields}, false});
}

QString GetKAVHistoryTransformXML()
{
    return BuildReportTransformXML({"History", {nullptr, "\\History\\Record", kKAVHistoryFields}});
}

QString GetKAVWalkTestTransformXML()
{
    return GetKAVHistoryTransformXML();
}

// The schema of these two names the record element after the root, as the files were always written.
QString GetKAVDeviceStatusTransformXML()
{
    // The last path replaces the selection's in the schema only: its first step is dropped as the
    // root, leaving a repeating Status element inside Status, while rows are still selected from
    // "\Status\Record".
    return BuildReportTransformXML(
        {"Status", {nullptr, "\\Status\\Record", kKAVDeviceStatusFields}, true, nullptr, "\\Status\\Status"});
}

QString GetKAVSensitivityTransformXML()
{
    return BuildReportTransformXML({"Sensitivity",
                                    {nullptr, "\\Sensitivity\\Record", kKAVSensitivityFields},
                                    true,
                                    nullptr,
                                    "\\Sensitivity\\Sensitivity"});
}
