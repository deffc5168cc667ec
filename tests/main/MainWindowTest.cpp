// The main window's start-up and shut-down over real global objects on a data folder of the test's
// own: the program entry (single instance, failed and cancelled starts, their exit codes), the first start
// into the project manager, the log of a run, the menus after a logon, and the form's tree.
#include "devices/DefaultDevicesComponent.h"
#include "file_formats/IActivity.h"
#include "property_model/StatusComponent.h"
#include "foundation/Crypto.h"
#include "foundation/HelpAddress.h"
#include "foundation/KAVFiles.h"
#include "foundation/ProgramTitle.h"
#include "foundation/QELTGlobal.h"
#include "foundation/RegIniComponent.h"
#include "foundation/XMLTemplates.h"
#include "property_model/PropertyComPort.h"
#include "main/MainWindowHelp.h"
#include "main/MainWindowModel.h"
#include "main/QELTStartup.h"
#include "main/SingleInstance.h"
#include "main/forms/ProgramEntry.h"
#include "main/forms/QELTForm.h"
#include "main/MainSession.h"
#include "main/PanelView.h"
#include "main/SessionCommands.h"
#include "main/forms/DiagnosticsBinding.h"
#include "main/forms/KAVCommunicationPage.h"
#include "main/forms/PanelViewBinding.h"
#include "main/forms/SessionBinding.h"
#include "comm/uKAVSessionManager.h"
#include "diagnostics/DiagnosticsPresenter.h"
#include "diagnostics/uDiagnostics_MappingErrors.h"
#include "panels/KAVPanel.h"
#include "panels/KAVTemplate.h"
#include "PanelOpeningFixture.h"
#include "support/HelpPages.h"
#include "support/WaitFor.h"
#include "property_model/PropertyProject.h"
#include "support/FormDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"
#include "users/UserComponent.h"
#include "users/forms/LogonDialogsForm.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using qelttest::TFormDriver;

// "Add Administrator" filled in and accepted.
void AddAdministrator(QDialog &d)
{
    // The dialog is filled in two stages under one window: BitBtnOk_UD accepts the user data, and
    // after that the security questions are answered and BitBtnOK_SD ends it. The two button names
    // differ in the case of the k, so they cannot be swapped or copied from each other.
    TFormDriver form(d);
    form.Type("edUserName", "chief");
    form.Type("edFirstName", "Ann");
    form.Type("edLastName", "Lee");
    form.Type("edPhone", "555-0100");
    form.Type("edEMail", "ann@example.org");
    form.Type("edPassword", "Fire#Alarm7");
    form.Click("BitBtnOk_UD");
    // Row r picks entry r of its own list, so the five questions differ. Row 3, for example, sets
    // cbSecurityQuestion3_SD to index 3 and types "ans3" as its answer.
    for (int row = 1; row <= 5; ++row) {
        auto &box = form.Find<QComboBox>(QStringLiteral("cbSecurityQuestion%1_SD").arg(row));
        box.setCurrentIndex(row);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand for handlers that listen to it.
        Q_EMIT box.activated(row);
        form.Type(QStringLiteral("edtSecurityAnswer%1_SD").arg(row), QStringLiteral("ans%1").arg(row));
    }
    form.Click("BitBtnOK_SD");
}

