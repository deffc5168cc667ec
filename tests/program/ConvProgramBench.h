#pragma once
// The conventional panels' bench of the program cases: a stored project that holds a KROC and a
// PLMC panel (no edition adds a conventional panel itself; their files the program's own new-panel
// documents, written into the project while the program is not running), the simulated
// conventional panels behind a modem or on a serial line (an adapter's name that can be unplugged
// and plugged back), the communication window's log, and the reports a read or a status shows.
#include "FolderState.h"
#include "ProgramFixture.h"

#include "comm/Comm.h"
#include "comm/KAVPort.h"
#include "foundation/KAVFiles.h"
#include "foundation/RegIniComponent.h"
#include "main/MainWindowModel.h"
#include "panels/ConvLinkPanel.h"
#include "panels/PanelBase.h"
#include "property_model/PropertyProject.h"
#include "reports/ReportPages.h"
#include "reports/ReportPreviewModel.h"
#include "reports/forms/ReportPreviewForm.h"
#include "sim/QuietPrompt.h"
#include "sim/SimConvPanel.h"
#include "support/TestFiles.h"
#include "support/TimedFarEnd.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTreeWidget>

namespace qeltprogram {

inline constexpr char kKRO[] = "KROC1";
inline constexpr char kPLM[] = "PLMC1";

class ConvPanelsProgramTest : public ProgramTest
{
protected:
    // The project "Alpha" made by a first start, then given the two panels as a stored project holds
    // conventional panels (each entry a region of its own), and the program started again on it.
    void OlderProject()
    {
        ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
        ASSERT_NO_FATAL_FAILURE(Exit());
        ASSERT_NO_FATAL_FAILURE(AddOlderPanels("Alpha", {{kKRO, KROC}, {kPLM, PLMC}}));
        ASSERT_NO_FATAL_FAILURE(StartAs());
        ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    }

    // A simulated conventional panel (KROC or PLMC) with the passcode a new panel of its series has,
    // behind the modem or on a serial line, known to the program as "COM" + aCom. It stays until the
    // program has ended, which may hang up through it, also when a case fails early.
    sim::TPanelServer &Serve(TPanelType aModel, sim::TTransport aTransport, int aCom,
                             const sim::TModemScript &aScript = {})
    {
        sim::TConvPanelConfig config;
        if (aModel == KROC) {
            config.TypeCode = 10;
            config.Passcode = QStringLiteral("4960327");
        } else {
            config.TypeCode = 11;
            config.Passcode = QStringLiteral("7581");
            config.DialerVersion = {2, 1, 0}; // the second series' dialer
        }
        config.History = {QByteArray::fromHex("0102030405060708"), QByteArray::fromHex("1112131415161718")};
        auto sim = std::make_shared<sim::TConvPanelSim>(config);
        // The KRO dialer's restore digit of the system events, which a write leaves as the panel
        // has it (low nibble of byte 259), as a panel comes: as a new panel document has it.
        if (aModel == KROC)
            sim->SetMemory(1, 259, QByteArray(1, '\x0D'));
        Sims[aModel] = sim;
        Arrivals[aModel] = std::make_shared<TTimedFarEnd>(
            sim, [s = sim.get()] { return s->RequestCount(); }, Clock());
        auto &server =
            Servers.emplace_back(std::make_unique<sim::TPanelServer>(Arrivals[aModel], aTransport, aScript));
        QString error;
        EXPECT_TRUE(server->Start(error)) << error.toStdString();
        // As the installer lists the machine's serial ports.
        QSettings(SettingsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("ComPorts/COM%1").arg(aCom), server->DevicePath());
        return *server;
    }

