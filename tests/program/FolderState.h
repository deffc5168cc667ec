#pragma once
// What a folder holds, to show that a session wrote nothing there: every file below it (its
// sub-folders too) by its path there, with its bytes and its time of change. AgedFolder sets every
// time to a day long past first, so that a write shows however fast it follows, also one that writes
// the bytes the file held.
#include "support/TestFiles.h"

#include <QDate>
#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <map>

namespace qeltprogram {

struct TFileState
{
    QByteArray Bytes;
    QDateTime Changed;
    bool operator==(const TFileState &) const = default;
};
using TFolderState = std::map<QString, TFileState>;

inline TFolderState FolderState(const QString &aRoot)
{
    TFolderState files;
    QDirIterator it(aRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path.mid(aRoot.size())] = {qelttest::ReadWholeFile(path), it.fileInfo().lastModified()};
    }
    return files;
}

inline TFolderState AgedFolder(const QString &aRoot)
{
    const QDateTime past(QDate(2020, 1, 2), QTime(3, 4, 5));
    QDirIterator it(aRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(past, QFileDevice::FileModificationTime);
    }
    return FolderState(aRoot);
}

// The files added, gone or changed between two states, each with what changed: "name (added)",
// "name (gone)", "name (bytes)" or "name (time)".
inline QStringList ChangedFiles(const TFolderState &aBefore, const TFolderState &aAfter)
{
    QStringList changed;
    for (const auto &[name, state] : aAfter) {
        const auto was = aBefore.find(name);
        if (was == aBefore.end())
            changed << name + QStringLiteral(" (added)");
        else if (was->second.Bytes != state.Bytes)
            changed << name + QStringLiteral(" (bytes)");
        else if (was->second.Changed != state.Changed)
            changed << name + QStringLiteral(" (time)");
    }
    for (const auto &[name, state] : aBefore)
        if (!aAfter.count(name))
            changed << name + QStringLiteral(" (gone)");
    return changed;
}

} // namespace qeltprogram
