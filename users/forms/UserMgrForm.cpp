/*
 * Shows users, their projects and the role icons of a user manager model, and adds two small
 * dialogs for choosing a role and choosing projects. The main window keeps no data of its own:
 * selections, buttons, menus, the Delete key and drops become model calls, and the model's
 * OnChange leads to a Refresh that rebuilds the lists. Lists are filled in the model's order, so a
 * row number is the index both sides use, with -1 for no selection. While Refresh runs, fRendering
 * keeps the selection signals it causes from reaching the model. The small dialogs copy the
 * model's preset in once and then report each change of selection.
 */
#include "users/forms/UserMgrForm.h"

#include "foundation/forms/DialogRunner.h"
#include "users/ProjectMessages.h"
#include "users/UserManagerMessages.h"
#include "users/UserManagerModel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace UserMgrMsg;
using ProjectMsg::ProjectText;

namespace {

// The picture of a role: a badge in the role's colour with its initial.
QIcon RoleIcon(int aRole)
{
    // The colours are indexed by role, so aRole must lie from 0 to UserRoleCount - 1; there is no
    // range test. A new role needs its colour added at the same position.
    static const QColor colours[UserRoleCount] = {QColor(0xB0, 0x20, 0x20), QColor(0x20, 0x60, 0xB0),
                                                  QColor(0x20, 0x90, 0x40), QColor(0xC0, 0x80, 0x10),
                                                  QColor(0x70, 0x70, 0x70)};
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colours[aRole]);
    painter.setPen(Qt::NoPen);
    // The figure is centred on x = 16: a head from y = 2 to 18, and below it a rounded body from y
    // = 18 to 31 that also serves as the frame for the letter.
    painter.drawEllipse(8, 2, 16, 16);
    painter.drawRoundedRect(3, 18, 26, 13, 6, 6);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(10);
    painter.setFont(font);
    painter.drawText(QRect(3, 18, 26, 13), Qt::AlignCenter, UserRoleCaption(aRole).left(1));
    return QIcon(picture);
}

QIcon ProjectIcon()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(QColor(0xE8, 0xC0, 0x50));
    painter.setPen(QColor(0x90, 0x70, 0x20));
    // A folder: the body covers y = 4 to 14, and the small tab drawn next sits on its upper left
    // edge.
    painter.drawRect(1, 4, 14, 10);
    painter.drawRect(1, 2, 6, 2);
    return QIcon(picture);
}

QListWidget *RoleList(QWidget *aParent)
{
    auto *list = new QListWidget(aParent);
    list->setObjectName(QStringLiteral("lvUserType"));
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(false);
    list->setIconSize(QSize(32, 32));
    list->setGridSize(QSize(96, 58));
    // Static movement keeps the icons in their places, and it also switches dragging off, so a
    // list that is to be a drag source must enable that after this call.
    list->setMovement(QListView::Static);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Items go in by role number, which lets callers pass a row straight to a model as the role.
    // Five roles take 5 x 96 = 480 pixels on the single line, as wrapping is off.
    for (int role = 0; role < UserRoleCount; ++role)
        new QListWidgetItem(RoleIcon(role), UserRoleCaption(role), list);
    return list;
}

QTreeWidget *ReportList(QWidget *aParent, const char *aName, const QStringList &aColumns,
                        const QList<int> &aWidths)
{
    auto *list = new QTreeWidget(aParent);
    list->setObjectName(QString::fromLatin1(aName));
    list->setRootIsDecorated(false);
    list->setHeaderLabels(aColumns);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The loop follows the widths, not the columns, so columns past the end of aWidths keep their
    // default width.
    for (int c = 0; c < aWidths.size(); ++c)
        list->setColumnWidth(c, aWidths[c]);
    return list;
}

QPushButton *Button(QWidget *aParent, const char *aName, QLatin1StringView aCaption)
{
    auto *button = new QPushButton(ProjectText(aCaption), aParent);
    button->setObjectName(QString::fromLatin1(aName));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // one of them while the user works in a list.
    button->setAutoDefault(false);
    return button;
}

