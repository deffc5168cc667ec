/*
 * Looks for a shipped file beside the program first, then in the data folder, and falls back to
 * the path beside the program.
 */
#include "foundation/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>

#ifndef QELT_DATA_INSTALL_DIR
#define QELT_DATA_INSTALL_DIR "../share/qelt" // relative to the installed program's folder
#endif

QStringList ProgramFileFolders(const QString &aProgramFolder)
{
    const QDir program(aProgramFolder);
    // A program in /opt/x/bin gives /opt/x/share/qelt by default; cleanPath removes the "..".
    return {program.absolutePath(),
            QDir::cleanPath(program.absoluteFilePath(QStringLiteral(QELT_DATA_INSTALL_DIR)))};
}

QString FolderHolding(const QStringList &aFolders, const QString &aName)
{
    if (!aName.isEmpty())
        for (const QString &folder : aFolders)
            if (QFileInfo::exists(QDir(folder).filePath(aName)))
                return folder;
    // value(0) yields an empty string for an empty list, where at(0) would be out of range.
    return aFolders.value(0);
}

QString FindProgramFile(const QString &aProgramFolder, const QString &aName)
{
    return QDir(FolderHolding(ProgramFileFolders(aProgramFolder), aName)).filePath(aName);
}
