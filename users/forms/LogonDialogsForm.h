#pragma once
// The program's logon dialogs: each presenter shown in its form through the dialog runner
// (foundation/forms/DialogRunner.h), so tests drive the same forms with the scripted runner.
#include "foundation/HelpAddress.h"
#include "users/LogonDialogs.h"

class TFormLogonDialogs final : public ILogonDialogs
{
public:
    // aHelp: where the help pane of "Add Administrator" finds its pages.
    explicit TFormLogonDialogs(const THelpAddress &aHelp) : fHelp(aHelp) {}

    TDialogEnd ShowKAVLogon(TKAVLogonModel &aModel) override;
    TDialogEnd ShowLogon(TLogonModel &aModel) override;
    TDialogEnd ShowChangePassword(TChangePasswordModel &aModel) override;
    TDialogEnd ShowNewUser(TNewUserModel &aModel) override;

private:
    THelpAddress fHelp;
};
