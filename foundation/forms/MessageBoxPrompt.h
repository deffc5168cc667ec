#pragma once
// The user prompt of the running program: notices in a plain message box captioned with the
// application title, warnings, errors and questions in the standard message dialogs. A long path in
// a text is shown shortened in the middle, whole on hover (MessageBoxText.h). A box opened while
// another modal window is up (the diagnostics window) stands over that window.
//
// One box at a time. Every notice and question goes through one queue: while a box is open, a
// notice, a warning, an error or a question asked with AskLater waits in the queue and is shown
// when every box before it has been answered. A box shown from the queue opens without a loop of
// its own, so the call that queued it has long returned; a notice that follows a question thus
// waits until the question is answered, never covers it.
//
// Ask and Choose wait for their answer. With nothing open they show their box at once (a modal
// loop runs meanwhile); while a box is open they wait their turn in the queue, the event loop
// running, and then show theirs. Waiting calls are served innermost first: a call that waits inside
// another's wait (from a timer, a posted message or a reply) runs in that call's loop, which cannot
// return before it does, so the inner call gets its turn before the outer one, even when the outer
// one was given the turn already and its loop has not returned yet.
//
// A question asked with AskLater opens its box with open(), not exec(): no nested event loop runs,
// the box blocks input to its window (application-wide without a parent) while the program's own
// event loop goes on, and the continuation runs when a button is pressed, or when
// DismissOpenQuestion answers it as its escape button would.
#include "foundation/UserPrompt.h"

#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QEventLoop;
class QMessageBox;
class QWidget;

class TMessageBoxPrompt final : public TUserPrompt
{
public:
    // aParent may be null; dialogs are then centred on the screen.
    explicit TMessageBoxPrompt(QWidget *aParent = nullptr) : fParent(aParent) {}
    // Whatever still waits in the queue is dropped (no continuation runs), and waiting Ask and
    // Choose calls return as unanswered. An open box stays until it is answered; a box asked with
    // AskLater then still runs its continuation with the answer (the continuation's own guard decides
    // whether what it works on is still there), and nothing more is shown.
    ~TMessageBoxPrompt() override;
    void SetParent(QWidget *aParent) { fParent = aParent; }

    void Inform(const QString &aText) override;
    void Warn(const QString &aText) override;
    void Error(const QString &aText) override;
    void NotifyLater(TPromptNotice aKind, const QString &aText) override;
    // aClosed runs as the notice's box finishes (not when the prompt goes before it was shown).
    void NotifyThen(TPromptNotice aKind, const QString &aText, std::function<void()> aClosed) override;
    TPromptAnswer Ask(const QString &aText, bool aAllowCancel) override;
    using TUserPrompt::Choose;
    int Choose(const QString &aText, const QStringList &aButtons, TPromptNotice aKind) override;
    void AskLater(const TPromptQuestion &aQuestion, TPromptContinuation aThen) override;
    bool DismissOpenQuestion() override;
    void WhenIdle(std::function<void()> aThen) override;

    // A box of this prompt is open (or a waiting Ask or Choose is about to open its own).
    bool Busy() const;
    // The notices and questions waiting for their turn.
    int Waiting() const { return int(fQueue.size()); }

private:
    enum class TKind { kNotice, kWarning, kError, kQuestion, kTurn };
    // The place of a waiting Ask or Choose in the queue.
    struct TTurn
    {
        bool Go = false;    // its turn has come
        bool Shown = false; // its box is up
        QEventLoop *Loop = nullptr;
    };
    struct TItem
    {
        TKind Kind = TKind::kNotice;
        QString Text;
        TPromptQuestion Question;
        TPromptContinuation Then;
        std::shared_ptr<TTurn> Turn; // kTurn
    };

    void Notice(TKind aKind, const QString &aText);
    // Waits, the event loop running, until every box before this call has been answered; the turn
    // then belongs to the call (Go), unless the prompt went meanwhile.
    std::shared_ptr<TTurn> WaitForTurn();
    // The box is this prompt's open one until it finishes: then aThen runs with the answer, and
    // the next in the queue is shown.
    void Track(QMessageBox *aBox, TPromptContinuation aThen, bool aAllowCancel);
    // A box that waits for its answer: its call's turn (null: nothing was open) is used up.
    void Exec(QMessageBox &aBox, const std::shared_ptr<TTurn> &aTurn);
    void ShowNext();
    // Gives the turn to the waiting call of aTurn (its loop returns).
    void Grant(const std::shared_ptr<TTurn> &aTurn);
    void OpenNotice(const TItem &aItem);
    void OpenQuestion(const TPromptQuestion &aQuestion, TPromptContinuation aThen);
    // No box open, none granted, none waiting or queued.
    bool Idle() const { return !Busy() && fQueue.empty() && fWaiting.empty(); }
    // The calls waiting for the prompt to be idle run (from the event loop), once it is.
    void RunWhenIdleLater();

    QWidget *fParent;
    QPointer<QMessageBox> fOpen;
    bool fOpenIsQuestion = false;    // the open box was asked with AskLater
    bool fDismissing = false;        // DismissOpenQuestion is closing the open box
    std::shared_ptr<TTurn> fGranted; // the waiting call whose turn has come, until its box is up
    // The calls waiting for their turn, outermost first (each runs inside the loop of the one
    // before it).
    std::vector<std::shared_ptr<TTurn>> fWaiting;
    std::deque<TItem> fQueue;
    std::vector<std::function<void()>> fWhenIdle;
    std::shared_ptr<char> fLife = std::make_shared<char>();
};
