// The diagnostics lookups as start-up writes them and as the keepers read them back: the set of
// files, their rows, the texts that must stand as the panels spell them, and the write policy.
#include "diagnostics/uDiagnostics_Globals.h"
#include "foundation/DisplayText.h"
#include "foundation/XMLTemplatesLookups.h"
#include "DiagnosticsFixture.h"
#include "file_formats/XmlTransform.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

using qelttest::TDiagnosticsTest;

// Nine tables and thirteen transforms. Each table has a transform of the same name ending in
// _FromXML; the other four are the two directions for DeviceStatus and LoopStatus_History, which
// have no table document here. The order in this list is free, since the comparison sorts both
// sides. A file added to or removed from start-up must be changed here too.
const QStringList kLookupFiles = {
    "DeviceStateBits_Lookup.XML",
    "DeviceStateBits_4Loop_Lookup.XML",
    "InternalSensorTroubleBits_Lookup.XML",
    "InternalModuleTroubleBits_Lookup.XML",
    "LoopStatus_Lookup.XML",
    "LoopStatus_4Loop_Lookup.XML",
    "MappingErrors_Lookup.XML",
    "MessageCounters_Lookup.XML",
    "SystemStatus_Lookup.XML",
    "DeviceStateBits_Lookup_FromXML.XTR",
    "DeviceStateBits_4Loop_Lookup_FromXML.XTR",
    "InternalSensorTroubleBits_Lookup_FromXML.XTR",
    "InternalModuleTroubleBits_Lookup_FromXML.XTR",
    "DeviceStatus_FromXML.XTR",
    "DeviceStatus_ToXML.XTR",
    "LoopStatus_History_FromXML.XTR",
    "LoopStatus_History_ToXML.XTR",
    "LoopStatus_Lookup_FromXML.XTR",
    "LoopStatus_4Loop_Lookup_FromXML.XTR",
    "MappingErrors_Lookup_FromXML.XTR",
    "MessageCounters_Lookup_FromXML.XTR",
    "SystemStatus_Lookup_FromXML.XTR",
};

// Each test works on lookup files that already stand in the temporary folder when its body starts,
// so a test may overwrite or delete them. Load then reads the result through the same function as
// the keepers.
class LookupTables : public TDiagnosticsTest
{
protected:
    // Reads a table through its transform and gives the caller sole ownership, as no owner is
    // passed. With an empty index the rows keep the order of the file and FindKey has no key to
    // search; use Locate then. A missing file or an unreadable value ends in an EQeltError.
    std::unique_ptr<TClientDataSet> Load(const char *name, const char *index = "")
    {
        return std::unique_ptr<TClientDataSet>(
            LoadLookupDataSet(nullptr, fDir.path(), QString::fromLatin1(name), QString::fromLatin1(index), true));
    }
};

// Compares the folder with the list in both directions, so a file too many fails as well as a
// missing one. It then checks that each step has a text unless it deletes, and that the old and
// the four-loop tables share one transform.
TEST_F(LookupTables, StartUpWritesExactlyTheTwentyTwoFiles)
{
    QStringList written = QDir(fDir.path()).entryList(QDir::Files);
    written.sort();
    QStringList expected = kLookupFiles;
    // Both lists are sorted because the directory order and the order of the constant need not
    // agree.
    expected.sort();
    EXPECT_EQ(written, expected);
    // No step of the reference tables is left without its document.
    for (const TBuiltInFileStep &step : ReferenceFileSteps())
        EXPECT_TRUE(step.Action == TBuiltInFileStep::bfDelete || step.Text) << step.RoutineName;
    // The shared transforms are one text under two names.
    EXPECT_EQ(qelttest::ReadWholeFile(fDir.filePath("LoopStatus_Lookup_FromXML.XTR")),
              qelttest::ReadWholeFile(fDir.filePath("LoopStatus_4Loop_Lookup_FromXML.XTR")));
    EXPECT_EQ(qelttest::ReadWholeFile(fDir.filePath("DeviceStateBits_Lookup_FromXML.XTR")),
              qelttest::ReadWholeFile(fDir.filePath("DeviceStateBits_4Loop_Lookup_FromXML.XTR")));
}

