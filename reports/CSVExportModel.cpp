/*
 * Holds the state behind the export dialog and runs the export. The array of pressed buttons is
 * the source of the account choice: typed keys and toolbar clicks both end up there, and the
 * account text and file name are rebuilt from it. The caller sets the base name and account flags
 * first, then calls Show, which derives the starting state from them. Export checks that state,
 * asks the user where needed, writes the file and leaves the last step to Finish, either at once
 * or through the pause timer.
 */
#include "reports/CSVExportModel.h"

#include "comm/OneShotTimer.h"
#include "foundation/KAVFiles.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "reports/DialerExport.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char kCaptionIP[] = QELT_TR_NOOP("Export Dialer Events (CSV file)");
const char kCaptionAll[] = QELT_TR_NOOP("Export All System Events (CSV file)");
const char kNoAccount[] = QELT_TR_NOOP("Please select Vorndal IP account.");
const char kNoFileName[] = QELT_TR_NOOP("Please enter an export file name");
const char kNoFolder[] = QELT_TR_NOOP("Please enter valid file path.");
const char kCreateFolder[] = QELT_TR_NOOP("Directory does not exists!  Create directory?");
const char kCreateFailed[] = QELT_TR_NOOP("Error creating directory!");
const char kOverwrite[] = QELT_TR_NOOP("Overwrite existing export file ");
const char kDoneIP[] = QELT_TR_NOOP("%s Dialer events exported!");
const char kDoneAll[] = QELT_TR_NOOP("%s All System Events exported!");
const char kInUse[] = QELT_TR_NOOP("%s file is already in use.\r\nPlease close and try again.");
const char kAllSuffix[] = "_All_System_Events";

QString Text(const char *aText)
{
    return TranslateText(QString::fromUtf8(aText)); // QELT_TR_NOOP: the texts above
}

// The template is translated before the name goes in, so the lookup uses the constant text with
// its %s still in place.
QString WithName(const char *aText, const QString &aName)
{
    return Text(aText).replace(QLatin1String("%s"), aName);
}

} // namespace

TCSVExportModel::TCSVExportModel(TCSVExportModelDeps aDeps, bool aAllSystemEvents)
    : fDeps(std::move(aDeps)), fAll(aAllSystemEvents)
{}

// Suffixed builds on fPanelName, which Show copies from this base, so a name set after Show does
// not reach rebuilt names until the next Show.
void TCSVExportModel::SetExpCSVFileName(const QString &aValue)
{
    fBaseName = aValue;
    fFileName = aValue;
    Changed();
}

// Numbers outside 1 to 8 are ignored. The edit and export enabling is not recomputed here; Show
// does that.
void TCSVExportModel::SetIPAccountStatus(int aAccountNum, bool aValue)
{
    if (aAccountNum >= 1 && aAccountNum <= kAccounts)
        fFlags[size_t(aAccountNum - 1)] = aValue;
}

bool TCSVExportModel::GetIPAccountStatus(int aAccountNum) const
{
    return aAccountNum >= 1 && aAccountNum <= kAccounts && fFlags[size_t(aAccountNum - 1)];
}

bool TCSVExportModel::AccountButtonPressed(int aAccountNum) const
{
    return aAccountNum >= 1 && aAccountNum <= kAccounts && fPressed[size_t(aAccountNum - 1)];
}

QString TCSVExportModel::Caption() const
{
    return Text(fAll ? kCaptionAll : kCaptionIP);
}

QString TCSVExportModel::Suffixed(const QString &aSuffix) const
{
    return fPanelName + aSuffix + QStringLiteral(".CSV");
}

void TCSVExportModel::Show()
{
    fPanelName = fBaseName;
    fFolder = fDeps.StartFolder;
    fFileName = fAll ? Suffixed(QString::fromLatin1(kAllSuffix)) : Suffixed({});
    fAccountsText.clear();
    // Pressed buttons are cleared, but the flags of selectable accounts are kept because the
    // caller sets them before Show.
    fPressed = {};
    // The IP mode starts with the export disabled; any account that may be chosen enables it.
    fEditEnabled = false;
    fExportEnabled = fAll;
    for (int n = 1; n <= kAccounts && !fAll; ++n)
        if (GetIPAccountStatus(n))
            fEditEnabled = fExportEnabled = true;
    fProgress = 0;
    Changed();
}

void TCSVExportModel::ToggleAccount(int aAccountNum, bool aPressed)
{
    if (!GetIPAccountStatus(aAccountNum))
        return;
    fPressed[size_t(aAccountNum - 1)] = aPressed;
    RebuildFromButtons();
}

// Going through the accounts in number order sorts the result whatever the order of pressing: 3
// then 1 gives "1,3" and, for the base "Site", "Site_13.CSV". The name is replaced outright,
// including one picked in SelectFile.
void TCSVExportModel::RebuildFromButtons()
{
    QStringList tags;
    for (int n = 1; n <= kAccounts; ++n)
        if (fPressed[size_t(n - 1)])
            tags << QString::number(n);
    fAccountsText = tags.join(QLatin1Char(','));
    fFileName = Suffixed(QLatin1Char('_') + tags.join(QString()));
    Changed();
}

