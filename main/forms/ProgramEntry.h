#pragma once
// The program entry after the application object: one copy per version (the single-instance lock,
// or the "already running" box and the end), the global objects (the start-up unit), the
// application title, the main window with its start-up and logon, the other application forms in
// their order, the message loop, and the shut-down. The exit code is 0 in every case.
#include "main/QELTStartup.h"

#include <QString>

#include <functional>

class QWidget;
class TUserPrompt;

struct TProgramEnvironment
{
    // Where the single-instance lock is taken (the user's temporary folder) and the version it names.
    QString LockFolder;
    QString FileVersion;
    // The global objects' surroundings; asked for only once the lock is held.
    std::function<TStartupEnvironment()> Startup;
    // Shows the message box of a second start (no owner; caption, text; error icon, OK only).
    std::function<void(const QString &Caption, const QString &Text)> ShowSystemError;
    // The prompt of the main window's messages (its owner is set to the main window while it exists).
    std::function<void(QWidget *Owner)> SetPromptOwner;

    // The user's temporary folder, GetExeFileVersion(), and a system message box run through the
    // dialog runner (objectName "SingleInstanceError").
    static TProgramEnvironment System(std::function<TStartupEnvironment()> aStartup);
};

// Runs the program and returns its exit code (always 0).
int RunProgram(const TProgramEnvironment &aEnvironment);

// The application forms in the order they are made (the main window first); each later one is made
// here once its window exists.
const QStringList &ApplicationForms();
