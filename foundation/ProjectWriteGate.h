#pragma once
// The one gate of every change to a project's files. Whether the session may change what lies in the
// projects' folder (the project store: every project, its versions, the project file, the panel files
// and every other file kept there) is decided here, once, when the session begins (the logged-on
// role), and asked by every primitive that changes a file there: the safe write (SafeWriteFile,
// SafeWriteFileIfChanged, SafeWriteFileAt, WriteTemporaryFileAt) and the store's copies, renames,
// removals and new folders. A session that may not change the project is refused whatever road asks,
// with one text naming the file, and nothing of the project changes.
//
// A path is judged where it really lies: its folder is resolved (symbolic links followed, "." and ".."
// taken away) up to the deepest level that exists, so that no link and no ".." leads a write into the
// projects' folder unseen, nor out of it. Nothing outside the projects' folder is gated (the settings,
// the users file, the activity records, a session's scratch folder, an export the user chose).
//
// No gate set (a program or a tool without a session): nothing is gated. The main window sets the gate
// closed before anyone logs on, and opens it for a role that may save.
#include <QString>

// Sets the gate: the projects' folder and whether this session may change what lies in it.
void SetProjectWriteGate(const QString &aProjectsFolder, bool aMayChange);
// Takes the gate away: nothing is gated.
void ClearProjectWriteGate();

// Why aPath may not be changed: CannotWriteText(aPath, ProjectWriteRefusalReason()) when it lies in
// the projects' folder and the session may not change it; empty when it may be changed.
QString ProjectWriteRefusal(const QString &aPath);
// The same for the file aName in the folder open as the descriptor aDirFd (the refusal names the
// folder's path and aName).
QString ProjectWriteRefusalAt(int aDirFd, const QString &aName);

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