int SelectedRow(QTreeWidget *aList)
{
    // The lists that use this allow one selected row, so the first item is the whole selection. An
    // empty selection gives -1, which the model receives as "none".
    const QList<QTreeWidgetItem *> items = aList->selectedItems();
    return items.isEmpty() ? -1 : aList->indexOfTopLevelItem(items.first());
}

QHBoxLayout *OkCancel(QDialog *aDialog)
{
    auto *ok = new QPushButton(ProjectText(ProjectMsg::Ok), aDialog);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(ProjectText(ProjectMsg::Cancel), aDialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // The buttons end the dialog directly, without asking a model first. The returned row has no
    // parent yet; the caller must add it to its own layout.
    QObject::connect(ok, &QPushButton::clicked, aDialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, aDialog, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace

// ---------------------------------------------------------------- User manager

TFormUserMgr::TFormUserMgr(TUserManagerModel &aModel, QWidget *aInspector, QWidget *aParent)
    : QDialog(aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormUserMgr"));
    setWindowTitle(TUserManagerModel::Caption());
    // This call replaces the whole set of flags, so the title, system menu and close button have
    // to be named along with the maximize button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    auto *left = new QWidget(splitter);
    lvUserType = RoleList(left);
    lvUserType->setFixedHeight(70);
    // Must come after RoleList, whose static movement has turned dragging off.
    lvUserType->setDragEnabled(true);
    auto *addUser = Button(left, "BitBtnAddUser", AddUserEntry);
    auto *deleteUser = Button(left, "BitBtnDeleteUser", DeleteUserEntry);
    lvUsers =
        ReportList(left, "lvUsers",
                   {ProjectText(ProjectMsg::UserName), ProjectText(ProjectMsg::FirstName),
                    ProjectText(ProjectMsg::LastName)},
                   {TUserManagerModel::UserNameWidth, TUserManagerModel::NameWidth, TUserManagerModel::NameWidth});
    lvUsers->setAcceptDrops(true);
    lvUsers->viewport()->setAcceptDrops(true);
    // Two filters are needed because the events arrive at different widgets: drags and drops at
    // the viewport, key presses at the list itself.
    lvUsers->viewport()->installEventFilter(this);
    lvUsers->installEventFilter(this);
    lvProjects = ReportList(left, "lvProjects", {ProjectText(ProjectMsg::ProjectName)},
                            {TUserManagerModel::ProjectNameWidth});
    auto *assign = Button(left, "btnAssignProject", AssignProjectButton);
    auto *remove = Button(left, "btnRemoveProject", RemoveProjectButton);
    auto *removeAll = Button(left, "btnRemoveAllProjects", RemoveAllProjectsButton);
    auto *close = Button(left, "btnClose", CloseButton);

    auto *userButtons = new QHBoxLayout;
    userButtons->addWidget(addUser);
    userButtons->addWidget(deleteUser);
    userButtons->addStretch(1);
    auto *commands = new QHBoxLayout;
    for (QPushButton *b : {assign, remove, removeAll})
        commands->addWidget(b);
    commands->addStretch(1);
    commands->addWidget(close);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(lvUserType);
    leftLayout->addLayout(userButtons);
    leftLayout->addWidget(lvUsers, 3);
    leftLayout->addWidget(lvProjects, 2);
    leftLayout->addLayout(commands);

    pnlObjectInspector = new QWidget(splitter);
    pnlObjectInspector->setObjectName(QStringLiteral("pnlObjectInspector"));
    auto *dock = new QVBoxLayout(pnlObjectInspector);
    dock->setContentsMargins(0, 0, 0, 0);
    // The inspector may be null, and the pane then stays empty. Otherwise the pane becomes its
    // parent and deletes it together with this form, so the caller must not delete it afterwards.
    if (aInspector) {
        aInspector->setParent(pnlObjectInspector);
        dock->addWidget(aInspector);
    }
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    // BuildMenus hangs the bar on this dialog's layout, so it has to run after the layout is made,
    // and before the first Refresh so that the ticks are there to be set.
    BuildMenus();
    resize(920, 560);

    connect(lvUserType, &QListWidget::itemSelectionChanged, this, [this] {
        // The current item can be unselected, as it is after clearSelection, so being current is
        // not enough to count as the chosen role; such a row is reported as -1.
        if (!fRendering)
            fModel.SelectRole(lvUserType->currentItem() && lvUserType->currentItem()->isSelected()
                                  ? lvUserType->row(lvUserType->currentItem())
                                  : -1);
    });
    connect(lvUserType, &QListWidget::itemDoubleClicked, this, [this] { fModel.RoleDoubleClick(); });
    connect(lvUsers, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!fRendering)
            fModel.SelectUser(SelectedRow(lvUsers));
    });
    connect(lvProjects, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!fRendering)
            fModel.SelectProject(SelectedRow(lvProjects));
    });
    connect(addUser, &QPushButton::clicked, this, [this] { fModel.AddUserClick(); });
    connect(deleteUser, &QPushButton::clicked, this, [this] { fModel.DeleteUserClick(); });
    connect(assign, &QPushButton::clicked, this, [this] { fModel.AssignProjectClick(); });
    connect(remove, &QPushButton::clicked, this, [this] { fModel.RemoveProjectClick(); });
    connect(removeAll, &QPushButton::clicked, this, [this] { fModel.RemoveAllProjectsClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // The callback is in place before Shown so that changes made there are drawn. The Refresh
    // after it fills the window even if Shown reports nothing.
    fModel.OnChange = [this] { Refresh(); };
    fModel.Shown();
    Refresh();
}

TFormUserMgr::~TFormUserMgr()
{
    // The model is only referenced and may outlive the form, so the callback that captures this
    // form has to be removed.
    fModel.OnChange = nullptr;
}

void TFormUserMgr::BuildMenus()
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu *users = bar->addMenu(ProjectText(UsersMenu));
    users->setObjectName(QStringLiteral("mnuUsers"));
    QMenu *add = users->addMenu(ProjectText(AddUserEntry));
    add->setObjectName(QStringLiteral("mnuAddUser"));
    // The role is captured by value, giving each entry its own number; a reference to the loop
    // variable would dangle once the loop ends.
    for (int role = 0; role < UserRoleCount; ++role) {
        QAction *entry =
            add->addAction(ProjectText(MenuRoles[role]), this, [this, role] { fModel.AddUserOfRole(role); });
        entry->setObjectName(QStringLiteral("mnuAdd%1").arg(role));
    }
    users->addAction(ProjectText(DeleteUserEntry), this, [this] { fModel.DeleteUserClick(); })
        ->setObjectName(QStringLiteral("mnuDeleteUser"));
    QMenu *view = bar->addMenu(ProjectText(ViewMenu));
    view->setObjectName(QStringLiteral("mnuView"));
    for (int role = 0; role < UserRoleCount; ++role) {
        QAction *tick =
            view->addAction(ProjectText(MenuRoles[role]), this, [this, role] { fModel.ToggleRole(role); });
        tick->setObjectName(QStringLiteral("mnuView%1").arg(role));
        tick->setCheckable(true);
        // Ticks are appended in role order, and Refresh relies on this when it uses the list
        // position as the role.
        fRoleTicks << tick;
    }
    view->addSeparator();
    // The style number is the index of the caption, the value cast to TViewStyle and the place in
    // fStyleTicks, so all three must keep the same order.
    for (int style = 0; style < 4; ++style) {
        QAction *tick = view->addAction(ProjectText(ViewStyles[style]), this, [this, style] {
            fModel.SetViewStyle(TUserManagerModel::TViewStyle(style));
        });
        tick->setObjectName(QStringLiteral("mnuStyle%1").arg(style));
        tick->setCheckable(true);
        fStyleTicks << tick;
    }
    QMenu *help = bar->addMenu(ProjectText(HelpMenu));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addAction(ProjectText(HelpTopicEntry), this, [this] { fModel.HelpTopicClick(); })
        ->setObjectName(QStringLiteral("mnuHelpTopic"));
    help->addAction(ProjectText(OnUserManagerEntry), this, [this] { fModel.HelpOnUserManagerClick(); })
        ->setObjectName(QStringLiteral("mnuOnUserManager"));
    layout()->setMenuBar(bar);
}

