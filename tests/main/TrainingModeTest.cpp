// Training mode over a recording fake of the main window, with fake speech and sound: the Help
// menu's entries by the settings value, macro names checked before they become files, recording
// facia clicks, playback driving the facia (the pointer's move, the pressed button, LEDs, LCD
// lines, sounds, narration) without a nested event loop, and stopping.
#include "foundation/KAVFiles.h"
#include "foundation/RegIniComponent.h"
#include "foundation/XMLTemplates.h"
#include "training/MacroFile.h"
#include "main/MainWindowModel.h"
#include "main/TrainingMenu.h"
#include "training/Training.h"
#include "training/TrainingInstall.h"
#include "training/TrainingMode.h"
#include "training/TrainingWindows.h"
#include "property_model/PropertyProject.h"
#include "support/HelpPages.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"
#include "support/TestProjectFolder.h"
#include "support/FormDriver.h"
#include "support/WaitFor.h"
#include "users/UserComponent.h"
#include "users/forms/LogonDialogsForm.h"
#include "foundation/HelpAddress.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

using qelttest::ReadWholeFile;
using qelttest::WriteWholeFile;

namespace {

// Records the calls a playback makes; finishes them at once or when the test says.
class TFakeSpeech final : public ISpeech
{
public:
    bool Available() const override { return Engine; }
    void Say(const QString &aText, std::function<void()> aDone) override
    {
        Said << aText;
        if (FailsOnSay)
            Engine = false;
        if (aDone)
            QTimer::singleShot(0, aDone);
    }
    void Stop() override { ++Stops; }
    bool Engine = true;
    // An engine that cannot speak (no audio device) fails on the first text and stays failed.
    bool FailsOnSay = false;
    QStringList Said;
    int Stops = 0;
};

class TFakeSound final : public ISoundPlayer
{
public:
    bool Available() const override { return Device; }
    void Play(const QString &aFile, std::function<void()> aDone) override
    {
        Played << QFileInfo(aFile).fileName() + (aDone ? QStringLiteral(" waited") : QString());
        if (aDone) {
            if (Hold)
                Pending = std::move(aDone);
            else
                QTimer::singleShot(0, aDone);
        }
    }
    void Stop() override
    {
        ++Stops;
        if (std::function<void()> done = std::exchange(Pending, nullptr))
            done();
    }
    bool Device = true;
    bool Hold = false;
    std::function<void()> Pending;
    QStringList Played;
    int Stops = 0;
};

class TFakeView final : public ITrainingView
{
public:
    bool OpenTrainingProject(QString &aError) override
    {
        Calls << QStringLiteral("open");
        aError = OpenError;
        return OpenError.isEmpty();
    }
    void CloseProjectView() override { Calls << QStringLiteral("close"); }
    bool HasFaciaControl(const QString &aName) const override
    {
        return Controls.contains(aName, Qt::CaseInsensitive);
    }
    void SetLEDBlink(const QString &aName, bool aBlink) override
    {
        Calls << QStringLiteral("blink %1 %2").arg(aName).arg(aBlink);
    }
    void SetDisplayLine(int aLine, const QString &aText) override
    {
        Calls << QStringLiteral("line%1 %2").arg(aLine).arg(aText);
    }
    QPoint ControlTarget(const QString &) const override { return Target; }
    void SetButtonPressed(const QString &aName, bool aPressed) override
    {
        Calls << QStringLiteral("%1 %2").arg(aPressed ? "red" : "unred", aName);
    }
    void MakePointer() override
    {
        Calls << QStringLiteral("pointer");
        Pointer = QPoint(0, 100);
        HasPointer = true;
    }
    void FreePointer() override
    {
        Calls << QStringLiteral("free pointer");
        HasPointer = false;
    }
    void ShowPointer() override {}
    QPoint PointerPosition() const override { return Pointer; }
    void MovePointer(QPoint aTo) override
    {
        Pointer = aTo;
        ++Moves;
    }
    void ShowNarrator() override { ++NarratorShown; }
    void ShowNarratorPicture(bool aShow) override { PictureShown = aShow; }
    void ShowMacroEditor(TRecordMacroModel &aEditor) override
    {
        Calls << QStringLiteral("editor");
        Editor = &aEditor;
    }
    void CloseMacroEditor() override { Editor = nullptr; }
    std::optional<QString> AskMacroName() override { return Name; }
    QString AskLCDMessage() override
    {
        Calls << QStringLiteral("ask message");
        return Message;
    }
    std::optional<QString> PickMacroFile(const QString &) override { return Picked; }
    std::optional<QString> PickSoundFile(const QString &) override { return Picked; }
    std::optional<QString> ChooseMacroCommand() override { return std::nullopt; }
    void ShowMeHelp(TShowMeHelpModel &aPage) override
    {
        Links = aPage.Links();
        if (!Links.isEmpty())
            aPage.SetMacroFileName(*aPage.MacroForTarget(Links.front().Target));
    }
    std::optional<int> AskTrainingSpeed(int aSpeed) override
    {
        AskedSpeed = aSpeed;
        return Speed;
    }