    // Communication > Setting: port "COM" + aCom, the serial line used or not. The ports can be
    // chosen only while "Use COM Port" is ticked (the modem is on the port chosen last), so a
    // technician going back to the modem ticks it, chooses the modem's port and unticks it.
    void ChoosePort(int aCom, bool aUseComPort)
    {
        On("FormComport", [aCom, aUseComPort](QDialog &d) {
            qelttest::TFormDriver form(d);
            auto &use = form.Find<QCheckBox>("cbUseComPort");
            if (!use.isChecked())
                form.Click("cbUseComPort");
            form.Click(QStringLiteral("rgComport%1").arg(aCom - 1));
            if (!aUseComPort)
                form.Click("cbUseComPort");
            form.Click("BitBtnOk");
        });
        Menu({"Communication", "Setting"});
    }

    // The write has ended: the dialer's settings went last, then the tree was built again and the
    // written panel's node selected (its nodes, and the open panel, are new ones from then on). The
    // rebuild is posted after the last line is logged, and the panel was already selected before
    // the write: only once all has settled has it run, and a panel taken now stays the open one.
    void WaitForTheWrite(const char *aPanel)
    {
        const auto &tree = Driver().Find<QTreeWidget>(QStringLiteral("fcTVProject"));
        ASSERT_TRUE(WaitUntil([&] { return CommLog().contains("DIALER Download Successful"); }, kGuardMs))
            << CommLog().toStdString() << Answers().Boxes.join('|').toStdString();
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(tree.currentItem() && tree.currentItem()->text(0) == QLatin1String(aPanel))
            << Answers().Boxes.join('|').toStdString();
    }

