#include "main/SingleInstance.h"

#include "foundation/QELTGlobalFiles.h"
#include "foundation/SafeWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
constexpr int kVersionChars = 5;

// Why a lock file cannot be made in aFolder: QLockFile does not say, so a file of the same kind (a new
// file, a few bytes written and flushed) is made there and removed; the system's reason for the step
// that fails. A generic reason when the trial passes (the room was freed meanwhile).
QString LockFolderReason(const QString &aFolder)
{
    QByteArray name = QFile::encodeName(QDir(aFolder).filePath(QStringLiteral(".qelt-lock-trial-XXXXXX")));
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const QByteArray bytes = QByteArray::number(qint64(::getpid())) + "\nqelt\n";
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    ::unlink(name.constData());
    return written ? QStringLiteral("the lock file could not be written")
                   : QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

QString SingleInstanceName(const QString &aFileVersion)
{
    QString version = aFileVersion.left(kVersionChars);
    version.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("QELT_") + version;
}

QString SingleInstanceFolder(const QString &aTmpDir, const QString &aSystemFolder)
{
    const QFileInfo named(aTmpDir);
    if (!aTmpDir.isEmpty() && named.isAbsolute() && named.isDir())
        return QDir::cleanPath(aTmpDir);
    if (!aTmpDir.isEmpty())
        qWarning().noquote() << QStringLiteral("TMPDIR \"%1\" is no folder; the lock of this copy of the program "
                                               "goes to \"%2\"")
                                    .arg(aTmpDir, aSystemFolder);
    return aSystemFolder;
}

std::unique_ptr<QLockFile> CreateSingleInstanceMutex(const QString &aFolder, const QString &aFileVersion)
{
    bool inUse = false;
    QString error;
    return CreateSingleInstanceMutex(aFolder, aFileVersion, inUse, error);
}

std::unique_ptr<QLockFile> CreateSingleInstanceMutex(const QString &aFolder, const QString &aFileVersion,
                                                     bool &aInUse, QString &aError)
{
    aInUse = false;
    aError.clear();
    auto lock = std::make_unique<QLockFile>(QDir(aFolder).filePath(SingleInstanceName(aFileVersion)));
    // The default would count a lock older than 30 s as stale and let a second copy take it from a
    // copy that is still running: only a holder that has ended leaves a stale lock.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    if (lock->error() == QLockFile::LockFailedError)
        aInUse = true;
    else
        aError = QString(SingleInstanceMsg::CannotLockVersion).arg(aFolder, LockFolderReason(aFolder));
    return nullptr;
}

TDataFolderLock::~TDataFolderLock()
{
    ::close(fFd); // the lock goes with the last descriptor of the open file
}

std::unique_ptr<TDataFolderLock> LockDataFolder(const QString &aFolder, bool &aInUse, QString &aError)
{
    aInUse = false;
    aError.clear();
    const auto fail = [&](const QString &aReason) {
        aError = QString(SingleInstanceMsg::CannotLockDataFolder).arg(aFolder, aReason);
        return nullptr;
    };
    QString reason;
    if (!MakePrivateFolderPath(aFolder, reason))
        return fail(reason);
    // Read-only is enough for the lock, and lets a copy run on a data folder that it may read only
    // but where the lock file is there already.
    const int fd = OpenWithMode(QDir(aFolder).filePath(QString::fromLatin1(kDataFolderLockName)),
                                O_RDONLY | O_CREAT | O_NOCTTY, 0600);
    if (fd < 0) {
        const int error = errno;
        return fail(error == ELOOP    ? SymbolicLinkReason()
                    : error == EINVAL ? QStringLiteral("it is not a regular file")
                                      : QString::fromLocal8Bit(std::strerror(error)));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            aInUse = true;
            return nullptr;
        }
        return fail(QString::fromLocal8Bit(std::strerror(error)));
    }
    return std::make_unique<TDataFolderLock>(fd);
}
