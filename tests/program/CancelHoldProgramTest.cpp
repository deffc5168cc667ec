// A technician who presses Cancel while a write or a read asks a slow serial panel for its
// internal-point ranges: while "Are you sure that you want to disconnect?" stands, nothing goes to
// the panel (neither the next range request nor the status poll) and the log does not name the
// request that waits. Yes ends the session with nothing more than its end; No sends the request that
// waited, names it then, and the operation goes on to its end. And a panel the edition or the
// configuration does not fit is refused with one box that names the reason.
#include "LineGoneBench.h"

#include "comm/KAVCommStatusLog.h"

namespace qeltprogram {
namespace {

constexpr char kDisconnectQuestionText[] = "Are you sure that you want to disconnect?";
constexpr int kSlowReplyMs = 300;
constexpr uint8_t kRangeCommand = 159;
constexpr uint8_t kTerminateCommand = 133;
// Cancel is pressed once the panel has been asked for this category's range (of 15).
constexpr int kCancelFromCategory = 8;

uint8_t CommandOf(const QByteArray &aDatagram)
{
    return aDatagram.size() > 3 ? uint8_t(aDatagram[3]) : 0;
}

class CancelHoldProgramTest : public LineGoneBench
{
protected:
    TKAVSessionManager &Manager() const { return Model().Session()->Manager(); }
    // The highest category whose range the panel was asked for; -1: none yet.
    int LastRangeAsked() const
    {
        int last = -1;
        for (const QByteArray &r : fServer->Panel().Requests())
            if (CommandOf(r) == kRangeCommand && r.size() > 4)
                last = std::max(last, int(uint8_t(r[4])));
        return last;
    }
    // A WXLC of the WXL edition on a serial line to a panel that answers every request late; its
    // connection address left as it is (no question about it).
    void SlowSerialPanel()
    {
        ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Serial, 0));
        fServer->Panel().SetReplyDelay(kSlowReplyMs);
        TKAVPanel *panel = Panel();
        ASSERT_NE(panel, nullptr);
        panel->GetPropTCPIP()->SetIP1(panel->GetPropPanel()->GetIP1());
        panel->GetPropTCPIP()->SetIP2(panel->GetPropPanel()->GetIP2());
        panel->GetPropTCPIP()->SetIP3(panel->GetPropPanel()->GetIP3());
        panel->GetPropTCPIP()->SetIP4(panel->GetPropPanel()->GetIP4());
        Menu({"Project", "Save"});
    }
    // Cancel once the operation is in its range step, the question answered aGoOn ? No : Yes after
    // the checks of what happened while it stood. Returns the requests the panel had at the answer.
    void CancelInTheRangeStep(bool aGoOn)
    {
        ASSERT_TRUE(WaitUntil([&] { return LastRangeAsked() >= kCancelFromCategory; })) << LogText().toStdString();
        Answer(TModalAnswers::TBoxStep([this, aGoOn](QMessageBox &aBox) {
            EXPECT_EQ(aBox.text(), kDisconnectQuestionText);
            // The reply on its way comes, and the chain's next request waits.
            EXPECT_TRUE(WaitUntil([&] { return Manager().Link() && Manager().Link()->RequestHeld(); }))
                << LogText().toStdString();
            fAtAnswer = fServer->Panel().Requests();
            // Several replies' time, and the status poll's (every second): still nothing goes out.
            EXPECT_TRUE(Clock().Pass(2500));
            EXPECT_EQ(fServer->Panel().RequestCount(), fAtAnswer.size()) << "a request went out while asked";
            ASSERT_FALSE(fAtAnswer.isEmpty());
            EXPECT_EQ(CommandOf(fAtAnswer.last()), kRangeCommand);
            fHeldLine = QStringLiteral("Retrieving Internal Point Range %1").arg(LastRangeAsked() + 1);
            EXPECT_FALSE(Log().Texts().contains(fHeldLine))
                << "named while it waited: " << fHeldLine.toStdString();
            fServer->Panel().SetReplyDelay(0); // the rest of the operation at the panel's pace
            aBox.button(aGoOn ? QMessageBox::No : QMessageBox::Yes)->click();
        }));
        PressMulti();
    }
    static QWidget *StatusWindow()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("CommStatusForm"))
                return w;
        return nullptr;
    }
    static void PressMulti() { qelttest::TFormDriver(*StatusWindow()).Click("btnMulti"); }
    QList<QByteArray> RequestsAfterAnswer() const { return fServer->Panel().Requests().mid(fAtAnswer.size()); }

    QList<QByteArray> fAtAnswer;
    QString fHeldLine;
};

