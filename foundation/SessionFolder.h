#pragma once
// TSessionFolder: where a session that may not write the project (an Operator's, a Visitor's) keeps
// the per-panel files it learns, so that the project's folder stays as it was. One scratch folder
// below the program's data folder (readable by its owner only, removed with this object); in it one
// folder per project version folder the session names files in, made the first time that version
// folder is asked for, with a copy of each of its files a session keeps (TKAVFiles::IsSessionFileName):
// what the project stored shows, and what the session adds stays here.
//
// Install it with TKAVFiles::SetSessionFolderSource(folder.Source()); take the source away before
// this object goes.
#include "foundation/KAVFiles.h"

#include <QString>
#include <QTemporaryDir>

#include <map>

class TSessionFolder
{
public:
    // The scratch folder is made in aDataFolder (the program's data folder).
    explicit TSessionFolder(const QString &aDataFolder);
    TSessionFolder(const TSessionFolder &) = delete;
    TSessionFolder &operator=(const TSessionFolder &) = delete;

    // The folder ("/"-terminated) that stands for aProjectFolder in this session. When the scratch
    // folder or its copy could not be made, a folder that does not exist: the files named there
    // cannot be written (each write says so) and the project's folder is never written instead.
    QString FolderFor(const QString &aProjectFolder);
    TKAVFiles::TSessionFolderSource Source();
    // Why the last folder could not be made or filled; empty when it was.
    const QString &Error() const { return fError; }

private:
    QString MakeFolder(const QString &aProjectFolder);

    QTemporaryDir fRoot;
    QString fUnavailable; // what stands for every folder when fRoot could not be made
    std::map<QString, QString> fFolders; // project version folder -> its stand-in
    QString fError;
};