// Runs the program entry on a temporary folder of its own. Environment() describes one start-up,
// Program() wraps it for RunProgram, and the Activities functions read back what the run logged.
// Message prompts land in fPrompt and modal dialogs are answered by the handlers registered in
// fDialogs, so no test waits for a person.
class MainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a folder
        // that could not be made.
        ASSERT_TRUE(fDir.isValid());
        SetUserPrompt(nullptr);
    }

    // The paths for data, settings and INI file lie under fDir, and the data folder is not created
    // here: a test that wants something in it beforehand has to make the folder itself. The
    // program name becomes the last part of ProgramFile and bears on the channel: "foo" gives ZMB
    // in the shut-down test below.
    TStartupEnvironment Environment(const QString &aProgramName = QStringLiteral("QYX-TOLC"))
    {
        TStartupEnvironment env;
        env.ProgramFile = QStringLiteral("/opt/qelt/bin/") + aProgramName;
        env.DataFolder = fDir.filePath(QStringLiteral("data"));
        env.SettingsFile = fDir.filePath(QStringLiteral("settings.ini"));
        env.QELTIniFile = fDir.filePath(QStringLiteral("QELT.INI"));
        env.ExecutableFile = QCoreApplication::applicationFilePath();
        // A fixed locale keeps the compared texts independent of the language of the machine that
        // runs the tests.
        env.Language.Locale = [] { return QLocale(QLocale::English, QLocale::UnitedStates); };
        env.Language.ProgramFile = env.ProgramFile;
        env.Language.CurrentDir = fDir.path();
        env.Prompt = &fPrompt;
        return env;
    }

    // The start-up environment is handed over as a function and built when the entry asks for it.
    // Each call adds one to fStartups, so a count of 0 proves that a refused start never got that
    // far.
    TProgramEnvironment Program(const QString &aProgramName = QStringLiteral("QYX-TOLC"))
    {
        TProgramEnvironment env = TProgramEnvironment::System([this, aProgramName] {
            ++fStartups;
            return Environment(aProgramName);
        });
        // Folder and version are the ones the tests pass to CreateSingleInstanceMutex, so both
        // sides compete for the same lock. If either changes here, it has to change in those calls
        // too.
        env.LockFolder = fDir.path();
        env.FileVersion = QStringLiteral("4.41.0.0");
        return env;
    }

    // "user: action" of every entry of the activity log, oldest first.
    QStringList Activities() const
    {
        // The log holds its newest entry at index 0, so the loop runs backwards: with three
        // entries it reads 2, 1, 0. User names are stored encrypted, so the installation key must
        // be loaded during the call. An entry made with nobody logged on reads ": Exiting
        // Application", with nothing before the colon.
        QStringList lines;
        const IXMLActivities log = LoadActivities(fDir.filePath(QStringLiteral("data/Activity.XML")));
        for (int i = log->Count() - 1; i >= 0; --i)
            lines << DecryptWithInstallKey(log->Activity(i)->Get_UserName()) + ": "
                         + log->Activity(i)->Get_Action();
        return lines;
    }

    // The log read while the installation key is there.
    QStringList ActivitiesAfterRun()
    {
        // RunProgram has released its globals when it returns, so the key is set up again from the
        // same data folder, and freed once the lines are decrypted. Tests whose start-up objects
        // are still alive call Activities() directly.
        InitCrypto(fDir.filePath(QStringLiteral("data")));
        const QStringList lines = Activities();
        FreeCrypto();
        return lines;
    }

    // Declared first and therefore destroyed last, after the other members of this fixture and of
    // the one derived from it.
    QTemporaryDir fDir;
    TScriptedPrompt fPrompt;
    // Handlers are found by the dialog's object name, and Ran lists the names of the dialogs that
    // were run, in order.
    TScriptedDialogRunner fDialogs;
    int fStartups = 0;
};

TEST_F(MainWindow, ASecondStartShowsTheMessageAndEndsRefused)
{
    // This lock plays the running copy. It is held in a local variable, so it lasts until the end
    // of the test and is still there when RunProgram asks for it.
    auto running = CreateSingleInstanceMutex(fDir.path(), "4.41.0.0");
    ASSERT_NE(running, nullptr);
    fDialogs.On("SingleInstanceError", [](QDialog &d) {
        auto &box = static_cast<QMessageBox &>(d);
        EXPECT_EQ(box.text(), "Application is already running - you cannot start another instance!");
        EXPECT_EQ(box.windowTitle(), "QELT: Error");
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box.parentWidget(), nullptr);
        box.accept();
    });
    EXPECT_EQ(RunProgram(Program()), kExitRefused);
    EXPECT_EQ(fStartups, 0) << "nothing is started";
    EXPECT_TRUE(running->isLocked()) << "the running copy keeps its lock";
}

