// The fault campaign of the request chains: every chain the session has (TKAVSessionChains) run
// against the simulated panel over a loopback socket or a pseudo-terminal, with random operations,
// random faults of the panel inside them and random cancels. What must hold for every session:
//  - no hang: each operation and then the session come to rest within a deadline (the watchdog);
//  - no wrong byte written: every block the panel took equals the configured panel's encoder bytes
//    for its key (a delete record the delete record of a device the configuration lacks);
//  - no wrong byte read: a read whose Ready fires has every block, internal point and configured
//    device of the configuration in the actual panel as the panel holds it;
//  - no success over a reply of the wrong length: an operation during which the panel sent a block,
//    range or valid device list one byte short or long fails (never zero-filled or cut);
//  - no success after a failure: an operation's Ready never fires once the session has failed, but
//    for a write's, which the disconnect after an error fires with SessionError set (how the main
//    window tells a failed write); a write's Ready without SessionError only when the panel holds
//    every block of the configuration, a read's only when the panel answered every receiver and
//    user key of it;
//  - a cancel ends the session ctDisconnected and the operation's Ready does not fire after it;
//  - every road to an end ends: a panel whose every reply comes later than the time-out, or under
//    another tag, from some request on; a terminate answered 0, refused with a body, answered with
//    another status, or never; a disconnect asked (as the diagnostics window's) while a request is
//    in flight. The operation ends within its bound (three transmissions of a request, the
//    terminate's time-out and a margin), and its window with it (Close, "Save as"); a read or a write
//    whose every block went through ends with its Ready whatever the terminate's reply was.
//
// `make test` runs a fixed list of seeds (a seed that once found a fault among them); `make soak` a
// seed from the clock (QELT_KAV_CHAIN_CAMPAIGN_SEED=random) for QELT_KAV_CHAIN_CAMPAIGN_SESSIONS
// sessions. Each run prints its seed; QELT_KAV_CHAIN_CAMPAIGN_SEED=<seed> repeats it.
#include "KAVChainRig.h"

#include "devices/ConfiguredDevice.h"
#include "devices/DefaultDevicesComponent.h"
#include "devices/PropDevice.h"
#include "property_model/EnumInfo.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <iostream>
#include <set>

namespace {

using namespace kavchain;

constexpr int kCampaignTimeOut = 100; // ms, the reply time-out of the campaign
constexpr int kDeadline = 60000;      // ms, a guard: an operation, and then the session, settle within it
// Connected with no reply awaited this long on the session's clock: the chain has stopped.
constexpr int kStoppedAfter = 400;
// The bound of an end on the session's clock (the time the session waited): a request's three
// transmissions, the terminate's time-out, and the pauses and polls between them.
constexpr int kRoadBound = 3 * kCampaignTimeOut + kCampaignTimeOut + 1000;

int EnvInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariable(name).toInt(&ok);
    return ok ? v : fallback;
}

// The roads to an end a session may take besides the random faults (one a session, on its first
// operation; the terminate's reply for the whole session).
enum class TRoad { None, Late, Shifted, Terminate, Disconnect };

struct TOpState
{
    TOp Op = TOp::Count;
    int Ready = 0;
    bool ErrorAtReady = false;       // the session had failed for good when Ready fired
    bool CompleteAtReady = true;     // a write: the panel held every block when Ready fired
    bool SameAtReady = true;         // a read: the actual panel held what the panel holds when Ready fired
    bool WrongLengthAtReady = false; // a reply of the wrong length had been sent when Ready fired
    int ReadyAtCancel = -1;          // cancelled: the Ready count at the cancel
    bool FailureReported = false;    // a write's Ready fired with SessionError set: the write failed
    bool Failed = false;
};

