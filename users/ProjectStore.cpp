/*
 * Finds, creates, renames and deletes project and version folders, with the disk as the only
 * record: no list is kept, so each query reads the folders again. The queries build on one
 * another: Projects and Versions filter the real sub-folders by name, and FindProject and
 * NewestVersion pick from those results. A change runs through the name check, then the write
 * gate, then one rename, so a refusal leaves the disk untouched. The error text is the only state
 * that changes between calls; success does not clear it, so it counts only right after a false
 * result.
 */
#include "users/ProjectStore.h"

#include "file_formats/XMLBinding.h"
#include "foundation/KAVFiles.h"
#include "foundation/ProjectWriteGate.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "foundation/XMLTemplates.h"
#include "users/ImportJournal.h"
#include "users/ProjectMessages.h"
#include "users/ProjectNameRule.h"
#include "users/StoreTemp.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <pugixml.hpp>

namespace {

const QLatin1StringView kStoredLineBreak{"&#13;&#10;"};
const QLatin1StringView kProjectFile{"Project.XML"};

// The real sub-folders of aFolder (no links), by name.
QStringList SubFolders(const QString &aFolder)
{
    QStringList names;
    const QFileInfoList entries = QDir(aFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // QDir::Dirs also lists links that point to folders, and isDir() follows a link, so the link
    // test is needed beside it.
    for (const QFileInfo &e : entries)
        if (!e.isSymLink() && e.isDir())
            names << e.fileName();
    return names;
}

bool IsTwoDigits(QStringView aText)
{
    // isDigit() also accepts digits of other scripts; the limit of 128 leaves only 0 to 9. The
    // size test comes first because it guards the two index reads.
    return aText.size() == 2 && aText[0].isDigit() && aText[1].isDigit() && aText[0].unicode() < 128
           && aText[1].unicode() < 128;
}

} // namespace

QString ChangesToText(const QString &aStored)
{
    QString text = aStored;
    return text.replace(kStoredLineBreak, QLatin1String("\n"));
}

QString TextToChanges(const QString &aText)
{
    QString text = aText;
    // CR LF is first reduced to LF, so both kinds of line break end as one stored break and no
    // stray CR stays in front of it.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.replace(QLatin1Char('\n'), kStoredLineBreak);
}

TProjectStore::TProjectStore(TKAVFiles &aFiles, std::function<bool(const QString &)> aDeleteTree)
    : fFiles(aFiles),
      fDeleteTree(aDeleteTree ? std::move(aDeleteTree) : std::function<bool(const QString &)>(DeleteFolderTree))
{}

bool TProjectStore::Fail(const QString &aText)
{
    // Returns false so that a failing operation can record its text and leave in one statement.
    fError = aText;
    return false;
}

bool TProjectStore::Refused(std::initializer_list<QString> aPaths)
{
    for (const QString &path : aPaths)
        if (const QString refusal = ProjectWriteRefusal(path); !refusal.isEmpty())
            return !Fail(refusal);
    // The error text is left alone when no path is refused. Fail gives false, so its negation
    // above reports a refusal as true.
    return false;
}

bool TProjectStore::IsVersionName(const QString &aName)
{
    // The size test must stay first: the index reads and the three slices at 0, 3 and 6 rely on
    // eight characters.
    return aName.size() == 8 && aName[2] == QLatin1Char('_') && aName[5] == QLatin1Char('_')
           && IsTwoDigits(QStringView(aName).mid(0, 2)) && IsTwoDigits(QStringView(aName).mid(3, 2))
           && IsTwoDigits(QStringView(aName).mid(6, 2));
}

void TProjectStore::VersionNumbers(const QString &aVersion, int &aMajor, int &aMinor, int &aBuild)
{
    // An empty name, as NewestVersion gives for a project without versions, also lands here, so
    // the save-as minimums start at 1, 0, 0.
    if (!IsVersionName(aVersion)) {
        aMajor = 1;
        aMinor = aBuild = 0;
        return;
    }
    aMajor = aVersion.mid(0, 2).toInt();
    aMinor = aVersion.mid(3, 2).toInt();
    aBuild = aVersion.mid(6, 2).toInt();
}

QString TProjectStore::VersionName(int aMajor, int aMinor, int aBuild)
{
    // The width of 2 is a minimum, not a limit: 1, 2, 10 gives "01_02_10", but 100 would give
    // three digits and a name IsVersionName refuses. Callers keep each number within 0 to 99.
    return QStringLiteral("%1_%2_%3")
        .arg(aMajor, 2, 10, QLatin1Char('0'))
        .arg(aMinor, 2, 10, QLatin1Char('0'))
        .arg(aBuild, 2, 10, QLatin1Char('0'));
}

QString TProjectStore::ProjectPath(const QString &aProject) const
{
    const QString path = fFiles.GetProjPath(aProject); // checks the name
    CheckPathUnder(path, fFiles.ProjectsDir());
    return path;
}

QStringList TProjectStore::Projects() const
{
    QStringList projects;
    // A project an import is changing, or left half-done, is offered nowhere until it is put back.
    const QStringList pending = PendingImportProjects(fFiles.ProjectsDir());
    for (const QString &name : SubFolders(fFiles.ProjectsDir()))
        if (AcceptProjectName(name) == name && !pending.contains(name))
            projects << name;
    std::sort(projects.begin(), projects.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return projects;
}

QString TProjectStore::FindProject(const QString &aName) const
{
    for (const QString &project : Projects())
        if (project.compare(aName, Qt::CaseInsensitive) == 0)
            return project;
    return {};
}

QStringList TProjectStore::Versions(const QString &aProject) const
{
    // Checked here because ProjectPath throws for a refused name, while a query answers with an
    // empty list.
    if (!AcceptProjectName(aProject))
        return {};
    QStringList versions;
    for (const QString &name : SubFolders(ProjectPath(aProject)))
        if (IsVersionName(name))
            versions << name;
    // Text order equals number order because each part has two digits: "02_00_00" sorts before
    // "10_00_00".
    versions.sort();
    return versions;
}

QString TProjectStore::NewestVersion(const QString &aProject) const
{
    const QStringList versions = Versions(aProject);
    return versions.isEmpty() ? QString() : versions.last();
}

QList<TProjectVersionRow>
TProjectStore::VersionRows(const QString &aProject,
                           const std::function<QString(const QDateTime &)> &aDateText) const
{
    QList<TProjectVersionRow> rows;
    const QStringList versions = Versions(aProject);
    QString previous;
    // Walks from newest to oldest, so a version without a readable date shows that of the next
    // newer one: if 03_00_00 has a date and 02_00_00 lacks its file, both rows show the date of
    // 03_00_00.
    for (auto it = versions.crbegin(); it != versions.crend(); ++it) {
        const QFileInfo file(fFiles.GetProjectFileName(aProject, *it));
        const QDateTime stamp = file.exists() ? file.lastModified() : QDateTime();
        if (stamp.isValid())
            previous = aDateText(stamp);
        rows.append({*it, previous});
    }
    return rows;
}

QString TProjectStore::ReadChanges(const QString &aProjectFile)
{
    try {
        const std::shared_ptr<TXMLDocument> document = TXMLDocument::LoadFromFile(aProjectFile);
        const pugi::xml_node root = document->DOM().document_element();
        // A missing root or attribute yields an empty string in pugixml, so only a failed load
        // needs the catch.
        return ChangesToText(QString::fromUtf8(root.attribute("Changes").value()));
    } catch (const EQeltError &) {
        return {};
    }
}

bool TProjectStore::CreateProject(const QString &aName, const QDateTime &aNow)
{
    const std::optional<QString> name = AcceptProjectName(aName);
    if (!name)
        return Fail(ProjectMsg::ProjectText(ProjectMsg::InvalidFileName));
    // FindProject catches a name differing only in case; the look at the disk catches what the
    // listing leaves out, such as a project with a pending import.
    if (!FindProject(*name).isEmpty() || QFileInfo(ProjectPath(*name)).exists())
        return Fail(ProjectMsg::ProjectFormat(ProjectMsg::DuplicatedProject, *name));
    if (Refused({ProjectPath(*name)}))
        return false;
    // Made whole under a hidden name in "Projects/", then moved in by one rename (StoreTemp.h).
    const QString version = QString::fromLatin1(FirstVersion);
    QString error;
    const QString temp = MakeStoreTempFolder(fFiles.ProjectsDir(), TStoreTempKind::New, error);
    if (temp.isEmpty())
        return Fail(ProjectMsg::ProjectText(ProjectMsg::InvalidFileOperation));
    const QString versionFolder = temp + QLatin1Char('/') + version;
    // Only the file name is taken from the final path, since the folder part does not exist until
    // the rename.
    const QString projectFile =
        versionFolder + QLatin1Char('/') + QFileInfo(fFiles.GetProjectFileName(*name, version)).fileName();
    // The order matters: the rename comes last, so the project appears only with its document
    // written. A failed step skips the rest, and the temporary folder is then still there to be
    // removed.
    if (!MakeStoreFolder(versionFolder, error)
        || !WriteFileIfMissing(projectFile, GetNewProjectXML(*name, version, aNow), error)
        || !RenameNoReplace(temp, ProjectPath(*name), error)) {
        DeleteFolderTree(temp);
        return Fail(error.isEmpty() ? ProjectMsg::ProjectText(ProjectMsg::InvalidFileOperation) : error);
    }
    return true;
}

bool TProjectStore::DeleteProject(const QString &aProject)
{
    if (!AcceptProjectName(aProject))
        return Fail(ProjectMsg::ProjectText(ProjectMsg::InvalidFileName));
    if (Refused({ProjectPath(aProject)}))
        return false;
    QString reason;
    if (!DeleteByRename(ProjectPath(aProject), fDeleteTree, reason))
        return Fail(ProjectMsg::ProjectText(ProjectMsg::InvalidFileOperation));
    return true;
}

bool TProjectStore::DeleteVersion(const QString &aProject, const QString &aVersion)
{
    if (!AcceptProjectName(aProject) || !IsVersionName(aVersion))
        return Fail(ProjectMsg::ProjectText(ProjectMsg::InvalidFileName));
    const QString folder = fFiles.GetProjectVersionPath(aProject, aVersion);
    // The path is checked here because this method does not go through ProjectPath. The gate is
    // then asked about the version folder, not the whole project.
    CheckPathUnder(folder, fFiles.ProjectsDir());
    if (Refused({folder}))
        return false;
    QString reason;
    if (!DeleteByRename(folder, fDeleteTree, reason))
        return Fail(ProjectMsg::ProjectText(ProjectMsg::InvalidFileOperation));
    return true;
}

bool TProjectStore::RenameProject(const QString &aOld, const QString &aNew)
{
    const std::optional<QString> newName = AcceptProjectName(aNew);
    if (!newName || !AcceptProjectName(aOld))
        return Fail(ProjectMsg::ProjectText(ProjectMsg::InvalidFileName));
    const QString existing = FindProject(*newName);
    // Renaming "plant" to "Plant" finds "plant", which is the old name itself, and goes on;
    // finding any other folder is a duplicate.
    if (!existing.isEmpty() && existing != aOld)
        return Fail(ProjectMsg::ProjectFormat(ProjectMsg::DuplicatedProject, *newName));
    const QString from = ProjectPath(aOld);
    const QString to = ProjectPath(*newName);
    if (Refused({from, to}))
        return false;
    const QFileInfo source(from);
    // exists() follows links and is false for a dangling one, so the target also gets its own link
    // test. An unchanged name fails here too, since its folder exists.
    if (!source.isDir() || source.isSymLink() || QFileInfo(to).exists() || QFileInfo(to).isSymLink())
        return Fail(ProjectMsg::ProjectText(ProjectMsg::InvalidFileOperation));
    QString reason;
    if (!RenameNoReplace(from, to, reason))
        return Fail(ProjectMsg::ProjectText(ProjectMsg::InvalidFileOperation));
    return true;
}
