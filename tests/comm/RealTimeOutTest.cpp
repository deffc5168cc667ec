// Each link's reply time-out on the program's real timers and the machine's clock (every other link
// case runs its timers on a test's clock): a silent panel's first retransmission comes no earlier
// than the reply time-out configured for the case after the request went out, measured on a
// monotonic clock, and within a guard far above it. A loaded machine can only make it later.
#include "ConvLinkFixture.h"
#include "LinkFixture.h"

#include "comm/HayesModem.h"
#include "comm/uKAVDialerComm.h"
#include "comm/uKAVSerialComm.h"
#include "comm/uKAVTcpIpComm.h"

#include <QElapsedTimer>

#include <optional>

namespace {

// The reply time-out of these cases.
constexpr int kRealReplyTimeOut = 400;
const QString kRealRetransmitting = QStringLiteral("Retransmitting . . .");

// The program's own timers, made as the program makes them.
TTimerFactory RealTimers()
{
    return [](TTimerKind aKind) -> std::unique_ptr<TIntervalTimer> {
        return std::make_unique<TQtIntervalTimer>(aKind);
    };
}

// When the request went out and when its first retransmission was told, on a monotonic clock.
struct TRetransmissionWatch
{
    QElapsedTimer Clock;
    std::optional<qint64> Sent;          // ns: the first transmission (just before it, at the latest)
    std::optional<qint64> Retransmitted; // ns: "Retransmitting . . ." (just after it, at the earliest)

    void Start() { Clock.start(); }
    void NoteSent()
    {
        if (!Sent)
            Sent = Clock.nsecsElapsed();
    }
    void NoteInfo(const QString &aInfo)
    {
        if (aInfo == kRealRetransmitting && !Retransmitted)
            Retransmitted = Clock.nsecsElapsed();
    }
    // The time-out as it was kept, in ms: never below the one configured, and within the guard.
    void ExpectKept(int aTimeOutMs) const
    {
        ASSERT_TRUE(Sent && Retransmitted);
        const qint64 kept = *Retransmitted - *Sent;
        EXPECT_GE(kept, qint64(aTimeOutMs) * 1000000)
            << "retransmitted " << kept / 1000 << " us after the request";
        EXPECT_LT(kept, qint64(kGuardMs) * 1000000);
    }
};

// ---- The addressable links ----

enum class TKAVLine { Serial, Tcp, Modem };

void PrintTo(TKAVLine aLine, std::ostream *aOut)
{
    *aOut << (aLine == TKAVLine::Serial ? "Serial" : aLine == TKAVLine::Tcp ? "Tcp" : "Modem");
}

class KAVRealTimeOutTest : public LinkFixture, public ::testing::WithParamInterface<TKAVLine>
{
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        // The link's timers, the modem's and the simulated panel's delays on the real clock.
        sim::SetCurrentTestTime(nullptr);
        fEnv.Timers = RealTimers();
        fEnv.Timings.ReplyTimeOut = kRealReplyTimeOut;
        fEnv.Timings.SerialReplyTimeOut = {kRealReplyTimeOut, kRealReplyTimeOut, kRealReplyTimeOut};
        fEnv.Timings.ModemDialTimeOut = kGuardMs;
    }
    void TearDown() override
    {
        LinkFixture::TearDown();
        fModem.reset();
    }

    // The link of the case's kind, connected to the simulated panel.
    TKAVBaseCommunication &Open()
    {
        switch (GetParam()) {
        case TKAVLine::Serial:
            StartServer(sim::TTransport::Pty);
            fLink = std::make_unique<TKAVSerialCommunication>(fPort.get(), fEnv);
            break;
        case TKAVLine::Tcp:
            StartServer(sim::TTransport::Tcp);
            fPanel.ConnectionType = ctTcpIp;
            fLink = std::make_unique<TKAVTcpIpCommunication>(fPort.get(), fEnv);
            break;
        case TKAVLine::Modem:
            StartServer(sim::TTransport::Modem, {}, {}, kModemComNumber);
            fPort->SetLine(&fServer->Line());
            fPanel.ConnectionType = ctModem;
            fModem = std::make_unique<THayesModem>(*fPort, RealTimers());
            fLink = std::make_unique<TKAVDialerCommunication>(fModem.get(), fPort.get(), fEnv);
            break;
        }
        Attach(*fLink);
        fLink->Connect();
        if (GetParam() != TKAVLine::Serial) {
            EXPECT_TRUE(WaitEvent(QStringLiteral("connected"), kGuardMs));
        }
        EXPECT_TRUE(fLink->Connected());
        return *fLink;
    }

