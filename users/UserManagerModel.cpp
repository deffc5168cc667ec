/*
 * Keeps the lists behind the user manager window and carries out its commands against the user
 * store. Commands that change accounts or assignments first pass Administrator(), then call the
 * store, log the result and rebuild what is shown through FillUsers or FillProjects, which end in
 * Changed() so the window redraws. Rows, selection and inspector must agree: the inspector is
 * emptied before the store remakes its property objects, and a row is turned into a user number by
 * SelectedUserNum. Edits made in the inspector come back through the document subscription to
 * UserUpdated, or through ExitName and ExitPassword.
 */
#include "users/UserManagerModel.h"

#include "foundation/HelpTopics.h"
#include "foundation/HelpViewer.h"
#include "foundation/KAVFiles.h"
#include "foundation/UserPrompt.h"
#include "property_model/EnumInfo.h"
#include "property_model/PropertyProject.h"
#include "property_model/PropertyUser.h"
#include "users/ProjectMessages.h"
#include "users/ProjectStore.h"
#include "users/UserComponent.h"
#include "users/UserFields.h"
#include "users/UserManagerMessages.h"

using namespace UserMgrMsg;
using ProjectMsg::ProjectFormat;
using ProjectMsg::ProjectText;

namespace {

// Indexed by TAuthority value, so the order must follow that enumeration.
const QLatin1StringView kRoleNames[UserRoleCount] = {RoleAdministrator, RoleOwner, RoleEditor, RoleOperator,
                                                     RoleVisitor};
// The property names are used both to read values from the store and to recognise changes in
// UserUpdated.
const QString kUserName = QStringLiteral("User_Name");
const QString kFirstName = QStringLiteral("First_Name");
const QString kLastName = QStringLiteral("Last_Name");
const QString kUserType = QStringLiteral("User_Type");

} // namespace

// A number outside 0 to 4 gives an empty text instead of reading past the table.
QString UserRoleCaption(int aRole)
{
    return aRole >= 0 && aRole < UserRoleCount ? ProjectText(kRoleNames[aRole]) : QString();
}

// ---------------------------------------------------------------- Add User Type

QString TAddUserTypeModel::Caption()
{
    return ProjectText(AddUserTypeCaption);
}

QString TAddUserTypeModel::Label()
{
    return ProjectText(SelectUserType);
}

// With no role selected (-1) the earlier fUserType stays, since -1 is no TAuthority value.
void TAddUserTypeModel::Ok()
{
    if (fSelected >= 0)
        fUserType = TAuthority(fSelected);
}

// ---------------------------------------------------------------- Assign Projects

TUserProjModel::TUserProjModel(const TProjectStore &aStore) : fProjects(aStore.Projects())
{
    // Row 0 exists only when there are projects; with none the selection stays empty and so does
    // Chosen().
    if (!fProjects.isEmpty())
        fSelected.insert(0);
}

QString TUserProjModel::Caption()
{
    return ProjectText(AssignProjectsCaption);
}

void TUserProjModel::SelectAll()
{
    for (int i = 0; i < fProjects.size(); ++i)
        fSelected.insert(i);
}

// Walks the list rather than the set, because a QSet has no order. The result follows the project
// list and skips rows that do not exist: with three projects, the selection {9, 2, 0} gives
// projects 0 and 2.
QStringList TUserProjModel::Chosen() const
{
    QStringList chosen;
    for (int i = 0; i < fProjects.size(); ++i)
        if (fSelected.contains(i))
            chosen << fProjects[i];
    return chosen;
}

// ---------------------------------------------------------------- User manager

TUserManagerModel::TUserManagerModel(TUserManagerEnvironment aEnv) : fEnv(std::move(aEnv)) {}

// The subscription's handler holds this object's pointer, so it must be gone before the object is.
TUserManagerModel::~TUserManagerModel()
{
    Detach();
}

QString TUserManagerModel::Caption()
{
    return ProjectText(UserManagerCaption);
}

