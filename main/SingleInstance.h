#pragma once
// One copy of the program at a time, in two locks, each taken without waiting and held until the
// process ends:
//   - per version: a lock file named "QELT_" + the first five characters of the program's file
//     version ("QELT_1.0.0"; a "/" becomes "_") in the user's temporary folder. Copies whose versions
//     differ in those characters pass it side by side; the system removes nothing while the holder
//     lives, however long it runs;
//   - per data folder: kDataFolderLockName in the data folder itself, whatever the version. The
//     project store and the files beside it belong to one running copy: the start-up's clean-up
//     removes what an interrupted change left, which is what another copy may be building at that
//     moment. It is the system's own lock on the open file (flock), so a copy that ends in any way,
//     killed too, leaves nothing that a later start must judge stale.
#include <QLatin1StringView>
#include <QLockFile>
#include <QString>

#include <memory>

namespace SingleInstanceMsg {
inline constexpr QLatin1StringView AlreadyRunning{
    "Application is already running - you cannot start another instance!"};
inline constexpr QLatin1StringView Caption{"QELT: Error"};
// %1 the data folder, %2 the reason.
inline constexpr QLatin1StringView CannotLockDataFolder{"The data folder \"%1\" cannot be locked for this copy of "
                                                        "the program: %2"};
// %1 the folder of the version's lock (the user's temporary folder), %2 the reason.
inline constexpr QLatin1StringView CannotLockVersion{"The lock of this copy of the program cannot be made in the "
                                                     "folder \"%1\": %2"};
} // namespace SingleInstanceMsg

// "QELT_" + the first five characters of aFileVersion, every "/" replaced by "_".
QString SingleInstanceName(const QString &aFileVersion);

// The system's temporary folder, where the lock goes when the user's names none.
inline constexpr char kSystemTempFolder[] = "/tmp";
// The folder of the version's lock: aTmpDir (what the TMPDIR variable says) when it names an existing
// folder by an absolute path, else aSystemFolder. Never a relative path: a lock in the working folder
// would let a copy started from another folder run beside this one.
QString SingleInstanceFolder(const QString &aTmpDir,
                             const QString &aSystemFolder = QString::fromLatin1(kSystemTempFolder));

// Takes the lock "aFolder/SingleInstanceName(aFileVersion)" without waiting. The held lock, or null
// when another process holds it or it cannot be made (a folder that cannot be written). The lock is
// never treated as stale while the process that holds it runs, however old its file is; a lock left
// by a process that has ended is taken over.
std::unique_ptr<QLockFile> CreateSingleInstanceMutex(const QString &aFolder, const QString &aFileVersion);
// The same, telling the two failures apart: null with aInUse set when another process holds the lock;
// null with aError (CannotLockVersion: the folder and the reason, "No space left on device",
// "Permission denied", "Read-only file system") when the lock cannot be made.
std::unique_ptr<QLockFile> CreateSingleInstanceMutex(const QString &aFolder, const QString &aFileVersion,
                                                     bool &aInUse, QString &aError);

inline constexpr char kDataFolderLockName[] = "QELT.lock";

// The data folder's lock, held while the object lives (released when it goes, or when the process
// ends in any way).
class TDataFolderLock
{
public:
    explicit TDataFolderLock(int aFd) : fFd(aFd) {}
    ~TDataFolderLock();
    TDataFolderLock(const TDataFolderLock &) = delete;
    TDataFolderLock &operator=(const TDataFolderLock &) = delete;

private:
    int fFd;
};

// Takes the lock of the data folder aFolder (the folder made first, 0700, where it is missing; the
// lock file made 0600, never through a symbolic link) without waiting. The held lock; or null with
// aInUse set when another process holds it; or null with aError (CannotLockDataFolder) when it cannot
// be taken (a folder that cannot be made, a lock file that cannot be made or is no regular file).
std::unique_ptr<TDataFolderLock> LockDataFolder(const QString &aFolder, bool &aInUse, QString &aError);
