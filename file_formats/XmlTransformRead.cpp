// Reading a transformation document: the fields of its skeleton and the paths of its selections,
// compiled once so that running it searches no path per row.
#include "file_formats/XMLBinding.h"
#include "file_formats/XmlTransform.h"

#include <QFile>

#include <cstring>

namespace {

// The outer dest must equal this text exactly, letter case included.
constexpr char kOuterRows[] = "DATAPACKET\\ROWDATA\\ROW";
// Bounds of what a transform may describe: the program's own nest three levels below the outer rows
// and name paths of a few steps; a hostile document must not drive the reader's recursion deep.
constexpr int kMaxNesting = 16;
constexpr std::size_t kMaxPathSteps = 32;

// Being noreturn, it lets the checks below carry on as if their condition held, with no return
// after each.
[[noreturn]] void Fail(const QString &fileName, const QString &reason)
{
    throw EQeltError(QStringLiteral("%1: %2").arg(fileName, reason));
}

// pugixml gives an empty text for a missing attribute, so missing and empty attributes meet the
// same tests below.
QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// "\A\B" -> {"A", "B"}; a path must begin with a backslash and name no empty step.
bool SplitPath(const QString &path, std::vector<std::string> &steps)
{
    // After a failure the steps may be partly filled. Success means at least one step: "\" leaves
    // one empty part and is refused, as is "\A\\B" for its empty middle part.
    steps.clear();
    if (!path.startsWith(QLatin1Char('\\')))
        return false;
    // The leading backslash is dropped first; otherwise the split would begin with an empty part
    // and refuse each path.
    const QStringList parts = path.mid(1).split(QLatin1Char('\\'));
    if (std::size_t(parts.size()) > kMaxPathSteps)
        return false;
    for (const QString &part : parts) {
        if (part.isEmpty())
            return false;
        steps.push_back(part.toStdString());
    }
    return true;
}

// Turns names into field indexes and paths into steps. Skeleton comes first, since Selects looks
// names up in the definitions it returns.
struct TStructureReader
{
    QString FileName;

    TFieldDefList Fields(pugi::xml_node fieldsNode, int depth = 0)
    {
        // The outer fields are depth 0, so sixteen levels may lie beneath them and the seventeenth
        // is refused.
        if (depth > kMaxNesting)
            Fail(FileName, QStringLiteral("the skeleton nests more than %1 levels").arg(kMaxNesting));
        TFieldDefList defs;
        for (pugi::xml_node f : fieldsNode.children("FIELD")) {
            TFieldDef def;
            def.Name = Utf8(f.attribute("attrname").value());
            if (def.Name.isEmpty())
                Fail(FileName, QStringLiteral("a FIELD of the skeleton has no attrname"));
            // Selections find fields by name, so a second field of the same name could not be
            // addressed.
            if (FieldDefIndex(defs, def.Name) >= 0)
                Fail(FileName, QStringLiteral("the skeleton declares the field %1 twice").arg(def.Name));
            // The view points into the parsed document, which must stay alive during the call; the
            // definitions take copies of what they keep.
            const std::string_view type = f.attribute("fieldtype").value();
            if (type == "string") {
                def.DataType = TFieldType::ftString;
                // A missing WIDTH gives size 0.
                def.Size = f.attribute("WIDTH").as_int(0);
            } else if (type == "i4") {
                def.DataType = TFieldType::ftInteger;
            } else if (type == "i2") {
                def.DataType = TFieldType::ftSmallint;
            } else if (type == "nested") {
                def.DataType = TFieldType::ftDataSet;
                // The child list is built completely before it is shared as const, so nested
                // tables can refer to it without copying. A nested field without FIELDS gets an
                // empty list, as a null node has no children.
                def.ChildDefs = std::make_shared<const TFieldDefList>(Fields(f.child("FIELDS"), depth + 1));
            } else {
                // An unknown type stops the load instead of dropping the field, so a selection
                // cannot later fail for a field that the skeleton does declare.
                Fail(FileName, QStringLiteral("the field %1 has the unknown type \"%2\"")
                                   .arg(def.Name, Utf8(f.attribute("fieldtype").value())));
            }
            defs.push_back(std::move(def));
        }
        return defs;
    }

