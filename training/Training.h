#pragma once
// TTraining: one macro of training mode (training/MacroFile.h) — created, edited, saved and played.
// It reads the file and fires events; what a command does on the screen is decided by whoever
// attaches the command events (the main window's training mode and the macro editor).
//
// Editing (AddCommand, AddParam, DeleteCommand, MoveCommand) stays in memory until SaveMacro or
// SetParamValue. Reads and edits with a command or parameter number out of range, and a file that
// cannot be read or parsed, raise EQeltError ("List index out of bounds (n)", the loader's error).
//
// Playback runs from the event loop, one command per step: ExecuteMacro opens the stored file, fires
// OnInitMacro (none for an empty macro) and returns; each step fires one command's event, then
// OnNextCommand(i) with the number of the next command, and posts the next step. A command handler
// that needs time (a delay, a pointer move, a sound or a narration to wait for) takes Hold() and
// calls the continuation it returns when done; the macro goes on after the last hold is released.
// A stop (StopMacro) is seen before the next command. OnExitMacro fires once on every way out: after
// the last command, after a stop, after a command that failed (its error, naming the command number,
// goes to OnError first) and after a load error. A second ExecuteMacro while one plays is refused.
#include "training/MacroFile.h"

#include <QString>

#include <functional>
#include <memory>

class TDeferredDispatcher;

class TTraining
{
public:
    using TNotifyEvent = std::function<void(TTraining &Sender)>;

    TTraining();
    ~TTraining();
    TTraining(const TTraining &) = delete;
    TTraining &operator=(const TTraining &) = delete;

    // ---- The document ----
    // Writes the empty macro to aFileName unless that file exists (then left unchanged), and opens
    // it. Raises EQeltError when it cannot be written or read.
    void CreateMacro(const QString &aFileName);
    // Loads the file and binds its root; the previous document is released only on success.
    void OpenMacro(const QString &aFileName);
    // Saves the document to the file it came from; raises EQeltError on failure.
    void SaveMacro();
    bool IsOpen() const { return bool(fXMLTraining); }
    // The file of the open document; empty with none.
    QString MacroFileName() const;

    QString Command(int aCommandNum) const;
    QString ControlName(int aCommandNum) const;
    QString ParamValue(int aCommandNum, int aParamNum) const;
    QString ParamName(int aCommandNum, int aParamNum) const;
    int CommandCount() const;
    int ParamCount(int aCommandNum) const;

    // Inserts a command at aCommandNum (CommandCount appends); not saved.
    void AddCommand(int aCommandNum, const QString &aCommand, const QString &aControlName);
    // Appends a parameter to the command; not saved.
    void AddParam(int aCommandNum, const QString &aParamName, const QString &aParamValue);
    // Sets the parameter's value and saves the file.
    void SetParamValue(int aCommandNum, int aParamNum, const QString &aParamValue);
    void DeleteCommand(int aCommandNum);
    // Moves the command at aFromIdx so that it ends up before the command that was at aToIdx
    // (aToIdx == CommandCount: to the end); not saved.
    void MoveCommand(int aFromIdx, int aToIdx);

    // ---- Playback ----
    // Opens aFileName and plays it from aInitCommandNum. False with ErrorText() when a macro plays
    // already (the running one goes on) or the file cannot be loaded (OnError and OnExitMacro fire).
    bool ExecuteMacro(const QString &aFileName, int aInitCommandNum);
    bool Playing() const { return fPlaying; }
    // Asks the running macro to stop before its next command; fires OnStopMacro.
    void StopMacro();
    bool StopRequested() const { return fStopMacro; }
    // Fires OnCloseMacro; the document stays loaded.
    void CloseMacro();
    // Holds the running macro after the current command until the returned continuation runs (once;
    // later calls and calls after the macro or this object are gone do nothing).
    std::function<void()> Hold();
    const QString &ErrorText() const { return fErrorText; }

    // ---- Events ----
    TNotifyEvent OnCloseMacro;
    TNotifyEvent OnInitMacro;
    TNotifyEvent OnExitMacro;
    TNotifyEvent OnStopMacro;
    std::function<void(int CommandNum)> OnNextCommand;
    std::function<void(const QString &ControlName, bool TurnOn)> OnBlinkCommand;
    std::function<void(int Delay)> OnDelayCommand;
    std::function<void(int DisplayLineNum, const QString &Str)> OnDisplayLineCommand;
    std::function<void(const QString &ControlName)> OnPressButtonCommand;
    std::function<void(const QString &SoundFileName, bool Wait)> OnPlaySoundFileCommand;
    std::function<void(const QString &Message, bool Sync)> OnNarrateCommand;
    // A playback that failed: the text names the command.
    std::function<void(const QString &Text)> OnError;

private:
    ITraining::TXMLCommandType &CommandAt(int aCommandNum) const;
    void Step();
    void RunCommand(int aCommandNum);
    void AfterCommand();
    void Release();
    void Finish();
    void Fail(const QString &aText);

    IXMLTraining fXMLTraining;
    bool fStopMacro = false;
    bool fPlaying = false;
    bool fInCommand = false;
    int fIndex = 0;
    int fHolds = 0;
    int fPlayback = 0; // which playback a hold belongs to
    QString fErrorText;
    std::unique_ptr<TDeferredDispatcher> fSteps;
    std::shared_ptr<char> fLife = std::make_shared<char>();
};
