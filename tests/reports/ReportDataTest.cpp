// The report data objects over real files: what each reply record becomes (texts, attributes and
// their order), hostile field values, messages with characters XML cannot carry, and the life of
// the bound document (named once, saved then emptied, a failed write losing nothing).
#include "ReportRecords.h"

#include "devices/PropDetector.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/XMLTemplates.h"
#include "reports/uReports_Globals.h"
#include "reports/uReports_History.h"
#include "reports/uReports_Sensitivity.h"
#include "reports/uReports_Status.h"
#include "support/LoopDevicePanel.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace qelttest;

// The Records a saved report file holds.
int Records(const QString &aFile)
{
    // The trailing blank in the searched text limits the count to record elements that carry
    // attributes; the root element and closing tags are not counted.
    return int(qelttest::ReadWholeFile(aFile).count("<Record "));
}

// Every test gets a temporary folder of its own, so the fixed names such as P1.HST never meet a
// file left by another test. The history object is a member so that a test can still call Save on
// it after History has returned.
class ReportData : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fDir.isValid()); }
    QString File(const char *aName) const { return fDir.filePath(QString::fromLatin1(aName)); }

    // The records of one history reply, decoded into a fresh object.
    IXMLHistoryType History(const QByteArray &aReply, TKAVPanelDevices *aPanel = nullptr)
    {
        // Each call decodes into a new object. History itself does not save, so P1.HST still holds
        // the empty document when the next call names it again, and the record counts start from
        // zero.
        fHistory = std::make_unique<TReports_History>();
        // The panel has to be in place before the reply is decoded, because the status text of
        // trouble bit 16 is looked up in it during FromStream. Null is allowed and gives the
        // general text.
        fHistory->FKAVPanel = aPanel;
        // A name must be bound before decoding: FromStream throws EQeltError on an object whose
        // SetFilename failed.
        fHistory->SetFilename(File("P1.HST"));
        fHistory->FromStream(aReply);
        return fHistory->Document();
    }

    QTemporaryDir fDir;
    std::unique_ptr<TReports_History> fHistory;
};

// ---- Event history and walk test ----

TEST_F(ReportData, HistoryEventsBecomeRecordsInAttributeOrder)
{
    TEvent restore;
    restore.Active = false;
    TEvent onLoop;
    onLoop.Loop = 2;
    onLoop.Address = 5;
    // Bits 14 and 11 together still give one State text, "Trouble", and one record; only trouble
    // bits multiply the records. On loop 2 the address counts from zero in the reply, so 5 is
    // reported as 6.
    onLoop.State = 1 << 14 | 1 << 11;
    const IXMLHistoryType doc = History(EventRecord(onLoop) + EventRecord(restore) + EventRecord(TEvent{}));
    ASSERT_EQ(doc->Count(), 3);
    const QString date = LocalShortDateText(QDate(2024, 5, 6));
    const QString time = LocalLongTimeText(QTime(7, 8, 9));
    const QByteArray xml = doc->OwnerDocument().SaveToXML();
    // The whole element is compared as text because the order of attributes is part of what is
    // checked, which the getters could not show.
    const QString first =
        QStringLiteral("<Record Status=\"Active\" State=\"Trouble\" Address=\"6\" Message=\"%1\" "
                       "Loop=\"2\" Date=\"%2\" Time=\"%3\"/>")
            .arg(QString::fromLatin1(MessageField("Smoke Lobby")), date, time);
    EXPECT_TRUE(xml.contains(first.toLatin1())) << xml.constData();
    EXPECT_EQ(doc->Record(1)->Get_Status(), "Restore");
    EXPECT_FALSE(doc->Record(1)->HasAttribute("State"));
    // With loop 0 the address is taken as it is, so 0 stays 0 and is not raised to 1.
    EXPECT_EQ(doc->Record(2)->Get_Address(), 0);
    // Bytes past the last whole record are ignored.
    EXPECT_EQ(History(EventRecord(TEvent{}) + QByteArray(78, 'x'))->Count(), 1);
}

