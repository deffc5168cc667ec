// One operation at a time, through the windows: an operation asked from a menu while another runs
// waits in the "Please Wait" box for it whole and runs after it (its question answered first), or is
// dropped alone by Cancel in the box, or, asked while a connection is being made, is refused in
// words; the line that goes while one runs and one waits ends the one under way failed, last in the
// log, and the waiting one never starts. Each operation is told once, the menus come back right, and
// nothing is written that no operation completed.
#include "LineGoneBench.h"

#include "comm/KAVSessionTexts.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <map>
#include <ostream>

namespace qeltprogram {
namespace {

// How the second operation is asked, and how the session ends.
enum class TSecond { Waits, Cancelled, WhileConnecting };
enum class TSessionEnd { BothComplete, LineGoes };

struct TRoad
{
    const char *Name;
    QStringList First, Second; // menu paths
    TSecond How;
    TSessionEnd End;
    // The lines that tell each operation's end: the first's, the second's (empty: none).
    const char *FirstEnd;
    const char *SecondEnd;
    bool ConnectFirst = false; // Communication > Connect before the first (a report then leaves the read offered)
    TLine Line = TLine::Tcp;
};

void PrintTo(const TRoad &aRoad, std::ostream *aOut)
{
    *aOut << aRoad.Name;
}

const QStringList kRead{"Communication", "Read From Panel"};
const QStringList kWrite{"Communication", "Write To Panel"};
const QStringList kHistory{"Reports", "Panel", "History"};
const QStringList kWalkTest{"Reports", "Panel", "Walk Test"};
const QStringList kDeviceStatus{"Reports", "Panel", "Device Status"};

bool IsReport(const QStringList &aPath)
{
    return aPath.first() == QLatin1String("Reports");
}

class OneOperationBench : public LineGoneBench
{
protected:
    // The questions and windows an operation asked from aPath meets as it starts (its preparation:
    // as it is asked when none runs, at its turn when it waits; never when it never starts).
    void Asking(const QStringList &aPath, bool aStarts = true)
    {
        if (!aStarts)
            return;
        if (IsReport(aPath))
            Answers().AnswerTo(QStringLiteral("Would you like to upload new data from panel?"), QMessageBox::Yes);
        if (aPath == kWrite) {
            On("FormReportPreview", [](QDialog &d) { d.close(); }); // the validation report
            Answer(QMessageBox::Yes);                               // written all the same
        }
    }
    // What an operation that completes shows at its end: the read's question, a report's preview.
    void Ending(const QStringList &aPath)
    {
        if (aPath == kRead)
            Answer(QMessageBox::No); // "Overwrite TOLC data with panel data?"
        const std::map<QStringList, const char *> filters = {{kHistory, "FormHistoryFilter"},
                                                             {kWalkTest, "FormWalkTestFilter"},
                                                             {kDeviceStatus, "FormDeviceStatusFilter"}};
        if (const auto filter = filters.find(aPath); filter != filters.end())
            On(QString::fromLatin1(filter->second), [](QDialog &d) { d.accept(); });
        if (IsReport(aPath))
            On("FormReportPreview", [this](QDialog &d) {
                Previews << LogText();
                d.close();
            });
    }
    QStringList Previews; // the log as each report's preview opened
    // A box (or window) of an operation's end stands for 2.5 s on the session's clock: true when the
    // operation aWaiting went on waiting meanwhile. Should it take its turn, its own question would
    // wait for this box for ever: the box is answered (aAnswer) at once, so that the case ends and
    // says so instead of hanging.
    bool HoldsTheWaitingOne(QDialog &aBox, QMessageBox::StandardButton aAnswer, TKAVOperation aWaiting)
    {
        TKAVSessionManager &manager = Model().Session()->Manager();
        QPointer<QDialog> box(&aBox);
        bool left = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (left || manager.WaitingOperation() == aWaiting)
                return;
            left = true;
            if (auto *message = qobject_cast<QMessageBox *>(box.data()); message && message->button(aAnswer))
                message->button(aAnswer)->click();
            else if (box)
                box->reject();
        });
        watch.start(10);
        const bool passed = Clock().Pass(2500);
        watch.stop();
        EXPECT_TRUE(passed);
        if (box && box->isVisible()) {
            if (auto *message = qobject_cast<QMessageBox *>(box.data()); message && message->button(aAnswer))
                message->button(aAnswer)->click();
            else
                box->accept();
        }
        return !left;
    }
    // Connected over TCP/IP, with a history report under way whose requests come back slowly.
    void SlowHistoryUnderWay()
    {
        ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
        ASSERT_NO_FATAL_FAILURE(SlowHistory());
    }
    // A read that opened its session over TCP/IP under way, its replies slow.
    void SlowReadUnderWay()
    {
        ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
        TKAVSessionManager &manager = Model().Session()->Manager();
        for (int i = 1; i <= 40; ++i)
            fServer->Panel().AddFault({sim::TFaultKind::Delay, 300, i});
        Answer(QMessageBox::Yes); // connect
        Menu(kRead);
        ASSERT_TRUE(WaitUntil([&] {
            return manager.UnfinishedOperation() == TKAVOperation::opConfigurationUpload
                   && manager.SMConnectionStatus() == ctConnected;
        })) << LogText().toStdString();
    }
    // The same on the panel on show, the program started.
    void SlowHistory()
    {
        TKAVSessionManager &manager = Model().Session()->Manager();
        Menu({"Communication", "Connect"});
        ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; }))
            << LogText().toStdString();
        const int from = fServer->Panel().RequestCount() + 1;
        for (int i = from; i < from + 6; ++i)
            fServer->Panel().AddFault({sim::TFaultKind::Delay, 400, i});
        Answer(QMessageBox::Yes); // upload new data
        Menu(kHistory);
        ASSERT_TRUE(WaitUntil([&] { return manager.UnfinishedOperation() == TKAVOperation::opHistoryReport; }));
    }
    // The "Please Wait" box on show; null when none is.
    static QWidget *ShownBusyBox()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("BusyForm") && w->isVisible())
                return w;
        return nullptr;
    }
    // What a session that completed nothing may change: the loop status its connection read, and a
    // report's data file made empty as the report was asked.
    static QStringList Unexpected(const QStringList &aChanged)
    {
        static const QRegularExpression expected(
            QStringLiteral(R"(\.DLS \(bytes\)$|\.(HST|WAT|ADS|SEN) \(added\)$)"));
        QStringList unexpected;
        for (const QString &change : aChanged)
            if (!expected.match(change).hasMatch())
                unexpected << change;
        return unexpected;
    }
};

