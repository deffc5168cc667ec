#pragma once
// The presenter of the project manager (TFormProject, users/forms/ProjectForm.h): the modal window
// that opens, creates, renames and deletes projects and versions and assigns users to projects. It
// lists only the projects assigned to the logged-on user (names compared ignoring case), their
// versions newest first with the date of each "Project.XML", and the changes text of the selected
// version.
//
// Operation (foOpen, foNew, foDelete, foAll) chooses the buttons shown and the caption ("Open
// Project", "New Project", "Delete Project", "Project Manager"); for any but foAll, "&Open Project"
// moves to the top of the project list with "R&ename Project" and "Management" 15 pixels below each
// other. ShowUserAssociation(false) hides the user list and its buttons and makes the window as high
// as the project list's bottom plus 150. Activation shows the operation's help topic ("OpenProject",
// "NewProject", "DeleteProject", "ProjectManager"); foNew runs New Project at once.
//
// Who may do what is decided here, not only by the buttons: new project Administrator and Owner;
// delete project or version, rename, user assignment Administrator. A refused action changes nothing.
//
// Folder changes go through TProjectStore (names checked, links never followed). A failed New Project
// reports its error and removes what it made (folder, assignment); a delete whose folder is still
// there reports "Invalid file operation" and keeps the assignments and the list entry.
#include "property_model/PropertyType.h"
#include "users/LogonDialogs.h"
#include "users/ProjectStore.h"

#include <QDateTime>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QStringList>

#include <functional>
#include <optional>

class IHelpViewer;
class TProjectNameModel;
class TPropProject;
class TUserPrompt;
class TUsers;

enum TFormOperation { foOpen, foNew, foDelete, foAll };

// The user-choice dialog (TFormUser): every user, several may be chosen (Ctrl+A: all).
class TUserChoiceModel
{
public:
    struct TRow
    {
        int UserNum;
        QString UserName, FirstName, LastName;
    };
    explicit TUserChoiceModel(TUsers &aUsers);
    const QList<TRow> &Rows() const { return fRows; }
    const QSet<int> &Selected() const { return fSelected; } // row indexes
    void SetSelected(const QSet<int> &aRows) { fSelected = aRows; }
    void SelectAll();
    // The chosen users' numbers, in list order.
    QList<int> ChosenUsers() const;

private:
    QList<TRow> fRows;
    QSet<int> fSelected;
};

// How the project manager opens its two small dialogs: the form runs them through the dialog runner;
// tests answer them directly. True when the dialog closed with OK.
class IProjectDialogs
{
public:
    virtual ~IProjectDialogs() = default;
    virtual bool RunProjectName(TProjectNameModel &aModel) = 0;
    virtual bool RunUserChoice(TUserChoiceModel &aModel) = 0;
};

struct TProjectManagerEnvironment
{
    TProjectStore &Store;
    TUsers &Users;
    TPropProject &Project;
    TUserPrompt &Prompt;
    IProjectDialogs &Dialogs;
    IHelpViewer *Help = nullptr;
    std::function<QDateTime()> Now = {};
    // The project open in the main window (its name, and its version folder).
    QString OpenProjectName = {};
    QString OpenProjectFolder = {};
    // The file-date text of the version list: the process's short date when not given.
    std::function<QString(const QDateTime &)> DateText = {};
};

class TProjectManagerModel
{
public:
    // Button and list names, for the form and its tests.
    enum TButton {
        bnNew,
        bnOpen,
        bnDelete,
        bnRename,
        bnManagement,
        bnDeleteVersion,
        bnAssign,
        bnRemove,
        bnClose,
        bnCount
    };
    static QString ButtonName(TButton aButton);
    static QString ButtonCaption(TButton aButton);

    struct TUserRow
    {
        int UserNum;    // the user's number
        int ProjectNum; // the assignment's number within that user's projects
        QString UserName, FirstName, LastName, UserType;
    };

    explicit TProjectManagerModel(TProjectManagerEnvironment aEnv);

    // ---- The window's geometry as it is made ----
    static constexpr QRect ProjectListRect{8, 8, 220, 200};
    static constexpr int ButtonHeight = 25;
    static constexpr int FullHeight = 510;
    static constexpr int Width = 820;
    QSize Size() const;
    QRect ButtonRect(TButton aButton) const;
    // The window's place on a screen of aScreen: centred, halves rounded toward zero.
    QPoint Position(const QSize &aScreen) const;

    // ---- Settings before showing ----
    TFormOperation Operation() const { return fOperation; }
    void SetOperation(TFormOperation aOperation);
    bool UserAssociation() const { return fShowUsers; }
    void ShowUserAssociation(bool aShow);
    // Where the help topics go (the window's help pane).
    void SetHelpViewer(IHelpViewer *aHelp) { fEnv.Help = aHelp; }
    // The main window allows the rename only while no project is shown.
    void SetRenameAllowed(bool aAllowed);

    QString Caption() const;
    bool ButtonVisible(TButton aButton) const;
    bool ButtonEnabled(TButton aButton) const;
    QString HelpTopic() const;

    // ---- Lists ----
    const QStringList &Projects() const { return fDirs; }
    int SelectedProject() const { return fProject; }
    const QList<TProjectVersionRow> &Versions() const { return fVersions; }
    int SelectedVersion() const { return fVersion; }
    const QList<TUserRow> &Users() const { return fUserRows; }
    const QSet<int> &SelectedUsers() const { return fSelectedUsers; }
    const QString &Changes() const { return fChanges; }
    bool FocusProjects() const { return fFocusProjects; }

    // ---- Life ----
    // The window is shown: the user's projects are read. Then every activation (the form calls it
    // once after showing): lists filled, help topic shown, foNew's New Project.
    void Shown();
    void Activate();

    // ---- Actions ----
    void SelectProject(int aIndex);
    void SelectVersion(int aIndex);
    void SetSelectedUsers(const QSet<int> &aRows);
    TDialogEnd OpenClick();
    void NewClick();
    void DeleteClick();
    void RenameClick();
    void DeleteVersionClick();
    TDialogEnd ManagementClick();
    void AssignUsersClick();
    void RemoveUsersClick();

    // ---- After OK ----
    const QString &CurProj() const { return fCurProj; }
    const QString &CurVersion() const { return fCurVersion; }

    // "Management" pressed (the main window runs the manager again with foAll).
    std::function<void()> OnManagement;
    // The open project, or its open version, was deleted.
    std::function<void()> OnDeleteProject;
    std::function<void()> OnChange;

private:
    void Changed();
    TAuthority Role() const;
    QString CurrentUserName() const;
    bool Allowed(bool aAllowed);
    void Log(const QString &aText);
    void FillProjects(const QString &aSelect);
    void FillVersions();
    void FillUsers();
    void ShowChanges();
    QString ProjectName() const;
    QString VersionName() const;
    void ForgetProject(const QString &aName);
    // Reads every user's assignments once (after each change of them): listing and the user list
    // work from this, not from a pass over the users file per project.
    void ReadAssignments();

    TProjectManagerEnvironment fEnv;
    TFormOperation fOperation = foAll;
    bool fShowUsers = true;
    bool fRenameAllowed = true;
    QStringList fDirs;
    int fProject = -1;
    QList<TProjectVersionRow> fVersions;
    int fVersion = -1;
    struct TAssignment
    {
        int UserNum, ProjectNum;
        QString Project;
    };
    QList<TAssignment> fAssignments;
    QList<TUserRow> fUserRows;
    QSet<int> fSelectedUsers;
    QString fChanges;
    QString fCurProj;
    QString fCurVersion;
    bool fFocusProjects = false;
};
