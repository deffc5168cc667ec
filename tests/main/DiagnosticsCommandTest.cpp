// Tools > Status / Diagnostics in the main window, wired as the program wires it, over the simulated
// addressable panel on a loopback socket: the window shows the panel's stored diagnostics at open,
// switches the status poll to full reads at twice the refresh period while it shows (so analog
// readings arrive while connected), and gives the poll back to the panel's period however it closes.
#include "PanelOpeningFixture.h"
#include "comm/uKAVSessionManager.h"
#include "diagnostics/DiagnosticsPresenter.h"
#include "diagnostics/IAnalogStatus.h"
#include "diagnostics/forms/DiagnosticsForm.h"
#include "foundation/HelpAddress.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/RegIniComponent.h"
#include "foundation/XMLTemplates.h"
#include "comm/KAVCommStatusLog.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "main/PanelView.h"
#include "main/QELTStartup.h"
#include "main/SessionCommands.h"
#include "main/forms/DiagnosticsBinding.h"
#include "main/forms/PanelViewBinding.h"
#include "main/forms/QELTForm.h"
#include "main/forms/SessionBinding.h"
#include "panels/KAVPanel.h"
#include "panels/KAVTemplate.h"
#include "property_model/PropertyProject.h"
#include "sim/SimPanelServer.h"
#include "support/FormDriver.h"
#include "support/HelpPages.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedPrompt.h"
#include "support/SettledClock.h"
#include "support/TestFiles.h"
#include "support/WaitFor.h"
#include "users/UserComponent.h"
#include "users/forms/LogonDialogsForm.h"
#include "foundation/forms/ALed.h"
#include "property_model/PropertyComPort.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using qelttest::TFormDriver;

// Answers the new-user dialog the way a person would: the user page first, its OK button, then the
// security questions and their own OK. SetUp registers it under FormNewUser, so it runs only when
// a dialog of that name is opened.
void AddAdministrator(QDialog &d)
{
    TFormDriver form(d);
    form.Type("edUserName", "chief");
    form.Type("edFirstName", "Ann");
    form.Type("edLastName", "Lee");
    form.Type("edPhone", "555-0100");
    form.Type("edEMail", "ann@example.org");
    form.Type("edPassword", "Fire#Alarm7");
    form.Click("BitBtnOk_UD");
    // Row n picks entry n, so the five boxes hold five different questions and entry 0 is never
    // chosen; row 3, for example, takes index 3 and the answer "ans3". setCurrentIndex does not
    // emit activated, which Qt keeps for a choice made by the user, so the signal is sent by hand
    // for the slots that listen to it.
    for (int row = 1; row <= 5; ++row) {
        auto &box = form.Find<QComboBox>(QStringLiteral("cbSecurityQuestion%1_SD").arg(row));
        box.setCurrentIndex(row);
        Q_EMIT box.activated(row);
        form.Type(QStringLiteral("edtSecurityAnswer%1_SD").arg(row), QStringLiteral("ans%1").arg(row));
    }
    form.Click("BitBtnOK_SD");
}

// Compared with the byte at index 3 of a request. The value is above 127, so that byte has to be
// read as unsigned: as a signed char it would be -109 and never match.
constexpr int kAnalogRequest = 147;

