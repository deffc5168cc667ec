#pragma once
// The presenters of the two logon dialogs (users/forms/LogonForm.h): TKAVLogonModel for the
// addressable editions (3 to 6), TLogonModel for the others (0 to 2).
//
// Both check a logon the same way, in this order:
//   1. a name that names no account (letter case ignored): "Invalid Username or Password.";
//   2. a locked account (5 failed attempts, or marked locked): the store's lock-out box, before any
//      password is compared;
//   3. the right password of a temporary password (must change, issue time stored) issued 6 whole
//      hours ago or more, or whose issue time cannot be read: "Temporary password has expired. …";
//      not valid, and no one is logged on;
//   4. the password. Wrong: the failure is counted; at the fifth the account is marked locked
//      (locked for this run even when the file cannot take it), "Account is locked." logged and the
//      lock-out text shown; below it "Invalid Username or Password. You are left with N more
//      attempt(s)." with N = 5 - count, or the store's write error when the count could not be
//      stored;
//   5. right: ValidLogon, the failure count back to 0.
// The addressable logon then stores "Remember User Name" and, when ticked, the name as the last user;
// it closes only after a valid logon or with Cancel. The conventional logon closes with OK after every
// check; its caller offers it three times.
//
// Typed passwords never reach a message, a log or an error text.
#include "property_model/PropertyType.h"
#include "users/LogonDialogs.h"

#include <QImage>
#include <QString>

#include <functional>

struct TLogonContext;

class TLogonModelBase
{
public:
    TLogonModelBase(TLogonContext &aContext, TChannel aChannel, QSize aSize);
    virtual ~TLogonModelBase() = default;
    TLogonModelBase(const TLogonModelBase &) = delete;
    TLogonModelBase &operator=(const TLogonModelBase &) = delete;

    // The window's caption: the product title and "User Logon".
    static QString Caption();
    TChannel Channel() const { return fChannel; }
    // The face and the shape of the window (LogonLogo.h).
    const QImage &Picture() const { return fPicture; }
    QImage Shape() const;

    const QString &UserID() const { return fUserID; }
    const QString &Password() const { return fPassword; }
    void SetUserID(const QString &aText);
    void SetPassword(const QString &aText);
    void ClearPassword() { SetPassword({}); }
    bool ValidLogon() const { return fValidLogon; }

    // The dialog is shown: with a user name, the focus goes to the password.
    void Shown();
    // OK: checks the logon; how the dialog ends.
    virtual TDialogEnd OkClick() = 0;

    std::function<void()> OnChange;
    std::function<void(const QString &aName)> OnFocus;

protected:
    // Steps 1 to 5 above; True for a valid logon (the store's current and logged-on user).
    bool CheckLogon();
    void Changed();

    TLogonContext &fContext;

private:
    bool TemporaryPasswordExpired(int aUserNum);

    TChannel fChannel;
    QImage fPicture;
    QString fUserID;
    QString fPassword;
    bool fValidLogon = false;
};

class TKAVLogonModel final : public TLogonModelBase
{
public:
    // The box takes RememberUserName from the settings, and when it is ticked the name field LastUser.
    TKAVLogonModel(TLogonContext &aContext, TChannel aChannel);

    bool RememberUserName() const { return fRememberUserName; }
    void SetRememberUserName(bool aValue);
    // A click on the box's label.
    void ToggleRememberUserName() { SetRememberUserName(!fRememberUserName); }

    // Stays open unless the logon is valid.
    TDialogEnd OkClick() override;
    // A click or double click on "Forgot Password?": the dialog closes for the road and is shown again.
    TDialogEnd ForgotPasswordClick() { return TDialogEnd::deForgotPassword; }

    // Shows the dialog until it ends with OK or Cancel, taking the forgotten-password road between
    // showings. True when it ended with a valid logon.
    bool Execute(ILogonDialogs &aDialogs);
    // The last Execute ended with the user's Cancel.
    bool Cancelled() const { return fCancelled; }
    // The forgotten-password road: the account-security dialog verifies the user by its answers and
    // takes a new password, which is stored (hash, history, must-change cleared, set date today),
    // logged and reported "Password reset successfully.". Cancelled: nothing changes.
    void ForgotPassword(ILogonDialogs &aDialogs);

private:
    bool fRememberUserName = false;
    bool fCancelled = false;
};

class TLogonModel final : public TLogonModelBase
{
public:
    // The name field takes LastUser, else the system account's name.
    TLogonModel(TLogonContext &aContext, TChannel aChannel);

    // Closes with OK whether the logon was valid or not.
    TDialogEnd OkClick() override;
};
