// The one-operation rule on its own: what each step of an operation's life does to the slot, who
// closes a session an operation opened, and what the rule refuses to hold.
#include "comm/KAVOperationSlot.h"
#include "comm/KAVSessionTexts.h"
#include "foundation/QeltError.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace {

using TOp = TKAVOperation;

TSlotEntry Entry(TOp aOp)
{
    TSlotEntry entry;
    entry.Op = aOp;
    return entry;
}

// One step of a road through the rule.
enum class TStep {
    AskRead,      // Read asked
    AskHistory,   // History asked
    StartClosed,  // the one preparing starts while the session is not open (it will open it)
    StartOpen,    // ... while the session is open
    ChainEnd,     // the chain of the one under way reaches its end: its end's hold is kept
    Release,      // the end's hold goes
    Hold,         // the window takes another hold (a question of the end)
    ReleaseHold,  // ... and lets it go
    Turn,         // the one waiting takes its turn
    Decline,      // the one preparing is declined by its window
    Unfinished,   // the one under way ends without its chain's end
    DropWaiting,  // the one waiting is dropped (Cancel, its window closed)
    SessionEnded, // the session is over
};

// What the slot holds after the road.
enum class TAfter { Idle, TurnDue, Preparing, UnderWay, Settling };

struct TRoad
{
    const char *Name;
    std::vector<TStep> Steps;
    std::vector<size_t> ClosesAt; // the steps after which the caller must close the session
    TAfter After;
};

void PrintTo(const TRoad &aRoad, std::ostream *aOut)
{
    *aOut << aRoad.Name;
}

class OperationSlotRoadTest : public ::testing::TestWithParam<TRoad>
{};

TEST_P(OperationSlotRoadTest, TheSessionClosesOnceByTheOneThatCarriesItsDuty)
{
    const TRoad &road = GetParam();
    TKAVOperationSlot slot;
    std::shared_ptr<void> endHold, extraHold;
    std::vector<size_t> closes;
    for (size_t i = 0; i < road.Steps.size(); ++i) {
        bool close = false;
        switch (road.Steps[i]) {
        case TStep::AskRead: slot.Ask(Entry(TOp::opConfigurationUpload)); break;
        case TStep::AskHistory: slot.Ask(Entry(TOp::opHistoryReport)); break;
        case TStep::StartClosed: slot.Start(false); break;
        case TStep::StartOpen: slot.Start(true); break;
        case TStep::ChainEnd: {
            TKAVOperationSlot::TChainEnd end = slot.ChainEnded();
            endHold = std::move(end.Hold);
            close = end.CloseSession;
            break;
        }
        case TStep::Release: endHold.reset(); break;
        case TStep::Hold: extraHold = slot.Hold(); break;
        case TStep::ReleaseHold: extraHold.reset(); break;
        case TStep::Turn:
            ASSERT_TRUE(slot.TurnDue()) << "step " << i;
            slot.TakeTurn();
            break;
        case TStep::Decline: close = slot.Decline(); break;
        case TStep::Unfinished: close = slot.Unfinished().CloseSession; break;
        case TStep::DropWaiting: {
            const std::optional<TSlotEntry> dropped = slot.DropWaiting();
            ASSERT_TRUE(dropped) << "step " << i;
            close = dropped->ClosesSession;
            break;
        }
        case TStep::SessionEnded: slot.SessionEnded(); break;
        }
        if (close)
            closes.push_back(i);
    }
    EXPECT_EQ(closes, road.ClosesAt);
    TAfter after = TAfter::Idle;
    if (slot.TurnDue()) {
        after = TAfter::TurnDue;
    } else if (slot.At(TSlotStage::ssPreparing)) {
        after = TAfter::Preparing;
    } else if (slot.At(TSlotStage::ssUnderWay)) {
        after = TAfter::UnderWay;
    } else if (slot.At(TSlotStage::ssSettling)) {
        after = TAfter::Settling;
    }
    EXPECT_EQ(int(after), int(road.After));
    EXPECT_EQ(slot.Idle(), after == TAfter::Idle);
}

