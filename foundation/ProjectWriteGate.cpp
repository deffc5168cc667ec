#include "foundation/ProjectWriteGate.h"

#include "foundation/CannotWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <unistd.h>

namespace {

const char *const kRefusalReason = "this session's role may not change a project's files";

using TGate = TProjectWriteGateState;

std::mutex gGateLock;
TGate gGate;

TGate CurrentGate()
{
    const std::lock_guard lock(gGateLock);
    return gGate;
}

// Whether aPath lies in aRoot or is it (both absolute and clean).
bool LiesIn(const QString &aPath, const QString &aRoot)
{
    if (aRoot.isEmpty() || aPath.isEmpty())
        return false;
    if (aPath == aRoot)
        return true;
    const QString prefix = aRoot.endsWith(QLatin1Char('/')) ? aRoot : aRoot + QLatin1Char('/');
    return aPath.startsWith(prefix);
}

// Where aPath is written: made absolute, "." and ".." taken away by the letters, no link followed.
QString WrittenPath(const QString &aPath)
{
    return QDir::cleanPath(QDir::isAbsolutePath(aPath) ? aPath : QDir::currentPath() + QLatin1Char('/') + aPath);
}

// Where the name aPath stands lies: its folder resolved, and the name itself as it is (a write, a rename
// or a removal changes the name, never what a link of that name points at).
QString NameLocation(const QString &aPath)
{
    const QFileInfo info(aPath);
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return ResolvedPath(aPath);
    const QString folder = ResolvedPath(info.path());
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Whether a path written as aWritten, which lies at aLocation, is in the projects' folder aRoot: by
// either of its names in either of the folder's (as the gate was given it, and where it lies). A link
// leads no change in (a path outside that lies inside) and none out (a project, a version or the
// projects' folder itself that is a link to a folder elsewhere).
bool InProjects(const QString &aWritten, const QString &aLocation, const QString &aRoot)
{
    const QString roots[] = {WrittenPath(aRoot), ResolvedPath(aRoot)};
    for (const QString &root : roots)
        if (LiesIn(aWritten, root) || LiesIn(aLocation, root))
            return true;
    return false;
}

// The refusal of a change to aShownPath, written as aWritten (empty when only its location is known)
// and lying where aLocation() says; the location is only worked out when the gate is closed.
template <typename TLocation>
QString Refusal(const QString &aShownPath, const QString &aWritten, const TLocation &aLocation)
{
    const TGate gate = CurrentGate();
    if (!gate.Set || gate.MayChange)
        return {};
    if (!InProjects(aWritten, aLocation(), gate.ProjectsFolder))
        return {};
    return CannotWriteText(aShownPath, ProjectWriteRefusalReason());
}

} // namespace

void SetProjectWriteGate(const QString &aProjectsFolder, bool aMayChange)
{
    const std::lock_guard lock(gGateLock);
    gGate = {true, aProjectsFolder, aMayChange, gGate.PutBack};
}

void CloseProjectWriteGate(const QString &aProjectsFolder)
{
    SetProjectWriteGate(aProjectsFolder, false);
}

void ClearProjectWriteGate()
{
    const std::lock_guard lock(gGateLock);
    gGate = {};
}

TProjectWriteGateState ProjectWriteGateState()
{
    return CurrentGate();
}

void RestoreProjectWriteGate(const TProjectWriteGateState &aState)
{
    const std::lock_guard lock(gGateLock);
    gGate = aState;
}

QString ProjectPutBackRefusal(const QString &aProjectDir)
{
    if (CurrentGate().PutBack)
        return {};
    return ProjectWriteRefusal(aProjectDir);
}

TProjectPutBackPermit::TProjectPutBackPermit()
{
    const std::lock_guard lock(gGateLock);
    fBefore = std::exchange(gGate.PutBack, true);
}

TProjectPutBackPermit::~TProjectPutBackPermit()
{
    const std::lock_guard lock(gGateLock);
    gGate.PutBack = fBefore;
}

QString ProjectWriteRefusalReason()
{
    return QString::fromLatin1(kRefusalReason);
}

QString ResolvedPath(const QString &aPath)
{
    if (aPath.isEmpty())
        return {};
    // Unchanged up to the deepest level that exists ("a/link/../b" must follow the link before "..").
    const QString absolute = QDir::isAbsolutePath(aPath) ? aPath : QDir::currentPath() + QLatin1Char('/') + aPath;
    QString existing = absolute;
    QStringList rest;
    for (;;) {
        char resolved[PATH_MAX];
        if (::realpath(QFile::encodeName(existing).constData(), resolved)) {
            QString path = QFile::decodeName(resolved);
            if (!rest.isEmpty())
                path += QLatin1Char('/') + rest.join(QLatin1Char('/'));
            // What does not exist holds no link: its "." and ".." are taken away by the letters.
            return QDir::cleanPath(path);
        }
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return QDir::cleanPath(absolute);
        rest.prepend(existing.mid(slash + 1));
        existing.truncate(slash);
    }
}

QString ProjectWriteRefusal(const QString &aPath)
{
    if (aPath.isEmpty())
        return {};
    return Refusal(aPath, WrittenPath(aPath), [&aPath] { return NameLocation(aPath); });
}

QString ProjectWriteRefusalAt(int aDirFd, const QString &aName)
{
    // The folder the descriptor stands for, where it is now (a rename since it was opened counts).
    const auto location = [aDirFd, &aName] {
        char target[PATH_MAX];
        const QByteArray link = "/proc/self/fd/" + QByteArray::number(aDirFd);
        const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
        // Not known where it lies: taken for the projects' folder itself, where a closed gate refuses.
        if (n <= 0)
            return QString();
        return NameLocation(QFile::decodeName(QByteArray(target, n)) + QLatin1Char('/') + aName);
    };
    const TGate gate = CurrentGate();
    if (!gate.Set || gate.MayChange)
        return {};
    const QString where = location();
    if (where.isEmpty())
        return CannotWriteText(aName, ProjectWriteRefusalReason());
    return Refusal(where, QString(), [&where] { return where; });
}
