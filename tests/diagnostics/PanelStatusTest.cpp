// The panel-status keeper over real files: decoding both record layouts into the loop-status
// document, the flags and LED word, the history rows, and bad documents.
#include "DiagnosticsFixture.h"
#include "diagnostics/uDiagnostics_Globals.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/StringResource.h"
#include "support/TestFiles.h"

#include <QFileInfo>

namespace {

using qelttest::TDiagnosticsTest;

// A status reply of the new layout (65 bytes) with loop-status bytes Bn = value.
QByteArray NewReply(std::initializer_list<std::pair<int, quint8>> bytes = {})
{
    QByteArray reply(65, '\0');
    for (const auto &[n, value] : bytes)
        reply[32 + n - 1] = char(value);
    return reply;
}

class PanelStatus : public TDiagnosticsTest
{
protected:
    TPanelStatus &Bind(int version)
    {
        fVersion = version;
        TPanelStatus &status = TPanelStatus::Create(nullptr, Environment());
        status.SetFileName(PanelFile(".DLS"));
        return status;
    }
    IXMLLoopStatusItemType Item(int index)
    {
        return TPanelStatus::Instance().XMLLoopStatus()->LoopStatusItem(index);
    }
    int Count() { return TPanelStatus::Instance().XMLLoopStatus()->Count(); }
};

TEST_F(PanelStatus, InstanceBeforeCreateRaises)
{
    const std::pair<std::function<void()>, const char *> keepers[] = {
        {[] { TPanelStatus::Instance(); }, "Call TPanelStatus.Create() to instantiate object"},
        {[] { TMappingError::Instance(); }, "Call Create() to instantiate TMappingError"},
    };
    for (const auto &[instance, text] : keepers) {
        try {
            instance();
            ADD_FAILURE() << text;
        } catch (const EQeltError &e) {
            EXPECT_EQ(e.Message(), text);
        }
    }
}

TEST_F(PanelStatus, CreateLoadsTheLookupOfTheShownPanelsVersion)
{
    fVersion = 17;
    EXPECT_EQ(TPanelStatus::Create(nullptr, Environment()).LoopStatusLookup()->RecordCount(), 64);
    fVersion = 18;
    EXPECT_EQ(TPanelStatus::Create(nullptr).LoopStatusLookup()->RecordCount(), 168);
    EXPECT_EQ(TPanelStatus::Create(nullptr).LoopStatusLookup()->IndexName(), "ID");
}

// The first reply is compared with the all-zero item of the default document; "Mapping Enabled"
// arrives inverted, so even an all-zero reply stores a change.
TEST_F(PanelStatus, FirstZeroReplyFromVersion18StoresTheTurnedBits)
{
    TPanelStatus &status = Bind(18);
    EXPECT_TRUE(status.FromStream(NewReply()));
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Item(0)->GetB(5), "240");
    EXPECT_EQ(Item(0)->AttributeCount(), 22);
    EXPECT_EQ(Item(0)->Get_DateTime(), status.XMLLoopStatus()->Get_LastUpdate());
    EXPECT_EQ(Item(1)->Get_DateTime(), "N/A");
    // Saved after the reply, and the record copied as received.
    EXPECT_EQ(LoadLoopStatus(PanelFile(".DLS"))->Count(), 2);
    EXPECT_EQ(qelttest::ReadWholeFile(DataFolder() + "Uploaded/Status.bin"), NewReply());
}

TEST_F(PanelStatus, OldLayoutBelowVersion18)
{
    TPanelStatus &status = Bind(17);
    QByteArray reply(49, '\0');
    reply[47] = char(0x12); // LED word at 47 in the old layout
    reply[48] = char(0x34);
    EXPECT_TRUE(status.FromStream(reply));
    EXPECT_EQ(Item(0)->GetB(2), "96");       // B2.6 and B2.5 turned over
    EXPECT_EQ(Item(0)->AttributeCount(), 9); // DateTime, B1..B8 only
    EXPECT_EQ(status.LedStatus(), 0x1234);
    // Wire bits set: stored clear, and a change again.
    reply[33] = char(0x60);
    EXPECT_TRUE(status.FromStream(reply));
    EXPECT_EQ(Item(0)->GetB(2), "0");
    EXPECT_EQ(qelttest::ReadWholeFile(DataFolder() + "Uploaded/Status.bin").size(), 49);
}

