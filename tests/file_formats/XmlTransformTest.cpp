// The transform engine: a three-level transform over a document with child attributes, empty lists
// and missing attributes, and bad transforms and documents that must fail naming the file.
#include "file_formats/XMLBinding.h"
#include "file_formats/XmlTransform.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// For calls that open the file themselves. Tests that first edit the text read its bytes with
// qelttest::Fixture, whose argument carries the transform/ folder itself.
QString FixturePath(const char *name)
{
    return qelttest::FixturesDir() + QStringLiteral("/transform/") + QLatin1String(name);
}

// Each nested data set is fetched once and its pointer kept. It shows the detail rows of its
// master's current row, so the order of the First, Next and Last calls decides what every later
// check sees.
TEST(XmlTransform, ThreeLevelsOfRows)
{
    const std::unique_ptr<TClientDataSet> sites =
        LoadDataSetThroughTransform(FixturePath("Sites.xml"), FixturePath("Sites.xtr"));
    // The fields come from the first METADATA block only.
    ASSERT_EQ(sites->FieldCount(), 6);
    EXPECT_EQ(sites->FieldDefs()[1].DataType, TFieldType::ftSmallint);
    EXPECT_EQ(sites->FieldIndex("Ignored"), -1);
    ASSERT_EQ(sites->RecordCount(), 3); // <Other> is not a site

    sites->First();
    EXPECT_EQ(sites->AsString("Name"), "North Wing"); // longer than its WIDTH of 4: kept whole
    EXPECT_EQ(sites->AsInteger("Panels"), 2);
    EXPECT_EQ(sites->AsString("Contact"), "Ana"); // the first Contact child
    EXPECT_EQ(sites->AsString("Phone"), "555-0100");
    EXPECT_TRUE(sites->IsNull("Remark")); // no Select fills it

    TClientDataSet *loops = sites->NestedDataSet("Loops");
    ASSERT_EQ(loops->RecordCount(), 2);
    EXPECT_EQ(loops->AsInteger("Number"), 1);
    TClientDataSet *devices = loops->NestedDataSet("Devices");
    ASSERT_EQ(devices->RecordCount(), 2);
    TClientDataSet *events = devices->NestedDataSet("Events");
    ASSERT_EQ(events->RecordCount(), 2);
    events->Last();
    EXPECT_EQ(events->AsInteger("Code"), 373);
    EXPECT_TRUE(events->IsNull("Text")); // missing in this row only
    events->First();
    EXPECT_EQ(events->AsString("Text"), "Fire");
    // Moves the master only. The events pointer is not fetched again, so the check on it proves
    // that the detail was refreshed by this move.
    devices->Next();
    EXPECT_EQ(devices->AsString("Model"), "M04");
    EXPECT_EQ(events->RecordCount(), 0); // an empty list; the detail followed its master
    loops->Next();
    EXPECT_EQ(devices->RecordCount(), 0);

    // The move passes down from the top level: loops was fetched on the first site and must now
    // show the second site's empty list.
    sites->Next();
    EXPECT_EQ(sites->AsString("Name"), "Annex");
    EXPECT_TRUE(sites->IsNull("Panels"));
    EXPECT_TRUE(sites->IsNull("Contact")); // no Contact child
    EXPECT_EQ(loops->RecordCount(), 0);
    sites->Next();
    EXPECT_EQ(sites->AsString("Name"), QString::fromUtf8("Café")); // Latin-1 document
    EXPECT_EQ(sites->AsInteger("Panels"), -3);
    EXPECT_TRUE(sites->IsNull("Contact")); // Contact without the attribute
}

// A transform whose outer path is the document element alone reads one row.
TEST(XmlTransform, RootRow)
{
    // Both replacements are needed. With the path cut to \Sites the one row is the root element,
    // which has a Version but no PanelCount, so without the second change the Panels field would
    // be null and std::get would throw.
    QByteArray xtr = qelttest::Fixture("transform/Sites.xtr");
    xtr.replace("from=\"\\Sites\\Site\"", "from=\"\\Sites\"");
    xtr.replace("from=\"@PanelCount\"", "from=\"@Version\"");
    const TXmlTransformation t = TXmlTransformation::LoadFromXML(xtr, "root.xtr");
    const std::shared_ptr<TDataTable> rows = t.TransformFile(FixturePath("Sites.xml"));
    ASSERT_EQ(rows->Rows.size(), 1u);
    // Field 1 is Panels. Its type is ftSmallint, yet the table holds the value as a qint32, so
    // that is the alternative to ask for.
    EXPECT_EQ(std::get<qint32>(rows->Rows[0][1]), 3);
}