// Builds a complete program around a simulated panel for each test, up to a shown main window with
// the panel Lobby selected. The tests then only script the diagnostics dialog and issue the menu
// command that opens it.
class DiagnosticsCommandTest : public ::testing::Test
{
protected:
    // The steps depend on each other from top to bottom. A failed ASSERT leaves SetUp at once and
    // GoogleTest then skips the test body but still runs TearDown, so later members may still be
    // null there.
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        SetUserPrompt(nullptr);
        TStartupEnvironment env;
        env.ProgramFile = QStringLiteral("/opt/qelt/bin/WXL-TOLC");
        env.DataFolder = fDir.filePath(QStringLiteral("data"));
        env.SettingsFile = fDir.filePath(QStringLiteral("settings.ini"));
        env.QELTIniFile = fDir.filePath(QStringLiteral("QELT.INI"));
        env.ExecutableFile = QCoreApplication::applicationFilePath();
        // A fixed locale keeps the language choice independent of the machine that runs the test.
        env.Language.Locale = [] { return QLocale(QLocale::English, QLocale::UnitedStates); };
        env.Language.ProgramFile = env.ProgramFile;
        env.Language.CurrentDir = fDir.path();
        env.Prompt = &fPrompt;
        // Comes before the first use of KAVFiles, RegIniObj, PropProject and Users, which the
        // following lines dereference. TearDown releases it last for the same reason.
        fGlobals = std::make_unique<TQELTStartup>(env);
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
                                   .SettingsFile = env.SettingsFile,
                                   .DataFolder = AppFolder,
                                   .LinkTimers = fClock.Timers(),
                                   .AwaitStartup = [this] { fGlobals->Complete(); }});
        // Has to be registered before Start() below, so that a new-user dialog raised from there
        // on finds its answers.
        fDialogs.On("FormNewUser", AddAdministrator);
        fWindow = std::make_unique<TFormQELT>(*fModel);
        ASSERT_TRUE(fModel->Start());

        // The simulated panel behind a loopback socket.
        sim::TPanelConfig config;
        config.Channel = uint8_t(KAV_NRV);
        config.Brand = 2;
        // The TCP port is asked from the server only after Start() has succeeded; the panel's
        // connection settings further down take it from there, so no port number is fixed in the
        // test.
        fServer = std::make_unique<sim::TPanelServer>(sim::TTransport::Tcp, config);
        QString error;
        ASSERT_TRUE(fServer->Start(error)) << error.toStdString();
        // The same version is given to the panel's properties at the end of SetUp, so that the two
        // sides agree when the session connects.
        fServer->Panel().SetDatabaseVersion(22);
        fServer->Panel().SetAnalogStatus(QByteArray(32, '\x11'));
        // Each loop gets 28 bytes holding its own number, so loop 3 answers with 28 bytes of value
        // 3 and the data of one loop can be told from another's.
        for (uint8_t loop = 1; loop <= 4; ++loop)
            fServer->Panel().SetLoopProgress(loop, QByteArray(28, char(loop)));

        // Project Alpha with the addressable panel Lobby, opened in the tree.
        ASSERT_TRUE(QDir().mkpath(KAVFiles->GetProjectVersionPath("Alpha", "01_00_00")));
        const QString projectFile = KAVFiles->GetProjectFileName("Alpha", "01_00_00");
        qelttest::WriteWholeFile(projectFile, GetNewProjectXML("Alpha", "01_00_00").toLatin1());
        ASSERT_TRUE(PropProject->OpenProject(projectFile));
        PropProject->UseForPanelFileNames();
        PropProject->SetFolder(KAVFiles->GetProjectVersionPath("Alpha", "01_00_00"));
        // NumRegion() as the index puts the new region after those already there. The text "Lobby"
        // must stay the same in the region, the panel, the tree search and the diagnostics file
        // names.
        ASSERT_TRUE(PropProject->AddPanelAsRegion(PropProject->NumRegion(), "Lobby", WXLC));
        ASSERT_TRUE(PropProject->NewPanel(WXLC, "Lobby")) << PropProject->LastError().toStdString();
        // The files have to exist before the diagnostics window opens, because the first test
        // expects their contents at that moment.
        WriteStoredDiagnostics();

        fDeps = std::make_unique<TPanelDeps>(
            TPanelDeps{*KAVFiles, fPrompt, fStatus, fReports, [] { return QStringLiteral("Alpha"); }});
        fView = std::make_unique<TPanelView>(TPanelOpeningEnvironment{.Window = *fModel,
                                                                      .Project = *PropProject,
                                                                      .Files = *KAVFiles,
                                                                      .Deps = *fDeps,
                                                                      .Prompt = fPrompt,
                                                                      .Templates = KAVTemplateCache(),
                                                                      .Channel = CurrentChannel,
                                                                      .Notice = DisplayMsg,
                                                                      .Devices = DefaultDevices});
        BindPanelView(*fWindow, *fView);
        fCommands = std::make_unique<TSessionCommands>(*fModel, TSessionCommandsEnv{.Files = *KAVFiles,
                                                                                    .Settings = *RegIniObj,
                                                                                    .Project = *PropProject,
                                                                                    .Prompt = fPrompt,
                                                                                    .View = fView.get(),
                                                                                    .Devices = DefaultDevices});
        BindSessionCommands(*fWindow, *fCommands, nullptr);
        // Works on the window, the commands and the view made above, so it is created after them
        // and has to be released before them.
        fDiagnostics = std::make_unique<TDiagnosticsCommand>(*fWindow, *fCommands, *fView, *KAVFiles, *RegIniObj,
                                                             AppFolder, nullptr);
        // Releases the session objects in the reverse order of their making: the diagnostics
        // command uses the commands and the view, and the commands hold a plain pointer to the
        // view. Freeing the view earlier would leave that pointer dangling.
        fModel->OnSessionEnding = [this] {
            fDiagnostics.reset();
            FreeSessionWindows(*fWindow, *fCommands);
            fCommands.reset();
            fView.reset();
        };
        fModel->ShowProjectView();
        fModel->BuildProjectTree("Alpha");
        TProjectNode *lobby = nullptr;
        for (const auto &region : fModel->Tree().Root().Children)
            if (region->Text == "Lobby")
                lobby = region.get();
        ASSERT_NE(lobby, nullptr);
        // Selecting the node comes before asking the model for its panel. If that gives no panel,
        // or one of another type, the cast yields null and the failure prints what the prompt was
        // told.
        fModel->Tree().Select(lobby);
        fPanel = dynamic_cast<TKAVPanel *>(fModel->Panel());
        ASSERT_NE(fPanel, nullptr) << fPrompt.Informed.join('|').toStdString();
        ASSERT_NE(fModel->DiagnosticPanel(), nullptr);
        fPanel->GetPropPanel()->SetConnection_Type(ctTcpIp);
        fPanel->GetPropPanel()->SetPassword(QStringLiteral("8695"));
        TPropTCPIP &tcp = *fPanel->GetPropTCPIP();
        tcp.SetIP1(127);
        tcp.SetIP2(0);
        tcp.SetIP3(0);
        tcp.SetIP4(1);
        tcp.SetTCP_IP_Port(fServer->TcpPort());
        // Three seconds is the base of the periods checked in the tests: 3000 ms for the ordinary
        // poll and twice that, 6000 ms, while the diagnostics window shows.
        tcp.SetPropValue(u"Refresh_Rate", "3");
        // The panel has been read before: its database version is the panel's.
        fPanel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));
        fWindow->show();
    }
    // Shuts the session down while window and model still exist, then frees the window before the
    // model it was built on. The model is tested for null because SetUp may have stopped before
    // making it.
    void TearDown() override
    {
        if (fModel)
            fModel->Shutdown();
        fWindow.reset();
        fModel.reset();
        fLogon.reset();
        fServer.reset();
        fGlobals.reset();
    }

    // What an earlier session left beside the panel: two loop-status readings (loop 2 available, a
    // condition on loop 1) and three analog readings.
    void WriteStoredDiagnostics()
    {
        // QString::replace changes every occurrence and silently does nothing when the text is
        // absent, so the search strings must match the empty template letter for letter, attribute
        // order included. If the template changes, the file stays empty of conditions and the
        // first test fails on its row count.
        QString loopStatus = GetEmptyLoopStatusXML();
        loopStatus.replace(QStringLiteral("DateTime=\"N/A\" B1=\"0\""),
                           QStringLiteral("DateTime=\"45010.5\" B1=\"64\""));
        loopStatus.replace(QStringLiteral("B16=\"0\""), QStringLiteral("B16=\"64\""));
        qelttest::WriteWholeFile(KAVFiles->GetDiagLoopStatusFileName("Lobby"), loopStatus.toLatin1());
        QByteArray analog =
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<AnalogStatus LastUpdate=\"45010.5\">";
        // Writes the newest reading first, with AC values 12000, 11900 and 11800. The window shows
        // them the other way round and divided by 100, so the test expects 118.0 at the front and
        // "120" as the latest value.
        for (int i = 0; i < 3; ++i)
            analog +=
                QStringLiteral("<AnalogStatusItem DateTime=\"%1\" AC=\"%2\" BV=\"2700\" CC=\"15\" GI=\"0\"/>")
                    .arg(45010.5 - i * 0.01)
                    .arg(12000 - i * 100)
                    .toLatin1();
        analog += "</AnalogStatus>";
        qelttest::WriteWholeFile(KAVFiles->GetDiagAnalogStatusFileName("Lobby"), analog);
    }

    // Fetches the manager through the model's session on each call instead of keeping a reference;
    // a session must exist.
    TKAVSessionManager &Manager() { return fModel->Session()->Manager(); }
    int AnalogRequests() const
    {
        int n = 0;
        // The size test comes first, so a request of three bytes or fewer is not read past its end
        // and counts as no match.
        for (const QByteArray &request : fServer->Panel().Requests())
            n += request.size() > 3 && quint8(request[3]) == kAnalogRequest;
        return n;
    }

    // Lists the command bytes in the order the panel received them, for failure messages. A
    // request too short to have one appears as 0.
    QString Commands() const
    {
        QStringList commands;
        for (const QByteArray &request : fServer->Panel().Requests())
            commands << QString::number(request.size() > 3 ? quint8(request[3]) : 0);
        return commands.join(' ');
    }

    // The session's timers and the panel's delays (made first, gone last).
    qelttest::TSettledClock fClock;
    // Deletes the folder with everything in it when destroyed. Being declared ahead of the objects
    // that work with its files, it is destroyed after them.
    QTemporaryDir fDir;
    TScriptedPrompt fPrompt;
    TScriptedDialogRunner fDialogs;
    std::unique_ptr<TQELTStartup> fGlobals;
    std::unique_ptr<TFormLogonDialogs> fLogon;
    std::unique_ptr<TMainWindowModel> fModel;
    std::unique_ptr<TFormQELT> fWindow;
    std::unique_ptr<sim::TPanelServer> fServer;
    TStatus fStatus;
    qelttest::TNoReports fReports;
    std::unique_ptr<TPanelDeps> fDeps;
    // The view, the commands and the diagnostics command are declared in the order of their
    // making, so even when the session-ending callback has not run they are destroyed users first.
    std::unique_ptr<TPanelView> fView;
    std::unique_ptr<TSessionCommands> fCommands;
    std::unique_ptr<TDiagnosticsCommand> fDiagnostics;
    // Not owned here; it points to the panel the model hands out once Lobby is selected.
    TKAVPanel *fPanel = nullptr;
};

