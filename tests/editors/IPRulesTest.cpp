// The IP rules on a real addressable panel: subnet masks, receiver-type defaults and visibility,
// the secondary receiver, CMS paths, and the duplicate port and address tests.
#include "editors/IPRules.h"
#include "property_model/PropertyKAVDialer.h"
#include "property_model/PropertyKAVLink.h"
#include "InspectorFixture.h"

#include <gtest/gtest.h>

using namespace qelttest;

namespace {

// Runs the IP rules by two routes: direct static calls on the fixture's panel, and edits made
// through the inspector model with the scripted prompt standing in for the user. Octets cuts a
// dotted mask into the parts that the mask check takes, and empty parts survive the split. The
// fixture class adds numbered dialers and a helper that picks a receiver make from the list.
// Several tests first store values unlike the expected defaults, run a rule, then read the panel
// back, so that both what the rule writes and what it leaves alone can be seen.
QStringList Octets(const char *aMask)
{
    return QString::fromLatin1(aMask).split(u'.');
}

} // namespace

TEST(IPRules, SubnetMaskTable)
{
    const struct
    {
        const char *Mask;
        bool Valid;
    } cases[] = {
        {"255.255.255.0", true},   {"255.255.0.0", true},     {"255.255.255.255", true}, {"255.255.255.0", true},
        {"255.255.255.128", true}, {"254.0.0.0", true},       {"0.0.0.0", true},         {"255.255.0.00", true},
        {"255.0.0.000", true},     {"255.0.255.0", false},    {"255.255.255.1", false},  {"255.255.0.255", false},
        {"255.255.253.0", false},  {"255.128.128.0", false},  {"255.255.255.", false},   {".255.255.0", false},
        {"255.255.255.x", false},  {"0255.255.255.0", false}, {"255.255.255", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IPRules::SubnetMaskValid(Octets(c.Mask)), c.Valid) << c.Mask;
}

// GoogleTest builds a new fixture object for every test and SetUp makes a new panel each time, so
// values stored by one test never reach another.
class IPRulesTest : public InspectorTest
{
protected:
    // Hands out a reference into the panel itself, so a setter called on it changes what the rules
    // read. The pointer is not checked, so aNum must name a dialer that exists; the tests use 1 to
    // 8.
    TPropKAVIPDialer &Dialer(int aNum = 1) { return *Panel->GetPropKAVIPDialers(aNum); }
    // The receiver make chosen in the inspector's list, as the user does.
    void ChooseReceiver(int aNum, TIPReceiverType aType)
    {
        Model->KAVPanel = Panel.get();
        Model->SetProp(&Dialer(aNum));
        TPropEditorModel &editor = Select(QStringLiteral("IP_Receiver"));
        // The kind is checked before the cast because a static_cast to the wrong editor type is
        // undefined behaviour. A failed ASSERT leaves only this helper, not the test that called
        // it.
        ASSERT_EQ(Model->ActiveEditor(), TPropEditorKind::ekEnum);
        auto &list = static_cast<TPropEnumEditorModel &>(editor);
        // Matches on the value the item carries, not on its position, so the order of the list
        // does not matter. If no item matches, nothing is selected and the final assertion fails,
        // unless the dialer already had that make.
        for (int i = 0; i < list.Items().size(); ++i)
            if (list.Items()[i].Value == int(aType))
                list.Select(i);
        ASSERT_EQ(Dialer(aNum).GetIP_Receiver(), aType);
    }
};

TEST_F(IPRulesTest, ReceiverSwitchDefaultsLimitsAndVisibility)
{
    // The answers must be queued before the first choice; these eight serve both switches made in
    // the loop.
    Prompt.Answers.assign(8, TPromptAnswer::paYes);
    // Account 2 starts with its secondary receiver on and a last octet of 9, so the later No and
    // 255 can only come from the switch. Account 1 gets 4000 and 7 as markers that a rule reaching
    // the wrong account would overwrite.
    Account(2).SetSecReceiver(Yes);
    Account(2).SetSecIP4(9);
    Account(1).SetTCP_IP_Port(4000);
    Account(1).SetSecIP4(7);
    // One row for each make. The lengths fit the upper limits: 255 needs three digits, 7200 four
    // and 86400 five. The default times lie inside their own limits, for example 25 within 10 to
    // 255.
    const struct
    {
        TIPReceiverType Type;
        int HelloLen, HelloMin, HelloMax, TimeOutLen, TimeOutMin, TimeOutMax;
        TBaseType AccountIDType;
        const char *AccountID;
        int Hello, TimeOut;
        TNoYes Secure, SecSecure;
        bool SecureShown;
    } cases[] = {
        {rtVorndal, 3, 10, 255, 3, 31, 255, btHex, "FFFF", 25, 40, No, No, false},
        {rtSurGard, 4, 1, 7200, 5, 1, 86400, btDecimal, "0000", 60, 120, Yes, Yes, true},
    };
    // The order of the rows matters: the second switch starts from what the first one left, and
    // the checks after the loop need Sur-Gard to be the last make chosen.
    for (const auto &c : cases) {
        SCOPED_TRACE(EnumName(c.Type).toStdString());
        // Shown collects messages across the whole test, so it is emptied here to make the next
        // check speak for this switch alone.
        Shown.clear();
        ChooseReceiver(2, c.Type);
        EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u'|').toStdString();
        TPropKAVIPDialer &d = Dialer(2);
        TPropKAVIPAccount &a = Account(2);
        const QString hello = QStringLiteral("Hello_Time"), timeOut = QStringLiteral("Time_Out");
        EXPECT_EQ(d.MaxLength(hello, 0), c.HelloLen);
        EXPECT_EQ(d.MinValue(hello), c.HelloMin);
        EXPECT_EQ(d.MaxValue(hello), c.HelloMax);
        EXPECT_EQ(d.MaxLength(timeOut, 0), c.TimeOutLen);
        EXPECT_EQ(d.MinValue(timeOut), c.TimeOutMin);
        EXPECT_EQ(d.MaxValue(timeOut), c.TimeOutMax);
        // Breaking either limit gives the same sentence naming both, so the Vorndal row expects
        // "Hello time must be between 10 and 255" for MinVal and for MaxVal.
        const QString helloText =
            QStringLiteral("Hello time must be between %1 and %2").arg(c.HelloMin).arg(c.HelloMax);
        EXPECT_EQ(d.ErrorStr(hello, MinVal), helloText);
        EXPECT_EQ(d.ErrorStr(hello, MaxVal), helloText);
        EXPECT_EQ(d.ErrorStr(timeOut, MaxVal),
                  QStringLiteral("Time out value must be between %1 and %2").arg(c.TimeOutMin).arg(c.TimeOutMax));
        EXPECT_EQ(a.BaseType(QStringLiteral("Account_ID")), c.AccountIDType);
        // The defaults, read back from the panel document.
        EXPECT_EQ(d.GetHello_Time(), c.Hello);
        EXPECT_EQ(d.GetTime_Out(), c.TimeOut);
        EXPECT_EQ(d.GetReceiver_Type(), Inactive);
        EXPECT_EQ(a.GetAccount_ID(), c.AccountID);
        EXPECT_EQ(a.GetAccount_Restoration(), Yes);
        EXPECT_EQ(a.GetAccount_Reporting(), Device);
        EXPECT_EQ(QStringLiteral("%1.%2.%3.%4").arg(a.GetIP1()).arg(a.GetIP2()).arg(a.GetIP3()).arg(a.GetIP4()),
                  "192.168.1.254");
        EXPECT_EQ(a.GetTCP_IP_Port(), 3061);
        EXPECT_EQ(a.GetSecure_Communication(), c.Secure);
        EXPECT_EQ(a.GetSec_Secure_Communication(), c.SecSecure);
        // The secondary receiver is off, at 192.168.1.255:3061, and its settings hidden.
        EXPECT_EQ(a.GetSecReceiver(), No);
        EXPECT_EQ(QStringLiteral("%1.%2.%3.%4")
                      .arg(a.GetSecIP1())
                      .arg(a.GetSecIP2())
                      .arg(a.GetSecIP3())
                      .arg(a.GetSecIP4()),
                  "192.168.1.255");
        EXPECT_EQ(a.GetSec_TCP_IP_Port(), 3061);
        for (const char *name : {"SecIP1", "SecIP4", "Sec_TCP_IP_Port", "Sec_Secure_Communication",
                                 "Sec_Encryption_Key", "Sec_Response_Time", "Sec_Receiver_Account_Code"})
            EXPECT_TRUE(a.IsHidden(QString::fromLatin1(name))) << name;
        // Unlike the secondary settings above, which are hidden for both makes, these primary ones
        // depend on the make: hidden for Vorndal, visible for Sur-Gard.
        for (const char *name : {"Secure_Communication", "Response_Time", "Receiver_Account_Code"})
            EXPECT_EQ(a.IsHidden(QString::fromLatin1(name)), !c.SecureShown) << name;
        // Account 1 is left alone.
        EXPECT_EQ(Account(1).GetTCP_IP_Port(), 4000);
        EXPECT_EQ(Account(1).GetSecIP4(), 7);
    }
    // The Sur-Gard values only that make writes.
    TPropKAVIPDialer &d = Dialer(2);
    EXPECT_EQ(d.GetDNIS(), No);
    EXPECT_EQ(d.GetDNIS_Num(), "0000000000");
    EXPECT_EQ(d.GetMaximum_Attempts(), 5);
    EXPECT_EQ(d.GetNormal_Message(), "160200000");
    EXPECT_EQ(d.GetAbnormal_Message(), "160800000");
    EXPECT_EQ(d.GetTransmission_Test_Time(), "12:00");
    EXPECT_EQ(d.GetTransmission_Test_Frequency(), 1);
    EXPECT_EQ(Account(2).GetResponse_Time(), 5);
    EXPECT_EQ(Account(2).GetReceiver_Account_Code(), "0000000000");
    EXPECT_EQ(Account(2).GetEncryption_Key(), IPRules::NoKey());
    EXPECT_EQ(Account(2).GetSec_Encryption_Key(), IPRules::NoKey());
    // The keys appear in no message.
    for (const QString &text : Prompt.Errors + Prompt.Informed + Prompt.Warned + Shown)
        EXPECT_FALSE(text.contains(IPRules::NoKey()));
}

