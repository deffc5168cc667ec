#pragma once
// The properties of a user (TPropUser) and the attributes behind them: one table, read by the store
// for every value it reads or writes by name. Also the text forms of the dates in the users file,
// fixed whatever the locale: "MM/dd/yyyy" and "MM/dd/yyyy HH:mm:ss".
#include "users/IUsers.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <cstdint>

enum class TUserFieldKind : std::uint8_t {
    Id,       // plain decimal integer; read-only
    Text,     // enciphered text
    Password, // a password hash (PasswordHash.h), or empty
    NoYes,    // enciphered "No" or "Yes"
    Role,     // enciphered TAuthority name, "auOperator" with its prefix
    Count,    // enciphered "0" to "5"
    Date,     // enciphered "MM/dd/yyyy", or empty
    DateTime, // enciphered "MM/dd/yyyy HH:mm:ss", or empty
};

struct TUserField
{
    const char *Prop; // the TPropUser property
    const char *Attr; // the attribute of "User"
    TUserFieldKind Kind;
    // What an empty (or missing) attribute reads as: what a file of an older layout, which lacks the
    // later attributes, means by it.
    const char *Empty;
    // What a value that does not decipher or does not fit its kind reads as: the side of each rule
    // that grants nothing (locked, must change, least role, no date).
    const char *Unreadable;
};

// The field of a TPropUser property (letter case ignored), or nullptr.
const TUserField *FindUserField(QStringView aPropName);
// The field of an attribute of "User", or nullptr.
const TUserField *FindUserAttribute(const char *aAttr);

// The highest failed-attempt count: the account is locked at it.
inline constexpr int kMaxRetryCount = 5;

// The value of a field as the property shows it: deciphered and checked against its kind.
QString ReadUserField(IUsers::TXMLUserType &aUser, const TUserField &aField);
// The stored text for aValue, or false when aValue is no value of the field's kind (aValue of a
// Password field must already be a hash or empty; Id fields are never written).
bool EncodeUserField(const TUserField &aField, const QString &aValue, QString &aStored);

// The enciphered attributes of any element of the document: the value, or "" for an empty or
// undecipherable text. Writing raises EQeltError when a text cannot be enciphered (no installation
// key), so that the edit it is part of is undone rather than saved with the value lost.
QString ReadEnciphered(const TXMLNode &aNode, const char *aAttr);
void WriteEnciphered(TXMLNode &aNode, const char *aAttr, const QString &aValue);

// The user's collection of class T when it has one; nullptr (and nothing created) when not.
template <class T>
TXMLRef<T> FindUserList(IUsers::TXMLUserType &aUser)
{
    const TXMLRef<TXMLNode> node = aUser.FindChildNode(T::Def.Tag);
    return node ? TXMLNode::Cast<T>(node) : nullptr;
}
// The number of entries of the user's collection of class T (0 when it has none).
template <class T>
int CountUserList(IUsers::TXMLUserType &aUser)
{
    const TXMLRef<T> list = FindUserList<T>(aUser);
    return list ? list->Count() : 0;
}

// The user's id; -1 when it is not a decimal integer.
int UserIdOf(IUsers::TXMLUserType &aUser);
// The highest id a user may have. Ids are given one at a time and never again, so no store comes
// near it; a file beyond it was made elsewhere, and an id past it would overflow.
inline constexpr int kMaxUserId = 999999999;
// Whether every user of the document has an id of its own: a positive decimal integer up to
// kMaxUserId that no other user has, and whether NextID, where it is a decimal integer, lies from 0
// to kMaxUserId. Accounts are found by id, so a repeated id would let one account act with another's
// rights; such a document is no users file of ours.
bool UserIdsAreSound(IUsers::TXMLUsersType &aUsers);

QString UserDateText(const QDate &aDate);
QString UserDateTimeText(const QDateTime &aTime);
// Invalid for a text of another form.
QDate ParseUserDate(const QString &aText);
QDateTime ParseUserDateTime(const QString &aText);
