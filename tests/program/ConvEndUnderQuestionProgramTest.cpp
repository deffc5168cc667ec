// A conventional operation that ends while "Do you want to disconnect from communication?" stands,
// as a technician meets it: the write or read runs on the PLMC over a serial line or on the KROC
// behind the modem, its communication window left by its Exit, and another panel is clicked. The
// operation completes under the question (a reply lost and asked for again), or fails under it (the
// panel refuses the record asked for again). Whatever the answer, the operation is told once, in its
// communication window shown on screen, as it ended: a write's end too, which used to be told
// nowhere. Yes ends the session as Hang Up does, on every line: the panel is told the session ends
// (a serial line's panel stays in its session after an operation until it is), the modem's call is
// hung up, and "Hang Up" is the log's last line; a read's "Overwrite TOLC data with panel data?",
// asked then over its own panel while the tree already shows the next one, names its panel.
#include "ConvProgramBench.h"

#include <ostream>

namespace qeltprogram {
namespace {

constexpr char kAskedOnLeaving[] = "Do you want to disconnect from communication?";
constexpr char kOverwriteAsked[] = "Overwrite TOLC data with panel data?";

enum class TQuestionOp { Write, Read };
enum class TUnderQuestion { Completes, Fails };

struct TEndUnderQuestionRow
{
    const char *Name;
    TPanelType Model; // the PLMC on a serial line, the KROC behind the modem
    TQuestionOp Op;
    TUnderQuestion End;
    bool Leave; // the question answered Yes (else No)
};

void PrintTo(const TEndUnderQuestionRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class ConvEndUnderQuestionProgramTest : public ConvPanelsProgramTest,
                                        public ::testing::WithParamInterface<TEndUnderQuestionRow>
{
protected:
    static bool IsTerminate(const QByteArray &aRequest)
    {
        return aRequest.size() > 1 && uint8_t(aRequest[1]) == 0x85;
    }

    QStringList LogLines() const { return CommLog().trimmed().split(QLatin1Char('\n')); }
};

TEST_P(ConvEndUnderQuestionProgramTest, IsToldOnceAfterTheAnswerAndYesEndsTheSessionAsHangUpDoes)
{
    const TEndUnderQuestionRow &row = GetParam();
    const bool write = row.Op == TQuestionOp::Write;
    const char *name = NameOf(row.Model);
    // The reply to a dialer record never comes: asked for again after this time-out, on the clock,
    // while the question stands.
    ConvLinkTimings().ReplyTimeOut = 4000;
    sim::TPanelServer *line = nullptr;
    ASSERT_NO_FATAL_FAILURE(line = PanelOnItsLine(row.Model));
    sim::TConvPanelSim &panel = *Sims[row.Model];
    const int silentAt = panel.RequestCount() + 5;
    panel.AddFault({sim::TConvFaultKind::Silence, 1, silentAt});
    if (row.End == TUnderQuestion::Fails)
        panel.AddFault({sim::TConvFaultKind::Nak, 2, silentAt + 1}); // the record sent again is refused
    Menu({"Communication", write ? "Write to Panel" : "Read from Panel"});
    ASSERT_TRUE(WaitUntil([&] { return panel.RequestCount() == silentAt; }, kGuardMs)) << CommLog().toStdString();
    ASSERT_NO_FATAL_FAILURE(ExitCommWindow());
    Answers().Asked.clear();

    const QString done =
        write ? QStringLiteral("DIALER Download Successful") : QStringLiteral("DIALER Read Successful");
    const QString closing =
        write ? QStringLiteral("Write to panel failed.") : QStringLiteral("Read from panel failed.");
    const QString told = row.End == TUnderQuestion::Completes ? done : closing;
    QString report;
    const bool readDone = !write && row.End == TUnderQuestion::Completes;
    if (readDone)
        TakeReport(report);
    bool ended = false;
    int requestsAtAnswer = 0;
    Answer(TModalAnswers::TBoxStep([&](QMessageBox &aBox) {
        // The operation ends while the question stands, and its end has done all it does meanwhile.
        ended =
            WaitUntil([&] { return CommLog().contains(told) && !Model().Communication()->OperationUnderWay(); },
                      kGuardMs)
            && Clock().Pass(1000);
        requestsAtAnswer = panel.RequestCount();
        aBox.button(row.Leave ? QMessageBox::Yes : QMessageBox::No)->click();
    }));
    if (readDone)
        Answer(QMessageBox::No); // the read's own question: the panel keeps its data
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", OtherOf(row.Model)}));
    ASSERT_TRUE(WaitUntil([&] { return Answers().AnswersLeft() == 0; }, kGuardMs))
        << CommLog().toStdString() << Answers().Boxes.join('|').toStdString();
    ASSERT_TRUE(Settle()) << CommLog().toStdString();

    ASSERT_TRUE(ended) << "the operation did not end under the question: " << CommLog().toStdString();
    // Told once, in the window on screen, whatever the answer.
    EXPECT_TRUE(CommWindowShown()) << "the operation's end was told in no window on screen";
    EXPECT_EQ(LogLines().filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(told))).size(),
              1)
        << CommLog().toStdString();
    ASSERT_NE(Model().Panel(), nullptr);
    EXPECT_EQ(Model().Panel()->PanelName(), row.Leave ? OtherOf(row.Model) : name);
    if (readDone) {
        ASSERT_EQ(Answers().Asked.size(), 2) << Answers().Asked.join('|').toStdString();
        EXPECT_TRUE(Answers().Asked.at(1).startsWith(kOverwriteAsked));
        // Asked as its panel is left (the tree on the next one), it names its panel.
        EXPECT_EQ(Answers().Asked.at(1).contains(QStringLiteral("The data were read from %1.").arg(name)),
                  row.Leave)
            << Answers().Asked.at(1).toStdString();
    } else {
        EXPECT_EQ(Answers().Asked, QStringList{kAskedOnLeaving});
    }
    const QList<QByteArray> after = panel.Requests().mid(requestsAtAnswer);
    if (row.Leave) {
        // The session ends as Hang Up ends it: the panel told, and left its session; the call ended.
        ASSERT_FALSE(after.isEmpty()) << "the panel was told nothing: " << CommLog().toStdString();
        EXPECT_TRUE(IsTerminate(after.first())) << after.first().toHex().toStdString();
        EXPECT_FALSE(panel.InSession()) << "the panel stays in its session";
        if (row.Model == KROC) {
            EXPECT_FALSE(line->Carrier()) << "the modem's call is still up";
        }
        EXPECT_EQ(LogLines().constLast(), "Hang Up") << CommLog().toStdString();
    } else {
        // No keeps the session as the operation's end leaves it: nothing is sent.
        EXPECT_TRUE(after.isEmpty()) << after.first().toHex().toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, ConvEndUnderQuestionProgramTest,
    ::testing::Values(
        TEndUnderQuestionRow{"WriteCompletesSerialYes", PLMC, TQuestionOp::Write, TUnderQuestion::Completes, true},
        TEndUnderQuestionRow{"WriteCompletesSerialNo", PLMC, TQuestionOp::Write, TUnderQuestion::Completes, false},
        TEndUnderQuestionRow{"WriteCompletesModemYes", KROC, TQuestionOp::Write, TUnderQuestion::Completes, true},
        TEndUnderQuestionRow{"WriteCompletesModemNo", KROC, TQuestionOp::Write, TUnderQuestion::Completes, false},
        TEndUnderQuestionRow{"WriteFailsSerialYes", PLMC, TQuestionOp::Write, TUnderQuestion::Fails, true},
        TEndUnderQuestionRow{"ReadCompletesSerialYes", PLMC, TQuestionOp::Read, TUnderQuestion::Completes, true},
        TEndUnderQuestionRow{"ReadCompletesModemYes", KROC, TQuestionOp::Read, TUnderQuestion::Completes, true},
        TEndUnderQuestionRow{"ReadFailsSerialYes", PLMC, TQuestionOp::Read, TUnderQuestion::Fails, true}),
    [](const ::testing::TestParamInfo<TEndUnderQuestionRow> &aInfo) { return std::string(aInfo.param.Name); });

// Hang Up while a dialer record's reply is on its way: that reply, coming before the terminate's,
// is dropped unseen, and the log shows only the terminate's answer after "Terminating Communication".
TEST_F(ConvPanelsProgramTest, TheReplyOfTheRecordInFlightAtHangUpIsNotLoggedAsReceived)
{
    ConvLinkTimings().ReplyTimeOut = 600000;
    Serve(PLMC, sim::TTransport::Pty, 2);
    ASSERT_NO_FATAL_FAILURE(OlderProject());
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
    ASSERT_NO_FATAL_FAILURE(ChoosePort(2, true));
    sim::TConvPanelSim &panel = *Sims[PLMC];
    // The reply to the fifth request (a dialer record) is held back until the next request comes,
    // and crosses it on the line.
    const int heldAt = panel.RequestCount() + 5;
    panel.AddFault({sim::TConvFaultKind::Held, 1, heldAt});
    Menu({"Communication", "Write to Panel"});
    ASSERT_TRUE(WaitUntil([&] { return panel.RequestCount() == heldAt; }, kGuardMs)) << CommLog().toStdString();
    Menu({"Communication", "Hang Up"});
    ASSERT_TRUE(WaitUntil([&] { return CommLog().trimmed().endsWith("Hang Up"); }, kGuardMs))
        << CommLog().toStdString();
    ASSERT_TRUE(Settle());
    const QString log = CommLog();
    const QString end = log.mid(log.lastIndexOf(QStringLiteral("Terminating Communication")));
    ASSERT_FALSE(end.isEmpty()) << log.toStdString();
    EXPECT_EQ(end.count(QStringLiteral("Received:")), 1) << end.toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
