/*
 * Renders the project manager's presenter as lists of projects, versions and users, with buttons
 * and a help pane, and holds the user choice dialog and the runners for the small dialogs.
 * Selections, keys and clicks go to the presenter; it calls OnChange, and Refresh then rebuilds
 * the lists from its state. fRendering keeps the selection signals of that rebuild from going back
 * to it. Rows are known by their index, so each list must keep the presenter's order.
 */
#include "users/forms/ProjectForm.h"

#include "foundation/forms/DialogRunner.h"
#include "foundation/forms/WebHelpForm.h"
#include "users/ProjectMessages.h"
#include "users/ProjectNameModel.h"
#include "users/forms/ProjectNameForm.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ProjectMsg;

namespace {

QTreeWidget *NewList(QWidget *aParent, const char *aName, const QStringList &aColumns, bool aMulti = false)
{
    auto *list = new QTreeWidget(aParent);
    list->setObjectName(QString::fromLatin1(aName));
    list->setRootIsDecorated(false);
    list->setHeaderLabels(aColumns);
    list->setSelectionMode(aMulti ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    return list;
}

QLabel *NewLabel(QWidget *aParent, const char *aName, const QString &aText, int aLeft, int aTop)
{
    auto *label = new QLabel(aText, aParent);
    label->setObjectName(QString::fromLatin1(aName));
    label->move(aLeft, aTop);
    return label;
}

} // namespace

TFormProject::TFormProject(TProjectManagerModel &aModel, const THelpAddress &aHelp, QWidget *aParent)
    : QDialog(aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormProject"));
    const QRect list = TProjectManagerModel::ProjectListRect;
    lvProject = NewList(this, "lvProject", {ProjectText(ProjectName)});
    lvProject->setGeometry(list);
    lvVersion = NewList(this, "lvVersion", {ProjectText(Version), ProjectText(Date)});
    // QRect::right() is left + width - 1, so the gap between the lists is 7 pixels: a list 200
    // wide that starts at 8 would cover 8 to 207 and put this one at 215.
    lvVersion->setGeometry(list.right() + 8, list.top(), 200, list.height());
    lvVersion->setColumnWidth(0, 90);
    lvVersion->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    NewLabel(this, "lblChanges", ProjectText(DescriptionOfChanges), 8, 214);
    MemoProjChanges = new QPlainTextEdit(this);
    MemoProjChanges->setObjectName(QStringLiteral("MemoProjChanges"));
    MemoProjChanges->setReadOnly(true);
    MemoProjChanges->setGeometry(8, 232, 428, 100);
    lblUser = NewLabel(this, "lblUser", ProjectText(UserLabel), 8, 350);
    lvUser = NewList(this, "lvUser",
                     {ProjectText(UserName), ProjectText(FirstName), ProjectText(LastName), ProjectText(UserType)},
                     true);
    lvUser->setGeometry(8, 368, 428, 130);
    lblUser->setBuddy(lvUser);
    // The presenter's button numbers run from 0 to bnCount - 1 and index fButtons, so names,
    // captions, places and states all come by the same number.
    for (int b = 0; b < TProjectManagerModel::bnCount; ++b) {
        const auto button = TProjectManagerModel::TButton(b);
        fButtons[b] = new QPushButton(TProjectManagerModel::ButtonCaption(button), this);
        fButtons[b]->setObjectName(TProjectManagerModel::ButtonName(button));
        // With no default button in the dialog, Return in a list presses none of them.
        fButtons[b]->setAutoDefault(false);
    }
    pnlHelp = new QWidget(this);
    QWidget *help = pnlHelp;
    help->setObjectName(QStringLiteral("pnlHelp"));
    auto *helpLayout = new QVBoxLayout(help);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    auto *helpCaption = new QLabel(ProjectText(ProjectMsg::Help), help);
    helpCaption->setObjectName(QStringLiteral("lblHelp"));
    helpCaption->setStyleSheet(
        QStringLiteral("background: #003366; color: white; font-weight: bold; padding: 3px;"));
    wbHelp = new TFormWebHelp(aHelp, help);
    wbHelp->setObjectName(QStringLiteral("wbHelp"));
    helpLayout->addWidget(helpCaption);
    helpLayout->addWidget(wbHelp, 1);
    // The presenter gets the viewer before Shown, and the destructor takes it back before the pane
    // goes.
    fModel.SetHelpViewer(&wbHelp->Viewer());

    // The selection, not the current item: a list that takes the focus gets a current item of its
    // own, but nothing is chosen until the user chooses it.
    const auto selectedRow = [](QTreeWidget *aList) {
        // -1 stands for no selection; otherwise the index in the list, which is also the
        // presenter's row number.
        const QList<QTreeWidgetItem *> items = aList->selectedItems();
        return items.isEmpty() ? -1 : aList->indexOfTopLevelItem(items.first());
    };
    connect(lvProject, &QTreeWidget::itemSelectionChanged, this, [this, selectedRow] {
        if (!fRendering)
            fModel.SelectProject(selectedRow(lvProject));
    });
    connect(lvVersion, &QTreeWidget::itemSelectionChanged, this, [this, selectedRow] {
        if (!fRendering)
            fModel.SelectVersion(selectedRow(lvVersion));
    });
    connect(lvUser, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (fRendering)
            return;
        QSet<int> rows;
        for (QTreeWidgetItem *item : lvUser->selectedItems())
            rows.insert(lvUser->indexOfTopLevelItem(item));
        fModel.SetSelectedUsers(rows);
    });
    // The first click has already reported the row, so OpenClick works on the selection the
    // presenter holds.
    for (QTreeWidget *l : {lvProject, lvVersion})
        connect(l, &QTreeWidget::itemDoubleClicked, this, [this] { End(fModel.OpenClick()); });
    // Only these two lists are watched for the Delete key; a list added here needs a branch of its
    // own in eventFilter, whose else takes anything that is not lvProject for the user list.
    lvProject->installEventFilter(this);
    lvUser->installEventFilter(this);
    using M = TProjectManagerModel;
    connect(fButtons[M::bnOpen], &QPushButton::clicked, this, [this] { End(fModel.OpenClick()); });
    connect(fButtons[M::bnNew], &QPushButton::clicked, this, [this] { fModel.NewClick(); });
    connect(fButtons[M::bnDelete], &QPushButton::clicked, this, [this] { fModel.DeleteClick(); });
    connect(fButtons[M::bnRename], &QPushButton::clicked, this, [this] { fModel.RenameClick(); });
    connect(fButtons[M::bnManagement], &QPushButton::clicked, this, [this] { End(fModel.ManagementClick()); });
    connect(fButtons[M::bnDeleteVersion], &QPushButton::clicked, this, [this] { fModel.DeleteVersionClick(); });
    connect(fButtons[M::bnAssign], &QPushButton::clicked, this, [this] { fModel.AssignUsersClick(); });
    connect(fButtons[M::bnRemove], &QPushButton::clicked, this, [this] { fModel.RemoveUsersClick(); });
    connect(fButtons[M::bnClose], &QPushButton::clicked, this, &QDialog::reject);

