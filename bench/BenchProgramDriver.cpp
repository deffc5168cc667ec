/*
 * Starts the whole program in the benchmark's process and works its main window through simulated
 * input. FirstStart registers the dialog steps, starts the run and waits for the window and then
 * the project view; the tree and menu calls need that run to exist. Waiting is done by pumping the
 * event loop, since the program shares this thread. Failures a benchmark can report come back as
 * false with a reason, while a missing window or project tree ends the program.
 */
#include "BenchProgramDriver.h"

#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace qeltbench {

namespace {

// A caption as the user reads it: no accelerator marks.
QString Plain(QString aCaption)
{
    return aCaption.remove(QLatin1Char('&')).trimmed();
}

QTreeWidget &Tree(TFormQELT &aWindow)
{
    auto *tree = aWindow.findChild<QTreeWidget *>(QStringLiteral("fcTVProject"));
    if (!tree)
        qFatal("the main window has no project tree");
    return *tree;
}

// The item brought into view as a user brings it: its parents expanded, the tree scrolled to it.
QPoint Reveal(QTreeWidget &aTree, QTreeWidgetItem *aItem)
{
    // An item under a collapsed parent has no visible rectangle, so each ancestor is expanded and
    // pending events are handled before the scroll. The point returned is in viewport coordinates,
    // which is why callers click the viewport and not the tree.
    for (QTreeWidgetItem *p = aItem->parent(); p; p = p->parent())
        p->setExpanded(true);
    QCoreApplication::processEvents();
    aTree.scrollToItem(aItem);
    return aTree.visualItemRect(aItem).center();
}

} // namespace

bool WaitUntil(const std::function<bool()> &aDone, int aMs)
{
    QDeadlineTimer deadline(aMs);
    // WaitForMoreEvents blocks until something arrives. Without this timer an idle program would
    // sleep past the deadline.
    QTimer tick; // the loop wakes at least this often to look
    tick.start(20);
    while (!aDone() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Asked once more, so a condition met during the last pass counts even when the time has run
    // out.
    return aDone();
}

TProgramEnvironment ProgramIn(const QString &aFolder, const QString &aProgramName, TUserPrompt &aPrompt)
{
    // The folder and program name are captured by value but the prompt by address, so the prompt
    // must outlive the environment.
    TProgramEnvironment env = TProgramEnvironment::System([aFolder, aProgramName, prompt = &aPrompt] {
        const QDir folder(aFolder);
        TStartupEnvironment s;
        s.ProgramFile = QStringLiteral("/opt/qelt/bin/") + aProgramName;
        s.DataFolder = folder.filePath(QStringLiteral("data"));
        s.SettingsFile = folder.filePath(QStringLiteral("settings.ini"));
        s.QELTIniFile = folder.filePath(QStringLiteral("QELT.INI"));
        s.ExecutableFile = QCoreApplication::applicationFilePath();
        s.Language.Locale = [] { return QLocale(QLocale::English, QLocale::UnitedStates); };
        s.Language.ProgramFile = s.ProgramFile;
        s.Language.CurrentDir = aFolder;
        s.Prompt = prompt;
        return s;
    });
    env.LockFolder = aFolder;
    env.FileVersion = QStringLiteral("4.41.0.0");
    return env;
}

TProgramDriver::TProgramDriver(const QString &aProgramName, const QString &aFolder)
    : fProgramName(aProgramName), fFolder(aFolder)
{
    fPreviousPrompt = SetUserPrompt(&Prompt);
    fEnv = std::make_unique<TProgramEnvironment>(ProgramIn(fFolder, fProgramName, Prompt));
}

// The run is finished and destroyed while the quiet prompt is still installed and fEnv, from which
// it was made, still exists. Dialogs is a member and goes after this body, so dialogs shown during
// shut-down still reach the steps.
TProgramDriver::~TProgramDriver()
{
    if (fRun)
        fRun->Finish();
    fRun.reset();
    SetUserPrompt(fPreviousPrompt);
}

bool TProgramDriver::FirstStart(const QString &aProject, QString &aError)
{
    Dialogs.Steps[QStringLiteral("FormNewUser")] = AddAdministrator;
    Dialogs.Steps[QStringLiteral("FormProject")] = [this, aProject](QDialog &d) {
        // Added while the FormProject step is itself running out of the same map. Inserting into a
        // std::map leaves existing entries where they are, so the running step stays valid.
        Dialogs.Steps[QStringLiteral("FormProjectName")] = [aProject](QDialog &n) {
            Type(n, QStringLiteral("EditProjectName"), aProject);
            Click(n, QStringLiteral("btnOK"));
        };
        Click(d, QStringLiteral("btnNewProject"));
        Click(d, QStringLiteral("btnOpenProject"));
    };
    fRun = std::make_unique<TProgramRun>(*fEnv);
    if (!fRun->Start() || !WaitUntil([this] { return fRun->Window() && fRun->Window()->isVisible(); }, 60000)) {
        aError = QStringLiteral("the program did not start: ") + Prompt.Errors.join(QStringLiteral(" / "));
        return false;
    }
    if (!WaitUntil([this] { return Model().ProjectViewVisible(); }, 60000)) {
        aError = QStringLiteral("the project did not open");
        return false;
    }
    // A dialog without a step was rejected and the start went on, so the project can be open and
    // the first start still not be the intended one.
    if (!Dialogs.Unexpected.isEmpty()) {
        aError = QStringLiteral("unexpected dialogs: ") + Dialogs.Unexpected.join(QStringLiteral(", "));
        return false;
    }
    return true;
}

// Goes down one level per text, comparing column 0 exactly and taking the first match among
// siblings. An empty path gives null.
QTreeWidgetItem *TProgramDriver::Node(const QStringList &aPath) const
{
    QTreeWidget &tree = Tree(Window());
    QTreeWidgetItem *item = nullptr;
    for (const QString &text : aPath) {
        QTreeWidgetItem *next = nullptr;
        const int count = item ? item->childCount() : tree.topLevelItemCount();
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem *child = item ? item->child(i) : tree.topLevelItem(i);
            if (child->text(0) == text)
                next = child;
        }
        if (!next)
            return nullptr;
        item = next;
    }
    return item;
}