// At open the window shows what is stored: the loop-status row and the loop panels and boxes of
// both read loops, the analog history oldest first, the refresh rate; the LEDs carry their hints and
// the device-status list gives "Condition" the room the other columns leave.
TEST_F(DiagnosticsCommandTest, TheWindowShowsTheStoredDiagnosticsAtOpen)
{
    // The checks sit inside the dialog handler, so without this flag the test would pass even if
    // the window never opened.
    bool ran = false;
    fDialogs.On("FormDiagnostics", [&](QDialog &d) {
        ran = true;
        TDiagnosticsPresenter &p = fDiagnostics->Presenter();
        TFormDriver form(d);
        EXPECT_EQ(d.windowTitle(), "Diagnostics for Lobby");
        EXPECT_EQ(form.Text("lblRefreshRate"), "(Refresh Rate: 6 sec)");
        EXPECT_EQ(p.LoopStatusList().Items.size(), 2u) << "the stored conditions: one of loop 1, loop 2 there";
        EXPECT_TRUE(d.findChild<QGroupBox *>("pnlLoop2")->isVisible()) << "loop 2 was read";
        EXPECT_FALSE(d.findChild<QGroupBox *>("pnlLoop3")->isVisible());
        for (const char *box : {"DFLoop2", "ACLoop2", "DHLoop2"})
            EXPECT_TRUE(d.findChild<QCheckBox *>(box)->isChecked()) << box;
        // The array counts from zero, so loops 1 and 2 are the first two entries.
        EXPECT_EQ(p.LoopsSelected(), (std::array<bool, 4>{true, true, false, false}));
        // An ASSERT rather than an EXPECT, so that front() is not called on an empty series.
        ASSERT_EQ(p.AnalogSeries()[0].Y.size(), 3u);
        EXPECT_EQ(p.AnalogSeries()[0].Y.front(), 118.0) << "the oldest reading first";
        EXPECT_EQ(p.AnalogSeries()[0].LatestValue, "120");
        const struct
        {
            const char *Led, *Hint;
        } hints[] = {{"ledAnalogStatus", "Refresh on analog status"},
                     {"ledMessageCounters", "Refresh on message counters"},
                     {"ledLoopProgress", "Refresh on loop progress"},
                     {"ledMappingErrors", "Refresh on mapping errors"},
                     {"ledLoopStatus", "Refresh on loop status"}};
        for (const auto &h : hints) {
            auto *led = d.findChild<ThhALed *>(h.Led);
            ASSERT_NE(led, nullptr) << h.Led;
            EXPECT_EQ(led->toolTip(), h.Hint);
        }
        // The extra width leaves the list more room than its other columns need. The tab is then
        // brought to the front and the pending events are processed, so that the column widths
        // read below come from a finished layout.
        d.resize(2400, d.height());
        d.findChild<QTabWidget *>("PageControl")->setCurrentIndex(TDiagnosticsPresenter::tabDeviceFaults);
        QCoreApplication::processEvents();
        auto *list = d.findChild<QTreeWidget *>("lvDeviceStatus");
        int others = 0;
        // Adds up all columns but index 1, "Condition", which should take the rest with a floor of
        // 100. With a viewport of 2000 and 600 for the others it would be 1400; with a viewport of
        // 650 it would stay at 100.
        for (int c = 0; c < list->header()->count(); ++c)
            others += c == 1 ? 0 : list->header()->sectionSize(c);
        EXPECT_EQ(list->header()->sectionSize(1), std::max(100, list->viewport()->width() - others))
            << "Condition fills the list";
        // Rules out the floor value, which would satisfy the check above without showing that the
        // column had grown.
        EXPECT_GT(list->header()->sectionSize(1), 100);
        // While it shows, the status poll reads everything at twice the period.
        EXPECT_EQ(Manager().PanelStatusTimer().Interval(), 6000);
        EXPECT_EQ(Manager().PanelStatus_UploadType(), ptAll);
        d.reject(); // Escape: the window ends without its Close button
    });
    // The handler closes the window before this call returns, so the checks that follow see the
    // poll as it was handed back.
    fModel->Command("mnuStatusDiagnostic");
    EXPECT_TRUE(ran);
    EXPECT_EQ(Manager().PanelStatusTimer().Interval(), 3000) << "the panel's refresh period";
    EXPECT_EQ(Manager().PanelStatus_UploadType(), ptStatusOnly);
}