TEST_F(CancelHoldProgramTest, AWriteCancelledInItsRangeStepSendsOnlyTheEndOnYes)
{
    ASSERT_NO_FATAL_FAILURE(SlowSerialPanel());
    On("FormReportPreview", [](QDialog &d) { d.close(); }); // the validation's warnings
    Answer(QMessageBox::Yes);                               // written all the same
    Answer(QMessageBox::Yes);                               // connect
    Menu({"Communication", "Write To Panel"});
    ASSERT_NO_FATAL_FAILURE(CancelInTheRangeStep(false));
    ASSERT_TRUE(WaitUntil([&] { return Ended(); })) << LogText().toStdString();
    ASSERT_TRUE(Settle());
    const QList<QByteArray> after = RequestsAfterAnswer();
    ASSERT_EQ(after.size(), 1) << LogText().toStdString();
    EXPECT_EQ(CommandOf(after.first()), kTerminateCommand);
    EXPECT_FALSE(Log().Texts().contains(fHeldLine)) << LogText().toStdString();
    EXPECT_FALSE(Manager().ReachedEnd(TKAVOperation::opConfigurationDownload));
    EXPECT_TRUE(Log().Texts().contains(QStringLiteral("Write to panel stopped."))) << LogText().toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

TEST_F(CancelHoldProgramTest, AReadCancelledInItsRangeStepGoesOnOnNo)
{
    ASSERT_NO_FATAL_FAILURE(SlowSerialPanel());
    Answer(QMessageBox::Yes); // connect
    Menu({"Communication", "Read From Panel"});
    ASSERT_NO_FATAL_FAILURE(CancelInTheRangeStep(true));
    Answer(QMessageBox::No); // "Overwrite TOLC data with panel data?"
    ASSERT_TRUE(WaitUntil([&] { return Ended() && Answers().AnswersLeft() == 0; })) << LogText().toStdString();
    ASSERT_TRUE(Settle());
    const QList<QByteArray> after = RequestsAfterAnswer();
    ASSERT_GT(after.size(), 1);
    EXPECT_EQ(CommandOf(after.first()), kRangeCommand);
    EXPECT_EQ(Log().Texts().count(fHeldLine), 1) << LogText().toStdString();
    EXPECT_TRUE(Manager().ReachedEnd(TKAVOperation::opConfigurationUpload)) << LogText().toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The WXL edition's WXLC against a panel of another brand (a QYXF): one box, the session error's, and
// the log says what was found; against one of its own brand but another type (a WXLA): the mismatch
// box naming both models, then the session error's.
TEST_F(CancelHoldProgramTest, ARefusedPanelGivesOneBox)
{
    struct TCase
    {
        uint8_t TypeCode, Brand;
        QStringList Boxes;
        const char *Logged; // null: nothing more in the log
    };
    const TCase cases[] = {
        {103,
         3,
         {"Communication Error Wrong Panel Brand"},
         "(INFO) Panel Brand Mismatch: connected to \"QYXF\" panel, a brand this program does not work with."},
        {100,
         2,
         {"Panel Type Mismatch: Expecting \"WXLC\" panel but connected to \"WXLA\" panel.",
          "Communication Error Wrong Panel Type"},
         nullptr},
    };
    ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Boxes.last().toStdString());
        fServer->Panel().SetModel(c.TypeCode, c.Brand);
        Answers().TakeBoxes();
        Menu({"Communication", "Connect"});
        ASSERT_TRUE(WaitUntil([&] {
            return Answers().Boxes.size() >= c.Boxes.size() && Manager().SMConnectionStatus() == ctDisconnected;
        })) << LogText().toStdString();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Answers().TakeBoxes(), c.Boxes);
        if (c.Logged) {
            EXPECT_TRUE(Log().Texts().contains(QString::fromLatin1(c.Logged))) << LogText().toStdString();
        }
        if (StatusWindow() && StatusWindow()->isVisible())
            PressMulti(); // the session is over: the window closes without a question
        ASSERT_TRUE(Settle());
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
