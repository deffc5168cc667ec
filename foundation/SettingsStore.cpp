#include "foundation/SettingsStore.h"

#include "foundation/QELTGlobalFiles.h"
#include "foundation/SafeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const kNotRegularReason = "it is not a regular file";
const char *const kNotWrittenReason = "the settings store could not be written";

constexpr mode_t kPrivateFile = S_IRUSR | S_IWUSR;
constexpr mode_t kPrivateFolder = S_IRWXU;

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The user's store sits in a folder of its own (the organisation's); a file named by the caller
// may sit in any folder, which is then not ours to change.
bool IsUserStore(const QSettings &store)
{
    return !store.organizationName().isEmpty();
}

// Sets the mode of the folder (never through a link); the reason when that fails.
bool MakeFolderPrivate(const QString &folder, QString &reason)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat st
    {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & 07777) == kPrivateFolder)
        return true;
    if (::chmod(path.constData(), kPrivateFolder) == 0)
        return true;
    reason = CannotWriteText(folder, ErrnoText(errno));
    return false;
}

// Opens the store's file without following a link (creating it 0600 when create is set and it is
// missing) and sets it to 0600. ENOENT when it is missing and create is not set.
int MakeFilePrivate(const QString &file, bool create, QString &reason)
{
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (create ? O_CREAT : 0);
    const int fd = ::open(QFile::encodeName(file).constData(), flags, kPrivateFile);
    if (fd < 0) {
        const int error = errno;
        reason = CannotWriteText(file, error == ELOOP ? SymbolicLinkReason() : ErrnoText(error));
        return error;
    }
    struct stat st
    {};
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = EINVAL;
    else if ((st.st_mode & 07777) != kPrivateFile && ::fchmod(fd, kPrivateFile) != 0)
        error = errno;
    ::close(fd);
    if (error == EINVAL)
        reason = CannotWriteText(file, QString::fromLatin1(kNotRegularReason));
    else if (error != 0)
        reason = CannotWriteText(file, ErrnoText(error));
    return error;
}

} // namespace

std::unique_ptr<QSettings> OpenSettingsStore(const QString &fileName)
{
    if (fileName.isEmpty())
        return std::make_unique<QSettings>(QString::fromLatin1(kSettingsOrganisation),
                                           QString::fromLatin1(kSettingsApplication));
    return std::make_unique<QSettings>(fileName, QSettings::IniFormat);
}

QString ReadSettingsTextOr(const QString &fileName, const char *name, const char *fallback)
{
    const std::unique_ptr<QSettings> store = OpenSettingsStore(fileName);
    const QVariant v = store->value(QStringLiteral("Settings/%1").arg(QLatin1String(name)));
    const QString text = v.typeId() == QMetaType::QString ? v.toString() : QString();
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

bool WriteSettingsValue(QSettings &store, const QString &key, const QVariant &value, QString &ErrorText)
{
    // Checked before the value is set: a value once set is written when the store object goes, and
    // QSettings writes through a link to the file it points at.
    const QString file = store.fileName();
    if (QFileInfo(file).isSymLink()) {
        ErrorText = CannotWriteText(file, SymbolicLinkReason());
        return false;
    }
    const QString folder = QFileInfo(file).absolutePath();
    QString reason;
    if (!QFileInfo(folder).isDir() && !MakePrivateFolderPath(folder, reason)) {
        ErrorText = CannotWriteText(file, reason);
        return false;
    }
    if ((IsUserStore(store) && !MakeFolderPrivate(folder, ErrorText)) || MakeFilePrivate(file, true, ErrorText) != 0)
        return false;
    store.setValue(key, value);
    store.sync();
    if (store.status() != QSettings::NoError) {
        ErrorText = CannotWriteText(file, QString::fromLatin1(kNotWrittenReason));
        return false;
    }
    ErrorText.clear();
    return true;
}

bool MakeSettingsStorePrivate(const QString &fileName, QString &Reason)
{
    const std::unique_ptr<QSettings> store = OpenSettingsStore(fileName);
    const QString file = store->fileName();
    if (IsUserStore(*store) && !MakeFolderPrivate(QFileInfo(file).absolutePath(), Reason))
        return false;
    if (QFileInfo(file).isSymLink())
        return true;
    const int error = MakeFilePrivate(file, false, Reason);
    if (error != 0 && error != ENOENT)
        return false;
    Reason.clear();
    return true;
}