TEST_F(LookupTables, RowCountsAndKeysOfEveryTable)
{
    // The bit tables come in whole bytes: 64 rows are 8 bytes, 168 are the 21 bytes of a
    // loop-status item, 32 are 4 bytes and 24 system-status rows are 3. Changing a count by less
    // than 8 there would break the rule that ties ID, byte and bit together.
    const struct
    {
        const char *name;
        const char *index;
        int rows;
    } tables[] = {
        {"LoopStatus_Lookup", "ID", 64},
        {"LoopStatus_4Loop_Lookup", "ID", 168},
        {"MappingErrors_Lookup", "Value", 24},
        {"MessageCounters_Lookup", "Value", 76},
        {"DeviceStateBits_Lookup", "BitPosition", 32},
        {"DeviceStateBits_4Loop_Lookup", "BitPosition", 32},
        {"InternalSensorTroubleBits_Lookup", "BitPosition", 32},
        {"InternalModuleTroubleBits_Lookup", "BitPosition", 32},
        {"SystemStatus_Lookup", "", 24},
    };
    for (const auto &t : tables) {
        const auto data = Load(t.name, t.index);
        EXPECT_EQ(data->RecordCount(), t.rows) << t.name;
        // SystemStatus_Lookup is loaded without an index, so its index name must stay empty.
        EXPECT_EQ(data->IndexName(), QString::fromLatin1(t.index)) << t.name;
        EXPECT_TRUE(data->ReadOnly());
    }
}

// Samples single rows of both tables by ID and then walks every row to check the rule that links
// ID, Byte and Bit.
TEST_F(LookupTables, LoopStatusRowsByteBitAndTexts)
{
    const auto old = Load("LoopStatus_Lookup", "ID");
    ASSERT_TRUE(old->FindKey(qint32(22)));
    // Texts are compared letter for letter, spelling included, so a tidied word in the table fails
    // here.
    EXPECT_EQ(old->AsString("Description"), "Loop 1 or Loop 2 has a device ground fault or a system ground fault");
    EXPECT_EQ(old->AsInteger("Loop"), 0);
    EXPECT_EQ(old->AsString("StatusType"), "Fault");
    ASSERT_TRUE(old->FindKey(qint32(64)));
    // The Loop column is signed: this row holds -1, which is distinct from the 0 of the row above.
    EXPECT_EQ(old->AsInteger("Loop"), -1);
    ASSERT_TRUE(old->FindKey(qint32(52)));
    EXPECT_EQ(old->AsString("Description"), "Maximum devices has exeeded on Loop");

    const auto four = Load("LoopStatus_4Loop_Lookup", "ID");
    // The samples include the first and last row and each Loop value from 0 to 4 but 2. "Mapping
    // Enabled" at ID 36 carries loop 4 and the kind Normal, so a shift by one row would show in at
    // least one column.
    const struct
    {
        int id;
        const char *type;
        int loop;
        const char *description;
    } rows[] = {
        {1, "undef", 0, "Undefined"},
        {11, "Normal", 0, "Announciator Fault"},
        {17, "Fault", 1, "Lim Fault"},
        {36, "Normal", 4, "Mapping Enabled"},
        {110, "Fault", 0, "LIM 2 is incompatible with current brand of panel"},
        {123, "Normal", 3, "Loop 3 Available"},
        {140, "Fault", 0, "Loops (1,2,3,4) has a device ground fault or a System Ground Fault"},
        {168, "Fault", 4, "Spare"},
    };
    for (const auto &r : rows) {
        ASSERT_TRUE(four->FindKey(qint32(r.id))) << r.id;
        EXPECT_EQ(four->AsString("StatusType"), r.type) << r.id;
        EXPECT_EQ(four->AsInteger("Loop"), r.loop) << r.id;
        EXPECT_EQ(four->AsString("Description"), r.description) << r.id;
    }
    // Byte and Bit follow the ID in every row of both tables.
    for (TClientDataSet *table : {old.get(), four.get()}) {
        // Counts along with the rows, which come in ID order through the index. A gap or a
        // duplicate ID makes the two numbers differ.
        int expectedId = 1;
        for (table->First(); !table->Eof(); table->Next(), ++expectedId) {
            const int id = table->AsInteger("ID");
            EXPECT_EQ(id, expectedId);
            // Byte counts from 0 and Bit runs from 7 down within it. ID 20 gives 19 / 8 = 2 and 7
            // - 19 % 8 = 4, so byte 2, bit 4; the history item calls that byte B3.
            EXPECT_EQ(table->AsInteger("Byte"), (id - 1) / 8) << id;
            EXPECT_EQ(table->AsInteger("Bit"), 7 - (id - 1) % 8) << id;
        }
    }
}

