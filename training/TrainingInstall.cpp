/*
 * Fills the user's training and sound folders with those files of the installed set that are not
 * there yet. InstallTrainingSet makes one copying pass for the set's own folder and one for its
 * sound folder, and a pass stops at its first failure. Because existing files are skipped, a later
 * run goes on where a failed one stopped.
 */
#include "training/TrainingInstall.h"

#include "foundation/ProgramFiles.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/SafeWrite.h"
#include "foundation/StringResource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr char kInstalledFolder[] = "training";
constexpr char kSoundSubFolder[] = "Sound";
// Installed files are small; anything larger is not ours.
constexpr qint64 kMaxInstalledFile = 4 * 1024 * 1024;

bool CopyMissing(const QString &aFrom, const QString &aTo, QString &aError)
{
    const QDir from(aFrom);
    // Subfolders are not entered, so the set's sound folder needs its own pass. A missing or empty
    // folder lists nothing and succeeds before aTo is made.
    const QFileInfoList files = from.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    if (files.isEmpty())
        return true;
    QString notMade;
    if (!MakePrivateFolderPath(aTo, notMade)) {
        aError = TranslateText(QStringLiteral("Cannot create the folder %1.")).arg(QDir::toNativeSeparators(aTo));
        return false;
    }
    for (const QFileInfo &file : files) {
        const QString target = QDir(aTo).filePath(file.fileName());
        // The name alone decides; the contents are not compared.
        if (QFileInfo::exists(target))
            continue;
        QFile source(file.filePath());
        QString reason;
        if (file.size() > kMaxInstalledFile || !source.open(QIODevice::ReadOnly)) {
            reason = source.errorString();
        } else if (SafeWriteFile(target, source.readAll(), reason)) {
            continue;
        }
        aError = TranslateText(QStringLiteral("Cannot copy %1: %2"))
                     .arg(QDir::toNativeSeparators(file.filePath()), reason);
        return false;
    }
    return true;
}

} // namespace

QString InstalledTrainingFolder(const QString &aProgramFolder)
{
    return FindProgramFile(aProgramFolder, QLatin1String(kInstalledFolder));
}

bool InstallTrainingSet(const QString &aInstalled, const QString &aTrainingDir, const QString &aSoundFolder,
                        QString &aError)
{
    if (aInstalled.isEmpty() || !QFileInfo(aInstalled).isDir())
        return true;
    // A failed first pass skips the second, so aError keeps the first failure.
    return CopyMissing(aInstalled, aTrainingDir, aError)
           && CopyMissing(QDir(aInstalled).filePath(QLatin1String(kSoundSubFolder)), aSoundFolder, aError);
}
