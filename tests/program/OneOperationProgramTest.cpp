// One operation at a time, through the windows: an operation asked from a menu while another runs
// waits in the "Please Wait" box for it whole and runs after it (its question answered first), or is
// dropped alone by Cancel in the box, or, asked while a connection is being made, is refused in
// words; the line that goes while one runs and one waits ends the one under way failed, last in the
// log, and the waiting one never starts. Each operation is told once, the menus come back right, and
// nothing is written that no operation completed.
#include "LineGoneBench.h"

#include "comm/KAVSessionTexts.h"

#include <QRegularExpression>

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

class OneOperationProgramTest : public LineGoneBench, public ::testing::WithParamInterface<TRoad>
{
protected:
    // The questions and windows an operation asked from aPath meets at its start.
    void Asking(const QStringList &aPath)
    {
        if (IsReport(aPath))
            Answer(QMessageBox::Yes); // "Would you like to upload new data from panel?"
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
    // Connected over TCP/IP, with a history report under way whose requests come back slowly.
    void SlowHistoryUnderWay()
    {
        ASSERT_NO_FATAL_FAILURE(PanelBehind(TLine::Tcp, 0));
        TKAVSessionManager &manager = Model().Session()->Manager();
        Menu({"Communication", "Connect"});
        ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; })) << LogText().toStdString();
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
        ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; })) << LogText().toStdString();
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
        if (IsReport(road.Second))
            Answer(QMessageBox::Yes);
        Menu(road.Second);
        const auto refused = [&] {
            return !Answers().Boxes.mid(boxes).filter(QStringLiteral("cannot start while the connection")).isEmpty();
        };
        ASSERT_TRUE(WaitUntil([&] { return refused() && !ShownWindows().contains(QStringLiteral("QMessageBox")); }))
            << Answers().Boxes.join('|').toStdString();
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
        Asking(road.Second);
        if (road.Second == kWrite)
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
    })) << LogText().toStdString() << "\nasked: " << Answers().Asked.join('|').toStdString()
        << "\nran: " << Answers().Ran.join(' ').toStdString() << "\nshown: " << ShownWindows().join(' ').toStdString();
    ASSERT_TRUE(Settle());

    // (A session left connected reads the panel's status on.)
    const QStringList lines = Log().Texts().filter(QRegularExpression(QStringLiteral("^(?!Reading Panel Status)")));
    const QString firstEnd = QString::fromLatin1(road.FirstEnd);
    const QString secondEnd = road.SecondEnd ? QString::fromLatin1(road.SecondEnd) : QString();
    const QString last = secondEnd.isEmpty() || !secondEnd.endsWith(QStringLiteral("complete"), Qt::CaseInsensitive) ? firstEnd
                                                                                                          : secondEnd;
    EXPECT_EQ(lines.value(lines.size() - 1), last) << LogText().toStdString();
    EXPECT_EQ(lines.count(firstEnd), 1) << LogText().toStdString();
    if (!secondEnd.isEmpty()) {
        // A second that ran ends after the first; one that never started is told before the first's end.
        EXPECT_EQ(lines.count(secondEnd), 1) << LogText().toStdString();
        EXPECT_EQ(lines.indexOf(firstEnd) < lines.indexOf(secondEnd), last == secondEnd) << LogText().toStdString();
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
              TSessionEnd::LineGoes, kHistoryFailedLine, "Walk test report read did not start.", false, TLine::Serial},
        TRoad{"ReadUnderWayHistoryCancelledModemPulledOut", kRead, kHistory, TSecond::Cancelled, TSessionEnd::LineGoes,
              kReadFailedLine, nullptr, false, TLine::Modem},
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
    ASSERT_TRUE(WaitUntil([&] { return !manager.OperationUnderWay() && Log().MultiButton() == TMultiButton::mbClose; }))
        << LogText().toStdString();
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
