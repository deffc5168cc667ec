#include "foundation/SafeWrite.h"

#include "foundation/ProjectWriteGate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const kLinkReason = "it is a symbolic link; only a file of its own is written";
const char *const kNoNameReason = "no file name is given";

// The temporary name: "." + target + "~" + six letters or digits.
constexpr QChar kLeftoverMark = u'~';
constexpr qsizetype kLeftoverRandomLength = 6;
constexpr int kTemporaryNameAttempts = 64;
constexpr char kRandomAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

QString TemporaryNameFor(const QString &name)
{
    QString temp = QLatin1Char('.') + name + kLeftoverMark;
    for (qsizetype i = 0; i < kLeftoverRandomLength; ++i)
        temp += QLatin1Char(kRandomAlphabet[QRandomGenerator::global()->bounded(int(sizeof kRandomAlphabet - 1))]);
    return temp;
}

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool WriteAll(int fd, QByteArrayView data)
{
    const char *at = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, std::size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

// Creates a new temporary file for name in dirFd; its descriptor, or -1 with errno set.
int CreateTemporary(int dirFd, const QString &name, mode_t mode, QByteArray &tempName)
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        tempName = QFile::encodeName(TemporaryNameFor(name));
        const int fd =
            ::openat(dirFd, tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The leftovers of earlier writes of name that were cut short, in the folder open as dirFd.
void RemoveLeftoversOf(const QString &folder, int dirFd, const QString &name)
{
    const QString prefix = QLatin1Char('.') + name + kLeftoverMark;
    // Compared exactly (letter case counts; a name filter would read "[" in a name as a pattern).
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &candidate : entries) {
        if (candidate.size() != prefix.size() + kLeftoverRandomLength || !candidate.startsWith(prefix)
            || !IsSafeWriteLeftover(candidate))
            continue;
        struct stat st
        {};
        const QByteArray encoded = QFile::encodeName(candidate);
        if (::fstatat(dirFd, encoded.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(dirFd, encoded.constData(), 0);
    }
}

// The permissions of a new file in the folder open as dirFd: its owner's alone (0600) in a folder that
// only its owner may enter (no permission for group or others: the data folder and every folder
// below it), else 0666 less the umask (an export folder of the user's choice).
mode_t NewFileMode(int dirFd)
{
    struct stat st
    {};
    return ::fstat(dirFd, &st) == 0 && (st.st_mode & 077) == 0 ? 0600 : 0666;
}

} // namespace

int OpenWithMode(const QString &path, int flags, mode_t mode)
{
    // O_NONBLOCK: a named pipe put there cannot hold the program (it is refused as no regular file).
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    struct stat st
    {};
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!(flags & O_DIRECTORY) && !S_ISREG(st.st_mode))
        error = EINVAL;
    else if (st.st_uid == ::geteuid() && (st.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0)
        error = errno;
    if (error == 0)
        return fd;
    ::close(fd);
    errno = error;
    return -1;
}

QString SymbolicLinkReason()
{
    return QString::fromLatin1(kLinkReason);
}

bool SafeWriteFileAt(int dirFd, const QString &name, QByteArrayView data, const TSafeWriteOptions &options,
                     QString &reason)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) {
        reason = QString::fromLatin1(kNoNameReason);
        return false;
    }
    if (!ProjectWriteRefusalAt(dirFd, name).isEmpty()) {
        reason = ProjectWriteRefusalReason();
        return false;
    }
    const QByteArray target = QFile::encodeName(name);
    struct stat st
    {};
    const bool exists = ::fstatat(dirFd, target.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISLNK(st.st_mode)) {
        reason = SymbolicLinkReason();
        return false;
    }
    if (exists && S_ISDIR(st.st_mode)) {
        reason = ErrnoText(EISDIR);
        return false;
    }
    // A file its owner made read-only stays as it is, though the folder would let a rename replace it.
    if (exists && ::faccessat(dirFd, target.constData(), W_OK, AT_EACCESS) != 0) {
        reason = ErrnoText(errno);
        return false;
    }
    // Until its permissions are settled the new file is its owner's alone.
    const bool keepMode = exists && !options.OwnerOnly;
    const mode_t createMode = keepMode || options.OwnerOnly ? 0600 : NewFileMode(dirFd);
    QByteArray temp;
    const int fd = CreateTemporary(dirFd, name, createMode, temp);
    if (fd < 0) {
        reason = ErrnoText(errno);
        return false;
    }
    int error = 0;
    if (!WriteAll(fd, data))
        error = errno;
    else if (keepMode && ::fchmod(fd, st.st_mode & 0777) != 0)
        error = errno;
    else if (options.SyncToDisk && ::fsync(fd) != 0)
        error = errno;
    // A close can report a write the system had deferred (a full disk on a network file system).
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // The rename replaces the name, never what a link put there meanwhile points at.
    if (error == 0 && ::renameat(dirFd, temp.constData(), dirFd, target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlinkat(dirFd, temp.constData(), 0);
        reason = ErrnoText(error);
        return false;
    }
    reason.clear();
    return true;
}

bool WriteTemporaryFileAt(int dirFd, const QString &name, QByteArrayView data, QString &tempName, QString &reason)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) {
        reason = QString::fromLatin1(kNoNameReason);
        return false;
    }
    if (!ProjectWriteRefusalAt(dirFd, name).isEmpty()) {
        reason = ProjectWriteRefusalReason();
        return false;
    }
    QByteArray temp;
    const int fd = CreateTemporary(dirFd, name, NewFileMode(dirFd), temp);
    if (fd < 0) {
        reason = ErrnoText(errno);
        return false;
    }
    int error = 0;
    if (!WriteAll(fd, data) || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlinkat(dirFd, temp.constData(), 0);
        reason = ErrnoText(error);
        return false;
    }
    tempName = QFile::decodeName(temp);
    reason.clear();
    return true;
}