    QStringList Calls;
    QString OpenError;
    QStringList Controls{QStringLiteral("btnKROAReset"), QStringLiteral("ledKROAAlarm")};
    QPoint Target{200, 100};
    QPoint Pointer;
    bool HasPointer = false;
    int Moves = 0;
    int NarratorShown = 0;
    bool PictureShown = false;
    QString Message;
    TRecordMacroModel *Editor = nullptr;
    std::optional<QString> Name;
    std::optional<QString> Picked;
    QList<TShowMeLink> Links;
    std::optional<int> Speed;
    int AskedSpeed = 0;
};

class TrainingMode : public ::testing::Test
{
protected:
    TrainingMode() : Settings(ZMB, Folder.DataPath() + QStringLiteral("/Settings.ini"))
    {
        QDir().mkpath(Files().TrainingDir());
        QDir().mkpath(Files().SoundFolder());
        WriteWholeFile(Files().SoundFolder() + QStringLiteral("Clicker.wav"), "RIFF");
        WriteWholeFile(Files().SoundFolder() + QStringLiteral("Ding.wav"), "RIFF");
        WriteWholeFile(TrainingProject(),
                       GetNewProjectXML(QStringLiteral("Training"), QStringLiteral("01_00_00")).toLatin1());
    }
    QString TrainingProject() { return Files().TrainingDir() + QStringLiteral("Project.xml"); }
    TKAVFiles &Files() { return Folder.Files(); }
    QString Macro(const QString &aName) { return Files().TrainingDir() + aName + QStringLiteral(".MAC"); }
    // A macro file in the training folder written through the binding.
    void Write(const QString &aName,
               const std::vector<std::tuple<const char *, const char *, QStringList>> &aCommands)
    {
        TTraining t;
        t.CreateMacro(Macro(aName));
        for (const auto &[name, control, params] : aCommands) {
            const int n = t.CommandCount();
            t.AddCommand(n, QLatin1String(name), QLatin1String(control));
            for (int p = 0; p + 1 < params.size(); p += 2)
                t.AddParam(n, params[p], params[p + 1]);
        }
        t.SaveMacro();
    }
    // Show-me plays the macro "Long", held by a waited sound before a command that must not play.
    void PlayHeldBySound()
    {
        Write(QStringLiteral("Long"), {{"PlaySoundFile", "", {"File Name", "Ding.wav", "Wait", "True"}},
                                       {"DisplayLine2", "", {"Text", "never"}}});
        Sound.Hold = true;
        Mode.ShowMeHelp();
        ASSERT_TRUE(WaitFor([&] { return bool(Sound.Pending); }));
    }
    [[nodiscard]] bool WaitIdle()
    {
        return WaitFor([this] { return !Mode.Training() || !Mode.Training()->Playing(); });
    }

