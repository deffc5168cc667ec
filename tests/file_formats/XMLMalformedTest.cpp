// Damaged, truncated and foreign files: every one gives a clear error, never a crash, and leaves both
// the file on disk and the document already in memory as they were.
#include "file_formats/IKAVPanelExtension.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The tests damage a good panel-extension file in many ways and check that loading it throws
// EQeltError with a fitting text. Replaced makes a single kind of damage, and the case table pairs
// each damaged text with the error it must give. The first test keeps one loaded document in a
// variable throughout and tries to load each bad file into it, so a failed load that altered the
// held document would show. The second test cuts a saved document at each length and expects every
// prefix to fail.
QByteArray Replaced(QByteArray data, const char *what, const QByteArray &with)
{
    // If the fixture no longer contained the text to be replaced, the case would run on undamaged
    // data; this check reports that directly.
    EXPECT_TRUE(data.contains(what)) << what;
    return data.replace(what, with);
}

// The missing flag comes last and has a default, so most rows can leave it out.
struct Case
{
    const char *name;
    QByteArray data;   // written as the file; ignored when missing
    const char *error; // a part of the expected error text
    bool missing = false;
};

TEST(XMLMalformed, EveryDamagedFileFailsWithItsErrorAndChangesNothing)
{
    const QByteArray good = qelttest::Fixture("xml/P1.EXT");
    // An empty fixture would turn the cuts and replacements below into meaningless input, so the
    // test stops here.
    ASSERT_FALSE(good.isEmpty());
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    // Some rows depend on exact lengths. The cut in a tag keeps the six characters of "<Zone " and
    // three more, so it ends inside the tag. The strings holding NUL bytes pass their length
    // explicitly, because otherwise they would end at the first NUL. The rows about encoding rely
    // on the fixture holding bytes above 7F that are not valid UTF-8.
    const Case cases[] = {
        {"missing file", {}, "Cannot open", true},
        {"empty file", "", "No document element found"},
        {"declaration only", decl, "No document element found"},
        {"whitespace only", " \r\n\t", "No document element found"},
        {"truncated in a tag", good.left(good.indexOf("<Zone ") + 9), "is not well-formed XML"},
        {"truncated before the root's end", good.left(good.lastIndexOf("</")), "Start-end tags mismatch"},
        {"mismatched end tag", Replaced(good, "</Zones>", "</Zone>"), "Start-end tags mismatch"},
        {"unclosed attribute", Replaced(good, "Number=\"2\"", "Number=\"2"), "is not well-formed XML"},
        {"repeated attribute", Replaced(good, "Number=\"2\"", "Number=\"2\" Number=\"7\""),
         "Duplicate attribute \"Number\""},
        {"bad element name", Replaced(good, "<Zones>", "<1Zones>"), "is not well-formed XML"},
        {"NUL byte in text", Replaced(good, "Zone 2", QByteArray("Zo\0ne", 5)), "is not well-formed XML"},
        {"wrong root", decl + "<Activities><Activity/></Activities>", "Interface not supported"},
        {"conventional panel file", decl + "<Panel Model=\"KROA\"/>", "Interface not supported"},
        {"two roots", good + "<KAVPanelExtension/>", "Only one top level element is allowed"},
        {"text after the root", good + "garbage", "Text is not allowed outside the document element"},
        {"text before the root", QByteArray("garbage<KAVPanelExtension/>"),
         "Text is not allowed outside the document element"},
        {"blank line before the declaration", "\r\n" + good, "The XML declaration must come first"},
        // The parser lets "/>" close a declaration and "?>" an element: the encoding read from the
        // text then is not the one the declaration holds, and a save would not load again.
        {"declaration closed early",
         QByteArray("<?xml version=\"1.0\"/><KAVPanelExtension Note=\"Caf\xE9\" "
                    "encoding=\"ISO-8859-1\"?>"),
         "Malformed XML declaration"},
        {"encoding named by another attribute",
         "<?xml version=\"1.0\" xencoding=\"UTF-8\" encoding=\"ISO-8859-1\"?><KAVPanelExtension/>",
         "Malformed XML declaration"},
        {"late declaration", "<KAVPanelExtension/>" + decl, "is not well-formed XML"},
        {"DTD with external entity",
         decl
             + "<!DOCTYPE KAVPanelExtension [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
               "<KAVPanelExtension><Zones><Zone ZoneName=\"&x;\"/></Zones></KAVPanelExtension>",
         "DTD is prohibited"},
        {"unsupported encoding", Replaced(good, "ISO-8859-1", "Shift_JIS"), "Unsupported encoding \"Shift_JIS\""},
        {"Latin-1 bytes declared UTF-8", Replaced(good, "ISO-8859-1", "UTF-8"), "Invalid character for the UTF-8"},
        {"Latin-1 bytes without declaration", good.mid(good.indexOf('<', 1)), "Invalid character for the UTF-8"},
        {"binary garbage", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "is not well-formed XML"},
    };

    QTemporaryDir dir;
    const QString held = dir.filePath("Held.EXT");
    qelttest::WriteWholeFile(held, good);
    IXMLKAVPanelExtensionType root = LoadKAVPanelExtension(held);
    // This snapshot is what the held document must still save as after each failed load.
    const QByteArray inMemory = root->OwnerDocument().SaveToXML();

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("Bad.EXT"));
        // The path is shared by the cases, so the previous file is removed first; otherwise the
        // missing-file case would depend on its place in the table.
        QFile::remove(path);
        if (!c.missing)
            qelttest::WriteWholeFile(path, c.data);
        // This text stays in place if the load succeeds. It contains none of the expected
        // messages, so an accepted bad file fails the check below.
        QString error = QStringLiteral("<no error>");
        try {
            // When the load throws, the assignment never happens and root still refers to the held
            // document, which the checks below then examine.
            root = LoadKAVPanelExtension(path);
        } catch (const EQeltError &e) {
            error = e.Message();
        }
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
        EXPECT_EQ(root->OwnerDocument().SaveToXML(), inMemory);
        EXPECT_EQ(root->OwnerDocument().FileName(), held);
        if (!c.missing) {
            // The comparison is by bytes, so a load that rewrote or repaired the bad file would be
            // caught.
            EXPECT_EQ(qelttest::ReadWholeFile(path), c.data);
        }
    }
}

// Every cut of a compact document short of its end fails cleanly.
TEST(XMLMalformed, EveryTruncationFails)
{
    // Saving once drops the layout, so the text ends exactly with the root's end tag. With a line
    // break after it, the longest prefix would still be a complete document and would load.
    QByteArray compact = TXMLDocument::LoadFromXML(qelttest::Fixture("xml/P1.EXT"))->SaveToXML();
    ASSERT_TRUE(compact.endsWith("</KAVPanelExtension>"));
    // The lengths run from 0, the empty text, to one byte short of the whole. The full length is
    // left out because it loads.
    for (qsizetype n = 0; n < compact.size(); ++n) {
        bool failed = false;
        try {
            // Parsing and binding are tried together, so an error from either step counts as the
            // failure.
            TXMLDocument::LoadFromXML(compact.left(n))
                ->GetDocBinding<IKAVPanelExtension::TXMLKAVPanelExtensionType>();
        } catch (const EQeltError &) {
            // Only EQeltError is caught. Any other exception leaves the loop and fails the test.
            failed = true;
        }
        EXPECT_TRUE(failed) << "prefix of " << n << " bytes loaded";
    }
}

} // namespace
