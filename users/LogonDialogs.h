#pragma once
// How the logon presenters and flows open their dialogs without knowing about windows: the program
// fills ILogonDialogs with forms run through the dialog runner (users/forms/LogonDialogsForm.h);
// tests use the same forms with the scripted runner. Each call shows the dialog over the presenter,
// modally, and returns how it ended.
class TChangePasswordModel;
class TKAVLogonModel;
class TLogonModel;
class TNewUserModel;

// How a dialog ends after a user action: it stays open, closes with OK or Cancel, or (the logon of
// the addressable editions) closes for the forgotten-password road and is shown again afterwards.
enum class TDialogEnd { deStay, deOk, deCancel, deForgotPassword };

class ILogonDialogs
{
public:
    virtual ~ILogonDialogs() = default;
    virtual TDialogEnd ShowKAVLogon(TKAVLogonModel &aModel) = 0;
    virtual TDialogEnd ShowLogon(TLogonModel &aModel) = 0;
    virtual TDialogEnd ShowChangePassword(TChangePasswordModel &aModel) = 0;
    virtual TDialogEnd ShowNewUser(TNewUserModel &aModel) = 0;
};
