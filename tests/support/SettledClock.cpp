#include "support/SettledClock.h"

#include "sim/SimPanelServer.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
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
// How long the program must have had nothing to do, on the machine's clock, before the clock runs
// ahead to what falls due next (ms): longer than the short timers of its windows, which run on the
// machine's clock (the status window gathers its lines for 50 ms, the progress window starts its
// work after 10 ms), so that what they do comes first, as it does at the pace of real time.
constexpr int kIdleMs = 60;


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

TSettledClock::TSettledClock() : fTick(std::make_unique<QTimer>()), fIdleMs(kIdleMs)
{
    // On a real screen the window manager works in another process, unseen: keep the pace there.
    fRunAhead = QGuiApplication::platformName() == QLatin1String("offscreen");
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
    fPassing.push_back(until);
    const bool passed = WaitFor([this, until] { return Now() >= until; }, aGuardMs);
    fPassing.erase(std::find(fPassing.begin(), fPassing.end(), until));
    return passed;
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
    const qint64 real = fReal.elapsed();
    if (events == fSeen) {
        ++fQuietTurns;
    } else {
        fQuietTurns = 0;
        fRealEvent = real;
    }
    fSeen = events;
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
    const bool settled = fQuietTurns >= 2 && !taking && PanelsQuiet();
    // A wait must have looked at what has settled before the clock runs ahead past it.
    const TWaitCounts &waits = WaitCounts();
    if (!settled)
        fSettledAtLook.reset();
    else if (!fSettledAtLook)
        fSettledAtLook = waits.Looks;
    const bool looked = settled && (waits.Running == 0 || waits.Looks > *fSettledAtLook);
    // Running ahead: a panel's delay runs as soon as all has settled (a panel's own time runs while
    // the program works anyway); once the program has had nothing to do for a while, a single-shot
    // timer runs without waiting for its time, and inside Pass() a repeating timer due before the
    // time passed too; with nothing due before that time, the clock moves to it.
    const bool idle = fRunAhead && looked && real - fRealEvent >= fIdleMs;
    const bool passing = !fPassing.empty();
    const qint64 horizon = passing ? *std::max_element(fPassing.begin(), fPassing.end()) : 0;
    const bool ahead = due
                       && ((fRunAhead && looked && panel)
                           || (idle && (fClock.NextIsSingleShot() || (passing && *due <= horizon))));
    bool fire = due && (*due <= until || ahead) && settled;
    // Looking at the panels waits for their threads: a panel may have taken what came meanwhile
    // and set a delay due first. Quiet now, it sets none until the program sends again, so the
    // clock looks once more and runs that first, from the next turn.
    if (fire && EarliestPanelDelay(due))
        fire = false;
    qint64 to = fire ? *due : due ? std::min(*due, until) : until;
    if (!fire && idle && passing && (!due || *due > horizon))
        to = std::max(to, horizon);
    fClock.MoveTo(to);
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
    fRealEvent = fReal.elapsed();
    fSettledAtLook.reset();
}

} // namespace qelttest