void TUserManagerModel::Changed()
{
    if (OnChange)
        OnChange();
}

// Tells the user itself when it refuses, so callers just return. They test for a selection first,
// which keeps a click on nothing from raising a privilege message. Nobody logged on, or a role
// text that names no role, counts as a refusal.
bool TUserManagerModel::Administrator()
{
    const int user = fEnv.Users.LoggedOnUserNum();
    TAuthority role = Visitor;
    if (user >= 0 && TryEnumValue(fEnv.Users.GetUser(user, kUserType), role) && role == ::Administrator)
        return true;
    fEnv.Prompt.Error(ProjectText(ProjectMsg::InsufficientPrivilege));
    return false;
}

// Empty when nobody is logged on.
QString TUserManagerModel::LoggedOnName() const
{
    const int user = fEnv.Users.LoggedOnUserNum();
    return user < 0 ? QString() : fEnv.Users.GetUser(user, kUserName);
}

void TUserManagerModel::Log(const QString &aText)
{
    fEnv.Project.AddActivity(LoggedOnName(), aText);
}

// Uses the environment's clock when one is given, otherwise the system's local time.
QString TUserManagerModel::Now() const
{
    // "mm/dd/yyyy hh:mm:ss" in digits, whatever the locale: the form the logon dialog reads.
    return UserDateTimeText(fEnv.Now ? fEnv.Now() : QDateTime::currentDateTime());
}

// A row is not a user number once a role is hidden. With users 0, 1 and 2 and the role of user 1
// hidden, row 1 is user 2. The result is -1 without a selection, and a result of 0 or more also
// proves that fSelected is a valid index into fRows.
int TUserManagerModel::SelectedUserNum() const
{
    return fSelected >= 0 && fSelected < fRows.size() ? fRows[fSelected].UserNum : -1;
}

TPropUser *TUserManagerModel::PropUser(int aUserNum) const
{
    return aUserNum < 0 ? nullptr : fEnv.Users.GetPropUser(aUserNum);
}

void TUserManagerModel::Detach()
{
    fUserChanges.Drop();
}

void TUserManagerModel::Shown()
{
    FillUsers(0);
}

// The inspector lets go of its user before the subscription is dropped. Shown() builds both up
// again.
void TUserManagerModel::Close()
{
    fEnv.Inspector.ShowUser(nullptr);
    fInspectorShown = false;
    Detach();
}

// Reloads the store and rebuilds the list. aSelect is a wish, not a checked row.
void TUserManagerModel::FillUsers(int aSelect)
{
    // The property objects are made anew: the inspector lets go of the old ones first.
    fEnv.Inspector.ShowUser(nullptr);
    // Dropped before loading, so changes reported meanwhile do not reach UserUpdated while fRows
    // is out of date. ListUsers subscribes again.
    Detach();
    fEnv.Users.LoadUsers();
    ListUsers();
    // Callers may pass a row past the end to mean the last one: 4 with three rows becomes 2, and
    // -1 becomes 0. The empty list is handled apart because std::clamp needs its lower bound not
    // to exceed the upper.
    fSelected = fRows.isEmpty() ? -1 : std::clamp(aSelect, 0, int(fRows.size()) - 1);
    ShowSelected();
}

// Rebuilds the rows without reloading the store, so the property objects stay alive. UserUpdated
// depends on that.
void TUserManagerModel::ListUsers()
{
    fRows.clear();
    // When called from UserUpdated the subscription is still active and is kept, so the handler is
    // not replaced while it runs.
    if (!fUserChanges.Active())
        fUserChanges = fEnv.Users.DocNotifier().Subscribe(
            [this](const TDocChange &aChange) { UserUpdated(aChange.Object, aChange.PropName); }, DocValue);
    for (const auto &user : fEnv.Users.PropUsers()) {
        const int num = user->UserNum;
        // Set for users of hidden roles too, before the filter below.
        user->OldUserName = fEnv.Users.GetUser(num, kUserName);
        TAuthority role = Visitor;
        TryEnumValue(fEnv.Users.GetUser(num, kUserType), role);
        if (fShown[size_t(role)])
            fRows.append({num, int(role), user->OldUserName, fEnv.Users.GetUser(num, kFirstName),
                          fEnv.Users.GetUser(num, kLastName)});
    }
}

