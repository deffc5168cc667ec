// Leaving a panel whose session is under way, as a technician does it through the tree. The PLMC
// is read over a serial adapter that is pulled out while the read waits for a reply, and the
// communication window is left by its Exit; then the KROC is clicked:
// - "Do you want to disconnect from communication?" is asked. No keeps the PLMC on show and its read
//   waiting, and writes nothing. Yes stops the read at once, tells it in its one closing line in the
//   communication window (shown again), puts it back into the PLMC (whose file therefore stays as
//   it was, though the read had brought another value) and only then opens the KROC.
// - Where the question is not asked (forced here through the model: the roads that leave a panel
//   without it), the read's end still lands in the PLMC alone, found by its identity: it ends
//   before the PLMC's save, or, when the PLMC goes unsaved, its end finds the PLMC gone, says so, and
//   puts nothing into the KROC open by then. The KROC's file keeps its bytes and its time.
// - Exit of the program at the start, in the middle and at the end of the read saves nothing of it.
// - An addressable panel connected, or with a read running, asks the same when the PLMC is clicked;
//   Yes tells the read as stopped and disconnects before the PLMC opens.
#include "ConvProgramBench.h"
#include "OnScreen.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/KAVPanelCodes.h"
#include "comm/uKAVSessionManager.h"
#include "main/MainSession.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"

#include <QPointer>
#include <QPushButton>
#include <QXmlStreamReader>

#include <ostream>

namespace qeltprogram {
namespace {

constexpr char kLeavingQuestion[] = "Do you want to disconnect from communication?";

// The closing lines of a conventional write or read.
const QRegularExpression &ClosingLines()
{
    static const QRegularExpression lines(QStringLiteral("^(Write to panel|Read from panel) "),
                                          QRegularExpression::MultilineOption);
    return lines;
}

// The settings a panel file holds: the attributes of its root element but its time of last save.
std::map<QString, QString> SettingsOf(const QByteArray &aXml)
{
    std::map<QString, QString> values;
    QXmlStreamReader reader(aXml);
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    for (const QXmlStreamAttribute &a : reader.attributes())
        values[a.name().toString()] = a.value().toString();
    values.erase(QStringLiteral("LastModified"));
    return values;
}

class ConvLeavingProgramTest : public ConvPanelsProgramTest
{
protected:
    QString Folder() const { return Data(QStringLiteral("Projects/Alpha/01_00_00/")); }
    QStringList Changed() const { return ChangedFiles(fBefore, FolderState(Folder())); }
    int ClosingLineCount() const { return int(CommLog().count(ClosingLines())); }
    QString SelectedNode() const
    {
        const auto &tree = Driver().Find<QTreeWidget>(QStringLiteral("fcTVProject"));
        return tree.currentItem() ? tree.currentItem()->text(0) : QString();
    }

