// What a technician meets in the running program around a panel's diagnostics and reports: the
// diagnostics window showing the panel's stored readings at open and analog status while connected
// to the simulated panel, the Releasing Report offered for addressable panels only, and a project
// imported over the open one staying what was imported.
#include "ProgramFixture.h"

#include "comm/KAVPanelCodes.h"
#include "comm/KAVCommStatusLog.h"
#include "comm/uKAVSessionManager.h"
#include "devices/DefaultDevicesComponent.h"
#include "devices/PropDevice.h"
#include "diagnostics/DiagnosticsPresenter.h"
#include "diagnostics/IAnalogStatus.h"
#include "diagnostics/uDiagnostics_Advanced.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobal.h"
#include "foundation/XMLTemplates.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "panels/KAVPanel.h"
#include "property_model/PropertyProject.h"
#include "support/TestFiles.h"
#include "users/ProjectArchive.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QChartView>
#include <QXYSeries>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>

namespace qeltprogram {
namespace {

class DiagnosticsProgramTest : public ProgramTest
{
protected:
    // A first start of edition aProgramName: the administrator made, project aProject made and opened.
    void FirstStartIn(const QString &aProgramName, const QString &aProject)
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
            for (int row = 1; row <= 5; ++row) {
                auto &box = form.Find<QComboBox>(QStringLiteral("cbSecurityQuestion%1_SD").arg(row));
                box.setCurrentIndex(row);
                Q_EMIT box.activated(row);
                form.Type(QStringLiteral("edtSecurityAnswer%1_SD").arg(row), QStringLiteral("ans%1").arg(row));
            }
            form.Click("BitBtnOK_SD");
        });
        On(QStringLiteral("FormProject"), [this, aProject](QDialog &d) {
            On(QStringLiteral("FormProjectName"), [aProject](QDialog &n) {
                qelttest::TFormDriver name(n);
                name.Type("EditProjectName", aProject);
                name.Click("btnOK");
            });
            qelttest::TFormDriver form(d);
            form.Click("btnNewProject");
            form.Click("btnOpenProject");
        });
        ASSERT_TRUE(Start(aProgramName));
        ASSERT_TRUE(WaitUntil([this] { return Model().ProjectViewVisible(); })) << "the project did not open";
    }
    // The addressable panel the tree's pop-up adds under the project (it is opened).
    TKAVPanel *AddPanel(const QString &aModel)
    {
        Popup({"Alpha"}, {"Add Panel", aModel});
        EXPECT_TRUE(WaitUntil([this] { return dynamic_cast<TKAVPanel *>(Model().Panel()) != nullptr; }));
        return dynamic_cast<TKAVPanel *>(Model().Panel());
    }
    // A simulated QYXF of database version 22 on loopback, which aPanel (read before: version 22) is
    // set to reach, its status read every aRefreshRate seconds.
    std::unique_ptr<sim::TPanelServer> PanelOnLoopback(TKAVPanel &aPanel, const char *aRefreshRate)
    {
        sim::TPanelConfig config;
        config.TypeCode = ExpectedPanelTypeCode(QYXF);
        auto server = StartPanel(sim::TTransport::Tcp, config);
        server->Panel().SetDatabaseVersion(22);
        aPanel.GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));
        aPanel.GetPropPanel()->SetPassword(QStringLiteral("8695"));
        ConnectOverLoopback(aPanel, server->TcpPort());
        aPanel.GetPropTCPIP()->SetPropValue(u"Refresh_Rate", aRefreshRate);
        return server;
    }
    // A detector at address 1 of loop aLoop, configured in aPanel and installed in the simulated one.
    void AddInstalledDetector(TKAVPanel &aPanel, sim::TPanel &aSim, int aLoop)
    {
        QList<TDefaultDeviceEntry> detectors;
        DefaultDevices->GetAllDetectors(detectors);
        ASSERT_FALSE(detectors.isEmpty());
        const TDeviceModel detector = detectors.first().Device->GetModel();
        ASSERT_NE(aPanel.AddDevice(aLoop, 1, detector, true, 1), nullptr);
        QByteArray installed(126, '\0');
        installed[8] = 1; // the address
        installed[15] = char(int(detector));
        installed[46] = 1;
        aSim.SetInstalledRecord(uint8_t(aLoop), 0, installed);
    }
    // A first start of the QYX edition with a QYXF of project "Alpha" (its name in aName) reached on
    // loopback (status every second), a detector on loop 1 written to the panel, which has it installed.
    void WrittenQYXF(std::unique_ptr<sim::TPanelServer> &aServer, QString &aName)
    {
        ASSERT_NO_FATAL_FAILURE(FirstStartIn("QYX-TOLC", "Alpha"));
        TKAVPanel *panel = AddPanel("QYXF");
        ASSERT_NE(panel, nullptr);
        aName = panel->PanelName();
        aServer = PanelOnLoopback(*panel, "1");
        ASSERT_NO_FATAL_FAILURE(AddInstalledDetector(*panel, aServer->Panel(), 1));
        ASSERT_NO_FATAL_FAILURE(WriteToPanel());
    }
    // The project saved and written to the panel (the validation report closed, written all the same,
    // connected, the address kept), until the session has ended.
    void WriteToPanel()
    {
        Menu({"Project", "Save"});
        On("FormReportPreview", [](QDialog &d) { d.close(); });
        Answer(QMessageBox::Yes); // written all the same
        Answer(QMessageBox::Yes); // connect
        Answer(QMessageBox::No);  // the address kept
        Menu({"Communication", "Write To Panel"});
        const TKAVCommStatusLog &log = Model().Session()->StatusLog();
        ASSERT_TRUE(WaitUntil([&] { return log.Contains("Disconnected..."); }, kGuardMs))
            << log.Texts().join('\n').toStdString();
    }
};

