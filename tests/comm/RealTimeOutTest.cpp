// Each link's reply time-out on the program's real timers and the machine's clock (every other link
// case runs its timers on a test's clock): a silent panel's first retransmission comes no earlier
// than the reply time-out configured for the case after the request went out, measured on a
// monotonic clock (a loaded machine can only make it later), and in the least late of several
// tries within a small margin after it (support/RealLateness.h). They take real time: the time-outs'.
#include "ConvLinkFixture.h"
#include "LinkFixture.h"
#include "support/RealLateness.h"

#include "comm/HayesModem.h"
#include "comm/uKAVDialerComm.h"
#include "comm/uKAVSerialComm.h"
#include "comm/uKAVTcpIpComm.h"

#include <QElapsedTimer>

#include <optional>

namespace {

// The reply time-out of these cases: a tenth of it lies well above the margin and the scheduler's
// noise (support/RealLateness.h).
constexpr int kRealReplyTimeOut = 1000;
const QString kRealRetransmitting = QStringLiteral("Retransmitting . . .");

// The program's own timers, made as the program makes them.
TTimerFactory RealTimers()
{
    return [](TTimerKind aKind) -> std::unique_ptr<TIntervalTimer> {
        return std::make_unique<TQtIntervalTimer>(aKind);
    };
}

// When a try's request went out and when its first retransmission was told, on a monotonic clock.
struct TRetransmissionWatch
{
    QElapsedTimer Clock;
    std::optional<qint64> Sent;          // ns: the first transmission (just before it, at the latest)
    std::optional<qint64> Retransmitted; // ns: "Retransmitting . . ." (just after it, at the earliest)

    // A new try.
    void Start()
    {
        Clock.start();
        Sent.reset();
        Retransmitted.reset();
    }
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
    // The try's time-out as it was kept: never below the one configured, and within the guard. How
    // late it came after the one configured (ns); nothing when the try did not retransmit.
    std::optional<qint64> Kept(int aTimeOutMs) const
    {
        EXPECT_TRUE(Sent && Retransmitted) << "no retransmission";
        if (!Sent || !Retransmitted)
            return std::nullopt;
        const qint64 kept = *Retransmitted - *Sent;
        EXPECT_GE(kept, aTimeOutMs * kNsPerMs) << "retransmitted " << kept / 1000 << " us after the request";
        EXPECT_LT(kept, kGuardMs * kNsPerMs);
        return kept - aTimeOutMs * kNsPerMs;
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

// Each try a status request whose first transmission goes unanswered.
TEST_P(KAVRealTimeOutTest, ASilentPanelsRequestIsSentAgainNoEarlierThanTheTimeOut)
{
    TKAVBaseCommunication &link = Open();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(link.KAVTOLCTimeOutTimer().Interval(), kRealReplyTimeOut);
    TRetransmissionWatch watch;
    link.OnInfo = [this, &watch](const QString &aInfo) {
        watch.NoteInfo(aInfo);
        fRec.Events << "info:" + aInfo;
    };
    int tries = 0;
    ExpectLeastWithinMargin("reply_time_out", kRealReplyTimeOut, [&]() -> std::optional<qint64> {
        ++tries;
        fServer->Panel().AddFault({sim::TFaultKind::Silence});
        Expect(link);
        watch.Start();
        watch.NoteSent(); // the reply timer starts in the request's own call
        link.Get_Status_Request();
        if (!WaitReplies(tries, kGuardMs)) {
            ADD_FAILURE() << "the retransmission was not answered";
            return std::nullopt;
        }
        return watch.Kept(kRealReplyTimeOut);
    });
    EXPECT_EQ(fServer->Panel().RequestCount(), 2 * tries);
    EXPECT_EQ(fRec.Count("info:" + kRealRetransmitting), tries);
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

// The serial line (true) and the modem's call (false); each try a status read whose first request
// (the initiate, or on the call already up the status request) goes unanswered once.
TEST_P(ConvRealTimeOutTest, ASilentPanelsRequestIsSentAgainNoEarlierThanTheTimeOut)
{
    const bool serial = GetParam();
    StartServer(serial ? sim::TTransport::Pty : sim::TTransport::Modem);
    TConvLinkTimings timings = ConvTestTimings();
    timings.ReplyTimeOut = kRealReplyTimeOut;
    timings.ModemDialTimeOut = kGuardMs;
    TCommunication &link = MakeLink(serial, timings);
    SamePasscodes();
    TRetransmissionWatch watch;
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
    ExpectLeastWithinMargin("reply_time_out", kRealReplyTimeOut, [&]() -> std::optional<qint64> {
        fRec.clear();
        fSim->AddFault({sim::TConvFaultKind::Silence});
        watch.Start();
        if (!Run(129, kGuardMs)) {
            ADD_FAILURE() << fRec.join('|').toStdString();
            return std::nullopt;
        }
        EXPECT_EQ(Errors(), QStringList());
        EXPECT_TRUE(fRec.contains("upload")) << fRec.join('|').toStdString();
        EXPECT_EQ(Count("info:" + kRealRetransmitting), 1);
        return watch.Kept(kRealReplyTimeOut);
    });
}

INSTANTIATE_TEST_SUITE_P(Lines, ConvRealTimeOutTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &aInfo) {
                             return aInfo.param ? "Serial" : "Modem";
                         });

} // namespace