using S = TStep;
INSTANTIATE_TEST_SUITE_P(
    Roads, OperationSlotRoadTest,
    ::testing::Values(
        TRoad{
            "OpenedAndEndedAloneCloses", {S::AskRead, S::StartClosed, S::ChainEnd, S::Release}, {2}, TAfter::Idle},
        TRoad{"OneThatFoundTheSessionOpenClosesNothing",
              {S::AskRead, S::StartOpen, S::ChainEnd, S::Release},
              {},
              TAfter::Idle},
        TRoad{"TheDutyPassesToTheOneWaiting",
              {S::AskRead, S::StartClosed, S::AskHistory, S::ChainEnd, S::Release, S::Turn, S::StartOpen,
               S::ChainEnd, S::Release},
              {7},
              TAfter::Idle},
        TRoad{"DeclinedAtItsTurnClosesTheSessionLeftOpenForIt",
              {S::AskRead, S::StartClosed, S::AskHistory, S::ChainEnd, S::Release, S::Turn, S::Decline},
              {6},
              TAfter::Idle},
        TRoad{"DroppedWhileTheEndSettlesClosesIt",
              {S::AskRead, S::StartClosed, S::AskHistory, S::ChainEnd, S::DropWaiting, S::Release},
              {4},
              TAfter::Idle},
        TRoad{"DroppedBeforeTheEndLeavesTheDutyWithTheOneUnderWay",
              {S::AskRead, S::StartClosed, S::AskHistory, S::DropWaiting, S::ChainEnd, S::Release},
              {4},
              TAfter::Idle},
        TRoad{"ASessionThatEndedLeavesNothingToClose",
              {S::AskRead, S::StartClosed, S::AskHistory, S::ChainEnd, S::SessionEnded, S::Release},
              {},
              TAfter::Idle},
        TRoad{"UnfinishedWithOneWaitingPassesTheDuty",
              {S::AskRead, S::StartClosed, S::AskHistory, S::Unfinished, S::Turn, S::Decline},
              {5},
              TAfter::Idle},
        TRoad{"UnfinishedAloneCloses", {S::AskRead, S::StartClosed, S::Unfinished}, {2}, TAfter::Idle},
        TRoad{"AWaiterAfterAnOperationThatFoundTheSessionOpenClosesNothing",
              {S::AskRead, S::StartOpen, S::AskHistory, S::ChainEnd, S::Release, S::Turn, S::Decline},
              {},
              TAfter::Idle},
        TRoad{"AHoldOfTheEndKeepsTheOneWaitingWaiting",
              {S::AskRead, S::StartOpen, S::AskHistory, S::ChainEnd, S::Hold, S::Release},
              {},
              TAfter::Settling},
        TRoad{"ItsTurnIsDueOnceTheLastHoldGoes",
              {S::AskRead, S::StartOpen, S::AskHistory, S::ChainEnd, S::Hold, S::Release, S::ReleaseHold},
              {},
              TAfter::TurnDue},
        TRoad{"AHoldTakenWhileUnderWayKeepsAnUnfinishedEndSettling",
              {S::AskRead, S::StartOpen, S::Hold, S::Unfinished},
              {},
              TAfter::Settling},
        TRoad{"ThePreparedOneIsUnderWayUntilItsChainEnds", {S::AskRead, S::StartOpen}, {}, TAfter::UnderWay}),
    [](const ::testing::TestParamInfo<TRoad> &aInfo) { return std::string(aInfo.param.Name); });