class OneOperationProgramTest : public OneOperationBench, public ::testing::WithParamInterface<TRoad>
{};

TEST_P(OneOperationProgramTest, EachIsToldOnceAndTheMenusComeBack)
{
    const TRoad road = GetParam();
    ASSERT_NO_FATAL_FAILURE(PanelBehind(road.Line, 0));
    // The first replies late, so that the first is still under way when the second is asked; where the line
    // goes, the first's second request (after the connection's two) goes unanswered, so that the
    // first is under way when it goes.
    constexpr int kFirstsSecondRequest = 4;
    for (int i = 1; i <= 12; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 300, i});
    if (road.End == TSessionEnd::LineGoes)
        fServer->Panel().AddFault({sim::TFaultKind::Silence, 0, kFirstsSecondRequest});
    const QString project = Data(QStringLiteral("Projects/Alpha"));
    const TFolderState before = AgedFolder(project);
    TKAVSessionManager &manager = Model().Session()->Manager();

    if (road.ConnectFirst) {
        Menu({"Communication", "Connect"});
        ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; }))
            << LogText().toStdString();
    }
    Asking(road.First);
    if (!road.ConnectFirst)
        Answer(QMessageBox::Yes); // connect
    if (road.First == kWrite)
        Answer(QMessageBox::No); // the panel's IP address is not taken into the project
    Menu(road.First);
    bool readOffered = false;
    qsizetype ranBeforeSecond = 0; // the dialogs run before the second was asked
    if (road.How == TSecond::WhileConnecting) {
        ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctTryingToConnect; }));
        readOffered = MenuAvailable(kRead);
        EXPECT_FALSE(readOffered); // a session being made offers no read
        const QStringList shown = ShownWindows();
        const qsizetype boxes = Answers().Boxes.size();
        Menu(road.Second); // refused before any question
        const auto refused = [&] {
            return !Answers().Boxes.mid(boxes).filter(QStringLiteral("cannot start while the connection")).isEmpty();
        };
        ASSERT_TRUE(WaitUntil([&] {
            return refused() && !ShownWindows().contains(QStringLiteral("QMessageBox"));
        })) << Answers().Boxes.join('|').toStdString();
        EXPECT_EQ(ShownWindows(), shown); // its window stays, nothing opens
        EXPECT_EQ(MenuAvailable(kRead), readOffered);
    }
    ASSERT_TRUE(WaitUntil([&] {
        return manager.UnfinishedOperation() && fServer->Panel().RequestCount() >= kFirstsSecondRequest - 1;
    })) << LogText().toStdString();
    if (road.How == TSecond::WhileConnecting) {
        EXPECT_EQ(MenuAvailable(kRead), readOffered) << "the refusal gave the menus back";
    } else {
        const QStringList logBefore = Log().Texts();
        ranBeforeSecond = Answers().Ran.size();
        const bool secondStarts = road.How == TSecond::Waits && road.End == TSessionEnd::BothComplete;
        Asking(road.Second, secondStarts);
        if (road.Second == kWrite && secondStarts)
            Answer(QMessageBox::No); // the panel's IP address is not taken into the project
        if (road.How == TSecond::Waits)
            Answers().Pass(QStringLiteral("BusyForm"));
        else
            On("BusyForm", [](QDialog &d) { qelttest::TFormDriver(d).Click("btnCancel"); });
        Menu(road.Second);
        ASSERT_TRUE(WaitUntil([&] { return Answers().Ran.contains(QStringLiteral("BusyForm")); }))
            << LogText().toStdString() << Answers().Ran.join(QLatin1Char(' ')).toStdString();
        // The first's log stays; the second asks nothing of the panel yet.
        EXPECT_EQ(Log().Texts().mid(0, logBefore.size()), logBefore);
    }
    // The questions and windows of the ends, in the order they come: the first's, then the second's.
    if (road.End == TSessionEnd::BothComplete) {
        Ending(road.First);
        if (road.How == TSecond::Waits)
            Ending(road.Second);
    }
    if (road.End == TSessionEnd::LineGoes) {
        ASSERT_TRUE(WaitUntil([&] { return fServer->Panel().RequestCount() >= kFirstsSecondRequest; }));
        ASSERT_TRUE(manager.UnfinishedOperation()) << LogText().toStdString();
        LineGoes(road.Line);
    }
    ASSERT_TRUE(WaitUntil([&] {
        const bool ended = road.ConnectFirst ? Log().MultiButton() == TMultiButton::mbClose : Ended();
        return ended && !manager.OperationUnderWay() && !manager.WaitingOperation()
               && !ShownWindows().contains(QStringLiteral("BusyForm"));
    })) << LogText().toStdString()
        << "\nasked: " << Answers().Asked.join('|').toStdString()
        << "\nran: " << Answers().Ran.join(' ').toStdString()
        << "\nshown: " << ShownWindows().join(' ').toStdString();
    ASSERT_TRUE(Settle());

    // (A session left connected reads the panel's status on.)
    const QStringList lines =
        Log().Texts().filter(QRegularExpression(QStringLiteral("^(?!Reading Panel Status)")));
    const QString firstEnd = QString::fromLatin1(road.FirstEnd);
    const QString secondEnd = road.SecondEnd ? QString::fromLatin1(road.SecondEnd) : QString();
    const QString last =
        secondEnd.isEmpty() || !secondEnd.endsWith(QStringLiteral("complete"), Qt::CaseInsensitive) ? firstEnd
                                                                                                    : secondEnd;
    EXPECT_EQ(lines.value(lines.size() - 1), last) << LogText().toStdString();
    EXPECT_EQ(lines.count(firstEnd), 1) << LogText().toStdString();
    if (!secondEnd.isEmpty()) {
        // A second that ran ends after the first; one that never started is told before the first's end.
        EXPECT_EQ(lines.count(secondEnd), 1) << LogText().toStdString();
        EXPECT_EQ(lines.indexOf(firstEnd) < lines.indexOf(secondEnd), last == secondEnd)
            << LogText().toStdString();
    }
    if (road.How == TSecond::Cancelled) {
        EXPECT_EQ(lines.count(QString::fromLatin1(kUserAbortedWaitInfo)), 1);
    }
    for (const char *item : {"Connect", "Read From Panel", "Write To Panel"}) {
        if (!road.ConnectFirst || QLatin1String(item) != QLatin1String("Connect")) {
            EXPECT_TRUE(MenuAvailable({"Communication", item})) << item;
        }
    }
    if (road.End == TSessionEnd::LineGoes) {
        EXPECT_FALSE(LogText().contains(QStringLiteral("Configuration Upload Complete")));
        EXPECT_FALSE(Answers().Asked.contains(QStringLiteral("Overwrite TOLC data with panel data?")));
        EXPECT_EQ(Unexpected(ChangedFiles(before, FolderState(project))), QStringList());
    }
    if (road.How == TSecond::Waits && road.End == TSessionEnd::BothComplete && road.First == kRead) {
        // The read's question was answered before the report opened any window.
        const qsizetype question = Answers().Ran.indexOf(QStringLiteral("QMessageBox"),
                                                         Answers().Ran.indexOf(QStringLiteral("BusyForm")));
        EXPECT_LT(question, Answers().Ran.lastIndexOf(QStringLiteral("FormReportPreview")));
    }
    if (road.How == TSecond::Waits && road.Second == kWrite) {
        // The write that waited was checked only as it started: its validation report came after the
        // report's windows, not as it was asked.
        EXPECT_LT(Answers().Ran.indexOf(QStringLiteral("FormHistoryFilter"), ranBeforeSecond),
                  Answers().Ran.indexOf(QStringLiteral("FormReportPreview"), ranBeforeSecond))
            << Answers().Ran.join(' ').toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
    if (road.End == TSessionEnd::LineGoes && road.First == kRead) {
        EXPECT_EQ(ChangedFiles(ReadFiles(before), ReadFiles(FolderState(project))), QStringList())
            << "Exit saved a half-read panel";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roads, OneOperationProgramTest,
    ::testing::Values(
        TRoad{"HistoryUnderWayWalkTestWaitsLineGoes", kHistory, kWalkTest, TSecond::Waits, TSessionEnd::LineGoes,
              kHistoryFailedLine, "Walk test report read did not start."},
        TRoad{"ReadUnderWayHistoryCancelledLineGoes", kRead, kHistory, TSecond::Cancelled, TSessionEnd::LineGoes,
              kReadFailedLine, nullptr},
        TRoad{"HistoryUnderWayWalkTestWaitsSerialAdapterPulledOut", kHistory, kWalkTest, TSecond::Waits,
              TSessionEnd::LineGoes, kHistoryFailedLine, "Walk test report read did not start.", false,
              TLine::Serial},
        TRoad{"ReadUnderWayHistoryCancelledModemPulledOut", kRead, kHistory, TSecond::Cancelled,
              TSessionEnd::LineGoes, kReadFailedLine, nullptr, false, TLine::Modem},
        TRoad{"WalkTestConnectingHistoryRefusedLineGoes", kWalkTest, kHistory, TSecond::WhileConnecting,
              TSessionEnd::LineGoes, kWalkTestFailedLine, nullptr},
        TRoad{"ReadUnderWayHistoryWaitsBothComplete", kRead, kHistory, TSecond::Waits, TSessionEnd::BothComplete,
              "Read from panel complete", "History Report Upload Complete"},
        TRoad{"WriteUnderWayDeviceStatusWaitsBothComplete", kWrite, kDeviceStatus, TSecond::Waits,
              TSessionEnd::BothComplete, "Write to panel complete", "Device Status Report Upload Complete"},
        TRoad{"WalkTestUnderWayReadWaitsBothComplete", kWalkTest, kRead, TSecond::Waits, TSessionEnd::BothComplete,
              "Walk Test Report Upload Complete", "Read from panel complete", true},
        TRoad{"HistoryUnderWayWriteWaitsBothComplete", kHistory, kWrite, TSecond::Waits, TSessionEnd::BothComplete,
              "History Report Upload Complete", "Write to panel complete", true}),
    [](const ::testing::TestParamInfo<TRoad> &aInfo) { return std::string(aInfo.param.Name); });

} // namespace
} // namespace qeltprogram

