// Every box a session opens is seen: it stands over the session's own window, which stays above the
// other windows, and takes the technician's click; the window, which waited behind it, is on top
// again once it is answered, and its buttons work.
//
// The conventional session: the panel refuses the passcode (both the old and the current one), and
// its "Passcode Incorrect" box is on top at its OK button over the communication window; then Hang
// Up ends the session on the panel and Exit hides the window. The box used to open under the window,
// out of sight, while it blocked the window's buttons and the main window: the program looked hung
// until the window was moved. The addressable session: the panel's end of the connection closes
// during a read, and the communication error's box is on top over the Communication Status window,
// whose Close then closes it.
//
// What the cases look at is what the screen shows (OnScreen.h); they run again on a screen with a
// window manager (the CTest entry program_on_screen).
#include "ConvProgramBench.h"
#include "FullPanelServer.h"
#include "OnScreen.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/uKAVSessionManager.h"
#include "main/MainSession.h"
#include "main/forms/QELTForm.h"

#include <QElapsedTimer>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace qeltprogram {
namespace {

struct TRefusedStart
{
    const char *Name;
    TPanelType Model;
    sim::TTransport Transport;
    const char *Entry;   // the Communication menu's entry
    const char *Closing; // the communication window's closing line
};

void PrintTo(const TRefusedStart &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

QWidget *TopLevel(const char *aName)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(aName))
            return w;
    return nullptr;
}

