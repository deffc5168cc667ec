// The user store's account rules: adding and deleting users, logon and lock-out, the password policy
// and the password history.
#include "users/UserComponent.h"

#include "foundation/UserPrompt.h"
#include "users/UserFields.h"
#include "users/UserMessages.h"

#include <QRegularExpression>

namespace {

// The last passwords a user may not take again, the current one included.
constexpr int kPasswordHistorySize = 8;

// 8 to 16 characters with at least one capital, one special character, one digit and one small letter.
const QRegularExpression &PolicyPattern()
{
    // Compiled once, on the first call. Each lookahead scans from the start, so the four kinds may
    // stand in any order. The dot accepts other characters too, a space for one, which is why
    // PasswordValidation also checks each character with IsPasswordCharacter.
    static const QRegularExpression pattern(
        QStringLiteral("^(?=.*[A-Z])(?=.*[!@#$&*])(?=.*[0-9])(?=.*[a-z]).{8,16}$"));
    return pattern;
}

// The 68 characters a password may hold.
bool IsPasswordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    // Plain ASCII ranges, 26 + 26 + 10, plus the six special characters. A Unicode letter test
    // would let accented letters in.
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9')
           || QStringView(u"!#$&*@").contains(c);
}

} // namespace

// ---- Adding and deleting ------------------------------------------------------------------------

bool TUsers::AddUser(TAuthority aAuthority, const QString &aPassword)
{
    fError.clear();
    // An empty store has no administrator who could log on, so its first user is added without the
    // administrator check. Taken before the edit, because NumUsers() changes with it and the value
    // is needed again below.
    const bool first = NumUsers() == 0;
    if (!first && !IsAdministrator(LoggedOnUserNum()))
        return Refuse(UserMsg::AdministratorOnly);
    // One past the highest id ever given: NextID, or any id in the file when NextID cannot be read.
    // The file's ids were judged at open (UserIdsAreSound); past kMaxUserId no id is given, so none
    // overflows.
    int last = qMax(0, fXMLUsers->AttributeText("NextID").toInt());
    // With NextID 5 and ids 1, 2 and 7 in the file, last becomes 7 and the new user gets 8. With
    // NextID 7 and user 7 deleted, it is 8 as well, so a deleted user's id does not return.
    for (int i = 0; i < NumUsers(); ++i)
        last = qMax(last, UserIdOf(*fXMLUsers->User(i)));
    if (last >= kMaxUserId)
        return Refuse(UserMsg::CannotAddUser);
    const int id = last + 1;

    // The caller's password counts for id 1 alone; any other user gets a generated one and
    // aPassword is ignored. This is not the same test as first: an emptied store with NextID 4
    // gives its next user id 5 and a temporary password.
    const QString tempPassword = id == 1 ? QString() : NewTemporaryPassword();
    const QByteArray salt = NewPasswordSalt();
    const QString hash = HashPassword(id == 1 ? aPassword : tempPassword, salt, fOptions.PasswordIterations);
    // For id 1 an empty hash is accepted if the password given was empty too, so a failed hashing
    // is not stored as "no password". Any other id must have a hash.
    const bool hashed = !salt.isEmpty() && (id == 1 ? hash.isEmpty() == aPassword.isEmpty() : !hash.isEmpty());
    const QDateTime now = Now();
    QString role;
    AuthorityToStr(aAuthority, false, role);
    const bool added =
        hashed && Edit([&] {
            // Despite its name, NextID holds the last id given, which matches the "+ 1" above.
            fXMLUsers->Set_NextID(id);
            const IXMLUser user = fXMLUsers->Add();
            user->Set_id(id);
            WriteEnciphered(*user, "UserName", UserMsg::UserText(UserMsg::NewUserName) + QString::number(id));
            for (const char *attr : {"FirstName", "LastName", "Phone", "EMail"})
                user->SetByName(attr, {});
            user->Set_Password(hash);
            WriteEnciphered(*user, "Authority", role);
            WriteEnciphered(*user, "ChangePassword", QStringLiteral("Yes"));
            WriteEnciphered(*user, "ResetPassword", QStringLiteral("No"));
            WriteEnciphered(*user, "AccountLocked", QStringLiteral("No"));
            WriteEnciphered(*user, "RetryCount", QStringLiteral("0"));
            WriteEnciphered(*user, "PasswordSetDate", UserDateText(now.date()));
            WriteEnciphered(*user, "TempPasswordAge", UserDateTimeText(now));
            return true;
        });
    if (!added)
        return Refuse(UserMsg::CannotAddUser);
    // The file gets just the hash, so this is where the temporary password stays readable. Set
    // after the edit succeeded, so it belongs to a user that exists.
    if (id != 1)
        fLastTempPassword = tempPassword;
    // Remembers the user that opened an empty store; a successful Logon sets this back to -1.
    if (first)
        fSetupId = id;
    LoadUsers();
    return true;
}

