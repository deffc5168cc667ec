// Conventional panels as a technician meets them: a stored project that holds a KROC and a PLMC panel
// (no edition adds a conventional panel itself; their files the program's own new-panel documents,
// written into the project by this test while the program is not running), the dialer's settings
// edited in the inspector, the KROC reached over a modem and the PLMC over a serial line (the
// simulated conventional panel on a pseudo-terminal, behind its simulated modem for the KROC),
// written, changed on the panel, read back and compared, status and history read, and a conventional
// panel saved as a template and made again from it.
#include "ConvProgramBench.h"

#include "editors/forms/ObjectInspectorForm.h"

namespace qeltprogram {
namespace {

// One panel's session never runs on another panel's line: the KROC written over the modem, the
// communication window left by its Exit with the call up, and the settings changed to the PLMC's
// serial port; then the session ended, its terminate down the call and the call hung up (by Hang Up
// first, or by Yes to the question leaving the KROC asks while its call is up) and the PLMC written. Its requests reach the PLMC alone. Then the
// settings name the modem again and the KROC is dialled anew and written, the PLMC hearing nothing
// of it.
class ConvLineProgramTest : public ConvPanelsProgramTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(ConvLineProgramTest, ASessionTalksToThePanelChosenThroughThePortTheSettingsName)
{
    const bool hangUp = GetParam();
    auto &modem = Serve(KROC, sim::TTransport::Modem, 1);
    [[maybe_unused]] auto &line = Serve(PLMC, sim::TTransport::Pty, 2);
    ASSERT_NO_FATAL_FAILURE(OlderProject());
    ASSERT_NO_FATAL_FAILURE(ModemLines(modem));
    ASSERT_NO_FATAL_FAILURE(KROPhoneNumber());
    ASSERT_NO_FATAL_FAILURE(ChoosePort(1, false));
    Menu({"Communication", "Write to Panel"});
    ASSERT_NO_FATAL_FAILURE(WaitForTheWrite(kKRO));
    ASSERT_TRUE(modem.Carrier()) << "the call is still up, as the technician left it";
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("FormCommunication") && w->isVisible())
            qelttest::TFormDriver(*w).Click("btnExit");

    const int kroRequests = Sims[KROC]->RequestCount();
    ASSERT_NO_FATAL_FAILURE(ChoosePort(2, true));
    if (hangUp) {
        // The terminate goes down the call, then the call is hung up although the settings now
        // name the serial port.
        Menu({"Communication", "Hang Up"});
        ASSERT_TRUE(WaitUntil([&] { return !modem.Carrier(); }, kGuardMs)) << CommLog().toStdString();
    } else {
        // Leaving the KROC while its call is up asks; Yes ends the session as Hang Up does: the
        // terminate down the call, then the call hung up.
        Answer(QMessageBox::Yes);
    }
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
    EXPECT_EQ(Answers().AnswersLeft(), 0) << "leaving the KROC with its call up did not ask";
    ASSERT_TRUE(WaitUntil([&] { return !modem.Carrier(); }, kGuardMs)) << CommLog().toStdString();
    const int afterHangUp = Sims[KROC]->RequestCount();
    Menu({"Communication", "Write to Panel"});
    ASSERT_NO_FATAL_FAILURE(WaitForTheWrite(kPLM));
    EXPECT_EQ(Sims[KROC]->RequestCount(), afterHangUp) << "the KROC got the PLMC's requests";
    EXPECT_EQ(afterHangUp, kroRequests + 1) << "the terminate alone";
    EXPECT_GT(Sims[PLMC]->RequestCount(), 0);
    EXPECT_FALSE(CommLog().contains("Passcode Incorrect")) << CommLog().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return !modem.Carrier(); })) << "the modem's call is still up";

    // Back to the modem: the KROC is dialled again and written; the PLMC hears nothing of it.
    const int plmRequests = Sims[PLMC]->RequestCount();
    const int dialsBefore = int(modem.ModemCommands().filter(QStringLiteral("ATD")).size());
    ASSERT_NO_FATAL_FAILURE(ChoosePort(1, false));
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kKRO}));
    Menu({"Communication", "Write to Panel"});
    const auto &tree = Driver().Find<QTreeWidget>(QStringLiteral("fcTVProject"));
    EXPECT_TRUE(WaitUntil(
        [&] {
            // The log starts anew with the dial.
            return modem.ModemCommands().filter(QStringLiteral("ATD")).size() > dialsBefore
                   && CommLog().contains("DIALER Download Successful") && tree.currentItem()
                   && tree.currentItem()->text(0) == QLatin1String(kKRO);
        },
        kGuardMs))
        << CommLog().toStdString() << modem.ModemCommands().join('|').toStdString();
    EXPECT_EQ(modem.ModemCommands().filter(QStringLiteral("ATD")).size(), dialsBefore + 1)
        << modem.ModemCommands().join('|').toStdString();
    EXPECT_GT(Sims[KROC]->RequestCount(), afterHangUp) << "the KROC was not reached again";
    EXPECT_EQ(Sims[PLMC]->RequestCount(), plmRequests) << "the PLMC got the KROC's requests";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutHangUp, ConvLineProgramTest, ::testing::Bool());

