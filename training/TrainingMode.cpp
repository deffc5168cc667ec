/*
 * Runs training mode on the training project: macros are played or recorded there, and their
 * commands become pointer moves, lights, sounds and narration. TTraining calls back through the
 * hooks set in EnterTrainingMode. A handler that takes time calls Hold and must later call the
 * function it got back, or the macro does not go on; fMoveDone and fReadDone keep that function
 * while their timers run. fRecording decides whether facia clicks become commands, and
 * fShowMePlayback whether a macro's end also restores the panel and leaves training mode. fInc
 * sets both the pointer's step and the reading speed.
 */
#include "training/TrainingMode.h"

#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "foundation/RegIniComponent.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "file_formats/IProject.h"
#include "training/Training.h"
#include "training/TrainingInstall.h"
#include "training/TrainingWindows.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

const char *const kTrainingProjectFile = "Project.xml";
const char *const kClickerSound = "Clicker.wav";
const char *const kDingSound = "Ding.wav";
constexpr int kPressedMs = 500;

int Sign(int aValue)
{
    return (aValue > 0) - (aValue < 0);
}

// Still short of aTo, coming from aFrom.
bool Short(int aValue, int aFrom, int aTo)
{
    // Strict in both directions, so landing exactly on aTo ends the move: going from 0 to 10, 9 is
    // short and 10 is not; going from 10 to 0, 1 is short and 0 is not.
    return aTo > aFrom ? aValue < aTo : aValue > aTo;
}

} // namespace

// ---- TPointerMove ----

void TPointerMove::Start(QPoint aFrom, QPoint aTo, int aInc)
{
    X1 = aFrom.x();
    Y1 = aFrom.y();
    X2 = aTo.x();
    Y2 = aTo.y();
    X = X1;
    Y = Y1;
    // At least one pixel a tick, since a step of 0 would never reach the target and the move would
    // not end.
    fInc = std::max(1, aInc);
    // The line is kept as y = m * x + b. A vertical line has no slope; its 0 is a filler, as Tick
    // handles X1 == X2 without m.
    m = X2 != X1 ? double(Y2 - Y1) / double(X2 - X1) : 0.0;
    b = Y1 - m * X1;
    fPosition = aFrom;
    fMoving = true;
}

// Steps the axis with the longer distance and computes the other from the line. From (0,0) to
// (10,4) with fInc 3 the positions are (3,2), (6,3) and (9,4); X then becomes 12, which is no
// longer short of 10, and the move ends at (9,4). When start and target are the same point, the
// first tick ends the move.
bool TPointerMove::Tick()
{
    if (!fMoving)
        return false;
    if (X1 == X2) {
        Y += Sign(Y2 - Y1) * fInc;
        if (Short(Y, Y1, Y2)) {
            fPosition = QPoint(X1, Y);
            return true;
        }
    } else if (std::abs(Y1 - Y2) < std::abs(X1 - X2)) {
        X += Sign(X2 - X1) * fInc;
        if (Short(X, X1, X2)) {
            fPosition = QPoint(X, int(std::ceil(m * X + b)));
            return true;
        }
    } else {
        Y += Sign(Y2 - Y1) * fInc;
        if (Short(Y, Y1, Y2)) {
            // The vertical distance is at least the horizontal one here, and that is not 0, so m
            // is not 0 and can be divided by.
            fPosition = QPoint(int(std::ceil((Y - b) / m)), Y);
            return true;
        }
    }
    fMoving = false;
    return false;
}

// ---- TReadingTime ----

int TReadingTime::For(const QString &aText, int aSpeed) const
{
    const qsizetype chars = aText.trimmed().size();
    if (chars == 0)
        return 0;
    // The clamp keeps the rate between the slow and the fast one. At the slowest speed, 12
    // characters a second, 120 characters take 10000 ms; 24 characters would take 2000 ms and are
    // raised to the minimum of 3000.
    const int step = std::clamp(aSpeed, kTrainingSpeedMin, kTrainingSpeedMax) - kTrainingSpeedMin;
    const double perSecond =
        SlowCharsPerSecond
        + double(FastCharsPerSecond - SlowCharsPerSecond) * step / (kTrainingSpeedMax - kTrainingSpeedMin);
    // A rate below 1 counts as 1, which keeps the divisor away from 0. The result is capped at the
    // largest int before the cast, because converting a larger double is undefined.
    const double ms = std::ceil(double(chars) * 1000.0 / std::max(1.0, perSecond));
    return std::max(MinimumMs, int(std::min(ms, double(std::numeric_limits<int>::max()))));
}