    TTestProjectFolder Folder;
    TRegIniObj Settings;
    TScriptedPrompt Prompt;
    TFakeSpeech Speech;
    TFakeSound Sound;
    TFakeView View;
    TTrainingMode Mode{TTrainingModeEnv{Files(), Settings, Prompt, Speech, Sound, View}};
};

const char *const kEntries[] = {"mnuTrainingSpeed", "mnuRecordMacro", "mnuNewMacro",
                                "mnuExistingMacro", "mnuShowMeHelp",  "mnuStopMacro"};

// The entries stay hidden, and do nothing, unless the settings value is on.
TEST_F(TrainingMode, HelpEntriesFollowTheSetting)
{
    TUsers users(Files(), Prompt);
    TPropProject project(Files(), Settings, Prompt);
    TFormLogonDialogs dialogs(THelpAddress(Files(), qelttest::HelpDir()));
    TMainWindowModel window(TMainWindowEnvironment{.Channel = ZMB,
                                                   .Files = Files(),
                                                   .Settings = Settings,
                                                   .Project = project,
                                                   .Users = users,
                                                   .Dialogs = dialogs,
                                                   .Prompt = Prompt,
                                                   .MakeSession = false});
    for (const char *item : kEntries)
        EXPECT_FALSE(window.Menus().Visible(QLatin1String(item))) << item;
    InstallTraining(window, Settings, &Mode);
    for (const char *item : kEntries)
        EXPECT_FALSE(window.Menus().Visible(QLatin1String(item))) << item;
    View.Speed = 7;
    window.Command(QStringLiteral("mnuTrainingSpeed"));
    EXPECT_EQ(View.AskedSpeed, 0) << "no command while the mode is off";

    Settings.SetTrainingMode(true);
    InstallTraining(window, Settings, &Mode);
    for (const char *item : kEntries)
        EXPECT_TRUE(window.Menus().Visible(QLatin1String(item))) << item;
    EXPECT_EQ(Mode.Speed(), 3);
    window.Command(QStringLiteral("mnuTrainingSpeed"));
    EXPECT_EQ(View.AskedSpeed, 3);
    EXPECT_EQ(Mode.Speed(), 7);
    View.Speed = 40;
    window.Command(QStringLiteral("mnuTrainingSpeed"));
    EXPECT_EQ(Mode.Speed(), 10);
    View.Speed = std::nullopt;
    window.Command(QStringLiteral("mnuTrainingSpeed"));
    EXPECT_EQ(Mode.Speed(), 10);

    InstallTraining(window, Settings, nullptr);
    EXPECT_FALSE(window.Menus().Visible(QStringLiteral("mnuShowMeHelp")));
    window.Command(QStringLiteral("mnuStopMacro"));
}

// A macro name is one file in the training folder: names that climb out or name nothing are
// refused before anything is created or erased.
TEST_F(TrainingMode, NewMacroNamesAreChecked)
{
    const char *const refused[] = {"", "../x", "a/b", "..", " lead", "*", "x\\y"};
    for (const char *name : refused) {
        View.Name = QString::fromLatin1(name);
        Mode.NewMacro();
        EXPECT_EQ(Prompt.Errors.size(), 1) << name;
        Prompt.Errors.clear();
    }
    EXPECT_TRUE(View.Calls.isEmpty()) << View.Calls.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QDir(Files().TrainingDir()).entryList(QDir::Files), QStringList{"Project.xml"}) << "no macro made";
    EXPECT_FALSE(QFile::exists(Folder.DataPath() + QStringLiteral("/x.MAC")));

    View.Name = std::nullopt; // cancelled
    Mode.NewMacro();
    EXPECT_TRUE(View.Calls.isEmpty());
}

TEST_F(TrainingMode, NewMacroOverAnExistingFileAsksFirst)
{
    Write(QStringLiteral("Drill"), {{"Delay", "", {"Delay (ms)", "5"}}});
    const QByteArray before = ReadWholeFile(Macro(QStringLiteral("Drill")));
    View.Name = QStringLiteral("Drill");
    Prompt.Answers.push_back(TPromptAnswer::paNo);
    Mode.NewMacro();
    EXPECT_EQ(Prompt.Asked, QStringList{"Are you sure to erase existing file?"});
    EXPECT_EQ(ReadWholeFile(Macro(QStringLiteral("Drill"))), before);
    EXPECT_TRUE(View.Calls.isEmpty());
    EXPECT_FALSE(Mode.Recording());

    Prompt.Answers.push_back(TPromptAnswer::paYes);
    Mode.NewMacro();
    EXPECT_EQ(ReadWholeFile(Macro(QStringLiteral("Drill"))), EmptyMacroFileText());
    EXPECT_EQ(View.Calls, (QStringList{"open", "editor"}));
    EXPECT_TRUE(Mode.Recording());
    EXPECT_TRUE(Mode.Narrator().Editable());
    EXPECT_GE(View.NarratorShown, 1);
}