TEST_F(IPRulesTest, VorndalKeepsWhatItDoesNotSet)
{
    // The values 7, 123456789 and 30 differ from the Sur-Gard defaults 5, 160200000 and 5, so a
    // switch that wrote those defaults for Vorndal too would be caught.
    Dialer(3).SetMaximum_Attempts(7);
    Dialer(3).SetNormal_Message(QStringLiteral("123456789"));
    Account(3).SetResponse_Time(30);
    Prompt.Answers.assign(4, TPromptAnswer::paYes);
    ChooseReceiver(3, rtVorndal);
    EXPECT_EQ(Dialer(3).GetMaximum_Attempts(), 7);
    EXPECT_EQ(Dialer(3).GetNormal_Message(), "123456789");
    EXPECT_EQ(Dialer(3).GetReceiver_Number(), 2);
    EXPECT_EQ(Dialer(3).GetLine_Number(), 2);
    EXPECT_EQ(Account(3).GetResponse_Time(), 30);
}

TEST_F(IPRulesTest, SecondaryReceiverDefaultsByMake)
{
    QString error;
    // The make is set directly on the dialer, without the inspector, so only the call under test
    // fills in the secondary defaults. The rule reads the make from the dialer with the same
    // number as the account.
    Dialer(4).SetIP_Receiver(rtSurGard);
    Account(4).SetSec_Response_Time(9);
    ASSERT_TRUE(IPRules::SetDefaultstoSecondaryAccount(*Panel, 4, error)) << error.toStdString();
    EXPECT_EQ(Account(4).GetSec_Secure_Communication(), Yes);
    EXPECT_EQ(Account(4).GetSec_Response_Time(), 5);
    EXPECT_EQ(Account(4).GetSec_Receiver_Account_Code(), "0000000000");
    Dialer(5).SetIP_Receiver(rtVorndal);
    // Yes must turn into No, while the response time of 9 must stay: for Vorndal the rule resets
    // the secure flag but not the time, which Sur-Gard sets to 5.
    Account(5).SetSec_Secure_Communication(Yes);
    Account(5).SetSec_Response_Time(9);
    ASSERT_TRUE(IPRules::SetDefaultstoSecondaryAccount(*Panel, 5, error));
    EXPECT_EQ(Account(5).GetSec_Secure_Communication(), No);
    EXPECT_EQ(Account(5).GetSec_Response_Time(), 9);
    EXPECT_EQ(Account(5).GetSecIP4(), 255);
    EXPECT_EQ(Account(5).GetSec_TCP_IP_Port(), 3061);
}

