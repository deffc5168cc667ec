// The conventional communication window's logic: the log (its cap, frame lines with passcodes
// masked, pop-ups), Dial, and Hang Up over the modem (terminate, the pause on the hang-up timer,
// hang-up, modem light; at once before the line is up), over a serial line, and with no panel set;
// against the real link and the simulated conventional panel.
#include "ConvLinkFixture.h"
#include "FakeOneShotTimer.h"

#include "comm/CommunicationModel.h"
#include "comm/ConvPacketText.h"
#include "comm/ConvRequests.h"
#include "support/ScriptedPrompt.h"

namespace {

class CommunicationModelTest : public ConvLinkFixture
{
protected:
    void TearDown() override
    {
        fModel.reset();
        ConvLinkFixture::TearDown();
    }

    // The window's model over the link, shown, with the modem light and the memo recorded.
    TCommunicationModel &Model(TCommunication &link)
    {
        auto timer = std::make_unique<TFakeOneShotTimer>();
        fTimer = timer.get();
        fModel = std::make_unique<TCommunicationModel>(link, fPrompt, std::move(timer));
        fModel->OnStopModemLight = [this] { fLightStops << fModel->Lines(); };
        fModel->OnLineAdded = [this](const QString &, bool dropped) { fDrops += dropped ? 1 : 0; };
        fModel->FormShow();
        return *fModel;
    }

    // Runs operation Command through the window and waits for its end event.
    void RunThrough(TCommunicationModel &model, uint8_t command, const char *end)
    {
        model.SetCommand(command);
        model.Dial();
        ASSERT_TRUE(WaitEvent(QString::fromLatin1(end)));
    }

    // The window's model over the link with the panel set, after a status read through it.
    TCommunicationModel &AfterAStatusRead(TCommunication &link)
    {
        TCommunicationModel &model = Model(link);
        model.SetPanel(&fPanel);
        RunThrough(model, 129, "upload");
        return model;
    }

