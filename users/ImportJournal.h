#pragma once
// The journal of an import into an existing project (ProjectArchive.h). The import moves the
// unpacked files in one by one; to be whole or nothing it keeps this journal in its temporary folder
// while it moves: the project folder, then one line per step in the order they are made, "D rel"
// for a level it makes, "F rel" for a file that is new and "R rel" for a file it replaces, whose old
// file is moved aside to "aside/rel" first. The journal is written (whole, by a safe write) before
// the first move and removed after the last: its presence means the import did not end, and undoing
// it steps back through the lines. Removing it is the import's commit.
//
// A journal left in the data folder is read at the next start-up, so it is outside input: its
// project must be a project folder of the store, its paths relative ones without "..", and no level
// of any path it names (below the project, the unpacked files or the files set aside) is followed
// through a symbolic link: each level is opened from the one above it without following a link.
// A journal that breaks a rule changes nothing and is kept.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ImportJournal {
inline constexpr char FileName[] = "journal";
inline constexpr char UnpackedFolder[] = "project";
inline constexpr char AsideFolder[] = "aside";
} // namespace ImportJournal

struct TMergeStep
{
    char Kind; // 'D', 'F' or 'R'
    QString Rel;
};

// The journal's text: the project folder aProjectDir and the steps, in their order.
QByteArray ImportJournalText(const QString &aProjectDir, const QList<TMergeStep> &aSteps);

// Steps back through the journal of the temporary folder aTemp (beside aProjects, the store's
// "Projects/"): each replaced file put back, each new file and each made level removed. True (the
// journal removed) when everything was put back, and when aTemp holds no journal. False with the
// reason otherwise; the journal then stays, and a journal that breaks the rules above changes nothing,
// nor does one whose project the projects' gate (foundation/ProjectWriteGate.h) may not let be put back
// (ProjectPutBackRefusal: the start-up's permit lets it through a closed gate).
bool UndoMerge(const QString &aTemp, const QString &aProjects, QString &aError);

// The projects of aProjects (by their folder names there) that an import into an existing project is
// changing or left half-done: the journal of an ".import-XXXXXX" folder beside aProjects names them
// (its first two lines are enough). While it stands the project is half old, half new, so no listing
// offers it (TProjectStore::Projects).
QStringList PendingImportProjects(const QString &aProjects);
