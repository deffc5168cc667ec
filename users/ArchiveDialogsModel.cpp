/*
 * Runs the export and import of project archives without any window: a form pushes its field
 * values in through the setters, redraws on OnChange, and acts on the TDialogEnd that ExportClick
 * or OkClick returns. The shared base holds the status text and progress and refuses users without
 * the administrator role before either click does any work. For export, Shown loads the project
 * list and selects the first entry, so it has to run before ExportClick can find a project. For
 * import, OkClick settles the target name first and touches the store only afterwards. Problems
 * met on the way are put to the user through the prompt.
 */
#include "users/ArchiveDialogsModel.h"

#include "foundation/ExportFolder.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/UserPrompt.h"
#include "property_model/EnumInfo.h"
#include "users/ArchiveMessages.h"
#include "users/ProjectNameModel.h"
#include "users/ProjectNameRule.h"
#include "users/ProjectStore.h"
#include "users/UserComponent.h"

#include <QDir>
#include <QFileInfo>

using namespace ArchiveMsg;

QString ArchiveProjectName(const QString &aArchiveFile)
{
    return QFileInfo(aArchiveFile).completeBaseName();
}

// An unreadable version leaves the decision to the user, and any answer but Yes refuses. A
// readable version is refused only when it is above FormatVersion, so an equal or older archive
// passes without a question.
bool CheckArchiveVersion(const QString &aArchiveFile, TUserPrompt &aPrompt)
{
    QString comment, error;
    if (!ReadArchiveComment(aArchiveFile, comment, error))
        return aPrompt.Ask(ProjectText(CannotVerify), false) == TPromptAnswer::paYes;
    if (ArchiveVersionOf(comment) > ProjectArchive::FormatVersion) {
        aPrompt.Error(ProjectText(NewerVersion));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- Shared

TArchiveDialogModel::TArchiveDialogModel(TProjectStore &aStore, TUsers &aUsers, TUserPrompt &aPrompt)
    : fStore(aStore), fUsers(aUsers), fPrompt(aPrompt)
{}

QString TArchiveDialogModel::Filter()
{
    return ProjectText(FileFilter);
}

void TArchiveDialogModel::Changed()
{
    // OnChange is optional, and calling an empty std::function would throw.
    if (OnChange)
        OnChange();
}

void TArchiveDialogModel::SetStatus(const QString &aStatus, int aProgress)
{
    fStatus = aStatus;
    fProgress = aProgress;
    Changed();
}

// The role starts as Visitor, so a failed lookup of User_Type ends in the refusal, as does a
// negative user number when nobody is logged on.
bool TArchiveDialogModel::AdministratorOnly()
{
    const int user = fUsers.LoggedOnUserNum();
    TAuthority role = Visitor;
    if (user >= 0 && TryEnumValue(fUsers.GetUser(user, QStringLiteral("User_Type")), role)
        && role == Administrator)
        return true;
    fPrompt.Error(ProjectText(ProjectMsg::InsufficientPrivilege));
    return false;
}

// ---------------------------------------------------------------- Export

TExportModel::TExportModel(TProjectStore &aStore, TUsers &aUsers, TUserPrompt &aPrompt, TExportEnvironment aEnv)
    : TArchiveDialogModel(aStore, aUsers, aPrompt), fEnv(std::move(aEnv))
{}

QString TExportModel::Caption()
{
    return ProjectText(ExportCaption);
}

QString TExportModel::SaveDialogTitle()
{
    return ProjectText(ArchiveMsg::SaveDialogTitle);
}

// Gives an empty name when nothing is selected or the index no longer fits the list; ExportClick
// takes that as a reason to stop.
QString TExportModel::ProjectName() const
{
    return fSelected >= 0 && fSelected < fProjects.size() ? fProjects[fSelected] : QString();
}

// Folder "/data" and name "Plant.KAV" give "/data/Plant.KAV". With an empty folder no slash is
// added, since "/Plant.KAV" would point at the root.
QString TExportModel::StartFile() const
{
    QString folder = fFilePath.trimmed();
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + fExpFileName;
}

void TExportModel::Shown()
{
    fProjects = fStore.Projects();
    fSelected = -1;
    if (!fProjects.isEmpty()) {
        fFilePath = ExportStartFolder(fEnv.ProgramFolder);
        // SelectProject already notifies the form, so returning here avoids a second OnChange.
        SelectProject(0);
        return;
    }
    Changed();
}

// An index outside the list becomes -1 and leaves the file name alone. A valid one replaces the
// file name, even one the user typed, with that project's default.
void TExportModel::SelectProject(int aIndex)
{
    fSelected = aIndex >= 0 && aIndex < fProjects.size() ? aIndex : -1;
    if (fSelected >= 0)
        fExpFileName = fStore.Files().GetExportFileName(ProjectName());
    Changed();
}

void TExportModel::SetFilePath(const QString &aPath)
{
    fFilePath = aPath;
    Changed();
}

void TExportModel::SetExpFileName(const QString &aName)
{
    fExpFileName = aName;
    Changed();
}

void TExportModel::ChooseFile(const QString &aFile)
{
    if (aFile.isEmpty() || !CheckMaxPathLength(aFile))
        return;
    const QFileInfo file(aFile);
    fFilePath = file.absolutePath();
    fExpFileName = file.fileName();
    Changed();
}

// deStay keeps the dialog open for a correction, as with an empty folder. Declining to create the
// folder or to overwrite a file returns deOk, although nothing was written.
TDialogEnd TExportModel::ExportClick()
{
    if (!AdministratorOnly())
        return TDialogEnd::deCancel;
    if (fExpFileName.isEmpty()) {
        fPrompt.Inform(ProjectText(EnterExportFileName));
        return TDialogEnd::deCancel;
    }
    const QString project = ProjectName();
    if (project.isEmpty())
        return TDialogEnd::deCancel;
    QString path = fFilePath.trimmed();
    if (path.isEmpty()) {
        fPrompt.Inform(ProjectText(FilePathNotValid) + QLatin1Char(' ') + ProjectText(EnterValidFilePath));
        return TDialogEnd::deStay;
    }
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    if (!QFileInfo(path).isDir()) {
        if (fPrompt.Ask(ProjectText(CreateDirectory), false) != TPromptAnswer::paYes)
            return TDialogEnd::deOk;
        // mkdir makes only the last level: for "/a/b/" it fails when "/a" does not exist.
        if (!QDir().mkdir(path)) {
            fPrompt.Error(ProjectText(ErrorCreatingDirectory));
            return TDialogEnd::deOk;
        }
    }
    const QString file = path + fExpFileName;
    if (QFileInfo::exists(file)
        && fPrompt.Ask(ProjectText(OverwriteExportFile) + fExpFileName + QLatin1Char('?'), false)
               != TPromptAnswer::paYes)
        return TDialogEnd::deOk;
    if (!CheckMaxPathLength(file))
        return TDialogEnd::deStay;
    QString failure;
    const bool done = FalseOnError(failure, [&] {
        // Must come before the archive is written, because the archive is made from the project's
        // folder and would otherwise miss unsaved panel edits.
        if (fEnv.SaveOpenPanels)
            fEnv.SaveOpenPanels();
        SetStatus(ProjectText(Exporting), 10);
        QString error;
        if (!WriteProjectArchive(fStore.Files().GetProjPath(project), file, error)) {
            fPrompt.Error(error);
            // True here means the error has already been shown. False from FalseOnError is left
            // for failures whose text is in failure, so no message appears twice.
            return true;
        }
        // Keeps the status text and moves only the progress.
        SetStatus(Status(), 100);
        // The stamp goes into the finished archive, so it can only follow the write. If it fails,
        // the file stays and the user gets this notice in place of the success message.
        if (!StampArchiveVersion(file, error)) {
            fPrompt.Inform(ProjectText(StampFailed));
            return true;
        }
        // Case is ignored: "plant.kav" counts as the default "Plant.KAV", and the message then
        // leaves out the file name.
        if (fExpFileName.toUpper() == fStore.Files().GetExportFileName(project).toUpper())
            fPrompt.Inform(ProjectFormat(Exported, project));
        else
            fPrompt.Inform(ProjectFormat(ExportedAs, project, fExpFileName));
        return true;
    });
    if (!done)
        fPrompt.Error(failure);
    return TDialogEnd::deOk;
}

// ---------------------------------------------------------------- Import

TImportModel::TImportModel(TProjectStore &aStore, TUsers &aUsers, TUserPrompt &aPrompt, TImportEnvironment aEnv)
    : TArchiveDialogModel(aStore, aUsers, aPrompt), fEnv(std::move(aEnv))
{}

QString TImportModel::Caption()
{
    return ProjectText(ImportCaption);
}

QString TImportModel::OpenDialogTitle()
{
    return ProjectText(ArchiveMsg::OpenDialogTitle);
}

void TImportModel::SetImportFile(const QString &aFile)
{
    fImportFile = aFile;
    Changed();
}

// "/data/Plant.KAV" gives "/data" if that folder exists, even when the file does not. The empty
// check is needed because an empty path would resolve to the current directory.
QString TImportModel::StartFolder() const
{
    const QFileInfo file(fImportFile.trimmed());
    return !fImportFile.trimmed().isEmpty() && file.absoluteDir().exists() ? file.absolutePath()
                                                                           : QDir::homePath();
}

QString TImportModel::AskNewName(const QString &aOldName)
{
    TProjectNameModel names(fStore, fPrompt, aOldName);
    // The model lives only for this call, so the callback must not keep the reference. An empty
    // result means no name was chosen and stops the import.
    if (!fEnv.RunProjectName || !fEnv.RunProjectName(names))
        return {};
    return names.Name();
}

QString TImportModel::TargetName(const QString &aName, bool &aExisting)
{
    aExisting = false;
    // A name the rule refuses (".KAV" gives "", "..KAV" gives ".") is never imported as it stands.
    if (AcceptProjectName(aName) != aName)
        return AskNewName({});
    const QString existing = fStore.FindProject(aName);
    if (existing.isEmpty())
        return aName;
    switch (fPrompt.Ask(ProjectFormat(ProjectExists, aName), false)) {
    // Returns the name found in the store rather than the one from the file, so that the overwrite
    // goes to that project.
    case TPromptAnswer::paYes: aExisting = true; return existing;
    case TPromptAnswer::paNo:
        // aExisting stays false on the rename path, so the extraction is not told to replace a
        // project.
        if (fPrompt.Ask(ProjectText(RenameProject), false) == TPromptAnswer::paYes)
            return AskNewName(existing);
        return {};
    default: return {};
    }
}

TDialogEnd TImportModel::OkClick()
{
    if (!AdministratorOnly())
        return TDialogEnd::deCancel;
    const QString file = fImportFile.trimmed();
    if (file.isEmpty()) {
        fPrompt.Inform(ProjectText(SelectImportFile));
        return TDialogEnd::deStay;
    }
    if (!QFileInfo(file).isFile()) {
        fPrompt.Inform(ProjectText(FileNotFound));
        return TDialogEnd::deStay;
    }
    if (!CheckArchiveVersion(file, fPrompt))
        return TDialogEnd::deCancel;
    bool existing = false;
    const QString name = TargetName(ArchiveProjectName(file), existing);
    if (name.isEmpty())
        return TDialogEnd::deCancel;
    // Asked only once the name is final and before anything is unpacked, so a refusal leaves the
    // project as it is.
    if (existing && fEnv.BeforeOverwrite && !fEnv.BeforeOverwrite(name))
        return TDialogEnd::deCancel;
    QString error;
    const bool extracted =
        ExtractProjectArchive(file, fStore.Files().ProjectsDir(), name, existing, error, fEnv.Limits);
    // Stands ahead of the failure check on purpose: BeforeOverwrite has made the main window let
    // go of the project, and it must be told to read it again after a failed import too.
    if (existing && fEnv.AfterOverwrite)
        fEnv.AfterOverwrite(name);
    if (!extracted) {
        fPrompt.Error(error);
        fPrompt.Error(ProjectFormat(UnableToImport, name));
        return TDialogEnd::deCancel;
    }
    SetStatus(ProjectText(Importing) + QLatin1Char(' '), 100);
    const int user = fUsers.LoggedOnUserNum();
    // Reached only after a successful extraction, so a failed import assigns no project and leaves
    // fImported unchanged.
    if (user >= 0)
        fUsers.AddUserProj(user, name); // one already assigned stays assigned once
    fImported = name;
    fPrompt.Inform(ProjectFormat(Imported, name));
    return TDialogEnd::deOk;
}
