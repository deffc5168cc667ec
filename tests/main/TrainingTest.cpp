// Macros of training mode on real files: the file written and read back, bad files, playback from
// the event loop (holds, stops, errors, refused nesting), reordering, the macro editor's rules, the
// show-me page and the pointer's straight move.
#include "training/MacroFile.h"
#include "training/Training.h"
#include "training/TrainingMode.h"
#include "training/TrainingWindows.h"
#include "support/ScriptedPrompt.h"
#include "support/TestFiles.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using qelttest::ReadWholeFile;
using qelttest::WriteWholeFile;

namespace {

// One command of a test macro, given as plain literals. Params is an ordered list rather than a
// map, because the tests read parameters back by index.
struct TMacroCommandSpec
{
    // These strings are taken as Latin-1, one byte per character, so "\xe9" in a parameter value
    // stands for a single é.
    const char *Name;
    const char *Control;
    std::vector<std::pair<const char *, const char *>> Params;
};

// Fixture for tests that need macro files on disk. Macro writes a file through TTraining itself,
// so a test's input has the same form as a file the program saves.
class TrainingFiles : public ::testing::Test
{
protected:
    QString File(const QString &aName) const { return Dir.path() + QLatin1Char('/') + aName; }
    // A macro file with these commands, written through the binding.
    QString Macro(const QString &aName, const std::vector<TMacroCommandSpec> &aCommands)
    {
        const QString file = File(aName);
        // CreateMacro keeps a file that already exists, so without this removal a second call with
        // the same name would append to the old commands. The reordering test depends on it: it
        // writes Move.MAC anew for each case.
        QFile::remove(file);
        TTraining t;
        t.CreateMacro(file);
        for (const TMacroCommandSpec &c : aCommands) {
            // The current count is the index just past the last command, so each command lands at
            // the end and n then addresses it for its parameters.
            const int n = t.CommandCount();
            t.AddCommand(n, QLatin1String(c.Name), QLatin1String(c.Control));
            for (const auto &[name, value] : c.Params)
                t.AddParam(n, QLatin1String(name), QLatin1String(value));
        }
        // AddCommand and AddParam change only the macro in memory. As t dies on return, this save
        // is what puts the commands into the file.
        t.SaveMacro();
        return file;
    }
    // Builds aCount DisplayLine1 commands whose texts are their original positions, c0, c1 and so
    // on, so a log or a reordered list shows at once which command is where. aCount must be from 0
    // to 6, the length of kNames.
    static std::vector<TMacroCommandSpec> Numbered(int aCount)
    {
        std::vector<TMacroCommandSpec> commands;
        static const char *const kNames[] = {"c0", "c1", "c2", "c3", "c4", "c5"};
        for (int i = 0; i < aCount; ++i)
            commands.push_back({"DisplayLine1", "", {{"Text", kNames[i]}}});
        return commands;
    }
    // The test framework builds a new fixture for each test, so every test starts with an empty
    // folder, and the folder is removed with the fixture.
    QTemporaryDir Dir;
};

// Everything a playback fires, in order.
struct TPlayLog
{
    // Installs a handler for each event by assignment, replacing what was set before. A test that
    // wants its own handler must therefore set it after making the log. The handlers capture this,
    // so the log has to stay in place for as long as the training may fire.
    explicit TPlayLog(TTraining &t)
    {
        t.OnInitMacro = [this](TTraining &) { Events << QStringLiteral("init"); };
        t.OnExitMacro = [this](TTraining &) { Events << QStringLiteral("exit"); };
        t.OnStopMacro = [this](TTraining &) { Events << QStringLiteral("stop"); };
        t.OnNextCommand = [this](int n) { Events << QStringLiteral("next %1").arg(n); };
        t.OnError = [this](const QString &e) { Events << QStringLiteral("error ") + e; };
        t.OnBlinkCommand = [this](const QString &c, bool on) {
            // Flags are logged as 1 or 0, so a Blink of ledA with the value False reads "blink
            // ledA 0".
            Events << QStringLiteral("blink %1 %2").arg(c).arg(on);
        };
        t.OnDelayCommand = [this](int d) { Events << QStringLiteral("delay %1").arg(d); };
        t.OnDisplayLineCommand = [this](int l, const QString &s) {
            Events << QStringLiteral("line%1 %2").arg(l).arg(s);
        };
        t.OnPressButtonCommand = [this](const QString &c) { Events << QStringLiteral("press ") + c; };
        t.OnPlaySoundFileCommand = [this](const QString &f, bool w) {
            Events << QStringLiteral("sound %1 %2").arg(f).arg(w);
        };
        t.OnNarrateCommand = [this](const QString &m, bool s) {
            Events << QStringLiteral("narrate %1 %2").arg(m).arg(s);
        };
    }
    QStringList Events;
};

// Plays aFile from aStart and runs the event loop until the playback is over.
QStringList Play(TTraining &t, const QString &aFile, int aStart = 0)
{
    // Attached before ExecuteMacro so that events fired from inside that call are logged too.
    TPlayLog log(t);
    t.ExecuteMacro(aFile, aStart);
    // EXPECT rather than ASSERT, because an ASSERT can only be used in a function that returns
    // void.
    EXPECT_TRUE(WaitFor([&] { return !t.Playing(); }));
    return log.Events;
}

TEST_F(TrainingFiles, NewMacroIsTheExactEmptyDocumentAndAnExistingOneIsKept)
{
    TTraining t;
    t.CreateMacro(File("New.MAC"));
    // The whole file is compared byte for byte: CR LF after the first two lines and nothing after
    // the closing tag. No SaveMacro is called, so CreateMacro has to write the file by itself.
    EXPECT_EQ(ReadWholeFile(File("New.MAC")),
              QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Training>\r\n</Training>"));
    EXPECT_EQ(t.CommandCount(), 0);

    const QString kept = Macro("Kept.MAC", Numbered(2));
    // Comparing bytes rather than commands also catches a rewrite that keeps the content but
    // changes its layout.
    const QByteArray before = ReadWholeFile(kept);
    TTraining again;
    again.CreateMacro(kept);
    EXPECT_EQ(ReadWholeFile(kept), before);
    EXPECT_EQ(again.CommandCount(), 2);
    EXPECT_EQ(again.MacroFileName(), kept);
}

TEST_F(TrainingFiles, CommandsAndParametersRoundTripThroughTheFile)
{
    const QString file =
        Macro("Round.MAC", {{"PressButton", "btnKROAReset", {{"Caption", "Reset"}}},
                            {"PlaySoundFile", "", {{"File Name", "/s/Ding.wav"}, {"Wait", "True"}}},
                            {"Narrate", "", {{"Message", "Caf\xe9 <ok> & \"q\""}, {"Sync", "False"}}}});
    const QByteArray text = ReadWholeFile(file);
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>")) << text.constData();
    EXPECT_TRUE(text.contains("<Command Name=\"PressButton\" ControlName=\"btnKROAReset\">")) << text.constData();
    // The end of the element is left out of the expected text, so either way of closing an empty
    // XML element passes.
    EXPECT_TRUE(text.contains("<Param Name=\"Caption\" value=\"Reset\"")) << text.constData();
    // In UTF-8 the é would be the two bytes C3 A9, and this search for the single byte E9 would
    // fail.
    EXPECT_TRUE(text.contains("Caf\xe9")) << "ISO-8859-1 on disk";

    TTraining t;
    t.OpenMacro(file);
    ASSERT_EQ(t.CommandCount(), 3);
    EXPECT_EQ(t.Command(0), "PressButton");
    EXPECT_EQ(t.ControlName(0), "btnKROAReset");
    EXPECT_EQ(t.ParamName(1, 0), "File Name");
    EXPECT_EQ(t.ParamValue(1, 1), "True");
    EXPECT_EQ(t.ParamCount(2), 2);
    // The angle brackets, ampersand and quotes are special characters in XML, so getting them back
    // unchanged shows that writing and reading agree on the escaping.
    EXPECT_EQ(t.ParamValue(2, 0), QString::fromLatin1("Caf\xe9 <ok> & \"q\""));

    // SetParamValue saves at once; the other edits wait for SaveMacro.
    t.SetParamValue(0, 0, QStringLiteral("Reset!"));
    t.AddCommand(0, QStringLiteral("Delay"), QString());
    // A second TTraining reads the file afresh, since t would answer from memory. The new value is
    // there, but the count is still 3 because the added Delay was never saved.
    TTraining disk;
    disk.OpenMacro(file);
    EXPECT_EQ(disk.CommandCount(), 3);
    EXPECT_EQ(disk.ParamValue(0, 0), "Reset!");
}

TEST(MacroFile, BooleansAndCommandNames)
{
    // Only the word true counts as true, in upper, lower or mixed case. Nothing is trimmed and no
    // other spelling is accepted, so " True", "1" and "yes" are all false.
    const struct
    {
        const char *Text;
        bool Value;
    } booleans[] = {{"True", true}, {"TRUE", true}, {"true", true}, {"False", false},
                    {"", false},    {"1", false},   {"yes", false}, {" True", false}};
    for (const auto &c : booleans)
        EXPECT_EQ(MacroBool(QLatin1String(c.Text)), c.Value) << c.Text;
    EXPECT_EQ(MacroBoolText(true), "True");
    EXPECT_EQ(MacroBoolText(false), "False");
    EXPECT_EQ(MacroCommandKind(QStringLiteral("Narrate")), TMacroCommandKind::Narrate);
    // Unlike boolean values, command names are matched with their letter case: "Blink" is a
    // command and "blink" is not.
    EXPECT_EQ(MacroCommandKind(QStringLiteral("blink")), TMacroCommandKind::Unknown);
    EXPECT_EQ(MacroCommandKind(QStringLiteral("DisplayLine3")), TMacroCommandKind::Unknown);
}

// A bad file is a clear error: the open raises it and keeps the macro it had; a playback of it
// reports it and exits without starting.
TEST_F(TrainingFiles, BadFilesAreErrorsAndKeepTheOpenMacro)
{
    const struct
    {
        const char *Name;
        const char *Content; // null: no file at all
    } cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"not XML", "this is no macro"},
        {"cut short", "<?xml version=\"1.0\"?><Training><Command Name=\"Delay\">"},
        {"another root", "<?xml version=\"1.0\"?><Users/>"},
        {"a DTD", "<?xml version=\"1.0\"?><!DOCTYPE Training [<!ENTITY a \"aaaa\">]><Training/>"},
        {"an unknown encoding", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><Training/>"},
    };
    const QString good = Macro("Good.MAC", Numbered(2));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const QString bad = File(QStringLiteral("Bad.MAC"));
        // Cleared in every round so that the null case finds no file wherever it stands in the
        // table. An empty file is a separate case, with the content "".
        QFile::remove(bad);
        if (c.Content)
            WriteWholeFile(bad, QByteArray(c.Content));
        TTraining t;
        t.OpenMacro(good);
        // The good macro is opened first so that the failed open has something to lose. File name
        // and command count must both still be those of Good.MAC afterwards.
        EXPECT_THROW(t.OpenMacro(bad), EQeltError);
        EXPECT_EQ(t.MacroFileName(), good);
        EXPECT_EQ(t.CommandCount(), 2);

        const QStringList events = Play(t, bad);
        // ASSERT guards the indexing below. Exactly two events also means that "init" was not
        // fired: a file that cannot be read never starts a playback, yet OnExitMacro still fires.
        ASSERT_EQ(events.size(), 2) << events.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(events[0].startsWith(QLatin1String("error "))) << events[0].toStdString();
        EXPECT_EQ(events[1], "exit");
        EXPECT_FALSE(t.ErrorText().isEmpty());
    }
}

