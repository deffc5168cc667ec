// A read of an addressable panel as a technician does it: the panel added from the tree, Connect and
// then Read clicked on its Communication page, against the simulated panel over loopback. What the
// read costs the window thread: nothing built that start-up could have built, and the main window
// rendered again only when its controls change.
#include "FolderState.h"
#include "FullPanelServer.h"
#include "ProgramFixture.h"

#include "comm/uKAVSessionManager.h"
#include "devices/DefaultDevicesComponent.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"
#include "sim/SimFullPanel.h"
#include "support/TestFiles.h"

#include "diagnostics/DiagnosticsPresenter.h"
#include "diagnostics/uDiagnostics_Advanced.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QDirIterator>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

namespace qeltprogram {
namespace {

class ReadProgramTest : public ProgramTest
{
protected:
    // Every file below project Alpha's folder (its versions and what lies below them), each time of
    // change set to a day long past first.
    TFolderState ProjectFiles() const { return AgedFolder(Data(QStringLiteral("Projects/Alpha"))); }
    TFolderState ProjectFilesNow() const { return FolderState(Data(QStringLiteral("Projects/Alpha"))); }
    // The WXL edition's project "Alpha" with the WXLC set to reach the simulated panel, and a user of
    // aRole added; that run has ended, and the user logged on in the next, with Alpha open.
    void SessionAs(TAuthority aRole)
    {
        ASSERT_NO_FATAL_FAILURE(ServePanel());
        Edition(QStringLiteral("WXL-TOLC"));
        ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
        ASSERT_NO_FATAL_FAILURE(AddConnectedPanel());
        // Analog readings to take, every 3 s while the diagnostics window shows (6 s).
        fServer->Panel().SetAnalogStatus(QByteArray(32, '\x11'));
        for (uint8_t loop = 1; loop <= 4; ++loop)
            fServer->Panel().SetLoopProgress(loop, QByteArray(28, char(loop)));
        dynamic_cast<TKAVPanel &>(*Model().Panel()).GetPropTCPIP()->SetPropValue(u"Refresh_Rate", "3");
        const auto [user, temporary] = AddUser(aRole);
        ASSERT_NO_FATAL_FAILURE(Exit());
        ExpectPasswordRenewal();
        ASSERT_NO_FATAL_FAILURE(StartAs(user, temporary));
        ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    }
    QString Log() const { return Session().StatusLog().Texts().join('\n'); }
    // An Operator of the WXL edition logged on with Alpha open, connected to the simulated panel.
    void OperatorConnected()
    {
        ASSERT_NO_FATAL_FAILURE(SessionAs(auOperator));
        ASSERT_NO_FATAL_FAILURE(Connect());
    }
    // Read clicked by a role that may not save: the overwrite question, told that the answer serves
    // this session only, is answered aAnswer; "Read from panel complete" (which waits for the
    // question) and then the notice aNotice follow.
    void ReadAnswered(QMessageBox::StandardButton aAnswer, const char *aNotice)
    {
        Answers().TakeBoxes();
        Answers().Asked.clear();
        Answer(aAnswer);
        Page().Click("btnReadFromPanel");
        ASSERT_TRUE(WaitUntil([&] { return Answers().Boxes.join('|').contains(aNotice); }, kGuardMs))
            << Log().toStdString() << Answers().Boxes.join('|').toStdString();
        ASSERT_EQ(Answers().Asked.size(), 1) << Answers().Asked.join('|').toStdString();
        EXPECT_TRUE(Answers().Asked[0].startsWith("Overwrite TOLC data with panel data?"));
        EXPECT_TRUE(Answers().Asked[0].contains("this session only, and nothing is written to the project"));
        const QString told = Answers().Boxes.join('|');
        EXPECT_LT(told.indexOf("Read from panel complete"), told.indexOf(aNotice)) << told.toStdString();
    }
    // Write clicked once the read's session has settled; a reply still due shows the please-wait
    // box, which closes by itself. The validation's warnings are closed and the write goes on.
    void WriteAfterRead()
    {
        ASSERT_TRUE(WaitUntil([&] { return Session().Manager().SMConnectionStatus() == ctConnected; }, kGuardMs));
        Answers().Pass(QStringLiteral("BusyForm"));
        On("FormReportPreview", [](QDialog &d) { d.close(); }); // the validation's warnings
        Answer(QMessageBox::Yes);                               // written all the same
        Answer(QMessageBox::No);                                // the connection address kept
        Page().Click("btnWriteToPanel");
        ASSERT_TRUE(WaitUntil([&] { return Log().contains("Write to panel complete"); }, kGuardMs))
            << Log().toStdString();
        ASSERT_TRUE(WaitUntil([&] { return Page().Find<QPushButton>("btnReadFromPanel").isEnabled(); }));
    }
    // A first start of the WXL edition with project "Alpha", a WXLC added and connected by TCP/IP to
    // the simulated panel (one loop of three detectors and three modules).
    void Connected()
    {
        ASSERT_NO_FATAL_FAILURE(ServePanel());
        Edition(QStringLiteral("WXL-TOLC"));
        ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
        ASSERT_NO_FATAL_FAILURE(AddConnectedPanel());
        ASSERT_NO_FATAL_FAILURE(Connect());
    }
    // The simulated panel on loopback.
    void ServePanel()
    {
        QString error;
        ASSERT_TRUE(StartFullPanel(fWorld, fServer, error)) << error.toStdString();
    }
    // A WXLC added and set to reach the simulated panel.
    void AddConnectedPanel()
    {
        if (fModel == QLatin1String("WXLB")) {
            // Add Panel does not offer it: a stored project holds one (written while the project is
            // closed, with the running program's installation key).
            Menu({"Project", "Close"});
            ASSERT_NO_FATAL_FAILURE(AddOlderPanels("Alpha", {{QStringLiteral("Older"), WXLB}}));
            ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
            fName = QStringLiteral("Older");
            ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", fName}));
        } else {
            fName = AddPanel({"Alpha"}, fModel);
        }
        auto *panel = dynamic_cast<TKAVPanel *>(Model().Panel());
        ASSERT_NE(panel, nullptr);
        ConnectOverLoopback(*panel, fServer->TcpPort());
        panel->GetPropPanel()->SetPassword(QStringLiteral("8695"));
        panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));
    }
    // Connect on the panel's Communication page.
    void Connect()
    {
        ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", fName, "Communication"}));
        ASSERT_NE(Window().findChild<QWidget *>(QStringLiteral("tsKAVCommunication")), nullptr);
        Page().Click("btnConnect");
        ASSERT_TRUE(WaitUntil([&] { return Session().Manager().SMConnectionStatus() == ctConnected; }, kGuardMs));
        ASSERT_TRUE(WaitUntil([&] { return Page().Find<QPushButton>("btnReadFromPanel").isEnabled(); }));
    }
    // Read clicked; the read's end, "Overwrite TOLC data with panel data?" answered No (the read stays
    // in the actual panel).
    void Read()
    {
        Answer(QMessageBox::No);
        Page().Click("btnReadFromPanel");
        ASSERT_TRUE(
            WaitUntil([&] { return Session().StatusLog().Contains(QStringLiteral("Read from panel complete")); },
                      kGuardMs));
        ASSERT_TRUE(WaitUntil([this] { return Answers().AnswersLeft() == 0; }));
        auto *actual = dynamic_cast<TKAVPanel *>(Model().ActualPanel());
        ASSERT_NE(actual, nullptr);
        EXPECT_EQ(actual->GetNumDevices(1), 6);
    }
    // The panel's Communication page (shown by Connected()).
    qelttest::TFormDriver Page() const
    {
        return qelttest::TFormDriver(*Window().findChild<QWidget *>(QStringLiteral("tsKAVCommunication")));
    }
    TMainSession &Session() const { return *Model().Session(); }

