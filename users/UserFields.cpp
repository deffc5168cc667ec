/*
 * Translates between the text a user property shows and the text its attribute in the users
 * document holds. One table gives each property its attribute, its kind and two fallback values;
 * reading deciphers and checks by kind, and encoding checks first and then enciphers. Both
 * directions share one normalising step, so a value has a single stored spelling. Passwords stand
 * apart: they are stored as hashes without the installation key's cipher. The id can be read but
 * not encoded, and a separate check vets the ids of a whole document.
 */
#include "users/UserFields.h"

#include "foundation/Crypto.h"
#include "property_model/PropertyType.h"
#include "users/PasswordHash.h"
#include "users/UserMessages.h"

#include <QRegularExpression>
#include <QSet>

#include <iterator>

namespace {

using K = TUserFieldKind;

// The TPropUser properties in their published order. "ResetPassword" has no property.
constexpr TUserField kUserFields[] = {
    {"User_ID", "id", K::Id, "-1", "-1"},
    {"User_Name", "UserName", K::Text, "", ""},
    {"First_Name", "FirstName", K::Text, "", ""},
    {"Last_Name", "LastName", K::Text, "", ""},
    {"Phone", "Phone", K::Text, "", ""},
    {"E_Mail", "EMail", K::Text, "", ""},
    {"Password", "Password", K::Password, "", ""},
    {"Change_Password", "ChangePassword", K::NoYes, "Yes", "Yes"},
    {"User_Type", "Authority", K::Role, "Visitor", "Visitor"},
    {"Retry_Count", "RetryCount", K::Count, "0", "5"},
    {"PasswordSetDate", "PasswordSetDate", K::Date, "", ""},
    {"TempPasswordAge", "TempPasswordAge", K::DateTime, "", ""},
    {"Account_Locked", "AccountLocked", K::NoYes, "No", "Yes"},
};

// The first format is also the one written; the second is only for reading. "3/7/2024" fails the
// first, passes the second and is written back as "03/07/2024".
constexpr QLatin1StringView kDateFormats[] = {QLatin1StringView("MM/dd/yyyy"), QLatin1StringView("M/d/yyyy")};
constexpr QLatin1StringView kDateTimeFormats[] = {QLatin1StringView("MM/dd/yyyy HH:mm:ss"),
                                                  QLatin1StringView("M/d/yyyy H:mm:ss")};

// The value in its one stored spelling, or empty when it is none of the kind's values.
QString Normalised(TUserFieldKind aKind, const QString &aValue)
{
    switch (aKind) {
    case K::Id: return {};
    case K::Text: return aValue;
    // The legacy digest is accepted so that old accounts can still be read; EncodeUserField
    // refuses to write one.
    case K::Password: return IsPasswordHash(aValue) || IsLegacyPasswordDigest(aValue) ? aValue : QString();
    case K::NoYes: {
        TNoYes value;
        return TryEnumValue(aValue, value) ? EnumName(value) : QString();
    }
    case K::Role: {
        TAuthority value;
        return TryEnumValue(aValue, value) ? EnumName(value) : QString();
    }
    case K::Count: {
        bool ok = false;
        const int count = aValue.toInt(&ok);
        // Comparing with the number's own text refuses "03" and "+3", which toInt accepts, so that
        // equal counts are also equal as text.
        return ok && count >= 0 && count <= kMaxRetryCount && aValue == QString::number(count) ? aValue
                                                                                               : QString();
    }
    case K::Date: {
        const QDate date = ParseUserDate(aValue);
        return date.isValid() ? UserDateText(date) : QString();
    }
    case K::DateTime: {
        const QDateTime time = ParseUserDateTime(aValue);
        return time.isValid() ? UserDateTimeText(time) : QString();
    }
    }
    return {};
}

} // namespace

