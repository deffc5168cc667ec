#pragma once
// One copy of the program per version: a lock file named "QELT_" + the first five characters of the
// program's file version ("QELT_1.0.0"; a "/" becomes "_") in the user's temporary folder, taken
// without waiting and held until the process ends. Copies whose versions differ in those characters
// run side by side; the system removes nothing while the holder lives, however long it runs.
#include <QLatin1StringView>
#include <QLockFile>
#include <QString>

#include <memory>

namespace SingleInstanceMsg {
inline constexpr QLatin1StringView AlreadyRunning{
    "Application is already running - you cannot start another instance!"};
inline constexpr QLatin1StringView Caption{"QELT: Error"};
} // namespace SingleInstanceMsg

// "QELT_" + the first five characters of aFileVersion, every "/" replaced by "_".
QString SingleInstanceName(const QString &aFileVersion);

// Takes the lock "aFolder/SingleInstanceName(aFileVersion)" without waiting. The held lock, or null
// when another process holds it or it cannot be made (a folder that cannot be written). The lock is
// never treated as stale while the process that holds it runs, however old its file is; a lock left
// by a process that has ended is taken over.
std::unique_ptr<QLockFile> CreateSingleInstanceMutex(const QString &aFolder, const QString &aFileVersion);
