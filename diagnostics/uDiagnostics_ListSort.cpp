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

int CompareListItemsAsText(const TListItemModel &Item1, const TListItemModel &Item2, int Column, bool Ascending)
{
    return Directed(RawTextCompare(Item1.ColumnText(Column), Item2.ColumnText(Column)), Ascending);
}

int CompareListItemsAsNumbers(const TListItemModel &Item1, const TListItemModel &Item2, int Column, bool Ascending)
{
    if (std::find(std::begin(kNumberColumns), std::end(kNumberColumns), Column) != std::end(kNumberColumns)) {
        bool ok1 = false, ok2 = false;
        const int n1 = Item1.ColumnText(Column).trimmed().toInt(&ok1);
        const int n2 = Item2.ColumnText(Column).trimmed().toInt(&ok2);
        if (ok1 && ok2)
            return Directed(n1 < n2 ? -1 : (n1 > n2 ? 1 : 0), Ascending);
    }
    return CompareListItemsAsText(Item1, Item2, Column, Ascending);
}

void SetHeaderSortImage(TListViewModel &ListView, int ColumnIndex, int ImageIndex, bool ShowImage)
{
    if (ColumnIndex < 0 || std::size_t(ColumnIndex) >= ListView.Columns.size())
        return;
    ListView.Columns[std::size_t(ColumnIndex)].HeaderImage = ShowImage ? ImageIndex : -1;
}

void ClearHeaderSortImages(TListViewModel &ListView)
{
    for (TListColumnModel &column : ListView.Columns)
        column.HeaderImage = -1;
}

bool SortListViewByColumn(int Column, TListViewModel &ListView, TDeviceSortMemory *DeviceSort)
{
    if (Column < 0 || std::size_t(Column) >= ListView.Columns.size())
        return true;
    TListColumnModel &column = ListView.Columns[std::size_t(Column)];
    column.Tag = 1 - column.Tag;
    const bool ascending = column.Tag == 1;

    const bool numeric = column.Caption == TranslateText(QString::fromLatin1(kDeviceCaption))
                         || column.Caption == TranslateText(QString::fromLatin1(kDirtyCaption));
    const auto compare = numeric ? CompareListItemsAsNumbers : CompareListItemsAsText;
    std::stable_sort(ListView.Items.begin(), ListView.Items.end(),
                     [&](const TListItemModel &a, const TListItemModel &b) {
                         return compare(a, b, Column, ascending) < 0;
                     });

    ClearHeaderSortImages(ListView);
    SetHeaderSortImage(ListView, Column, ascending ? 0 : 1, true);
    if (DeviceSort && ListView.Name == QLatin1String(kDeviceListName)) {
        DeviceSort->DeviceSortColumn = Column;
        DeviceSort->DeviceSortAscending = ascending;
        DeviceSort->DeviceSortRemembered = true;
    }
    return ascending;
}

void FitListColumnWidth(int Index, int Width, TListViewModel &ListView)
{
    if (Index < 0 || std::size_t(Index) >= ListView.Columns.size())
        return;
    int others = 0;
    for (std::size_t i = 0; i < ListView.Columns.size(); ++i)
        if (int(i) != Index)
            others += ListView.Columns[i].Width;
    ListView.Columns[std::size_t(Index)].Width = std::max(Width, ListView.ClientWidth - others);
}
