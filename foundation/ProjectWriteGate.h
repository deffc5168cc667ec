#pragma once
// The one gate of every change to a project's files. Whether the session may change what lies in the
// projects' folder (the project store: every project, its versions, the project file, the panel files
// and every other file kept there) is decided here and asked by every primitive that changes a file
// or a folder there: the safe write (SafeWriteFile, SafeWriteFileIfChanged, SafeWriteFileAt,
// WriteTemporaryFileAt), the store's copies, renames, removals and new folders (QELTGlobalFiles.h,
// users/StoreTemp.h: the hidden folders of new versions and projects, of deletes and of imports, and
// the renames that move them in or out). A session that may not change the project is refused
// whatever road asks, with one text naming the file, and nothing of the project changes.
//
// A path is judged where it is written and where it lies: it is in the projects' folder when it is
// written below that folder (made absolute, "." and ".." taken away by the letters), or when it lies
// there once its folder is resolved (symbolic links followed up to the deepest level that exists), the
// projects' folder itself taken both as it was given and where it lies. So no link and no ".." leads a
// write into the projects' folder unseen, and none leads one out of it: a project, a version folder or
// the projects' folder itself that is a link to a folder elsewhere is gated as the folder it stands
// for. Nothing else is gated (the settings, the users file, the activity records, a session's scratch
// folder, an export the user chose).
//
// No gate set (a program or a tool without a session): nothing is gated. The program closes the gate
// once the projects' folder is made at start-up, before anything could change a project; the main
// window closes it again when it starts (until a role is known) and opens it at logon for a role that
// may save.
//
// One change passes a closed gate, and only while the start-up lets it (TProjectPutBackPermit): putting
// a project back exactly as it stood before a change of it was cut short (an import into an existing
// project, stepped back from its journal: users/ImportJournal.h), so that no role is ever shown the
// project half old and half new. It is asked apart (ProjectPutBackRefusal): every other change stays
// refused while the permit stands.
#include <QString>

// What the gate holds.
struct TProjectWriteGateState
{
    bool Set = false;       // without it nothing is gated
    QString ProjectsFolder; // as it was given
    bool MayChange = true;
    bool PutBack = false; // a TProjectPutBackPermit stands
};

// Sets the gate: the projects' folder and whether this session may change what lies in it.
void SetProjectWriteGate(const QString &aProjectsFolder, bool aMayChange);
// SetProjectWriteGate(aProjectsFolder, false): nothing of the projects changes until it is opened.
void CloseProjectWriteGate(const QString &aProjectsFolder);
// Takes the gate away: nothing is gated.
void ClearProjectWriteGate();
// The gate as it stands, and the gate put back as it stood (a window that sets it for its session puts
// back what was there before when the session ends).
TProjectWriteGateState ProjectWriteGateState();
void RestoreProjectWriteGate(const TProjectWriteGateState &aState);

// Why aPath may not be changed: CannotWriteText(aPath, ProjectWriteRefusalReason()) when it is in the
// projects' folder (by the rule above) and the session may not change it; empty when it may be
// changed.
QString ProjectWriteRefusal(const QString &aPath);
// The same for the file aName in the folder open as the descriptor aDirFd (the refusal names the
// folder's path and aName). Only where the folder lies is known here: a caller that opened it by a
// path asks ProjectWriteRefusal of that path first.
QString ProjectWriteRefusalAt(int aDirFd, const QString &aName);

// Why the project folder aProjectDir may not be put back as it stood before an interrupted change:
// ProjectWriteRefusal(aProjectDir), except while a TProjectPutBackPermit stands (empty then). Asked by
// the put-back alone, never by a primitive that makes a change of its own.
QString ProjectPutBackRefusal(const QString &aProjectDir);

// The start-up's leave, while it lives, to put back what interrupted changes left half-done before
// anyone logs on (ProjectPutBackRefusal). Nothing else passes the gate meanwhile; the gate is as it was
// when it goes.
class TProjectPutBackPermit
{
public:
    TProjectPutBackPermit();
    ~TProjectPutBackPermit();
    TProjectPutBackPermit(const TProjectPutBackPermit &) = delete;
    TProjectPutBackPermit &operator=(const TProjectPutBackPermit &) = delete;

private:
    bool fBefore;
};

// "this session's role may not change a project's files": why such a write is refused.
QString ProjectWriteRefusalReason();

// aPath with every symbolic link of its existing part followed and "." and ".." taken away; the part
// that does not exist yet is joined as written (it can hold no link). Empty for an empty path.
QString ResolvedPath(const QString &aPath);

// Whether aPath may be changed (made, renamed, removed) by this session: ProjectWriteRefusal is empty.
inline bool MayChangeInProjects(const QString &aPath)
{
    return ProjectWriteRefusal(aPath).isEmpty();
}
