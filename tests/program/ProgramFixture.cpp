/*
 * Runs the whole program inside the test process and works it as a user would, by menu captions,
 * tree node texts and the object names of its forms. SetUp builds an environment around the case's
 * own folder and clock, Start hands it to a run, and Finish ends that run before TearDown takes
 * the environment apart. Dialogs are answered by steps that have to be registered before the
 * action that opens them, because the dialog runs to its end inside that action. The helpers
 * report what they cannot find or reach as test failures, so a case can chain them without
 * checking each result.
 */
#include "ProgramFixture.h"

#include "foundation/KAVFiles.h"
#include "foundation/RegIniComponent.h"
#include "foundation/SessionFolder.h"
#include "foundation/forms/MessageBoxPrompt.h"
#include "foundation/forms/WebHelpForm.h"
#include "foundation/forms/WidgetSinks.h"
#include "editors/ObjectInspectorModel.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "main/MainWindowModel.h"
#include "panels/KAVPanel.h"
#include "panels/PanelBase.h"
#include "property_model/PropertyProject.h"
#include "sim/QuietPrompt.h"
#include "main/QELTStartup.h"
#include "main/forms/ProgramEntry.h"
#include "main/forms/QELTForm.h"
#include "support/SettledClock.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>

namespace qeltprogram {

namespace {

// PBKDF2 iterations of the passwords a case's runs hash (the system's count is 200,000).
constexpr int kCasePasswordIterations = 1000;

// A caption as the user reads it: no accelerator marks, no trailing dots.
QString Plain(QString aCaption)
{
    // Doubled ampersands go too: "R&&D" becomes "RD". FindIn passes both the action's text and the
    // caption it looks for through here, so a path written "R&D" still matches.
    aCaption.remove(QLatin1Char('&'));
    aCaption = aCaption.trimmed();
    while (aCaption.endsWith(QLatin1Char('.')) || aCaption.endsWith(QChar(0x2026)))
        aCaption.chop(1);
    // Trimmed a second time because chopping the dots can bare a blank: "Open ..." is "Open "
    // after the loop.
    return aCaption.trimmed();
}

// The item with the caption; of two with the same caption (a menu of each panel family), the one
// shown.
QAction *FindIn(const QList<QAction *> &aActions, const QString &aCaption)
{
    // A hidden match is kept until a shown one turns up. If all matches are hidden the first is
    // returned, which lets Choose say that the item is hidden instead of missing.
    QAction *found = nullptr;
    for (QAction *a : aActions)
        if (!a->isSeparator() && Plain(a->text()) == Plain(aCaption)
            && (!found || (!found->isVisible() && a->isVisible())))
            found = a;
    return found;
}

// The actions along the caption path, starting at aTop; empty when one is missing.
QList<QAction *> PathOf(const QList<QAction *> &aTop, const QStringList &aPath)
{
    QList<QAction *> path;
    QList<QAction *> level = aTop;
    for (const QString &caption : aPath) {
        QAction *a = FindIn(level, caption);
        // No partial path is handed back: a caller that took the last action of one would choose a
        // parent menu instead of the item asked for.
        if (!a)
            return {};
        path << a;
        // An item without a submenu leaves the next level empty, so a path that goes on past it
        // counts as missing.
        level = a->menu() ? a->menu()->actions() : QList<QAction *>();
    }
    return path;
}

// An item counts only if its parents can be reached as well: an enabled entry under a disabled or
// hidden menu is not available. An empty path is what PathOf gives for a missing item.
bool Available(const QList<QAction *> &aPath)
{
    if (aPath.isEmpty())
        return false;
    for (QAction *a : aPath)
        if (!a->isVisible() || !a->isEnabled())
            return false;
    return true;
}

// Opens each menu along the path as a user does (its about-to-show runs), then chooses the item.
void Choose(const QList<QAction *> &aPath, const QStringList &aCaptions)
{
    // The path must not be empty, as its last action is triggered below. Each item is checked only
    // after the about-to-show handlers of the menus above it have run, since those may show, hide
    // or enable it.
    for (QAction *a : aPath) {
        if (!a->isVisible() || !a->isEnabled()) {
            ADD_FAILURE() << "\"" << aCaptions.join(QStringLiteral(" > ")).toStdString() << "\": \""
                          << Plain(a->text()).toStdString() << "\" is "
                          << (a->isVisible() ? "disabled" : "hidden");
            return;
        }
        if (QMenu *menu = a->menu())
            Q_EMIT menu->aboutToShow();
    }
    // The menus are told that they close before the item acts. An item that opens a modal dialog
    // returns from its trigger only once the dialog is done, and the handlers would come that
    // late.
    for (QAction *a : aPath)
        if (QMenu *menu = a->menu())
            Q_EMIT menu->aboutToHide();
    // The slots connected to the action run inside this call. A dialog they execute has been
    // answered and closed when it returns, which OpenProject and AddUser rely on.
    aPath.last()->trigger();
}

} // namespace

// A fixed moment, so that what the program derives from the time does not change with the day the
// cases run.
ProgramTest::ProgramTest() : fNow(QDate(2026, 3, 2), QTime(10, 0)) {}

ProgramTest::~ProgramTest() = default;

void ProgramTest::SetUp()
{
    ASSERT_TRUE(fDir.isValid());
    // StartAnotherCopy sets this variable so that a second process works in the folder of the
    // first. Unset or empty, the case uses its own temporary folder.
    const QByteArray named = qgetenv(kCaseFolderVariable);
    fFolder = named.isEmpty() ? fDir.path() : QString::fromLocal8Bit(named);
    ASSERT_TRUE(QDir().mkpath(CaseFile(QStringLiteral("home"))));
    // Made before the environment, which is given this clock's timers further down.
    fClock = std::make_unique<qelttest::TSettledClock>();
    // Nothing of the program reaches the user's own folders.
    fHomeBefore = qgetenv("HOME");
    qputenv("HOME", CaseFile(QStringLiteral("home")).toLocal8Bit());
    fAnswers = std::make_unique<TModalAnswers>();
    // The progress window comes and goes by itself, as the program's operations show it.
    fAnswers->Pass(QStringLiteral("FormProgress"));
    // The environment gets plain pointers to the prompt, so the prompt has to exist before it and
    // go after it.
    fPrompt = std::make_unique<TMessageBoxPrompt>();
    // What main() installs: the message beep, and the progress routines' window.
    fSinks = std::make_unique<TWidgetSinks>();
    // The function captures this and reads the members at the time it is called, not as they stood
    // in SetUp; the program name, for one, can be changed by Start.
    fEnv = std::make_unique<TProgramEnvironment>(TProgramEnvironment::System([this] {
        TStartupEnvironment env;
        env.ProgramFile = QStringLiteral("/opt/qelt/bin/") + fProgramName;
        env.DataFolder = Data();
        env.SettingsFile = SettingsFile();
        env.QELTIniFile = CaseFile(QStringLiteral("QELT.INI"));
        env.ExecutableFile = QCoreApplication::applicationFilePath();
        // The locale is fixed so that the language of the texts the cases compare does not hang on
        // the machine's settings.
        env.Language.Locale = [] { return QLocale(QLocale::English, QLocale::UnitedStates); };
        env.Language.ProgramFile = env.ProgramFile;
        env.Language.CurrentDir = fFolder;
        env.Prompt = fPrompt.get();
        // Every case logs on, most of them more than once: the passwords are hashed with fewer
        // iterations than the system's (the count is stored with each hash, which the logon checks
        // by it), so that a case spends its time on what it tries. The count the program uses
        // itself is proven by the user store's own tests.
        env.PasswordIterations = kCasePasswordIterations;
        return env;
    }));
    // Copies of the program that share a case folder also share the lock folder, unless a case
    // sets another one through LockFolder.
    fEnv->LockFolder = fFolder;
    fEnv->FileVersion = QStringLiteral("4.41.0.0");
    fEnv->SetPromptOwner = [this](QWidget *aOwner) { fPrompt->SetParent(aOwner); };
    // Reads fNow at each call: a case that changes it moves the program's time while the run goes
    // on.
    fEnv->Now = [this] { return fNow; };
    // The same clock that Settle waits on.
    fEnv->LinkTimers = fClock->Timers();
    fEnv->ReadingTime = TReadingTime{.MinimumMs = 20, .SlowCharsPerSecond = 1200, .FastCharsPerSecond = 3000};
}

void ProgramTest::TearDown()
{
    // A case that stopped at a failed assertion has not come to Exit. Its run is ended here, while
    // the environment it was built on still exists.
    if (fRun)
        Finish();
    // The environment goes first, as it refers to the prompt and the clock's timers; the rest
    // follows in the reverse of the order SetUp made it.
    fEnv.reset();
    fSinks.reset();
    fPrompt.reset();
    fAnswers.reset();
    fClock.reset();
    // The variable belongs to the whole process, so the next case would otherwise start with this
    // case's folder as its home.
    qputenv("HOME", fHomeBefore);
}

// Hands out the environment's own object, so a change made before Start is in what the run is
// built on. The reference ends with the environment in TearDown.
TKAVLinkTimings &ProgramTest::LinkTimings()
{
    return fEnv->LinkTimings;
}

TConvLinkTimings &ProgramTest::ConvLinkTimings()
{
    return fEnv->ConvLinkTimings;
}

// Only the pointer is stored: the caller keeps ownership and has to keep the object alive as long
// as the run may speak.
void ProgramTest::Voice(ISpeech *aSpeech)
{
    fEnv->Speech = aSpeech;
}

TReadingTime &ProgramTest::ReadingTime()
{
    return fEnv->ReadingTime;
}

// True once the main window is visible. The run is kept even when it did not start, so that Finish
// or TearDown still ends it and Running can be asked about it.
bool ProgramTest::Start(const QString &aProgramName)
{
    EXPECT_FALSE(fRun) << "a run is still going";
    // The name stays for later starts: an empty argument means the name used last, not the default
    // one.
    if (!aProgramName.isEmpty())
        fProgramName = aProgramName;
    fRun = std::make_unique<TProgramRun>(*fEnv);
    const bool shown =
        fRun->Start() && WaitUntil([this] { return fRun->Window() && fRun->Window()->isVisible(); });
    if (!shown) // said, not failed: some cases start a program that must refuse
        std::printf("[ program  ] the run did not start; message boxes shown: %s\n",
                    qPrintable(fAnswers->Boxes.join(QStringLiteral(" | "))));
    return shown;
}

namespace {

// The security page's five rows: question n chosen in row n, answered aAnswer + n; then its OK.
void AnswerSecurityRows(const qelttest::TFormDriver &aForm, const QString &aAnswer)
{
    for (int row = 1; row <= 5; ++row) {
        auto &box = aForm.Find<QComboBox>(QStringLiteral("cbSecurityQuestion%1_SD").arg(row));
        box.setCurrentIndex(row);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so
        // handlers that listen to it would miss the choice without this.
        Q_EMIT box.activated(row);
        // With "ans" as the answer the rows get "ans1" to "ans5", so no two answers are alike.
        aForm.Type(QStringLiteral("edtSecurityAnswer%1_SD").arg(row), aAnswer + QString::number(row));
    }
    aForm.Click("BitBtnOK_SD");
}

} // namespace

// Needs a case folder in which no user exists yet, since it waits for the new user form. An empty
// aProject closes the project manager without opening a project; otherwise a project of that name
// is made and opened.
void ProgramTest::FirstStart(const QString &aProject)
{
    On(QStringLiteral("FormNewUser"), [](QDialog &d) {
        qelttest::TFormDriver form(d);
        form.Type("edUserName", kAdmin);
        form.Type("edFirstName", "Ann");
        form.Type("edLastName", "Lee");
        form.Type("edPhone", "555-0100");
        form.Type("edEMail", "ann@example.org");
        form.Type("edPassword", kAdminPassword);
        form.Click("BitBtnOk_UD");
        AnswerSecurityRows(form, QStringLiteral("ans"));
    });
    // Set by the project manager's step. That form may open only after Start has returned, so the
    // flag is waited for below instead of being checked at once.
    bool managed = false;
    if (aProject.isEmpty()) {
        On(QStringLiteral("FormProject"), [&managed](QDialog &d) {
            managed = true;
            qelttest::TFormDriver(d).Click("btnClose");
        });
    } else {
        // The step for the name form is registered inside this one, before the click that opens
        // it. No row is chosen between the two clicks, so Open has to find the project just made
        // selected.
        On(QStringLiteral("FormProject"), [this, aProject, &managed](QDialog &d) {
            managed = true;
            On(QStringLiteral("FormProjectName"), [aProject](QDialog &n) {
                qelttest::TFormDriver name(n);
                name.Type("EditProjectName", aProject);
                name.Click("btnOK");
            });
            qelttest::TFormDriver form(d);
            form.Click("btnNewProject");
            form.Click("btnOpenProject");
        });
    }
    ASSERT_TRUE(Start());
    // The first activation goes on into the project manager.
    ASSERT_TRUE(WaitUntil([&managed] { return managed; })) << "the project manager did not open";
    if (!aProject.isEmpty()) {
        ASSERT_TRUE(WaitUntil([this] { return Model().ProjectViewVisible(); })) << "the project did not open";
    }
}

void ProgramTest::Answer(TModalAnswers::TButton aButton)
{
    fAnswers->Answer(std::move(aButton));
}

// aClickRemember asks for a click on the box, not for a state: what the box shows afterwards
// depends on what it showed before.
void ProgramTest::LogOn(QDialog &aLogon, const QString &aUser, const QString &aPassword, bool aClickRemember)
{
    qelttest::TFormDriver form(aLogon);
    if (aClickRemember)
        form.Click("cbRememberUserName");
    form.Type("meUserID", aUser);
    form.Type("mePassword", aPassword);
    form.Click("BitBtnOk");
}

// Looks at both type and object name, so a help window of the same type under another name is not
// taken for the full help. Null when none is visible.
TFormWebHelp *ProgramTest::ShownFullHelp()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *help = dynamic_cast<TFormWebHelp *>(w);
            help && w->objectName() == "FormFullHelp" && w->isVisible())
            return help;
    return nullptr;
}