// What may be asked now, in the words the window shows.
TEST(OperationSlotTest, RefusesInWordsWhatMayNotBeAskedNow)
{
    const QString read = QString::fromLatin1(kReadName);
    const QString history = QString::fromLatin1(kHistoryName);
    const QString walk = QString::fromLatin1(kWalkTestName);
    TKAVOperationSlot slot;
    EXPECT_EQ(slot.Refusal(TOp::opConfigurationUpload, false), QString());
    EXPECT_EQ(slot.Refusal(TOp::opConfigurationUpload, true),
              QString::fromLatin1(kRefusedWhileConnectingText).arg(read));
    slot.Ask(Entry(TOp::opConfigurationUpload));
    EXPECT_EQ(slot.Refusal(TOp::opHistoryReport, false),
              QString::fromLatin1(kRefusedPreparingText).arg(history, read));
    slot.Start(true);
    EXPECT_EQ(slot.Refusal(TOp::opConfigurationUpload, false),
              QString::fromLatin1(kRefusedUnderWayText).arg(read));
    EXPECT_EQ(slot.Refusal(TOp::opHistoryReport, false), QString());
    slot.Ask(Entry(TOp::opHistoryReport));
    EXPECT_EQ(slot.Refusal(TOp::opHistoryReport, false), QString::fromLatin1(kRefusedWaitingText).arg(history));
    EXPECT_EQ(slot.Refusal(TOp::opWalkTestReport, false),
              QString::fromLatin1(kRefusedAnotherWaitsText).arg(walk, history));
    auto end = slot.ChainEnded();
    EXPECT_EQ(slot.Refusal(TOp::opConfigurationUpload, false), QString::fromLatin1(kRefusedEndingText).arg(read));
    end.Hold.reset();
    // Its turn is due: the one waiting goes first.
    EXPECT_EQ(slot.Refusal(TOp::opWalkTestReport, false),
              QString::fromLatin1(kRefusedAnotherWaitsText).arg(walk, history));
}

// A start step asks whether its own run still stands: a step of an earlier run, come late, never
// starts the chain of the run after it, even of the same operation.
TEST(OperationSlotTest, AStartStepOfAnEarlierRunNeverStandsForTheNextOne)
{
    TKAVOperationSlot slot;
    slot.Ask(Entry(TOp::opConfigurationUpload));
    const quint64 first = slot.Start(false);
    EXPECT_TRUE(slot.StillRun(first));
    slot.Unfinished(); // its connection declined
    EXPECT_FALSE(slot.StillRun(first));
    slot.Ask(Entry(TOp::opConfigurationUpload));
    EXPECT_FALSE(slot.StillRun(first)) << "a read being prepared is no run yet";
    const quint64 second = slot.Start(true);
    EXPECT_NE(first, second);
    EXPECT_FALSE(slot.StillRun(first));
    EXPECT_TRUE(slot.StillRun(second));
    auto end = slot.ChainEnded();
    EXPECT_FALSE(slot.StillRun(second)) << "an ended chain starts nothing";
}

// What the rule cannot hold is refused whole: the state stays as it was.
TEST(OperationSlotTest, AStepTheRuleForbidsChangesNothing)
{
    TKAVOperationSlot slot;
    EXPECT_THROW(slot.Start(true), EQeltError);
    EXPECT_TRUE(slot.Idle());
    EXPECT_EQ(slot.Hold(), nullptr) << "a hold with nothing to hold";
    EXPECT_TRUE(slot.Idle());
    EXPECT_FALSE(slot.Decline());
    EXPECT_FALSE(slot.Unfinished().Op);
    EXPECT_FALSE(slot.TakeTurn());

    slot.Ask(Entry(TOp::opConfigurationUpload));
    slot.Start(true);
    slot.Ask(Entry(TOp::opHistoryReport));
    EXPECT_THROW(slot.Ask(Entry(TOp::opWalkTestReport)), EQeltError) << "a second one asked to wait";
    EXPECT_EQ(slot.WaitingOp(), TOp::opHistoryReport);
    EXPECT_THROW(slot.Ask(Entry(TOp::opPanelStatusUpload)), EQeltError);

    TKAVOperationSlot other;
    EXPECT_THROW(other.Ask(Entry(TOp::opPanelStatusUpload)), EQeltError) << "the status read is the session's own";
    EXPECT_TRUE(other.Idle());
}

