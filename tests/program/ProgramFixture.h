#pragma once
// The program suite: the whole program as a technician starts it (the program entry's start-up,
// its real main window and windows, its own message boxes and dialog runner), on a data folder,
// settings and HOME of the case's own on the disk, under the offscreen platform with a fixed clock,
// driven by menus, keys and clicks. Each case is one process (ctest runs them apart), as the program
// is. The session's and the links' timers, and the simulated panels' delays, run on Clock(): a
// time-out falls due only once nothing is on its way, however slow the machine.
//
// Adding a case: a TEST_F(ProgramTest, ...) in any tests/program/*.cpp. Queue the answers to the
// dialogs and questions a step will meet before the step (On(), Answer(); see ModalAnswers.h), then
// drive the window:
//
//   TEST_F(ProgramTest, SomethingATechnicianDoes)
//   {
//       FirstStart("Alpha");                          // Add Administrator, new project "Alpha" opened
//       Popup({"Alpha"}, {"Add Panel", "QYXE"});      // the tree's pop-up on a node, then an entry
//       ClickNode({"Alpha", "Panel1", "Contact"});    // a click on a tree node by its text path
//       Answer(QMessageBox::Yes);                     // the next question gets Yes
//       Menu({"Project", "Close"});                   // a menu item by its caption path ('&' left out)
//       ASSERT_TRUE(WaitUntil([&] { return ...; }));  // the event loop runs until it holds
//       Exit();                                       // Project > Exit; the run ended, no window left
//       StartAs("chief");                             // the next run, logged on
//   }
//
// Window() and Model() are the running main window and its presenter; Driver() drives the window's
// controls by name (TFormDriver); Data() is the program's data folder. StartPanel() puts a simulated
// panel on a pseudo-terminal or a loopback port.
#include "ModalAnswers.h"

#include "comm/ConvLinkTimings.h"
#include "comm/uKAVCommunication.h"
#include "property_model/PropertyType.h"
#include "sim/SimPanelServer.h"
#include "support/FormDriver.h"
#include "support/SettledClock.h"

#include <QDateTime>
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

class ISpeech;
class TKAVPanel;
struct TReadingTime;
class QAction;
class QMenu;
class QProcess;
class QTreeWidgetItem;
class QLabel;
class TFormObjectInspector;
class TFormQELT;
class TFormWebHelp;
class TPropBase;
class TMainWindowModel;
class TMessageBoxPrompt;
class TProgramRun;
class TWidgetSinks;
struct TProgramEnvironment;

namespace qeltprogram {

// Names the case folder of a process that a case starts to stand for another copy of the program
// (a case of the suite run with a filter): its runs use that folder (data folder, settings, home,
// lock folder) in place of a folder of their own.
inline constexpr char kCaseFolderVariable[] = "QELT_PROGRAM_CASE_FOLDER";

// The scratch folders ("Session-XXXXXX") in the data folder aData: real folders of that name (no
// link), as absolute paths.
QStringList ScratchFoldersIn(const QString &aData);

// Starts another copy of this test program running the one case aCase (its full name) on the case
// folder aCaseFolder, with aVariable set to aValue, and waits until it has printed a whole line that
// starts with aMarker; aSaid is the rest of that line, trimmed.
void StartAnotherCopy(QProcess &aCopy, const QString &aCaseFolder, const QString &aCase, const char *aVariable,
                      const QString &aValue, const char *aMarker, QString &aSaid);

// The administrator every first start makes.
inline constexpr char kAdmin[] = "chief";
inline constexpr char kAdminPassword[] = "Fire#Alarm7";
// The password an Operator's first logon renews its temporary one to (ExpectPasswordRenewal).
inline constexpr char kOperatorPassword[] = "Panel#Check5";

class ProgramTest : public ::testing::Test
{
protected:
    ProgramTest();
    ~ProgramTest() override;
    void SetUp() override;
    void TearDown() override;

