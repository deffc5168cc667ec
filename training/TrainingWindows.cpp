/*
 * Keeps the state and rules of training mode's small windows apart from the widgets. A user action
 * calls a model method, which updates the model's own state and, in the macro editor, the
 * TTraining behind it; OnChange then tells the listener to read the state again, except after
 * input the control already shows. In the editor, fSelected names the command that edits apply to,
 * and fView is rebuilt from the macro at each selection. Changes to the macro run through Edit,
 * which turns an EQeltError into a prompt and a false result.
 */
#include "training/TrainingWindows.h"

#include "foundation/QeltError.h"
#include "foundation/SafeWrite.h"
#include "foundation/UserPrompt.h"
#include "training/MacroFile.h"
#include "training/Training.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

// AddCommandClicked compares the chosen text with these exact spellings. A new entry also needs a
// branch there, or choosing it adds nothing.
const QStringList &MacroCommandChoices()
{
    static const QStringList choices{QStringLiteral("Delay"), QStringLiteral("Narrate"),
                                     QStringLiteral("PlaySoundFile")};
    return choices;
}

// ---- Where the windows go ----

namespace {

// The narrator under the editor, this far in from its left edge and down from its bottom.
constexpr int kNarratorIndent = 20;
constexpr int kNarratorGap = 4;

} // namespace

// The outer max is applied last, so a window larger than the screen keeps its top left corner
// visible and sticks out at the right or bottom. QRect::right() is the last column inside, hence
// the + 1: on a screen from 0 to 1919, a window 363 wide at x 1700 moves to 1920 - 363 = 1557.
QPoint FitOnScreen(const QRect &aWindow, const QRect &aScreen)
{
    QPoint at = aWindow.topLeft();
    at.setX(std::max(aScreen.left(), std::min(at.x(), aScreen.right() + 1 - aWindow.width())));
    at.setY(std::max(aScreen.top(), std::min(at.y(), aScreen.bottom() + 1 - aWindow.height())));
    return at;
}

TTrainingWindowPlaces PlaceTrainingWindows(const QRect &aFacia, QSize aEditor, QSize aNarrator,
                                           const QRect &aScreen)
{
    const QRect editor(QPoint(aFacia.right() + 1, aFacia.top()), aEditor);
    // bottomLeft() lies on the editor's last pixel row, so 1 steps below it and the gap follows.
    // With an editor from y 100 to 411 the narrator starts at 416, leaving rows 412 to 415 free.
    const QRect narrator(editor.bottomLeft() + QPoint(kNarratorIndent, 1 + kNarratorGap), aNarrator);
    const QRect both = editor.united(narrator);
    // One shift for the united rectangle keeps the two windows' relative position. With the editor
    // 363 wide at x 1600 on a screen 1920 wide, both move left by 43. The second FitOnScreen below
    // changes something only when the pair as a whole does not fit.
    const QPoint shift = FitOnScreen(both, aScreen) - both.topLeft();
    return {FitOnScreen(editor.translated(shift), aScreen), FitOnScreen(narrator.translated(shift), aScreen)};
}

// ---- TNarratorModel ----

void TNarratorModel::SetText(const QString &aText)
{
    // Equal text is not announced, so a listener is not asked to redraw for nothing.
    if (fText == aText)
        return;
    fText = aText;
    Changed();
}

void TNarratorModel::SetEditable(bool aEditable)
{
    if (fEditable == aEditable)
        return;
    fEditable = aEditable;
    Changed();
}

void TNarratorModel::AddNote(const QString &aNote)
{
    // This is a substring test: a note that repeats, or is part of, the text already collected is
    // dropped. Other notes are added on a line of their own.
    if (fNote.contains(aNote))
        return;
    fNote = fNote.isEmpty() ? aNote : fNote + QLatin1Char('\n') + aNote;
    Changed();
}

// Skips Changed on purpose of order: the memo already holds this text, and only OnTyped needs to
// carry it onwards.
void TNarratorModel::Typed(const QString &aText)
{
    fText = aText;
    if (OnTyped)
        OnTyped(aText);
}

void TNarratorModel::Changed()
{
    if (OnChange)
        OnChange();
}

// ---- TRecordMacroModel ----

