#include "devices/BlockCopy.h"

#include "devices/DeviceRecordMessages.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "foundation/SafeWrite.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Reason(int aErrno)
{
    return QString::fromLocal8Bit(std::strerror(aErrno));
}

// "%d_%3.3d": the loop, then the address with at least three digits.
QString LoopAndAddress(int aLoop, int aAddress)
{
    const QString address =
        aAddress < 0 ? QLatin1Char('-') + QStringLiteral("%1").arg(-qint64(aAddress), 3, 10, QLatin1Char('0'))
                     : QStringLiteral("%1").arg(aAddress, 3, 10, QLatin1Char('0'));
    return QString::number(aLoop) + QLatin1Char('_') + address;
}

const char *const kLinkedFolderReason = "\"%1\" is a symbolic link; the copies are kept in a folder of the data "
                                        "folder's own";
const char *const kNotAFolderReason = "\"%1\" is not a folder";

// A copy is only a record of the transfer: no sync to the disk (see BlockCopy.h).
constexpr TSafeWriteOptions kCopyWrite{false, true};

// Opens the copy folder aName directly in the data folder aDataFolder, never through a link; -1 with
// errno (ELOOP: it is a link; ENOTDIR: no folder; ENOENT: it or the data folder is missing).
int OpenCopyFolder(const QString &aDataFolder, const QString &aName)
{
    const int dataFd = ::open(QFile::encodeName(aDataFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dataFd < 0)
        return -1;
    const QByteArray name = QFile::encodeName(aName);
    int fd = ::openat(dataFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int error = errno;
    if (fd < 0 && error == ENOTDIR) {
        // O_DIRECTORY and O_NOFOLLOW together report a link as "no folder": tell the two apart.
        struct stat st
        {};
        if (::fstatat(dataFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
            error = ELOOP;
    }
    ::close(dataFd);
    errno = error;
    return fd;
}

} // namespace

TBlockCopies::TBlockCopies(const QString &aDataFolder) : fDataFolder(aDataFolder)
{
    if (!fDataFolder.isEmpty() && !fDataFolder.endsWith(QLatin1Char('/')))
        fDataFolder += QLatin1Char('/');
}

QString TBlockCopies::FolderName(TBlockCopyFolder aFolder)
{
    return aFolder == TBlockCopyFolder::Uploaded ? QStringLiteral("Uploaded") : QStringLiteral("Downloaded");
}

QString TBlockCopies::FilePath(TBlockCopyFolder aFolder, const QString &aFileName) const
{
    return fDataFolder + FolderName(aFolder) + QLatin1Char('/') + aFileName;
}

QString TBlockCopies::WriteCopy(TBlockCopyFolder aFolder, const QString &aFileName, QByteArrayView aBytes)
{
    const QString folderName = FolderName(aFolder);
    const QString folder = fDataFolder + folderName;
    // The folder is there after the first copy: it is made (and every level above it checked) only
    // when it is missing.
    int folderFd = OpenCopyFolder(fDataFolder, folderName);
    if (folderFd < 0 && errno == ENOENT) {
        QString reason;
        if (!MakePrivateFolderPath(folder, reason))
            return reason;
        folderFd = OpenCopyFolder(fDataFolder, folderName);
    }
    if (folderFd < 0) {
        if (errno == ELOOP)
            return QString::fromLatin1(kLinkedFolderReason).arg(folder);
        if (errno == ENOTDIR)
            return QString::fromLatin1(kNotAFolderReason).arg(folder);
        return Reason(errno);
    }
    QString reason;
    SafeWriteFileAt(folderFd, aFileName, aBytes, kCopyWrite, reason);
    ::close(folderFd);
    return reason;
}

bool TBlockCopies::Write(TBlockCopyFolder aFolder, const QString &aFileName, QByteArrayView aBytes,
                         QString &aError)
{
    const QString path = FilePath(aFolder, aFileName);
    QString reason;
    // A name is one file of the folder, never a path of its own.
    if (aFileName.isEmpty() || aFileName.contains(QLatin1Char('/')) || aFileName == QLatin1String("..")
        || aFileName == QLatin1String("."))
        reason = QStringLiteral("not a file name");
    else if (fDataFolder.isEmpty())
        reason = QStringLiteral("the data folder is not known");
    else
        reason = WriteCopy(aFolder, aFileName, aBytes);
    if (reason.isEmpty())
        return true;
    aError = QString(DeviceRecordMsg::CannotWriteCopy).arg(path, reason);
    return false;
}

void TBlockCopies::WriteOrRaise(TBlockCopyFolder aFolder, const QString &aFileName, QByteArrayView aBytes)
{
    QString error;
    if (!Write(aFolder, aFileName, aBytes, error))
        throw EQeltError(error);
}

QString TBlockCopies::DeviceFileName(int aLoop, int aAddress)
{
    return QStringLiteral("Device_") + LoopAndAddress(aLoop, aAddress) + QStringLiteral(".bin");
}

QString TBlockCopies::ActualDeviceFileName(int aLoop, int aAddress)
{
    return QStringLiteral("ActualDevice_") + LoopAndAddress(aLoop, aAddress) + QStringLiteral(".bin");
}