// A passing digit only presses its button here; the list and file name follow in KeyUp. Searching
// the text for a single character is enough because account numbers have one digit.
bool TCSVExportModel::KeyPress(QChar aKey)
{
    if (aKey == QLatin1Char('\b'))
        return true;
    if (aKey >= QLatin1Char('1') && aKey <= QLatin1Char('8')) {
        const int n = aKey.digitValue();
        if (!GetIPAccountStatus(n) || fAccountsText.contains(aKey))
            return false;
        fPressed[size_t(n - 1)] = true;
        return true;
    }
    return aKey == QLatin1Char(',') && !fAccountsText.isEmpty();
}

void TCSVExportModel::KeyUp(int aKey, const QString &aEditText)
{
    if (aKey == Qt::Key_Backspace || aKey == Qt::Key_Delete) {
        // Deleting can remove any part of the text, so the buttons are read anew from what is
        // left: "1,3" cut to "1," keeps button 1, and the rebuild then drops the comma.
        fPressed = {};
        for (int n = 1; n <= kAccounts; ++n)
            if (GetIPAccountStatus(n) && aEditText.contains(QChar(u'0' + n)))
                fPressed[size_t(n - 1)] = true;
    }
    RebuildFromButtons();
}

void TCSVExportModel::SetFolder(const QString &aFolder)
{
    fFolder = aFolder;
}

void TCSVExportModel::SelectFile()
{
    if (!fDeps.ChooseFile)
        return;
    const QString chosen = fDeps.ChooseFile(QDir(fFolder).filePath(fFileName));
    // A cancelled dialog or a path that fails the length check leaves folder and name as they
    // were.
    if (chosen.isEmpty() || !CheckMaxPathLength(chosen))
        return;
    const QFileInfo info(chosen);
    fFolder = info.absolutePath();
    fFileName = info.fileName();
    Changed();
}

bool TCSVExportModel::Export()
{
    TUserPrompt &prompt = fDeps.Prompt;
    if (!fAll && fAccountsText.isEmpty()) {
        prompt.Error(Text(kNoAccount));
        return false;
    }
    if (fFileName.isEmpty()) {
        prompt.Error(Text(kNoFileName));
        return false;
    }
    if (fFolder.trimmed().isEmpty()) {
        prompt.Error(Text(kNoFolder));
        return false;
    }
    // The slash is added to a local copy, so the folder shown in the dialog does not change.
    QString folder = fFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!QFileInfo(folder).isDir()) {
        if (prompt.Ask(Text(kCreateFolder), false) != TPromptAnswer::paYes)
            return false;
        // mkpath also creates missing parent folders.
        if (!QDir().mkpath(folder)) {
            prompt.Error(Text(kCreateFailed));
            return false;
        }
    }
    const QString path = folder + fFileName;
    if (QFileInfo::exists(path)
        && prompt.Ask(Text(kOverwrite) + fFileName + QLatin1Char('?'), false) != TPromptAnswer::paYes)
        return false;
    if (!CheckMaxPathLength(path))
        return false;
    fProgress = 0;
    if (!fDeps.Exporter.ExportToCSV(path, fAccountsText, fAll)) {
        prompt.Error(fDeps.Exporter.FailedInUse() ? WithName(kInUse, path) : fDeps.Exporter.LastError());
        return false;
    }
    fProgress = 50;
    Changed();
    // The notice is composed now and stored, because Finish may run later, when fFileName could
    // already have changed.
    fNotice = WithName(fAll ? kDoneAll : kDoneIP, fFileName);
    if (fPause) {
        // With a timer, Export returns true before the notice appears; without one, the notice and
        // OnFinished have already run by then.
        fPause->OnTimer = [this] { Finish(); };
        fPause->Start(kProgressPause);
    } else {
        Finish();
    }
    return true;
}

void TCSVExportModel::SetPause(TOneShotTimer *aPause)
{
    // Read before Stop, since a stopped timer no longer shows that a second step was pending.
    const bool due = fPause && fPause->IsActive();
    if (fPause) {
        fPause->Stop();
        // The callback captures this model, so it is removed from a timer that the model no longer
        // uses but that may live on.
        fPause->OnTimer = nullptr;
    }
    fPause = aPause;
    if (due)
        Finish();
}

void TCSVExportModel::Finish()
{
    fProgress = 100;
    Changed();
    // The display shows 100 before the notice, and OnFinished comes last so that the dialog closes
    // only after the notice.
    fDeps.Prompt.Inform(fNotice);
    if (OnFinished)
        OnFinished();
}

void TCSVExportModel::Changed()
{
    if (OnChange)
        OnChange();
}
