/*
 * Builds report-style lists from a list model and keeps them showing it. MakeList creates the
 * widget with the model's name and captions; ShowList then replaces the rows on each call and puts
 * the model's sort mark on the header. Sorting itself stays with the model: the header only
 * displays an indicator. A fill column, when asked for, is fitted by an event-filter object that
 * lives and dies with its list.
 */
#include "diagnostics/forms/ListViewWidgets.h"

#include <QCheckBox>
#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>
#include <QHeaderView>
#include <QSignalBlocker>

#include <algorithm>

namespace {

// Keeps one column as wide as the room the others leave in the list, and never narrower than its
// minimum or its longest text (the list scrolls then). Re-fits when the list is resized or another column is.
class TFillColumn final : public QObject
{
public:
    // The list is the QObject parent, so it deletes this object; no other pointer to it is kept.
    TFillColumn(QTreeWidget *aList, int aColumn, int aMinimum)
        : QObject(aList), fList(aList), fColumn(aColumn), fMinimum(aMinimum)
    {
        aList->header()->setStretchLastSection(false);
        // The viewport is watched rather than the list because Fit measures the viewport, whose
        // width also changes when a vertical scroll bar appears.
        aList->viewport()->installEventFilter(this);
        // Changes of the fill column itself are skipped, otherwise the resizeSection in Fit would
        // call Fit again.
        connect(aList->header(), &QHeaderView::sectionResized, this, [this](int aSection, int, int) {
            if (aSection != fColumn)
                Fit();
        });
    }

    bool eventFilter(QObject *, QEvent *aEvent) override
    {
        if (aEvent->type() == QEvent::Resize)
            Fit();
        return false;
    }

private:
    void Fit()
    {
        QHeaderView *header = fList->header();
        if (fColumn >= header->count())
            return;
        int others = 0;
        for (int column = 0; column < header->count(); ++column)
            if (column != fColumn && !header->isSectionHidden(column))
                others += header->sectionSize(column);
        // Never narrower than its longest text either.
        int text = 0;
        for (int row = 0; row < fList->topLevelItemCount(); ++row)
            text = std::max(text,
                            fList->fontMetrics().horizontalAdvance(fList->topLevelItem(row)->text(fColumn)) + 16);
        // With a minimum of 100, a longest text of 150 + 16 = 166 and others taking 320, a
        // viewport of 500 gives 180; one of 400 leaves only 80, so 166 wins and the list scrolls
        // sideways.
        const int width = std::max({fMinimum, text, fList->viewport()->width() - others});
        if (header->sectionSize(fColumn) != width)
            header->resizeSection(fColumn, width);
    }

    QTreeWidget *fList;
    int fColumn;
    int fMinimum;
};

} // namespace

void SetCheckedSilently(QCheckBox *CheckBox, bool Checked)
{
    if (!CheckBox)
        return;
    const QSignalBlocker blocker(CheckBox);
    CheckBox->setChecked(Checked);
}

// A negative ImageIndex hides the indicator just as ShowImage = false does; an index above 0
// counts as descending. A null header is ignored.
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
    // QHeaderView has a single sort indicator, so the first marked column wins: HeaderImage values
    // -1, 1, 0 show column 1 as descending.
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
    // An index without a colour yields an invalid QColor, which becomes a null icon, so the row
    // has no picture.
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

// The list is returned without a parent; the caller has to place it in a layout or give it one.
QTreeWidget *MakeList(const TListViewModel &aModel, int aFill, int aFillMinimum)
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
    if (aFill >= 0)
        new TFillColumn(list, aFill, aFillMinimum);
    return list;
}

void ShowList(QTreeWidget *aList, const TListViewModel &aModel)
{
    // Clearing deletes the old rows, so selection and current row are lost on each call.
    aList->clear();
    for (const TListItemModel &item : aModel.Items) {
        // Passing the list as parent appends the row and hands over ownership. The caption is
        // column 0 and SubItems start at column 1.
        auto *row = new QTreeWidgetItem(aList, QStringList{item.Caption} + item.SubItems);
        row->setIcon(0, ListImageIcon(item.ImageIndex));
    }
    ShowHeaderSortImages(aModel, aList->header());
}
