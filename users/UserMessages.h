#pragma once
// The fixed texts of the user store. Those shown to the user or kept as an operation's error pass
// through TranslateText where they are used; each is marked and is an entry of the display-text table.
#include "foundation/StringResource.h"

#include <QLatin1StringView>

namespace UserMsg {

inline constexpr QLatin1StringView DatabaseCorrupted{
    QELT_TR_NOOP("User's database has been corrupted. \r\nPlease contact the administrator.")};
inline constexpr QLatin1StringView CannotAddUser{QELT_TR_NOOP("Cannot add user")};
inline constexpr QLatin1StringView InvalidLogon{QELT_TR_NOOP("Invalid Username or Password.")};
// Joined to InvalidLogon by a blank; the caller puts the number of attempts left in place of %d.
inline constexpr QLatin1StringView AttemptsLeft{QELT_TR_NOOP("You are left with %d more attempt(s).")};
inline constexpr QLatin1StringView AccountLocked{QELT_TR_NOOP(
    "You have exceeded the maximum number of attempts.\r\nYour account has been locked.\r\n\r\nPlease contact the "
    "administrator.")};
inline constexpr QLatin1StringView DuplicateProject{QELT_TR_NOOP("Duplicate project name")};
// The name of a user just added: this text followed by the id.
inline constexpr QLatin1StringView NewUserName{QELT_TR_NOOP("User ")};
inline constexpr QLatin1StringView UsersUpgradeFailed{QELT_TR_NOOP("Failed to Upgrade Users.xml file.")};
inline constexpr QLatin1StringView ActivityUpgradeFailed{QELT_TR_NOOP("Failed to Upgrade Activity.xml file.")};
inline constexpr QLatin1StringView AdministratorOnly{
    QELT_TR_NOOP("Only an administrator can change user accounts.")};
inline constexpr QLatin1StringView DeleteLoggedOnUser{QELT_TR_NOOP("Cannot delete the user that is logged on")};
inline constexpr QLatin1StringView PolicyNotMet{QELT_TR_NOOP("Password does not match password policy.")};

// A text above in the user-interface language.
inline QString UserText(QLatin1StringView aText)
{
    return TranslateText(QString(aText)); // QELT_TR_NOOP: the texts above
}

// Texts that reach no user as they stand (the operation's caller reports its own failure).
inline constexpr QLatin1StringView NoSuchUser{"There is no user number %1"};
inline constexpr QLatin1StringView NoSuchEntry{"The user has no entry number %1"};
inline constexpr QLatin1StringView NotAProperty{"Users have no property %1"};
inline constexpr QLatin1StringView BadValue{"%1 cannot take the value given"};
inline constexpr QLatin1StringView NotAHash{"A password must be stored as a password hash"};
inline constexpr QLatin1StringView BadSecurityDetail{"A security detail needs a question from 1 to 15"};
inline constexpr QLatin1StringView NoInstallKey{"The users file cannot be enciphered: no installation key"};
inline constexpr QLatin1StringView FileTooLarge{"The users file %1 is larger than 16 MB"};
inline constexpr QLatin1StringView CannotRead{"Cannot read the users file %1: %2"};
inline constexpr QLatin1StringView CannotDecipher{"The users file %1 cannot be deciphered"};

} // namespace UserMsg
