#include "devices/BlockCopy.h"

#include "devices/DeviceRecordMessages.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

// Writes aBytes whole to a new temporary file beside aPath and renames it over aPath. False with
// errno in aError; the temporary file is then gone. aError is ENOENT or ENOTDIR when the folder is
// missing (or a level of it is no folder), before anything was made.
bool WriteWhole(const QByteArray &aPath, QByteArrayView aBytes, int &aError)
{
    // The temporary name is the target's followed by "." and six characters, the form an interrupted
    // safe write leaves (IsSafeWriteLeftover), so listings pass over a leftover.
    QByteArray temp = aPath + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC); // made 0600
    if (fd < 0) {
        aError = errno;
        return false;
    }
    const char *data = aBytes.data();
    qsizetype left = aBytes.size();
    int error = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, data, std::size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        data += n;
        left -= n;
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.constData(), aPath.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.constData());
        aError = error;
        return false;
    }
    return true;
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
    else {
        // The folder is there after the first copy: it is made (and every level above it checked)
        // only when the temporary file cannot be made for want of it.
        const QByteArray target = QFile::encodeName(path);
        int error = 0;
        bool written = WriteWhole(target, aBytes, error);
        if (!written && (error == ENOENT || error == ENOTDIR)) {
            if (!MakePrivateFolderPath(fDataFolder + FolderName(aFolder), reason))
                error = 0; // the reason names the level that failed
            else
                written = WriteWhole(target, aBytes, error);
        }
        if (!written && error != 0)
            reason = Reason(error);
    }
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
