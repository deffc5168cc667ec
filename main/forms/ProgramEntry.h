#pragma once
// The program entry after the application object: one copy per version and one per data folder
// (the single-instance locks, or the "already running" box and the end), the global objects (the start-up unit), the
// application title, the main window's presenter with its start-up and logon, then the main window
// and the other application forms in their order, the message loop, and the shut-down. The exit code
// is 0 after a normal end and after a start the user cancelled (the logon's or the first
// administrator's Cancel); kExitRefused after a refused start (another copy running, a lock or a data
// folder that cannot be taken, a settings file that cannot be used, a logon that failed, a users file
// that cannot be read) and after an unexpected error, so that a script or a service that starts the
// program sees it did not run.
#include "comm/ConvLinkTimings.h"
#include "comm/uKAVCommunication.h"
#include "main/QELTStartup.h"
#include "main/SingleInstance.h"
#include "training/TrainingMode.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class QLockFile;
class TDataFolderLock;
class TLogonPicturePreload;
class QWidget;
class TFormQELT;
class TMainWindowModel;
class TQELTStartup;
class TRefusalSinkScope;
class TUserPrompt;

inline constexpr int kExitRefused = 1;

struct TProgramEnvironment
{
    // Where the single-instance lock is taken (the user's temporary folder) and the version it names.
    QString LockFolder;
    QString FileVersion;
    // The program file's folder: its help pages, training set and logon pictures are found from it
    // (foundation/ProgramFiles.h).
    QString ProgramFolder;
    // The global objects' surroundings; asked for only once the lock is held.
    std::function<TStartupEnvironment()> Startup;
    // Shows the message box of a second start (no owner; caption, text; error icon, OK only).
    std::function<void(const QString &Caption, const QString &Text)> ShowSystemError;
    // The prompt of the main window's messages (its owner is set to the main window while it exists).
    std::function<void(QWidget *Owner)> SetPromptOwner;
    // The clock of the logon, the user store, the user manager, the project store and the panels'
    // save stamp (empty: the system's).
    std::function<QDateTime()> Now;
    // The addressable links' time-outs and pauses (the system's by default).
    TKAVLinkTimings LinkTimings = {};
    // The conventional link's intervals (the system's by default).
    TConvLinkTimings ConvLinkTimings = {};
    // Makes the timers of the session and of both kinds of link (none: real ones).
    TTimerFactory LinkTimers = {};
    // Training mode's voice (null: the program's, Qt TextToSpeech) and how long a narration that no
    // voice speaks is held on screen.
    ISpeech *Speech = nullptr;
    TReadingTime ReadingTime = {};

    // The user's temporary folder (SingleInstanceFolder of TMPDIR, else aSystemTempFolder),
    // GetExeFileVersion(), the running program's folder, and a system message box run through the
    // dialog runner (objectName "SingleInstanceError").
    static TProgramEnvironment System(std::function<TStartupEnvironment()> aStartup,
                                      const QString &aSystemTempFolder = QString::fromLatin1(kSystemTempFolder));
};

// One run of the program in three steps: Start() (the single-instance lock, the global objects,
// the logon, then the main window and the other forms, the window shown), the message loop
// (Exec()), and Finish() (the shut-down: the main window's, its forms, the global objects, the
// lock). RunProgram is the three in a row; a test drives the window between Start() and Finish()
// from its own event loop. Whatever a step raises ends the run with its message (exit code 1).
class TProgramRun
{
public:
    explicit TProgramRun(const TProgramEnvironment &aEnvironment);
    ~TProgramRun(); // Finish()
    TProgramRun(const TProgramRun &) = delete;
    TProgramRun &operator=(const TProgramRun &) = delete;

    // True when the main window is shown and the message loop is due; false when the run ends at
    // once (a second copy, a failed start-up or logon, a cancelled logon).
    bool Start();
    // The message loop until the application quits.
    void Exec();
    // The shut-down (once); returns the exit code.
    int Finish();

    // While the main window exists (between Start() and Finish()): the window and its presenter.
    TFormQELT *Window() const;
    TMainWindowModel *Model() const;

private:
    struct TWindowParts;
    template <class F>
    bool Guarded(F &&aStep);

    const TProgramEnvironment &fEnv;
    std::unique_ptr<QLockFile> fLock;
    std::unique_ptr<TDataFolderLock> fDataLock;
    std::unique_ptr<TStartupEnvironment> fStartupEnv;
    std::unique_ptr<TRefusalSinkScope> fRefusalSink; // errors that escape a window's handler
    std::unique_ptr<TLogonPicturePreload> fLogonPicture;
    std::unique_ptr<TQELTStartup> fGlobals;
    std::unique_ptr<TWindowParts> fParts;
    QString fEndingError;
    bool fFailed = false;
    bool fFinished = false;
    int fExitCode = 0;
};

// Runs the program and returns its exit code (0; kExitRefused after a refused start or an unexpected
// error).
int RunProgram(const TProgramEnvironment &aEnvironment);

// The application forms in the order they are made (the main window first); each later one is made
// here once its window exists.
const QStringList &ApplicationForms();