bool TUsers::DeleteUser(int UserNum)
{
    fError.clear();
    if (!ValidUserNum(UserNum)) {
        fError = QString(UserMsg::NoSuchUser).arg(UserNum);
        return false;
    }
    if (!IsAdministrator(LoggedOnUserNum()))
        return Refuse(UserMsg::AdministratorOnly);
    // Ids are compared, not positions: a position shifts when a user before it is deleted, an id
    // stays.
    if (UserIdOf(UserNode(UserNum)) == fLoggedOnId)
        return Refuse(UserMsg::DeleteLoggedOnUser);
    const bool deleted = Edit([&] {
        fXMLUsers->Delete(UserNum);
        return true;
    });
    fDetailsUserNum = -1; // the positions of the users after it moved
    FindCurrentUserAgain();
    return deleted;
}

// ---- Logon and lock-out -------------------------------------------------------------------------

void TUsers::SetCurrent(int aUserNum)
{
    const int id = UserIdOf(UserNode(aUserNum));
    // A verification belongs to one user: choosing another drops it, choosing the same one again
    // keeps it.
    if (id != fCurUserId)
        fVerifiedId = -1;
    fCurUserId = id;
    fCurUser->UserNum = aUserNum;
}

int TUsers::RetryCountOf(int aUserNum)
{
    const int stored = GetUser(aUserNum, QStringLiteral("Retry_Count")).toInt();
    if (!ValidUserNum(aUserNum))
        return stored;
    const auto counted = fFailures.find(UserIdOf(UserNode(aUserNum)));
    // The higher count wins. With 2 in the file and 4 in memory, after saves that failed, the
    // result is 4. Whoever lowers the stored count must therefore drop the fFailures entry as
    // well, or the old count stays in force.
    return counted == fFailures.end() ? stored : qMax(stored, counted->second);
}

bool TUsers::IsLocked(int aUserNum)
{
    // Either sign locks: the count reaching its limit, even if the mark was not written, or the
    // mark, even with a low count.
    return RetryCountOf(aUserNum) >= kMaxRetryCount
           || GetUser(aUserNum, QStringLiteral("Account_Locked")) == EnumName(Yes);
}

bool TUsers::Logon(int aUserNum, const QString &aPassword)
{
    fError.clear();
    fIsUserNameValid = ValidUserNum(aUserNum);
    if (!fIsUserNameValid)
        return Refuse(UserMsg::InvalidLogon);
    // Asked before the password is checked, so the right password does not open a locked account.
    if (IsLocked(aUserNum))
        return Refuse(UserMsg::AccountLocked);
    IUsers::TXMLUserType &user = UserNode(aUserNum);
    const QString stored = user.AttributeText("Password");
    // A wrong password changes no count here and leaves the current user as it was; counting is
    // the work of UpdateRetryCount.
    if (!VerifyPassword(stored, aPassword)) {
        Refuse(UserMsg::InvalidLogon);
        fError += QLatin1Char(' ') + UserMsg::UserText(UserMsg::AttemptsLeft);
        return false;
    }
    SetCurrent(aUserNum);
    fLoggedOnId = fCurUserId;
    fSetupId = -1;

    // The account written back once: the digest of an earlier version becomes a hash, a hash of
    // fewer iterations than this store makes is made again (under the same salt, which the history
    // shares), and a missing set date becomes today. A failed save leaves the file as it was; the
    // logon stands.
    TPasswordHash parsed;
    const bool legacy = IsLegacyPasswordDigest(stored);
    // A hash with more iterations than the option asks for is left alone; this step raises the
    // number and does not lower it.
    const bool weak =
        !legacy && ParsePasswordHash(stored, parsed) && parsed.Iterations < fOptions.PasswordIterations;
    const bool noSetDate = user.AttributeText("PasswordSetDate").isEmpty();
    if (legacy || weak || noSetDate) {
        const QString hash = legacy ? HashPassword(aPassword, NewPasswordSalt(), fOptions.PasswordIterations)
                             : weak ? HashPassword(aPassword, parsed.Salt, fOptions.PasswordIterations)
                                    : QString();
        const QString today = UserDateText(Now().date());
        Edit([&] {
            IUsers::TXMLUserType &node = UserNode(aUserNum);
            // Empty when just the date is missing or when hashing failed; writing it would wipe a
            // working password.
            if (!hash.isEmpty())
                node.Set_Password(hash);
            if (noSetDate)
                WriteEnciphered(node, "PasswordSetDate", today);
            return true;
        });
    }
    return true;
}

