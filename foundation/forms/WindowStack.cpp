#include "foundation/forms/WindowStack.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

constexpr char kAnsweredFirst[] = "qeltAnsweredFirst";
constexpr char kToolWindow[] = "qeltToolWindow";
constexpr char kStatusWindow[] = "qeltStatusWindow";

// Between a window and the box put beside it, in pixels.
constexpr int kBesideGap = 8;

bool Marked(const QWidget *aWidget, const char *aRole)
{
    return aWidget && aWidget->property(aRole).toBool();
}

// A window the order is about: a window or a dialog of the program (not a menu, a tool tip or a
// splash), on screen.
bool Counts(const QWidget *aWidget)
{
    if (!aWidget || !aWidget->isWindow())
        return false;
    const Qt::WindowType type = aWidget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet;
}

// Where a window lies on the screen with its frame. A window the window system has not framed yet
// (a box being shown) is taken with room for a title bar above it.
QRect Frame(const QWidget &aWindow)
{
    const QRect frame = aWindow.frameGeometry();
    if (frame != aWindow.geometry())
        return frame;
    constexpr int kTitleBar = 32;
    return aWindow.geometry().adjusted(-2, -kTitleBar, 2, 2);
}

void KeepStateOnceShown(QWidget &aWindow);

// Keeps aWindow above the other windows (on top), or not, told to the window system in place: the
// window stays on screen meanwhile, so that no other window is shown where it stood. A window the
// window system has not shown yet is told again once it has (see TWindowStack::Exposed).
void SetOnTop(QWidget &aWindow, bool aOnTop)
{
    const Qt::WindowFlags flags = aWindow.windowFlags();
    if (flags.testFlag(Qt::WindowStaysOnTopHint) == aOnTop)
        return;
    aWindow.overrideWindowFlags(aOnTop ? flags | Qt::WindowStaysOnTopHint : flags & ~Qt::WindowStaysOnTopHint);
    if (QWindow *w = aWindow.windowHandle()) {
        w->setFlags(aWindow.windowFlags());
        if (!w->isExposed())
            KeepStateOnceShown(aWindow);
    }
}

// Where aMoved goes to stand beside aFixed: under it, or over it where the screen has no room under
// it, centred on it (none: no room either way).
std::optional<QPoint> Beside(const QWidget &aMoved, const QWidget &aFixed)
{
    const QRect moved = Frame(aMoved);
    const QRect fixed = Frame(aFixed);
    QScreen *screen = aFixed.screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const int x = std::clamp(fixed.center().x() - moved.width() / 2, room.left(),
                             std::max(room.left(), room.right() + 1 - moved.width()));
    const QPoint offset = aMoved.pos() - moved.topLeft(); // the frame's left and top edges
    for (const int y : {fixed.bottom() + 1 + kBesideGap, fixed.top() - kBesideGap - moved.height()}) {
        const QRect there(x, y, moved.width(), moved.height());
        if (room.isEmpty() || room.contains(there))
            return there.topLeft() + offset;
    }
    return std::nullopt;
}

// Links aWindow to aOver as its transient parent; false when nothing changed. A window on screen is
// shown again where it stands, so that the window system takes the new link.
bool LinkTo(QWidget &aWindow, QWindow *aOver)
{
    aWindow.winId(); // its window made, to be linked before it shows
    QWindow *own = aWindow.windowHandle();
    if (!own || !aOver || own->transientParent() == aOver || ChainLeadsTo(aOver, own))
        return false;
    own->setTransientParent(aOver);
    if (aWindow.isVisible()) {
        // The window system reads the link as a window is shown.
        const QPoint at = aWindow.pos();
        aWindow.hide();
        aWindow.move(at);
        aWindow.show();
        KeepStateOnceShown(aWindow);
    }
    return true;
}

