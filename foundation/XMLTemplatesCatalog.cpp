// The writers of the built-in catalogue and internal-points tables: one table writer serves the nine
// catalogue tables, driven by a column list per row layout.
#include "foundation/XMLTemplatesCatalog.h"

#include "foundation/XMLTemplatesCatalogData.h"
#include "foundation/XMLTemplatesText.h"

#include <QStringList>

#include <algorithm>
#include <initializer_list>
#include <vector>

using namespace catalogdata;
using namespace xmltemplates;

namespace {

// One attribute of a row: an integer field written in decimal, or a text field.
template <class Row>
struct TColumn
{
    const char *Name;
    // The member pointer is the only record of a column's kind. Int and Txt each set one of the
    // two pointers and leave the other null, and TableXML tests this one first.
    qint32 Row::*Integer = nullptr;
    // Read only when Integer is null, so a column built without either pointer would make TableXML
    // read through a null member pointer.
    const char *Row::*Text = nullptr;
};

// Row is deduced from the member pointer, so a column list that mixes fields of two row layouts
// does not compile.
template <class Row>
constexpr TColumn<Row> Int(const char *name, qint32 Row::*field)
{
    return {name, field, nullptr};
}

template <class Row>
constexpr TColumn<Row> Txt(const char *name, const char *Row::*field)
{
    return {name, nullptr, field};
}

// Writes one empty element per row. The order of the column list, not that of the struct, fixes
// the order of the attributes, so reordering the list changes the written text. A table without
// rows still gets the declaration and both root tags.
template <class Row>
QString TableXML(const char *root, const char *item, std::initializer_list<TColumn<Row>> columns,
                 std::span<const Row> rows)
{
    const QString itemTag = QString::fromLatin1(item);
    QStringList lines;
    // Three lines come on top of the rows: the declaration, the root start tag and the root end
    // tag.
    lines.reserve(qsizetype(rows.size()) + 3);
    lines << XmlDeclaration << QStringLiteral("<%1>").arg(QLatin1String(root));
    for (const Row &row : rows) {
        TAttrList attributes;
        attributes.reserve(qsizetype(columns.size()));
        for (const TColumn<Row> &c : columns)
            attributes.append({QString::fromLatin1(c.Name),
                               c.Integer ? QString::number(row.*c.Integer) : QString::fromLatin1(row.*c.Text)});
        lines << QStringLiteral("  ") + XmlElement(itemTag, attributes, true);
    }
    lines << QStringLiteral("</%1>").arg(QLatin1String(root));
    return JoinLines(lines);
}

using M = TModelRow;
// Shared by the standard and the alternative models table, so both always have the same attributes
// in the same order.
QString ModelsXML(std::span<const TModelRow> rows)
{
    return TableXML<M>("Models", "Model",
                       {Int("ModelID", &M::ModelID), Int("PanelModelID", &M::PanelModelID),
                        Int("SlideSwitch", &M::SlideSwitch), Int("Brand", &M::Brand), Txt("Name", &M::Name),
                        Int("Detector", &M::Detector), Int("NumberAddresses", &M::NumberAddresses),
                        Int("FamilyType", &M::FamilyType), Int("HardwareType", &M::HardwareType),
                        Txt("ModelName", &M::ModelName)},
                       rows);
}

} // namespace

QString GetModelsXML()
{
    return ModelsXML(Models());
}

// Derives the alternative table from Models() at each call: rows of omitted panel models are
// dropped, the changes are laid over the rest, and the order of the remaining rows is kept. A row
// added to Models() therefore appears here too unless its PanelModelID is omitted.
QString GetModelsHLBXML()
{
    const std::span<const qint32> omitted = ModelsHLBOmitted();
    std::vector<TModelRow> rows;
    rows.reserve(Models().size());
    // Taken by value because the changes below are written into the row, while the span gives only
    // const access to the built-in rows.
    for (TModelRow row : Models()) {
        if (std::find(omitted.begin(), omitted.end(), row.PanelModelID) != omitted.end())
            continue;
        // The match is on PanelModelID, not ModelID, so one change reaches every row of that panel
        // model. The loop does not stop at a match: of two changes to the same field, the later
        // one wins.
        for (const THLBChange &change : ModelsHLBChanged()) {
            if (change.PanelModelID != row.PanelModelID)
                continue;
            // Only nullptr keeps the old text; an empty string would replace it.
            if (change.Name)
                row.Name = change.Name;
            if (change.ModelName)
                row.ModelName = change.ModelName;
            // Zero is a real value here and replaces the old one; a negative number such as -1
            // keeps it.
            if (change.HardwareType >= 0)
                row.HardwareType = change.HardwareType;
        }
        rows.push_back(row);
    }
    return ModelsXML(rows);
}

