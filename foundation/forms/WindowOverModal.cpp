#include "foundation/forms/WindowOverModal.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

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

bool PutOverModal(QWidget &aWindow)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == &aWindow || modal == aWindow.parentWidget() || !modal->isVisible())
        return false;
    QWindow *over = modal->windowHandle();
    if (!over)
        return false;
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
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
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
    return QObject::eventFilter(aWatched, aEvent);
}

void TBehindBoxes::SettleLater()
{
    QTimer::singleShot(0, this, [this] { Settle(); });
}

void TBehindBoxes::SetOnTop(bool aOnTop)
{
    // Told to the window system in place: the window stays on screen meanwhile, so that no other
    // window is shown where it stood, not even for a moment.
    const Qt::WindowFlags flags = fWindow.windowFlags();
    fWindow.overrideWindowFlags(aOnTop ? flags | Qt::WindowStaysOnTopHint : flags & ~Qt::WindowStaysOnTopHint);
    if (QWindow *w = fWindow.windowHandle())
        w->setFlags(fWindow.windowFlags());
    if (!fWindow.isVisible())
        return;
    if (aOnTop)
        fWindow.raise();
    else
        fWindow.lower();
}

void TBehindBoxes::Settle()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (auto *box = qobject_cast<QMessageBox *>(modal)) {
        // The box is answered first: it lies over this window, which waits behind it until the box
        // is gone.
        connect(box, &QDialog::finished, this, [this] { SettleLater(); });
        if (!fUnderBox) {
            fUnderBox = true;
            SetOnTop(false);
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
