// The loop-progress and mapping-error keepers over real files: where each reply lands, what a short
// or out-of-range reply does (nothing), and the saves, also at program end.
#include "DiagnosticsFixture.h"
#include "diagnostics/DiagnosticsKeepers.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

using qelttest::TDiagnosticsTest;

// Builds a progress reply: byte 0 is the loop, counted from 1, byte 5 the installed device count
// and byte 9 the expected one; bytes not set stay zero. The default 28 bytes is a length the
// keeper accepts. With 27 the same fields are still filled in, so only the length can be the cause
// of a refusal.
QByteArray ProgressReply(quint8 loop, quint8 actDevices, quint8 expDevices, int size = 28)
{
    QByteArray reply(size, '\0');
    reply[0] = char(loop);
    if (size > 9) {
        reply[5] = char(actDevices);
        reply[9] = char(expDevices);
        reply[6] = char(7);  // ActSerial
        reply[11] = char(3); // expEOL
    }
    return reply;
}

class LoopProgress : public TDiagnosticsTest
{
protected:
    // Binds the single shared keeper to this test's panel file. After this the file already exists
    // and holds the empty document, which the first test relies on when it compares the bytes on
    // disk.
    TLoopProgress &Bind()
    {
        TLoopProgress &progress = TLoopProgress::Instance();
        progress.SetEnvironment(Environment());
        progress.SetFilename(PanelFile(".DLP"));
        return progress;
    }
};

TEST_F(LoopProgress, ReplyUpdatesTheNthItemOnly)
{
    TLoopProgress &progress = Bind();
    const QByteArray before = progress.XMLLoopProgress()->OwnerDocument().SaveToXML();
    progress.FromStream(ProgressReply(3, 12, 40));
    const IXMLLoopProgressType root = progress.XMLLoopProgress();
    // Loop numbers count from 1 and items from 0, so the reply for loop 3 lands in item 2.
    const IXMLLoopProgressItemType third = root->LoopProgressItem(2);
    EXPECT_EQ(third->Get_ActDevices(), "12");
    EXPECT_EQ(third->Get_expDevices(), "40");
    EXPECT_EQ(third->Get_ActSerial(), "7");
    EXPECT_EQ(third->Get_expEOL(), "3");
    EXPECT_EQ(third->Get_DateTime(), root->Get_LastUpdate());
    EXPECT_EQ(third->AttributeText("LastUpdate"), "N/A"); // the default item's attribute stays
    // The neighbours keep a count of 0 and have no DateTime attribute, since an item gets one only
    // when a reply for its loop arrives.
    for (int i : {0, 1, 3}) {
        EXPECT_FALSE(root->LoopProgressItem(i)->HasAttribute("DateTime")) << i;
        EXPECT_EQ(root->LoopProgressItem(i)->Get_ActDevices(), "0") << i;
    }
    // In memory only until told.
    EXPECT_EQ(qelttest::ReadWholeFile(PanelFile(".DLP")), GetEmptyLoopProgressXML().toLatin1());
    // A second reply for the same loop overwrites the item in place: the handle taken before it
    // reads 13 without being fetched again.
    progress.FromStream(ProgressReply(3, 13, 40));
    EXPECT_EQ(third->Get_ActDevices(), "13");
    progress.Save();
    EXPECT_EQ(LoadLoopProgress(PanelFile(".DLP"))->LoopProgressItem(2)->Get_ActDevices(), "13");
    EXPECT_NE(before, progress.XMLLoopProgress()->OwnerDocument().SaveToXML());
}

// A reply that cannot be placed is refused whole: the document stays as it was.
TEST_F(LoopProgress, ShortOrOutOfRangeRepliesChangeNothing)
{
    TLoopProgress &progress = Bind();
    const QByteArray before = progress.XMLLoopProgress()->OwnerDocument().SaveToXML();
    // Each row breaks one rule: one byte too few, a loop above the four items, a loop below 1, and
    // no bytes, where even the loop number cannot be read. The text must appear in the exception's
    // message.
    const struct
    {
        QByteArray reply;
        const char *says;
    } bad[] = {
        {ProgressReply(1, 5, 5, 27), "27 bytes"},
        {ProgressReply(5, 5, 5), "loop 5"},
        {ProgressReply(0, 5, 5), "loop 0"},
        {QByteArray(), "0 bytes"},
    };
    for (const auto &b : bad) {
        try {
            progress.FromStream(b.reply);
            // Reached only when FromStream returned without throwing.
            ADD_FAILURE() << b.says;
        } catch (const EQeltError &e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String(b.says))) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(progress.XMLLoopProgress()->OwnerDocument().SaveToXML(), before);
}

TEST_F(LoopProgress, ProgramEndSavesIt)
{
    TLoopProgress &progress = Bind();
    progress.FromStream(ProgressReply(1, 9, 9));
    // Releasing saves the bound document and destroys the keeper; an empty result means no error
    // to report. The count is therefore read back from the file.
    EXPECT_EQ(ReleaseDiagnosticsKeepers(), "");
    EXPECT_FALSE(TLoopProgress::Exists());
    EXPECT_EQ(LoadLoopProgress(PanelFile(".DLP"))->LoopProgressItem(0)->Get_ActDevices(), "9");
    // Nothing bound: nothing to save, nothing to report.
    TLoopProgress::Instance();
    EXPECT_EQ(ReleaseDiagnosticsKeepers(), "");
}