// Property names match in any case, while FindUserAttribute below wants the exact spelling, since
// XML names are case-sensitive.
const TUserField *FindUserField(QStringView aPropName)
{
    for (const TUserField &field : kUserFields)
        if (aPropName.compare(QLatin1StringView(field.Prop), Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

const TUserField *FindUserAttribute(const char *aAttr)
{
    for (const TUserField &field : kUserFields)
        if (qstrcmp(field.Attr, aAttr) == 0)
            return &field;
    return nullptr;
}

QString ReadEnciphered(const TXMLNode &aNode, const char *aAttr)
{
    return DecryptWithInstallKey(aNode.AttributeText(aAttr));
}

void WriteEnciphered(TXMLNode &aNode, const char *aAttr, const QString &aValue)
{
    const QString cipher = EncryptWithInstallKey(aValue);
    // An empty cipher for a value that is not empty means enciphering failed. Raising here keeps
    // the attribute from being overwritten with nothing.
    if (cipher.isEmpty() && !aValue.isEmpty())
        throw EQeltError(QString(UserMsg::NoInstallKey));
    aNode.SetByName(aAttr, cipher);
}

// Only the plain spelling of a number is an id: "7" gives 7, but "007" and an empty text give -1.
int UserIdOf(IUsers::TXMLUserType &aUser)
{
    const QString text = aUser.AttributeText("id");
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok && text == QString::number(id) ? id : -1;
}

bool UserIdsAreSound(IUsers::TXMLUsersType &aUsers)
{
    // NextID: text that is no number reads as 0 (the ids in the file then count); a number must be
    // one an id may be, whatever its size.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?[0-9]+\\s*$"));
    const QString next = aUsers.AttributeText("NextID");
    // Digits too many for 64 bits still match the pattern but fail toLongLong, so they are refused
    // instead of being taken for text that is no number.
    if (number.match(next).hasMatch()) {
        bool ok = false;
        const qlonglong value = next.trimmed().toLongLong(&ok);
        if (!ok || value < 0 || value > kMaxUserId)
            return false;
    }
    QSet<int> seen;
    for (int i = 0; i < aUsers.Count(); ++i) {
        const int id = UserIdOf(*aUsers.User(i));
        // Refuses the -1 of an unreadable id along with duplicates. Logon state and rights are
        // kept by id, so two accounts sharing one would share them too.
        if (id <= 0 || id > kMaxUserId || seen.contains(id))
            return false;
        seen.insert(id);
    }
    return true;
}

// A missing value and an unreadable one give different results: an empty RetryCount reads as "0",
// but one that does not decipher to a valid count reads as "5". Likewise AccountLocked gives "No"
// when empty and "Yes" when damaged.
QString ReadUserField(IUsers::TXMLUserType &aUser, const TUserField &aField)
{
    if (aField.Kind == K::Id)
        return QString::number(UserIdOf(aUser));
    const QString stored = aUser.AttributeText(aField.Attr);
    if (stored.isEmpty())
        return QString::fromLatin1(aField.Empty);
    const QString value = aField.Kind == K::Password ? stored : DecryptWithInstallKey(stored);
    const QString normalised = Normalised(aField.Kind, value);
    if (normalised.isEmpty() && aField.Kind != K::Text)
        return QString::fromLatin1(aField.Unreadable);
    return normalised;
}

// On false aStored is unchanged. An accepted empty value clears it, and the property then reads as
// its default.
bool EncodeUserField(const TUserField &aField, const QString &aValue, QString &aStored)
{
    if (aField.Kind == K::Id)
        return false;
    if (aValue.isEmpty()) {
        // No date, no password and no text are values; an empty flag, role or count is not.
        if (aField.Kind != K::Text && aField.Kind != K::Password && aField.Kind != K::Date
            && aField.Kind != K::DateTime)
            return false;
        aStored.clear();
        return true;
    }
    if (aField.Kind == K::Password) {
        // Only the new form is written; a digest or a password in the clear never is.
        if (!IsPasswordHash(aValue))
            return false;
        aStored = aValue;
        return true;
    }
    const QString normalised = Normalised(aField.Kind, aValue);
    if (normalised.isEmpty())
        return false;
    aStored = EncryptWithInstallKey(normalised);
    // An empty cipher is a failure here too, told by the result and not by an exception as in
    // WriteEnciphered.
    return !aStored.isEmpty();
}

QString UserDateText(const QDate &aDate)
{
    return aDate.toString(kDateFormats[0]);
}

QString UserDateTimeText(const QDateTime &aTime)
{
    return aTime.toString(kDateTimeFormats[0]);
}

// Tries the formats in order and takes the first valid date; text that fits neither, empty text
// included, gives an invalid date for the caller to test.
QDate ParseUserDate(const QString &aText)
{
    for (const QLatin1StringView format : kDateFormats) {
        const QDate date = QDate::fromString(aText, format);
        if (date.isValid())
            return date;
    }
    return {};
}

QDateTime ParseUserDateTime(const QString &aText)
{
    for (const QLatin1StringView format : kDateTimeFormats) {
        const QDateTime time = QDateTime::fromString(aText, format);
        if (time.isValid())
            return time;
    }
    return {};
}
