#include "foundation/QELTGlobalFiles.h"

#include "QeltVersion.h"
#include "foundation/ProjectWriteGate.h"
#include "foundation/QeltError.h"
#include "foundation/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <functional>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Error texts of the name and path checks.
const char *const kBadNameText = "The %1 name \"%2\" cannot be used: %3.";
const char *const kPathOutsideText = "The path \"%1\" lies outside the folder \"%2\".";
const char *const kNoBaseText = "No folder is set for \"%1\".";

const char *const kNotAFolderText = "\"%1\" is not a folder";
const char *const kDanglingLinkText = "\"%1\" is a symbolic link that points nowhere";
const char *const kCannotMakeFolderText = "\"%1\" cannot be created: %2";
const char *const kNoFolderNameText = "no folder is named";
const char *const kCannotSetModeText = "The permissions of \"%1\" cannot be set: %2";

constexpr mode_t kPrivateFolderMode = S_IRWXU;
constexpr mode_t kPrivateFileMode = S_IRUSR | S_IWUSR;

const char *const kReasonEmpty = "it is empty";
const char *const kReasonSeparator = "it contains a path separator";
const char *const kReasonDots = "it contains \"..\" or is \".\"";
const char *const kReasonWildcard = "it contains a wildcard character";
const char *const kReasonControl = "it contains a control character";
const char *const kReasonBlank = "it begins or ends with a blank";

struct TKindInfo
{
    TPathNameKind Kind;
    const char *Word;
    bool MayBeEmpty; // a file stem may be empty; a folder name may not (it would alias its parent)
};

constexpr std::array<TKindInfo, 7> kKinds{{
    {TPathNameKind::pnProject, "project", false},
    {TPathNameKind::pnVersion, "version", false},
    {TPathNameKind::pnRegion, "region", true},
    {TPathNameKind::pnSite, "site", true},
    {TPathNameKind::pnPanel, "panel", true},
    {TPathNameKind::pnTemplate, "template", true},
    {TPathNameKind::pnMacro, "macro", true},
}};

const TKindInfo &KindInfo(TPathNameKind kind)
{
    for (const TKindInfo &k : kKinds)
        if (k.Kind == kind)
            return k;
    return kKinds.front();
}

// The reason a name is refused, or nullptr when it is fine.
const char *NameFault(const QString &name, bool mayBeEmpty)
{
    if (name.isEmpty())
        return mayBeEmpty ? nullptr : kReasonEmpty;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return kReasonSeparator;
    if (name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return kReasonDots;
    for (const QChar c : name) {
        // The wildcards of the file system the names were made on; names are never globbed here.
        if (c == QLatin1Char('*') || c == QLatin1Char('?'))
            return kReasonWildcard;
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control)
            return kReasonControl;
    }
    if (name.front().isSpace() || name.back().isSpace())
        return kReasonBlank;
    return nullptr;
}

// True for a file whose name is stem + "." + one extension, letter case ignored. The extension holds
// no further ".": panel names may contain dots, so "P1.B.XML" is a file of panel "P1.B", never of
// panel "P1".
bool HasStem(const QString &fileName, const QString &stem)
{
    return fileName.size() > stem.size() && fileName.at(stem.size()) == QLatin1Char('.')
           && fileName.indexOf(QLatin1Char('.'), stem.size() + 1) < 0
           && fileName.startsWith(stem, Qt::CaseInsensitive);
}

// The files (and links, which are handled as entries, never followed) of one panel in Folder.
QStringList FilesWithStem(const QString &folder, const QString &stem)
{
    QStringList result;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names)
        if (HasStem(name, stem) && !IsSafeWriteLeftover(name))
            result << name;
    return result;
}

bool CopyOneFile(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    QString error;
    return SafeWriteFile(target, data, error);
}

bool RemoveTree(const QString &folder)
{
    QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries) {
        if (e.isSymLink() || !e.isDir())
            QFile::remove(e.absoluteFilePath()); // a link goes, never what it points at
        else
            RemoveTree(e.absoluteFilePath());
    }
    return QDir().rmdir(folder);
}

// Creates one level; an existing folder (or link to one) is fine.
bool MakeOneLevel(const QString &level, QString &reason)
{
    const QFileInfo info(level);
    if (info.isDir())
        return true;
    if (info.isSymLink() && !info.exists()) {
        reason = QString::fromLatin1(kDanglingLinkText).arg(level);
        return false;
    }
    if (info.exists()) {
        reason = QString::fromLatin1(kNotAFolderText).arg(level);
        return false;
    }
    if (const QString refusal = ProjectWriteRefusal(level); !refusal.isEmpty()) {
        reason = refusal;
        return false;
    }
    if (::mkdir(QFile::encodeName(level).constData(), S_IRWXU) == 0)
        return true;
    const int error = errno;
    if (error == EEXIST && QFileInfo(level).isDir())
        return true; // made meanwhile by another start
    reason = QString::fromLatin1(kCannotMakeFolderText).arg(level, QString::fromLocal8Bit(std::strerror(error)));
    return false;
}

} // namespace