    // The PLMC written over the serial line "COM2" under an adapter's name (its file then holds what
    // the panel says of itself) and the KROC saved once by the program (its file as the program
    // writes it, so that a save that finds it unchanged writes nothing). The PLMC's Reset_Inhibit is
    // then changed on the panel, and Read from Panel chosen; with aSilentAt, the reply to the read's
    // request aSilentAt never comes (its first: the session's start; its fifth: a dialer record,
    // after the block that brought the change), and the read waits for it (a time-out no case
    // reaches). The PLMC's own file as it was before the read, and its panel object, are kept.
    void ReadFromPanelWaitingAt(int aSilentAt, int aReplyTimeOutMs = 600000)
    {
        ConvLinkTimings().ReplyTimeOut = aReplyTimeOutMs;
        fLine = &Serve(PLMC, sim::TTransport::Pty, 2);
        ASSERT_NO_FATAL_FAILURE(NameAdapter(*fLine, 2));
        ASSERT_NO_FATAL_FAILURE(OlderProject());
        ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kKRO}));
        Menu({"Project", "Save"});
        ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
        ASSERT_NO_FATAL_FAILURE(ChoosePort(2, true));
        Menu({"Communication", "Write to Panel"});
        ASSERT_NO_FATAL_FAILURE(WaitForTheWrite(kPLM));
        ASSERT_NO_FATAL_FAILURE(ChangeOnPanel(PLMC, 1, 5)); // "Reset_Inhibit"
        fPLMBefore = ReadFile(PanelFile(kPLM));
        fReadPanel = Model().Panel();
        const int silentAt = Sims[PLMC]->RequestCount() + aSilentAt;
        if (aSilentAt > 0)
            Sims[PLMC]->AddFault({sim::TConvFaultKind::Silence, 0, silentAt});
        Menu({"Communication", "Read from Panel"});
        if (aSilentAt > 0) {
            ASSERT_TRUE(WaitUntil([&] { return Sims[PLMC]->RequestCount() == silentAt; }, kGuardMs))
                << CommLog().toStdString();
        }
    }
    // The same read as the issue met it: waiting for a dialer record, the adapter pulled out, the
    // communication window left by its Exit. What the project's folder holds then, its times aged.
    void ReadWaitingWithoutItsAdapter(int aReplyTimeOutMs = 600000, bool aExitCommWindow = true)
    {
        ASSERT_NO_FATAL_FAILURE(ReadFromPanelWaitingAt(5, aReplyTimeOutMs));
        Unplug(*fLine, 2);
        if (aExitCommWindow) {
            ASSERT_NO_FATAL_FAILURE(ExitCommWindow());
        }
        ASSERT_TRUE(Model().Communication()->OperationUnderWay());
        fBefore = AgedFolder(Folder());
        ASSERT_TRUE(fBefore.count(QStringLiteral("KROC1.XML")) && fBefore.count(QStringLiteral("PLMC1.XML")));
        Answers().TakeBoxes();
        Answers().Asked.clear();
    }

    sim::TPanelServer *fLine = nullptr;
    TPanelBase *fReadPanel = nullptr;
    QByteArray fPLMBefore;
    TFolderState fBefore;
};

TEST_F(ConvLeavingProgramTest, LeavingAReadAsksNoKeepsItYesStopsItAndPutsItBackFirst)
{
    ASSERT_NO_FATAL_FAILURE(ReadWaitingWithoutItsAdapter());

    Answer(QMessageBox::No);
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kKRO}));
    ASSERT_TRUE(WaitUntil([&] { return Answers().AnswersLeft() == 0; })) << "no question";
    EXPECT_EQ(Answers().Asked, QStringList{kLeavingQuestion});
    EXPECT_EQ(Model().Panel(), fReadPanel) << "another panel opened";
    EXPECT_EQ(SelectedNode(), kPLM) << "the tree left the panel on show";
    EXPECT_TRUE(Model().Communication()->OperationUnderWay()) << "No stopped the read";
    EXPECT_EQ(ClosingLineCount(), 0) << CommLog().toStdString();
    EXPECT_EQ(Changed(), QStringList()) << "No saved something";

    Answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kKRO}));
    ASSERT_TRUE(WaitUntil([&] { return Model().Panel() && Model().Panel()->PanelName() == kKRO; }))
        << Answers().Boxes.join('|').toStdString();
    EXPECT_EQ(Answers().Asked, (QStringList{kLeavingQuestion, kLeavingQuestion}));
    EXPECT_FALSE(Model().Communication()->SessionUnderWay());
    // The stop is told in its closing line, in the communication window shown again.
    EXPECT_EQ(ClosingLineCount(), 1) << CommLog().toStdString();
    EXPECT_TRUE(CommLog().contains("Read from panel stopped.")) << CommLog().toStdString();
    EXPECT_TRUE(CommWindowShown());
    // Put back into the PLMC before it was saved: neither file changed.
    EXPECT_EQ(Changed(), QStringList());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ClosingLineCount(), 1) << CommLog().toStdString();
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha"}));
    EXPECT_EQ(Changed(), QStringList()) << "the KROC left";
    EXPECT_EQ(Answers().Boxes, Answers().Asked) << "a box besides the questions";
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ReadFile(PanelFile(kPLM)), fPLMBefore);
}

