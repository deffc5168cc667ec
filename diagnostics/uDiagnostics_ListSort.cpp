// Sorting list views by a clicked column, their header marks, and fitting a column to the width.
#include "diagnostics/uDiagnostics_Globals.h"

#include "foundation/StringResource.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>

namespace {

constexpr char kDeviceCaption[] = "Device";
constexpr char kDirtyCaption[] = "% Dirty";
constexpr char kDeviceListName[] = "lvDevices";

// The columns compared as numbers when the sort column is a numeric one.
constexpr int kNumberColumns[] = {0, 3, 11};

// Reduces a comparison of any size to -1, 0 or 1 and flips it for a descending sort. Equal stays 0
// in both directions.
int Directed(int raw, bool ascending)
{
    if (raw < 0)
        return ascending ? -1 : 1;
    if (raw > 0)
        return ascending ? 1 : -1;
    return 0;
}

int RawTextCompare(const QString &a, const QString &b)
{
    QCollator collator{QLocale()};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator.compare(a, b);
}

} // namespace

int CompareListItemsAsText(const TListItemModel &aItem1, const TListItemModel &aItem2, int aColumn,
                           bool aAscending)
{
    return Directed(RawTextCompare(aItem1.ColumnText(aColumn), aItem2.ColumnText(aColumn)), aAscending);
}

int CompareListItemsAsNumbers(const TListItemModel &aItem1, const TListItemModel &aItem2, int aColumn,
                              bool aAscending)
{
    if (std::find(std::begin(kNumberColumns), std::end(kNumberColumns), aColumn) != std::end(kNumberColumns)) {
        bool ok1 = false, ok2 = false;
        // Both texts must be integers to count as numbers: 9 then comes before 10, while as text
        // "10" would come first.
        const int n1 = aItem1.ColumnText(aColumn).trimmed().toInt(&ok1);
        const int n2 = aItem2.ColumnText(aColumn).trimmed().toInt(&ok2);
        // Compared rather than subtracted, because the difference of two ints can overflow.
        if (ok1 && ok2)
            return Directed(n1 < n2 ? -1 : (n1 > n2 ? 1 : 0), aAscending);
    }
    return CompareListItemsAsText(aItem1, aItem2, aColumn, aAscending);
}

void SetHeaderSortImage(TListViewModel &aListView, int aColumnIndex, int aImageIndex, bool aShowImage)
{
    if (aColumnIndex < 0 || std::size_t(aColumnIndex) >= aListView.Columns.size())
        return;
    aListView.Columns[std::size_t(aColumnIndex)].HeaderImage = aShowImage ? aImageIndex : -1;
}

void ClearHeaderSortImages(TListViewModel &aListView)
{
    for (TListColumnModel &column : aListView.Columns)
        column.HeaderImage = -1;
}

bool SortListViewByColumn(int aColumn, TListViewModel &aListView, TDeviceSortMemory *aDeviceSort)
{
    if (aColumn < 0 || std::size_t(aColumn) >= aListView.Columns.size())
        return true;
    TListColumnModel &column = aListView.Columns[std::size_t(aColumn)];
    // Each column keeps its own Tag, which must be 0 or 1. Clicking A, then B, then A again sorts
    // A descending, since A's Tag was still 1.
    column.Tag = 1 - column.Tag;
    const bool ascending = column.Tag == 1;

    // The captions are matched against the translated words, so the list must already show them in
    // the current language. The numeric comparison still checks the column number: a "Device"
    // column at index 5 sorts as text.
    const bool numeric = column.Caption == TranslateText(QString::fromLatin1(kDeviceCaption))
                         || column.Caption == TranslateText(QString::fromLatin1(kDirtyCaption));
    const auto compare = numeric ? CompareListItemsAsNumbers : CompareListItemsAsText;
    // Stable, so items equal in this column keep their earlier order; sorting by one column and
    // then another leaves the first as the secondary order. The direction is applied inside the
    // comparison, so this holds for descending sorts too.
    std::stable_sort(aListView.Items.begin(), aListView.Items.end(),
                     [&](const TListItemModel &a, const TListItemModel &b) {
                         return compare(a, b, aColumn, ascending) < 0;
                     });

    // All marks go first, then the sorted column gets its own; the other way round would wipe the
    // new mark.
    ClearHeaderSortImages(aListView);
    SetHeaderSortImage(aListView, aColumn, ascending ? 0 : 1, true);
    if (aDeviceSort && aListView.Name == QLatin1String(kDeviceListName)) {
        aDeviceSort->DeviceSortColumn = aColumn;
        aDeviceSort->DeviceSortAscending = ascending;
        aDeviceSort->DeviceSortRemembered = true;
    }
    return ascending;
}

void FitListColumnWidth(int aIndex, int aWidth, TListViewModel &aListView)
{
    if (aIndex < 0 || std::size_t(aIndex) >= aListView.Columns.size())
        return;
    int others = 0;
    for (std::size_t i = 0; i < aListView.Columns.size(); ++i)
        if (int(i) != aIndex)
            others += aListView.Columns[i].Width;
    // With a client width of 500 and 380 taken by the others, a wanted 100 becomes 120 to fill the
    // list, while a wanted 150 stays 150 and the columns exceed the client width.
    aListView.Columns[std::size_t(aIndex)].Width = std::max(aWidth, aListView.ClientWidth - others);
}
