#pragma once
// How model code informs, warns and asks the user without knowing about windows.
// The program installs a message-box implementation at start-up; tests install scripted answers.
// With none installed, messages go to the debug log and every question is answered "Cancel"
// (or "No" where cancel is not offered), so nothing proceeds on an unasked question.
//
// Two forms of a question. Ask waits for the answer: the program's box runs a modal loop meanwhile,
// so it is only for code that runs while no panel request is in flight (opening a file, a window's
// own button). AskLater does not wait: the question stays open while the event loop goes on (port
// reads, replies, timers), and the continuation runs with the answer once it is given. A link, a
// session or anything else that may have a request in flight asks with AskLater only.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

enum class TPromptAnswer { paYes, paNo, paCancel };

// The kinds of notice: Inform, Warn and Error.
enum class TPromptNotice { pnInform, pnWarn, pnError };

// One question: its text and buttons (Yes and No, and Cancel when AllowCancel is set).
struct TPromptQuestion
{
    QString Text;
    bool AllowCancel = false;
    // A question with hints (AskWithHints): the Yes button carries YesHint and every other button
    // OtherHint (empty: no hint).
    bool WithHints = false;
    QString YesHint;
    QString OtherHint;
};

// What runs with the answer of a question asked with AskLater.
using TPromptContinuation = std::function<void(TPromptAnswer aAnswer)>;

class TUserPrompt
{
public:
    virtual ~TUserPrompt() = default;
    // A notice, captioned with the application title.
    virtual void Inform(const QString &aText) = 0;
    // A warning dialog.
    virtual void Warn(const QString &aText) = 0;
    // An error dialog (the message of a caught exception, a failed operation).
    virtual void Error(const QString &aText) = 0;
    // A notice that does not wait: returns at once, and the box shows once every box before it
    // has been answered, with no loop of its own. For code that may run while a panel request is in
    // flight (the links, the session). This default shows it from the event loop through Inform,
    // Warn or Error.
    virtual void NotifyLater(TPromptNotice aKind, const QString &aText);
    // NotifyLater, and aClosed runs once the notice has been dismissed (from the event loop, never
    // inside this call). This default runs it after NotifyLater's notice has been told.
    virtual void NotifyThen(TPromptNotice aKind, const QString &aText, std::function<void()> aClosed);
    // A question with Yes and No, and Cancel when aAllowCancel is set; waits for the answer.
    virtual TPromptAnswer Ask(const QString &aText, bool aAllowCancel) = 0;
    // A question with Yes and No whose Yes button carries aYesHint and every other button aOtherHint
    // (empty: no hint), hints shown at once. Without hints to show, the plain question.
    virtual TPromptAnswer AskWithHints(const QString &aText, const QString &aYesHint, const QString &aOtherHint)
    {
        Q_UNUSED(aYesHint);
        Q_UNUSED(aOtherHint);
        return Ask(aText, false);
    }
    // A question with one button per caption of aButtons, in that order, under the icon of aKind (a
    // notice's, a warning's or an error's); waits for the answer: the index of the button pressed, or
    // -1 when the box was closed without one. A button captioned "Cancel" (TranslateText) is the
    // choice's Cancel: Escape and the close box answer with it, as they answer a question Cancel; a
    // choice without one takes neither. This default answers -1 (nothing chosen). A prompt
    // that overrides it brings the short form below back into its scope (using TUserPrompt::Choose).
    virtual int Choose(const QString &aText, const QStringList &aButtons, TPromptNotice aKind);
    // The same under the information icon.
    int Choose(const QString &aText, const QStringList &aButtons)
    {
        return Choose(aText, aButtons, TPromptNotice::pnInform);
    }
    // Asks aQuestion without waiting: returns at once, and aThen runs once with the answer, from the
    // event loop after this call has returned (never inside it). The caller makes sure aThen does
    // nothing when what it works on has gone meanwhile. This default asks from the event loop with
    // Ask (AskWithHints for a question with hints); the program's prompt opens a box that does not
    // block.
    virtual void AskLater(const TPromptQuestion &aQuestion, TPromptContinuation aThen);
    // The question asked with AskLater whose box is open now is closed and answered paCancel,
    // whatever buttons it has: the user's Cancel of the operation the question belongs to, which its
    // continuation stops. No question stands over another. False when no such question is open
    // (this default: never).
    virtual bool DismissOpenQuestion() { return false; }
    // aThen runs once no box of this prompt stands or waits (a window that comes by itself, a
    // report's filter, is never opened under a question that stands): at once when none does, else
    // from the event loop once the last is answered. This default runs it at once.
    virtual void WhenIdle(std::function<void()> aThen)
    {
        if (aThen)
            aThen();
    }

private:
    // A question the default AskLater has queued is dropped when the prompt is gone by then.
    std::shared_ptr<char> fLife = std::make_shared<char>();
};

// A prompt that stands for another while the questions it carries still have a point (an
// operation's preparation whose session may end under it): while Withdrawn answers false everything
// goes to the prompt it stands for; once it answers true nothing more is shown: a question is
// answered No (Cancel where Cancel is offered, nothing chosen for a choice), a notice is dropped.
class TGatedPrompt final : public TUserPrompt
{
public:
    TGatedPrompt(TUserPrompt &aInner, std::function<bool()> aWithdrawn)
        : fInner(aInner), fWithdrawn(std::move(aWithdrawn))
    {}
    void Inform(const QString &aText) override;
    void Warn(const QString &aText) override;
    void Error(const QString &aText) override;
    void NotifyLater(TPromptNotice aKind, const QString &aText) override;
    void NotifyThen(TPromptNotice aKind, const QString &aText, std::function<void()> aClosed) override;
    TPromptAnswer Ask(const QString &aText, bool aAllowCancel) override;
    TPromptAnswer AskWithHints(const QString &aText, const QString &aYesHint, const QString &aOtherHint) override;
    using TUserPrompt::Choose;
    int Choose(const QString &aText, const QStringList &aButtons, TPromptNotice aKind) override;
    void AskLater(const TPromptQuestion &aQuestion, TPromptContinuation aThen) override;
    bool DismissOpenQuestion() override { return fInner.DismissOpenQuestion(); }
    void WhenIdle(std::function<void()> aThen) override { fInner.WhenIdle(std::move(aThen)); }

private:
    bool Withdrawn() const { return fWithdrawn && fWithdrawn(); }

    TUserPrompt &fInner;
    std::function<bool()> fWithdrawn;
};

// The prompt in force. Never null.
TUserPrompt &UserPrompt();
// Installs a prompt (not owned; it must outlive its use) and returns the one it replaces.
// nullptr restores the headless default.
TUserPrompt *SetUserPrompt(TUserPrompt *aPrompt);
