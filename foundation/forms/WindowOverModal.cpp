#include "foundation/forms/WindowOverModal.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

constexpr char kAnsweredFirst[] = "qeltAnsweredFirst";

bool AnsweredFirst(const QWidget *aWidget)
{
    return aWidget && (qobject_cast<const QMessageBox *>(aWidget) || aWidget->property(kAnsweredFirst).toBool());
}

// The box that stands now: the modal one, or a marked one shown without holding the program (over
// the diagnostics window).
QWidget *StandingBox()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (AnsweredFirst(modal))
        return modal;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->property(kAnsweredFirst).toBool())
            return w;
    return nullptr;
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
    aDialog.setProperty(kAnsweredFirst, true);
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

bool PutOverModal(QWidget &aWindow)
{
    QWidget *modal = StandingModal(aWindow);
    if (!modal || modal == &aWindow || modal == aWindow.parentWidget() || !modal->isVisible())
        return false;
    QWindow *over = modal->windowHandle();
    if (!over)
        return false;
    // The window system keeps only a dialog over the window it belongs to: a window of its own (the
    // report preview) standing over a modal window is made a dialog, its buttons and state kept.
    if ((aWindow.windowFlags() & Qt::WindowType_Mask) == Qt::Window && !aWindow.isVisible()) {
        const Qt::WindowStates state = aWindow.windowState();
        aWindow.setWindowFlags((aWindow.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        aWindow.setWindowState(state);
    }
    aWindow.winId(); // its window made, to be linked before it shows
    QWindow *own = aWindow.windowHandle();
    if (!own || own->transientParent() == over || ChainLeadsTo(over, own))
        return false;
    own->setTransientParent(over);
    if (aWindow.isVisible()) {
        // The window system reads the link as a window is shown.
        const QPoint at = aWindow.pos();
        aWindow.hide();
        aWindow.move(at);
        aWindow.show();
    }
    return true;
}

TBehindBoxes::TBehindBoxes(QWidget &aWindow, std::function<void()> aNoBox)
    : QObject(&aWindow), fWindow(aWindow), fNoBox(std::move(aNoBox))
{
    aWindow.installEventFilter(this);
    // A box of a window that does not block this one (the main window's, when this window has no
    // parent) sends this one no blocked event: its arrival is seen as it takes the focus. A box of
    // this window's own dialogs is left to them.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *aFocus) {
        QWidget *box = StandingBox();
        if (!box || !fWindow.isVisible() || fUnderBox || !aFocus || aFocus != box->windowHandle())
            return;
        if (!fWindow.windowHandle() || !ChainLeadsTo(aFocus, fWindow.windowHandle()))
            SettleLater();
    });
}

bool TBehindBoxes::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    // Judged once the window system has settled which modal window is on top (a box that closes
    // unblocks its window only after this event).
    if (aWatched == &fWindow
        && (aEvent->type() == QEvent::WindowBlocked || aEvent->type() == QEvent::WindowUnblocked))
        SettleLater();
    // A box this window waits behind is hidden (the please-wait box goes without an answer).
    if (aWatched != &fWindow && aEvent->type() == QEvent::Hide)
        SettleLater();
    return QObject::eventFilter(aWatched, aEvent);
}

void TBehindBoxes::SettleLater()
{
    QTimer::singleShot(0, this, [this] { Settle(); });
}

void TBehindBoxes::Raise()
{
    if (!StandingBox()) {
        fWindow.raise();
        return;
    }
    // Placed behind the box again, as when the box came.
    fUnderBox = false;
    Settle();
}

void TBehindBoxes::SetOnTop(bool aOnTop, bool aInSight)
{
    // Told to the window system in place: the window stays on screen meanwhile, so that no other
    // window is shown where it stood, not even for a moment.
    const Qt::WindowFlags flags = fWindow.windowFlags();
    fWindow.overrideWindowFlags(aOnTop ? flags | Qt::WindowStaysOnTopHint : flags & ~Qt::WindowStaysOnTopHint);
    if (QWindow *w = fWindow.windowHandle())
        w->setFlags(fWindow.windowFlags());
    if (!fWindow.isVisible())
        return;
    if (aOnTop || aInSight)
        fWindow.raise();
    else
        fWindow.lower();
}

void TBehindBoxes::Settle()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (QWidget *box = StandingBox()) {
        // The box is answered first: it lies over this window, which waits behind it until the box
        // is gone (answered, or taken down: the please-wait box is hidden and freed).
        if (auto *dialog = qobject_cast<QDialog *>(box))
            connect(dialog, &QDialog::finished, this, [this] { SettleLater(); });
        connect(box, &QObject::destroyed, this, [this] { SettleLater(); });
        box->installEventFilter(this);
        if (!fUnderBox) {
            fUnderBox = true;
            // Behind the please-wait box (which stands over this window) the window stays in sight,
            // over the main window: the operation under way can be watched while the next one waits.
            // Behind a message box it goes to the back, so that nothing of it covers the box.
            const bool inSight = !qobject_cast<QMessageBox *>(box);
            SetOnTop(false, inSight);
            if (inSight)
                box->raise();
        }
        return;
    }
    // The window's own dialog (its save dialog) lies over it as it is: the window is neither raised
    // over it nor linked to it.
    QWindow *own = fWindow.windowHandle();
    QWindow *over = modal && modal != &fWindow ? modal->windowHandle() : nullptr;
    if (own && over && ChainLeadsTo(over, own))
        return;
    if (std::exchange(fUnderBox, false))
        SetOnTop(true);
    if (fNoBox)
        fNoBox();
}