bool MakePrivateFolderPath(const QString &folder, QString &reason)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (folder.isEmpty()) {
        reason = QString::fromLatin1(kNoFolderNameText);
        return false;
    }
    // Top down: each level above must exist before the next one can be made.
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString level;
    for (const QString &part : parts) {
        level += QLatin1Char('/') + part;
        if (!MakeOneLevel(level, reason))
            return false;
    }
    reason.clear();
    return true;
}

bool IsCompanionWithoutPanel(const QString &folder, const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return false;
    const QStringView ext = QStringView(fileName).mid(dot);
    const bool companion =
        std::any_of(std::begin(kPanelCompanionExts), std::end(kPanelCompanionExts),
                    [&](const char *e) { return ext.compare(QLatin1String(e), Qt::CaseInsensitive) == 0; });
    if (!companion)
        return false;
    const QFileInfo panel(QDir(folder).filePath(fileName.left(dot) + QLatin1String(kPanelFileExt)));
    return !panel.exists() && !panel.isSymLink();
}

namespace {

// Sets the modes of what start-up and logon make their owner's alone; the first failure is kept in
// Reason (the others are still set).
class TPrivateModes
{
public:
    explicit TPrivateModes(QString &aReason) : fReason(aReason) { fReason.clear(); }

    // Path set to Mode through a descriptor opened without following a link: a link put in place of an
    // entry meanwhile is refused, never followed; a missing entry is no failure.
    void Set(const QString &aPath, int aFlags, mode_t aMode)
    {
        const int fd = OpenWithMode(aPath, aFlags, aMode);
        if (fd >= 0)
            ::close(fd);
        else if (errno != ENOENT && errno != ELOOP)
            Fail(aPath, errno);
    }
    // aFolder and every real folder below it (links are never followed) set to 0700, except aLeftOut
    // and what lies below it. With aAskGate each folder is asked of the projects' gate first: a refused
    // one is left as it is, with all below it, and the refusal kept.
    void Walk(const QString &aFolder, const QString &aLeftOut, bool aAskGate)
    {
        if (!aLeftOut.isEmpty() && aFolder == aLeftOut)
            return;
        if (aAskGate)
            if (const QString refusal = ProjectWriteRefusal(aFolder); !refusal.isEmpty()) {
                if (fReason.isEmpty())
                    fReason = refusal;
                return;
            }
        Set(aFolder, O_RDONLY | O_DIRECTORY, kPrivateFolderMode);
        const QFileInfoList subFolders =
            QDir(aFolder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &sub : subFolders)
            if (!sub.isSymLink())
                Walk(sub.absoluteFilePath(), aLeftOut, aAskGate);
    }
    bool Fail(const QString &aPath, int aError)
    {
        if (fReason.isEmpty())
            fReason =
                QString::fromLatin1(kCannotSetModeText).arg(aPath, QString::fromLocal8Bit(std::strerror(aError)));
        return false;
    }
    bool Done() const { return fReason.isEmpty(); }

private:
    QString &fReason;
};

} // namespace

bool MakeDataFolderPrivate(const QString &folder, const QString &installId, QString &reason,
                           const QString &leftOut)
{
    TPrivateModes modes(reason);
    // The data folder itself may be a link (to another disk, say): that one is the user's choice.
    const QString top = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
    if (top.isEmpty() || top == QLatin1String("/"))
        return modes.Fail(folder, ENOTDIR);
    // The folder left out, named where the walk meets it: below the resolved data folder.
    QString out;
    if (!leftOut.isEmpty()) {
        const QString left = QDir::cleanPath(QDir(folder).absoluteFilePath(leftOut));
        const QString given = QDir::cleanPath(QDir(folder).absolutePath());
        out = left.startsWith(given + QLatin1Char('/')) ? top + left.mid(given.size()) : left;
    }
    modes.Walk(top, out, false);
    modes.Set(QDir(top).filePath(installId), O_RDONLY, kPrivateFileMode);
    return modes.Done();
}

bool MakeFolderTreePrivate(const QString &folder, QString &reason)
{
    TPrivateModes modes(reason);
    if (folder.isEmpty())
        return modes.Fail(folder, ENOTDIR);
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT || modes.Fail(path, errno);
    if (!S_ISDIR(st.st_mode))
        return true; // a link (the user's choice) or no folder: nothing of it is set
    modes.Walk(path, QString(), true);
    return modes.Done();
}

