#include "support/SettledClock.h"

#include "sim/SimPanelServer.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <climits>

#include <unistd.h>

namespace qelttest {

namespace {

// How often the clock looks (ms): a timer falls due a few turns after everything settled.
constexpr int kTurnMs = 1;
// The most a turn the program worked through moves the clock (ms).
constexpr int kBusyTurnMs = 5;

} // namespace

// Counts the events the program's thread handles (every object of the thread: timers, sockets,
// posted calls, windows), the clock's own turns aside, and the line of a far end that is gone: a
// pseudo-terminal whose far end closed (its device deleted) stays readable for ever, its hang-up,
// with nothing to come. A wait's own look (support/WaitFor.h) is not the program's either.
class TSettledClock::TEventCount final : public QObject
{
public:
    explicit TEventCount(const QObject *aOwn) : fOwn(aOwn)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TEventCount() override { QCoreApplication::instance()->removeEventFilter(this); }
    quint64 Count() const { return fCount; }

protected:
    bool eventFilter(QObject *aReceiver, QEvent *aEvent) override
    {
        if (aReceiver != fOwn && aReceiver != this && !IsAWaitsLook(aReceiver) && !OnAGoneLine(aReceiver, aEvent))
            ++fCount;
        return QObject::eventFilter(aReceiver, aEvent);
    }
    static bool IsAWaitsLook(const QObject *aReceiver)
    {
        const std::vector<const QObject *> &looks = WaitLooks();
        return std::find(looks.begin(), looks.end(), aReceiver) != looks.end();
    }
    static bool OnAGoneLine(QObject *aReceiver, QEvent *aEvent)
    {
        if (aEvent->type() != QEvent::SockAct)
            return false;
        const auto *notifier = qobject_cast<QSocketNotifier *>(aReceiver);
        if (!notifier || notifier->type() != QSocketNotifier::Read)
            return false;
        char target[PATH_MAX];
        const ssize_t n =
            ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(notifier->socket())).constData(), target,
                       sizeof target - 1);
        const QByteArray device(target, int(std::max<ssize_t>(n, 0)));
        return device.startsWith("/dev/pts/") && device.endsWith(" (deleted)");
    }

private:
    const QObject *fOwn;
    quint64 fCount = 0;
};

TSettledClock::TSettledClock() : fTick(std::make_unique<QTimer>())
{
    fReal.start();
    fRealSeen = 0;
    fEvents = std::make_unique<TEventCount>(fTick.get());
    fTick->setInterval(kTurnMs);
    fTick->setTimerType(Qt::PreciseTimer);
    QObject::connect(fTick.get(), &QTimer::timeout, [this] { Turn(); });
    fTick->start();
    sim::SetCurrentTestTime(this);
}

TSettledClock::~TSettledClock()
{
    if (sim::CurrentTestTime() == this)
        sim::SetCurrentTestTime(nullptr);
    fTick->stop();
    for (sim::TPanelServer *server : std::exchange(fServers, {}))
        server->LeaveTestTime();
}

void TSettledClock::Attach(sim::TPanelServer &aServer)
{
    fServers.push_back(&aServer);
}

void TSettledClock::Detach(sim::TPanelServer &aServer)
{
    std::erase(fServers, &aServer);
}

bool TSettledClock::PanelsQuiet() const
{
    return std::all_of(fServers.begin(), fServers.end(), [](const sim::TPanelServer *s) { return s->Quiet(); });
}

bool TSettledClock::Still()
{
    if (fEvents->Count() != fSeen || fQuietTurns < 2 || fClock.ActiveSingleShots() > 0)
        return false;
    for (const sim::TPanelServer *s : fServers)
        if (s->NextDue())
            return false;
    return PanelsQuiet();
}

bool TSettledClock::Settle(int aGuardMs)
{
    return WaitFor([this] { return Still(); }, aGuardMs);
}

bool TSettledClock::Pass(qint64 aMs, int aGuardMs)
{
    const qint64 until = Now() + aMs;
    return WaitFor([this, until] { return Now() >= until; }, aGuardMs);
}

sim::TPanelServer *TSettledClock::EarliestPanelDelay(std::optional<qint64> &aDue) const
{
    sim::TPanelServer *earliest = nullptr;
    for (sim::TPanelServer *s : fServers)
        if (const std::optional<qint64> at = s->NextDue(); at && (!aDue || *at < *aDue)) {
            aDue = at;
            earliest = s;
        }
    return earliest;
}

void TSettledClock::Turn()
{
    if (fTurning)
        return;
    fTurning = true;
    const quint64 events = fEvents->Count();
    fQuietTurns = events == fSeen ? fQuietTurns + 1 : 0;
    fSeen = events;
    const qint64 real = fReal.elapsed();
    const qint64 passed = real - std::exchange(fRealSeen, real);

    // The clock moves by the real time that passed while the program waited (no event since the
    // last turn), and by a few milliseconds at most over a turn it worked through (unless a panel's
    // delay is what falls due next), up to what falls due next: a timer of the clock (the first of
    // two due at once), or a panel's delay. That runs once the program has waited two turns and the
    // panels are quiet too: what is on its way comes first.
    std::optional<qint64> due = fClock.NextDueAt();
    sim::TPanelServer *panel = EarliestPanelDelay(due);
    // A panel's delay runs while the program works, as a panel's own time does. A panel that has
    // not yet taken what came to it (its thread not run yet on a busy machine) holds the clock: its
    // delays count from when it takes the request, so the clock must not have moved meanwhile.
    const bool taking =
        std::any_of(fServers.begin(), fServers.end(), [](const sim::TPanelServer *s) { return s->Taking(); });
    const qint64 until = fClock.Now()
                         + (taking                     ? 0
                            : fQuietTurns > 0 || panel ? passed
                                                       : std::min<qint64>(passed, kBusyTurnMs));
    // Running ahead, a single-shot timer or a panel's delay runs without waiting for its time (the
    // polls of a repeating timer keep the pace of real time).
    const bool ahead = fRunAhead && (panel || fClock.NextIsSingleShot());
    bool fire = due && (*due <= until || ahead) && fQuietTurns >= 2 && !taking && PanelsQuiet();
    // Looking at the panels waits for their threads: a panel may have taken what came meanwhile
    // and set a delay due first. Quiet now, it sets none until the program sends again, so the
    // clock looks once more and runs that first, from the next turn.
    if (fire && EarliestPanelDelay(due))
        fire = false;
    fClock.MoveTo(fire ? *due : due ? std::min(*due, until) : until);
    Publish();
    fTurning = false;
    if (!fire)
        return;
    // What runs now may open a dialog whose loop turns the clock on: it starts from here again.
    fQuietTurns = 0;
    if (panel)
        panel->RunDue(*due);
    else
        fClock.FireNext();
    Publish();
    fSeen = fEvents->Count();
    fQuietTurns = 0;
}

} // namespace qelttest