    // ---- Runs ----
    // A run of the program (the edition named by aProgramName; none: the edition of the run before,
    // at first "QYX-TOLC"); true when its main window shows. The logon's dialogs must be queued
    // before. A start that fails names the message boxes that ended it.
    bool Start(const QString &aProgramName = QString());
    // The edition the next runs start as (by its program file's name), FirstStart and StartAs too.
    void Edition(const QString &aProgramName) { fProgramName = aProgramName; }
    // A first start: "Add Administrator" filled in for kAdmin; the project manager that follows
    // makes and opens aProject (none: it is closed).
    void FirstStart(const QString &aProject = QString());
    // A later start, logged on as aUser; the project manager is not opened by itself.
    void StartAs(const QString &aUser = QString::fromLatin1(kAdmin),
                 const QString &aPassword = QString::fromLatin1(kAdminPassword));
    // The addressable logon dialog filled in for aUser and OK pressed; the remember box clicked first
    // when aClickRemember is set.
    static void LogOn(QDialog &aLogon, const QString &aUser = QString::fromLatin1(kAdmin),
                      const QString &aPassword = QString::fromLatin1(kAdminPassword), bool aClickRemember = false);
    // The full help's own window while it is on screen (Help Topics, F1 with no project open); null
    // otherwise.
    static TFormWebHelp *ShownFullHelp();
    // Project > Exit, then: the main window closed, no window of the program left, the shut-down run
    // and its exit code 0.
    void Exit();
    // The shut-down of a run without Exit (a failed case); exit code.
    int Finish();
    bool Running() const;

    // ---- Driving ----
    // Chooses the menu item at the caption path, each caption as the user reads it ('&' and a
    // trailing "..." may be left out); fails when an item is missing, hidden or disabled.
    void Menu(const QStringList &aPath);
    // The item at the caption path (null when missing), and whether a user can choose it.
    QAction *MenuItem(const QStringList &aPath) const;
    bool MenuAvailable(const QStringList &aPath) const;
    // A left click on the tree node at the text path from the root ("Alpha", "Region1", ...).
    void ClickNode(const QStringList &aPath);
    // A right click on the node, then the pop-up menu's entry at the caption path.
    void Popup(const QStringList &aNode, const QStringList &aEntry);
    QTreeWidgetItem *Node(const QStringList &aPath) const;
    // Answers to what the next steps show (ModalAnswers.h).
    void On(const QString &aDialog, TModalAnswers::TStep aStep) { fAnswers->On(aDialog, std::move(aStep)); }
    // (Out of line: a variant moved inline into a case's body makes GCC warn of a QString it thinks
    // uninitialised.)
    void Answer(TModalAnswers::TButton aButton);
    TModalAnswers &Answers() { return *fAnswers; }
    // Project > Open..., the project chosen in the project manager and opened.
    void OpenProject(const QString &aName);
    // An Operator added in the user manager (Management > User), with every project; its name and
    // the temporary password the notice told.
    std::pair<QString, QString> AddOperator() { return AddUser(auOperator); }
    // The same for a user of aRole.
    std::pair<QString, QString> AddUser(TAuthority aRole);
    // The next logon's password renewal queued: the temporary password renewed to
    // kOperatorPassword and the security questions answered (aFirst looks at the dialog before).
    void ExpectPasswordRenewal(std::function<void(QDialog &)> aFirst = {});
    // Panels written into project aProject (its version 01_00_00) while the program is not running,
    // as a stored project holds them: each a new panel of its model, its entry a region of its own.
    // The panels no edition adds itself (the conventional models) come this way.
    void AddOlderPanels(const QString &aProject, const std::vector<std::pair<QString, TPanelType>> &aPanels);
    // The tree pop-up's Add Panel > aModel on the container node; the new panel is opened and shown.
    // Returns its name.
    QString AddPanel(const QStringList &aContainer, const QString &aModel = QStringLiteral("QYXD"));
    // The object inspector of the main window, and the objects it shows.
    TFormObjectInspector &Inspector() const;
    QList<TPropBase *> Inspected() const;
    // A click on the value of the inspector's row aProp (its property name), aText typed over it,
    // and the focus moved on (the value stored), or Return or Tab pressed in the editor, or nothing
    // (LeftOpen: the editor stays open with the keyboard focus, in the active main window, as a
    // user's click on the cell leaves it). The row's text as the inspector shows it.
    enum class TRowEnd { ByLeaving, ByReturn, ByTab, LeftOpen };
    void EditRow(const QString &aProp, const QString &aText, TRowEnd aEnd = TRowEnd::ByLeaving);
    QString RowText(const QString &aProp) const;
    // The inspector's row of property aProp, -1 when it shows none.
    int InspectorRow(const QString &aProp) const;
    // A click on the value of the inspector's row aProp, as a user starts an edit.
    void ClickValue(const QString &aProp);
    // The inspector's line that says why its values take no edit.
    QLabel &RefusalLine() const;
    // Runs the event loop until aCondition holds (false after aTimeoutMs).
    [[nodiscard]] bool WaitUntil(const std::function<bool()> &aCondition, int aTimeoutMs = kGuardMs);
    // Runs the event loop until nothing more comes by itself: the program has nothing left to do,
    // the simulated panels have handled and sent everything, and no single-shot timer of the
    // session or the links nor a panel's delay is pending (Clock().Still()). False after aTimeoutMs.
    [[nodiscard]] bool Settle(int aTimeoutMs = kGuardMs);
    // The program's top-level windows that are shown.
    static QStringList ShownWindows();

