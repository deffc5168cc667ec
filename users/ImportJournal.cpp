#include "users/ImportJournal.h"

#include "foundation/ProjectWriteGate.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "users/ArchiveMessages.h"
#include "users/ProjectArchive.h"
#include "users/StoreTemp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

using namespace ArchiveMsg;

namespace {

constexpr char kHeader[] = "qelt-import-merge 1";
constexpr qint64 kMaxJournalBytes = 16 << 20;
constexpr qint64 kJournalHeadBytes = 2 * PATH_MAX; // the header and the project folder's line
constexpr char kDamaged[] = "the import journal is damaged";
constexpr char kNoProject[] = "the import journal names no project of this store";
constexpr char kThroughLink[] =
    "the import journal's path \"%1\" passes through a symbolic link or what is no folder";
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

QByteArray Native(const QString &aPath)
{
    return QFile::encodeName(aPath);
}

QString SystemText(int aErrno)
{
    return QString::fromLocal8Bit(std::strerror(aErrno));
}

bool Fail(QString &aError, const QString &aText)
{
    aError = aText;
    return false;
}

// An open folder, closed when it goes; not open when the opening failed (errno then says why).
class TFolder
{
public:
    TFolder() = default;
    explicit TFolder(int aFd) : fFd(aFd) {}
    ~TFolder() { Close(); }
    TFolder(TFolder &&aOther) noexcept : fFd(std::exchange(aOther.fFd, -1)) {}
    TFolder &operator=(TFolder &&aOther) noexcept
    {
        if (this != &aOther) {
            Close();
            fFd = std::exchange(aOther.fFd, -1);
        }
        return *this;
    }
    bool IsOpen() const { return fFd >= 0; }
    int Fd() const { return fFd; }

private:
    void Close()
    {
        if (fFd >= 0)
            ::close(fFd);
        fFd = -1;
    }
    int fFd = -1;
};

// The folder aName in the open folder aParent, never through a link: a link there gives ELOOP, what
// is no folder ENOTDIR.
TFolder OpenIn(int aParent, const QString &aName)
{
    return TFolder(::openat(aParent, Native(aName).constData(), kFolderFlags));
}

// What is at aName in the open folder aParent, the entry itself (a link is a link): 0 for nothing.
mode_t TypeIn(const TFolder &aParent, const QString &aName)
{
    struct stat st;
    if (!aParent.IsOpen() || ::fstatat(aParent.Fd(), Native(aName).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return 0;
    return st.st_mode & S_IFMT;
}

// One path of a step: the folder holding its last level, reached from a base folder level by level.
struct TPlace
{
    enum TState { Reached, Missing, Refused } State;
    TFolder Parent; // open when Reached
    QString Name;   // the last level
    int Error = 0;  // why it was Refused
};

// Why a path (aLabel) of the journal cannot be reached: a level that is a link or no folder, or the
// system's reason.
QString RefusedText(const QString &aLabel, int aError)
{
    if (aError == ELOOP || aError == ENOTDIR)
        return QString::fromLatin1(kThroughLink).arg(aLabel);
    return aLabel + QStringLiteral(": ") + SystemText(aError);
}

// The place of aRel below aBase (not open: every place is Missing). A level that does not exist makes
// it Missing; a level that is a link or no folder, or cannot be opened, Refused.
TPlace Reach(const TFolder &aBase, const QString &aRel)
{
    QStringList levels = aRel.split(QLatin1Char('/'));
    TPlace place{TPlace::Missing, {}, levels.takeLast()};
    if (!aBase.IsOpen())
        return place;
    TFolder folder(::fcntl(aBase.Fd(), F_DUPFD_CLOEXEC, 0));
    for (const QString &level : std::as_const(levels)) {
        TFolder next = OpenIn(folder.Fd(), level);
        if (!next.IsOpen()) {
            place.Error = errno;
            place.State = place.Error == ENOENT ? TPlace::Missing : TPlace::Refused;
            return place;
        }
        folder = std::move(next);
    }
    place.Error = folder.IsOpen() ? 0 : errno;
    place.State = folder.IsOpen() ? TPlace::Reached : TPlace::Refused;
    place.Parent = std::move(folder);
    return place;
}

// The journal and the folders it speaks of, each open without following a link.
struct TJournal
{
    QString ProjectDir;
    QList<TMergeStep> Steps;
    TFolder Project, Unpacked, Aside;
};

// Reads the journal (a regular file only: a named pipe there must not hold the start-up) from the
// open temporary folder. False with aError, or with aError empty when there is no journal.
bool ReadJournalText(const TFolder &aTemp, QByteArray &aText, QString &aError, qint64 aMaxBytes = kMaxJournalBytes)
{
    aError.clear();
    const int fd =
        ::openat(aTemp.Fd(), ImportJournal::FileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? false : Fail(aError, SystemText(errno));
    QFile file;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Fail(aError, QString::fromLatin1(kDamaged));
    }
    aText = file.read(aMaxBytes);
    return true;
}

// The journal's lines judged: its project one of the store's, each step's path a clean relative one.
bool ParseJournal(const QByteArray &aText, const QString &aProjects, TJournal &aJournal, QString &aError)
{
    const QStringList lines = QString::fromUtf8(aText).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() < 2 || lines[0] != QLatin1String(kHeader))
        return Fail(aError, QString::fromLatin1(kDamaged));
    // The project folder must be a project of this store: one level below "Projects/".
    aJournal.ProjectDir = lines[1];
    const QFileInfo project(aJournal.ProjectDir);
    if (QFileInfo(project.absolutePath()).canonicalFilePath() != QFileInfo(aProjects).canonicalFilePath())
        return Fail(aError, QString::fromLatin1(kNoProject));
    try {
        CheckPathName(project.fileName(), TPathNameKind::pnProject);
    } catch (const EQeltError &e) {
        return Fail(aError, e.Message());
    }
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QString &line = lines[i];
        QString clean, why;
        if (line.size() < 3 || !QStringView(u"DFR").contains(line[0]) || line[1] != QLatin1Char(' ')
            || !CleanArchiveEntryName(line.mid(2), TArchiveLimits{}.MaxDepth, clean, why) || clean != line.mid(2))
            return Fail(aError, QString::fromLatin1(kDamaged));
        aJournal.Steps.append({char(line[0].unicode()), clean});
    }
    return true;
}

// The project folder (by its name in the store's "Projects/", itself never a link) and the two
// folders of the temporary folder; then every path of every step reached, before anything changes:
// one that passes through a link refuses the whole journal.
bool OpenPlaces(const TFolder &aTemp, const QString &aProjects, TJournal &aJournal, QString &aError)
{
    const TFolder projects(
        ::open(Native(QFileInfo(aProjects).canonicalFilePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!projects.IsOpen())
        return Fail(aError, aProjects + QStringLiteral(": ") + SystemText(errno));
    aJournal.Project = OpenIn(projects.Fd(), QFileInfo(aJournal.ProjectDir).fileName());
    if (!aJournal.Project.IsOpen())
        return Fail(aError,
                    errno == ENOENT ? QString::fromLatin1(kNoProject) : RefusedText(aJournal.ProjectDir, errno));
    // Both made before the journal was written; a folder missing here holds nothing to put back.
    const QString unpacked = QString::fromLatin1(ImportJournal::UnpackedFolder);
    const QString aside = QString::fromLatin1(ImportJournal::AsideFolder);
    aJournal.Unpacked = OpenIn(aTemp.Fd(), unpacked);
    if (!aJournal.Unpacked.IsOpen() && errno != ENOENT)
        return Fail(aError, RefusedText(unpacked, errno));
    aJournal.Aside = OpenIn(aTemp.Fd(), aside);
    if (!aJournal.Aside.IsOpen() && errno != ENOENT)
        return Fail(aError, RefusedText(aside, errno));
    for (const TMergeStep &step : std::as_const(aJournal.Steps))
        for (const auto &[base, label] :
             {std::pair{&aJournal.Project, aJournal.ProjectDir}, std::pair{&aJournal.Unpacked, unpacked},
              std::pair{&aJournal.Aside, aside}})
            if (const TPlace place = Reach(*base, step.Rel); place.State == TPlace::Refused)
                return Fail(aError, RefusedText(label + QLatin1Char('/') + step.Rel, place.Error));
    return true;
}

// Undoes one step; the reason when it could not be undone.
QString UndoStep(const TJournal &aJournal, const TMergeStep &aStep)
{
    const QString target = aJournal.ProjectDir + QLatin1Char('/') + aStep.Rel;
    const TPlace into = Reach(aJournal.Project, aStep.Rel);
    if (into.State == TPlace::Refused)
        return RefusedText(target, into.Error);
    if (aStep.Kind == 'D') {
        if (into.State == TPlace::Reached)
            ::unlinkat(into.Parent.Fd(), Native(into.Name).constData(), AT_REMOVEDIR); // only when empty again
        return {};
    }
    if (aStep.Kind == 'R') {
        const TPlace aside = Reach(aJournal.Aside, aStep.Rel);
        if (aside.State == TPlace::Refused)
            return RefusedText(target, aside.Error);
        if (aside.State != TPlace::Reached || TypeIn(aside.Parent, aside.Name) == 0)
            return {}; // never moved aside, or put back already
        if (into.State != TPlace::Reached
            || ::renameat(aside.Parent.Fd(), Native(aside.Name).constData(), into.Parent.Fd(),
                          Native(into.Name).constData())
                   != 0)
            return target + QStringLiteral(": ") + SystemText(into.State == TPlace::Reached ? errno : ENOENT);
        return {};
    }
    // 'F': moved in (no longer unpacked), it goes again.
    const TPlace unpacked = Reach(aJournal.Unpacked, aStep.Rel);
    if (unpacked.State == TPlace::Refused)
        return RefusedText(target, unpacked.Error);
    const bool stillUnpacked = unpacked.State == TPlace::Reached && TypeIn(unpacked.Parent, unpacked.Name) != 0;
    if (!stillUnpacked && into.State == TPlace::Reached && TypeIn(into.Parent, into.Name) == S_IFREG
        && ::unlinkat(into.Parent.Fd(), Native(into.Name).constData(), 0) != 0)
        return target + QStringLiteral(": ") + SystemText(errno);
    return {};
}

} // namespace

QByteArray ImportJournalText(const QString &aProjectDir, const QList<TMergeStep> &aSteps)
{
    QStringList lines{QLatin1String(kHeader), aProjectDir};
    for (const TMergeStep &step : aSteps)
        lines << QString(QLatin1Char(step.Kind)) + QLatin1Char(' ') + step.Rel;
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}

bool UndoMerge(const QString &aTemp, const QString &aProjects, QString &aError)
{
    const TFolder temp(::open(Native(aTemp).constData(), kFolderFlags));
    if (!temp.IsOpen())
        return Fail(aError, aTemp + QStringLiteral(": ") + SystemText(errno));
    QByteArray text;
    if (!ReadJournalText(temp, text, aError))
        return aError.isEmpty(); // no journal: nothing to undo
    TJournal journal;
    if (!ParseJournal(text, aProjects, journal, aError))
        return false;
    // Putting the project back changes it: the gate is asked first (the journal stays when it refuses).
    // The start-up's permit lets it through a closed gate: it only puts back what stood before.
    if (const QString refusal = ProjectPutBackRefusal(journal.ProjectDir); !refusal.isEmpty())
        return Fail(aError, refusal);
    if (!OpenPlaces(temp, aProjects, journal, aError))
        return false;
    QString failed;
    for (auto it = journal.Steps.crbegin(); it != journal.Steps.crend(); ++it)
        if (const QString why = UndoStep(journal, *it); !why.isEmpty())
            failed = why;
    if (!failed.isEmpty())
        return Fail(aError, ProjectFormat(CannotWriteFiles, failed));
    ::fsync(journal.Project.Fd());
    if (::unlinkat(temp.Fd(), ImportJournal::FileName, 0) != 0) {
        const QString journalPath = aTemp + QLatin1Char('/') + QLatin1String(ImportJournal::FileName);
        return Fail(aError,
                    ProjectFormat(CannotWriteFiles, journalPath + QStringLiteral(": ") + SystemText(errno)));
    }
    return true;
}

QStringList PendingImportProjects(const QString &aProjects)
{
    QStringList projects;
    const QString store = QFileInfo(aProjects).canonicalFilePath();
    if (store.isEmpty())
        return projects;
    const QString data = QFileInfo(store).absolutePath();
    const QStringList temps =
        QDir(data).entryList({QStringLiteral(".import-*")}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : temps) {
        if (!IsStoreTempName(name, TStoreTempKind::Import))
            continue;
        const TFolder temp(::open(Native(data + QLatin1Char('/') + name).constData(), kFolderFlags));
        QByteArray text;
        QString error;
        // The header and the project line are enough: a journal damaged further on still says which
        // project it was changing.
        if (!temp.IsOpen() || !ReadJournalText(temp, text, error, kJournalHeadBytes))
            continue;
        const QList<QByteArray> lines = text.split('\n');
        if (lines.size() < 2 || lines[0] != kHeader)
            continue;
        const QFileInfo project(QString::fromUtf8(lines[1]));
        if (QFileInfo(project.absolutePath()).canonicalFilePath() == store && !project.fileName().isEmpty())
            projects << project.fileName();
    }
    return projects;
}
