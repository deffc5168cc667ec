// A role that may not save (an Operator, a Visitor) works with an addressable panel through a whole
// session against the simulated panel (connect, read, write, status, diagnostics) and leaves the
// project's folder byte for byte as it was: what the session learns serves the session only.
#include "ProgramFixture.h"

#include "comm/uKAVSessionManager.h"
#include "diagnostics/DiagnosticsPresenter.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "panels/KAVPanel.h"
#include "sim/SimFullPanel.h"
#include "support/TestFiles.h"

#include <QDirIterator>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <map>

namespace qeltprogram {
namespace {

class SessionFilesTest : public ProgramTest
{
protected:
    // The WXL edition's project "Alpha" with a WXLC that reaches the simulated panel (one loop of
    // three detectors and three modules) over loopback, and a user of aRole; the run has ended.
    std::pair<QString, QString> ProjectAndUser(TAuthority aRole)
    {
        fWorld = std::make_unique<sim::TKAVWorld>(KAV_NRV);
        sim::TFullPanel full;
        QString error;
        EXPECT_TRUE(fWorld->Valid(error) && sim::BuildFullPanel(*fWorld, full, error, 1, 3, 3)) << error.toStdString();
        sim::TPanelConfig config;
        config.Channel = uint8_t(KAV_NRV);
        config.TypeCode = 103; // WXLC
        config.Brand = 2;
        fServer = StartPanel(sim::TTransport::Tcp, config);
        fServer->Panel().SetContent(full.Content);
        fServer->Panel().SetDatabaseVersion(22);
        Edition(QStringLiteral("WXL-TOLC"));
        FirstStart("Alpha");
        fName = AddPanel({"Alpha"}, QStringLiteral("WXLC"));
        if (auto *panel = dynamic_cast<TKAVPanel *>(Model().Panel())) {
            ConnectOverLoopback(*panel, fServer->TcpPort());
            panel->GetPropPanel()->SetPassword(QStringLiteral("8695"));
            panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));
        }
        const auto user = AddUser(aRole);
        Exit();
        return user;
    }
    // Every file below the project's folder, by its path there, with its bytes.
    std::map<QString, QByteArray> ProjectFiles() const
    {
        std::map<QString, QByteArray> files;
        const QString root = Data("Projects/Alpha");
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[path.mid(root.size())] = qelttest::ReadWholeFile(path);
        }
        return files;
    }
    // The files that differ between two listings (added, changed, gone).
    static QStringList Changed(const std::map<QString, QByteArray> &aBefore, const std::map<QString, QByteArray> &aAfter)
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
    qelttest::TFormDriver Page() const
    {
        return qelttest::TFormDriver(*Window().findChild<QWidget *>(QStringLiteral("tsKAVCommunication")));
    }
    TMainSession &Session() const { return *Model().Session(); }
    QString Log() const { return Session().StatusLog().Texts().join('\n'); }
    void Connect()
    {
        ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", fName, "Communication"}));
        Page().Click("btnConnect");
        ASSERT_TRUE(WaitUntil([&] { return Session().Manager().SMConnectionStatus() == ctConnected; }, 30000))
            << Answers().Boxes.join('|').toStdString();
        // The status the connection read is in.
        ASSERT_TRUE(WaitUntil([&] { return Page().Find<QPushButton>("btnConnect").isEnabled(); }));
    }

    QString fName;
    std::unique_ptr<sim::TKAVWorld> fWorld;
    std::unique_ptr<sim::TPanelServer> fServer;
};

// The Operator connects, reads (told that the read serves the session, after its completion),
// writes, and reads status and diagnostics in the diagnostics window; the project's folder is as it
// was after each step and at the end.
TEST_F(SessionFilesTest, AnOperatorsSessionLeavesTheProjectFolderAsItWas)
{
    const auto [user, temporary] = ProjectAndUser(auOperator);
    ExpectPasswordRenewal();
    ASSERT_NO_FATAL_FAILURE(StartAs(user, temporary));
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    const std::map<QString, QByteArray> before = ProjectFiles();
    ASSERT_FALSE(before.empty());

    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_EQ(Changed(before, ProjectFiles()), QStringList()) << "written by the connection";

    Answers().TakeBoxes();
    Page().Click("btnReadFromPanel");
    ASSERT_TRUE(WaitUntil([&] { return Answers().Boxes.join('|').contains("this session only"); }, 60000))
        << Log().toStdString();
    const QString told = Answers().Boxes.join('|');
    EXPECT_LT(told.indexOf("Read from panel complete"), told.indexOf("Your role may not save")) << told.toStdString();
    EXPECT_EQ(Changed(before, ProjectFiles()), QStringList()) << "written by the read";

    Answer(QMessageBox::Yes); // the connection address kept
    Page().Click("btnWriteToPanel");
    ASSERT_TRUE(WaitUntil([&] { return Log().contains("Write to panel complete"); }, 60000)) << Log().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return Page().Find<QPushButton>("btnReadFromPanel").isEnabled(); }));
    EXPECT_EQ(Changed(before, ProjectFiles()), QStringList()) << "written by the write";

    bool shown = false;
    On("FormDiagnostics", [&](QDialog &d) {
        shown = true;
        qelttest::TFormDriver form(d);
        d.findChild<QTabWidget *>("PageControl")->setCurrentIndex(TDiagnosticsPresenter::tabDeviceFaults);
        form.Click("btnRefreshDeviceStatus");
        EXPECT_TRUE(WaitUntil([&] { return d.findChild<QTreeWidget *>("lvDeviceStatus")->topLevelItemCount() > 0; }, 30000))
            << Log().toStdString();
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return shown && !ShownWindows().contains("FormDiagnostics"); }, 60000));
    EXPECT_EQ(Changed(before, ProjectFiles()), QStringList()) << "written by the diagnostics";
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(Changed(before, ProjectFiles()), QStringList()) << "written by the session";
}

// A Visitor's connection (its status read) writes nothing either.
TEST_F(SessionFilesTest, AVisitorsConnectionLeavesTheProjectFolderAsItWas)
{
    const auto [user, temporary] = ProjectAndUser(Visitor);
    ExpectPasswordRenewal();
    ASSERT_NO_FATAL_FAILURE(StartAs(user, temporary));
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    const std::map<QString, QByteArray> before = ProjectFiles();
    ASSERT_NO_FATAL_FAILURE(Connect());
    Page().Click("btnConnect"); // disconnect
    ASSERT_TRUE(WaitUntil([&] { return Session().Manager().SMConnectionStatus() == ctDisconnected; }, 30000));
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(Changed(before, ProjectFiles()), QStringList());
}

} // namespace
} // namespace qeltprogram