TEST_F(IPRulesTest, CMSPathTelcoOnlyLocksAndOtherPathUnlocks)
{
    // All eight start Active, so finding them Inactive afterwards proves that the rule changed
    // each one.
    for (int n = 1; n <= 8; ++n)
        Dialer(n).SetReceiver_Type(Active);
    QString error;
    // The result tells whether the "IP only" state holds, not whether the call succeeded; failures
    // are reported through error, which is checked at the end.
    EXPECT_FALSE(IPRules::ConfigurationChangesOnCMSPathChange(Panel.get(), cpTelcoOnly, error));
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(Dialer(n).GetReceiver_Type(), Inactive) << n;
        EXPECT_TRUE(Dialer(n).IsDisable(QStringLiteral("Receiver_Type"))) << n;
    }
    EXPECT_FALSE(IPRules::ConfigurationChangesOnCMSPathChange(Panel.get(), cpTelcoPrimary_IPBackup, error));
    for (int n = 1; n <= 8; ++n)
        EXPECT_FALSE(Dialer(n).IsDisable(QStringLiteral("Receiver_Type"))) << n;
    EXPECT_TRUE(error.isEmpty());
    // Without a panel only the "IP only" state goes.
    EXPECT_FALSE(IPRules::ConfigurationChangesOnCMSPathChange(nullptr, cpIPOnly, error));
}