// A hold is never empty, so that a holder that tests it keeps it (an empty one would be dropped at
// once); one that outlives its slot counts nothing off the slot made after it in the same place.
TEST(OperationSlotTest, HoldsOutlivingTheSlotAreHarmless)
{
    std::optional<TKAVOperationSlot> slot(std::in_place);
    const void *place = &*slot;
    slot->Ask(Entry(TOp::opHistoryReport));
    slot->Start(true);
    std::shared_ptr<void> hold = slot->ChainEnded().Hold;
    EXPECT_TRUE(hold);
    EXPECT_TRUE(slot->Hold());
    EXPECT_TRUE(slot->At(TSlotStage::ssSettling));
    slot.reset();
    slot.emplace();
    ASSERT_EQ(static_cast<const void *>(&*slot), place) << "the next slot stands where the first stood";
    slot->Ask(Entry(TOp::opWalkTestReport));
    slot->Start(true);
    const std::shared_ptr<void> next = slot->ChainEnded().Hold;
    hold.reset();
    EXPECT_EQ(slot->At(TSlotStage::ssSettling), TOp::opWalkTestReport)
        << "the first slot's hold ended the next slot's operation";
}

// A hold belongs to the operation that took it: one taken while an operation was being prepared, and
// let go after that operation was declined, never cuts the end of the next one short (the walk test's
// end settles while its own hold lives, and its waiting one's turn comes only then).
TEST(OperationSlotTest, AHoldOfADeclinedPreparationNeverEndsTheNextOnesEnd)
{
    TKAVOperationSlot slot;
    slot.Ask(Entry(TOp::opHistoryReport));
    std::shared_ptr<void> preparing = slot.Hold();
    ASSERT_TRUE(preparing);
    slot.Decline();
    EXPECT_TRUE(slot.Idle()) << "a declined preparation leaves the slot, its hold or not";
    slot.Ask(Entry(TOp::opWalkTestReport));
    slot.Start(true);
    slot.Ask(Entry(TOp::opHistoryReport));
    std::shared_ptr<void> end = slot.ChainEnded().Hold;
    preparing.reset();
    EXPECT_EQ(slot.At(TSlotStage::ssSettling), TOp::opWalkTestReport);
    EXPECT_FALSE(slot.TurnDue()) << "the history's turn came while the walk test's end still settled";
    end.reset();
    EXPECT_TRUE(slot.TurnDue());
}

// An operation being prepared is not under way: a session that ends under its preparation never
// tells it ended as one that ran (Unfinished takes nothing), it lapses instead: it may not start, and
// its window's decline (whatever it answered) leaves the slot idle, closing nothing.
TEST(OperationSlotTest, APreparationTheSessionEndsUnderLapsesAndNeverStarts)
{
    TKAVOperationSlot slot;
    slot.Ask(Entry(TOp::opHistoryReport));
    const TKAVOperationSlot::TUnfinished unfinished = slot.Unfinished();
    EXPECT_FALSE(unfinished.Op) << "one being prepared was taken for one under way";
    EXPECT_FALSE(unfinished.CloseSession);
    EXPECT_EQ(slot.At(TSlotStage::ssPreparing), TOp::opHistoryReport);
    EXPECT_FALSE(slot.PreparationLapsed());
    EXPECT_TRUE(slot.LapsePreparation());
    EXPECT_FALSE(slot.LapsePreparation()) << "lapsed once";
    EXPECT_TRUE(slot.PreparationLapsed());
    EXPECT_EQ(slot.Refusal(TOp::opWalkTestReport, false),
              QString::fromLatin1(kRefusedPreparingText)
                  .arg(QString::fromLatin1(kWalkTestName), QString::fromLatin1(kHistoryName)))
        << "nothing else is asked while its question stands";
    EXPECT_THROW(slot.Start(true), EQeltError);
    EXPECT_EQ(slot.At(TSlotStage::ssPreparing), TOp::opHistoryReport) << "a refused step changes nothing";
    EXPECT_FALSE(slot.Decline()) << "a lapsed preparation has no session to close";
    EXPECT_TRUE(slot.Idle());
    slot.Ask(Entry(TOp::opHistoryReport));
    EXPECT_FALSE(slot.PreparationLapsed()) << "the next preparation starts afresh";
}

} // namespace