// The items are called "Model" as in the models table, so only the root tag tells the two
// documents apart.
QString GetModelAddressXML()
{
    using R = TModelAddressRow;
    return TableXML<R>("ModelAddress", "Model",
                       {Int("ModelID", &R::ModelID), Int("Address", &R::Address),
                        Int("DevTypeListID", &R::DevTypeListID), Int("DependentAddress", &R::DependentAddress),
                        Int("DefaultDeviceTypeID", &R::DefaultDeviceTypeID)},
                       ModelAddress());
}

QString GetModelPropertiesXML()
{
    using R = TModelPropertyRow;
    // The built-in document has always listed AltActive3Type before AltPersonality.
    return TableXML<R>("ModelProperties", "ModelProperty",
                       {Int("PanelModelID", &R::PanelModelID), Int("DeviceTypeID", &R::DeviceTypeID),
                        Int("PropertyListID", &R::PropertyListID), Int("OutputInput", &R::OutputInput),
                        Int("Personality", &R::Personality), Int("ActiveType", &R::ActiveType),
                        Int("Active2Type", &R::Active2Type), Int("Active3Type", &R::Active3Type),
                        Int("TroubleType", &R::TroubleType), Int("ModTimer", &R::ModTimer),
                        Int("AltActiveType", &R::AltActiveType), Int("AltActive3Type", &R::AltActive3Type),
                        Int("AltPersonality", &R::AltPersonality)},
                       ModelProperties());
}

QString GetDeviceTypesXML()
{
    using R = TDeviceTypeRow;
    return TableXML<R>("DeviceTypes", "DeviceType",
                       {Int("DeviceTypeID", &R::DeviceTypeID), Txt("DeviceType", &R::DeviceType),
                        Txt("UserDeviceType", &R::UserDeviceType)},
                       DeviceTypes());
}

QString GetDevTypeListsXML()
{
    using R = TDevTypeListRow;
    return TableXML<R>("DevTypeLists", "DevTypeList",
                       {Int("DevTypeListID", &R::DevTypeListID), Int("DeviceTypeID", &R::DeviceTypeID),
                        Int("Market", &R::Market), Int("MatchKeyID", &R::MatchKeyID),
                        Int("PanelModelID", &R::PanelModelID)},
                       DevTypeLists());
}

QString GetPropertyTypesXML()
{
    using R = TPropertyTypeRow;
    return TableXML<R>("PropertyTypes", "PropertyType",
                       {Int("PropertyTypeID", &R::PropertyTypeID), Txt("Name", &R::Name)}, PropertyTypes());
}

QString GetPropertyListsXML()
{
    using R = TPropertyListRow;
    return TableXML<R>("PropertyLists", "PropertyList",
                       {Int("PropertyListID", &R::PropertyListID), Int("PropertyTypeID", &R::PropertyTypeID),
                        Int("PropertySetID", &R::PropertySetID), Int("DefaultIndex", &R::DefaultIndex)},
                       PropertyLists());
}

QString GetPropertyValuesXML()
{
    using R = TPropertyValueRow;
    return TableXML<R>("PropertyValues", "PropertyValue",
                       {Int("PropertyTypeID", &R::PropertyTypeID), Int("PropertySetID", &R::PropertySetID),
                        Int("Index", &R::Index), Txt("Name", &R::Name), Int("Value", &R::Value)},
                       PropertyValues());
}

// Numbers the points in two ways. TOLC_ID restarts in each category, while PANEL_ID runs on from 0
// through all of them. If the first two categories were 1 with 2 points and 2 with 3 points, the
// TOLC_IDs would be 1001, 1002, 2001, 2002, 2003 and the PANEL_IDs 0 to 4. Inserting a category or
// adding points shifts the PANEL_ID of everything after it.
QString GetInternalPointsXML()
{
    QStringList lines;
    lines << XmlDeclaration << QStringLiteral("<InternalPoints>");
    qint32 panelId = 0;
    for (const TInternalPointCategory &category : InternalPointCategories()) {
        // k starts at 1, so no point gets the bare multiple of 1000. A category has room for 999
        // points: point 1000 of category 1 would get 2000, and point 1001 would get 2001, the
        // first number of category 2. A category with 0 points writes nothing.
        for (qint32 k = 1; k <= category.Points; ++k) {
            lines << QStringLiteral("  <InternalPoint>")
                  << QStringLiteral("     <TOLC_ID>%1</TOLC_ID>").arg(category.Category * 1000 + k)
                  << QStringLiteral("     <PANEL_ID>%1</PANEL_ID>").arg(panelId++)
                  << QStringLiteral("  </InternalPoint>");
        }
    }
    lines << QStringLiteral("</InternalPoints>");
    return JoinLines(lines);
}
