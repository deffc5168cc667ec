#include "foundation/forms/DialogRunner.h"

#include "foundation/forms/WindowStack.h"

#include <QDialog>

namespace {

class TExecRunner final : public TDialogRunner
{
public:
    // A dialog opened while another modal window stands (an operation's report filter or preview
    // while the diagnostics window or the loop map is open) stands over it, in sight, never under it
    // while it holds the program.
    int Run(QDialog &Dialog) override
    {
        CloseOpenMenus();
        StandAnswerWindow(Dialog);
        return Dialog.exec();
    }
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