TEST_F(PanelStatus, SameReplyTwiceMovesOnlyLastUpdate)
{
    TPanelStatus &status = Bind(18);
    const QByteArray reply = NewReply({{1, 0x80}});
    ASSERT_TRUE(status.FromStream(reply));
    const QString first = status.XMLLoopStatus()->Get_LastUpdate();
    EXPECT_FALSE(status.FromStream(reply));
    EXPECT_EQ(Count(), 2);
    EXPECT_NE(status.XMLLoopStatus()->Get_LastUpdate(), first);
    EXPECT_EQ(Item(0)->Get_DateTime(), first);
}

TEST_F(PanelStatus, FlagsAndLedWord)
{
    TPanelStatus &status = Bind(18);
    QByteArray reply = NewReply({{16, 0x40}});
    reply[60] = char(0x80);
    reply[61] = char(0x01);
    status.FromStream(reply);
    EXPECT_EQ(status.LedStatus(), 0x8001);
    EXPECT_TRUE(status.Loop2Available());
    EXPECT_FALSE(status.Loop3Available());
    EXPECT_FALSE(status.Loop4Available());
    EXPECT_FALSE(status.MappingInProgress());
    // The session's status chain counts the loops from the stored item through the view.
    EXPECT_EQ(LoopsFromLoopStatus(18, &status), 2);

    // Mapping in progress, suspended, new starts: each bit alone sets the flag.
    const struct
    {
        int version;
        int byte;
        quint8 bit;
    } mapping[] = {{18, 4, 0x01}, {18, 4, 0x08}, {18, 9, 0x02}, {18, 11, 0x10}, {18, 11, 0x80}, {17, 1, 0x01},
                   {17, 2, 0x80}, {17, 4, 0x01}, {17, 5, 0x80}, {17, 5, 0x01},  {17, 6, 0x80}};
    for (const auto &m : mapping) {
        fVersion = m.version;
        status.FromStream(NewReply({{m.byte, m.bit}}));
        EXPECT_TRUE(status.MappingInProgress()) << m.version << " B" << m.byte << " " << int(m.bit);
        status.FromStream(NewReply());
        EXPECT_FALSE(status.MappingInProgress()) << m.version << " B" << m.byte;
    }
    fVersion = 18;
    status.FromStream(NewReply({{16, 0x30}}));
    EXPECT_FALSE(status.Loop2Available());
    EXPECT_TRUE(status.Loop3Available());
    EXPECT_TRUE(status.Loop4Available());
}

TEST_F(PanelStatus, HistoryHoldsAtMost2001Items)
{
    TPanelStatus &status = Bind(18);
    IXMLLoopStatusType root = status.XMLLoopStatus();
    while (root->Count() < 2001) {
        const IXMLLoopStatusItemType item = root->Insert(0);
        item->Set_DateTime(QString::number(root->Count()));
        for (int b = 1; b <= 21; ++b)
            item->SetB(b, "0");
    }
    root->LoopStatusItem(2000)->Set_DateTime("oldest");
    root->LoopStatusItem(1999)->Set_DateTime("second oldest");
    EXPECT_TRUE(status.FromStream(NewReply({{1, 0x80}})));
    EXPECT_EQ(Count(), 2001);
    EXPECT_EQ(Item(2000)->Get_DateTime(), "second oldest");
}

