// A conventional operation stopped or ended away from its communication window (left by its Exit),
// as a technician meets it: the KROC behind the modem (its control lines reaching the simulated
// modem) and the PLMC on a serial line.
// - A write stopped by the question on leaving answered Yes, by the project node or by the
//   Communication menu's Hang Up is told in its closing line, in the communication window shown
//   again, and the session ends as the window's own Hang Up ends it: the panel gets the terminate,
//   the modem call is hung up, and the next operation dials an idle modem and runs (also where the
//   program's DTR does not reach the modem: the panel ends the call at the terminate).
// - A read that completes while the question on leaving stands writes nothing and shows nothing
//   until that question is answered; its report and its question "Overwrite TOLC data with panel
//   data?" then come over its own panel, and No leaves the panel file as it was before the read.
// - A read stopped by leaving keeps nothing of itself in the panel's file, not even the versions and
//   modules the panel reported.
// - Exit while a write runs tells its closing line in a box before the program ends.
// - Leaving a panel whose session is already ending asks nothing and sends no second terminate.
// - While an operation runs, the panel's values take no edit, and the inspector says why; once it
//   has ended they do again, and the next save writes what is typed.
#include "ConvProgramBench.h"

#include "editors/ObjectInspectorModel.h"
#include "editors/forms/ObjectInspectorForm.h"

#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <ostream>

