#pragma once
// File and folder routines of the global unit, and the checks every name passes before it becomes
// part of a path.
//
// Project, version, region, site, panel, template and macro names come from users, from imported
// archives and from project documents, so they are outside input. A name is only ever used as one
// path component: CheckPathName refuses anything that could climb out of, or reach past, the folder
// it is put in.
#include <QString>
#include <QStringList>

// What kind of name is checked; it names the name in the error text.
enum class TPathNameKind { pnProject, pnVersion, pnRegion, pnSite, pnPanel, pnTemplate, pnMacro };

// Throws EQeltError naming the kind and the reason when Name is not a safe single path component:
// a path separator ("/" or "\"), "..", a lone ".", a wildcard ("*", "?"), a control
// character, a leading or trailing blank, or (for project and version names, which become folders)
// an empty name.
void CheckPathName(const QString &name, TPathNameKind kind);

// Throws EQeltError when Path, once "." and ".." are resolved textually, is not strictly below Base.
// Base is a folder name with or without its trailing "/"; an empty Base is refused too.
void CheckPathUnder(const QString &path, const QString &base);

// Creates Dest (one level) when missing, then copies every file directly inside Source into Dest
// under the same name, overwriting; sub-folders are not descended into, symbolic links are not
// followed (they are skipped), and what an interrupted save left (IsSafeWriteLeftover) is not copied.
// Each copy replaces its target whole or not at all.
// True when every file was copied; false when Dest cannot be made, Source cannot be read, or any
// single copy failed (the others are still made).
bool CopyFolderFiles(const QString &source, const QString &dest);

// Creates Folder with every missing level above it, each level readable, writable and searchable by
// its owner only (0700): the data folder holds the installation identifier and files enciphered with a
// phrase every installation shares. A level that exists keeps its permissions. True when Folder is a
// folder afterwards; otherwise false with the reason in Reason, naming the level that failed (a
// file in the way, no permission, a link that points nowhere).
bool MakePrivateFolderPath(const QString &folder, QString &reason);

// Deletes Folder with everything below it. A symbolic link found inside is removed itself, never
// followed; when Folder itself is a symbolic link, only the link is removed.
// False for an empty Folder, and when the folder still exists afterwards.
bool DeleteFolderTree(const QString &folder);

// Renames every file of Folder whose name is OldPart + "." + an extension without a further "."
// (letter case ignored; a leftover of an interrupted save is never one) to NewPart + the same "." +
// extension. Exact stem, never a wildcard: OldPart
// "P1" touches neither "P10.XML" nor "P1.B.XML" (a file of panel "P1.B"). An existing target is never
// overwritten; that file is skipped.
// OldPart and NewPart are panel names and are checked (CheckPathName, throws EQeltError).
// Returns true when every matching file was renamed.
bool RenameFilesByPattern(const QString &folder, const QString &oldPart, const QString &newPart);

// Deletes every file of Folder whose name is Part + "." + an extension with no further dot (letter
// case ignored): every file of one panel. Same matching and check as RenameFilesByPattern. True when
// every match was deleted. A file that is equally OtherPart + "." + an extension for a longer name in
// OtherParts (the project's other panels) belongs to that panel and stays.
bool DeleteFilesByPattern(const QString &folder, const QString &part, const QStringList &otherParts = {});

// Directory-entry tests on DOS attribute words (bit 4, value 16, is the directory bit).
constexpr int faDirectory = 16;
bool IsDirectoryAttr(int attr);
bool IsSubFolderEntry(const QString &name, int attr);

// The first five characters of the program's file version (compiled in from the build).
QString GetExeFileVersion();
