#pragma once
// What every gallery window is built over, the same for each run: a fresh copy of the fixture data
// folder (tests/fixtures/gallery/data) with the file-naming object on it (handed to the windows),
// the scripted prompt and dialog runner (a window that asks or opens a dialog
// while it is only being shown is a fault: the prompt and runner report it), a fixed clock, and the
// help pages of the sources.
#include "foundation/HelpAddress.h"
#include "foundation/KAVFiles.h"
#include "support/HelpPages.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace qelttest {

class TGalleryFixture
{
public:
    TGalleryFixture() : fFiles(fDir.path()), fHelp(fFiles, HelpDir())
    {
        fValid = fDir.isValid() && CopyFolder(FixturesDir() + QStringLiteral("/gallery/data"), fDir.path());
    }
    // What was kept goes in the reverse order (a link after the model that uses it; a prompt after
    // the one installed over it).
    ~TGalleryFixture()
    {
        while (!fKept.empty())
            fKept.pop_back();
    }
    TGalleryFixture(const TGalleryFixture &) = delete;
    TGalleryFixture &operator=(const TGalleryFixture &) = delete;

    // False when the data folder could not be made.
    bool IsValid() const { return fValid; }
    // The data folder, without a trailing "/".
    QString DataPath() const { return fDir.path(); }
    TKAVFiles &Files() { return fFiles; }
    const THelpAddress &Help() const { return fHelp; }
    TScriptedPrompt &Prompt() { return fPrompt; }
    TScriptedDialogRunner &Dialogs() { return fDialogs; }
    // The clock every window is given: 1 March 2024, 09:30.
    static QDateTime Now() { return QDateTime(QDate(2024, 3, 1), QTime(9, 30)); }

    // Keeps Object alive as long as the fixture (a presenter a window is built over).
    template <class T>
    T &Keep(std::unique_ptr<T> Object)
    {
        T &kept = *Object;
        fKept.push_back(std::shared_ptr<T>(std::move(Object)));
        return kept;
    }

private:
    static bool CopyFolder(const QString &From, const QString &To)
    {
        QDirIterator it(From, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = To + QLatin1Char('/') + QDir(From).relativeFilePath(source);
            if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(source, target))
                return false;
        }
        return true;
    }

    QTemporaryDir fDir;
    TKAVFiles fFiles;
    THelpAddress fHelp;
    TScriptedPrompt fPrompt;
    TScriptedDialogRunner fDialogs;
    std::vector<std::shared_ptr<void>> fKept;
    bool fValid = false;
};

} // namespace qelttest
