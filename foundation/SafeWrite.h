#pragma once
// The one way the system writes a file it keeps: the whole content goes to a temporary file beside
// the target, which is then renamed over the target. A crash, a full disk or a refused write never
// leaves a half-written file in place of a good one, and nothing is ever written through a symbolic
// link: the rename replaces the name itself, and a target that is a link is refused outright.
//
// The temporary file is hidden and named after its target: "." + the target's name + "~" + six
// letters or digits (".Project.XML~eHMSAA"). A process killed between the two steps can leave it
// behind. Such a leftover is never a file of the store: IsSafeWriteLeftover recognises it so that
// copies and listings pass it over, and the next successful SafeWriteFile of the same target removes
// the leftovers of that target.
#include "foundation/CannotWrite.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sys/types.h>

// Every write here asks the projects' gate first (ProjectWriteGate.h): a file in the projects' folder
// that the session may not change is refused, and nothing is written.

// Writes data to fileName. Returns true once the new content is in place (flushed to the disk before
// the rename). On any failure returns false with a readable reason in errorText, and the old file (if
// any) is left exactly as it was. A replaced file keeps its permissions; a new one is its owner's alone
// (0600) in a folder that only its owner may enter (no permission for group or others, as the data
// folder and every folder below it), and gets 0666 less the umask elsewhere. A file this process may
// not write (made read-only) is not replaced. A target that is a symbolic link (dangling or not) is
// refused: the write would land wherever the link points, outside the folder the caller checked.
bool SafeWriteFile(const QString &fileName, const QByteArray &data, QString &errorText);

// Whether fileName is a regular file of its own (never one reached through a symbolic link) that holds
// exactly data. False when it is missing, cannot be read, or differs.
bool FileHolds(const QString &fileName, QByteArrayView data);
// Writes only what changes: SafeWriteFile, except that a file holding exactly data already is left as
// it is, its time of change included (true without writing). A file's modification time then says
// when its content last changed, and saving what was not edited writes nothing.
bool SafeWriteFileIfChanged(const QString &fileName, const QByteArray &data, QString &errorText);

// How SafeWriteFileAt replaces its file.
struct TSafeWriteOptions
{
    // Flush the content to the disk before the rename. Without it a crash may lose the newest content,
    // but never leaves a mix of old and new.
    bool SyncToDisk = true;
    // The new file is readable and writable by its owner only (0600), whatever the old one was.
    bool OwnerOnly = false;
};

// The steps of SafeWriteFile for the file Name (a bare file name, no "/") in the folder open as the
// descriptor DirFd. False with the reason in Reason (the system's text; a link as target gives
// SymbolicLinkReason); the old file is then as it was and no temporary file is left.
bool SafeWriteFileAt(int dirFd, const QString &name, QByteArrayView data, const TSafeWriteOptions &options,
                     QString &reason);

// The first step of SafeWriteFileAt alone, for a caller that renames several files in together: writes
// data, flushed to the disk, to a new file of the temporary name of name (".name~XXXXXX") in the folder
// open as dirFd, readable and writable as a new file of SafeWriteFile. Its name goes to tempName; the
// caller renames it over the target or removes it. False with the system's reason, and no file left.
bool WriteTemporaryFileAt(int dirFd, const QString &name, QByteArrayView data, QString &tempName, QString &reason);

// Why a write of aBytes bytes in place of aFileName fails, for a writer that does not say (QSettings):
// a file of that size is written beside it as the safe write writes its temporary file, flushed to
// the disk and removed again. The system's reason for the step that fails ("Permission denied" for a
// folder that cannot be written, "No space left on device", "Read-only file system"), or empty when
// the trial goes through. aFileName itself is not touched.
QString WriteTrialReason(const QString &aFileName, qint64 aBytes);

// Opens path without following a symbolic link (O_NOFOLLOW, O_NONBLOCK and O_CLOEXEC are added to
// flags; with O_CREAT a new file is made with mode) and gives what it opened the permissions mode,
// where they differ and it belongs to this process's user: a folder when flags hold O_DIRECTORY, else
// only a regular file. The descriptor, or -1 with errno set: ELOOP for a link, EINVAL for what is
// no regular file.
int OpenWithMode(const QString &path, int flags, mode_t mode);

// "it is a symbolic link; only a file of its own is written": why a write to a link is refused.
QString SymbolicLinkReason();
// CannotWriteText (CannotWrite.h) words a refused or failed write of a kept file.

// True for a file name (without folder) that a write of SafeWriteFile or SafeWriteFileAt leaves
// behind when it is cut short: "." + a name + "~" + six ASCII letters or digits. Only the safe write
// makes such names; a file of a user's own ("Notes.txt.backup") never looks like this.
bool IsSafeWriteLeftover(const QString &fileName);