    std::unique_ptr<THayesModem> fModem;
};

TEST_P(KAVRealTimeOutTest, ASilentPanelsRequestIsSentAgainNoEarlierThanTheTimeOut)
{
    TKAVBaseCommunication &link = Open();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(link.KAVTOLCTimeOutTimer().Interval(), kRealReplyTimeOut);
    fServer->Panel().AddFault({sim::TFaultKind::Silence});
    Expect(link);
    TRetransmissionWatch watch;
    watch.Start();
    link.OnInfo = [this, &watch](const QString &aInfo) {
        watch.NoteInfo(aInfo);
        fRec.Events << "info:" + aInfo;
    };
    watch.NoteSent(); // the reply timer starts in the request's own call
    link.Get_Status_Request();
    ASSERT_TRUE(WaitReplies(1, kGuardMs)) << "the retransmission was not answered";
    watch.ExpectKept(kRealReplyTimeOut);
    EXPECT_EQ(fServer->Panel().RequestCount(), 2);
    EXPECT_EQ(fRec.Count("info:" + kRealRetransmitting), 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, KAVRealTimeOutTest,
                         ::testing::Values(TKAVLine::Serial, TKAVLine::Tcp, TKAVLine::Modem),
                         [](const ::testing::TestParamInfo<TKAVLine> &aInfo) {
                             return aInfo.param == TKAVLine::Serial ? "Serial"
                                    : aInfo.param == TKAVLine::Tcp  ? "Tcp"
                                                                    : "Modem";
                         });

// ---- The conventional link ----

class ConvRealTimeOutTest : public ConvLinkFixture, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        ConvLinkFixture::SetUp();
        sim::SetCurrentTestTime(nullptr);
        fUseTimers = RealTimers();
    }
};

// The serial line (true) and the modem's call (false); the session's first request, the initiate,
// goes unanswered once.
TEST_P(ConvRealTimeOutTest, ASilentPanelsRequestIsSentAgainNoEarlierThanTheTimeOut)
{
    const bool serial = GetParam();
    StartServer(serial ? sim::TTransport::Pty : sim::TTransport::Modem);
    TConvLinkTimings timings = ConvTestTimings();
    timings.ReplyTimeOut = kRealReplyTimeOut;
    timings.ModemDialTimeOut = kGuardMs;
    TCommunication &link = MakeLink(serial, timings);
    SamePasscodes();
    fSim->AddFault({sim::TConvFaultKind::Silence});
    TRetransmissionWatch watch;
    watch.Start();
    link.OnInfo = [this, &watch](const QString &aInfo) {
        watch.NoteInfo(aInfo);
        fRec << "info:" + aInfo;
    };
    // Told just before the reply timer starts.
    link.OnPacket = [this, &watch](const QByteArray &aFrame, bool aIn) {
        if (!aIn)
            watch.NoteSent();
        (aIn ? fIn : fOut) << aFrame;
    };
    ASSERT_TRUE(Run(129, kGuardMs)) << fRec.join('|').toStdString();
    EXPECT_EQ(Errors(), QStringList());
    EXPECT_TRUE(fRec.contains("upload")) << fRec.join('|').toStdString();
    watch.ExpectKept(kRealReplyTimeOut);
    EXPECT_EQ(Count("info:" + kRealRetransmitting), 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, ConvRealTimeOutTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &aInfo) {
                             return aInfo.param ? "Serial" : "Modem";
                         });

} // namespace