// The read ends by itself (its reply time-out) while the question on leaving stands: the
// communication window, shown again with the read's end (left by its Exit, or up all along), stays
// behind the question, which takes the click (the window used to come over it, and the question held
// the program out of sight).
class ConvLeavingSessionBoxTest : public ConvLeavingProgramTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(ConvLeavingSessionBoxTest, TheQuestionStaysOverTheCommunicationWindowShownAsTheReadEnds)
{
    ASSERT_NO_FATAL_FAILURE(ReadWaitingWithoutItsAdapter(4000, GetParam()));
    bool ended = false, onTop = false, clicked = false;
    std::string there;
    Answer(TModalAnswers::TBoxStep([&](QMessageBox &aBox) {
        QPointer<QMessageBox> box(&aBox);
        QAbstractButton *yes = aBox.button(QMessageBox::Yes);
        ASSERT_NE(yes, nullptr);
        ended = WaitUntil([&] { return !Model().Communication()->OperationUnderWay() && CommWindowShown(); },
                          kGuardMs);
        ASSERT_TRUE(Clock().Pass(1000)); // the end has shown all it shows
        if (QWidget *comm = CommWindow(); comm && !comm->frameGeometry().contains(MiddleOnScreen(*yes)))
            aBox.move(aBox.pos() + MiddleOnScreen(*comm) - MiddleOnScreen(*yes));
        onTop = WaitUntil([&] { return ShownOnTop(*yes); }, kGuardMs);
        there = ClickWhereShown(*yes);
        clicked = onTop ? WaitUntil([&] { return !box || !box->isVisible(); }, kGuardMs)
                        : (DrainEvents(), !box || !box->isVisible());
        if (box && box->isVisible())
            box->button(QMessageBox::Yes)->click(); // the case goes on
    }));
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kKRO}));
    ASSERT_TRUE(WaitUntil([&] { return Model().Panel() && Model().Panel()->PanelName() == kKRO; }))
        << Answers().Boxes.join('|').toStdString();
    EXPECT_TRUE(ended) << "the read did not end by itself: " << CommLog().toStdString();
    EXPECT_TRUE(onTop) << "the question is not the window on top at its Yes button: " << there << " is";
    EXPECT_TRUE(clicked) << "a click on the question's Yes did not answer it (it went to " << there << ")";
    EXPECT_EQ(ClosingLineCount(), 1) << CommLog().toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(ReadFile(PanelFile(kPLM)), fPLMBefore);
}

INSTANTIATE_TEST_SUITE_P(Windows, ConvLeavingSessionBoxTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &aInfo) {
                             return std::string(aInfo.param ? "CommWindowLeft" : "CommWindowUp");
                         });

// The roads that leave the panel without the question, forced through the model: the save before
// leaving ends the read first; or the panel goes unsaved (its file cannot be written, and the user
// discards), the read stopping as it goes and its end finding the KROC open. Hang Up chosen then
// ends nothing more.
struct TForcedRow
{
    const char *Name;
    bool Discarded; // the PLMC goes unsaved (else its save ends the read first)
};

