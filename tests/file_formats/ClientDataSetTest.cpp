// The row/column data set: navigation, the primary index and key search, locate, filter, deleting,
// sorting, a field added after the load, nested sets, and what a read-only set refuses.
#include "file_formats/ClientDataSet.h"

#include <gtest/gtest.h>

namespace {

// Rows (Key text, Number i4): ("b", 3), ("B", 1), ("a", 2), ("10", 4), ("9", null).
std::unique_ptr<TClientDataSet> Sample()
{
    // "Small" is left out of every row below, so it stays null until a test writes it.
    auto data = std::make_unique<TClientDataSet>(TFieldDefList{
        {"Key", TFieldType::ftString, 5, nullptr},
        {"Number", TFieldType::ftInteger, 0, nullptr},
        {"Small", TFieldType::ftSmallint, 0, nullptr},
    });
    // The -1 stands for "no number": the row "9" skips SetValue, so its Number stays null, which
    // the index and filter tests tell apart from a stored 0.
    const std::pair<const char *, int> rows[] = {{"b", 3}, {"B", 1}, {"a", 2}, {"10", 4}, {"9", -1}};
    for (const auto &[key, number] : rows) {
        data->Append();
        data->SetValue("Key", QString::fromLatin1(key));
        if (number >= 0)
            data->SetValue("Number", number);
    }
    // Appending moved the cursor along with the new rows, so it is put back to row 1, where the
    // tests expect to start.
    data->First();
    return data;
}

// Lists the keys in the order the current index and filter give. It moves the cursor to the end,
// so a test that checks a position has to set it again after this call.
QStringList Keys(TClientDataSet &data)
{
    QStringList keys;
    for (data.First(); !data.Eof(); data.Next())
        keys << data.AsString("Key");
    return keys;
}

TEST(ClientDataSet, Navigation)
{
    auto data = Sample();
    EXPECT_TRUE(data->Bof());
    EXPECT_EQ(data->RecNo(), 1);
    data->Prior();
    EXPECT_TRUE(data->Bof());
    data->Last();
    EXPECT_EQ(data->AsString("Key"), "9");
    EXPECT_TRUE(data->IsNull("Number"));
    // A null reads as 0, so IsNull is what tells it from a stored zero.
    EXPECT_EQ(data->AsInteger("Number"), 0);
    data->Next();
    EXPECT_TRUE(data->Eof());
    EXPECT_EQ(data->RecNo(), 5); // stays on the last row
    // Record numbers run from 1 to 5 here; a number outside them answers false and does not raise.
    EXPECT_FALSE(data->SetRecNo(6));
    EXPECT_TRUE(data->SetRecNo(2));
    EXPECT_EQ(data->AsString("Key"), "B");
    EXPECT_THROW(data->AsString("Missing"), EQeltError);

    // Without rows the set is at both ends at once and its record number is 0. Reading still
    // answers null, but writing or deleting raises because there is no current row.
    TClientDataSet empty(TFieldDefList{{"Key", TFieldType::ftString, 5, nullptr}});
    EXPECT_TRUE(empty.Eof());
    EXPECT_TRUE(empty.Bof());
    EXPECT_EQ(empty.RecNo(), 0);
    EXPECT_TRUE(empty.IsNull("Key"));
    EXPECT_THROW(empty.SetValue("Key", QString("x")), EQeltError);
    EXPECT_THROW(empty.Delete(), EQeltError);
}

TEST(ClientDataSet, PrimaryIndexAndFindKey)
{
    auto data = Sample();
    EXPECT_THROW(data->FindKey(QString("a")), EQeltError); // no index yet
    data->AddIndex("Key", {"Key"}, TClientDataSet::ixPrimary);
    // Text order compares characters: "10" comes before "9" because '1' is below '9', and "B"
    // before "a" because capitals have the lower codes.
    EXPECT_EQ(Keys(*data), (QStringList{"10", "9", "B", "a", "b"})); // case-sensitive, as text
    EXPECT_TRUE(data->FindKey(QString("B")));
    EXPECT_EQ(data->AsInteger("Number"), 1);
    EXPECT_TRUE(data->FindKey(qint32(10))); // a number finds the text of its digits
    EXPECT_EQ(data->AsInteger("Number"), 4);
    data->First();
    EXPECT_FALSE(data->FindKey(QString("c")));
    EXPECT_EQ(data->RecNo(), 1); // a miss leaves the cursor

    // The index added last takes effect at once, with no separate call to select it; the order and
    // FindKey both follow it from here.
    data->AddIndex("Number", {"Number"});
    EXPECT_EQ(Keys(*data), (QStringList{"9", "B", "a", "b", "10"})); // null first
    EXPECT_TRUE(data->FindKey(QString("3")));                        // text key on a number field
    EXPECT_EQ(data->AsString("Key"), "b");
    // Text that is no number counts as a miss in a search, whereas SetValue raises on such text.
    EXPECT_FALSE(data->FindKey(QString("three")));

    // Descending order turns the nulls round too, so "9" is now last, and the search has to work
    // against the reversed order.
    data->AddIndex("Desc", {"Number"}, TClientDataSet::ixDescending);
    EXPECT_EQ(Keys(*data), (QStringList{"10", "b", "a", "B", "9"}));
    EXPECT_TRUE(data->FindKey(qint32(2)));
    EXPECT_EQ(data->AsString("Key"), "a");
    // The first two rows, "10" and "9", are skipped; what matters is that "b" and "B" compare
    // equal and "b", appended first, stays first.
    data->AddIndex("NoCase", {"Key"}, TClientDataSet::ixCaseInsensitive);
    EXPECT_EQ(Keys(*data).mid(2), (QStringList{"a", "b", "B"})); // equal keys keep their order
    // Without an index the rows return to the order they were appended in.
    data->ClearIndex();
    EXPECT_EQ(Keys(*data), (QStringList{"b", "B", "a", "10", "9"}));
}

TEST(ClientDataSet, LocateFilterDelete)
{
    auto data = Sample();
    // Locate needs no index. "A" matches the "a" of row 3 when case is ignored, and the same text
    // misses without that option.
    EXPECT_TRUE(data->Locate("Key", QString("A"), TClientDataSet::loCaseInsensitive));
    EXPECT_EQ(data->RecNo(), 3);
    EXPECT_FALSE(data->Locate("Key", QString("A")));
    EXPECT_TRUE(data->Locate("Number", qint32(4)));
    EXPECT_EQ(data->AsString("Key"), "10");
    // With a partial key "1" is enough to match "10", since it only has to be the start of the
    // text.
    EXPECT_TRUE(data->Locate("Key", QString("1"), TClientDataSet::loPartialKey));
    EXPECT_EQ(data->AsString("Key"), "10");

    // The null Number of "9" reads as 0 and fails the test, as does the 1 of "B", which leaves
    // three rows.
    data->SetFilter([](const TRecordView &row) { return row.AsInteger("Number") >= 2; });
    EXPECT_EQ(Keys(*data), (QStringList{"b", "a", "10"}));
    // Record numbers count the rows the filter lets through: 2 is "a", although it was the third
    // row appended.
    data->SetRecNo(2);
    data->Delete();
    EXPECT_EQ(data->AsString("Key"), "10"); // the row after the deleted one
    EXPECT_EQ(Keys(*data), (QStringList{"b", "10"}));
    // With no row after the deleted one, the cursor has to step back.
    data->Last();
    data->Delete();
    EXPECT_EQ(data->AsString("Key"), "b"); // the new last row
    // Rows the filter hid come back untouched; the two deleted through the filter stay gone.
    data->SetFilter(nullptr);
    EXPECT_EQ(Keys(*data), (QStringList{"b", "B", "9"}));
}

TEST(ClientDataSet, ValuesAndReadOnly)
{
    auto data = Sample();
    // Text is converted to the type of the field. 40000 is beyond the 32767 a 16-bit integer can
    // hold, so it raises instead of wrapping.
    data->SetValue("Small", QString("-12"));
    EXPECT_EQ(data->AsInteger("Small"), -12);
    EXPECT_THROW(data->SetValue("Small", qint32(40000)), EQeltError);
    EXPECT_THROW(data->SetValue("Number", QString("x")), EQeltError);
    data->SetValue("Key", qint32(7)); // a number into text
    EXPECT_EQ(data->AsString("Key"), "7");

    data->SetReadOnly(true);
    EXPECT_THROW(data->SetValue("Key", QString("x")), EQeltError);
    EXPECT_THROW(data->Delete(), EQeltError);
    EXPECT_THROW(data->Append(), EQeltError);
    // A field added after the load stays writable: a reader may number the rows.
    data->AddField({"RowNo", TFieldType::ftInteger, 0, nullptr});
    // A name can be used once; the second try raises for the duplicate, as the first one went
    // through on the same read-only set.
    EXPECT_THROW(data->AddField({"RowNo", TFieldType::ftInteger, 0, nullptr}), EQeltError);
    int n = 0;
    for (data->First(); !data->Eof(); data->Next())
        data->SetValue("RowNo", ++n);
    // Read-only rows can still be indexed. The rows were numbered 1 to 5 in load order, so
    // descending order puts "9", the fifth, first.
    data->AddIndex("RowNo", {"RowNo"}, TClientDataSet::ixDescending);
    data->First();
    EXPECT_EQ(data->AsInteger("RowNo"), 5);
    EXPECT_EQ(data->AsString("Key"), "9");
}

TEST(ClientDataSet, NestedSetsFollowTheirMaster)
{
    const auto childDefs =
        std::make_shared<const TFieldDefList>(TFieldDefList{{"Code", TFieldType::ftInteger, 0, nullptr}});
    TClientDataSet master(TFieldDefList{{"Name", TFieldType::ftString, 10, nullptr},
                                        {"Events", TFieldType::ftDataSet, 0, childDefs}});
    // With no master row yet the nested set is an empty set, not a null pointer.
    EXPECT_EQ(master.NestedDataSet("Events")->RecordCount(), 0);
    EXPECT_THROW(master.NestedDataSet("Name"), EQeltError);
    for (int row = 0; row < 2; ++row) {
        master.Append();
        master.SetValue("Name", QStringLiteral("R%1").arg(row));
        TClientDataSet *events = master.NestedDataSet("Events");
        // Row 0 gets the code 0 and row 1 gets 100 and 101, so both the count and the values show
        // whose details are being read.
        for (int e = 0; e <= row; ++e) {
            events->Append();
            events->SetValue("Code", 100 * row + e);
        }
    }
    master.First();
    // The pointer is fetched once and kept: after master.Next() the same object shows the details
    // of the new row.
    TClientDataSet *events = master.NestedDataSet("Events");
    EXPECT_EQ(events->RecordCount(), 1);
    master.Next();
    EXPECT_EQ(events->RecordCount(), 2);
    events->Last();
    EXPECT_EQ(events->AsInteger("Code"), 101);
    // A nested set has its fields from the definition in the master and takes none of its own.
    EXPECT_THROW(events->AddField({"X", TFieldType::ftString, 1, nullptr}), EQeltError);
    master.SetReadOnly(true);
    // The first master row has one event, so the write below is refused for being read-only and
    // not for lack of a row.
    master.First();
    EXPECT_THROW(events->SetValue("Code", 1), EQeltError); // a read-only master's details too
    // An index is allowed on a read-only set, as shown above with RowNo, so it is the nested field
    // that is refused as a key.
    EXPECT_THROW(master.AddIndex("Events", {"Events"}), EQeltError);
}

} // namespace
