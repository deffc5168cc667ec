#pragma once
// Changes of the project store that touch more than one file are made whole or not at all: the new
// state is prepared under a temporary name of the program's own and becomes visible, or the old one
// invisible, by one rename. The temporary names, six ASCII letters or digits after a prefix:
//   - ".new-XXXXXX": a version (in its project's folder) or a project (in "Projects/") that Save As or
//     New Project builds, renamed to its name once complete and never over anything of that name;
//   - ".import-XXXXXX": an archive unpacked beside "Projects/" (ProjectArchive.h);
//   - ".deleted-XXXXXX": a project or version taken out of the listing by one rename, then deleted.
// A name that begins with "." is neither a project nor a version name, so no listing shows them.
// Interrupted safe writes (IsSafeWriteLeftover of SafeWrite.h) and template pairs
// (PanelTemplateModel.h) leave names of their own.
//
// A process killed meanwhile leaves the temporary name behind, never a half-made or half-deleted
// project or version under its real name; the one change made file by file under a project's real
// name, an import into an existing project, keeps a journal by which the next start-up puts the project
// back, and no listing offers that project meanwhile (ProjectStore.h). CleanUpDataFolder and CleanUpProjects (below) remove what is
// left, by these names only (and the companions a panel creation or delete cut short left without
// their panel file, and the scratch folders of sessions that ended without removing them): nothing
// else of the data folder is touched. They run only in the copy of the program that holds the data
// folder's lock (main/SingleInstance.h), so they never take what another copy is building.
#include <QString>
#include <QStringList>

#include <functional>

class TKAVFiles;

enum class TStoreTempKind { New, Import, Deleted };

// True for a name of that kind; the second form for a name of any kind.
bool IsStoreTempName(const QString &aName, TStoreTempKind aKind);
bool IsStoreTempName(const QString &aName);

// Every change below asks the projects' gate (foundation/ProjectWriteGate.h) first, for each path it
// makes, moves or removes: a change the session may not make is refused with the gate's one text in
// aError, and nothing changes (no hidden folder is made). Each asks itself and none leaves the asking
// to another (DeleteByRename asks for the hidden name too before its rename).

// Makes a new folder of that kind in aParent, readable and writable by its owner only; its path
// (without a trailing "/"), or empty with the reason in aError.
QString MakeStoreTempFolder(const QString &aParent, TStoreTempKind aKind, QString &aError);

// Makes the one folder aPath, readable and writable by its owner only. False with the reason.
bool MakeStoreFolder(const QString &aPath, QString &aError);

// Renames aFrom to aTo in one step, never replacing anything at aTo (renameat2 with
// RENAME_NOREPLACE), then flushes the folder holding aTo. False with the system's reason.
bool RenameNoReplace(const QString &aFrom, const QString &aTo, QString &aError);
// Renames aFrom to aTo in one step, replacing a file of that name as the system's rename does. False
// with the reason.
bool RenameOver(const QString &aFrom, const QString &aTo, QString &aError);

// Flushes a folder's entries to the disk (after files were made or renamed in it); false when it
// cannot be opened or flushed.
bool SyncFolder(const QString &aFolder);

// Takes the folder aPath out of its parent's listing by one rename to a fresh ".deleted-XXXXXX" name
// beside it, then deletes that with aDeleteTree. False, with the reason and nothing changed, when the
// gate refuses or the rename fails. A deletion that fails or is cut short leaves only the hidden folder, which
// the next start-up removes; the result is then still true.
bool DeleteByRename(const QString &aPath, const std::function<bool(const QString &)> &aDeleteTree,
                    QString &aError);

// What CleanUpStore found: the paths it removed and those it could not.
struct TStoreCleanup
{
    QStringList Removed;
    QStringList Failed;
};

// Completes or rolls back what an interrupted change left, then removes the leftovers by their own
// names. CleanUpDataFolder, at start-up, before anyone logs on: an import into an existing project
// that was cut short is put back from its journal (ImportJournal.h), through the gate's put-back
// permit (foundation/ProjectWriteGate.h: the one change of the projects made before a role is known,
// and it only restores what stood before), and the ".import-" folders of the data folder go; then, in
// the data folder itself, the files of interrupted safe writes and the scratch folders of sessions that
// no running copy holds (RemoveLeftSessionFolders of foundation/SessionFolder.h); and in "Template/"
// the pending template pairs completed, then files of interrupted writes. CleanUpProjects, once a role
// that may change the projects has logged on (nothing else of the projects changes before a role is
// known, nor for a role that may not change them): an import the start-up could not put back is
// tried again; in "Projects/" and in each project folder the ".new-" and ".deleted-" folders go
// (hidden names: no listing shows them meanwhile), in each version folder the files of interrupted
// safe writes, and the companion files of a panel whose panel file is missing (IsCompanionWithoutPanel
// of QELTGlobalFiles.h, the panel file's letter case ignored: no panel). CleanUpStore: both, in that
// order. Symbolic links are never followed. Each runs before anything reads what it cleans, by the
// one running copy; every change asks the gate.
TStoreCleanup CleanUpDataFolder(const TKAVFiles &aFiles);
TStoreCleanup CleanUpProjects(const TKAVFiles &aFiles);
TStoreCleanup CleanUpStore(const TKAVFiles &aFiles);