namespace qeltprogram {
namespace {

// A refresh asked in the diagnostics window while a report runs waits in the box over that window;
// Cancel there drops the refresh alone: the window shows what it showed and takes a refresh again,
// and the report goes on to its end, told once.
TEST_F(OneOperationProgramTest, ARefreshAskedWhileAReportRunsWaitsAndItsCancelDropsItAlone)
{
    ASSERT_NO_FATAL_FAILURE(SlowHistoryUnderWay());
    TKAVSessionManager &manager = Model().Session()->Manager();
    const auto configReads = [&] {
        int n = 0;
        for (const QByteArray &request : fServer->Panel().Requests())
            n += request.size() > 3 && quint8(request[3]) == 132;
        return n;
    };
    const int reads = configReads();
    bool ran = false;
    On("FormDiagnostics", [&](QDialog &d) {
        qelttest::TFormDriver form(d);
        form.Click("btnRefreshDeviceStatus");
        QWidget *box = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (box = ShownBusyBox()) != nullptr; })) << LogText().toStdString();
        EXPECT_EQ(manager.WaitingOperation(), TKAVOperation::opPanelDiagnosticUpload);
        EXPECT_TRUE(Log().Texts().contains(QStringLiteral("Reading History Report"))) << "the history's log went";
        EXPECT_EQ(manager.UnfinishedOperation(), TKAVOperation::opHistoryReport);
        qelttest::TFormDriver(*box).Click("btnCancel");
        ASSERT_TRUE(WaitUntil([&] { return !manager.WaitingOperation(); }));
        EXPECT_TRUE(Log().Texts().contains(QString::fromLatin1(kUserAbortedWaitInfo)));
        // The window takes a refresh again.
        EXPECT_TRUE(d.findChild<QWidget *>(QStringLiteral("btnRefreshDeviceStatus"))->isEnabled());
        EXPECT_TRUE(d.findChild<QWidget *>(QStringLiteral("PageControl"))->isEnabled());
        ran = true;
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return ran && !ShownWindows().contains(QStringLiteral("FormDiagnostics")); }));
    Ending(kHistory);
    ASSERT_TRUE(WaitUntil([&] {
        return !manager.OperationUnderWay() && Log().MultiButton() == TMultiButton::mbClose;
    })) << LogText().toStdString();
    ASSERT_TRUE(Settle());
    const QStringList lines = Log().Texts();
    EXPECT_EQ(lines.count(QStringLiteral("History Report Upload Complete")), 1) << LogText().toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("Diagnostics refresh")).isEmpty()) << LogText().toStdString();
    EXPECT_EQ(configReads(), reads) << "the dropped refresh asked the panel";
    EXPECT_EQ(Previews.size(), 1);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram

