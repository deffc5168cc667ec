/*
 * Decides at start-up whether a user ends up logged on, by the edition's logon or by creating the
 * first administrator. The dialogs fill models, and the flows write the results to the user store
 * held by the shared context. Each success ends in LoggedOn; each failure is either a plain false,
 * when the user cancelled, or goes through Refuse, which sets the flag the caller reads
 * afterwards. The account checks need a current user, so they run only after the logon model has
 * accepted one.
 */
#include "main/LogonFlow.h"

#include "foundation/UserPrompt.h"
#include "users/ChangePasswordModel.h"
#include "users/LogonContext.h"
#include "users/LogonDialogs.h"
#include "users/LogonMessages.h"
#include "users/LogonModel.h"
#include "users/NewUserModel.h"
#include "users/UserComponent.h"
#include "users/UserFields.h"

namespace {

// The legacy logon dialog is offered this many times.
constexpr int kLegacyAttempts = 3;

} // namespace

TLogonFlow::TLogonFlow(TLogonContext &aContext, ILogonDialogs &aDialogs) : fContext(aContext), fDialogs(aDialogs)
{}

bool TLogonFlow::StoreRefused()
{
    // Shows the store's own error text, so call this straight after the store call that failed,
    // before another one can change it.
    fContext.Prompt.Error(fContext.Users.Error());
    return Refuse();
}

bool TLogonFlow::Refuse()
{
    fRefused = true;
    return false;
}

bool TLogonFlow::LoggedOn()
{
    TUsers &users = fContext.Users;
    // Needs a current user: the pointer is used unchecked, so a flow calls this only after a valid
    // logon.
    fContext.LogActivity(users.GetUser(users.CurrentUser()->UserNum, QStringLiteral("User_Name")),
                         LogonMsg::UserLogon);
    if (AfterLogon)
        AfterLogon();
    return true;
}

bool TLogonFlow::StorePassword(const QString &aPassword)
{
    TUsers &users = fContext.Users;
    const int user = users.CurrentUser()->UserNum;
    // The log entry below is written only once the new password is stored; a failed write ends the
    // logon as refused.
    if (!StoreNewPassword(fContext, user, aPassword))
        return StoreRefused();
    fContext.LogActivity(users.GetUser(user, QStringLiteral("User_Name")), LogonMsg::PasswordReset);
    return true;
}

bool TLogonFlow::ShowChangePassword(TUpdateType aUpdateType, bool aIsPasswordExpired, QString &aNewPassword)
{
    TChangePasswordModel change(fContext, aUpdateType, false, aIsPasswordExpired);
    if (fDialogs.ShowChangePassword(change) != TDialogEnd::deOk)
        return false;
    // Filled only on OK; after a cancel the caller's string is untouched and must not be stored.
    aNewPassword = change.NewPassword();
    return true;
}

TUpdateType TLogonFlow::CheckAccountSecurity(bool &IsPasswordExpired)
{
    TUsers &users = fContext.Users;
    const int user = users.CurrentUser()->UserNum;
    IsPasswordExpired = false;
    const bool detailsComplete = users.IsSecurityDetailsUpdated(user);
    // The logon wrote today where no date was stored: an empty one here is a date that cannot be read.
    const QDate setDate = ParseUserDate(users.GetUser(user, QStringLiteral("PasswordSetDate")));
    const QDate today = fContext.CurrentTime().date();
    // The distance counts in both directions, so a set date far in the future is due as well. With
    // the limit of 89, a password set 89 days ago passes and one set 90 days ago is due. This case
    // comes first and returns utPassword even when the security details are incomplete.
    if (!setDate.isValid() || qAbs(setDate.daysTo(today)) > PasswordMaxAgeDays) {
        IsPasswordExpired = true;
        return utPassword;
    }
    // The flag is stored as the enum's text, so it is compared with the name of Yes; any other
    // text, an empty one included, counts as not set.
    const bool mustChange = users.GetUser(user, QStringLiteral("Change_Password")) == EnumName(Yes);
    if (mustChange)
        return detailsComplete ? utPassword : utBothPasswordAndSecurityDetails;
    return detailsComplete ? utNone : utSecurityDetails;
}

