/*
 * Checks a typed name and password against the user store and decides how each of the two logon
 * dialogs ends. The base class keeps the typed texts, tells the view of changes through OnChange
 * and OnFocus, and runs the check that both dialogs share. One dialog stays open until the check
 * succeeds and loops through the forgotten-password road; the other closes after every check, so
 * its caller has to ask ValidLogon(). The outcome also lives in the store, in its current user,
 * retry counter and last error, which makes the order of the store calls matter.
 */
#include "users/LogonModel.h"

#include "foundation/ProgramTitle.h"
#include "foundation/QeltError.h"
#include "foundation/RegIniComponent.h"
#include "foundation/UserPrompt.h"
#include "users/ChangePasswordModel.h"
#include "users/LogonContext.h"
#include "users/LogonLogo.h"
#include "users/LogonMessages.h"
#include "users/PasswordHash.h"
#include "users/UserComponent.h"
#include "users/UserFields.h"
#include "users/UserMessages.h"


namespace {

// A temporary password is good for 5 whole hours; from the sixth on it has expired.
constexpr qint64 kTempPasswordHours = 6;

// Whether the user's stored value of the property is there but reads as no value of its kind (the
// store reads such a date as empty, as it reads a missing one). A document that cannot be read
// counts as unreadable.
bool StoredButUnreadable(TUsers &aUsers, int aUserNum, const QString &aProp)
{
    // An unknown property counts as unreadable, which leads the caller to treat the temporary
    // password as expired.
    const TUserField *field = FindUserField(aProp);
    if (!field)
        return true;
    QByteArray plain;
    QString error;
    if (!aUsers.UsersDocument(plain, error))
        return true;
    // Starts as true and is overwritten only once the document has loaded, so a failed load still
    // counts as unreadable.
    bool stored = true;
    FalseOnError(error, [&] {
        const IXMLUsers document = LoadUsersXML(plain);
        // The index is tested before User() is called with it. An empty attribute gives false: no
        // value was ever stored, as opposed to one that cannot be read.
        stored = aUserNum >= document->Count() || !document->User(aUserNum)->AttributeText(field->Attr).isEmpty();
        return true;
    });
    return stored;
}

} // namespace

// ---- TLogonModelBase ----------------------------------------------------------------------------

TLogonModelBase::TLogonModelBase(TLogonContext &aContext, TChannel aChannel, QSize aSize)
    : fContext(aContext), fChannel(aChannel), fPicture(LogonPicture(aChannel, aSize, aContext.PictureFolder))
{}

QString TLogonModelBase::Caption()
{
    const QString title = ProgramTitle();
    return title + QStringLiteral(" - ") + LogonMsg::Text(LogonMsg::LogonCaption);
}

QImage TLogonModelBase::Shape() const
{
    // Worked out anew on each call; the picture is set once in the constructor, so the result
    // stays the same.
    return LogonShape(fPicture);
}

void TLogonModelBase::Changed()
{
    // The handler may still be unset: the derived constructors call SetUserID before a view can
    // have attached one, and calling an empty std::function throws.
    if (OnChange)
        OnChange();
}

void TLogonModelBase::SetUserID(const QString &aText)
{
    // Stopping on equal text keeps a view that writes its text back from OnChange from going round
    // in circles.
    if (fUserID == aText)
        return;
    fUserID = aText;
    Changed();
}

void TLogonModelBase::SetPassword(const QString &aText)
{
    if (fPassword == aText)
        return;
    fPassword = aText;
    Changed();
}

void TLogonModelBase::Shown()
{
    if (OnFocus)
        OnFocus(fUserID.isEmpty() ? QStringLiteral("meUserID") : QStringLiteral("mePassword"));
}

bool TLogonModelBase::TemporaryPasswordExpired(int aUserNum)
{
    TUsers &users = fContext.Users;
    // Only a user who must change the password holds a temporary one; for the others the age is
    // never looked at.
    if (users.GetUser(aUserNum, QStringLiteral("Change_Password")) != EnumName(Yes))
        return false;
    const QString issued = users.GetUser(aUserNum, QStringLiteral("TempPasswordAge"));
    // The store gives an empty text both for a missing and for an unreadable time. Missing means
    // no expiry, unreadable means expired, so the raw document has to settle it.
    if (issued.isEmpty())
        return StoredButUnreadable(users, aUserNum, QStringLiteral("TempPasswordAge"));
    const qint64 seconds = ParseUserDateTime(issued).secsTo(fContext.CurrentTime());
    // Whole hours: 21599 seconds give 5 and pass, 21600 give 6 and expire. The absolute value
    // makes an issue time six hours or more in the future, as after the clock was set back, count
    // as expired too.
    return qAbs(seconds) / 3600 >= kTempPasswordHours;
}