TEST_F(MainWindow, ACancelledFirstStartEndsWithZeroAndLogsTheRun)
{
    // The fresh folder has no users, so the start asks for the first administrator. Cancelling
    // that is an ordinary end with code 0, unlike the refused starts, which give kExitRefused.
    fDialogs.On("FormNewUser", [](QDialog &d) { TFormDriver(d).Click("BitBtnCancel_UD"); });
    EXPECT_EQ(RunProgram(Program()), 0);
    EXPECT_EQ(fStartups, 1);
    EXPECT_EQ(KAVFiles, nullptr) << "the globals are released";
    EXPECT_EQ(ActivitiesAfterRun(), QStringList({": Application Started", ": Exiting Application"}));
    // The two files show how far the start came: the users file is written before the
    // administrator is asked for, while the panel template is not there after a cancel.
    EXPECT_TRUE(QFile::exists(fDir.filePath("data/Users.XML")));
    EXPECT_FALSE(QFile::exists(fDir.filePath("data/KAVPanelTemplate.XML")));
    // The lock is free again.
    EXPECT_NE(CreateSingleInstanceMutex(fDir.path(), "4.41.0.0"), nullptr);
}

TEST_F(MainWindow, AFirstStartLogsOnShowsTheWindowAndEndsWhenItCloses)
{
    fDialogs.On("FormNewUser", AddAdministrator);
    // A first start goes on into the project manager, which is closed here.
    fDialogs.On("FormProject", [](QDialog &d) { TFormDriver(d).Click("btnClose"); });
    bool shown = false;
    // RunProgram blocks until the window closes, so the closing is queued beforehand and runs from
    // the event loop. The timer fires once: if events were processed before the window is visible,
    // it would be used up, shown would stay false and nothing would close the window.
    QTimer::singleShot(0, [&shown] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "FormQELT" && w->isVisible()) {
                shown = true;
                w->close();
            }
    });
    EXPECT_EQ(RunProgram(Program()), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(fDialogs.Ran, (QStringList{"FormNewUser", "FormProject"}));
    // The start is logged before anybody is known, so its user is empty; the exit is logged while
    // chief is still logged on and carries that name.
    EXPECT_EQ(ActivitiesAfterRun(),
              QStringList({": Application Started", "chief: User Logon", "chief: Exiting Application"}));
}

TEST_F(MainWindow, TheMainWindowsCaptionIsTheProgramsTitleAlone)
{
    // The window system appends the application's display name to every caption: the program leaves
    // it empty and keeps its title for its own captions and notices.
    fDialogs.On("FormNewUser", AddAdministrator);
    fDialogs.On("FormProject", [](QDialog &d) { TFormDriver(d).Click("btnClose"); });
    // The start value "unset" makes the last check fail if the timer never finds the window,
    // instead of letting an empty string pass for a result.
    QString caption, displayName = QStringLiteral("unset"), title;
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "FormQELT" && w->isVisible()) {
                // The values are read while the window is open, because the window and the
                // application state of the run are gone once RunProgram returns.
                caption = w->windowTitle();
                displayName = QGuiApplication::applicationDisplayName();
                title = ProgramTitle();
                w->close();
            }
    });
    EXPECT_EQ(RunProgram(Program()), 0);
    EXPECT_EQ(caption, "QELT Configuration Utility");
    EXPECT_EQ(title, "QELT Configuration Utility");
    EXPECT_EQ(displayName, QCoreApplication::applicationName()) << "never set: it reads as the application's name";
}

TEST_F(MainWindow, AnUnreadableUsersFileEndsTheStartWithoutLogon)
{
    ASSERT_TRUE(QDir().mkpath(fDir.filePath("data")));
    // The file exists but cannot be parsed. That must not be taken for a first start, which would
    // offer Add Administrator and put a new users file in its place.
    qelttest::WriteWholeFile(fDir.filePath("data/Users.XML"), "not a users file\r\n");
    EXPECT_EQ(RunProgram(Program()), kExitRefused);
    EXPECT_TRUE(fDialogs.Ran.isEmpty()) << "neither logon nor Add Administrator";
    ASSERT_FALSE(fPrompt.Errors.isEmpty());
    EXPECT_TRUE(fPrompt.Errors.first().startsWith("User's database has been corrupted."));
    // The damaged file is left byte for byte as it was found.
    EXPECT_EQ(qelttest::ReadWholeFile(fDir.filePath("data/Users.XML")), "not a users file\r\n");
}

