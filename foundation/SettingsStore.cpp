#include "foundation/SettingsStore.h"

#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "foundation/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QScopeGuard>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const kNotRegularReason = "it is not a regular file";
const char *const kNotWrittenReason = "the settings store could not be written";
const char *const kDamagedReason = "the file is damaged: it does not parse";
const char *const kTooLargeReason = "the file is larger than 4 MiB";
const char *const kNotTextReason = "the file is damaged: its value %1 is not text";
const char *const kUncheckedReason = "the file could not be checked: %1";

// What a write adds beside the key and its value ("=", the line's end, a new section's name).
constexpr qint64 kWriteTrialSlack = 64;

constexpr mode_t kPrivateFile = S_IRUSR | S_IWUSR;
constexpr mode_t kPrivateFolder = S_IRWXU;

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why QSettings could not write aFile, in the system's words, found by trying what it does before and
// while it writes: the file opened for reading and writing where it is (an immutable file, one of
// another owner), then a file of aBytes made beside it (a folder that cannot be written, a full
// disk), whose renaming over the file is the write's last step. Empty when both succeed.
QString StoreWriteReason(const QString &aFile, qint64 aBytes)
{
    if (QFileInfo(aFile).isFile()) {
        const int fd = ::open(QFile::encodeName(aFile).constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return ErrnoText(errno);
        ::close(fd);
    }
    return WriteTrialReason(aFile, aBytes);
}

// Settings files are small: a larger one is not used whatever it holds, so that the whole of every
// file that is used has been looked at.
constexpr qint64 kMaxSettingsBytes = 4 * 1024 * 1024;

// What the store file is: sound (or missing), damaged (Reason says how; TooLarge for one over the
// bound), or not judged (Unchecked: it could not be read or looked at). Only a sound file is written.
struct TDamage
{
    QString Reason;
    bool TooLarge = false;
    bool Unchecked = false;
    QString Cause; // Unchecked: why
    bool Sound() const { return Reason.isEmpty(); }
};

TDamage Damaged(const QString &reason, bool tooLarge = false)
{
    TDamage damage;
    damage.Reason = reason;
    damage.TooLarge = tooLarge;
    return damage;
}

TDamage Unchecked(const QString &why)
{
    TDamage damage = Damaged(QString::fromLatin1(kUncheckedReason).arg(why));
    damage.Unchecked = true;
    damage.Cause = why;
    return damage;
}

// Why bytes read from a store file are damaged, judged as QSettings reads them. QSettings reads only
// files, and tells a format error only to the first reader of a file it has not seen change since: the
// bytes are put into a file in memory of their own (no folder of the machine is needed, a full one
// included), named through /proc, with a modification time no earlier check of this process had, so
// that QSettings parses them afresh. QSettings reads a file's sections only when a value of them is
// asked for or the file is written, and only then finds what is wrong inside them: every section is
// read here (allKeys), as a write reads them all.
TDamage JudgeBytes(const QByteArray &bytes, const QStringList &aTextKeys)
{
    const int fd = ::memfd_create("qelt-settings", MFD_CLOEXEC);
    if (fd < 0)
        return Unchecked(ErrnoText(errno));
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Unchecked(ErrnoText(n < 0 ? errno : EIO));
        done += n;
    }
    static std::atomic<qint64> stamp{0};
    const time_t seconds = time_t(++stamp);
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    if (::futimens(fd, times) != 0)
        return Unchecked(ErrnoText(errno));
    const QString name = QStringLiteral("/proc/self/fd/%1").arg(fd);
    if (!QFileInfo(name).isReadable())
        return Unchecked(QStringLiteral("%1 cannot be read").arg(name));
    QSettings parsed(name, QSettings::IniFormat);
    parsed.allKeys();
    if (parsed.status() == QSettings::AccessError)
        return Unchecked(QStringLiteral("%1 cannot be read").arg(name));
    if (parsed.status() == QSettings::FormatError)
        return Damaged(QString::fromLatin1(kDamagedReason));
    for (const QString &key : aTextKeys)
        if (const QVariant value = parsed.value(key); value.isValid() && value.typeId() != QMetaType::QString)
            return Damaged(QString::fromLatin1(kNotTextReason).arg(key));
    return {};
}

