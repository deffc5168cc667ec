#include "foundation/forms/TranslateListview.h"

#include "foundation/StringResource.h"

#include <QTreeWidget>

namespace {

// Where a column keeps the caption it was given.
constexpr int kOriginalCaptionRole = Qt::UserRole + 7;

} // namespace

void TranslateListview(QTreeWidget *aListView)
{
    if (!aListView)
        return;
    QTreeWidgetItem *header = aListView->headerItem();
    for (int column = 0; column < header->columnCount(); ++column) {
        QVariant original = header->data(column, kOriginalCaptionRole);
        if (!original.isValid()) {
            original = header->text(column);
            header->setData(column, kOriginalCaptionRole, original);
        }
        header->setText(column, TranslateText(original.toString())); // QELT_TR_NOOP: the lists' column captions
    }
}
