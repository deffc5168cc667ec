#include "foundation/forms/DialogRunner.h"

#include <QDialog>

namespace {

class TExecRunner final : public TDialogRunner
{
public:
    int Run(QDialog &Dialog) override { return Dialog.exec(); }
};

TExecRunner gExec;
TDialogRunner *gRunner = &gExec;

} // namespace

TDialogRunner &DialogRunner()
{
    return *gRunner;
}

TDialogRunner *SetDialogRunner(TDialogRunner *Runner)
{
    TDialogRunner *old = gRunner == &gExec ? nullptr : gRunner;
    gRunner = Runner ? Runner : &gExec;
    return old;
}
