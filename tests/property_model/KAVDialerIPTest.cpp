// Dialers, IP reporting and link groups of the addressable panel: the switches that show, hide,
// enable and disable other properties (on a set and on a refresh), the keys and indexed events the
// owner gets, and the registered error texts.
#include "KAVOwnerRecorder.h"

#include "property_model/PropertyKAVDialer.h"
#include "property_model/PropertyKAVLink.h"

#include <gtest/gtest.h>

namespace {

TEST(KAVDialer, ToneLevelsFollowAdvanceConfiguration)
{
    // The names are compared in display order, and DTML_Level and DTMT_Level are not among them
    // because the advanced switch has not been turned on yet.
    TPropKAVDialer dialer;
    EXPECT_EQ(dialer.PropNames(),
              QStringList({"Dialer_Mode", "Transmission_Test_Time", "Transmission_Test_Frequency", "Ring_Type",
                           "Rings_To_Answer", "Line_1_Dialing", "Line_2_Dialing", "Line_1_Cut_Duration",
                           "Line_2_Cut_Duration", "Calling_Party_Disconnect", "Dial_Tone_TimeOut",
                           "Advance_Configuration"}));
    TKAVOwnerRecorder owner;
    owner.Bind(dialer);
    // Each setter call runs the show/hide rule at once, so the two level properties can be checked
    // straight after it, first shown and then hidden.
    dialer.SetAdvance_Configuration(Yes);
    EXPECT_FALSE(dialer.IsHidden(QStringLiteral("DTML_Level")));
    EXPECT_FALSE(dialer.IsHidden(QStringLiteral("DTMT_Level")));
    dialer.SetAdvance_Configuration(No);
    EXPECT_TRUE(dialer.IsHidden(QStringLiteral("DTML_Level")));
    EXPECT_TRUE(dialer.IsHidden(QStringLiteral("DTMT_Level")));

    // A refresh from the owner runs the switch too, silently.
    owner.log.clear();
    // Writing to the document directly bypasses the setter. The levels were hidden by the last
    // set, so only the getter's refresh can bring them back.
    owner.doc[QStringLiteral("Advance_Configuration")] = QStringLiteral("Yes");
    EXPECT_EQ(dialer.GetAdvance_Configuration(), Yes);
    EXPECT_FALSE(dialer.IsHidden(QStringLiteral("DTMT_Level")));
    // A single get entry and no set shows that a refresh takes the value in without writing it
    // back to the owner.
    EXPECT_EQ(owner.log, QStringList({"get Advance_Configuration"}));

    owner.log.clear();
    dialer.SetGround_Fault(Yes);
    dialer.SetBlind_Call_Dial(Yes);
    // The owner receives upper-case keys here although the setters are spelled in mixed case. The
    // key is what the document is looked up by, so its spelling must not be aligned with the
    // method name.
    EXPECT_EQ(owner.log, QStringList({"set GROUND_FAULT=Yes", "set BLIND_CALL_DIAL=Yes"}));
}

TEST(KAVDialer, InitialValuesTextsAndErrors)
{
    TPropKAVDialer dialer;
    EXPECT_EQ(dialer.GetLine_1_Cut_Duration(), 3); // below the limit until the document answers
    EXPECT_EQ(dialer.GetLine_2_Cut_Duration(), 3);
    // The lower limit of 60 is answered even while the stored value is 3, so limits describe what
    // may be entered and do not correct the initial value.
    EXPECT_EQ(dialer.MinValue(QStringLiteral("Line_1_Cut_Duration")), 60);
    EXPECT_EQ(dialer.GetCalling_Party_Disconnect(), 20);
    EXPECT_EQ(dialer.GetDial_Tone_TimeOut(), 20);
    // DisplayValue takes the enumerator's name and returns the text for the user, so ml7 becomes
    // 7.
    EXPECT_EQ(dialer.DisplayValue(QStringLiteral("DTML_Level"), QStringLiteral("ml7")), "7");
    EXPECT_EQ(dialer.DisplayValue(QStringLiteral("Dialer_Mode"), QStringLiteral("sdNone")), "None");
    // The sentences are compared literally because their wording varies: some say "value must be",
    // while Rings_To_Answer says only "must be". They cannot be derived from the property name.
    const struct
    {
        const char *name;
        const char *text;
    } errors[] = {
        {"Line_1_Cut_Duration", "Line 1 Cut Duration value must be between 60 and 120"},
        {"Line_2_Cut_Duration", "Line 2 Cut Duration value must be between 60 and 120"},
        {"Calling_Party_Disconnect", "Calling Party Disconnect value must be between 0 and 45"},
        {"Dial_Tone_TimeOut", "Dial tone timeout value must be between 0 and 30"},
        {"Transmission_Test_Frequency", "Transmission test frequency value must be between 0 and 240"},
        {"Rings_To_Answer", "Rings to answer must be between 0 and 15"},
    };
    // Both limits of a property share one sentence, so falling below and going above must give the
    // same text.
    for (const auto &e : errors) {
        EXPECT_EQ(dialer.ErrorStr(QString::fromLatin1(e.name), MinVal), e.text);
        EXPECT_EQ(dialer.ErrorStr(QString::fromLatin1(e.name), MaxVal), e.text);
    }
}

TEST(KAVDialer, CallBackNumberFollowsCallBackEnable)
{
    TPropKAVTOLCDialer modem;
    // The rule runs on a set or a refresh, not on construction, so the number stays enabled until
    // one of those happens.
    EXPECT_FALSE(modem.IsDisable(QStringLiteral("CallBack_Number"))); // although CallBack_Enable starts No
    TKAVOwnerRecorder owner;
    owner.Bind(modem);
    modem.SetCallBack_Enable(Yes);
    EXPECT_FALSE(modem.IsDisable(QStringLiteral("CallBack_Number")));
    modem.SetCallBack_Enable(No);
    EXPECT_TRUE(modem.IsDisable(QStringLiteral("CallBack_Number")));
    // Enabling the number again matters for the next step: the disabled state found there can then
    // come only from the refresh, not from the earlier set to No.
    modem.SetCallBack_Enable(Yes);

    owner.log.clear();
    owner.doc[QStringLiteral("CallBack_Enable")] = QStringLiteral("No");
    EXPECT_EQ(modem.GetCallBack_Enable(), No);
    EXPECT_TRUE(modem.IsDisable(QStringLiteral("CallBack_Number")));
    EXPECT_EQ(owner.log, QStringList({"get CallBack_Enable"}));
    EXPECT_EQ(modem.ErrorStr(QStringLiteral("Refresh_Rate"), MinVal), "Refresh rate must be between 3 and 30");
    EXPECT_EQ(modem.ErrorStr(QStringLiteral("Refresh_Rate"), MaxVal), "Refresh rate must be between 3 and 30");
}

TEST(KAVAccount, ReportsThroughItsIndexedPairWithItsOwnLimits)
{
    TPropKAVAccount account;
    // The number set here travels with every event the account fires and appears in the log as #2.
    // It tells the owner which account is meant.
    account.AccountNum = 2;
    TKAVOwnerRecorder owner;
    owner.Bind(account);
    account.SetAccount_Reporting(Zone);
    owner.doc[QStringLiteral("Retry_Time")] = QStringLiteral("45");
    // The document holds text, and the getter converts it to a number. The value 45 is also the
    // highest that the limits below allow.
    EXPECT_EQ(account.GetRetry_Time(), 45);
    EXPECT_EQ(owner.log, QStringList({"set#2 Account_Reporting=Zone", "get#2 Retry_Time"}));

    EXPECT_EQ(account.AllPropNames(),
              QStringList({"Event_Format", "Account_ID", "Primary_Phone", "Secondary_Phone", "Retry_Count",
                           "Retry_Time", "Send_Restoral", "Account_Reporting"}));
    EXPECT_TRUE(account.IsDisable(QStringLiteral("Event_Format")));
    // A fresh, unbound account is used because the one above has already been set to Zone and
    // would no longer show its initial value.
    EXPECT_EQ(TPropKAVAccount().GetAccount_Reporting(), Device);
    EXPECT_EQ(account.MaxLength(QStringLiteral("Primary_Phone"), 0), 20);
    EXPECT_EQ(account.MaxLength(QStringLiteral("Secondary_Phone"), 0), 20);
    EXPECT_EQ(account.MinValue(QStringLiteral("Retry_Time")), 1);
    EXPECT_EQ(account.MaxValue(QStringLiteral("Retry_Time")), 45);
    EXPECT_EQ(account.ErrorStr(QStringLiteral("Retry_Time"), MinVal), "Retry Time value must be between 1 and 45");
    EXPECT_EQ(account.ErrorStr(QStringLiteral("Retry_Time"), MaxVal), "Retry Time value must be between 1 and 45");
    EXPECT_EQ(account.ErrorStr(QStringLiteral("Retry_Count"), MaxVal),
              "Retry Count value must be between 5 and 10");
    EXPECT_EQ(account.DisplayDesc(QStringLiteral("Send_Restoral")), "Account Restorations");
    EXPECT_EQ(account.DisplayDesc(QStringLiteral("Account_Reporting")), "Account Reporting");
    // The topic is made of the prefix Account_, the property name and .HTM. Only the end is
    // compared, so the leading directory may differ.
    EXPECT_TRUE(account.HelpFileName(QStringLiteral("Retry_Time")).endsWith("KAV/Account_Retry_Time.HTM"));
}

// These are the names a new account shows, in order. The test below uses the list as its baseline
// both before the secondary receiver is shown and after it is hidden again.
const QStringList kNewAccountNames = {
    "Account_ID",     "Account_Restoration", "Account_Reporting",     "IP1",
    "TCP_IP_Port",    "Response_Time",       "Receiver_Account_Code", "Secure_Communication",
    "Encryption_Key", "SecReceiver"};

TEST(KAVIPAccount, SecondaryReceiverAndKeysShowByTheirSwitches)
{
    TPropKAVIPAccount account;
    EXPECT_EQ(account.PropNames(), kNewAccountNames);

    // Turning the secondary receiver on appends five names after the baseline. Sec_Encryption_Key
    // is not among them, as it waits for its own switch, Sec_Secure_Communication.
    account.SetSecReceiver(Yes);
    QStringList withSecondary = kNewAccountNames;
    withSecondary << "SecIP1"
                  << "Sec_TCP_IP_Port"
                  << "Sec_Response_Time"
                  << "Sec_Receiver_Account_Code"
                  << "Sec_Secure_Communication";
    EXPECT_EQ(account.PropNames(), withSecondary);
    account.SetSec_Secure_Communication(Yes);
    EXPECT_FALSE(account.IsHidden(QStringLiteral("Sec_Encryption_Key")));

    // Switching the receiver off hides the whole secondary group, including the key that was just
    // shown, even though Sec_Secure_Communication was last set to Yes.
    account.SetSecReceiver(No);
    EXPECT_EQ(account.PropNames(), kNewAccountNames);

    // A receiver make without secure communication (the editors hide the switch).
    account.Hidden(QStringLiteral("Secure_Communication"));
    // With the primary switch hidden, the same call that showed five names above now shows only
    // the address and the port. The other secondary settings stay hidden, the key among them,
    // despite the earlier Yes.
    account.SetSecReceiver(Yes);
    for (const char *name : {"SecIP1", "Sec_TCP_IP_Port"})
        EXPECT_FALSE(account.IsHidden(QString::fromLatin1(name))) << name;
    for (const char *name : {"SecIP2", "SecIP3", "SecIP4", "Sec_Secure_Communication", "Sec_Response_Time",
                             "Sec_Receiver_Account_Code", "Sec_Encryption_Key"})
        EXPECT_TRUE(account.IsHidden(QString::fromLatin1(name))) << name;
    // The key follows whether the switch is shown, not its value.
    account.SetSecure_Communication(Yes);
    EXPECT_FALSE(account.IsHidden(QStringLiteral("Encryption_Key")));
    account.SetEncryption_Key(QString(32, QLatin1Char('0')));
    EXPECT_TRUE(account.IsHidden(QStringLiteral("Encryption_Key")));
}

TEST(KAVIPAccount, EncryptionKeyFollowsTheSwitchThatRunsLast)
{
    TPropKAVIPAccount account;
    // The switch's setter decides by value, so No hides the key. The key's own setter decides by
    // whether the switch is shown. The two can disagree, and the one called last wins.
    account.SetSecure_Communication(No);
    EXPECT_TRUE(account.IsHidden(QStringLiteral("Encryption_Key")));
    // The switch still holds No but is itself visible, so setting the key shows it again. The text
    // has 32 digits, the length that the error message below asks for.
    account.SetEncryption_Key(QStringLiteral("00112233445566778899AABBCCDDEEFF"));
    EXPECT_FALSE(account.IsHidden(QStringLiteral("Encryption_Key")));

    // On a refresh the same rules run.
    TKAVOwnerRecorder owner;
    owner.Bind(account);
    // The key is visible at this point, so finding it hidden after the getter proves that the
    // refresh applied the switch's rule.
    owner.doc[QStringLiteral("Secure_Communication")] = QStringLiteral("No");
    EXPECT_EQ(account.GetSecure_Communication(), No);
    EXPECT_TRUE(account.IsHidden(QStringLiteral("Encryption_Key")));
    EXPECT_EQ(account.ErrorStr(QStringLiteral("Encryption_Key"), Len), "Encryption Key must be 32 digits.");
    EXPECT_EQ(account.ErrorStr(QStringLiteral("Sec_Receiver_Account_Code"), Len), "");
    EXPECT_EQ(account.ErrorStr(QStringLiteral("TCP_IP_Port"), MinVal),
              "Port value must be between 1025 and 65535");
    EXPECT_EQ(account.ErrorStr(QStringLiteral("Sec_Response_Time"), MaxVal),
              "Response Time must be between 1 and 300.");
}

TEST(KAVIPAccount, IndexedEventsCarryIndexAndSender)
{
    TPropKAVIPAccount account;
    // The two objects carry different indexes, 3 and 8, and share one recorder, so each log line
    // shows which of them fired and in what order.
    account.IPAccountIndex = 3;
    TPropKAVIPDialer dialer;
    dialer.IPDialerIndex = 8;
    TKAVOwnerRecorder owner;
    owner.Bind(account);
    owner.Bind(dialer);
    account.SetIP1(192);
    dialer.SetHello_Time(7200);
    // 86400 does not fit in 16 bits, so the conversion from text has to keep a wider integer.
    owner.doc[QStringLiteral("Time_Out")] = QStringLiteral("86400");
    EXPECT_EQ(dialer.GetTime_Out(), 86400);
    EXPECT_EQ(owner.log, QStringList({"set#3 IP1=192", "set#8 Hello_Time=7200", "get#8 Time_Out"}));

    // Unassigned: nothing fired, nothing refreshed.
    TPropKAVIPDialer lone;
    // Only the plain event without an index is assigned. A dialer that consulted it would answer
    // rtVorndal, so getting rtSurGard shows that it is ignored and the initial value stands.
    lone.OnGetProperty = [](TPropBase *, const QString &) { return QStringLiteral("rtVorndal"); };
    EXPECT_EQ(lone.GetIP_Receiver(), rtSurGard);
}

TEST(KAVIPDialer, ReceiverMakeAndSwitchesShowTheirSettings)
{
    TPropKAVIPDialer dialer;
    // A new dialer lists the settings of both receiver makes, because the rule that separates them
    // first runs when the make is set or refreshed.
    EXPECT_EQ(dialer.PropNames(),
              QStringList({"Receiver_Type", "IP_Receiver", "Receiver_Number", "Line_Number", "Protocol", "DNIS",
                           "DNIS_Num", "Maximum_Attempts", "Hello_Time", "Time_Out", "Test_Mode"}));
    EXPECT_TRUE(dialer.IsDisable(QStringLiteral("Protocol")));

    // This make keeps the receiver and line numbers and drops the protocol, DNIS, attempt and test
    // settings.
    dialer.SetIP_Receiver(rtVorndal);
    EXPECT_EQ(dialer.PropNames(), QStringList({"Receiver_Type", "IP_Receiver", "Receiver_Number", "Line_Number",
                                               "Hello_Time", "Time_Out"}));
    // The opposite choice drops the receiver and line numbers. This is also the initial value, yet
    // setting it shortens the first list from eleven names to eight, so the rule runs on the set
    // itself.
    dialer.SetIP_Receiver(rtSurGard);
    EXPECT_EQ(dialer.PropNames(), QStringList({"Receiver_Type", "IP_Receiver", "Protocol", "DNIS",
                                               "Maximum_Attempts", "Hello_Time", "Time_Out", "Test_Mode"}));
    EXPECT_TRUE(dialer.IsHidden(QStringLiteral("DNIS_Num")));

    // DNIS_Num was hidden by choosing the make, and its own switch brings it back.
    dialer.SetDNIS(Yes);
    EXPECT_FALSE(dialer.IsHidden(QStringLiteral("DNIS_Num")));
    // One switch controls five settings, and the stream after the check names the one that failed.
    // Hiding is checked below on Normal_Message alone.
    dialer.SetTest_Mode(Yes);
    for (const char *name : {"Transmission_Test_Time", "Transmission_Test_Frequency", "Normal_Message",
                             "Abnormal_Message", "Mask_Out_Monitor_Events"})
        EXPECT_FALSE(dialer.IsHidden(QString::fromLatin1(name))) << name;
    dialer.SetTest_Mode(No);
    EXPECT_TRUE(dialer.IsHidden(QStringLiteral("Normal_Message")));
    EXPECT_EQ(dialer.DisplayValue(QStringLiteral("IP_Receiver"), QStringLiteral("rtSurGard")), "Sur-Gard");
    EXPECT_EQ(dialer.ErrorStr(QStringLiteral("Maximum_Attempts"), MaxVal),
              "Maximum Attempts must be between 1 and 10.");
    EXPECT_EQ(dialer.ErrorStr(QStringLiteral("Hello_Time"), MinVal), "Hello time must be between 1 and 7200");
}

TEST(KAVLink, TCPIPComPortAndCMSPath)
{
    TPropTCPIP tcp;
    EXPECT_EQ(tcp.PropNames(), QStringList({"IP1", "TCP_IP_Port", "Refresh_Rate"}));
    EXPECT_EQ(tcp.ErrorStr(QStringLiteral("TCP_IP_Port"), MinVal), "");
    EXPECT_EQ(tcp.ErrorStr(QStringLiteral("TCP_IP_Port"), MaxVal), "");
    EXPECT_EQ(tcp.MinValue(QStringLiteral("TCP_IP_Port")), 1025);
    // The parts of the address answer differently: IP1 has an upper limit of 255, while IP2
    // answers 0 and has only its length of three characters.
    EXPECT_EQ(tcp.MaxValue(QStringLiteral("IP1")), 255);
    EXPECT_EQ(tcp.MaxValue(QStringLiteral("IP2")), 0);
    EXPECT_EQ(tcp.MaxLength(QStringLiteral("IP2"), 0), 3);

    TPropKAVComPort port;
    EXPECT_EQ(port.Name(), "Com_Port_Or_USB");
    EXPECT_EQ(port.GetDataBits(), 8);
    EXPECT_EQ(port.GetParity(), prNone);
    EXPECT_EQ(port.GetStopBits(), 1);
    // The values read above, 8 data bits, no parity and 1 stop bit, are shown but cannot be
    // edited.
    for (const char *name : {"DataBits", "Parity", "StopBits"})
        EXPECT_TRUE(port.IsDisable(QString::fromLatin1(name))) << name;
    EXPECT_EQ(port.DisplayValue(QStringLiteral("Baud"), QStringLiteral("br115200")), "115200");
    TKAVOwnerRecorder owner;
    owner.Bind(port);
    // The enumerator is made from a number, and the owner gets its name: 256 is handed over as
    // COM256, so the enumerator's number and its name must stay in step.
    port.SetCom_Port_Number(TComPort(256));
    EXPECT_EQ(owner.log, QStringList({"set Com_Port_Number=COM256"}));

    TPropKAVCMSPath path;
    EXPECT_EQ(path.Name(), "CMS_Path");
    EXPECT_EQ(path.DisplayValue(QStringLiteral("CMS_Path"), QStringLiteral("cpIPPrimary_TelcoBackup")),
              "IP/Telco");
}

} // namespace
