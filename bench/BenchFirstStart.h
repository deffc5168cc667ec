#pragma once
// What the start-up benchmarks share: a prompt that drops its messages, a dialog runner that hands
// each modal dialog to the step named for it (no nested loop), and the first start's "Add
// Administrator" filled in and accepted.
#include "foundation/UserPrompt.h"
#include "foundation/forms/DialogRunner.h"

#include <QStringList>

#include <functional>
#include <map>

class QDialog;
class QWidget;

namespace qeltbench {

// Messages dropped (errors kept); questions answered "No".
class TQuietPrompt final : public TUserPrompt
{
public:
    void Inform(const QString &) override {}
    void Warn(const QString &) override {}
    void Error(const QString &aText) override { Errors << aText; }
    TPromptAnswer Ask(const QString &, bool) override { return TPromptAnswer::paNo; }
    QStringList Errors;
};

// Each modal dialog is shown and handed to the step named for it; a dialog without a step is
// rejected and counted. Installed as the dialog runner while it lives.
class TStepDialogs final : public TDialogRunner
{
public:
    TStepDialogs();
    ~TStepDialogs() override;
    TStepDialogs(const TStepDialogs &) = delete;
    TStepDialogs &operator=(const TStepDialogs &) = delete;

    int Run(QDialog &aDialog) override;

    std::map<QString, std::function<void(QDialog &)>> Steps;
    QStringList Unexpected;

private:
    TDialogRunner *fPrevious = nullptr;
};

// aText typed over the text of aParent's child aName; a left click on aParent's child aName. A child
// that is not there ends the program with its name.
void Type(QWidget &aParent, const QString &aName, const QString &aText);
void Click(QWidget &aParent, const QString &aName);

// "Add Administrator" of a first start, filled in (user "chief", password "Fire#Alarm7", five
// security questions) and accepted.
void AddAdministrator(QDialog &aDialog);

} // namespace qeltbench