    // The conventional communication window (null before it is made), and whether it is shown.
    static QWidget *CommWindow()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("FormCommunication"))
                return w;
        return nullptr;
    }
    static bool CommWindowShown() { return CommWindow() && CommWindow()->isVisible(); }
    // The communication window left by its Exit (its operation goes on).
    void ExitCommWindow()
    {
        if (CommWindowShown())
            qelttest::TFormDriver(*CommWindow()).Click("btnExit");
        ASSERT_FALSE(CommWindowShown());
    }

    // The conventional communication window's log.
    QString CommLog() const
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("FormCommunication"))
                if (auto *memo = w->findChild<QPlainTextEdit *>(QStringLiteral("MemoComm")))
                    return memo->toPlainText();
        return QString();
    }

    // The next report preview's pages, as text, once it has shown.
    void TakeReport(QString &aDump)
    {
        On("FormReportPreview", [&aDump](QDialog &d) {
            aDump = static_cast<TFormReportPreview &>(d).Model().Pages().Dump();
            d.close();
        });
    }

    QString PanelFile(const char *aName) const
    {
        return Data(QStringLiteral("Projects/Alpha/01_00_00/%1.XML").arg(QLatin1String(aName)));
    }

    static QByteArray ReadFile(const QString &aFile)
    {
        QFile f(aFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The bank-0 block the panel took last (the configuration), with aBit of its byte aOffset flipped
    // on the panel.
    void ChangeOnPanel(TPanelType aModel, int aOffset, int aBit)
    {
        sim::TConvPanelSim &sim = *Sims[aModel];
        const QByteArray bank0 = sim.Memory(0);
        ASSERT_GT(bank0.size(), aOffset);
        sim.SetMemory(0, uint16_t(aOffset), QByteArray(1, char(uint8_t(bank0[aOffset]) ^ (1 << aBit))));
    }

    // The difference rows of a conventional difference report's dump, one a line.
    static QString DifferenceRows(const QString &aDump)
    {
        QStringList rows;
        for (const QString &line : aDump.split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("QRBandDifference: ")))
                rows << line.mid(18);
        return rows.join(QLatin1Char('\n'));
    }

    // The status report shows what the panel reported, the history report its two records.
    static void ExpectStatusAndHistory(const QString &aStatus, const QString &aHistory)
    {
        EXPECT_TRUE(aStatus.contains("Panel Firmware Version: | 01.02.03")) << aStatus.toStdString();
        EXPECT_EQ(aHistory.count("QRBandDetail: "), 2) << aHistory.toStdString();
        EXPECT_TRUE(aHistory.contains("01/02/2004 | 04:05 | AC Failure")) << aHistory.toStdString();
    }

    // Every file of the project's folder, by name, with its bytes.
    std::map<QString, QByteArray> ProjectFolder() const
    {
        std::map<QString, QByteArray> files;
        const QDir folder(Data(QStringLiteral("Projects/Alpha/01_00_00")));
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden))
            files[name] = ReadFile(folder.filePath(name));
        return files;
    }

    // Read from Panel, its difference report taken and the overwrite question answered aAnswer.
    void ReadAnswered(QMessageBox::StandardButton aAnswer, QString &aReport)
    {
        TakeReport(aReport);
        Answer(aAnswer);
        Menu({"Communication", "Read from Panel"});
        ASSERT_TRUE(WaitUntil([&] { return !aReport.isEmpty() && Answers().AnswersLeft() == 0; }, kGuardMs))
            << CommLog().toStdString() << Answers().Boxes.join('|').toStdString();
    }

    // The PLMC on a serial line, written by the administrator, who adds an Operator; the Operator
    // logged on in the next run with the PLMC on show.
    void OperatorOnAWrittenPLMC()
    {
        Serve(PLMC, sim::TTransport::Pty, 2);
        ASSERT_NO_FATAL_FAILURE(OlderProject());
        ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
        ASSERT_NO_FATAL_FAILURE(ChoosePort(2, true));
        Menu({"Communication", "Write to Panel"});
        ASSERT_NO_FATAL_FAILURE(WaitForTheWrite(kPLM));
        const auto [user, temporary] = AddOperator();
        ASSERT_NO_FATAL_FAILURE(Exit());
        ExpectPasswordRenewal();
        ASSERT_NO_FATAL_FAILURE(StartAs(user, temporary));
        ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
        ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
    }

    // The modem's control lines, which a pseudo-terminal does not carry, reach the simulated modem.
    void ModemLines(sim::TPanelServer &aModem)
    {
        ASSERT_NE(Model().Communication(), nullptr);
        Model().Communication()->MainPort().SetLine(&aModem.Line());
        Model().Communication()->AnswerPort().SetLine(&aModem.Line());
    }

    // The KROC's dialer given a phone number (a modem call needs one).
    void KROPhoneNumber()
    {
        ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kKRO, "Dialer", "Configuration", "Basic Configuration"}));
        ASSERT_NO_FATAL_FAILURE(EditRow("Phone_Number", "5551234"));
    }

    static const char *NameOf(TPanelType aModel) { return aModel == KROC ? kKRO : kPLM; }
    static const char *OtherOf(TPanelType aModel) { return aModel == KROC ? kPLM : kKRO; }

    // The panel of aModel on its line, shown, the settings naming that line: the KROC behind the
    // modem as "COM1", the PLMC on a serial line as "COM2". Without aControlLines the program's DTR
    // does not reach the modem (as through a pseudo-terminal), and the panel ends the call itself
    // once it has answered the terminate.
    sim::TPanelServer *PanelOnItsLine(TPanelType aModel, bool aControlLines = true)
    {
        sim::TPanelServer &line =
            Serve(aModel, aModel == KROC ? sim::TTransport::Modem : sim::TTransport::Pty, aModel == KROC ? 1 : 2);
        OlderProject();
        if (aModel == KROC) {
            if (aControlLines) {
                ModemLines(line);
            } else {
                sim::TConvPanelConfig config = Sims[KROC]->Config();
                config.HangsUpAfterTerminate = true;
                Sims[KROC]->SetConfig(config);
            }
            KROPhoneNumber();
            ChoosePort(1, false);
        } else {
            ClickNode({"Alpha", kPLM});
            ChoosePort(2, true);
        }
        return &line;
    }

    // The serial port "COM" + aCom under an adapter's device name: a link, in a folder of the case's
    // own, to aServer's pseudo-terminal. Unplugged, the panel's end of the line closes and the name
    // goes (the pseudo-terminal's own name may be another one's meanwhile); plugged back, the same
    // simulated panel is behind a new pseudo-terminal under that name.
    QString AdapterName(int aCom) const { return Adapters.filePath(QStringLiteral("ttyAdapter%1").arg(aCom)); }
    void NameAdapter(const sim::TPanelServer &aServer, int aCom)
    {
        QFile::remove(AdapterName(aCom));
        ASSERT_TRUE(QFile::link(aServer.DevicePath(), AdapterName(aCom)));
        QSettings(SettingsFile(), QSettings::IniFormat)
            .setValue(QStringLiteral("ComPorts/COM%1").arg(aCom), AdapterName(aCom));
    }
    void Unplug(const sim::TPanelServer &aServer, int aCom)
    {
        std::erase_if(Servers, [&](const auto &s) { return s.get() == &aServer; });
        QFile::remove(AdapterName(aCom));
    }
    void PlugBack(TPanelType aModel, int aCom, sim::TTransport aTransport = sim::TTransport::Pty)
    {
        auto &server = Servers.emplace_back(std::make_unique<sim::TPanelServer>(Arrivals[aModel], aTransport));
        QString error;
        ASSERT_TRUE(server->Start(error)) << error.toStdString();
        ASSERT_NO_FATAL_FAILURE(NameAdapter(*server, aCom));
    }

    // The PLMC with aFaults on the serial line "COM2" under an adapter's name (aLine), written from
    // an older project until the panel has taken request aRequest. The reply time-out is far above a
    // reply over a pseudo-terminal: only a reply that never comes reaches it.
    void WriteThroughAnAdapterUntil(int aRequest, const QList<sim::TConvFault> &aFaults, sim::TPanelServer *&aLine)
    {
        ConvLinkTimings().ReplyTimeOut = 10000;
        aLine = &Serve(PLMC, sim::TTransport::Pty, 2);
        ASSERT_NO_FATAL_FAILURE(NameAdapter(*aLine, 2));
        for (const sim::TConvFault &f : aFaults)
            Sims[PLMC]->AddFault(f);
        ASSERT_NO_FATAL_FAILURE(OlderProject());
        ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
        ASSERT_NO_FATAL_FAILURE(ChoosePort(2, true));
        Menu({"Communication", "Write to Panel"});
        ASSERT_TRUE(WaitUntil([&] { return Sims[PLMC]->RequestCount() == aRequest; }, kGuardMs))
            << CommLog().toStdString();
    }

    // The PLMC of an older project on the serial line "COM2", and a user of aRole made by the
    // administrator; that user logged on in the next run with the PLMC on show.
    void UserOnThePLMC(TAuthority aRole)
    {
        Serve(PLMC, sim::TTransport::Pty, 2);
        ASSERT_NO_FATAL_FAILURE(OlderProject());
        ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
        ASSERT_NO_FATAL_FAILURE(ChoosePort(2, true));
        const auto [user, temporary] = AddUser(aRole);
        ASSERT_NO_FATAL_FAILURE(Exit());
        ExpectPasswordRenewal();
        ASSERT_NO_FATAL_FAILURE(StartAs(user, temporary));
        ASSERT_EQ(Model().Role(), aRole);
        ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
        ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
    }

    // Read Panel History, its report's pages taken.
    void ReadHistory(QString &aReport)
    {
        TakeReport(aReport);
        Menu({"Communication", "Read Panel History"});
        ASSERT_TRUE(WaitUntil([&] { return !aReport.isEmpty(); }, kGuardMs))
            << CommLog().toStdString() << Answers().Boxes.join('|').toStdString();
        EXPECT_EQ(aReport.count("QRBandDetail: "), 2) << aReport.toStdString();
    }

    std::map<TPanelType, std::shared_ptr<sim::TConvPanelSim>> Sims;
    // The same panels as their lines reach them: when each request came, on Clock().
    std::map<TPanelType, std::shared_ptr<TTimedFarEnd>> Arrivals;
    // Freed with the fixture, after TearDown has ended the program.
    std::vector<std::unique_ptr<sim::TPanelServer>> Servers;
    QTemporaryDir Adapters;
};

} // namespace qeltprogram
