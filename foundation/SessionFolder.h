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
//
// The scratch folder is a TScratchFolder ("Session-" + six letters or digits) holding kSessionLockName,
// locked by the system (flock) for the session's whole life: the system lets the lock go with the
// process however it ends, so a folder whose lock nobody holds was left by a session that ended
// without removing it (the program killed, a crash), and the next start removes it
// (RemoveLeftSessionFolders).
#include "foundation/KAVFiles.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>

inline constexpr char kSessionLockName[] = "Session.lock";

// Whether aName is a scratch folder's name: "Session-" followed by exactly six ASCII letters or
// digits, as the scratch folder is made.
bool IsSessionFolderName(const QString &aName);

// A scratch folder of this running copy in the data folder: "Session-" + six letters or digits,
// readable by its owner only, holding kSessionLockName locked for the object's whole life, and
// removed with everything in it when the object goes. One that a copy killed or crashed leaves is
// removed by the next start (RemoveLeftSessionFolders). What a session keeps outside the project
// lives in one: the session folder below, the copy of a panel a conventional read takes before it.
class TScratchFolder
{
public:
    // Made in aDataFolder (the program's data folder), and locked.
    explicit TScratchFolder(const QString &aDataFolder);
    // The lock goes, then the folder with everything in it.
    ~TScratchFolder();
    TScratchFolder(const TScratchFolder &) = delete;
    TScratchFolder &operator=(const TScratchFolder &) = delete;

    // Whether the folder was made (its lock may still have failed: Error() says so).
    bool IsMade() const { return fRoot.isValid(); }
    // The folder ("/"-terminated); empty when it could not be made.
    QString Path() const;
    // Why the folder could not be made or locked; empty when it was.
    const QString &Error() const { return fError; }

private:
    QTemporaryDir fRoot;
    int fLock = -1; // kSessionLockName in fRoot, locked while this object lives
    QString fError;
};

// What RemoveLeftSessionFolders found: the folders it removed, and those it could not judge or
// remove (with the reason).
struct TSessionCleanup
{
    QStringList Removed;
    QStringList Failed;
};

// Start-up: removes every scratch folder directly in aDataFolder that no running session holds (its
// lock file missing, or not locked by any process) with everything in it. A folder whose lock a live
// process holds stays, and so does everything that is not a folder of a scratch folder's name (a
// symbolic link of that name is never followed, nor removed; a link inside a folder that goes is
// removed itself, never followed). Run by the copy that holds the data folder's lock, before it makes
// a scratch folder of its own.
TSessionCleanup RemoveLeftSessionFolders(const QString &aDataFolder);

class TSessionFolder
{
public:
    // The scratch folder is made in aDataFolder (the program's data folder), and locked.
    explicit TSessionFolder(const QString &aDataFolder);
    // The lock goes, then the scratch folder with everything in it.
    ~TSessionFolder();
    TSessionFolder(const TSessionFolder &) = delete;
    TSessionFolder &operator=(const TSessionFolder &) = delete;

    // The folder ("/"-terminated) that stands for aProjectFolder in this session. When the scratch
    // folder or its copy could not be made, a folder that does not exist: the files named there
    // cannot be written (each write says so) and the project's folder is never written instead.
    QString FolderFor(const QString &aProjectFolder);
    TKAVFiles::TSessionFolderSource Source();
    // The scratch folder itself ("/"-terminated); empty when it could not be made.
    QString Root() const { return fRoot.Path(); }
    // Why the last folder could not be made or filled; empty when it was.
    const QString &Error() const { return fError; }

private:
    QString MakeFolder(const QString &aProjectFolder);

    TScratchFolder fRoot;
    QString fUnavailable;                // what stands for every folder when fRoot could not be made
    std::map<QString, QString> fFolders; // project version folder -> its stand-in
    QString fError;
};
