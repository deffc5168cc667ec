#pragma once
// The user prompt of the running program: notices in a plain message box captioned with the
// application title, warnings, errors and questions in the standard message dialogs.
#include "foundation/UserPrompt.h"

class QWidget;

class TMessageBoxPrompt final : public TUserPrompt
{
public:
    // parent may be null; dialogs are then centred on the screen.
    explicit TMessageBoxPrompt(QWidget *parent = nullptr) : fParent(parent) {}
    void SetParent(QWidget *parent) { fParent = parent; }

    void Inform(const QString &text) override;
    void Warn(const QString &text) override;
    void Error(const QString &text) override;
    TPromptAnswer Ask(const QString &text, bool allowCancel) override;

private:
    QWidget *fParent;
};