TEST_F(TrainingMode, AProjectThatDoesNotOpenStopsTheEntry)
{
    View.OpenError = QStringLiteral("Cannot open Project.xml");
    View.Name = QStringLiteral("Drill");
    Mode.NewMacro();
    EXPECT_EQ(Prompt.Errors, QStringList{"Cannot open Project.xml"});
    EXPECT_FALSE(QFile::exists(Macro(QStringLiteral("Drill"))));
    EXPECT_FALSE(Mode.Recording());
}

// Recording: each facia click becomes a command after the selected one and is saved at once; a
// replay of the recorded macro drives the facia.
TEST_F(TrainingMode, RecordThenReplay)
{
    Mode.FaciaButtonClicked(QStringLiteral("btnKROAReset"), QStringLiteral("Reset"));
    EXPECT_EQ(Mode.Training(), nullptr) << "nothing records outside the mode";

    View.Name = QStringLiteral("Demo");
    Mode.NewMacro();
    ASSERT_TRUE(View.Editor);
    Mode.FaciaLEDClicked(QStringLiteral("ledKROAAlarm"), false);
    Mode.FaciaButtonClicked(QStringLiteral("btnKROAReset"), QStringLiteral("Reset"));
    View.Editor->SelectCommand(0);
    Mode.FaciaLEDClicked(QStringLiteral("ledKROAAlarm"), true);
    EXPECT_EQ(View.Editor->Rows(), (QStringList{"Blink", "Blink", "PressButton"}));
    TTraining disk;
    disk.OpenMacro(Macro(QStringLiteral("Demo")));
    ASSERT_EQ(disk.CommandCount(), 3);
    EXPECT_EQ(disk.ControlName(2), "btnKROAReset");
    EXPECT_EQ(disk.ParamName(2, 0), "Caption");
    EXPECT_EQ(disk.ParamValue(2, 0), "Reset");
    EXPECT_EQ(disk.ParamName(0, 0), "ledKROAAlarm");
    EXPECT_EQ(disk.ParamValue(0, 0), "True") << "an LED that does not blink records a blink";
    EXPECT_EQ(disk.ParamValue(1, 0), "False") << "a blinking LED records steady";

    View.Calls.clear();
    View.Editor->Begin();
    View.Editor->Play();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(View.Calls, (QStringList{"pointer", "blink ledKROAAlarm 1", "blink ledKROAAlarm 0",
                                       "red btnKROAReset", "unred btnKROAReset", "free pointer"}));
    EXPECT_EQ(Sound.Played, QStringList{"Clicker.wav waited"});
    EXPECT_EQ(View.Pointer, QPoint(198, 100)) << "the pointer stops short of the button";
    EXPECT_EQ(View.Moves, 66);
    EXPECT_EQ(View.Editor->Selected(), 2);
    EXPECT_TRUE(Prompt.Errors.isEmpty());

    // The editor's exit closes the macro: the project view closes and recording ends.
    View.Calls.clear();
    View.Editor->Exit();
    EXPECT_EQ(View.Calls, QStringList{"close"});
    EXPECT_FALSE(Mode.Recording());
    Mode.FaciaButtonClicked(QStringLiteral("btnKROAReset"), QStringLiteral("Reset"));
    disk.OpenMacro(Macro(QStringLiteral("Demo")));
    EXPECT_EQ(disk.CommandCount(), 3);
}