class TWindowStack final : public QObject
{
public:
    TWindowStack() : QObject(qApp)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *aFocus) {
            // The focus moving among the windows the order is about (or to a blocked one): they are
            // raised again, as the window system may have restacked them for the click.
            fRaise = fRaise || Involved(aFocus);
            SettleLater();
        });
    }

    void SettleLater()
    {
        if (std::exchange(fPending, true))
            return;
        QTimer::singleShot(0, this, [this] { Settle(); });
    }

    // Judges the order now; the windows are raised into it when aRaise (or a change asked for it).
    void Settle(bool aRaise = false);

    QWidget *TopToolWindow() const { return Top(kToolWindow); }
    QWidget *StatusWindow() const { return Top(kStatusWindow); }
    QWidget *WaitingBox() const { return Top(kAnsweredFirst); }
    // The newest window to answer on show other than aExcept (null: none).
    QWidget *TopAnswerWindow(const QWidget *aExcept) const
    {
        for (qsizetype i = fShown.size() - 1; i >= 0; --i)
            if (QWidget *w = fShown.at(i); w && w != aExcept && w->isVisible() && Answered(*w))
                return w;
        return nullptr;
    }

    // aWindow is told its state (kept on top or not) again once the window system shows it.
    void KeepStateOnceShown(QWidget &aWindow)
    {
        fRestate.removeAll(nullptr);
        if (!fRestate.contains(&aWindow))
            fRestate << &aWindow;
    }

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override
    {
        switch (aEvent->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
            if (aWatched->isWidgetType() && Counts(static_cast<QWidget *>(aWatched)))
                Seen(*static_cast<QWidget *>(aWatched), aEvent->type());
            break;
        case QEvent::Expose:
            if (aWatched->isWindowType())
                Exposed(*static_cast<QWindow *>(aWatched));
            break;
        case QEvent::WindowBlocked:
        case QEvent::WindowUnblocked:
            if (aWatched->isWindowType()) {
                auto *window = static_cast<QWindow *>(aWatched);
                fBlocked.removeAll(window);
                fBlocked.removeAll(nullptr);
                if (aEvent->type() == QEvent::WindowBlocked)
                    fBlocked << window;
                fRaise = true;
                SettleLater();
            }
            break;
        default: break;
        }
        return QObject::eventFilter(aWatched, aEvent);
    }

private:
    // A window hidden and shown again at once (to take a new link, or an operation's end and the
    // next one's start) may be shown by the window system before it has done with the hiding, which
    // then drops the state the window was shown with; and a window told a new state before the
    // window system shows it may be shown with the old one. Kept on top, or not, as the order has
    // it: told once more, as it shows.
    void Exposed(QWindow &aWindow)
    {
        if (!aWindow.isExposed())
            return;
        const auto it = std::find_if(fRestate.cbegin(), fRestate.cend(), [&aWindow](const QPointer<QWidget> &w) {
            return w && w->windowHandle() == &aWindow;
        });
        if (it == fRestate.cend())
            return;
        const Qt::WindowFlags flags = (*it)->windowFlags();
        fRestate.erase(it);
        aWindow.setFlags(flags ^ Qt::WindowStaysOnTopHint);
        aWindow.setFlags(flags);
        fRaise = true;
        SettleLater();
    }

    // A window to answer: a modal window none of the roles above names.
    static bool Answered(const QWidget &aWindow)
    {
        return aWindow.isModal() && !Marked(&aWindow, kToolWindow) && !Marked(&aWindow, kStatusWindow)
               && !Marked(&aWindow, kAnsweredFirst);
    }

    QWidget *Top(const char *aRole) const
    {
        for (qsizetype i = fShown.size() - 1; i >= 0; --i)
            if (QWidget *w = fShown.at(i); w && w->isVisible() && Marked(w, aRole))
                return w;
        return nullptr;
    }

    bool Blocked(const QWindow *aWindow) const
    {
        return aWindow && std::any_of(fBlocked.cbegin(), fBlocked.cend(), [aWindow](const QPointer<QWindow> &w) {
                   return w == aWindow;
               });
    }

    // A window the order is about took the focus: a blocked one, a tool window, a status window,
    // a box or a window to answer.
    bool Involved(const QWindow *aFocus) const
    {
        if (!aFocus)
            return false;
        if (Blocked(aFocus))
            return true;
        for (const QPointer<QWidget> &w : fShown)
            if (w && w->windowHandle() == aFocus)
                return Marked(w, kToolWindow) || Marked(w, kStatusWindow) || Marked(w, kAnsweredFirst)
                       || Answered(*w);
        return false;
    }

    void Seen(QWidget &aWindow, QEvent::Type aType)
    {
        // A window moved matters only where it may come to lie on another of the order.
        if (aType == QEvent::Move && !Marked(&aWindow, kStatusWindow) && !Marked(&aWindow, kAnsweredFirst)
            && !Answered(aWindow))
            return;
        if (aType == QEvent::Show) {
            fShown.removeAll(&aWindow);
            fShown.removeAll(nullptr);
            fShown << &aWindow;
            // Hidden and shown again in a moment (an operation's end, the next one's start), its state
            // may be dropped by the window system (see Exposed).
            if (Marked(&aWindow, kStatusWindow)) {
                KeepStateOnceShown(aWindow);
                StandBesideWindowToAnswer(aWindow);
            }
            if (qobject_cast<QMessageBox *>(&aWindow))
                StandBesideStatusWindow(aWindow);
        }
        fRaise = true;
        SettleLater();
    }

    // A status window shown while a box or a window to answer that does not stand over it lies where
    // it shows (an operation's end told while the session's error box stands) is put beside that
    // one, so that both are in sight and neither covers the other.
    void StandBesideWindowToAnswer(QWidget &aStatus)
    {
        const QRect frame = Frame(aStatus);
        for (qsizetype i = fShown.size() - 1; i >= 0; --i) {
            QWidget *w = fShown.at(i);
            if (!w || w == &aStatus || !w->isVisible() || !(Marked(w, kAnsweredFirst) || Answered(*w))
                || ChainLeadsTo(w->windowHandle(), aStatus.windowHandle()) || !Frame(*w).intersects(frame))
                continue;
            if (const std::optional<QPoint> at = Beside(aStatus, *w))
                aStatus.move(*at);
            return;
        }
    }

    // A message box that opens while the status window shows is put beside it, under it or, where
    // the screen has no room under it, over it: the window's closing lines and buttons stay in
    // sight, and its Cancel at hand (the box does not hold it). With no room either way the box
    // stands over the window (linked to it as it is shown, so that the window system keeps it there).
    void StandBesideStatusWindow(QWidget &aBox)
    {
        // Not placed yet (a dialog is centred on its parent as it shows, unless placed before):
        // put beside the status window wherever it would have opened.
        QWidget *status = StatusWindow();
        if (!status || ChainLeadsTo(aBox.windowHandle(), status->windowHandle()))
            return;
        if (const std::optional<QPoint> at = Beside(aBox, *status)) {
            aBox.move(*at);
            return;
        }
        // Still being shown: the window system reads the link as it maps the box.
        if (QWindow *own = aBox.windowHandle(); own && !ChainLeadsTo(status->windowHandle(), own))
            own->setTransientParent(status->windowHandle());
    }

    QList<QPointer<QWidget>> fShown;   // the windows in the order they were shown, the newest last
    QList<QPointer<QWindow>> fBlocked; // the windows a modal window blocks
    QList<QPointer<QWidget>> fRestate; // their state to be told once more as they show
    bool fPending = false;
    bool fRaise = false;
};