// ---- TTrainingMode ----

TTrainingMode::TTrainingMode(TTrainingModeEnv aEnv)
    : fEnv(aEnv),
      fNarrator(std::make_unique<TNarratorModel>()),
      fTimerMove(std::make_unique<QTimer>()),
      fTimerRead(std::make_unique<QTimer>())
{
    // The interval stays fixed; the speed lies in the pixels moved per tick.
    fTimerMove->setInterval(1);
    fTimerMove->setTimerType(Qt::PreciseTimer);
    fTimerMove->callOnTimeout([this] { PointerTick(); });
    fTimerRead->setSingleShot(true);
    fTimerRead->callOnTimeout([this] { ReadingDone(); });
    // fEditor is looked up at each call, because ShowMacroEditor replaces it while the narrator
    // stays the same.
    fNarrator->OnTyped = [this](const QString &aText) {
        if (fEditor)
            fEditor->NarratorTyped(aText);
    };
}

// The editor goes first, as it was built on fTraining and fNarrator. fTraining is declared before
// the timers and so destroyed after them; its exit hook uses those timers and must not run by
// then, so it is removed here together with the close hook.
TTrainingMode::~TTrainingMode()
{
    fTimerMove->stop();
    fTimerRead->stop();
    fEditor.reset();
    if (fTraining) {
        fTraining->OnExitMacro = nullptr;
        fTraining->OnCloseMacro = nullptr;
    }
}

// The missing files are copied first, because the project read next may be one of them.
bool TTrainingMode::TrainingReady(QString &aError)
{
    if (!InstallTrainingSet(fEnv.InstalledTraining, fEnv.Files.TrainingDir(), fEnv.Files.SoundFolder(), aError))
        return false;
    try {
        // Loaded only to see whether it can be read; the result is not kept. The name is appended
        // directly, so TrainingDir() has to end with a separator.
        LoadProject(fEnv.Files.TrainingDir() + QLatin1String(kTrainingProjectFile));
    } catch (const EQeltError &e) {
        aError = e.Message();
        return false;
    }
    return true;
}

bool TTrainingMode::EnterTrainingMode()
{
    if (fTraining && fTraining->Playing())
        return false;
    QString error;
    // Refused before the user's project is closed when the training project cannot open; the user
    // who stays with an edit that could not be saved has answered already.
    if (!TrainingReady(error) || !fEnv.View.OpenTrainingProject(error)) {
        if (!error.isEmpty())
            fEnv.Prompt.Error(error);
        return false;
    }
    if (!fTraining) {
        // Made on the first entry and reused on later ones, so the hooks are set once.
        fTraining = std::make_unique<TTraining>();
        TTraining &t = *fTraining;
        t.OnCloseMacro = [this](TTraining &) {
            LeaveTrainingMode();
            fRecording = false;
        };
        t.OnInitMacro = [this](TTraining &) {
            fEnv.View.KeepFaciaState();
            fEnv.View.MakePointer();
        };
        // Pending move and reading callbacks are dropped without being called: the holds they
        // would release belong to a macro that has ended.
        t.OnExitMacro = [this](TTraining &) {
            fTimerMove->stop();
            fMoveDone = nullptr;
            fTimerRead->stop();
            fReadDone = nullptr;
            fEnv.View.FreePointer();
            if (fShowMePlayback) {
                // A tour leaves the panel as it found it (a replay in the macro editor shows what the
                // macro does, and stays).
                fEnv.View.RestoreFaciaState();
                // The panel is restored before this point, while its view is still open;
                // LeaveTrainingMode closes that view.
                fShowMePlayback = false;
                LeaveTrainingMode();
            }
        };
        // Stopping the players runs their completions, and ReadingDone runs that of a text held
        // for reading, so a macro waiting on one of them is released and can end.
        t.OnStopMacro = [this](TTraining &) {
            fEnv.Sound.Stop();
            fEnv.Speech.Stop();
            ReadingDone();
        };
        t.OnError = [this](const QString &aText) { fEnv.Prompt.Error(aText); };
        t.OnBlinkCommand = [this](const QString &aName, bool aOn) { BlinkFaciaLED(aName, aOn); };
        t.OnDelayCommand = [this](int aDelay) { DelayMacro(aDelay); };
        t.OnDisplayLineCommand = [this](int aLine, const QString &aText) { SetDisplayLine(aLine, aText); };
        t.OnPressButtonCommand = [this](const QString &aName) { PressFaciaButton(aName); };
        t.OnPlaySoundFileCommand = [this](const QString &aFile, bool aWait) { PlaySoundFile(aFile, aWait); };
        t.OnNarrateCommand = [this](const QString &aText, bool aSync) { Narrate(aText, aSync); };
    }
    fEnv.View.ShowNarrator();
    fEnv.View.ShowNarratorPicture(true);
    return true;
}