class KAVChainCampaignTest : public KAVChainRig
{
protected:
    // The campaign of one seed, and what it met.
    void RunCampaign(quint32 seed, int sessions)
    {
        std::cout << "chain campaign seed " << seed << ", " << sessions << " sessions" << std::endl;
        RecordProperty("seed", std::to_string(seed));
        Campaign(seed, sessions);
        for (size_t op = 0; op < size_t(TOp::Count); ++op)
            std::cout << kOpNames[op] << " " << Succeeded[op] << "/" << Runs[op] << "  ";
        std::cout << "\ncancelled " << Cancelled << ", blocks checked " << BlocksChecked << ", reads checked "
                  << ReadsChecked << ", replies of the wrong length sent " << WrongLengthServed << std::endl;
        std::cout << "cancel questions left open " << CancelsHeld << " (" << HeldWhileConnected
                  << " answered while connected), requests answered meanwhile " << RequestsWhileAsked << std::endl;
        std::cout << "roads taken: late " << RoadsTaken[1] << ", shifted tags " << RoadsTaken[2] << ", terminate "
                  << RoadsTaken[3] << ", disconnect " << RoadsTaken[4] << std::endl;
        // Most held cancels come mid-operation: the operation waited for the answer.
        if (CancelsHeld >= 5) {
            EXPECT_GT(HeldWhileConnected, 0) << "no disconnect question stood while the session was connected";
        }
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
        MakeSession(kCampaignTimeOut);
        Lines.clear();
        Described.clear();
        fHost.Ended = 0;
        const sim::TTransport transport = rng.bounded(3) ? sim::TTransport::Tcp : sim::TTransport::Pty;
        Described << (transport == sim::TTransport::Tcp ? QStringLiteral("tcp") : QStringLiteral("pty"));
        ASSERT_NO_FATAL_FAILURE(StartServer(transport));

        // A fifth of the sessions take one of the roads to an end. The terminate's reply is set for
        // the whole session: 0, a refusal with a body, a short refusal, another status, or none.
        const TRoad road = rng.bounded(5) ? TRoad::None : TRoad(1 + rng.bounded(4));
        bool terminateAnswered = true;
        if (road == TRoad::Terminate) {
            static const char *const replies[] = {"00", "ff0100", "ff02", "01", "never"};
            const char *reply = replies[rng.bounded(int(std::size(replies)))];
            terminateAnswered = QByteArray(reply) != "never";
            if (!terminateAnswered)
                fServer->Panel().SetTerminateSilent();
            else
                fServer->Panel().SetTerminateReply(QByteArray::fromHex(reply));
            Described << QStringLiteral("terminate:%1").arg(QLatin1String(reply));
        }

        // A third of the sessions start their first operation disconnected: the operation connects
        // and closes the session at its end.
        bool failed = false;
        if (rng.bounded(3)) {
            fHost.Connect([] {});
            ASSERT_TRUE(WaitFor([&] { return fSession->SMConnectionStatus() != ctTryingToConnect; }, kDeadline))
                << "the connect hung: " << Describe();
            if (fSession->SMConnectionStatus() != ctConnected)
                failed = true;
        } else {
            Described << QStringLiteral("opened-by-op");
        }

        QList<std::shared_ptr<TOpState>> states;
        const int operations = 1 + int(rng.bounded(2));
        for (int i = 0; i < operations && !failed; ++i) {
            const bool wasConnected = fSession->SMConnectionStatus() == ctConnected;
            if (i > 0 && !wasConnected)
                break;
            const TOp op = TOp(rng.bounded(int(TOp::Count)));
            ++Runs[size_t(op)];
            Described << QString::fromLatin1(kOpNames[size_t(op)]);
            // Faults inside the operation: on one of its next requests.
            const int base = fServer->Panel().RequestCount();
            // The road of the session starts at one of the first operation's requests; that
            // operation and a session whose terminate is answered otherwise take no other fault.
            const bool roadOp = i == 0 && road != TRoad::None && road != TRoad::Terminate;
            const bool plain = roadOp || road == TRoad::Terminate;
            const int roadAt = base + 1 + int(rng.bounded(wasConnected ? 30 : 32));
            if (roadOp) {
                switch (road) {
                case TRoad::Late:
                    fServer->Panel().SetLateFrom(roadAt,
                                                 2 * kCampaignTimeOut + int(rng.bounded(kCampaignTimeOut)));
                    break;
                case TRoad::Shifted: fServer->Panel().SetTagShift(1 + int(rng.bounded(255)), roadAt); break;
                // Replies half a time-out late: the disconnect comes while a request is in flight.
                case TRoad::Disconnect: fServer->Panel().SetLateFrom(roadAt, kCampaignTimeOut / 2); break;
                default: break;
                }
                static const char *const names[] = {"", "late", "shifted", "", "disconnect"};
                Described << QStringLiteral("%1@%2").arg(QLatin1String(names[int(road)])).arg(roadAt);
            }
            const int faults = plain ? 0 : rng.bounded(4) ? int(rng.bounded(3)) : 0;
            // The operations that read blocks, ranges or device lists get a block one byte short or
            // long more often than the others' share of the faults would give them.
            const bool readsBlocks =
                op == TOp::Read || op == TOp::Write || op == TOp::Diagnostics || op == TOp::Mapping;
            const bool blockFault = !plain && readsBlocks && rng.bounded(3) == 0;
            for (int f = 0; f < faults + int(blockFault); ++f) {
                sim::TFault fault = f < faults ? RandomFault(rng)
                                               : sim::TFault{rng.bounded(2) ? sim::TFaultKind::ShortBlock
                                                                            : sim::TFaultKind::LongBlock};
                fault.AtRequest = base + 1 + int(rng.bounded(wasConnected ? 40 : 42));
                fServer->Panel().AddFault(fault);
                Described << sim::FaultName(fault) + QStringLiteral("@%1").arg(fault.AtRequest);
            }
            const bool cancel = !plain && rng.bounded(5) == 0;
            const int cancelAfter = base + 1 + int(rng.bounded(30));
            // Shared with the Ready event, which may come late (it must not, after a failure).
            auto state = std::make_shared<TOpState>();
            state->Op = op;
            states.append(state);
            const qsizetype firstLine = Lines.size();
            const qsizetype countedBefore = fServer->Panel().CountedReads().size();
            const int blockFaultsBefore = fServer->Panel().BlockFaultsServed();
            StartOperation(op, [this, state, op, firstLine, countedBefore, blockFaultsBefore] {
                ++state->Ready;
                if (op == TOp::Write && fSession->SessionError()) {
                    state->FailureReported = true;
                    return;
                }
                state->WrongLengthAtReady = fServer->Panel().BlockFaultsStanding(blockFaultsBefore) > 0;
                state->ErrorAtReady = state->ErrorAtReady || FailedSince(firstLine);
                if (op == TOp::Write)
                    state->CompleteAtReady = WriteComplete();
                if (op == TOp::Read) {
                    state->CompleteAtReady = ReadComplete(countedBefore);
                    state->SameAtReady = ReadSame();
                    ++ReadsChecked;
                }
            });
            // The operation has ended when its Ready fired, when the session has come to rest
            // disconnected, or when it stays connected with no reply awaited (a chain that stopped).
            qint64 idleSince = -1; // on the session's clock
            auto ended = [&] {
                const bool stopped = fSession->SMConnectionStatus() == ctConnected && CurrentKAVLink
                                     && !CurrentKAVLink->OnDataReady
                                     && !CurrentKAVLink->KAVTOLCTimeOutTimer().IsActive();
                if (!stopped)
                    idleSince = -1;
                else if (idleSince < 0)
                    idleSince = fClock.Now();
                return state->Ready > 0 || Quiet() || (idleSince >= 0 && fClock.Now() - idleSince > kStoppedAfter);
            };
            if (cancel) {
                EXPECT_TRUE(
                    WaitFor([&] { return ended() || fServer->Panel().RequestCount() >= cancelAfter; }, kDeadline))
                    << "neither ended nor at the cancel's request: " << Describe();
                // Cancel on a window whose session has already closed cancels nothing.
                if (fSession->SMConnectionStatus() != ctDisconnected) {
                    state->ReadyAtCancel = state->Ready;
                    Described << QStringLiteral("cancel@%1").arg(fServer->Panel().RequestCount());
                    // Some cancels leave the disconnect question open a while: the operation waits
                    // for the answer (No goes on, Yes ends the session), and the cancel counts from it. The operation may end while
                    // the question is open: an answer once the operation's own closing disconnect is
                    // under way (the session disconnected, the panel's reply to the end of the session
                    // not in yet) cancels nothing, and the Ready that follows is the operation's own.
                    const bool held = fSession->SMConnectionStatus() == ctConnected && rng.bounded(2);
                    const int requestsAtAsk = fServer->Panel().RequestCount();
                    if (held) {
                        fPrompt.HoldFor = 50 + int(rng.bounded(200));
                        fPrompt.BeforeAnswer = [this, state, requestsAtAsk] {
                            // A request sent again after its time-out (a new tag, the same command
                            // and arguments) is the one on its way, not a new one.
                            const QList<QByteArray> all = fServer->Panel().Requests();
                            int asked = 0;
                            QByteArray last =
                                requestsAtAsk > 0 ? all.value(requestsAtAsk - 1).mid(3) : QByteArray();
                            for (qsizetype i = requestsAtAsk; i < all.size(); ++i) {
                                if (all.at(i).mid(3) != last)
                                    ++asked;
                                last = all.at(i).mid(3);
                            }
                            RequestsWhileAsked += asked;
                            // While the question stands in a session still connected, the
                            // operation's next request waits for the answer: the panel sees at
                            // most the one that was on its way when Cancel was pressed.
                            if (fSession->SMConnectionStatus() == ctConnected) {
                                ++HeldWhileConnected;
                                EXPECT_LE(asked, 1) << "requests went on while the disconnect question stood";
                            }
                            if (fSession->SMConnectionStatus() == ctDisconnected) {
                                state->ReadyAtCancel = -1;
                                Described << QStringLiteral("answered-after-the-end");
                            } else if (fSession->EndingOperation()) {
                                // Its chain reached its end under the question: it is told as it
                                // ended once the question is answered, whatever the answer.
                                state->ReadyAtCancel = -1;
                                Described << QStringLiteral("ended-under-the-question");
                            } else {
                                state->ReadyAtCancel = state->Ready;
                            }
                        };
                        Described << QStringLiteral("held%1").arg(fPrompt.HoldFor);
                    }
                    fLog.btbnMultiClickCancel();
                    ++Cancelled;
                    if (held) {
                        ++CancelsHeld;
                        EXPECT_EQ(fPrompt.Open, 1) << "the disconnect question was not left open";
                        EXPECT_TRUE(WaitFor([&] { return fPrompt.Open == 0; }, kDeadline));
                    }
                    break;
                }
            }
            // The road starts when the panel has its request: a disconnect is asked then. Its time
            // is the session's clock's.
            qint64 roadStart = -1;
            const auto sinceRoad = [&] { return fClock.Now() - roadStart; };
            qint64 endedAfter = -1;
            auto endedOnRoad = [&] {
                if (roadOp && roadStart < 0 && fServer->Panel().RequestCount() >= roadAt) {
                    roadStart = fClock.Now();
                    if (road == TRoad::Disconnect && fSession->SMConnectionStatus() == ctConnected) {
                        Described << QStringLiteral("disconnected");
                        fHost.Connect_Disconnect(); // the diagnostics window's Disconnect
                    }
                }
                const bool done = ended();
                if (done && roadStart >= 0 && endedAfter < 0)
                    endedAfter = sinceRoad();
                return done;
            };
            ASSERT_TRUE(WaitFor(endedOnRoad, kDeadline)) << "the operation hung: " << Describe();
            if (roadStart >= 0) {
                ++RoadsTaken[size_t(road)];
                EXPECT_LE(endedAfter, kRoadBound) << "the operation did not end within its bound: " << Describe();
                // A panel that never answers in time or under the request's tag is given up: the
                // session ends (a road that began after the operation's last request ends the next).
                if (road != TRoad::Disconnect && state->Ready == 0) {
                    EXPECT_TRUE(WaitFor([&] { return Quiet(); }, kDeadline)) << Describe();
                    EXPECT_LE(sinceRoad(), kRoadBound)
                        << "the session did not end within its bound: " << Describe();
                    EXPECT_LE(fLog.RetryCount(), 2) << "a request was sent more than three times: " << Describe();
                }
            }
            // An operation that opened the session fires its Ready once the session has closed.
            if (state->Ready == 0 && fSession->SMConnectionStatus() != ctConnected) {
                EXPECT_TRUE(WaitFor([&] { return state->Ready > 0 || Quiet(); }, kDeadline))
                    << "no Ready after the session closed: " << Describe();
            }
            DrainEvents();
            WrongLengthServed += fServer->Panel().BlockFaultsServed() - blockFaultsBefore;
            if (state->Ready > 0 && !state->FailureReported) {
                ++Succeeded[size_t(op)];
            } else {
                state->Failed = true;
                failed = true;
                // The window the operation showed ends with it: its closing line, Close, "Save as".
                const bool showsWindow = op != TOp::Status && op != TOp::Diagnostics;
                if (showsWindow && fLog.Visible() && fSession->SMConnectionStatus() == ctDisconnected) {
                    EXPECT_EQ(fLog.MultiButton(), TMultiButton::mbClose)
                        << "the window did not end: " << Describe();
                    EXPECT_TRUE(fLog.SaveEnabled()) << Describe();
                }
            }
        }
        const qint64 endStart = fClock.Now();
        const bool endedHere = fSession->SMConnectionStatus() == ctConnected;
        if (endedHere)
            fSession->DisconnectFromPanel([] {});
        ASSERT_NO_FATAL_FAILURE(Settle());
        if (road == TRoad::Terminate) {
            ++RoadsTaken[size_t(road)];
            // Whatever the terminate's reply, the session ends within the terminate's time-out, and
            // a read or a write whose every block went through is not lost.
            if (endedHere) {
                EXPECT_LE(fClock.Now() - endStart, kCampaignTimeOut + 1000)
                    << "the end took too long: " << Describe();
            }
            for (const auto &state : states)
                if (state->Op == TOp::Read || state->Op == TOp::Write) {
                    EXPECT_EQ(state->Ready, 1)
                        << "the operation was lost to the terminate's reply: " << Describe();
                    // A terminate never answered is given up after its time-out, which the session
                    // reports as its error (as for a panel gone silent); any reply ends it cleanly.
                    if (terminateAnswered) {
                        EXPECT_FALSE(state->FailureReported) << Describe();
                    }
                }
        }
        for (const auto &state : states) {
            EXPECT_LE(state->Ready, 1) << Describe();
            EXPECT_FALSE(state->ErrorAtReady) << "success after a failure: " << Describe();
            EXPECT_TRUE(state->CompleteAtReady) << "Ready with the operation incomplete: " << Describe();
            EXPECT_TRUE(state->SameAtReady) << "a read succeeded with wrong data: " << Describe();
            EXPECT_FALSE(state->WrongLengthAtReady) << "success over a reply of the wrong length: " << Describe();
            if (state->ReadyAtCancel >= 0) {
                EXPECT_EQ(state->Ready, state->ReadyAtCancel) << "Ready after a cancel: " << Describe();
            } else if (state->Failed && !state->FailureReported) {
                EXPECT_EQ(state->Ready, 0) << "Ready after a failure: " << Describe();
            }
        }
        CheckWrites();
    }

