// A technician who changes their mind during a write: Cancel in the Communication Status window
// stops the write where it stands (nothing more leaves the program while the disconnect question
// stands, and a question of the write itself answered by the Cancel sends nothing), the window and
// the status bar say how far the write got, and the window closes once the operation is over. A
// read whose panel stops answering ends with its closing line too.
#include "ProgramFixture.h"

#include "comm/KAVCommStatusLog.h"
#include "comm/KAVPanelCodes.h"
#include "comm/uKAVSessionManager.h"
#include "devices/DefaultDevicesComponent.h"
#include "devices/PropDevice.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "main/MainSession.h"
#include "main/MainWindowModel.h"
#include "main/forms/QELTForm.h"
#include "panels/KAVPanel.h"

#include <QApplication>
#include <QStatusBar>
#include <QTest>

namespace qeltprogram {
namespace {

constexpr char kDisconnectQuestion[] = "Are you sure that you want to disconnect?";

class CancelWriteTest : public ProgramTest
{
protected:
    // A first start with project "Alpha" holding a QYXF panel with ten detectors on loop 1, to be
    // reached over TCP/IP at the simulated panel, which answers every request aReplyDelayMs late.
    void PanelAndServer(int aReplyDelayMs)
    {
        ASSERT_NO_FATAL_FAILURE(FirstStart("Alpha"));
        AddPanel({"Alpha"}, "QYXF");
        TKAVPanel *panel = Panel();
        ASSERT_NE(panel, nullptr);
        QList<TDefaultDeviceEntry> detectors;
        DefaultDevices->GetAllDetectors(detectors);
        ASSERT_FALSE(detectors.isEmpty());
        for (int address = 1; address <= 10; ++address)
            ASSERT_NE(panel->AddDevice(1, address, detectors.first().Device->GetModel(), true, 1), nullptr);
        sim::TPanelConfig config;
        config.TypeCode = ExpectedPanelTypeCode(QYXF);
        config.ReplyDelayMs = aReplyDelayMs;
        fServer = StartPanel(sim::TTransport::Tcp, config);
        ASSERT_NE(fServer, nullptr);
        fServer->Panel().SetDatabaseVersion(22);
        panel->GetPropPanel()->SetDatabase_Version(QStringLiteral("22"));
        panel->GetPropPanel()->SetPassword(QStringLiteral("8695"));
        ConnectOverLoopback(*panel, fServer->TcpPort());
        Menu({"Project", "Save"});
    }
    // Write To Panel, through the validation report and its question and the question to connect;
    // aAddress answers the question whether the connection address becomes the panel's.
    void Write(TModalAnswers::TButton aAddress)
    {
        On("FormReportPreview", [](QDialog &d) { d.close(); });
        Answer(QMessageBox::Yes); // written all the same
        Answer(QMessageBox::Yes); // connect
        Answer(std::move(aAddress));
        Menu({"Communication", "Write To Panel"});
    }
    TKAVPanel *Panel() const { return dynamic_cast<TKAVPanel *>(Model().Panel()); }
    TKAVSessionManager &Manager() const { return Model().Session()->Manager(); }
    TKAVCommStatusLog &Log() const { return Model().Session()->StatusLog(); }
    QString LogText() const { return Log().Texts().join('\n'); }
    QString LastLine() const { return Log().Texts().isEmpty() ? QString() : Log().Texts().constLast(); }
    QString StatusBar() const { return Window().statusBar()->currentMessage(); }
    int Blocks() const { return int(fServer->Panel().Writes().size()); }
    static QWidget *StatusWindow()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("CommStatusForm"))
                return w;
        return nullptr;
    }
    static void PressMulti() { qelttest::TFormDriver(*StatusWindow()).Click("btnMulti"); }
    bool Ended() const { return Log().MultiButton() == TMultiButton::mbClose; }
    void CancelDuringAWrite(bool aStop);

    std::unique_ptr<sim::TPanelServer> fServer;
};