void TFormUserMgr::Refresh()
{
    // Clearing a list with a selected row signals an empty selection. Without this flag that would
    // reach the model as SelectUser(-1) and wipe the selection that is about to be restored.
    fRendering = true;
    // A click has already flipped the tick by itself; setting it from the model makes the model's
    // answer count. setChecked does not emit triggered, which the menu entries listen to, so this
    // does not call the model again.
    for (int role = 0; role < fRoleTicks.size(); ++role)
        fRoleTicks[role]->setChecked(fModel.RoleShown(role));
    for (int style = 0; style < fStyleTicks.size(); ++style)
        fStyleTicks[style]->setChecked(fModel.ViewStyle() == style);
    const bool report = fModel.ViewStyle() == TUserManagerModel::vsReport;
    // The large icon view alone uses 32 pixels; the other styles use 16. Column headers appear in
    // the report style and are hidden in the rest.
    const int iconSize = fModel.ViewStyle() == TUserManagerModel::vsIcon ? 32 : 16;
    for (QTreeWidget *list : {lvUsers, lvProjects}) {
        list->setHeaderHidden(!report);
        list->setIconSize(QSize(iconSize, iconSize));
    }
    lvUsers->clear();
    for (const auto &row : fModel.Users()) {
        auto *item = new QTreeWidgetItem(lvUsers, {row.UserName, row.FirstName, row.LastName});
        item->setIcon(0, RoleIcon(row.Role));
        item->setData(0, Qt::UserRole, row.UserNum);
    }
    // topLevelItem gives null for an index outside the list, so -1 or an empty list simply leaves
    // no user selected. The rebuilt list starts at the top, hence the scroll to the chosen row.
    if (QTreeWidgetItem *item = lvUsers->topLevelItem(fModel.SelectedUser())) {
        lvUsers->setCurrentItem(item);
        lvUsers->scrollToItem(item);
    }
    lvProjects->clear();
    for (int p = 0; p < fModel.Projects().size(); ++p) {
        auto *item = new QTreeWidgetItem(lvProjects, {fModel.Projects()[p]});
        item->setIcon(0, ProjectIcon());
        item->setData(0, Qt::UserRole, p);
    }
    if (QTreeWidgetItem *item = lvProjects->topLevelItem(fModel.SelectedProject()))
        lvProjects->setCurrentItem(item);
    // clearSelection removes the highlight but leaves the current item, which is why the selection
    // handler also tests isSelected.
    if (fModel.SelectedRole() < 0)
        lvUserType->clearSelection();
    else
        lvUserType->setCurrentRow(fModel.SelectedRole());
    pnlObjectInspector->setVisible(fModel.InspectorShown());
    fRendering = false;
}