bool TProgramDriver::ClickNode(const QStringList &aPath, QString &aError)
{
    QTreeWidgetItem *item = Node(aPath);
    if (!item) {
        aError = QStringLiteral("no tree node ") + aPath.join(QStringLiteral(" / "));
        return false;
    }
    QTreeWidget &tree = Tree(Window());
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, Reveal(tree, item));
    return true;
}

bool TProgramDriver::Popup(const QStringList &aNode, const QStringList &aEntry, QString &aError)
{
    QTreeWidgetItem *item = Node(aNode);
    if (!item) {
        aError = QStringLiteral("no tree node ") + aNode.join(QStringLiteral(" / "));
        return false;
    }
    QTreeWidget &tree = Tree(Window());
    const QPoint at = Reveal(tree, item);
    QTest::mouseClick(tree.viewport(), Qt::RightButton, Qt::NoModifier, at);
    // The simulated right click sends only mouse events, not the context menu event a real one
    // brings, so the tree's signal is emitted by hand.
    Q_EMIT tree.customContextMenuRequested(at);
    auto *menu = Window().findChild<QMenu *>(QStringLiteral("PopupMenuAdd"));
    if (!menu || !WaitUntil([menu] { return menu->isVisible(); }, 10000)) {
        aError = QStringLiteral("the pop-up menu did not open");
        return false;
    }
    QList<QAction *> level = menu->actions();
    QAction *chosen = nullptr;
    for (const QString &caption : aEntry) {
        // Cleared at each level, so a caption that is not found leaves null and not the parent
        // entry.
        chosen = nullptr;
        for (QAction *a : level)
            if (!a->isSeparator() && a->isVisible() && a->isEnabled() && Plain(a->text()) == caption)
                chosen = a;
        if (!chosen)
            break;
        if (QMenu *sub = chosen->menu()) {
            // The submenu is not really opened, so its signal is sent to let a handler fill or
            // update it before its entries are read.
            Q_EMIT sub->aboutToShow();
            level = sub->actions();
        }
    }
    menu->hide();
    // A path that stops at an entry with a submenu is refused, as is an empty path, which leaves
    // nothing chosen.
    if (!chosen || chosen->menu()) {
        aError = QStringLiteral("no pop-up entry ") + aEntry.join(QStringLiteral(" > "));
        return false;
    }
    // Directly connected slots run before trigger() returns, so steps for dialogs the entry opens
    // must be registered before Popup is called.
    chosen->trigger();
    return true;
}

TFormQELT &TProgramDriver::Window() const
{
    if (!fRun || !fRun->Window())
        qFatal("the program's main window is not there");
    return *fRun->Window();
}

// Needs the run that FirstStart creates.
TMainWindowModel &TProgramDriver::Model() const
{
    return *fRun->Model();
}

} // namespace qeltbench
