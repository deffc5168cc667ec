// The fault campaign of the session core: random transports, random faults of the panel on the
// initiate, the status and the terminate request, and random cancels (while connecting, or
// connected with a write's Ready stored). Every session must settle (no hang: a watchdog per
// session), the connect's Ready fires exactly when the session was connected and never after a
// cancel, a cancelled write never fires its Ready, and every session ends ctDisconnected with both
// session timers stopped.
//
// Sessions: QELT_KAV_SESSION_CAMPAIGN_SESSIONS (default 60). Seed: QELT_KAV_SESSION_CAMPAIGN_SEED
// (default: the clock), printed so that a failing run can be repeated.
#include "KAVSessionFixture.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <iostream>

namespace {

constexpr int kCampaignTimeOut = 150;   // ms, the reply time-out of the campaign
constexpr int kSessionDeadline = 60000; // ms, a guard: a session's time-outs run on its clock

int EnvInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariable(name).toInt(&ok);
    return ok ? v : fallback;
}

enum class TCancel { None, WhileConnecting, Connected };

class KAVSessionCampaignTest : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        fClock.RunAheadAtOnce(); // every wait of a session is on the session's clock
    }

    void Campaign(quint32 seed, int sessions)
    {
        QRandomGenerator rng(seed);
        for (int n = 0; n < sessions; ++n) {
            SCOPED_TRACE(QStringLiteral("seed %1 session %2").arg(seed).arg(n).toStdString());
            RunSession(rng);
            if (HasFatalFailure())
                return;
        }
    }

    void RunSession(QRandomGenerator &rng)
    {
        TKAVLinkTimings timings = TestTimings();
        timings.ReplyTimeOut = kCampaignTimeOut;
        timings.SerialReplyTimeOut = {kCampaignTimeOut, kCampaignTimeOut, kCampaignTimeOut};
        MakeSession(timings);
        Ready = 0;
        Lines.clear();
        Described.clear();
        const sim::TTransport transport = rng.bounded(2) ? sim::TTransport::Tcp : sim::TTransport::Pty;
        Described << (transport == sim::TTransport::Tcp ? QStringLiteral("tcp") : QStringLiteral("pty"));
        StartServer(transport);
        // Faults on the first requests: initiate (1), status (2), terminate (3) when nothing retried.
        const sim::TFaultKind kinds[] = {sim::TFaultKind::BadCrc,   sim::TFaultKind::Silence,
                                         sim::TFaultKind::Nak,      sim::TFaultKind::Truncated,
                                         sim::TFaultKind::StaleTag, sim::TFaultKind::WrongLength,
                                         sim::TFaultKind::Garbage,  sim::TFaultKind::Split,
                                         sim::TFaultKind::Delay,    sim::TFaultKind::DroppedLine};
        const int faults = int(rng.bounded(3));
        for (int i = 0; i < faults; ++i) {
            sim::TFault fault{kinds[rng.bounded(int(std::size(kinds)))], 0, 1 + int(rng.bounded(3))};
            if (fault.Kind == sim::TFaultKind::Nak)
                fault.Param = int(QList<int>{1, 3, 4, 5}[rng.bounded(4)]); // 2 would ask about enciphering
            if (fault.Kind == sim::TFaultKind::Delay)
                fault.Param = int(rng.bounded(2 * kCampaignTimeOut));
            if (fault.Kind == sim::TFaultKind::Split)
                fault.Param = 1 + int(rng.bounded(8));
            fServer->Panel().AddFault(fault);
            Described << sim::FaultName(fault) + QStringLiteral("@%1").arg(fault.AtRequest);
        }
        const TCancel cancel = TCancel(rng.bounded(3));
        int written = 0;

        Connect();
        if (cancel == TCancel::WhileConnecting && fSession->SMConnectionStatus() == ctTryingToConnect) {
            // The cancel comes once the panel has the connect's first, second or third request (its
            // reply may be on its way), not at a time the machine's speed decides.
            const int cancelAt = 1 + int(rng.bounded(3));
            ASSERT_TRUE(WaitFor(
                [&] {
                    return fSession->SMConnectionStatus() != ctTryingToConnect
                           || fServer->Panel().RequestCount() >= cancelAt;
                },
                kSessionDeadline))
                << "the connect chain hung: " << Describe();
            if (fSession->SMConnectionStatus() == ctTryingToConnect) {
                fLog.btbnMultiClickCancel();
                ++CancelledConnecting;
                EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
                Settle();
                EXPECT_EQ(Ready, 0) << "Ready after a cancel";
                return;
            }
        }
        ASSERT_TRUE(WaitFor([&] { return fSession->SMConnectionStatus() != ctTryingToConnect; }, kSessionDeadline))
            << "the connect chain hung: " << Describe();
        // Ready fires exactly for a session that was connected (a connection that a failure ends
        // at once may already be gone).
        const bool connected = fSession->SMConnectionStatus() == ctConnected;
        if (!connected) {
            ++Failed;
            Settle();
            EXPECT_LE(Ready, 1);
            return;
        }
        EXPECT_EQ(Ready, 1);
        ++Connected;
        if (cancel == TCancel::Connected) {
            ++CancelledConnected;
            fSession->OnConfiguration_DownloadReady() = [&] { ++written; };
            fPrompt.Answers = {TPromptAnswer::paYes};
            fLog.btbnMultiClickCancel();
            DrainEvents(); // the answer comes from the event loop
            EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
        } else {
            fSession->DisconnectFromPanel([] {});
        }
        Settle();
        EXPECT_EQ(Ready, 1);
        EXPECT_EQ(written, 0) << "a cancelled write fired its Ready";
    }

    // The watchdog: the session must come to rest, disconnected, within the deadline.
    void Settle()
    {
        EXPECT_TRUE(WaitFor(
            [&] {
                const bool linkQuiet = !CurrentKAVLink || !CurrentKAVLink->KAVTOLCTimeOutTimer().IsActive();
                return fSession->SMConnectionStatus() == ctDisconnected && linkQuiet;
            },
            kSessionDeadline))
            << "the session did not settle: " << EnumName(fSession->SMConnectionStatus()).toStdString() << " "
            << Describe();
        DrainEvents();
        EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
        EXPECT_FALSE(fSession->PanelStatusTimer().IsActive());
        EXPECT_FALSE(fSession->IdleTimer().IsActive());
        if (CurrentKAVLink)
            CurrentKAVLink->ClosePort();
        fSession.reset();
        fServer.reset();
    }

    // The session's transport, faults, lines and requests, for a failure message.
    std::string Describe() const
    {
        QStringList commands;
        for (const int c : Commands())
            commands << QString::number(c);
        return (Described.join(QLatin1Char(' ')) + QStringLiteral(" | ") + Lines.join(QLatin1Char('/'))
                + QStringLiteral(" | ") + commands.join(QLatin1Char(',')))
            .toStdString();
    }

    QStringList Described;
    int Connected = 0, Failed = 0, CancelledConnecting = 0, CancelledConnected = 0;
};

TEST_F(KAVSessionCampaignTest, RandomFaultsAndCancels)
{
    const quint32 seed =
        quint32(EnvInt("QELT_KAV_SESSION_CAMPAIGN_SEED", int(QDateTime::currentMSecsSinceEpoch())));
    const int sessions = EnvInt("QELT_KAV_SESSION_CAMPAIGN_SESSIONS", 60);
    std::cout << "session campaign seed " << seed << ", " << sessions << " sessions" << std::endl;
    RecordProperty("seed", std::to_string(seed));
    Campaign(seed, sessions);
    std::cout << "connected " << Connected << " (cancelled " << CancelledConnected << "), failed " << Failed
              << ", cancelled while connecting " << CancelledConnecting << std::endl;
}

} // namespace
