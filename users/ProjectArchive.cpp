/*
 * Packs a project folder into a ZIP, stamps and reads the archive's version comment, and unpacks
 * such a ZIP into the project store. Extraction goes from reading to writing in stages: the
 * project name and place are checked, ListEntries judges the whole directory of the archive,
 * UnpackEntry fills a temporary folder, and then either one rename or MergeInto brings the result
 * into the store. The temporary folder is the shared state of a merge: it holds the unpacked tree,
 * the replaced files and the journal that UndoMerge works from. Writing and stamping are separate
 * steps, so StampArchiveVersion must follow a successful WriteProjectArchive.
 */
#include "users/ProjectArchive.h"

#include "foundation/KAVFiles.h"
#include "foundation/ProjectWriteGate.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "foundation/SafeWrite.h"
#include "users/ArchiveMessages.h"
#include "users/ImportJournal.h"
#include "users/StoreTemp.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

using namespace ArchiveMsg;

namespace {

// Discards instead of closing, so an early return drops pending changes and leaves the file on
// disk alone. A writer must therefore call zip_close itself and then release() the pointer,
// because a successful zip_close has already freed the handle.
struct TZipCloser
{
    void operator()(zip_t *aZip) const
    {
        if (aZip)
            zip_discard(aZip);
    }
};
using TZip = std::unique_ptr<zip_t, TZipCloser>;

QByteArray Native(const QString &aPath)
{
    // The callers use constData() of this temporary directly in the system call; the bytes live
    // only until the end of that full expression.
    return QFile::encodeName(aPath);
}

QString OpenErrorText(int aCode)
{
    // A failed zip_open returns a code and no handle to ask, so the code is wrapped in a
    // zip_error_t. The text is copied into a QString before zip_error_fini releases the buffer
    // behind it.
    zip_error_t error;
    zip_error_init_with_code(&error, aCode);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

QString SystemText(int aErrno)
{
    // Copied at once, because a later strerror call may overwrite the buffer it returns.
    return QString::fromLocal8Bit(std::strerror(aErrno));
}

// The path without its trailing "/".
QString Bare(const QString &aPath)
{
    QString path = aPath;
    // The size test keeps the root "/" as it is; "a//" becomes "a".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool IsLink(const QString &aPath)
{
    // lstat follows a link when the path ends in "/", so the slash is stripped first. A path that
    // does not exist counts as no link.
    struct stat st;
    return ::lstat(Native(Bare(aPath)).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A folder made by this process for one extraction (".import-XXXXXX", StoreTemp.h), removed with
// everything below it when it goes, unless it must stay for the start-up to finish what it holds.
class TTempFolder
{
public:
    explicit TTempFolder(const QString &aBeside)
    {
        QString ignored;
        // An empty path is the sign of failure here; whoever creates the object must test Path()
        // before using it.
        fPath = MakeStoreTempFolder(aBeside, TStoreTempKind::Import, ignored); // 0700
    }
    ~TTempFolder()
    {
        if (!fPath.isEmpty() && !fKeep)
            DeleteFolderTree(fPath);
    }
    // Two copies would each delete the same tree.
    TTempFolder(const TTempFolder &) = delete;
    TTempFolder &operator=(const TTempFolder &) = delete;
    const QString &Path() const { return fPath; }
    void Keep() { fKeep = true; }

private:
    QString fPath;
    bool fKeep = false;
};

// Makes each missing level of aRelative below aBase (a level that exists must be a real folder, not a
// link); false with the reason otherwise.
bool MakeLevels(const QString &aBase, const QStringList &aLevels, QString &aWhy)
{
    // Walks down one level at a time: {"01_00_00", "Docs"} makes the first folder, then the second
    // inside it. An empty list, as for a file at the top, succeeds without making anything. On
    // failure the levels made so far stay, which is harmless below the temporary folder.
    QString path = Bare(aBase);
    for (const QString &level : aLevels) {
        path += QLatin1Char('/') + level;
        struct stat st;
        if (::lstat(Native(path).constData(), &st) == 0) {
            // Catches an archive that holds both a file "a" and an entry "a/b": "a" is already a
            // plain file when the level is needed.
            if (!S_ISDIR(st.st_mode)) {
                aWhy = path;
                return false;
            }
            continue;
        }
        if (::mkdir(Native(path).constData(), 0700) != 0) {
            aWhy = path + QStringLiteral(": ") + SystemText(errno);
            return false;
        }
    }
    return true;
}

// One judged entry. Index is valid only with the zip handle it was listed from; Clean builds the
// paths on disk, while Name is what messages show.
struct TEntry
{
    zip_uint64_t Index;
    QString Name;  // as stored
    QString Clean; // the relative path
    bool Folder;
    zip_uint64_t Size;
};

// Returns false so that a caller can set the reason and leave in one statement.
bool Fail(QString &aError, const QString &aText)
{
    aError = aText;
    return false;
}

// The entries of the archive, judged from its central directory.
bool ListEntries(zip_t *aZip, const TArchiveLimits &aLimits, std::vector<TEntry> &aEntries, QString &aError)
{
    const zip_int64_t count = zip_get_num_entries(aZip, 0);
    // Tested before the loop, so an oversized directory costs no work: with the default limit
    // 20000 entries pass and 20001 do not.
    if (count < 0 || count > aLimits.MaxEntries)
        return Fail(aError, ProjectText(TooManyEntries));
    qint64 total = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // libzip marks in st.valid which fields it filled in; the name and size must not be used
        // without their marks.
        if (zip_stat_index(aZip, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            return Fail(aError, ProjectFormat(DamagedEntry, QString::number(i),
                                              QString::fromLocal8Bit(zip_strerror(aZip))));
        TEntry entry{i, QString::fromUtf8(st.name), {}, false, st.size};
        QString why;
        if (!CleanArchiveEntryName(entry.Name, aLimits.MaxDepth, entry.Clean, why))
            return Fail(aError, ProjectFormat(RefusedEntry, entry.Name, why));
        // Taken from the stored name, because Clean has already lost the trailing separator that
        // marks a folder.
        entry.Folder = entry.Name.endsWith(QLatin1Char('/')) || entry.Name.endsWith(QLatin1Char('\\'));
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(aZip, i, 0, &opsys, &attributes) != 0)
            return Fail(aError,
                        ProjectFormat(DamagedEntry, entry.Name, QString::fromLocal8Bit(zip_strerror(aZip))));
        if (opsys == ZIP_OPSYS_UNIX) {
            // Unix writers keep the file mode in the upper 16 bits. A mode of 0100644 there gives
            // S_IFREG and fits a file; 0120777 gives S_IFLNK and is refused. A type of 0 means
            // that no kind was recorded, and the trailing separator decides alone.
            const mode_t type = (attributes >> 16) & S_IFMT;
            const bool fits = type == 0 || (entry.Folder ? type == S_IFDIR : type == S_IFREG);
            if (!fits)
                return Fail(aError, ProjectFormat(RefusedEntry, entry.Name, QStringLiteral("not a plain file")));
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            return Fail(aError, ProjectFormat(RefusedEntry, entry.Name, QStringLiteral("enciphered")));
        if (entry.Folder && st.size != 0)
            return Fail(aError, ProjectFormat(RefusedEntry, entry.Name, QStringLiteral("a folder with data")));
        // The size is compared as an unsigned number first, so a huge value cannot turn negative
        // in the cast. Both terms of the sum are then at most the limit, and the sum cannot
        // overflow. With a limit of 1 GiB, two entries of 600 MiB each fail at the second.
        if (st.size > zip_uint64_t(aLimits.MaxTotalSize) || (total += qint64(st.size)) > aLimits.MaxTotalSize)
            return Fail(aError, ProjectText(TooLarge));
        aEntries.push_back(std::move(entry));
    }
    return true;
}

// Copies one entry into aTarget (a new file), reading no more than one byte past its declared size.
bool UnpackEntry(zip_t *aZip, const TEntry &aEntry, const QString &aTarget, qint64 &aTotal,
                 const TArchiveLimits &aLimits, QString &aError)
{
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> in(zip_fopen_index(aZip, aEntry.Index, 0), &zip_fclose);
    if (!in)
        return Fail(aError, ProjectFormat(DamagedEntry, aEntry.Name, QString::fromLocal8Bit(zip_strerror(aZip))));
    // O_EXCL makes a second entry with the same clean path fail, such as "a\b" after "a/b",
    // instead of overwriting the first.
    const int fd = ::open(Native(aTarget).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return Fail(aError, ProjectFormat(CannotWriteFiles, aTarget + QStringLiteral(": ") + SystemText(errno)));
    // Owns the descriptor through a heap int, so that each of the returns below closes it.
    std::unique_ptr<int, void (*)(int *)> closer(new int(fd), [](int *aFd) {
        ::close(*aFd);
        delete aFd;
    });
    std::vector<char> buffer(1 << 16);
    zip_uint64_t read = 0;
    for (;;) {
        // For a declared size of 100000 the requests are 65536, then 34465, then 1, and that last
        // one should return 0. The extra byte exposes a stream that is too long, and reading up to
        // the end lets libzip compare the CRC. The subtraction cannot wrap, since the loop returns
        // as soon as read exceeds the size.
        const zip_uint64_t want = std::min<zip_uint64_t>(buffer.size(), aEntry.Size - read + 1);
        const zip_int64_t got = zip_fread(in.get(), buffer.data(), want);
        if (got < 0)
            return Fail(aError, ProjectFormat(DamagedEntry, aEntry.Name,
                                              QString::fromLocal8Bit(zip_file_strerror(in.get()))));
        if (got == 0)
            break;
        read += zip_uint64_t(got);
        // Counts the bytes really unpacked over all entries, beside the declared sum that
        // ListEntries has already limited.
        aTotal += got;
        if (read > aEntry.Size)
            return Fail(aError,
                        ProjectFormat(DamagedEntry, aEntry.Name, QStringLiteral("longer than it declares")));
        if (aTotal > aLimits.MaxTotalSize)
            return Fail(aError, ProjectText(TooLarge));
        // write may accept fewer bytes than offered, so the loop goes on from done. An interrupted
        // call wrote nothing and is simply repeated.
        for (zip_int64_t done = 0; done < got;) {
            const ssize_t n = ::write(fd, buffer.data() + done, size_t(got - done));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return Fail(aError,
                            ProjectFormat(CannotWriteFiles, aTarget + QStringLiteral(": ") + SystemText(errno)));
            }
            done += n;
        }
    }
    if (read != aEntry.Size)
        return Fail(aError, ProjectFormat(DamagedEntry, aEntry.Name, QStringLiteral("shorter than it declares")));
    // The contents must reach the disk before the file is renamed into the project; otherwise a
    // crash could leave the new name with missing data.
    if (::fsync(fd) != 0)
        return Fail(aError, ProjectFormat(CannotWriteFiles, aTarget + QStringLiteral(": ") + SystemText(errno)));
    return true;
}

QString Join(const QString &aBase, const QString &aRel)
{
    // Bare keeps the result at a single "/" whether or not the base ends in one.
    return Bare(aBase) + QLatin1Char('/') + aRel;
}

// What lstat says is at aPath: 0 for nothing, else its S_IFMT type.
mode_t TypeAt(const QString &aPath)
{
    // Uses lstat, so a link is reported as a link and not as what it points to; MergeInto relies
    // on this to refuse linked folders.
    struct stat st;
    return ::lstat(Native(aPath).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// The names come from ImportJournal, so the merge here and the undo agree on where things lie
// inside the temporary folder.
constexpr const char *kJournalFile = ImportJournal::FileName;
constexpr const char *kUnpackedFolder = ImportJournal::UnpackedFolder;
constexpr const char *kAsideFolder = ImportJournal::AsideFolder;

// Moves the unpacked tree of aTemp into the existing folder aInto, whole or not at all: every target
// is checked before the first move, each replaced file is kept aside until the end and put back when
// a later step fails.
bool MergeInto(const QString &aTemp, const std::vector<TEntry> &aEntries, const QString &aInto,
               const QString &aProjects, QString &aError)
{
    // Works in three phases: plan the steps and check the targets, prepare the aside folder and
    // the journal, then move. Up to the journal a failure just returns, because the project has
    // not been touched; from the first move on, failures go through undo.
    const QString from = Join(aTemp, QLatin1String(kUnpackedFolder));
    const QString aside = Join(aTemp, QLatin1String(kAsideFolder));
    // Every level and every target judged first; nothing is moved yet.
    QList<TMergeStep> steps;
    // Folders already planned. They are not on disk yet, so TypeAt still answers 0 for them, and
    // each further entry below would plan them again.
    QStringList made;
    for (const TEntry &entry : aEntries) {
        const QStringList parts = entry.Clean.split(QLatin1Char('/'));
        // The levels that must be folders: two for the file "01/Docs/a.xml", and also two for the
        // folder entry "01/Docs".
        const qsizetype levels = entry.Folder ? parts.size() : parts.size() - 1;
        QString rel;
        for (qsizetype i = 0; i < levels; ++i) {
            rel += (i ? QStringLiteral("/") : QString()) + parts[i];
            const mode_t type = TypeAt(Join(aInto, rel));
            // rel grows from the top, so parents come before children: 'D' "01", 'D' "01/Docs",
            // then 'F' "01/Docs/a.xml". The moves depend on that order.
            if (type == 0 && !made.contains(rel)) {
                made << rel;
                steps.append({'D', rel});
            } else if (type != 0 && type != S_IFDIR) {
                // Something other than a real folder is in the way. A link is refused too, since
                // moving files through it would place them outside the project.
                return Fail(aError, ProjectFormat(CannotWriteFiles, Join(aInto, rel)));
            }
        }
        if (entry.Folder)
            continue;
        const QString target = Join(aInto, entry.Clean);
        // Nothing is returned to test: a refusal is thrown as an EQeltError and ends in the catch
        // of ExtractProjectArchive.
        CheckPathUnder(target, aInto);
        const mode_t type = TypeAt(target);
        // A link is accepted as the target of a file because the link itself is moved aside;
        // nothing is written through it.
        if (type != 0 && type != S_IFREG && type != S_IFLNK)
            return Fail(aError, ProjectFormat(CannotWriteFiles, target));
        // 'F' goes to a free place, while 'R' must first move what is there out of the way.
        steps.append({type == 0 ? 'F' : 'R', entry.Clean});
    }
    if (::mkdir(Native(aside).constData(), 0700) != 0)
        return Fail(aError, ProjectFormat(CannotWriteFiles, aside + QStringLiteral(": ") + SystemText(errno)));
    for (const TMergeStep &step : steps) {
        QString why;
        // RenameOver needs the folder to exist on the aside side. For "01/Docs/a.xml" the two
        // slashes give mid(0, 2), so "01" and "Docs" are made. Doing it now keeps this kind of
        // failure out of the move phase.
        if (step.Kind == 'R'
            && !MakeLevels(aside, step.Rel.split(QLatin1Char('/')).mid(0, step.Rel.count(QLatin1Char('/'))), why))
            return Fail(aError, ProjectFormat(CannotWriteFiles, why));
    }
    QString error;
    // The journal must be complete before the first move. Without it, an interruption between two
    // moves would leave a half-merged project and no record of how to go back.
    if (!SafeWriteFile(Join(aTemp, QLatin1String(kJournalFile)), ImportJournalText(Bare(aInto), steps), error))
        return Fail(aError, ProjectFormat(CannotWriteFiles, error));
    SyncFolder(aTemp);

    // The moves, in the journal's order; a failure steps back through what was done.
    const auto undo = [&](const QString &aWhy) {
        // The message leads with the step that failed; the reason of the undo is added only when
        // putting back failed as well.
        QString undoError;
        if (!UndoMerge(aTemp, aProjects, undoError))
            return Fail(aError, ProjectFormat(CannotWriteFiles, aWhy) + QLatin1Char(' ') + undoError);
        return Fail(aError, ProjectFormat(CannotWriteFiles, aWhy));
    };
    for (const TMergeStep &step : steps) {
        const QString target = Join(aInto, step.Rel);
        const QString source = Join(from, step.Rel);
        QString why;
        if (step.Kind == 'D') {
            // The folder is made in the project itself; the matching one in the unpacked tree is
            // not moved and goes away with the temporary folder.
            if (!MakeStoreFolder(target, why))
                return undo(why);
            continue;
        }
        // Setting the old file aside frees the name, so the next rename can refuse to replace for
        // both kinds. A file that appeared after the check therefore causes an undo and is not
        // lost.
        if (step.Kind == 'R' && !RenameOver(target, Join(aside, step.Rel), why))
            return undo(why);
        if (!RenameNoReplace(source, target, why))
            return undo(why);
    }
    // Must come before the journal is removed: as long as the journal exists, the moves can still
    // be taken back.
    SyncFolder(aInto);
    // The commit: without its journal the temporary folder is only what is left to remove.
    if (::unlink(Native(Join(aTemp, QLatin1String(kJournalFile))).constData()) != 0)
        return undo(Join(aTemp, QLatin1String(kJournalFile)) + QStringLiteral(": ") + SystemText(errno));
    return true;
}

} // namespace

int ArchiveVersionOf(const QString &aComment)
{
    bool ok = false;
    // " 10" gives 10 after trimming; "10a" or a number too large for int gives 0.
    const int version = aComment.trimmed().toInt(&ok, 10);
    return ok ? version : 0;
}

bool CleanArchiveEntryName(const QString &aName, int aMaxDepth, QString &aClean, QString &aWhy)
{
    QString name = aName;
    // Done first, so the checks below see one kind of separator. A name starting with "\" is then
    // refused as absolute, and "01_00_00\Docs\" ends as "01_00_00/Docs".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.startsWith(QLatin1Char('/'))) {
        aWhy = QStringLiteral("an absolute name");
        return false;
    }
    if (name.size() >= 2 && name[1] == QLatin1Char(':')) {
        aWhy = QStringLiteral("a drive letter");
        return false;
    }
    // Only one slash is dropped: "a//" becomes "a/", whose empty last level is refused below.
    if (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    const QStringList parts = name.split(QLatin1Char('/'));
    // The file name counts as a level: with a limit of 8, a file below seven folders passes and
    // one below eight does not.
    if (parts.size() > aMaxDepth) {
        aWhy = QStringLiteral("too many levels");
        return false;
    }
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")) {
            aWhy = QStringLiteral("an empty, \".\" or \"..\" level");
            return false;
        }
        if (part.contains(QLatin1Char(':'))) {
            aWhy = QStringLiteral("a \":\" in a name");
            return false;
        }
        // CheckPathName refuses by throwing; the message becomes the reason here, so callers see a
        // plain false. File names are held to the same pnVersion rules as folder names.
        try {
            CheckPathName(part, TPathNameKind::pnVersion);
        } catch (const EQeltError &e) {
            aWhy = e.Message();
            return false;
        }
    }
    // Set on success only, so after a false result aClean is as the caller left it.
    aClean = parts.join(QLatin1Char('/'));
    return true;
}

bool WriteProjectArchive(const QString &aProjectFolder, const QString &aArchiveFile, QString &aError)
{
    const QFileInfo target(aArchiveFile);
    if (IsLink(target.absolutePath()) || IsLink(aArchiveFile))
        return Fail(aError, ProjectFormat(CannotWriteArchive, aArchiveFile, SymbolicLinkReason()));
    // Every file below the folder, in name order; links and what an interrupted save left are skipped.
    const QString root = Bare(aProjectFolder) + QLatin1Char('/');
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // root ends in "/", so cutting its length leaves a relative name: with root "/p/Proj/",
        // "/p/Proj/01/a.xml" becomes "01/a.xml".
        if (!info.isSymLink() && info.isFile() && !IsSafeWriteLeftover(info.fileName()))
            files << info.filePath().mid(root.size());
    }
    // QDirIterator promises no order; sorting makes the order of the entries repeatable.
    files.sort();
    // Must be caught before the archive is opened, because libzip writes no file for an archive
    // without entries.
    if (files.isEmpty())
        return Fail(aError, ProjectFormat(EmptyProject, QFileInfo(Bare(aProjectFolder)).fileName()));
    int code = 0;
    TZip zip(zip_open(Native(aArchiveFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!zip)
        return Fail(aError, ProjectFormat(CannotWriteArchive, aArchiveFile, OpenErrorText(code)));
    for (const QString &file : files) {
        // Only describes the source. The data is read in zip_close, so a file that becomes
        // unreadable or vanishes is reported there and must stay in place until then.
        zip_source_t *source = zip_source_file(zip.get(), Native(root + file).constData(), 0, -1);
        const zip_int64_t index =
            source ? zip_file_add(zip.get(), file.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        // zip_file_add takes over the source only when it succeeds; after a failure it still
        // belongs to this function.
        if (index < 0) {
            if (source)
                zip_source_free(source);
            return Fail(aError, ProjectFormat(CannotWriteArchive, aArchiveFile,
                                              QString::fromLocal8Bit(zip_strerror(zip.get()))));
        }
        // The fastest deflate level: a project archive is written while the user waits, and panel
        // documents deflate well at any level.
        zip_set_file_compression(zip.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    }
    // A failed zip_close leaves the handle valid, so its error text can still be read and the
    // closer can discard it.
    if (zip_close(zip.get()) != 0)
        return Fail(aError, ProjectFormat(CannotWriteArchive, aArchiveFile,
                                          QString::fromLocal8Bit(zip_strerror(zip.get()))));
    zip.release();
    return true;
}

bool StampArchiveVersion(const QString &aArchiveFile, QString &aError)
{
    if (IsLink(aArchiveFile))
        return Fail(aError, ProjectFormat(CannotWriteArchive, aArchiveFile, SymbolicLinkReason()));
    int code = 0;
    // Without ZIP_CREATE the archive must already exist.
    TZip zip(zip_open(Native(aArchiveFile).constData(), 0, &code));
    if (!zip)
        return Fail(aError, ProjectFormat(CannotWriteArchive, aArchiveFile, OpenErrorText(code)));
    const QByteArray comment = QByteArray::number(ProjectArchive::FormatVersion);
    // The archive is closed only if the comment was accepted, and the new comment reaches the file
    // in zip_close.
    if (zip_set_archive_comment(zip.get(), comment.constData(), zip_uint16_t(comment.size())) != 0
        || zip_close(zip.get()) != 0)
        return Fail(aError, ProjectFormat(CannotWriteArchive, aArchiveFile,
                                          QString::fromLocal8Bit(zip_strerror(zip.get()))));
    zip.release();
    return true;
}

bool ReadArchiveComment(const QString &aArchiveFile, QString &aComment, QString &aError)
{
    int code = 0;
    // ZIP_CHECKCONS adds libzip's stricter consistency checks on opening. Leaving the handle to
    // the discarding closer is right here, as there is nothing to save.
    TZip zip(zip_open(Native(aArchiveFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!zip)
        return Fail(aError, ProjectFormat(NotAnArchive, aArchiveFile) + QLatin1Char(' ') + OpenErrorText(code));
    int length = 0;
    // Taken as raw bytes with their length. Latin-1 maps each byte to one character, so odd bytes
    // cannot fail here and are left for ArchiveVersionOf to judge.
    const char *comment = zip_get_archive_comment(zip.get(), &length, ZIP_FL_ENC_RAW);
    aComment = comment ? QString::fromLatin1(comment, length) : QString();
    return true;
}

bool ExtractProjectArchive(const QString &aArchiveFile, const QString &aProjectsDir, const QString &aProject,
                           bool aIntoExisting, QString &aError, const TArchiveLimits &aLimits)
{
    // The archive is opened only after the name, the place and the write gate have passed. An
    // EQeltError from a check below unwinds through the zip handle and the temporary folder, so
    // both are released before the catch turns it into aError.
    try {
        CheckPathName(aProject, TPathNameKind::pnProject);
        // Resolves links, so the later path check compares real locations. The result is empty
        // when the folder does not exist.
        const QString projects = QFileInfo(Bare(aProjectsDir)).canonicalFilePath();
        if (projects.isEmpty())
            return Fail(aError, ProjectFormat(CannotWriteFiles, aProjectsDir));
        const QString projectDir = projects + QLatin1Char('/') + aProject;
        CheckPathUnder(projectDir, projects);
        // The import moves its files into the project's folder by renames: the gate is asked here.
        if (const QString refusal = ProjectWriteRefusal(projectDir); !refusal.isEmpty())
            return Fail(aError, refusal);
        struct stat st;
        const bool exists = ::lstat(Native(projectDir).constData(), &st) == 0;
        // Merging needs a real folder, and lstat makes a link fail that test. For a new project
        // anything at that place is refused, even a dangling link.
        if (aIntoExisting ? !(exists && S_ISDIR(st.st_mode)) : exists)
            return Fail(aError, ProjectFormat(CannotWriteFiles, projectDir));

        int code = 0;
        TZip zip(zip_open(Native(aArchiveFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
        if (!zip)
            return Fail(aError,
                        ProjectFormat(NotAnArchive, aArchiveFile) + QLatin1Char(' ') + OpenErrorText(code));
        std::vector<TEntry> entries;
        // The whole list is judged before the temporary folder is made, so a refused archive
        // writes nothing.
        if (!ListEntries(zip.get(), aLimits, entries, aError))
            return false;

        // Unpacked beside "Projects/" (the same file system, so the moves are renames).
        TTempFolder temp(QFileInfo(projects).absolutePath() + QLatin1Char('/'));
        if (temp.Path().isEmpty())
            return Fail(aError, ProjectFormat(CannotWriteFiles, SystemText(errno)));
        // One level further down, so that entry names cannot collide with the journal or the aside
        // folder, which lie next to it.
        const QString unpacked = Join(temp.Path(), QLatin1String(kUnpackedFolder));
        if (::mkdir(Native(unpacked).constData(), 0700) != 0)
            return Fail(aError, ProjectFormat(CannotWriteFiles, SystemText(errno)));
        // Carried through all UnpackEntry calls, because the size limit holds for the archive as a
        // whole.
        qint64 total = 0;
        for (const TEntry &entry : entries) {
            // A folder entry makes all its levels, a file entry those above its name. Archives
            // need not list folders, so the levels are made for each entry.
            QStringList levels = entry.Clean.split(QLatin1Char('/'));
            if (!entry.Folder)
                levels.removeLast();
            QString why;
            if (!MakeLevels(unpacked, levels, why))
                return Fail(aError, ProjectFormat(RefusedEntry, entry.Name, why));
            if (entry.Folder)
                continue;
            const QString target = unpacked + QLatin1Char('/') + entry.Clean;
            CheckPathUnder(target, unpacked);
            if (!UnpackEntry(zip.get(), entry, target, total, aLimits, aError))
                return false;
        }
        if (!aIntoExisting) {
            SyncFolder(unpacked);
            QString why;
            // The earlier check may be out of date by now; a rename that does not replace settles
            // it. The temporary folder left behind is removed by its destructor.
            if (!RenameNoReplace(unpacked, projectDir, why))
                return Fail(aError, ProjectFormat(CannotWriteFiles, why));
            return true;
        }
        if (MergeInto(temp.Path(), entries, projectDir, projects, aError))
            return true;
        // A merge that could not be undone keeps its journal and the files set aside: the next
        // start-up puts the project back from them.
        if (TypeAt(Join(temp.Path(), QLatin1String(kJournalFile))) != 0)
            temp.Keep();
        return false;
    } catch (const EQeltError &e) {
        return Fail(aError, e.Message());
    }
}

bool UndoInterruptedImport(const QString &aTempFolder, const QString &aProjectsDir, QString &aError)
{
    try {
        // The same routine MergeInto uses for a failed step, so an import cut short and one that
        // failed go back the same way.
        return UndoMerge(Bare(aTempFolder), Bare(aProjectsDir), aError);
    } catch (const EQeltError &e) {
        return Fail(aError, e.Message());
    }
}
