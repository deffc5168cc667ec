// A read of an addressable panel as a technician does it: the panel added from the tree, Connect and
// then Read clicked on its Communication page, against the simulated panel over loopback. What the
// read costs the window thread: nothing built that start-up could have built, and the main window
// rendered again only when its controls change.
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

#include <QDir>
#include <QDirIterator>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace qeltprogram {
namespace {

class ReadProgramTest : public ProgramTest
{
protected:
    // The names of the files that differ between two listings of a folder (added, changed, gone).
    static QStringList ChangedFiles(const std::map<QString, QByteArray> &aBefore,
                                    const std::map<QString, QByteArray> &aAfter)
    {
        QStringList changed;
        for (const auto &[name, bytes] : aAfter)
            if (const auto was = aBefore.find(name); was == aBefore.end() || was->second != bytes)
                changed << name;
        for (const auto &[name, bytes] : aBefore)
            if (!aAfter.count(name))
                changed << name;
        return changed;
    }
    // Every file below project Alpha's folder (its versions and what lies below them), by its path
    // there, with its bytes.
    std::map<QString, QByteArray> ProjectFiles() const
    {
        std::map<QString, QByteArray> files;
        const QString root = Data(QStringLiteral("Projects/Alpha"));
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[path.mid(root.size())] = qelttest::ReadWholeFile(path);
        }
        return files;
    }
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
        fName = AddPanel({"Alpha"}, QStringLiteral("WXLC"));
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
        ASSERT_TRUE(WaitUntil([&] { return Session().Manager().SMConnectionStatus() == ctConnected; }, 30000));
        ASSERT_TRUE(WaitUntil([&] { return Page().Find<QPushButton>("btnReadFromPanel").isEnabled(); }));
    }
    // Read clicked; the read's end, "Overwrite TOLC data with panel data?" answered No (the read stays
    // in the actual panel).
    void Read()
    {
        Answer(QMessageBox::No);
        Page().Click("btnReadFromPanel");
        ASSERT_TRUE(WaitUntil([&] { return Session().StatusLog().Contains(QStringLiteral("Read from panel complete")); },
                              60000));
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

// A read by a role that may not save writes nothing: the Operator reads the panel, is told that
// nothing is saved (no overwrite question), and the project's folder is byte for byte as before; the
// difference report's read writes nothing either.
TEST_F(ReadProgramTest, AnOperatorsReadLeavesTheProjectFolderAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(ServePanel());
    Edition(QStringLiteral("WXL-TOLC"));
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    ASSERT_NO_FATAL_FAILURE(AddConnectedPanel());
    const auto [user, temporary] = AddOperator();
    ASSERT_NO_FATAL_FAILURE(Exit());
    ExpectPasswordRenewal();
    ASSERT_NO_FATAL_FAILURE(StartAs(user, temporary));
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ASSERT_NO_FATAL_FAILURE(Connect());
    const auto folder = [this] {
        std::map<QString, QByteArray> files;
        const QDir dir(Data(QStringLiteral("Projects/Alpha/01_00_00")));
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
            files[name] = qelttest::ReadWholeFile(dir.filePath(name));
        return files;
    };
    const std::map<QString, QByteArray> before = folder();
    ASSERT_FALSE(before.empty());
    Answers().TakeBoxes();
    Page().Click("btnReadFromPanel");
    ASSERT_TRUE(WaitUntil([&] { return Session().StatusLog().Contains(QStringLiteral("Read from panel complete")); },
                          60000));
    ASSERT_TRUE(WaitUntil([&] { return Answers().Boxes.join('|').contains("nothing is written"); }))
        << Answers().Boxes.join('|').toStdString();
    EXPECT_TRUE(Answers().Asked.isEmpty()) << Answers().Asked.join('|').toStdString();
    auto *actual = dynamic_cast<TKAVPanel *>(Model().ActualPanel());
    ASSERT_NE(actual, nullptr);
    EXPECT_EQ(actual->GetNumDevices(1), 6) << "the read serves the session";
    EXPECT_EQ(ChangedFiles(before, folder()), QStringList()) << "the project's folder was written";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A whole session of a role that may not save leaves the project's folder, and every folder below
// it, byte for byte as it was: the Operator connects, reads (told, after "Read from panel
// complete", that the read serves the session), writes, and reads status and diagnostics in the
// diagnostics window. The connection's status read, the write's validation and the diagnostics used
// to rewrite the panel's ".DLS" and ".VAL" files.
TEST_F(ReadProgramTest, AnOperatorsSessionLeavesTheProjectFolderAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(SessionAs(auOperator));
    const std::map<QString, QByteArray> before = ProjectFiles();
    ASSERT_FALSE(before.empty());
    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_EQ(ChangedFiles(before, ProjectFiles()).join(' ').toStdString(), "") << "written by the connection";

    Answers().TakeBoxes();
    Page().Click("btnReadFromPanel");
    ASSERT_TRUE(WaitUntil([&] { return Answers().Boxes.join('|').contains("this session only"); }, 60000))
        << Log().toStdString();
    const QString told = Answers().Boxes.join('|');
    EXPECT_LT(told.indexOf("Read from panel complete"), told.indexOf("Your role may not save")) << told.toStdString();
    EXPECT_EQ(ChangedFiles(before, ProjectFiles()).join(' ').toStdString(), "") << "written by the read";

    // The write starts once the read's session has settled; a reply still due shows the please-wait
    // box, which closes by itself.
    ASSERT_TRUE(WaitUntil([&] { return Session().Manager().SMConnectionStatus() == ctConnected; }, 30000));
    Answers().Pass(QStringLiteral("BusyForm"));
    On("FormReportPreview", [](QDialog &d) { d.close(); }); // the validation's warnings
    Answer(QMessageBox::Yes);                                // written all the same
    Answer(QMessageBox::No);                                 // the connection address kept
    Page().Click("btnWriteToPanel");
    ASSERT_TRUE(WaitUntil([&] { return Log().contains("Write to panel complete"); }, 60000)) << Log().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return Page().Find<QPushButton>("btnReadFromPanel").isEnabled(); }));
    EXPECT_EQ(ChangedFiles(before, ProjectFiles()).join(' ').toStdString(), "") << "written by the write";

    bool shown = false;
    On("FormDiagnostics", [&](QDialog &d) {
        shown = true;
        qelttest::TFormDriver form(d);
        if (Session().Manager().SMConnectionStatus() != ctConnected)
            form.Click("btnConnect");
        EXPECT_TRUE(WaitUntil([&] { return Session().Manager().SMConnectionStatus() == ctConnected; }, 30000));
        // The status poll's analog readings show, kept for the session.
        EXPECT_TRUE(WaitUntil([&] { return TAnalogStatus::Instance().XMLAnalogStatus()->Count() > 0; }, 30000))
            << Log().toStdString();
        d.findChild<QTabWidget *>("PageControl")->setCurrentIndex(TDiagnosticsPresenter::tabDeviceFaults);
        form.Click("btnRefreshDeviceStatus");
        form.Click("btnConnect"); // disconnect
        EXPECT_TRUE(WaitUntil([&] { return Session().Manager().SMConnectionStatus() == ctDisconnected; }, 30000));
        d.close();
    });
    // The write connects again as it started (over TCP/IP): once that has settled.
    ASSERT_TRUE(WaitUntil([&] {
        const TConnectionStatusType status = Session().Manager().SMConnectionStatus();
        return status == ctConnected || status == ctDisconnected;
    }, 30000));
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return shown && !ShownWindows().contains("FormDiagnostics"); }, 60000));
    EXPECT_EQ(ChangedFiles(before, ProjectFiles()).join(' ').toStdString(), "") << "written by the diagnostics";
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ChangedFiles(before, ProjectFiles()).join(' ').toStdString(), "") << "written by the session";
}

// A Visitor's connection, with its status read, writes nothing either.
TEST_F(ReadProgramTest, AVisitorsConnectionLeavesTheProjectFolderAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(SessionAs(Visitor));
    const std::map<QString, QByteArray> before = ProjectFiles();
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", fName, "Communication"}));
    Page().Click("btnConnect");
    ASSERT_TRUE(WaitUntil([&] { return Session().Manager().SMConnectionStatus() == ctConnected; }, 30000));
    // The status the connection reads has come in and been taken.
    ASSERT_TRUE(WaitUntil([&] { return Page().Find<QPushButton>("btnConnect").isEnabled(); }));
    EXPECT_EQ(ChangedFiles(before, ProjectFiles()).join(' ').toStdString(), "") << "written by the connection";
    Page().Click("btnConnect"); // disconnect
    ASSERT_TRUE(WaitUntil([&] { return Session().Manager().SMConnectionStatus() == ctDisconnected; }, 30000));
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ChangedFiles(before, ProjectFiles()).join(' ').toStdString(), "");
}

} // namespace
} // namespace qeltprogram
