// The shared helpers of the diagnostics: condition kinds, bits, the hexadecimal dump, and sorting
// and sizing list views (on the model, and the widget helpers under the offscreen platform).
#include "diagnostics/forms/ListViewWidgets.h"
#include "diagnostics/uDiagnostics_Globals.h"

#include <QBuffer>
#include <QCheckBox>
#include <QHeaderView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Names are matched without regard to case. An unknown name gives nullopt and not Undef, so
// callers can tell the two apart. Undef has image index -1.
TEST(DiagnosticsGlobals, StatusTypesByName)
{
    EXPECT_EQ(StatusTypeFromName("undef"), TStatusType::Undef);
    EXPECT_EQ(StatusTypeFromName("FAULT"), TStatusType::Fault);
    EXPECT_EQ(StatusTypeFromName("Normal"), TStatusType::Normal);
    EXPECT_EQ(StatusTypeFromName("Warning"), std::nullopt);
    EXPECT_EQ(StatusTypeName(TStatusType::Active), "Active");
    EXPECT_EQ(StatusTypeImageIndex(TStatusType::Trouble), 3);
    EXPECT_EQ(StatusTypeImageIndex(TStatusType::Undef), -1);
}

TEST(DiagnosticsGlobals, BitsAndHexText)
{
    // 0x0F is 1111 in binary; clearing bit 2, worth 4, leaves 1011, which is 0x0B.
    EXPECT_EQ(SetBitValue(0x0F, 2, false), 0x0B);
    EXPECT_EQ(SetBitValue(0, 7, true), 0x80);
    // 63 modulo 32 is 31, the highest bit and the only one set here.
    EXPECT_TRUE(IsBitOn(qint32(0x80000000u), 63)); // modulo 32

    // The length is given because the zero byte in the middle would otherwise end the text after
    // one byte.
    QByteArray bytes("\x7E\x00\x1A", 3);
    QBuffer stream(&bytes);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    // The stream is moved off its start to show that the dump still covers all the bytes.
    // Afterwards it stands at 0, not back at 2.
    stream.seek(2);
    QString text = "x";
    StreamToHexText(stream, text);
    EXPECT_EQ(text, "x[7E][00][1A]");
    EXPECT_EQ(stream.pos(), 0);
    QBuffer empty;
    ASSERT_TRUE(empty.open(QIODevice::ReadOnly));
    // An empty stream adds nothing and leaves the text already there.
    StreamToHexText(empty, text);
    EXPECT_EQ(text, "x[7E][00][1A]");
}

// The device numbers are chosen so that number order (9, 10, 100) and text order (10, 100, 9)
// differ. Column 0 is the item's own text, and the sub-items follow from column 1, which puts the
// dirt value in column 3.
TListViewModel Devices()
{
    TListViewModel list;
    list.Name = "lvDevices";
    list.Columns = {{"Device"}, {"Model"}, {"Serial"}, {"% Dirty"}};
    for (const auto &[device, model, dirty] :
         {std::tuple{"10", "b", "5"}, std::tuple{"9", "A", "40"}, std::tuple{"100", "c", "7"}})
        list.Items.push_back({device, {model, "s", dirty}, -1, {}});
    return list;
}

QStringList Column(const TListViewModel &list, int column)
{
    QStringList out;
    for (const TListItemModel &item : list.Items)
        out << item.ColumnText(column);
    return out;
}