namespace qeltprogram {
namespace {

// The loop map's Retrieve Data asked while a report runs: the mapping read waits in the box over the
// map, Cancel there drops it alone (no request of it reaches the panel), it is asked again and waits
// again, and the report goes on to its end, told once; after the report the waiting read runs.
TEST_F(OneOperationProgramTest, RetrieveDataAskedWhileAReportRunsWaitsOverTheLoopMap)
{
    ASSERT_NO_FATAL_FAILURE(SlowHistoryUnderWay());
    TKAVSessionManager &manager = Model().Session()->Manager();
    const auto mappingStatusReads = [&] { return Log().Texts().count(QStringLiteral("Begin Mapping Upload")); };
    bool ran = false;
    Ending(kHistory);
    On("FormMap", [&](QDialog &d) {
        qelttest::TFormDriver map(d);
        map.Click("btnRetrieveData");
        ASSERT_TRUE(WaitUntil([&] { return ShownBusyBox() != nullptr; })) << LogText().toStdString();
        EXPECT_EQ(manager.WaitingOperation(), TKAVOperation::opMappingUpload);
        EXPECT_EQ(manager.UnfinishedOperation(), TKAVOperation::opHistoryReport);
        qelttest::TFormDriver(*ShownBusyBox()).Click("btnCancel");
        ASSERT_TRUE(WaitUntil([&] { return !manager.WaitingOperation(); }));
        EXPECT_EQ(mappingStatusReads(), 0) << "the dropped mapping read started";
        // Asked again: it waits again, and runs once the report has ended.
        map.Click("btnRetrieveData");
        ASSERT_TRUE(WaitUntil([&] { return manager.WaitingOperation() == TKAVOperation::opMappingUpload; }));
        ASSERT_TRUE(WaitUntil([&] { return manager.UnfinishedOperation() == TKAVOperation::opMappingUpload; }))
            << LogText().toStdString();
        ASSERT_TRUE(WaitUntil([&] { return !manager.OperationUnderWay(); })) << LogText().toStdString();
        ran = true;
        d.reject();
    });
    ClickNode({"Alpha", fName, "Devices", "Map"});
    ASSERT_TRUE(WaitUntil([&] { return ran && !ShownWindows().contains(QStringLiteral("FormMap")); }));
    ASSERT_TRUE(Settle());
    const QStringList lines = Log().Texts();
    EXPECT_EQ(lines.count(QStringLiteral("History Report Upload Complete")), 1) << LogText().toStdString();
    EXPECT_EQ(lines.count(QString::fromLatin1(kUserAbortedWaitInfo)), 1);
    EXPECT_EQ(mappingStatusReads(), 1) << LogText().toStdString();
    EXPECT_LT(lines.indexOf(QStringLiteral("History Report Upload Complete")),
              lines.indexOf(QStringLiteral("Begin Mapping Upload")));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram

namespace qeltprogram {
namespace {

const QString kUploadQuestion = QStringLiteral("Would you like to upload new data from panel?");
const QString kOverwriteQuestion = QStringLiteral("Overwrite TOLC data with panel data?");

// A read that opened its session ends while the diagnostics window is open: its own disconnect
// turns the window's button into Connect before the panel has answered the terminate (here never:
// the panel stays silent). Connect clicked then waits for the read's end: the read is told once,
// complete, its question asked, the log kept; then the click connects, and the next operation runs.
TEST_F(OneOperationProgramTest, AReadWhoseEndMeetsTheDiagnosticsWindowsConnectIsToldOnceAndTheNextStarts)
{
    ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
    TKAVSessionManager &manager = Model().Session()->Manager();
    fServer->Panel().SetTerminateSilent();
    for (int i = 1; i <= 12; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 200, i});
    Answer(QMessageBox::Yes); // connect
    Menu(kRead);
    ASSERT_TRUE(WaitUntil([&] { return manager.UnfinishedOperation() == TKAVOperation::opConfigurationUpload; }));
    // The log as the read's question stands (the click's connection, once the read's end is over,
    // starts a log of its own).
    QStringList logAtQuestion;
    Answers().AnswerTo(kOverwriteQuestion, TModalAnswers::TBoxStep([&](QMessageBox &aBox) {
                           logAtQuestion = Log().Texts();
                           aBox.button(QMessageBox::No)->click();
                       }));
    bool ran = false;
    On("FormDiagnostics", [&](QDialog &d) {
        qelttest::TFormDriver form(d);
        // The read's chain has ended and its own disconnect is on its way.
        ASSERT_TRUE(WaitUntil(
            [&] {
                return manager.Slot().At(TSlotStage::ssSettling) == TKAVOperation::opConfigurationUpload
                       && manager.SMConnectionStatus() == ctDisconnected;
            },
            kGuardMs))
            << LogText().toStdString();
        EXPECT_EQ(form.Text("btnConnect"), QStringLiteral("Connect"));
        form.Click("btnConnect");
        ASSERT_TRUE(Clock().Pass(300));
        EXPECT_EQ(manager.SMConnectionStatus(), ctDisconnected) << "a new connection began under the read's end";
        EXPECT_TRUE(Log().Texts().contains(QStringLiteral("Connection Complete")))
            << "the log went: " << LogText().toStdString()
            << "\nboxes: " << Answers().Boxes.join('|').toStdString();
        // The read's end comes (the silent terminate's time-out), told once, its question asked.
        ASSERT_TRUE(
            WaitUntil([&] { return Answers().Asked.contains(kOverwriteQuestion) && !manager.OperationUnderWay(); },
                      kGuardMs))
            << LogText().toStdString();
        EXPECT_EQ(logAtQuestion.count(QStringLiteral("Read from panel complete")), 1)
            << logAtQuestion.join('\n').toStdString();
        // The click takes effect once the read's end is over.
        fServer->Panel().ResetTerminateReply();
        EXPECT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; }, kGuardMs))
            << LogText().toStdString();
        ran = true;
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return ran && !ShownWindows().contains(QStringLiteral("FormDiagnostics")); }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Answers().Asked.count(kOverwriteQuestion), 1);
    EXPECT_FALSE(LogText().contains(QStringLiteral("Read from panel failed"))) << LogText().toStdString();
    // The next operation starts, and ends.
    Answers().AnswerTo(kUploadQuestion, QMessageBox::Yes);
    Ending(kHistory);
    Menu(kHistory);
    ASSERT_TRUE(WaitUntil([&] { return Previews.size() == 1 && !manager.OperationUnderWay(); }, kGuardMs))
        << LogText().toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A read stopped by the diagnostics window's Disconnect (which hid the status window as it opened)
// is told where the user sees it: the status window comes back with "Read from panel stopped.",
// and the diagnostics window says nothing of a refresh it never asked.
TEST_F(OneOperationProgramTest, AReadStoppedFromTheDiagnosticsWindowIsToldOnScreen)
{
    ASSERT_NO_FATAL_FAILURE(SlowReadUnderWay());
    TKAVSessionManager &manager = Model().Session()->Manager();
    bool ran = false;
    On("FormDiagnostics", [&](QDialog &d) {
        qelttest::TFormDriver form(d);
        EXPECT_FALSE(Log().Visible()) << "the status window stayed as the diagnostics window opened";
        form.Click("btnConnect"); // Disconnect
        ASSERT_TRUE(WaitUntil([&] { return !manager.OperationUnderWay(); }, kGuardMs)) << LogText().toStdString();
        EXPECT_TRUE(Log().Visible()) << "the stop was told in a window out of sight";
        EXPECT_FALSE(form.Visible("lblReadNotice") && !form.Text("lblReadNotice").isEmpty())
            << form.Text("lblReadNotice").toStdString();
        ran = true;
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return ran && !ShownWindows().contains(QStringLiteral("FormDiagnostics")); }));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Log().Visible());
    EXPECT_TRUE(ShownWindows().contains(QStringLiteral("CommStatusForm")))
        << ShownWindows().join(' ').toStdString();
    EXPECT_EQ(Log().Texts().count(QString::fromLatin1(kReadStoppedLine)), 1) << LogText().toStdString();
    EXPECT_FALSE(Answers().Asked.contains(kOverwriteQuestion));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The window that asked owns its waiting request: the diagnostics window's refresh, or the loop
// map's mapping read, waiting for a read, is dropped as its window closes ("... did not start."):
// nothing of it reaches the panel or the files after the read.
struct TClosedAsker
{
    const char *Name;
    bool Map; // the loop map's Retrieve Data; else the diagnostics window's Refresh
};

void PrintTo(const TClosedAsker &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class ClosedAskerProgramTest : public OneOperationBench, public ::testing::WithParamInterface<TClosedAsker>
{};

TEST_P(ClosedAskerProgramTest, TheAskingWindowClosedDropsItsWaitingRequest)
{
    const bool map = GetParam().Map;
    ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
    TKAVSessionManager &manager = Model().Session()->Manager();
    const QString project = Data(QStringLiteral("Projects/Alpha"));
    for (int i = 1; i <= 16; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 300, i});
    Answer(QMessageBox::Yes); // connect
    Menu(kRead);
    ASSERT_TRUE(WaitUntil([&] {
        return manager.UnfinishedOperation() == TKAVOperation::opConfigurationUpload
               && manager.SMConnectionStatus() == ctConnected;
    })) << LogText().toStdString();
    const TFolderState before = AgedFolder(project);
    const QString name = QString::fromLatin1(map ? kMappingName : kDiagnosticsName);
    bool ran = false;
    Answers().Pass(QStringLiteral("BusyForm"));
    On(map ? "FormMap" : "FormDiagnostics", [&](QDialog &d) {
        qelttest::TFormDriver(d).Click(map ? "btnRetrieveData" : "btnRefreshDeviceStatus");
        ASSERT_TRUE(WaitUntil([&] { return ShownBusyBox() != nullptr; })) << LogText().toStdString();
        ran = true;
        d.close();
    });
    if (map)
        ClickNode({"Alpha", fName, "Devices", "Map"});
    else
        Menu({"Tools", "Status / Diagnostics"});
    const QString window = QString::fromLatin1(map ? "FormMap" : "FormDiagnostics");
    ASSERT_TRUE(WaitUntil([&] { return ran && !ShownWindows().contains(window); }));
    ASSERT_TRUE(WaitUntil([&] { return ShownBusyBox() == nullptr; })) << "the request waits on for no window";
    EXPECT_FALSE(manager.WaitingOperation());
    EXPECT_TRUE(Log().Texts().contains(QString::fromLatin1(kDidNotStartLine).arg(name)))
        << LogText().toStdString();
    Answers().AnswerTo(kOverwriteQuestion, QMessageBox::No);
    ASSERT_TRUE(
        WaitUntil([&] { return !manager.OperationUnderWay() && Answers().Asked.contains(kOverwriteQuestion); },
                  kGuardMs))
        << LogText().toStdString();
    ASSERT_TRUE(Clock().Pass(3000));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(manager.OperationUnderWay());
    EXPECT_FALSE(LogText().contains(map ? QStringLiteral("Begin Mapping Upload")
                                        : QStringLiteral("Reading Mapping Errors")))
        << LogText().toStdString();
    // Nothing of it written: the diagnostic panel, the diagnostics documents and the actual map stay
    // as they were (the diagnostics window makes its empty documents as it opens: those are added).
    QStringList written;
    for (const QString &change : ChangedFiles(before, FolderState(project)))
        if (change.contains(QRegularExpression(QStringLiteral(R"(\.(DIA|AMP) |\.(DME|DMC|DSH) \((?!added))"))))
            written << change;
    EXPECT_EQ(written, QStringList());
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(Windows, ClosedAskerProgramTest,
                         ::testing::Values(TClosedAsker{"DiagnosticsRefresh", false},
                                           TClosedAsker{"LoopMapRetrieveData", true}),
                         [](const ::testing::TestParamInfo<TClosedAsker> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

// The ends' holds, pinned: while the read's question stands, and while its notice stands, the
// report that waits for it does not start (nothing of it reaches the panel); and a report asked
// while the same one runs is refused before its question is asked.
TEST_F(OneOperationProgramTest, TheNextWaitsWhileTheEndsQuestionAndNoticeStand)
{
    ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
    TKAVSessionManager &manager = Model().Session()->Manager();
    for (int i = 1; i <= 12; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 300, i});
    Menu({"Communication", "Connect"});
    ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; })) << LogText().toStdString();
    Menu(kRead);
    ASSERT_TRUE(WaitUntil([&] { return manager.UnfinishedOperation() == TKAVOperation::opConfigurationUpload; }));
    Answers().Pass(QStringLiteral("BusyForm"));
    Menu(kHistory);
    ASSERT_TRUE(WaitUntil([&] { return manager.WaitingOperation() == TKAVOperation::opHistoryReport; }));
    EXPECT_FALSE(Answers().Asked.contains(kUploadQuestion)) << "asked before its turn";
    // Asked again while it waits: refused in words, nothing asked.
    const qsizetype boxes = Answers().Boxes.size();
    Menu(kHistory);
    ASSERT_TRUE(WaitUntil([&] { return !Answers().Boxes.mid(boxes).isEmpty(); }));
    EXPECT_EQ(Answers().Boxes.mid(boxes).first(),
              QString::fromLatin1(kRefusedWaitingText).arg(QString::fromLatin1(kHistoryName)));
    EXPECT_FALSE(Answers().Asked.contains(kUploadQuestion));
    const auto historyAsked = [&] {
        int n = 0;
        for (const QByteArray &request : fServer->Panel().Requests())
            n += request.size() > 3 && quint8(request[3]) == 130;
        return n;
    };
    bool questionHeld = false, noticeHeld = false;
    Answers().Answer(TModalAnswers::TBoxStep([&](QMessageBox &aBox) {
        // The read's question stands: the history does not start meanwhile.
        questionHeld = HoldsTheWaitingOne(aBox, QMessageBox::No, TKAVOperation::opHistoryReport)
                       && historyAsked() == 0 && !Answers().Asked.contains(kUploadQuestion);
    }));
    Answers().OnNotice(QStringLiteral("Read from panel complete"), [&](QMessageBox &aBox) {
        noticeHeld =
            HoldsTheWaitingOne(aBox, QMessageBox::Ok, TKAVOperation::opHistoryReport) && historyAsked() == 0;
    });
    Answers().AnswerTo(kUploadQuestion, QMessageBox::Yes);
    Ending(kHistory);
    ASSERT_TRUE(WaitUntil([&] { return Previews.size() == 1 && !manager.OperationUnderWay(); }, kGuardMs))
        << LogText().toStdString();
    EXPECT_TRUE(questionHeld) << "the history started while the read's question stood";
    EXPECT_TRUE(noticeHeld) << "the history started while the read's notice stood";
    EXPECT_GT(historyAsked(), 0);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The line goes while an operation's first question or window stands (its preparation): the
// operation is told once, in the status window, that it did not start, never that it failed; its
// answer ends it without a further question, window or box; nothing of it reaches the panel; no box
// shows a text of the program's own; and the menus come back.
struct TPreparingRoad
{
    const char *Name;
    QStringList Path;
    bool Yes;           // the question answered Yes (else No); the write closes its preview
    const char *OpName; // as its lines name it
    uint8_t Command;    // its first request's command
};

void PrintTo(const TPreparingRoad &aRoad, std::ostream *aOut)
{
    *aOut << aRoad.Name;
}

class LineGoneWhilePreparingTest : public OneOperationBench, public ::testing::WithParamInterface<TPreparingRoad>
{};

TEST_P(LineGoneWhilePreparingTest, ItIsToldOnceThatItDidNotStart)
{
    const TPreparingRoad road = GetParam();
    const bool write = road.Path == kWrite;
    ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
    TKAVSessionManager &manager = Model().Session()->Manager();
    Menu({"Communication", "Connect"});
    ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; })) << LogText().toStdString();
    const auto sent = [&] {
        int n = 0;
        for (const QByteArray &request : fServer->Panel().Requests())
            n += request.size() > 3 && quint8(request[3]) == road.Command;
        return n;
    };
    const QString didNotStart = QString::fromLatin1(kDidNotStartLostLine).arg(QString::fromLatin1(road.OpName));
    // The panel goes while the first question or window stands, and is seen to have gone.
    const auto lineGoes = [&] {
        LineGoes(TLine::Tcp);
        EXPECT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctDisconnected; }, kGuardMs))
            << LogText().toStdString();
        EXPECT_FALSE(Log().Texts().contains(QString::fromLatin1(road.OpName) + QStringLiteral(" failed.")))
            << "told failed before it started: " << LogText().toStdString();
    };
    bool stood = false;
    if (write) {
        On("FormReportPreview", [&](QDialog &d) {
            lineGoes();
            stood = true;
            d.close();
        });
    } else {
        Answers().AnswerTo(kUploadQuestion, TModalAnswers::TBoxStep([&](QMessageBox &aBox) {
                               lineGoes();
                               stood = true;
                               aBox.button(road.Yes ? QMessageBox::Yes : QMessageBox::No)->click();
                           }));
    }
    Menu(road.Path);
    ASSERT_TRUE(WaitUntil([&] { return stood && !manager.OperationUnderWay() && Ended(); }, kGuardMs))
        << LogText().toStdString();
    ASSERT_TRUE(Clock().Pass(3000));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Log().Texts().count(didNotStart), 1) << LogText().toStdString();
    EXPECT_EQ(Log().Texts().last(), didNotStart) << "the status window's last line";
    EXPECT_FALSE(LogText().contains(QStringLiteral(" failed."))) << LogText().toStdString();
    EXPECT_EQ(sent(), 0) << "something of it went to the panel";
    for (const QString &box : Answers().Boxes)
        EXPECT_FALSE(box.contains(QStringLiteral("One operation at a time"))) << box.toStdString();
    // Its answer ended it: no further question of it, and no report window.
    EXPECT_EQ(Answers().Asked.filter(QStringLiteral("Would you like to continue writing")), QStringList())
        << Answers().Asked.join('|').toStdString();
    EXPECT_EQ(Answers().Ran.count(QStringLiteral("FormHistoryFilter")), 0);
    EXPECT_EQ(Answers().Ran.count(QStringLiteral("FormReportPreview")), write ? 1 : 0);
    EXPECT_NE(manager.OperationEnd(write ? TKAVOperation::opConfigurationDownload
                                         : TKAVOperation::opHistoryReport),
              TOperationEnd::oeFailed);
    EXPECT_TRUE(MenuAvailable(kRead));
    EXPECT_TRUE(MenuAvailable(road.Path));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, LineGoneWhilePreparingTest,
    ::testing::Values(TPreparingRoad{"HistoryQuestionAnsweredYes", kHistory, true, kHistoryName, 130},
                      TPreparingRoad{"HistoryQuestionAnsweredNo", kHistory, false, kHistoryName, 130},
                      TPreparingRoad{"WriteValidationPreview", kWrite, true, kWriteName, 131}),
    [](const ::testing::TestParamInfo<TPreparingRoad> &aInfo) { return std::string(aInfo.param.Name); });

