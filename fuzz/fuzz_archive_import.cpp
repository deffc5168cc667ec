// Feeds arbitrary bytes, as a project archive, to the import: once as a new project and once into an
// existing project (the answer Yes to overwrite). A refused archive is the expected answer; a crash, a
// sanitizer report, anything written outside "Projects/", a temporary folder left behind, a refused
// import that changed the existing project, or an accepted one that left it without its own files is
// a fault.
#include "foundation/QELTGlobalFiles.h"
#include "fuzz/FuzzSupport.h"
#include "users/ProjectArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

// Small caps keep each run short; the real ones only differ in size.
const TArchiveLimits kLimits{.MaxEntries = 64, .MaxTotalSize = 1 << 20, .MaxDepth = 8};

QByteArray Read(const QString &aPath)
{
    QFile file(aPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every path below aFolder (links not followed) with the content of each file.
QMap<QString, QByteArray> Tree(const QString &aFolder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(aFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        tree[path.mid(aFolder.size())] = info.isSymLink() ? QByteArray("<link>")
                                         : info.isDir()   ? QByteArray("<dir>")
                                                          : Read(path);
    }
    return tree;
}

void Fault(const char *aWhat)
{
    std::fprintf(stderr, "%s\n", aWhat);
    __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    return qeltfuzz::Start(argc, argv, false);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString store = qeltfuzz::Folder().filePath(QStringLiteral("data"));
    const QString projects = store + QStringLiteral("/Projects/");
    DeleteFolderTree(store);
    QDir().mkpath(projects + QStringLiteral("Plant/01_00_00"));
    QFile project(projects + QStringLiteral("Plant/01_00_00/Project.XML"));
    if (!project.open(QIODevice::WriteOnly) || project.write("<Project/>") != 10)
        __builtin_trap();
    project.close();
    const QString archive = qeltfuzz::WriteInput("Import.KAV", data, size);
    const auto before = Tree(store);

    QString error;
    const bool asNew = ExtractProjectArchive(archive, projects, QStringLiteral("New"), false, error, kLimits);
    auto after = Tree(store);
    for (auto it = after.begin(); it != after.end();)
        it = it.key().startsWith(QLatin1String("/Projects/New")) ? after.erase(it) : std::next(it);
    if (after != before)
        Fault(asNew ? "an import as a new project changed more than its own folder"
                    : "a refused import as a new project changed the store");

    const bool merged = ExtractProjectArchive(archive, projects, QStringLiteral("Plant"), true, error, kLimits);
    if (!merged) {
        auto now = Tree(store);
        for (auto it = now.begin(); it != now.end();)
            it = it.key().startsWith(QLatin1String("/Projects/New")) ? now.erase(it) : std::next(it);
        if (now != before)
            Fault("a refused import into an existing project changed it");
    } else if (!Tree(projects + QStringLiteral("Plant")).contains(QStringLiteral("/01_00_00"))) {
        Fault("an import into an existing project lost the project's own folder");
    }
    for (const QString &name : QDir(store).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (name != QLatin1String("Projects"))
            Fault("an import left something beside \"Projects/\"");
    return 0;
}