void TTrainingMode::LeaveTrainingMode()
{
    fEnv.View.CloseProjectView();
    fEnv.View.ShowNarratorPicture(false);
}

// ---- Menu entries ----

void TTrainingMode::TrainingSpeed()
{
    // No value leaves the speed as it was. A new one also changes how long unspoken narrations are
    // held.
    if (const std::optional<int> speed = fEnv.View.AskTrainingSpeed(fInc))
        fInc = std::clamp(*speed, kTrainingSpeedMin, kTrainingSpeedMax);
}

void TTrainingMode::NewMacro()
{
    if (fTraining && fTraining->Playing())
        return;
    const std::optional<QString> name = fEnv.View.AskMacroName();
    if (!name)
        return;
    QString file;
    try {
        if (name->isEmpty())
            throw EQeltError(TranslateText(QStringLiteral("A macro needs a name.")));
        // The name is checked before it is turned into a path. An empty name is refused above
        // through the same catch, so name errors are all reported in one place.
        CheckPathName(*name, TPathNameKind::pnMacro);
        file = fEnv.Files.GetMacroFileName(*name);
    } catch (const EQeltError &e) {
        fEnv.Prompt.Error(e.Message());
        return;
    }
    if (QFileInfo::exists(file)) {
        if (fEnv.Prompt.Ask(TranslateText(QStringLiteral("Are you sure to erase existing file?")), false)
            != TPromptAnswer::paYes)
            return;
        if (!QFile::remove(file)) {
            fEnv.Prompt.Error(TranslateText(QStringLiteral("Cannot delete %1.")).arg(file));
            return;
        }
    }
    StartRecording(file, true);
}

void TTrainingMode::ExistingMacro()
{
    if (fTraining && fTraining->Playing())
        return;
    QString error;
    if (!InstallTrainingSet(fEnv.InstalledTraining, fEnv.Files.TrainingDir(), fEnv.Files.SoundFolder(), error)) {
        fEnv.Prompt.Error(error);
        return;
    }
    const std::optional<QString> file = fEnv.View.PickMacroFile(fEnv.Files.TrainingDir());
    // A cancelled pick, or a choice that is no regular file, ends quietly without a message.
    if (!file || !QFileInfo(*file).isFile())
        return;
    StartRecording(*file, false);
}

void TTrainingMode::StartRecording(const QString &aFile, bool aNew)
{
    // The training folder is filled and the macro made or read before training mode closes the
    // user's project: one that cannot be refuses with the project still open.
    QString error;
    if (!TrainingReady(error)) {
        fEnv.Prompt.Error(error);
        return;
    }
    try {
        // A separate TTraining without hooks, so the trial touches neither fTraining nor the view.
        // It is destroyed at the end of the block, before fTraining makes or opens the same file.
        TTraining probe;
        if (aNew)
            probe.CreateMacro(aFile);
        else
            probe.OpenMacro(aFile);
    } catch (const EQeltError &e) {
        fEnv.Prompt.Error(e.Message());
        return;
    }
    if (!EnterTrainingMode()) {
        if (aNew) // the file made above names no macro the user recorded
            QFile::remove(aFile);
        return;
    }
    try {
        if (aNew)
            fTraining->CreateMacro(aFile);
        else
            fTraining->OpenMacro(aFile);
    } catch (const EQeltError &e) {
        fEnv.Prompt.Error(e.Message());
        return;
    }
    // ShowMacroEditor makes the fEditor used next. fRecording is set last, so clicks count only
    // once the macro is loaded.
    ShowMacroEditor();
    fEditor->LoadMacro();
    fRecording = true;
}

