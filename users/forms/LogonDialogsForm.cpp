/*
 * Shows each logon presenter in a form that lives on the stack for one modal run, and turns the
 * dialog's integer result into a TDialogEnd.
 */
#include "users/forms/LogonDialogsForm.h"

#include "foundation/forms/DialogRunner.h"
#include "users/forms/ChangePasswordForm.h"
#include "users/forms/LogonForm.h"
#include "users/forms/NewUserForm.h"

namespace {

TDialogEnd Run(QDialog &aDialog)
{
    const int result = DialogRunner().Run(aDialog);
    // Finish passes deForgotPassword to done() as its own number, so it has to be recognised
    // before everything that is not Accepted becomes deCancel.
    if (result == int(TDialogEnd::deForgotPassword))
        return TDialogEnd::deForgotPassword;
    return result == QDialog::Accepted ? TDialogEnd::deOk : TDialogEnd::deCancel;
}

} // namespace

TDialogEnd TFormLogonDialogs::ShowKAVLogon(TKAVLogonModel &aModel)
{
    TFormKAVLogon form(aModel);
    return Run(form);
}

TDialogEnd TFormLogonDialogs::ShowLogon(TLogonModel &aModel)
{
    TFormLogon form(aModel);
    return Run(form);
}

TDialogEnd TFormLogonDialogs::ShowChangePassword(TChangePasswordModel &aModel)
{
    TFormChangePassword form(aModel);
    return Run(form);
}

TDialogEnd TFormLogonDialogs::ShowNewUser(TNewUserModel &aModel)
{
    TFormNewUser form(aModel, fHelp);
    return Run(form);
}