// Without a selection PropUser gives nullptr, which hides the inspector, and FillProjects then
// empties the project list.
void TUserManagerModel::ShowSelected()
{
    TPropUser *user = PropUser(SelectedUserNum());
    fEnv.Inspector.ShowUser(user);
    fInspectorShown = user != nullptr;
    FillProjects();
}

// Selects the first project again after each refill and calls Changed(), so callers need not.
void TUserManagerModel::FillProjects()
{
    fProjects.clear();
    const int num = SelectedUserNum();
    if (num >= 0)
        for (int p = 0, n = fEnv.Users.NumProjs(num); p < n; ++p)
            fProjects << fEnv.Users.GetUserProj(num, p, QStringLiteral("Project_Name"));
    fProject = fProjects.isEmpty() ? -1 : 0;
    Changed();
}

// Selecting the same row again does nothing. FillUsers sets fSelected itself and calls
// ShowSelected, because the same row may then hold a new property object.
void TUserManagerModel::SelectUser(int aRow)
{
    if (aRow == fSelected)
        return;
    fSelected = aRow >= 0 && aRow < fRows.size() ? aRow : -1;
    ShowSelected();
}

void TUserManagerModel::SelectProject(int aRow)
{
    fProject = aRow >= 0 && aRow < fProjects.size() ? aRow : -1;
    Changed();
}

void TUserManagerModel::SelectRole(int aRole)
{
    fRole = aRole >= 0 && aRole < UserRoleCount ? aRole : -1;
    Changed();
}

// The path shared by the menu, the role dialog and the role icons.
void TUserManagerModel::AddUser(TAuthority aRole)
{
    if (!Administrator())
        return;
    // Adding makes the store's property objects anew: the inspector lets go of the shown one first.
    fEnv.Inspector.ShowUser(nullptr);
    fInspectorShown = false;
    if (!fEnv.Users.AddUser(aRole, {})) {
        FillUsers(fSelected);
        fEnv.Prompt.Error(fEnv.Users.Error());
        return;
    }
    // The new user is taken to be the last one in the store. Its number is used for the log below
    // because its row may be missing when its role is hidden.
    const int added = fEnv.Users.NumUsers() - 1;
    // Fetched before FillUsers loads the store again. It goes to the information box only, not to
    // the log.
    const QString password = fEnv.Users.LastTempPassword();
    FillUsers(int(fRows.size()) + 1); // the last item
    Log(ProjectText(UserAdded) + fEnv.Users.GetUser(added, kUserName));
    fEnv.Prompt.Inform(ProjectFormat(TemporaryPassword, password));
}

void TUserManagerModel::AddUserOfRole(int aRole)
{
    if (aRole < 0 || aRole >= UserRoleCount)
        return;
    SelectUser(-1);
    AddUser(TAuthority(aRole));
}

// A missing dialog callback acts like a cancelled dialog.
void TUserManagerModel::AddUserClick()
{
    TAddUserTypeModel dialog;
    if (fEnv.RunAddUserType && fEnv.RunAddUserType(dialog))
        AddUser(dialog.UserType());
}

void TUserManagerModel::RoleDoubleClick()
{
    if (fRole >= 0)
        AddUser(TAuthority(fRole));
}

void TUserManagerModel::RoleDropped()
{
    RoleDoubleClick();
}

