#pragma once
// A temporary data folder holding one project version folder ("Projects/Alpha/01_00_00/"), and a
// file-name builder whose per-panel names point into that folder: the files a test writes for a panel
// go through the same name checks as the program's.
#include "foundation/KAVFiles.h"

#include <QDir>
#include <QTemporaryDir>

class TTestProjectFolder
{
public:
    TTestProjectFolder() : fFiles(fDir.path())
    {
        fFolder = fDir.path() + QStringLiteral("/Projects/Alpha/01_00_00/");
        fValid = fDir.isValid() && QDir().mkpath(fFolder);
        fFiles.SetProjectFolderSource([this] { return fFolder; });
    }
    TTestProjectFolder(const TTestProjectFolder &) = delete;
    TTestProjectFolder &operator=(const TTestProjectFolder &) = delete;

    // False when the folders could not be made (a fixture should ASSERT_TRUE on it).
    bool IsValid() const { return fValid; }
    // The data folder, without a trailing "/".
    QString DataPath() const { return fDir.path(); }
    // The version folder, "/"-terminated.
    const QString &Folder() const { return fFolder; }
    TKAVFiles &Files() { return fFiles; }

private:
    QTemporaryDir fDir;
    TKAVFiles fFiles;
    QString fFolder;
    bool fValid = false;
};