// Shown and kept above the other windows.
bool OnTop(const char *aName)
{
    QWidget *w = TopLevel(aName);
    return w && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// How long (real time, ms) the box stays the window shown at its OK button before it is clicked.
constexpr qint64 kSteadyMs = 300;

// What became of a notice of the session.
struct TNoticeSeen
{
    bool Told = false;
    bool OnTop = false;   // the window on top at its OK button
    bool Clicked = false; // a click there answered it
    std::string There;    // the window shown there
};

// The step for a notice (or a question) standing while the session's window aWindow (by name) shows:
// a user's click where its OK button (or aButton) shows.
TModalAnswers::TBoxStep SeenAndClicked(TNoticeSeen &aSeen, const char *aWindow,
                                       QMessageBox::StandardButton aButton = QMessageBox::Ok)
{
    return [&aSeen, aWindow, aButton](QMessageBox &aBox) {
        aSeen.Told = true;
        QPointer<QMessageBox> box(&aBox);
        QAbstractButton *ok = aBox.button(aButton);
        ASSERT_NE(ok, nullptr);
        // One of the two windows lies over the other at the box's OK button: the box, which opens
        // beside the session's window, is moved onto it. The move waits until the window system shows
        // the box where the program put it: the box is placed as it shows, and a move reckoned from
        // where the window system still showed it before (the button's place on screen is asked of
        // the window system, the box's own of the program) sent it off the screen's edge.
        QWidget *under = TopLevel(aWindow);
        ASSERT_TRUE(under && under->isVisible()) << aWindow << " is not shown";
        const auto shownWherePut = [&] {
            return MiddleOnScreen(*ok) == aBox.geometry().topLeft() + ok->mapTo(&aBox, ok->rect().center());
        };
        ASSERT_TRUE(WaitFor(shownWherePut, kGuardMs)) << "the box is not shown where it was put";
        if (!under->frameGeometry().contains(MiddleOnScreen(*ok))) {
            aBox.move(aBox.pos() + MiddleOnScreen(*under) - MiddleOnScreen(*ok));
            ASSERT_TRUE(
                WaitFor([&] { return shownWherePut() && under->frameGeometry().contains(MiddleOnScreen(*ok)); },
                        kGuardMs))
                << "the box was not shown on the window";
        }
        // The box is the window shown at its OK button once the window system has restacked them, and
        // stays so
        // (the windows are raised one by one as they are restacked: a click that came in between went
        // to the window raised first, where a user's hand could not have come).
        QElapsedTimer steady;
        aSeen.OnTop = WaitFor(
            [&] {
                if (!ShownOnTop(*ok)) {
                    steady.invalidate();
                    return false;
                }
                if (!steady.isValid())
                    steady.start();
                return steady.elapsed() >= kSteadyMs;
            },
            kGuardMs);
        aSeen.There = ClickWhereShown(*ok);
        // A click that went to another window is told at once (the case has failed already).
        aSeen.Clicked = aSeen.OnTop ? WaitFor([&] { return !box || !box->isVisible(); }, kGuardMs)
                                    : (DrainEvents(), !box || !box->isVisible());
        if (box && box->isVisible())
            box->button(aButton)->click(); // the case goes on
    };
}

void ExpectSeen(const TNoticeSeen &aSeen)
{
    EXPECT_TRUE(aSeen.OnTop) << "the box is not the window on top at its OK button: " << aSeen.There << " is";
    EXPECT_TRUE(aSeen.Clicked) << "a click on the box's OK button did not answer it (it went to " << aSeen.There
                               << ")";
}

class ConvSessionBoxTest : public ConvPanelsProgramTest, public ::testing::WithParamInterface<TRefusedStart>
{};

TEST_P(ConvSessionBoxTest, ARefusedPasscodesBoxIsOnTopAndTheWindowAnswersAfterIt)
{
    const TRefusedStart &row = GetParam();
    const bool modem = row.Transport == sim::TTransport::Modem;
    sim::TPanelServer &server = Serve(row.Model, row.Transport, modem ? 1 : 2);
    // A passcode the project's panel has neither as its old nor as its current one (2468, packed as
    // the dialer holds it).
    Sims[row.Model]->SetMemory(1, Sims[row.Model]->PasscodeAddress(), QByteArray::fromHex("42860000"));
    ASSERT_NO_FATAL_FAILURE(OlderProject());
    if (modem) {
        ASSERT_NO_FATAL_FAILURE(ModemLines(server));
        ASSERT_NO_FATAL_FAILURE(KROPhoneNumber());
        ASSERT_NO_FATAL_FAILURE(ChoosePort(1, false));
    } else {
        ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", kPLM}));
        ASSERT_NO_FATAL_FAILURE(ChoosePort(2, true));
    }

    TNoticeSeen seen;
    Answers().OnNotice(QStringLiteral("Passcode Incorrect"), SeenAndClicked(seen, "FormCommunication"));
    Menu({"Communication", row.Entry});
    ASSERT_TRUE(WaitUntil([&] { return seen.Told && CommLog().contains(row.Closing); }, kGuardMs))
        << CommLog().toStdString() << Answers().Boxes.join('|').toStdString();
    ExpectSeen(seen);

    // The window is on top again, and its buttons take the technician's clicks.
    ASSERT_TRUE(WaitUntil([] { return OnTop("FormCommunication"); }))
        << "the communication window is not on top after the box";
    QWidget &comm = *TopLevel("FormCommunication");
    auto &hangUp = *comm.findChild<QPushButton *>(QStringLiteral("btnHangUp"));
    auto &exit = *comm.findChild<QPushButton *>(QStringLiteral("btnExit"));
    ASSERT_TRUE(WaitUntil([&] { return ShownOnTop(hangUp); }))
        << "the window is not on top at its Hang Up button: " << WindowTitleAt(MiddleOnScreen(hangUp)) << " is";
    const auto terminates = [&] {
        const QList<QByteArray> requests = Sims[row.Model]->Requests();
        return int(std::count_if(requests.cbegin(), requests.cend(),
                                 [](const QByteArray &r) { return r.size() > 1 && uint8_t(r[1]) == 0x85; }));
    };
    ASSERT_EQ(terminates(), 0);
    ClickWhereShown(hangUp);
    EXPECT_TRUE(WaitUntil([&] { return terminates() == 1; }, kGuardMs))
        << "Hang Up sent no terminate: " << CommLog().toStdString();
    if (modem) {
        EXPECT_TRUE(WaitUntil([&] { return !server.Carrier(); }, kGuardMs)) << "the call is still up";
    }
    ClickWhereShown(exit);
    EXPECT_TRUE(WaitUntil([&] { return !comm.isVisible(); })) << "Exit did not hide the window";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(Starts, ConvSessionBoxTest,
                         ::testing::Values(TRefusedStart{"PLMC_serial_write", PLMC, sim::TTransport::Pty,
                                                         "Write to Panel", "Write to panel failed."},
                                           TRefusedStart{"PLMC_serial_read", PLMC, sim::TTransport::Pty,
                                                         "Read from Panel", "Read from panel failed."},
                                           TRefusedStart{"KROC_modem_write", KROC, sim::TTransport::Modem,
                                                         "Write to Panel", "Write to panel failed."}),
                         [](const ::testing::TestParamInfo<TRefusedStart> &aInfo) {
                             return std::string(aInfo.param.Name);
                         });

class KAVSessionBoxTest : public FullPanelTest
{};

TEST_F(KAVSessionBoxTest, ACommunicationErrorsBoxIsOnTopOverTheStatusWindow)
{
    ASSERT_NO_FATAL_FAILURE(WXLCAtTheFullPanel(20));
    TKAVCommStatusLog &log = Model().Session()->StatusLog();

    TNoticeSeen seen;
    Answers().OnNotice(QStringLiteral("Communication Error! Please check connection."),
                       SeenAndClicked(seen, "CommStatusForm"));
    Answer(QMessageBox::Yes); // connect
    Menu({"Communication", "Read From Panel"});
    // The read under way, the panel's end of the connection closes.
    ASSERT_TRUE(WaitUntil([&] { return fServer->Panel().RequestCount() >= 12; }, kGuardMs))
        << log.Texts().join('\n').toStdString();
    fServer->CloseLink();
    ASSERT_TRUE(WaitUntil([&] { return seen.Told && log.MultiButton() == TMultiButton::mbClose; }, kGuardMs))
        << log.Texts().join('\n').toStdString() << Answers().Boxes.join('|').toStdString();
    ExpectSeen(seen);

    // The status window is on top again, and its Close takes the technician's click.
    ASSERT_TRUE(WaitUntil([] { return OnTop("CommStatusForm"); }))
        << "the status window is not on top after the box";
    QWidget &status = *TopLevel("CommStatusForm");
    auto &close = *status.findChild<QPushButton *>(QStringLiteral("btnMulti"));
    ASSERT_TRUE(WaitUntil([&] { return ShownOnTop(close); }))
        << "the status window is not on top at its Close button: " << WindowTitleAt(MiddleOnScreen(close))
        << " is";
    ClickWhereShown(close);
    EXPECT_TRUE(WaitUntil([&] { return !status.isVisible(); })) << "Close did not close the status window";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A report asked while a read runs waits in the "Please Wait" box: the box stands over the status
// window (which waits behind it) and its Cancel takes the technician's click; the status window is on
// top again once the box is gone, and the read is still the one under way.
TEST_F(KAVSessionBoxTest, APleaseWaitBoxIsOnTopOverTheStatusWindowAndTakesItsCancel)
{
    ASSERT_NO_FATAL_FAILURE(WXLCAtTheFullPanel(20));
    TKAVCommStatusLog &log = Model().Session()->StatusLog();
    TKAVSessionManager &manager = Model().Session()->Manager();
    // The read waits for a reply that does not come.
    for (int request = 8; request <= 10; ++request)
        fServer->Panel().AddFault({sim::TFaultKind::Silence, 0, request});
    Answer(QMessageBox::Yes); // connect
    Menu({"Communication", "Read From Panel"});
    ASSERT_TRUE(WaitUntil([&] { return fServer->Panel().RequestCount() >= 8; }, kGuardMs))
        << log.Texts().join('\n').toStdString();
    ASSERT_TRUE(WaitUntil([] { return OnTop("CommStatusForm"); }));
    Answers().Pass(QStringLiteral("BusyForm"));
    Menu({"Reports", "Panel", "History"}); // its question is asked only as it starts
    // The box's Cancel as it is now (the box is made anew where it is shown again).
    const auto cancel = []() -> QPushButton * {
        QWidget *box = TopLevel("BusyForm");
        return box && box->isVisible() ? box->findChild<QPushButton *>(QStringLiteral("btnCancel")) : nullptr;
    };
    ASSERT_TRUE(WaitUntil([&] { return cancel() != nullptr; }));
    // The status window has settled after the question before the box (it is raised again once no
    // message box is up).
    ASSERT_TRUE(Clock().Pass(1500));
    ASSERT_TRUE(WaitUntil([&] { return cancel() && ShownOnTop(*cancel()); }))
        << "the please-wait box is not on top at its Cancel: "
        << (cancel() ? WindowTitleAt(MiddleOnScreen(*cancel())) : std::string("no box")) << " is";
    // The read under way can still be watched: its status window is in sight, behind the box only
    // (its Save button lies outside the box), not under the main window.
    {
        QWidget *status = TopLevel("CommStatusForm");
        ASSERT_TRUE(status && status->isVisible()) << "the status window went";
        auto *save = status->findChild<QPushButton *>(QStringLiteral("btnSaveFile"));
        ASSERT_NE(save, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return cancel() && ShownOnTop(*save); }, 1500))
            << "the status window lies under another window at its Save button while the box stands: "
            << WindowTitleAt(MiddleOnScreen(*save)) << " is shown there";
    }
    ASSERT_TRUE(WaitUntil([&] { return cancel() && ShownOnTop(*cancel()); })) << "the box went";
    // The box holds the main window: a click on its menu bar opens no menu, and the box stays on top
    // at its Cancel.
    {
        QMenuBar *bar = Window().menuBar();
        const QPoint at = bar->mapToGlobal(bar->actionGeometry(bar->actions().first()).center());
        if (QWindow *there = QGuiApplication::topLevelAt(at))
            QTest::mouseClick(there, Qt::LeftButton, Qt::NoModifier, there->mapFromGlobal(at));
        DrainEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu of the main window opened under the box";
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
    ASSERT_TRUE(WaitUntil([&] { return cancel() && ShownOnTop(*cancel()); }))
        << "the box went under the main window";
    ClickWhereShown(*cancel());
    ASSERT_TRUE(WaitUntil([&] { return !manager.WaitingOperation(); })) << "Cancel was not taken";
    EXPECT_EQ(manager.UnfinishedOperation(), TKAVOperation::opConfigurationUpload);
    ASSERT_TRUE(WaitUntil([] { return OnTop("CommStatusForm"); }))
        << "the status window is not on top after the box";
    // The read is still the one under way: its line goes, and it is told failed.
    Answers().OnNotice(QStringLiteral("Communication Error! Please check connection."),
                       [](QMessageBox &b) { b.accept(); });
    fServer->CloseLink();
    ASSERT_TRUE(
        WaitUntil([&] { return !manager.OperationUnderWay() && log.MultiButton() == TMultiButton::mbClose; },
                  kGuardMs))
        << log.Texts().join('\n').toStdString();
    EXPECT_EQ(log.Texts().last(), QStringLiteral("Read from panel failed."));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A report that ends while the diagnostics window is open, and a refresh of that window waits in
// the box, opens its filter over the diagnostics window, on top and answerable (it used to open under
// it, holding the program while only the box's useless Cancel was in sight); the refresh then runs.
TEST_F(KAVSessionBoxTest, AReportsFilterStandsOverTheDiagnosticsWindowAndIsAnswered)
{
    ASSERT_NO_FATAL_FAILURE(WXLCAtTheFullPanel(20));
    TKAVSessionManager &manager = Model().Session()->Manager();
    TKAVCommStatusLog &log = Model().Session()->StatusLog();
    Menu({"Communication", "Connect"});
    ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; }, kGuardMs))
        << log.Texts().join('\n').toStdString();
    const int from = fServer->Panel().RequestCount() + 1;
    for (int i = from; i < from + 4; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 600, i});
    Answer(QMessageBox::Yes); // upload new data
    Menu({"Reports", "Panel", "History"});
    ASSERT_TRUE(WaitUntil([&] { return manager.UnfinishedOperation() == TKAVOperation::opHistoryReport; }));
    Answers().Pass(QStringLiteral("BusyForm"));
    bool filterOnTop = false, filterAnswered = false;
    std::string there;
    On("FormHistoryFilter", [&](QDialog &f) {
        QPointer<QDialog> filter(&f);
        auto *ok = f.findChild<QWidget *>(QStringLiteral("OkButton"));
        ASSERT_NE(ok, nullptr);
        // The diagnostics window lies where the filter's OK shows: one of the two is on top there.
        QWidget *diagnostics = TopLevel("FormDiagnostics");
        ASSERT_TRUE(diagnostics && diagnostics->isVisible());
        if (!diagnostics->frameGeometry().contains(MiddleOnScreen(*ok)))
            f.move(f.pos() + MiddleOnScreen(*diagnostics) - MiddleOnScreen(*ok));
        filterOnTop = WaitUntil([&] { return ShownOnTop(*ok); }, kGuardMs);
        there = ClickWhereShown(*ok);
        filterAnswered = filterOnTop ? WaitUntil([&] { return !filter || !filter->isVisible(); }, kGuardMs)
                                     : (DrainEvents(), !filter || !filter->isVisible());
        if (filter && filter->isVisible())
            filter->reject(); // the case goes on
    });
    // Its preview too stands over the diagnostics window, and its Close takes the click.
    bool previewOnTop = false, previewClosed = false;
    std::string previewThere;
    On("FormReportPreview", [&](QDialog &d) {
        QPointer<QDialog> preview(&d);
        auto *close = d.findChild<QWidget *>(QStringLiteral("btnClose"));
        auto *pages = d.findChild<QWidget *>(QStringLiteral("pvPreview"));
        ASSERT_TRUE(close && pages);
        // The preview opens maximized: on a screen its pages lie where the diagnostics window stands;
        // elsewhere it is moved there.
        QWidget *diagnostics = TopLevel("FormDiagnostics");
        ASSERT_TRUE(diagnostics && diagnostics->isVisible());
        if (!WaitUntil([&] { return diagnostics->frameGeometry().contains(MiddleOnScreen(*pages)); }, 1500)) {
            d.setWindowState(Qt::WindowNoState);
            d.move(d.pos() + MiddleOnScreen(*diagnostics) - MiddleOnScreen(*pages));
        }
        previewOnTop = WaitUntil([&] { return ShownOnTop(*pages) && ShownOnTop(*close); }, kGuardMs);
        previewThere = ClickWhereShown(*close);
        previewClosed = previewOnTop ? WaitUntil([&] { return !preview || !preview->isVisible(); }, kGuardMs)
                                     : (DrainEvents(), !preview || !preview->isVisible());
        if (preview && preview->isVisible())
            preview->close(); // the case goes on
    });
    bool ran = false;
    On("FormDiagnostics", [&](QDialog &d) {
        qelttest::TFormDriver(d).Click("btnRefreshDeviceStatus");
        ASSERT_TRUE(
            WaitUntil([&] { return manager.WaitingOperation() == TKAVOperation::opPanelDiagnosticUpload; }));
        // The history ends; its filter and preview, then the refresh.
        ASSERT_TRUE(WaitUntil(
            [&] {
                return manager.UnfinishedOperation() == TKAVOperation::opPanelDiagnosticUpload
                       || (!manager.OperationUnderWay() && filterAnswered);
            },
            kGuardMs))
            << log.Texts().join('\n').toStdString();
        ASSERT_TRUE(WaitUntil([&] { return !manager.OperationUnderWay(); }, kGuardMs))
            << log.Texts().join('\n').toStdString();
        ran = true;
        d.close();
    });
    Menu({"Tools", "Status / Diagnostics"});
    ASSERT_TRUE(
        WaitUntil([&] { return ran && !ShownWindows().contains(QStringLiteral("FormDiagnostics")); }, kGuardMs));
    EXPECT_TRUE(filterOnTop) << "the filter is not the window on top at its OK button: " << there << " is";
    EXPECT_TRUE(filterAnswered) << "a click on the filter's OK did not answer it (it went to " << there << ")";
    EXPECT_TRUE(previewOnTop) << "the preview is not the window on top at its Close button: " << previewThere
                              << " is";
    EXPECT_TRUE(previewClosed) << "a click on the preview's Close did not close it (it went to " << previewThere
                               << ")";
    // The refresh ran after the report's end.
    const QStringList lines = log.Texts();
    EXPECT_LT(lines.indexOf(QStringLiteral("History Report Upload Complete")),
              lines.indexOf(QStringLiteral("Reading Panel Configuration")))
        << lines.join('\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A read that ends while another window is up: the read's question and its notice stand over the
// window the user watches (the read's status window, in sight behind the "Please Wait" box of a report
// that waits; the diagnostics window, whose refresh waits or which was opened during the read, the
// read's status window beside them) and take the click. The question used to open under the status window and the notice under the diagnostics
// window, out of sight, holding the program.
struct TEndOverWindow
{
    const char *Name;
    enum { HistoryWaits, RefreshWaits, DiagnosticsOpen } Next;
    const char *QuestionOver; // the window the read's question opens over
    const char *NoticeOver;   // and its notice
};

void PrintTo(const TEndOverWindow &aRow, std::ostream *aOut)
{
    *aOut << aRow.Name;
}

class KAVReadEndOnTopTest : public FullPanelTest, public ::testing::WithParamInterface<TEndOverWindow>
{};

TEST_P(KAVReadEndOnTopTest, TheReadsQuestionAndNoticeStandOverTheWindowAndTakeTheClick)
{
    const TEndOverWindow &row = GetParam();
    ASSERT_NO_FATAL_FAILURE(WXLCAtTheFullPanel(20));
    TKAVSessionManager &manager = Model().Session()->Manager();
    TKAVCommStatusLog &log = Model().Session()->StatusLog();
    // A read long enough for the next window to be opened while it runs.
    for (int i = 1; i <= 16; ++i)
        fServer->Panel().AddFault({sim::TFaultKind::Delay, 300, i});
    if (row.Next == TEndOverWindow::DiagnosticsOpen) {
        Answer(QMessageBox::Yes); // connect: the read opens the session, and closes it at its end
    } else {
        Menu({"Communication", "Connect"});
        ASSERT_TRUE(WaitUntil([&] { return manager.SMConnectionStatus() == ctConnected; }, kGuardMs))
            << log.Texts().join('\n').toStdString();
    }
    Menu({"Communication", "Read From Panel"});
    ASSERT_TRUE(WaitUntil([&] { return manager.UnfinishedOperation() == TKAVOperation::opConfigurationUpload; }));
    Answers().Pass(QStringLiteral("BusyForm"));
    TNoticeSeen question, notice;
    Answers().AnswerTo(QStringLiteral("Overwrite TOLC data with panel data?"),
                       SeenAndClicked(question, row.QuestionOver, QMessageBox::No));
    Answers().OnNotice(QStringLiteral("Read from panel complete"), SeenAndClicked(notice, row.NoticeOver));
    const auto ended = [&] {
        return question.Told && notice.Told && !manager.OperationUnderWay() && !manager.WaitingOperation();
    };
    if (row.Next == TEndOverWindow::HistoryWaits) {
        Answers().AnswerTo(QStringLiteral("Would you like to upload new data from panel?"), QMessageBox::Yes);
        On("FormHistoryFilter", [](QDialog &d) { d.accept(); });
        On("FormReportPreview", [](QDialog &d) { d.close(); });
        Menu({"Reports", "Panel", "History"});
        ASSERT_TRUE(WaitUntil([&] { return manager.WaitingOperation() == TKAVOperation::opHistoryReport; }));
    } else {
        On("FormDiagnostics", [&](QDialog &d) {
            if (row.Next == TEndOverWindow::RefreshWaits) {
                qelttest::TFormDriver(d).Click("btnRefreshDeviceStatus");
                ASSERT_TRUE(WaitUntil(
                    [&] { return manager.WaitingOperation() == TKAVOperation::opPanelDiagnosticUpload; }));
            }
            EXPECT_TRUE(WaitUntil(ended, kGuardMs)) << log.Texts().join('\n').toStdString();
            d.close();
        });
        Menu({"Tools", "Status / Diagnostics"});
    }
    ASSERT_TRUE(WaitUntil(ended, kGuardMs)) << log.Texts().join('\n').toStdString();
    ExpectSeen(question);
    ExpectSeen(notice);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

INSTANTIATE_TEST_SUITE_P(
    Windows, KAVReadEndOnTopTest,
    ::testing::Values(TEndOverWindow{"StatusWindow_HistoryWaits", TEndOverWindow::HistoryWaits, "CommStatusForm",
                                     "CommStatusForm"},
                      TEndOverWindow{"DiagnosticsWindow_RefreshWaits", TEndOverWindow::RefreshWaits,
                                     "FormDiagnostics", "FormDiagnostics"},
                      TEndOverWindow{"DiagnosticsWindow_ReadOpenedTheSession", TEndOverWindow::DiagnosticsOpen,
                                     "FormDiagnostics", "FormDiagnostics"}),
    [](const ::testing::TestParamInfo<TEndOverWindow> &aInfo) { return std::string(aInfo.param.Name); });

} // namespace
} // namespace qeltprogram
