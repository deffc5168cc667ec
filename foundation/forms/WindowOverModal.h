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