    sim::TFault RandomFault(QRandomGenerator &rng) const
    {
        const sim::TFaultKind kinds[] = {sim::TFaultKind::BadCrc,   sim::TFaultKind::Silence,
                                         sim::TFaultKind::Nak,      sim::TFaultKind::Truncated,
                                         sim::TFaultKind::StaleTag, sim::TFaultKind::WrongLength,
                                         sim::TFaultKind::Garbage,  sim::TFaultKind::Split,
                                         sim::TFaultKind::Delay,    sim::TFaultKind::DroppedLine,
                                         sim::TFaultKind::Coalesce, sim::TFaultKind::ShortBlock,
                                         sim::TFaultKind::LongBlock};
        sim::TFault fault{kinds[rng.bounded(int(std::size(kinds)))]};
        if (fault.Kind == sim::TFaultKind::Nak)
            fault.Param = int(QList<int>{1, 3, 4, 5}[rng.bounded(4)]); // 2 would ask about enciphering
        if (fault.Kind == sim::TFaultKind::Delay)
            fault.Param = int(rng.bounded(2 * kCampaignTimeOut));
        if (fault.Kind == sim::TFaultKind::Split)
            fault.Param = 1 + int(rng.bounded(8));
        return fault;
    }

    // The keys of every block, internal point and configured device of the configuration.
    QList<sim::TBlockKey> ConfigurationKeys() const
    {
        QList<sim::TBlockKey> keys{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {5, 1, 0}, {5, 2, 0}};
        for (uint8_t n = 1; n <= 8; ++n)
            keys.append({4, n, 0});
        for (const auto &[category, range] : fRanges)
            for (int a = range.Start; a <= range.End; ++a)
                keys.append({2, 0, uint16_t(a)});
        for (int loop = 1; loop <= 2; ++loop)
            for (int i = 0; i < fExpected->GetNumDevices(loop); ++i)
                keys.append({2, uint8_t(loop), uint16_t(fExpected->GetDevice(loop, i)->GetDevice_Address() - 1)});
        return keys;
    }

