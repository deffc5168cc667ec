// The training windows by keys and clicks (offscreen), and training mode on the running main
// window: a macro recorded from clicks on the real facia, then played back onto it.
#include "foundation/HelpAddress.h"
#include "foundation/RegIniComponent.h"
#include "foundation/XMLTemplates.h"
#include "foundation/forms/ALed.h"
#include "main/MainWindowModel.h"
#include "training/Training.h"
#include "training/TrainingWindows.h"
#include "facia/forms/FaciaPages.h"
#include "main/forms/QELTForm.h"
#include "main/forms/TrainingBinding.h"
#include "training/forms/TrainingForms.h"
#include "property_model/PropertyProject.h"
#include "support/HelpPages.h"
#include "support/FaciaPanels.h"
#include "support/FormDriver.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"
#include "support/WaitFor.h"
#include "users/UserComponent.h"
#include "users/forms/LogonDialogsForm.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

using qelttest::ReadWholeFile;
using qelttest::TFormDriver;
using qelttest::WriteWholeFile;

namespace {

// visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to the
// list itself. The row has to be scrolled into view, since the click lands at the centre of its
// rectangle.
void ClickRow(QListWidget &aList, int aRow)
{
    const QRect rect = aList.visualItemRect(aList.item(aRow));
    QTest::mouseClick(aList.viewport(), Qt::LeftButton, {}, rect.center());
}

// A three-command macro on disk, opened in Training, with the editor's model built over it. Editor
// stands last because it takes Training, Prompt and Narrator by reference: they are built before
// it and destroyed after it.
class TrainingForms : public ::testing::Test
{
protected:
    // Editor already exists when this body runs and has seen only an empty Training. A test
    // therefore calls Editor.LoadMacro() before it looks at rows.
    TrainingForms()
    {
        File = Dir.path() + QStringLiteral("/Form.MAC");
        // The file is written through a separate TTraining, so that Training gets the macro by
        // reading it back from disk.
        TTraining t;
        t.CreateMacro(File);
        const char *const commands[][3] = {{"Delay", "Delay (ms)", "1000"},
                                           {"Blink", "ledKROAAlarm", "True"},
                                           {"Narrate", "Message", "Hello"}};
        for (const auto &c : commands) {
            // The count before the insertion is the index of the new command: 0 for Delay, 1 for
            // Blink, 2 for Narrate. AddParam then uses the same index.
            const int n = t.CommandCount();
            t.AddCommand(n, QLatin1String(c[0]), QString());
            t.AddParam(n, QLatin1String(c[1]), QLatin1String(c[2]));
        }
        // Narrate gets a second parameter, so its message stays at parameter 0, where Param(2)
        // looks for it.
        t.AddParam(2, QStringLiteral("Sync"), QStringLiteral("True"));
        t.SaveMacro();
        Training.OpenMacro(File);
    }
    // Reads through a fresh TTraining, so the answer is what has been saved to the file and not
    // what the editor holds in memory. A check right after a keystroke thus also proves that the
    // edit was saved without a separate save step.
    QString Param(int aCommand, int aParam = 0)
    {
        TTraining disk;
        disk.OpenMacro(File);
        return disk.ParamValue(aCommand, aParam);
    }