    TFormQELT &Window() const;
    TMainWindowModel &Model() const;
    qelttest::TFormDriver Driver() const;
    // The case's folder (its own temporary folder, or the one kCaseFolderVariable names): the data
    // folder, the settings, the home and the lock folder lie in it.
    const QString &CaseFolder() const { return fFolder; }
    // The program's data folder ("/"-terminated) and a path in it.
    QString Data(const QString &aRelative = QString()) const;
    // The settings file the program reads at start-up (what its installer and its windows set), and
    // its name in the case's folder for the next runs ("settings.ini" unless a case names another).
    QString SettingsFile() const;
    void SettingsName(const QString &aName) { fSettingsName = aName; }
    // The folder of the single-instance lock in the next runs (the case's own folder unless set).
    void LockFolder(const QString &aFolder);
    // The folder the next runs take for the program file's (its help pages, training set and logon
    // pictures are found from it; the test program's own folder unless set).
    void ProgramFolder(const QString &aFolder);
    // What the next runs start with (a case makes another copy's run from it).
    const TProgramEnvironment &Environment() const { return *fEnv; }

    // A simulated addressable panel on a pseudo-terminal or a loopback port, started.
    std::unique_ptr<sim::TPanelServer> StartPanel(sim::TTransport aTransport, sim::TPanelConfig aConfig = {});
    // aPanel set to connect by TCP/IP to 127.0.0.1, port aPort (a panel StartPanel put on loopback).
    static void ConnectOverLoopback(TKAVPanel &aPanel, quint16 aPort);
    // The blocks a simulated panel stored, in order, by the names the program gives them in its log
    // ("Panel Configuration", "Loop 0, Address 12"); a block stored again in a row counts once.
    static QStringList StoredBlocks(const sim::TPanel &aPanel);

    // The clock the program reads.
    QDateTime fNow;
    // The addressable links' time-outs of the next runs (the system's unless a case shortens them).
    TKAVLinkTimings &LinkTimings();
    // The conventional link's intervals of the next runs (likewise).
    TConvLinkTimings &ConvLinkTimings();
    // The clock the runs' session and links time on, with the simulated panels' delays
    // (support/SettledClock.h): a time-out falls due only once nothing is on its way. Clock().Now()
    // is the time on it, in ms.
    qelttest::TSettledClock &Clock() { return *fClock; }
    // Training mode's narration in the next runs: the voice (null, at first: the program's) and how
    // long a narration no voice speaks stays on screen (shortened in the suite, so that a tour plays
    // in a moment, unless a case sets the program's).
    void Voice(ISpeech *aSpeech);
    TReadingTime &ReadingTime();

private:
    QString CaseFile(const QString &aRelative) const;

    std::unique_ptr<qelttest::TSettledClock> fClock; // outlives the runs, whose timers it made
    QTemporaryDir fDir;
    QString fFolder; // the case folder
    QString fProgramName = QStringLiteral("QYX-TOLC");
    QString fSettingsName = QStringLiteral("settings.ini");
    QByteArray fHomeBefore;
    std::unique_ptr<TModalAnswers> fAnswers;
    std::unique_ptr<TMessageBoxPrompt> fPrompt;
    std::unique_ptr<TWidgetSinks> fSinks;
    std::unique_ptr<TProgramEnvironment> fEnv;
    std::unique_ptr<TProgramRun> fRun;
};

} // namespace qeltprogram