    // OnChange is set first so that changes made in Shown are rendered; the Refresh after it
    // renders the state even if Shown reports none.
    fModel.OnChange = [this] { Refresh(); };
    fModel.Shown();
    Refresh();
}

TFormProject::~TFormProject()
{
    // The presenter outlives the form, so it must not keep a callback into it or the viewer, which
    // is deleted with the child widgets after this body.
    fModel.OnChange = nullptr;
    fModel.SetHelpViewer(nullptr);
}

void TFormProject::End(TDialogEnd aEnd)
{
    if (aEnd == TDialogEnd::deOk)
        accept();
    else if (aEnd == TDialogEnd::deCancel)
        reject();
}

void TFormProject::showEvent(QShowEvent *aEvent)
{
    QDialog::showEvent(aEvent);
    // The position is asked for on each show, against the full screen size and not the part free
    // of task bars.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(fModel.Position(screen->size()));
    // exchange returns the old value: false on the first show, which calls Activate, and true on
    // later ones, which do not.
    if (!std::exchange(fActivated, true))
        fModel.Activate();
}

bool TFormProject::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(aEvent)->key() == Qt::Key_Delete) {
        if (aWatched == lvProject)
            fModel.DeleteClick();
        else
            fModel.RemoveUsersClick();
        return true;
    }
    return QDialog::eventFilter(aWatched, aEvent);
}