bool TUsers::LoadUserDetails(int aUserNum)
{
    if (!ValidUserNum(aUserNum))
        return false;
    SetCurrent(aUserNum);
    return true;
}

// More than a test: the first user whose name matches, letter case ignored, becomes the current
// user. IsUserAccountLocked and UpdateRetryCount depend on that choice.
bool TUsers::IsValidUserName(const QString &aUsername)
{
    // An empty name would find a user whose name cannot be deciphered.
    if (aUsername.isEmpty())
        return false;
    for (int i = 0; i < NumUsers(); ++i)
        if (GetUser(i, QStringLiteral("User_Name")).compare(aUsername, Qt::CaseInsensitive) == 0)
            return LoadUserDetails(i);
    return false;
}

bool TUsers::IsUserAccountLocked(const QString &aUserName)
{
    // Answers for the current user alone. For any other name the result is false, which does not
    // mean that the account is open.
    const int userNum = IndexOfId(fCurUserId);
    if (userNum < 0 || GetUser(userNum, QStringLiteral("User_Name")).compare(aUserName, Qt::CaseInsensitive) != 0)
        return false;
    fRetryCounter = RetryCountOf(userNum);
    if (!IsLocked(userNum))
        return false;
    // True when both fields already hold what the edit below writes, so further attempts on a
    // locked account do not save the file again.
    const bool marked = GetUser(userNum, QStringLiteral("Account_Locked")) == EnumName(Yes)
                        && GetUser(userNum, QStringLiteral("Change_Password")) == EnumName(No);
    if (fRetryCounter >= kMaxRetryCount && !marked)
        Edit([&] {
            WriteEnciphered(UserNode(userNum), "AccountLocked", QStringLiteral("Yes"));
            WriteEnciphered(UserNode(userNum), "ChangePassword", QStringLiteral("No"));
            return true;
        });
    Refuse(UserMsg::AccountLocked);
    fPrompt.Error(fError);
    return true;
}

bool TUsers::UpdateRetryCount(const QString &aUserName)
{
    fError.clear();
    const int userNum = IndexOfId(fCurUserId);
    const bool current =
        userNum >= 0 && GetUser(userNum, QStringLiteral("User_Name")).compare(aUserName, Qt::CaseInsensitive) == 0;
    // For a name that is not the current user's, the counter goes on from its last value and is
    // kept in memory only.
    if (current)
        fRetryCounter = RetryCountOf(userNum);
    if (fRetryCounter >= kMaxRetryCount)
        return true;
    ++fRetryCounter;
    if (!current)
        return true;
    // Counted before it is stored: a count the file cannot take still locks at the fifth.
    fFailures[fCurUserId] = fRetryCounter;
    // Traced with a limit of five: the file holds 4, the counter and fFailures become 5, and this
    // save fails. RetryCountOf then gives max(4, 5) = 5 and IsLocked is true, although the result
    // here is false.
    return Edit([&] {
        WriteEnciphered(UserNode(userNum), "RetryCount", QString::number(fRetryCounter));
        return true;
    });
}

// ---- Passwords ----------------------------------------------------------------------------------

QString TUsers::GetHashedValue(const QString &aPassword)
{
    return GetHashedValue(IndexOfId(fCurUserId), aPassword);
}

QString TUsers::GetHashedValue(int aUserNum, const QString &aPassword)
{
    QByteArray salt;
    // The salt of the user's present password is used again, so the same password with the same
    // iterations gives the same hash.
    if (ValidUserNum(aUserNum))
        salt = PasswordSaltOf(UserNode(aUserNum).AttributeText("Password"));
    if (salt.isEmpty())
        salt = NewPasswordSalt();
    return HashPassword(aPassword, salt, fOptions.PasswordIterations);
}

bool TUsers::PasswordValidation(const QString &aOldPassword, const QString &aNewPassword, const QString &aUsername,
                                const QString &aFirstName, const QString &aLastName, const QString &aEmail,
                                bool PasswordHistoryValidationApplicable)
{
    fError.clear();
    if (!PolicyPattern().match(aNewPassword).hasMatch())
        return Refuse(UserMsg::PolicyNotMet);
    for (const QChar c : aNewPassword)
        if (!IsPasswordCharacter(c))
            return Refuse(UserMsg::PolicyNotMet);
    const QString upper = aNewPassword.toUpper();
    // Letter case is ignored: first name "Ann" refuses "Hanna#2024x", as "HANNA#2024X" contains
    // "ANN". Empty names are skipped because every text contains the empty one.
    for (const QString *name : {&aUsername, &aFirstName, &aLastName, &aEmail})
        if (!name->isEmpty() && upper.contains(name->toUpper()))
            return Refuse(UserMsg::PolicyNotMet);
    if (!PasswordHistoryValidationApplicable)
        return true;
    TPasswordMatcher matcher(aNewPassword);
    if (matcher.Matches(aOldPassword))
        return Refuse(UserMsg::PolicyNotMet);
    // The history is that of the current user, whatever aUsername says. Without a current user
    // there are no entries to compare.
    const int userNum = IndexOfId(fCurUserId);
    for (int i = 0; i < NumPasswords(userNum); ++i)
        if (matcher.Matches(GetUserPassword(userNum, i, QStringLiteral("Password"))))
            return Refuse(UserMsg::PolicyNotMet);
    return true;
}

