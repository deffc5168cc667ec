#pragma once
// How a form opens a modal dialog: DialogRunner().Run(dialog), never dialog.exec() itself. The
// program's runner calls exec(); tests install a scripted runner (tests/support/ScriptedDialogs.h)
// that shows the dialog, drives it by keys and clicks and returns the result it reached, without a
// nested event loop. Set and read like the user prompt.
class QDialog;

class TDialogRunner
{
public:
    virtual ~TDialogRunner() = default;
    // Shows Dialog modally and returns its result (QDialog::Accepted, QDialog::Rejected or the
    // value given to done()).
    virtual int Run(QDialog &Dialog) = 0;
};

// The runner in force. Never null.
TDialogRunner &DialogRunner();
// Installs a runner (not owned; it must outlive its use) and returns the one it replaces. nullptr
// restores the program's runner.
TDialogRunner *SetDialogRunner(TDialogRunner *Runner);