TRecordMacroModel::TRecordMacroModel(TRecordMacroDeps aDeps) : fDeps(std::move(aDeps)) {}

TRecordMacroModel::~TRecordMacroModel()
{
    // Play stores a lambda that captures this model in the TTraining, which is only referenced
    // here and may live longer. Without the reset it could call into a destroyed model.
    fDeps.Training.OnNextCommand = nullptr;
}

// Steps of aEdit that ran before the error stay done; nothing is rolled back. Exceptions of other
// types pass through to the caller.
bool TRecordMacroModel::Edit(const std::function<void()> &aEdit)
{
    try {
        aEdit();
        return true;
    } catch (const EQeltError &e) {
        fDeps.Prompt.Error(e.Message());
        return false;
    }
}

void TRecordMacroModel::ReloadRows()
{
    // The list is emptied first, so an error part way leaves only the rows read so far.
    // SelectCommand checks its row against that shorter list.
    fRows.clear();
    for (int i = 0; i < fDeps.Training.CommandCount(); ++i)
        fRows << fDeps.Training.Command(i);
}

void TRecordMacroModel::LoadMacro()
{
    Edit([this] { ReloadRows(); });
    SelectCommand(fRows.isEmpty() ? -1 : 0);
}

// The command must already be in the macro: all rows are read again and no single row is inserted.
// A number beyond the reloaded rows ends up as no selection.
void TRecordMacroModel::AddCommand(int aCommandNum)
{
    Edit([this] { ReloadRows(); });
    SelectCommand(aCommandNum);
}

void TRecordMacroModel::SelectCommand(int aRow)
{
    // Any row outside the list becomes -1, so callers may pass row - 1 or size - 1 without
    // checking for an empty list.
    fSelected = aRow >= 0 && aRow < fRows.size() ? aRow : -1;
    ShowCommand(fSelected);
    Changed();
}

// Starts from a default view, so fields of the previously selected command cannot remain visible.
// The narrator is emptied too, and gets text again only from a Narrate command.
void TRecordMacroModel::ShowCommand(int aCommandNum)
{
    const int wait = fView.WaitIndex; // the choice for the next sound command stays
    fView = TRecordMacroView();
    fView.WaitIndex = wait;
    if (fDeps.Narrator)
        fDeps.Narrator->SetText(QString());
    if (aCommandNum < 0)
        return;
    Edit([this, aCommandNum] {
        TTraining &t = fDeps.Training;
        const int params = t.ParamCount(aCommandNum);
        // A command with fewer parameters than its kind expects shows empty text and does not ask
        // TTraining for a parameter that is not there.
        const auto param = [&](int n) { return n < params ? t.ParamValue(aCommandNum, n) : QString(); };
        if (params > 0)
            fView.Param1Label = t.ParamName(aCommandNum, 0);
        switch (MacroCommandKind(t.Command(aCommandNum))) {
        case TMacroCommandKind::Blink:
            fView.BlinkVisible = true;
            fView.BlinkIndex = MacroBool(param(0)) ? 0 : 1;
            break;
        case TMacroCommandKind::Delay:
            fView.IntParamVisible = true;
            fView.IntParamText = param(0);
            break;
        case TMacroCommandKind::PlaySoundFile:
            fView.ParamVisible = true;
            fView.ParamEnabled = false;
            ShowSoundFile(param(0));
            // Index 0 stands for true, here and in the Blink case. The value also becomes the
            // preset for the next sound command, since AddCommandClicked reads fView.WaitIndex.
            fView.WaitIndex = MacroBool(param(1)) ? 0 : 1;
            fView.FileNameVisible = true;
            fView.WaitVisible = true;
            break;
        case TMacroCommandKind::PressButton:
            fView.ParamVisible = true;
            fView.ParamEnabled = false;
            fView.ParamText = param(0);
            break;
        case TMacroCommandKind::Narrate:
            fView.ParamVisible = true;
            fView.ParamEnabled = false;
            fView.ParamText = param(0);
            if (fDeps.Narrator)
                fDeps.Narrator->SetText(fView.ParamText);
            break;
        case TMacroCommandKind::DisplayLine1:
        case TMacroCommandKind::DisplayLine2:
            fView.ParamVisible = true;
            fView.ParamText = param(0);
            break;
        case TMacroCommandKind::Unknown: break;
        }
    });
}

