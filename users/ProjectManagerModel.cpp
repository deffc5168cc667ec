/*
 * Holds the state and actions of the project manager window without drawing anything: a view reads
 * captions, places and flags from it and passes clicks and selections back. Shown must run first,
 * as it reads the user assignments and from them the list of projects; Activate then starts with
 * nothing selected. Choosing a project refills its versions and, if displayed, its users, and
 * choosing a version refills the change text. The actions work through the store, the users, the
 * prompts and the dialogs in fEnv, reread the assignments after changing them, and report through
 * OnChange.
 */
#include "users/ProjectManagerModel.h"

#include "foundation/HelpTopics.h"
#include "foundation/HelpViewer.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"
#include "foundation/UserPrompt.h"
#include "property_model/EnumInfo.h"
#include "property_model/PropertyComponent.h"
#include "property_model/PropertyProject.h"
#include "users/ProjectMessages.h"
#include "users/ProjectNameModel.h"
#include "users/UserComponent.h"


using namespace ProjectMsg;

namespace {

// The fixed data of one button. Caption is the untranslated text, which ButtonCaption translates
// on each call; Top holds for the full window, and ButtonRect may replace it.
struct TButtonInfo
{
    const char *Name;
    QLatin1StringView Caption;
    int Left, Top; // its place in the window as it is made
};

constexpr int kButtonLeft = 444;
constexpr int kButtonWidth = 130;
constexpr int kMove = 15; // the gap of the moved buttons

// Indexed directly by TButton, so the rows must follow the order of that enumeration; a row in the
// wrong place gives a button the caption and position of another.
const TButtonInfo kButtons[TProjectManagerModel::bnCount] = {
    {"btnNewProject", NewButton, kButtonLeft, 8},
    {"btnOpenProject", OpenButton, kButtonLeft, 40},
    {"btnDeleteProject", DeleteButton, kButtonLeft, 72},
    {"btnRenameProject", RenameButton, kButtonLeft, 104},
    {"btnManagement", ManagementButton, kButtonLeft, 136},
    {"btnDeleteVersion", DeleteVersionButton, kButtonLeft, 168},
    {"btnAssignUsers", AssignUsersButton, kButtonLeft, 368},
    {"btnRemoveUsers", RemoveUsersButton, kButtonLeft, 400},
    {"btnClose", CloseButton, kButtonLeft, 300},
};

// The help topic and caption of each operation.
const struct
{
    // Indexed by fOperation, so the rows must keep the order of TFormOperation.
    QLatin1StringView Caption;
    const char *Topic;
} kOperations[] = {
    {OpenProjectCaption, HelpTopic::OpenProject},
    {NewProjectCaption, HelpTopic::NewProject},
    {DeleteProjectCaption, HelpTopic::DeleteProject},
    {ProjectManagerCaption, HelpTopic::ProjectManager},
};

} // namespace

// ---- User choice ----

TUserChoiceModel::TUserChoiceModel(TUsers &aUsers)
{
    // The users are loaded afresh before they are counted. Each row keeps the user number beside
    // the names, so the choice can be handed back as numbers.
    aUsers.LoadUsers();
    for (int user = 0; user < aUsers.NumUsers(); ++user)
        fRows.append({user, aUsers.GetUser(user, QStringLiteral("User_Name")),
                      aUsers.GetUser(user, QStringLiteral("First_Name")),
                      aUsers.GetUser(user, QStringLiteral("Last_Name"))});
}

void TUserChoiceModel::SelectAll()
{
    // fSelected holds row indexes, not user numbers.
    for (int i = 0; i < fRows.size(); ++i)
        fSelected.insert(i);
}

QList<int> TUserChoiceModel::ChosenUsers() const
{
    // Walks the rows instead of the set, so the users come out in list order although the set has
    // none.
    QList<int> users;
    for (int i = 0; i < fRows.size(); ++i)
        if (fSelected.contains(i))
            users << fRows[i].UserNum;
    return users;
}

// ---- Project manager ----

QString TProjectManagerModel::ButtonName(TButton aButton)
{
    return QString::fromLatin1(kButtons[aButton].Name);
}

QString TProjectManagerModel::ButtonCaption(TButton aButton)
{
    return ProjectText(kButtons[aButton].Caption);
}

