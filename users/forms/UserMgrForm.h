#pragma once
// The user manager (TFormUserMgr, "User Manager") over TUserManagerModel, and its two small dialogs
// TFormAddUserType ("Add User Type") and TFormUserProj ("Assign Projects").
//
// TFormUserMgr: the role list lvUserType (five role icons; an icon dragged onto the user list adds a
// user of that role), "&Add User" (BitBtnAddUser) and "&Delete User" (BitBtnDeleteUser), lvUsers ("User
// Name" 200, "First Name" 150, "Last Name" 150; Delete deletes), lvProjects ("Project Name" 500), the
// buttons "Assign Project", "Remove Project", "Remove All Projects" and "Close", and on the right,
// behind a splitter, pnlObjectInspector with the object inspector the caller made docked in it. Menus
// "&Users" (mnuAddUser with one entry per role, mnuDeleteUser), "&View" (a tick per role, the four view
// styles) and "&Help" ("Help &Topic", "On User &Manager").
//
// TFormAddUserType: "Select a user type:" over lvUserType, OK and Cancel. TFormUserProj: lvProject
// ("Project Name" 400, several rows, Ctrl+A all), OK and Cancel.
#include <QDialog>

class QListWidget;
class QMenu;
class QPushButton;
class QTreeWidget;
class TAddUserTypeModel;
class TUserManagerModel;
class TUserProjModel;

class TFormUserMgr final : public QDialog
{
public:
    TFormUserMgr(TUserManagerModel &aModel, QWidget *aInspector, QWidget *aParent = nullptr);
    ~TFormUserMgr() override;
    void Refresh();

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;
    void done(int aResult) override;

private:
    void BuildMenus();

    TUserManagerModel &fModel;
    QListWidget *lvUserType;
    QTreeWidget *lvUsers;
    QTreeWidget *lvProjects;
    QWidget *pnlObjectInspector;
    QList<QAction *> fRoleTicks;
    QList<QAction *> fStyleTicks;
    bool fRendering = false;
};

class TFormAddUserType final : public QDialog
{
public:
    explicit TFormAddUserType(TAddUserTypeModel &aModel, QWidget *aParent = nullptr);

private:
    TAddUserTypeModel &fModel;
    QListWidget *lvUserType;
};

class TFormUserProj final : public QDialog
{
public:
    explicit TFormUserProj(TUserProjModel &aModel, QWidget *aParent = nullptr);

private:
    TUserProjModel &fModel;
    QTreeWidget *lvProject;
};

// The two dialogs run through the dialog runner; true on OK.
bool RunAddUserType(TAddUserTypeModel &aModel);
bool RunUserProj(TUserProjModel &aModel);