void TRecordMacroModel::ShowSoundFile(const QString &aFile)
{
    const QString folder = QDir::cleanPath(fDeps.SoundFolder);
    const QString file = QDir::cleanPath(aFile);
    // The added slash stops a neighbouring folder from matching. With the sound folder "/q/snd",
    // "/q/snd/a/b.wav" is shown as "a/b.wav", while "/q/snd2/b.wav" keeps its full path.
    const bool inside = !folder.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
    fView.ParamText = inside ? file.mid(folder.size() + 1) : aFile;
    fView.ParamHint = aFile;
}

void TRecordMacroModel::BlinkClicked(int aIndex)
{
    if (fSelected < 0)
        return;
    fView.BlinkIndex = aIndex;
    Edit([&] { fDeps.Training.SetParamValue(fSelected, 0, MacroBoolText(aIndex == 0)); });
}

void TRecordMacroModel::WaitClicked(int aIndex)
{
    // Stored before the checks, so the choice is remembered even when no sound command is
    // selected. Parameter 1 is written only while the group is visible, which ShowCommand allows
    // for PlaySoundFile alone.
    fView.WaitIndex = aIndex;
    if (fSelected < 0 || !fView.WaitVisible)
        return;
    Edit([&] { fDeps.Training.SetParamValue(fSelected, 1, MacroBoolText(aIndex == 0)); });
}

void TRecordMacroModel::ParamChanged(const QString &aText)
{
    if (fSelected < 0 || fView.ParamText == aText)
        return;
    fView.ParamText = aText;
    Edit([&] { fDeps.Training.SetParamValue(fSelected, 0, aText); });
}

bool TRecordMacroModel::IntParamKeyAccepted(QChar aKey)
{
    // Only ASCII digits count, so a minus sign or a decimal point is refused. Control characters
    // have to pass for keys such as Backspace and Enter to work.
    return (aKey >= QLatin1Char('0') && aKey <= QLatin1Char('9')) || aKey.category() == QChar::Other_Control;
}

void TRecordMacroModel::IntParamChanged(const QString &aText)
{
    if (fSelected < 0)
        return;
    fView.IntParamText = aText;
    Edit([&] { fDeps.Training.SetParamValue(fSelected, 0, aText.isEmpty() ? QStringLiteral("0") : aText); });
}

void TRecordMacroModel::FileNameClicked()
{
    if (fSelected < 0 || !fDeps.PickSoundFile)
        return;
    QString preset;
    try {
        // The stored value is read again because fView.ParamText may hold only the path within the
        // sound folder.
        preset = fDeps.Training.ParamValue(fSelected, 0);
    } catch (const EQeltError &) {
        // no preset
    }
    const std::optional<QString> file = fDeps.PickSoundFile(preset);
    if (!file)
        return;
    if (Edit([&] { fDeps.Training.SetParamValue(fSelected, 0, *file); }))
        ShowSoundFile(*file);
    Changed();
}

void TRecordMacroModel::AddCommandClicked()
{
    if (!fDeps.ChooseCommand)
        return;
    const std::optional<QString> kind = fDeps.ChooseCommand();
    if (!kind)
        return;
    // Taken after the dialog returns: the new command goes behind the row selected at that moment.
    // With row 2 selected n is 3, with none it is 0.
    const int n = CommandNum();
    TTraining &t = fDeps.Training;
    bool added = false;
    if (*kind == QLatin1String("Delay")) {
        added = Edit([&] {
            t.AddCommand(n, *kind, QString());
            t.AddParam(n, QLatin1String(kMacroDelayParam), QLatin1String(kMacroDelayDefault));
        });
    } else if (*kind == QLatin1String("PlaySoundFile")) {
        // The file is picked before the macro is touched, so a cancel, or a missing picker, leaves
        // it unchanged.
        const std::optional<QString> file =
            fDeps.PickSoundFile ? fDeps.PickSoundFile(fDeps.SoundFolder) : std::nullopt;
        if (!file)
            return;
        added = Edit([&] {
            t.AddCommand(n, *kind, QString());
            // The order of the AddParam calls matters: ShowCommand and the edit handlers address
            // the file as parameter 0 and the wait flag as parameter 1.
            t.AddParam(n, QLatin1String(kMacroFileNameParam), *file);
            t.AddParam(n, QLatin1String(kMacroWaitParam), MacroBoolText(fView.WaitIndex == 0));
        });
    } else if (*kind == QLatin1String("Narrate")) {
        added = Edit([&] {
            t.AddCommand(n, *kind, QString());
            t.AddParam(n, QLatin1String(kMacroMessageParam), QString());
            t.AddParam(n, QLatin1String(kMacroSyncParam), MacroBoolText(true));
        });
        if (added && fDeps.Narrator)
            fDeps.Narrator->SetEditable(true);
    }
    if (!added)
        return;
    AddCommand(n);
    Edit([&] { t.SaveMacro(); });
}

