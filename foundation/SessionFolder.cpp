#include "foundation/SessionFolder.h"

#include "foundation/QELTGlobalFiles.h"
#include "foundation/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr QLatin1StringView kSessionPrefix{"Session-"};
constexpr qsizetype kSessionRandomLength = 6; // the X's of the template below

QString Slashed(const QString &aFolder)
{
    return aFolder.endsWith(QLatin1Char('/')) ? aFolder : aFolder + QLatin1Char('/');
}

QString SystemText(int aErrno)
{
    return QString::fromLocal8Bit(std::strerror(aErrno));
}

// Whether the scratch folder aFolder is held by a live session: its lock file is there and locked.
// False when it is free to go (no lock file, as an earlier build or a session killed before it locked
// its folder left it; or a lock nobody holds); aError set when that cannot be told.
bool IsHeld(const QString &aFolder, QString &aError)
{
    const QString lock = aFolder + QLatin1Char('/') + QLatin1String(kSessionLockName);
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A link in the lock's place is no session's lock either.
        if (errno != ENOENT && errno != ELOOP)
            aError = lock + QStringLiteral(": ") + SystemText(errno);
        return false;
    }
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (held && errno != EWOULDBLOCK)
        aError = lock + QStringLiteral(": ") + SystemText(errno);
    ::close(fd); // a lock taken here goes with it: the folder is removed next, by this copy alone
    return held;
}

} // namespace

bool IsSessionFolderName(const QString &aName)
{
    if (aName.size() != kSessionPrefix.size() + kSessionRandomLength || !aName.startsWith(kSessionPrefix))
        return false;
    for (qsizetype i = kSessionPrefix.size(); i < aName.size(); ++i) {
        const char16_t c = aName.at(i).unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

TSessionCleanup RemoveLeftSessionFolders(const QString &aDataFolder)
{
    TSessionCleanup cleanup;
    const QString data = QDir::cleanPath(aDataFolder);
    const QStringList names =
        QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!IsSessionFolderName(name))
            continue;
        const QString path = data + QLatin1Char('/') + name;
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            continue; // a link of that name (never followed) or a file: not a scratch folder
        QString error;
        if (IsHeld(path, error) || !error.isEmpty()) {
            if (!error.isEmpty())
                cleanup.Failed << error;
            continue;
        }
        if (DeleteFolderTree(path))
            cleanup.Removed << path;
        else
            cleanup.Failed << path + QStringLiteral(": cannot be removed");
    }
    return cleanup;
}

TScratchFolder::TScratchFolder(const QString &aDataFolder)
    : fRoot(Slashed(aDataFolder) + kSessionPrefix + QString(kSessionRandomLength, QLatin1Char('X')))
{
    if (!fRoot.isValid()) {
        fError = fRoot.errorString();
        return;
    }
    // Locked at once: a start-up that finds the folder before its lock is made would take it for
    // a left one, but no other copy starts on this data folder while this one holds it.
    const QString lock = Slashed(fRoot.path()) + QLatin1String(kSessionLockName);
    fLock = OpenWithMode(lock, O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fLock < 0 || ::flock(fLock, LOCK_EX | LOCK_NB) != 0)
        fError = lock + QStringLiteral(": ") + SystemText(errno);
}

TScratchFolder::~TScratchFolder()
{
    if (fLock >= 0)
        ::close(fLock);
}

QString TScratchFolder::Path() const
{
    return fRoot.isValid() ? Slashed(fRoot.path()) : QString();
}

TSessionFolder::TSessionFolder(const QString &aDataFolder)
    : fRoot(aDataFolder),
      fUnavailable(Slashed(aDataFolder) + QStringLiteral("Session-unavailable/")),
      fError(fRoot.Error())
{}

TSessionFolder::~TSessionFolder() = default;

TKAVFiles::TSessionFolderSource TSessionFolder::Source()
{
    return [this](const QString &aProjectFolder) { return FolderFor(aProjectFolder); };
}

QString TSessionFolder::FolderFor(const QString &aProjectFolder)
{
    const QString project = QDir::cleanPath(aProjectFolder);
    const auto known = fFolders.find(project);
    if (known != fFolders.end())
        return known->second;
    return fFolders[project] = MakeFolder(project);
}

QString TSessionFolder::MakeFolder(const QString &aProjectFolder)
{
    if (!fRoot.IsMade())
        return fUnavailable; // never made: writes there fail, and say so
    // Numbered in the order asked: a project's name never becomes part of the scratch path.
    const QString folder = fRoot.Path() + QString::number(fFolders.size()) + QLatin1Char('/');
    // The owner's alone, as every folder below the data folder.
    if (!QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        fError = QStringLiteral("cannot make %1").arg(folder);
        return folder;
    }
    const QFileInfoList files = QDir(aProjectFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        if (!TKAVFiles::IsSessionFileName(file.fileName()) || IsSafeWriteLeftover(file.fileName()))
            continue;
        QFile source(file.filePath());
        if (!source.copy(folder + file.fileName()))
            fError = source.errorString();
    }
    return folder;
}
