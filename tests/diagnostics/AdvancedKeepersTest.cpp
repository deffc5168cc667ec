// The message-counter and analog-status keepers over real files: what one reply adds, the bytes that
// do not count, the 14,401-item bound, the refusal of a short reply, and the binding, clearing and
// saving both share (also at program end).
#include "DiagnosticsFixture.h"
#include "diagnostics/DiagnosticsKeepers.h"
#include "support/TestFiles.h"

#include <functional>

namespace {

using qelttest::TDiagnosticsTest;

// One group of a counters reply, eight bytes on the wire: ID in two, Count in four, Error in two,
// each high byte first.
struct TCounter
{
    quint16 ID;
    quint32 Count;
    quint16 Error;
};

// A counters reply for aLoop; bytes 1..6 and 39..54 (which do not count) are 0xEE.
QByteArray CountersReply(quint8 aLoop, const std::array<TCounter, 4> &aCounters, int aSize = 55)
{
    // The filler is not zero, so a keeper that read a byte which does not count would show a wrong
    // value.
    QByteArray reply(aSize, char(0xEE));
    reply[0] = char(aLoop);
    // Group k fills bytes 7 + 8k to 14 + 8k and is written only if it fits whole. The last one
    // ends at byte 38, so a reply of 54 bytes still carries all four groups and can be refused for
    // its length alone.
    for (int k = 0; k < 4 && 15 + 8 * k <= aSize; ++k) {
        const TCounter &c = aCounters[std::size_t(k)];
        const int at = 7 + 8 * k;
        reply[at] = char(c.ID >> 8);
        reply[at + 1] = char(c.ID);
        // Shifts by 24, 16, 8 and 0, so a Count of 100 becomes 00 00 00 64.
        for (int i = 0; i < 4; ++i)
            reply[at + 2 + i] = char(c.Count >> (24 - 8 * i));
        reply[at + 6] = char(c.Error >> 8);
        reply[at + 7] = char(c.Error);
    }
    return reply;
}

// Builds the ten bytes of an analog reply: three 16-bit values and one of 32 bits, high byte
// first. A smaller aSize cuts from the end, so 9 loses the lowest byte of aGI.
QByteArray AnalogReply(quint16 aAC, quint16 aBV, quint16 aCC, quint32 aGI, int aSize = 10)
{
    QByteArray reply;
    for (quint16 v : {aAC, aBV, aCC})
        reply += char(v >> 8), reply += char(v);
    for (int i = 0; i < 4; ++i)
        reply += char(aGI >> (24 - 8 * i));
    return reply.left(aSize);
}

// Hands out each keeper already bound to its file in the test's folder. Both keepers are shared
// instances, so the references returned are borrowed.
class AdvancedKeepers : public TDiagnosticsTest
{
protected:
    // This keeper has to be made through Create before Instance may be used. Binding the name
    // comes next, because a reply is refused while no document is bound.
    TMessageCounter &Counters()
    {
        TMessageCounter &counters = TMessageCounter::Create(nullptr, Environment());
        counters.SetFilename(PanelFile(".DMC"));
        return counters;
    }
    // Unlike the counters, this keeper needs no Create; its environment is set separately, before
    // the file is bound.
    TAnalogStatus &Analog()
    {
        TAnalogStatus &analog = TAnalogStatus::Instance();
        analog.SetEnvironment(Environment());
        analog.SetFilename(PanelFile(".DAS"));
        return analog;
    }
};

TEST_F(AdvancedKeepers, CountersReplyAppendsFourInOrder)
{
    TMessageCounter &counters = Counters();
    // The second Count has its top bit set and is stored as a signed 32-bit number: 2147483649 -
    // 4294967296 = -2147483647. Error stays unsigned, so 65535 is kept.
    counters.FromStream(CountersReply(1, {{{8, 100, 2}, {9, 0x80000001u, 0}, {10, 0, 65535}, {11, 7, 1}}}));
    const IXMLMessageCountersType root = counters.XMLMessageCounters();
    ASSERT_EQ(root->Count(), 4);
    const QByteArray xml = root->OwnerDocument().SaveToXML();
    // The four elements are searched as one unbroken text, which checks their order as well as
    // their values.
    EXPECT_TRUE(xml.contains("<MessageCounter ID=\"8\" Loop=\"1\" Count=\"100\" Error=\"2\"/>"
                             "<MessageCounter ID=\"9\" Loop=\"1\" Count=\"-2147483647\" Error=\"0\"/>"
                             "<MessageCounter ID=\"10\" Loop=\"1\" Count=\"0\" Error=\"65535\"/>"
                             "<MessageCounter ID=\"11\" Loop=\"1\" Count=\"7\" Error=\"1\"/>"))
        << xml.constData();
    EXPECT_NE(root->Get_LastUpdate(), "N/A");
    // The next reply (loop 2, IDs that are "Not Used") follows; nothing is saved until told.
    counters.FromStream(CountersReply(2, {{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}}));
    EXPECT_EQ(root->Count(), 8);
    // Index 7 is the last counter of the second reply; its loop comes from byte 0 of that reply.
    EXPECT_EQ(root->MessageCounter(7)->Get_Loop(), 2);
    EXPECT_EQ(qelttest::ReadWholeFile(PanelFile(".DMC")), GetEmptyMessageCountersXML().toLatin1());
    // The lookup is loaded once: 76 kinds, a later Create keeps it.
    TClientDataSet *lookup = counters.MessageCountersLookup();
    ASSERT_NE(lookup, nullptr);
    EXPECT_EQ(lookup->RecordCount(), 76);
    EXPECT_EQ(TMessageCounter::Create(nullptr).MessageCountersLookup(), lookup);
}

// Holds only while no counters instance is left over from an earlier test.
TEST_F(AdvancedKeepers, CountersInstanceBeforeCreateRaises)
{
    try {
        TMessageCounter::Instance();
        ADD_FAILURE() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_EQ(e.Message(), "Call Create() to instantiate TMessageCounter");
    }
}

TEST_F(AdvancedKeepers, AnalogReplyInsertsNewestFirst)
{
    TAnalogStatus &analog = Analog();
    // In decimal these are 12000, 2700 and 100, as the XML below must show them.
    analog.FromStream(AnalogReply(0x2EE0, 0x0A8C, 0x0064, 5));
    analog.FromStream(AnalogReply(1, 2, 3, 0xFFFFFFFF));
    const IXMLAnalogStatusType root = analog.XMLAnalogStatus();
    ASSERT_EQ(root->Count(), 2);
    const IXMLAnalogStatusItemType newest = root->AnalogStatusItem(0);
    // 0xFFFFFFFF is read as a signed 32-bit number, hence -1.
    EXPECT_EQ(newest->Get_GI(), -1);
    EXPECT_EQ(root->Get_LastUpdate(), newest->Get_DateTime());
    const IXMLAnalogStatusItemType first = root->AnalogStatusItem(1);
    const QByteArray xml = root->OwnerDocument().SaveToXML();
    // The time of arrival is not known beforehand, so the item's own DateTime is put into the
    // expected text.
    EXPECT_TRUE(xml.contains("<AnalogStatusItem DateTime=\"" + first->Get_DateTime().toLatin1()
                             + "\" AC=\"12000\" BV=\"2700\" CC=\"100\" GI=\"5\"/>"))
        << xml.constData();
    // DateTime is a number held as text. The comparison is strict, so even two replies in quick
    // succession need different, rising times.
    EXPECT_LT(first->Get_DateTime().toDouble(), newest->Get_DateTime().toDouble());
}

TEST_F(AdvancedKeepers, AnalogHoldsAtMost14401Items)
{
    // A file of 14,400 items, the oldest (last) marked.
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><AnalogStatus LastUpdate=\"1\">";
    for (int i = 0; i < 14400; ++i)
        xml += "<AnalogStatusItem DateTime=\"" + QByteArray::number(14400 - i)
               + "\" AC=\"0\" BV=\"0\" CC=\"0\" GI=\"0\"/>";
    xml += "</AnalogStatus>";
    // The file must exist before Analog() binds it; otherwise the keeper would start from an empty
    // document.
    qelttest::WriteWholeFile(PanelFile(".DAS"), xml);
    TAnalogStatus &analog = Analog();
    const IXMLAnalogStatusType root = analog.XMLAnalogStatus();
    // Item 14,401 still fits, so the item marked 1 stays last. Only the next reply pushes it out,
    // which leaves 2 at the end.
    analog.FromStream(AnalogReply(1, 1, 1, 1));
    EXPECT_EQ(root->Count(), 14401);
    EXPECT_EQ(root->AnalogStatusItem(14400)->Get_DateTime(), "1");
    analog.FromStream(AnalogReply(2, 2, 2, 2));
    EXPECT_EQ(root->Count(), 14401);
    EXPECT_EQ(root->AnalogStatusItem(14400)->Get_DateTime(), "2"); // the oldest went
    EXPECT_EQ(root->AnalogStatusItem(0)->Get_AC(), 2);
}

// One keeper as the shared tests drive it.
struct TKeeper
{
    const char *Name;
    const char *Extension;
    QString (*EmptyText)();
    QByteArray Reply;
    QByteArray ShortReply;
    // These calls capture plain pointers to the shared keepers, so a TKeeper is usable only while
    // those instances exist.
    std::function<void(const QString &)> SetFilename;
    std::function<void(const QByteArray &)> FromStream;
    std::function<bool(QString &)> Save;
    std::function<bool(QString &)> ClearXML;
    // Borrowed from the keeper's current document. Ask again after each change of file rather than
    // storing the pointer.
    std::function<TXMLNodeCollection *()> Root;
    std::function<QString()> LastUpdate;
};

class AdvancedKeeperFiles : public AdvancedKeepers
{
protected:
    // Binds no file, unlike Counters() and Analog(), so each test decides when a document appears.
    // The short replies lack exactly one byte. One full counters reply adds four items, an analog
    // reply one.
    std::vector<TKeeper> Keepers()
    {
        TMessageCounter *c = &TMessageCounter::Create(nullptr, Environment());
        TAnalogStatus *a = &TAnalogStatus::Instance();
        a->SetEnvironment(Environment());
        return {
            {"counters", ".DMC", GetEmptyMessageCountersXML, CountersReply(1, {}), CountersReply(1, {}, 54),
             [c](const QString &f) { c->SetFilename(f); }, [c](const QByteArray &r) { c->FromStream(r); },
             [c](QString &e) { return c->Save(e); }, [c](QString &e) { return c->ClearXML(e); },
             [c]() -> TXMLNodeCollection * { return c->XMLMessageCounters().get(); },
             [c] { return c->XMLMessageCounters()->Get_LastUpdate(); }},
            {"analog", ".DAS", GetEmptyAnalogStatusXML, AnalogReply(1, 2, 3, 4), AnalogReply(1, 2, 3, 4, 9),
             [a](const QString &f) { a->SetFilename(f); }, [a](const QByteArray &r) { a->FromStream(r); },
             [a](QString &e) { return a->Save(e); }, [a](QString &e) { return a->ClearXML(e); },
             [a]() -> TXMLNodeCollection * { return a->XMLAnalogStatus().get(); },
             [a] { return a->XMLAnalogStatus()->Get_LastUpdate(); }},
        };
    }
};

TEST_F(AdvancedKeeperFiles, BindingAMissingFileWritesTheEmptyDocumentAndKeepsUnsavedItems)
{
    for (const TKeeper &k : Keepers()) {
        SCOPED_TRACE(k.Name);
        const QString file = PanelFile(k.Extension);
        k.SetFilename(file);
        const QByteArray empty = qelttest::ReadWholeFile(file);
        EXPECT_EQ(empty, k.EmptyText().toLatin1());
        EXPECT_EQ(empty.count("\r\n"), 2);
        EXPECT_TRUE(empty.contains("LastUpdate=\"N/A\""));
        EXPECT_FALSE(empty.endsWith('\n'));
        k.FromStream(k.Reply);
        const int count = k.Root()->Count();
        // The file still holds the empty document, so loading it again would drop the unsaved
        // items and the count would fall to 0.
        k.SetFilename(file); // the same name: what is held stays
        EXPECT_EQ(k.Root()->Count(), count);
    }
}

TEST_F(AdvancedKeeperFiles, ShortReplyOrNoDocumentChangesNothing)
{
    for (const TKeeper &k : Keepers()) {
        SCOPED_TRACE(k.Name);
        // Even a complete reply raises while there is no document to take it.
        EXPECT_THROW(k.FromStream(k.Reply), EQeltError); // nothing bound yet
        QString error;
        EXPECT_FALSE(k.Save(error));
        EXPECT_TRUE(error.contains("no document")) << error.toStdString();
        k.SetFilename(PanelFile(k.Extension));
        try {
            k.FromStream(k.ShortReply);
            ADD_FAILURE() << "no error";
        } catch (const EQeltError &e) {
            // The message states the size received, 54 or 9 bytes.
            EXPECT_TRUE(e.Message().contains(QStringLiteral("has %1 bytes").arg(k.ShortReply.size())))
                << e.Message().toStdString();
        }
        // The length is checked before anything is changed: no item is added and LastUpdate keeps
        // its initial text.
        EXPECT_EQ(k.Root()->Count(), 0);
        EXPECT_EQ(k.LastUpdate(), "N/A");
    }
}

TEST_F(AdvancedKeeperFiles, FailedLoadOfANewNameKeepsTheOldDocumentAndName)
{
    for (const TKeeper &k : Keepers()) {
        SCOPED_TRACE(k.Name);
        const QString good = PanelFile(k.Extension);
        k.SetFilename(good);
        k.FromStream(k.Reply);
        const QString bad = fDir.filePath(QStringLiteral("P2") + QLatin1String(k.Extension));
        const QString otherRoot = fDir.filePath(QStringLiteral("P3") + QLatin1String(k.Extension));
        // Two ways to fail: this text breaks off inside an element, while the other is well formed
        // but has a root neither keeper accepts.
        qelttest::WriteWholeFile(bad, "<MessageCounters LastUpdate=\"N/A\"><MessageCounter");
        qelttest::WriteWholeFile(otherRoot, "<Other/>");
        for (const QString &name : {bad, otherRoot}) {
            try {
                k.SetFilename(name);
                ADD_FAILURE() << "no error";
            } catch (const EQeltError &e) {
                EXPECT_TRUE(e.Message().contains(name)) << e.Message().toStdString();
            }
        }
        EXPECT_GT(k.Root()->Count(), 0);
        QString error;
        ASSERT_TRUE(k.Save(error)) << error.toStdString();
        // The save went to the old name; the bad files are as they were.
        EXPECT_EQ(qelttest::ReadWholeFile(bad), "<MessageCounters LastUpdate=\"N/A\"><MessageCounter");
        EXPECT_EQ(qelttest::ReadWholeFile(otherRoot), "<Other/>");
        // The old file no longer equals the empty document, which shows that the items were saved
        // there.
        EXPECT_NE(qelttest::ReadWholeFile(good), k.EmptyText().toLatin1());
    }
}

TEST_F(AdvancedKeeperFiles, ClearKeepsLastUpdateAndSaves)
{
    for (const TKeeper &k : Keepers()) {
        SCOPED_TRACE(k.Name);
        const QString file = PanelFile(k.Extension);
        k.SetFilename(file);
        k.FromStream(k.Reply);
        // Taken before the clearing, since the same value must still stand in the saved file.
        const QString last = k.LastUpdate();
        QString error;
        // Clearing writes the file itself; no separate Save follows.
        ASSERT_TRUE(k.ClearXML(error)) << error.toStdString();
        EXPECT_EQ(k.Root()->Count(), 0);
        const QByteArray saved = qelttest::ReadWholeFile(file);
        EXPECT_TRUE(saved.contains("LastUpdate=\"" + last.toLatin1() + "\"")) << saved.constData();
        // The space after the tag matters for the counters: without it, the search for
        // MessageCounter would also match the root element MessageCounters.
        EXPECT_FALSE(saved.contains("<" + k.Root()->ItemTag().toLatin1() + " ")) << saved.constData();
    }
}

TEST_F(AdvancedKeeperFiles, FailedSaveKeepsTheFileAndTheItems)
{
    for (const TKeeper &k : Keepers()) {
        SCOPED_TRACE(k.Name);
        const QString file = PanelFile(k.Extension);
        k.SetFilename(file);
        // Twenty replies make 80 counters or 20 analog items, far more text than the limit of 300
        // bytes below.
        for (int i = 0; i < 20; ++i)
            k.FromStream(k.Reply);
        const QByteArray before = qelttest::ReadWholeFile(file);
        QString error;
        {
            // Lives only in this block, so the limit is lifted before the checks and before the
            // next keeper has to write its own empty file.
            qelttest::TScopedFileSizeLimit full(300); // the document no longer fits
            // If the limit were not in force, the save could succeed and the test would say
            // nothing about failure.
            ASSERT_TRUE(full.Active());
            EXPECT_FALSE(k.Save(error));
        }
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
        // A failed save must leave the earlier contents byte for byte, not a shortened file.
        EXPECT_EQ(qelttest::ReadWholeFile(file), before);
        EXPECT_GT(k.Root()->Count(), 0);
    }
}

TEST_F(AdvancedKeepers, ProgramEndSavesTheAnalogStatus)
{
    // Adds four counters that are never saved, so the file keeps the empty document written at
    // binding.
    Counters().FromStream(CountersReply(1, {}));
    Analog().FromStream(AnalogReply(0x2EE0, 0, 0, 0));
    EXPECT_EQ(ReleaseDiagnosticsKeepers(), "");
    // Both shared instances are gone after the release, so the files are read back with the load
    // functions instead of through a keeper.
    EXPECT_FALSE(TAnalogStatus::Exists());
    EXPECT_FALSE(TMessageCounter::Exists());
    EXPECT_EQ(LoadAnalogStatus(PanelFile(".DAS"))->AnalogStatusItem(0)->Get_AC(), 12000);
    // The counters are saved only when a diagnostics read completes.
    EXPECT_EQ(LoadMessageCounters(PanelFile(".DMC"))->Count(), 0);
}

} // namespace
