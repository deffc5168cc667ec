#pragma once
// A telephone modem driven with Hayes AT commands over a serial port: the stand-in for the
// platform's modem device. It dials, reports the connection or the failure, and tells when the
// port of a connected call has been closed (by a cancel or by the carrier going away).
//
// Dial: the port is opened with its settings, what it holds from before dropped (the modem's words
// at the end of the last call), DTR raised, "ATDT<number>\r" sent, and the modem's result lines
// read: "CONNECT <rate>" connects (a bare "CONNECT" is 300 bit/s); "BUSY",
// "NO CARRIER", "NO ANSWER", "NO DIALTONE" and "ERROR" fail the attempt, as does no result within
// DialTimeOut. A failed attempt is retried after RetryWait, at most MaxAttempts attempts in all.
// While a call is connected the carrier (DCD) is looked at every CarrierPoll; a line that cannot
// tell is taken as up, unless the port under it has closed or hung up (its device went): that ends
// the call as a carrier that drops. The modem's own "NO CARRIER" in the call's data (CallData) ends the call at
// once, as a carrier that drops.
//
// Events come from the event loop, never from inside the call that caused them. Everything runs on
// the user-interface thread.
#include "comm/IntervalTimer.h"
#include "comm/KAVPort.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;

// The modem's result when the carrier of a call goes (a failed dial, or in a connected call).
inline constexpr char kModemNoCarrier[] = "NO CARRIER";

class THayesModem
{
public:
    // aTimers makes the dial, retry and carrier timers; none: real ones.
    explicit THayesModem(TKAVPort &aPort, const TTimerFactory &aTimers = {});
    ~THayesModem();
    THayesModem(const THayesModem &) = delete;
    THayesModem &operator=(const THayesModem &) = delete;

    int MaxAttempts = 3;
    int RetryWait = 5000;
    int DialTimeOut = 60000;
    int CarrierPoll = 1000;

    // Opens the port (its settings as they stand) and dials Number. Raises EQeltError with the
    // reason when the port cannot be opened.
    void Dial(const QString &Number);
    // Ends a dial or a call: the dial is aborted, DTR dropped and the port closed. False when there
    // was neither. A cancelled dial fires OnTapiFail (cancelled by the caller); a cancelled call
    // fires OnTapiPortClose.
    bool CancelCall();

    // The bytes the port delivered during the connected call, as the caller reads them. A "NO
    // CARRIER" result line among them (on a line of its own, as the modem puts its results, and
    // maybe cut over deliveries) means the carrier has gone: the call ends as when carrier detect
    // drops (the port closed and OnTapiPortClose, from the event loop). Returns where that line
    // begins in Bytes (0 when it began in an earlier delivery, and for every delivery after it until
    // the call has ended): the bytes before it are the call's, the rest the modem's. -1: none.
    qsizetype CallData(QByteArrayView Bytes);
    // The device under the port went (TKAVPort::OnDeviceGone, a write it refused), for Reason: a
    // connected call ends as when its carrier drops (OnTapiPortClose, from the event loop); a dial
    // attempt fails with Reason as its result (the next attempt opens the port again by its name).
    void PortGone(const QString &Reason);

    bool Dialing() const { return fState == TState::Dialing || fState == TState::WaitingRetry; }
    bool CallConnected() const { return fState == TState::Connected; }
    int Attempt() const { return fAttempt; }
    // Why the last attempt failed: the modem's result line ("BUSY", "NO CARRIER", ...), or
    // "connection timed out" when it gave none in time.
    const QString &LastResult() const { return fLastResult; }
    // Why the last connected call ended by its port's device going (PortGone); empty when it ended
    // otherwise, or is still up.
    const QString &PortGoneReason() const { return fPortGoneReason; }

    // The call is connected at Rate bit/s; the port's data handler is the one it had before Dial.
    std::function<void(int Rate)> OnTapiConnect;
    // Dialling failed; CancelledByCaller when CancelCall ended it.
    std::function<void(bool CancelledByCaller)> OnTapiFail;
    // The port of a connected call was closed.
    std::function<void()> OnTapiPortClose;

private:
    enum class TState { Idle, Dialing, WaitingRetry, Connected };

    void StartAttempt();
    void CommandData();
    void ResultLine(const QString &line);
    void AttemptFailed();
    void Hangs();
    void PollCarrier();
    void Later(std::function<void()> f);

    TKAVPort &fPort;
    TState fState = TState::Idle;
    QString fNumber;
    QString fLastResult;
    QString fPortGoneReason;
    int fAttempt = 0;
    int fCall = 0; // raised at each hang-up: a connection told later belongs to a call that ended
    QByteArray fLine;
    QByteArray fCallTail;               // the last bytes of the call's data, where a result line may begin
    bool fCarrierGone = false;          // the modem said "NO CARRIER" in the call's data
    std::function<void()> fDataHandler; // the port's handler before the dial
    std::unique_ptr<QObject> fContext;
    std::unique_ptr<TIntervalTimer> fDialTimer;
    std::unique_ptr<TIntervalTimer> fRetryTimer;
    std::unique_ptr<TIntervalTimer> fCarrierTimer;
};