// Each row changes only the named fields of a default event, so a difference from the plain result
// ("Active", no State, address 0, dated) comes from that change alone. An event without trouble
// bits gives one record, and one with several gives a record for each bit, as the first row shows
// with bits 24 and 27.
TEST_F(ReportData, HistoryFieldsTable)
{
    const auto event = [](auto &&aChange) {
        TEvent e;
        aChange(e);
        return e;
    };
    const struct
    {
        const char *Name;
        TEvent Event;
        // One expected status for each record the event becomes, in record order, since they are
        // compared by index.
        QStringList Statuses;
        // An absent attribute and the text "N/A" are different results: bit 15 alone leaves State
        // out, while bit 2 writes "N/A".
        const char *State; // nullptr: no State
        int Address;
        // False where the date or the time is impossible. Both attributes are then left out
        // together, so hour 24 also loses its valid date, and the message is replaced by the error
        // text.
        bool Dated;
    } cases[] = {
        {"troubles 24 and 27",
         event([](TEvent &e) { e.Troubles = 1u << 24 | 1u << 27; }),
         {"Active Ground Fault", "Active Open"},
         nullptr,
         0,
         true},
        {"state bits 14 and 11",
         event([](TEvent &e) { e.State = 1 << 14 | 1 << 11; }),
         {"Active"},
         "Trouble",
         0,
         true},
        {"state bit 15 alone", event([](TEvent &e) { e.State = 1 << 15; }), {"Active"}, nullptr, 0, true},
        {"state bit 2", event([](TEvent &e) { e.State = 1 << 2; }), {"Active"}, "N/A", 0, true},
        {"loop 0 address 5", event([](TEvent &e) { e.Address = 5; }), {"Active"}, nullptr, 5, true},
        {"loop 2 address 5", event([](TEvent &e) { e.Loop = 2, e.Address = 5; }), {"Active"}, nullptr, 6, true},
        {"month 13", event([](TEvent &e) { e.Month = 13; }), {"Active"}, nullptr, 0, false},
        {"hour 24", event([](TEvent &e) { e.Hour = 24; }), {"Active"}, nullptr, 0, false},
        {"year 0", event([](TEvent &e) { e.Year = 0; }), {"Active"}, nullptr, 0, false},
        {"bit 16 without a panel",
         event([](TEvent &e) { e.Troubles = 1u << 16, e.Loop = 1; }),
         {"Active General Fault"},
         nullptr,
         1,
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const IXMLHistoryType doc = History(EventRecord(c.Event));
        // This must stop the test on a mismatch, because the loop below indexes Statuses by record
        // number and would run past its end if there were more records than expected.
        ASSERT_EQ(doc->Count(), c.Statuses.size());
        for (int i = 0; i < doc->Count(); ++i) {
            const auto record = doc->Record(i);
            EXPECT_EQ(record->Get_Status(), c.Statuses[i]);
            EXPECT_EQ(record->HasAttribute("State"), c.State != nullptr);
            // The value is read only where the attribute is expected; its absence was already
            // checked through HasAttribute.
            if (c.State) {
                EXPECT_EQ(record->Get_State(), c.State);
            }
            EXPECT_EQ(record->Get_Address(), c.Address);
            EXPECT_EQ(record->HasAttribute("Date"), c.Dated);
            EXPECT_EQ(record->HasAttribute("Time"), c.Dated);
            EXPECT_EQ(record->Get_Message(), c.Dated ? QString::fromLatin1(MessageField("Smoke Lobby"))
                                                     : QStringLiteral("Error Retrieving Record"));
        }
    }
}

// Every field is at an extreme at once. The decoder has to turn it into fixed texts and still find
// the start of the following event, whose valid date in record 32 shows that nothing carried over.
TEST_F(ReportData, HostileEventGivesDefinedTextAndTheNextOneIsDecoded)
{
    TEvent hostile;
    hostile.Loop = 255;
    hostile.Address = 65535;
    hostile.State = 0xFFFF;
    hostile.Troubles = 0xFFFFFFFF;
    hostile.Year = 0;
    hostile.Hour = 255;
    const IXMLHistoryType doc = History(EventRecord(hostile) + EventRecord(TEvent{}));
    // All 32 trouble bits are set, which gives 32 records, and the ordinary event after them adds
    // one: 32 + 1 = 33.
    ASSERT_EQ(doc->Count(), 33);
    EXPECT_EQ(doc->Record(0)->Get_Status(), "Active Internal Software Fault");
    EXPECT_EQ(doc->Record(31)->Get_Status(), "Active Duplicate Address");
    EXPECT_EQ(doc->Record(31)->Get_State(), "Trouble");
    // 65535 + 1 must come out as 65536. Held in 16 bits the sum would wrap to 0.
    EXPECT_EQ(doc->Record(31)->Get_Address(), 65536);
    EXPECT_EQ(doc->Record(31)->Get_Message(), "Error Retrieving Record");
    EXPECT_TRUE(doc->Record(32)->HasAttribute("Date"));
}

TEST_F(ReportData, TroubleBit16NamesTheDeviceAtTheEventsPlace)
{
    TLoopDevicePanel panel;
    // The panel counts places from one and the event from zero, so the detector added at 6 is the
    // one an event with address 5 refers to; likewise 8 goes with 7 and 10 with 9.
    panel.AddDetector(1, 6).SetModel(KOVB_VQ32);
    panel.AddDetector(1, 8).SetModel(QYX_VQ23);
    panel.AddDetector(1, 10).SetModel(KOVA_VQ11);
    // Only one trouble bit is set, so record 0 is the only record and carries the text under test.
    // Each call decodes into a fresh history object with the panel it is given.
    const auto status = [&](quint8 aLoop, quint16 aAddress, TKAVPanelDevices *aPanel) {
        TEvent e;
        e.Troubles = 1u << 16;
        e.Loop = aLoop;
        e.Address = aAddress;
        return History(EventRecord(e), aPanel)->Record(0)->Get_Status();
    };
    EXPECT_EQ(status(1, 5, &panel), "Active CO EOL");
    EXPECT_EQ(status(1, 7, &panel), "Active Sensor Bypass");
    // A device does stand at this place, but its model has no text of its own for bit 16, so the
    // general one is used just as for an empty place.
    EXPECT_EQ(status(1, 9, &panel), "Active General Fault");
    EXPECT_EQ(status(1, 3, &panel), "Active General Fault"); // no device there
    EXPECT_EQ(status(0, 5, &panel), "Active General Fault"); // not on a loop
    EXPECT_EQ(status(1, 5, nullptr), "Active General Fault");
}

// A message field keeps its 41 characters; those XML cannot carry are stored as blanks, so the
// saved file loads again.
TEST_F(ReportData, MessageWithControlCharactersRoundTrips)
{
    // The NUL is appended as a character of its own, which makes 41 bytes. A NUL inside a plain C
    // string would have ended it early.
    QByteArray field = QByteArray(40, 'A') + '\0';
    field[3] = '\x01';
    field[4] = '\x1F';
    const QString text = FixedTextToString(field);
    // The NUL counts as an ordinary character and does not end the text. Control characters also
    // pass through FixedTextToString unchanged, so the blanks seen later are put in after this
    // step.
    ASSERT_EQ(text.size(), 41);
    EXPECT_EQ(text.at(40).unicode(), 0);
    EXPECT_EQ(text.at(3).unicode(), 1);
    // Bytes above 0x7F are read as Latin-1, where each byte is the code point itself: 0xE9 becomes
    // U+00E9.
    EXPECT_EQ(FixedTextToString("\xE9\xFF"), QString::fromUtf8("\u00E9\u00FF"));

    TEvent e;
    e.Message = field;
    History(EventRecord(e));
    QString error;
    ASSERT_TRUE(fHistory->Save(error)) << error.toStdString();
    // Reading the file back through the loader shows that it is well-formed XML. The length is
    // kept: 3 letters, 2 blanks for the control characters, 35 letters and 1 blank for the NUL
    // make 41.
    const QString saved = LoadReportHistory(File("P1.HST"))->Record(0)->Get_Message();
    EXPECT_EQ(saved, QStringLiteral("AAA  ") + QString(35, 'A') + QLatin1Char(' '));
}

// ---- Device status ----

TEST_F(ReportData, DeviceStatusRecordPerStateBit)
{
    TReports_DeviceStatus status;
    status.SetFilename(File("P1.ADS"));
    // Each set bit that has a text gives a record of its own. Bits 30 and 27 give two, bit 31
    // alone gives none, the loop 5 record gives none although all its bits are set, and bits 10
    // and 3 give two. The 59 bytes at the end add nothing.
    status.FromStream(DeviceReplyHeader() + DeviceStatusRecord(1, 5, 1u << 30 | 1u << 27)
                      + DeviceStatusRecord(2, 0, 1u << 31) + DeviceStatusRecord(5, 1, 0xFFFFFFFF)
                      + DeviceStatusRecord(0, 65535, 1u << 10 | 1u << 3) + QByteArray(59, '\0'));
    const IXMLStatusType doc = status.Document();
    ASSERT_EQ(doc->Count(), 4);
    const QByteArray xml = doc->OwnerDocument().SaveToXML();
    EXPECT_TRUE(xml.contains("<Record Loop=\"1\" Address=\"6\" Message=\"" + MessageField("Hall")
                             + "\" State=\"Alarm\"/><Record Loop=\"1\" Address=\"6\" Message=\""
                             + MessageField("Hall") + "\" State=\"Trouble\"/>"))
        << xml.constData();
    // Bits are taken from the lowest up, so bit 3 comes before bit 10.
    EXPECT_EQ(doc->Record(2)->Get_State(), "N/A"); // bit 3
    // The blank at the end belongs to the text.
    EXPECT_EQ(doc->Record(3)->Get_State(), "Is Active3 ");
    // Here the address is raised by one on loop 0 as well, unlike in the event history, and again
    // without wrapping at 16 bits.
    EXPECT_EQ(doc->Record(3)->Get_Address(), 65536);
    EXPECT_EQ(doc->Record(3)->Get_Loop(), 0);
}

// ---- Sensitivity ----

TEST_F(ReportData, SensitivityRecordsAndCOLife)
{
    // The third argument selects the sensitivity text: 0 gives "N/A", 1 to 5 run from "Most" to
    // "Least", and other values are shown as "Invalid" with their number. The last two arguments
    // decide the CO life text. 65535 gives "N/A" even with 200 as the last argument, while 0 with
    // 4 leaves the attribute out.
    const struct
    {
        QByteArray Record;
        const char *Sensitivity;
        const char *COLife; // nullptr: absent
    } cases[] = {
        {SensitivityRecord(1, 4, 3), "Normal", "N/A"},
        {SensitivityRecord(1, 5, 0, 2200, 1), "N/A", "0"},
        {SensitivityRecord(1, 6, 9, 2100, 1), "Invalid 9", ">2"},
        {SensitivityRecord(1, 7, 5, 100, 1), "Least", ">66"},
        {SensitivityRecord(1, 8, 1, 65535, 1), "Most", "N/A"},
        {SensitivityRecord(1, 9, 2, 3500, 3), "More", "<6"},
        {SensitivityRecord(1, 10, 4, 0, 3), "Less", ">108"},
        {SensitivityRecord(1, 11, 255, 0, 4), "Invalid 255", nullptr},
        {SensitivityRecord(1, 12, 3, 65535, 200), "Normal", "N/A"},
    };
    // The header stands once at the front of the reply, followed by the records without anything
    // between them.
    QByteArray reply = DeviceReplyHeader();
    for (const auto &c : cases)
        reply += c.Record;
    TReports_Sensitivity sensitivity;
    sensitivity.SetFilename(File("P1.SEN"));
    sensitivity.FromStream(reply);
    const IXMLSensitivityType doc = sensitivity.Document();
    // Unlike device status, each reply record becomes exactly one report record, whatever its
    // values.
    ASSERT_EQ(doc->Count(), int(std::size(cases)));
    for (int i = 0; i < doc->Count(); ++i) {
        SCOPED_TRACE(i);
        const auto record = doc->Record(i);
        EXPECT_EQ(record->Get_Sensitivity(), cases[i].Sensitivity);
        EXPECT_EQ(record->HasAttribute("COLifeTime"), cases[i].COLife != nullptr);
        if (cases[i].COLife) {
            EXPECT_EQ(record->Get_COLifeTime(), cases[i].COLife);
        }
        // The cases use addresses 4, 5, 6 and so on, each raised by one in the report. Record i
        // must therefore show i + 5, which also proves that no record was dropped or moved.
        EXPECT_EQ(record->Get_Address(), i + 5);
    }
    const QByteArray xml = doc->OwnerDocument().SaveToXML();
    EXPECT_TRUE(xml.contains("<Record Dirty=\"7\" Sensitivity=\"Normal\" Message=\"" + MessageField("Office")
                             + "\" Address=\"5\" Loop=\"1\" HardwareType=\"0\" COLifeTime=\"N/A\"/>"))
        << xml.constData();
}

// The first argument picks the wording and the second is an index from 0 to 14; anything outside,
// such as 15 or -1, reads "Invalid". Under mode 1 the indexes 2, 3 and 4 share the text "<6".
TEST_F(ReportData, COLifeLeftTextByModeAndIndex)
{
    const char *const mode0[] = {"0",   "<1",  ">1",  ">2",  ">4",  ">6",  ">12", ">24",
                                 ">30", ">36", ">42", ">48", ">54", ">60", ">66", "Invalid"};
    const char *const mode1[] = {"0",   "<1",  "<6",  "<6",  "<6",  "<12", ">12",  ">24",
                                 ">36", ">48", ">60", ">72", ">84", ">96", ">108", "Invalid"};
    for (int i = 0; i <= 15; ++i) {
        EXPECT_EQ(COLifeLeftText(0, i), mode0[i]) << i;
        EXPECT_EQ(COLifeLeftText(1, i), mode1[i]) << i;
    }
    EXPECT_EQ(COLifeLeftText(0, -1), "Invalid");
    // The index is the first step whose limit the value still reaches, with the limit itself
    // included: 2190 is index 0 and 2189 already index 1. A value below all limits, such as -1,
    // ends at 14, the last valid index.
    EXPECT_EQ(COLifeIndex(2190, COLifeThresholds6), 0);
    EXPECT_EQ(COLifeIndex(2189, COLifeThresholds6), 1);
    EXPECT_EQ(COLifeIndex(-1, COLifeThresholds10), 14);
}

// ---- The bound document ----

// One report object as the shared tests drive it.
struct TReportCase
{
    const char *Name;
    // A bare name; the tests place it in their own temporary folder.
    const char *File;
    // Gives the exact text a file must hold right after it has been named, before any reply is
    // decoded.
    QString (*EmptyText)();
    // A factory instead of an object, so that each test, and each round within it, starts with an
    // unbound object.
    std::function<std::unique_ptr<TKAVReportData>()> Make;
    QByteArray Reply; // two records
};

// Each reply is built to give exactly two records, and the tests calculate their totals from that.
// In the device status reply the values 1 and 2 set one bit each, because a value with two bits
// could give two records on its own.
std::vector<TReportCase> ReportCases()
{
    TEvent second;
    second.Number = 1;
    return {
        {"history", "P1.HST", GetEmptyHistoryXML, [] { return std::make_unique<TReports_History>(); },
         EventRecord(TEvent{}) + EventRecord(second)},
        {"device status", "P1.ADS", GetEmptyStatusXML, [] { return std::make_unique<TReports_DeviceStatus>(); },
         DeviceReplyHeader() + DeviceStatusRecord(1, 0, 1) + DeviceStatusRecord(1, 1, 2)},
        {"sensitivity", "P1.SEN", GetEmptySensitivityXML, [] { return std::make_unique<TReports_Sensitivity>(); },
         DeviceReplyHeader() + SensitivityRecord(1, 0, 3) + SensitivityRecord(1, 1, 3)},
    };
}

// The operations of the three classes that TKAVReportData does not name.
void SetFilename(TKAVReportData &aData, const QString &aName)
{
    // The last branch casts to a reference, so an object of a fourth class would throw
    // std::bad_cast and not be passed over silently.
    if (auto *h = dynamic_cast<TReports_History *>(&aData))
        h->SetFilename(aName);
    else if (auto *s = dynamic_cast<TReports_DeviceStatus *>(&aData))
        s->SetFilename(aName);
    else
        dynamic_cast<TReports_Sensitivity &>(aData).SetFilename(aName);
}
void FromStream(TKAVReportData &aData, const QByteArray &aReply)
{
    if (auto *h = dynamic_cast<TReports_History *>(&aData))
        h->FromStream(aReply);
    else if (auto *s = dynamic_cast<TReports_DeviceStatus *>(&aData))
        s->FromStream(aReply);
    else
        dynamic_cast<TReports_Sensitivity &>(aData).FromStream(aReply);
}

TEST_F(ReportData, UploadsReplaceTheFileWithoutDuplicates)
{
    for (const TReportCase &c : ReportCases()) {
        SCOPED_TRACE(c.Name);
        const QString file = File(c.File);
        std::unique_ptr<TKAVReportData> data = c.Make();
        SetFilename(*data, file);
        // Naming a file that does not exist yet writes the empty document to it at once, without a
        // Save.
        const QByteArray empty = qelttest::ReadWholeFile(file);
        EXPECT_EQ(empty, c.EmptyText().toLatin1());
        EXPECT_EQ(empty.count("\r\n"), 2);
        for (int upload = 0; upload < 2; ++upload) {
            // An upload is Clear, the replies, then Save. Two replies of two records make 4, and a
            // second upload added to the first would show as 8.
            data->Clear();
            FromStream(*data, c.Reply);
            FromStream(*data, c.Reply);
            QString error;
            ASSERT_TRUE(data->Save(error)) << error.toStdString();
            EXPECT_EQ(Records(file), 4) << "upload " << upload;
        }
    }
}

// Decoding is in memory only: the file keeps the last saved read, bytes and time, whatever replies
// come (also one without records), until Save writes everything at once.
TEST_F(ReportData, OnlySaveWritesTheFile)
{
    // A time far in the past makes any rewrite visible, even one that falls within the same clock
    // tick as the first save.
    const QDateTime past(QDate(2020, 1, 2), QTime(3, 4, 5));
    for (const TReportCase &c : ReportCases()) {
        SCOPED_TRACE(c.Name);
        const QString file = File(c.File);
        std::unique_ptr<TKAVReportData> data = c.Make();
        SetFilename(*data, file);
        FromStream(*data, c.Reply);
        QString error;
        ASSERT_TRUE(data->Save(error)) << error.toStdString();
        {
            // Qt sets a file time only on an open file. The block closes it again before the file
            // is read and compared.
            QFile aged(file);
            ASSERT_TRUE(aged.open(QIODevice::ReadWrite));
            ASSERT_TRUE(aged.setFileTime(past, QFileDevice::FileModificationTime));
        }
        const QByteArray saved = qelttest::ReadWholeFile(file);
        data->Clear();
        FromStream(*data, c.Reply);
        // Name is a character pointer, so it is compared as a std::string to compare the letters
        // and not the addresses.
        FromStream(*data, c.Reply.left(c.Name == std::string("history") ? 0 : 3)); // no record
        FromStream(*data, c.Reply);
        EXPECT_EQ(qelttest::ReadWholeFile(file), saved);
        // The bytes alone would not reveal a rewrite with identical content; the unchanged time
        // does.
        EXPECT_EQ(QFileInfo(file).lastModified(), past);
        ASSERT_TRUE(data->Save(error)) << error.toStdString();
        // Clear dropped the records of the first read, so only the two whole replies after it
        // count: 2 × 2 = 4.
        EXPECT_EQ(Records(file), 4);
    }
}

TEST_F(ReportData, SaveWritesThenEmptiesAndAFailedWriteLosesNothing)
{
    for (const TReportCase &c : ReportCases()) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TKAVReportData> data = c.Make();
        SetFilename(*data, File(c.File));
        QString error;
        EXPECT_TRUE(data->Save(error)); // nothing held: the empty document
        // 20 replies of two records make 40, which needs far more than the 400 bytes allowed
        // further down.
        for (int i = 0; i < 20; ++i)
            FromStream(*data, c.Reply);
        // A later name only moves where Save writes: the file already there is not loaded.
        const QString other = fDir.filePath(QStringLiteral("Other_") + QLatin1String(c.File));
        SetFilename(*data, other);
        // Taken after the new name is set, so it holds whatever is at that place just before the
        // failing write.
        const QByteArray before = qelttest::ReadWholeFile(other);
        {
            // The limit lasts only for this block, so the Save after it can succeed. Active is
            // asserted because the failure would prove nothing if the limit had not taken effect.
            qelttest::TScopedFileSizeLimit full(400);
            ASSERT_TRUE(full.Active());
            EXPECT_FALSE(data->Save(error));
        }
        EXPECT_TRUE(error.contains(other)) << error.toStdString();
        EXPECT_EQ(qelttest::ReadWholeFile(other), before);
        ASSERT_TRUE(data->Save(error)) << error.toStdString();
        // Nothing was decoded again after the failure, so these 40 records can only be the ones
        // the object kept.
        EXPECT_EQ(Records(other), 40);
        data->Clear();
        ASSERT_TRUE(data->Save(error));
        EXPECT_EQ(Records(other), 0);
    }
}

TEST_F(ReportData, UnreadableFilesAreNamedAndNothingIsBound)
{
    for (const TReportCase &c : ReportCases()) {
        SCOPED_TRACE(c.Name);
        // The first text is cut off and is not XML at all; the second is well-formed but has a
        // root that none of the three reports accepts.
        for (const QByteArray &bad : {QByteArray("<History><Record"), QByteArray("<EventHistories/>")}) {
            const QString file = File(c.File);
            qelttest::WriteWholeFile(file, bad);
            std::unique_ptr<TKAVReportData> data = c.Make();
            try {
                SetFilename(*data, file);
                ADD_FAILURE() << "no error";
            } catch (const EQeltError &e) {
                EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
            }
            // After the failed SetFilename the object has no document: decoding throws, and Save
            // returns false and leaves the unreadable file as it was.
            EXPECT_THROW(FromStream(*data, c.Reply), EQeltError);
            QString error;
            EXPECT_FALSE(data->Save(error));
            EXPECT_EQ(qelttest::ReadWholeFile(file), bad);
        }
    }
}

} // namespace