void PrintTo(const TForcedRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class ConvForcedLeavingProgramTest : public ConvLeavingProgramTest,
                                     public ::testing::WithParamInterface<TForcedRow>
{};

TEST_P(ConvForcedLeavingProgramTest, TheReadEndsInItsOwnPanelAndTheKROCFileKeepsItsBytesAndTime)
{
    const TForcedRow &row = GetParam();
    ASSERT_NO_FATAL_FAILURE(ReadWaitingWithoutItsAdapter());
    Model().ConvSession.UnderWay = nullptr; // no question
    const QString plmFile = PanelFile(kPLM);
    const QString kept = plmFile + QStringLiteral(".kept");
    if (row.Discarded) {
        Model().ConvSession.EndOperation = nullptr; // the save does not end the read either
        ASSERT_TRUE(QFile::rename(plmFile, kept));
        ASSERT_TRUE(QDir().mkdir(plmFile));
        Answer(QStringLiteral("Discard"));
    }
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kKRO}));
    ASSERT_TRUE(WaitUntil([&] { return Model().Panel() && Model().Panel()->PanelName() == kKRO; }))
        << Answers().Boxes.join('|').toStdString();
    // The read's end is seen in the communication window, shown again.
    EXPECT_TRUE(WaitUntil([] { return CommWindowShown(); }));
    // Hang Up chosen with the KROC on show: whatever could still end the PLMC's read ends it now.
    Menu({"Communication", "Hang Up"});
    ASSERT_TRUE(Settle());
    if (row.Discarded) {
        ASSERT_TRUE(QDir().rmdir(plmFile));
        ASSERT_TRUE(QFile::rename(kept, plmFile));
        EXPECT_TRUE(CommLog().contains("PLMC1 was closed before its operation ended")) << CommLog().toStdString();
    }
    EXPECT_EQ(ClosingLineCount(), 1) << CommLog().toStdString();
    EXPECT_TRUE(CommLog().contains("Read from panel stopped.")) << CommLog().toStdString();
    EXPECT_EQ(Model().Panel()->Panel_Type(), KROC);
    // The KROC left (saved as it stands in the window): its file keeps its bytes and its time, and
    // the PLMC's holds nothing of the read.
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha"}));
    EXPECT_EQ(Changed(), QStringList());
    EXPECT_EQ(SettingsOf(ReadFile(plmFile)), SettingsOf(fPLMBefore));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(Roads, ConvForcedLeavingProgramTest,
                         ::testing::Values(TForcedRow{"EndedByTheSave", false},
                                           TForcedRow{"DroppedUnsaved", true}),
                         [](const ::testing::TestParamInfo<TForcedRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// Exit of the program while the read waits for its first reply or for a dialer record, or once the
// read has ended (answered No): nothing of what the read brought is saved, and the read, when it was
// under way, is told stopped once.
struct TExitRow
{
    const char *Name;
    int SilentAt; // the read's request whose reply never comes; 0: none (the read ends)
};

void PrintTo(const TExitRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class ConvExitDuringReadProgramTest : public ConvLeavingProgramTest, public ::testing::WithParamInterface<TExitRow>
{};

TEST_P(ConvExitDuringReadProgramTest, SavesNothingOfTheRead)
{
    const TExitRow &row = GetParam();
    if (row.SilentAt > 0) {
        ASSERT_NO_FATAL_FAILURE(ReadFromPanelWaitingAt(row.SilentAt));
    } else {
        // The read goes through, its difference report shows, and its question is answered No.
        On("FormReportPreview", [](QDialog &d) { d.close(); });
        Answer(QMessageBox::No);
        ASSERT_NO_FATAL_FAILURE(ReadFromPanelWaitingAt(0));
        ASSERT_TRUE(WaitUntil([&] { return Answers().AnswersLeft() == 0; }, kGuardMs)) << CommLog().toStdString();
        ASSERT_TRUE(WaitUntil([&] { return !Model().Communication()->OperationUnderWay(); }, kGuardMs));
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(SettingsOf(ReadFile(PanelFile(kPLM))), SettingsOf(fPLMBefore)) << "Exit saved what the read brought";
}

INSTANTIATE_TEST_SUITE_P(Moments, ConvExitDuringReadProgramTest,
                         ::testing::Values(TExitRow{"AtItsStart", 1}, TExitRow{"InItsMiddle", 5},
                                           TExitRow{"AtItsEnd", 0}),
                         [](const ::testing::TestParamInfo<TExitRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// An addressable panel with a session under way (connected, or a read running too) left for the
// conventional PLMC: the same question. No keeps the addressable panel, its session and the
// selection; Yes tells a running read as stopped, disconnects and opens the PLMC.
struct TKAVLeavingRow
{
    const char *Name;
    bool ReadRunning;
};

void PrintTo(const TKAVLeavingRow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class KAVLeftForConvProgramTest : public ConvLeavingProgramTest,
                                  public ::testing::WithParamInterface<TKAVLeavingRow>
{};

TEST_P(KAVLeftForConvProgramTest, AsksBeforeThePLMCOpens)
{
    const TKAVLeavingRow &row = GetParam();
    ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
    ASSERT_NO_FATAL_FAILURE(Exit());
    ASSERT_NO_FATAL_FAILURE(AddOlderPanels("Alpha", {{kPLM, PLMC}}));
    ASSERT_NO_FATAL_FAILURE(StartAs());
    ASSERT_NO_FATAL_FAILURE(OpenProject("Alpha"));
    const QString name = AddPanel({"Alpha"}, QStringLiteral("QYXF"));
    auto *panel = dynamic_cast<TKAVPanel *>(Model().Panel());
    ASSERT_NE(panel, nullptr);
    sim::TPanelConfig config;
    config.TypeCode = ExpectedPanelTypeCode(QYXF);
    const std::unique_ptr<sim::TPanelServer> server = StartPanel(sim::TTransport::Tcp, config);
    ConnectOverLoopback(*panel, server->TcpPort());
    Menu({"Project", "Save"});
    TKAVSessionManager &manager = Model().Session()->Manager();
    const auto log = [this] { return Model().Session()->StatusLog().Texts().join('\n'); };
    auto *sheet = Window().findChild<QWidget *>(QStringLiteral("tsKAVCommunication"));
    ASSERT_NE(sheet, nullptr);
    qelttest::TFormDriver page(*sheet);
    page.Click("btnConnect");
    ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; }, kGuardMs))
        << log().toStdString();
    if (row.ReadRunning) {
        server->Panel().SetDropReplies(true);
        Menu({"Communication", "Read From Panel"});
        ASSERT_TRUE(WaitUntil([&] { return manager.OperationUnderWay(); }, kGuardMs)) << log().toStdString();
    }
    fBefore = AgedFolder(Folder());
    Answers().Asked.clear();

    Answer(QMessageBox::No);
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
    ASSERT_TRUE(WaitUntil([&] { return Answers().AnswersLeft() == 0; })) << "no question";
    EXPECT_EQ(Answers().Asked, QStringList{kLeavingQuestion});
    EXPECT_EQ(Model().Panel(), panel) << "another panel opened";
    EXPECT_EQ(SelectedNode(), name);
    EXPECT_EQ(manager.SMConnectionStatus(), ctConnected);
    EXPECT_EQ(manager.OperationUnderWay(), row.ReadRunning);
    EXPECT_EQ(Changed(), QStringList()) << "No saved something";

    Answer(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
    ASSERT_TRUE(WaitUntil([&] { return Model().Panel() && Model().Panel()->PanelName() == kPLM; }))
        << Answers().Boxes.join('|').toStdString();
    EXPECT_NE(manager.SMConnectionStatus(), ctConnected);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(manager.SMConnectionStatus(), ctDisconnected);
    EXPECT_FALSE(manager.OperationUnderWay());
    EXPECT_EQ(log().count("Read from panel stopped."), row.ReadRunning ? 1 : 0) << log().toStdString();
    EXPECT_EQ(Changed().filter(kPLM), QStringList());
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(Sessions, KAVLeftForConvProgramTest,
                         ::testing::Values(TKAVLeavingRow{"Connected", false},
                                           TKAVLeavingRow{"ReadRunning", true}),
                         [](const ::testing::TestParamInfo<TKAVLeavingRow> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

} // namespace
} // namespace qeltprogram