    TScriptedPrompt fPrompt;
    std::unique_ptr<TCommunicationModel> fModel;
    TFakeOneShotTimer *fTimer = nullptr;
    QList<QStringList> fLightStops; // the log as it stood at each stop of the modem light
    int fDrops = 0;
};

TEST_F(CommunicationModelTest, LogKeepsTheLast5000Lines)
{
    TCommunication &link = MakeLink(true);
    TCommunicationModel &model = Model(link);
    for (int i = 1; i <= 5001; ++i)
        link.OnInfo(QString::number(i));
    ASSERT_EQ(model.Lines().size(), 5000);
    EXPECT_EQ(model.Lines().first(), QStringLiteral("2"));
    EXPECT_EQ(model.Lines().last(), QStringLiteral("5001"));
    EXPECT_EQ(fDrops, 1);
    // A text with line breaks is the lines it shows.
    link.OnInfo(QStringLiteral("a\r\nb\nc"));
    EXPECT_EQ(model.Lines().mid(4997), QStringList({"a", "b", "c"}));
    EXPECT_EQ(model.Lines().first(), QStringLiteral("5"));
    EXPECT_EQ(fDrops, 4);
}

TEST_F(CommunicationModelTest, FrameLines)
{
    struct Case
    {
        QByteArray Frame;
        bool InComing;
        QStringList Lines;
    };
    const Case cases[] = {
        {{}, true, {"Received:", ""}},
        {{}, false, {"Command:", ""}},
        {ConvFrame(ConvStatusRequest()), false, {"Command:", "[7E][04][81][4D][6D][7E]"}},
        {QByteArray::fromHex("7E05817D5E00"), true, {"Received:", "[7E][05][81][7D][5E][00]"}},
        // The passcode of an initiate request never reaches the log.
        {ConvFrame(ConvInitiateRequest(QStringLiteral("1234"))),
         false,
         {"Command:", ConvFrameLogText(ConvFrame(ConvInitiateRequest(QStringLiteral("1234"))), false)}},
    };
    TCommunication &link = MakeLink(true);
    TCommunicationModel &model = Model(link);
    for (const Case &c : cases) {
        link.OnInfo(QStringLiteral("before"));
        link.OnPacket(c.Frame, c.InComing);
        EXPECT_EQ(model.Lines().mid(model.Lines().size() - 2), c.Lines) << c.Frame.toHex().toStdString();
    }
    EXPECT_TRUE(model.Lines().last().contains(QLatin1String(kConvRedactedByte)));
}

TEST_F(CommunicationModelTest, ErrorsPopUpOrGoToTheLog)
{
    TScriptedPrompt &prompt = fPrompt;
    TCommunication &link = MakeLink(true);
    TCommunicationModel &model = Model(link);
    const qsizetype before = model.Lines().size();
    link.OnError(6, QStringLiteral("Passcode Incorrect"), true);
    EXPECT_EQ(prompt.Informed, QStringList({"Passcode Incorrect"}));
    EXPECT_EQ(model.Lines().size(), before);
    link.OnError(2, QStringLiteral("Transmission Failed"), false);
    EXPECT_EQ(model.Lines().last(), QStringLiteral("Transmission Failed"));
    EXPECT_EQ(prompt.Informed.size(), 1);
}

TEST_F(CommunicationModelTest, DialEmptiesTheLogAndDialsOnlyWithAPanel)
{
    TCommunication &link = SerialLink();
    TCommunicationModel &model = Model(link);
    int cleared = 0;
    model.OnCleared = [&] { ++cleared; };
    model.SetPanel(&fPanel);
    EXPECT_EQ(link.Panel, &fPanel);
    RunThrough(model, 129, "upload");
    EXPECT_EQ(cleared, 1);
    const QStringList &lines = model.Lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Initiating Session")));
    EXPECT_GE(lines.count(QStringLiteral("Command:")), 3);
    EXPECT_GE(lines.count(QStringLiteral("Received:")), 3);
    // The initiate request is logged with its passcode masked, never as it went on the wire.
    const QByteArray initiate = ConvFrame(ConvInitiateRequest(QStringLiteral("1234")));
    QString wire;
    for (const char b : initiate)
        wire += QStringLiteral("[%1]").arg(uint8_t(b), 2, 16, QLatin1Char('0')).toUpper();
    EXPECT_TRUE(lines.contains(ConvFrameLogText(initiate, false)));
    EXPECT_FALSE(lines.contains(wire));
    const int requests = fSim->RequestCount();

    // The ports stand ready now: a dial with a panel would log its first request at once.
    model.SetPanel(nullptr);
    model.SetCommand(129);
    model.Dial();
    DrainEvents();
    EXPECT_EQ(cleared, 2);
    EXPECT_TRUE(model.Lines().isEmpty());
    EXPECT_EQ(fSim->RequestCount(), requests);
}

TEST_F(CommunicationModelTest, ModemHangUpTerminatesThenHangsUpAfterTwoSeconds)
{
    fAnswerMessages = false; // only the window hangs up
    TCommunication &link = ModemLink();
    TCommunicationModel &model = AfterAStatusRead(link);
    ASSERT_TRUE(link.Connected());
    fPanel.EnableUpdate(false);
    fPanel.EnableUpdateCalls = 0;

    model.btnHangUpClick();
    EXPECT_TRUE(fPanel.UpdatesEnabled);
    EXPECT_EQ(fPanel.EnableUpdateCalls, 1);
    EXPECT_EQ(model.Lines().mid(model.Lines().size() - 4),
              QStringList({" ", "Terminating Communication",
                           "Command:", ConvFrameLogText(ConvFrame(ConvTerminateRequest()), false)}));
    EXPECT_TRUE(fTimer->IsActive());
    EXPECT_EQ(fTimer->LastInterval(), 2000);
    ASSERT_TRUE(WaitEvent("post:1026")); // the panel's terminate reply comes within the pause
    EXPECT_FALSE(model.Lines().contains(QStringLiteral("Hang Up")));
    EXPECT_TRUE(fServer->Carrier());

    fTimer->Advance(1999);
    EXPECT_TRUE(fLightStops.isEmpty());
    fTimer->Advance(1);
    ASSERT_EQ(fLightStops.size(), 1);
    EXPECT_EQ(fLightStops[0].last(), QStringLiteral("Hang Up")); // hung up, then the light stopped
    EXPECT_LT(fLightStops[0].lastIndexOf(QStringLiteral("Received:")), fLightStops[0].lastIndexOf("Hang Up"));
    EXPECT_FALSE(model.HangUpPending());
    ASSERT_TRUE(WaitFor([&] { return !fServer->Carrier(); }));
    EXPECT_FALSE(link.Connected());
}

// The panel's terminate reply has the main window hang up at once; the window's own hang-up at the
// end of the pause then finds the line hung up: "Hang Up" is logged once, and the light stops.
TEST_F(CommunicationModelTest, OneHangUpClickLogsOneHangUp)
{
    TCommunication &link = ModemLink();
    TCommunicationModel &model = AfterAStatusRead(link);
    model.btnHangUpClick();
    ASSERT_TRUE(WaitEvent("post:1026"));
    ASSERT_TRUE(WaitFor([&] { return model.Lines().contains(QStringLiteral("Hang Up")); }));
    fTimer->Advance(2000);
    EXPECT_EQ(model.Lines().count(QStringLiteral("Hang Up")), 1) << model.Lines().join('|').toStdString();
    EXPECT_EQ(fLightStops.size(), 1);
    EXPECT_FALSE(model.HangUpPending());
    ASSERT_TRUE(WaitFor([&] { return !fServer->Carrier(); }));
    EXPECT_FALSE(link.Connected());
}

TEST_F(CommunicationModelTest, DialDuringThePauseHangsUpFirst)
{
    fAnswerMessages = false;
    TCommunication &link = ModemLink();
    TCommunicationModel &model = AfterAStatusRead(link);
    model.btnHangUpClick();
    ASSERT_TRUE(model.HangUpPending());
    fRec.clear();
    RunThrough(model, 129, "upload");
    EXPECT_EQ(fLightStops.size(), 1);
    EXPECT_FALSE(model.HangUpPending());
    EXPECT_EQ(fServer->ModemCommands().count(QStringLiteral("ATDT5551234")), 2);
    fTimer->Advance(2000); // the pause was used up: no second hang-up of the new call
    EXPECT_EQ(fLightStops.size(), 1);
    EXPECT_TRUE(link.Connected());
}

// Hang Up while the modem line is still being set up for a write: there is no panel to tell yet, and
// the write stops at once: it must not go on into a call that comes up during the hang-up pause.
TEST_F(CommunicationModelTest, HangUpBeforeTheLineIsUpStopsTheOperationAtOnce)
{
    TCommunication &link = ModemLink();
    TCommunicationModel &model = Model(link);
    model.SetPanel(&fPanel);
    model.SetCommand(2);
    model.Dial();
    ASSERT_TRUE(link.OperationUnderWay());
    ASSERT_FALSE(link.Connected());

    model.btnHangUpClick();
    EXPECT_FALSE(link.OperationUnderWay());
    EXPECT_FALSE(model.HangUpPending());
    EXPECT_EQ(model.Lines().filter(QStringLiteral("Write to panel")),
              QStringList{"Write to panel stopped. No record was written."});
    EXPECT_EQ(fLightStops.size(), 1);
    ASSERT_TRUE(fClock.Pass(1000)); // long past the set-up pause
    EXPECT_EQ(fServer->ModemCommands().filter(QStringLiteral("ATD")), QStringList());
    EXPECT_EQ(fSim->RequestCount(), 0);
    EXPECT_FALSE(link.OperationUnderWay());
}

TEST_F(CommunicationModelTest, SerialHangUpOnlyTerminates)
{
    TCommunication &link = SerialLink();
    TCommunicationModel &model = AfterAStatusRead(link);
    model.btnHangUpClick();
    EXPECT_EQ(fPanel.EnableUpdateCalls, 1);
    EXPECT_TRUE(model.Lines().contains(QStringLiteral("Terminating Communication")));
    EXPECT_FALSE(model.HangUpPending());
    ASSERT_TRUE(WaitEvent("post:1026"));
    EXPECT_TRUE(fLightStops.isEmpty());
}

TEST_F(CommunicationModelTest, HangUpWithoutAPanelStillHangsUp)
{
    TCommunication &link = ModemLink();
    TCommunicationModel &model = Model(link);
    model.SetPanel(&fPanel);
    model.SetPanel(nullptr);
    EXPECT_EQ(link.Panel, nullptr);
    model.btnHangUpClick();
    EXPECT_EQ(fPanel.EnableUpdateCalls, 0);
    ASSERT_TRUE(model.HangUpPending());
    fTimer->Advance(2000);
    ASSERT_EQ(fLightStops.size(), 1);
    EXPECT_EQ(fLightStops[0].last(), QStringLiteral("Hang Up"));
}

TEST_F(CommunicationModelTest, ExitLeavesTheSessionAndTheLogRunning)
{
    TCommunication &link = SerialLink();
    TCommunicationModel &model = AfterAStatusRead(link);
    int closes = 0;
    model.OnClose = [&] { ++closes; };
    model.btnExitClick();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(link.Connected());
    link.OnInfo(QStringLiteral("still logging"));
    EXPECT_EQ(model.Lines().last(), QStringLiteral("still logging"));
    // A window that goes leaves the link with no events into it.
    fModel.reset();
    EXPECT_FALSE(link.OnInfo || link.OnError || link.OnPacket);
}

} // namespace
