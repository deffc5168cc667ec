/*
 * Checks the built-in XML documents character for character and, where free text goes in, by
 * reading it back with a parser. Times enter a document as a decimal day number, so the first
 * tests pin DayNumberText, and the project tests then expect its result in the StartDate
 * attribute. Escaping is tested on a single element before whole documents are compared. The tests
 * share nothing but one constant time, so none of them depends on what another has done.
 */
#include "foundation/XMLTemplates.h"
#include "foundation/XMLTemplatesText.h"
#include "support/ScopedValue.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

// 1 January 2026 is day 46023 since 30 December 1899; 06:00 adds a quarter.
const QDateTime kNewYearAtSix(QDate(2026, 1, 1), QTime(6, 0), Qt::LocalTime);

TEST(USFormatSettingsTest, DayNumbersCountFromThirtiethDecember1899)
{
    // Day zero itself prints as a bare 0, with no decimal point.
    EXPECT_EQ(DayNumberText(QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime)).toStdString(), "0");
    EXPECT_EQ(DayNumberText(kNewYearAtSix).toStdString(), "46023.25");
    // 15:09:26.535 is 54566.535 seconds; divided by 86400 that is 0.631557118055 of a day. The
    // text keeps 15 significant digits, five for the day and ten after the point, so the fraction
    // is rounded up to end in 1181.
    EXPECT_EQ(DayNumberText(QDateTime(QDate(2026, 1, 1), QTime(15, 9, 26, 535), Qt::LocalTime)).toStdString(),
              "46023.6315571181");
    // Before day zero the days count down and the time of day still counts up.
    EXPECT_EQ(DayNumberText(QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::LocalTime)).toStdString(), "-1.25");
}

TEST(USFormatSettingsTest, DecimalSeparatorIsPointWhateverTheLocale)
{
    // German writes a decimal comma, so a conversion that followed the default locale would give
    // 46023,75 below. The object needs a name: an unnamed temporary would be destroyed before the
    // next line runs.
    const qelttest::TScopedDefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    const QString text = DayNumberText(QDateTime(QDate(2026, 1, 1), QTime(18, 0), Qt::LocalTime));
    EXPECT_EQ(text.toStdString(), "46023.75");
    // Checked while the German locale is still in force, so the separator is shown not to come
    // from the default locale.
    EXPECT_EQ(USFormatSettings.DecimalSeparator, u'.');
}

// Every built-in document writes its attributes through one escaper. Line breaks and tabs become
// character references: written raw, a reader turns them into blanks.
TEST(XMLTemplatesTest, AttributeValuesReadBackExactly)
{
    // Holds the markup characters, both kinds of quote, a line break, a tab and a letter outside
    // ASCII. The apostrophe is expected unescaped, because the attribute is enclosed in double
    // quotes, and the accented letter stays a plain character.
    const QString value = QStringLiteral("a&b<c>\"d'\r\n\te \u00e9");
    const QString element = xmltemplates::XmlElement(QStringLiteral("E"), {{QStringLiteral("V"), value}}, true);
    EXPECT_EQ(element, QStringLiteral("<E V=\"a&amp;b&lt;c&gt;&quot;d'&#13;&#10;&#9;e \u00e9\" />"));
    pugi::xml_document doc;
    const QByteArray utf8 = element.toUtf8();
    // parse_default turns raw line breaks and tabs in attributes into blanks but leaves those
    // given as character references alone. That makes the comparison below fail if the escaper
    // ever writes them raw.
    ASSERT_TRUE(doc.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default, pugi::encoding_utf8));
    EXPECT_EQ(QString::fromUtf8(doc.child("E").attribute("V").value()), value);
}