    // Every block of the configuration is in the panel as its encoder makes it.
    bool WriteComplete()
    {
        const std::map<sim::TBlockKey, QByteArray> blocks = fServer->Panel().Blocks();
        const std::set<sim::TBlockKey> removed = fServer->Panel().Removed();
        for (const sim::TBlockKey &key : ConfigurationKeys()) {
            QByteArray expected;
            QString error;
            const auto it = blocks.find(key);
            if (!sim::EncodeBlock(fWorld, *fExpected, key, fRanges, expected, error) || it == blocks.end()
                || it->second != expected || removed.count(key))
                return false;
        }
        // The device the configuration lacks is gone.
        return removed.count({2, 1, 9}) == 1;
    }

    // The actual panel encodes every key of the configuration as the panel holds it (the panel
    // holds the configuration's encoder bytes: a write leaves the same).
    bool ReadSame()
    {
        const std::map<sim::TBlockKey, QByteArray> blocks = fServer->Panel().Blocks();
        for (const sim::TBlockKey &key : ConfigurationKeys()) {
            QByteArray read;
            QString error;
            const auto it = blocks.find(key);
            if (it == blocks.end() || !sim::EncodeBlock(fWorld, *fActual, key, fRanges, read, error)
                || read != it->second)
                return false;
        }
        return true;
    }

