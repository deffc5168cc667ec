#pragma once
// The presenter of the user manager (TFormUserMgr, users/forms/UserMgrForm.h), headless, and of its two
// small dialogs: TAddUserTypeModel ("Add User Type") and TUserProjModel ("Assign Projects").
//
// The window lists the users of the roles ticked in its View menu (all at first) with name, first and
// last name and role picture, and the projects of the selected user; an object inspector of its own
// (IUserInspector) edits the selected user. Adding a user gives it a one-time password from the user
// store, shown once in an information box and never logged. Deleting asks nothing, but never deletes
// the last administrator nor the user that is logged on. A rename is refused for another user's name
// (ignoring case) and for an empty name while other users exist; the old name comes back. The
// inspector's password button (a new one-time password, stored as a hash by the inspector) makes the
// account start over: failed attempts 0, the temporary password's age now, a change of password
// required at the next logon, a locked account unlocked.
//
// Every change is logged in the activity log under the logged-on user's name. Who may do what is
// decided here, whatever the menus show: adding, deleting, resetting users and assigning projects
// need a logged-on Administrator ("Insufficient privilege"); the store's own checks hold underneath.
#include "property_model/DocNotifier.h"
#include "property_model/PropertyType.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class IHelpViewer;
class TKAVFiles;
class TPropBase;
class TPropProject;
class TPropUser;
class TProjectStore;
class TUserPrompt;
class TUsers;

inline constexpr int UserRoleCount = 5;

// The five roles in TAuthority order, translated ("Administrator", "Owner", "Editor", "Operator",
// "Visitor").
QString UserRoleCaption(int aRole);

// The embedded object inspector as the user manager drives it.
class IUserInspector
{
public:
    virtual ~IUserInspector() = default;
    // Shows aUser's properties; nullptr hides the inspector.
    virtual void ShowUser(TPropUser *aUser) = 0;
    // Renders again what the shown user holds now.
    virtual void Repaint() = 0;
};

// "Add User Type": the five roles, the first one selected when shown; UserType() is Administrator
// until OK takes the selected role.
class TAddUserTypeModel
{
public:
    static QString Caption();
    static QString Label();
    int Selected() const { return fSelected; }
    void Select(int aRole) { fSelected = aRole >= 0 && aRole < UserRoleCount ? aRole : -1; }
    void Ok();
    TAuthority UserType() const { return fUserType; }

private:
    int fSelected = 0;
    TAuthority fUserType = Administrator;
};

// "Assign Projects": every project folder, sorted; several may be chosen (Ctrl+A: all).
class TUserProjModel
{
public:
    explicit TUserProjModel(const TProjectStore &aStore);
    static QString Caption();
    const QStringList &Projects() const { return fProjects; }
    const QSet<int> &Selected() const { return fSelected; }
    void SetSelected(const QSet<int> &aRows) { fSelected = aRows; }
    void SelectAll();
    QStringList Chosen() const;

private:
    QStringList fProjects;
    QSet<int> fSelected;
};

struct TUserManagerEnvironment
{
    TUsers &Users;
    TPropProject &Project; // the activity log
    TProjectStore &Store;
    TUserPrompt &Prompt;
    IUserInspector &Inspector;
    IHelpViewer *Help = nullptr;
    // The dialogs: true when closed with OK.
    std::function<bool(TAddUserTypeModel &)> RunAddUserType = {};
    std::function<bool(TUserProjModel &)> RunUserProj = {};
    std::function<QDateTime()> Now = {};
};

class TUserManagerModel
{
public:
    enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
    struct TUserRow
    {
        int UserNum;
        int Role; // TAuthority
        QString UserName, FirstName, LastName;
    };

    explicit TUserManagerModel(TUserManagerEnvironment aEnv);
    ~TUserManagerModel();
    TUserManagerModel(const TUserManagerModel &) = delete;
    TUserManagerModel &operator=(const TUserManagerModel &) = delete;

    static QString Caption();
    static constexpr int UserNameWidth = 200;
    static constexpr int NameWidth = 150;
    static constexpr int ProjectNameWidth = 500;

    // ---- State ----
    bool RoleShown(int aRole) const { return fShown[size_t(aRole)]; }
    TViewStyle ViewStyle() const { return fViewStyle; }
    const QList<TUserRow> &Users() const { return fRows; }
    int SelectedUser() const { return fSelected; }
    const QStringList &Projects() const { return fProjects; }
    int SelectedProject() const { return fProject; }
    bool InspectorShown() const { return fInspectorShown; }
    // The role icon selected in the role list (-1: none).
    int SelectedRole() const { return fRole; }

    // ---- Life ----
    void Shown();
    // Closing: the inspector is emptied and the update handlers detached.
    void Close();

    // ---- Actions ----
    void SelectUser(int aRow);
    void SelectProject(int aRow);
    void SelectRole(int aRole);
    // "&Users" → "&Add User" → a role (the list's selection is cleared first).
    void AddUserOfRole(int aRole);
    // "&Add User": the role dialog, then the chosen role.
    void AddUserClick();
    // A double click on the role list, or a role icon dropped on the user list.
    void RoleDoubleClick();
    void RoleDropped();
    void DeleteUserClick();
    void ToggleRole(int aRole);
    void SetViewStyle(TViewStyle aStyle);
    void AssignProjectClick();
    void RemoveProjectClick();
    void RemoveAllProjectsClick();
    void HelpTopicClick();
    void HelpOnUserManagerClick();

    // ---- The inspector's events ----
    // The name editor was left with a changed User_Name; false (old name back) when refused.
    bool ExitName(QString &aOldName, QString &aNewName);
    // The password button stored a new one-time password for the selected user.
    bool ExitPassword();
    // A property of a listed user changed.
    void UserUpdated(TPropBase *aSender, const QString &aPropName);

    std::function<void()> OnChange;

private:
    void Changed();
    bool Administrator();
    QString LoggedOnName() const;
    void Log(const QString &aText);
    int SelectedUserNum() const;
    TPropUser *PropUser(int aUserNum) const;
    void FillUsers(int aSelect);
    // The rows of the shown roles, from the property objects the store holds; their changes heard.
    void ListUsers();
    void FillProjects();
    void ShowSelected();
    void AddUser(TAuthority aRole);
    void Detach();
    QString Now() const;

    TUserManagerEnvironment fEnv;
    std::array<bool, UserRoleCount> fShown{true, true, true, true, true};
    TViewStyle fViewStyle = vsReport;
    QList<TUserRow> fRows;
    int fSelected = -1;
    QStringList fProjects;
    int fProject = -1;
    int fRole = -1;
    bool fInspectorShown = false;
    TDocSubscription fUserChanges; // the users document's value changes, while the list shows
};