void TRecordMacroModel::DeleteCommandClicked()
{
    TTraining &t = fDeps.Training;
    if (t.CommandCount() == 0 || fSelected < 0)
        return;
    const int row = fSelected;
    if (!Edit([&] { t.DeleteCommand(row); }))
        return;
    fRows.removeAt(row);
    // Selects the row above the deleted one. Deleting row 0 passes -1 and leaves nothing selected,
    // even when rows remain.
    SelectCommand(row - 1);
    Edit([&] { t.SaveMacro(); });
}

void TRecordMacroModel::Dropped(int aRow)
{
    if (fSelected < 0 || fRows.isEmpty())
        return;
    // A row outside the list counts as the last one, and the target is the position after it. With
    // 4 rows, a drop on row 1 gives 2 and a drop below the rows gives 4, which the selection
    // further down limits to row 3.
    const int target = (aRow < 0 || aRow >= fRows.size() ? int(fRows.size()) - 1 : aRow) + 1;
    TTraining &t = fDeps.Training;
    if (!Edit([&] {
            t.MoveCommand(fSelected, target);
            t.SaveMacro();
            ReloadRows();
        }))
        return;
    SelectCommand(target < fRows.size() ? target : int(fRows.size()) - 1);
}

void TRecordMacroModel::NarratorTyped(const QString &aText)
{
    // Text typed while another kind of command is selected must not overwrite that command's
    // parameter 0. The kind is compared without regard to letter case.
    if (fSelected < 0 || fSelected >= fRows.size() || fRows[fSelected].toUpper() != QLatin1String("NARRATE"))
        return;
    fView.ParamText = aText;
    Edit([&] { fDeps.Training.SetParamValue(fSelected, 0, aText); });
    Changed();
}

// ---- The player bar ----

void TRecordMacroModel::StopPlaying()
{
    if (fDeps.Training.Playing())
        fDeps.Training.StopMacro();
}

// Starts at the selected row, or at the first with none. The callback is set before ExecuteMacro
// so that commands reported from the start move the selection along.
void TRecordMacroModel::Play()
{
    TTraining &t = fDeps.Training;
    if (t.Playing() || fRows.isEmpty())
        return;
    t.OnNextCommand = [this](int aCommandNum) { SelectCommand(aCommandNum); };
    t.ExecuteMacro(t.MacroFileName(), fSelected < 0 ? 0 : fSelected);
}

void TRecordMacroModel::Stop()
{
    fDeps.Training.StopMacro();
}

void TRecordMacroModel::Begin()
{
    StopPlaying();
    SelectCommand(fRows.isEmpty() ? -1 : 0);
}

void TRecordMacroModel::End()
{
    StopPlaying();
    SelectCommand(int(fRows.size()) - 1);
}

// With nothing selected, fSelected is -1 and this goes to row 0. On the last row it only stops the
// player.
void TRecordMacroModel::Next()
{
    StopPlaying();
    if (fSelected < int(fRows.size()) - 1)
        SelectCommand(fSelected + 1);
}

// Steps back one row; it does not jump to the end of the list, which End does.
void TRecordMacroModel::Last()
{
    StopPlaying();
    if (fSelected > 0)
        SelectCommand(fSelected - 1);
}

// Stops first, then closes, and tells the window only when the macro is closed.
void TRecordMacroModel::Exit()
{
    fDeps.Training.StopMacro();
    fDeps.Training.CloseMacro();
    if (OnClose)
        OnClose();
}

void TRecordMacroModel::Changed()
{
    if (OnChange)
        OnChange();
}