TEST_F(PanelStatus, ClearKeepsNewestAndOldest)
{
    TPanelStatus &status = Bind(18);
    for (int i = 1; i <= 4; ++i)
        ASSERT_TRUE(status.FromStream(NewReply({{1, quint8(i)}})));
    ASSERT_EQ(Count(), 5);
    const QString newest = Item(0)->Get_DateTime();
    status.ClearXML();
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Item(0)->Get_DateTime(), newest);
    EXPECT_EQ(Item(1)->Get_DateTime(), "N/A");
    EXPECT_EQ(LoadLoopStatus(PanelFile(".DLS"))->Count(), 2);
    status.ClearXML(); // two items: nothing to delete
    EXPECT_EQ(Count(), 2);
}

TEST_F(PanelStatus, OlderItemsReadAsZerosPastB8)
{
    TPanelStatus &status = Bind(18);
    const IXMLLoopStatusItemType item = status.XMLLoopStatus()->Insert(0);
    item->Set_DateTime("1");
    for (int b = 1; b <= 8; ++b)
        item->SetB(b, "255");
    TLoopStatusRecord record;
    status.XMLToLoopStatusRecordTo(*item, record);
    EXPECT_EQ(record[7], 255);
    for (int i = 8; i < 21; ++i)
        EXPECT_EQ(record[std::size_t(i)], 0) << i;
    EXPECT_EQ(item->AttributeCount(), 9); // reading created nothing
}

// The history lists each changed bit of consecutive items; from version 18 all 21 bytes count, and
// the editions that hide "Mapping Enabled" hide IDs 33 to 36 there (10 and 11 below 18).
TEST_F(PanelStatus, ShowHistoryRows)
{
    TListViewModel list;
    list.Columns = {{"Type"}, {"Loop"}, {"Description"}, {"Date Time"}, {"Status"}};
    TPanelStatus &status = Bind(18);
    status.ShowHistory(list);
    EXPECT_TRUE(list.Items.empty()); // one item: nothing to compare

    // 0: default item. 1: B1 bit 7 (ID 1) set. 2: B5 back as on the wire (IDs 33..36 turned off) and
    // B21 bit 0 (ID 168) set.
    ASSERT_TRUE(status.FromStream(NewReply({{1, 0x80}})));
    ASSERT_TRUE(status.FromStream(NewReply({{1, 0x80}, {5, 0xF0}, {21, 0x01}})));
    const auto rows = [&](TChannel channel) {
        fChannel = channel;
        status.ShowHistory(list);
        QStringList out;
        for (const TListItemModel &item : list.Items)
            out << QStringLiteral("%1|%2|%3|%4|%5")
                           .arg(std::any_cast<int>(item.Data))
                           .arg(item.Caption, item.SubItems.value(0), item.SubItems.value(1),
                                item.SubItems.value(3))
                       + QStringLiteral("|%1").arg(item.ImageIndex);
        return out;
    };
    EXPECT_EQ(rows(KAV_NRV),
              (QStringList{"36|Normal|Loop4|Mapping Enabled|Restore|5",
                           "35|Normal|Loop3|Mapping Enabled|Restore|5",
                           "34|Normal|Loop2|Mapping Enabled|Restore|5",
                           "33|Normal|Loop1|Mapping Enabled|Restore|5", "168|Fault|Loop4|Spare|Active|4",
                           // the older pair: ID 1 (byte 0) and the four turned bits
                           "1|undef|Card|Undefined|Active|-1", "36|Normal|Loop4|Mapping Enabled|Active|5",
                           "35|Normal|Loop3|Mapping Enabled|Active|5", "34|Normal|Loop2|Mapping Enabled|Active|5",
                           "33|Normal|Loop1|Mapping Enabled|Active|5"}));
    EXPECT_EQ(rows(KAV_QYX), (QStringList{"168|Fault|Loop4|Spare|Active|4", "1|undef|Card|Undefined|Active|-1"}));
    EXPECT_EQ(list.Items.front().SubItems.value(2), DateTimeTextToLocal(Item(0)->Get_DateTime()));
    EXPECT_EQ(list.Columns[3].Caption, "Date Time");
}

