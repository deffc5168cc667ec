// The account groups of the conventional dialers: the indexed pair with the account's number, never
// the plain pair; metadata of the two account classes.
#include "property_model/PropertyAccount.h"

#include <gtest/gtest.h>

TEST(PropAccount, FiresItsIndexedPairWithTheAccountNumber)
{
    TPropAccount account;
    account.AccountNum = 2;
    QStringList log;
    // The plain pair is assigned as well, so that a wrong call to it would add a line to the log.
    account.OnSetProperty = [&](TPropBase *, const QString &n, const QString &) {
        log << "OnSetProperty " + n;
        return true;
    };
    account.OnGetProperty = [&](TPropBase *, const QString &n) {
        log << "OnGetProperty " + n;
        return QString();
    };
    account.OnSetAccount = [&](int num, const QString &n, const QString &v) {
        log << QStringLiteral("set %1 %2 %3").arg(num).arg(n, v);
        return true;
    };
    account.OnGetAccount = [&](int num, const QString &n) {
        log << QStringLiteral("get %1 %2").arg(num).arg(n);
        return n == "Retry_Time" ? QStringLiteral("7") : QString();
    };
    account.SetEvent_Format(rf42);
    // The getter asks the owner first and takes its text 7 in place of its own value. The log then
    // holds one line for the setter and one for this read, both with number 2.
    EXPECT_EQ(account.GetRetry_Time(), 7);
    EXPECT_EQ(log, (QStringList{"set 2 Event_Format rf42", "get 2 Retry_Time"}));

    // Unassigned events: nothing fires, and a read keeps the value.
    TPropAccount silent;
    EXPECT_EQ(silent.GetAccount_ID(), "FFFF");
}

TEST(PropAccount, InitialValuesAndMetadata)
{
    TPropAccount a;
    EXPECT_EQ(a.GetEvent_Format(), rfCID);
    EXPECT_EQ(a.GetRetry_Count(), 5);
    EXPECT_EQ(a.GetSend_Restoral(), Yes);
    // The limit shows up twice: 4 is both the length named in this message and the result of
    // MinLength below.
    EXPECT_EQ(a.ErrorStr("Account_ID", Len), "Account Code Length must be equal to 4");
    EXPECT_EQ(a.ErrorStr("Retry_Time", MaxVal), "Retry Time value must be between 5 and 10");
    EXPECT_EQ(a.MinLength("Account_ID"), 4);
    EXPECT_EQ(a.BaseType("Account_ID"), btHex);
    EXPECT_EQ(a.DisplayValue("Event_Format", "rf42"), "4/2");
    EXPECT_EQ(a.DisplayDesc("Send_Restoral"), "Send Restoral");
    EXPECT_EQ(a.HelpFolder(), "KRO_CONV/");
    TPropPLMAccount plm;
    EXPECT_EQ(plm.HelpFolder(), "KRO_PLUS/");
    EXPECT_EQ(plm.HelpPrefix(), "Account_");
    // The two classes differ in their help folder but publish the same properties in the same
    // order.
    EXPECT_EQ(plm.AllPropNames(), a.AllPropNames());
}
