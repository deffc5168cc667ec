#pragma once
// The real program run inside a benchmark's process and driven as a technician drives it: the
// program entry's start-up (its global objects, logon, main window) in a folder of the benchmark's
// own, a first start that adds the administrator and makes and opens a project, then the project
// tree's nodes clicked, its pop-up menu's entries chosen and buttons clicked. Messages go to a quiet
// prompt (every question answered No), dialogs to the steps named for them.
#include "BenchFirstStart.h"

#include "main/forms/ProgramEntry.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTreeWidgetItem;
class QWidget;
class TFormQELT;
class TMainWindowModel;

namespace qeltbench {

// Runs the event loop until aDone holds, at most aMs; whether it holds.
bool WaitUntil(const std::function<bool()> &aDone, int aMs);

// The program's surroundings in aFolder, a folder of the benchmark's own (the lock, the data folder
// "data", "settings.ini", "QELT.INI"), as program aProgramName installed in /opt/qelt/bin, English,
// its messages to aPrompt.
TProgramEnvironment ProgramIn(const QString &aFolder, const QString &aProgramName, TUserPrompt &aPrompt);

class TProgramDriver
{
public:
    // The edition is named by its program file (aProgramName, e.g. "WXL-TOLC"); the data folder,
    // settings and lock lie in aFolder.
    TProgramDriver(const QString &aProgramName, const QString &aFolder);
    // The run's shut-down, when it started.
    ~TProgramDriver();
    TProgramDriver(const TProgramDriver &) = delete;
    TProgramDriver &operator=(const TProgramDriver &) = delete;

    // A first start: "Add Administrator" filled in, then a new project aProject made in the project
    // manager and opened. False with the reason.
    bool FirstStart(const QString &aProject, QString &aError);
    // The tree node at the text path from the root, or null.
    QTreeWidgetItem *Node(const QStringList &aPath) const;
    // A click on the node (its parents expanded first). False with the reason.
    bool ClickNode(const QStringList &aPath, QString &aError);
    // The node's pop-up menu, then its entry at the caption path ('&' left out). False with the reason.
    bool Popup(const QStringList &aNode, const QStringList &aEntry, QString &aError);
    TFormQELT &Window() const;
    TMainWindowModel &Model() const;

    TQuietPrompt Prompt;
    TStepDialogs Dialogs;

private:
    QString fProgramName;
    QString fFolder;
    TUserPrompt *fPreviousPrompt = nullptr;
    std::unique_ptr<TProgramEnvironment> fEnv;
    std::unique_ptr<TProgramRun> fRun;
};

} // namespace qeltbench