namespace qeltprogram {
namespace {

constexpr char kQuestionOnLeaving[] = "Do you want to disconnect from communication?";
constexpr char kOverwrite[] = "Overwrite TOLC data with panel data?";

class ConvStopProgramTest : public ConvPanelsProgramTest
{
protected:
    // The operation chosen from the menu, waiting for the reply to its request aSilentAt (counted
    // from its first): a reply held back until the next request comes, which it crosses on the line
    // (Held), or one that never comes (Silence).
    void WaitingAt(TPanelType aModel, const char *aMenuItem, int aSilentAt,
                   sim::TConvFaultKind aFault = sim::TConvFaultKind::Held)
    {
        const int silentAt = Sims[aModel]->RequestCount() + aSilentAt;
        Sims[aModel]->AddFault({aFault, 1, silentAt});
        Menu({"Communication", aMenuItem});
        ASSERT_TRUE(WaitUntil([&] { return Sims[aModel]->RequestCount() == silentAt; }, kGuardMs))
            << CommLog().toStdString();
    }
    QStringList LogLinesStarting(const char *aStart) const
    {
        return CommLog().split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^") + aStart));
    }
    // Read Panel Status on the open panel: its report shows what the panel reported.
    void StatusReadRuns()
    {
        QString report;
        TakeReport(report);
        Menu({"Communication", "Read Panel Status"});
        ASSERT_TRUE(WaitUntil([&] { return !report.isEmpty(); }, kGuardMs))
            << CommLog().toStdString() << Answers().Boxes.join('|').toStdString();
        EXPECT_TRUE(report.contains("Panel Firmware Version: | 01.02.03")) << report.toStdString();
    }
};

// ---- A write stopped away from its window ----

enum class TStopRoad { LeavingYes, ProjectNode, MenuHangUp };

struct TStoppedWriteRow
{
    const char *Name;
    TPanelType Model;
    TStopRoad Road;
    bool ControlLines = true; // the modem's DTR reaches it (else the panel ends the call itself)
};

void PrintTo(const TStoppedWriteRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class ConvStoppedWriteProgramTest : public ConvStopProgramTest,
                                    public ::testing::WithParamInterface<TStoppedWriteRow>
{};

TEST_P(ConvStoppedWriteProgramTest, IsToldAndEndsTheSessionAsHangUpDoes)
{
    const TStoppedWriteRow &row = GetParam();
    ConvLinkTimings().ReplyTimeOut = 600000;
    sim::TPanelServer *line = nullptr;
    ASSERT_NO_FATAL_FAILURE(line = PanelOnItsLine(row.Model, row.ControlLines));
    sim::TConvPanelSim &panel = *Sims[row.Model];
    const int dials = int(line->ModemCommands().filter(QStringLiteral("ATD")).size());
    // The write waits for a dialer record's reply, the panel block taken: half the configuration.
    ASSERT_NO_FATAL_FAILURE(WaitingAt(row.Model, "Write to Panel", 5));
    ASSERT_NO_FATAL_FAILURE(ExitCommWindow());
    const int requests = panel.RequestCount();
    Answers().Asked.clear();

    switch (row.Road) {
    case TStopRoad::LeavingYes:
        Answer(QMessageBox::Yes);
        ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", OtherOf(row.Model)}));
        EXPECT_EQ(Answers().Asked, QStringList{kQuestionOnLeaving});
        break;
    case TStopRoad::ProjectNode: ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha"})); break;
    case TStopRoad::MenuHangUp: Menu({"Communication", "Hang Up"}); break;
    }
    ASSERT_TRUE(Settle()) << CommLog().toStdString();
    // Told where the technician sees it, once: the panel may hold part of the new configuration.
    EXPECT_TRUE(CommWindowShown()) << "the stopped write was told in no window on screen";
    const QStringList closing = LogLinesStarting("Write to panel ");
    ASSERT_EQ(closing.size(), 1) << CommLog().toStdString();
    EXPECT_TRUE(closing.first().startsWith("Write to panel stopped. Last record acknowledged: "))
        << closing.first().toStdString();
    EXPECT_TRUE(closing.first().endsWith("was sent; the panel may hold it.")) << closing.first().toStdString();
    // The panel was told the session ends, and left it; the modem's call is hung up.
    const QList<QByteArray> sent = panel.Requests().mid(requests);
    ASSERT_FALSE(sent.isEmpty()) << "the panel was told nothing: " << CommLog().toStdString();
    EXPECT_EQ(uint8_t(sent.first().at(1)), 0x85) << "not the terminate: " << sent.first().toHex().toStdString();
    EXPECT_FALSE(panel.InSession());
    if (row.Model == KROC) {
        EXPECT_FALSE(line->Carrier()) << "the modem's call is still up";
    }
    EXPECT_EQ(CommLog().trimmed().split(QLatin1Char('\n')).constLast(), "Hang Up") << CommLog().toStdString();

    // The next operation on the panel dials (an idle modem) and runs.
    if (row.Road != TStopRoad::MenuHangUp) {
        ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", NameOf(row.Model)}));
    }
    ASSERT_NO_FATAL_FAILURE(StatusReadRuns());
    if (row.Model == KROC) {
        EXPECT_EQ(line->ModemCommands().filter(QStringLiteral("ATD")).size(), dials + 2)
            << line->ModemCommands().join('|').toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ConvStoppedWriteProgramTest,
    ::testing::Values(TStoppedWriteRow{"LeavingYesSerial", PLMC, TStopRoad::LeavingYes},
                      TStoppedWriteRow{"LeavingYesModem", KROC, TStopRoad::LeavingYes},
                      TStoppedWriteRow{"LeavingYesModemWithoutDTR", KROC, TStopRoad::LeavingYes, false},
                      TStoppedWriteRow{"ProjectNodeSerial", PLMC, TStopRoad::ProjectNode},
                      TStoppedWriteRow{"ProjectNodeModem", KROC, TStopRoad::ProjectNode},
                      TStoppedWriteRow{"MenuHangUpSerial", PLMC, TStopRoad::MenuHangUp},
                      TStoppedWriteRow{"MenuHangUpModem", KROC, TStopRoad::MenuHangUp}),
    [](const ::testing::TestParamInfo<TStoppedWriteRow> &aInfo) { return std::string(aInfo.param.Name); });

// Exit while a write waits: the write stops, the panel is told the session ends, and the closing
// line is told in a box before the program's windows go.
TEST_F(ConvStopProgramTest, AWriteStoppedByExitIsToldBeforeTheProgramEnds)
{
    ConvLinkTimings().ReplyTimeOut = 600000;
    ASSERT_NO_FATAL_FAILURE(PanelOnItsLine(PLMC));
    ASSERT_NO_FATAL_FAILURE(WaitingAt(PLMC, "Write to Panel", 5));
    ASSERT_NO_FATAL_FAILURE(ExitCommWindow());
    const int requests = Sims[PLMC]->RequestCount();
    Answers().TakeBoxes();
    ASSERT_NO_FATAL_FAILURE(Exit());
    const QStringList told = Answers().Boxes.filter(QRegularExpression(QStringLiteral("^Write to panel ")));
    ASSERT_EQ(told.size(), 1) << Answers().Boxes.join('|').toStdString();
    EXPECT_TRUE(told.first().endsWith("was sent; the panel may hold it.")) << told.first().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return Sims[PLMC]->RequestCount() > requests; }));
    const QByteArray first = Sims[PLMC]->Requests().value(requests);
    EXPECT_TRUE(first.size() > 1 && uint8_t(first.at(1)) == 0x85) << "the panel was not told the session ends";
}

// A session already ending (its terminate sent by the menu's Hang Up, the panel's answer not yet
// come) needs no ending any more: leaving its panel asks nothing and sends no second terminate.
TEST_F(ConvStopProgramTest, LeavingAPanelWhoseSessionIsEndingAsksNothingAndSendsNoSecondTerminate)
{
    ConvLinkTimings().ReplyTimeOut = 600000;
    ASSERT_NO_FATAL_FAILURE(PanelOnItsLine(PLMC));
    sim::TConvPanelSim &panel = *Sims[PLMC];
    ASSERT_NO_FATAL_FAILURE(WaitingAt(PLMC, "Write to Panel", 5));
    ASSERT_NO_FATAL_FAILURE(ExitCommWindow());
    const int requests = panel.RequestCount();
    panel.AddFault({sim::TConvFaultKind::Silence, 1, requests + 1}); // the terminate stays unanswered
    Menu({"Communication", "Hang Up"});
    ASSERT_TRUE(WaitUntil([&] { return panel.RequestCount() == requests + 1; }, kGuardMs))
        << CommLog().toStdString();
    Answers().Asked.clear();
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kKRO}));
    DrainEvents();
    EXPECT_EQ(Answers().Asked, QStringList()) << "asked about a session that was already ending";
    int terminates = 0;
    for (const QByteArray &sent : panel.Requests().mid(requests))
        terminates += sent.size() > 1 && uint8_t(sent.at(1)) == 0x85;
    EXPECT_EQ(terminates, 1) << CommLog().toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// ---- A read that completes while the question on leaving stands ----

