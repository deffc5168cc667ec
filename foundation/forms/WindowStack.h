#pragma once
// Where the program's windows stand: the one rule for the windows of an operation, kept here.
//
// The windows, by what they are to the user:
//  - a tool window (MarkToolWindow): a window that holds the rest of the program while it is up and
//    from which an operation is asked (the diagnostics window, the loop map, maximized or not);
//  - a status window (MarkStatusWindow): the window of the operation under way, whose lines the
//    user watches and whose Cancel stops it (the Communication Status window, the conventional
//    Communication window);
//  - a waiting box (MarkAnsweredFirst): the please-wait box of an operation that waits for the one
//    under way;
//  - a window to answer: every other modal window of the program (a question, a notice, a report's
//    filter or preview, a file dialog), the newest the one the user must answer now.
//
// The order, from the bottom: the main window, the tool windows, the status window, the waiting
// box, the windows to answer, the newest on top. No window of an operation is ever out of sight
// behind the window it blocks:
//  - the status window is kept above the others (on top) unless a box or a window to answer lies
//    over it; then it stands right under them, still over the main window and the tool windows
//    (linked to the tool window on top, so that the window system keeps it there);
//  - a message box that opens while a status window shows is put beside that window (under it, or
//    over it where the screen has no room under it), so that the status window's closing lines and
//    buttons stay in sight while the box is answered;
//  - the waiting box lies under every window to answer (it waits; they are answered now);
//  - whenever a window of the program that a modal window blocks takes the focus (a click on the
//    main window, the diagnostics window or the map while a question stands), the windows stand as
//    above again and the modal window that blocks it takes the focus back, so that Return, Escape and
//    its letter keys answer it.
// Each change of which windows are up, of where they lie or of the focus judges the order again,
// once the window system has settled which modal window is on top.
//
// A window system link (a window's transient parent) is never made where the other window's own
// chain of parents and transient parents leads back to the window (the window's own dialog, a save
// dialog it opened): two windows each the other's transient parent hold the window system's
// modality check in a loop for ever, and the program freezes.
class QWidget;
class QWindow;

// Whether aTarget lies on aFrom's chain of parents and transient parents (aFrom itself included). A
// chain that already loops counts as leading back: nothing may join it.
bool ChainLeadsTo(const QWindow *aFrom, const QWindow *aTarget);

// A modal window about to be shown (a dialog the dialog runner runs, a box of the prompt) stands
// right over the window under it in the order: the window to answer or the waiting box on show,
// else the status window (a message box stands beside it instead), else the modal window that is up
// (a tool window). Its transient parent becomes that window, unless that is its widget parent
// already, its widget parent stands over that window already (the status window's save dialog lies
// over the status window), or that window's chain leads back to it.
void StandAnswerWindow(QWidget &aWindow);

// Closes the menus left open (a menu of the main window being looked through) as a modal window comes
// by itself (a report's filter at its read's end, a session's box): nothing chosen in them afterwards
// acts behind the modal window's back.
void CloseOpenMenus();

// The roles above. Each is marked once, as the window is made; the order is judged from then on.
void MarkAnsweredFirst(QWidget &aDialog);
void MarkToolWindow(QWidget &aWindow);
void MarkStatusWindow(QWidget &aWindow);

// The status window aWindow brought to the front as far as the windows over it let it (on top, the
// boxes and windows to answer that stand over it with it). Called before it is shown too: it then
// takes its link to the tool window on top as it shows.
void BringForward(QWidget &aWindow);

// The tool window on show that was shown last (null: none).
QWidget *TopToolWindow();

// The please-wait box aBox stands over the status window of the operation under way while the box
// stands, and, over the main window aMain (the box holds it, window-modal; null over a tool window),
// that window over aMain: the window system keeps them in that order (a click on the main window
// raises it with the two over it), and the box holds every window of that chain. Made before the box
// is shown; the status window's link to aMain goes as the box goes, so that the session's later
// questions over the main window leave the status window's Cancel at hand.
void StandBoxOverStatusWindow(QWidget &aBox, QWidget *aMain);