void TTrainingMode::ShowMeHelp()
{
    if (fTraining && fTraining->Playing())
        return;
    QString error;
    if (!InstallTrainingSet(fEnv.InstalledTraining, fEnv.Files.TrainingDir(), fEnv.Files.SoundFolder(), error)) {
        fEnv.Prompt.Error(error);
        return;
    }
    TShowMeHelpModel page(fEnv.Files.TrainingDir());
    if (!page.WriteShowMeHelpPage()) {
        if (page.ErrorText().isEmpty())
            fEnv.Prompt.Inform(TranslateText(QStringLiteral("No Macro File found!")));
        else
            fEnv.Prompt.Error(page.ErrorText());
        return;
    }
    fEnv.View.ShowMeHelp(page);
    // No macro chosen is a normal way to close the help, so nothing is reported.
    const QString file = page.MacroFileName();
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    try {
        // Tried on a separate TTraining, so a macro that cannot be read is reported before
        // training mode replaces the user's project.
        TTraining probe;
        probe.OpenMacro(file);
    } catch (const EQeltError &e) {
        fEnv.Prompt.Error(e.Message());
        return;
    }
    if (!EnterTrainingMode())
        return;
    // Set before the macro starts, because the OnExitMacro hook reads it to decide whether to
    // restore the facia and leave training mode.
    fShowMePlayback = true;
    if (fTraining->ExecuteMacro(file, 0) && !fTraining->Playing()) {
        // An empty macro: nothing played, no exit to close the project view.
        fShowMePlayback = false;
        LeaveTrainingMode();
    }
}

void TTrainingMode::StopMacro()
{
    if (fTraining)
        fTraining->StopMacro();
}

// Needs fTraining, which EnterTrainingMode makes. The old window is closed before fEditor is
// replaced, since it shows the model destroyed by that assignment.
void TTrainingMode::ShowMacroEditor()
{
    fEnv.View.CloseMacroEditor();
    fEditor = std::make_unique<TRecordMacroModel>(
        TRecordMacroDeps{.Training = *fTraining,
                         .Prompt = fEnv.Prompt,
                         .SoundFolder = fEnv.Files.SoundFolder(),
                         .PickSoundFile = [this](const QString &aStart) { return fEnv.View.PickSoundFile(aStart); },
                         .ChooseCommand = [this] { return fEnv.View.ChooseMacroCommand(); },
                         .Narrator = fNarrator.get()});
    fEnv.View.ShowMacroEditor(*fEditor);
    fEnv.View.ShowNarrator();
    fNarrator->SetEditable(true);
}

void TTrainingMode::EditorClosed()
{
    // The editor model itself is kept; clearing the flag is enough to make RecordCommand ignore
    // clicks.
    fRecording = false;
}

void TTrainingMode::ProjectViewClosed()
{
    // A macro playing on the training project's facia stops with it; its end has no view left to
    // close (the user may open a project of their own next).
    if (fTraining && fTraining->Playing()) {
        // Cleared before the stop, so that OnExitMacro neither restores the facia nor calls
        // LeaveTrainingMode.
        fShowMePlayback = false;
        fTraining->StopMacro();
    }
    fRecording = false;
    fEnv.View.ShowNarratorPicture(false);
    fNarrator->SetText(QString());
    fNarrator->SetEditable(false);
}

// ---- Recording ----

