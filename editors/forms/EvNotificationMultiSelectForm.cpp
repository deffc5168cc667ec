/*
 * Shows a list of relations above an embedded notification grid and lets the list's selection
 * decide what the grid contains. Each change of selection is split into single-item calls to the
 * model; when the model raises OnChange, Refresh() loads the grid with the objects the model wants
 * shown. Apply and Close go to the model first, then the grid is redrawn or the dialog ends.
 */
#include "editors/forms/EvNotificationMultiSelectForm.h"

#include "editors/forms/EventNotificationForm.h"
#include "foundation/forms/DialogRunner.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

TFormEvNotificationMultiSelect::TFormEvNotificationMultiSelect(TKAVPanel &aKAVPanel,
                                                               TRelationListType aRelationListType,
                                                               TAuthority aRole, IHelpViewer &aHelp,
                                                               TUserPrompt &aPrompt, QWidget *aParent)
    : QDialog(aParent), fModel(aKAVPanel, aRelationListType, aRole)
{
    setObjectName(QStringLiteral("FormEvNotificationMultiSelect"));
    setWindowTitle(fModel.Caption());
    resize(789, 595);
    setMinimumSize(640, 480);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    layout->addWidget(splitter);

    fList = new QTreeWidget(splitter);
    fList->setObjectName(QStringLiteral("lvRelations"));
    fList->setRootIsDecorated(false);
    fList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fList->setSelectionBehavior(QAbstractItemView::SelectRows);
    fList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fList->setHeaderLabels(
        {TEvNotificationMultiSelectModel::IDCaption(), TEvNotificationMultiSelectModel::DescriptionCaption()});
    fList->header()->setStretchLastSection(true);
    // Rows follow the order of Items() and are filled once, so a row's number is the item index
    // passed to the model. Sorting or inserting rows would break that link.
    for (const auto &item : fModel.Items())
        new QTreeWidgetItem(fList, {item.ID, item.Description});
    connect(fList, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });

    auto *bottom = new QWidget(splitter);
    auto *bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QWidget(bottom);
    panel->setObjectName(QStringLiteral("pnlEventNotifications"));
    panel->setMinimumHeight(213);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    // Made without a parent because its constructor sets tool-window flags; Embed() then puts it
    // into the panel as a plain child widget.
    fEventNotification = new TFormEventNotification(aHelp, aPrompt);
    fEventNotification->Embed(panel);
    panelLayout->addWidget(fEventNotification);
    bottomLayout->addWidget(panel, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    fApply = new QPushButton(TEvNotificationMultiSelectModel::ApplyCaption(), bottom);
    fApply->setObjectName(QStringLiteral("btnApply"));
    fApply->setDefault(true);
    fClose = new QPushButton(TEvNotificationMultiSelectModel::CloseCaption(), bottom);
    fClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(fApply);
    buttons->addWidget(fClose);
    bottomLayout->addLayout(buttons);
    // Extra height goes to the list; the lower pane has no stretch.
    splitter->setStretchFactor(0, 1);

    connect(fApply, &QPushButton::clicked, this, [this] {
        fModel.Apply();
        fEventNotification->Refresh();
    });
    connect(fClose, &QPushButton::clicked, this, [this] {
        fModel.Close();
        done(1);
    });
    // Hooked up only now because Refresh() uses the button and the grid created above.
    fModel.OnChange = [this] { Refresh(); };
    Refresh();
}

TFormEvNotificationMultiSelect::~TFormEvNotificationMultiSelect()
{
    // The callback captures this dialog, and the model is destroyed only after this body; clearing
    // it keeps a late change from reaching Refresh().
    fModel.OnChange = nullptr;
}

int TFormEvNotificationMultiSelect::ShowForm(TKAVPanel &aKAVPanel, TRelationListType aRelationListType,
                                             int RelationID, TAuthority aRole, IHelpViewer &aHelp,
                                             TUserPrompt &aPrompt)
{
    TFormEvNotificationMultiSelect form(aKAVPanel, aRelationListType, aRole, aHelp, aPrompt);
    // RelationID is used as a row position, 0 being the first row. Selecting before the dialog
    // runs lets the model know the selection before the window appears.
    if (RelationID != -1)
        form.SelectItem(RelationID);
    return DialogRunner().Run(form);
}

void TFormEvNotificationMultiSelect::SelectItem(int aIndex, bool aSelected)
{
    // An index outside the list yields no item and is ignored. Other selected rows stay selected,
    // and the change reaches the model by the same signal as a click.
    if (QTreeWidgetItem *item = fList->topLevelItem(aIndex))
        item->setSelected(aSelected);
}

// The list tells only that the selection changed: the items that came and went are found against
// the selection before, one presenter call each.
void TFormEvNotificationMultiSelect::SelectionChanged()
{
    QList<int> now;
    for (QTreeWidgetItem *item : fList->selectedItems())
        now << fList->indexOfTopLevelItem(item);
    // The order of selectedItems() is not fixed; sorting makes the model hear of new items from
    // top to bottom.
    std::sort(now.begin(), now.end());
    // Holds the selection as it stands after each single step. Going from {1, 2} to {2, 4} reports
    // 1 as removed with {2}, then 4 as added with {2, 4}.
    QList<int> running = fSelection;
    for (int i : fSelection)
        if (!now.contains(i)) {
            running.removeAll(i);
            fModel.SelectionChanged(i, false, running);
        }
    for (int i : now)
        if (!running.contains(i)) {
            running << i;
            fModel.SelectionChanged(i, true, running);
        }
    fSelection = now;
}

void TFormEvNotificationMultiSelect::Refresh()
{
    fApply->setEnabled(!fModel.ReadOnly());
    fEventNotification->setEnabled(!fModel.ReadOnly());
    // Cleared even when nothing is to be shown, so an empty selection leaves no old rows behind.
    fEventNotification->Clear();
    if (!fModel.Shown().isEmpty())
        fEventNotification->AddProps(fModel.Shown());
}