QString WriteTrialReason(const QString &aFileName, qint64 aBytes)
{
    const QFileInfo info(aFileName);
    const int dirFd =
        ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return ErrnoText(errno);
    QString temp;
    QString reason;
    if (WriteTemporaryFileAt(dirFd, info.fileName(), QByteArray(qMax<qint64>(aBytes, 1), ' '), temp, reason))
        ::unlinkat(dirFd, QFile::encodeName(temp).constData(), 0);
    ::close(dirFd);
    return reason;
}

bool SafeWriteFile(const QString &fileName, const QByteArray &data, QString &errorText)
{
    errorText = ProjectWriteRefusal(fileName);
    if (!errorText.isEmpty())
        return false;
    const QFileInfo info(fileName);
    const QString folder = info.absolutePath();
    QString reason;
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        errorText = CannotWriteText(fileName, ErrnoText(errno));
        return false;
    }
    const bool written = SafeWriteFileAt(dirFd, info.fileName(), data, TSafeWriteOptions{}, reason);
    // The new content is in place: whatever an interrupted earlier write of this file left is stale.
    if (written)
        RemoveLeftoversOf(folder, dirFd, info.fileName());
    ::close(dirFd);
    if (!written) {
        errorText = CannotWriteText(fileName, reason);
        return false;
    }
    errorText.clear();
    return true;
}

bool FileHolds(const QString &fileName, QByteArrayView data)
{
    if (fileName.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == data.size();
    char buffer[65536];
    qsizetype at = 0;
    while (same) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            same = n == 0 && at == data.size();
            break;
        }
        same = at + n <= data.size() && std::memcmp(buffer, data.data() + at, std::size_t(n)) == 0;
        at += n;
    }
    ::close(fd);
    return same;
}

bool SafeWriteFileIfChanged(const QString &fileName, const QByteArray &data, QString &errorText)
{
    if (FileHolds(fileName, data)) {
        errorText.clear();
        return true;
    }
    return SafeWriteFile(fileName, data, errorText);
}

bool IsSafeWriteLeftover(const QString &fileName)
{
    // "." + at least one character of the target's name + "~" + six letters or digits.
    const qsizetype mark = fileName.size() - kLeftoverRandomLength - 1;
    if (mark < 2 || fileName.front() != u'.' || fileName.at(mark) != kLeftoverMark)
        return false;
    for (qsizetype i = mark + 1; i < fileName.size(); ++i)
        if (!IsAsciiLetterOrDigit(fileName.at(i)))
            return false;
    return true;
}