// Connected from the diagnostics window's own button, the panel's analog status is read by the
// doubled status poll and kept.
TEST_F(DiagnosticsProgramTest, TheDiagnosticsWindowReadsAnalogStatusWhileConnected)
{
    ASSERT_NO_FATAL_FAILURE(FirstStartIn("QYX-TOLC", "Alpha"));
    TKAVPanel *panel = AddPanel("QYXF");
    ASSERT_NE(panel, nullptr);
    const QString name = panel->PanelName();
    auto server = PanelOnLoopback(*panel, "3");
    server->Panel().SetAnalogStatus(QByteArray(32, '\x11'));
    for (uint8_t loop = 1; loop <= 4; ++loop)
        server->Panel().SetLoopProgress(loop, QByteArray(28, char(loop)));

    const auto analogRequests = [&server] {
        int n = 0;
        for (const QByteArray &request : server->Panel().Requests())
            n += request.size() > 3 && quint8(request[3]) == 147;
        return n;
    };
    bool shown = false;
    On("FormDiagnostics", [&](QDialog &d) {
        shown = true;
        qelttest::TFormDriver form(d);
        EXPECT_EQ(form.Text("lblRefreshRate"), "(Refresh Rate: 6 sec)");
        // Connected, the analog readings come in.
        form.Click("btnConnect");
        EXPECT_TRUE(
            WaitUntil([&] { return Model().Session()->Manager().SMConnectionStatus() == ctConnected; }, kGuardMs))
            << Answers().Boxes.join('|').toStdString();
        // The poll keeps the pace of the clock, which a busy machine slows: the bound is a guard.
        EXPECT_TRUE(WaitUntil([&] { return analogRequests() > 0; }, 180000))
            << "the status poll reads analog status";
        EXPECT_TRUE(WaitUntil([&] { return TAnalogStatus::Instance().XMLAnalogStatus()->Count() > 0; }, kGuardMs));
        form.Click("btnConnect"); // disconnect
        EXPECT_TRUE(WaitUntil([&] { return Model().Session()->Manager().SMConnectionStatus() == ctDisconnected; },
                              kGuardMs));
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return shown && !ShownWindows().contains("FormDiagnostics"); }, kGuardMs));
    EXPECT_TRUE(Answers().Ran.contains("FormProgress")) << "the window's start shows the progress window";
    ASSERT_TRUE(WaitUntil([&] {
        return IAnalogStatus::LoadAnalogStatus(KAVFiles->GetDiagAnalogStatusFileName(name))->Count() > 0;
    })) << "the reading taken while connected is saved";
    EXPECT_GT(analogRequests(), 0);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// What the reads left is what the window shows at its next open, after a restart: the loop-status