    // The fields of the first METADATA of the data packet held in a CDATA section of `holder`.
    TFieldDefList Skeleton(pugi::xml_node holder, const char *what)
    {
        // Trimmed because an XML declaration must stand at the very start of its document, while
        // the section's text may begin with a line break. A missing holder has an empty value and
        // fails the next test.
        const QByteArray text = QByteArray(holder.child_value()).trimmed();
        if (text.isEmpty())
            Fail(FileName, QStringLiteral("the %1 holds no data packet").arg(Utf8(what)));
        // Declared outside the try block so that the packet outlives the nodes used below; they
        // point into it.
        std::shared_ptr<TXMLDocument> packet;
        try {
            packet = TXMLDocument::LoadFromXML(text, FileName);
        } catch (const EQeltError &e) {
            // The parser's message is wrapped so that the error tells which embedded section
            // failed, not just which file.
            Fail(FileName, QStringLiteral("the %1 is not well-formed (%2)").arg(Utf8(what), e.Message()));
        }
        // A missing METADATA or FIELDS passes through as a null node and is caught by the one test
        // below.
        const pugi::xml_node root = packet->DOM().document_element();
        const pugi::xml_node fields = root.child("METADATA").child("FIELDS");
        if (std::strcmp(root.name(), "DATAPACKET") != 0 || !fields)
            Fail(FileName, QStringLiteral("the %1 holds no DATAPACKET with METADATA and FIELDS").arg(Utf8(what)));
        return Fields(fields);
    }

    // Expects out.Defs to be set already and appends to out. Elements of other names are passed
    // over, while a Select or SelectEach that cannot be resolved stops the load, so the row
    // builder can use its indexes unchecked.
    void Selects(pugi::xml_node each, TXmlTransformation::TSelectEach &out, int depth = 0)
    {
        if (depth > kMaxNesting)
            Fail(FileName, QStringLiteral("the Transform nests more than %1 levels").arg(kMaxNesting));
        const TFieldDefList &defs = *out.Defs;
        for (pugi::xml_node node : each.children()) {
            // Text and comments between the selections are children too and have no dest to read.
            if (node.type() != pugi::node_element)
                continue;
            const QString dest = Utf8(node.attribute("dest").value());
            const QString from = Utf8(node.attribute("from").value());
            if (std::strcmp(node.name(), "Select") == 0) {
                TXmlTransformation::TSelect select;
                if (!dest.startsWith(QLatin1Char('@')))
                    Fail(FileName, QStringLiteral("the Select dest \"%1\" names no field").arg(dest));
                select.Field = FieldDefIndex(defs, dest.mid(1));
                // A nested field is refused here because its slot in the row holds a table, which
                // a plain value would replace before FillRow reaches for it.
                if (select.Field < 0 || defs[std::size_t(select.Field)].DataType == TFieldType::ftDataSet)
                    Fail(FileName, QStringLiteral("the Select names the field %1, which the skeleton does not "
                                                  "declare as a value")
                                       .arg(dest.mid(1)));
                // The last "@" divides path from attribute: in "\Contact@Name" it is at index 8,
                // giving the path "\Contact" and the attribute "Name". "@Attr" leaves the path
                // empty, which means the row's own element. A text without "@", or with nothing
                // after it, is refused.
                const qsizetype at = from.lastIndexOf(QLatin1Char('@'));
                const QString path = at < 0 ? QString() : from.left(at);
                if (at < 0 || at + 1 >= from.size() || (!path.isEmpty() && !SplitPath(path, select.Path)))
                    Fail(FileName, QStringLiteral("the Select from \"%1\" names no attribute").arg(from));
                select.Attribute = from.mid(at + 1).toStdString();
                out.Selects.push_back(std::move(select));
            } else if (std::strcmp(node.name(), "SelectEach") == 0) {
                // "Field\ROWField": the rows of the nested field, from elements below the row's element.
                TXmlTransformation::TSelectEach nested;
                // Only the part before the first backslash counts: "Devices\ROWDevices" selects
                // the field Devices, and the rest is not compared with anything.
                const QString field = dest.section(QLatin1Char('\\'), 0, 0);
                nested.Field = FieldDefIndex(defs, field);
                if (nested.Field < 0 || defs[std::size_t(nested.Field)].DataType != TFieldType::ftDataSet)
                    Fail(FileName, QStringLiteral("the SelectEach names the field %1, which the skeleton does not "
                                                  "declare as nested")
                                       .arg(field));
                // Unlike a Select, a nested selection needs a path, since its rows come from
                // elements below the current one.
                if (!SplitPath(from, nested.Path))
                    Fail(FileName, QStringLiteral("the SelectEach from \"%1\" is no path").arg(from));
                // Set before the recursion, which resolves the inner names against the nested
                // field's own definitions and not the outer ones.
                nested.Defs = defs[std::size_t(nested.Field)].ChildDefs;
                Selects(node, nested, depth + 1);
                // Added only once complete, as it is moved into the list.
                out.Nested.push_back(std::move(nested));
            }
        }
    }
};

} // namespace

