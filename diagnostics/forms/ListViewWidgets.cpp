#include "diagnostics/forms/ListViewWidgets.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QSignalBlocker>

void SetCheckedSilently(QCheckBox *CheckBox, bool Checked)
{
    if (!CheckBox)
        return;
    const QSignalBlocker blocker(CheckBox);
    CheckBox->setChecked(Checked);
}

void SetHeaderSortImage(QHeaderView *Header, int ColumnIndex, int ImageIndex, bool ShowImage)
{
    if (!Header)
        return;
    if (!ShowImage || ImageIndex < 0) {
        Header->setSortIndicatorShown(false);
        return;
    }
    Header->setSortIndicator(ColumnIndex, ImageIndex == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    Header->setSortIndicatorShown(true);
}

void ClearHeaderSortImages(QHeaderView *Header)
{
    SetHeaderSortImage(Header, -1, -1, false);
}

void ShowHeaderSortImages(const TListViewModel &ListView, QHeaderView *Header)
{
    for (std::size_t i = 0; i < ListView.Columns.size(); ++i)
        if (ListView.Columns[i].HeaderImage >= 0) {
            SetHeaderSortImage(Header, int(i), ListView.Columns[i].HeaderImage, true);
            return;
        }
    ClearHeaderSortImages(Header);
}