bool TUsers::SavePasswordHistory(int aUserIndx, const QString &aPassword)
{
    fError.clear();
    if (!ValidUserNum(aUserIndx)) {
        fError = QString(UserMsg::NoSuchUser).arg(aUserIndx);
        return false;
    }
    // Takes a finished hash, unlike SetUserPassword, which takes the password and hashes it. This
    // keeps a clear password out of the file.
    if (!IsPasswordHash(aPassword)) {
        fError = QString(UserMsg::NotAHash);
        return false;
    }
    if (!MayChange(aUserIndx, TChange::OwnPassword))
        return false;
    return Edit([&] {
        const IXMLUserPasswords history = UserNode(aUserIndx).UserPasswords();
        // The oldest entry stands first and goes first. A loop, because a file may hold more than
        // the limit: 10 entries shrink to 7, and the new one makes 8.
        while (history->Count() >= kPasswordHistorySize)
            history->Delete(0);
        history->Add()->Set_Password(aPassword);
        return true;
    });
}

void TUsers::LoadUserPasswords(int aUserNum)
{
    fPropUserPasswords.clear();
    for (int i = 0; i < NumPasswords(aUserNum); ++i) {
        auto entry = std::make_unique<TPropUserPasswords>();
        entry->UserNum = aUserNum;
        entry->PasswordNum = i;
        // The handlers hold this object and a position, not the entry itself. When
        // SavePasswordHistory drops the oldest, position 3 means what was at 4, so the list has to
        // be loaded again.
        entry->OnGetUserPassword = [this](int aUser, int aNum, const QString &aProp) {
            return GetUserPassword(aUser, aNum, aProp);
        };
        entry->OnSetUserPassword = [this](int aUser, int aNum, const QString &aProp, const QString &aValue) {
            return SetUserPassword(aUser, aNum, aProp, aValue);
        };
        fPropUserPasswords.push_back(std::move(entry));
    }
}

int TUsers::NumPasswords(int UserNum)
{
    // An unknown user counts 0, so the range checks in GetUserPassword and SetUserPassword refuse
    // a wrong UserNum as well.
    return ValidUserNum(UserNum) ? CountUserList<IUsers::TXMLUserPasswordsType>(UserNode(UserNum)) : 0;
}

QString TUsers::GetUserPassword(int UserNum, int PasswordNum, const QString &PropName)
{
    if (PropName.compare(QLatin1String("Password"), Qt::CaseInsensitive) != 0 || PasswordNum < 0
        || PasswordNum >= NumPasswords(UserNum))
        return {};
    const QString stored = FindUserList<IUsers::TXMLUserPasswordsType>(UserNode(UserNum))
                               ->UserPassword(PasswordNum)
                               ->AttributeText("Password");
    // Text that is neither a hash nor an earlier digest is returned as empty.
    return IsPasswordHash(stored) || IsLegacyPasswordDigest(stored) ? stored : QString();
}

bool TUsers::SetUserPassword(int UserNum, int PasswordNum, const QString &PropName, const QString &PropValue)
{
    fError.clear();
    if (PropName.compare(QLatin1String("Password"), Qt::CaseInsensitive) != 0) {
        fError = QString(UserMsg::NotAProperty).arg(PropName);
        return false;
    }
    if (PasswordNum < 0 || PasswordNum >= NumPasswords(UserNum)) {
        fError = QString(UserMsg::NoSuchEntry).arg(PasswordNum);
        return false;
    }
    if (!MayChange(UserNum, TChange::OwnPassword))
        return false;
    // PropValue is the clear password; it is hashed with the salt of the user's present password,
    // as the other history entries share it.
    const QString hash = GetHashedValue(UserNum, PropValue);
    if (hash.isEmpty()) {
        fError = QString(UserMsg::NotAHash);
        return false;
    }
    return Edit([&] {
        UserNode(UserNum).UserPasswords()->UserPassword(PasswordNum)->Set_Password(hash);
        return true;
    });
}
