/*
 * Finds one file by its bare name directly inside a folder and reads it whole. ReadFrom checks the
 * name, resolves the folder and the entry, confirms where the entry really lies and opens it;
 * ReadOpenFile then judges the open descriptor and reads from it. ReadServedFile and
 * TServedFileCache::Read share this path and differ only in the entries they pass. A cached
 * content saves the reading alone: lookup, checks and opening are repeated for every request.
 */
#include "comm/TFTPServedFile.h"

#include "comm/TFTPPacket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

// The folder's real path, or empty when it is no existing folder or is the root.
QString ServedFolder(const QString &folder)
{
    if (folder.isEmpty())
        return {};
    const QFileInfo info(folder);
    // Resolves links and drops a trailing slash, the form that ReadFrom needs for comparing
    // folders as text.
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || canonical == QLatin1String("/") || !QFileInfo(canonical).isDir())
        return {};
    return canonical;
}

// The entry of Folder that serves BareName: exact first, then ignoring letter case.
QString FindEntry(const QString &folder, const QString &bareName)
{
    const QString exact = folder + QLatin1Char('/') + bareName;
    // exists() follows links and is false for a broken one. The second test keeps such an exact
    // match, so it ends as missing instead of giving way to a name in other letter case.
    if (QFileInfo(exact).exists() || QFileInfo(exact).isSymLink())
        return exact;
    // Sorted, so that among names differing only in case the choice does not depend on the order
    // on disk.
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries)
        if (entry.compare(bareName, Qt::CaseInsensitive) == 0)
            return folder + QLatin1Char('/') + entry;
    return {};
}

qint64 Nanoseconds(const struct timespec &t)
{
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Content stays empty here; ReadOpenFile fills it once the bytes are read.
TServedFileCache::TEntry Identity(const struct stat &st)
{
    TServedFileCache::TEntry e;
    e.Device = quint64(st.st_dev);
    e.Inode = quint64(st.st_ino);
    e.Size = qint64(st.st_size);
    e.ModifiedNs = Nanoseconds(st.st_mtim);
    e.ChangedNs = Nanoseconds(st.st_ctim);
    return e;
}

// Compares what fstat told, not the bytes. The change time also exposes a rewrite that kept the
// size and had its modification time set back.
bool SameFile(const TServedFileCache::TEntry &a, const TServedFileCache::TEntry &b)
{
    return a.Device == b.Device && a.Inode == b.Inode && a.Size == b.Size && a.ModifiedNs == b.ModifiedNs
           && a.ChangedNs == b.ChangedNs;
}

// Reads the open file fd (closed here) into content, through entries when given.
TServedFile ReadOpenFile(int fd, QByteArray &content, QString &errorText,
                         std::vector<TServedFileCache::TEntry> *entries)
{
    struct stat st
    {};
    // Asks the descriptor, not the path, so the answers belong to the very file that will be read.
    if (::fstat(fd, &st) != 0) {
        errorText = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return TServedFile::sfError;
    }
    // Folders and pipes can be opened too; they are reported as missing.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return TServedFile::sfMissing;
    }
    // The limit is 65535 * 512 - 1 = 33553919 bytes, the most that 16-bit block numbers can carry.
    if (st.st_size > TFTP::MaxContentSize) {
        ::close(fd);
        return TServedFile::sfTooLarge;
    }
    TServedFileCache::TEntry identity = Identity(st);
    if (entries) {
        const auto same = [&](const TServedFileCache::TEntry &e) { return SameFile(e, identity); };
        const auto it = std::find_if(entries->begin(), entries->end(), same);
        if (it != entries->end()) {
            ::close(fd);
            // Shares the cached bytes instead of copying them, as QByteArray copies only on
            // writing.
            content = it->Content;
            return TServedFile::sfFound;
        }
    }
    QFile file;
    // Once this succeeds the QFile owns fd and closes it on every return below; after a failure it
    // must be closed by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        errorText = file.errorString();
        ::close(fd);
        return TServedFile::sfError;
    }
    // No more than the size seen at opening: a file that grows meanwhile cannot outgrow the limit.
    content = file.read(qint64(st.st_size));
    if (file.error() != QFileDevice::NoError) {
        errorText = file.errorString();
        content.clear();
        return TServedFile::sfError;
    }
    if (entries) {
        // When full, the entry stored first makes room. A hit does not move its entry, so frequent
        // use does not protect it.
        if (int(entries->size()) >= TServedFileCache::MaxEntries)
            entries->erase(entries->begin());
        identity.Content = content;
        entries->push_back(std::move(identity));
    }
    return TServedFile::sfFound;
}