void ProgramTest::StartAs(const QString &aUser, const QString &aPassword)
{
    // Registered first, because the logon form comes up while Start is still at work. If the logon
    // is refused, no main window appears and Start fails.
    On(QStringLiteral("FormKAVLogon"), [aUser, aPassword](QDialog &d) { LogOn(d, aUser, aPassword); });
    ASSERT_TRUE(Start());
}

// The regular end of a case: it fails if a window stays open or the exit code is not 0. Questions
// that leaving the program may ask need their answers registered beforehand.
void ProgramTest::Exit()
{
    ASSERT_TRUE(fRun && fRun->Window());
    Menu({QStringLiteral("Project"), QStringLiteral("Exit")});
    // The message loop ends once no window of the program is shown (the application quits on its
    // last window closed): none may be left.
    const bool ended = WaitUntil([] { return ShownWindows().isEmpty(); });
    EXPECT_TRUE(ended) << "the run goes on after Exit; windows shown: "
                       << ShownWindows().join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(Finish(), 0);
    // Looked at once more because Finish has since destroyed the run and handled the events it
    // left, and neither may leave a window behind.
    EXPECT_TRUE(ShownWindows().isEmpty()) << ShownWindows().join(QStringLiteral(", ")).toStdString();
}

int ProgramTest::Finish()
{
    // Calling it without a run is harmless, which lets TearDown and a case that has already left
    // the program use it alike.
    if (!fRun)
        return 0;
    const int code = fRun->Finish();
    fRun.reset();
    // Events left over by the run's objects are handled now, while the environment, the prompt and
    // the clock are still there.
    DrainEvents();
    return code;
}

