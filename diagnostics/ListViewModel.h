#pragma once
// The headless model of a report-style list view of the diagnostics: columns with their captions,
// widths, sort toggles and header marks, and items with a caption, sub-items, a row picture and a
// link to what they show. The model code fills, sorts and sizes it; a window renders it.
#include <QString>
#include <QStringList>
#include <Qt>

#include <any>
#include <vector>

struct TListColumnModel
{
    QString Caption;
    int Width = 50;
    // The column's sort toggle (0 or 1), kept for the life of the list.
    int Tag = 0;
    Qt::Alignment Alignment = Qt::AlignLeft;
    // The header's sort mark: 0 ascending, 1 descending, -1 none.
    int HeaderImage = -1;
};

struct TListItemModel
{
    QString Caption;
    QStringList SubItems;
    // The row picture (TStatusType image index), -1 for none.
    int ImageIndex = -1;
    // What the row shows (a document item), empty when nothing.
    std::any Data;

    // Column 0 is the caption, column n > 0 sub-item n - 1; "" past the last sub-item.
    QString ColumnText(int column) const
    {
        if (column == 0)
            return Caption;
        return column - 1 < SubItems.size() ? SubItems[column - 1] : QString();
    }
};

struct TListViewModel
{
    QString Name; // the component name ("lvDevices", "lvLoopStatus_History")
    std::vector<TListColumnModel> Columns;
    std::vector<TListItemModel> Items;
    int ClientWidth = 0; // pixels the columns may fill
};