    QTemporaryDir Dir;
    QString File;
    TScriptedPrompt Prompt;
    TScriptedDialogRunner Dialogs;
    TTraining Training;
    TNarratorModel Narrator;
    // PickSoundFile stays empty, so a test on this fixture must not ask the editor for a sound
    // file. ChooseCommand runs the real command dialog through DialogRunner(), where the handler
    // given to Dialogs.On works its controls; anything but Accepted becomes nullopt, meaning no
    // command was chosen.
    TRecordMacroModel Editor{TRecordMacroDeps{.Training = Training,
                                              .Prompt = Prompt,
                                              .SoundFolder = {},
                                              .PickSoundFile = {},
                                              .ChooseCommand =
                                                  [] {
                                                      TFormMacroCommand form;
                                                      return DialogRunner().Run(form) == QDialog::Accepted
                                                                 ? std::optional<QString>(form.Command())
                                                                 : std::nullopt;
                                                  },
                                              .Narrator = &Narrator}};
};

TEST_F(TrainingForms, MacroEditorByKeysAndClicks)
{
    Editor.LoadMacro();
    TFormRecordMacro form(Editor);
    form.show();
    TFormDriver drv(form);
    EXPECT_EQ(form.size(), QSize(363, 312));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    // The mask joins several flags, and the result is false only when none of them is set: no
    // close, minimize or maximize button.
    EXPECT_FALSE(form.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    EXPECT_EQ(drv.Text("btnAddCommand"), "&Add Command");
    EXPECT_EQ(drv.Text("sbFileName"), ". . .");
    EXPECT_EQ(drv.Find<QWidget>("sbNext").toolTip(), "Next");
    auto &list = drv.Find<QListWidget>("lbCommand");
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_TRUE(drv.Visible("edIntParam"));
    EXPECT_FALSE(drv.Visible("rgBlink"));

    // Letters are dropped from the delay; an empty field stores "0".
    drv.Type("edIntParam", QStringLiteral("2a5x0"));
    EXPECT_EQ(drv.Text("edIntParam"), "250");
    EXPECT_EQ(Param(0), "250");
    // End puts the cursor behind "250", so that three Backspaces remove exactly its three digits.
    // The file must then hold "0" and not an empty string.
    drv.Key("edIntParam", Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        drv.Key("edIntParam", Qt::Key_Backspace);
    EXPECT_EQ(Param(0), "0");

    ClickRow(list, 1);
    EXPECT_TRUE(drv.Visible("rgBlink"));
    EXPECT_EQ(drv.Text("lblParam1"), "ledKROAAlarm");
    // A radio button reacts only on its indicator and label, so the click goes 8 pixels from the
    // left edge at half height; the centre of a wide button could miss both.
    drv.Click("rgBlink1", QPoint(8, drv.Find<QWidget>("rgBlink1").height() / 2));
    EXPECT_EQ(Param(1), "False");

    // The narrator shows a Narrate command's text; typing into it is the message.
    TFormNarrator narrator(Narrator);
    // The fixture does not join the narrator to the editor, so the test does it here. Without this
    // line the typed text would stay in the narrator and never reach the macro file.
    Narrator.OnTyped = [this](const QString &aText) { Editor.NarratorTyped(aText); };
    Narrator.SetEditable(true);
    drv.Click("sbNext");
    EXPECT_EQ(list.currentRow(), 2);
    auto &memo = TFormDriver(narrator).Find<QPlainTextEdit>("Memo");
    EXPECT_EQ(memo.toPlainText(), "Hello");
    // The message has one place to be typed, the narrator's memo, so the editor's own parameter
    // field is disabled for this command.
    EXPECT_FALSE(drv.Enabled("edParam"));
    // Ctrl+End moves the cursor behind the existing text; otherwise the "!" could land in front of
    // "Hello".
    QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(&memo, QStringLiteral("!"));
    EXPECT_EQ(Param(2), "Hello!");
    EXPECT_EQ(narrator.size(), QSize(202, 201));

    // "Add Command" after the selected row, chosen in the command dialog.
    drv.Click("sbBegin");
    // The handler has to be in place before btnAddCommand is clicked, because the dialog runs and
    // is answered inside that click.
    Dialogs.On("FormMacroCommand", [](QDialog &d) {
        TFormDriver dialog(d);
        auto &choices = dialog.Find<QListWidget>("lbCommand");
        EXPECT_EQ(choices.currentRow(), 0);
        ClickRow(choices, 1);
        dialog.Click("btnOK");
    });
    drv.Click("btnAddCommand");
    // sbBegin selected row 0, so the new Narrate goes in at index 1 and is selected, and Blink
    // moves from 1 to 2. Deleting it then brings the selection back to row 0.
    EXPECT_EQ(Editor.Rows(), (QStringList{"Delay", "Narrate", "Blink", "Narrate"}));
    EXPECT_EQ(list.currentRow(), 1);
    drv.Click("btnDeleteCommand");
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.currentRow(), 0);

    bool closed = false;
    Editor.OnClose = [&] { closed = true; };
    drv.Click("btnExit");
    EXPECT_TRUE(closed);
}

// Each dialog is run through DialogRunner() while its handler plays the user. A failed ASSERT
// inside a handler leaves only that handler, not the test.
TEST_F(TrainingForms, DialogsAnswerByKeysAndClicks)
{
    TFormTrainingSpeed speed;
    speed.SetSpeed(3);
    Dialogs.On("FormTrainingSpeed", [](QDialog &d) {
        TFormDriver dialog(d);
        EXPECT_EQ(d.windowTitle(), "Speed");
        EXPECT_EQ(dialog.Text("Label2"), "Slow");
        EXPECT_EQ(dialog.Text("Label3"), "Fast");
        EXPECT_TRUE(dialog.Find<QPushButton>("btnCancel").isDefault());
        // End takes the slider to its maximum. Since the speed was set to 3 beforehand, the 10
        // read afterwards can only come from this key.
        dialog.Key("TrackBar1", Qt::Key_End);
        dialog.Click("BtnClose");
    });
    EXPECT_EQ(DialogRunner().Run(speed), QDialog::Accepted);
    EXPECT_EQ(speed.Speed(), 10);

    WriteWholeFile(Dir.path() + QStringLiteral("/Ding.wav"), "RIFF");
    TFilePickerModel picker;
    picker.SetDirectory(Dir.path());
    TFormFilePicker pick(picker);
    Dialogs.On("FormFilePicker", [](QDialog &d) {
        TFormDriver dialog(d);
        EXPECT_FALSE(dialog.Enabled("edFileName"));
        auto &files = dialog.Find<QListWidget>("FileListBox");
        ASSERT_EQ(files.count(), 1);
        ClickRow(files, 0);
        EXPECT_EQ(dialog.Text("edFileName"), "Ding.wav");
        // The single click above only fills in the file name; the double click is what accepts the
        // dialog.
        QTest::mouseDClick(files.viewport(), Qt::LeftButton, {}, files.visualItemRect(files.item(0)).center());
    });
    EXPECT_EQ(DialogRunner().Run(pick), QDialog::Accepted);
    EXPECT_EQ(picker.FilePath(), Dir.path() + QStringLiteral("/Ding.wav"));

    WriteWholeFile(Dir.path() + QStringLiteral("/Tour.MAC"), EmptyMacroFileText());
    TShowMeHelpModel page(Dir.path() + QLatin1Char('/'));
    ASSERT_TRUE(page.WriteShowMeHelpPage());
    TFormShowMeHelp help(page);
    Dialogs.On("FormShowMeHelp", [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "Show-Me Help");
        auto &browser = TFormDriver(d).Find<QTextBrowser>("WebBrowser");
        EXPECT_TRUE(browser.toPlainText().contains(QLatin1String("Tour")));
        // The signal is emitted directly because the position of a link in the laid-out page is
        // not known to the test. The target comes from the page's own links, so it is one the
        // model can match to a macro.
        Q_EMIT browser.anchorClicked(QUrl(page.Links().front().Target));
    });
    EXPECT_EQ(DialogRunner().Run(help), QDialog::Accepted);
    EXPECT_EQ(page.MacroFileName(), Dir.path() + QLatin1Char('/') + page.Links().front().FileName);
    // The two links are Form.MAC from the fixture and Tour.MAC written above; Ding.wav in the same
    // folder is not listed.
    EXPECT_EQ(page.Links().size(), 2);
}

// ---- On the main window ----

class TQuietSpeech final : public ISpeech
{
public:
    // Reports no engine, and Say drops its callback. Code that waited for that callback would wait
    // forever, so tests using this class must not depend on speech finishing.
    bool Available() const override { return false; }
    void Say(const QString &, std::function<void()>) override {}
    void Stop() override {}
};

// A player that makes no noise, notes the bare file name of each sound and reports it finished at
// once, so that a playback waiting for a sound goes on without an audio device.
class TDoneSound final : public ISoundPlayer
{
public:
    bool Available() const override { return true; }
    void Play(const QString &aFile, std::function<void()> aDone) override
    {
        Played << QFileInfo(aFile).fileName();
        // The callback is posted to the event loop and not called here, so Play returns to its
        // caller before the sound counts as finished, as with a real player.
        if (aDone)
            QTimer::singleShot(0, aDone);
    }
    void Stop() override {}
    QStringList Played;
};

// The real main window over a temporary project folder. Panels comes first because the settings,
// project and users take their folder and prompt from it. The training windows are not made by the
// constructor: a test chooses the training setting, then calls MakeUi.
class TrainingWindow : public ::testing::Test
{
protected:
    TrainingWindow()
        : Settings(ZMB, Panels.Folder.DataPath() + QStringLiteral("/Settings.ini")),
          Project(Files(), Settings, Panels.Prompt),
          Users(Files(), Panels.Prompt),
          LogonDialogs(THelpAddress(Files(), qelttest::HelpDir()))
    {
        // WriteWholeFile needs the folders to exist. Project.xml is the project that training mode
        // opens on entry, and Clicker.wav is the sound played when a macro presses a button.
        QDir().mkpath(Files().TrainingDir());
        QDir().mkpath(Files().SoundFolder());
        WriteWholeFile(Files().SoundFolder() + QStringLiteral("Clicker.wav"), "RIFF");
        WriteWholeFile(Files().TrainingDir() + QStringLiteral("Project.xml"),
                       GetNewProjectXML(QStringLiteral("Training"), QStringLiteral("01_00_00")).toLatin1());
        Model = std::make_unique<TMainWindowModel>(TMainWindowEnvironment{.Channel = ZMB,
                                                                          .Files = Files(),
                                                                          .Settings = Settings,
                                                                          .Project = Project,
                                                                          .Users = Users,
                                                                          .Dialogs = LogonDialogs,
                                                                          .Prompt = Panels.Prompt,
                                                                          .MakeSession = false});
        Window = std::make_unique<TFormQELT>(*Model);
        Window->resize(1100, 700);
        Window->show();
    }
    // The order matters: Ui refers to the window and the window to the model, so each goes before
    // what it uses. Panel is a plain member and is freed after this body, hence after the window
    // that shows it.
    ~TrainingWindow() override
    {
        Ui.reset();
        Window.reset();
        Model.reset();
    }
    TKAVFiles &Files() { return Panels.Folder.Files(); }
    // Call this after the training setting has its final value for the test, since the menu
    // entries are shown or hidden according to it.
    void MakeUi()
    {
        Ui = std::make_unique<TTrainingUi>(*Window, TTrainingUiEnv{.Files = Files(),
                                                                   .Settings = Settings,
                                                                   .Project = Project,
                                                                   .Prompt = Panels.Prompt,
                                                                   .SetProjectName = {},
                                                                   .Speech = &Speech,
                                                                   .Sound = &Sound});
    }
    // The window gets only a raw pointer, so the panel is kept in the fixture. A failed ASSERT
    // here returns from this helper alone, and the calling test runs on.
    void ShowKROA()
    {
        Panel = Panels.Open(KROA);
        ASSERT_TRUE(Panel) << Panels.LastError.toStdString();
        Window->ShowFaciaPage(Panel.get());
    }
    QAction *Action(const char *aName) const { return Window->findChild<QAction *>(QLatin1String(aName)); }