// One damaged input: a good fixture with one or two pieces of text replaced. It serves bad
// transforms and bad documents alike, and what only labels the failure message.
struct TBadCase
{
    const char *what;
    const char *from;            // replaced in the fixture transform ...
    const char *to;              // ... by this
    const char *says;            // the error names this, besides the file
    const char *from2 = nullptr; // a second replacement, when the first needs one to stay well-formed
    const char *to2 = nullptr;
};

// Works on its own copy, so the good text can be used again for the next case. QByteArray::replace
// changes every occurrence, so from must be long enough to hit only what is meant. The check on
// from catches a fixture that no longer holds the text; otherwise the case would run on undamaged
// input.
QByteArray Replaced(QByteArray text, const TBadCase &c)
{
    EXPECT_TRUE(text.contains(c.from)) << c.what;
    text.replace(c.from, c.to);
    if (c.from2)
        text.replace(c.from2, c.to2);
    return text;
}

TEST(XmlTransform, BadTransformsFailNamingTheFile)
{
    // Except for the first case, the tags stay balanced, so the load fails for the named reason
    // and not as bad XML. In "no SelectEach" the Transform element is closed at once and its
    // former children go into an Unused element, whose end tag comes from the second replacement.
    // Where says is only "bad.xtr", nothing beyond the file name is required of the message.
    const TBadCase cases[] = {
        {"not well-formed", "</XmlTransformation>", "", "bad.xtr"},
        {"no Transform", "<Transform ", "<Transformation ", "no Transform", "</Transform>", "</Transformation>"},
        {"no SelectEach", "DataEncoding=\"ISO-8859-1\">", "DataEncoding=\"ISO-8859-1\"/><Unused>", "no SelectEach",
         "</Transform>", "</Unused>"},
        {"unknown field", "dest=\"@Phone\"", "dest=\"@Fax\"", "Fax"},
        {"nested as value", "dest=\"@Phone\"", "dest=\"@Loops\"", "Loops"},
        {"field type", "fieldtype=\"i2\"", "fieldtype=\"r8\"", "r8"},
        {"no attribute", "from=\"\\Contact@Name\"", "from=\"\\Contact\"", "\\Contact"},
        {"no skeleton", "<Skeleton><![CDATA[", "<Skeleton><![CDATA[x", "Skeleton"},
        {"direction", "Direction=\"ToCds\"", "Direction=\"Sideways\"", "Sideways"},
        {"DTD", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"/etc/passwd\">]>",
         "bad.xtr"},
    };
    const QByteArray good = qelttest::Fixture("transform/Sites.xtr");
    for (const TBadCase &c : cases) {
        const QByteArray xtr = Replaced(good, c);
        try {
            // The second argument is only the name for error messages; the content comes from the
            // bytes, and no bad.xtr is opened.
            TXmlTransformation::LoadFromXML(xtr, "bad.xtr");
            // Reached only when the load returned normally. It records a failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EQeltError &e) {
            EXPECT_TRUE(e.Message().contains("bad.xtr")) << c.what << ": " << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.says)))
                << c.what << ": " << e.Message().toStdString();
        }
    }
    EXPECT_THROW(TXmlTransformation::LoadFromFile(FixturePath("missing.xtr")), EQeltError);

    // A path of more steps, or fields nested deeper, than any transform needs is refused, not recursed.
    QByteArray deepPath = good;
    // Gives a path of 41 steps: \Sites and then \Site 40 times.
    deepPath.replace("from=\"\\Sites\\Site\"", "from=\"\\Sites" + QByteArray("\\Site").repeated(40) + "\"");
    EXPECT_THROW(TXmlTransformation::LoadFromXML(deepPath, "deep.xtr"), EQeltError);
    QByteArray deepFields = good;
    // Opens one nested field and its field list. Twenty of these are put before the Name field and
    // followed by twenty matching pairs of end tags, so the packet stays balanced and only its
    // depth is out of the ordinary.
    const QByteArray nested = "<FIELD attrname=\"N\" fieldtype=\"nested\"><FIELDS>";
    deepFields.replace("<FIELDS><FIELD attrname=\"Name\"", "<FIELDS>" + nested.repeated(20)
                                                               + QByteArray("</FIELDS></FIELD>").repeated(20)
                                                               + "<FIELD attrname=\"Name\"");
    EXPECT_THROW(TXmlTransformation::LoadFromXML(deepFields, "deep.xtr"), EQeltError);
}