void TFormProject::Refresh()
{
    fRendering = true;
    setWindowTitle(fModel.Caption());
    setFixedSize(fModel.Size());
    // Comes after setFixedSize, as it uses the new size: a window of 1000 by 600 gives a pane of
    // 410 by 584, with 8 pixels free at the right and the bottom. In a window 582 wide or less the
    // pane lies beyond the edge.
    pnlHelp->setGeometry(582, 8, width() - 590, height() - 16);
    for (int b = 0; b < TProjectManagerModel::bnCount; ++b) {
        const auto button = TProjectManagerModel::TButton(b);
        fButtons[b]->setGeometry(fModel.ButtonRect(button));
        fButtons[b]->setVisible(fModel.ButtonVisible(button));
        fButtons[b]->setEnabled(fModel.ButtonEnabled(button));
    }
    // clear() deletes the items and with them the selection, so it is set again from the
    // presenter's index; a negative index leaves nothing chosen.
    lvProject->clear();
    for (const QString &project : fModel.Projects())
        new QTreeWidgetItem(lvProject, {project});
    if (fModel.SelectedProject() >= 0)
        lvProject->setCurrentItem(lvProject->topLevelItem(fModel.SelectedProject()));
    lvVersion->clear();
    for (const TProjectVersionRow &row : fModel.Versions())
        new QTreeWidgetItem(lvVersion, {row.Version, row.Date});
    if (fModel.SelectedVersion() >= 0)
        lvVersion->setCurrentItem(lvVersion->topLevelItem(fModel.SelectedVersion()));
    lvUser->clear();
    for (const TProjectManagerModel::TUserRow &row : fModel.Users())
        new QTreeWidgetItem(lvUser, {row.UserName, row.FirstName, row.LastName, row.UserType});
    // setSelected adds to the selection, where setCurrentItem would leave just one row; a number
    // without a row is skipped.
    for (int row : fModel.SelectedUsers())
        if (QTreeWidgetItem *item = lvUser->topLevelItem(row))
            item->setSelected(true);
    for (QWidget *w : {static_cast<QWidget *>(lvUser), static_cast<QWidget *>(lblUser)})
        w->setVisible(fModel.UserAssociation());
    MemoProjChanges->setPlainText(fModel.Changes());
    if (fModel.FocusProjects())
        lvProject->setFocus();
    fRendering = false;
}

// ---- User choice ----

TFormUser::TFormUser(TUserChoiceModel &aModel, QWidget *aParent) : QDialog(aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormUser"));
    setWindowTitle(ProjectText(UserName));
    lvUser = NewList(this, "lvUser", {ProjectText(UserName), ProjectText(FirstName), ProjectText(LastName)}, true);
    // The list is filled once, before the signal is connected, and not reordered, so a row's index
    // is its index in Rows().
    for (const TUserChoiceModel::TRow &row : fModel.Rows())
        new QTreeWidgetItem(lvUser, {row.UserName, row.FirstName, row.LastName});
    connect(lvUser, &QTreeWidget::itemSelectionChanged, this, [this] {
        QSet<int> rows;
        for (QTreeWidgetItem *item : lvUser->selectedItems())
            rows.insert(lvUser->indexOfTopLevelItem(item));
        fModel.SetSelected(rows);
    });
    auto *ok = new QPushButton(ProjectText(Ok));
    ok->setObjectName(QStringLiteral("btnOK"));
    auto *cancel = new QPushButton(ProjectText(Cancel));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvUser);
    layout->addLayout(buttons);
    resize(420, 300);
    lvUser->setFocus();
}

// ---- Dialogs ----

bool TFormProjectDialogs::RunProjectName(TProjectNameModel &aModel)
{
    // The form is gone on return; what was entered stays in the presenter, for the caller to use
    // when the answer is true.
    TFormProjectName form(aModel);
    return DialogRunner().Run(form) == QDialog::Accepted;
}

bool TFormProjectDialogs::RunUserChoice(TUserChoiceModel &aModel)
{
    TFormUser form(aModel);
    return DialogRunner().Run(form) == QDialog::Accepted;
}
