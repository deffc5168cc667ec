/*
 * Supplies the cell drawing, the grid and the editor widgets from which a property grid is put
 * together. MakePropGrid gives an empty grid that does not edit its own cells;
 * MakePropEditorWidgets creates the hidden widgets that do the editing, each tied to a model
 * obtained from the TObjectInspectorModel passed in. RefreshPropEditorWidget brings one of them up
 * to date with its model before it is shown. The delegate decides what to draw from the number
 * stored under kPropCheckRole.
 */
#include "editors/forms/PropGridWidgets.h"

#include "editors/ObjectInspectorModel.h"
#include "editors/forms/PropEditor.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>

void TPropValueDelegate::paint(QPainter *aPainter, const QStyleOptionViewItem &aOption,
                               const QModelIndex &aIndex) const
{
    using TModel = TObjectInspectorModel;
    const int check = aIndex.data(kPropCheckRole).toInt();
    // The base draws the cell first, so the box lies on top of it. A cell without the role gives 0
    // and gets no box.
    QStyledItemDelegate::paint(aPainter, aOption, aIndex);
    if (check == 0)
        return;
    const QRect box(aOption.rect.left() + TModel::CheckBoxLeft, aOption.rect.top() + TModel::CheckBoxInset,
                    TModel::CheckBoxSize, aOption.rect.height() - 2 * TModel::CheckBoxInset);
    aPainter->save();
    aPainter->fillRect(box, aOption.palette.base());
    aPainter->setPen(aOption.palette.color(QPalette::Dark));
    aPainter->drawLine(box.topLeft(), box.topRight());
    aPainter->drawLine(box.topLeft(), box.bottomLeft());
    aPainter->setPen(aOption.palette.color(QPalette::Light));
    aPainter->drawLine(box.bottomLeft(), box.bottomRight());
    aPainter->drawLine(box.topRight(), box.bottomRight());
    if (check == 2) {
        aPainter->setPen(QPen(aOption.palette.color(QPalette::Text), 2));
        // In a cell 20 px high the box is 14 x 12 px; 3 px less on each side leaves 8 x 6 px for
        // the cross.
        const QRect in = box.adjusted(3, 3, -3, -3);
        aPainter->drawLine(in.topLeft(), in.bottomRight());
        aPainter->drawLine(in.topRight(), in.bottomLeft());
    }
    aPainter->restore();
}

QTableWidget *MakePropGrid(const char *aName, QWidget *aParent)
{
    auto *grid = new QTableWidget(aParent);
    grid->setObjectName(QLatin1String(aName));
    grid->setColumnCount(1);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(TObjectInspectorModel::RowHeight);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The cells are edited by the widgets laid over them, so the table must not open an editor of
    // its own.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setShowGrid(true);
    grid->setFrameShape(QFrame::NoFrame);
    grid->setWordWrap(false);
    return grid;
}

std::map<TPropEditorKind, QWidget *> MakePropEditorWidgets(TObjectInspectorModel &aModel, QWidget *aParent,
                                                           const std::function<void(TPropEditorKind)> &aLeave)
{
    using K = TPropEditorKind;
    std::map<K, QWidget *> editors;
    const std::pair<K, const char *> lines[] = {
        {K::ekString, "fPropStringEditor"},   {K::ekSerialNumber, "fPropSerialNumberEditor"},
        {K::ekInteger, "fPropIntegerEditor"}, {K::ekHex, "fPropHexEditor"},
        {K::ekPhone, "fPropPhoneEditor"},     {K::ekModemPhone, "fPropModemPhoneEditor"},
        {K::ekMemo, "fPropMemoEditor"},       {K::ekCID, "fPropCIDEditor"},
        {K::ekName, "fPropNameEditor"},       {K::ekPassword, "fPropPasswordEditor"},
    };
    for (const auto &[kind, name] : lines) {
        auto *edit = new TPropBaseEditor(aModel.Editor(kind), aParent);
        // aLeave is copied into each handler, so the caller's function object need not live on.
        // kind is captured with an initialiser because a C++17 lambda cannot capture a structured
        // binding by its plain name.
        edit->OnLeave = [aLeave, kind = kind] { aLeave(kind); };
        editors[kind] = edit;
        edit->setObjectName(QLatin1String(name));
    }
    // The cast holds because ekMemo is in the list above. aModel is captured by reference and must
    // outlive the editor.
    static_cast<TPropBaseEditor *>(editors[K::ekMemo])->OnDoubleClick = [&aModel] {
        aModel.MemoEditor().OpenMemoDialog();
    };
    editors[K::ekEnum] = new TPropEnumEditor(aModel.EnumEditor(), aParent);
    editors[K::ekEnum]->setObjectName(QStringLiteral("fPropEnumEditor"));
    // The cast to TPropDateTimeEditorModel is unchecked: the models under ekDate and ekTime must
    // be of that type.
    editors[K::ekDate] =
        new TPropDateTimePicker(static_cast<TPropDateTimeEditorModel &>(aModel.Editor(K::ekDate)), aParent);
    editors[K::ekDate]->setObjectName(QStringLiteral("fPropDatePicker"));
    editors[K::ekTime] =
        new TPropDateTimePicker(static_cast<TPropDateTimeEditorModel &>(aModel.Editor(K::ekTime)), aParent);
    editors[K::ekTime]->setObjectName(QStringLiteral("fPropTimePicker"));
    // A child that is not hidden explicitly would appear together with its parent.
    for (auto &[kind, widget] : editors)
        widget->hide();
    return editors;
}

void RefreshPropEditorWidget(QWidget &aWidget, bool aReReadList)
{
    // These classes declare no Q_OBJECT macro, so dynamic_cast tells them apart where qobject_cast
    // could not. A widget of another type is left as it is.
    if (auto *edit = dynamic_cast<TPropBaseEditor *>(&aWidget))
        edit->Refresh(vrText | vrMask);
    else if (auto *list = dynamic_cast<TPropEnumEditor *>(&aWidget)) {
        list->ReReadOnDropDown = aReReadList;
        list->Refresh(vrItems);
    } else if (auto *picker = dynamic_cast<TPropDateTimePicker *>(&aWidget))
        picker->Refresh(vrText);
}