void TUserManagerModel::DeleteUserClick()
{
    const int num = SelectedUserNum();
    if (num < 0 || !Administrator())
        return;
    TAuthority role = Visitor;
    TryEnumValue(fEnv.Users.GetUser(num, kUserType), role);
    // Tested before the logged-on user, so a sole administrator who selects their own account gets
    // this message. With two administrators the next test still stops them deleting themselves.
    if (role == ::Administrator && fEnv.Users.NumAdministrator() == 1) {
        fEnv.Prompt.Inform(ProjectText(CannotDeleteLastAdministrator));
    } else if (num == fEnv.Users.LoggedOnUserNum()) {
        fEnv.Prompt.Inform(ProjectText(DeleteLoggedOnUser));
    } else {
        // Read before deletion, since afterwards the number no longer stands for this user.
        const QString name = fEnv.Users.GetUser(num, kUserName);
        fEnv.Inspector.ShowUser(nullptr);
        if (fEnv.Users.DeleteUser(num))
            Log(ProjectText(UserDeleted) + name);
        else
            fEnv.Prompt.Error(fEnv.Users.Error());
    }
    // Runs after a refusal as well, which also brings back the inspector. The old row count lies
    // past the end after a deletion and is clamped to the last row.
    FillUsers(int(fRows.size())); // the last item
}

// Hiding or showing a role can move every row, so the selection returns to the first.
void TUserManagerModel::ToggleRole(int aRole)
{
    if (aRole < 0 || aRole >= UserRoleCount)
        return;
    fShown[size_t(aRole)] = !fShown[size_t(aRole)];
    FillUsers(0);
}

void TUserManagerModel::SetViewStyle(TViewStyle aStyle)
{
    fViewStyle = aStyle;
    Changed();
}

void TUserManagerModel::AssignProjectClick()
{
    const int num = SelectedUserNum();
    if (num < 0 || !Administrator())
        return;
    TUserProjModel dialog(fEnv.Store);
    if (!fEnv.RunUserProj || !fEnv.RunUserProj(dialog))
        return;
    const QString user = fEnv.Users.GetUser(num, kUserName);
    // Follows the order of the project list, with one log entry for each chosen project.
    for (const QString &project : dialog.Chosen()) {
        fEnv.Users.AddUserProj(num, project); // one already assigned stays assigned once
        Log(ProjectFormat(ProjectAssigned, user, project));
    }
    FillProjects();
}

void TUserManagerModel::RemoveProjectClick()
{
    const int num = SelectedUserNum();
    if (num < 0 || fProject < 0 || !Administrator())
        return;
    // Copied because the name is still needed for the log once the store has removed the entry.
    const QString project = fProjects[fProject];
    if (fEnv.Prompt.Ask(ProjectFormat(ConfirmRemoveProject, project), false) != TPromptAnswer::paYes)
        return;
    if (fEnv.Users.DeleteUserProj(num, fProject))
        Log(ProjectFormat(ProjectUnassigned, fEnv.Users.GetUser(num, kUserName), project));
    else
        fEnv.Prompt.Error(fEnv.Users.Error());
    // Refilled after a failure too, so the list shows what the store holds.
    FillProjects();
}

void TUserManagerModel::RemoveAllProjectsClick()
{
    const int num = SelectedUserNum();
    if (num < 0 || fProject < 0 || !Administrator())
        return;
    if (fEnv.Prompt.Ask(ProjectText(ConfirmRemoveProjects), false) != TPromptAnswer::paYes)
        return;
    if (fEnv.Users.DeleteAllUserProjs(num))
        Log(ProjectFormat(AllProjectsUnassigned, fEnv.Users.GetUser(num, kUserName)));
    else
        fEnv.Prompt.Error(fEnv.Users.Error());
    FillProjects();
}

void TUserManagerModel::HelpTopicClick()
{
    if (fEnv.Help)
        fEnv.Help->ShowHelp(fEnv.Store.Files().HelpFile());
}

// Adds the topic's path inside the help file to the file's own path.
void TUserManagerModel::HelpOnUserManagerClick()
{
    if (fEnv.Help)
        fEnv.Help->ShowHelp(fEnv.Store.Files().HelpFile() + QStringLiteral("::\\Help_topics\\")
                            + QLatin1String(HelpPage::AboutUserManager));
}