// A read by a role that may not save writes nothing: the Operator reads the PLMC, sees the
// difference report (from copies of its own) and is asked the overwrite question, told that nothing
// is saved; Yes keeps the panel's values in memory, No the project's, and the notice after the answer
// says which (as after an addressable read). The project's folder is byte for byte as before.
TEST_F(ConvPanelsProgramTest, AnOperatorsReadLeavesTheProjectFolderAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(OperatorOnAWrittenPLMC());
    ASSERT_NO_FATAL_FAILURE(ChangeOnPanel(PLMC, 1, 5)); // "Reset_Inhibit"
    const std::map<QString, QByteArray> before = ProjectFolder();
    ASSERT_FALSE(before.empty());
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        QString report;
        TakeReport(report);
        Answer(yes ? QMessageBox::Yes : QMessageBox::No);
        Answers().TakeBoxes();
        Menu({"Communication", "Read from Panel"});
        const QString notice = yes ? "The window shows the data read from the panel, for this session only"
                                   : "The window keeps the project's data";
        ASSERT_TRUE(
            WaitUntil([&] { return !report.isEmpty() && Answers().Boxes.join('|').contains(notice); }, kGuardMs))
            << CommLog().toStdString() << Answers().Boxes.join('|').toStdString();
        EXPECT_EQ(DifferenceRows(report), "Reset Inhibit | 1Minute | Off") << report.toStdString();
        ASSERT_FALSE(Answers().Asked.isEmpty());
        EXPECT_TRUE(Answers().Asked.last().contains("nothing is written to the project"))
            << Answers().Asked.join('|').toStdString();
        const QStringList boxes = Answers().TakeBoxes();
        EXPECT_TRUE(boxes.last().contains(notice)) << boxes.join('|').toStdString();
        auto *panel = dynamic_cast<TConvLinkPanel *>(Model().Panel());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->Value(TConvGroup::Panel, 0, "Reset_Inhibit"), yes ? "ss1Minute" : "ssOff")
            << "the panel in memory";
        EXPECT_TRUE(ProjectFolder() == before) << "the project's folder was written";
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A history read by a role that may not save writes nothing in the project's folder: every file
// keeps its bytes and its time of change (the read used to save the panel file, which the panel's
// check had given the panel's versions), and the history report shows.
TEST_F(ConvPanelsProgramTest, AnOperatorsHistoryReadLeavesTheProjectFolderAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(UserOnThePLMC(auOperator));
    const QString folder = Data(QStringLiteral("Projects/Alpha/01_00_00/"));
    const TFolderState before = AgedFolder(folder);
    ASSERT_TRUE(before.count(QStringLiteral("PLMC1.XML"))) << "no panel file";
    QString history;
    ASSERT_NO_FATAL_FAILURE(ReadHistory(history));
    EXPECT_TRUE(history.contains("01/02/2004 | 04:05 | AC Failure")) << history.toStdString();
    EXPECT_EQ(ChangedFiles(before, FolderState(folder)), QStringList()) << "written by the history read";
    EXPECT_TRUE(Answers().Boxes.filter("PLMC1.XML").isEmpty()) << Answers().Boxes.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ChangedFiles(before, FolderState(folder)), QStringList()) << "written by the Operator's session";
}