TProjectManagerModel::TProjectManagerModel(TProjectManagerEnvironment aEnv) : fEnv(std::move(aEnv))
{
    // Fills in the functions the caller left out, so that NewClick and FillVersions can use them
    // without a test.
    if (!fEnv.Now)
        fEnv.Now = [] { return QDateTime::currentDateTime(); };
    if (!fEnv.DateText)
        fEnv.DateText = [](const QDateTime &aStamp) { return LocalShortDateText(aStamp.date()); };
}

void TProjectManagerModel::Changed()
{
    // One action may report several times: FillProjects with a match reports from SelectProject
    // and again at its own end. A listener should just read the state again and not count the
    // calls.
    if (OnChange)
        OnChange();
}

QSize TProjectManagerModel::Size() const
{
    // Without the user part the window ends 150 below the project list.
    return {Width, fShowUsers ? FullHeight : ProjectListRect.top() + ProjectListRect.height() + 150};
}

QRect TProjectManagerModel::ButtonRect(TButton aButton) const
{
    int top = kButtons[aButton].Top;
    // For a single operation the three buttons are stacked from the top of the list. If the list
    // began at 10 and buttons were 25 high, Open would be at 10, Rename at 10 + 25 + 15 = 50 and
    // Management at 10 + 2 * 40 = 90. The others keep their place from the table.
    if (fOperation != foAll) {
        const int openTop = ProjectListRect.top();
        if (aButton == bnOpen)
            top = openTop;
        else if (aButton == bnRename)
            top = openTop + ButtonHeight + kMove;
        else if (aButton == bnManagement)
            top = openTop + 2 * (ButtonHeight + kMove);
    }
    return {kButtons[aButton].Left, top, kButtonWidth, ButtonHeight};
}

QPoint TProjectManagerModel::Position(const QSize &aScreen) const
{
    const QSize size = Size();
    // Centres the window: 600 wide on a screen of 1920 gives 960 - 300 = 660. The height depends
    // on whether users are shown, so the position must be asked again after that changes.
    return {aScreen.width() / 2 - size.width() / 2, aScreen.height() / 2 - size.height() / 2};
}

void TProjectManagerModel::SetOperation(TFormOperation aOperation)
{
    // Nothing else needs updating: caption, help topic, places and visibility are worked out from
    // fOperation when asked.
    fOperation = aOperation;
    Changed();
}

void TProjectManagerModel::ShowUserAssociation(bool aShow)
{
    // Sets the flag only. The user rows are read by SelectProject while the flag is on, so it
    // belongs before the selection of a project.
    fShowUsers = aShow;
    Changed();
}

void TProjectManagerModel::SetRenameAllowed(bool aAllowed)
{
    fRenameAllowed = aAllowed;
    Changed();
}

QString TProjectManagerModel::Caption() const
{
    return ProjectText(kOperations[fOperation].Caption);
}

QString TProjectManagerModel::HelpTopic() const
{
    // Builds an address inside the help file: "its:", the path part from the store, the topic of
    // the operation and ".HTM".
    return QStringLiteral("its:") + fEnv.Store.Files().EmbbedTopic()
           + QString::fromLatin1(kOperations[fOperation].Topic) + QStringLiteral(".HTM");
}

bool TProjectManagerModel::ButtonVisible(TButton aButton) const
{
    // Depends on the operation, and for Management on the role as well. Rename and Close are in
    // the default case and stay visible.
    switch (aButton) {
    case bnOpen: return fOperation == foOpen || fOperation == foAll;
    case bnNew: return fOperation == foNew || fOperation == foAll;
    case bnDelete:
    case bnDeleteVersion: return fOperation == foDelete || fOperation == foAll;
    case bnManagement: return fOperation != foAll && Role() == Administrator;
    case bnAssign:
    case bnRemove: return fShowUsers;
    default: return true;
    }
}

bool TProjectManagerModel::ButtonEnabled(TButton aButton) const
{
    // More than a matter of looks: the click actions pass this result to Allowed as their
    // permission check. Changing a case here changes who may carry out the action.
    const TAuthority role = Role();
    switch (aButton) {
    case bnNew: return role == Administrator || role == Owner;
    case bnDelete:
    case bnDeleteVersion:
    case bnAssign:
    case bnRemove: return role == Administrator;
    case bnRename: return fRenameAllowed && role == Administrator;
    default: return true;
    }
}

