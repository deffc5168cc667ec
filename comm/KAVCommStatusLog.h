#pragma once
// The logic of the communication-status window (TCommStatusForm), headless: the log of the link's
// progress lines and numbered errors, the error and retry counts, the coloured closing line of an
// operation, the Cancel and Close button, and saving the log as a text file. The window shows
// what this holds and calls the handlers named after its own; it is a thin view.
//
// Each distinct text stands in the log once when added through AddCommStatusLog (a set of the
// texts makes the test O(1)); MsgDisplay, ProcessComplete and the please-wait box's lines are
// appended as they are.
//
// Everything runs on the user-interface thread.
#include "comm/KAVCommTypes.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TKAVBaseCommunication;
class TUserPrompt;

// Completion states of an operation, by the counts.
enum TCompletionState { csNORMAL, csRETRIES, csERRORS };

// The style of a log line: bold (bold, 12 point, blue), warning (bold, 12 point, olive 128,128,0),
// error (bold, 12 point, red), or the log's default.
enum class TLogStyle { lsDefault, lsBold, lsWarning, lsError };

struct TCommLogLine
{
    QString Text;
    TLogStyle Style = TLogStyle::lsDefault;
};

// The session side of the window's buttons: the session manager implements it.
class TCommStatusSession
{
public:
    virtual ~TCommStatusSession() = default;
    virtual TConnectionStatusType SMConnectionStatus() const = 0;
    // Cancel while connecting: the connection is abandoned (link closed, failed connection, no
    // Ready event).
    virtual void AbandonConnection() = 0;
    // Cancel during an operation: nothing more goes to the panel while the disconnect question
    // stands (the next request waits with the reply that would send it).
    virtual void HoldSession() = 0;
    // No to the disconnect question: the operation goes on from the request held.
    virtual void ResumeSession() = 0;
    // Yes to the disconnect question: the request held is dropped, the operation's Ready event too,
    // and the session ends; the window's closing line says the operation was stopped.
    virtual void CancelSession() = 0;
    // The window closed: OnCloseCommnunication when set.
    virtual void CloseCommunication() = 0;
    // The link in use (owned by the session; null: none yet).
    virtual TKAVBaseCommunication *Link() const = 0;
};

// The multi-purpose button: Cancel during an operation, Close after it.
enum class TMultiButton { mbCancel, mbClose };

class TKAVCommStatusLog
{
public:
    // aPrompt asks the disconnect question and shows the save's notice and error; it must outlive
    // this object.
    explicit TKAVCommStatusLog(TUserPrompt &aPrompt) : fPrompt(aPrompt) {}
    // Detaches its callbacks from the link they are attached to.
    ~TKAVCommStatusLog();
    TKAVCommStatusLog(const TKAVCommStatusLog &) = delete;
    TKAVCommStatusLog &operator=(const TKAVCommStatusLog &) = delete;

    // The session manager sets itself (null: none).
    void SetSession(TCommStatusSession *Session) { fSession = Session; }

    // ---- Operations ----
    // Unless BlockMsg is set, appends Text when no line of the log equals it.
    void AddCommStatusLog(const QString &Text);
    // The link's OnInfo: "Retransmitting . . ." counts a retry; any text but a single blank gets
    // "(INFO) " in front; then AddCommStatusLog.
    void InfoCallback(const QString &Info);
    // The link's OnError: "(ERROR) %d : %s" in the error style through AddCommStatusLog; the error
    // count goes up even when the line stands already. PopUp is not used.
    void ErrorCallback(int ErrNum, const QString &ErrMsg, bool PopUp);
    // Ends an operation: the closing line (styled by GetCompletionStatus unless Info is empty),
    // the Close button, the callbacks detached, "&Save as" enabled. While the Cancel question stands
    // (AskingDisconnect) the end waits for its answer and is told then, before the answer acts: the
    // question is never withdrawn by an end.
    void ProcessComplete(const QString &Info);
    // Ends an operation that was stopped or failed: Info in the error style (no suffix), then each
    // line of Detail in the default style, then as ProcessComplete (also waiting for the Cancel
    // question's answer).
    void ProcessStopped(const QString &Info, const QStringList &Detail = {});
    // Bold style, then Msg appended as it is.
    void MsgDisplay(const QString &Msg);
    // Appends Text as it is in the current style (no duplicate test, BlockMsg not consulted).
    void AppendLine(const QString &Text);
    // Replaces every line by the lines of LogStr (split at CR LF, CR or LF).
    void AddLogMessages(const QString &LogStr);
    // Attaches InfoCallback and ErrorCallback to the session's link in use, or detaches
    // them (AssignToNil).
    void AssignCallbacks(bool AssignToNil);

    bool BlockMsg() const { return fBlockMsg; }
    void SetBlockMsg(bool Value) { fBlockMsg = Value; }
    void SetBold() { fStyle = TLogStyle::lsBold; }
    void SetWarning() { fStyle = TLogStyle::lsWarning; }
    void SetError() { fStyle = TLogStyle::lsError; }
    void SetDefaults() { fStyle = TLogStyle::lsDefault; }
    // Error style; the error label shows ErrCount when it is visible (the count is unchanged).
    void SetErrorCount(int ErrCount);
    // The caption; the error labels are visible when Value is set, the retry labels otherwise.
    void SetWindowDisplay(const QString &WCaption, bool Value);
    // Progress bar: minimum 0, maximum 0, step 1, position 0.
    void InitProgressBar();
    // By the errors and retries of the operation: those counted once the session's end began
    // (SessionEnding) are the end's and leave the operation's state as it was.
    TCompletionState GetCompletionStatus() const;
    // The session's end began (the request that ends it went out): an error it meets (a refused end)
    // is counted and logged, but does not colour the closing line of the operation it follows. Until
    // the next Show.
    void SessionEnding();