// Cancel while the write's own question about the connection address is open: the question is
// answered so that nothing is sent, no disconnect question follows, and the write ends as stopped.
TEST_F(CancelWriteTest, CancelWithTheAddressQuestionOpenWritesNoBlock)
{
    ASSERT_NO_FATAL_FAILURE(PanelAndServer(0));
    bool asked = false;
    Write(TModalAnswers::TBoxStep([&](QMessageBox &aBox) {
        asked = true;
        EXPECT_TRUE(aBox.text().contains("Communication IP")) << aBox.text().toStdString();
        PressMulti();
    }));
    ASSERT_TRUE(WaitUntil([&] { return asked && Ended(); }, kGuardMs)) << LogText().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return Manager().SMConnectionStatus() == ctDisconnected; }));
    EXPECT_EQ(Blocks(), 0);
    EXPECT_FALSE(Answers().Asked.contains(kDisconnectQuestion));
    EXPECT_TRUE(LogText().endsWith("\nWrite to panel stopped.\nNo block was written.")) << LogText().toStdString();
    // Nothing left: the log never said that the panel block was being sent.
    EXPECT_FALSE(LogText().contains("Sending Panel Configuration")) << LogText().toStdString();
    EXPECT_EQ(StatusBar(), "Disconnected...");
    EXPECT_TRUE(Inspector().isVisible() && !Inspected().isEmpty())
        << "the inspector is empty after the end of the session";
    PressMulti(); // Close
    EXPECT_FALSE(StatusWindow()->isVisible());
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Cancel during a slowed write: the next block is held while the disconnect question stands. No
// goes on from the block held to the end; Yes stops there, and the window and the status bar say how
// far the write got. Afterwards Close (or Escape, even before the program has handled the write's
// end) closes the window for good.
void CancelWriteTest::CancelDuringAWrite(bool aStop)
{
    ASSERT_NO_FATAL_FAILURE(PanelAndServer(80));
    Write(QMessageBox::No);
    ASSERT_TRUE(WaitUntil([&] { return Blocks() >= 5; }, kGuardMs)) << LogText().toStdString();
    int atQuestion = -1;
    Answer(TModalAnswers::TBoxStep([&](QMessageBox &aBox) {
        EXPECT_EQ(aBox.text(), kDisconnectQuestion);
        atQuestion = Blocks();
        // The block in flight is acknowledged, and the next one waits.
        EXPECT_TRUE(WaitUntil([&] { return Manager().Link() && Manager().Link()->RequestHeld(); }));
        EXPECT_EQ(Blocks(), atQuestion);
        fServer->Panel().SetReplyDelay(0);
        aBox.button(aStop ? QMessageBox::Yes : QMessageBox::No)->click();
    }));
    // Once the write has gone on to its end, Escape is pressed as the closing line shows, before the
    // program has handled the write's end: the window stays closed.
    bool escaped = false;
    const std::function<void()> refresh = Log().OnStateChanged;
    Log().OnStateChanged = [&, refresh] {
        if (refresh)
            refresh();
        if (!aStop && !escaped && Ended() && LastLine() == "Write to panel complete") {
            escaped = true;
            QMetaObject::invokeMethod(
                qApp, [] { QTest::keyClick(StatusWindow(), Qt::Key_Escape); }, Qt::QueuedConnection);
        }
    };
    PressMulti(); // Cancel
    ASSERT_TRUE(WaitUntil([&] { return Ended(); }, kGuardMs)) << LogText().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return Manager().SMConnectionStatus() == ctDisconnected; }));
    Log().OnStateChanged = refresh;
    ASSERT_GE(atQuestion, 5);
    if (aStop) {
        EXPECT_EQ(Blocks(), atQuestion);
        // The block in flight at the Cancel was acknowledged; the one held was never sent, and the log
        // does not name it as sent.
        const QStringList stored = StoredBlocks(fServer->Panel());
        ASSERT_FALSE(stored.isEmpty());
        EXPECT_EQ(LastLine(), QStringLiteral("Last block acknowledged: %1.").arg(stored.constLast()))
            << LogText().toStdString();
        EXPECT_EQ(Log().Texts().value(Log().Texts().size() - 2), "Write to panel stopped.");
        for (const QString &line : Log().Texts()) {
            if (line.startsWith(QStringLiteral("Send")) && line.contains(QStringLiteral(" for Loop "))) {
                EXPECT_TRUE(stored.contains(line.mid(line.indexOf(QStringLiteral("Loop ")))))
                    << line.toStdString() << " was logged as sent but never reached the panel";
            }
        }
        EXPECT_EQ(StatusBar(), "Disconnected...");
    } else {
        EXPECT_GT(Blocks(), atQuestion);
        EXPECT_EQ(LastLine(), "Write to panel complete") << LogText().toStdString();
    }
    if (aStop) {
        ASSERT_TRUE(StatusWindow()->isVisible());
        PressMulti();
    } else {
        EXPECT_TRUE(escaped);
    }
    // Whatever the program still had to do for the write's end is done, and the window stays shut.
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(StatusWindow()->isVisible());
    ASSERT_NO_FATAL_FAILURE(Exit());
}

TEST_F(CancelWriteTest, CancelDuringAWriteThenNoGoesOnToTheEnd)
{
    CancelDuringAWrite(false);
}

TEST_F(CancelWriteTest, CancelDuringAWriteThenYesStopsAtTheBlockHeld)
{
    CancelDuringAWrite(true);
}

// A read whose panel stops answering: after the tries, the window ends with its closing line and
// Close, and the status bar says the session is down.
TEST_F(CancelWriteTest, AReadThatTimesOutEndsWithItsClosingLine)
{
    LinkTimings().ReplyTimeOut = 300;
    ASSERT_NO_FATAL_FAILURE(PanelAndServer(0));
    ASSERT_NO_FATAL_FAILURE(ClickNode({"Alpha", Panel()->PanelName(), "Communication"}));
    auto *sheet = Window().findChild<QWidget *>(QStringLiteral("tsKAVCommunication"));
    ASSERT_NE(sheet, nullptr);
    qelttest::TFormDriver(*sheet).Click("btnConnect");
    ASSERT_TRUE(WaitUntil([&] { return Manager().SMConnectionStatus() == ctConnected; }))
        << LogText().toStdString();
    // Connected; from now on the panel answers nothing.
    for (int tries = 0; tries < 3; ++tries)
        fServer->Panel().AddFault({sim::TFaultKind::Silence, 0, 0});
    Menu({"Communication", "Read From Panel"});
    ASSERT_TRUE(WaitUntil([&] { return Ended(); }, kGuardMs)) << LogText().toStdString();
    EXPECT_EQ(LastLine(), "Read from panel failed.") << LogText().toStdString();
    EXPECT_EQ(StatusBar(), "Disconnected...");
    EXPECT_EQ(Manager().SMConnectionStatus(), ctDisconnected);
    PressMulti();
    EXPECT_FALSE(StatusWindow()->isVisible());
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace qeltprogram