TEST_F(MainWindow, AStartUpErrorShowsItsBareMessage)
{
    // A data folder that cannot be made: its parent is a file.
    qelttest::WriteWholeFile(fDir.filePath("data"), "a file");
    EXPECT_EQ(RunProgram(Program()), kExitRefused);
    ASSERT_EQ(fPrompt.Errors.size(), 1);
    EXPECT_TRUE(fDialogs.Ran.isEmpty());
}

// The logon does not wait for the device catalogue; a catalogue that cannot be loaded ends the start
// right after the logon, with its message, before any window that would read it.
TEST_F(MainWindow, ACatalogueThatCannotBeLoadedEndsTheStartAfterTheLogonWithItsMessage)
{
    // This makes a folder with the catalogue's file name: the path exists, but it cannot be read
    // as a file, so loading fails whatever rights the test runs with.
    ASSERT_TRUE(QDir().mkpath(fDir.filePath("data/tblDeviceTypes.XML")));
    fDialogs.On("FormNewUser", AddAdministrator);
    EXPECT_EQ(RunProgram(Program()), kExitRefused);
    EXPECT_EQ(fDialogs.Ran, QStringList{"FormNewUser"}) << "no project manager";
    ASSERT_EQ(fPrompt.Errors.size(), 1);
    EXPECT_TRUE(fPrompt.Errors.first().contains("tblDeviceTypes.XML")) << fPrompt.Errors.first().toStdString();
    EXPECT_EQ(KAVFiles, nullptr) << "the globals are released";
}

// The window over its presenter, on the globals of a start-up.
class MainWindowModelTest : public MainWindow
{
protected:
    // Makes the objects in the order of their dependence: TQELTStartup sets the globals that the
    // lines after it dereference, the logon dialogs need KAVFiles, and the model takes both. It
    // logs nobody on; a test that needs a user calls fModel->Start() as well. AwaitStartup reaches
    // back into fGlobals, which therefore has to outlive the model.
    void Start(const QString &aProgramName = QStringLiteral("QYX-TOLC"))
    {
        fGlobals = std::make_unique<TQELTStartup>(Environment(aProgramName));
        fLogon = std::make_unique<TFormLogonDialogs>(THelpAddress(*KAVFiles, qelttest::HelpDir()));
        fModel = std::make_unique<TMainWindowModel>(
            TMainWindowEnvironment{.Channel = CurrentChannel,
                                   .Files = *KAVFiles,
                                   .Settings = *RegIniObj,
                                   .Project = *PropProject,
                                   .Users = *Users,
                                   .Dialogs = *fLogon,
                                   .Prompt = fPrompt,
                                   .CorruptUser = fGlobals->CorruptUser(),
                                   .Devices = DefaultDevices,
                                   .ComPort = PropComPort,
                                   .SettingsFile = Environment().SettingsFile,
                                   .DataFolder = AppFolder,
                                   .AwaitStartup = [this] { fGlobals->Complete(); }});
        // A counter stands in for the project manager, so a test can tell how often it was asked
        // for without a dialog opening.
        fModel->SetCommand("mnuManageProject", [this] { ++fProjectManager; });
    }
    void TearDown() override
    {
        // The reverse of the order of making: the window is built on the model, and the model on
        // the logon dialogs and the globals.
        fWindow.reset();
        fModel.reset();
        fLogon.reset();
        fGlobals.reset();
    }

    std::unique_ptr<TQELTStartup> fGlobals;
    std::unique_ptr<TFormLogonDialogs> fLogon;
    std::unique_ptr<TMainWindowModel> fModel;
    std::unique_ptr<TFormQELT> fWindow;
    int fProjectManager = 0;
};

