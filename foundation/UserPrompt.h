#pragma once
// How model code informs, warns and asks the user without knowing about windows.
// The program installs a message-box implementation at start-up; tests install scripted answers.
// With none installed, messages go to the debug log and every question is answered "Cancel"
// (or "No" where cancel is not offered), so nothing proceeds on an unasked question.
#include <QString>

enum class TPromptAnswer { paYes, paNo, paCancel };

class TUserPrompt
{
public:
    virtual ~TUserPrompt() = default;
    // A notice, captioned with the application title.
    virtual void Inform(const QString &text) = 0;
    // A warning dialog.
    virtual void Warn(const QString &text) = 0;
    // An error dialog (the message of a caught exception, a failed operation).
    virtual void Error(const QString &text) = 0;
    // A question with Yes and No, and Cancel when allowCancel is set.
    virtual TPromptAnswer Ask(const QString &text, bool allowCancel) = 0;
    // A question with Yes and No whose Yes button carries yesHint and every other button otherHint
    // (empty: no hint), hints shown at once. Without hints to show, the plain question.
    virtual TPromptAnswer AskWithHints(const QString &text, const QString &yesHint, const QString &otherHint)
    {
        Q_UNUSED(yesHint);
        Q_UNUSED(otherHint);
        return Ask(text, false);
    }
};

// The prompt in force. Never null.
TUserPrompt &UserPrompt();
// Installs a prompt (not owned; it must outlive its use) and returns the one it replaces.
// nullptr restores the headless default.
TUserPrompt *SetUserPrompt(TUserPrompt *prompt);
