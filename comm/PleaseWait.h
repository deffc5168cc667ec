#pragma once
// The logic of the please-wait box (TBusyForm), headless and asynchronous: it holds a new operation
// back until the link has no reply pending, without a nested event loop. The window shows it
// modally (open, not exec) and calls Cancel for its Cancel button; it is a thin view.
//
// Every BusyInterval ms (1000) it appends "Busy timer" to the communication-status log; once its
// link (CommunicationObject) is set and the link's OnDataReady is unassigned (where Busy is set: once
// Busy answers false, the operation under way has ended and no reply is pending), it appends "Busy
// timer wait complete", stops, and ends with OK. Cancel ends it with Cancel. Without a link it never ends by
// itself. OnFinished fires once, from the timer or from Cancel.
#include "comm/IntervalTimer.h"

#include <functional>
#include <memory>

class TKAVBaseCommunication;
class TKAVCommStatusLog;

class TPleaseWait
{
public:
    static constexpr int DefaultBusyInterval = 1000; // ms

    // aLog: the communication-status log (not owned). The timer (made by aTimers; none: a real one)
    // runs from construction.
    explicit TPleaseWait(TKAVCommStatusLog &aLog, int aBusyInterval = DefaultBusyInterval,
                         const TTimerFactory &aTimers = {});
    ~TPleaseWait();
    TPleaseWait(const TPleaseWait &) = delete;
    TPleaseWait &operator=(const TPleaseWait &) = delete;

    // The link watched (not owned; null: none).
    TKAVBaseCommunication *CommunicationObject() const { return fLink; }
    void SetCommunicationObject(TKAVBaseCommunication *Link) { fLink = Link; }

    // The Cancel button.
    void Cancel();
    // The wait is over without an answer (the session ended under it): the timer stops, nothing more
    // is logged, and OnFinished is not fired.
    void Abandon();
    // The timer's tick (Timer1Timer).
    void Timer1Timer();
    // Looks now, between two ticks, whether the wait is over (then ends it as the tick would, without
    // the tick's own line): what held it has just gone.
    void LookNow();

    bool Running() const;
    int Interval() const;

    // Ok: no reply is pending any more; false: cancelled. The handler may destroy this object.
    std::function<void(bool Ok)> OnFinished;
    // What holds the wait, in place of the link's pending reply (none: that reply alone).
    std::function<bool()> Busy;

private:
    void Finish(bool Ok);

    TKAVCommStatusLog &fLog;
    TKAVBaseCommunication *fLink = nullptr;
    std::unique_ptr<TIntervalTimer> fTimer;
    bool fFinished = false;
};