// A report's filter and preview hold the next operation: while they stand, the read that waits for
// the history does not start; it starts once the preview has closed.
TEST_F(OneOperationProgramTest, TheNextWaitsWhileAReportsFilterAndPreviewStand)
{
    ASSERT_NO_FATAL_FAILURE(SlowHistoryUnderWay());
    TKAVSessionManager &manager = Model().Session()->Manager();
    Answers().Pass(QStringLiteral("BusyForm"));
    Menu(kRead);
    ASSERT_TRUE(WaitUntil([&] { return manager.WaitingOperation() == TKAVOperation::opConfigurationUpload; }));
    bool filterHeld = false, previewHeld = false;
    On("FormHistoryFilter", [&](QDialog &d) {
        filterHeld = HoldsTheWaitingOne(d, QMessageBox::Ok, TKAVOperation::opConfigurationUpload);
    });
    On("FormReportPreview", [&](QDialog &d) {
        previewHeld = HoldsTheWaitingOne(d, QMessageBox::Ok, TKAVOperation::opConfigurationUpload);
    });
    Answers().AnswerTo(kOverwriteQuestion, QMessageBox::No);
    ASSERT_TRUE(
        WaitUntil([&] { return Answers().Asked.contains(kOverwriteQuestion) && !manager.OperationUnderWay(); },
                  kGuardMs))
        << LogText().toStdString();
    EXPECT_TRUE(filterHeld) << "the read started while the history's filter stood";
    EXPECT_TRUE(previewHeld) << "the read started while the history's preview stood";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The diagnostics window hides the status window as it opens; closed while a read is still under
// way, it gives that window back: the read's progress and its Cancel are in sight again at once,
// not only once the read has ended.
TEST_F(OneOperationProgramTest, TheStatusWindowComesBackAsTheDiagnosticsWindowClosesDuringARead)
{
    ASSERT_NO_FATAL_FAILURE(SlowReadUnderWay());
    TKAVSessionManager &manager = Model().Session()->Manager();
    bool hidden = false;
    On("FormDiagnostics", [&](QDialog &d) {
        hidden = !Log().Visible();
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(WaitUntil([&] { return !ShownWindows().contains(QStringLiteral("FormDiagnostics")); }));
    DrainEvents();
    EXPECT_TRUE(hidden) << "the diagnostics window left the status window up";
    ASSERT_EQ(manager.UnfinishedOperation(), TKAVOperation::opConfigurationUpload) << "the read ended meanwhile";
    EXPECT_TRUE(Log().Visible()) << "the read's status window stayed hidden";
    EXPECT_TRUE(ShownWindows().contains(QStringLiteral("CommStatusForm")))
        << ShownWindows().join(' ').toStdString();
    EXPECT_EQ(Log().MultiButton(), TMultiButton::mbCancel);
    Answers().AnswerTo(kOverwriteQuestion, QMessageBox::No);
    ASSERT_TRUE(
        WaitUntil([&] { return !manager.OperationUnderWay() && Answers().Asked.contains(kOverwriteQuestion); },
                  kGuardMs))
        << LogText().toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A report whose read ends while the leaving question stands ("Do you want to disconnect from
// communication?", another panel clicked) opens its filter only once that question is answered: it
// never comes over the question, nor takes the click meant for it.
TEST_F(OneOperationProgramTest, AReportsFilterWaitsForTheLeavingQuestion)
{
    ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
    const QString other = AddPanel({"Alpha"}, QStringLiteral("WXLC"));
    ClickNode({"Alpha", fName});
    ASSERT_TRUE(WaitUntil([&] { return Model().Panel() && Model().Panel()->PanelName() == fName; }));
    ASSERT_NO_FATAL_FAILURE(SlowHistory());
    TKAVSessionManager &manager = Model().Session()->Manager();
    bool filterUnder = true;
    Answers().AnswerTo(QStringLiteral("Do you want to disconnect from communication?"),
                       TModalAnswers::TBoxStep([&](QMessageBox &aBox) {
                           // The history's last reply comes while the question stands.
                           EXPECT_TRUE(WaitUntil([&] { return !manager.UnfinishedOperation(); }, kGuardMs))
                               << LogText().toStdString();
                           EXPECT_TRUE(Clock().Pass(1500));
                           filterUnder = Answers().Ran.contains(QStringLiteral("FormHistoryFilter"));
                           aBox.button(QMessageBox::No)->click();
                       }));
    On("FormHistoryFilter", [](QDialog &d) { d.accept(); });
    On("FormReportPreview", [this](QDialog &d) {
        Previews << LogText();
        d.close();
    });
    ClickNode({"Alpha", other});
    ASSERT_TRUE(WaitUntil([&] { return Previews.size() == 1 && !manager.OperationUnderWay(); }, kGuardMs))
        << LogText().toStdString();
    EXPECT_FALSE(filterUnder) << "the report's filter opened while the leaving question stood";
    EXPECT_EQ(Model().Panel()->PanelName(), fName) << "No kept the panel on show";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