void CheckPathName(const QString &name, TPathNameKind kind)
{
    const TKindInfo &info = KindInfo(kind);
    if (const char *fault = NameFault(name, info.MayBeEmpty))
        throw EQeltError(
            QString::fromLatin1(kBadNameText).arg(QLatin1String(info.Word), name, QLatin1String(fault)));
}

void CheckPathUnder(const QString &path, const QString &base)
{
    if (base.isEmpty())
        throw EQeltError(QString::fromLatin1(kNoBaseText).arg(path));
    QString cleanBase = QDir::cleanPath(base);
    if (!cleanBase.endsWith(QLatin1Char('/')))
        cleanBase += QLatin1Char('/');
    const QString cleanPath = QDir::cleanPath(path);
    if (!cleanPath.startsWith(cleanBase) || cleanPath.size() == cleanBase.size())
        throw EQeltError(QString::fromLatin1(kPathOutsideText).arg(path, base));
}

bool RenameStoreFile(const QString &from, const QString &to)
{
    // QFile::rename never replaces an existing file: a clash leaves both files as they were.
    return MayChangeInProjects(from) && MayChangeInProjects(to) && QFile::rename(from, to);
}

bool RemoveStoreFile(const QString &fileName)
{
    return MayChangeInProjects(fileName) && QFile::remove(fileName);
}

bool CopyFolderFiles(const QString &source, const QString &dest)
{
    const QFileInfo destInfo(dest);
    if (!MayChangeInProjects(dest))
        return false;
    if (!destInfo.isDir() && !QDir().mkdir(dest, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return false;
    const QDir src(source);
    if (!src.exists())
        return false;
    bool allCopied = true;
    const QFileInfoList entries =
        src.entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries) {
        if (e.isSymLink())
            continue; // a link may point anywhere: its target is not ours to copy
        if (IsSafeWriteLeftover(e.fileName()) || IsCompanionWithoutPanel(source, e.fileName()))
            continue; // what an interrupted save or creation left: never a file of the version
        if (!CopyOneFile(e.absoluteFilePath(), QDir(dest).filePath(e.fileName())))
            allCopied = false;
    }
    return allCopied;
}

bool DeleteFolderTree(const QString &folder)
{
    if (folder.isEmpty() || !MayChangeInProjects(folder))
        return false;
    // Without its trailing "/": a link named with one ("Projects/P1/") is resolved by the system,
    // and would be taken for the folder it points at.
    QString path = folder;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QFileInfo info(path);
    if (info.isSymLink())
        return QFile::remove(info.absoluteFilePath());
    if (!info.exists())
        return true;
    if (!info.isDir())
        return false;
    RemoveTree(info.absoluteFilePath());
    return !QFileInfo::exists(info.absoluteFilePath());
}

bool RenameFilesByPattern(const QString &folder, const QString &oldPart, const QString &newPart)
{
    CheckPathName(oldPart, TPathNameKind::pnPanel);
    CheckPathName(newPart, TPathNameKind::pnPanel);
    const QDir dir(folder);
    bool all = true;
    for (const QString &name : FilesWithStem(folder, oldPart)) {
        const QString target = newPart + name.mid(oldPart.size());
        if (!RenameStoreFile(dir.filePath(name), dir.filePath(target)))
            all = false;
    }
    return all;
}

bool DeleteFilesByPattern(const QString &folder, const QString &part, const QStringList &otherParts)
{
    CheckPathName(part, TPathNameKind::pnPanel);
    const auto ownedByOther = [&](const QString &name) {
        for (const QString &other : otherParts)
            if (other.size() > part.size() && HasStem(name, other))
                return true;
        return false;
    };
    const QDir dir(folder);
    bool all = true;
    QStringList names = FilesWithStem(folder, part);
    names.removeIf(ownedByOther);
    // The panel file first: once it is gone the panel is gone, whatever happens to the rest.
    const auto panelFile = [&](const QString &name) {
        return name.mid(part.size()).compare(QLatin1String(kPanelFileExt), Qt::CaseInsensitive) == 0;
    };
    std::stable_partition(names.begin(), names.end(), panelFile);
    for (const QString &name : names) {
        if (RemoveStoreFile(dir.filePath(name)))
            continue;
        if (panelFile(name))
            return false; // the panel stays whole
        all = false;
    }
    return all;
}

bool IsDirectoryAttr(int attr)
{
    return (attr & faDirectory) != 0;
}

bool IsSubFolderEntry(const QString &name, int attr)
{
    return IsDirectoryAttr(attr) && name != QLatin1String(".") && name != QLatin1String("..");
}

QString GetExeFileVersion()
{
    return QStringLiteral(QELT_FILE_VERSION).left(5);
}