// condition and loop 2 that the status poll found (its LOOP panel and boxes shown, loop 3's not), the
// devices of both loops, loop 1's mapping errors and message counters that the diagnostics read found,
// the analog history taken while connected, and the refresh rate of the panel (doubled while it shows).
TEST_F(DiagnosticsProgramTest, TheDiagnosticsWindowOpensWithWhatTheLastReadStored)
{
    ASSERT_NO_FATAL_FAILURE(FirstStartIn("QYX-TOLC", "Alpha"));
    TKAVPanel *panel = AddPanel("QYXF");
    ASSERT_NE(panel, nullptr);
    const QString name = panel->PanelName();
    auto server = PanelOnLoopback(*panel, "3");
    server->Panel().SetAnalogStatus(QByteArray(32, '\x11'));
    for (uint8_t loop = 1; loop <= 4; ++loop)
        server->Panel().SetLoopProgress(loop, QByteArray(28, char(loop)));
    // The loop-status bytes of the status reply: a condition on loop 1, loop 2 there.
    constexpr int kLoopStatus = 32;
    server->Panel().SetStatusByte(kLoopStatus, 0x40);
    server->Panel().SetStatusByte(kLoopStatus + 15, 0x40);
    // A detector on each of two loops, written to the panel, which has them installed.
    panel->GetPropPanel()->SetNumber_of_Loops(nl2);
    for (int loop : {1, 2})
        ASSERT_NO_FATAL_FAILURE(AddInstalledDetector(*panel, server->Panel(), loop));
    QByteArray mappingErrors(30, '\x07'); // loop 1's mapping errors
    mappingErrors[0] = 1;
    server->Panel().SetMappingErrors(1, mappingErrors);
    server->Panel().SetMessageCounters(1, 0, QByteArray(55, '\x01')); // loop 1's first counters
    ASSERT_NO_FATAL_FAILURE(WriteToPanel());
    const auto log = [this] { return Model().Session()->StatusLog().Texts().join('\n'); };

    int readings = 0;
    On("FormDiagnostics", [&](QDialog &d) {
        qelttest::TFormDriver form(d);
        form.Click("btnConnect");
        EXPECT_TRUE(
            WaitUntil([&] { return Model().Session()->Manager().SMConnectionStatus() == ctConnected; }, kGuardMs))
            << Answers().Boxes.join('|').toStdString();
        EXPECT_TRUE(
            WaitUntil([&] { return TAnalogStatus::Instance().XMLAnalogStatus()->Count() >= 2; }, kGuardMs));
        readings = TAnalogStatus::Instance().XMLAnalogStatus()->Count();
        // The diagnostics read of the Device Faults tab.
        d.findChild<QTabWidget *>("PageControl")->setCurrentIndex(TDiagnosticsPresenter::tabDeviceFaults);
        form.Click("btnRefreshDeviceStatus");
        EXPECT_TRUE(
            WaitUntil([&] { return d.findChild<QTreeWidget *>("lvDeviceStatus")->topLevelItemCount() >= 2; },
                      kGuardMs))
            << log().toStdString();
        form.Click("btnConnect"); // disconnect
        EXPECT_TRUE(WaitUntil([&] { return Model().Session()->Manager().SMConnectionStatus() == ctDisconnected; },
                              kGuardMs));
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return !ShownWindows().contains("FormDiagnostics"); }, kGuardMs));
    ASSERT_GE(readings, 2);
    ASSERT_NO_FATAL_FAILURE(Exit());

    ASSERT_NO_FATAL_FAILURE(StartAs());
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ASSERT_EQ(IAnalogStatus::LoadAnalogStatus(KAVFiles->GetDiagAnalogStatusFileName(name))->Count(), readings);
    ClickNode({"Alpha", name});
    ASSERT_TRUE(WaitUntil([this] { return dynamic_cast<TKAVPanel *>(Model().Panel()) != nullptr; }));
    bool shown = false;
    On("FormDiagnostics", [&](QDialog &d) {
        shown = true;
        qelttest::TFormDriver form(d);
        EXPECT_EQ(form.Text("lblRefreshRate"), "(Refresh Rate: 6 sec)");
        EXPECT_EQ(Model().Session()->Manager().PanelStatusTimer().Interval(), 6000);
        for (int loop = 1; loop <= 4; ++loop) {
            SCOPED_TRACE(loop);
            const bool read = loop <= 2;
            EXPECT_EQ(d.findChild<QGroupBox *>(QStringLiteral("pnlLoop%1").arg(loop))->isVisible(), read);
            for (const char *box : {"DFLoop", "ACLoop", "DHLoop"}) {
                auto *check = d.findChild<QCheckBox *>(box + QString::number(loop));
                EXPECT_EQ(!check->isHidden(), read) << box;
                EXPECT_EQ(check->isChecked(), read) << box;
            }
        }
        // The devices the diagnostics read found, on both loops.
        auto *faults = d.findChild<QTreeWidget *>("lvDeviceStatus");
        QSet<QString> loops;
        for (int row = 0; row < faults->topLevelItemCount(); ++row)
            loops << faults->topLevelItem(row)->text(7);
        EXPECT_EQ(loops, (QSet<QString>{"1", "2"})) << faults->topLevelItemCount() << " rows";
        EXPECT_GT(d.findChild<QListWidget *>("lvMappingErrorLoop1")->count(), 0) << "the mapping errors read";
        EXPECT_GT(d.findChild<QTreeWidget *>("lvMessageCounters")->topLevelItemCount(), 0) << "the counters read";
        auto *conditions = d.findChild<QTreeWidget *>("lvLoopStatus");
        EXPECT_GE(conditions->topLevelItemCount(), 1) << "the loop-1 condition the poll found";
        // The analog history: every stored reading drawn on each chart.
        QWidget *analog = d.findChild<QTabWidget *>("PageControl")->widget(TDiagnosticsPresenter::tabAnalogStatus);
        const QList<QChartView *> charts = analog->findChildren<QChartView *>();
        ASSERT_EQ(charts.size(), 3);
        for (QChartView *chart : charts) {
            ASSERT_FALSE(chart->chart()->series().isEmpty());
            EXPECT_EQ(static_cast<QXYSeries *>(chart->chart()->series().first())->count(), readings);
        }
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return shown && !ShownWindows().contains("FormDiagnostics"); }, kGuardMs));
    EXPECT_EQ(Model().Session()->Manager().PanelStatusTimer().Interval(), 3000) << "the panel's own period again";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The diagnostics window's own Disconnect ends a refresh: while its requests are under way, or while