    qelttest::TFaciaPanels Panels;
    TRegIniObj Settings;
    TPropProject Project;
    TUsers Users;
    TFormLogonDialogs LogonDialogs;
    TScriptedDialogRunner Dialogs;
    TQuietSpeech Speech;
    TDoneSound Sound;
    std::unique_ptr<TMainWindowModel> Model;
    std::unique_ptr<TFormQELT> Window;
    std::unique_ptr<TTrainingUi> Ui;
    std::unique_ptr<TPanelBase> Panel;
};

TEST_F(TrainingWindow, EntriesStayHiddenWithTheSettingOff)
{
    MakeUi();
    for (const char *name : {"mnuTrainingSpeed", "mnuRecordMacro", "mnuShowMeHelp", "mnuStopMacro"})
        EXPECT_FALSE(Action(name)->isVisible()) << name;
    // Triggering the entry by its action must not bring up the name question either; an empty
    // Dialogs.Ran shows that no dialog was run.
    Action("mnuNewMacro")->trigger();
    EXPECT_TRUE(Dialogs.Ran.isEmpty());
}

TEST_F(TrainingWindow, RecordFromTheFaciaThenReplayOntoIt)
{
    Settings.SetTrainingMode(true);
    MakeUi();
    ASSERT_TRUE(Action("mnuShowMeHelp")->isVisible());
    Dialogs.On("InputBoxNewMacro", [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "New Macro");
        auto *edit = d.findChild<QLineEdit *>();
        QTest::keyClicks(edit, QStringLiteral("Reset drill"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    Action("mnuNewMacro")->trigger();
    ASSERT_TRUE(Ui->EditorForm()) << Panels.Prompt.Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Model->ProjectViewVisible());
    EXPECT_TRUE(Ui->NarratorForm() && Ui->NarratorForm()->isVisible());
    ShowKROA();

    TFormDriver facia(*Window);
    // The button is recorded as PressButton with its caption, "Reset". The LED is not blinking, so
    // the click records the opposite state, Blink with "True".
    facia.Click("btnKROAReset");
    facia.Click("ledKROAAlarm");
    TFormDriver editor(*Ui->EditorForm());
    EXPECT_EQ(editor.Find<QListWidget>("lbCommand").count(), 2);
    TTraining disk;
    disk.OpenMacro(Files().GetMacroFileName(QStringLiteral("Reset drill")));
    ASSERT_EQ(disk.CommandCount(), 2);
    EXPECT_EQ(disk.Command(0), "PressButton");
    EXPECT_EQ(disk.ParamValue(0, 0), "Reset");
    EXPECT_EQ(disk.ParamValue(1, 0), "True");

    auto *led = dynamic_cast<ThhALed *>(Window->findChild<QWidget *>(QStringLiteral("ledKROAAlarm")));
    ASSERT_TRUE(led);
    auto *button = Window->findChild<QPushButton *>(QStringLiteral("btnKROAReset"));
    // A playback marks the pressed button through its look, so the style is kept here to check
    // that it is put back afterwards.
    const QString style = button->styleSheet();
    // Recording has moved the selection along with the new commands; sbBegin returns it to the
    // first one, so that both are played.
    editor.Click("sbBegin");
    editor.Click("sbPlay");
    // The pointer exists only during a playback, so this wait proves that one began. The second
    // wait alone would also pass if nothing had ever played.
    ASSERT_TRUE(WaitFor([&] { return Ui->PointerForm() != nullptr; }));
    ASSERT_TRUE(WaitFor([&] { return !Ui->Mode().Training()->Playing(); }));
    EXPECT_TRUE(led->Value());
    EXPECT_TRUE(led->Blink());
    // One entry for two commands: the button press clicks, the LED command makes no sound.
    EXPECT_EQ(Sound.Played, QStringList{"Clicker.wav"});
    EXPECT_EQ(button->styleSheet(), style);
    EXPECT_EQ(Ui->PointerForm(), nullptr);
    EXPECT_TRUE(Ui->Mode().Narrator().Note().isEmpty()) << "noted only when something is narrated";

    editor.Click("btnExit");
    // The editor form is not gone the moment btnExit is clicked; the pending events have to run
    // before EditorForm() can be expected to be null.
    DrainEvents();
    EXPECT_EQ(Ui->EditorForm(), nullptr);
    EXPECT_FALSE(Model->ProjectViewVisible());
    EXPECT_TRUE(Panels.Prompt.Errors.isEmpty()) << Panels.Prompt.Errors.join(QLatin1Char('|')).toStdString();
}

// A second "New Macro" while the editor is open replaces the editor and its presenter; the old
// window lets go of its presenter before either is freed.
TEST_F(TrainingWindow, ANewMacroWhileTheEditorIsOpenReplacesIt)
{
    Settings.SetTrainingMode(true);
    MakeUi();
    for (const char *name : {"First", "Second"}) {
        Dialogs.On("InputBoxNewMacro", [name](QDialog &d) {
            auto *edit = d.findChild<QLineEdit *>();
            QTest::keyClicks(edit, QLatin1String(name));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        Action("mnuNewMacro")->trigger();
        ASSERT_TRUE(Ui->EditorForm());
    }
    // QPointer turns null when the form is destroyed, so the last checks can ask whether it is
    // gone without touching freed memory.
    QPointer<TFormRecordMacro> second = Ui->EditorForm();
    // Forms released with deleteLater are destroyed only when this event is delivered. Without the
    // call the first editor could still be a child of the window, and the count below would be 2.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Window->findChildren<QWidget *>(QStringLiteral("FormRecordMacro")).size(), 1);
    EXPECT_EQ(Ui->Mode().Training()->MacroFileName(), Files().GetMacroFileName(QStringLiteral("Second")));
    TFormDriver(*second).Click("btnExit");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);
    EXPECT_FALSE(Ui->Mode().Recording());
}

// Every macro of the training set installed beside the program reads, knows each of its commands,
// and names only controls of the training panel's facia.
TEST_F(TrainingWindow, TheInstalledMacrosReadAndNameControlsOfTheTrainingPanel)
{
    const QDir installed(QCoreApplication::applicationDirPath() + QStringLiteral("/training"));
    const QStringList macros = installed.entryList({QStringLiteral("*.MAC")}, QDir::Files);
    // entryList sorts by name unless told otherwise, so the result can be compared with a list in
    // fixed order. A macro added to the set has to be added here as well.
    EXPECT_EQ(macros, (QStringList{"Adding a Panel.MAC", "Main Window Tour.MAC", "Reading from a Panel.MAC"}));
    // The facia page has to exist before its controls can be found by name, so it is made here and
    // not left until the page is shown.
    Window->FaciaPages().Ensure(TFacia::KROB);
    for (const QString &name : macros) {
        SCOPED_TRACE(name.toStdString());
        TTraining macro;
        // A macro that cannot be read throws. ASSERT ends the test at that point, as the checks
        // below would have nothing to look at.
        ASSERT_NO_THROW(macro.OpenMacro(installed.filePath(name)));
        EXPECT_GT(macro.CommandCount(), 3);
        for (int i = 0; i < macro.CommandCount(); ++i) {
            EXPECT_NE(MacroCommandKind(macro.Command(i)), TMacroCommandKind::Unknown) << i;
            EXPECT_GE(macro.ParamCount(i), 1) << i;
            // Commands such as Delay act on no control and have an empty name; they are passed
            // over instead of being reported as a missing control.
            if (const QString control = macro.ControlName(i); !control.isEmpty()) {
                EXPECT_NE(Window->findChild<QWidget *>(control), nullptr) << control.toStdString();
            }
        }
    }
    for (const char *sound : {"Clicker.wav", "Ding.wav"})
        EXPECT_TRUE(QFileInfo(installed.filePath(QStringLiteral("Sound/") + QLatin1String(sound))).isFile())
            << sound;
}

} // namespace
