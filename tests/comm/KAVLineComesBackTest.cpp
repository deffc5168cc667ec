// The addressable serial and modem links when the device under the port goes (the adapter or the
// modem unplugged, then plugged back under the same name): between two sessions, and while a
// request waits for its reply. The next session uses the line again; a session that cannot send
// says why.
#include "LinkFixture.h"
#include "support/PluggedModemLine.h"

#include "comm/uKAVDialerComm.h"
#include "comm/uKAVSerialComm.h"

#include <QFile>
#include <QRegularExpression>

namespace {

constexpr int kAdapterCom = 7; // the panel's serial port, as the fake panel names it

class KAVLineComesBackTest : public LinkFixture, public ::testing::WithParamInterface<TLineBackRow>
{
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        // Longer than any reply, shorter than the system's to keep the cases short.
        fEnv.Timings.ReplyTimeOut = 3000;
        fEnv.Timings.SerialReplyTimeOut = {3000, 3000, 3000};
        fEnv.Timings.ModemDialTimeOut = 30000;
    }
    void TearDown() override
    {
        LinkFixture::TearDown();
        fModem.reset();
    }
    sim::TTransport Transport() const { return GetParam().Modem ? sim::TTransport::Modem : sim::TTransport::Pty; }
    int Com() const { return GetParam().Modem ? kModemComNumber : kAdapterCom; }
    QString AdapterName() const { return fDir.filePath(QStringLiteral("ttyAdapter")); }

    // The panel behind its adapter's name ("COM7", or the modem's "COM2": a link in the test's
    // folder to the pseudo-terminal).
    void PlugIn()
    {
        StartServer(Transport(), {}, {}, Com());
        QFile::remove(AdapterName());
        ASSERT_TRUE(QFile::link(fServer->DevicePath(), AdapterName()));
        QSettings(fSettingsFile, QSettings::IniFormat)
            .setValue(QStringLiteral("ComPorts/COM%1").arg(Com()), AdapterName());
    }
    void Unplug()
    {
        fServer.reset();
        QFile::remove(AdapterName());
    }
    TKAVBaseCommunication &Make()
    {
        if (GetParam().Modem) {
            fPort->SetLine(&fPlugged);
            fPanel.ConnectionType = ctModem;
            fModem = std::make_unique<THayesModem>(*fPort, fClock.Timers());
            fLink = std::make_unique<TKAVDialerCommunication>(fModem.get(), fPort.get(), fEnv);
        } else {
            fPanel.ComPort = kAdapterCom;
            fLink = std::make_unique<TKAVSerialCommunication>(fPort.get(), fEnv);
        }
        Attach(*fLink);
        return *fLink;
    }
    // A session: connected, one status request answered.
    void Session(TKAVBaseCommunication &aLink)
    {
        fRec = {};
        aLink.Connect();
        ASSERT_TRUE(WaitEvent(QStringLiteral("connected"))) << fRec.Events.join('|').toStdString();
        Expect(aLink);
        aLink.Get_Status_Request();
        ASSERT_TRUE(WaitReplies(1)) << fRec.Events.join('|').toStdString();
    }

    std::unique_ptr<THayesModem> fModem;
    TPluggedModemLine fPlugged{fServer};
};

