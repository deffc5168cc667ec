#pragma once
// The user prompt of the running program: notices in a plain message box captioned with the
// application title, warnings, errors and questions in the standard message dialogs.
//
// A question asked with AskLater opens its box with open(), not exec(): no nested event loop runs,
// the box blocks input to its window (application-wide without a parent) while the program's own
// event loop goes on, and the continuation runs when a button is pressed.
#include "foundation/UserPrompt.h"

class QWidget;

class TMessageBoxPrompt final : public TUserPrompt
{
public:
    // aParent may be null; dialogs are then centred on the screen.
    explicit TMessageBoxPrompt(QWidget *aParent = nullptr) : fParent(aParent) {}
    void SetParent(QWidget *aParent) { fParent = aParent; }

    void Inform(const QString &aText) override;
    void Warn(const QString &aText) override;
    void Error(const QString &aText) override;
    TPromptAnswer Ask(const QString &aText, bool aAllowCancel) override;
    int Choose(const QString &aText, const QStringList &aButtons) override;
    void AskLater(const TPromptQuestion &aQuestion, TPromptContinuation aThen) override;

private:
    QWidget *fParent;
};