    // The read asked for receivers 1 to 8 and user keys 1 and 2, each once, in order, since First.
    bool ReadComplete(qsizetype First) const
    {
        const QList<std::pair<uint8_t, int>> counted = fServer->Panel().CountedReads().mid(First);
        QList<std::pair<uint8_t, int>> expected;
        for (int n = 1; n <= 8; ++n)
            expected.append({4, n});
        expected.append({5, 1});
        expected.append({5, 2});
        return counted == expected;
    }

    // Every write the panel took: the encoder's bytes for its key, or the delete record of a device
    // the configuration lacks.
    void CheckWrites()
    {
        for (const sim::TWriteRecord &w : fServer->Panel().Writes()) {
            QByteArray expected;
            QString error;
            if (w.Delete) {
                EXPECT_FALSE(fExpected->GetDeviceByAddr(w.Index, w.Id + 1)) << "deleted a configured device";
                expected = BuildDeleteDeviceRecord(w.Index, w.Id + 1, kDatabaseVersion, fWorld.Copies());
            } else {
                ASSERT_TRUE(sim::EncodeBlock(fWorld, *fExpected, w.Key, fRanges, expected, error))
                    << error.toStdString() << " " << Describe();
            }
            EXPECT_EQ(w.Block, expected)
                << "wrong bytes under (" << int(std::get<0>(w.Key)) << ", " << int(std::get<1>(w.Key)) << ", "
                << std::get<2>(w.Key) << "): " << Describe();
            ++BlocksChecked;
        }
    }

