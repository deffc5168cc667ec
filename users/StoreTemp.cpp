#include "users/StoreTemp.h"

#include "foundation/KAVFiles.h"
#include "foundation/ProjectWriteGate.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/SafeWrite.h"
#include "foundation/SessionFolder.h"
#include "users/PanelTemplateModel.h"
#include "users/ProjectArchive.h"
#include "users/ProjectStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kRandomLength = 6;
constexpr int kNameAttempts = 64;
constexpr char kRandomAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QLatin1StringView Prefix(TStoreTempKind aKind)
{
    switch (aKind) {
    case TStoreTempKind::New: return QLatin1StringView(".new-");
    case TStoreTempKind::Import: return QLatin1StringView(".import-");
    case TStoreTempKind::Deleted: return QLatin1StringView(".deleted-");
    }
    return {};
}

QByteArray Native(const QString &aPath)
{
    return QFile::encodeName(aPath);
}

QString SystemText(int aErrno)
{
    return QString::fromLocal8Bit(std::strerror(aErrno));
}

// The path without its trailing "/".
QString Bare(const QString &aPath)
{
    QString path = aPath;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString RandomName(TStoreTempKind aKind)
{
    QString name = Prefix(aKind);
    for (qsizetype i = 0; i < kRandomLength; ++i)
        name += QLatin1Char(kRandomAlphabet[QRandomGenerator::global()->bounded(int(sizeof kRandomAlphabet - 1))]);
    return name;
}

// The entries of aFolder itself (never through a link), by name, with their kind.
struct TEntry
{
    QString Name;
    bool Folder;
    bool File;
};

QList<TEntry> Entries(const QString &aFolder)
{
    QList<TEntry> entries;
    for (const QString &name :
         QDir(aFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st;
        if (::lstat(Native(aFolder + QLatin1Char('/') + name).constData(), &st) != 0)
            continue;
        entries.append({name, S_ISDIR(st.st_mode), S_ISREG(st.st_mode)});
    }
    return entries;
}

// Whether the projects' gate lets each of aPaths change; false with its refusal in aError, errno
// EPERM (a caller that tries another name stops).
bool MayChangeStore(std::initializer_list<QString> aPaths, QString &aError)
{
    for (const QString &path : aPaths)
        if (const QString refusal = ProjectWriteRefusal(Bare(path)); !refusal.isEmpty()) {
            aError = refusal;
            errno = EPERM;
            return false;
        }
    return true;
}

// aDone; otherwise false with aPath and the system's reason (errno) in aError.
bool Done(bool aDone, const QString &aPath, QString &aError)
{
    if (!aDone)
        aError = Bare(aPath) + QStringLiteral(": ") + SystemText(errno);
    return aDone;
}

void Removed(TStoreCleanup &aCleanup, const QString &aPath, bool aGone)
{
    (aGone ? aCleanup.Removed : aCleanup.Failed) << aPath;
}

// Removes the leftovers of interrupted safe writes among the files of aFolder, except those named in
// aKept.
void RemoveSafeWriteLeftovers(const QString &aFolder, TStoreCleanup &aCleanup, const QStringList &aKept = {})
{
    for (const TEntry &e : Entries(aFolder))
        if (e.File && IsSafeWriteLeftover(e.Name) && !aKept.contains(e.Name)) {
            const QString path = aFolder + QLatin1Char('/') + e.Name;
            Removed(aCleanup, path, RemoveStoreFile(path));
        }
}

// Removes the companion files of panels whose panel file is missing in the version folder aFolder: a
// new panel writes its companions before its panel file, and a panel delete removes its panel file
// first, so a creation or a delete cut short leaves them, and they are no panel. A panel file of any
// letter case (or a link in its place) keeps its companions.
void RemoveCompanionsWithoutPanel(const QString &aFolder, TStoreCleanup &aCleanup)
{
    const QList<TEntry> entries = Entries(aFolder);
    QSet<QString> names;
    for (const TEntry &e : entries)
        names.insert(e.Name.toLower());
    for (const TEntry &e : entries) {
        const qsizetype dot = e.Name.lastIndexOf(QLatin1Char('.'));
        if (!e.File || dot <= 0)
            continue;
        const QString ext = e.Name.mid(dot);
        const bool companion =
            std::any_of(std::begin(kPanelCompanionExts), std::end(kPanelCompanionExts),
                        [&](const char *c) { return ext.compare(QLatin1String(c), Qt::CaseInsensitive) == 0; });
        if (!companion || names.contains((e.Name.left(dot) + QLatin1String(kPanelFileExt)).toLower()))
            continue;
        const QString path = aFolder + QLatin1Char('/') + e.Name;
        Removed(aCleanup, path, RemoveStoreFile(path));
    }
}

// Removes the temporary folders of new versions and projects and of deletes in aFolder.
void RemoveTempFolders(const QString &aFolder, TStoreCleanup &aCleanup)
{
    for (const TEntry &e : Entries(aFolder))
        if (e.Folder
            && (IsStoreTempName(e.Name, TStoreTempKind::New)
                || IsStoreTempName(e.Name, TStoreTempKind::Deleted))) {
            const QString path = aFolder + QLatin1Char('/') + e.Name;
            Removed(aCleanup, path, DeleteFolderTree(path));
        }
}

// The temporary folders of imports in the data folder aData: an import into an existing project that
// was cut short is put back from its journal first (the folder stays when that fails: what it holds
// is what puts the project back), then the folder goes.
void PutBackInterruptedImports(const QString &aData, const QString &aProjects, TStoreCleanup &aCleanup)
{
    for (const TEntry &e : Entries(aData)) {
        if (!e.Folder || !IsStoreTempName(e.Name, TStoreTempKind::Import))
            continue;
        const QString path = aData + QLatin1Char('/') + e.Name;
        QString error;
        if (!UndoInterruptedImport(path, aProjects, error)) {
            aCleanup.Failed << path + QStringLiteral(": ") + error;
            continue;
        }
        Removed(aCleanup, path, DeleteFolderTree(path));
    }
}

} // namespace

bool IsStoreTempName(const QString &aName, TStoreTempKind aKind)
{
    const QLatin1StringView prefix = Prefix(aKind);
    if (aName.size() != prefix.size() + kRandomLength || !aName.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < aName.size(); ++i) {
        const char16_t c = aName.at(i).unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

bool IsStoreTempName(const QString &aName)
{
    for (const TStoreTempKind kind : {TStoreTempKind::New, TStoreTempKind::Import, TStoreTempKind::Deleted})
        if (IsStoreTempName(aName, kind))
            return true;
    return false;
}

QString MakeStoreTempFolder(const QString &aParent, TStoreTempKind aKind, QString &aError)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString path = Bare(aParent) + QLatin1Char('/') + RandomName(aKind);
        if (const QString refusal = ProjectWriteRefusal(path); !refusal.isEmpty()) {
            aError = refusal;
            return {};
        }
        if (::mkdir(Native(path).constData(), 0700) == 0)
            return path;
        if (errno != EEXIST) {
            aError = Bare(aParent) + QStringLiteral(": ") + SystemText(errno);
            return {};
        }
    }
    aError = Bare(aParent) + QStringLiteral(": ") + SystemText(EEXIST);
    return {};
}

bool SyncFolder(const QString &aFolder)
{
    const int fd = ::open(Native(aFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool MakeStoreFolder(const QString &aPath, QString &aError)
{
    return MayChangeStore({aPath}, aError)
           && Done(::mkdir(Native(Bare(aPath)).constData(), 0700) == 0, aPath, aError);
}

bool RenameOver(const QString &aFrom, const QString &aTo, QString &aError)
{
    return MayChangeStore({aFrom, aTo}, aError)
           && Done(::rename(Native(Bare(aFrom)).constData(), Native(Bare(aTo)).constData()) == 0, aFrom, aError);
}

namespace {

// The rename of RenameNoReplace, once the gate was asked for both names.
bool RenameNoReplaceAsked(const QString &aFrom, const QString &aTo, QString &aError)
{
    if (::renameat2(AT_FDCWD, Native(Bare(aFrom)).constData(), AT_FDCWD, Native(Bare(aTo)).constData(),
                    RENAME_NOREPLACE)
        != 0) {
        const int error = errno;
        aError = Bare(aTo) + QStringLiteral(": ") + SystemText(error);
        errno = error; // for a caller that tries another name
        return false;
    }
    SyncFolder(QFileInfo(Bare(aTo)).absolutePath());
    return true;
}

} // namespace

bool RenameNoReplace(const QString &aFrom, const QString &aTo, QString &aError)
{
    return MayChangeStore({aFrom, aTo}, aError) && RenameNoReplaceAsked(aFrom, aTo, aError);
}

bool DeleteByRename(const QString &aPath, const std::function<bool(const QString &)> &aDeleteTree, QString &aError)
{
    const QString from = Bare(aPath);
    if (!MayChangeStore({from}, aError))
        return false;
    const QString parent = QFileInfo(from).absolutePath();
    struct stat st;
    const int found = ::lstat(Native(from).constData(), &st) == 0 ? 0 : errno;
    if (found != 0 || !S_ISDIR(st.st_mode)) {
        aError = from + QStringLiteral(": ") + SystemText(found != 0 ? found : ENOTDIR);
        return false;
    }
    QString hidden;
    for (int attempt = 0; attempt < kNameAttempts && hidden.isEmpty(); ++attempt) {
        const QString candidate = parent + QLatin1Char('/') + RandomName(TStoreTempKind::Deleted);
        if (!MayChangeStore({candidate}, aError))
            return false;
        if (RenameNoReplaceAsked(from, candidate, aError))
            hidden = candidate;
        else if (errno != EEXIST)
            return false;
    }
    if (hidden.isEmpty())
        return false;
    aDeleteTree(hidden); // what it leaves goes at the next start-up
    return true;
}

TStoreCleanup CleanUpDataFolder(const TKAVFiles &aFiles)
{
    TStoreCleanup cleanup;
    const QString projects = Bare(aFiles.ProjectsDir());
    const QString data = QFileInfo(projects).absolutePath();
    // An import into an existing project that was cut short is put back before anyone could be shown
    // the project half old and half new: the one change of the projects the gate lets the start-up
    // make (it only puts back what stood before). The imports' own folders lie beside "Projects/".
    {
        const TProjectPutBackPermit putBack;
        PutBackInterruptedImports(data, projects, cleanup);
    }
    // What interrupted writes of the data folder's own files left.
    RemoveSafeWriteLeftovers(data, cleanup);
    // The scratch folders of sessions that ended without removing them (a copy killed, a crash).
    const TSessionCleanup sessions = RemoveLeftSessionFolders(data);
    cleanup.Removed += sessions.Removed;
    cleanup.Failed += sessions.Failed;

    // "Template/": a pair whose save was cut short after it was marked is completed; then every
    // temporary file left goes.
    const QString templates = Bare(aFiles.TemplateDir());
    QStringList kept; // a pair that could not be completed keeps its mark and files for the next start
    QString error;
    if (!CompletePendingTemplatePairs(templates, kept, error))
        cleanup.Failed << templates + QStringLiteral(": ") + error;
    RemoveSafeWriteLeftovers(templates, cleanup, kept);
    return cleanup;
}

TStoreCleanup CleanUpProjects(const TKAVFiles &aFiles)
{
    TStoreCleanup cleanup;
    const QString projects = Bare(aFiles.ProjectsDir());
    const QString data = QFileInfo(projects).absolutePath();

    // An import the start-up could not put back is tried again.
    PutBackInterruptedImports(data, projects, cleanup);

    // "Projects/", each project folder and each version folder.
    RemoveTempFolders(projects, cleanup);
    for (const TEntry &project : Entries(projects)) {
        if (!project.Folder || project.Name.startsWith(QLatin1Char('.')))
            continue;
        const QString projectPath = projects + QLatin1Char('/') + project.Name;
        RemoveTempFolders(projectPath, cleanup);
        for (const TEntry &version : Entries(projectPath))
            if (version.Folder && TProjectStore::IsVersionName(version.Name)) {
                RemoveSafeWriteLeftovers(projectPath + QLatin1Char('/') + version.Name, cleanup);
                RemoveCompanionsWithoutPanel(projectPath + QLatin1Char('/') + version.Name, cleanup);
            }
    }
    return cleanup;
}

TStoreCleanup CleanUpStore(const TKAVFiles &aFiles)
{
    // In the order of a start-up and a logon that may change the projects; what neither could remove
    // is named once.
    TStoreCleanup cleanup = CleanUpDataFolder(aFiles);
    const TStoreCleanup projects = CleanUpProjects(aFiles);
    cleanup.Removed += projects.Removed;
    cleanup.Failed += projects.Failed;
    cleanup.Failed.removeDuplicates();
    return cleanup;
}
