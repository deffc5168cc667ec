// The event-history object on real files: creating the ".HST" file, storing reads in order, the
// trim past 2000 records, the fields by name, and failures that leave the file as it was.
#include "file_formats/HistoryRecord.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/XMLTemplates.h"
#include "property_model/PropertyHistory.h"
#include "support/TestFiles.h"
#include "support/TestProjectFolder.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using qelttest::ReadWholeFile;
using qelttest::WriteWholeFile;

class HistoryFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fProject.IsValid());
        fFolder = fProject.Folder();
        fFile = fFolder + "P1.HST";
    }

    // A history of n records whose "ID" is their position; the record at aMark (if any) carries the
    // code "Downloaded", no other record has a "Code".
    void WriteRecords(int n, int aMark = -1)
    {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<EventHistories>";
        for (int i = 0; i < n; ++i)
            xml += "<EventHistory ID=\"" + QByteArray::number(i) + "\""
                   + (i == aMark ? QByteArray(" Code=\"Downloaded\"") : QByteArray()) + "/>";
        xml += "</EventHistories>";
        WriteWholeFile(fFile, xml);
    }
    // Every record's "ID" as stored, in document order ("" for a record without one).
    QStringList IDsOnDisk() const
    {
        QStringList ids;
        IXMLEventHistories doc = LoadEventHistories(fFile);
        for (int i = 0; i < doc->Count(); ++i)
            ids << (doc->EventHistory(i)->HasAttribute("ID") ? doc->EventHistory(i)->GetByName("ID") : QString());
        return ids;
    }

    TTestProjectFolder fProject;
    TKAVFiles &fFiles = fProject.Files();
    QString fFolder;
    QString fFile;
};

THistoryRecord Record(int aID, int aEvent = 12)
{
    const unsigned char bytes[kHistoryRecordSize] = {
        12, 31, 23, 7, 5, static_cast<unsigned char>(0x80 | aEvent), static_cast<unsigned char>(aID), 0x31};
    return DecodeHistoryRecord(QByteArrayView(bytes, kHistoryRecordSize), THistoryCodeColumn::KRO);
}

TEST_F(HistoryFixture, MissingFileIsCreatedFromTheBuiltInDocument)
{
    TPropHistory history(fFiles);
    history.SetPanelName("P1");
    EXPECT_EQ(history.GetPanelName(), "P1");
    EXPECT_EQ(ReadWholeFile(fFile), GetEmptyEventHistoriesXML().toLatin1());
    EXPECT_EQ(history.NumHistory(), 0);
}