    // A line since First says that the session failed for good (not a time-out that a retry mended).
    bool FailedSince(qsizetype First) const
    {
        static const char *const markers[] = {"Communication Error", "Retry Failed",       "Error Connecting",
                                              "Error Disconnecting", "Connection Aborted", "Login Error"};
        for (qsizetype i = First; i < Lines.size(); ++i)
            for (const char *m : markers)
                if (Lines[i].startsWith(QLatin1String(m)))
                    return true;
        return false;
    }

    // The watchdog: the session must come to rest, disconnected, within the deadline.
    void Settle()
    {
        ASSERT_TRUE(WaitFor([&] { return Quiet(); }, kDeadline))
            << "the session did not settle: " << EnumName(fSession->SMConnectionStatus()).toStdString() << " "
            << Describe();
        DrainEvents();
        EXPECT_EQ(fSession->SMConnectionStatus(), ctDisconnected);
        EXPECT_FALSE(fSession->PanelStatusTimer().IsActive());
        if (CurrentKAVLink)
            CurrentKAVLink->ClosePort();
    }

    std::string Describe() const
    {
        QStringList commands;
        for (const QByteArray &r : fServer->Panel().Requests())
            commands << QString::number(uint8_t(r[3]));
        return (Described.join(QLatin1Char(' ')) + QStringLiteral(" | ") + Lines.mid(Lines.size() - 12).join('/')
                + QStringLiteral(" | ") + commands.mid(commands.size() - 30).join(QLatin1Char(',')))
            .toStdString();
    }