// Descriptions with unusual white space must come back unchanged after being written as XML
// attributes and read again.
TEST_F(LookupTables, SystemStatusKeepsItsTabAndBlanks)
{
    const auto data = Load("SystemStatus_Lookup");
    // Locate searches by a named field, which works here although the table has no index.
    ASSERT_TRUE(data->Locate("ID", qint32(3)));
    // A real tab is expected. An XML reader turns a literal tab in an attribute into a blank, so
    // this depends on how the file spells it.
    EXPECT_EQ(data->AsString("Description"), "charger trouble 'charger\ttroub'");
    ASSERT_TRUE(data->Locate("ID", qint32(7)));
    // The three blanks after AUX must not be collapsed to one.
    EXPECT_EQ(data->AsString("Description"), "aux power overcurrent 'AUX   Power troub'");
    // ID 7 is the seventh bit from the top of the first byte, hence byte 0, bit 1. The last row,
    // 24, is byte 2, bit 0.
    EXPECT_EQ(data->AsInteger("Byte"), 0);
    EXPECT_EQ(data->AsInteger("Bit"), 1);
    ASSERT_TRUE(data->Locate("ID", qint32(24)));
    EXPECT_EQ(data->AsString("Description"), "Not Used");
    EXPECT_EQ(data->AsInteger("Byte"), 2);
    EXPECT_EQ(data->AsInteger("Bit"), 0);
    // The tab is written as a character reference, so that a reader keeps it.
    EXPECT_TRUE(qelttest::ReadWholeFile(fDir.filePath("SystemStatus_Lookup.XML")).contains("'charger&#9;troub'"));
}

// Checks the keys, which are text but can be sought by number, and the difference between an
// attribute that is absent and one that is empty.
TEST_F(LookupTables, MappingErrorRows)
{
    const auto data = Load("MappingErrors_Lookup", "Value");
    ASSERT_TRUE(data->FindKey(qint32(18))); // a number finds the text key of the same digits
    EXPECT_EQ(data->AsString("Description"), "Greater than 125 End of Lines on the Loop.");
    ASSERT_TRUE(data->FindKey(QStringLiteral("22")));
    // The declared width does not cut the text when the row is loaded.
    EXPECT_EQ(data->AsString("MapError"), "MAP CUR CHAIN TBL ERROR"); // 23 characters in a 21-wide field
    ASSERT_TRUE(data->FindKey(qint32(19)));
    // Row 19 has no Data1 attribute at all and reads as null. Row 0 has one with empty text, which
    // is not null. Code that shows these fields can tell the two apart.
    EXPECT_TRUE(data->IsNull("Data1"));
    EXPECT_EQ(data->AsString("Data2"), "Offset into the chain that we are adding the device");
    ASSERT_TRUE(data->FindKey(qint32(0)));
    EXPECT_FALSE(data->IsNull("Data1"));
    EXPECT_EQ(data->AsString("Data1"), "");
    // The 24 keys run from 0 to 23, so 24 is the first one past the end.
    EXPECT_FALSE(data->FindKey(qint32(24)));
    // First puts the cursor back at the start; the searches above have moved it, and the walk
    // would otherwise skip rows.
    for (data->First(); !data->Eof(); data->Next())
        EXPECT_EQ(data->AsString("Sol"), "TODO");
}