bool TLogonFlow::KAVLogon(TChannel aChannel)
{
    TKAVLogonModel logon(fContext, aChannel);
    logon.ClearPassword();
    if (!logon.Execute(fDialogs))
        return logon.Cancelled() ? false : Refuse();
    bool expired = false;
    const TUpdateType update = CheckAccountSecurity(expired);
    if (update != utNone) {
        QString password;
        if (!ShowChangePassword(update, expired, password))
            return false;
        // The dialog also opens for security details alone; then there is no new password to
        // store, and storing the string would write one nobody asked for.
        if (update != utSecurityDetails && !StorePassword(password))
            return false;
    }
    return LoggedOn();
}

bool TLogonFlow::LegacyLogon(TChannel aChannel)
{
    TLogonModel logon(fContext, aChannel);
    for (int attempt = 0; attempt < kLegacyAttempts; ++attempt) {
        // One model serves all attempts, so the password typed before is cleared each time.
        logon.ClearPassword();
        if (fDialogs.ShowLogon(logon) != TDialogEnd::deOk)
            return false;
        if (!logon.ValidLogon())
            continue;
        TUsers &users = fContext.Users;
        if (users.GetUser(users.CurrentUser()->UserNum, QStringLiteral("Change_Password")) == EnumName(Yes)) {
            QString password;
            // The short-circuit keeps a cancelled change from reaching the store.
            if (!ShowChangePassword(utPassword, false, password) || !StorePassword(password))
                return false;
        }
        return LoggedOn();
    }
    return Refuse(); // three invalid logons
}

bool TLogonFlow::AddFirstAdministrator()
{
    TNewUserModel dialog(fContext);
    if (fDialogs.ShowNewUser(dialog) != TDialogEnd::deOk)
        return false;
    TUsers &users = fContext.Users;
    const QString password = dialog.Field(TNewUserModel::nfPassword);
    if (!users.AddUser(Administrator, password))
        return StoreRefused();
    users.LoadUsers();
    constexpr int user = 0; // the first user of the store is the new one
    const struct
    {
        const char *Prop;
        QString Value;
    } values[] = {
        {"User_Name", dialog.Field(TNewUserModel::nfUserName)},
        {"Last_Name", dialog.Field(TNewUserModel::nfLastName)},
        {"First_Name", dialog.Field(TNewUserModel::nfFirstName)},
        {"Phone", dialog.Field(TNewUserModel::nfPhone)},
        {"E_Mail", dialog.Field(TNewUserModel::nfEMail)},
        {"Change_Password", EnumName(No)},
        {"PasswordSetDate", UserDateText(fContext.CurrentTime().date())},
        {"Account_Locked", EnumName(No)},
        {"TempPasswordAge", QString()},
    };
    // The first write that fails ends the flow, so the account is not logged on with half its
    // fields.
    for (const auto &value : values)
        if (!users.SetUser(user, QString::fromLatin1(value.Prop), value.Value))
            return StoreRefused();
    // AddUser stored the password's hash; the history takes the same one.
    const QString hash = users.GetHashedValue(user, password);
    TPropUser &admin = *users.GetPropUser(user);
    admin.SecurityDetailsList.clear();
    dialog.SaveSecurityDetailsToList(admin.SecurityDetailsList, true);
    // The order matters: the logon comes last, so the new user becomes current only when the hash,
    // the history and the security details are all stored.
    if (!users.SetUser(user, QStringLiteral("Password"), hash) || !users.SavePasswordHistory(user, hash)
        || !users.AddSecurityDetails(user, admin.SecurityDetailsList) || !users.Logon(user, password))
        return StoreRefused();
    return LoggedOn();
}

bool TLogonFlow::Logon(TChannel aChannel, bool aCorruptUser)
{
    fNewUser = false;
    // Cleared only here: a flow called directly keeps the refusal of an earlier one.
    fRefused = false;
    if (fContext.Users.NumUsers() > 0) {
        const int channel = int(aChannel);
        if (channel >= int(ZMB) && channel <= int(QYX))
            return LegacyLogon(aChannel);
        if (channel >= int(KAV_QYX) && channel <= int(KAV_WRT))
            return KAVLogon(aChannel);
        return Refuse();
    }
    // Zero users may also mean a file that could not be opened; creating an administrator then is
    // ruled out.
    if (aCorruptUser)
        return Refuse();
    fNewUser = AddFirstAdministrator();
    return fNewUser;
}