TWindowStack &Stack()
{
    static QPointer<TWindowStack> stack;
    if (!stack)
        stack = new TWindowStack;
    return *stack;
}

void KeepStateOnceShown(QWidget &aWindow)
{
    Stack().KeepStateOnceShown(aWindow);
}

void TWindowStack::Settle(bool aRaise)
{
    fPending = false;
    const bool raise = std::exchange(fRaise, false) || aRaise;
    fShown.removeAll(nullptr);
    QWidget *tool = TopToolWindow();
    QList<QWidget *> status, roots;
    for (const QPointer<QWidget> &w : std::as_const(fShown)) {
        if (!w->isVisible() || Marked(w, kToolWindow))
            continue;
        if (Marked(w, kStatusWindow))
            status << w;
        else if (Marked(w, kAnsweredFirst))
            roots.prepend(w); // a waiting box lies under every window to answer
        else if (Answered(*w))
            roots << w;
    }
    // The boxes and windows to answer that stand over a status window go with it; the others are
    // raised by themselves.
    roots.removeIf([&status](QWidget *w) {
        return std::any_of(status.cbegin(), status.cend(),
                           [w](QWidget *s) { return ChainLeadsTo(w->windowHandle(), s->windowHandle()); });
    });
    // A status window stands over the tool window on top (linked to it: the window system keeps it
    // there, and that window does not block it), on top of everything. A waiting box over it that
    // holds the main window (window-modal) holds it through it: it goes with the main window while
    // that box stands. With neither it goes with no window, so that a question over the main window
    // leaves its Cancel at hand. A box or a window to answer that does not stand over it but lies on
    // it (moved there) is over it: the status window is not on top then, and is raised before it.
    QWidget *box = WaitingBox();
    QWidget *held = box && box->isModal() && box->parentWidget() ? box->parentWidget()->window() : nullptr;
    QList<QWidget *> under, free;
    for (QWidget *w : std::as_const(status)) {
        QWindow *with = tool ? tool->windowHandle() : nullptr;
        if (!with && held && ChainLeadsTo(box->windowHandle(), w->windowHandle()))
            with = held->windowHandle();
        if (with)
            LinkTo(*w, with);
        else if (QWindow *own = w->windowHandle(); own && own->transientParent())
            own->setTransientParent(nullptr); // as far as modality goes: the window system reads it as it shows
        const QRect frame = Frame(*w);
        const bool covered = std::any_of(roots.cbegin(), roots.cend(),
                                         [&frame](QWidget *o) { return Frame(*o).intersects(frame); });
        SetOnTop(*w, !covered);
        (covered ? under : free) << w;
    }
    if (raise) {
        // Raising a modal window raises the windows it belongs to with it (the window system keeps a
        // modal window over them): the status windows on top are raised last, with what stands
        // over them.
        for (QWidget *w : std::as_const(under))
            w->raise();
        for (QWidget *w : std::as_const(roots))
            w->raise();
        for (QWidget *w : std::as_const(free))
            w->raise();
    }
    // A window that a modal window blocks took the focus (a click on it): the modal window takes it
    // back.
    QWindow *focus = QGuiApplication::focusWindow();
    QWidget *modal = QApplication::activeModalWidget();
    if (Blocked(focus) && modal && modal->isVisible() && modal->windowHandle() != focus
        && !QApplication::activePopupWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

} // namespace

void CloseOpenMenus()
{
    // A menu with its submenus open stands as several pop-ups: each goes (bounded, should one refuse).
    for (int i = 0; i < 16; ++i) {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        popup->close();
    }
}

void MarkAnsweredFirst(QWidget &aDialog)
{
    Stack();
    aDialog.setProperty(kAnsweredFirst, true);
}

void MarkToolWindow(QWidget &aWindow)
{
    Stack();
    aWindow.setProperty(kToolWindow, true);
}

void MarkStatusWindow(QWidget &aWindow)
{
    Stack();
    aWindow.setProperty(kStatusWindow, true);
}

void BringForward(QWidget &aWindow)
{
    TWindowStack &stack = Stack();
    if (QWidget *tool = stack.TopToolWindow(); tool && tool != &aWindow)
        LinkTo(aWindow, tool->windowHandle());
    if (aWindow.isVisible())
        stack.Settle(true);
}

QWidget *TopToolWindow()
{
    return Stack().TopToolWindow();
}

bool ChainLeadsTo(const QWindow *aFrom, const QWindow *aTarget)
{
    QList<const QWindow *> seen;
    for (const QWindow *w = aFrom; w; w = w->parent(QWindow::IncludeTransients)) {
        if (w == aTarget || seen.contains(w))
            return true;
        seen << w;
    }
    return false;
}

namespace {

// The modal window that stands for aWindow to go over: the active one, or, while that one is closing
// (a box opened as the box before it is answered), the visible modal window under it that no other
// visible modal window stands over (the diagnostics window that the answered box stood over).
QWidget *StandingModal(const QWidget &aWindow)
{
    QWidget *active = QApplication::activeModalWidget();
    if (active && active->isVisible())
        return active;
    QList<QWidget *> modal;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != &aWindow && w->isVisible() && w->isModal() && w->windowHandle())
            modal << w;
    for (QWidget *candidate : modal) {
        bool under = false;
        for (QWidget *other : modal)
            if (other != candidate && ChainLeadsTo(other->windowHandle(), candidate->windowHandle()))
                under = true;
        if (!under)
            return candidate;
    }
    return nullptr;
}

} // namespace