bool TFormUserMgr::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aWatched == lvUsers && aEvent->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(aEvent)->key() == Qt::Key_Delete) {
        // Same path as the Delete User button and menu entry. Returning true keeps the key from
        // the list's own handling.
        fModel.DeleteUserClick();
        return true;
    }
    if (aWatched == lvUsers->viewport()) {
        // Every drop is accepted; only a role icon's adds a user.
        if (aEvent->type() == QEvent::DragEnter || aEvent->type() == QEvent::DragMove) {
            // Drag enter and drag move events both derive from QDropEvent, so one cast serves the
            // two. A move has to be accepted as well, or the drop could be refused.
            static_cast<QDropEvent *>(aEvent)->acceptProposedAction();
            return true;
        }
        if (aEvent->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(aEvent);
            drop->acceptProposedAction();
            // source is the widget the drag began in, and null when it came from another
            // application. The call carries no role number; the role list tells the model its
            // choice through SelectRole.
            if (drop->source() == lvUserType)
                fModel.RoleDropped();
            return true;
        }
    }
    // Events not handled above go on to their widget as usual.
    return QDialog::eventFilter(aWatched, aEvent);
}

void TFormUserMgr::done(int aResult)
{
    // QDialog's accept and reject both end in done, so the Close button, Escape and the window's
    // close box all tell the model before the dialog finishes.
    fModel.Close();
    QDialog::done(aResult);
}

