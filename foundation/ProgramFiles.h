#pragma once
// The read-only files that ship with the program (the help pages, the training set, the logon
// pictures) are found from the program's own folder, wherever the program is started from: beside
// the program (the build folder, where `make run` starts it), then in the install's data folder
// ("<prefix>/share/qelt" for a program installed as "<prefix>/bin/qelt", found relative to the
// program's folder, so an installed tree moved elsewhere still finds its files).
#include <QString>
#include <QStringList>

// The folders the program's own files are looked for in, in that order, for a program file in
// aProgramFolder (QCoreApplication::applicationDirPath() for the running program).
QStringList ProgramFileFolders(const QString &aProgramFolder);

// The first of aFolders that holds aName (a file or a folder, a bare name or a relative path);
// the first of aFolders when none does (empty for no folders).
QString FolderHolding(const QStringList &aFolders, const QString &aName);

// aName in the first of the program's folders (ProgramFileFolders(aProgramFolder)) that holds it;
// beside the program when none does.
QString FindProgramFile(const QString &aProgramFolder, const QString &aName);