TAuthority TProjectManagerModel::Role() const
{
    const int user = fEnv.Users.LoggedOnUserNum();
    TAuthority role = Visitor;
    // With nobody logged on (a negative number) or a type that is no known role, the answer is the
    // literal Visitor, so a failed conversion cannot leave a stronger role in the variable.
    if (user < 0 || !TryEnumValue(fEnv.Users.GetUser(user, QStringLiteral("User_Type")), role))
        return Visitor;
    return role;
}

QString TProjectManagerModel::CurrentUserName() const
{
    const int user = fEnv.Users.LoggedOnUserNum();
    return user < 0 ? QString() : fEnv.Users.GetUser(user, QStringLiteral("User_Name"));
}

bool TProjectManagerModel::Allowed(bool aAllowed)
{
    // Shows the refusal itself, so callers just return on false.
    if (!aAllowed)
        fEnv.Prompt.Error(ProjectText(InsufficientPrivilege));
    return aAllowed;
}

void TProjectManagerModel::Log(const QString &aText)
{
    fEnv.Project.AddActivity(CurrentUserName(), aText);
}

QString TProjectManagerModel::ProjectName() const
{
    // The range test matters because fDirs can shrink while fProject keeps its old value, as
    // between ForgetProject and FillProjects in DeleteClick.
    return fProject >= 0 && fProject < fDirs.size() ? fDirs[fProject] : QString();
}

QString TProjectManagerModel::VersionName() const
{
    return fVersion >= 0 && fVersion < fVersions.size() ? fVersions[fVersion].Version : QString();
}

// ---- Life ----

void TProjectManagerModel::ReadAssignments()
{
    // Flattens the users' project lists into one: a user 2 with three projects gives entries 0, 1
    // and 2 for user 2. The entry number is a position in that user's list, so it goes stale once
    // an entry is added or removed, and this must run again.
    fAssignments.clear();
    fEnv.Users.LoadUsers();
    for (int user = 0; user < fEnv.Users.NumUsers(); ++user)
        for (int entry = 0; entry < fEnv.Users.NumProjs(user); ++entry)
            fAssignments.append(
                {user, entry, fEnv.Users.GetUserProj(user, entry, QStringLiteral("Project_Name"))});
}

void TProjectManagerModel::Shown()
{
    ReadAssignments();
    fDirs.clear();
    // With nobody logged on the number is negative and matches no assignment, so the list stays
    // empty. The role plays no part: an administrator too sees only the projects assigned to them.
    const int user = fEnv.Users.LoggedOnUserNum();
    QSet<QString> mine;
    for (const TAssignment &a : fAssignments)
        if (a.UserNum == user)
            mine.insert(a.Project.toCaseFolded());
    // Order and spelling come from the store, while the match ignores case: "BRIDGE" in the user's
    // list finds the folder "Bridge". An assignment without a project in the store does not show
    // up.
    for (const QString &project : fEnv.Store.Projects())
        if (mine.contains(project.toCaseFolded()))
            fDirs << project;
}

void TProjectManagerModel::Activate()
{
    // Starts with no project selected, so the user has to pick one before opening or deleting.
    FillProjects({});
    fFocusProjects = true;
    if (fEnv.Help)
        fEnv.Help->ShowHelp(HelpTopic());
    Changed();
    // Comes last, because NewClick runs a dialog and the window behind it should already be
    // filled.
    if (fOperation == foNew)
        NewClick();
}

void TProjectManagerModel::FillProjects(const QString &aSelect)
{
    // Resets everything that depends on the selection, since the indexes may no longer fit fDirs.
    // The caller must have updated fDirs already; a name that is not found exactly, case included,
    // leaves nothing selected.
    fProject = -1;
    fVersions.clear();
    fVersion = -1;
    fUserRows.clear();
    fSelectedUsers.clear();
    fChanges.clear();
    for (int i = 0; i < fDirs.size(); ++i)
        if (!aSelect.isEmpty() && fDirs[i] == aSelect)
            SelectProject(i);
    Changed();
}

