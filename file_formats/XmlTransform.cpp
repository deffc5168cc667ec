// Running a "ToCds" transformation: one row per matched element, level by level.
#include "file_formats/XmlTransform.h"

#include "file_formats/XMLBinding.h"

#include <limits>

namespace {

// Both names are borrowed and serve the error texts alone, so a builder must not outlive the
// strings it was given. FillRow and Collect call each other: a row fills its nested tables, and
// each nested table fills its own rows.
struct TRowBuilder
{
    const QString &TransformName;
    const QString &DataName;

    [[noreturn]] void BadNumber(const TFieldDef &def, int row, const char *text) const
    {
        throw EQeltError(QStringLiteral("%1 (read through %2): field %3 of row %4: '%5' is not a valid %6")
                             .arg(DataName, TransformName, def.Name)
                             .arg(row)
                             .arg(QString::fromUtf8(text), def.DataType == TFieldType::ftSmallint
                                                               ? QStringLiteral("16-bit integer")
                                                               : QStringLiteral("integer")));
    }

    // Decimal text: optional sign, digits; blanks around are allowed, an empty text is null.
    TFieldValue Number(const TFieldDef &def, int row, const char *text) const
    {
        const QByteArray t = QByteArray(text).trimmed();
        if (t.isEmpty())
            return {};
        qsizetype i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
        // A lone sign has no digits after it and is refused, unlike a blank text, which has
        // already been returned as null.
        if (i == t.size())
            BadNumber(def, row, text);
        // Digits are checked by hand so that the accepted form does not depend on the conversion;
        // after this, toLongLong can fail only for a number beyond 64 bits.
        for (qsizetype k = i; k < t.size(); ++k)
            if (t[k] < '0' || t[k] > '9')
                BadNumber(def, row, text);
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        // The limits are held in 64 bits, so the comparison is exact for both widths: "40000" is
        // above 32767 and fails for an "i2" field, but passes for an "i4" one.
        const qint64 lo = def.DataType == TFieldType::ftSmallint ? std::numeric_limits<qint16>::min()
                                                                 : std::numeric_limits<qint32>::min();
        const qint64 hi = def.DataType == TFieldType::ftSmallint ? std::numeric_limits<qint16>::max()
                                                                 : std::numeric_limits<qint32>::max();
        if (!ok || v < lo || v > hi)
            BadNumber(def, row, text);
        // Both widths are stored as qint32, so a reader of the row meets one integer type.
        return qint32(v);
    }

    // Gives the row one slot per field, so field indexes can be used on it directly. A nested
    // field gets its table at once: FillRow expects to find one, and a row without child elements
    // ends with an empty table, not a null.
    static TDataRow EmptyRow(const TFieldDefList &defs)
    {
        TDataRow row(defs.size());
        for (std::size_t f = 0; f < defs.size(); ++f)
            if (defs[f].DataType == TFieldType::ftDataSet) {
                auto nested = std::make_shared<TDataTable>();
                nested->Defs = defs[f].ChildDefs;
                row[f] = std::move(nested);
            }
        return row;
    }

    void FillRow(const TXmlTransformation::TSelectEach &each, pugi::xml_node element, int rowNumber,
                 TDataRow &row) const
    {
        const TFieldDefList &defs = *each.Defs;
        for (const TXmlTransformation::TSelect &select : each.Selects) {
            pugi::xml_node node = element;
            // A missing step yields pugixml's null node, whose children and attributes are null
            // too, so a broken path ends in the absent case below without a test at each step.
            for (const std::string &step : select.Path)
                node = node.child(step.c_str());
            const pugi::xml_attribute attr = node.attribute(select.Attribute.c_str());
            if (!attr)
                continue; // absent: null in this row only
            const TFieldDef &def = defs[std::size_t(select.Field)];
            if (def.DataType == TFieldType::ftString)
                row[std::size_t(select.Field)] = QString::fromUtf8(attr.value());
            else
                row[std::size_t(select.Field)] = Number(def, rowNumber, attr.value());
        }
        // The reader has admitted only data set fields here, which std::get depends on. Two nested
        // selections that name the same field append to the same table.
        for (const TXmlTransformation::TSelectEach &nested : each.Nested) {
            auto &table = std::get<std::shared_ptr<TDataTable>>(row[std::size_t(nested.Field)]);
            // Nested paths are relative to the row's element, so they start at step 0, whereas the
            // outer path starts at 1.
            Collect(nested, element, 0, *table);
        }
    }

    // Every element at the end of each.Path below `parent` (document order) becomes a row.
    void Collect(const TXmlTransformation::TSelectEach &each, pugi::xml_node parent, std::size_t step,
                 TDataTable &table) const
    {
        // With the path {"Devices", "Device"}, step 0 visits each Devices child and step 1 adds a
        // row for each Device in it. The path must hold at least one step, which SplitPath
        // ensures.
        const char *name = each.Path[step].c_str();
        for (pugi::xml_node child = parent.child(name); child; child = child.next_sibling(name)) {
            if (step + 1 < each.Path.size()) {
                Collect(each, child, step + 1, table);
                continue;
            }
            // The row is added first, so the table's size is its 1-based number for errors. The
            // reference to it stays good while it is filled, because nested rows go into other
            // tables.
            table.Rows.push_back(EmptyRow(*each.Defs));
            FillRow(each, child, int(table.Rows.size()), table.Rows.back());
        }
    }
};

} // namespace

std::shared_ptr<TDataTable> TXmlTransformation::Transform(TXMLDocument &document) const
{
    // Checked first because a "ToXml" transformation is read without an outer path or selections.
    if (fDirection != QLatin1String("ToCds"))
        throw EQeltError(
            QStringLiteral("%1: a %2 transformation cannot read a document into rows").arg(fFileName, fDirection));
    // The fields are set before any matching, so a document without matching elements still gives
    // a table with its columns.
    auto table = std::make_shared<TDataTable>();
    table->Defs = fOuter.Defs;
    const pugi::xml_node root = document.DOM().document_element();
    // The first step of the outer path is the document element itself.
    if (fOuter.Path.empty() || fOuter.Path.front() != root.name())
        throw EQeltError(QStringLiteral("%1: the document element is %2, but %3 reads %4")
                             .arg(document.FileName(), QString::fromUtf8(root.name()), fFileName,
                                  fOuter.Path.empty() ? QString() : QString::fromStdString(fOuter.Path.front())));
    const TRowBuilder builder{fFileName, document.FileName()};
    // A path such as "\Root" makes the document element itself the single row; Collect looks only
    // at children and could not match it. With "\Root\Item" the root is already matched, so
    // collecting starts at step 1.
    if (fOuter.Path.size() == 1) {
        table->Rows.push_back(TRowBuilder::EmptyRow(*fOuter.Defs));
        builder.FillRow(fOuter, root, 1, table->Rows.back());
    } else {
        builder.Collect(fOuter, root, 1, *table);
    }
    return table;
}

std::shared_ptr<TDataTable> TXmlTransformation::TransformFile(const QString &dataFileName) const
{
    const std::shared_ptr<TXMLDocument> doc = TXMLDocument::LoadFromFile(dataFileName);
    return Transform(*doc);
}

std::unique_ptr<TClientDataSet> LoadDataSetThroughTransform(const QString &dataFileName,
                                                            const QString &transformFileName)
{
    // The transformation can go at the end of this call: the tables share ownership of its field
    // definitions.
    const TXmlTransformation transform = TXmlTransformation::LoadFromFile(transformFileName);
    return std::make_unique<TClientDataSet>(transform.TransformFile(dataFileName));
}