TXmlTransformation TXmlTransformation::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EQeltError(XMLMsg::CannotOpen(fileName, file.errorString()));
    return LoadFromXML(file.readAll(), fileName);
}

TXmlTransformation TXmlTransformation::LoadFromXML(const QByteArray &data, const QString &fileName)
{
    // Held to the end of the function because the nodes below point into it; the result keeps
    // copies only.
    const std::shared_ptr<TXMLDocument> doc = TXMLDocument::LoadFromXML(data, fileName);
    const pugi::xml_node root = doc->DOM().document_element();
    if (std::strcmp(root.name(), "XmlTransformation") != 0)
        Fail(fileName, QStringLiteral("the document is no XmlTransformation"));
    const pugi::xml_node transform = root.child("Transform");
    if (!transform)
        Fail(fileName, QStringLiteral("the document holds no Transform"));

    TXmlTransformation result;
    result.fFileName = fileName;
    result.fDirection = Utf8(transform.attribute("Direction").value());
    result.fDataEncoding = Utf8(transform.attribute("DataEncoding").value());
    result.fRootName = Utf8(root.child("XmlSchema").attribute("RootName").value());
    // The first SelectEach is the outer one; others beside it are not read. Its absence is an
    // error for both directions, as the test comes before the direction is looked at.
    const pugi::xml_node each = transform.child("SelectEach");
    if (!each)
        Fail(fileName, QStringLiteral("the Transform holds no SelectEach"));

    TStructureReader reader{fileName};
    // Only the fields are filled in here: the outer path and selections stay empty, and Transform
    // refuses to run such an object.
    if (result.fDirection == QLatin1String("ToXml")) {
        // Rows to XML: the fields of the source rows are in CdsSkeleton; the mapping is not run.
        result.fOuter.Defs =
            std::make_shared<const TFieldDefList>(reader.Skeleton(root.child("CdsSkeleton"), "CdsSkeleton"));
        return result;
    }
    // A missing Direction arrives as an empty text and ends here as well.
    if (result.fDirection != QLatin1String("ToCds"))
        Fail(fileName, QStringLiteral("the Transform has the unknown Direction \"%1\"").arg(result.fDirection));
    // The definitions must be in place before Selects, which dereferences them.
    result.fOuter.Defs =
        std::make_shared<const TFieldDefList>(reader.Skeleton(root.child("Skeleton"), "Skeleton"));
    if (Utf8(each.attribute("dest").value()) != QLatin1String(kOuterRows))
        Fail(fileName, QStringLiteral("the outer SelectEach does not fill %1").arg(QLatin1String(kOuterRows)));
    // "\Root\Item" becomes {"Root", "Item"}; the first step is compared with the document element
    // when the transformation runs.
    if (!SplitPath(Utf8(each.attribute("from").value()), result.fOuter.Path))
        Fail(fileName, QStringLiteral("the outer SelectEach from \"%1\" is no path")
                           .arg(Utf8(each.attribute("from").value())));
    reader.Selects(each, result.fOuter);
    return result;
}