// The empty documents: declaration, start tag, end tag, joined by CR LF, nothing after the last.
TEST(XMLTemplatesTest, EmptyDocumentsAreExact)
{
    // The declaration's own CR LF belongs to this prefix, so each body in the table starts
    // directly with its root tag.
    const QString decl = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n");
    // A routine fits this table if it takes no argument and returns the whole document. A new
    // empty document needs one more row here.
    const struct
    {
        const char *routine;
        QString (*text)();
        const char *body;
    } cases[] = {
        {"GetEmptyUsersXML", GetEmptyUsersXML, "<Users NextID=\"0\">\r\n</Users>"},
        {"GetEmptyActivitiesXML", GetEmptyActivitiesXML, "<Activities>\r\n</Activities>"},
        {"GetEmptyEventHistoriesXML", GetEmptyEventHistoriesXML, "<EventHistories>\r\n</EventHistories>"},
        {"GetEmptyLoopsXML", GetEmptyLoopsXML, "<Loops>\r\n</Loops>"},
        {"GetEmptyTrainingXML", GetEmptyTrainingXML, "<Training>\r\n</Training>"},
        {"GetEmptyHistoryXML", GetEmptyHistoryXML, "<History>\r\n</History>"},
        {"GetEmptyStatusXML", GetEmptyStatusXML, "<Status>\r\n</Status>"},
        {"GetEmptySensitivityXML", GetEmptySensitivityXML, "<Sensitivity>\r\n</Sensitivity>"},
        {"GetEmptyProjectValidationXML", GetEmptyProjectValidationXML,
         "<ProjectValidation>\r\n</ProjectValidation>"},
        {"GetEmptyMappingErrorsXML", GetEmptyMappingErrorsXML,
         "<MappingErrors LastUpdate=\"N/A\">\r\n</MappingErrors>"},
        {"GetEmptyMessageCountersXML", GetEmptyMessageCountersXML,
         "<MessageCounters LastUpdate=\"N/A\">\r\n</MessageCounters>"},
        {"GetEmptyAnalogStatusXML", GetEmptyAnalogStatusXML,
         "<AnalogStatus LastUpdate=\"N/A\">\r\n</AnalogStatus>"},
        {"GetEmptyDeviceStatusHistoryXML", GetEmptyDeviceStatusHistoryXML,
         "<DeviceStatusHistory>\r\n</DeviceStatusHistory>"},
        {"GetEmptyUserKeysXML", GetEmptyUserKeysXML, "<UserKeys>\r\n</UserKeys>"},
        {"GetEmptyCorrelationsXML", GetEmptyCorrelationsXML, "<Correlations>\r\n</Correlations>"},
        {"GetNewKAVPanelExtensionXML", GetNewKAVPanelExtensionXML,
         "<KAVPanelExtension>\r\n   <Correlations />\r\n   <Zones />\r\n</KAVPanelExtension>"},
        {"GetEmptyLoopStatusXML", GetEmptyLoopStatusXML,
         "<LoopStatus LastUpdate=\"N/A\" PanelType=\"0\" PanelDBRev=\"0\" DACTDBRev=\"0\" "
         "OHReceiverRev=\"0\" OPNotifierRev=\"0\" LoopDeviceRev=\"0\" PseudoDeviceRev=\"0\" "
         "Unattended=\"0\" PanelBrand=\"0\" PanelOptions=\"0\">\r\n"
         "<LoopStatusItem DateTime=\"N/A\" B1=\"0\" B2=\"0\" B3=\"0\" B4=\"0\" B5=\"0\" B6=\"0\" "
         "B7=\"0\" B8=\"0\" B9=\"0\" B10=\"0\" B11=\"0\" B12=\"0\" B13=\"0\" B14=\"0\" B15=\"0\" "
         "B16=\"0\" B17=\"0\" B18=\"0\" B19=\"0\" B20=\"0\" B21=\"0\" />\r\n"
         "</LoopStatus>"},
        {"GetEmptyLoopProgressXML", GetEmptyLoopProgressXML,
         "<LoopProgress LastUpdate=\"N/A\">\r\n"
         "<LoopProgressItem Loop=\"1\" LastUpdate=\"N/A\" ActDevices=\"0\" ActSerial=\"0\" "
         "actMapping=\"0\" ActEOL=\"0\" expDevices=\"0\" expMapping=\"0\" expEOL=\"0\" />\r\n"
         "<LoopProgressItem Loop=\"2\" LastUpdate=\"N/A\" ActDevices=\"0\" ActSerial=\"0\" "
         "actMapping=\"0\" ActEOL=\"0\" expDevices=\"0\" expMapping=\"0\" expEOL=\"0\" />\r\n"
         "<LoopProgressItem Loop=\"3\" LastUpdate=\"N/A\" ActDevices=\"0\" ActSerial=\"0\" "
         "actMapping=\"0\" ActEOL=\"0\" expDevices=\"0\" expMapping=\"0\" expEOL=\"0\" />\r\n"
         "<LoopProgressItem Loop=\"4\" LastUpdate=\"N/A\" ActDevices=\"0\" ActSerial=\"0\" "
         "actMapping=\"0\" ActEOL=\"0\" expDevices=\"0\" expMapping=\"0\" expEOL=\"0\" />\r\n"
         "\r\n"
         "</LoopProgress>"},
    };
    // Whitespace counts in this comparison: the three-blank indent inside KAVPanelExtension and
    // the empty line before the closing LoopProgress tag are part of the expected text. The
    // routine's name is added to the message because all rows fail on the same source line.
    for (const auto &c : cases)
        EXPECT_EQ(c.text().toStdString(), (decl + QString::fromLatin1(c.body)).toStdString()) << c.routine;
}

