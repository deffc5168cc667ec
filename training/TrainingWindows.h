#pragma once
// The presenters of training mode's small windows, over one TTraining:
// - TRecordMacroModel: the macro editor (TFormRecordMacro), which lists, edits, reorders and plays
//   the commands of one macro; every edit is saved at once;
// - TNarratorModel: the narrator (TFormNarrator), the text it shows and speaks;
// - TShowMeHelpModel: the show-me help page (TFormShowMeHelp), the macros of the training folder as
//   links, and the macro a clicked link stands for;
// - TFilePickerModel: the file chooser (TFormFilePicker), a folder, its sub-folders and its files by
//   mask.
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TTraining;
class TUserPrompt;

// The pointer speed of the speed dialog: the step in pixels per tick of the pointer's move.
inline constexpr int kTrainingSpeedMin = 1;
inline constexpr int kTrainingSpeedMax = 10;
// The commands the editor's "&Add Command" offers, in the order of its list.
const QStringList &MacroCommandChoices();

// Where training mode's windows go on the screen, frames included (screen coordinates). aScreen is
// the screen's available area.
struct TTrainingWindowPlaces
{
    QPoint Editor;
    QPoint Narrator;
};
// The macro editor beside the facia page (aFacia), level with its top, and the narrator under the
// editor, 20 pixels in. Where the two do not fit the screen there, they move left and up together,
// over the facia's right part, until they do; a screen too small even for that gets each window
// moved into it alone.
TTrainingWindowPlaces PlaceTrainingWindows(const QRect &aFacia, QSize aEditor, QSize aNarrator,
                                           const QRect &aScreen);
// aWindow's top left moved left and up until the window lies inside aScreen (right and down only
// where it sticks out past the screen's left or top edge, or is larger than the screen).
QPoint FitOnScreen(const QRect &aWindow, const QRect &aScreen);

class TNarratorModel
{
public:
    const QString &Text() const { return fText; }
    void SetText(const QString &aText);
    // The memo is read-only at start; the macro editor makes it editable.
    bool Editable() const { return fEditable; }
    void SetEditable(bool aEditable);
    // What the narrator could not do (no speech engine, no audio device), shown under the text.
    const QString &Note() const { return fNote; }
    void AddNote(const QString &aNote);
    // The user typed into the memo (a key released).
    void Typed(const QString &aText);

    std::function<void()> OnChange;
    std::function<void(const QString &Text)> OnTyped;

private:
    void Changed();
    QString fText;
    QString fNote;
    bool fEditable = false;
};

// What the editor's state shows for the selected command.
struct TRecordMacroView
{
    QString Param1Label;
    bool ParamVisible = false;
    bool ParamEnabled = true;
    // A sound file shows its name within the sound folder (its path when it lies elsewhere), the
    // whole path in the hint.
    QString ParamText;
    QString ParamHint;
    bool IntParamVisible = false;
    QString IntParamText;
    bool BlinkVisible = false;
    int BlinkIndex = 0; // 0 "Blink", 1 "Steady"
    bool FileNameVisible = false;
    bool WaitVisible = false;
    int WaitIndex = 0; // 0 "Synchronous", 1 "Asynchronous"
};

struct TRecordMacroDeps
{
    TTraining &Training;
    TUserPrompt &Prompt;
    // The sound folder (where the sound picker starts).
    QString SoundFolder;
    // The sound picker ("Sound File", mask "*.*") opened on aStart (a folder or a file preset);
    // the chosen file, or nothing on cancel.
    std::function<std::optional<QString>(const QString &aStart)> PickSoundFile;
    // The command dialog: one of MacroCommandChoices(), or nothing on cancel.
    std::function<std::optional<QString>()> ChooseCommand;
    // The narrator, when one exists.
    TNarratorModel *Narrator = nullptr;
};

class TRecordMacroModel
{
public:
    explicit TRecordMacroModel(TRecordMacroDeps aDeps);
    ~TRecordMacroModel();
    TRecordMacroModel(const TRecordMacroModel &) = delete;
    TRecordMacroModel &operator=(const TRecordMacroModel &) = delete;

