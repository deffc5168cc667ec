#pragma once
// What the running program must serve the main window's presenters: the parts of the window that
// only the program makes (the object inspector window, the session's tool windows, training mode).
// Required dependencies live here, not as optional events: the table is filled in one place at
// start-up (TProgramWindows::Wire, main/forms/ProgramWindows.cpp) and emptied there before those parts
// go, and a test holds every entry against the real program objects. An entry left empty is a fault
// of that wiring: Missing() names it, and the program refuses to run half-wired. Presenters made
// without the program (tests of one part) skip an empty entry.
//
// Optional events (a form that renders, a recorder of one test) stay std::function members of the
// presenters that fire them.
#include <QString>
#include <QStringList>

#include <functional>

struct TMainWindowWiring
{
    // The object inspector emptied and hidden (the project view shown or closed, training mode).
    std::function<void()> HideInspector;
    // The inspector's pending edit checked before the tree's selection moves: false when it was
    // refused (its message shown) and the selection stays.
    std::function<bool()> ValidateInspector;
    // The communication-status window closed (the session manager's close event): the tool windows
    // a panel command hid come back.
    std::function<void()> CloseCommunication;
    // An LCD line (1 or 2) of a conventional facia clicked, with its label's name: true when a macro
    // being recorded took the click (the banner then does not show).
    std::function<bool(int aLine, const QString &aLabel)> RecordLCD;
    // The project view closed (a project closed, training over, the program ending): the panel view
    // forgets the panel it showed (the status bar names none), and training's narrator window is
    // freed and its macro editor closed.
    std::function<void()> ProjectViewClosed;

    // The names of the entries left empty, in the order above.
    QStringList Missing() const;
    // Every entry emptied (before the parts that serve them go).
    void Clear() { *this = TMainWindowWiring(); }
};