// Show-me help plays the chosen macro on the facia and closes the project view afterwards; what
// cannot be done (a missing control or sound, no speech engine) is skipped and playback goes on.
TEST_F(TrainingMode, ShowMePlaysOnTheFaciaAndSkipsWhatIsMissing)
{
    const QString missing = Files().SoundFolder() + QStringLiteral("Missing.wav");
    Write(QStringLiteral("Tour"), {{"Narrate", "", {"Message", "Welcome.", "Sync", "True"}},
                                   {"PressButton", "btnNotHere", {"Caption", "X"}},
                                   {"DisplayLine1", "", {"Text", "SYSTEM NORMAL"}},
                                   {"PlaySoundFile", "", {"File Name", missing, "Wait", "True"}},
                                   {"PlaySoundFile", "", {"File Name", "Ding.wav", "Wait", "False"}},
                                   {"Blink", "LEDKROAALARM", {"ledKROAAlarm", "True"}},
                                   {"Delay", "", {"Delay (ms)", "30"}},
                                   {"Narrate", "", {"Message", "Done.", "Sync", "False"}}});
    Speech.Engine = false;
    Mode.ShowMeHelp();
    ASSERT_EQ(View.Links.size(), 1);
    ASSERT_TRUE(WaitFor([this] { return Mode.TimerRead().isActive(); }))
        << "the first narration is held to be read";
    qelttest::TFormDriver::Fire(Mode.TimerRead());
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(View.Calls, (QStringList{"open", "pointer", "line1 SYSTEM NORMAL", "blink LEDKROAALARM 1",
                                       "free pointer", "close"}));
    EXPECT_EQ(Sound.Played, QStringList{"Ding.wav"});
    EXPECT_EQ(Mode.Narrator().Text(), "Done.");
    EXPECT_EQ(Mode.Narrator().Note(), "Narration is not available: no speech engine or audio device was found.");
    EXPECT_TRUE(Prompt.Errors.isEmpty());

    // With an engine, a synchronous narration is spoken and waited for; no audio device skips the
    // sounds with a note.
    Speech.Engine = true;
    Sound.Device = false;
    View.Calls.clear();
    Mode.ShowMeHelp();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Speech.Said, (QStringList{"Welcome.", "Done."}));
    EXPECT_EQ(Sound.Played, QStringList{"Ding.wav"});
    EXPECT_TRUE(Mode.Narrator().Note().contains(QLatin1String("Sound is not available")));
    EXPECT_EQ(View.Calls.last(), "close");
}

// Where no voice speaks, a synchronous narration holds the macro with its text on screen for its
// reading time (at the speed chosen), an asynchronous one does not; an engine that fails on
// speaking (no audio device) counts as none; a stop ends the hold at once.
TEST_F(TrainingMode, WithoutAVoiceANarrationIsHeldForItsReadingTime)
{
    const QString welcome = QStringLiteral(
        "Welcome to the configuration utility. This tour shows you the parts of the main window, in turn.");
    Write(QStringLiteral("Tour"), {{"Narrate", "", {"Message", welcome, "Sync", "True"}},
                                   {"DisplayLine1", "", {"Text", "A"}},
                                   {"Narrate", "", {"Message", "Aside.", "Sync", "False"}},
                                   {"DisplayLine1", "", {"Text", "B"}},
                                   {"Narrate", "", {"Message", "Done.", "Sync", "True"}},
                                   {"DisplayLine2", "", {"Text", "C"}}});
    const auto heldOn = [this](const QString &aText, int aMs) {
        EXPECT_TRUE(WaitFor([this] { return Mode.TimerRead().isActive(); })) << aText.toStdString();
        DrainEvents();
        EXPECT_TRUE(Mode.Training()->Playing());
        EXPECT_TRUE(Mode.TimerRead().isActive());
        EXPECT_EQ(Mode.Narrator().Text(), aText);
        EXPECT_EQ(Mode.TimerRead().interval(), aMs);
    };
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "an engine that fails" : "no engine");
        Speech.Engine = failing;
        Speech.FailsOnSay = failing;
        Speech.Said.clear();
        View.Calls.clear();
        Mode.ShowMeHelp();
        heldOn(welcome, 6000);
        EXPECT_FALSE(View.Calls.contains("line1 A")) << View.Calls.join('|').toStdString();
        EXPECT_EQ(Mode.Narrator().Note(),
                  "Narration is not available: no speech engine or audio device was found.");
        qelttest::TFormDriver::Fire(Mode.TimerRead());
        heldOn(QStringLiteral("Done."), 3000);
        EXPECT_TRUE(View.Calls.contains("line1 B")) << "the asynchronous narration did not hold";
        EXPECT_FALSE(View.Calls.contains("line2 C"));
        qelttest::TFormDriver::Fire(Mode.TimerRead());
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(View.Calls.mid(View.Calls.size() - 3), (QStringList{"line2 C", "free pointer", "close"}));
        EXPECT_EQ(Speech.Said, failing ? QStringList{welcome} : QStringList());
    }

    // At the slowest speed the text is held longer; Stop Macro ends the hold and the macro at once.
    View.Speed = 1;
    Mode.TrainingSpeed();
    Speech.Engine = false;
    View.Calls.clear();
    Mode.ShowMeHelp();
    heldOn(welcome, 8000);
    Mode.StopMacro();
    EXPECT_FALSE(Mode.TimerRead().isActive());
    DrainEvents();
    EXPECT_FALSE(Mode.Training()->Playing());
    EXPECT_FALSE(View.Calls.contains("line1 A"));
    EXPECT_EQ(View.Calls.last(), "close");
    EXPECT_TRUE(Prompt.Errors.isEmpty());
}