// The store file judged: sound when it is missing; not judged when it is there but cannot be read.
TDamage DamageOf(const QString &file, const QStringList &aTextKeys = {})
{
    if (!QFileInfo(file).isFile())
        return {}; // missing (start-up has refused what is no regular file; a write refuses it too)
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return Unchecked(in.errorString());
    const QByteArray bytes = in.read(kMaxSettingsBytes + 1);
    if (in.error() != QFileDevice::NoError)
        return Unchecked(in.errorString());
    if (bytes.size() > kMaxSettingsBytes)
        return Damaged(QString::fromLatin1(kTooLargeReason), true);
    return JudgeBytes(bytes, aTextKeys);
}

// Moves aFile to aFile + kDamagedSettingsSuffix, or, where something has that name already, to the
// first free name of aFile + kDamagedSettingsSuffix + ".2", ".3" …: nothing kept aside before is
// replaced. The name itself is moved (a link stays a link). The new name, or empty with aReason.
QString MoveAside(const QString &aFile, QString &aReason)
{
    const QByteArray from = QFile::encodeName(aFile);
    constexpr int kMaxNames = 1000;
    for (int n = 1; n <= kMaxNames; ++n) {
        const QString to =
            aFile + QLatin1String(kDamagedSettingsSuffix) + (n == 1 ? QString() : QStringLiteral(".%1").arg(n));
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(to).constData(), RENAME_NOREPLACE)
            == 0)
            return to;
        if (errno == EEXIST)
            continue;
        aReason = CannotWriteText(to, ErrnoText(errno));
        return {};
    }
    aReason = CannotWriteText(aFile + QLatin1String(kDamagedSettingsSuffix),
                              QStringLiteral("%1 files are kept aside already").arg(kMaxNames));
    return {};
}

// The folder where QSettings keeps the user's settings files, and their extension. Asked of a store
// of a random organisation that no file belongs to, so that no file is opened to learn it (the
// user's store file may be anything, a named pipe included).
QString UserStoreFileFor(const QString &organisation, const QString &application)
{
    const QString probeName =
        QStringLiteral(".qelt-probe-%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    const QString probe = QSettings(QSettings::NativeFormat, QSettings::UserScope, probeName).fileName();
    const qsizetype at = probe.lastIndexOf(probeName);
    return probe.left(at) + organisation + QLatin1Char('/') + application + probe.mid(at + probeName.size());
}

QString UserStoreFile()
{
    return UserStoreFileFor(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
}

// The user's store sits in a folder of its own (the organisation's); a file named by the caller
// may sit in any folder, which is then not ours to change.
bool IsUserStore(const QSettings &store)
{
    return store.fileName() == UserStoreFile();
}

// What a file that is no regular file is, in the words of kSettingsNotAFileText.
QString KindText(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFIFO: return QStringLiteral("a named pipe");
    case S_IFSOCK: return QStringLiteral("a socket");
    case S_IFCHR: return QStringLiteral("a character device");
    case S_IFBLK: return QStringLiteral("a block device");
    case S_IFDIR: return QStringLiteral("a folder");
    default: return QStringLiteral("something else");
    }
}

// Sets the folder to 0700 (never through a link); the reason when that fails.
bool MakeFolderPrivate(const QString &folder, QString &reason)
{
    const int fd = OpenWithMode(folder, O_RDONLY | O_DIRECTORY, kPrivateFolder);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno == ELOOP || errno == ENOENT)
        return true; // a link is the user's own choice; a missing folder is made 0700
    reason = CannotWriteText(folder, ErrnoText(errno));
    return false;
}

// Sets the store's file to 0600, never through a link (creating it so when create is set and it is
// missing). ENOENT when it is missing and create is not set.
int MakeFilePrivate(const QString &file, bool create, QString &reason)
{
    const int fd = OpenWithMode(file, O_RDONLY | (create ? O_CREAT : 0), kPrivateFile);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    const int error = errno;
    const QString why = error == ELOOP    ? SymbolicLinkReason()
                        : error == EINVAL ? QString::fromLatin1(kNotRegularReason)
                                          : ErrnoText(error);
    reason = CannotWriteText(file, why);
    return error;
}

} // namespace