    QString fName;
    QString fModel = QStringLiteral("WXLC"); // the model the project's panel is added as
    std::unique_ptr<sim::TKAVWorld> fWorld;
    std::unique_ptr<sim::TPanelServer> fServer;
};

// The device catalogue's default devices are built with the catalogue, at start-up and aside, not
// when a read's first device record asks for one: that build took 30 ms and more of the window
// thread in the middle of the read's replies. The read brings its devices and builds none.
TEST_F(ReadProgramTest, FindsTheDefaultDevicesBuiltAtStartUp)
{
    ASSERT_NO_FATAL_FAILURE(Connected());
    ASSERT_NE(DefaultDevices, nullptr);
    const int built = DefaultDevices->DefaultsBuilds();
    EXPECT_EQ(built, 1) << "built once, with the catalogue";
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_EQ(DefaultDevices->DefaultsBuilds(), built) << "the read built the default devices";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The session sets the window's controls again at every step of a read; the main window renders
// itself whole (every menu entry, every tree node's selection) only when one of them changes: at the
// read's start and end. It rendered at each of those settings before, some 75 times a device record.
TEST_F(ReadProgramTest, RendersTheMainWindowOnlyWhenItsControlsChange)
{
    ASSERT_NO_FATAL_FAILURE(Connected());
    int renders = 0;
    TMenuStateModel &menus = Model().Menus();
    menus.OnChange = [&renders, render = menus.OnChange] {
        ++renders;
        render();
    };
    ASSERT_NO_FATAL_FAILURE(Read());
    EXPECT_LE(renders, 20) << "over " << Session().StatusLog().Lines().size() << " lines of the read";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A read tells its end once, whether it found the session open or opened it itself (and closed it
// again before its end is told): one box "Read from panel complete", one overwrite question, one
// closing line; and after No what it read stays in the actual panel (an end told twice took the
// read back from the files, under the question still open).
TEST_F(ReadProgramTest, AReadTellsItsEndOnce)
{
    ASSERT_NO_FATAL_FAILURE(ServePanel());
    Edition(QStringLiteral("WXL-TOLC"));
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    ASSERT_NO_FATAL_FAILURE(AddConnectedPanel());
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", fName, "Communication"}));
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "the read opens the session" : "the session is open");
        if (!opens) {
            ASSERT_NO_FATAL_FAILURE(Connect());
        }
        Answers().TakeBoxes();
        Answers().Asked.clear();
        if (opens)
            Answer(QMessageBox::Yes); // connect
        Answer(QMessageBox::No);      // "Overwrite TOLC data with panel data?"
        Page().Click("btnReadFromPanel");
        ASSERT_TRUE(WaitUntil([&] { return Answers().AnswersLeft() == 0 && !Answers().Asked.isEmpty(); }, kGuardMs))
            << Log().toStdString();
        ASSERT_TRUE(Settle());
        const auto told = [](const QStringList &aTexts, const QString &aStart) {
            return int(std::count_if(aTexts.cbegin(), aTexts.cend(),
                                     [&](const QString &t) { return t.startsWith(aStart); }));
        };
        const QStringList boxes = Answers().Boxes;
        EXPECT_EQ(told(boxes, QStringLiteral("Read from panel complete")), 1) << boxes.join('|').toStdString();
        EXPECT_EQ(told(Answers().Asked, QStringLiteral("Overwrite TOLC data with panel data?")), 1)
            << boxes.join('|').toStdString();
        EXPECT_EQ(Session().StatusLog().Texts().filter(QStringLiteral("Read from panel")),
                  QStringList{QStringLiteral("Read from panel complete")})
            << Log().toStdString();
        EXPECT_EQ(Session().Manager().SMConnectionStatus(), opens ? ctDisconnected : ctConnected);
        auto *actual = dynamic_cast<TKAVPanel *>(Model().ActualPanel());
        ASSERT_NE(actual, nullptr);
        EXPECT_EQ(actual->GetNumDevices(1), 6) << "the read was taken back";
        if (HasFailure())
            return;
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A read by a role that may not save writes nothing. The Operator is asked the overwrite question,
// told that the answer serves this session only. No keeps the project's data in the window (the
// read stays in the actual panel, for the reports) and says so; the project's folder is as it was,
// byte for byte and time for time, after the read and after Exit.
TEST_F(ReadProgramTest, AnOperatorsReadAsksAndNoKeepsTheProjectsData)
{
    ASSERT_NO_FATAL_FAILURE(OperatorConnected());
    auto *panel = dynamic_cast<TKAVPanel *>(Model().Panel());
    ASSERT_NE(panel, nullptr);
    const int configured = panel->GetNumDevices(1);
    ASSERT_NE(configured, 6) << "the project's panel must differ from the one read";
    const TFolderState before = ProjectFiles();
    ASSERT_FALSE(before.empty());
    ASSERT_NO_FATAL_FAILURE(ReadAnswered(QMessageBox::No, "The window keeps the project's data"));
    EXPECT_EQ(panel->GetNumDevices(1), configured) << "the window took the panel's data";
    auto *actual = dynamic_cast<TKAVPanel *>(Model().ActualPanel());
    ASSERT_NE(actual, nullptr);
    EXPECT_EQ(actual->GetNumDevices(1), 6) << "the read serves the session";
    EXPECT_EQ(ChangedFiles(before, ProjectFilesNow()).join(' ').toStdString(), "") << "written by the read";
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ChangedFiles(before, ProjectFilesNow()).join(' ').toStdString(), "") << "written by Exit";
}

// An Operator's No after an earlier read's Yes says what the window keeps: the data of that earlier
// read, which it goes on showing. It said the window kept the project's data.
TEST_F(ReadProgramTest, AnOperatorsNoAfterAnEarlierYesSaysTheWindowKeepsThatRead)
{
    ASSERT_NO_FATAL_FAILURE(OperatorConnected());
    const TFolderState before = ProjectFiles();
    ASSERT_NO_FATAL_FAILURE(ReadAnswered(QMessageBox::Yes, "The window shows the data read from the panel"));
    auto *panel = dynamic_cast<TKAVPanel *>(Model().Panel());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetNumDevices(1), 6);
    ASSERT_TRUE(WaitUntil([&] { return Session().Manager().SMConnectionStatus() == ctConnected; }, 30000));
    ASSERT_TRUE(WaitUntil([&] { return Page().Find<QPushButton>("btnReadFromPanel").isEnabled(); }));

    ASSERT_NO_FATAL_FAILURE(ReadAnswered(QMessageBox::No, "The window keeps the data of the earlier read"));
    const QString told = Answers().Boxes.join('|');
    EXPECT_FALSE(told.contains("The window keeps the project's data")) << told.toStdString();
    ASSERT_EQ(Model().Panel(), panel);
    EXPECT_EQ(panel->GetNumDevices(1), 6) << "the window let the earlier read go";
    EXPECT_EQ(ChangedFiles(before, ProjectFilesNow()).join(' ').toStdString(), "") << "written by the reads";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// An Operator's Yes does what its box says: the window shows the data read, for the session, and a
// write sends them, so the panel keeps the configuration it held (the write sent the project's own
// data before: loop 1's devices went out of the panel). Nothing reaches the project's folder, byte
// for byte and time for time.
TEST_F(ReadProgramTest, AnOperatorsYesShowsThePanelsDataAndAWriteSendsThem)
{
    ASSERT_NO_FATAL_FAILURE(OperatorConnected());
    const TFolderState before = ProjectFiles();
    const std::map<sim::TBlockKey, QByteArray> held = fServer->Panel().Blocks();
    ASSERT_FALSE(held.empty());
    ASSERT_NO_FATAL_FAILURE(ReadAnswered(QMessageBox::Yes, "The window shows the data read from the panel"));
    auto *panel = dynamic_cast<TKAVPanel *>(Model().Panel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetNumDevices(1), 6) << "the window kept the project's data";
    EXPECT_EQ(ChangedFiles(before, ProjectFilesNow()).join(' ').toStdString(), "") << "written by the read";

    ASSERT_NO_FATAL_FAILURE(WriteAfterRead());
    EXPECT_TRUE(fServer->Panel().Deletes().isEmpty()) << fServer->Panel().Deletes().size() << " device(s) deleted";
    // What the write itself sets is left out: the panel block carries the project's TCP/IP port (how
    // to reach the panel stays the project's), each device record the short address the write gives.
    const auto written = [](const sim::TBlockKey &aKey, QByteArray aBlock) {
        const auto [kind, index, id] = aKey;
        if (kind == 0 && aBlock.size() > 102)
            aBlock[101] = aBlock[102] = 0;
        if (kind == 2 && index > 0 && aBlock.size() > 10)
            aBlock[10] = 0;
        return aBlock;
    };
    const std::map<sim::TBlockKey, QByteArray> after = fServer->Panel().Blocks();
    for (const auto &[key, block] : held) {
        const auto [kind, index, id] = key;
        const auto now = after.find(key);
        EXPECT_TRUE(now != after.end() && written(key, now->second) == written(key, block))
            << "block kind " << int(kind) << " index " << int(index) << " id " << id << " changed";
    }
    EXPECT_EQ(ChangedFiles(before, ProjectFilesNow()).join(' ').toStdString(), "") << "written by the write";
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ChangedFiles(before, ProjectFilesNow()).join(' ').toStdString(), "") << "written by Exit";
}

// A read's Yes holds when the panel's file cannot be written: with a folder put in the file's place
// while the question stands, Yes says the data read could not be saved, naming the file and the
// reason, and the window shows what was read all the same; Exit asks, and once the file can be
// written again its Save writes what the technician accepted, which the next run shows. The window
// kept the old configuration before, and the next save wrote that.
TEST_F(ReadProgramTest, AReadsYesHoldsWhenThePanelFileCannotBeWritten)
{
    ASSERT_NO_FATAL_FAILURE(Connected());
    auto *panel = dynamic_cast<TKAVPanel *>(Model().Panel());
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetNumDevices(1), 6) << "the project's panel must differ from the one read";
    const QString file = Data(QStringLiteral("Projects/Alpha/01_00_00/%1.XML").arg(fName));
    Answers().TakeBoxes();
    Answer(TModalAnswers::TBoxStep([file](QMessageBox &aBox) {
        EXPECT_TRUE(QFile::remove(file) && QDir().mkdir(file));
        aBox.button(QMessageBox::Yes)->click();
    }));
    Page().Click("btnReadFromPanel");
    ASSERT_TRUE(WaitUntil([&] { return Answers().Boxes.join('|').contains("could not be"); }, kGuardMs))
        << Log().toStdString() << Answers().Boxes.join('|').toStdString();
    const QString told = Answers().TakeBoxes().join('|');
    EXPECT_TRUE(told.contains(file) && told.contains("Is a directory")) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("The panel %1 could not be saved:\n").arg(fName))
                && told.contains("The window keeps the changes, and the panel's next save writes them."))
        << told.toStdString();
    ASSERT_EQ(Model().Panel(), panel);
    EXPECT_EQ(panel->GetNumDevices(1), 6) << "the window lost what was read";

    // Exit asks; the folder goes while the question stands, and Save writes.
    Answer(TModalAnswers::TBoxStep([file](QMessageBox &aBox) {
        EXPECT_TRUE(QDir().rmdir(file));
        for (QAbstractButton *button : aBox.buttons())
            if (button->text() == QStringLiteral("Save"))
                button->click();
    }));
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_TRUE(Answers().Asked.join('|').contains("These changes could not be saved"))
        << Answers().Asked.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(StartAs());
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", fName}));
    auto *saved = dynamic_cast<TKAVPanel *>(Model().Panel());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetNumDevices(1), 6) << "the save wrote the old configuration";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The panel-type check would offer to change a WXLB of the project into the WXLC the panel is; the