TEST_F(TrainingMode, ShowMeWithoutMacrosSaysSo)
{
    Mode.ShowMeHelp();
    EXPECT_EQ(Prompt.Informed, QStringList{"No Macro File found!"});
    EXPECT_TRUE(View.Calls.isEmpty());
}

// Stop Macro reaches a macro held by a waited sound: the sound stops, and the macro ends before
// its next command; a bad command reports its number and still frees the pointer.
TEST_F(TrainingMode, StopAndErrorsEndThePlaybackCleanly)
{
    ASSERT_NO_FATAL_FAILURE(PlayHeldBySound());
    Mode.ShowMeHelp(); // refused while one plays
    Mode.StopMacro();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Sound.Stops, 1);
    EXPECT_EQ(Speech.Stops, 1);
    EXPECT_EQ(View.Calls, (QStringList{"open", "pointer", "free pointer", "close"}));

    QFile::remove(Macro(QStringLiteral("Long")));
    Write(QStringLiteral("Bad"), {{"DisplayLine1", "", {"Text", "a"}}, {"Delay", "", {"Delay (ms)", "soon"}}});
    View.Calls.clear();
    Mode.ShowMeHelp();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Prompt.Errors, QStringList{"Macro command 1: 'soon' is not a valid integer value"});
    EXPECT_EQ(View.Calls, (QStringList{"open", "pointer", "line1 a", "free pointer", "close"}));
    EXPECT_FALSE(View.HasPointer);
}

// The project view closed under a playing macro (Project > Close during a show-me tour): the macro
// stops before its next command, and its end closes no view of the user's.
TEST_F(TrainingMode, ClosingTheProjectViewStopsAPlayingMacro)
{
    ASSERT_NO_FATAL_FAILURE(PlayHeldBySound());
    ASSERT_TRUE(View.PictureShown);
    Mode.ProjectViewClosed();
    EXPECT_FALSE(View.PictureShown);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Sound.Stops, 1);
    EXPECT_EQ(View.Calls, (QStringList{"open", "pointer", "free pointer"}));
    EXPECT_FALSE(View.HasPointer);
}