std::unique_ptr<QSettings> OpenSettingsStore(const QString &fileName)
{
    // The user's store is opened by its file name: opened by organisation and application, QSettings
    // would read the organisation's and the system's files with it, each a file that could hold it.
    if (fileName.isEmpty())
        return std::make_unique<QSettings>(UserStoreFile(), QSettings::NativeFormat);
    return std::make_unique<QSettings>(fileName, QSettings::IniFormat);
}

QString SettingsStoreFile(const QString &fileName)
{
    return fileName.isEmpty() ? UserStoreFile() : fileName;
}

void CheckSettingsFileKind(const QString &fileName)
{
    const QString file = SettingsStoreFile(fileName);
    struct stat st;
    // stat, not open: it follows a link to what it names, and waits for nothing.
    if (::stat(QFile::encodeName(file).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        throw EQeltError(QString::fromLatin1(kSettingsNotAFileText).arg(file, KindText(st.st_mode)));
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
    if ((IsUserStore(store) && !MakeFolderPrivate(folder, ErrorText))
        || MakeFilePrivate(file, true, ErrorText) != 0)
        return false;
    // A file that does not parse would be written back without what could not be read; one that could
    // not be judged is not written either.
    if (const TDamage damage = DamageOf(file); !damage.Sound()) {
        ErrorText = CannotWriteText(file, damage.Reason);
        return false;
    }
    const QVariant before = store.value(key);
    store.setValue(key, value);
    store.sync();
    if (store.status() != QSettings::NoError) {
        // The store's file is shared by every store object of the process, and a change it did not
        // write would be read back, and written with the next change: the value goes back to what
        // the file holds.
        if (before.isValid())
            store.setValue(key, before);
        else
            store.remove(key);
        // QSettings does not say why: what it does is tried again, with a file of the size it writes.
        const qint64 bytes = QFileInfo(file).size() + key.size() + value.toString().size() + kWriteTrialSlack;
        const QString why = StoreWriteReason(file, bytes);
        ErrorText = CannotWriteText(file, why.isEmpty() ? QString::fromLatin1(kNotWrittenReason) : why);
        return false;
    }
    ErrorText.clear();
    return true;
}

TSettingsCheck KeepDamagedSettingsAside(const QString &fileName, const QStringList &aTextKeys)
{
    TSettingsCheck check;
    check.File = SettingsStoreFile(fileName);
    const TDamage damage = DamageOf(check.File, aTextKeys);
    if (damage.Sound())
        return check;
    check.TooLarge = damage.TooLarge;
    check.Reason = damage.Unchecked ? damage.Cause : damage.Reason;
    if (damage.Unchecked) {
        check.State = TSettingsCheck::scUnchecked;
        return check;
    }
    QString why;
    check.KeptAs = MoveAside(check.File, why);
    if (check.KeptAs.isEmpty()) {
        check.State = TSettingsCheck::scNotKeptAside;
        check.Reason += QStringLiteral("; ") + why;
        return check;
    }
    check.State = TSettingsCheck::scKeptAside;
    return check;
}

QString TSettingsCheck::Warning() const
{
    const char *text = nullptr;
    switch (State) {
    case scSound: return {};
    case scKeptAside: text = TooLarge ? kTooLargeSettingsText : kDamagedSettingsText; break;
    case scNotKeptAside: text = kSettingsLeftText; break;
    case scUnchecked: text = kSettingsUncheckedText; break;
    }
    const QString translated = TranslateText(QString::fromLatin1(text)); // QELT_TR_NOOP: the texts above
    return translated.arg(File, State == scKeptAside ? KeptAs : Reason);
}

bool MakeSettingsStorePrivate(const QString &fileName, QString &Reason)
{
    const QString file = SettingsStoreFile(fileName);
    if (fileName.isEmpty() && !MakeFolderPrivate(QFileInfo(file).absolutePath(), Reason))
        return false;
    if (QFileInfo(file).isSymLink())
        return true;
    const int error = MakeFilePrivate(file, false, Reason);
    if (error != 0 && error != ENOENT)
        return false;
    Reason.clear();
    return true;
}