// A history read by a role that may save, whose panel file cannot be written (a folder in its
// place): the end of the read tells it once, with the file and the reason, and the history report
// shows; the panel keeps what it read, so Exit asks about it.
TEST_F(ConvPanelsProgramTest, AnEditorsHistoryReadTellsAPanelFileThatCannotBeWritten)
{
    ASSERT_NO_FATAL_FAILURE(UserOnThePLMC(Editor));
    const QString file = PanelFile(kPLM);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    Answers().TakeBoxes();
    QString history;
    ASSERT_NO_FATAL_FAILURE(ReadHistory(history));
    const QStringList told = Answers().TakeBoxes().filter(file);
    ASSERT_EQ(told.size(), 1) << Answers().Boxes.join('|').toStdString();
    EXPECT_TRUE(told.first().contains("Is a directory")) << told.first().toStdString();
    // The one wording of a failed save: what, the file and reason, what happens next.
    EXPECT_TRUE(told.first().startsWith(QStringLiteral("The panel %1 could not be saved:\n").arg(kPLM)))
        << told.first().toStdString();
    EXPECT_TRUE(told.first().endsWith("The window keeps the changes, and the panel's next save writes them."))
        << told.first().toStdString();
    ASSERT_NE(Model().Panel(), nullptr);
    EXPECT_EQ(dynamic_cast<TConvLinkPanel &>(*Model().Panel()).Value(TConvGroup::Panel, 0, "Version"), "01.02.03")
        << "the panel let go of what it read";
    Answer(QStringLiteral("Discard"));
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_TRUE(Answers().Asked.join('|').contains(file)) << Answers().Asked.join('|').toStdString();
    EXPECT_TRUE(QFileInfo(file).isDir());
}

