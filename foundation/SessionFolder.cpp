#include "foundation/SessionFolder.h"

#include "foundation/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString Slashed(const QString &aFolder)
{
    return aFolder.endsWith(QLatin1Char('/')) ? aFolder : aFolder + QLatin1Char('/');
}

} // namespace

TSessionFolder::TSessionFolder(const QString &aDataFolder)
    : fRoot(Slashed(aDataFolder) + QStringLiteral("Session-XXXXXX")),
      fUnavailable(Slashed(aDataFolder) + QStringLiteral("Session-unavailable/"))
{
    if (!fRoot.isValid())
        fError = fRoot.errorString();
}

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
    if (!fRoot.isValid())
        return fUnavailable; // never made: writes there fail, and say so
    // Numbered in the order asked: a project's name never becomes part of the scratch path.
    const QString folder = Slashed(fRoot.path()) + QString::number(fFolders.size()) + QLatin1Char('/');
    if (!QDir().mkdir(folder)) {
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