// change writes the project's entry and the panel's files, so a role that may not save is not
// offered it: the session ends on the mismatch, and nothing is written (an Operator's Yes rewrote
// both before).
TEST_F(ReadProgramTest, AnOperatorIsNotOfferedAPanelTypeChange)
{
    fModel = QStringLiteral("WXLB");
    ASSERT_NO_FATAL_FAILURE(SessionAs(auOperator));
    const TFolderState before = ProjectFiles();
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", fName, "Communication"}));
    Answers().TakeBoxes();
    Page().Click("btnConnect");
    ASSERT_TRUE(WaitUntil([&] { return Answers().Boxes.join('|').contains("Wrong Panel Type"); }, kGuardMs))
        << Answers().Boxes.join('|').toStdString() << Log().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return Session().Manager().SMConnectionStatus() == ctDisconnected; }, kGuardMs));
    EXPECT_TRUE(Answers().Asked.isEmpty()) << Answers().Asked.join('|').toStdString();
    ASSERT_NE(Model().Panel(), nullptr);
    EXPECT_EQ(Model().Panel()->Panel_Type(), WXLB);
    EXPECT_EQ(ChangedFiles(before, ProjectFilesNow()).join(' ').toStdString(), "") << "written by the session";
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ChangedFiles(before, ProjectFilesNow()).join(' ').toStdString(), "") << "written by Exit";
}