// A read by a role that may not save whose copy for the difference report cannot be made (the
// temporary folder is one where nothing can be made) tells it once, naming the folder and the reason,
// and goes on without the report: the question is asked, and the project's folder stays as it was.
TEST_F(ConvPanelsProgramTest, AnOperatorsReadTellsACopyForItsReportThatCannotBeMade)
{
    ASSERT_NO_FATAL_FAILURE(OperatorOnAWrittenPLMC());
    const QString folder = Data(QStringLiteral("Projects/Alpha/01_00_00/"));
    const TFolderState before = AgedFolder(folder);
    const QByteArray temporary = qgetenv("TMPDIR");
    qputenv("TMPDIR", "/proc");
    const auto restore = qScopeGuard([&] {
        if (temporary.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", temporary);
    });
    Answers().TakeBoxes();
    Answer(QMessageBox::Yes);
    Menu({"Communication", "Read from Panel"});
    ASSERT_TRUE(WaitUntil([&] { return Answers().AnswersLeft() == 0; }, kGuardMs))
        << CommLog().toStdString() << Answers().Boxes.join('|').toStdString();
    const QStringList told = Answers().Boxes.filter(QStringLiteral("Cannot write \"/proc\": "));
    ASSERT_EQ(told.size(), 1) << Answers().Boxes.join('|').toStdString();
    EXPECT_EQ(ChangedFiles(before, FolderState(folder)), QStringList());
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// What an Operator takes from a read serves the whole session: after Read and Yes every write sends
// the values read, not only the first (the write used to open the panel again from its file). The
// status read shows its report, and the project's folder stays byte for byte as it was.
TEST_F(ConvPanelsProgramTest, AnOperatorsReadValuesServeEveryWriteOfTheSession)
{
    ASSERT_NO_FATAL_FAILURE(OperatorOnAWrittenPLMC());
    const std::map<QString, QByteArray> before = ProjectFolder();
    ASSERT_NO_FATAL_FAILURE(ChangeOnPanel(PLMC, 1, 5)); // "Reset_Inhibit" 1 Minute on the panel
    const auto resetInhibitOnPanel = [this] { return (uint8_t(Sims[PLMC]->Memory(0)[1]) >> 5) & 1; };
    const int read = resetInhibitOnPanel();
    QString report;
    ASSERT_NO_FATAL_FAILURE(ReadAnswered(QMessageBox::Yes, report));
    for (int write = 1; write <= 2; ++write) {
        SCOPED_TRACE(write);
        ASSERT_NO_FATAL_FAILURE(ChangeOnPanel(PLMC, 1, 5)); // changed on the panel again meanwhile
        Menu({"Communication", "Write to Panel"});
        ASSERT_TRUE(WaitUntil([&] { return CommLog().contains("DIALER Download Successful"); }, kGuardMs))
            << CommLog().toStdString();
        EXPECT_EQ(resetInhibitOnPanel(), read) << "the write sent the project's value, not the one read";
        auto *panel = dynamic_cast<TConvLinkPanel *>(Model().Panel());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->Value(TConvGroup::Panel, 0, "Reset_Inhibit"), "ss1Minute") << "the panel in memory";
    }
    QString status;
    TakeReport(status);
    Menu({"Communication", "Read Panel Status"});
    ASSERT_TRUE(WaitUntil([&] { return !status.isEmpty(); }, kGuardMs)) << CommLog().toStdString();
    EXPECT_TRUE(status.contains("Panel Firmware Version: | 01.02.03")) << status.toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_TRUE(ProjectFolder() == before) << "the project's folder was written";
}

// The KROC over the modem: its dialer's Basic Configuration shows the dialer's settings (from the
// tree and from the facia's picture), the phone number typed there is the number dialled; the panel
// is written, changed on the panel, read back and compared (the report lists the one setting), and
// its status and history are read.
TEST_F(ConvPanelsProgramTest, AKROPanelOverTheModemByItsDialersPhoneNumber)
{
    auto &modem = Serve(KROC, sim::TTransport::Modem, 1);
    ASSERT_NO_FATAL_FAILURE(OlderProject());
    // The modem's control lines, which a pseudo-terminal does not carry, reach the simulated modem.
    ASSERT_NE(Model().Communication(), nullptr);
    Model().Communication()->MainPort().SetLine(&modem.Line());
    Model().Communication()->AnswerPort().SetLine(&modem.Line());

    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kKRO, "Dialer", "Configuration", "Basic Configuration"}));
    ASSERT_EQ(Inspected().size(), 1) << "the dialer's settings are not shown";
    ASSERT_NO_FATAL_FAILURE(EditRow("Phone_Number", "5551234"));
    EXPECT_EQ(RowText("Phone_Number"), "5551234");
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kKRO, "Dialer", "Configuration", "Advanced Configuration"}));
    EXPECT_EQ(Inspected().size(), 1) << "the dialer's advanced settings are not shown";
    // The facia shows its dialer pictures; the basic one selects its node and shows the same settings.
    ASSERT_TRUE(Driver().Find<QWidget>("imgKROCDialer").isVisible()) << "the facia's dialer tab is not in front";
    Driver().Click("imgKROCDialer");
    EXPECT_EQ(Node({"Alpha", kKRO, "Dialer", "Configuration", "Basic Configuration"}),
              Driver().Find<QTreeWidget>("fcTVProject").currentItem());
    ASSERT_EQ(Inspected().size(), 1);
    EXPECT_EQ(RowText("Phone_Number"), "5551234");
    ASSERT_NO_FATAL_FAILURE(ChoosePort(1, false));

    Menu({"Communication", "Write to Panel"});
    ASSERT_NO_FATAL_FAILURE(WaitForTheWrite(kKRO));
    EXPECT_TRUE(modem.ModemCommands().contains("ATDT5551234")) << modem.ModemCommands().join('|').toStdString();

    ASSERT_NO_FATAL_FAILURE(ChangeOnPanel(KROC, 0, 1)); // "Aux_Power_Reset"
    QString report;
    TakeReport(report);
    Answer(QMessageBox::Yes); // the panel's data taken
    Menu({"Communication", "Read from Panel"});
    ASSERT_TRUE(WaitUntil([&] { return !report.isEmpty() && Answers().AnswersLeft() == 0; }, kGuardMs))
        << CommLog().toStdString() << Answers().Boxes.join('|').toStdString();
    EXPECT_EQ(DifferenceRows(report), "Aux Power Reset | Yes | No") << report.toStdString();
    // The modules a KRO panel reports are all its file holds: not the other series' DZW3 pair.
    EXPECT_FALSE(ReadFile(PanelFile(kKRO)).contains("DZW3")) << ReadFile(PanelFile(kKRO)).constData();

    QString status, history;
    TakeReport(status);
    Menu({"Communication", "Read Panel Status"});
    ASSERT_TRUE(WaitUntil([&] { return !status.isEmpty(); }, kGuardMs)) << CommLog().toStdString();
    TakeReport(history);
    Menu({"Communication", "Read Panel History"});
    ASSERT_TRUE(WaitUntil([&] { return !history.isEmpty(); }, kGuardMs)) << CommLog().toStdString();
    ExpectStatusAndHistory(status, history);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The PLMC on a serial line: its dialer's Advanced Configuration shows the dialer's settings; the