TEST_F(MainWindowModelTest, AFirstStartGoesIntoTheProjectManagerOnceAndSetsTheMenus)
{
    Start();
    fDialogs.On("FormNewUser", AddAdministrator);
    fWindow = std::make_unique<TFormQELT>(*fModel);
    ASSERT_TRUE(fModel->Start());
    EXPECT_TRUE(fModel->NewUser());
    EXPECT_EQ(fModel->Role(), Administrator);
    ASSERT_NE(fModel->Session(), nullptr);
    ASSERT_NE(fModel->Communication(), nullptr);
    // Activation can come again whenever the window regains the focus. After a first start only
    // the first one leads into the project manager, so two calls count 1.
    fModel->Activate();
    fModel->Activate();
    EXPECT_EQ(fProjectManager, 1);

    TFormDriver form(*fWindow);
    const auto action = [this](const char *name) { return fWindow->findChild<QAction *>(name); };
    ASSERT_NE(action("mnuManagement"), nullptr);
    EXPECT_TRUE(action("mnuManagement")->isVisible());
    EXPECT_FALSE(action("mnuCommunication")->isVisible()) << "no panel open";
    EXPECT_FALSE(action("mnuKAVCommunication")->isVisible());
    EXPECT_FALSE(action("mnuDelete")->isVisible());
    EXPECT_TRUE(action("mnuAddKAVSmall")->isVisible());
    EXPECT_EQ(action("mnuAddKAVSmall")->text(), "QYXD");
    EXPECT_FALSE(action("mnuReportREL")->isVisible());
    EXPECT_TRUE(action("mnuReportSystem")->isEnabled()) << "the first administrator keeps the menu's start state";

    // A project of every family in the tree.
    ASSERT_TRUE(QDir().mkpath(KAVFiles->GetProjectVersionPath("Alpha", "01_00_00")));
    const QString projectFile = KAVFiles->GetProjectFileName("Alpha", "01_00_00");
    // The project file is written straight from the new-project template, which spares the test
    // the project manager.
    qelttest::WriteWholeFile(projectFile, GetNewProjectXML("Alpha", "01_00_00").toLatin1());
    ASSERT_TRUE(PropProject->OpenProject(projectFile));
    // Seven types, one region each, named after the type; this gives the root the 7 children
    // counted below.
    for (const TPanelType type : {KROA, PLMB, QNTC, QYXD, WXLC, PVNA, ZFRB})
        ASSERT_TRUE(PropProject->AddPanelAsRegion(PropProject->NumRegion(), EnumName(type), type));
    fModel->ShowProjectView();
    fModel->BuildProjectTree("Alpha");
    auto *tree = fWindow->findChild<QTreeWidget *>("fcTVProject");
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(form.Visible("fcTVProject"));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Alpha");
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 7);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->data(0, Qt::UserRole).toString(), "3");
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
    EXPECT_TRUE(action("mnuAddRegion")->isVisible());
    // A click on a leaf selects it in the model.
    QTreeWidgetItem *contact = tree->topLevelItem(0)->child(3)->child(0);
    // This goes from the view to the model: changing the current item of the widget has to move
    // the selection of the model's own tree.
    tree->setCurrentItem(contact);
    EXPECT_EQ(fModel->Tree().Selected()->Code, "90");

    fModel->Shutdown();
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0) << "the tree is cleared";
    // Read while the start-up objects still live, so the key is there. Just the first three
    // entries are compared; later ones would not fail the test.
    EXPECT_EQ(Activities().mid(0, 3),
              QStringList({": Application Started", "chief: User Logon", "chief: Exiting Application"}));
}

TEST_F(MainWindowModelTest, ShutDownWithoutLogonNamesNoUserAndSavesNothing)
{
    // Only the fixture's Start runs, not the model's. So nobody is logged on, and the log has no
    // "Application Started" entry either.
    Start("foo");
    EXPECT_EQ(fModel->Channel(), ZMB);
    fModel->Shutdown();
    // A second shut-down must do nothing: the log below holds a single exit entry.
    fModel->Shutdown();
    EXPECT_EQ(Activities(), QStringList({": Exiting Application"}));
}

