#include "comm/HayesModem.h"

#include "comm/KAVCommTexts.h"
#include "comm/KAVFire.h"
#include "foundation/QeltError.h"

#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <algorithm>

namespace {

// The result lines that end a dialling attempt without a connection.
const char *const kFailureResults[] = {"BUSY", "NO CARRIER", "NO ANSWER", "NO DIALTONE", "ERROR"};
// A CONNECT without a rate is a 300 bit/s connection.
constexpr int kDefaultConnectRate = 300;

} // namespace

THayesModem::THayesModem(TKAVPort &aPort, const TTimerFactory &aTimers)
    : fPort(aPort),
      fContext(std::make_unique<QObject>()),
      fDialTimer(MakeTimer(aTimers, TTimerKind::tkSingleShot,
                           [this] {
                               fPort.Write("\r"); // any character aborts a dial
                               fLastResult = QString::fromLatin1(kConnectTimedOutText);
                               AttemptFailed();
                           })),
      fRetryTimer(MakeTimer(aTimers, TTimerKind::tkSingleShot,
                            [this] {
                                try {
                                    StartAttempt();
                                } catch (const EQeltError &) {
                                    AttemptFailed();
                                }
                            })),
      fCarrierTimer(MakeTimer(aTimers, TTimerKind::tkRepeating, [this] { PollCarrier(); }))
{
}

THayesModem::~THayesModem()
{
    fDialTimer->Stop();
    fRetryTimer->Stop();
    fCarrierTimer->Stop();
}

void THayesModem::Later(std::function<void()> f)
{
    QMetaObject::invokeMethod(fContext.get(), std::move(f), Qt::QueuedConnection);
}

void THayesModem::Dial(const QString &Number)
{
    fNumber = Number;
    fAttempt = 0;
    fDataHandler = fPort.OnDataAvailable;
    StartAttempt();
}

void THayesModem::StartAttempt()
{
    ++fAttempt;
    if (!fPort.IsOpen()) {
        QString error;
        if (!fPort.Open(error)) {
            fState = TState::Idle;
            throw EQeltError(error);
        }
    }
    // What the modem said before this dial (the "NO CARRIER" of the last call's end, which waited
    // in the port while it was closed) is no result of it.
    fPort.ClearInput();
    fLine.clear();
    fPort.OnDataAvailable = [this] { CommandData(); };
    fPort.Line().SetDTR(true);
    fState = TState::Dialing;
    fPort.Write(QString::fromLatin1(kModemDial).arg(fNumber).toLatin1());
    fDialTimer->Start(DialTimeOut);
}

void THayesModem::CommandData()
{
    fLine.append(fPort.ReadAll());
    for (;;) {
        const auto it = std::find_if(fLine.cbegin(), fLine.cend(), [](char c) { return c == '\r' || c == '\n'; });
        if (it == fLine.cend())
            break;
        const qsizetype cut = it - fLine.cbegin();
        const QString line = QString::fromLatin1(fLine.left(cut)).trimmed().toUpper();
        fLine.remove(0, cut + 1);
        if (!line.isEmpty() && fState == TState::Dialing)
            ResultLine(line);
    }
    if (fLine.size() > 256)
        fLine.clear(); // no result line is that long
}

void THayesModem::ResultLine(const QString &line)
{
    if (line.startsWith(QLatin1String("CONNECT"))) {
        bool ok = false;
        const int rate = line.mid(7).trimmed().section(QLatin1Char('/'), 0, 0).toInt(&ok);
        fDialTimer->Stop();
        fState = TState::Connected;
        fPort.OnDataAvailable = fDataHandler;
        fCarrierTimer->Start(CarrierPoll);
        const int connectRate = ok && rate > 0 ? rate : kDefaultConnectRate;
        // A call cancelled before this event comes was never connected for the caller: its cancel
        // already told the port's close.
        Later([this, connectRate, call = fCall] {
            if (call == fCall)
                FireEvent(OnTapiConnect, connectRate);
        });
        return;
    }
    for (const char *failure : kFailureResults)
        if (line == QLatin1String(failure)) {
            fLastResult = line;
            AttemptFailed();
            return;
        }
    // Echoes of the command, "OK", "RING" while dialling: nothing to do.
}

void THayesModem::AttemptFailed()
{
    fDialTimer->Stop();
    if (fAttempt < MaxAttempts) {
        fState = TState::WaitingRetry;
        fRetryTimer->Start(RetryWait);
        return;
    }
    Hangs();
    Later([this] { FireEvent(OnTapiFail, false); });
}

// Back to idle: DTR dropped, the port closed, the port's own data handler back.
void THayesModem::Hangs()
{
    ++fCall;
    fDialTimer->Stop();
    fRetryTimer->Stop();
    fCarrierTimer->Stop();
    fState = TState::Idle;
    fPort.OnDataAvailable = fDataHandler;
    fPort.Line().SetDTR(false);
    fPort.Close();
}

bool THayesModem::CancelCall()
{
    switch (fState) {
    case TState::Idle: return false;
    case TState::Dialing:
    case TState::WaitingRetry:
        if (fState == TState::Dialing)
            fPort.Write("\r");
        Hangs();
        Later([this] { FireEvent(OnTapiFail, true); });
        return true;
    case TState::Connected:
        Hangs();
        Later([this] { FireEvent(OnTapiPortClose); });
        return true;
    }
    return false;
}

void THayesModem::PollCarrier()
{
    if (fState != TState::Connected)
        return;
    const std::optional<bool> dcd = fPort.Line().DCD();
    if (dcd.has_value() && !*dcd) {
        Hangs();
        Later([this] { FireEvent(OnTapiPortClose); });
    }
}
