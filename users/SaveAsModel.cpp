#include "users/SaveAsModel.h"

#include "foundation/KAVFiles.h"
#include "foundation/ProjectWriteGate.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "foundation/UserPrompt.h"
#include "property_model/PropertyProject.h"
#include "users/ProjectMessages.h"
#include "users/ProjectNameRule.h"
#include "users/ProjectStore.h"
#include "users/StoreTemp.h"

#include <QFileInfo>

#include <algorithm>

using namespace ProjectMsg;

TSaveAsModel::TSaveAsModel(TProjectStore &aStore, TPropProject &aProject, TUserPrompt &aPrompt)
    : fStore(aStore), fProject(aProject), fPrompt(aPrompt)
{
}

QString TSaveAsModel::Caption()
{
    return ProjectText(SaveAsCaption);
}

QString TSaveAsModel::SpinName(TPart aPart)
{
    static const char *const names[] = {"seMajorVersion", "seMinorVersion", "seBuildVersion"};
    return QString::fromLatin1(names[aPart]);
}

void TSaveAsModel::Changed()
{
    if (OnChange)
        OnChange();
}

void TSaveAsModel::ReadMinimums()
{
    QString newest;
    if (const std::optional<QString> name = AcceptProjectName(fProjectName)) {
        const QString folder = fStore.FindProject(*name);
        if (!folder.isEmpty())
            newest = fStore.NewestVersion(folder);
    }
    TProjectStore::VersionNumbers(newest, fNewest[vpMajor], fNewest[vpMinor], fNewest[vpBuild]);
    for (int part = vpMajor; part <= vpBuild; ++part)
        fMin[part] = fValue[part] = fNewest[part];
}

void TSaveAsModel::SetProject_Name(const QString &aName)
{
    fProjectName = aName.left(ProjectNameMaxLength);
    ReadMinimums();
    Changed();
}

void TSaveAsModel::TypeProjectName(const QString &aTyped)
{
    SetProject_Name(TypeIntoProjectName(fProjectName, aTyped));
}

bool TSaveAsModel::PasteProject_Name(const QString &aText)
{
    const std::optional<QString> taken = PasteProjectName(aText);
    if (taken)
        SetProject_Name(*taken);
    else
        Changed();
    return bool(taken);
}

void TSaveAsModel::BackspaceProjectName()
{
    QString name = fProjectName;
    name.chop(1);
    SetProject_Name(name);
}

void TSaveAsModel::SetValue(TPart aPart, int aValue)
{
    fValue[aPart] = std::clamp(aValue, fMin[aPart], MaxVersion);
    if (aPart == vpMajor) {
        const bool atNewest = fValue[vpMajor] == fNewest[vpMajor];
        fMin[vpMinor] = fValue[vpMinor] = atNewest ? fNewest[vpMinor] : 0;
        fMin[vpBuild] = fValue[vpBuild] = atNewest ? fNewest[vpBuild] : 0;
    } else if (aPart == vpMinor) {
        const bool atNewest = fValue[vpMinor] == fNewest[vpMinor];
        fMin[vpBuild] = fValue[vpBuild] = atNewest ? fNewest[vpBuild] : 0;
    }
    Changed();
}

QString TSaveAsModel::Version() const
{
    return TProjectStore::VersionName(fValue[vpMajor], fValue[vpMinor], fValue[vpBuild]);
}

void TSaveAsModel::SetChanges(const QString &aText)
{
    fChanges = aText.left(MemoMaxLength);
    Changed();
}

void TSaveAsModel::Shown()
{
    fChanges = ChangesToText(fProject.GetChanges()).left(MemoMaxLength);
    Changed();
}

TDialogEnd TSaveAsModel::OkClick()
{
    const std::optional<QString> typed = AcceptProjectName(fProjectName);
    if (!typed) {
        fPrompt.Error(ProjectText(InvalidFileName));
        return TDialogEnd::deStay;
    }
    const QString existing = fStore.FindProject(*typed);
    const QString name = existing.isEmpty() ? *typed : existing;
    if (QFileInfo::exists(fStore.Files().GetProjectVersionPath(name, Version()))) {
        fPrompt.Error(ProjectText(VersionExists));
        return TDialogEnd::deStay;
    }
    if (!existing.isEmpty() && existing.compare(fProject.GetProject_Name(), Qt::CaseInsensitive) != 0 &&
        fPrompt.Ask(ProjectFormat(SaveIntoExisting, existing), false) != TPromptAnswer::paYes)
        return TDialogEnd::deStay;
    return Save(name) ? TDialogEnd::deOk : TDialogEnd::deStay;
}

bool TSaveAsModel::Save(const QString &aName)
{
    TKAVFiles &files = fStore.Files();
    const QString version = Version();
    const QString projectFolder = files.GetProjPath(aName);
    const QString versionFolder = files.GetProjectVersionPath(aName, version);
    const QFileInfo projectInfo(projectFolder);
    const bool newProject = !projectInfo.isDir() && !projectInfo.isSymLink();
    const QString source = fProject.GetFolder();
    const QString oldName = fProject.GetProject_Name(), oldVersion = fProject.GetVersion(),
                  oldChanges = fProject.GetChanges();
    QString temp; // the private folder the new version or project is built in
    const auto undo = [&](const QString &aWhy) {
        fProject.SetFolder(source);
        fProject.SetProject_Name(oldName);
        fProject.SetVersion(oldVersion);
        fProject.SetChanges(oldChanges);
        if (!temp.isEmpty())
            DeleteFolderTree(temp);
        fPrompt.Error(ProjectText(CannotSaveAs) + aWhy);
        return false;
    };
    // A project folder that is a link is no project of the store: nothing is written through it.
    if (projectInfo.isSymLink())
        return undo(ProjectText(InvalidFileOperation));
    // The gate is asked before anything is made (the hidden folder too).
    if (const QString refusal = ProjectWriteRefusal(newProject ? projectFolder : versionFolder); !refusal.isEmpty())
        return undo(refusal);
    // Built beside its final place (a new version in its project's folder, a new project in
    // "Projects/") under a hidden name no listing shows, and moved in by one rename once complete.
    QString reason;
    if (newProject && !MakePrivateFolderPath(files.ProjectsDir(), reason))
        return undo(reason);
    temp = MakeStoreTempFolder(newProject ? files.ProjectsDir() : projectFolder, TStoreTempKind::New, reason);
    if (temp.isEmpty())
        return undo(reason);
    const QString built = newProject ? temp + QLatin1Char('/') + version + QLatin1Char('/') : temp + QLatin1Char('/');
    if (source.isEmpty() || !CopyFolderFiles(source, built))
        return undo(ProjectText(InvalidFileOperation));
    fProject.SetFolder(versionFolder);
    fProject.SetProject_Name(aName);
    fProject.SetVersion(version);
    fProject.SetChanges(TextToChanges(fChanges));
    if (!fProject.SaveProjectAs(built + QFileInfo(files.GetProjectFileName(aName, version)).fileName()))
        return undo(fProject.LastError());
    SyncFolder(built);
    if (!RenameNoReplace(temp, newProject ? projectFolder : versionFolder, reason))
        return undo(reason);
    fSavedName = aName;
    return true;
}