// Between two sessions the next one opens the port again by its name (the modem is dialled again).
// During a session: a serial adapter plugged back before the retransmission takes it and the reply
// comes; a modem unplugged has lost its call, which ends at once with the system's reason before
// the failure, and the next session dials the modem plugged back.
TEST_P(KAVLineComesBackTest, TheNextSessionUsesTheLineAgain)
{
    const TLineBackRow &row = GetParam();
    ASSERT_NO_FATAL_FAILURE(PlugIn());
    TKAVBaseCommunication &link = Make();
    if (!row.DuringSession) {
        ASSERT_NO_FATAL_FAILURE(Session(link));
        Unplug();
        DrainEvents(); // whatever the port notices of it by itself
        ASSERT_NO_FATAL_FAILURE(PlugIn());
    } else {
        fRec = {};
        link.Connect();
        ASSERT_TRUE(WaitEvent(QStringLiteral("connected"))) << fRec.Events.join('|').toStdString();
        fServer->Panel().AddFault({sim::TFaultKind::Silence});
        Expect(link);
        link.Get_Status_Request();
        ASSERT_TRUE(WaitFor([&] { return fServer->Panel().RequestCount() == 1; }));
        // Back before the link's clock turns again: nothing of the session moves meanwhile.
        Unplug();
        ASSERT_NO_FATAL_FAILURE(PlugIn());
        if (row.Modem) {
            // The call has gone with its modem: the request waiting fails at once, once, after the
            // reason, and is never written into the gone port nor waited for.
            ASSERT_TRUE(WaitEvent(QStringLiteral("com:etCableError"), kGuardMs))
                << fRec.Events.join('|').toStdString();
            ASSERT_TRUE(fClock.Settle());
            const QStringList reasons = fRec.Events.filter(QRegularExpression("^info:COM2: "));
            EXPECT_EQ(reasons.size(), 1)
                << "the call's end says why once: " << fRec.Events.join('|').toStdString();
            EXPECT_LT(fRec.Events.indexOf(reasons.value(0)), fRec.Events.indexOf("com:etCableError"));
            EXPECT_EQ(fRec.CountPrefix("com:"), 1) << fRec.Events.join('|').toStdString();
            EXPECT_EQ(fRec.Count(QStringLiteral("info:Retransmitting . . .")), 0);
            EXPECT_TRUE(fRec.Replies.isEmpty());
            EXPECT_FALSE(link.Connected());
            EXPECT_FALSE(link.KAVTOLCTimeOutTimer().IsActive());
        } else {
            ASSERT_TRUE(WaitReplies(1, kGuardMs)) << "the retransmission did not reach the panel plugged back: "
                                                  << fRec.Events.join('|').toStdString();
            EXPECT_EQ(fRec.CountPrefix("com:etCableError"), 0) << fRec.Events.join('|').toStdString();
            EXPECT_EQ(fServer->Panel().RequestCount(), 1);
        }
        link.ClosePort();
        DrainEvents();
    }
    ASSERT_NO_FATAL_FAILURE(Session(link));
    if (row.Modem) {
        EXPECT_EQ(fServer->ModemCommands().filter(QStringLiteral("ATDT")).size(), 1)
            << "the modem plugged back was not dialled";
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, KAVLineComesBackTest, LineBackRows(), LineBackRowName);

// A request that cannot leave (the device unplugged during the session and not back) says why
// before the owner hears of the failure.
class KAVUnsentRequestTest : public KAVLineComesBackTest
{};

TEST_P(KAVUnsentRequestTest, ARequestThatCannotLeaveSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(PlugIn());
    TKAVBaseCommunication &link = Make();
    fRec = {};
    link.Connect();
    ASSERT_TRUE(WaitEvent(QStringLiteral("connected"))) << fRec.Events.join('|').toStdString();
    Unplug();
    DrainEvents();
    Expect(link);
    link.Get_Status_Request();
    const QRegularExpression failed(QStringLiteral("^com:et(CableError|RetryFailed)$"));
    ASSERT_TRUE(WaitFor([&] { return !fRec.Events.filter(failed).isEmpty(); }, kGuardMs))
        << fRec.Events.join('|').toStdString();
    const qsizetype at = fRec.Events.indexOf(fRec.Events.filter(failed).first());
    const QStringList reasons =
        fRec.Events.mid(0, at).filter(QRegularExpression(QStringLiteral("^info:COM%1: ").arg(Com())));
    EXPECT_FALSE(reasons.isEmpty()) << "no reason before the failure: " << fRec.Events.join('|').toStdString();
    EXPECT_TRUE(fRec.Replies.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Lines, KAVUnsentRequestTest,
                         ::testing::Values(TLineBackRow{"modem", true, true},
                                           TLineBackRow{"serial adapter", false, true}),
                         [](const ::testing::TestParamInfo<TLineBackRow> &aInfo) {
                             return std::string(aInfo.param.Modem ? "Modem" : "Serial");
                         });

// The modem unplugged while it dials, or under a connected call; plugged back, it is dialled again.
class KAVModemGoneTest : public KAVLineComesBackTest
{};

// Unplugged as it dials (the modem has not read the dial yet): that attempt fails with the port's
// reason, the later ones as the port cannot be opened again by its name, and the call is given up
// telling why its last attempt failed, once, just before "Call Cancelled".
TEST_P(KAVModemGoneTest, AModemUnpluggedAsItDialsSaysWhyTheCallFailed)
{
    ASSERT_NO_FATAL_FAILURE(PlugIn());
    TKAVBaseCommunication &link = Make();
    fServer->Freeze(true);
    fRec = {};
    link.Connect();
    Unplug();
    ASSERT_TRUE(WaitEvent(QStringLiteral("host:ConnectToPanelFailed"))) << fRec.Events.join('|').toStdString();
    const qsizetype cancelled = fRec.Events.indexOf(QStringLiteral("display:Call Cancelled"));
    ASSERT_GT(cancelled, 0) << fRec.Events.join('|').toStdString();
    EXPECT_EQ(fRec.Events.at(cancelled - 1), QStringLiteral("info:COM2: No such file or directory"))
        << fRec.Events.join('|').toStdString();
    EXPECT_EQ(fRec.Events.filter(QRegularExpression("^info:COM2: ")).size(), 1)
        << fRec.Events.join('|').toStdString();
    EXPECT_EQ(fModem->Attempt(), fEnv.Timings.ModemDialAttempts);
    EXPECT_FALSE(link.Connected());
    ASSERT_NO_FATAL_FAILURE(PlugIn());
    ASSERT_NO_FATAL_FAILURE(Session(link));
}

// A modem whose user does not watch its port (none is told of the device going): unplugged under a
// connected call, the modem's own carrier poll finds the port dead and ends the call as a carrier
// that drops, keeping the port's reason. A line without carrier detect alone would keep it up.
TEST_P(KAVModemGoneTest, TheCarrierPollEndsACallWhoseModemWent)
{
    ASSERT_NO_FATAL_FAILURE(PlugIn());
    fPort->SetLine(&fPlugged);
    fPort->Settings.ComNumber = kModemComNumber;
    fPort->Settings.Baud = kModemBaud;
    THayesModem modem(*fPort, fClock.Timers());
    modem.CarrierPoll = fEnv.Timings.ModemCarrierPoll;
    int connects = 0, closes = 0;
    modem.OnTapiConnect = [&](int) { ++connects; };
    modem.OnTapiPortClose = [&] { ++closes; };
    modem.Dial(fPanel.Phone);
    ASSERT_TRUE(WaitFor([&] { return connects == 1; }));
    Unplug();
    // The port closes itself as its device goes, and tells nobody here.
    ASSERT_TRUE(WaitFor([&] { return !fPort->IsOpen(); }));
    ASSERT_TRUE(fClock.Pass(3 * modem.CarrierPoll));
    ASSERT_FALSE(modem.CallConnected()) << "the call stayed up on a dead port";
    ASSERT_TRUE(WaitFor([&] { return closes == 1; }));
    EXPECT_TRUE(modem.PortGoneReason().startsWith(QStringLiteral("COM2: ")))
        << modem.PortGoneReason().toStdString();

    ASSERT_NO_FATAL_FAILURE(PlugIn());
    modem.Dial(fPanel.Phone);
    ASSERT_TRUE(WaitFor([&] { return connects == 2; }));
    EXPECT_EQ(fServer->ModemCommands().filter(QStringLiteral("ATDT")).size(), 1)
        << "the modem plugged back was not dialled";
    EXPECT_TRUE(modem.CancelCall());
    ASSERT_TRUE(WaitFor([&] { return closes == 2; }));
}

INSTANTIATE_TEST_SUITE_P(Lines, KAVModemGoneTest, ::testing::Values(TLineBackRow{"modem", true, true}),
                         [](const ::testing::TestParamInfo<TLineBackRow> &) { return std::string("Modem"); });

} // namespace