    QStringList Described;
    std::array<int, size_t(TOp::Count)> Runs{}, Succeeded{};
    int Cancelled = 0, BlocksChecked = 0, ReadsChecked = 0, WrongLengthServed = 0;
    // Cancels whose question stayed open while the operation went on, and the requests the panel
    // took (and answered) meanwhile.
    int CancelsHeld = 0, RequestsWhileAsked = 0, HeldWhileConnected = 0;
    std::array<int, 5> RoadsTaken{}; // by TRoad
};

// The seeds `make test` runs, each for its sessions. A seed that found a fault stays here with the
// sessions that reach it.
struct TSeedRun
{
    quint32 Seed;
    int Sessions;
};
constexpr TSeedRun kSeedRuns[] = {
    {2048231980u, 60}, // session 53: a terminate never answered after a write whose blocks all went through
    {1u, 50},
    {7u, 50},
    {31337u, 40},
};

void PrintTo(const TSeedRun &aRun, std::ostream *aOut)
{
    *aOut << "seed " << aRun.Seed << ", " << aRun.Sessions << " sessions";
}

class KAVChainCampaignSeedTest : public KAVChainCampaignTest, public ::testing::WithParamInterface<TSeedRun>
{};

TEST_P(KAVChainCampaignSeedTest, RandomOperationsFaultsAndCancels)
{
    RunCampaign(GetParam().Seed, GetParam().Sessions);
}

INSTANTIATE_TEST_SUITE_P(Seeds, KAVChainCampaignSeedTest, ::testing::ValuesIn(kSeedRuns),
                         [](const ::testing::TestParamInfo<TSeedRun> &aInfo) {
                             return "Seed" + std::to_string(aInfo.param.Seed);
                         });

// `make soak`: QELT_KAV_CHAIN_CAMPAIGN_SEED=random takes a new seed from the clock, a number repeats
// that seed's run; QELT_KAV_CHAIN_CAMPAIGN_SESSIONS sessions (200 unless set). Without the seed it
// does not run: `make test` runs the fixed seeds above.
TEST_F(KAVChainCampaignTest, ChosenSeed)
{
    const QString chosen = qEnvironmentVariable("QELT_KAV_CHAIN_CAMPAIGN_SEED");
    if (chosen.isEmpty())
        GTEST_SKIP() << "QELT_KAV_CHAIN_CAMPAIGN_SEED=random|<seed> runs it (make soak)";
    bool ok = false;
    const quint32 given = chosen.toUInt(&ok);
    const quint32 seed = ok ? given : quint32(QDateTime::currentMSecsSinceEpoch());
    RunCampaign(seed, EnvInt("QELT_KAV_CHAIN_CAMPAIGN_SESSIONS", 200));
}

} // namespace
