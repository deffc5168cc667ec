// Users files and activity logs of the older layout, converted once at start-up. In that layout the
// users file is plain as a whole, a user's names, contact data, role and ResetPassword are enciphered
// with the built-in pass phrase rather than the installation key, Password holds the password itself
// enciphered the same way, and the activity log holds user names in the clear.
#include "users/UserComponent.h"

#include "file_formats/IActivity.h"
#include "foundation/Crypto.h"
#include "foundation/UserPrompt.h"
#include "users/UserFields.h"
#include "users/UserMessages.h"

namespace {

// Attributes enciphered with the built-in phrase in the older layout.
constexpr const char *kPhraseAttributes[] = {"UserName", "LastName",  "FirstName",    "Phone",
                                             "EMail",    "Authority", "ResetPassword"};

bool IsRoleName(const QString &aText)
{
    TAuthority role;
    return TryEnumValue(aText, role);
}

// Deciphers with the built-in phrase and enciphers with the installation key; an attribute the user
// does not have stays missing.
void ReEncipher(TXMLNode &aNode, const char *aAttr)
{
    if (aNode.HasAttribute(aAttr))
        WriteEnciphered(aNode, aAttr, DecryptWithBuiltInPhrase(aNode.AttributeText(aAttr)));
}

} // namespace

bool TUsers::UpgradeXMLsCheck()
{
    QByteArray joined;
    QString reason;
    if (!ReadUsersFileText(fFileName, joined, reason) || !IsPlainUsersText(joined))
        return false;
    // A plain file of the current layout (left plain by an interrupted run of an earlier version)
    // carries roles enciphered with this installation's key; converting it would empty its values.
    IXMLUsers document;
    if (!FalseOnError(reason, [&] {
            document = LoadUsersXML(joined, fFileName);
            return true;
        }))
        return false;
    return IsOlderLayout(*document);
}

bool TUsers::IsOlderLayout(IUsers::TXMLUsersType &aDocument)
{
    if (aDocument.Count() == 0)
        return false;
    for (int i = 0; i < aDocument.Count(); ++i)
        if (IsRoleName(ReadEnciphered(*aDocument.User(i), "Authority")))
            return false;
    return true;
}

bool TUsers::UpgradeUsersXML()
{
    fError.clear();
    return FalseOnError(fError, [&] {
        QByteArray joined;
        if (!ReadUsersFileText(fFileName, joined, fError))
            return false;
        if (!IsPlainUsersText(joined)) {
            fError = QString(UserMsg::CannotDecipher).arg(fFileName);
            return false;
        }
        const IXMLUsers document = LoadUsersXML(joined, fFileName);
        for (int i = 0; i < document->Count(); ++i) {
            const IXMLUser user = document->User(i);
            for (const char *attr : kPhraseAttributes)
                ReEncipher(*user, attr);
            const QString password = DecryptWithBuiltInPhrase(user->AttributeText("Password"));
            user->Set_Password(HashPassword(password, NewPasswordSalt(), fOptions.PasswordIterations));
            WriteEnciphered(*user, "ChangePassword", QStringLiteral("Yes"));
            WriteEnciphered(*user, "AccountLocked", QStringLiteral("No"));
            const auto projects = FindUserList<IUsers::TXMLUserProjsType>(*user);
            for (int p = 0; projects && p < projects->Count(); ++p)
                ReEncipher(*projects->UserProj(p), "Name");
        }
        document->Resync();
        return WriteUsersFile(fFileName, document->OwnerDocument().SaveToXML(), fError);
    });
}

bool EncryptActivityUserNames(const QString &aActivityFileName)
{
    QString error;
    return FalseOnError(error, [&] {
        const IXMLActivities log = LoadActivities(aActivityFileName);
        for (int i = 0; i < log->Count(); ++i) {
            const IXMLActivity entry = log->Activity(i);
            const QString name = entry->AttributeText("UserName");
            // A name this installation enciphered already is left as it is.
            if (!name.isEmpty() && DecryptWithInstallKey(name).isEmpty())
                WriteEnciphered(*entry, "UserName", name);
        }
        return log->OwnerDocument().Save(error);
    });
}

void UpgradeUserFiles(TUsers &aUsers, const QString &aActivityFileName, TUserPrompt &aPrompt)
{
    if (!aUsers.UpgradeXMLsCheck())
        return;
    if (!aUsers.UpgradeUsersXML())
        aPrompt.Inform(UserMsg::UserText(UserMsg::UsersUpgradeFailed));
    if (!EncryptActivityUserNames(aActivityFileName))
        aPrompt.Inform(UserMsg::UserText(UserMsg::ActivityUpgradeFailed));
}
