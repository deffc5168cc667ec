#include "diagnostics/forms/ListViewWidgets.h"

#include <QCheckBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>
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

namespace {

// The image list of the diagnostics windows: 2 green, 3 yellow, 4 red, 5 grey.
QColor ImageColor(int aImage)
{
    switch (aImage) {
    case 2: return QColor(0, 160, 0);
    case 3: return QColor(230, 200, 0);
    case 4: return QColor(210, 0, 0);
    case 5: return QColor(150, 150, 150);
    default: return {};
    }
}

} // namespace

QIcon ListImageIcon(int aImage)
{
    const QColor color = ImageColor(aImage);
    if (!color.isValid())
        return {};
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(color.darker());
    painter.drawEllipse(2, 2, 12, 12);
    return QIcon(pixmap);
}

QTreeWidget *MakeList(const TListViewModel &aModel, int aFill)
{
    auto *list = new QTreeWidget;
    list->setObjectName(aModel.Name);
    list->setRootIsDecorated(false);
    list->setAlternatingRowColors(false);
    QStringList captions;
    for (const TListColumnModel &column : aModel.Columns)
        captions << column.Caption;
    list->setHeaderLabels(captions);
    list->header()->setSectionsClickable(true);
    if (aFill >= 0) {
        list->header()->setStretchLastSection(false);
        list->header()->setSectionResizeMode(aFill, QHeaderView::Stretch);
    }
    return list;
}

void ShowList(QTreeWidget *aList, const TListViewModel &aModel)
{
    aList->clear();
    for (const TListItemModel &item : aModel.Items) {
        auto *row = new QTreeWidgetItem(aList, QStringList{item.Caption} + item.SubItems);
        row->setIcon(0, ListImageIcon(item.ImageIndex));
    }
    ShowHeaderSortImages(aModel, aList->header());
}