TEST_F(IPRulesTest, CMSPathIPOnlyThroughTheInspector)
{
    TPropKAVDialer &telco = *Panel->GetPropKAVDialer();
    TPropKAVCMSPath &path = *Panel->GetPropCMSPath();
    // Single line is a mode that "IP only" does not allow, so the handler has to move the dialer
    // to sdNone.
    telco.SetDialer_Mode(sdSingle_Line);
    path.SetCMS_Path(cpIPOnly);
    Model->KAVPanel = Panel.get();
    Model->SetProp(&path);
    TPropEditorModel &editor = Select(QStringLiteral("CMS_Path"));
    // Called by hand because the path was stored straight in the property, not picked in the list.
    Model->OnCMSPathChange(editor);
    EXPECT_EQ(telco.GetDialer_Mode(), sdNone);
    EXPECT_TRUE(Model->CMSPathIPOnly());
    Model->SetProp(&telco);
    auto &list = static_cast<TPropEnumEditorModel &>(Select(QStringLiteral("Dialer_Mode")));
    QList<int> offered;
    for (const TEnumItem &item : list.Items())
        offered << item.Value;
    // The comparison covers order as well as content, so the list must offer modem first and none
    // second.
    EXPECT_EQ(offered, (QList<int>{int(sdModem), int(sdNone)}));
    // A modem stays a modem; applying another path ends "IP only".
    telco.SetDialer_Mode(sdModem);
    QString error;
    ASSERT_TRUE(IPRules::ConfigurationChangesOnCMSPathChange(Panel.get(), cpIPOnly, error));
    EXPECT_EQ(telco.GetDialer_Mode(), sdModem);
    path.SetCMS_Path(cpTelcoandIP);
    Model->ValidateValues();
    ASSERT_TRUE(Model->IPRules().ApplyPanel(*Panel, error));
    EXPECT_FALSE(Model->CMSPathIPOnly());
}

TEST_F(IPRulesTest, DuplicatePortAndAddress)
{
    Panel->GetPropTCPIP()->SetTCP_IP_Port(3001);
    // Only text that reads as a number equal to the panel's port counts as a duplicate; 30x1 gives
    // 0, not an error.
    const struct
    {
        const char *Text;
        int Expected;
    } ports[] = {{"3001", 1}, {"3002", 0}, {"", 0}, {"30x1", 0}};
    for (const auto &c : ports)
        EXPECT_EQ(IPRules::IsDuplicatePort(Panel.get(), &Account(1), QString::fromLatin1(c.Text)), c.Expected)
            << c.Text;
    EXPECT_EQ(IPRules::IsDuplicatePort(nullptr, &Account(1), QStringLiteral("3001")), 0);
    // A dialer is not an IP account, so even the panel's own port number gives 0.
    EXPECT_EQ(IPRules::IsDuplicatePort(Panel.get(), &Dialer(1), QStringLiteral("3001")), 0);

    // Through the inspector: the panel's port is refused and the old port kept.
    Account(1).SetTCP_IP_Port(3061);
    Model->KAVPanel = Panel.get();
    Model->SetProp(&Account(1));
    TPropEditorModel &editor = Select(QStringLiteral("TCP_IP_Port"));
    // The text is typed and the editor then left, as a user would do it; the stored port is
    // examined only after both steps.
    editor.SetText(QStringLiteral("3001"));
    editor.Leave();
    EXPECT_EQ(Account(1).GetTCP_IP_Port(), 3061);
    EXPECT_EQ(Prompt.Errors, QStringList{QStringLiteral("Port conflicts with Panel's port - should be unique")});

    for (int n = 1; n <= 8; ++n) {
        Account(n).SetIP1(10);
        Account(n).SetIP2(0);
        Account(n).SetIP3(0);
        Account(n).SetIP4(n);
    }
    EXPECT_FALSE(IPRules::IsDuplicateAddress(Panel.get(), &Account(3))); // never itself
    Account(7).SetIP4(3);
    EXPECT_TRUE(IPRules::IsDuplicateAddress(Panel.get(), &Account(3)));
    EXPECT_TRUE(IPRules::IsDuplicateAddress(Panel.get(), &Account(7)));
    EXPECT_FALSE(IPRules::IsDuplicateAddress(Panel.get(), &Account(1)));
    EXPECT_FALSE(IPRules::IsDuplicateAddress(nullptr, &Account(3)));
}