void TProjectManagerModel::SelectProject(int aIndex)
{
    // An index out of range becomes -1 and clears the dependent lists. It must be set before the
    // two fill calls, which read the project through it.
    fProject = aIndex >= 0 && aIndex < fDirs.size() ? aIndex : -1;
    if (fShowUsers)
        FillUsers();
    FillVersions();
    Changed();
}

void TProjectManagerModel::FillVersions()
{
    fVersions = fProject < 0 ? QList<TProjectVersionRow>() : fEnv.Store.VersionRows(ProjectName(), fEnv.DateText);
    // The first row becomes the selection, and -1 stands for none. ShowChanges has to follow, as
    // the text belongs to the selected version.
    fVersion = fVersions.isEmpty() ? -1 : 0;
    ShowChanges();
}

void TProjectManagerModel::SelectVersion(int aIndex)
{
    fVersion = aIndex >= 0 && aIndex < fVersions.size() ? aIndex : -1;
    ShowChanges();
    Changed();
}

void TProjectManagerModel::ShowChanges()
{
    // Reads the text from the file of the selected version each time, so nothing is cached between
    // selections.
    fChanges =
        fVersion < 0
            ? QString()
            : TProjectStore::ReadChanges(fEnv.Store.Files().GetProjectFileName(ProjectName(), VersionName()));
}

void TProjectManagerModel::FillUsers()
{
    // The selection holds indexes into fUserRows, so it is cleared together with the rows.
    fUserRows.clear();
    fSelectedUsers.clear();
    if (fProject < 0)
        return;
    const QString project = ProjectName();
    for (const TAssignment &a : fAssignments) {
        // Gives one row for each assignment to this project. The entry number goes into the row,
        // because RemoveUsersClick needs it to delete the assignment.
        if (a.Project.compare(project, Qt::CaseInsensitive) != 0)
            continue;
        TAuthority role = Visitor;
        TryEnumValue(fEnv.Users.GetUser(a.UserNum, QStringLiteral("User_Type")), role);
        QString roleText;
        AuthorityToStr(role, true, roleText);
        fUserRows.append({a.UserNum, a.ProjectNum, fEnv.Users.GetUser(a.UserNum, QStringLiteral("User_Name")),
                          fEnv.Users.GetUser(a.UserNum, QStringLiteral("First_Name")),
                          fEnv.Users.GetUser(a.UserNum, QStringLiteral("Last_Name")),
                          TranslateText(roleText)}); // QELT_TR_NOOP: the role names of the enumeration
    }
}

void TProjectManagerModel::SetSelectedUsers(const QSet<int> &aRows)
{
    // These are row indexes, and RemoveUsersClick looks them up in fUserRows directly, so the view
    // must pass only rows that exist.
    fSelectedUsers = aRows;
    Changed();
}

void TProjectManagerModel::ForgetProject(const QString &aName)
{
    // Called once the store has deleted the project. It clears up the assignments and the list but
    // leaves the selection alone, so the caller has to run FillProjects afterwards.
    fEnv.Users.DeleteProject(aName); // false also when nobody had it
    ReadAssignments();
    fDirs.removeAll(aName);
    Log(ProjectText(ProjectDeleted) + aName);
    // Tells the owner when the deleted project is the one that is open; the names are compared
    // without case.
    if (aName.compare(fEnv.OpenProjectName, Qt::CaseInsensitive) == 0 && OnDeleteProject)
        OnDeleteProject();
}

// ---- Actions ----

TDialogEnd TProjectManagerModel::OpenClick()
{
    // The failures below return deStay, so the window remains open for another choice.
    if (fProject < 0) {
        fEnv.Prompt.Error(ProjectText(ProjectMsg::SelectProject));
        return TDialogEnd::deStay;
    }
    if (fVersion < 0) {
        fEnv.Prompt.Error(ProjectText(ProjectMsg::SelectVersion));
        return TDialogEnd::deStay;
    }
    const QString project = ProjectName();
    const QString version = VersionName();
    TKAVFiles &files = fEnv.Store.Files();
    // The current names are set only after the project has opened, so a failure leaves fCurProj
    // and fCurVersion as they were.
    if (!fEnv.Project.OpenProject(files.GetProjectFileName(project, version))) {
        fEnv.Prompt.Error(fEnv.Project.LastError());
        return TDialogEnd::deStay;
    }
    fCurProj = project;
    fCurVersion = version;
    fEnv.Project.SetProject_Name(project);
    fEnv.Project.SetFolder(files.GetProjectVersionPath(project, version));
    fEnv.Project.SetVersion(version);
    // Opening changes nothing on disk: a role that may not save writes nothing, and for the others
    // the file is written only where what is open differs from it.
    if (fEnv.Users.LoggedOnMaySave())
        fEnv.Project.SaveProject();
    Log(ProjectText(ProjectAccessed) + project);
    return TDialogEnd::deOk;
}