TEST_F(PanelStatus, ShowHistoryBelow18ComparesEightBytes)
{
    TListViewModel list;
    TPanelStatus &status = Bind(17);
    QByteArray reply(49, '\0');
    ASSERT_TRUE(status.FromStream(reply)); // IDs 10 and 11 ("Mapping Enabled") turned on
    fChannel = KAV_WRT;
    status.ShowHistory(list);
    EXPECT_TRUE(list.Items.empty());
    fChannel = KAV_DRL;
    status.ShowHistory(list);
    ASSERT_EQ(list.Items.size(), 2u);
    EXPECT_EQ(list.Items[0].SubItems.value(0), "Loop2"); // bit 5 of B2 is ID 11, listed first
    EXPECT_EQ(list.Items[1].SubItems.value(0), "Loop1");
}

TEST_F(PanelStatus, UnknownIdIsListedAlone)
{
    TListViewModel list;
    TPanelStatus &status = Bind(18);
    ASSERT_TRUE(status.FromStream(NewReply({{1, 0x80}})));
    qelttest::WriteWholeFile(DataFolder() + "LoopStatus_4Loop_Lookup.XML",
                             "<LoopStatus_Lookup><LoopStatus_LookupItem ID=\"2\"/></LoopStatus_Lookup>");
    TPanelStatus::Create(nullptr);
    status.ShowHistory(list);
    ASSERT_FALSE(list.Items.empty());
    EXPECT_EQ(list.Items.back().Caption, "Lookup item not found");
    EXPECT_TRUE(list.Items.back().SubItems.isEmpty());
}

TEST_F(PanelStatus, BindingWritesTheDefaultAndReloadsOnlyANewName)
{
    TPanelStatus &status = Bind(18);
    EXPECT_EQ(qelttest::ReadWholeFile(PanelFile(".DLS")), GetEmptyLoopStatusXML().toLatin1());
    status.XMLLoopStatus()->Set_LastUpdate("unsaved");
    status.SetFileName(PanelFile(".DLS"));
    EXPECT_EQ(status.XMLLoopStatus()->Get_LastUpdate(), "unsaved");
    status.SetFileName(fDir.filePath("P2.DLS"));
    EXPECT_EQ(status.XMLLoopStatus()->Get_LastUpdate(), "N/A");
    EXPECT_EQ(status.FileName(), fDir.filePath("P2.DLS"));
}

TEST_F(PanelStatus, BadDocumentsFailWithoutLosingTheLoadedOne)
{
    TPanelStatus &status = Bind(18);
    ASSERT_TRUE(status.FromStream(NewReply({{1, 0x80}})));
    const QString bad = fDir.filePath("P2.DLS");
    qelttest::WriteWholeFile(bad, "<LoopStatus><LoopStatusItem");
    EXPECT_THROW(status.SetFileName(bad), EQeltError);
    EXPECT_EQ(status.FileName(), PanelFile(".DLS"));
    EXPECT_EQ(Count(), 2);

    // A stored byte that is no byte fails the reply before anything changes.
    Item(0)->SetB(3, "300");
    const QString before = status.XMLLoopStatus()->Get_LastUpdate();
    try {
        status.FromStream(NewReply());
        ADD_FAILURE() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_TRUE(e.Message().contains("B3")) << e.Message().toStdString();
    }
    EXPECT_EQ(status.XMLLoopStatus()->Get_LastUpdate(), before);
    EXPECT_EQ(Count(), 2);
}

TEST_F(PanelStatus, FailedSaveKeepsTheFileAndNamesIt)
{
    TPanelStatus &status = Bind(18);
    const QByteArray before = qelttest::ReadWholeFile(PanelFile(".DLS"));
    qelttest::TScopedFileSizeLimit full(200); // the document no longer fits
    ASSERT_TRUE(full.Active());
    try {
        status.FromStream(NewReply({{1, 0x80}}));
        ADD_FAILURE() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_TRUE(e.Message().contains("P1.DLS")) << e.Message().toStdString();
    }
    EXPECT_EQ(qelttest::ReadWholeFile(PanelFile(".DLS")), before);
}

} // namespace