// Called after the new name is already in the store: acceptance only updates the row and
// OldUserName, while refusal must write the old name back.
bool TUserManagerModel::ExitName(QString &aOldName, QString &aNewName)
{
    const int num = SelectedUserNum();
    if (num < 0)
        return false;
    QLatin1StringView refusal;
    const int count = fEnv.Users.NumUsers();
    // An empty name passes only when this is the sole user.
    if (aNewName.isEmpty()) {
        if (count > 1)
            refusal = EmptyUserName;
    } else {
        // The user itself is skipped, so changing just the letter case of its own name is allowed.
        for (int other = 0; other < count; ++other)
            if (other != num && fEnv.Users.GetUser(other, kUserName).compare(aNewName, Qt::CaseInsensitive) == 0)
                refusal = DuplicateUserName;
    }
    if (refusal.isEmpty()) {
        fRows[fSelected].UserName = aNewName;
        if (TPropUser *user = PropUser(num))
            user->OldUserName = aNewName;
        Changed();
        return true;
    }
    fEnv.Prompt.Inform(ProjectText(refusal));
    fEnv.Users.SetUser(num, kUserName, aOldName);
    fRows[fSelected].UserName = aOldName;
    // Hands the restored name back to the caller's editor.
    aNewName = aOldName;
    fEnv.Inspector.Repaint();
    Changed();
    return false;
}

// False means that nothing was attempted, for want of a selection or of the privilege. A failed
// write is reported and still gives true. Each later write is skipped once one has failed, so the
// reported error belongs to the first failure.
bool TUserManagerModel::ExitPassword()
{
    const int num = SelectedUserNum();
    if (num < 0 || !Administrator())
        return false;
    const QString yes = EnumName(TNoYes(Yes));
    bool ok = fEnv.Users.SetUser(num, QStringLiteral("Retry_Count"), QStringLiteral("0"))
              && fEnv.Users.SetUser(num, QStringLiteral("TempPasswordAge"), Now());
    fEnv.Inspector.Repaint();
    // Written only when it differs, which spares a needless change to the document.
    if (ok && fEnv.Users.GetUser(num, QStringLiteral("Change_Password")) != yes)
        ok = fEnv.Users.SetUser(num, QStringLiteral("Change_Password"), yes);
    fEnv.Inspector.Repaint();
    if (ok && fEnv.Users.GetUser(num, QStringLiteral("Account_Locked")) == yes) {
        ok = fEnv.Users.SetUser(num, QStringLiteral("Account_Locked"), EnumName(TNoYes(No)));
        if (ok)
            Log(ProjectFormat(UnlockedAccount, fEnv.Users.GetUser(num, kUserName)));
    }
    fEnv.Inspector.Repaint();
    if (!ok)
        fEnv.Prompt.Error(fEnv.Users.Error());
    return true;
}

// Handles value changes from the users document. Other kinds of property object fail the cast, and
// users without a row are ignored.
void TUserManagerModel::UserUpdated(TPropBase *aSender, const QString &aPropName)
{
    const auto *user = dynamic_cast<TPropUser *>(aSender);
    if (!user)
        return;
    for (int row = 0; row < fRows.size(); ++row) {
        if (fRows[row].UserNum != user->UserNum)
            continue;
        // A new role may take the user out of the shown ones. fRows is rebuilt here, so the loop
        // must end at once.
        if (aPropName == kUserType) {
            // Listed again on the same objects: the sender is the object being written.
            ListUsers();
            // Keeps the position where it can: if row 3 of four disappears, row 2 is selected.
            fSelected = fRows.isEmpty() ? -1 : std::min(row, int(fRows.size()) - 1);
            Changed();
            return;
        }
        if (aPropName == kUserName)
            fRows[row].UserName = fEnv.Users.GetUser(user->UserNum, kUserName);
        else if (aPropName == kFirstName)
            fRows[row].FirstName = fEnv.Users.GetUser(user->UserNum, kFirstName);
        else if (aPropName == kLastName)
            fRows[row].LastName = fEnv.Users.GetUser(user->UserNum, kLastName);
        Changed();
        return;
    }
}