TEST(XMLTemplatesTest, NewProjectIsExact)
{
    // Passing the time in makes the whole text predictable: 1 January 2026 at 06:00 becomes
    // StartDate 46023.25. Attributes without a value are still written, as empty strings, and
    // their order is fixed by this comparison.
    EXPECT_EQ(GetNewProjectXML("Main Street", "01_00_00", kNewYearAtSix).toStdString(),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
              "<Project Name=\"Main Street\" Version=\"01_00_00\" StartDate=\"46023.25\" "
              "ContactName=\"\" Address1=\"\" Address2=\"\" City=\"\" State=\"\" PostalCode=\"\" "
              "Country=\"US\" Phone=\"\" FAX=\"\" EMail=\"\" Comment=\"\" Changes=\"\" "
              "RegionCounter=\"1\" SiteCounter=\"1\" PanelCounter=\"1\" />");
}

// A project name is the user's text: whatever it holds, the document stays well formed and the
// name reads back unchanged.
TEST(XMLTemplatesTest, ProjectNameWithMarkupStaysOneAttribute)
{
    // The quotes would end the attribute early if they were written raw, and the ampersand and
    // angle brackets would break the parse.
    const QString name = QStringLiteral("A&B \"<Site>\" Caf\u00e9");
    // The bytes must match the ISO-8859-1 encoding that the document declares, so the accented
    // letter becomes one byte. A test name with characters beyond Latin-1 would already be damaged
    // by this conversion.
    const QByteArray text = GetNewProjectXML(name, "01_00_00", kNewYearAtSix).toLatin1();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(text.constData(), text.size(), pugi::parse_default, pugi::encoding_latin1));
    const pugi::xml_node project = doc.child("Project");
    // The parser hands out UTF-8 whatever the encoding of its input, hence fromUtf8 on a document
    // loaded as Latin-1.
    EXPECT_EQ(QString::fromUtf8(project.attribute("Name").value()).toStdString(), name.toStdString());
    // The attribute right after the name and the last one of the element are both intact, so no
    // part of the name spilled into the markup.
    EXPECT_STREQ(project.attribute("Version").value(), "01_00_00");
    EXPECT_STREQ(project.attribute("PanelCounter").value(), "1");
}

// The routines without a time argument take the current time.
TEST(XMLTemplatesTest, NewProjectTakesTheCurrentTime)
{
    // The clock is read on both sides of the call, so the document's time must lie between the two
    // readings however slowly the test runs.
    const QDateTime before = QDateTime::currentDateTime();
    const QByteArray text = GetNewProjectXML("P", "01_00_00").toLatin1();
    const QDateTime after = QDateTime::currentDateTime();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(text.constData(), text.size()));
    bool ok = false;
    const double day = QString::fromLatin1(doc.child("Project").attribute("StartDate").value()).toDouble(&ok);
    // A missing StartDate reads as empty text, which does not convert, so it stops the test here
    // instead of being compared as 0.
    ASSERT_TRUE(ok);
    // The bounds go through the same conversion to text as the document. The slack of 1e-9 day is
    // about 0.09 milliseconds: more than the rounding at ten decimals, yet less than one
    // millisecond of real time.
    EXPECT_GE(day, DayNumberText(before).toDouble() - 1e-9);
    EXPECT_LE(day, DayNumberText(after).toDouble() + 1e-9);
}

} // namespace
