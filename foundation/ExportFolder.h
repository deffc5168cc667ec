#pragma once
// Where a save dialog of an export first looks: the one rule of every export and saved log (the
// dialer-event CSV export, the project archive export, the Communication Status log, the reports).
//
// Each starts at a folder of its own choice (the program's folder, or the folder of the last report
// saved in this run), where a file can be made there. An installed program's folder cannot be
// written by its user (cmake --install into a system prefix): the dialog then starts in the user's
// documents folder, or in the home folder when there is none.
#include <QString>

// The user's documents folder, or the home folder when there is none.
QString DocumentsFolder();

// Whether a file can be made in aFolder: one is made there and let go at once (nothing stays). A
// folder its user may not write, one on a read-only file system and an immutable one refuse it, as
// does any folder while a test holds permission checks against root (access() would not tell).
bool FolderTakesFiles(const QString &aFolder);

// aPreferred where it is a folder a file can be made in, otherwise DocumentsFolder().
QString ExportStartFolder(const QString &aPreferred);