// What the diagnostics window saved is not written again at program end: a file that holds the
// document's bytes keeps its time of change.
TEST_F(LoopProgress, ProgramEndLeavesAFileThatHoldsTheReadingsAlready)
{
    TLoopProgress &progress = Bind();
    progress.FromStream(ProgressReply(1, 9, 9));
    progress.Save();
    // A time far in the past makes a rewrite visible, because writing the file would move its
    // modification time to now.
    const QDateTime past(QDate(2020, 1, 2), QTime(3, 4, 5));
    QFile file(PanelFile(".DLP"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.setFileTime(past, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(ReleaseDiagnosticsKeepers(), "");
    EXPECT_EQ(QFileInfo(PanelFile(".DLP")).lastModified(), past);
    EXPECT_EQ(LoadLoopProgress(PanelFile(".DLP"))->LoopProgressItem(0)->Get_ActDevices(), "9");
}

// Builds a 30-byte mapping reply: the loop in byte 0, then from byte 6 eight triples of error,
// first and second data byte (6 + 3 * 8 = 30). The second entry, k = 1, fills bytes 9 to 11.
// Entries not given stay zero, and more than eight would run past the end.
QByteArray MappingReply(quint8 loop, std::initializer_list<std::array<quint8, 3>> entries = {})
{
    QByteArray reply(30, '\0');
    reply[0] = char(loop);
    int k = 0;
    for (const auto &e : entries) {
        for (int i = 0; i < 3; ++i)
            reply[6 + 3 * k + i] = char(e[std::size_t(i)]);
        ++k;
    }
    return reply;
}

class MappingError : public TDiagnosticsTest
{
protected:
    TMappingError &Bind()
    {
        TMappingError &errors = TMappingError::Create(nullptr, Environment());
        errors.SetFilename(PanelFile(".DME"));
        return errors;
    }
};

TEST_F(MappingError, EveryReplyAppendsEightEntries)
{
    TMappingError &errors = Bind();
    errors.FromStream(MappingReply(2));
    const IXMLMappingErrorsType root = errors.XMLMappingErrors();
    ASSERT_EQ(root->Count(), 8);
    // Triples that are all zero are appended too, as entries with error 0, so the count grows by
    // eight whatever the reply holds.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(root->MappingError(i)->Get_Loop(), "2");
        EXPECT_EQ(root->MappingError(i)->Get_Error(), "0");
    }
    errors.FromStream(MappingReply(1, {{18, 5, 6}, {20, 7, 9}}));
    ASSERT_EQ(root->Count(), 16);
    // The first reply took indexes 0 to 7, so the second one starts at 8 and its {20, 7, 9} is at
    // 9.
    const IXMLMappingErrorType first = root->MappingError(8);
    EXPECT_EQ(first->Get_Loop(), "1");
    EXPECT_EQ(first->Get_Error(), "18");
    EXPECT_EQ(first->Get_Data1(), "5");
    EXPECT_EQ(first->Get_Data2(), "6");
    EXPECT_EQ(root->MappingError(9)->Get_Data2(), "9");
    EXPECT_EQ(first->Get_DateTime(), root->Get_LastUpdate());
    // Attributes in the order they are set.
    const QByteArray xml = root->OwnerDocument().SaveToXML();
    EXPECT_TRUE(xml.contains("<MappingError DateTime=\"" + first->Get_DateTime().toLatin1()
                             + "\" Loop=\"1\" Error=\"18\" Data1=\"5\" Data2=\"6\"/>"))
        << xml.constData();

    TListItemModel shown;
    EXPECT_EQ(errors.GetMappingErrorDescription(shown), ""); // no data
    shown.Data = first;
    EXPECT_EQ(errors.GetMappingErrorDescription(shown), "Greater than 125 End of Lines on the Loop.");
    // Code 99 has no text in the lookup, which gives an empty description rather than an error.
    root->MappingError(0)->Set_Error("99");
    shown.Data = root->MappingError(0);
    EXPECT_EQ(errors.GetMappingErrorDescription(shown), "");
}

TEST_F(MappingError, ShortReplyChangesNothing)
{
    TMappingError &errors = Bind();
    // One byte short of the 30 needed. The reply is refused before an entry is added or the update
    // time is stamped.
    EXPECT_THROW(errors.FromStream(QByteArray(29, '\0')), EQeltError);
    EXPECT_EQ(errors.XMLMappingErrors()->Count(), 0);
    EXPECT_EQ(errors.XMLMappingErrors()->Get_LastUpdate(), "N/A");
}

TEST_F(MappingError, ClearKeepsLastUpdateAndSaves)
{
    TMappingError &errors = Bind();
    errors.FromStream(MappingReply(1));
    const QString last = errors.XMLMappingErrors()->Get_LastUpdate();
    // No Save call follows: ClearXML writes the file itself, so the emptied list is checked from
    // disk.
    errors.ClearXML();
    const IXMLMappingErrorsType saved = LoadMappingErrors(PanelFile(".DME"));
    EXPECT_EQ(saved->Count(), 0);
    EXPECT_EQ(saved->Get_LastUpdate(), last);
    // The lookup is loaded once: a later Create keeps it.
    TClientDataSet *lookup = errors.MappingErrorsLookup();
    // Comparing the pointers shows that the second Create did not build a new lookup.
    EXPECT_EQ(TMappingError::Create(nullptr).MappingErrorsLookup(), lookup);
}

} // namespace