TEST_F(LookupTables, MessageCountersAndBitTables)
{
    const auto counters = Load("MessageCounters_Lookup", "Value");
    ASSERT_TRUE(counters->FindKey(qint32(69)));
    EXPECT_EQ(counters->AsString("Msg"), "LIM Line Intialization Complete");
    EXPECT_EQ(counters->AsString("DisplayMsg"), "");

    // Both tables load through transforms of identical text, yet position 9 means something
    // different in each. Mixing them up would give a wrong description without any error.
    const auto old = Load("DeviceStateBits_Lookup", "BitPosition");
    const auto four = Load("DeviceStateBits_4Loop_Lookup", "BitPosition");
    ASSERT_TRUE(old->FindKey(qint32(9)));
    ASSERT_TRUE(four->FindKey(qint32(9)));
    EXPECT_EQ(old->AsString("Description"), "Open Fault");
    EXPECT_EQ(four->AsString("Description"), "End of Life");
    EXPECT_EQ(four->AsString("Type"), "Trouble");

    // The trouble-bit tables list each byte from its highest bit down.
    for (const char *name : {"InternalSensorTroubleBits_Lookup", "InternalModuleTroubleBits_Lookup"}) {
        // Loaded without an index on purpose, so that the order seen is that of the file and not
        // one sorted by key.
        const auto bits = Load(name);
        QStringList order;
        for (bits->First(); !bits->Eof(); bits->Next())
            order << bits->AsString("BitPosition");
        // The first byte runs from 7 to 0 and the next begins at 15. With the last of the 32 rows
        // at 24, the final byte likewise ends on its lowest bit.
        EXPECT_EQ(order.mid(0, 9).join(','), "7,6,5,4,3,2,1,0,15") << name;
        EXPECT_EQ(order.last(), "24") << name;
    }
    // Loaded again with an index, since FindKey needs one.
    const auto module = Load("InternalModuleTroubleBits_Lookup", "BitPosition");
    ASSERT_TRUE(module->FindKey(qint32(31)));
    EXPECT_EQ(module->AsString("Name"), "Fatal Fault");
}