// ---- TShowMeHelpModel ----

namespace {

const char *const kShowMePage = "ShowMeHelp.HTM";

} // namespace

TShowMeHelpModel::TShowMeHelpModel(QString aTrainingDir) : fTrainingDir(std::move(aTrainingDir)) {}

QString TShowMeHelpModel::PagePath() const
{
    // Joined without a separator, so the folder passed to the constructor has to bring its own
    // slash.
    return fTrainingDir + QLatin1String(kShowMePage);
}

bool TShowMeHelpModel::WriteShowMeHelpPage()
{
    fLinks.clear();
    fErrorText.clear();
    const QDir dir(fTrainingDir);
    const QFileInfoList found =
        dir.entryInfoList({QStringLiteral("*.MAC")}, QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    if (found.isEmpty())
        return false;
    QByteArray page = "<HTML>\r\n<Body>\r\n";
    for (const QFileInfo &file : found) {
        const QString name = file.fileName();
        // The name filter above ignores letter case but this test does not: "a.mac" is found and
        // gets no link. If every file found is like that, a page without links is still written.
        if (!name.contains(QLatin1String(".MAC")))
            continue;
        // The caption ends at the first dot, so "Call.Hold.MAC" is shown as "Call".
        const TShowMeLink link{name, name.left(name.indexOf(QLatin1Char('.'))),
                               QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded)};
        fLinks << link;
        page += "<a HREF=\"" + link.Target.toUtf8() + "\">" + link.Caption.toHtmlEscaped().toUtf8()
                + "</a><br><br>\r\n";
    }
    page += "</Body>\r\n</HTML>\r\n";
    return SafeWriteFile(PagePath(), page, fErrorText);
}

std::optional<QString> TShowMeHelpModel::MacroForTarget(const QString &aTarget) const
{
    const QUrl url(aTarget);
    const QString path = url.isLocalFile() ? url.toLocalFile() : aTarget;
    const QFileInfo file(path);
    // Checks the kind of file first. A missing file, a folder or a symbolic link is turned down
    // here, so the folder compared next is known to exist.
    if (!file.fileName().contains(QLatin1String(".MAC")) || !file.isFile() || file.isSymLink())
        return std::nullopt;
    // Canonical paths resolve ".." and linked folders, so two spellings of one folder compare
    // equal and a file in a sub-folder is refused.
    if (QDir(file.absolutePath()).canonicalPath() != QDir(fTrainingDir).canonicalPath())
        return std::nullopt;
    return file.absoluteFilePath();
}

// ---- TFilePickerModel ----

void TFilePickerModel::SetDirectory(const QString &aDir)
{
    fDir = QDir(aDir).absolutePath();
    // A chosen name belongs to the old folder; kept, it would make FilePath point at a file in the
    // new one that was never chosen.
    fFileName.clear();
    Changed();
}

void TFilePickerModel::SetMask(const QString &aMask)
{
    fMask = aMask;
    Changed();
}

QStringList TFilePickerModel::Folders() const
{
    return QDir(fDir).entryList(QDir::Dirs | QDir::NoDot, QDir::Name);
}

QStringList TFilePickerModel::Files() const
{
    return QDir(fDir).entryList({fMask}, QDir::Files, QDir::Name);
}

void TFilePickerModel::EnterFolder(const QString &aName)
{
    // Also handles "..": from "/a/b" the path becomes "/a/b/..", and absolutePath() in
    // SetDirectory reduces it to "/a".
    SetDirectory(QDir(fDir).absoluteFilePath(aName));
}

void TFilePickerModel::SelectFile(const QString &aName)
{
    fFileName = aName;
    Changed();
}

QString TFilePickerModel::FilePath() const
{
    return fFileName.isEmpty() ? QString() : QDir(fDir).absoluteFilePath(fFileName);
}

// A path that is no existing folder is split into folder and name, and the file itself need not
// exist.
void TFilePickerModel::SetFilePath(const QString &aPath)
{
    const QFileInfo file(aPath);
    if (file.isDir()) {
        SetDirectory(aPath);
        return;
    }
    fDir = file.absolutePath();
    fFileName = file.fileName();
    Changed();
}

void TFilePickerModel::Changed()
{
    if (OnChange)
        OnChange();
}