struct TUnderQuestionRow
{
    const char *Name;
    TPanelType Model;
    bool Leave;     // the question on leaving answered Yes (else No: the panel stays)
    bool Overwrite; // the read's own question answered Yes
};

void PrintTo(const TUnderQuestionRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class ConvReadUnderTheQuestionProgramTest : public ConvStopProgramTest,
                                            public ::testing::WithParamInterface<TUnderQuestionRow>
{};

TEST_P(ConvReadUnderTheQuestionProgramTest, WaitsForItsAnswerAndAsksOverItsOwnPanel)
{
    const TUnderQuestionRow &row = GetParam();
    const char *name = NameOf(row.Model);
    // A reply that never comes is asked for again after this time-out, on the clock: the read goes
    // on and completes while the question stands.
    ConvLinkTimings().ReplyTimeOut = 4000;
    ASSERT_NO_FATAL_FAILURE(PanelOnItsLine(row.Model));
    // Written first: the file holds what the panel says of itself.
    Menu({"Communication", "Write to Panel"});
    ASSERT_NO_FATAL_FAILURE(WaitForTheWrite(name));
    // Changed on the panel since (Aux_Power_Reset, Reset_Inhibit): what the read brings.
    ASSERT_NO_FATAL_FAILURE(row.Model == KROC ? ChangeOnPanel(KROC, 0, 1) : ChangeOnPanel(PLMC, 1, 5));
    const QByteArray before = ReadFile(PanelFile(name));
    fNow = fNow.addSecs(60); // the read comes a minute after the panel's last save
    ASSERT_NO_FATAL_FAILURE(WaitingAt(row.Model, "Read from Panel", 5, sim::TConvFaultKind::Silence));
    Answers().Asked.clear();
    Answers().TakeBoxes();

    QString report, openAtReport;
    On("FormReportPreview", [&](QDialog &aPreview) {
        report = static_cast<TFormReportPreview &>(aPreview).Model().Pages().Dump();
        openAtReport = Model().Panel() ? Model().Panel()->PanelName() : QString();
        aPreview.close();
    });
    bool completed = false;
    QByteArray fileUnderTheQuestion;
    QString reportUnderTheQuestion;
    Answer(TModalAnswers::TBoxStep([&](QMessageBox &aBox) {
        completed = WaitUntil(
            [&] {
                return CommLog().contains("DIALER Read Successful")
                       && !Model().Communication()->OperationUnderWay();
            },
            kGuardMs);
        if (completed)
            completed = Clock().Pass(1000); // the read's end has done all it does meanwhile
        fileUnderTheQuestion = ReadFile(PanelFile(name));
        reportUnderTheQuestion = report;
        aBox.button(row.Leave ? QMessageBox::Yes : QMessageBox::No)->click();
    }));
    QString askedOver;
    Answer(TModalAnswers::TBoxStep([&](QMessageBox &aBox) {
        askedOver = Model().Panel() ? Model().Panel()->PanelName() : QString();
        aBox.button(row.Overwrite ? QMessageBox::Yes : QMessageBox::No)->click();
    }));
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", OtherOf(row.Model)}));
    ASSERT_TRUE(WaitUntil([&] { return Answers().AnswersLeft() == 0 && !report.isEmpty(); }, kGuardMs))
        << CommLog().toStdString() << Answers().Boxes.join('|').toStdString();
    ASSERT_TRUE(Settle());

    EXPECT_TRUE(completed) << "the read did not complete under the question: " << CommLog().toStdString();
    EXPECT_TRUE(fileUnderTheQuestion == before)
        << "the read wrote its panel file before its question was answered";
    EXPECT_TRUE(reportUnderTheQuestion.isEmpty()) << "the difference report came over the question on leaving";
    // Asked as its panel is left (the tree already on the next one), the read's question names it.
    const QString overwrite = row.Leave ? QStringLiteral("%1\n\nThe data were read from %2.").arg(kOverwrite, name)
                                        : QString::fromLatin1(kOverwrite);
    EXPECT_EQ(Answers().Asked, (QStringList{kQuestionOnLeaving, overwrite}));
    EXPECT_EQ(openAtReport, name) << "the difference report came over another panel";
    EXPECT_EQ(askedOver, name) << "the read's question came over another panel";
    ASSERT_NE(Model().Panel(), nullptr);
    EXPECT_EQ(Model().Panel()->PanelName(), row.Leave ? OtherOf(row.Model) : name);
    if (row.Overwrite) {
        EXPECT_FALSE(ReadFile(PanelFile(name)) == before) << "Yes did not take the read";
    } else {
        EXPECT_TRUE(ReadFile(PanelFile(name)) == before)
            << "No left another panel file than before the read (the read, or a new time of last save)";
    }
    const QByteArray answered = ReadFile(PanelFile(name));
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_TRUE(ReadFile(PanelFile(name)) == answered) << "Exit changed what the answer left";
}

INSTANTIATE_TEST_SUITE_P(Answers, ConvReadUnderTheQuestionProgramTest,
                         ::testing::Values(TUnderQuestionRow{"ModemLeftOverwriteNo", KROC, true, false},
                                           TUnderQuestionRow{"ModemLeftOverwriteYes", KROC, true, true},
                                           TUnderQuestionRow{"SerialLeftOverwriteNo", PLMC, true, false},
                                           TUnderQuestionRow{"SerialStayedOverwriteNo", PLMC, false, false}),
                         [](const ::testing::TestParamInfo<TUnderQuestionRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// ---- A read stopped by leaving ----

TEST_F(ConvStopProgramTest, AReadStoppedOnLeavingKeepsNothingOfItselfInThePanelFile)
{
    ConvLinkTimings().ReplyTimeOut = 600000;
    ASSERT_NO_FATAL_FAILURE(PanelOnItsLine(PLMC));
    Menu({"Communication", "Write to Panel"});
    ASSERT_NO_FATAL_FAILURE(WaitForTheWrite(kPLM));
    const QByteArray before = ReadFile(PanelFile(kPLM));
    fNow = fNow.addSecs(60); // the read comes a minute after the panel's last save
    // The panel reports other versions and a module since: what a read brings of the panel itself.
    sim::TConvPanelConfig config = Sims[PLMC]->Config();
    config.Firmware = {9, 8, 7};
    config.RemoteModules = {0x01, 0x00};
    Sims[PLMC]->SetConfig(config);
    // Waiting for a dialer record: the session's start and the block have brought both.
    ASSERT_NO_FATAL_FAILURE(WaitingAt(PLMC, "Read from Panel", 5));
    Answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kKRO}));
    ASSERT_TRUE(WaitUntil([&] { return Model().Panel() && Model().Panel()->PanelName() == kKRO; }));
    ASSERT_TRUE(Settle());
    const QStringList closing = LogLinesStarting("Read from panel ");
    ASSERT_EQ(closing.size(), 1) << CommLog().toStdString();
    EXPECT_TRUE(closing.first().startsWith("Read from panel stopped. Last record acknowledged: "))
        << closing.first().toStdString();
    EXPECT_TRUE(ReadFile(PanelFile(kPLM)) == before) << "leaving saved what the stopped read brought";
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_TRUE(ReadFile(PanelFile(kPLM)) == before) << "Exit saved what the stopped read brought";
}

