#include "users/SaveAsModel.h"

#include "foundation/KAVFiles.h"
#include "foundation/ProjectWriteGate.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "foundation/SafeWrite.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "property_model/PropertyProject.h"
#include "users/ProjectMessages.h"
#include "users/ProjectNameRule.h"
#include "users/ProjectStore.h"
#include "users/StoreTemp.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ProjectMsg;

namespace {

// The reason of a file the store does not copy: a link may point anywhere.
constexpr char kSaveAsLinkReason[] = "it is a symbolic link; only a file of its own is copied";
constexpr char kSaveAsNotRegularReason[] = "it is not a regular file";

QString SaveAsSystemText(int aErrno)
{
    return QString::fromLocal8Bit(std::strerror(aErrno));
}

QString SaveAsCannotCopy(const QString &aPath, const QString &aReason)
{
    return TranslateText(QStringLiteral("Cannot copy %1: %2")).arg(QDir::toNativeSeparators(aPath), aReason);
}

// Why the file aPath cannot be copied into a new version, in the system's words ("No such file or
// directory", "Is a directory", "Permission denied"); empty when it can. It is opened without
// following a link and without waiting (a named pipe is no file to wait on).
QString SaveAsCopyProblem(const QString &aPath)
{
    const QFileInfo info(aPath);
    if (info.isSymLink())
        return SaveAsCannotCopy(aPath, QString::fromLatin1(kSaveAsLinkReason));
    const int fd = ::open(QFile::encodeName(aPath).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return SaveAsCannotCopy(aPath, SaveAsSystemText(errno));
    struct stat st = {};
    const bool statted = ::fstat(fd, &st) == 0;
    const int statError = errno;
    ::close(fd);
    if (!statted)
        return SaveAsCannotCopy(aPath, SaveAsSystemText(statError));
    if (S_ISDIR(st.st_mode))
        return SaveAsCannotCopy(aPath, SaveAsSystemText(EISDIR));
    if (!S_ISREG(st.st_mode))
        return SaveAsCannotCopy(aPath, QString::fromLatin1(kSaveAsNotRegularReason));
    return {};
}

// The panel whose file aFileName is (its stem the panel's name), or empty.
QString SaveAsOwnerPanel(const QStringList &aPanels, const QString &aFileName)
{
    const qsizetype dot = aFileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {};
    const QString stem = aFileName.left(dot);
    for (const QString &panel : aPanels)
        if (panel.compare(stem, Qt::CaseInsensitive) == 0)
            return panel;
    return {};
}

} // namespace

TSaveAsModel::TSaveAsModel(TProjectStore &aStore, TPropProject &aProject, TUserPrompt &aPrompt)
    : fStore(aStore), fProject(aProject), fPrompt(aPrompt)
{}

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
    if (!existing.isEmpty() && existing.compare(fProject.GetProject_Name(), Qt::CaseInsensitive) != 0
        && fPrompt.Ask(ProjectFormat(SaveIntoExisting, existing), false) != TPromptAnswer::paYes)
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
    if (const QString refusal = ProjectWriteRefusal(newProject ? projectFolder : versionFolder);
        !refusal.isEmpty())
        return undo(refusal);
    // What the copy could not carry over stops the save before anything is made: a new version
    // without a panel's file would lose the panel (and its companions with it, at the next clean-up).
    if (const QString problem = CarryOverProblem(source); !problem.isEmpty()) {
        fPrompt.Error(problem);
        return false;
    }
    // Built beside its final place (a new version in its project's folder, a new project in
    // "Projects/") under a hidden name no listing shows, and moved in by one rename once complete.
    QString reason;
    if (newProject && !MakePrivateFolderPath(files.ProjectsDir(), reason))
        return undo(reason);
    temp = MakeStoreTempFolder(newProject ? files.ProjectsDir() : projectFolder, TStoreTempKind::New, reason);
    if (temp.isEmpty())
        return undo(reason);
    const QString built =
        newProject ? temp + QLatin1Char('/') + version + QLatin1Char('/') : temp + QLatin1Char('/');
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

QStringList TSaveAsModel::PanelNames()
{
    QStringList names;
    if (!fProject.IsOpen())
        return names;
    for (int r = 0; r < fProject.NumRegion(); ++r)
        for (int s = 0; s < fProject.NumSite(r); ++s)
            for (int p = 0; p < fProject.NumPanel(r, s); ++p)
                names << fProject.GetPanelInfo(r, s, p, QStringLiteral("ItemName"));
    return names;
}

QString TSaveAsModel::CarryOverProblem(const QString &aSource)
{
    if (aSource.isEmpty())
        return {}; // told by the copy itself
    const QDir folder(aSource);
    const QStringList panels = PanelNames();
    // The first panel (in the project's order) or, for a file of no panel, the project that cannot be
    // carried over, with every file of it that cannot be.
    QString owner;
    bool ownerIsPanel = false;
    QStringList problems;
    const auto note = [&](const QString &aOwner, bool aPanel, const QString &aProblem) {
        if (aProblem.isEmpty())
            return;
        if (problems.isEmpty()) {
            owner = aOwner;
            ownerIsPanel = aPanel;
        }
        if (owner == aOwner && ownerIsPanel == aPanel && !problems.contains(aProblem))
            problems << aProblem;
    };
    // Each panel is its ".XML" file: it must be there, a file of its own, and readable.
    for (const QString &panel : panels) {
        if (panel.isEmpty())
            continue; // an entry without a name has no file to carry
        QString file;
        try {
            CheckPathName(panel, TPathNameKind::pnPanel);
            file = folder.filePath(panel + QLatin1String(kPanelFileExt));
        } catch (const EQeltError &e) {
            note(panel, true, e.Message());
            continue;
        }
        note(panel, true, SaveAsCopyProblem(file));
    }
    // Every other file the copy takes (CopyFolderFiles) must be readable: one it could not read would
    // leave the new version without it.
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &e : entries) {
        if (e.isSymLink() || IsSafeWriteLeftover(e.fileName()) || IsCompanionWithoutPanel(aSource, e.fileName()))
            continue; // the copy leaves them out, as it always has
        const QString panel = SaveAsOwnerPanel(panels, e.fileName());
        note(panel.isEmpty() ? fProject.GetProject_Name() : panel, !panel.isEmpty(),
             SaveAsCopyProblem(e.filePath()));
    }
    if (problems.isEmpty())
        return {};
    if (!NotSaved)
        return ProjectText(CannotSaveAs) + problems.join(QLatin1Char('\n'));
    return ownerIsPanel ? NotSaved(QString(), owner, problems) : NotSaved(owner, QString(), problems);
}
