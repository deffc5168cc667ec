#pragma once
// A window over the modal window that is up: the one rule the message boxes and the Communication
// Status window follow.
//
// A modal window (the diagnostics window, the loop map; both stay above the other windows) blocks
// every window of the program but its own, and the window system keeps it above the windows it is
// not the parent of. A window that must stand over it (a box that waits for an answer, the status
// window whose Cancel must still be taken) is made one of its windows: the window system's link
// (its transient parent) leads to the modal window. Only that link is made, no widget parent: the
// modal window may go while the window lives on.
//
// A link is never made where the modal window's own chain of parents and transient parents leads
// back to the window (the window's own dialog, a save dialog it opened): two windows each the
// other's transient parent hold the window system's modality check in a loop for ever, and the
// program freezes.
#include <QObject>

#include <functional>

class QWidget;
class QWindow;

// Whether aTarget lies on aFrom's chain of parents and transient parents (aFrom itself included). A
// chain that already loops counts as leading back: nothing may join it.
bool ChainLeadsTo(const QWindow *aFrom, const QWindow *aTarget);

// Makes aWindow (a top-level window) stand over the modal window that is up: its transient parent
// becomes the modal window, unless there is none, the modal window is aWindow or its widget parent
// already, or the modal window's chain leads back to aWindow. A window not yet shown takes the link
// as it is shown; one on screen is shown again where it stands, so that the window system takes the
// new link. True when the link changed.
bool PutOverModal(QWidget &aWindow);

// Closes the menus left open (a menu of the main window being looked through) as a modal window comes
// by itself (a report's filter at its read's end, a session's box): nothing chosen in them afterwards
// acts behind the modal window's back.
void CloseOpenMenus();

// Marks aDialog as a box that is answered before a window kept on top (TBehindBoxes), as a message
// box is: the please-wait box.
void MarkAnsweredFirst(QWidget &aDialog);

// A window kept above the others (Qt::WindowStaysOnTopHint) that waits behind a message box (or a
// dialog marked with MarkAnsweredFirst, shown modally or not) while one is up: a box (a notice, a question) is answered first, so it must lie over the window, which
// the window system would otherwise keep under it, out of sight, while the box blocks the program.
// While a box is up the window is not kept on top: behind the please-wait box it lies behind the box
// only, still over the main window and in sight (the operation under way can be watched while the
// next waits), behind a message box it goes to the back; once no box is up it is kept on top again
// and brought to the front. A box is seen as it takes the focus (a box of a window
// that does not block this one) or as this window is blocked or unblocked; each is judged once the
// window system has settled which modal window is on top. A dialog whose chain of parents leads
// back to the window (its own save dialog) lies over it as it is.
//
// Made with the window as its parent; aNoBox (may be empty) runs each time the window is judged
// with no box up, once it is on top again (the status window goes with a modal window there).
class TBehindBoxes final : public QObject
{
public:
    explicit TBehindBoxes(QWidget &aWindow, std::function<void()> aNoBox = {});
    // A box is up and the window waits behind it.
    bool UnderBox() const { return fUnderBox; }
    // Judges the window again from the event loop.
    void SettleLater();
    // Brings the window to the front as far as a box that is up lets it: over every window with no
    // box up, behind the box while one is (a window shown or brought forward meanwhile never covers
    // the box).
    void Raise();

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;

private:
    void Settle();
    // Keeps the window on top, or not, and brings it to the front, or (not on top and not aInSight)
    // sends it to the back.
    void SetOnTop(bool aOnTop, bool aInSight = false);

    QWidget &fWindow;
    std::function<void()> fNoBox;
    bool fUnderBox = false;
};