    // ---- The window's handlers ----
    // Shows the window and resets it for an operation.
    void Show();
    // As Show for an operation that waited for the one before it: that one's lines stay, and this
    // one's follow them (the counts and the duplicate test start afresh).
    void ShowFollowing();
    // The window shown again as it stands (its lines, its button), and brought to the front: an
    // operation's end told while another window had hidden it.
    void Reveal();
    // Hides the window (no close event).
    void Hide();
    // Closes the window: hidden, then the session's CloseCommunication.
    void Close();
    // Cancel. A question of the session that is open now (the write's connection address, the
    // question to connect) is answered Cancel: the operation it belongs to stops there, and nothing
    // more is asked. Otherwise: closes while disconnected or connecting; during an operation holds
    // the session (no request leaves) and asks whether to disconnect, without waiting: Yes cancels
    // the session, No lets it go on. A Cancel while that question stands does nothing. The question
    // stands until the user answers it.
    void btbnMultiClickCancel();
    // The question "Are you sure that you want to disconnect?" stands, unanswered.
    bool AskingDisconnect() const { return fAskingDisconnect; }
    void btbnMultiClickClose() { Close(); }
    // Saves the log to FileName (chosen in the window's save dialog; empty: cancelled). Each line
    // and CR LF, Latin-1, written whole through SafeWriteFile. False when nothing was written: a
    // path CheckMaxPathLength refuses (its notice shown) or a failed write (an error shown).
    bool btnSaveFileClick(const QString &FileName);

    // ---- State shown by the window ----
    const QList<TCommLogLine> &Lines() const { return fLines; }
    QStringList Texts() const;
    bool Contains(const QString &Text) const { return fTexts.contains(Text); }
    TLogStyle Style() const { return fStyle; }
    int ErrorCount() const { return fErrorCount; }
    int RetryCount() const { return fRetryCount; }
    const QString &ErrorCountText() const { return fErrorCountText; }
    const QString &RetryCountText() const { return fRetryCountText; }
    const QString &Caption() const { return fCaption; }
    bool ErrorLabelsVisible() const { return fErrorLabelsVisible; }
    bool RetryLabelsVisible() const { return !fErrorLabelsVisible; }
    TMultiButton MultiButton() const { return fMultiButton; }
    QString MultiButtonCaption() const;
    // The multi-purpose button's caption may be set by the session manager ("Close").
    void SetMultiButtonCaption(const QString &Caption) { fMultiButtonCaption = Caption; }
    bool SaveEnabled() const { return fSaveEnabled; }
    bool Visible() const { return fVisible; }
    // How often Show ran: each operation's window comes up, also after the tool windows hid it.
    int Shows() const { return fShows; }
    int ProgressMax() const { return fProgressMax; }

    // ---- For the window ----
    std::function<void(const TCommLogLine &Line)> OnLineAdded;
    // The lines were replaced or emptied.
    std::function<void()> OnLinesReset;
    // Counts, captions, buttons or visibility changed.
    std::function<void()> OnStateChanged;
    // The window goes to the back (false) while a question shows, and to the front (true).
    std::function<void(bool Front)> OnBringToFront;
    // An operation ended: its closing line is in, and the window offers Close.
    std::function<void()> OnOperationEnded;

private:
    void Append(const QString &Text);
    void Open(bool aKeepLines);
    void EndOperation(const QString &Line);
    void ResetLines();
    void Changed();
    void ToFront(bool Front);
    TKAVBaseCommunication *SessionLink() const;

    TUserPrompt &fPrompt;
    std::shared_ptr<char> fLife = std::make_shared<char>(); // answers lapse with this object
    TCommStatusSession *fSession = nullptr;
    TKAVBaseCommunication *fAttached = nullptr;
    QList<TCommLogLine> fLines;
    QSet<QString> fTexts;
    TLogStyle fStyle = TLogStyle::lsDefault;
    int fErrorCount = 0;
    int fRetryCount = 0;
    // The counts when the session's end began; -1: it has not begun.
    int fErrorsBeforeEnd = -1;
    int fRetriesBeforeEnd = -1;
    QString fErrorCountText = QStringLiteral("0");
    QString fRetryCountText = QStringLiteral("0");
    QString fCaption;
    QString fMultiButtonCaption;
    bool fErrorLabelsVisible = false;
    bool fBlockMsg = false;
    bool fSaveEnabled = false;
    bool fVisible = false;
    int fShows = 0;
    int fProgressMax = 0;
    TMultiButton fMultiButton = TMultiButton::mbCancel;
    bool fAskingDisconnect = false;
    // The ends of operations that came while the Cancel question stood, in order: told at its answer.
    std::vector<std::function<void()>> fEndsHeld;
};