TEST_F(MainWindowModelTest, TheMenuCommandsReachTheirHandlers)
{
    Start();
    fWindow = std::make_unique<TFormQELT>(*fModel);
    fWindow->show();
    int reports = 0;
    fModel->SetCommand("mnuReportSystemProject", [&] { ++reports; });
    fWindow->findChild<QAction *>("mnuReportSystemProject")->trigger();
    EXPECT_EQ(reports, 1);
    fDialogs.On("AboutBox", [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "About");
        d.accept();
    });
    // The model only announces the command; the handler makes the dialog. Its object name has to
    // match the "AboutBox" registered above, or the script would not find it.
    fModel->OnShowAbout = [this] {
        QDialog about(fWindow.get());
        about.setObjectName("AboutBox");
        about.setWindowTitle("About");
        DialogRunner().Run(about);
    };
    fWindow->findChild<QAction *>("mnuAbout")->trigger();
    fWindow->findChild<QAction *>("mnuExit")->trigger();
    EXPECT_FALSE(fWindow->isVisible());
}

// The session side wired as the program wires it: the addressable panel's Communication tab holds
// the page, the Communication menu and the page follow a connect started from the menu (to a port
// nobody listens on, so it fails back to ready), and the shut-down frees what was made over the
// session before the session goes.
TEST_F(MainWindowModelTest, TheCommunicationControlsFollowAConnectFromTheMenu)
{
    Start();
    fDialogs.On("FormNewUser", AddAdministrator);
    fWindow = std::make_unique<TFormQELT>(*fModel);
    ASSERT_TRUE(fModel->Start());
    ASSERT_TRUE(QDir().mkpath(KAVFiles->GetProjectVersionPath("Alpha", "01_00_00")));
    const QString projectFile = KAVFiles->GetProjectFileName("Alpha", "01_00_00");
    qelttest::WriteWholeFile(projectFile, GetNewProjectXML("Alpha", "01_00_00").toLatin1());
    ASSERT_TRUE(PropProject->OpenProject(projectFile));
    PropProject->UseForPanelFileNames();
    PropProject->SetFolder(KAVFiles->GetProjectVersionPath("Alpha", "01_00_00"));
    // A region alone is enough for a tree, but this test opens the panel, so NewPanel follows with
    // the same type and name. The project's folder is set before that.
    ASSERT_TRUE(PropProject->AddPanelAsRegion(PropProject->NumRegion(), "Lobby", WXLC));
    ASSERT_TRUE(PropProject->NewPanel(WXLC, "Lobby")) << PropProject->LastError().toStdString();

    TStatus status;
    qelttest::TNoReports reports;
    const TPanelDeps deps{*KAVFiles, fPrompt, status, reports, [] { return QStringLiteral("Alpha"); }};
    auto view = std::make_unique<TPanelView>(TPanelOpeningEnvironment{.Window = *fModel,
                                                                      .Project = *PropProject,
                                                                      .Files = *KAVFiles,
                                                                      .Deps = deps,
                                                                      .Prompt = fPrompt,
                                                                      .Templates = KAVTemplateCache(),
                                                                      .Channel = CurrentChannel,
                                                                      .Notice = DisplayMsg,
                                                                      .Devices = DefaultDevices});
    BindPanelView(*fWindow, *view);
    // The commands keep a plain pointer to the view, so the view must live at least as long as
    // they do.
    auto commands = std::make_unique<TSessionCommands>(*fModel, TSessionCommandsEnv{.Files = *KAVFiles,
                                                                                    .Settings = *RegIniObj,
                                                                                    .Project = *PropProject,
                                                                                    .Prompt = fPrompt,
                                                                                    .View = view.get(),
                                                                                    .Devices = DefaultDevices});
    BindSessionCommands(*fWindow, *commands, nullptr);
    // Called from Shutdown while the session still exists. The windows over the commands go first,
    // then the commands, then the view they point to. The handler holds references to locals of
    // this test, so Shutdown has to be called before the test returns.
    fModel->OnSessionEnding = [&] {
        FreeSessionWindows(*fWindow, *commands);
        commands.reset();
        view.reset();
    };
    fModel->ShowProjectView();
    fModel->BuildProjectTree("Alpha");
    TProjectNode *lobby = nullptr;
    // A depth-first search; std::function is needed because the lambda calls itself. It does not
    // stop at a hit, so with two nodes named "Lobby" the last one would win.
    std::function<void(TProjectNode &)> find = [&](TProjectNode &aNode) {
        if (aNode.Text == "Lobby")
            lobby = &aNode;
        for (const auto &child : aNode.Children)
            find(*child);
    };
    find(fModel->Tree().Root());
    ASSERT_NE(lobby, nullptr);
    // Selecting the node is what opens the panel; the cast then checks that it is an addressable
    // one.
    fModel->Tree().Select(lobby);
    auto *panel = dynamic_cast<TKAVPanel *>(fModel->Panel());
    ASSERT_NE(panel, nullptr) << fPrompt.Informed.join('|').toStdString();
    fWindow->show();

    auto *sheet = fWindow->findChild<QWidget *>("tsKAVCommunication");
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(sheet->findChild<QWidget *>("pnlKAVCommunication"), nullptr) << "the page fills the facia's tab";
    // The search is limited to the Communication tab, since the diagnostics dialog further down
    // has a btnConnect as well.
    TFormDriver form(*sheet);
    const auto action = [this](const char *name) { return fWindow->findChild<QAction *>(name); };
    EXPECT_EQ(form.Text("btnConnect"), "Connect");
    EXPECT_TRUE(action("KAVConnect")->isEnabled());
    EXPECT_FALSE(action("KAVDisconnect")->isEnabled());
    // The tab's help button opens the help file at the communication context.
    qelttest::TRecordingHelp helpViewer;
    TMainWindowHelp help({.Window = *fModel, .Files = *KAVFiles, .Help = &helpViewer});
    TKAVCommunicationPage *page = nullptr;
    // The page is looked up by its C++ type, because the test needs its OnHelp member and not just
    // a widget.
    for (QWidget *widget : sheet->findChildren<QWidget *>())
        if (auto *found = dynamic_cast<TKAVCommunicationPage *>(widget))
            page = found;
    ASSERT_NE(page, nullptr);
    page->OnHelp = [&help] { help.BitBtnHelpClick(); };
    form.Click("BitBtnHelp");
    EXPECT_EQ(helpViewer.Topics, QStringList{TMainWindowHelp::HelpContextTopic(*KAVFiles, 4)});
    // The handler refers to the local help object, so it is taken off as soon as the button has
    // been tried.
    page->OnHelp = nullptr;

    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    panel->GetPropPanel()->SetConnection_Type(ctTcpIp);
    TPropTCPIP &tcp = *panel->GetPropTCPIP();
    tcp.SetIP1(127);
    tcp.SetIP2(0);
    tcp.SetIP3(0);
    tcp.SetIP4(1);
    tcp.SetTCP_IP_Port(port);
    action("KAVConnect")->trigger();
    // Checked right after the trigger, before the failure can be delivered: the controls turn to
    // the connecting state at once, not when a connection stands.
    EXPECT_EQ(form.Text("btnConnect"), "Disconnect");
    EXPECT_FALSE(action("KAVConnect")->isEnabled());
    EXPECT_TRUE(action("KAVDisconnect")->isEnabled());
    // Lets events run until the failed attempt has brought the menu back, at most for the guard
    // time.
    ASSERT_TRUE(WaitFor([&] { return action("KAVConnect")->isEnabled(); }, kGuardMs));
    EXPECT_EQ(form.Text("btnConnect"), "Connect");
    EXPECT_FALSE(action("KAVDisconnect")->isEnabled());
    EXPECT_EQ(fModel->Session()->Manager().SMConnectionStatus(), ctDisconnected);

    // Tools > Status / Diagnostics: the window over the panel's documents; its Connect button starts
    // the same connection and its caption follows the connection control.
    ASSERT_NE(fModel->DiagnosticPanel(), nullptr);
    // Built on the window, the commands and the view, and kept for both openings of the dialog,
    // because the presenter is also read after the dialog has closed.
    auto diagnostics = std::make_unique<TDiagnosticsCommand>(*fWindow, *commands, *view, *KAVFiles, *RegIniObj,
                                                             AppFolder, nullptr);
    QString caption;
    fDialogs.On("FormDiagnostics", [&](QDialog &d) {
        TFormDriver drive(d);
        EXPECT_EQ(drive.Text("btnConnect"), "Connect");
        drive.Click("btnConnect");
        // Stored in a variable outside the handler, so the caption can still be compared after the
        // dialog is gone.
        caption = drive.Text("btnConnect");
        d.reject();
    });
    fModel->Command("mnuStatusDiagnostic");
    EXPECT_EQ(caption, "Disconnect");
    EXPECT_EQ(diagnostics->Presenter().DiagnosticsPanel(), "Lobby");
    // Closing the dialog does not end the attempt it started. The test waits for it to fail, so
    // the next part begins with the connection ready again.
    ASSERT_TRUE(WaitFor([&] { return action("KAVConnect")->isEnabled(); }, kGuardMs));

    // A diagnostics read whose connect fails keeps the last mapping errors on disk and on show.
    const QString dme = KAVFiles->GetDiagMappingErrorsFileName("Lobby");
    QByteArray reply(30, '\x07');
    reply[0] = 1; // loop 1
    // A made-up reply is read in and saved, so there are errors in memory and on disk before the
    // failing read. The bytes of the file are kept in stored for the comparison at the end.
    TMappingError::Instance().FromStream(reply);
    TMappingError::Instance().Save();
    const QByteArray stored = qelttest::ReadWholeFile(dme);
    bool ended = false;
    fDialogs.On("FormDiagnostics", [&](QDialog &d) {
        TFormDriver drive(d);
        fPrompt.Answers = {TPromptAnswer::paYes}; // connect
        drive.Click("btnRefreshMappingErrors");
        // This holds only directly after the click, before WaitFor lets the events run that end
        // the read.
        EXPECT_FALSE(d.findChild<QWidget *>("PageControl")->isEnabled()) << "disabled while the read runs";
        ended = WaitFor([&] { return !diagnostics->Presenter().Reading(); }, kGuardMs);
        EXPECT_TRUE(d.findChild<QWidget *>("PageControl")->isEnabled());
        // Fails only when both of the first two lists are empty; an entry in either one is enough.
        EXPECT_FALSE(diagnostics->Presenter().MappingErrorLists()[0].Items.empty()
                     && diagnostics->Presenter().MappingErrorLists()[1].Items.empty())
            << "the stored errors are shown again";
        d.reject();
    });
    fModel->Command("mnuStatusDiagnostic");
    // This also fails when the dialog never opened, because ended is set nowhere but in its
    // handler.
    EXPECT_TRUE(ended);
    EXPECT_EQ(qelttest::ReadWholeFile(dme), stored);
    // The diagnostics command goes before Shutdown, which frees the commands and the view it was
    // built on.
    diagnostics.reset();

    fModel->Shutdown();
    // Both pointers are null only if Shutdown called the session-ending handler.
    EXPECT_EQ(commands, nullptr);
    EXPECT_EQ(view, nullptr);
}

// The status object is the start-up unit's (see QELTStartupTest): the window neither makes nor frees it.
TEST(MainWindowStatus, TheWindowLeavesTheProgramsStatusObjectAlone)
{
    // The check below means something only if no earlier test in the process left a status object
    // behind, so the test stops here otherwise.
    ASSERT_EQ(Status, nullptr);
    {
        // The inner block ends the lives of the window and the model before the last check, so the
        // test covers their destructors too. Each object is declared after those it refers to and
        // so is destroyed before them.
        QTemporaryDir dir;
        TKAVFiles files(dir.path());
        TRegIniObj settings(KAV_NRV, dir.filePath("s.ini"));
        TScriptedPrompt prompt;
        TPropProject project(files, settings, prompt);
        TUsers users(files, prompt);
        TFormLogonDialogs dialogs(THelpAddress(files, dir.path()));
        TMainWindowModel model({.Channel = KAV_NRV,
                                .Files = files,
                                .Settings = settings,
                                .Project = project,
                                .Users = users,
                                .Dialogs = dialogs,
                                .Prompt = prompt,
                                .MakeSession = false});
        TFormQELT window(model);
        EXPECT_EQ(Status, nullptr);
    }
    EXPECT_EQ(Status, nullptr);
}

} // namespace