bool ProgramTest::Running() const
{
    return fRun && fRun->Window();
}

// Looks the item up without opening any menu, so no about-to-show handler runs and the item's
// state is the one last set. Hidden and disabled items are returned too.
QAction *ProgramTest::MenuItem(const QStringList &aPath) const
{
    const QList<QAction *> path = PathOf(Window().menuBar()->actions(), aPath);
    return path.isEmpty() ? nullptr : path.last();
}

bool ProgramTest::MenuAvailable(const QStringList &aPath) const
{
    return Available(PathOf(Window().menuBar()->actions(), aPath));
}

// A missing item is a failure that does not stop the case, and nothing is chosen then.
void ProgramTest::Menu(const QStringList &aPath)
{
    const QList<QAction *> path = PathOf(Window().menuBar()->actions(), aPath);
    if (path.isEmpty()) {
        ADD_FAILURE() << "no menu item " << aPath.join(QStringLiteral(" > ")).toStdString();
        return;
    }
    Choose(path, aPath);
}

// Walks down one level for each text, comparing the first column exactly, unlike menu captions. Of
// equal siblings the first is taken; an empty path gives null, as a missing node does. Collapsed
// nodes are found as well.
QTreeWidgetItem *ProgramTest::Node(const QStringList &aPath) const
{
    auto &tree = Driver().Find<QTreeWidget>(QStringLiteral("fcTVProject"));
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

namespace {

// The item brought into view as a user brings it: its parents expanded, the tree scrolled to it.
QPoint Reveal(QTreeWidget &aTree, QTreeWidgetItem *aItem)
{
    for (QTreeWidgetItem *p = aItem->parent(); p; p = p->parent())
        if (!p->isExpanded())
            p->setExpanded(true);
    DrainEvents(); // the tree laid out as it shows
    aTree.scrollToItem(aItem);
    // The rectangle is in the coordinates of the viewport, which is why the callers send their
    // mouse events to the viewport and not to the tree.
    const QPoint at = aTree.visualItemRect(aItem).center();
    EXPECT_TRUE(aTree.isVisible() && aTree.viewport()->rect().contains(at))
        << "the node \"" << aItem->text(0).toStdString() << "\" is not in view";
    return at;
}

} // namespace

void ProgramTest::ClickNode(const QStringList &aPath)
{
    QTreeWidgetItem *item = Node(aPath);
    ASSERT_NE(item, nullptr) << "no tree node " << aPath.join(QStringLiteral(" / ")).toStdString();
    auto &tree = Driver().Find<QTreeWidget>(QStringLiteral("fcTVProject"));
    const QPoint at = Reveal(tree, item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Opens the node's pop-up menu with the right button and chooses the entry as Menu does, so the
// same checks of hidden and disabled items apply.
void ProgramTest::Popup(const QStringList &aNode, const QStringList &aEntry)
{
    QTreeWidgetItem *item = Node(aNode);
    ASSERT_NE(item, nullptr) << "no tree node " << aNode.join(QStringLiteral(" / ")).toStdString();
    auto &tree = Driver().Find<QTreeWidget>(QStringLiteral("fcTVProject"));
    const QPoint at = Reveal(tree, item);
    QTest::mousePress(tree.viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, Qt::NoModifier, at);
    // The mouse events that QTest sends to a widget do not bring a context menu request with them,
    // so it is sent by hand, with the position both in the viewport and on the screen.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree.viewport(), &menuEvent);
    auto *menu = Window().findChild<QMenu *>(QStringLiteral("PopupMenuAdd"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitUntil([menu] { return menu->isVisible(); })) << "the pop-up menu did not open";
    // Looked up only now that the menu is open, so entries made or changed on opening are the ones
    // found.
    const QList<QAction *> path = PathOf(menu->actions(), aEntry);
    // The menu closes as the entry is chosen.
    menu->hide();
    // Checked after the menu is hidden, so a missing entry does not leave an open pop-up in the
    // way of the case's next clicks.
    if (path.isEmpty()) {
        ADD_FAILURE() << "no pop-up entry " << aEntry.join(QStringLiteral(" > ")).toStdString();
        return;
    }
    Choose(path, aEntry);
}

// Works on the project through the property classes, without the main window or its menus. The
// project has to exist in the version folder named below.
void ProgramTest::AddOlderPanels(const QString &aProject,
                                 const std::vector<std::pair<QString, TPanelType>> &aPanels)
{
    TKAVFiles files(Data());
    TRegIniObj settings(KAV_QYX, SettingsFile());
    sim::TQuietPrompt prompt;
    TPropProject project(files, settings, prompt);
    const QString version = QStringLiteral("01_00_00");
    ASSERT_TRUE(project.OpenProject(files.GetProjectFileName(aProject, version)))
        << project.LastError().toStdString();
    project.SetFolder(files.GetProjectVersionPath(aProject, version));
    project.UseForPanelFileNames();
    for (const auto &[name, type] : aPanels) {
        // The region entry and the panel get the same name and type. A failure of either ends the
        // loop, and panels added in earlier rounds stay.
        ASSERT_TRUE(project.AddPanelAsRegion(project.NumRegion(), name, type)) << name.toStdString();
        ASSERT_TRUE(project.NewPanel(type, name)) << project.LastError().toStdString();
    }
}

void ProgramTest::OpenProject(const QString &aName)
{
    bool chosen = false;
    On(QStringLiteral("FormProject"), [aName, &chosen](QDialog &d) {
        qelttest::TFormDriver form(d);
        auto &projects = form.Find<QTreeWidget>("lvProject");
        for (int i = 0; i < projects.topLevelItemCount(); ++i)
            if (projects.topLevelItem(i)->text(0) == aName) {
                projects.setCurrentItem(projects.topLevelItem(i));
                chosen = true;
            }
        // A failed assertion leaves only this step, not OpenProject, which is why chosen is
        // asserted again after the menu call.
        ASSERT_TRUE(chosen) << "no project " << aName.toStdString();
        form.Click("btnOpenProject");
    });
    Menu({QStringLiteral("Project"), QStringLiteral("Open")});
    ASSERT_TRUE(chosen);
    ASSERT_TRUE(WaitUntil([this] { return Model().ProjectViewVisible(); })) << "the project did not open";
}

// Returns the new user's name and temporary password. Failures here do not stop the case, so
// either can come back empty and a caller that needs them should check.
std::pair<QString, QString> ProgramTest::AddUser(TAuthority aRole)
{
    QString user;
    On(QStringLiteral("FormUserMgr"), [this, &user, aRole](QDialog &d) {
        qelttest::TFormDriver form(d);
        // Registered before the click on the add button, which opens this form.
        On(QStringLiteral("FormAddUserType"), [aRole](QDialog &t) {
            // The list names the roles in their order, Administrator first.
            qelttest::TFormDriver(t).Find<QListWidget>("lvUserType").setCurrentRow(int(aRole));
            qelttest::TFormDriver(t).Click("btnOK");
        });
        form.Click("BitBtnAddUser");
        // The user just added is expected to be the current row. Its name is copied out now
        // because the list goes with the form.
        auto &users = form.Find<QTreeWidget>("lvUsers");
        ASSERT_NE(users.currentItem(), nullptr);
        user = users.currentItem()->text(0);
        On(QStringLiteral("FormUserProj"), [](QDialog &p) {
            // Ctrl+A selects the whole list, so the user is assigned to all projects shown.
            qelttest::TFormDriver(p).Key("lvProject", Qt::Key_A, Qt::ControlModifier);
            qelttest::TFormDriver(p).Click("btnOK");
        });
        form.Click("btnAssignProject");
        form.Click("btnClose");
    });
    Menu({QStringLiteral("Management"), QStringLiteral("User")});
    EXPECT_FALSE(user.isEmpty());
    // The temporary password is told once, in a notice.
    const QRegularExpression told(QStringLiteral("password for this user account is (\\S+) "));
    QString temporary;
    // The pattern takes the characters up to the blank after the password; should several notices
    // match, the last one counts.
    for (const QString &box : Answers().TakeBoxes())
        if (const auto m = told.match(box); m.hasMatch())
            temporary = m.captured(1);
    EXPECT_FALSE(temporary.isEmpty());
    return {user, temporary};
}

// Only registers the step, so it has to be called before the logon that asks for a new password.
// aFirst may be empty; if given, it runs on the untouched form and must leave it open, as the
// entries follow.
void ProgramTest::ExpectPasswordRenewal(std::function<void(QDialog &)> aFirst)
{
    On(QStringLiteral("FormChangePassword"), [aFirst](QDialog &d) {
        if (aFirst)
            aFirst(d);
        qelttest::TFormDriver form(d);
        form.Type("edtNewPassword", QString::fromLatin1(kOperatorPassword));
        form.Type("edtConfirmPassword", QString::fromLatin1(kOperatorPassword));
        form.Click("BitBtnOK_PR");
        AnswerSecurityRows(form, QStringLiteral("op"));
    });
}

// If a panel is open already, the wait ends at once. The name returned is then the new panel's
// only because the menu entry has opened it by the time Popup returns. Empty when no panel is
// open.
QString ProgramTest::AddPanel(const QStringList &aContainer, const QString &aModel)
{
    Popup(aContainer, {QStringLiteral("Add Panel"), aModel});
    EXPECT_TRUE(WaitUntil([this] { return Model().Panel() != nullptr; })) << "no panel opened";
    return Model().Panel() ? Model().Panel()->PanelName() : QString();
}

TFormObjectInspector &ProgramTest::Inspector() const
{
    return Driver().Find<TFormObjectInspector>(QStringLiteral("FormObjectInspector"));
}

// The pointers belong to the program and can end with the panel shown, so fetch them again after a
// click that changes it.
QList<TPropBase *> ProgramTest::Inspected() const
{
    return Inspector().Model().Props();
}

namespace {

int RowOf(TObjectInspectorModel &aModel, const QString &aProp)
{
    for (int r = 0; r < aModel.PropCount(); ++r)
        if (aModel.GetPropName(r) == aProp)
            return r;
    return -1;
}

} // namespace

void ProgramTest::EditRow(const QString &aProp, const QString &aText, TRowEnd aEnd)
{
    TFormObjectInspector &inspector = Inspector();
    ASSERT_NO_FATAL_FAILURE(ClickValue(aProp));
    qelttest::TFormDriver form(inspector);
    // Asked for after the click, because the clicked row decides which editor is active.
    QWidget *editor = inspector.EditorWidget(inspector.Model().ActiveEditor());
    ASSERT_NE(editor, nullptr) << "no editor on " << aProp.toStdString();
    ASSERT_TRUE(editor->isVisible());
    // An entry left open depends on the editor really having the focus, and a widget gets it only
    // in the active window.
    if (aEnd == TRowEnd::LeftOpen) {
        QApplication::setActiveWindow(&Window());
        editor->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(editor->hasFocus());
    }
    form.Type(editor->objectName(), aText);
    if (aEnd == TRowEnd::LeftOpen) {
        // Nothing ends the entry.
    } else if (aEnd == TRowEnd::ByReturn) {
        QTest::keyClick(editor, Qt::Key_Return);
    } else if (aEnd == TRowEnd::ByTab) {
        QTest::keyClick(editor, Qt::Key_Tab);
    } else {
        form.Leave(editor->objectName());
    }
}

int ProgramTest::InspectorRow(const QString &aProp) const
{
    return RowOf(Inspector().Model(), aProp);
}

void ProgramTest::ClickValue(const QString &aProp)
{
    const int row = InspectorRow(aProp);
    ASSERT_GE(row, 0) << "no inspector row " << aProp.toStdString();
    auto &grid = qelttest::TFormDriver(Inspector()).Find<QTableWidget>(QStringLiteral("DrawGridPropValue"));
    // The rectangle of a cell scrolled out of sight lies outside the viewport, and a click at its
    // middle would miss the cell. Table rows match the model's rows, with the value in column 0.
    grid.scrollToItem(grid.item(row, 0));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid.visualItemRect(grid.item(row, 0)).center());
}

QLabel &ProgramTest::RefusalLine() const
{
    return qelttest::TFormDriver(Inspector()).Find<QLabel>(QStringLiteral("lblEditRefused"));
}

// A null string stands for a missing row; InspectorRow tells a missing row from an empty one.
QString ProgramTest::RowText(const QString &aProp) const
{
    TObjectInspectorModel &model = Inspector().Model();
    const int row = RowOf(model, aProp);
    return row < 0 ? QString() : model.RowText(row);
}

bool ProgramTest::WaitUntil(const std::function<bool()> &aCondition, int aTimeoutMs)
{
    return WaitFor(aCondition, aTimeoutMs);
}

bool ProgramTest::Settle(int aTimeoutMs)
{
    return fClock->Settle(aTimeoutMs);
}

QStringList ProgramTest::ShownWindows()
{
    QStringList shown;
    // Open menus are top-level widgets too and are left out. A window without an object name is
    // listed by its class name, so that it still shows up in Exit's check.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !qobject_cast<QMenu *>(w))
            shown << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    return shown;
}

TFormQELT &ProgramTest::Window() const
{
    // Thrown because a function that returns a reference cannot use the fatal assertions, and
    // there is no window to hand back.
    if (!fRun || !fRun->Window())
        throw std::runtime_error("no main window");
    return *fRun->Window();
}

// Takes a run for granted, without the check that Window makes, so call it only after a start.
TMainWindowModel &ProgramTest::Model() const
{
    return *fRun->Model();
}

qelttest::TFormDriver ProgramTest::Driver() const
{
    return qelttest::TFormDriver(Window());
}

// aRelative is appended as text: "a.txt" gives data/a.txt in the case folder, and an empty one
// gives the data folder with its closing slash.
QString ProgramTest::Data(const QString &aRelative) const
{
    return CaseFile(QStringLiteral("data/")) + aRelative;
}

// QDir returns an absolute path unchanged, so only relative names end up in the case folder.
QString ProgramTest::CaseFile(const QString &aRelative) const
{
    return QDir(fFolder).filePath(aRelative);
}

void ProgramTest::LockFolder(const QString &aFolder)
{
    fEnv->LockFolder = aFolder;
}

void ProgramTest::ProgramFolder(const QString &aFolder)
{
    fEnv->ProgramFolder = aFolder;
}

QString ProgramTest::SettingsFile() const
{
    return CaseFile(fSettingsName);
}

// The server is returned even if it did not start; the failure is reported but does not stop the
// case, and the pointer is not null.
std::unique_ptr<sim::TPanelServer> ProgramTest::StartPanel(sim::TTransport aTransport, sim::TPanelConfig aConfig)
{
    auto server = std::make_unique<sim::TPanelServer>(aTransport, std::move(aConfig));
    QString error;
    EXPECT_TRUE(server->Start(error)) << error.toStdString();
    return server;
}

QStringList ProgramTest::StoredBlocks(const sim::TPanel &aPanel)
{
    QStringList names;
    for (const sim::TWriteRecord &r : aPanel.Writes()) {
        QString name;
        switch (r.Kind) {
        case 0: name = QStringLiteral("Panel Configuration"); break;
        case 2:
            // The address shown is the stored id on loop 0 and one more on other loops: id 5 gives
            // "Loop 0, Address 5", but "Loop 1, Address 6".
            name = QStringLiteral("Loop %1, Address %2").arg(r.Index).arg(r.Index == 0 ? r.Id : r.Id + 1);
            break;
        default: name = QStringLiteral("block kind %1").arg(r.Kind); break;
        }
        // Only neighbours are merged: a block written in several pieces is named once, while one
        // written again after another block appears again, so the list keeps the order of writing.
        if (names.isEmpty() || names.constLast() != name)
            names << name;
    }
    return names;
}

// Sets the connection type, address and port in the panel's properties and connects nothing
// itself.
void ProgramTest::ConnectOverLoopback(TKAVPanel &aPanel, quint16 aPort)
{
    aPanel.GetPropPanel()->SetConnection_Type(ctTcpIp);
    TPropTCPIP &tcp = *aPanel.GetPropTCPIP();
    tcp.SetIP1(127);
    tcp.SetIP2(0);
    tcp.SetIP3(0);
    tcp.SetIP4(1);
    tcp.SetTCP_IP_Port(aPort);
}

QStringList ScratchFoldersIn(const QString &aData)
{
    QStringList folders;
    // Hidden folders are asked for explicitly, as QDir leaves them out otherwise. Links are
    // skipped, so only real folders with a session folder's name are listed.
    for (const QFileInfo &info : QDir(aData).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!info.isSymLink() && IsSessionFolderName(info.fileName()))
            folders << info.absoluteFilePath();
    return folders;
}

// Runs this same test executable for one case in the given folder and waits until it prints
// aMarker; aSaid gets the rest of that line. The copy is still the caller's to end, and aSaid is
// untouched on failure.
void StartAnotherCopy(QProcess &aCopy, const QString &aCaseFolder, const QString &aCase, const char *aVariable,
                      const QString &aValue, const char *aMarker, QString &aSaid)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kCaseFolderVariable), aCaseFolder);
    env.insert(QString::fromLatin1(aVariable), aValue);
    aCopy.setProcessEnvironment(env);
    aCopy.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + aCase});
    ASSERT_TRUE(aCopy.waitForStarted());
    const QByteArray marker(aMarker);
    QByteArray out;
    // Output arrives in pieces, so the marker alone is not enough: without the line's end the
    // value after it could be cut short.
    const auto said = [&] {
        const qsizetype at = out.indexOf(marker);
        return at >= 0 && out.indexOf('\n', at) > at;
    };
    // The time limit holds for each wait, not for the whole loop. The loop also ends when the copy
    // exits without having printed the marker, and the assertion then shows what it did print.
    while (!said() && aCopy.waitForReadyRead(kGuardMs))
        out += aCopy.readAllStandardOutput();
    ASSERT_TRUE(said()) << out.toStdString() << aCopy.readAllStandardError().toStdString();
    // For the marker "port=" and the line "port= 42" this gives "42": the text from behind the
    // marker to the line's end, without the blanks around it.
    const qsizetype at = out.indexOf(marker) + marker.size();
    aSaid = QString::fromLocal8Bit(out.mid(at, out.indexOf('\n', at) - at).trimmed());
}

} // namespace qeltprogram
