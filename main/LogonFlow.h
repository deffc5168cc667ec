#pragma once
// The logon flows of the main window's start-up: who may use the program from here on. Each flow
// returns True when a user is logged on afterwards; the start-up ends the program otherwise, with no
// further message.
//
//   KAVLogon (editions 3 to 6): the addressable logon dialog once (it keeps its own retry count and
//     lock-out, and the forgotten-password road); then CheckAccountSecurity, and "Update Account
//     Security" when anything is due. A new password is stored with its history and today's set date,
//     and logged "Password reset successfully." (not after security details alone).
//   LegacyLogon (editions 0 to 2): the logon dialog up to three times, under the same account rules;
//     a password that must be changed is changed in "Update Account Security" (password page) and stored
//     as above.
//   AddFirstAdministrator (an empty users file): "Add Administrator", then the account is created from
//     it, with its password history and security details, and logged on.
// A password change that is cancelled leaves the account as it was and fails the logon; a store that
// refuses a write shows its error and fails it. A logon that fails is refused (Refused()): a logon that
// was not valid, three invalid legacy logons, a store that refused a write, a users file that cannot be
// read, an edition without a logon. A Cancel (of the logon, of the password change, of "Add
// Administrator") is the user's choice, not a refusal.
//
// After every successful logon, before the flow returns: "User Logon" is logged under the user's name,
// then AfterLogon runs (the main window sets its menus and makes its link objects there).
#include "property_model/PropertyType.h"

#include <functional>

class ILogonDialogs;
struct TLogonContext;

class TLogonFlow
{
public:
    // A password is due after this many days: 90 or more since it was set.
    static constexpr int PasswordMaxAgeDays = 89;

    TLogonFlow(TLogonContext &aContext, ILogonDialogs &aDialogs);

    bool KAVLogon(TChannel aChannel);
    bool LegacyLogon(TChannel aChannel);
    bool AddFirstAdministrator();
    // What the logged-on user must renew: utPassword with IsPasswordExpired set when the password is
    // due (set 90 or more whole days away from today, or its set date unreadable); otherwise by the
    // must-change flag and whether its five security details are there.
    TUpdateType CheckAccountSecurity(bool &IsPasswordExpired);

    // The start-up's logon: with users, the edition's logon (LegacyLogon for 0 to 2, KAVLogon for 3 to
    // 6, a failure for any other value); without users, AddFirstAdministrator unless the users file
    // exists but could not be opened (aCorruptUser). NewUser() tells whether an administrator was
    // created.
    bool Logon(TChannel aChannel, bool aCorruptUser);
    bool NewUser() const { return fNewUser; }
    // The last logon failed for another reason than the user's Cancel.
    bool Refused() const { return fRefused; }

    // Set by the main window: the rest of its start-up after a logon.
    std::function<void()> AfterLogon;

private:
    // The change the dialog asked for, stored: hash, history, must-change cleared, set date today.
    bool StorePassword(const QString &aPassword);
    bool ShowChangePassword(TUpdateType aUpdateType, bool aIsPasswordExpired, QString &aNewPassword);
    bool LoggedOn();
    // Reports the store's last error and fails, refused.
    bool StoreRefused();
    // Fails, refused.
    bool Refuse();

    TLogonContext &fContext;
    ILogonDialogs &fDialogs;
    bool fNewUser = false;
    bool fRefused = false;
};
