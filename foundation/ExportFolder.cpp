#include "foundation/ExportFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool FolderTakesFiles(const QString &aFolder)
{
    if (aFolder.isEmpty() || !QFileInfo(aFolder).isDir())
        return false;
    // A file without a name: nothing is left in the folder, whatever happens next.
    const int fd = ::open(QFile::encodeName(aFolder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return false;
    // A file system without such files: a named one, removed as it goes.
    QTemporaryFile probe(QDir(aFolder).filePath(QStringLiteral(".qelt-probe-XXXXXX")));
    return probe.open();
}

QString ExportStartFolder(const QString &aPreferred)
{
    return FolderTakesFiles(aPreferred) ? aPreferred : DocumentsFolder();
}
