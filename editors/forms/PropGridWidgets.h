#pragma once
// The parts the property grids share: the object inspector and the actual/expected comparison draw
// their rows in grids of one column made the same way, draw check-box rows with the same box, and
// lay the same in-place editor widgets over the value cell of the current row.
#include "editors/PropEditorModel.h"

#include <QStyledItemDelegate>

#include <functional>
#include <map>

class QTableWidget;
class QWidget;
class TObjectInspectorModel;

// Item data of a value cell: 0 text, 1 an empty check box, 2 a marked one.
inline constexpr int kPropCheckRole = Qt::UserRole + 1;

// Draws the check box of a check-box row: 14 px wide, 20 px into the cell, 4 px inset at top and
// bottom, sunken, a cross when marked.
class TPropValueDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *aPainter, const QStyleOptionViewItem &aOption, const QModelIndex &aIndex) const override;
};

// A grid of one column, rows of 20 px, no headers, no scroll bars of its own, scrolled by item.
QTableWidget *MakePropGrid(const char *aName, QWidget *aParent);

// One editor widget for each editor model of aModel, hidden, children of aParent and named by the
// names the tests find them by ("fPropStringEditor" …). aLeave runs when a text editor loses the focus; the memo
// editor's double click opens the memo dialog.
std::map<TPropEditorKind, QWidget *> MakePropEditorWidgets(TObjectInspectorModel &aModel, QWidget *aParent,
                                                           const std::function<void(TPropEditorKind)> &aLeave);

// The editor widget follows its model before it is shown (the list, when aReReadList, is read again
// each time it drops down).
void RefreshPropEditorWidget(QWidget &aWidget, bool aReReadList);