// ReadServedFile, through entries when given.
TServedFile ReadFrom(const QString &Folder, const QString &BareName, QByteArray &Content, QString &ErrorText,
                     std::vector<TServedFileCache::TEntry> *entries);

} // namespace

QString TFTPBareFileName(const QString &Requested)
{
    QString name = Requested;
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // "/fw/Image.bin" becomes "\fw\Image.bin", cut is 3 and "Image.bin" remains. Without a
    // separator cut is -1 and the whole name stays; a name ending in one gives an empty text,
    // which ReadFrom refuses.
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char(':')));
    return name.mid(cut + 1);
}

bool IsFileSystemRoot(const QString &Folder)
{
    // Links are resolved, so a link to the root counts as the root. A path that does not exist
    // resolves to nothing and gives false.
    return !Folder.isEmpty() && QFileInfo(Folder).canonicalFilePath() == QLatin1String("/");
}

TServedFile ReadServedFile(const QString &Folder, const QString &BareName, QByteArray &Content, QString &ErrorText)
{
    return ReadFrom(Folder, BareName, Content, ErrorText, nullptr);
}

TServedFile TServedFileCache::Read(const QString &Folder, const QString &BareName, QByteArray &Content,
                                   QString &ErrorText)
{
    return ReadFrom(Folder, BareName, Content, ErrorText, &fEntries);
}

void TServedFileCache::Clear()
{
    // Contents handed out earlier stay valid, since each QByteArray holds its own reference to the
    // bytes.
    fEntries.clear();
}

namespace {

TServedFile ReadFrom(const QString &Folder, const QString &BareName, QByteArray &Content, QString &ErrorText,
                     std::vector<TServedFileCache::TEntry> *entries)
{
    // Emptied first, so no refusal leaves old bytes behind. ErrorText is written only together
    // with sfError.
    Content.clear();
    // A zero character would end the path early in the system call, which would then open another
    // name than the one checked.
    if (BareName.isEmpty() || BareName == QLatin1String(".") || BareName == QLatin1String("..")
        || BareName.contains(QLatin1Char('/')) || BareName.contains(QChar(0)))
        return TServedFile::sfMissing;
    const QString folder = ServedFolder(Folder);
    if (folder.isEmpty())
        return TServedFile::sfMissing;
    const QString entry = FindEntry(folder, BareName);
    if (entry.isEmpty())
        return TServedFile::sfMissing;
    // Every link followed, the file must still lie directly in the folder.
    const QString real = QFileInfo(entry).canonicalFilePath();
    // A link to another file of the same folder is served; one that leads outside or into a
    // subfolder is reported as missing.
    if (real.isEmpty() || QFileInfo(real).absolutePath() != folder)
        return TServedFile::sfMissing;
    // O_NOFOLLOW: the path checked above is opened, not a link put in its place since. O_NONBLOCK: a
    // pipe put there cannot hang the program (it is refused below as no regular file).
    const int fd = ::open(QFile::encodeName(real).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOENT means the file has gone since the check, ELOOP that a link now stands in its
        // place; both count as missing.
        if (errno == ENOENT || errno == ELOOP)
            return TServedFile::sfMissing;
        ErrorText = QString::fromLocal8Bit(std::strerror(errno));
        return TServedFile::sfError;
    }
    return ReadOpenFile(fd, Content, ErrorText, entries);
}

} // namespace