// ---- Edits while an operation runs ----

TEST_F(ConvStopProgramTest, ThePanelsValuesTakeNoEditWhileItsReadRunsAndDoAgainOnceItEnds)
{
    ConvLinkTimings().ReplyTimeOut = 600000;
    ASSERT_NO_FATAL_FAILURE(PanelOnItsLine(PLMC));
    Menu({"Project", "Save"});
    const QByteArray before = ReadFile(PanelFile(kPLM));
    fNow = fNow.addSecs(60); // the read comes a minute after the panel's last save
    ASSERT_NO_FATAL_FAILURE(WaitingAt(PLMC, "Read from Panel", 5));
    // The window left by its Exit: the inspector shows the panel again, every value disabled, and
    // says why; a click on a value opens no editor.
    ASSERT_NO_FATAL_FAILURE(ExitCommWindow());
    ASSERT_TRUE(WaitUntil([&] { return Inspector().isVisible() && InspectorRow("AC_Fail_Delay") >= 0; }));
    EXPECT_TRUE(RefusalLine().isVisible());
    EXPECT_EQ(RefusalLine().text(),
              "PLMC1 is communicating with the panel: its values cannot be changed until the operation has ended.");
    for (int row = 0; row < Inspector().Model().PropCount(); ++row)
        EXPECT_TRUE(Inspector().Model().RowDisabled(row)) << Inspector().Model().GetPropName(row).toStdString();
    ASSERT_NO_FATAL_FAILURE(ClickValue("AC_Fail_Delay"));
    EXPECT_EQ(Inspector().Model().ActiveEditor(), TPropEditorKind::ekNone) << "an editor opened";

    // Project > Save stops the read and writes nothing of it; the values take edits again.
    Menu({"Project", "Save"});
    ASSERT_TRUE(Settle());
    EXPECT_EQ(LogLinesStarting("Read from panel ").size(), 1) << CommLog().toStdString();
    EXPECT_TRUE(ReadFile(PanelFile(kPLM)) == before);
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
    EXPECT_FALSE(RefusalLine().isVisible());
    ASSERT_NO_FATAL_FAILURE(EditRow("AC_Fail_Delay", "7"));
    Menu({"Project", "Save"});
    EXPECT_TRUE(ReadFile(PanelFile(kPLM)).contains("ACFailDelay=\"7\""))
        << "the value typed once the read had ended was not saved";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