TEST(DiagnosticsGlobals, SortToggleMarksAndMemory)
{
    TListViewModel list = Devices();
    TDeviceSortMemory memory;
    // The result tells the direction used: true for ascending. Each further call on the same
    // column turns it round.
    EXPECT_TRUE(SortListViewByColumn(0, list, &memory)); // numbers: 9 before 10 before 100
    EXPECT_EQ(Column(list, 0), (QStringList{"9", "10", "100"}));
    // Header image 0 marks an ascending column, 1 a descending one and -1 an unsorted one.
    EXPECT_EQ(list.Columns[0].HeaderImage, 0);
    EXPECT_TRUE(memory.DeviceSortRemembered);
    EXPECT_EQ(memory.DeviceSortColumn, 0);

    EXPECT_FALSE(SortListViewByColumn(0, list, &memory));
    EXPECT_EQ(Column(list, 0), (QStringList{"100", "10", "9"}));
    EXPECT_EQ(list.Columns[0].HeaderImage, 1);
    EXPECT_FALSE(memory.DeviceSortAscending);

    // Another column starts from its own toggle; case is ignored; the old mark goes.
    EXPECT_TRUE(SortListViewByColumn(1, list, &memory));
    EXPECT_EQ(Column(list, 1), (QStringList{"A", "b", "c"}));
    EXPECT_EQ(list.Columns[0].HeaderImage, -1);
    EXPECT_EQ(list.Columns[1].HeaderImage, 0);
    EXPECT_EQ(memory.DeviceSortColumn, 1);

    // "% Dirty" in column 3 compares numbers.
    EXPECT_TRUE(SortListViewByColumn(3, list));
    // As text, "40" would come before "5".
    EXPECT_EQ(Column(list, 3), (QStringList{"5", "7", "40"}));

    // Another list is not remembered; a text column sorts as text.
    TListViewModel other = Devices();
    other.Name = "lvLoopStatus_History";
    // The caption makes the difference: the same values sorted as numbers under "Device".
    other.Columns[0].Caption = "Type";
    TDeviceSortMemory untouched;
    SortListViewByColumn(0, other, &untouched);
    EXPECT_EQ(Column(other, 0), (QStringList{"10", "100", "9"}));
    EXPECT_FALSE(untouched.DeviceSortRemembered);
}

TEST(DiagnosticsGlobals, CompareRoutines)
{
    const TListItemModel a{"2", {"x", "y", "10"}, -1, {}}, b{"10", {"X", "y", "9"}, -1, {}};
    EXPECT_EQ(CompareListItemsAsNumbers(a, b, 0, true), -1);
    // A descending compare only turns the sign round.
    EXPECT_EQ(CompareListItemsAsNumbers(a, b, 0, false), 1);
    // Column 3 is the third sub-item, so 10 is compared with 9.
    EXPECT_EQ(CompareListItemsAsNumbers(a, b, 3, true), 1);
    EXPECT_EQ(CompareListItemsAsNumbers(a, b, 1, true), 0); // text, case ignored
    EXPECT_EQ(CompareListItemsAsText(a, b, 0, true), 1);    // "2" after "10" as text
    EXPECT_EQ(CompareListItemsAsText(a, b, 5, true), 0);    // past the sub-items: both empty
}

TEST(DiagnosticsGlobals, FitListColumnWidth)
{
    TListViewModel list;
    list.ClientWidth = 700;
    list.Columns = {{"a", 300}, {"b", 200}, {"c", 80}};
    // The column gets what the others leave: 700 - 300 - 200 = 200. Its own earlier width of 80
    // does not count.
    FitListColumnWidth(2, 100, list);
    EXPECT_EQ(list.Columns[2].Width, 200);
    list.Columns[0].Width = 450;
    // Now only 700 - 450 - 200 = 50 is left, so the minimum of 100 applies, even though the
    // columns are then wider than the list.
    FitListColumnWidth(2, 100, list);
    EXPECT_EQ(list.Columns[2].Width, 100);
}

TEST(DiagnosticsWidgets, CheckSilentlyAndHeaderMarks)
{
    QCheckBox box;
    int handled = 0;
    QObject::connect(&box, &QCheckBox::toggled, [&] { ++handled; });
    // The box changes its state, but the connected handler must not run.
    SetCheckedSilently(&box, true);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(handled, 0);
    box.setChecked(false); // the handler is attached again
    EXPECT_EQ(handled, 1);

    QTreeWidget tree;
    tree.setColumnCount(3);
    TListViewModel list;
    list.Columns = {{"a"}, {"b"}, {"c"}};
    // Image 1 on column 2 has to come out as a descending sort indicator in the header.
    SetHeaderSortImage(list, 2, 1, true);
    ShowHeaderSortImages(list, tree.header());
    EXPECT_TRUE(tree.header()->isSortIndicatorShown());
    EXPECT_EQ(tree.header()->sortIndicatorSection(), 2);
    EXPECT_EQ(tree.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    ClearHeaderSortImages(list);
    // Clearing changes only the model; the widget follows when the marks are shown again.
    ShowHeaderSortImages(list, tree.header());
    EXPECT_FALSE(tree.header()->isSortIndicatorShown());
}

} // namespace
