#pragma once
// The communication-status window (TCommStatusForm): a thin view of TKAVCommStatusLog. Caption
// "Communication Status", on top, centred, no border icons, client 438 × 297 (where it stands among
// the other windows: foundation/forms/WindowStack.h): the read-only log "EventLog" (both scroll
// bars, a line wider than the window wrapped at its edge) over the bottom panel with the hidden
// progress bar, the error count pair (hidden), the retry count pair, "&Save as" and the
// multi-purpose button ("&Cancel", the Escape button, during an operation; "Close" afterwards). Each
// count label stands 10 pixels right of its caption. Lines take the log's styles: bold 12 pt blue,
// warning olive (128, 128, 0), error red, or the default.
//
// A read logs thousands of lines, one or two per reply. They reach the view in batches: a line added
// starts the 50 ms timer "timFlush", and its tick appends every line that came meanwhile in one edit
// and scrolls once, so the view is laid out and painted at most 20 times a second however fast the
// replies come. A change of counts, captions or buttons (the closing line of an operation among them)
// appends what waits first. The view holds the last kShownLines lines; the log itself keeps them all
// (saving writes every one).
//
// GetCommStatusForm gives the one window of the program (made on first use, over the log it is first
// asked with); FreeCommStatusForm frees it at shut-down.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;
class TKAVCommStatusLog;
struct TCommLogLine;

class TCommStatusForm final : public QDialog
{
public:
    // The most lines the view holds (the oldest go first).
    static constexpr int kShownLines = 10000;
    // How long a line waits at most before the view shows it.
    static constexpr int kFlushMs = 50;

    explicit TCommStatusForm(TKAVCommStatusLog &aLog, QWidget *aParent = nullptr);
    ~TCommStatusForm() override;

    TKAVCommStatusLog &Log() { return fLog; }
    // Renders the counts, captions, buttons and visibility.
    void Refresh();
    // The whole log again (after its lines were replaced).
    void RefreshLines();
    // Appends the lines that wait for the view, in one edit.
    void FlushLines();

    // Escape and the close box: the multi-purpose button's action.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *aEvent) override;

private:
    void AddLine(const TCommLogLine &aLine);
    void AppendLines(const QList<TCommLogLine> &aLines, qsizetype aFrom);
    void MultiClick();
    void SaveClick();
    void Place();

    TKAVCommStatusLog &fLog;
    bool fRendering = false;
    bool fLogVisible = false; // the log's visibility last rendered (the tool windows hide and show the window too)
    int fShows = 0;           // the log's Show last rendered
    QList<TCommLogLine> fPending; // added, not yet shown
    QPlainTextEdit *EventLog;
    QTimer *timFlush;
    QWidget *pnlBottom;
    QProgressBar *ProgressBar;
    QLabel *lblErrorCaption, *lblErrorCount, *lblRetryCaption, *lblRetryCount;
    QPushButton *btnSaveFile, *btnMulti;
};

// The program's one status window, made over aLog on first use.
TCommStatusForm &GetCommStatusForm(TKAVCommStatusLog &aLog);
// Frees it (shut-down); nothing when none was made.
void FreeCommStatusForm();