void TProjectManagerModel::NewClick()
{
    if (!Allowed(ButtonEnabled(bnNew)))
        return;
    TProjectNameModel name(fEnv.Store, fEnv.Prompt);
    if (!fEnv.Dialogs.RunProjectName(name))
        return;
    // Read only after the dialog was confirmed; a cancelled one leaves without a message.
    const QString project = name.Name();
    if (!fEnv.Store.CreateProject(project, fEnv.Now())) {
        fEnv.Prompt.Error(fEnv.Store.Error());
        return;
    }
    const int user = fEnv.Users.LoggedOnUserNum();
    // If the assignment fails, the new project is deleted again. Shown lists only assigned
    // projects, so otherwise a folder would remain that nobody gets to see.
    if (!fEnv.Users.AddUserProj(user, project)) {
        fEnv.Prompt.Error(fEnv.Users.Error());
        fEnv.Store.DeleteProject(project);
        return;
    }
    ReadAssignments();
    fCurProj = project;
    fCurVersion = QString::fromLatin1(TProjectStore::FirstVersion);
    fDirs << project;
    // Sorting moves the new entry to an unknown index, which is why FillProjects looks it up by
    // name.
    fDirs.sort(Qt::CaseInsensitive);
    Log(ProjectText(ProjectCreated) + project);
    FillProjects(project);
    fFocusProjects = true;
    Changed();
}

void TProjectManagerModel::DeleteClick()
{
    if (fProject < 0 || !Allowed(ButtonEnabled(bnDelete)))
        return;
    // Index and name are kept now, because both the list and the selection change below.
    const int index = fProject;
    const QString project = ProjectName();
    if (fEnv.Prompt.Ask(ProjectText(ConfirmDeleteProject) + project, false) != TPromptAnswer::paYes)
        return;
    if (!fEnv.Store.DeleteProject(project)) {
        fEnv.Prompt.Error(fEnv.Store.Error());
        return;
    }
    ForgetProject(project);
    FillProjects({});
    // Keeps the selection near the deleted entry. With five projects, deleting index 1 selects the
    // one that moved up to 1; deleting index 4 leaves four, and min(4, 3) selects the new last
    // one.
    if (!fDirs.isEmpty())
        SelectProject(std::min(index, int(fDirs.size()) - 1));
    Changed();
}

void TProjectManagerModel::RenameClick()
{
    if (fProject < 0 || !Allowed(ButtonEnabled(bnRename)))
        return;
    const QString old = ProjectName();
    TProjectNameModel name(fEnv.Store, fEnv.Prompt, old);
    if (!fEnv.Dialogs.RunProjectName(name))
        return;
    const QString renamed = name.Name();
    if (renamed.isEmpty()) {
        fEnv.Prompt.Error(ProjectText(InvalidFileName));
        return;
    }
    // An unchanged name is no error and ends quietly. The comparison is exact, so a change of case
    // alone goes on to the store.
    if (renamed == old)
        return;
    // The store comes first: if it refuses, the assignments and the list still carry the old name.
    if (!fEnv.Store.RenameProject(old, renamed)) {
        fEnv.Prompt.Error(fEnv.Store.Error());
        return;
    }
    fEnv.Users.RenameProject(old, renamed); // false also when nobody had it
    ReadAssignments();
    // fProject still points at the old name here. After the sort it may not, so the renamed
    // project is then selected by name.
    fDirs.replace(fProject, renamed);
    fDirs.sort(Qt::CaseInsensitive);
    FillProjects(renamed);
    Log(ProjectText(ProjectRenamed) + old + QStringLiteral(" -> ") + renamed);
}