    // ---- The list ----
    const QStringList &Rows() const { return fRows; }
    int Selected() const { return fSelected; }
    // Where a new command goes: after the selected row; 0 with none selected.
    int CommandNum() const { return fSelected + 1; }
    // Refills the list from the macro and selects row 0.
    void LoadMacro();
    // Inserts the macro's command aCommandNum as a row, selects it and shows it.
    void AddCommand(int aCommandNum);
    // Selects a row (a click on the list, the player) and shows its parameters.
    void SelectCommand(int aRow);
    const TRecordMacroView &View() const { return fView; }

    // ---- Edits, each saved at once ----
    void BlinkClicked(int aIndex);
    void WaitClicked(int aIndex);
    void ParamChanged(const QString &aText);
    // Digits and control characters only; other keys are dropped.
    static bool IntParamKeyAccepted(QChar aKey);
    // An empty field stores "0".
    void IntParamChanged(const QString &aText);
    void FileNameClicked();
    void AddCommandClicked();
    void DeleteCommandClicked();
    // The selected row dropped on aRow (-1: below the rows).
    void Dropped(int aRow);
    // The narrator's memo changed while a "Narrate" command is selected.
    void NarratorTyped(const QString &aText);

    // ---- The player bar (each navigation stops a running macro first) ----
    void Play();
    void Stop();
    void Begin();
    void End();
    void Next();
    void Last();
    // Stops and closes the macro; the window closes.
    void Exit();

    std::function<void()> OnChange;
    std::function<void()> OnClose;

private:
    void ShowCommand(int aCommandNum);
    void ShowSoundFile(const QString &aFile);
    void ReloadRows();
    void StopPlaying();
    // Runs an edit; an error goes to the prompt. False when it failed.
    bool Edit(const std::function<void()> &aEdit);
    void Changed();

    TRecordMacroDeps fDeps;
    QStringList fRows;
    int fSelected = -1;
    TRecordMacroView fView;
};

// One link of the show-me help page.
struct TShowMeLink
{
    QString FileName; // the file's name in the training folder
    QString Caption;  // the name up to its first "."
    QString Target;   // the link's target: the file's URL
};

class TShowMeHelpModel
{
public:
    // aTrainingDir ends in "/".
    explicit TShowMeHelpModel(QString aTrainingDir);

    // Writes "ShowMeHelp.HTM" in the training folder with one link per macro file ("*.MAC", found
    // in any letter case; only names holding ".MAC" as written get a link). False, with nothing
    // written, when the folder holds no macro file, or with ErrorText() when the page cannot be
    // written.
    bool WriteShowMeHelpPage();
    QString PagePath() const;
    const QList<TShowMeLink> &Links() const { return fLinks; }
    const QString &ErrorText() const { return fErrorText; }
    // A link was clicked: the macro file it stands for when it names a regular ".MAC" file directly
    // in the training folder; nothing for any other target.
    std::optional<QString> MacroForTarget(const QString &aTarget) const;
    // The chosen macro; empty until a macro link is clicked.
    const QString &MacroFileName() const { return fMacroFileName; }
    void SetMacroFileName(const QString &aFile) { fMacroFileName = aFile; }

private:
    QString fTrainingDir;
    QList<TShowMeLink> fLinks;
    QString fErrorText;
    QString fMacroFileName;
};

class TFilePickerModel
{
public:
    void SetDirectory(const QString &aDir);
    const QString &Directory() const { return fDir; }
    void SetMask(const QString &aMask);
    const QString &Mask() const { return fMask; }
    // The sub-folders ("..", then the names) and the files matching the mask, by name.
    QStringList Folders() const;
    QStringList Files() const;
    void EnterFolder(const QString &aName);
    // Clicking a file puts its name into the edit.
    void SelectFile(const QString &aName);
    const QString &FileName() const { return fFileName; }
    // The chosen file's path; empty with none.
    QString FilePath() const;
    // A preset path: its folder becomes the directory and its name the file.
    void SetFilePath(const QString &aPath);

    std::function<void()> OnChange;

private:
    void Changed();
    QString fDir;
    QString fMask = QStringLiteral("*.wav");
    QString fFileName;
};