// panel is written, changed on the panel, read back and compared (the zone texts the panel keeps
// blank-padded are no difference), and its status and history are read.
TEST_F(ConvPanelsProgramTest, APLMPanelOnASerialLine)
{
    [[maybe_unused]] auto &line = Serve(PLMC, sim::TTransport::Pty, 2);
    ASSERT_NO_FATAL_FAILURE(OlderProject());
    // Each dialer node brings its tab of the facia to the front.
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM, "Dialer", "Accounts", "Account 1"}));
    EXPECT_TRUE(Driver().Find<QWidget>("tsPLMCAccounts").isVisible());
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM, "Dialer", "Configuration", "Advanced Configuration"}));
    EXPECT_EQ(Inspected().size(), 1) << "the dialer's advanced settings are not shown";
    ASSERT_TRUE(Driver().Find<QWidget>("imgPLMCDialerAdvanceConfiguration").isVisible());
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
    ASSERT_NO_FATAL_FAILURE(ChoosePort(2, true));

    Menu({"Communication", "Write to Panel"});
    ASSERT_NO_FATAL_FAILURE(WaitForTheWrite(kPLM));

    ASSERT_NO_FATAL_FAILURE(ChangeOnPanel(PLMC, 1, 5)); // "Reset_Inhibit"
    QString report;
    ASSERT_NO_FATAL_FAILURE(ReadAnswered(QMessageBox::Yes, report));
    EXPECT_EQ(DifferenceRows(report), "Reset Inhibit | 1Minute | Off") << report.toStdString();
    // The zone texts are kept as the panel holds them, blank-padded to 16 characters.
    EXPECT_TRUE(ReadFile(PanelFile(kPLM)).contains("IDCName=\"IDC 1           \""))
        << ReadFile(PanelFile(kPLM)).constData();

    QString status, history;
    TakeReport(status);
    Menu({"Communication", "Read Panel Status"});
    ASSERT_TRUE(WaitUntil([&] { return !status.isEmpty(); }, kGuardMs)) << CommLog().toStdString();
    TakeReport(history);
    Menu({"Communication", "Read Panel History"});
    ASSERT_TRUE(WaitUntil([&] { return !history.isEmpty(); }, kGuardMs)) << CommLog().toStdString();
    ExpectStatusAndHistory(status, history);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A conventional panel saved as a template: its ".XML" alone, the ".EXT" of an earlier template of
// that name gone; a panel made from it is of the template's model and opens.
TEST_F(ConvPanelsProgramTest, AConventionalPanelAsATemplateAndAPanelFromIt)
{
    ASSERT_NO_FATAL_FAILURE(OlderProject());
    const QString tpl = Data(QStringLiteral("Template/"));
    ASSERT_TRUE(QDir().mkpath(tpl));
    for (const char *file : {"KT.XML", "KT.EXT"}) {
        QFile f(tpl + QLatin1String(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an earlier template");
    }
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kKRO}));
    On("FormPanel", [](QDialog &d) {
        qelttest::TFormDriver form(d);
        form.Type("EditPanelName", "KT");
        form.Click("BitBtnSaveAs");
    });
    Answer(QMessageBox::Yes); // the earlier template overwritten
    ASSERT_NO_FATAL_FAILURE(Popup({"Alpha", kKRO}, {"Save As Template"}));
    EXPECT_EQ(Answers().TakeBoxes(), QStringList{"Overwrite existing template KT?"});
    EXPECT_EQ(ReadFile(tpl + "KT.XML"), ReadFile(PanelFile(kKRO)));
    EXPECT_EQ(QDir(tpl).entryList(QDir::Files | QDir::Hidden), QStringList{"KT.XML"});

    On("FormPanel", [](QDialog &d) {
        qelttest::TFormDriver form(d);
        auto &list = form.Find<QTreeWidget>("lvPanel");
        const QList<QTreeWidgetItem *> found = list.findItems("KT", Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list.setCurrentItem(found.first());
        form.Click("BitBtnCreate");
    });
    ASSERT_NO_FATAL_FAILURE(Popup({"Alpha"}, {"Create From Template"}));
    EXPECT_TRUE(Answers().TakeBoxes().isEmpty());
    ASSERT_NE(Node({"Alpha", "PANEL1", "Dialer", "Configuration", "Basic Configuration"}), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Model().Panel() && Model().Panel()->PanelName() == "PANEL1"; }));
    EXPECT_EQ(Model().Panel()->Panel_Type(), KROC);
    for (const char *ext : {"XML", "ACT", "AMP", "DIA"})
        EXPECT_EQ(ReadFile(Data(QStringLiteral("Projects/Alpha/01_00_00/PANEL1.%1").arg(QLatin1String(ext)))),
                  ReadFile(tpl + "KT.XML"))
            << ext;
    EXPECT_FALSE(QFileInfo::exists(Data("Projects/Alpha/01_00_00/PANEL1.EXT")));
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", "PANEL1", "Dialer", "Configuration", "Basic Configuration"}));
    EXPECT_EQ(Inspected().size(), 1);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram

namespace qeltprogram {
namespace {

// How a conventional write or read that ends short is told in the communication window, over a
// serial line: one closing line that names the record the panel may hold.
struct TConvEnd
{
    const char *Name;
    const char *MenuItem;
    QList<sim::TConvFault> Faults;
    int UnplugAt; // the request after which the panel goes away (its port gone); 0: none
    const char *Closing;
};

// The case's name in the test's name.
void PrintTo(const TConvEnd &aEnd, std::ostream *aOut)
{
    *aOut << aEnd.Name;
}

class ConvEndsProgramTest : public ConvPanelsProgramTest, public ::testing::WithParamInterface<TConvEnd>
{};

TEST_P(ConvEndsProgramTest, TheClosingLineNamesWhatThePanelMayHold)
{
    const TConvEnd &end = GetParam();
    ConvLinkTimings().ReplyTimeOut = 1000;
    sim::TPanelServer &line = Serve(PLMC, sim::TTransport::Pty, 2);
    for (const sim::TConvFault &f : end.Faults)
        Sims[PLMC]->AddFault(f);
    ASSERT_NO_FATAL_FAILURE(OlderProject());
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
    ASSERT_NO_FATAL_FAILURE(ChoosePort(2, true));
    Menu({"Communication", end.MenuItem});
    if (end.UnplugAt > 0) {
        ASSERT_TRUE(WaitUntil([&] { return Sims[PLMC]->RequestCount() == end.UnplugAt; }, kGuardMs))
            << CommLog().toStdString();
        std::erase_if(Servers, [&](const auto &s) { return s.get() == &line; }); // its port is gone
    }
    const QString closing = QString::fromLatin1(end.Closing);
    EXPECT_TRUE(WaitUntil([&] { return CommLog().contains(closing); }, kGuardMs)) << CommLog().toStdString();
    const QRegularExpression closingLines("^(Write to|Read from) panel", QRegularExpression::MultilineOption);
    EXPECT_EQ(CommLog().count(closingLines), 1) << CommLog().toStdString();
    EXPECT_FALSE(Answers().Boxes.join('|').contains("Overwrite")) << "a read that failed offered its data";
    // The session hid the inspector; the communication window's Exit shows the panel in it again (it
    // stayed empty, the panel's node still selected).
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("FormCommunication") && w->isVisible())
            qelttest::TFormDriver(*w).Click("btnExit");
    EXPECT_TRUE(WaitUntil([this] { return Inspector().isVisible() && !Inspected().isEmpty(); }))
        << "the inspector stayed empty after the session";
    EXPECT_TRUE(Model().Panel() && Model().Panel()->PanelName() == QLatin1String(kPLM));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ConvEndsProgramTest,
    ::testing::Values(
        // The panel takes the block with a byte spoiled and echoes it so.
        TConvEnd{"BadEcho",
                 "Write to Panel",
                 {{sim::TConvFaultKind::EchoMismatch, 0, 3}},
                 0,
                 "Write to panel failed. Write To Panel was sent; the panel may hold it."},
        // The panel takes the fourth zone text, its reply is lost, and the panel goes away.
        TConvEnd{"PanelGoneMidWrite",
                 "Write to Panel",
                 {{sim::TConvFaultKind::Silence, 0, 26}},
                 26,
                 "Write to panel failed. Last record acknowledged: Write IDC 3 Text. Write IDC 4 Text was sent; "
                 "the panel may hold it."},
        // The panel never answers the session's start.
        TConvEnd{"ReadFailingAtTheStart",
                 "Read from Panel",
                 {{sim::TConvFaultKind::Silence, 0, 1},
                  {sim::TConvFaultKind::Silence, 0, 2},
                  {sim::TConvFaultKind::Silence, 0, 3}},
                 0,
                 "Read from panel failed."}),
    [](const ::testing::TestParamInfo<TConvEnd> &aInfo) { return std::string(aInfo.param.Name); });

// The modem says "NO CARRIER" in the middle of a write, on a port that carries no carrier detect
// (as the technician's cable may not): the call ends within seconds, not after the reply time-outs,
// with a closing line that names the record sent. Hang Up then sends nothing into the dead call, and
// nothing the modem echoes is logged as a bad packet.
TEST_F(ConvPanelsProgramTest, TheModemsNoCarrierEndsAWriteAtOnce)
{
    sim::TModemScript echoing;
    echoing.Echo = true;
    sim::TPanelServer &modem = Serve(KROC, sim::TTransport::Modem, 1, echoing);
    Sims[KROC]->AddFault({sim::TConvFaultKind::DroppedLine, 0, 11}); // the IDC events of zone 3
    ASSERT_NO_FATAL_FAILURE(OlderProject());
    ASSERT_NE(Model().Communication(), nullptr);
    Model().Communication()->MainPort().SetLine(&modem.LineWithoutCarrierDetect());
    Model().Communication()->AnswerPort().SetLine(&modem.LineWithoutCarrierDetect());
    ASSERT_NO_FATAL_FAILURE(KROPhoneNumber());
    ASSERT_NO_FATAL_FAILURE(ChoosePort(1, false));
    const qint64 start = Clock().Now();
    Menu({"Communication", "Write to Panel"});
    const QString closing = QStringLiteral(
        "Write to panel failed. Last record acknowledged: Write To DIALER IDC Event Zone 2. Write To DIALER IDC "
        "Event Zone 3 was sent; the panel may hold it.");
    ASSERT_TRUE(WaitUntil([&] { return CommLog().contains(closing); }, kGuardMs)) << CommLog().toStdString();
    // Measured on the link's clock, which a busy machine does not run on: the dial's pauses and the
    // records, and not one reply time-out.
    EXPECT_LT(Clock().Now() - start, ConvLinkTimings().ReplyTimeOut) << "the call ended by a time-out";
    EXPECT_TRUE(CommLog().contains("NO CARRIER")) << CommLog().toStdString();
    const int requests = Sims[KROC]->RequestCount();
    Menu({"Communication", "Hang Up"});
    DrainEvents();
    EXPECT_EQ(Sims[KROC]->RequestCount(), requests);
    EXPECT_FALSE(CommLog().contains("Packet Size Error")) << CommLog().toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The conventional reply time-out keeps its length in the program, to the millisecond: during a
// write a reply lost on its way is asked for again exactly one reply time-out after its request
// reached the panel, and a panel slow within the time-out (its reply a millisecond before it) is
// waited for, nothing sent twice. On the clock the program's links run on, with the link's own
// time-out (run ahead: what falls due next runs once all has settled, with no real wait); the
// panel's line tells when each request came. A time-out halved, doubled or a tenth long is seen.
TEST_F(ConvPanelsProgramTest, AWriteWaitsOutTheReplyTimeOutBeforeSendingAgain)
{
    constexpr int kTimeOut = 30000; // the conventional link's reply time-out (comm/Comm.h)
    ASSERT_EQ(ConvLinkTimings().ReplyTimeOut, kTimeOut) << "the case runs on the link's own time-out";
    Serve(PLMC, sim::TTransport::Pty, 2);
    // The panel check's reply lost (a reply no later one equals), then a record's reply slow.
    Sims[PLMC]->AddFault({sim::TConvFaultKind::Silence, 0, 2});
    Sims[PLMC]->AddFault({sim::TConvFaultKind::Delay, kTimeOut - 1, 6});
    ASSERT_NO_FATAL_FAILURE(OlderProject());
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
    ASSERT_NO_FATAL_FAILURE(ChoosePort(2, true));
    Clock().RunAheadAtOnce();
    Menu({"Communication", "Write to Panel"});
    ASSERT_NO_FATAL_FAILURE(WaitForTheWrite(kPLM));
    EXPECT_EQ(CommLog().count("Retransmitting . . ."), 1) << CommLog().toStdString();
    ASSERT_GE(Sims[PLMC]->RequestCount(), 7);
    EXPECT_EQ(Sims[PLMC]->Requests().at(1), Sims[PLMC]->Requests().at(2)) << "not the lost reply's request again";
    const TTimedFarEnd &line = *Arrivals[PLMC];
    EXPECT_EQ(line.At(3) - line.At(2), kTimeOut) << "sent again another time than its reply time-out after it";
    EXPECT_GE(line.At(7) - line.At(6), kTimeOut - 1) << "the slow reply's record was not waited for";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A read answered No: the project's configuration comes back, and the facia's display lines show
// the project's text again, not the panel's.
TEST_F(ConvPanelsProgramTest, AfterNoTheFaciaShowsTheProjectsDisplayLines)
{
    Serve(PLMC, sim::TTransport::Pty, 2);
    ASSERT_NO_FATAL_FAILURE(OlderProject());
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM, "Banner"}));
    ASSERT_NO_FATAL_FAILURE(EditRow("Line_1", "Site A"));
    ASSERT_NO_FATAL_FAILURE(ChoosePort(2, true));
    // Written from the banner's node: the end of the write shows by the panel's node selected again.
    Menu({"Communication", "Write to Panel"});
    ASSERT_NO_FATAL_FAILURE(WaitForTheWrite(kPLM));
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM, "Banner"}));
    ASSERT_NO_FATAL_FAILURE(EditRow("Line_1", "Site B"));
    const auto &display = Driver().Find<QLabel>("fcLabelPLMCDisplay1");
    ASSERT_EQ(display.text(), "Site B");

    QString report;
    TakeReport(report);
    Answer(QMessageBox::No);
    Menu({"Communication", "Read from Panel"});
    ASSERT_TRUE(WaitUntil([&] { return !report.isEmpty() && Answers().AnswersLeft() == 0; }, kGuardMs))
        << CommLog().toStdString() << Answers().Boxes.join('|').toStdString();
    DrainEvents();
    // The label first: reading the banner's value tells the facia the line again.
    EXPECT_EQ(display.text().toStdString(), "Site B") << "the facia shows the panel's display text";
    auto *panel = dynamic_cast<TConvLinkPanel *>(Model().Panel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Value(TConvGroup::Banner, 0, "Line_1"), "Site B");
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The adapter of the PLMC's serial line unplugged while the IDC events of zone 5 wait for their
// reply (the panel took them; the reply is lost with the adapter): the first retransmission, one
// reply time-out later, meets the port gone and ends the write there, with the reason and the
// closing line that names the record, as a modem's lost call does (it used to go into the missing
// port unsaid, and the end came only at the third transmission).
TEST_F(ConvPanelsProgramTest, ARemovedSerialPortIsToldAtTheFirstRetransmission)
{
    sim::TPanelServer *line = nullptr;
    ASSERT_NO_FATAL_FAILURE(WriteThroughAnAdapterUntil(13, {{sim::TConvFaultKind::Silence, 0, 13}}, line));
    Unplug(*line, 2);
    const QString closing = QStringLiteral(
        "Write to panel failed. Last record acknowledged: Write To DIALER IDC Event Zone 4. Write To DIALER IDC "
        "Event Zone 5 was sent; the panel may hold it.");
    ASSERT_TRUE(WaitUntil([&] { return CommLog().contains(closing); }, kGuardMs)) << CommLog().toStdString();
    const QString log = CommLog();
    EXPECT_EQ(log.count("Retransmitting . . ."), 1)
        << "not told at the first retransmission: " << log.toStdString();
    EXPECT_TRUE(log.contains("COM2: No such file or directory")) << log.toStdString();
    EXPECT_EQ(log.count("Transmission Failed"), 1) << log.toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The same adapter plugged back before the retransmission: the panel refuses the record sent again
// (its session went with the line), which does not undo the first transmission: the closing line
// names the record as one the panel may hold, as after a panel gone.
TEST_F(ConvPanelsProgramTest, ARecordRefusedAfterTheAdapterCameBackIsNamedAsSent)
{
    sim::TPanelServer *line = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        WriteThroughAnAdapterUntil(13,
                                   {{sim::TConvFaultKind::Silence, 0, 13}, // zone 5 taken, its reply lost
                                    {sim::TConvFaultKind::Nak, 2, 14}},    // sent again: refused
                                   line));
    const QByteArray zone5 = Sims[PLMC]->Writes().last().Data;
    Unplug(*line, 2);
    ASSERT_NO_FATAL_FAILURE(PlugBack(PLMC, 2));
    const QString closing = QStringLiteral(
        "Write to panel failed. Last record acknowledged: Write To DIALER IDC Event Zone 4. Write To DIALER IDC "
        "Event Zone 5 was sent; the panel may hold it.");
    ASSERT_TRUE(WaitUntil([&] { return CommLog().contains(closing); }, kGuardMs)) << CommLog().toStdString();
    EXPECT_EQ(Sims[PLMC]->RequestCount(), 14) << "the retransmission did not reach the panel";
    EXPECT_TRUE(CommLog().contains("Error Writing IDC5")) << CommLog().toStdString();
    const QRegularExpression closingLines("^(Write to|Read from) panel", QRegularExpression::MultilineOption);
    EXPECT_EQ(CommLog().count(closingLines), 1) << CommLog().toStdString();
    EXPECT_EQ(Sims[PLMC]->Writes().last().Data, zone5) << "the panel holds zone 5 as first sent";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
