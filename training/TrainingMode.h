#pragma once
// TTrainingMode: training mode of the main window. It turns the window into a demonstrator that
// plays a macro (training/Training.h) on the facia of the training project: a pointing hand glides to
// each button the macro presses, LEDs blink, the LCD lines change, sounds play and a narrator speaks.
// While the macro editor is open it records every facia button and LED click into the macro.
//
// The Help menu's training entries are shown only while the settings value "TrainingMode" is on
// (InstallTraining, main/TrainingMenu.h); nothing else starts the mode. Everything runs from the event loop: a command
// that takes time (the pointer's move, a delay, a waited sound, a synchronous narration, the red
// flash of a pressed button) holds the macro (TTraining::Hold) and releases it from a timer or a
// completion; nothing waits in a nested loop.
//
// A synchronous narration holds the macro while the voice speaks it. Where no voice speaks (no
// speech engine, or one that cannot speak, as without an audio device) the narrator holds the text
// on screen for its reading time instead (TReadingTime), so that a tour can still be followed.
//
// Names that reach paths are checked: a macro name passes CheckPathName before it becomes a file in
// the training folder; a sound or a narration file named by a macro is played only when it is an
// existing regular file; the show-me page hands back only a macro directly in the training folder.
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTimer;
class TKAVFiles;
class TNarratorModel;
class TRecordMacroModel;
class TRegIniObj;
class TShowMeHelpModel;
class TTraining;
class TUserPrompt;

// Speech: one text at a time; aDone (may be empty) runs once when it has been spoken or stopped.
class ISpeech
{
public:
    virtual ~ISpeech() = default;
    virtual bool Available() const = 0;
    virtual void Say(const QString &aText, std::function<void()> aDone) = 0;
    virtual void Stop() = 0;
};

// Sound files: one at a time; aDone (may be empty) runs once at the end or on a stop or error.
class ISoundPlayer
{
public:
    virtual ~ISoundPlayer() = default;
    virtual bool Available() const = 0;
    virtual void Play(const QString &aFile, std::function<void()> aDone) = 0;
    virtual void Stop() = 0;
};

// The straight move of the pointer: each tick steps Inc pixels along the major axis of the line from
// the start to the target and stops at the last position short of the target.
class TPointerMove
{
public:
    void Start(QPoint aFrom, QPoint aTo, int aInc);
    // One tick: true with the new position in Position() while the move goes on; false when this
    // step reached or passed the target (the position stays where it was).
    bool Tick();
    bool Moving() const { return fMoving; }
    QPoint Position() const { return fPosition; }

private:
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X = 0, Y = 0;
    double m = 0, b = 0;
    int fInc = 1;
    bool fMoving = false;
    QPoint fPosition;
};

// How long a narration that no voice speaks stays on screen before the macro goes on: the time to
// read it at the pointer's speed (kTrainingSpeedMin, slow, to kTrainingSpeedMax, fast), and never
// less than MinimumMs.
struct TReadingTime
{
    int MinimumMs = 3000;
    // Characters read per second at the slowest and the fastest speed, in even steps between.
    int SlowCharsPerSecond = 12;
    int FastCharsPerSecond = 30;

    // The hold for aText at aSpeed in milliseconds; 0 for a text with nothing to read.
    int For(const QString &aText, int aSpeed) const;
};

// What training mode needs of the main window (the form implements it).
class ITrainingView
{
public:
    virtual ~ITrainingView() = default;
    // The training project opened: the training folder as the project folder, "Project.xml" opened,
    // its tree built under "Training", the first child of the selected node selected and its facia
    // shown, the object inspector and the modem picture hidden. False with aError; False with aError
    // empty when the user chose to stay with the project on show (an edit that could not be saved).
    virtual bool OpenTrainingProject(QString &aError) = 0;
    virtual void CloseProjectView() = 0;

    // The facia on show (controls found by name, letter case ignored, the first match).
    virtual bool HasFaciaControl(const QString &aName) const = 0;
    // A facia LED's blinking; nothing for a name that is no LED.
    virtual void SetLEDBlink(const QString &aName, bool aBlink) = 0;
    virtual void SetDisplayLine(int aLine, const QString &aText) = 0;
    // Where the pointer goes for a control (its middle, in the pointer window's coordinates).
    virtual QPoint ControlTarget(const QString &aName) const = 0;
    // A pressed button shown red, or its own colour again.
    virtual void SetButtonPressed(const QString &aName, bool aPressed) = 0;
    // The facias' lights (lit, blinking) and display lines kept as they are when a playback begins, and
    // put back so: a tour (Show-Me Help) leaves the panel as it found it, at its end and when it is
    // stopped.
    virtual void KeepFaciaState() {}
    virtual void RestoreFaciaState() {}

    // The pointer window, made for a playback and freed after it.
    virtual void MakePointer() = 0;
    virtual void FreePointer() = 0;
    virtual void ShowPointer() = 0;
    virtual QPoint PointerPosition() const = 0;
    virtual void MovePointer(QPoint aTo) = 0;

