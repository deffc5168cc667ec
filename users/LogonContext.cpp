/*
 * Gives the logon code its clock, activity log and system account name, and writes a changed
 * password to the user store as a chain of separate writes.
 */
#include "users/LogonContext.h"

#include "property_model/PropertyProject.h"
#include "users/LogonMessages.h"
#include "users/UserComponent.h"
#include "users/UserFields.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

QDateTime TLogonContext::CurrentTime() const
{
    return Now ? Now() : QDateTime::currentDateTime();
}

void TLogonContext::LogActivity(const QString &aUserName, QLatin1StringView aAction) const
{
    Project.AddActivity(aUserName, LogonMsg::Text(aAction));
}

QString SystemAccountName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit, so 16384 bytes are used; a record too large for the
    // buffer yields an empty name.
    std::vector<char> buffer(size_t(size > 0 ? size : 16384));
    passwd entry{};
    passwd *found = nullptr;
    // A missing account also returns 0, with found left null, so both are checked.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_name)
        return {};
    return QString::fromLocal8Bit(found->pw_name);
}

bool StoreNewPassword(const TLogonContext &aContext, int aUserNum, const QString &aPassword)
{
    TUsers &users = aContext.Users;
    const QString hash = users.GetHashedValue(aUserNum, aPassword);
    if (hash.isEmpty())
        return false;
    // The first failure stops the chain without undoing earlier writes.
    return users.SavePasswordHistory(aUserNum, hash) && users.SetUser(aUserNum, QStringLiteral("Password"), hash)
           && users.SetUser(aUserNum, QStringLiteral("Change_Password"), QStringLiteral("No"))
           && users.SetUser(aUserNum, QStringLiteral("PasswordSetDate"),
                            UserDateText(aContext.CurrentTime().date()));
}