// Pins the files byte for byte where other programs may read them: declaration, CRLF line ends,
// two-blank indents, attribute order and the wording of the transform.
TEST_F(LookupTables, TheFilesAsWritten)
{
    const QByteArray lookup = qelttest::ReadWholeFile(fDir.filePath("LoopStatus_Lookup.XML"));
    EXPECT_TRUE(lookup.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<LoopStatus_Lookup>\r\n"
                                  "  <LoopStatus_LookupItem ID=\"1\" StatusType=\"undef\" Byte=\"0\" Bit=\"7\" "
                                  "Loop=\"0\" Description=\"Undefined\" />\r\n"));
    // The closing tag ends the file; there is no line break after it.
    EXPECT_TRUE(lookup.endsWith("Description=\"Undefined\" />\r\n</LoopStatus_Lookup>"));
    const QByteArray errors = qelttest::ReadWholeFile(fDir.filePath("MappingErrors_Lookup.XML"));
    EXPECT_TRUE(errors.contains("<MappingError_LookupItem Value=\"19\" MapError=\"PROCESS CHAIN ERROR 2\" "
                                "Description=\"Unable to properly build"));
    // Data2 follows directly on the description, with no Data1 between them. That absence is what
    // makes the field null when row 19 is loaded.
    EXPECT_TRUE(
        errors.contains("line.\" Data2=\"Offset into the chain that we are adding the device\" Sol=\"TODO\" />"));

    // The transform of the loop-status tables, whole.
    const QByteArray transform = qelttest::ReadWholeFile(fDir.filePath("LoopStatus_Lookup_FromXML.XTR"));
    // Only the string fields carry a WIDTH, and Bit is the one two-byte integer. The piece is kept
    // apart because the skeleton contains it twice.
    const QByteArray fields =
        "<FIELDS><FIELD attrname=\"ID\" fieldtype=\"i4\" /><FIELD attrname=\"StatusType\" "
        "fieldtype=\"string\" WIDTH=\"7\" /><FIELD attrname=\"Byte\" fieldtype=\"i4\" />"
        "<FIELD attrname=\"Bit\" fieldtype=\"i2\" /><FIELD attrname=\"Loop\" fieldtype=\"i4\" />"
        "<FIELD attrname=\"Description\" fieldtype=\"string\" WIDTH=\"255\" /></FIELDS>";
    // One metadata block with its empty row data. The skeleton holds two identical copies one
    // after the other.
    const QByteArray pair = "<METADATA>" + fields + "<PARAMS /></METADATA><ROWDATA />";
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
        "<XmlTransformation Version=\"1.0\">\r\n"
        "  <Transform Direction=\"ToCds\">\r\n"
        "    <SelectEach dest=\"DATAPACKET\\ROWDATA\\ROW\" from=\"\\LoopStatus_Lookup\\LoopStatus_LookupItem\">\r\n"
        "      <Select dest=\"@ID\" from=\"@ID\" />\r\n"
        "      <Select dest=\"@StatusType\" from=\"@StatusType\" />\r\n"
        "      <Select dest=\"@Byte\" from=\"@Byte\" />\r\n"
        "      <Select dest=\"@Bit\" from=\"@Bit\" />\r\n"
        "      <Select dest=\"@Loop\" from=\"@Loop\" />\r\n"
        "      <Select dest=\"@Description\" from=\"@Description\" />\r\n"
        "    </SelectEach>\r\n"
        "  </Transform>\r\n"
        "  <XmlSchema RootName=\"LoopStatus_Lookup\"><![CDATA[<xs:schema "
        "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"LoopStatus_Lookup\"><xs:complexType>"
        "<xs:sequence><xs:element name=\"LoopStatus_LookupItem\" minOccurs=\"0\" maxOccurs=\"unbounded\">"
        "<xs:complexType><xs:attribute name=\"ID\" type=\"xs:string\"/><xs:attribute name=\"StatusType\" "
        "type=\"xs:string\"/><xs:attribute name=\"Byte\" type=\"xs:string\"/><xs:attribute name=\"Bit\" "
        "type=\"xs:string\"/><xs:attribute name=\"Loop\" type=\"xs:string\"/><xs:attribute name=\"Description\" "
        "type=\"xs:string\"/></xs:complexType></xs:element></xs:sequence></xs:complexType></xs:element>"
        "</xs:schema>]]></XmlSchema>\r\n"
        "  <CdsSkeleton />\r\n"
        "  <XslTransform />\r\n"
        "  <Skeleton><![CDATA[<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\">"
        + pair + pair + "</DATAPACKET>]]></Skeleton>\r\n</XmlTransformation>";
    // Compares the complete text, so any change to a blank, a line end or the order of the
    // elements shows up.
    EXPECT_EQ(transform, expected);

    // The history transforms mark their data set as a delta, both METADATA blocks.
    const QByteArray history = qelttest::ReadWholeFile(fDir.filePath("LoopStatus_History_ToXML.XTR"));
    // Two marks are expected because the skeleton repeats its metadata block; a mark in just one
    // of them would be incomplete.
    EXPECT_EQ(history.count("<PARAMS DATASET_DELTA=\"TRUE\" />"), 2);
    EXPECT_TRUE(history.contains("<Transform Direction=\"ToXml\">"));
    // In the direction to XML the two paths change places: rows of the data packet are the source
    // and the history items the destination.
    EXPECT_TRUE(history.contains("<SelectEach dest=\"\\LoopStatus_History\\LoopStatus_HistoryItem\" "
                                 "from=\"DATAPACKET\\ROWDATA\\ROW\">"));
    // The skeleton for this direction is a sample document with one item whose attributes are all
    // empty.
    EXPECT_TRUE(history.contains("<LoopStatus_History><LoopStatus_HistoryItem ID=\"\" DateTime=\"\" Active=\"\" "
                                 "Device=\"\" /></LoopStatus_History>"));
}

// Both directions must describe the same nine fields in the same order, so one loop checks them
// both.
TEST_F(LookupTables, UnusedTransformsReadWithTheirFields)
{
    const TXmlTransformation from = TXmlTransformation::LoadFromFile(fDir.filePath("DeviceStatus_FromXML.XTR"));
    const TXmlTransformation to = TXmlTransformation::LoadFromFile(fDir.filePath("DeviceStatus_ToXML.XTR"));
    EXPECT_EQ(from.Direction(), "ToCds");
    EXPECT_EQ(to.Direction(), "ToXml");
    for (const TXmlTransformation *t : {&from, &to}) {
        // Stops on a wrong count, because the checks below index fields 0 and 8 directly.
        ASSERT_EQ(t->Fields().size(), 9u);
        EXPECT_EQ(t->Fields()[0].Name, "Serial");
        EXPECT_EQ(t->Fields()[0].Size, 10);
        EXPECT_EQ(t->Fields()[8].Name, "StateBits");
        EXPECT_EQ(t->RootName(), "DeviceStatus");
    }
}