TEST_F(TrainingMode, ExistingMacroOpensOnlyAReadableFile)
{
    Write(QStringLiteral("Kept"), {{"Delay", "", {"Delay (ms)", "5"}}});
    View.Picked = Macro(QStringLiteral("Kept"));
    Mode.ExistingMacro();
    ASSERT_TRUE(View.Editor);
    EXPECT_EQ(View.Editor->Rows(), QStringList{"Delay"});
    EXPECT_TRUE(Mode.Recording());

    WriteWholeFile(Macro(QStringLiteral("Broken")), "<Training><Command");
    View.Picked = Macro(QStringLiteral("Broken"));
    TRecordMacroModel *before = View.Editor;
    Mode.ExistingMacro();
    EXPECT_EQ(Prompt.Errors.size(), 1);
    EXPECT_EQ(View.Editor, before) << "the editor keeps the macro it had";
    EXPECT_EQ(Mode.Training()->MacroFileName(), Macro(QStringLiteral("Kept")));

    // The alarm LED's blink ticks ding while the mode is on.
    Mode.AlarmLEDTick(true);
    Mode.AlarmLEDTick(false);
    EXPECT_EQ(Sound.Played, QStringList{"Ding.wav"});
}

// Whatever cannot start refuses before the user's project is closed: a training folder without its
// project, a macro that does not read.
TEST_F(TrainingMode, WhatCannotStartRefusesBeforeClosingTheProject)
{
    ASSERT_TRUE(QFile::remove(TrainingProject()));
    View.Name = QStringLiteral("Drill");
    Mode.NewMacro();
    ASSERT_EQ(Prompt.Errors.size(), 1);
    EXPECT_TRUE(Prompt.Errors.front().contains(QLatin1String("Project.xml")))
        << Prompt.Errors.front().toStdString();
    EXPECT_TRUE(View.Calls.isEmpty()) << "the open project stays: " << View.Calls.join('|').toStdString();
    EXPECT_FALSE(QFile::exists(Macro(QStringLiteral("Drill")))) << "no macro is left behind";
    EXPECT_FALSE(Mode.Recording());
    EXPECT_FALSE(View.PictureShown);

    Write(QStringLiteral("Tour"), {{"Delay", "", {"Delay (ms)", "5"}}});
    Prompt.Errors.clear();
    Mode.ShowMeHelp();
    EXPECT_EQ(Prompt.Errors.size(), 1);
    EXPECT_TRUE(View.Calls.isEmpty());

    // With the project back, a macro that does not read is refused before anything closes.
    WriteWholeFile(TrainingProject(),
                   GetNewProjectXML(QStringLiteral("Training"), QStringLiteral("01_00_00")).toLatin1());
    WriteWholeFile(Macro(QStringLiteral("Tour")), "<Training><Command");
    Prompt.Errors.clear();
    Mode.ShowMeHelp();
    EXPECT_EQ(Prompt.Errors.size(), 1);
    EXPECT_TRUE(View.Calls.isEmpty()) << View.Calls.join('|').toStdString();
}

// The narrator picture shows from the entry into training mode to its end: the show-me playback's
// end, or the macro editor's exit.
TEST_F(TrainingMode, TheNarratorPictureShowsWhileTrainingRuns)
{
    Write(QStringLiteral("Tour"), {{"Delay", "", {"Delay (ms)", "20"}}});
    Mode.ShowMeHelp();
    EXPECT_TRUE(View.PictureShown);
    ASSERT_TRUE(WaitIdle());
    EXPECT_FALSE(View.PictureShown);

    View.Name = QStringLiteral("Drill");
    Mode.NewMacro();
    ASSERT_TRUE(View.Editor);
    EXPECT_TRUE(View.PictureShown);
    View.Editor->Exit();
    EXPECT_FALSE(View.PictureShown);

    // The project view closed by the user (Project > Close) while a macro records.
    View.Name = QStringLiteral("Drill2");
    Mode.NewMacro();
    ASSERT_TRUE(View.PictureShown);
    ASSERT_TRUE(Mode.Recording());
    Mode.ProjectViewClosed();
    EXPECT_FALSE(View.PictureShown);
    EXPECT_FALSE(Mode.Recording());
}

