#pragma once
// TCSVExportModel: the dialer-event export dialog, headless. The form shows its state in one refresh
// and hands each action to one call here.
//
// Two modes. The IP-dialer mode ("Export Dialer Events (CSV file)") offers the eight IP accounts:
// a button is enabled only for an account the caller flagged (a Vorndal receiver, active, with an
// account ID); the pressed buttons make the account list ("1,3") and the file name's suffix
// ("<base>_13.CSV", "<base>_.CSV" with none). The all-system-events mode ("Export All System Events
// (CSV file)") has no account panel and offers "<base>_All_System_Events.CSV".
//
// The account edit takes only Backspace, a digit of an enabled account not yet listed, and a comma
// after some text; every key release rebuilds the list and the name from the buttons (Backspace and
// Delete first press the buttons of the digits left in the text).
//
// Export checks, in order: an account chosen (IP mode), a file name, a folder; asks to create a
// missing folder (No: nothing is exported), to overwrite an existing file (No: stop); refuses a path
// of 260 characters or more; then exports. Success puts the progress at 50 and, after a pause of
// 100 ms, at 100, then informs and closes; a file another program holds shows the in-use message and
// stays open; any other failure shows its reason and stays open.
#include <QString>

#include <array>
#include <functional>

class TdmExport;
class TKAVFiles;
class TOneShotTimer;
class TUserPrompt;

struct TCSVExportModelDeps
{
    TKAVFiles &Files;
    TUserPrompt &Prompt;
    TdmExport &Exporter;
    // The save dialog on the current path: the chosen full path, or empty when cancelled.
    std::function<QString(const QString &aCurrent)> ChooseFile;
    // The folder first offered (ExportStartFolder of the program's folder).
    QString StartFolder;
};

class TCSVExportModel
{
public:
    static constexpr int kAccounts = 8;
    static constexpr int kHeightIP = 364;
    static constexpr int kHeightAll = 265;
    static constexpr int kProgressPause = 100; // ms between the progress steps 50 and 100

    TCSVExportModel(TCSVExportModelDeps aDeps, bool aAllSystemEvents);

    // Before Show: the offered name without extension, the accounts that may be chosen (1..8).
    void SetExpCSVFileName(const QString &aValue);
    void SetIPAccountStatus(int aAccountNum, bool aValue);
    bool GetIPAccountStatus(int aAccountNum) const;

    // FormShow.
    void Show();

    // ---- Actions ----
    void ToggleAccount(int aAccountNum, bool aPressed); // a toolbar button
    // A key typed into the account edit: true when it passes (a digit also presses its button).
    bool KeyPress(QChar aKey);
    // A key released in the account edit (a Qt::Key value), with the edit's text as it now stands.
    void KeyUp(int aKey, const QString &aEditText);
    void SetFolder(const QString &aFolder);
    void SelectFile();
    // True when the export succeeded: the progress goes to 50, after the pause to 100, then the
    // notice shows and OnFinished runs (the dialog closes).
    bool Export();
    // The timer of the pause between the progress steps (the dialog's own; not owned). Without one
    // the second step follows at once; taking it away while it runs finishes at once.
    void SetPause(TOneShotTimer *aPause);

    // ---- What the form shows ----
    QString Caption() const;
    int Height() const { return fAll ? kHeightAll : kHeightIP; }
    bool AccountPanelVisible() const { return !fAll; }
    bool AccountButtonEnabled(int aAccountNum) const { return GetIPAccountStatus(aAccountNum); }
    bool AccountButtonPressed(int aAccountNum) const;
    bool AccountEditEnabled() const { return fEditEnabled; }
    bool ExportEnabled() const { return fExportEnabled; }
    const QString &AccountsText() const { return fAccountsText; }
    const QString &FileName() const { return fFileName; }
    const QString &Folder() const { return fFolder; }
    int Progress() const { return fProgress; }

    // Fired after any change of the state above.
    std::function<void()> OnChange;
    // Fired when a successful export has finished its progress steps and its notice.
    std::function<void()> OnFinished;

private:
    void RebuildFromButtons();
    void Changed();
    QString Suffixed(const QString &aSuffix) const;
    void Finish();

    TCSVExportModelDeps fDeps;
    bool fAll;
    std::array<bool, kAccounts> fFlags{};
    std::array<bool, kAccounts> fPressed{};
    QString fBaseName;  // as the caller offered it
    QString fPanelName; // the base of the file names
    QString fFileName;
    QString fFolder;
    QString fAccountsText;
    bool fEditEnabled = false;
    bool fExportEnabled = true;
    int fProgress = 0;
    TOneShotTimer *fPause = nullptr;
    QString fNotice; // the notice of the export whose second progress step is due
};
