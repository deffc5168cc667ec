// A box the conventional session opens stands over the communication window, which stays above the
// other windows: the panel refuses the passcode (both the old and the current one), and its
// "Passcode Incorrect" box is the window on top at its OK button and takes the technician's click.
// The box once answered, the communication window is on top again and its buttons work: Hang Up
// ends the session on the panel, Exit hides the window. The box used to open under the window, out
// of sight, while it blocked the window's buttons and the main window: the program looked hung until
// the window was moved.
//
// What the case looks at is what the screen shows (OnScreen.h); it runs again on a screen with a
// window manager (the CTest entry program_on_screen).
#include "ConvProgramBench.h"
#include "OnScreen.h"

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

QWidget *CommWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("FormCommunication"))
            return w;
    return nullptr;
}

bool CommWindowOnTop()
{
    QWidget *w = CommWindow();
    return w && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

class BoxOverCommWindowTest : public ConvPanelsProgramTest, public ::testing::WithParamInterface<TRefusedStart>
{
};

TEST_P(BoxOverCommWindowTest, ARefusedPasscodesBoxIsOnTopAndTheWindowAnswersAfterIt)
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

    bool told = false;
    bool onTop = false;
    bool clicked = false;
    std::string shownThere;
    Answers().OnNotice(QStringLiteral("Passcode Incorrect"), [&](QMessageBox &aBox) {
        told = true;
        QPointer<QMessageBox> box(&aBox);
        QAbstractButton *ok = aBox.button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr);
        // One of the two windows lies over the other at the box's OK button. On a screen with a window
        // manager they do already: the box is centred on the main window, which fills the screen, and
        // the communication window on the screen. Elsewhere the box is moved there (a move on screen
        // would come while the window manager restacks the windows).
        QWidget *comm = CommWindow();
        ASSERT_TRUE(comm && comm->isVisible()) << "the communication window is not shown";
        if (!comm->frameGeometry().contains(MiddleOnScreen(*ok)))
            aBox.move(aBox.pos() + MiddleOnScreen(*comm) - MiddleOnScreen(*ok));
        onTop = WaitUntil([&] { return ShownOnTop(*ok); }, kGuardMs);
        shownThere = ClickWhereShown(*ok);
        // A click that went to another window is told at once (the case has failed already).
        clicked = onTop ? WaitUntil([&] { return !box || !box->isVisible(); }, kGuardMs)
                        : (DrainEvents(), !box || !box->isVisible());
        if (box && box->isVisible())
            box->button(QMessageBox::Ok)->click(); // the case goes on
    });
    Menu({"Communication", row.Entry});
    ASSERT_TRUE(WaitUntil([&] { return told && CommLog().contains(row.Closing); }, kGuardMs))
        << CommLog().toStdString() << Answers().Boxes.join('|').toStdString();
    EXPECT_TRUE(onTop) << "the box is not the window on top at its OK button: " << shownThere << " is";
    EXPECT_TRUE(clicked) << "a click on the box's OK button did not answer it (it went to " << shownThere << ")";

    // The window is on top again, and its buttons take the technician's clicks.
    ASSERT_TRUE(WaitUntil(CommWindowOnTop)) << "the communication window is not on top after the box";
    QWidget &comm = *CommWindow();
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

INSTANTIATE_TEST_SUITE_P(
    Starts, BoxOverCommWindowTest,
    ::testing::Values(
        TRefusedStart{"PLMC_serial_write", PLMC, sim::TTransport::Pty, "Write to Panel", "Write to panel failed."},
        TRefusedStart{"PLMC_serial_read", PLMC, sim::TTransport::Pty, "Read from Panel", "Read from panel failed."},
        TRefusedStart{"KROC_modem_write", KROC, sim::TTransport::Modem, "Write to Panel", "Write to panel failed."}),
    [](const ::testing::TestParamInfo<TRefusedStart> &aInfo) { return std::string(aInfo.param.Name); });

} // namespace
} // namespace qeltprogram
