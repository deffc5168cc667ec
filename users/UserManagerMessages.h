/*
 * Holds the untranslated English wording as compile-time views, so a text is turned into the
 * display language only where it is used. A text without a gap goes through ProjectText; one with
 * %s goes through ProjectFormat, which is given the values in the order the gaps stand. The two
 * arrays are reached by number, so the order of their entries is part of their meaning. The
 * activity-log texts are completed by the user manager's model and handed to its Log method.
 */
#pragma once
// The fixed texts of the user manager and its two small dialogs. Each passes through TranslateText
// where it is shown (ProjectMsg::ProjectText) and is an entry of the display-text table.
#include "users/UserMessages.h"

#include "foundation/StringResource.h"

#include <QLatin1StringView>

namespace UserMgrMsg {

inline constexpr QLatin1StringView UserManagerCaption{QELT_TR_NOOP("User Manager")};
inline constexpr QLatin1StringView AddUserTypeCaption{QELT_TR_NOOP("Add User Type")};
inline constexpr QLatin1StringView SelectUserType{QELT_TR_NOOP("Select a user type:")};
inline constexpr QLatin1StringView AssignProjectsCaption{QELT_TR_NOOP("Assign Projects")};
// The plain role names, without menu access keys. UserRoleCaption picks one of the five by role
// number through the model's kRoleNames.
inline constexpr QLatin1StringView RoleAdministrator{QELT_TR_NOOP("Administrator")};
inline constexpr QLatin1StringView RoleOwner{QELT_TR_NOOP("Owner")};
inline constexpr QLatin1StringView RoleEditor{QELT_TR_NOOP("Editor")};
inline constexpr QLatin1StringView RoleOperator{QELT_TR_NOOP("Operator")};
inline constexpr QLatin1StringView RoleVisitor{QELT_TR_NOOP("Visitor")};
// Menus and buttons.
inline constexpr QLatin1StringView UsersMenu{QELT_TR_NOOP("&Users")};
inline constexpr QLatin1StringView ViewMenu{QELT_TR_NOOP("&View")};
inline constexpr QLatin1StringView HelpMenu{QELT_TR_NOOP("&Help")};
inline constexpr QLatin1StringView AddUserEntry{QELT_TR_NOOP("&Add User")};
inline constexpr QLatin1StringView DeleteUserEntry{QELT_TR_NOOP("&Delete User")};
// Same order as the model's kRoleNames, so an index here matches the role number that
// AddUserOfRole and ToggleRole take: 3 is Operator in both. The ampersand marks the access key,
// which is why the plain role names cannot serve here.
inline constexpr QLatin1StringView MenuRoles[5] = {QLatin1StringView(QELT_TR_NOOP("&Administrator")),
                                                   QLatin1StringView(QELT_TR_NOOP("&Owner")),
                                                   QLatin1StringView(QELT_TR_NOOP("&Editor")),
                                                   QLatin1StringView(QELT_TR_NOOP("&Operator")),
                                                   QLatin1StringView(QELT_TR_NOOP("&Visitor"))};
// In the order of TViewStyle: index 0 is vsIcon and index 3 is vsReport, the style the model
// starts with.
inline constexpr QLatin1StringView ViewStyles[4] = {QLatin1StringView(QELT_TR_NOOP("Icon")),
                                                    QLatin1StringView(QELT_TR_NOOP("Small Icon")),
                                                    QLatin1StringView(QELT_TR_NOOP("List")),
                                                    QLatin1StringView(QELT_TR_NOOP("Report"))};
inline constexpr QLatin1StringView HelpTopicEntry{QELT_TR_NOOP("Help &Topic")};
inline constexpr QLatin1StringView OnUserManagerEntry{QELT_TR_NOOP("On User &Manager")};
inline constexpr QLatin1StringView AssignProjectButton{QELT_TR_NOOP("Assign Project")};
inline constexpr QLatin1StringView RemoveProjectButton{QELT_TR_NOOP("Remove Project")};
inline constexpr QLatin1StringView RemoveAllProjectsButton{QELT_TR_NOOP("Remove All Projects")};
inline constexpr QLatin1StringView CloseButton{QELT_TR_NOOP("Close")};
// Messages.
inline constexpr QLatin1StringView TemporaryPassword{
    QELT_TR_NOOP("Temporary password for this user account is %s and it will expire in 6Hrs.\r\n"
                 "Please change the password before it expires.")};
// Shown when the selected user is an administrator and the store counts exactly one.
// DeleteUserClick tests this before DeleteLoggedOnUser.
inline constexpr QLatin1StringView CannotDeleteLastAdministrator{QELT_TR_NOOP("Cannot delete last administrator")};
using UserMsg::DeleteLoggedOnUser;
// Names that differ only in letter case count as duplicates in ExitName.
inline constexpr QLatin1StringView DuplicateUserName{QELT_TR_NOOP("Duplicate user name")};
inline constexpr QLatin1StringView EmptyUserName{QELT_TR_NOOP("User name cannot be Empty.")};
// The gap takes the project's name.
inline constexpr QLatin1StringView ConfirmRemoveProject{QELT_TR_NOOP("Are you sure to remove project \"%s\"?")};
inline constexpr QLatin1StringView ConfirmRemoveProjects{
    QELT_TR_NOOP("Are you sure to remove selected projects?")};
// Activity-log entries.
inline constexpr QLatin1StringView UserAdded{QELT_TR_NOOP("Added User: ")};
// Ends in a blank because the user's name is appended to it rather than formatted in.
inline constexpr QLatin1StringView UserDeleted{QELT_TR_NOOP("User Deleted: ")};
inline constexpr QLatin1StringView UnlockedAccount{QELT_TR_NOOP("Unlocked account:%s")};
// The user's name fills the first gap, the project's the second.
inline constexpr QLatin1StringView ProjectAssigned{QELT_TR_NOOP("%s assigned to project %s")};
inline constexpr QLatin1StringView ProjectUnassigned{QELT_TR_NOOP("%s unassigned from project %s")};
inline constexpr QLatin1StringView AllProjectsUnassigned{QELT_TR_NOOP("%s unassigned from all projects")};

} // namespace UserMgrMsg