void StandAnswerWindow(QWidget &aWindow)
{
    TWindowStack &stack = Stack();
    // The window right under it: the window to answer or the box on show, else the status window,
    // else the modal window that is up (a tool window).
    // A tool window stands over the modal window that is up only: the windows of an operation stand
    // over it.
    QWidget *under = nullptr;
    if (!Marked(&aWindow, kToolWindow)) {
        under = stack.TopAnswerWindow(&aWindow);
        if (!under)
            under = stack.WaitingBox();
        if (!under && !qobject_cast<QMessageBox *>(&aWindow)) // a message box stands beside it
            under = stack.StatusWindow();
    }
    if (!under)
        under = StandingModal(aWindow);
    if (!under || under == &aWindow || under == aWindow.parentWidget() || !under->isVisible())
        return;
    QWindow *over = under->windowHandle();
    if (!over)
        return;
    // A window whose widget parent stands over that window already lies over its parent, as it is.
    if (QWidget *parent = aWindow.parentWidget()) {
        if (QWindow *parentWindow = parent->window()->windowHandle();
            parentWindow && ChainLeadsTo(parentWindow, over))
            return;
    }
    // The window system keeps only a dialog over the window it belongs to: a window of its own (the
    // report preview) standing over another window is made a dialog, its buttons and state kept.
    if ((aWindow.windowFlags() & Qt::WindowType_Mask) == Qt::Window && !aWindow.isVisible()) {
        const Qt::WindowStates state = aWindow.windowState();
        aWindow.setWindowFlags((aWindow.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        aWindow.setWindowState(state);
    }
    LinkTo(aWindow, over);
}

void StandBoxOverStatusWindow(QWidget &aBox, QWidget *aMain)
{
    QWidget *status = Stack().StatusWindow();
    if (!status || !status->windowHandle())
        return;
    aBox.winId();
    QWindow *own = aBox.windowHandle();
    QWindow *statusWindow = status->windowHandle();
    if (!own || ChainLeadsTo(statusWindow, own))
        return;
    own->setTransientParent(statusWindow);
    // Linked before the box shows: the window system takes the box as the status window's as it maps
    // it (the status window's link goes again as the box goes, see Settle).
    if (aMain && aMain->windowHandle())
        LinkTo(*status, aMain->windowHandle());
}
