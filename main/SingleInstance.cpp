#include "main/SingleInstance.h"

#include <QDir>

namespace {
constexpr int kVersionChars = 5;
}

QString SingleInstanceName(const QString &aFileVersion)
{
    QString version = aFileVersion.left(kVersionChars);
    version.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("QELT_") + version;
}

std::unique_ptr<QLockFile> CreateSingleInstanceMutex(const QString &aFolder, const QString &aFileVersion)
{
    auto lock = std::make_unique<QLockFile>(QDir(aFolder).filePath(SingleInstanceName(aFileVersion)));
    // The default would count a lock older than 30 s as stale and let a second copy take it from a
    // copy that is still running: only a holder that has ended leaves a stale lock.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}