// A command the player cannot read ends the playback with an error naming it, and OnExitMacro
// fires; an unknown command is skipped.
TEST_F(TrainingFiles, BadCommandsEndThePlaybackNamingTheCommand)
{
    const struct
    {
        const char *Case;
        std::vector<TMacroCommandSpec> Commands;
        // "next n" comes between two commands and is not fired for the first one played. It is
        // fired for skipped commands too: in the last case "blink" and "Jump" do nothing, but
        // "next 1" and "next 2" both appear. Command numbers in the errors count from 0, and
        // nothing after the failing command runs, so "line2 b" is missing from the first case.
        QStringList Expected;
    } cases[] = {
        {"Delay not an integer",
         {{"DisplayLine1", "", {{"Text", "a"}}},
          {"Delay", "", {{"Delay (ms)", "x"}}},
          {"DisplayLine2", "", {{"T", "b"}}}},
         {"init", "line1 a", "next 1", "error Macro command 1: 'x' is not a valid integer value", "exit"}},
        {"Blink without a parameter",
         {{"Blink", "ledKROAAlarm", {}}},
         {"init", "error Macro command 0: List index out of bounds (0)", "exit"}},
        {"lower-case and unknown names skipped",
         {{"blink", "ledKROAAlarm", {{"x", "True"}}}, {"Jump", "", {}}, {"Blink", "ledKROAAlarm", {{"x", "true"}}}},
         {"init", "next 1", "next 2", "blink ledKROAAlarm 1", "exit"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Case);
        const QString file = Macro(QStringLiteral("Bad.MAC"), c.Commands);
        TTraining t;
        EXPECT_EQ(Play(t, file), c.Expected);
        QFile::remove(file);
    }
}

TEST_F(TrainingFiles, PlaybackRunsFromTheStartCommandAndReportsTheNextOne)
{
    const QString file = Macro("Five.MAC", Numbered(5));
    TTraining t;
    // Starting at command 3 of 5 plays c3 and c4. There is no "next 3", as that is where the
    // playback starts, and no "next 5", as there is no such command.
    EXPECT_EQ(Play(t, file, 3), (QStringList{"init", "line1 c3", "next 4", "line1 c4", "exit"}));
    // Every command kind fires its event with its parameters.
    const QString all = Macro("All.MAC", {{"Blink", "ledA", {{"ledA", "False"}}},
                                          {"Delay", "", {{"Delay (ms)", "0"}}},
                                          {"DisplayLine2", "", {{"Text", "two"}}},
                                          {"PlaySoundFile", "", {{"File Name", "x.wav"}, {"Wait", "True"}}},
                                          {"PressButton", "btnB", {{"Caption", "B"}}},
                                          {"Narrate", "", {{"Message", "hi"}, {"Sync", "False"}}}});
    // The same training plays a second file, so a finished playback must leave it ready for
    // another. Six commands give five "next" events, numbered 1 to 5.
    EXPECT_EQ(Play(t, all),
              (QStringList{"init", "blink ledA 0", "next 1", "delay 0", "next 2", "line2 two", "next 3",
                           "sound x.wav 1", "next 4", "press btnB", "next 5", "narrate hi 0", "exit"}));
}

TEST_F(TrainingFiles, EmptyMacroAndStartsOutOfRange)
{
    TTraining t;
    t.CreateMacro(File("Empty.MAC"));
    // A macro without commands fires nothing at all, not even "init" and "exit". A start out of
    // range in a macro that has commands, below, fires both and runs no command.
    EXPECT_EQ(Play(t, File("Empty.MAC")), QStringList());
    const QString file = Macro("Two.MAC", Numbered(2));
    // For two commands the valid starts are 0 and 1, so 2 is already past the end. A start of -1
    // is not taken as 0 either.
    EXPECT_EQ(Play(t, file, 2), (QStringList{"init", "exit"}));
    EXPECT_EQ(Play(t, file, 7), (QStringList{"init", "exit"}));
    EXPECT_EQ(Play(t, file, -1), (QStringList{"init", "exit"}));
}

// A handler that holds keeps the next command back until it is released; the window stays live
// meanwhile (a stop requested then is seen before the next command); nesting is refused.
TEST_F(TrainingFiles, HoldsStopsAndRefusedNesting)
{
    const QString file = Macro("Held.MAC", Numbered(3));
    TTraining t;
    TPlayLog log(t);
    std::function<void()> release;
    // Replaces the log's own handler, so lines appear here as plain "c0" instead of "line1 c0".
    // The hold is taken inside the handler, while its command is the current one.
    t.OnDisplayLineCommand = [&](int, const QString &s) {
        log.Events << s;
        release = t.Hold();
    };
    ASSERT_TRUE(t.ExecuteMacro(file, 0));
    ASSERT_TRUE(WaitFor([&] { return bool(release); }));
    // Gives the playback every chance to go on. If the hold did not work, "next 1" would be in the
    // log by now.
    DrainEvents();
    EXPECT_EQ(log.Events, (QStringList{"init", "c0"}));
    // The refused call returns false and leaves the running playback alone. The log checked
    // further down has no second "init" and no error from it.
    EXPECT_FALSE(t.ExecuteMacro(file, 0));
    EXPECT_TRUE(t.Playing());

    // Emptying release before the call lets the next wait see the hold of c1 rather than the old
    // one. It also means that the function runs from a temporary, so the handler may assign
    // release in the meantime.
    std::exchange(release, nullptr)();
    ASSERT_TRUE(WaitFor([&] { return bool(release); }));
    EXPECT_EQ(log.Events, (QStringList{"init", "c0", "next 1", "c1"}));
    // The stop arrives while c1 is held, so the playback goes on until the release. The final log
    // then has "next 2" but no c2: the next command is announced and not run.
    t.StopMacro();
    DrainEvents();
    EXPECT_TRUE(t.Playing()) << "a held command finishes first";
    // Kept in a variable so that the same release can be called twice.
    auto last = std::exchange(release, nullptr);
    last();
    last(); // a second call does nothing
    ASSERT_TRUE(WaitFor([&] { return !t.Playing(); }));
    EXPECT_EQ(log.Events, (QStringList{"init", "c0", "next 1", "c1", "stop", "next 2", "exit"}));
}

TEST_F(TrainingFiles, AHoldOutlivingItsTrainingDoesNothing)
{
    const QString file = Macro("Gone.MAC", Numbered(2));
    std::function<void()> release;
    {
        TTraining t;
        t.OnDisplayLineCommand = [&](int, const QString &) { release = t.Hold(); };
        t.ExecuteMacro(file, 0);
        ASSERT_TRUE(WaitFor([&] { return bool(release); }));
    }
    // The training was destroyed while c0 was held, so this call must not reach it. There is
    // nothing to compare afterwards; the test passes by getting through the call and the events
    // that follow it.
    release();
    DrainEvents();
}

TEST_F(TrainingFiles, MoveCommandPutsTheCommandBeforeTheTarget)
{
    const struct
    {
        // To counts positions as they were before the move. Moving 1 to 4 puts c1 in front of c4,
        // where it ends up as command 3. To may equal the count, which means the end: 0 to 5 gives
        // c0 the last place. Moving a command onto itself changes nothing.
        int From, To;
        const char *Order;
    } cases[] = {{4, 1, "c0 c4 c1 c2 c3"},
                 {1, 4, "c0 c2 c3 c1 c4"},
                 {0, 5, "c1 c2 c3 c4 c0"},
                 {3, 0, "c3 c0 c1 c2 c4"},
                 {2, 2, "c0 c1 c2 c3 c4"}};
    for (const auto &c : cases) {
        TTraining t;
        t.OpenMacro(Macro(QStringLiteral("Move.MAC"), Numbered(5)));
        t.MoveCommand(c.From, c.To);
        QStringList order;
        for (int i = 0; i < t.CommandCount(); ++i)
            order << t.ParamValue(i, 0);
        EXPECT_EQ(order.join(QLatin1Char(' ')), QLatin1String(c.Order)) << c.From << " to " << c.To;
        EXPECT_EQ(t.ParamName(0, 0), "Text") << "parameters move with their names";
    }
    TTraining t;
    t.OpenMacro(Macro(QStringLiteral("Move.MAC"), Numbered(2)));
    // With two commands From may be 0 or 1 and To may be 0 to 2, so 2 and 3 are each the first
    // value out of range. The count checked at the end shows that a refused move loses no command.
    EXPECT_THROW(t.MoveCommand(2, 0), EQeltError);
    EXPECT_THROW(t.MoveCommand(0, 3), EQeltError);
    EXPECT_THROW(t.ParamValue(1, 1), EQeltError);
    EXPECT_EQ(t.CommandCount(), 2);
}

// ---- The macro editor ----

class MacroEditor : public TrainingFiles
{
protected:
    // The training has to open the file before the editor loads, because the editor takes its rows
    // from the training's current macro.
    void Open(const std::vector<TMacroCommandSpec> &aCommands)
    {
        Training.OpenMacro(Macro(QStringLiteral("Edit.MAC"), aCommands));
        Editor.LoadMacro();
    }
    // Reads the macro back through a separate TTraining, so it shows what was saved and not what
    // the editor holds. Each command becomes one string, such as "Delay(Delay (ms)=250)".
    QStringList OnDisk()
    {
        TTraining disk;
        disk.OpenMacro(Training.MacroFileName());
        QStringList rows;
        for (int i = 0; i < disk.CommandCount(); ++i) {
            QStringList params;
            for (int p = 0; p < disk.ParamCount(i); ++p)
                params << disk.ParamName(i, p) + QLatin1Char('=') + disk.ParamValue(i, p);
            rows << disk.Command(i) + QLatin1Char('(') + params.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        return rows;
    }

    // The order of these members matters. Editor is given Training, Prompt and Narrator, so they
    // are declared before it, which makes them exist first and be destroyed last.
    TScriptedPrompt Prompt;
    TTraining Training;
    TNarratorModel Narrator;
    // The answers of the two dialogs, read at the moment the editor asks, so a test can change
    // them between clicks. An empty optional stands for a cancelled dialog.
    std::optional<QString> Chosen;
    std::optional<QString> Picked;
    TRecordMacroModel Editor{TRecordMacroDeps{.Training = Training,
                                              .Prompt = Prompt,
                                              .SoundFolder = QStringLiteral("/snd/"),
                                              .PickSoundFile = [this](const QString &) { return Picked; },
                                              .ChooseCommand = [this] { return Chosen; },
                                              .Narrator = &Narrator}};
};

TEST_F(MacroEditor, ShowsTheParametersOfEachKind)
{
    Open({{"Blink", "ledX", {{"ledX", "False"}}},
          {"Delay", "", {{"Delay (ms)", "250"}}},
          {"PlaySoundFile", "", {{"File Name", "/s/a.wav"}, {"Wait", "False"}}},
          {"PressButton", "btnR", {{"Caption", "Reset"}}},
          {"Narrate", "", {{"Message", "Hello"}, {"Sync", "True"}}},
          {"DisplayLine1", "", {{"Line", "SYSTEM NORMAL"}}},
          {"Jump", "", {}}});
    ASSERT_EQ(Editor.Rows().size(), 7);
    EXPECT_EQ(Editor.Selected(), 0);
    const struct
    {
        int Row;
        const char *Label;
        // ParamEnabled tells whether the text can be typed over. Of the rows that show the text
        // field only DisplayLine1 allows it; the file name, the button caption and the narration
        // are shown but locked.
        bool Param, ParamEnabled, Int, Blink, File, Wait;
        const char *Text;
        // Index 0 is True and 1 is False in both choices, so the Blink of ledX with False expects
        // 1.
        int BlinkIndex, WaitIndex;
    } cases[] = {
        {0, "ledX", false, true, false, true, false, false, "", 1, 0},
        {1, "Delay (ms)", false, true, true, false, false, false, "", 0, 0},
        {2, "File Name", true, false, false, false, true, true, "/s/a.wav", 0, 1},
        {3, "Caption", true, false, false, false, false, false, "Reset", 0, 1},
        {4, "Message", true, false, false, false, false, false, "Hello", 0, 1},
        {5, "Line", true, true, false, false, false, false, "SYSTEM NORMAL", 0, 1},
        {6, "", false, true, false, false, false, false, "", 0, 1},
    };
    for (const auto &c : cases) {
        Editor.SelectCommand(c.Row);
        const TRecordMacroView &v = Editor.View();
        SCOPED_TRACE(c.Row);
        EXPECT_EQ(v.Param1Label, QLatin1String(c.Label));
        EXPECT_EQ(v.ParamVisible, c.Param);
        EXPECT_EQ(v.ParamEnabled, c.ParamEnabled);
        EXPECT_EQ(v.IntParamVisible, c.Int);
        EXPECT_EQ(v.BlinkVisible, c.Blink);
        EXPECT_EQ(v.FileNameVisible, c.File);
        EXPECT_EQ(v.WaitVisible, c.Wait);
        // A field is compared only while it is visible, so the values in the table for hidden
        // fields have no effect.
        if (c.Param) {
            EXPECT_EQ(v.ParamText, QLatin1String(c.Text));
        }
        if (c.Blink) {
            EXPECT_EQ(v.BlinkIndex, c.BlinkIndex);
        }
        if (c.Wait) {
            EXPECT_EQ(v.WaitIndex, c.WaitIndex);
        }
        // Row 5 is visited right after the Narrate row, so this also checks that the narrator's
        // text is cleared when the selection leaves a Narrate command.
        EXPECT_EQ(Narrator.Text(), c.Row == 4 ? QStringLiteral("Hello") : QString());
    }
    Editor.SelectCommand(1);
    EXPECT_EQ(Editor.View().IntParamText, "250");
}

TEST_F(MacroEditor, EditsAreSavedAtOnce)
{
    Open({{"Blink", "ledX", {{"ledX", "True"}}},
          {"Delay", "", {{"Delay (ms)", "250"}}},
          {"PlaySoundFile", "", {{"File Name", "/s/a.wav"}, {"Wait", "True"}}},
          {"Narrate", "", {{"Message", ""}, {"Sync", "True"}}},
          {"DisplayLine2", "", {{"Line", "x"}}}});
    // Row 0 is selected after loading, so no SelectCommand is needed here. Choice 1 stores False.
    Editor.BlinkClicked(1);
    Editor.SelectCommand(1);
    // Clearing the number field stores 0 rather than an empty text, which a playback would refuse
    // as no integer.
    Editor.IntParamChanged(QString());
    Editor.SelectCommand(2);
    Editor.WaitClicked(1);
    Picked = QStringLiteral("/s/b.wav");
    Editor.FileNameClicked();
    EXPECT_EQ(Editor.View().ParamText, "/s/b.wav");
    // A file of the sound folder shows its name there (the field is narrow), the whole path as the hint.
    Picked = QStringLiteral("/snd/Fire/Ding.wav");
    // Only the display is shortened: "/snd/" is cut from the front, while the macro keeps the full
    // path. "/s/b.wav" above lies outside the sound folder and is shown whole.
    Editor.FileNameClicked();
    EXPECT_EQ(Editor.View().ParamText, "Fire/Ding.wav");
    EXPECT_EQ(Editor.View().ParamHint, "/snd/Fire/Ding.wav");
    Editor.SelectCommand(3);
    Narrator.Typed(QStringLiteral("typed")); // not wired: the editor takes it by NarratorTyped
    Editor.NarratorTyped(QStringLiteral("Press Reset."));
    Editor.SelectCommand(4);
    Editor.ParamChanged(QStringLiteral("FIRE"));
    Editor.NarratorTyped(QStringLiteral("ignored: not a Narrate"));
    // No save is called anywhere in this test, so each edit must have reached the file by itself.
    EXPECT_EQ(OnDisk(), (QStringList{"Blink(ledX=False)", "Delay(Delay (ms)=0)",
                                     "PlaySoundFile(File Name=/snd/Fire/Ding.wav,Wait=False)",
                                     "Narrate(Message=Press Reset.,Sync=True)", "DisplayLine2(Line=FIRE)"}));
    // Backspace and Escape must pass along with the digits. The minus sign and the point are
    // refused below, so a negative number or a fraction cannot be typed.
    for (QChar key : {QChar('7'), QChar('\b'), QChar(0x1b)})
        EXPECT_TRUE(TRecordMacroModel::IntParamKeyAccepted(key)) << int(key.unicode());
    for (QChar key : {QChar('a'), QChar('-'), QChar(' '), QChar('.')})
        EXPECT_FALSE(TRecordMacroModel::IntParamKeyAccepted(key)) << int(key.unicode());
}

TEST_F(MacroEditor, AddDeleteAndDrag)
{
    Training.CreateMacro(File("Add.MAC"));
    Editor.LoadMacro();
    EXPECT_EQ(Editor.CommandNum(), 0);
    Chosen = QStringLiteral("Delay");
    Editor.AddCommandClicked();
    Chosen = QStringLiteral("Narrate");
    Editor.AddCommandClicked();
    EXPECT_TRUE(Narrator.Editable());
    Chosen = QStringLiteral("PlaySoundFile");
    Picked = std::nullopt;
    Editor.AddCommandClicked(); // cancelled in the picker: nothing added
    Picked = QStringLiteral("/snd/Ding.wav");
    // A Narrate is selected at this point, and its Sync stays True in the file. The choice is
    // instead picked up by the sound command added next, which gets Wait=False.
    Editor.WaitClicked(1);
    Editor.AddCommandClicked();
    EXPECT_EQ(OnDisk(), (QStringList{"Delay(Delay (ms)=1000)", "Narrate(Message=,Sync=True)",
                                     "PlaySoundFile(File Name=/snd/Ding.wav,Wait=False)"}));
    // A newly added command becomes the selected one, which is why three additions in a row end up
    // in the order they were made.
    EXPECT_EQ(Editor.Selected(), 2);

    // With row 0 selected a new command becomes command 1; dragging command 0 onto row 2 puts it
    // after the command that was there.
    Editor.SelectCommand(0);
    Chosen = QStringLiteral("Delay");
    Editor.AddCommandClicked();
    EXPECT_EQ(Editor.Rows(), (QStringList{"Delay", "Delay", "Narrate", "PlaySoundFile"}));
    Editor.SelectCommand(0);
    Editor.Dropped(2);
    EXPECT_EQ(Editor.Rows(), (QStringList{"Delay", "Narrate", "Delay", "PlaySoundFile"}));
    EXPECT_EQ(Editor.Selected(), 3);
    Editor.SelectCommand(1);
    // The Narrate moves from row 1 to the end and stays selected there, as row 3.
    Editor.Dropped(-1); // below the rows: to the end
    EXPECT_EQ(OnDisk(),
              (QStringList{"Delay(Delay (ms)=1000)", "Delay(Delay (ms)=1000)",
                           "PlaySoundFile(File Name=/snd/Ding.wav,Wait=False)", "Narrate(Message=,Sync=True)"}));
    EXPECT_EQ(Editor.Selected(), 3);

    Editor.SelectCommand(2);
    Editor.DeleteCommandClicked();
    // After a deletion the selection goes to the row above: row 2 was deleted, so row 1 is
    // selected.
    EXPECT_EQ(Editor.Selected(), 1);
    while (!Editor.Rows().isEmpty()) {
        Editor.SelectCommand(0);
        Editor.DeleteCommandClicked();
    }
    // With no rows left the selection is -1, and a further delete must do nothing and raise no
    // error message.
    EXPECT_EQ(Editor.Selected(), -1);
    EXPECT_EQ(Editor.CommandNum(), 0);
    EXPECT_EQ(OnDisk(), QStringList());
    Editor.DeleteCommandClicked(); // nothing to delete
    EXPECT_TRUE(Prompt.Errors.isEmpty()) << Prompt.Errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(MacroEditor, PlayerBarFollowsThePlaybackAndNavigates)
{
    Open(Numbered(4));
    Editor.End();
    EXPECT_EQ(Editor.Selected(), 3);
    Editor.Next();
    EXPECT_EQ(Editor.Selected(), 3);
    Editor.Begin();
    Editor.Last();
    // Last does not jump to the final row: on row 0 it leaves the selection where it is, just as
    // Next does on row 3.
    EXPECT_EQ(Editor.Selected(), 0);
    Editor.Next();
    QList<int> shown;
    // Records the selected row at the moment each line is displayed. The selection must therefore
    // have moved to a command before that command's handler runs.
    Training.OnDisplayLineCommand = [&](int, const QString &) { shown << Editor.Selected(); };
    Editor.Play();
    ASSERT_TRUE(WaitFor([&] { return !Training.Playing(); }));
    // Next had selected row 1, and Play starts from the selected row, so c0 is not played.
    EXPECT_EQ(shown, (QList<int>{1, 2, 3}));
    bool closed = false;
    int closes = 0;
    Editor.OnClose = [&] { closed = true; };
    Training.OnCloseMacro = [&](TTraining &) { ++closes; };
    Editor.Exit();
    EXPECT_TRUE(closed);
    EXPECT_EQ(closes, 1);
}

// ---- The show-me page ----

TEST_F(TrainingFiles, ShowMePageLinksEveryMacroEscaped)
{
    // A folder without macros gives no page: the call returns false and no file is left behind.
    EXPECT_FALSE(TShowMeHelpModel(Dir.path() + QLatin1Char('/')).WriteShowMeHelpPage());
    EXPECT_FALSE(QFile::exists(File("ShowMeHelp.HTM")));

    const QString odd = QStringLiteral("Fire \"<b>&x\" drill.MAC");
    for (const QString &name : {QStringLiteral("Intro.MAC"), odd, QStringLiteral("lower.mac")})
        WriteWholeFile(File(name), EmptyMacroFileText());
    // A folder and a symbolic link whose names end in .MAC, to show that the name alone does not
    // make an entry a macro.
    QDir().mkpath(File("Sub.MAC"));
    QFile::link(File("Intro.MAC"), File("Link.MAC"));

    TShowMeHelpModel page(Dir.path() + QLatin1Char('/'));
    ASSERT_TRUE(page.WriteShowMeHelpPage()) << page.ErrorText().toStdString();
    const QByteArray html = ReadWholeFile(page.PagePath());
    EXPECT_TRUE(html.startsWith("<HTML>\r\n<Body>\r\n<a HREF=\"file://")) << html.constData();
    EXPECT_TRUE(html.endsWith("</Body>\r\n</HTML>\r\n"));
    // The name is escaped for HTML and shown without its extension.
    EXPECT_TRUE(html.contains(">Fire &quot;&lt;b&gt;&amp;x&quot; drill</a><br><br>\r\n")) << html.constData();
    EXPECT_FALSE(html.contains("<b>&x"));
    // Only the two macros are linked, whatever the folder's path holds: a ".mac" file gets no link, nor
    // does a symbolic link (no macro of the folder), a folder or the odd name unescaped.
    EXPECT_EQ(html.count("<a HREF="), 2) << html.constData();
    // Both the link text and the end of the address are searched for, so an entry is caught even
    // if only one of them got onto the page.
    for (const char *unlinked : {">lower</a>", "/lower.mac\"", ">Link</a>", "/Link.MAC\"", ">Sub</a>"})
        EXPECT_FALSE(html.contains(unlinked)) << unlinked;
    ASSERT_EQ(page.Links().size(), 2);
    QStringList linked;
    for (const TShowMeLink &link : page.Links())
        linked << link.FileName;
    // The order of the links is not part of the check, so the names are sorted first; "Fire" then
    // comes before "Intro".
    linked.sort();
    EXPECT_EQ(linked, QStringList({odd, QStringLiteral("Intro.MAC")}));

    for (const TShowMeLink &link : page.Links()) {
        // A raw quote in the target would end the HREF attribute early. MacroForTarget must still
        // lead from the encoded target back to the exact file.
        EXPECT_FALSE(link.Target.contains(QLatin1Char('"')) || link.Target.contains(QLatin1Char('<')));
        EXPECT_EQ(page.MacroForTarget(link.Target), std::optional<QString>(File(link.FileName)))
            << link.FileName.toStdString();
    }
    // absoluteFilePath does not resolve "..", so this path begins with the macro folder's own path
    // although it points outside. Comparing only the start of the path would accept it.
    const QString outside = QDir(Dir.path()).absoluteFilePath(QStringLiteral("../Other.MAC"));
    QTemporaryDir elsewhere;
    // This macro does exist, so it must be refused for its place and not because the file is
    // missing.
    WriteWholeFile(elsewhere.path() + QStringLiteral("/Away.MAC"), EmptyMacroFileText());
    for (const QString &target :
         {outside, elsewhere.path() + QStringLiteral("/Away.MAC"), File("Link.MAC"), File("Sub.MAC"),
          File("lower.mac"), File("Missing.MAC"), QStringLiteral("https://example.org/x.MAC")})
        EXPECT_EQ(page.MacroForTarget(target), std::nullopt) << target.toStdString();
}

TEST(FilePicker, ListsFoldersAndFilesByMask)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/Sound"));
    for (const char *name : {"/a.wav", "/b.WAV", "/c.txt", "/Sound/d.wav"})
        WriteWholeFile(dir.path() + QLatin1String(name), "x");
    TFilePickerModel picker;
    picker.SetDirectory(dir.path());
    EXPECT_EQ(picker.Mask(), "*.wav");
    // The mask ignores letter case, so "b.WAV" matches "*.wav".
    EXPECT_EQ(picker.Files(), (QStringList{"a.wav", "b.WAV"}));
    EXPECT_EQ(picker.Folders(), (QStringList{"..", "Sound"}));
    picker.EnterFolder(QStringLiteral("Sound"));
    picker.SelectFile(QStringLiteral("d.wav"));
    EXPECT_EQ(picker.FilePath(), dir.path() + QStringLiteral("/Sound/d.wav"));
    // Given a full path, the picker leaves Sound for the folder of that file. The file's name must
    // still be selected after the mask changes.
    picker.SetFilePath(dir.path() + QStringLiteral("/c.txt"));
    picker.SetMask(QStringLiteral("*.*"));
    EXPECT_EQ(picker.Files(), (QStringList{"a.wav", "b.WAV", "c.txt"}));
    EXPECT_EQ(picker.FileName(), "c.txt");
}

// ---- The pointer ----

TEST(PointerMove, StepsAlongTheLineAndStopsShortOfTheTarget)
{
    const struct
    {
        QPoint From, To;
        // Inc is the step along the longer axis; the other axis follows in proportion. From 0,0 to
        // 100,50 by 10, nine steps reach 90,45, and the tenth tick stops because it would arrive
        // at the target. From 100 to 300 by 3, 66 steps reach 298 and tick 67 stops.
        int Inc;
        int Ticks;   // timer ticks until it stops (the last one does not move it)
        QPoint Last; // where it stopped
    } cases[] = {
        {{100, 50}, {300, 50}, 10, 20, {290, 50}},
        {{100, 50}, {300, 50}, 3, 67, {298, 50}},
        {{300, 50}, {100, 50}, 3, 67, {102, 50}},
        {{10, 10}, {10, 110}, 10, 10, {10, 100}},
        {{10, 110}, {10, 10}, 7, 15, {10, 12}},
        {{0, 0}, {100, 50}, 10, 10, {90, 45}},
        {{0, 0}, {40, 100}, 10, 10, {36, 90}},
        {{0, 0}, {-30, -100}, 10, 10, {-27, -90}},
        {{5, 5}, {5, 5}, 3, 1, {5, 5}},
    };
    for (const auto &c : cases) {
        TPointerMove move;
        move.Start(c.From, c.To, c.Inc);
        // Starts at 1 to count the tick that returns false, which the loop does not count. When
        // start and target are the same, that is the only tick.
        int ticks = 1;
        while (move.Tick())
            ++ticks;
        EXPECT_EQ(ticks, c.Ticks) << c.From.x() << "," << c.From.y() << " to " << c.To.x() << "," << c.To.y();
        EXPECT_EQ(move.Position(), c.Last) << c.Inc;
        EXPECT_FALSE(move.Moving());
    }
}

// ---- Narration without a voice ----

// The hold grows with the text and shrinks with the speed, never under the minimum; a text with
// nothing to read holds nothing.
TEST(ReadingTime, FromTheLengthAndTheSpeed)
{
    const QString welcome = QStringLiteral(
        "Welcome to the configuration utility. This tour shows you the parts of the main window, in turn.");
    // The times expected for this text depend on its length, so a changed wording stops the test
    // here instead of giving puzzling numbers below.
    ASSERT_EQ(welcome.size(), 96);
    const QString page(300, QLatin1Char('x'));
    const TReadingTime program;
    // A second set of limits shows that the figures come from the fields. Speeds 1 to 10 are
    // spread evenly between slow and fast: speed 3 is 1200 + 2 * 200 = 1600 characters a second,
    // so 96 characters take 60 ms.
    const TReadingTime quick{.MinimumMs = 30, .SlowCharsPerSecond = 1200, .FastCharsPerSecond = 3000};
    const struct
    {
        const TReadingTime &Time;
        QString Text;
        int Speed;
        // Length divided by rate, then raised to the minimum. At speed 10 the 300 characters take
        // 300 / 30 = 10 s. The 22 characters of the short sentence would take about 0.7 s and are
        // raised to 3000 ms.
        int Ms;
    } cases[] = {
        {program, QString(), 3, 0},
        {program, QStringLiteral("  \n "), 3, 0},
        {program, QStringLiteral("Done."), 3, 3000},
        {program, welcome, 3, 6000},  // 16 characters a second at the starting speed
        {program, welcome, 1, 8000},  // 12 at the slowest
        {program, welcome, 10, 3200}, // 30 at the fastest
        {program, page, 1, 25000},
        {program, page, 10, 10000},
        {program, page, 0, 25000}, // a speed out of range counts as the nearest one
        {program, page, 40, 10000},
        {quick, welcome, 3, 60},
        {program, QStringLiteral("Signal Silence quiets."), 10, 3000}, // under the minimum
        {quick, QStringLiteral("Done."), 3, 30},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.Time.For(c.Text, c.Speed), c.Ms) << c.Text.size() << " characters at speed " << c.Speed;
}

// ---- Where the windows go ----

// The macro editor beside the facia at its top, the narrator under it; where that leaves the
// screen's available area both move left and up together, and each alone on a screen too small
// for the two.
TEST(TrainingWindowPlaces, BesideTheFaciaWhereItFitsAndOnTheScreenOtherwise)
{
    // The narrator stands 20 to the right of the editor's left edge and 4 below its bottom, so the
    // pair is 363 wide and 312 + 4 + 201 = 517 high.
    const QSize editor(363, 312);
    const QSize narrator(202, 201);
    const struct
    {
        const char *What;
        QRect Screen, Facia;
        // On the 1400 by 950 screen the pair is pushed left to 1400 - 363 = 1037 and, for the low
        // facia, up to 950 - 517 = 433. A height of 400 cannot hold 517, so the editor goes to 0
        // and the narrator to 400 - 201 = 199, where the two overlap.
        QPoint Editor, Narrator;
    } cases[] = {
        {"fits beside the facia", {0, 0, 1920, 1080}, {448, 19, 780, 640}, {1228, 19}, {1248, 335}},
        {"past the right edge", {0, 0, 1400, 950}, {448, 19, 780, 640}, {1037, 19}, {1057, 335}},
        {"past the bottom as well", {0, 0, 1400, 950}, {448, 700, 780, 200}, {1037, 433}, {1057, 749}},
        {"a second screen on the right", {1400, 0, 1280, 1024}, {1848, 19, 780, 640}, {2317, 19}, {2337, 335}},
        {"an area under a panel at the top", {0, 30, 1400, 920}, {448, 10, 780, 640}, {1037, 30}, {1057, 346}},
        {"a screen lower than the two", {0, 0, 1024, 400}, {300, 40, 724, 360}, {661, 0}, {681, 199}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.What);
        const TTrainingWindowPlaces at = PlaceTrainingWindows(c.Facia, editor, narrator, c.Screen);
        EXPECT_EQ(at.Editor, c.Editor);
        EXPECT_EQ(at.Narrator, c.Narrator);
        // Checked besides the exact positions: each window must lie wholly inside the available
        // area, even where the two cover each other.
        EXPECT_TRUE(c.Screen.contains(QRect(at.Editor, editor))) << at.Editor.x() << "," << at.Editor.y();
        EXPECT_TRUE(c.Screen.contains(QRect(at.Narrator, narrator))) << at.Narrator.x() << "," << at.Narrator.y();
    }
}

} // namespace
