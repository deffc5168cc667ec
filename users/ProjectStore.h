#pragma once
// TProjectStore: the project folders on disk, as the project manager, save-as, the archive import and
// the main window's project commands see them. "Projects/" of the data folder holds one folder per
// project; a project folder holds one folder per version, named "NN_NN_NN" (major, minor, build, two
// digits each; the first version is "01_00_00"); a version folder holds "Project.XML" and the panel
// files. The newest version is the version name that sorts last as text.
//
// Entries on disk are outside input: a project folder whose name the name rule refuses, a version
// folder whose name is not three two-digit numbers joined by "_", and any symbolic link are no
// project or version: listed nowhere, never followed, never the newest. Nor is a project whose import
// journal stands (users/ImportJournal.h: an import into it is under way or was cut short and not yet
// put back), so that no role is offered it half old and half new.
//
// Project names compare ignoring letter case everywhere (listing, assignments, duplicates): FindProject
// gives the folder's own spelling of a name. Every name passes the name rule (ProjectNameRule.h)
// before a folder is made, moved or deleted, and every path is checked to stay below "Projects/".
// Every change asks the projects' gate (foundation/ProjectWriteGate.h) for the project or version it
// changes before anything is made: a session that may not change the projects is refused with the
// gate's one text, and the projects' folder stays as it was (no hidden folder made). Operations
// return false and keep the reason in Error() (a text for the user where the dialogs show it as it
// stands).
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class TKAVFiles;

// One row of a project's version list.
struct TProjectVersionRow
{
    QString Version;
    QString Date; // the date of the version's "Project.XML" as short date
};

class TProjectStore
{
public:
    static constexpr char FirstVersion[] = "01_00_00";

    // aDeleteTree deletes a folder, already taken out of the listing, with everything below it
    // (DeleteFolderTree by default).
    explicit TProjectStore(TKAVFiles &aFiles, std::function<bool(const QString &)> aDeleteTree = {});

    TKAVFiles &Files() const { return fFiles; }
    const QString &Error() const { return fError; }

    // "NN_NN_NN" of two-digit numbers.
    static bool IsVersionName(const QString &aName);
    // The version's three numbers; {1, 0, 0} for a name that is no version.
    static void VersionNumbers(const QString &aVersion, int &aMajor, int &aMinor, int &aBuild);
    static QString VersionName(int aMajor, int aMinor, int aBuild);

    // Every project folder (sorted ignoring case).
    QStringList Projects() const;
    // The folder of a project named aName ignoring case; empty when there is none.
    QString FindProject(const QString &aName) const;
    // The project's versions, oldest first (sorted as text); empty for a project that is not there.
    QStringList Versions(const QString &aProject) const;
    // The last of Versions; empty when there is none.
    QString NewestVersion(const QString &aProject) const;
    // Versions newest first, each with the date of its "Project.XML" in aDateText's form; a date that
    // cannot be read repeats the row before (empty for the first).
    QList<TProjectVersionRow> VersionRows(const QString &aProject,
                                          const std::function<QString(const QDateTime &)> &aDateText) const;
    // The changes text of a project file (its "Changes" attribute, "&#13;&#10;" made line breaks),
    // read through the XML layer; empty when the file is missing, unparsable or has no such attribute.
    static QString ReadChanges(const QString &aProjectFile);

    // ---- Changes (each checks the names first) ----
    // Makes the project folder and its first version with a new project document, whole under a
    // hidden name and moved in by one rename. A name the rule refuses fails with "Invalid file name",
    // an existing project (ignoring case) with "Duplicated Project: <name>"; a failure removes what
    // this call made.
    bool CreateProject(const QString &aName, const QDateTime &aNow);
    // Deletes the project folder (links inside removed, never followed): one rename takes it out of
    // the listing (StoreTemp.h), then it is deleted, so a delete cut short never leaves a project or
    // version listed with part of its files. False with "Invalid file operation" when the folder
    // cannot be taken out of the listing (it is then as it was).
    bool DeleteProject(const QString &aProject);
    bool DeleteVersion(const QString &aProject, const QString &aVersion);
    // Moves the project folder to the new name; never over an existing folder. A case-only change of
    // the same project is a rename; another project of the name (ignoring case) gives "Duplicated
    // Project: <name>", a refused name "Invalid file name", a failed move "Invalid file operation".
    bool RenameProject(const QString &aOld, const QString &aNew);

private:
    bool Fail(const QString &aText);
    // True, with the gate's refusal in Error(), when the gate refuses a change of one of aPaths.
    bool Refused(std::initializer_list<QString> aPaths);
    // The project folder's path after the checks; throws EQeltError for a refused name.
    QString ProjectPath(const QString &aProject) const;

    TKAVFiles &fFiles;
    std::function<bool(const QString &)> fDeleteTree;
    QString fError;
};

// Line breaks of a memo and the "&#13;&#10;" that stands for one in a project document.
QString ChangesToText(const QString &aStored);
QString TextToChanges(const QString &aText);