TEST_F(HistoryFixture, EachReadStandsAboveTheEarlierOnesInTheOrderReceived)
{
    auto read = [this](std::initializer_list<int> ids) {
        TPropHistory history(fFiles);
        history.SetPanelName("P1");
        int k = 0;
        for (int id : ids)
            history.StoreHistoryRecord(++k, Record(id));
        ASSERT_TRUE(history.SaveHistory()) << history.LastError().toStdString();
    };
    read({10, 11, 12});
    read({20, 21});
    EXPECT_EQ(IDsOnDisk(), QStringList({"20", "21", "10", "11", "12"}));

    // The file loads back equal to what was stored, attributes in member order.
    const QByteArray onDisk = ReadWholeFile(fFile);
    EXPECT_TRUE(onDisk.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"))
        << onDisk.left(60).constData();
    EXPECT_TRUE(
        onDisk.contains("<EventHistory Date=\"12/31/2024\" Time=\"07:05\" State=\"Activation\" Code=\"Drill\" "
                        "ID=\"21\" Success=\"Both\" Delivery=\"Account 1\"/>"))
        << onDisk.constData();
    TPropHistory reread(fFiles);
    reread.SetPanelName("P1");
    const THistoryRecord e = Record(11);
    const std::pair<const char *, QString> fields[] = {
        {"Date", e.Date}, {"Time", e.Time},       {"State", e.State},      {"Code", e.Code},
        {"ID", "11"},     {"Success", e.Success}, {"Delivery", e.Delivery}};
    reread.HistoryID = 4;
    for (const auto &[name, value] : fields) {
        EXPECT_EQ(reread.GetHistoryInfo(4, name), value) << name;
        EXPECT_EQ(reread.GetPropValue(QString::fromLatin1(name)), value) << name;
    }
}

TEST_F(HistoryFixture, AnUnnamedEventGetsNoCode)
{
    TPropHistory history(fFiles);
    history.SetPanelName("P1");
    history.StoreHistoryRecord(1, Record(7, 31));
    ASSERT_TRUE(history.SaveHistory());
    EXPECT_FALSE(ReadWholeFile(fFile).contains("Code")) << ReadWholeFile(fFile).constData();
}

// A history that grows past 2000 records loses its oldest ones; a download mark bounds the loss.
TEST_F(HistoryFixture, TrimPastTwoThousandRecords)
{
    const struct
    {
        const char *what;
        int records, mark, add;
        int count;           // records after AddHistory
        QString last, first; // "ID" of the last and first records after it
    } cases[] = {
        {"2000: nothing goes", 2000, -1, 1, 2001, "1999", ""},
        {"2001, third from the end marked: the last three go", 2001, 1998, 1, 1999, "1997", ""},
        {"2001 without a mark: only the oldest goes", 2001, -1, 1, 2001, "1999", ""},
        {"2001 marked at the top: all go", 2001, 0, 1, 1, "", ""},
        {"AddHistory(0) appends", 3, -1, 0, 4, "", "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WriteRecords(c.records, c.mark);
        TPropHistory history(fFiles);
        history.SetPanelName("P1");
        ASSERT_TRUE(history.AddHistory(c.add));
        EXPECT_EQ(history.NumHistory(), c.count);
        ASSERT_TRUE(history.SaveHistory());
        const QStringList ids = IDsOnDisk();
        ASSERT_EQ(ids.size(), c.count);
        EXPECT_EQ(ids.last(), c.last);
        EXPECT_EQ(ids.first(), c.first);
        // Looking for the mark leaves the records that stay as they were.
        EXPECT_FALSE(ReadWholeFile(fFile).contains("Code=\"\"")) << "a Code was created";
    }
}

TEST_F(HistoryFixture, FieldsByNameAndTheirFailures)
{
    WriteRecords(2);
    TPropHistory history(fFiles);
    history.SetPanelName("P1");
    history.HistoryID = 2;
    EXPECT_EQ(history.GetID(), "1");
    history.SetID("abc"); // no number: the record keeps its ID
    EXPECT_EQ(history.GetHistoryInfo(2, "ID"), "1");
    EXPECT_THROW(history.SetHistoryInfo(2, "ID", "abc"), EQeltError);
    history.SetDate("01/02/2030");
    EXPECT_EQ(history.GetHistoryInfo(2, "Date"), "01/02/2030");

    // Names compare exactly: another spelling reads "" and writes nothing.
    EXPECT_EQ(history.GetHistoryInfo(2, "date"), "");
    EXPECT_TRUE(history.SetHistoryInfo(2, "date", "x"));
    EXPECT_TRUE(history.SetHistoryInfo(2, "PanelName", "x"));
    EXPECT_EQ(history.GetHistoryInfo(2, "Date"), "01/02/2030");

    // HistoryID 0 names no record: the write is not stored anywhere.
    history.HistoryID = 0;
    history.SetTime("09:09");
    EXPECT_EQ(history.GetTime(), "09:09"); // the object keeps its own value
    ASSERT_TRUE(history.SaveHistory());
    EXPECT_FALSE(ReadWholeFile(fFile).contains("09:09"));
    EXPECT_THROW(history.GetHistoryInfo(0, "Time"), EQeltError);
    EXPECT_THROW(history.GetHistoryInfo(3, "Time"), EQeltError);
}

TEST_F(HistoryFixture, BadFilesAndNamesChangeNothing)
{
    // Unbound: no records, no save.
    TPropHistory history(fFiles);
    EXPECT_THROW(history.NumHistory(), EQeltError);
    EXPECT_THROW(history.AddHistory(1), EQeltError);
    EXPECT_FALSE(history.SaveHistory());
    EXPECT_FALSE(history.LastError().isEmpty());

    const QByteArray broken = "<EventHistories><EventHistory ID=\"1\"></EventHistories>";
    const QByteArray otherRoot = "<Activities/>";
    for (const QByteArray &bytes : {broken, otherRoot}) {
        WriteWholeFile(fFile, bytes);
        EXPECT_THROW(history.SetPanelName("P1"), EQeltError);
        EXPECT_EQ(ReadWholeFile(fFile), bytes);
        EXPECT_FALSE(history.IsBound());
    }
    // A name that would leave the project folder is refused before any file is touched.
    EXPECT_THROW(history.SetPanelName("../P2"), EQeltError);
    EXPECT_FALSE(QFile::exists(fProject.DataPath() + "/Projects/Alpha/P2.HST"));

    // A good binding stays when a later one fails.
    WriteRecords(1);
    history.SetPanelName("P1");
    WriteWholeFile(fFolder + "P3.HST", broken);
    EXPECT_THROW(history.SetPanelName("P3"), EQeltError);
    EXPECT_EQ(history.NumHistory(), 1);
}

// A disk that fills up during the save: False, and the old file stays whole.
TEST_F(HistoryFixture, FailedSaveKeepsTheOldFile)
{
    WriteRecords(10);
    const QByteArray before = ReadWholeFile(fFile);
    TPropHistory history(fFiles);
    history.SetPanelName("P1");
    for (int k = 1; k <= 200; ++k)
        history.StoreHistoryRecord(k, Record(k));

    bool ok = true;
    {
        qelttest::TScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        ok = history.SaveHistory();
    }
    EXPECT_FALSE(ok);
    EXPECT_FALSE(history.LastError().isEmpty());
    EXPECT_EQ(ReadWholeFile(fFile), before);
}

} // namespace
