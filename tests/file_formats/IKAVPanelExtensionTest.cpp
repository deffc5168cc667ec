/*
 * Checks how a panel's extension file is loaded, filled up with numbered zones and correlations,
 * and saved. Each test writes its own file into a temporary directory, loads it into a tree of
 * bound elements and works on the lists below the root. Changes stay in memory until the owner
 * document is saved, which writes back to the path it was loaded from, so the tests that compare
 * file bytes save first.
 */
#include "file_formats/IKAVPanelExtension.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace IKAVPanelExtension;
using qelttest::ReadWholeFile;

QString CopyFixture(const QTemporaryDir &dir)
{
    // Works on a copy because a test may save over it. The directory object must outlive the use
    // of the path, since its destructor removes the files.
    const QString path = dir.filePath("P1.EXT");
    qelttest::WriteWholeFile(path, qelttest::Fixture("xml/P1.EXT"));
    return path;
}

// Saved text continues with the root element right after this declaration, with no line break.
const QByteArray Decl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";

TEST(KAVPanelExtension, NewFileIsFilledOnFirstOpeningInNumberOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P1.EXT");
    // The line breaks and indents here are absent from the expected saved text below.
    qelttest::WriteWholeFile(
        path, Decl + "\r\n<KAVPanelExtension>\r\n  <Correlations/>\r\n  <Zones/>\r\n</KAVPanelExtension>\r\n");
    IXMLKAVPanelExtensionType root = LoadKAVPanelExtension(path);
    // Zones come first in the arguments, although Correlations come first in the file.
    FillKAVPanelExtension(*root, 32, "Zone", 200, "Correlation");

    ASSERT_EQ(root->Get_Zones()->Count(), 32);
    ASSERT_EQ(root->Get_Correlations()->Count(), 200);
    EXPECT_EQ(root->Get_Zones()->Zone(31)->Get_Number(), "32");
    EXPECT_EQ(root->Get_Zones()->Zone(31)->Get_ZoneName(), "Zone 32");
    EXPECT_EQ(root->Get_Correlations()->Correlation(199)->Get_Description(), "Correlation 200");

    QString error;
    ASSERT_TRUE(root->OwnerDocument().Save(error)) << error.toStdString();
    const QByteArray saved = ReadWholeFile(path);
    // The start and end together show that the file's order, Correlations before Zones, survives
    // the filling.
    EXPECT_TRUE(saved.startsWith(Decl
                                 + "<KAVPanelExtension><Correlations>"
                                   "<Correlation Number=\"1\" Description=\"Correlation 1\"/>"));
    EXPECT_TRUE(saved.endsWith("<Zone Number=\"32\" ZoneName=\"Zone 32\"/></Zones></KAVPanelExtension>"));
}

// The fixture holds three zones and two correlations, so Zone(3) and Correlation(2) are the first
// added items. They take the word passed in plus their number, while the earlier ones keep their
// own text.
TEST(KAVPanelExtension, FillKeepsExistingItemsAndAppendsTheRest)
{
    QTemporaryDir dir;
    IXMLKAVPanelExtensionType root = LoadKAVPanelExtension(CopyFixture(dir));
    FillKAVPanelExtension(*root, 16, "Zone", 200, QString::fromUtf8("Corrélation"));
    IXMLZonesType zones = root->Get_Zones();
    ASSERT_EQ(zones->Count(), 16);
    EXPECT_EQ(zones->Zone(0)->Get_ZoneName(), QString::fromUtf8("Cafétéria"));
    EXPECT_EQ(zones->Zone(3)->Get_Number(), "4");
    EXPECT_EQ(zones->Zone(3)->Get_ZoneName(), "Zone 4");
    EXPECT_EQ(root->Get_Correlations()->Correlation(0)->Get_Description(), QString::fromUtf8("Sortie désactivée"));
    EXPECT_EQ(root->Get_Correlations()->Correlation(2)->Get_Description(), QString::fromUtf8("Corrélation 3"));

    // A second pass adds nothing; a list longer than the panel's count stays as it is.
    FillKAVPanelExtension(*root, 2, "Zone", 2, "Correlation");
    EXPECT_EQ(zones->Count(), 16);
}

TEST(KAVPanelExtension, PositionIsTheKeyAndSavingWritesLatin1Bytes)
{
    QTemporaryDir dir;
    const QString path = CopyFixture(dir);
    IXMLKAVPanelExtensionType root = LoadKAVPanelExtension(path);
    // Zone 3 is item 2, whatever its Number says.
    root->Get_Zones()->Zone(2)->Set_Number("9");
    root->Get_Zones()->Zone(2)->Set_ZoneName(QString::fromUtf8("Entrée"));
    QString error;
    ASSERT_TRUE(root->OwnerDocument().Save(error)) << error.toStdString();
    // 0xE9 is the single Latin-1 byte for é. The literals break after it where an "e" follows,
    // because a hex escape would take that letter as another digit.
    EXPECT_EQ(ReadWholeFile(path),
              Decl
                  + "<KAVPanelExtension><Correlations>"
                    "<Correlation Number=\"1\" Description=\"Sortie d\xE9sactiv\xE9"
                    "e\"/>"
                    "<Correlation Number=\"2\" Description=\"Correlation 2\"/></Correlations><Zones>"
                    "<Zone Number=\"1\" ZoneName=\"Caf\xE9t\xE9ria\"/><Zone Number=\"2\" ZoneName=\"Zone 2\"/>"
                    "<Zone Number=\"9\" ZoneName=\"Entr\xE9"
                    "e\"/></Zones></KAVPanelExtension>");
    // Saved once, the file round-trips byte for byte.
    const QByteArray once = ReadWholeFile(path);
    // A fresh load and save with no edit between them must reproduce the bytes of the first save.
    ASSERT_TRUE(LoadKAVPanelExtension(path)->OwnerDocument().Save(error));
    EXPECT_EQ(ReadWholeFile(path), once);
}

TEST(KAVPanelExtension, MissingListsAreCreatedAtTheEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("P2.EXT");
    qelttest::WriteWholeFile(path, Decl + "<KAVPanelExtension><Zones/></KAVPanelExtension>");
    IXMLKAVPanelExtensionType root = LoadKAVPanelExtension(path);
    // A list absent from the file reads as empty rather than failing, and its element then stands
    // after Zones, not in the usual place before it.
    EXPECT_EQ(root->Get_Correlations()->Count(), 0);
    EXPECT_EQ(root->OwnerDocument().SaveToXML(),
              Decl + "<KAVPanelExtension><Zones/><Correlations/></KAVPanelExtension>");
}

} // namespace
