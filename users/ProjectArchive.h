#pragma once
// The project archive: one ZIP file (deflate) holding every file below a project's folder, each entry
// named by its path relative to that folder ("01_00_00/Project.XML"), with the archive format version
// as decimal text in the archive comment ("10" for archives written here). The project folder itself
// is not an entry: an import takes the project's name from the archive's file name.
//
// An archive comes from another machine, so it is outside input, and the import is the one road by
// which such a file writes into the project store. Every entry is judged from the central directory
// before anything is written, and again while it is read:
//   - names: "\" counts as "/"; absolute names, drive letters, empty, "." and ".." components, a
//     component CheckPathName refuses, and more than MaxDepth levels are refused;
//   - kinds: an entry whose attributes make it a link, a device or anything but a file or folder is
//     refused, as is an enciphered entry;
//   - sizes: at most MaxEntries entries and MaxTotalSize bytes unpacked in all; each entry is read up
//     to its declared size and no further (a longer stream, a CRC mismatch or a short one fails).
// One refused entry refuses the whole archive. The entries are unpacked into a fresh private folder
// beside "Projects/" (".import-XXXXXX", StoreTemp.h; never listed as a project) and only a complete
// extraction is moved into place: a new project by one rename that never replaces a folder, an
// existing one file by file (each rename replacing the file of that name, other files kept), whole
// or not at all: every target is checked before the first move, each replaced file is kept aside
// until the end and put back when a later step fails, and a journal in the temporary folder lets the
// next start-up put the project back when the import was cut short (UndoInterruptedImport). The
// temporary folder is removed on every path, except when putting back failed: it then stays for the
// start-up.
//
// Functions return false and give the reason, a text for the user, in aError.
#include <QString>
#include <QStringList>

namespace ProjectArchive {
inline constexpr int FormatVersion = 10;
} // namespace ProjectArchive

struct TArchiveLimits
{
    int MaxEntries = 20000;
    qint64 MaxTotalSize = qint64(1) << 30;
    int MaxDepth = 8;
};

// Writes the archive of every file below aProjectFolder (links and leftovers of interrupted saves are
// no files of the project) to aArchiveFile, replacing it, without a comment. The archive is built in
// libzip's temporary file beside the target and renamed over it only when complete: a failure leaves
// the old file (if any) as it was and no partial archive. Refused: a target, or a target folder, that
// is a symbolic link, and a project without files.
bool WriteProjectArchive(const QString &aProjectFolder, const QString &aArchiveFile, QString &aError);

// Sets the comment of an existing archive to the format version.
bool StampArchiveVersion(const QString &aArchiveFile, QString &aError);

// Reads the archive comment (empty when there is none); false when the file is no readable archive.
bool ReadArchiveComment(const QString &aArchiveFile, QString &aComment, QString &aError);

// The format version a comment states: the comment as a decimal number, 0 when it is not one.
int ArchiveVersionOf(const QString &aComment);

// The entry name as a relative path inside the project folder ("\" made "/", a folder entry's
// trailing "/" dropped); false with the reason when the rules above refuse it.
bool CleanArchiveEntryName(const QString &aName, int aMaxDepth, QString &aClean, QString &aWhy);

// Unpacks aArchiveFile as the project aProject of aProjectsDir (the name is checked). With
// aIntoExisting the project's folder must exist and receives the files; otherwise it must not exist
// and is made. Nothing below aProjectsDir changes unless every entry was read whole.
bool ExtractProjectArchive(const QString &aArchiveFile, const QString &aProjectsDir, const QString &aProject,
                           bool aIntoExisting, QString &aError, const TArchiveLimits &aLimits = {});

// Start-up: when the temporary folder of an import (".import-XXXXXX" beside aProjectsDir) holds the
// journal of an import into an existing project that did not end, puts that project back as it was
// before the import. True when there was nothing to put back or everything was put back (the folder
// may then be removed); false with the reason otherwise (the folder must stay).
bool UndoInterruptedImport(const QString &aTempFolder, const QString &aProjectsDir, QString &aError);
