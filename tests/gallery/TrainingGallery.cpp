// Training mode's windows in the gallery: the macro editor with a macro loaded (a Narrate command
// selected), the narrator speaking it, the show-me help page, the speed dialog, the file chooser,
// the command dialog and the pointing hand.
#include "gallery/Gallery.h"
#include "training/MacroFile.h"
#include "training/Training.h"
#include "training/TrainingWindows.h"
#include "training/forms/TrainingForms.h"

#include <QDir>
#include <QFile>

namespace {

// A tour macro in the training folder, and a second one for the show-me page.
QString WriteTour(qelttest::TGalleryFixture &f)
{
    // Several windows call this function; mkpath also succeeds when the folder is already there.
    QDir().mkpath(f.Files().TrainingDir());
    const QString file = f.Files().GetMacroFileName(QStringLiteral("Alarm tour"));
    // This object serves only to write the files. The editor later opens the tour from disk with a
    // TTraining of its own.
    TTraining t;
    t.CreateMacro(file);
    const struct
    {
        // An empty Control marks a command that acts on no particular control. Params is a flat
        // list in which names and values take turns.
        const char *Name, *Control;
        QStringList Params;
    } commands[] = {
        {"Narrate", "", {"Message", "An alarm has come in from zone 3. Watch the Alarm LED.", "Sync", "True"}},
        {"Blink", "ledKROAAlarm", {"ledKROAAlarm", "True"}},
        {"DisplayLine1", "", {"Line", "ALARM ZONE 3"}},
        {"PlaySoundFile", "", {"File Name", f.Files().SoundFolder() + "Ding.wav", "Wait", "False"}},
        {"Delay", "", {"Delay (ms)", "1500"}},
        {"PressButton", "btnKROASignalSilence", {"Caption", "Signal Silence"}},
        {"PressButton", "btnKROAReset", {"Caption", "Reset"}},
        {"Blink", "ledKROAAlarm", {"ledKROAAlarm", "False"}},
    };
    for (const auto &c : commands) {
        // The count before the call is the index of the command about to be added: 0 for Narrate,
        // 1 for the first Blink. The parameters below are attached by the same index.
        const int n = t.CommandCount();
        t.AddCommand(n, QLatin1String(c.Name), QLatin1String(c.Control));
        // Steps by pairs: Narrate's four strings give p = 0 and p = 2. The p + 1 test keeps a name
        // without a value from reading past the end.
        for (int p = 0; p + 1 < c.Params.size(); p += 2)
            t.AddParam(n, c.Params[p], c.Params[p + 1]);
    }
    // The tour is saved before the same object is used to create the next two macros, which get no
    // commands.
    t.SaveMacro();
    t.CreateMacro(f.Files().GetMacroFileName(QStringLiteral("Disable a zone")));
    t.CreateMacro(f.Files().GetMacroFileName(QStringLiteral("Walk test")));
    return file;
}

// Editor is declared last and so destroyed first, since it works on the Training and Narrator
// above it.
struct TEditorParts
{
    TTraining Training;
    TNarratorModel Narrator;
    std::unique_ptr<TRecordMacroModel> Editor;
};

TEditorParts &Editor(qelttest::TGalleryFixture &f)
{
    auto &parts = f.Keep(std::make_unique<TEditorParts>());
    parts.Training.OpenMacro(WriteTour(f));
    // Made only after OpenMacro, on parts that the fixture holds, so the reference to Training and
    // the pointer to Narrator stay good after this function returns. The two callbacks are left
    // empty, as no window here picks a sound file or a command.
    parts.Editor = std::make_unique<TRecordMacroModel>(TRecordMacroDeps{.Training = parts.Training,
                                                                        .Prompt = f.Prompt(),
                                                                        .SoundFolder = f.Files().SoundFolder(),
                                                                        .PickSoundFile = {},
                                                                        .ChooseCommand = {},
                                                                        .Narrator = &parts.Narrator});
    // Fills the editor from the opened macro; the callers select a row only after this.
    parts.Editor->LoadMacro();
    return parts;
}

QELT_GALLERY_WINDOW("training_macro_editor", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TEditorParts &parts = Editor(f);
    // Counted from 0, row 3 of the tour is PlaySoundFile with its file name and wait flag.
    parts.Editor->SelectCommand(3);
    return std::make_unique<TFormRecordMacro>(*parts.Editor);
});

QELT_GALLERY_WINDOW("training_narrator", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    TEditorParts &parts = Editor(f);
    // Row 0 is the Narrate command. The form below shows the same narrator model that the editor
    // was given.
    parts.Editor->SelectCommand(0);
    // What a machine with no audio device shows: both notes.
    parts.Narrator.AddNote(
        QStringLiteral("Narration is not available: no speech engine or audio device was found."));
    parts.Narrator.AddNote(QStringLiteral("Sound is not available: no audio device was found."));
    return std::make_unique<TFormNarrator>(parts.Narrator);
});

QELT_GALLERY_WINDOW("training_show_me_help", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    // Only the files matter here, so the returned path is dropped. They must exist before the help
    // page is written from that folder.
    WriteTour(f);
    auto &page = f.Keep(std::make_unique<TShowMeHelpModel>(f.Files().TrainingDir()));
    page.WriteShowMeHelpPage();
    return std::make_unique<TFormShowMeHelp>(page);
});

QELT_GALLERY_WINDOW("training_speed", [](qelttest::TGalleryFixture &) -> std::unique_ptr<QWidget> {
    auto form = std::make_unique<TFormTrainingSpeed>();
    form->SetSpeed(3);
    return form;
});

QELT_GALLERY_WINDOW("training_file_picker", [](qelttest::TGalleryFixture &f) -> std::unique_ptr<QWidget> {
    WriteTour(f);
    auto &picker = f.Keep(std::make_unique<TFilePickerModel>());
    // Mask and folder are set first, so the file is then selected by its bare name within them.
    picker.SetMask(QStringLiteral("*.MAC"));
    picker.SetDirectory(f.Files().TrainingDir());
    picker.SelectFile(QStringLiteral("Alarm tour.MAC"));
    auto form = std::make_unique<TFormFilePicker>(picker);
    form->setWindowTitle(QStringLiteral("Existing Macro"));
    return form;
});

QELT_GALLERY_WINDOW("training_command", [](qelttest::TGalleryFixture &) -> std::unique_ptr<QWidget> {
    return std::make_unique<TFormMacroCommand>();
});

QELT_GALLERY_WINDOW("training_pointer", [](qelttest::TGalleryFixture &) -> std::unique_ptr<QWidget> {
    return std::make_unique<TFormPointer>();
});

} // namespace