// the refresh waits in the please-wait box for the status poll's reply (the box stands over the
// window, and the Disconnect is taken). The status window ends with the refresh stopped and what the
// window shows; the window says so, and keeps the last complete refresh in its table, also after a
// restart (the devices the stopped refresh cleared are not saved).
class DiagnosticsEndsTest : public DiagnosticsProgramTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(DiagnosticsEndsTest, ARefreshEndedByTheWindowsDisconnectIsTold)
{
    const bool waitBox = GetParam();
    std::unique_ptr<sim::TPanelServer> server;
    QString name;
    ASSERT_NO_FATAL_FAILURE(WrittenQYXF(server, name));
    TKAVCommStatusLog &log = Model().Session()->StatusLog();
    TKAVSessionManager &manager = Model().Session()->Manager();
    const auto logText = [&log] { return log.Texts().join('\n').toStdString(); };

    const auto rows = [](QDialog &d) {
        QStringList texts;
        auto *list = d.findChild<QTreeWidget *>("lvDeviceStatus");
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            texts << list->topLevelItem(row)->text(2) + '/' + list->topLevelItem(row)->text(3); // model, device
        return texts;
    };
    const auto requestsOf = [&server](uint8_t aCommand) {
        int n = 0;
        for (const QByteArray &request : server->Panel().Requests())
            n += request.size() > 3 && quint8(request[3]) == aCommand;
        return n;
    };
    QStringList complete;
    On("FormDiagnostics", [&](QDialog &d) {
        qelttest::TFormDriver form(d);
        form.Click("btnConnect");
        ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; }, kGuardMs)) << logText();
        d.findChild<QTabWidget *>("PageControl")->setCurrentIndex(TDiagnosticsPresenter::tabDeviceFaults);
        form.Click("btnRefreshDeviceStatus"); // a refresh that completes
        ASSERT_TRUE(WaitUntil([&] { return !rows(d).isEmpty(); }, kGuardMs)) << logText();
        complete = rows(d);
        const auto notice = [&d] {
            auto *label = d.findChild<QLabel *>("lblReadNotice");
            return label && label->isVisible() ? label->text() : QString();
        };
        EXPECT_EQ(notice(), QString());

        // The panel grows slow; the next refresh is ended by the window's Disconnect.
        server->Panel().SetReplyDelay(1500);
        const int configReads = requestsOf(132);
        if (waitBox) {
            // The status poll's request goes out: its reply is pending.
            const int polls = requestsOf(129);
            ASSERT_TRUE(WaitUntil([&] { return requestsOf(129) > polls; }, kGuardMs));
            form.Click("btnRefreshDeviceStatus");
            QWidget *box = nullptr;
            ASSERT_TRUE(WaitUntil([&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->objectName() == "BusyForm" && w->isVisible())
                        box = w;
                return box != nullptr;
            })) << "no please-wait box: "
                << logText();
            // Over the window the technician works in, without holding it.
            EXPECT_EQ(box->parentWidget(), &d);
            EXPECT_EQ(box->windowModality(), Qt::NonModal);
        } else {
            form.Click("btnRefreshDeviceStatus");
            ASSERT_TRUE(WaitUntil([&] { return requestsOf(132) > configReads; }, kGuardMs)) << logText();
        }
        form.Click("btnConnect"); // Disconnect
        ASSERT_TRUE(WaitUntil([&] { return log.MultiButton() == TMultiButton::mbClose; }, kGuardMs)) << logText();
        ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctDisconnected; }, kGuardMs));
        ASSERT_TRUE(Settle()); // what was on the way comes in meanwhile
        const QStringList lines = log.Texts();
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.mid(lines.size() - 2),
                  (QStringList{"Diagnostics refresh stopped.",
                               "The diagnostics window shows the last complete refresh."}))
            << logText();
        EXPECT_EQ(log.Lines()[lines.size() - 2].Style, TLogStyle::lsError);
        if (waitBox) {
            EXPECT_EQ(requestsOf(132), configReads) << "the refresh that waited was sent all the same";
            EXPECT_FALSE(ShownWindows().contains("BusyForm"));
        }
        EXPECT_EQ(notice(), "The refresh did not complete: the tables show the last complete refresh.");
        EXPECT_TRUE(d.findChild<QTabWidget *>("PageControl")->isEnabled());
        EXPECT_EQ(rows(d), complete);
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return !ShownWindows().contains("FormDiagnostics"); }, 90000));
    ASSERT_FALSE(complete.isEmpty());
    ASSERT_NO_FATAL_FAILURE(Exit());

    // After a restart the window shows the last complete refresh again.
    ASSERT_NO_FATAL_FAILURE(StartAs());
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    ClickNode({"Alpha", name});
    ASSERT_TRUE(WaitUntil([this] { return dynamic_cast<TKAVPanel *>(Model().Panel()) != nullptr; }));
    QStringList reopened;
    On("FormDiagnostics", [&](QDialog &d) {
        reopened = rows(d);
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return !ShownWindows().contains("FormDiagnostics"); }, kGuardMs));
    EXPECT_EQ(reopened, complete);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(Ends, DiagnosticsEndsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &aInfo) {
                             return aInfo.param ? "WhileAWaitBoxStands" : "DuringTheRefresh";
                         });