void TProjectManagerModel::DeleteVersionClick()
{
    if (fProject < 0 || fVersion < 0) {
        fEnv.Prompt.Error(ProjectText(ProjectMsg::SelectVersion));
        return;
    }
    if (!Allowed(ButtonEnabled(bnDeleteVersion)))
        return;
    const QString project = ProjectName();
    const QString version = VersionName();
    if (fEnv.Prompt.Ask(ProjectFormat(ConfirmDeleteVersion, version), false) != TPromptAnswer::paYes)
        return;
    // Taken before the deletion, as it is compared with the open folder at the end.
    const QString folder = fEnv.Store.Files().GetProjectVersionPath(project, version);
    if (!fEnv.Store.DeleteVersion(project, version)) {
        fEnv.Prompt.Error(fEnv.Store.Error());
        // The list is read again after a failure too, so that it shows what the store holds now.
        FillVersions();
        Changed();
        return;
    }
    FillVersions();
    // A project without versions does not stay: with the last one the project, its assignments and
    // its row go as well. If that deletion fails, the row remains.
    if (fEnv.Store.Versions(project).isEmpty()) {
        if (!fEnv.Store.DeleteProject(project)) {
            fEnv.Prompt.Error(fEnv.Store.Error());
        } else {
            fEnv.Users.DeleteProject(project); // false also when nobody had it
            ReadAssignments();
            fDirs.removeAll(project);
            FillProjects({});
        }
    }
    // Compares the version's folder, not the project's name, so deleting another version of the
    // open project does not trigger it.
    if (!fEnv.OpenProjectFolder.isEmpty() && fEnv.OpenProjectFolder == folder && OnDeleteProject)
        OnDeleteProject();
    Log(ProjectFormat(VersionDeleted, project, version));
    Changed();
}

TDialogEnd TProjectManagerModel::ManagementClick()
{
    if (OnManagement)
        OnManagement();
    // Closes the window as cancelled, whether or not a handler is set.
    return TDialogEnd::deCancel;
}

void TProjectManagerModel::AssignUsersClick()
{
    if (!Allowed(ButtonEnabled(bnAssign)))
        return;
    TUserChoiceModel choice(fEnv.Users);
    if (!fEnv.Dialogs.RunUserChoice(choice) || fProject < 0)
        return;
    const QString project = ProjectName();
    for (int user : choice.ChosenUsers()) {
        // A user who cannot be added is passed over without a log entry, and the rest still get
        // their turn.
        if (fEnv.Users.AddUserProj(user, project))
            Log(ProjectFormat(UserAssigned, project, fEnv.Users.GetUser(user, QStringLiteral("User_Name"))));
    }
    // Must come before FillUsers, which builds its rows from fAssignments and not from the users
    // themselves.
    ReadAssignments();
    FillUsers();
    Changed();
}

void TProjectManagerModel::RemoveUsersClick()
{
    if (fSelectedUsers.isEmpty()) {
        fEnv.Prompt.Warn(ProjectText(NoUserToRemove));
        return;
    }
    if (!Allowed(ButtonEnabled(bnRemove)))
        return;
    // The set has no order; sorting makes the removals and their log entries follow the rows on
    // screen.
    QList<int> rows = fSelectedUsers.values();
    std::sort(rows.begin(), rows.end());
    // A single user is asked about by name, several with one common question.
    const QString question = rows.size() == 1 ? ProjectFormat(ConfirmRemoveUser, fUserRows[rows[0]].UserName)
                                              : ProjectText(ConfirmRemoveUsers);
    if (fEnv.Prompt.Ask(question, false) != TPromptAnswer::paYes)
        return;
    const QString project = ProjectName();
    // One row per user: removing one entry leaves the numbers of the other rows' entries as they are.
    for (int index : rows) {
        // Stays valid through the loop, because fUserRows is refilled only after it. The name for
        // the log comes from the row.
        const TUserRow &row = fUserRows[index];
        if (fEnv.Users.DeleteUserProj(row.UserNum, row.ProjectNum))
            Log(ProjectFormat(UserRemoved, row.UserName, project));
    }
    ReadAssignments();
    FillUsers();
    Changed();
}
