/*
 * Holds the message texts as Latin-1 views of string literals, which own nothing and stay valid
 * for the whole run. A caller turns one into a QString with ProjectText or, where it has "%s"
 * places, with ProjectFormat, which translates first and fills the places afterwards. Since
 * filling goes by position, callers pass values in the order the text names them, and a
 * translation has to keep that order. Two values are the limit: a third "%s" would stay in the
 * text as it is. A changed literal is also a changed source text for TranslateText.
 */
#pragma once
// The fixed texts of the project administration: the project manager, its name and user dialogs,
// save-as and the template dialog, and the main window's project commands. Each passes through
// TranslateText where it is shown (ProjectText) and is an entry of the display-text table.
#include "foundation/StringResource.h"

#include <QLatin1StringView>

namespace ProjectMsg {

// ---- Project manager ----
inline constexpr QLatin1StringView OpenProjectCaption{QELT_TR_NOOP("Open Project")};
inline constexpr QLatin1StringView NewProjectCaption{QELT_TR_NOOP("New Project")};
inline constexpr QLatin1StringView DeleteProjectCaption{QELT_TR_NOOP("Delete Project")};
inline constexpr QLatin1StringView ProjectManagerCaption{QELT_TR_NOOP("Project Manager")};
// Serves the name dialog twice: TProjectNameModel uses it as the caption and, with " :" appended,
// as the label, so a new wording changes both.
inline constexpr QLatin1StringView ProjectName{QELT_TR_NOOP("Project Name")};
inline constexpr QLatin1StringView Version{QELT_TR_NOOP("Version")};
inline constexpr QLatin1StringView Date{QELT_TR_NOOP("Date")};
inline constexpr QLatin1StringView UserName{QELT_TR_NOOP("User Name")};
inline constexpr QLatin1StringView FirstName{QELT_TR_NOOP("First Name")};
inline constexpr QLatin1StringView LastName{QELT_TR_NOOP("Last Name")};
inline constexpr QLatin1StringView UserType{QELT_TR_NOOP("User Type")};
inline constexpr QLatin1StringView DescriptionOfChanges{QELT_TR_NOOP("Description of changes")};
// In Qt an ampersand before a letter makes that letter the Alt shortcut. From here to CloseButton
// the letters are U, N, O, L, E, V, A, R and C, with no letter used twice; a new text in the same
// window needs a free one, or the key becomes ambiguous.
inline constexpr QLatin1StringView UserLabel{QELT_TR_NOOP("&User")};
inline constexpr QLatin1StringView NewButton{QELT_TR_NOOP("&New Project")};
inline constexpr QLatin1StringView OpenButton{QELT_TR_NOOP("&Open Project")};
inline constexpr QLatin1StringView DeleteButton{QELT_TR_NOOP("De&lete Project")};
inline constexpr QLatin1StringView RenameButton{QELT_TR_NOOP("R&ename Project")};
inline constexpr QLatin1StringView ManagementButton{QELT_TR_NOOP("Management")};
inline constexpr QLatin1StringView DeleteVersionButton{QELT_TR_NOOP("Delete &Version")};
inline constexpr QLatin1StringView AssignUsersButton{QELT_TR_NOOP("&Assign Users")};
inline constexpr QLatin1StringView RemoveUsersButton{QELT_TR_NOOP("&Remove Users")};
inline constexpr QLatin1StringView CloseButton{QELT_TR_NOOP("&Close")};
inline constexpr QLatin1StringView Help{QELT_TR_NOOP("Help")};
inline constexpr QLatin1StringView Ok{QELT_TR_NOOP("OK")};
inline constexpr QLatin1StringView Cancel{QELT_TR_NOOP("Cancel")};

inline constexpr QLatin1StringView SelectProject{QELT_TR_NOOP("Please select a project")};
inline constexpr QLatin1StringView SelectVersion{QELT_TR_NOOP("Please select project version")};
// Has no "%s", so ProjectFormat would return it without the project's name; the trailing space
// separates a name appended to the translated text.
inline constexpr QLatin1StringView ConfirmDeleteProject{QELT_TR_NOOP("Are you sure you want to delete project ")};
inline constexpr QLatin1StringView ConfirmDeleteVersion{QELT_TR_NOOP("Are you sure to delete version %s?")};
inline constexpr QLatin1StringView InvalidFileOperation{QELT_TR_NOOP("Invalid file operation")};
// TProjectNameModel::OkClick shows this whenever AcceptProjectName refuses a name; it doesn't ask
// for the detailed reason.
inline constexpr QLatin1StringView InvalidFileName{QELT_TR_NOOP("Invalid file name")};
// The name filled in is the accepted form of what was typed, not the stored spelling: with
// "My_Site" present, typing "my site" reports "Duplicated Project: my_site".
inline constexpr QLatin1StringView DuplicatedProject{QELT_TR_NOOP("Duplicated Project: %s")};
inline constexpr QLatin1StringView EnterProjectName{QELT_TR_NOOP("Please enter project name")};
inline constexpr QLatin1StringView NoUserToRemove{QELT_TR_NOOP("No user is selected for removal!")};
inline constexpr QLatin1StringView ConfirmRemoveUser{QELT_TR_NOOP("Are you sure to remove user \"%s\"?")};
inline constexpr QLatin1StringView ConfirmRemoveUsers{QELT_TR_NOOP("Are you sure to remove selected users?")};
// Activity-log entries.
inline constexpr QLatin1StringView ProjectAccessed{QELT_TR_NOOP("Project Accessed: ")};
inline constexpr QLatin1StringView ProjectCreated{QELT_TR_NOOP("Project Created: ")};
inline constexpr QLatin1StringView ProjectDeleted{QELT_TR_NOOP("Project Deleted: ")};
inline constexpr QLatin1StringView ProjectRenamed{QELT_TR_NOOP("Project Renamed: ")};
// Takes the project first and the version second: "Plant" and "1.2" give "Deleted Project: Plant;
// Version: 1.2".
inline constexpr QLatin1StringView VersionDeleted{QELT_TR_NOOP("Deleted Project: %s;  Version: %s")};
inline constexpr QLatin1StringView UserAssigned{QELT_TR_NOOP("Project %s assigned to user %s")};
// Takes the user first and the project second, the reverse of UserAssigned. Both arguments are
// QStrings, so a swapped pair compiles and just logs the wrong sentence.
inline constexpr QLatin1StringView UserRemoved{QELT_TR_NOOP("Removed user %s from project %s")};
// Refusals of the rules the menus only mirror.
inline constexpr QLatin1StringView InsufficientPrivilege{QELT_TR_NOOP("Insufficient privilege")};

// ---- Save as ----
inline constexpr QLatin1StringView SaveAsCaption{QELT_TR_NOOP("Save As")};
inline constexpr QLatin1StringView ProjectLabel{QELT_TR_NOOP("Project:")};
inline constexpr QLatin1StringView VersionLabel{QELT_TR_NOOP("Version:")};
inline constexpr QLatin1StringView ChangesLabel{QELT_TR_NOOP("Description of Changes:")};
inline constexpr QLatin1StringView VersionExists{
    QELT_TR_NOOP("Version already exists, please choose another version number")};
inline constexpr QLatin1StringView SaveIntoExisting{
    QELT_TR_NOOP("Project \"%s\" already exists. Save as a version of that project?")};
inline constexpr QLatin1StringView CannotSaveAs{QELT_TR_NOOP("Cannot save the project as a new version: ")};

// ---- Templates ----
inline constexpr QLatin1StringView Template{QELT_TR_NOOP("Template")};
inline constexpr QLatin1StringView Name{QELT_TR_NOOP("Name")};
inline constexpr QLatin1StringView PanelName{QELT_TR_NOOP("Panel Name")};
inline constexpr QLatin1StringView EnterPanelName{QELT_TR_NOOP("Please enter panel name")};
inline constexpr QLatin1StringView TemplateDeleted{QELT_TR_NOOP("Template File (%s) deleted!")};
inline constexpr QLatin1StringView BadTemplate{QELT_TR_NOOP("The template %s is not a panel configuration.")};
inline constexpr QLatin1StringView TemplateCopyFailed{QELT_TR_NOOP("The template files could not be copied.")};

// ---- Main-window commands ----
inline constexpr QLatin1StringView ProjectSaved{QELT_TR_NOOP("Project: %s  Version: %s saved")};
inline constexpr QLatin1StringView OverwriteTemplate{QELT_TR_NOOP("Overwrite existing template ")};
inline constexpr QLatin1StringView CannotCloseConnected{
    QELT_TR_NOOP("Cannot close project when panel is connected")};
inline constexpr QLatin1StringView CannotAddRegion{QELT_TR_NOOP("Cannot add region to panel")};
inline constexpr QLatin1StringView RegionPrefix{QELT_TR_NOOP("Region ")};
inline constexpr QLatin1StringView SitePrefix{QELT_TR_NOOP("Site ")};
// Unlike the two prefixes above, this one isn't marked with QELT_TR_NOOP and has no trailing
// space, so whatever is appended follows it directly.
inline constexpr QLatin1StringView PanelPrefix{"PANEL"};
inline constexpr QLatin1StringView DeleteNodePrivilege{QELT_TR_NOOP("Insufficient privilege to delete node")};
inline constexpr QLatin1StringView AddNodePrivilege{QELT_TR_NOOP("Insufficient privilege to add node")};
inline constexpr QLatin1StringView ConfirmDeleteRegion{QELT_TR_NOOP("Are you sure to delete the region?")};
inline constexpr QLatin1StringView ConfirmDeleteSite{QELT_TR_NOOP("Are you sure to delete the site?")};
// %s: the name of the panel the delete removes.
inline constexpr QLatin1StringView ConfirmDeletePanel{QELT_TR_NOOP("Are you sure to delete the panel %s?")};
inline constexpr QLatin1StringView CannotDeleteConnected{QELT_TR_NOOP("Cannot delete panel while connected")};

// A text above in the user-interface language.
inline QString ProjectText(QLatin1StringView aText)
{
    // The view is decoded one byte per character, so a literal above with a character outside
    // Latin-1 would come out garbled.
    return TranslateText(QString(aText)); // QELT_TR_NOOP: the texts above
}

// A text with "%s" places filled in order.
QString ProjectFormat(QLatin1StringView aText, const QString &a1, const QString &a2 = {});

} // namespace ProjectMsg
