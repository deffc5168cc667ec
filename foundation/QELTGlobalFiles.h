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

// A panel is its file "<name>.XML" and, for an addressable panel, these companions written before
// it. The panel exists once its ".XML" file does: companions without it, left by a creation cut
// short, are no panel (IsCompanionWithoutPanel).
inline constexpr char kPanelFileExt[] = ".XML";
inline constexpr char kPanelExtensionFileExt[] = ".EXT";
inline constexpr char kActualPanelFileExt[] = ".ACT";
inline constexpr char kActualMapPanelFileExt[] = ".AMP";
inline constexpr char kDiagnosticPanelFileExt[] = ".DIA";
inline constexpr const char *kPanelCompanionExts[] = {kPanelExtensionFileExt, kActualPanelFileExt,
                                                      kActualMapPanelFileExt, kDiagnosticPanelFileExt};

// True for a file name (without folder) of Folder that is a panel's companion (its extension one
// of kPanelCompanionExts, letter case ignored) while the panel file of the same stem is missing.
bool IsCompanionWithoutPanel(const QString &folder, const QString &fileName);

// Every change below asks the projects' gate (ProjectWriteGate.h) for each path it makes, copies to,
// renames or removes: what the session may not change in the projects' folder is left as it is, and
// the change fails.

// Renames the file From to To, never over an existing file. False when it cannot, or when the gate
// refuses either name.
bool RenameStoreFile(const QString &from, const QString &to);
// Removes the file FileName (a link itself, never what it points at). False when it cannot, or when
// the gate refuses.
bool RemoveStoreFile(const QString &fileName);

// Creates Dest (one level, 0700) when missing, then copies every file directly inside Source into
// Dest under the same name, overwriting; sub-folders are not descended into, symbolic links are not
// followed (they are skipped), and neither what an interrupted save left (IsSafeWriteLeftover) nor
// the companions of a panel that does not exist (IsCompanionWithoutPanel) is copied.
// Each copy replaces its target whole or not at all.
// True when every file was copied; false when Dest cannot be made, Source cannot be read, or any
// single copy failed (the others are still made).
bool CopyFolderFiles(const QString &source, const QString &dest);

// Creates Folder with every missing level above it, each level readable, writable and searchable by
// its owner only (0700): the data folder holds the installation identifier and files enciphered with a
// phrase every installation shares. A level that exists keeps its permissions. True when Folder is a
// folder afterwards; otherwise false with the reason in Reason, naming the level that failed (a
// file in the way, no permission, a link that points nowhere, the gate's refusal of a level in the
// projects' folder).
bool MakePrivateFolderPath(const QString &folder, QString &reason);

// Start-up: Folder (the data folder) and every folder below it set to 0700, and the file InstallId
// (a bare name) in it to 0600, where an earlier build left them 0755 and 0644: the folder holds
// the installation identifier and files enciphered with it. LeftOut (a folder below Folder, named
// from there or absolute) is left as it is with all below it: the projects' folder, whose modes are
// set only once a role that may change the projects has logged on (MakeFolderTreePrivate). Symbolic
// links are never followed (a link and what it points at keep their modes), and what belongs to
// another user is left alone. False, with the reason naming the first entry that could not be set,
// when a mode cannot be set (the others are still set).
bool MakeDataFolderPrivate(const QString &folder, const QString &installId, QString &reason,
                           const QString &leftOut = {});

// Folder and every folder below it set to 0700 as MakeDataFolderPrivate does, each asked of the
// projects' gate first (ProjectWriteGate.h): a folder the gate refuses is left as it is, with all
// below it, and the refusal is the reason. A Folder that is missing, or a symbolic link, is left
// alone (true).
bool MakeFolderTreePrivate(const QString &folder, QString &reason);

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
// case ignored): every file of one panel. Same matching and check as RenameFilesByPattern. The panel
// file (Part + kPanelFileExt) goes first, so the panel ceases to exist at once and a delete cut short
// leaves at most companions without a panel, never a panel without its companions; when it cannot be
// deleted, nothing else is. True when every match was deleted. A file that is equally OtherPart + "." + an extension for a longer name in
// OtherParts (the project's other panels) belongs to that panel and stays.
bool DeleteFilesByPattern(const QString &folder, const QString &part, const QStringList &otherParts = {});

// Directory-entry tests on DOS attribute words (bit 4, value 16, is the directory bit).
constexpr int faDirectory = 16;
bool IsDirectoryAttr(int attr);
bool IsSubFolderEntry(const QString &name, int attr);

// The first five characters of the program's file version (compiled in from the build).
QString GetExeFileVersion();