// ---------------------------------------------------------------- Add User Type

TFormAddUserType::TFormAddUserType(TAddUserTypeModel &aModel, QWidget *aParent) : QDialog(aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormAddUserType"));
    setWindowTitle(TAddUserTypeModel::Caption());
    auto *label = new QLabel(TAddUserTypeModel::Label(), this);
    label->setObjectName(QStringLiteral("lblSelectUserType"));
    lvUserType = RoleList(this);
    lvUserType->setFixedHeight(76);
    // The preset is made before the handler is connected, so it is not reported back to the model
    // as a user's choice.
    lvUserType->setCurrentRow(fModel.Selected());
    connect(lvUserType, &QListWidget::itemSelectionChanged, this, [this] {
        QListWidgetItem *item = lvUserType->currentItem();
        fModel.Select(item && item->isSelected() ? lvUserType->row(item) : -1);
    });
    // Select follows every change of selection, even if the dialog is cancelled later; Ok is
    // reached on acceptance alone.
    connect(this, &QDialog::accepted, this, [this] { fModel.Ok(); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(lvUserType);
    layout->addLayout(OkCancel(this));
    resize(500, 160);
}

// ---------------------------------------------------------------- Assign Projects

TFormUserProj::TFormUserProj(TUserProjModel &aModel, QWidget *aParent) : QDialog(aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormUserProj"));
    setWindowTitle(TUserProjModel::Caption());
    lvProject = ReportList(this, "lvProject", {ProjectText(ProjectMsg::ProjectName)}, {400});
    lvProject->setSelectionMode(QAbstractItemView::ExtendedSelection);
    for (const QString &project : fModel.Projects())
        new QTreeWidgetItem(lvProject, {project});
    // Each number in Selected must be a valid position in Projects, since the item is used without
    // a null test. Extended selection mode is set beforehand so that several rows can be selected
    // together.
    for (int row : fModel.Selected())
        lvProject->topLevelItem(row)->setSelected(true);
    // NoUpdate makes the first row the starting point for the keyboard without touching the
    // selection: a preset of rows 1 and 3 stays as it is, where a plain setCurrentItem would leave
    // just row 0 selected.
    if (lvProject->topLevelItemCount() > 0)
        lvProject->setCurrentItem(lvProject->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    // Connected after the preset, so opening the dialog sends nothing. Each change sends the full
    // set rather than a difference; with the first and third rows chosen the model gets {0, 2}.
    connect(lvProject, &QTreeWidget::itemSelectionChanged, this, [this] {
        QSet<int> rows;
        for (QTreeWidgetItem *item : lvProject->selectedItems())
            rows.insert(lvProject->indexOfTopLevelItem(item));
        fModel.SetSelected(rows);
    });
    // Ctrl+A selects every row: the list's own select-all of an extended selection.
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvProject);
    layout->addLayout(OkCancel(this));
    resize(440, 320);
    // Lets arrow keys and Ctrl+A work on the list as soon as the dialog opens.
    lvProject->setFocus();
}

bool RunAddUserType(TAddUserTypeModel &aModel)
{
    // The form lives on the stack for the length of the run, while the model belongs to the caller
    // and holds the chosen role afterwards.
    TFormAddUserType form(aModel);
    return DialogRunner().Run(form) == QDialog::Accepted;
}

bool RunUserProj(TUserProjModel &aModel)
{
    // The model has followed the selection throughout, also when the user cancels, so a caller
    // must look at the result before using the selected rows.
    TFormUserProj form(aModel);
    return DialogRunner().Run(form) == QDialog::Accepted;
}