// A file newer than the program is left alone; an older one is written again and takes the
// program's date.
TEST_F(LookupTables, RefreshRewritesOnlyOlderFiles)
{
    const QString newer = fDir.filePath("LoopStatus_Lookup.XML");
    const QString older = fDir.filePath("MappingErrors_Lookup.XML");
    // Both files get contents the program would never write, so what they hold afterwards shows
    // which of them was rewritten.
    qelttest::WriteWholeFile(newer, "kept");
    qelttest::WriteWholeFile(older, "stale");
    const QDateTime program = DosDateTimeToDateTime(qelttest::TestProgramDate());
    // One file is dated a day after the program and one a day before. The dates are set after the
    // contents, since writing a file renews its modification time.
    for (const auto &[path, time] :
         {std::pair{newer, program.addDays(1)}, std::pair{older, program.addDays(-1)}}) {
        QFile f(path);
        // Qt sets a file time only through an open file, so this must come before setFileTime.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }
    QString error;
    ASSERT_TRUE(RefreshBuiltInFiles(fFiles, qelttest::LookupFileSteps(), qelttest::TestProgramDate(), error));
    EXPECT_EQ(qelttest::ReadWholeFile(newer), "kept");
    // The table declares ISO-8859-1, so the expected text is converted to Latin-1 before the bytes
    // are compared.
    EXPECT_EQ(qelttest::ReadWholeFile(older), GetMappingErrorsLookupXML().toLatin1());
    // Taking the program's date means the file no longer counts as older at the next start. The
    // times can be compared exactly because a DOS date holds no fraction of a second.
    EXPECT_EQ(QFileInfo(older).lastModified(), program);
}

// Covers two failures: a transform that is gone while its table is still there, and a table that
// is well-formed XML but holds a value its field cannot take.
TEST_F(LookupTables, MissingOrBrokenTableFailsNamingTheFile)
{
    ASSERT_TRUE(QFile::remove(fDir.filePath("MessageCounters_Lookup_FromXML.XTR")));
    try {
        Load("MessageCounters_Lookup", "Value");
        // Reached only when Load returns normally; without it a load that wrongly succeeds would
        // pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_TRUE(e.Message().contains("MessageCounters_Lookup_FromXML.XTR")) << e.Message().toStdString();
    }
    // ID is declared as an integer, so "x1" cannot be converted. The file parses, and the error
    // has to come from reading the row.
    qelttest::WriteWholeFile(fDir.filePath("LoopStatus_Lookup.XML"),
                             "<LoopStatus_Lookup><LoopStatus_LookupItem ID=\"x1\"/></LoopStatus_Lookup>");
    try {
        Load("LoopStatus_Lookup", "ID");
        ADD_FAILURE() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_TRUE(e.Message().contains("LoopStatus_Lookup.XML")) << e.Message().toStdString();
        // The message must also lead to the exact place, with rows counted from 1.
        EXPECT_TRUE(e.Message().contains("field ID of row 1")) << e.Message().toStdString();
    }
}

// What the loop-status history shows is translated: every kind and description of both loop-status
// tables is an entry of the display-text table.
TEST_F(LookupTables, LoopStatusTextsAreInTheDisplayTable)
{
    const QStringList &table = DisplayTextTable();
    // Entries go in as lower case and are looked up the same way, so a difference in case alone
    // does not count as missing.
    QSet<QString> entries;
    for (const QString &t : table)
        entries.insert(t.toLower());
    // Gathers every missing text once instead of stopping at the first, so a single failure lists
    // all that must be added to the display table.
    QStringList missing;
    for (const char *name : {"LoopStatus_Lookup", "LoopStatus_4Loop_Lookup"}) {
        // No index is needed as the rows are only walked. Kinds such as "undef" are checked along
        // with the descriptions.
        const auto data = Load(name);
        for (data->First(); !data->Eof(); data->Next())
            for (const char *field : {"StatusType", "Description"})
                if (const QString text = data->AsString(field);
                    !entries.contains(text.toLower()) && !missing.contains(text))
                    missing << text;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(" | ").toStdString();
}

} // namespace