    // The windows.
    virtual void ShowNarrator() = 0;
    // The main window's narrator picture (imgNarrator): shown while training mode runs.
    virtual void ShowNarratorPicture(bool aShow) = 0;
    // The macro editor over aEditor, non-modal; CloseMacroEditor closes it when it is open.
    virtual void ShowMacroEditor(TRecordMacroModel &aEditor) = 0;
    virtual void CloseMacroEditor() = 0;
    // "New Macro": the name typed, or nothing on cancel.
    virtual std::optional<QString> AskMacroName() = 0;
    // The message of a recorded LCD line ("Please enter a message", no caption, empty at first): the
    // text typed, empty on cancel.
    virtual QString AskLCDMessage() = 0;
    // The file picker with mask "*.MAC" in aFolder; the chosen file or nothing.
    virtual std::optional<QString> PickMacroFile(const QString &aFolder) = 0;
    // The sound picker ("Sound File", "*.*") started on aStart.
    virtual std::optional<QString> PickSoundFile(const QString &aStart) = 0;
    // The command dialog: "Delay", "Narrate" or "PlaySoundFile", or nothing.
    virtual std::optional<QString> ChooseMacroCommand() = 0;
    // The show-me help window over aPage (its page written), modal; the chosen macro is left in
    // aPage.MacroFileName().
    virtual void ShowMeHelp(TShowMeHelpModel &aPage) = 0;
    // The speed dialog on aSpeed: the chosen speed when closed with "&Close".
    virtual std::optional<int> AskTrainingSpeed(int aSpeed) = 0;
};

struct TTrainingModeEnv
{
    TKAVFiles &Files;
    TRegIniObj &Settings;
    TUserPrompt &Prompt;
    ISpeech &Speech;
    ISoundPlayer &Sound;
    ITrainingView &View;
    // The training set installed beside the program (training/TrainingInstall.h); empty: none.
    QString InstalledTraining = {};
    // How long a narration is held where no voice speaks it.
    TReadingTime ReadingTime = {};
};

class TTrainingMode
{
public:
    explicit TTrainingMode(TTrainingModeEnv aEnv);
    ~TTrainingMode();
    TTrainingMode(const TTrainingMode &) = delete;
    TTrainingMode &operator=(const TTrainingMode &) = delete;

    // ---- Menu entries ----
    void TrainingSpeed();
    void NewMacro();
    void ExistingMacro();
    void ShowMeHelp();
    void StopMacro();

    // ---- State ----
    TTraining *Training() const { return fTraining.get(); }
    TRecordMacroModel *Editor() const { return fEditor.get(); }
    TNarratorModel &Narrator() const { return *fNarrator; }
    bool Recording() const { return fRecording; }
    int Speed() const { return fInc; }
    // The pointer's move and its timer (1 ms, precise); PointerTick is one tick of it.
    TPointerMove &PointerMove() { return fMove; }
    QTimer &TimerMove() const { return *fTimerMove; }
    void PointerTick();
    // The hold of a narration no voice speaks (single shot, its reading time); its time-out lets
    // the macro go on.
    QTimer &TimerRead() const { return *fTimerRead; }

    // ---- The facia ----
    // A click on a facia button or LED; recorded while the editor records, nothing else.
    void FaciaButtonClicked(const QString &aName, const QString &aCaption);
    void FaciaLEDClicked(const QString &aName, bool aBlinking);
    // A click on LCD line aLine (1 or 2) of a conventional facia, labelled aLabel: while the editor
    // records, a "DisplayLine1" or "DisplayLine2" command on aLabel with the message asked for as its
    // "Message", and true; false when nothing records (the click then shows the banner).
    bool LCDClicked(int aLine, const QString &aLabel);
    // A blink tick of an alarm LED: "Ding.wav", not waited for.
    void AlarmLEDTick(bool aBlinking);
    // The macro editor was closed (its window is gone).
    void EditorClosed();
    // The project view was closed, with the narrator and macro editor windows: a playing macro
    // stops, nothing records, the narrator picture is hidden, and the narrator starts again as a
    // new one does (no text, read-only).
    void ProjectViewClosed();

private:
    // The training folder filled from the installed set and its project readable; false with aError
    // (nothing of the user's is closed then).
    bool TrainingReady(QString &aError);
    bool EnterTrainingMode();
    // Training mode ends: the training project's view closed and the narrator picture hidden.
    void LeaveTrainingMode();
    void ShowMacroEditor();
    // Enters training mode, makes (aNew) or opens the macro aFile and records into it in the macro
    // editor; a macro that cannot be made or opened shows its error.
    void StartRecording(const QString &aFile, bool aNew);
    std::optional<QString> CheckedSound(const QString &aFile) const;
    void PlaySound(const QString &aFile, bool aWait);
    void RecordCommand(const QString &aCommand, const QString &aControl, const QString &aParamName,
                       const QString &aParamValue);
    void Narrate(const QString &aMessage, bool aSync);
    // No voice speaks: the narrator says so once, and a held narration (aRelease) stays on screen
    // for the reading time of aMessage before it is released.
    void Unspoken(const QString &aMessage, std::function<void()> aRelease);
    // The reading hold ends now (its time is up, or the macro stops).
    void ReadingDone();

    // The command handlers.
    void BlinkFaciaLED(const QString &aName, bool aTurnOn);
    void DelayMacro(int aDelay);
    void SetDisplayLine(int aLine, const QString &aText);
    void PressFaciaButton(const QString &aName);
    void PlaySoundFile(const QString &aFile, bool aWait);

    TTrainingModeEnv fEnv;
    std::unique_ptr<TTraining> fTraining;
    std::unique_ptr<TNarratorModel> fNarrator;
    std::unique_ptr<TRecordMacroModel> fEditor;
    std::unique_ptr<QTimer> fTimerMove;
    TPointerMove fMove;
    std::function<void()> fMoveDone;
    std::unique_ptr<QTimer> fTimerRead;
    std::function<void()> fReadDone;
    bool fRecording = false;
    bool fShowMePlayback = false;
    bool fSpeechNoted = false;
    bool fSoundNoted = false;
    int fInc = 3;
    std::shared_ptr<char> fLife = std::make_shared<char>();
};
