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
const char *const kFailureResults[] = {"BUSY", kModemNoCarrier, "NO ANSWER", "NO DIALTONE", "ERROR"};
// A CONNECT without a rate is a 300 bit/s connection.
constexpr int kDefaultConnectRate = 300;
bool EndOfLine(char c)
{
    return c == '\r' || c == '\n';
}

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
                                } catch (const EQeltError &e) {
                                    fLastResult = e.Message(); // the port that could not be opened
                                    AttemptFailed();
                                }
                            })),
      fCarrierTimer(MakeTimer(aTimers, TTimerKind::tkRepeating, [this] { PollCarrier(); }))
{}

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
    fPortGoneReason.clear();
    fDataHandler = fPort.OnDataAvailable;
    StartAttempt();
}

void THayesModem::StartAttempt()
{
    ++fAttempt;
    if (!fPort.Alive()) { // a port whose device went is opened again by its name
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
        fPortGoneReason.clear();
        fCallTail.clear();
        fCarrierGone = false;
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

qsizetype THayesModem::CallData(QByteArrayView Bytes)
{
    if (fState != TState::Connected)
        return -1;
    if (fCarrierGone)
        return 0;
    const qsizetype earlier = fCallTail.size(); // bytes of earlier deliveries before Bytes
    const QByteArray text = fCallTail + Bytes.toByteArray();
    const QByteArrayView word(kModemNoCarrier);
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        const qsizetype end = at + word.size();
        if (at == 0 || !EndOfLine(text[at - 1]) || end >= text.size() || !EndOfLine(text[end]))
            continue;
        fCarrierGone = true;
        fCallTail.clear();
        Later([this, call = fCall] {
            if (call != fCall || fState != TState::Connected)
                return; // the call ended meanwhile (carrier detect, a cancel)
            Hangs();
            FireEvent(OnTapiPortClose);
        });
        return std::max<qsizetype>(0, at - 1 - earlier);
    }
    // Enough of the end kept for a result line cut between two deliveries.
    fCallTail = text.right(word.size() + 1);
    return -1;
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
    fCallTail.clear();
    fCarrierGone = false;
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

void THayesModem::PortGone(const QString &Reason)
{
    switch (fState) {
    case TState::Idle:
    case TState::WaitingRetry: return;
    case TState::Dialing:
        fLastResult = Reason;
        AttemptFailed();
        return;
    case TState::Connected:
        fPortGoneReason = Reason;
        Hangs();
        Later([this] { FireEvent(OnTapiPortClose); });
        return;
    }
}

void THayesModem::PollCarrier()
{
    if (fState != TState::Connected)
        return;
    if (!fPort.Alive()) {
        PortGone(fPort.Reason());
        return;
    }
    const std::optional<bool> dcd = fPort.Line().DCD();
    if (dcd.has_value() && !*dcd) {
        Hangs();
        Later([this] { FireEvent(OnTapiPortClose); });
    }
}
