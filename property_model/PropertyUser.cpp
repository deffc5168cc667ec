// The user property objects: metadata at creation and the indexed events in place of the owner's
// hooks.
#include "property_model/PropertyUser.h"

namespace {

// The indexed events of the two-index classes: fired when assigned; a set event's result is unused.
template <class TSet>
void FireSet(const TSet &aEvent, int aUserNum, int aNum, const QString &PropName, const QString &PropValue)
{
    // An unassigned event is skipped silently, so the value then stays in the property object
    // alone.
    if (aEvent)
        aEvent(aUserNum, aNum, PropName, PropValue);
}

// False leaves Text as it came and tells the caller that no event supplied it; true is returned
// whenever the event ran, even if it gave an empty text.
template <class TGet>
bool FireGet(const TGet &aEvent, int aUserNum, int aNum, const QString &PropName, QString &Text)
{
    if (!aEvent)
        return false;
    Text = aEvent(aUserNum, aNum, PropName);
    return true;
}

} // namespace

// --- TPropUser ---

QELT_PROP_DEFINE(TPropUser);

TPropUser::TPropUser(QObject *aOwner) : TPropBase(aOwner)
{
    SetHelpPrefix(QStringLiteral("User_Manager_"));
    AddBaseType(QStringLiteral("User_Name"), btName);
    AddBaseType(QStringLiteral("Password"), btpassword);
    // All the names in this list share the limit of 32, so a field that needs another limit must
    // leave the list and get a call of its own.
    for (const char *name : {"User_Name", "First_Name", "Last_Name", "Phone", "E_Mail", "Password"})
        AddMaxLength(QString::fromLatin1(name), 32);
    AddDescDisplayStr(QStringLiteral("E_Mail"), QStringLiteral("E-Mail Address"));
    for (const char *name : {"User_ID", "User_Type", "Retry_Count", "PasswordSetDate", "TempPasswordAge"})
        Hidden(QString::fromLatin1(name));
    Disable(QStringLiteral("Change_Password"));
    Disable(QStringLiteral("Account_Locked"));
}

// The event gets the text GetPropValue gives for PropName when the hook runs, so the property must
// hold its new value by then. UserNum alone identifies the user and has to be set beforehand.
void TPropUser::DoSetProperty(const QString &PropName)
{
    if (OnSetUser)
        OnSetUser(UserNum, PropName, GetPropValue(PropName));
}

bool TPropUser::DoGetProperty(const QString &PropName, QString &Text)
{
    if (!OnGetUser)
        return false;
    Text = OnGetUser(UserNum, PropName);
    return true;
}

// --- TPropUserProj ---

QELT_PROP_DEFINE(TPropUserProj);

TPropUserProj::TPropUserProj(QObject *aOwner) : TPropBase(aOwner)
{
    Disable(QStringLiteral("Project_Name"));
}

// The field is stored before the event fires, so a handler that reads Project_Name back sees the
// new value. Nothing is compared with the old value: assigning the same name twice fires twice.
// With UserNum 2 and ProjNum 0 the event receives 2, 0, "Project_Name" and the value.
void TPropUserProj::WriteProject_Name(const QString &aValue)
{
    fProject_Name = aValue;
    FireSet(OnSetUserProj, UserNum, ProjNum, QStringLiteral("Project_Name"), aValue);
}

void TPropUserProj::DoSetProperty(const QString &PropName)
{
    // FireSet tests the event too, but its arguments are evaluated before it runs; this outer test
    // spares the GetPropValue call when no event is assigned.
    if (OnSetUserProj)
        FireSet(OnSetUserProj, UserNum, ProjNum, PropName, GetPropValue(PropName));
}

bool TPropUserProj::DoGetProperty(const QString &PropName, QString &Text)
{
    return FireGet(OnGetUserProj, UserNum, ProjNum, PropName, Text);
}

// --- TPropUserPasswords ---

QELT_PROP_DEFINE(TPropUserPasswords);

TPropUserPasswords::TPropUserPasswords(QObject *aOwner) : TPropBase(aOwner)
{
    Disable(QStringLiteral("Password"));
}

// Password has no writer of its own in this class, so its value goes to the event through this
// hook rather than at the moment of assignment.
void TPropUserPasswords::DoSetProperty(const QString &PropName)
{
    if (OnSetUserPassword)
        FireSet(OnSetUserPassword, UserNum, PasswordNum, PropName, GetPropValue(PropName));
}

bool TPropUserPasswords::DoGetProperty(const QString &PropName, QString &Text)
{
    return FireGet(OnGetUserPassword, UserNum, PasswordNum, PropName, Text);
}

// --- TPropUserSecurityDetail ---

QELT_PROP_DEFINE(TPropUserSecurityDetail);

TPropUserSecurityDetail::TPropUserSecurityDetail(QObject *aOwner) : TPropBase(aOwner)
{
    Disable(QStringLiteral("Security_Question"));
    Disable(QStringLiteral("Security_Answer"));
}

// Store first, fire second, as for Project_Name. The literal must match the published name, since
// it is how a handler tells the question from the answer.
void TPropUserSecurityDetail::WriteSecurity_Question(const QString &aValue)
{
    fSecurity_Question = aValue;
    FireSet(OnSetUserSecurityDetail, UserNum, SecurityQuestionNum, QStringLiteral("Security_Question"), aValue);
}

void TPropUserSecurityDetail::WriteSecurity_Answer(const QString &aValue)
{
    fSecurity_Answer = aValue;
    FireSet(OnSetUserSecurityDetail, UserNum, SecurityQuestionNum, QStringLiteral("Security_Answer"), aValue);
}

void TPropUserSecurityDetail::DoSetProperty(const QString &PropName)
{
    if (OnSetUserSecurityDetail)
        FireSet(OnSetUserSecurityDetail, UserNum, SecurityQuestionNum, PropName, GetPropValue(PropName));
}

// Question and answer share one event: SecurityQuestionNum picks the entry and PropName picks
// which of its two texts is wanted.
bool TPropUserSecurityDetail::DoGetProperty(const QString &PropName, QString &Text)
{
    return FireGet(OnGetUserSecurityDetail, UserNum, SecurityQuestionNum, PropName, Text);
}