void TTrainingMode::RecordCommand(const QString &aCommand, const QString &aControl, const QString &aParamName,
                                  const QString &aParamValue)
{
    if (!fRecording || !fEditor || !fTraining || fTraining->Playing())
        return;
    // The same number places the command in the macro and in the editor. The command is added
    // before its parameter, which refers to it by that number, and the macro is saved after each
    // click.
    const int n = fEditor->CommandNum();
    try {
        fTraining->AddCommand(n, aCommand, aControl);
        fTraining->AddParam(n, aParamName, aParamValue);
        fEditor->AddCommand(n);
        fTraining->SaveMacro();
    } catch (const EQeltError &e) {
        fEnv.Prompt.Error(e.Message());
    }
}

void TTrainingMode::FaciaButtonClicked(const QString &aName, const QString &aCaption)
{
    RecordCommand(MacroCommandName(TMacroCommandKind::PressButton), aName, QLatin1String(kMacroCaptionParam),
                  aCaption);
}

// The LED's name is passed twice, as the control and as the name of the parameter that holds the
// on or off value.
void TTrainingMode::FaciaLEDClicked(const QString &aName, bool aBlinking)
{
    // The recorded command turns the blinking the other way.
    RecordCommand(MacroCommandName(TMacroCommandKind::Blink), aName, aName, MacroBoolText(!aBlinking));
}

bool TTrainingMode::LCDClicked(int aLine, const QString &aLabel)
{
    // Repeats the test in RecordCommand, so the user is not asked for a message that would then
    // not be recorded.
    if (!fRecording || !fEditor || !fTraining || fTraining->Playing() || (aLine != 1 && aLine != 2))
        return false;
    // Cancel gives an empty text too, and the command is recorded with it.
    const QString message = fEnv.View.AskLCDMessage();
    RecordCommand(MacroCommandName(aLine == 1 ? TMacroCommandKind::DisplayLine1 : TMacroCommandKind::DisplayLine2),
                  aLabel, QLatin1String(kMacroMessageParam), message);
    return true;
}

void TTrainingMode::AlarmLEDTick(bool aBlinking)
{
    // Silent until training mode has been entered for the first time, as fTraining is null before
    // that.
    if (fTraining && aBlinking)
        PlaySound(fEnv.Files.SoundFolder() + QLatin1String(kDingSound), false);
}

// ---- The command handlers ----

void TTrainingMode::BlinkFaciaLED(const QString &aName, bool aTurnOn)
{
    if (fEnv.View.HasFaciaControl(aName))
        fEnv.View.SetLEDBlink(aName, aTurnOn);
}

void TTrainingMode::DelayMacro(int aDelay)
{
    // The hold's release function is itself the timer's callback. A negative delay becomes 0,
    // which still passes through the event loop.
    QTimer::singleShot(std::max(0, aDelay), fTraining->Hold());
}

void TTrainingMode::SetDisplayLine(int aLine, const QString &aText)
{
    fEnv.View.SetDisplayLine(aLine, aText);
}

// Holds the macro through the whole press: the pointer glides to the button, the button turns red,
// the click sound plays, and after a further 500 ms the button gets its colour back and the macro
// goes on. A name not on the facia returns before the hold is taken, so the macro does not wait.
void TTrainingMode::PressFaciaButton(const QString &aName)
{
    if (!fEnv.View.HasFaciaControl(aName))
        return;
    fEnv.View.ShowPointer();
    std::function<void()> release = fTraining->Hold();
    fMove.Start(fEnv.View.PointerPosition(), fEnv.View.ControlTarget(aName), fInc);
    fMoveDone = [this, aName, release] {
        fEnv.View.SetButtonPressed(aName, true);
        const auto restore = [this, life = std::weak_ptr<char>(fLife), aName, release] {
            // This timer is not a member and cannot be stopped by the destructor, so it may fire
            // after this object is gone. The weak pointer to fLife tells it so before it touches a
            // member.
            QTimer::singleShot(kPressedMs, [this, life, aName, release] {
                if (life.expired())
                    return;
                fEnv.View.SetButtonPressed(aName, false);
                release();
            });
        };
        const std::optional<QString> clicker =
            CheckedSound(fEnv.Files.SoundFolder() + QLatin1String(kClickerSound));
        // Without a sound to wait for, restore is called directly, so the button still shows red
        // for its 500 ms and the hold is still released.
        if (clicker && fEnv.Sound.Available())
            fEnv.Sound.Play(*clicker, restore);
        else
            restore();
    };
    fTimerMove->start();
}

