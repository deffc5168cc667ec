// The account groups of the conventional panels' dialers.
#include "property_model/PropertyAccount.h"

#include "property_model/PropConvMessages.h"

using namespace PropReg;

// Fills the registry that the inspector and editors read for a dialer account, and routes the
// account's hooks to an indexed handler pair. The constructors only register metadata; values move
// later, when a setter or getter hook reaches DoSetProperty or DoGetProperty. Both pass AccountNum
// along, so one owner handler can tell the accounts apart; it starts at 0 and must be set before
// bound handlers run.
QELT_PROP_DEFINE(TPropAccount);

TPropAccount::TPropAccount(QObject *aOwner) : TPropBase(aOwner)
{
    SetHelpFolder(QStringLiteral("KRO_CONV/"));
    // Folder, prefix and property name join into the help page: Account_ID gives
    // "KRO_CONV/Account_Account_ID.HTM".
    SetHelpPrefix(QStringLiteral("Account_"));
    // The two format names are the same in every language.
    AddValueDisplayStr(QStringLiteral("Event_Format"), QStringLiteral("rf42"), QStringLiteral("4/2"));
    AddValueDisplayStr(QStringLiteral("Event_Format"), QStringLiteral("rfCID"), QStringLiteral("CID"));
    Caption(*this, QStringLiteral("Account_ID"), QELT_TR_NOOP("Account ID"));
    AddBaseType(QStringLiteral("Account_ID"), btHex);
    Length(*this, QStringLiteral("Account_ID"), 4, 4, PropConvMsg::AccountCodeLength, {4});
    for (const char *phone : {"Primary_Phone", "Secondary_Phone"}) {
        AddBaseType(QString::fromLatin1(phone), btModemPhone);
        MaxLen(*this, QString::fromLatin1(phone), 32);
    }
    Caption(*this, QStringLiteral("Primary_Phone"), QELT_TR_NOOP("Primary Phone"));
    Caption(*this, QStringLiteral("Secondary_Phone"), QELT_TR_NOOP("Secondary Phone"));
    Range(*this, QStringLiteral("Retry_Count"), 5, 10, PropConvMsg::RetryCountRange);
    Range(*this, QStringLiteral("Retry_Time"), 5, 10, PropConvMsg::RetryTimeRange);
    Caption(*this, QStringLiteral("Send_Restoral"), QELT_TR_NOOP("Send Restoral"));
}

void TPropAccount::DoSetProperty(const QString &PropName)
{
    FireSet(*this, OnSetAccount, AccountNum, PropName);
}

bool TPropAccount::DoGetProperty(const QString &PropName, QString &Text)
{
    return FireGet(OnGetAccount, AccountNum, PropName, Text);
}

QELT_PROP_DEFINE(TPropPLMAccount);

TPropPLMAccount::TPropPLMAccount(QObject *aOwner) : TPropAccount(aOwner)
{
    // Runs after the base constructor, so it replaces "KRO_CONV/"; the "Account_" prefix and all
    // other metadata stay.
    SetHelpFolder(QStringLiteral("KRO_PLUS/"));
}