// A whole session of a role that may not save leaves the project's folder, and every folder below
// it, byte for byte and time for time as it was: the Operator connects, reads (asked, told that the
// answer serves the session, and answering No), writes, and reads status and diagnostics in the
// diagnostics window. The connection's status read, the write's validation and the diagnostics used
// to rewrite the panel's ".DLS" and ".VAL" files.
TEST_F(ReadProgramTest, AnOperatorsSessionLeavesTheProjectFolderAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(SessionAs(auOperator));
    const TFolderState before = ProjectFiles();
    ASSERT_FALSE(before.empty());
    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_EQ(ChangedFiles(before, ProjectFilesNow()).join(' ').toStdString(), "") << "written by the connection";

    ASSERT_NO_FATAL_FAILURE(ReadAnswered(QMessageBox::No, "The window keeps the project's data"));
    EXPECT_EQ(ChangedFiles(before, ProjectFilesNow()).join(' ').toStdString(), "") << "written by the read";
    ASSERT_NO_FATAL_FAILURE(WriteAfterRead());
    EXPECT_EQ(ChangedFiles(before, ProjectFilesNow()).join(' ').toStdString(), "") << "written by the write";

    bool shown = false;
    On("FormDiagnostics", [&](QDialog &d) {
        shown = true;
        qelttest::TFormDriver form(d);
        if (Session().Manager().SMConnectionStatus() != ctConnected)
            form.Click("btnConnect");
        EXPECT_TRUE(WaitUntil([&] { return Session().Manager().SMConnectionStatus() == ctConnected; }, kGuardMs));
        // The status poll's analog readings show, kept for the session.
        EXPECT_TRUE(WaitUntil([&] { return TAnalogStatus::Instance().XMLAnalogStatus()->Count() > 0; }, kGuardMs))
            << Log().toStdString();
        d.findChild<QTabWidget *>("PageControl")->setCurrentIndex(TDiagnosticsPresenter::tabDeviceFaults);
        form.Click("btnRefreshDeviceStatus");
        form.Click("btnConnect"); // disconnect
        EXPECT_TRUE(
            WaitUntil([&] { return Session().Manager().SMConnectionStatus() == ctDisconnected; }, kGuardMs));
        d.close();
    });
    // The write connects again as it started (over TCP/IP): once that has settled.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const TConnectionStatusType status = Session().Manager().SMConnectionStatus();
            return status == ctConnected || status == ctDisconnected;
        },
        kGuardMs));
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return shown && !ShownWindows().contains("FormDiagnostics"); }, kGuardMs));
    EXPECT_EQ(ChangedFiles(before, ProjectFilesNow()).join(' ').toStdString(), "") << "written by the diagnostics";
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ChangedFiles(before, ProjectFilesNow()).join(' ').toStdString(), "") << "written by the session";
}

// A Visitor's connection, with its status read, writes nothing either.
TEST_F(ReadProgramTest, AVisitorsConnectionLeavesTheProjectFolderAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(SessionAs(Visitor));
    const TFolderState before = ProjectFiles();
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", fName, "Communication"}));
    Page().Click("btnConnect");
    ASSERT_TRUE(WaitUntil([&] { return Session().Manager().SMConnectionStatus() == ctConnected; }, kGuardMs));
    // The status the connection reads has come in and been taken.
    ASSERT_TRUE(WaitUntil([&] { return Page().Find<QPushButton>("btnConnect").isEnabled(); }));
    EXPECT_EQ(ChangedFiles(before, ProjectFilesNow()).join(' ').toStdString(), "") << "written by the connection";
    Page().Click("btnConnect"); // disconnect
    ASSERT_TRUE(WaitUntil([&] { return Session().Manager().SMConnectionStatus() == ctDisconnected; }, kGuardMs));
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ChangedFiles(before, ProjectFilesNow()).join(' ').toStdString(), "");
}

} // namespace
} // namespace qeltprogram