// Connected from the window, the doubled poll reads the analog status of the panel and the chart
// takes each reading; the connect's own period does not undo the doubled one.
TEST_F(DiagnosticsCommandTest, AnalogStatusArrivesWhileConnected)
{
    // Kept outside the handler because the dialog is closed by the time they are compared.
    int before = 0, after = 0, interval = 0;
    fDialogs.On("FormDiagnostics", [&](QDialog &d) {
        TDiagnosticsPresenter &p = fDiagnostics->Presenter();
        TFormDriver form(d);
        // Taken before connecting, so that readings loaded from the stored file are not mistaken
        // for new ones.
        before = int(p.AnalogSeries()[0].Y.size());
        form.Click("btnConnect");
        EXPECT_TRUE(WaitFor([&] { return Manager().SMConnectionStatus() == ctConnected; }, kGuardMs))
            << (fPrompt.Informed + fPrompt.Warned + fPrompt.Errors + fPrompt.Asked).join('|').toStdString() << "\n"
            << fModel->Session()->StatusLog().Texts().join('\n').toStdString();
        // Read only once the link is up, since connecting is the step that could put the panel's
        // own 3000 ms back.
        interval = Manager().PanelStatusTimer().Interval();
        // The poll keeps the pace of the clock, which a busy machine slows (its 6 s may take far
        // longer in real time): the bound is a guard against a poll that never comes.
        EXPECT_TRUE(
            WaitFor([&] { return AnalogRequests() > 0 && int(p.AnalogSeries()[0].Y.size()) > before; }, 180000))
            << Commands().toStdString() << "\n"
            << fModel->Session()->StatusLog().Texts().join('\n').toStdString()
            << (fPrompt.Informed + fPrompt.Warned + fPrompt.Errors).join('|').toStdString();
        // Taken before disconnecting, while the presenter and its series are still there to read.
        after = int(p.AnalogSeries()[0].Y.size());
        form.Click("btnConnect"); // disconnect
        // Waits for the link to go down before the dialog is closed, so the window does not end in
        // the middle of a disconnect.
        EXPECT_TRUE(WaitFor([&] { return Manager().SMConnectionStatus() == ctDisconnected; }, kGuardMs));
        d.reject();
    });
    fModel->Command("mnuStatusDiagnostic");
    EXPECT_EQ(interval, 6000);
    EXPECT_GT(AnalogRequests(), 0);
    EXPECT_GT(after, before);
    // Reads back the same file that SetUp filled with three readings, so a count above three means
    // that at least one reading from the live panel was written.
    const auto stored = LoadAnalogStatus(KAVFiles->GetDiagAnalogStatusFileName("Lobby"));
    EXPECT_GT(stored->Count(), 3) << "the readings are saved at close";
}

} // namespace
