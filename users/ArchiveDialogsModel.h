#pragma once
// The presenters of the two archive dialogs (users/forms/ArchiveForms.h), headless.
//
// TExportModel ("Export Project"): every project folder of the store is offered, whoever it is assigned
// to; the export file's folder (edFilePath) starts at the program folder (where a file can be made in
// it, else the user's documents folder: ExportFolder.h) and its name at the project's
// default ("<project>.KAV"). "&Export" checks the name, the folder (made on request, one level), an
// existing file (overwrite question) and the path length (260), saves the open panels, writes the
// archive (ProjectArchive.h) and stamps its version. A folder that cannot be made ends the export.
//
// TImportModel ("Import Project"): OK checks the file and its archive version, takes the project's name
// from the file name (everything before the last suffix: "Plant.v2.KAV" is "Plant.v2"), which must pass
// the project-name rule (else the project-name dialog is offered at once), asks about an existing project
// (overwrite, or rename through the project-name dialog), unpacks the archive and assigns the project
// to the importing user. A failed import shows its reason, then "Error: Unable to import <name>", and
// the store is as it was.
//
// Both refuse ("Insufficient privilege") for anyone but a logged-on Administrator, whatever the menus
// show. Neither changes the process's current directory: the form's file dialogs start in the folder
// StartFolder() gives.
#include "users/LogonDialogs.h"
#include "users/ProjectArchive.h"

#include <QString>
#include <QStringList>

#include <functional>

class TProjectNameModel;
class TProjectStore;
class TUserPrompt;
class TUsers;

// The project name an archive file gives: its file name without folder and without the last suffix.
QString ArchiveProjectName(const QString &aArchiveFile);

// True when the archive may be imported: its version is not newer than this system's; a file whose
// version cannot be read is imported only when the user answers Yes to the question.
bool CheckArchiveVersion(const QString &aArchiveFile, TUserPrompt &aPrompt);

// What both dialogs share: the role check, the status line and the progress bar.
class TArchiveDialogModel
{
public:
    TArchiveDialogModel(TProjectStore &aStore, TUsers &aUsers, TUserPrompt &aPrompt);
    virtual ~TArchiveDialogModel() = default;

    const QString &Status() const { return fStatus; }
    int Progress() const { return fProgress; }
    // The file dialogs' default extension and filter (Windows form: "text|pattern|...").
    static QString DefaultExtension() { return QStringLiteral("KAV"); }
    static QString Filter();

    std::function<void()> OnChange;

protected:
    void Changed();
    void SetStatus(const QString &aStatus, int aProgress);
    bool AdministratorOnly();

    TProjectStore &fStore;
    TUsers &fUsers;
    TUserPrompt &fPrompt;

private:
    QString fStatus;
    int fProgress = 0;
};

struct TExportEnvironment
{
    // The program file's folder: the export file path starts there where a file can be made in it,
    // else in the user's documents folder (ExportFolder.h).
    QString ProgramFolder;
    // Saves the panels open in the main window before their project is archived.
    std::function<void()> SaveOpenPanels = {};
};

class TExportModel final : public TArchiveDialogModel
{
public:
    TExportModel(TProjectStore &aStore, TUsers &aUsers, TUserPrompt &aPrompt, TExportEnvironment aEnv);

    static QString Caption();
    static QString SaveDialogTitle();

    const QStringList &Projects() const { return fProjects; }
    int SelectedProject() const { return fSelected; }
    const QString &FilePath() const { return fFilePath; }
    const QString &ExpFileName() const { return fExpFileName; }
    // Where the save dialog opens: the export file as it stands.
    QString StartFile() const;

    void Shown();
    void SelectProject(int aIndex);
    void SetFilePath(const QString &aPath);
    void SetExpFileName(const QString &aName);
    // The save dialog's choice: taken when its path is not too long.
    void ChooseFile(const QString &aFile);
    TDialogEnd ExportClick();

private:
    QString ProjectName() const;

    TExportEnvironment fEnv;
    QStringList fProjects;
    int fSelected = -1;
    QString fFilePath;
    QString fExpFileName;
};

struct TImportEnvironment
{
    // Shows the project-name dialog; true on OK (the model's Name() is the name).
    std::function<bool(TProjectNameModel &)> RunProjectName;
    TArchiveLimits Limits = {};
    // An import over existing project aName: asked first (false: refused, its reason shown; the
    // main window lets go of the project it holds there), then told when the import has ended,
    // whether it wrote or not (the main window reads its project again from the files).
    std::function<bool(const QString &aName)> BeforeOverwrite = {};
    std::function<void(const QString &aName)> AfterOverwrite = {};
};

class TImportModel final : public TArchiveDialogModel
{
public:
    TImportModel(TProjectStore &aStore, TUsers &aUsers, TUserPrompt &aPrompt, TImportEnvironment aEnv);

    static QString Caption();
    static QString OpenDialogTitle();

    const QString &ImportFile() const { return fImportFile; }
    void SetImportFile(const QString &aFile);
    // Where the open dialog starts: the chosen file's folder, or the home folder.
    QString StartFolder() const;
    // The name the last import wrote (empty when none).
    const QString &ImportedProject() const { return fImported; }

    TDialogEnd OkClick();

private:
    // The name to import as, asking as the rules say; empty to stop. aExisting: into that project.
    QString TargetName(const QString &aName, bool &aExisting);
    QString AskNewName(const QString &aOldName);

    TImportEnvironment fEnv;
    QString fImportFile;
    QString fImported;
};