void TTrainingMode::PointerTick()
{
    if (fMove.Tick()) {
        fEnv.View.MovePointer(fMove.Position());
        return;
    }
    fTimerMove->stop();
    // The callback is taken out and the member emptied before the call, so a new move started from
    // within it keeps its own fMoveDone.
    if (std::function<void()> done = std::move(fMoveDone)) {
        fMoveDone = nullptr;
        done();
    }
}

// Gives the absolute path of an existing file, or nothing. A relative name is looked up in the
// sound folder, an absolute one is taken as it is, and a folder is refused.
std::optional<QString> TTrainingMode::CheckedSound(const QString &aFile) const
{
    if (aFile.isEmpty())
        return std::nullopt;
    QFileInfo file(aFile);
    if (file.isRelative())
        file = QFileInfo(fEnv.Files.SoundFolder() + aFile);
    if (!file.isFile())
        return std::nullopt;
    return file.absoluteFilePath();
}

void TTrainingMode::PlaySound(const QString &aFile, bool aWait)
{
    const std::optional<QString> file = CheckedSound(aFile);
    if (!file)
        return;
    if (!fEnv.Sound.Available()) {
        if (!fSoundNoted)
            fNarrator->AddNote(
                TranslateText(QStringLiteral("Sound is not available: no audio device was found.")));
        fSoundNoted = true;
        return;
    }
    // The hold is taken only here, after the early returns: taken sooner, it would have no sound
    // to release it. Outside a playing macro the sound runs without a completion.
    fEnv.Sound.Play(*file,
                    aWait && fTraining && fTraining->Playing() ? fTraining->Hold() : std::function<void()>());
}

void TTrainingMode::PlaySoundFile(const QString &aFile, bool aWait)
{
    PlaySound(aFile, aWait);
}

void TTrainingMode::Narrate(const QString &aMessage, bool aSync)
{
    fEnv.View.ShowNarrator();
    fNarrator->SetText(aMessage);
    // Only a synchronous narration in a playing macro holds it; otherwise the text is shown,
    // spoken where possible, and nothing waits.
    const bool held = aSync && fTraining && fTraining->Playing();
    if (!fEnv.Speech.Available()) {
        Unspoken(aMessage, held ? fTraining->Hold() : std::function<void()>());
        return;
    }
    if (!held) {
        fEnv.Speech.Say(aMessage, {});
        return;
    }
    // The hold is taken while the callback is built, before speech begins. When the speech ends,
    // the release is either called or handed to Unspoken; after a stop request it is called at
    // once, so a stopping macro is not held again for reading.
    fEnv.Speech.Say(aMessage, [this, life = std::weak_ptr<char>(fLife), aMessage, release = fTraining->Hold()] {
        if (life.expired())
            return;
        // An engine that failed (no audio device) spoke nothing: the text is held to be read.
        if (!fEnv.Speech.Available() && fTraining && fTraining->Playing() && !fTraining->StopRequested())
            Unspoken(aMessage, release);
        else
            release();
    });
}

void TTrainingMode::Unspoken(const QString &aMessage, std::function<void()> aRelease)
{
    if (!fSpeechNoted)
        fNarrator->AddNote(TranslateText(
            QStringLiteral("Narration is not available: no speech engine or audio device was found.")));
    fSpeechNoted = true;
    if (!aRelease)
        return;
    // The reading time follows the pointer's speed setting. A blank text gives 0 and is released
    // at once, without the timer.
    const int ms = fEnv.ReadingTime.For(aMessage, fInc);
    if (ms <= 0) {
        aRelease();
        return;
    }
    ReadingDone(); // one narration is held at a time
    fReadDone = std::move(aRelease);
    fTimerRead->start(ms);
}

void TTrainingMode::ReadingDone()
{
    fTimerRead->stop();
    // fReadDone is emptied before the call, so the release runs once, and a hold set from within
    // it is not lost.
    if (std::function<void()> release = std::exchange(fReadDone, nullptr))
        release();
}