bool TLogonModelBase::CheckLogon()
{
    TUsers &users = fContext.Users;
    // Cleared first, so that an early return cannot leave the result of a former check standing.
    fValidLogon = false;
    if (!users.IsValidUserName(fUserID)) {
        fContext.Prompt.Inform(UserMsg::UserText(UserMsg::InvalidLogon));
        Changed();
        return false;
    }
    if (users.IsUserAccountLocked(fUserID)) {
        Changed();
        return false; // the store has shown its lock-out box
    }
    // Read only after the name has been found, since the current user is the account that the rest
    // of the check works on.
    const int user = users.CurrentUser()->UserNum;
    // The stored spelling, for the activity log; the typed one may differ in letter case.
    const QString name = users.GetUser(user, QStringLiteral("User_Name"));
    // The right password of an expired temporary one is refused before the store logs anyone on.
    if (TemporaryPasswordExpired(user)
        && VerifyPassword(users.GetUser(user, QStringLiteral("Password")), fPassword)) {
        fContext.Prompt.Inform(LogonMsg::Text(LogonMsg::TempPasswordExpired));
        Changed();
        return false;
    }
    if (users.Logon(user, fPassword)) {
        fValidLogon = true;
        users.SetUser(user, QStringLiteral("Retry_Count"), QStringLiteral("0"));
    } else if (users.ValidUserName()) {
        // Kept before the retry count is updated, because a failed update leaves its own error in
        // the store, and that is read further down.
        const QString error = users.Error();
        const bool counted = users.UpdateRetryCount(fUserID);
        // Tested before the storing result, so the fifth failure locks the account even if the
        // count could not be written.
        if (users.RetryCounter() >= kMaxRetryCount) {
            // Locked for this run whether or not the file takes the mark.
            users.SetUser(user, QStringLiteral("Account_Locked"), EnumName(Yes));
            fContext.LogActivity(name, LogonMsg::AccountIsLocked);
            fContext.Prompt.Inform(UserMsg::UserText(UserMsg::AccountLocked));
        } else if (!counted) {
            fContext.Prompt.Error(users.Error()); // the failure could not be stored
        } else {
            QString text = error;
            // With a limit of 5 and a counter of 2, %d becomes 3.
            fContext.Prompt.Inform(
                text.replace(QLatin1String("%d"), QString::number(kMaxRetryCount - users.RetryCounter())));
        }
    } else {
        // The store refused the logon for a reason other than a wrong password, so no attempt is
        // counted.
        fContext.Prompt.Error(users.Error());
    }
    Changed();
    return fValidLogon;
}

// ---- TKAVLogonModel -----------------------------------------------------------------------------

TKAVLogonModel::TKAVLogonModel(TLogonContext &aContext, TChannel aChannel)
    : TLogonModelBase(aContext, aChannel, kKAVLogonSize)
{
    // A value that cannot be read (changed by hand since the start) leaves the box and the name empty.
    try {
        fRememberUserName = aContext.Settings.RememberUserName();
        // The last user is read only when the box is ticked.
        if (fRememberUserName)
            SetUserID(aContext.Settings.LastUser());
    } catch (const EQeltError &) {
    }
}

void TKAVLogonModel::SetRememberUserName(bool aValue)
{
    if (fRememberUserName == aValue)
        return;
    fRememberUserName = aValue;
    Changed();
}

TDialogEnd TKAVLogonModel::OkClick()
{
    if (!CheckLogon())
        return TDialogEnd::deStay;
    // A setting that cannot be stored is told, and the logon stands.
    fContext.Settings.WriteOrTell(
        [this] {
            fContext.Settings.SetRememberUserName(fRememberUserName);
            // Unticked, the name stored earlier is left as it is.
            if (fRememberUserName)
                fContext.Settings.SetLastUser(UserID());
        },
        [this](const QString &aText) { fContext.Prompt.Warn(aText); });
    return TDialogEnd::deOk;
}

bool TKAVLogonModel::Execute(ILogonDialogs &aDialogs)
{
    for (;;) {
        const TDialogEnd end = aDialogs.ShowKAVLogon(*this);
        // Set in each round, so it reflects the last showing only.
        fCancelled = end == TDialogEnd::deCancel;
        if (end != TDialogEnd::deForgotPassword)
            return end == TDialogEnd::deOk && ValidLogon();
        // The same model is shown again, so the name and password left by the road appear in the
        // fields.
        ForgotPassword(aDialogs);
    }
}

void TKAVLogonModel::ForgotPassword(ILogonDialogs &aDialogs)
{
    TChangePasswordModel change(fContext, utNone, true, false);
    if (aDialogs.ShowChangePassword(change) != TDialogEnd::deOk || change.VerifiedUserNum() < 0)
        return;
    const int user = change.VerifiedUserNum();
    // Done before storing, so the old password is gone from the field even when the new one cannot
    // be stored.
    SetUserID(change.UserName());
    ClearPassword();
    if (!StoreNewPassword(fContext, user, change.NewPassword())) {
        fContext.Prompt.Error(fContext.Users.Error());
        return;
    }
    fContext.LogActivity(fContext.Users.GetUser(user, QStringLiteral("User_Name")), LogonMsg::PasswordReset);
    fContext.Prompt.Inform(LogonMsg::Text(LogonMsg::PasswordReset));
}

// ---- TLogonModel --------------------------------------------------------------------------------

TLogonModel::TLogonModel(TLogonContext &aContext, TChannel aChannel)
    : TLogonModelBase(aContext, aChannel, kLegacyLogonSize)
{
    QString last;
    try {
        last = aContext.Settings.LastUser();
    } catch (const EQeltError &) {
    }
    // An unreadable setting leaves the text empty and so falls back to the account name, just as a
    // missing one does.
    SetUserID(last.isEmpty() ? aContext.AccountName : last);
}

TDialogEnd TLogonModel::OkClick()
{
    // The result is not passed on here; it stays available through ValidLogon().
    CheckLogon();
    return TDialogEnd::deOk;
}