TEST(XmlTransform, BadDocumentsFailNamingFileFieldAndRow)
{
    const TXmlTransformation t = TXmlTransformation::LoadFromFile(FixturePath("Sites.xtr"));
    const QByteArray good = qelttest::Fixture("transform/Sites.xml");
    // Each value is just outside what its field takes: 0x10 is not decimal, 40000 is above the
    // 16-bit limit of 32767, and 2147483648 is one above the 32-bit limit. Rows in the messages
    // count from 1 within their own list, so "row 2" for Code is Rows[1] of that device's events.
    const TBadCase cases[] = {
        {"not decimal", "Code=\"373\"", "Code=\"0x10\"", "field Code of row 2"},
        {"i2 range", "PanelCount=\"-3\"", "PanelCount=\"40000\"", "field Panels of row 3"},
        {"i4 range", "Address=\"6\"", "Address=\"2147483648\"", "field Address of row 2"},
        {"other root", "<Sites Version=\"3\">", "<Places>", "Places", "</Sites>", "</Places>"},
    };
    for (const TBadCase &c : cases) {
        const QByteArray xml = Replaced(good, c);
        try {
            // Parsing and transforming both stand in the try block, as either may refuse the
            // document. Transform is given no file name, so the document has to carry "data.xml"
            // into its errors.
            const std::shared_ptr<TXMLDocument> doc = TXMLDocument::LoadFromXML(xml, "data.xml");
            t.Transform(*doc);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EQeltError &e) {
            EXPECT_TRUE(e.Message().contains("data.xml")) << c.what << ": " << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QLatin1String(c.says)))
                << c.what << ": " << e.Message().toStdString();
        }
    }
    // Blanks around a number are allowed; an empty text is null.
    QByteArray xml = good;
    xml.replace("Code=\"373\"", "Code=\" 374 \"").replace("Address=\"6\"", "Address=\"\"");
    const std::shared_ptr<TDataTable> rows = t.Transform(*TXMLDocument::LoadFromXML(xml, "data.xml"));
    // Walks down by field index: Loops is field 5 of a site, Devices field 1 of a loop, Events
    // field 2 of a device. The references stay valid because rows keeps the nested tables alive
    // through their shared pointers.
    const auto &loops = *std::get<std::shared_ptr<TDataTable>>(rows->Rows[0][5]);
    const auto &devices = *std::get<std::shared_ptr<TDataTable>>(loops.Rows[0][1]);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(devices.Rows[1][0]));
    const auto &events = *std::get<std::shared_ptr<TDataTable>>(devices.Rows[0][2]);
    EXPECT_EQ(std::get<qint32>(events.Rows[1][0]), 374);
}

// A ToXml transform must load and show its fields, and is refused only when run. The single field
// Serial shows that for this direction the fields come from CdsSkeleton and not from the six-field
// Skeleton. CDATA keeps the inner packet as plain text within the transform.
TEST(XmlTransform, ToXmlIsReadNotRun)
{
    QByteArray xtr = qelttest::Fixture("transform/Sites.xtr");
    xtr.replace("Direction=\"ToCds\"", "Direction=\"ToXml\"");
    xtr.replace("<CdsSkeleton/>", "<CdsSkeleton><![CDATA[<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD "
                                  "attrname=\"Serial\" fieldtype=\"string\" WIDTH=\"10\"/></FIELDS></METADATA>"
                                  "</DATAPACKET>]]></CdsSkeleton>");
    const TXmlTransformation t = TXmlTransformation::LoadFromXML(xtr, "to.xtr");
    EXPECT_EQ(t.Direction(), "ToXml");
    ASSERT_EQ(t.Fields().size(), 1u);
    EXPECT_EQ(t.Fields()[0].Name, "Serial");
    EXPECT_THROW(t.TransformFile(FixturePath("Sites.xml")), EQeltError);
}

} // namespace