// A refresh whose requests go unanswered until its retries run out ends failed ("Diagnostics refresh
// failed.", no box) and gives the window back: its tabs and Refresh are usable at once, after the
// status window's Close, and after the window's own Connect brings the session back, whose refresh
// then completes.
TEST_F(DiagnosticsProgramTest, ARefreshFailedByItsRetriesLeavesTheWindowUsable)
{
    LinkTimings().ReplyTimeOut = 1500; // a request the panel leaves unanswered is given up in seconds
    std::unique_ptr<sim::TPanelServer> server;
    QString name;
    ASSERT_NO_FATAL_FAILURE(WrittenQYXF(server, name));
    TKAVCommStatusLog &log = Model().Session()->StatusLog();
    TKAVSessionManager &manager = Model().Session()->Manager();
    const auto logText = [&log] { return log.Texts().join('\n').toStdString(); };
    bool ran = false;
    On("FormDiagnostics", [&](QDialog &d) {
        qelttest::TFormDriver form(d);
        auto *pages = d.findChild<QTabWidget *>("PageControl");
        const auto usable = [&] {
            return pages->isEnabled() && form.Find<QWidget>(QStringLiteral("btnRefreshDeviceStatus")).isEnabled()
                   && form.Find<QWidget>(QStringLiteral("btnConnect")).isEnabled();
        };
        form.Click("btnConnect");
        ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; }, kGuardMs)) << logText();
        pages->setCurrentIndex(TDiagnosticsPresenter::tabDeviceFaults);
        // The panel answers nothing more: each request is sent three times, then the session ends
        // with "Retry Failed".
        const int from = server->Panel().RequestCount() + 1;
        for (int i = from; i < from + 12; ++i)
            server->Panel().AddFault({sim::TFaultKind::Silence, 0, i});
        form.Click("btnRefreshDeviceStatus");
        ASSERT_TRUE(WaitUntil([&] { return log.Contains("Diagnostics refresh failed."); }, kGuardMs)) << logText();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(manager.SMConnectionStatus(), ctDisconnected);
        EXPECT_TRUE(usable()) << "the window stayed locked after the failed refresh";
        EXPECT_EQ(form.Text("lblReadNotice"),
                  "The refresh did not complete: the tables show the last complete refresh.");
        // The status window's Close.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("CommStatusForm") && w->isVisible())
                qelttest::TFormDriver(*w).Click("btnMulti");
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(usable()) << "the window locked after the status window's Close";
        // Its own Connect brings the session back (the panel answers again), and a refresh completes.
        server->Panel().ClearFaults();
        form.Click("btnConnect");
        ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; }, kGuardMs)) << logText();
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(usable());
        form.Click("btnRefreshDeviceStatus");
        ASSERT_TRUE(WaitUntil([&] { return !manager.OperationUnderWay(); }, kGuardMs)) << logText();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(form.Text("lblReadNotice"), QString()) << logText();
        EXPECT_TRUE(usable());
        ran = true;
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return ran && !ShownWindows().contains("FormDiagnostics"); }, kGuardMs));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// "Releasing Report" is there for an addressable panel and not for a conventional one (the project
// closed and opened again by the menus, so the tree shows the conventional panel added on disk).
TEST_F(DiagnosticsProgramTest, TheReleasingReportIsOfferedForAddressablePanelsOnly)
{
    ASSERT_NO_FATAL_FAILURE(FirstStartIn("WXL-TOLC", "Alpha"));
    ASSERT_NE(AddPanel("WXLC"), nullptr);
    // A conventional panel of the project (such panels come from older projects).
    ASSERT_TRUE(PropProject->AddPanelAsRegion(PropProject->NumRegion(), "KPANEL", KROA));
    ASSERT_TRUE(PropProject->NewPanel(KROA, "KPANEL")) << PropProject->LastError().toStdString();
    ASSERT_TRUE(PropProject->SaveProject());
    Menu({"Project", "Close"});
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    const QStringList rel{"Reports", "Panel", "Releasing Report"};
    ClickNode({"Alpha", "KPANEL"});
    ASSERT_TRUE(WaitUntil([this] { return Model().Panel() && Model().Panel()->PanelName() == "KPANEL"; }));
    EXPECT_FALSE(MenuAvailable(rel)) << "a conventional panel has no releasing report";
    const QString addressable = PropProject->GetPanelInfo(0, 0, 0, "ItemName");
    ClickNode({"Alpha", addressable});
    ASSERT_TRUE(WaitUntil([this] { return dynamic_cast<TKAVPanel *>(Model().Panel()) != nullptr; }));
    EXPECT_TRUE(MenuAvailable(rel));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// An archive of Alpha imported over the open Alpha with Yes: the window holds what was imported, and
// the next save (a tree click) keeps it on disk.
TEST_F(DiagnosticsProgramTest, AProjectImportedOverTheOpenOneStaysImported)
{
    ASSERT_NO_FATAL_FAILURE(FirstStartIn("QYX-TOLC", "Alpha"));
    PropProject->SetContact_Name(QStringLiteral("From the archive"));
    Menu({"Project", "Save"});
    const QString archive = Data("Alpha.KAV");
    QString error;
    ASSERT_TRUE(WriteProjectArchive(Data("Projects/Alpha"), archive, error)) << error.toStdString();
    ASSERT_TRUE(StampArchiveVersion(archive, error)) << error.toStdString();
    PropProject->SetContact_Name(QStringLiteral("Changed since"));
    Menu({"Project", "Save"});

    On("FormImport", [&archive](QDialog &d) {
        qelttest::TFormDriver form(d);
        form.Type("edImportFile", archive);
        form.Click("btnOK");
    });
    Answer(QMessageBox::Yes); // overwrite Alpha
    Menu({"Project", "Import..."});
    ASSERT_TRUE(WaitUntil([this] { return Answers().Boxes.join('|').contains("imported"); }))
        << Answers().Boxes.join('|').toStdString();
    EXPECT_EQ(PropProject->GetContact_Name(), "From the archive");
    ClickNode({"Alpha"});
    const QByteArray stored = qelttest::ReadWholeFile(Data("Projects/Alpha/01_00_00/Project.XML"));
    EXPECT_TRUE(stored.contains("ContactName=\"From the archive\"")) << stored.toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}


// What the program says only on its standard error: the warnings of a run, gathered.
QStringList gDiagnosticsWarnings;
QtMessageHandler gDiagnosticsEarlierHandler = nullptr;
void GatherDiagnosticsWarning(QtMsgType aType, const QMessageLogContext &aContext, const QString &aText)
{
    if (aType == QtWarningMsg)
        gDiagnosticsWarnings << aText;
    if (gDiagnosticsEarlierHandler)
        gDiagnosticsEarlierHandler(aType, aContext, aText);
}

// An Operator's diagnostics readings lie in the session's own folder, which goes at exit: the readings
// kept since the window closed are saved before it goes (they were saved after it had gone, the failure
// on the standard error alone), and a save that fails is told as a panel that could not be saved.
TEST_F(DiagnosticsProgramTest, AnOperatorsReadingsAreSavedBeforeTheSessionFolderGoesAndAFailureIsTold)
{
    ASSERT_NO_FATAL_FAILURE(FirstStartIn("QYX-TOLC", "Alpha"));
    ASSERT_NE(AddPanel("QYXF"), nullptr);
    const auto [user, temporary] = AddOperator();
    ASSERT_NO_FATAL_FAILURE(Exit());
    gDiagnosticsEarlierHandler = qInstallMessageHandler(GatherDiagnosticsWarning);
    struct TRestore
    {
        ~TRestore() { qInstallMessageHandler(gDiagnosticsEarlierHandler); }
    } restore;

    // The Operator's run: the panel's diagnostics window opened and closed (its files written in the
    // session's folder), then aBefore, then Exit. The loop-progress file.
    const auto run = [&](const QString &aPassword, const std::function<void(const QString &)> &aBefore) {
        EXPECT_NO_FATAL_FAILURE(StartAs(user, aPassword));
        EXPECT_NO_FATAL_FAILURE(OpenProject("Alpha"));
        ClickNode({"Alpha", "PANEL1"});
        bool shown = false;
        On("FormDiagnostics", [&shown](QDialog &d) {
            shown = true;
            d.close();
        });
        Menu({"Tools", "Status / Diagnostics"});
        EXPECT_TRUE(WaitUntil([&] { return shown && !ShownWindows().contains("FormDiagnostics"); }));
        const QString progress = KAVFiles->GetDiagLoopProgressFileName(QStringLiteral("PANEL1"));
        EXPECT_TRUE(progress.contains("/Session-")) << progress.toStdString();
        EXPECT_TRUE(QFileInfo(progress).isFile()) << progress.toStdString();
        gDiagnosticsWarnings.clear();
        Answers().TakeBoxes();
        aBefore(progress);
        EXPECT_NO_FATAL_FAILURE(Exit());
        return progress;
    };

    ExpectPasswordRenewal();
    run(temporary, [](const QString &) {});
    EXPECT_EQ(gDiagnosticsWarnings.filter("Cannot write").join('\n').toStdString(), "");
    EXPECT_EQ(Answers().TakeBoxes().join('\n').toStdString(), "");

    // The loop-progress file's place taken by a folder: its save at exit fails, and says so.
    const QString progress = run(QString::fromLatin1(kOperatorPassword), [](const QString &aFile) {
        ASSERT_TRUE(QFile::remove(aFile));
        ASSERT_TRUE(QDir().mkdir(aFile));
    });
    const QStringList boxes = Answers().TakeBoxes();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    EXPECT_TRUE(boxes[0].startsWith("The panel PANEL1 could not be saved:\nCannot write \"" + progress + "\": "))
        << boxes[0].toStdString();
}

} // namespace
} // namespace qeltprogram