// An LCD line clicked while a macro records becomes a display-line command on that label with the
// message asked for; cancelling the question records an empty message. Outside recording the click
// is not taken (the banner shows).
TEST_F(TrainingMode, AnLCDClickWhileRecordingAsksForTheMessage)
{
    EXPECT_FALSE(Mode.LCDClicked(1, QStringLiteral("fcLabelKROBLine1")));
    View.Name = QStringLiteral("Display");
    Mode.NewMacro();
    ASSERT_TRUE(View.Editor);
    View.Calls.clear();
    View.Message = QStringLiteral("FIRE DRILL");
    EXPECT_TRUE(Mode.LCDClicked(2, QStringLiteral("fcLabelKROBLine2")));
    View.Message.clear();
    EXPECT_TRUE(Mode.LCDClicked(1, QStringLiteral("fcLabelKROBLine1")));
    EXPECT_FALSE(Mode.LCDClicked(0, QStringLiteral("fcLabelPLMADisplay1"))) << "no line of its own";
    EXPECT_EQ(View.Calls, (QStringList{"ask message", "ask message"}));
    TTraining disk;
    disk.OpenMacro(Macro(QStringLiteral("Display")));
    ASSERT_EQ(disk.CommandCount(), 2);
    EXPECT_EQ(disk.Command(0), "DisplayLine2");
    EXPECT_EQ(disk.ControlName(0), "fcLabelKROBLine2");
    EXPECT_EQ(disk.ParamName(0, 0), "Message");
    EXPECT_EQ(disk.ParamValue(0, 0), "FIRE DRILL");
    EXPECT_EQ(disk.Command(1), "DisplayLine1");
    EXPECT_EQ(disk.ParamValue(1, 0), "");
    EXPECT_EQ(View.Editor->Rows(), (QStringList{"DisplayLine2", "DisplayLine1"}));

    // Played back, the lines show the recorded messages.
    View.Calls.clear();
    View.Editor->Begin();
    View.Editor->Play();
    ASSERT_TRUE(WaitIdle());
    EXPECT_TRUE(View.Calls.contains("line2 FIRE DRILL")) << View.Calls.join('|').toStdString();
}

// The installed training set fills the user's folders: what is missing is copied, what the user has
// is kept; a missing set copies nothing.
TEST_F(TrainingMode, TheInstalledSetFillsOnlyWhatIsMissing)
{
    const QString installed = Folder.DataPath() + QStringLiteral("/bin/training");
    ASSERT_TRUE(QDir().mkpath(installed + QStringLiteral("/Sound")));
    WriteWholeFile(installed + QStringLiteral("/Project.xml"), "installed project");
    WriteWholeFile(installed + QStringLiteral("/Tour.MAC"), EmptyMacroFileText());
    WriteWholeFile(installed + QStringLiteral("/Sound/Ding.wav"), "installed ding");
    WriteWholeFile(installed + QStringLiteral("/Sound/Extra.wav"), "installed extra");
    QString error;
    ASSERT_TRUE(InstallTrainingSet(installed, Files().TrainingDir(), Files().SoundFolder(), error))
        << error.toStdString();
    EXPECT_EQ(ReadWholeFile(Files().TrainingDir() + QStringLiteral("Tour.MAC")), EmptyMacroFileText());
    EXPECT_NE(ReadWholeFile(TrainingProject()), "installed project") << "the user's project is kept";
    EXPECT_EQ(ReadWholeFile(Files().SoundFolder() + QStringLiteral("Ding.wav")), "RIFF");
    EXPECT_EQ(ReadWholeFile(Files().SoundFolder() + QStringLiteral("Extra.wav")), "installed extra");
    EXPECT_TRUE(InstallTrainingSet(Folder.DataPath() + QStringLiteral("/none"), Files().TrainingDir(),
                                   Files().SoundFolder(), error));
    EXPECT_TRUE(InstallTrainingSet(QString(), Files().TrainingDir(), Files().SoundFolder(), error));

    // A training folder that cannot be made is named.
    WriteWholeFile(Folder.DataPath() + QStringLiteral("/blocked"), "a file");
    EXPECT_FALSE(InstallTrainingSet(installed, Folder.DataPath() + QStringLiteral("/blocked/Training/"),
                                    Files().SoundFolder(), error));
    EXPECT_TRUE(error.contains(QLatin1String("blocked"))) << error.toStdString();
}

} // namespace