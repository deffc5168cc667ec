// The layout of the built-in catalogue and internal-points texts.
#include "foundation/XMLTemplatesCatalog.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Checks the generated catalogue texts as plain strings, without an XML parser, so that layout and
// attribute order count as well as content. The first test runs one table of routines through the
// same checks of frame, row count and row form. The second pins single rows whose wording or
// attribute order matters, and the third does the same for the text of internal points. The texts
// are split at CR LF, which puts the declaration at index 0, the root tag at 1 and the first row
// at 2.
const QString Declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");

struct Table
{
    // Shown in the trace of a failure, to tell which routine's text was wrong.
    const char *Routine;
    QString (*Text)();
    const char *Root;
    const char *Item;
    // Counts the row elements alone. The declaration and the two root tags come on top, so 84 rows
    // make 87 lines.
    int Rows;
};

// Declaration, root, one empty element per row indented by two blanks, end tag; CR LF between lines
// and none after the last.
TEST(XMLTemplatesCatalogTest, EveryTableHasTheFileLayout)
{
    const Table tables[] = {
        {"GetModelsXML", GetModelsXML, "Models", "Model", 84},
        {"GetModelsHLBXML", GetModelsHLBXML, "Models", "Model", 63},
        {"GetModelAddressXML", GetModelAddressXML, "ModelAddress", "Model", 155},
        {"GetModelPropertiesXML", GetModelPropertiesXML, "ModelProperties", "ModelProperty", 491},
        {"GetDeviceTypesXML", GetDeviceTypesXML, "DeviceTypes", "DeviceType", 149},
        {"GetDevTypeListsXML", GetDevTypeListsXML, "DevTypeLists", "DevTypeList", 496},
        {"GetPropertyTypesXML", GetPropertyTypesXML, "PropertyTypes", "PropertyType", 9},
        {"GetPropertyListsXML", GetPropertyListsXML, "PropertyLists", "PropertyList", 89},
        {"GetPropertyValuesXML", GetPropertyValuesXML, "PropertyValues", "PropertyValue", 49},
    };
    for (const Table &t : tables) {
        // The checks below are shared by all the routines, so a failure without this trace would
        // not say which text it met.
        SCOPED_TRACE(t.Routine);
        const QString text = t.Text();
        // A line end after the end tag would also give the split below an empty last entry.
        EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
        // A bare LF raises the left count alone, so equal counts mean that each LF has its CR.
        EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n")));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        // Stops here on a wrong count, since the lines below are reached by index.
        ASSERT_EQ(lines.size(), t.Rows + 3);
        EXPECT_EQ(lines.first(), Declaration);
        EXPECT_EQ(lines[1], QStringLiteral("<%1>").arg(QLatin1String(t.Root)));
        EXPECT_EQ(lines.last(), QStringLiteral("</%1>").arg(QLatin1String(t.Root)));
        // Rows stand between the root tags. With 9 rows there are 12 lines, and i runs from 2 to
        // 10.
        for (int i = 2; i < lines.size() - 1; ++i) {
            ASSERT_TRUE(lines[i].startsWith(QStringLiteral("  <%1 ").arg(QLatin1String(t.Item)))) << i;
            // This ending shows that the last attribute is closed and that the element has no
            // content.
            ASSERT_TRUE(lines[i].endsWith(QStringLiteral("\" />"))) << i;
        }
        EXPECT_EQ(t.Text(), text); // a fresh, equal text at every call
    }
}

TEST(XMLTemplatesCatalogTest, RowsAsWritten)
{
    // Comparing the raw line pins the order of the attributes, which a parsed comparison by name
    // would let pass.
    EXPECT_EQ(GetModelsXML().split(QStringLiteral("\r\n"))[2],
              QStringLiteral("  <Model ModelID=\"0\" PanelModelID=\"0\" SlideSwitch=\"0\" Brand=\"4\" "
                             "Name=\"Illegal Model\" Detector=\"0\" NumberAddresses=\"0\" FamilyType=\"10\" "
                             "HardwareType=\"0\" ModelName=\"ILLEGAL_MODEL\" />"));
    EXPECT_EQ(GetDevTypeListsXML().split(QStringLiteral("\r\n"))[2],
              QStringLiteral("  <DevTypeList DevTypeListID=\"1\" DeviceTypeID=\"4\" Market=\"3\" MatchKeyID=\"0\" "
                             "PanelModelID=\"1\" />"));
    // The key of type 79 ends in an asterisk and a blank.
    EXPECT_TRUE(GetDeviceTypesXML().contains(
        QStringLiteral("  <DeviceType DeviceTypeID=\"79\" DeviceType=\"devPanelEventSupervisory* \" "
                       "UserDeviceType=\"Panel Event Supervisory\" />")));
    EXPECT_TRUE(GetPropertyValuesXML().contains(QStringLiteral(
        "  <PropertyValue PropertyTypeID=\"3\" PropertySetID=\"1\" Index=\"9\" Name=\"90%\" Value=\"9\" />")));
    // The model properties write AltActive3Type before AltPersonality.
    const QString row = GetModelPropertiesXML().split(QStringLiteral("\r\n"))[2];
    EXPECT_TRUE(row.contains(QStringLiteral("TroubleType=\"29\" ModTimer=")));
    // Positions within the raw row stand for the write order.
    EXPECT_LT(row.indexOf(QStringLiteral("AltActiveType=")), row.indexOf(QStringLiteral("AltActive3Type=")));
    EXPECT_LT(row.indexOf(QStringLiteral("AltActive3Type=")), row.indexOf(QStringLiteral("AltPersonality=")));
}

// Four lines a point (indents 2, 5, 5, 2), PANEL_ID counting from 0 in file order.
TEST(XMLTemplatesCatalogTest, InternalPointsText)
{
    const QString text = GetInternalPointsXML();
    EXPECT_TRUE(text.startsWith(Declaration
                                + QStringLiteral("\r\n<InternalPoints>\r\n"
                                                 "  <InternalPoint>\r\n"
                                                 "     <TOLC_ID>1001</TOLC_ID>\r\n"
                                                 "     <PANEL_ID>0</PANEL_ID>\r\n"
                                                 "  </InternalPoint>\r\n"
                                                 "  <InternalPoint>\r\n"
                                                 "     <TOLC_ID>1002</TOLC_ID>\r\n")));
    // The last PANEL_ID, 140, fits 141 points counted from 0.
    EXPECT_TRUE(text.endsWith(QStringLiteral("  <InternalPoint>\r\n"
                                             "     <TOLC_ID>9008</TOLC_ID>\r\n"
                                             "     <PANEL_ID>140</PANEL_ID>\r\n"
                                             "  </InternalPoint>\r\n"
                                             "</InternalPoints>")));
    // PANEL_ID follows the place in the file and not the size of TOLC_ID: 12001 stands at 20,
    // while the smaller 9008 comes last.
    EXPECT_TRUE(text.contains(QStringLiteral("<TOLC_ID>12001</TOLC_ID>\r\n     <PANEL_ID>20</PANEL_ID>")));
    // Declaration and two root tags plus 141 points of four lines: 567 lines.
    EXPECT_EQ(text.split(QStringLiteral("\r\n")).size(), 3 + 141 * 4);
}

} // namespace
