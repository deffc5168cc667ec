/*
 * Registers the rules of the IP dialers and IP reporting accounts and keeps their visible
 * properties in step with their switches. A store goes through a setter, which saves the value,
 * runs the hook and then shows or hides the dependants. DoSetProperty and DoGetProperty pass hook
 * traffic to the owner together with the element's index. Visibility is shared state: some setters
 * test whether another property is hidden, so the order in which properties are stored affects
 * what ends up visible.
 */
#include "property_model/PropertyKAVIP.h"

#include "property_model/PropertyKAVRegister.h"

namespace {

constexpr char kDNISLength[] = QELT_TR_NOOP("DNIS Number must be 10 digits.");
constexpr char kAttemptsRange[] = QELT_TR_NOOP("Maximum Attempts must be between %d and %d.");
constexpr char kHelloRange[] = QELT_TR_NOOP("Hello time must be between %d and %d");
constexpr char kTimeOutRange[] = QELT_TR_NOOP("Time out value must be between %d and %d");
constexpr char kNormalLength[] = QELT_TR_NOOP("Normal Message must be 9 digits.");
constexpr char kAbnormalLength[] = QELT_TR_NOOP("Abnormal Message must be 9 digits.");
constexpr char kTestFrequencyRange[] = QELT_TR_NOOP("Transmission test frequency value must be between %d and %d");
constexpr char kAccountIDLength[] = QELT_TR_NOOP("Account ID must be 4 digits.");
constexpr char kPortRange[] = QELT_TR_NOOP("Port value must be between %d and %d");
constexpr char kResponseRange[] = QELT_TR_NOOP("Response Time must be between %d and %d.");
constexpr char kKeyLength[] = QELT_TR_NOOP("Encryption Key must be 32 digits.");

// Gives every listed name the same visibility, so a setter that shows some properties and hides
// others needs a call for each group. The names are plain strings that the compiler does not check
// against the declarations.
void ShowEach(TPropBase &aObj, std::initializer_list<const char *> aNames, bool aShow)
{
    for (const char *name : aNames)
        aObj.Show(QString::fromLatin1(name), aShow);
}

} // namespace

// --- TPropKAVIPDialer ---

QELT_PROP_DEFINE(TPropKAVIPDialer);

TPropKAVIPDialer::TPropKAVIPDialer(QObject *aOwner) : TPropBase(aOwner)
{
    using namespace KAVReg;
    using namespace PropReg;
    SetHelpFolder(QStringLiteral("KAV/"));
    SetHelpPrefix(QStringLiteral("IPDialer"));

    Caption(*this, "Receiver_Type", QELT_TR_NOOP("Receiver Type"));
    Caption(*this, "IP_Receiver", QELT_TR_NOOP("IP Receiver"));
    Values(*this, "IP_Receiver",
           {{"rtSurGard", QELT_TR_NOOP("Sur-Gard")}, {"rtVorndal", QELT_TR_NOOP("Vorndal")}});
    Caption(*this, "Receiver_Number", QELT_TR_NOOP("Receiver Number"));
    // This limits the number of characters, not the value: up to 9999 fits.
    AddMaxLength(QStringLiteral("Receiver_Number"), 4);
    Caption(*this, "Line_Number", QELT_TR_NOOP("Line Number"));
    AddMaxLength(QStringLiteral("Line_Number"), 4);
    Caption(*this, "Protocol", QELT_TR_NOOP("Protocol"));
    Values(*this, "Protocol", {{"ptCID", QELT_TR_NOOP("CID")}});
    Caption(*this, "DNIS_Num", QELT_TR_NOOP("DNIS Number"));
    AddBaseType(QStringLiteral("DNIS_Num"), btHex);
    AddMaxLength(QStringLiteral("DNIS_Num"), 10);
    AddErrors(QStringLiteral("DNIS_Num"), Len, Tr(kDNISLength));
    Caption(*this, "Maximum_Attempts", QELT_TR_NOOP("Maximum Attempts"));
    Range(*this, "Maximum_Attempts", 1, 10, kAttemptsRange);
    // The length limits of the numeric properties here follow from their upper limits: two
    // characters for 10, four for 7200 and five for 86400.
    AddMaxLength(QStringLiteral("Maximum_Attempts"), 2);
    Caption(*this, "Hello_Time", QELT_TR_NOOP("Hello Time"));
    Range(*this, "Hello_Time", 1, 7200, kHelloRange);
    AddMaxLength(QStringLiteral("Hello_Time"), 4);
    Caption(*this, "Time_Out", QELT_TR_NOOP("Time Out"));
    Range(*this, "Time_Out", 1, 86400, kTimeOutRange);
    AddMaxLength(QStringLiteral("Time_Out"), 5);
    Caption(*this, "Test_Mode", QELT_TR_NOOP("Test Message"));
    Caption(*this, "Normal_Message", QELT_TR_NOOP("Normal Message"));
    AddBaseType(QStringLiteral("Normal_Message"), btDecimal);
    // Minimum and maximum are equal, so exactly nine characters are required: eight or ten get the
    // error text.
    Length(*this, "Normal_Message", 9, 9, kNormalLength);
    Caption(*this, "Abnormal_Message", QELT_TR_NOOP("Abnormal Message"));
    AddBaseType(QStringLiteral("Abnormal_Message"), btDecimal);
    Length(*this, "Abnormal_Message", 9, 9, kAbnormalLength);
    Range(*this, "Transmission_Test_Frequency", 1, 45, kTestFrequencyRange);
    AddMaxLength(QStringLiteral("Transmission_Test_Frequency"), 2);
    AddBaseType(QStringLiteral("Transmission_Test_Time"), btTime);
    Caption(*this, "Mask_Out_Monitor_Events", QELT_TR_NOOP("Mask Out Monitor Events"));

    Disable(QStringLiteral("Protocol"));
    // The first five are the dependants of Test_Mode and start hidden to match its initial No,
    // because no setter runs during construction. Byte_Pool is not shown again by the setters of
    // this class.
    Hide(*this, {"Normal_Message", "Abnormal_Message", "Transmission_Test_Frequency", "Transmission_Test_Time",
                 "Mask_Out_Monitor_Events", "Byte_Pool"});
}

// Rearranges the visible set for the chosen receiver make; the values of the hidden properties are
// kept. The hook runs first, so the visibility set here overrides what the owner changed for the
// same names while being told.
void TPropKAVIPDialer::WriteIP_Receiver(TIPReceiverType aValue, TPropSetHook &aHook)
{
    fIPReceiver = aValue;
    aHook.Run();
    if (aValue == rtVorndal) {
        // Hides the switches DNIS and Test_Mode together with their dependants, whatever the
        // switches hold. After a return to rtSurGard the switches are visible again, but with DNIS
        // at Yes, DNIS_Num stays hidden until DNIS or another caller shows it.
        ShowEach(*this,
                 {"Protocol", "DNIS", "DNIS_Num", "Maximum_Attempts", "Test_Mode", "Normal_Message",
                  "Abnormal_Message", "Mask_Out_Monitor_Events", "Transmission_Test_Time",
                  "Transmission_Test_Frequency"},
                 false);
        ShowEach(*this, {"Receiver_Number", "Line_Number"}, true);
    } else {
        // DNIS_Num and the test-message properties are left to their own switches.
        ShowEach(*this, {"Protocol", "DNIS", "Maximum_Attempts", "Test_Mode"}, true);
        ShowEach(*this, {"Receiver_Number", "Line_Number"}, false);
    }
}

void TPropKAVIPDialer::WriteDNIS(TNoYes aValue, TPropSetHook &aHook)
{
    fDNIS = aValue;
    aHook.Run();
    Show(QStringLiteral("DNIS_Num"), aValue == Yes);
}

// The five names are also hidden by WriteIP_Receiver for rtVorndal, so a Yes stored here after
// that shows them again: the later store decides.
void TPropKAVIPDialer::WriteTest_Mode(TNoYes aValue, TPropSetHook &aHook)
{
    fTestMode = aValue;
    aHook.Run();
    ShowEach(*this,
             {"Transmission_Test_Time", "Transmission_Test_Frequency", "Normal_Message", "Abnormal_Message",
              "Mask_Out_Monitor_Events"},
             aValue == Yes);
}

// Passes the owner the value as text, for example "Yes" for Test_Mode. The properties of this
// class are declared without a separate key, so the name given to the hook is also the one by
// which GetPropValue finds the property. A property with a differing key would break that lookup.
void TPropKAVIPDialer::DoSetProperty(const QString &PropName)
{
    if (OnSetIPDialer)
        OnSetIPDialer(IPDialerIndex, this, PropName, GetPropValue(PropName));
}

// False means there is no owner to ask, and Text is left untouched. True means Text holds the
// owner's answer, even when that answer is empty.
bool TPropKAVIPDialer::DoGetProperty(const QString &PropName, QString &Text)
{
    if (!OnGetIPDialer)
        return false;
    Text = OnGetIPDialer(IPDialerIndex, this, PropName);
    return true;
}

// --- TPropKAVIPAccount ---

QELT_PROP_DEFINE(TPropKAVIPAccount);

TPropKAVIPAccount::TPropKAVIPAccount(QObject *aOwner) : TPropBase(aOwner)
{
    using namespace KAVReg;
    using namespace PropReg;
    SetHelpFolder(QStringLiteral("KAV/"));
    SetHelpPrefix(QStringLiteral("IPAccount"));

    // Matches the eight accounts of a panel.
    AddMaxValue(QStringLiteral("Account_Index"), 8);
    AddBaseType(QStringLiteral("Account_ID"), btDecimal);
    Length(*this, "Account_ID", 4, 4, kAccountIDLength);
    Caption(*this, "Account_Restoration", QELT_TR_NOOP("Account Restoration"));
    // The stem stands for four properties, IP1 to IP4, each with a maximum of 255; SecIP works the
    // same way.
    Octets(*this, QStringLiteral("IP"), btIP, QELT_TR_NOOP("Primary IP"), 255);
    Octets(*this, QStringLiteral("SecIP"), btIP, QELT_TR_NOOP("Secondary IP"), 255);
    // The primary receiver's settings, then the secondary's under the same rules.
    const struct
    {
        // Each name is followed by its caption, and the rows below are filled by position, so a
        // new field must be added at the same place in both rows. QELT_TR_NOOP stands at the
        // literals because the loop sees only pointers.
        const char *Port, *PortCaption, *Response, *ResponseCaption, *Code, *CodeCaption, *Secure, *SecureCaption,
            *Key, *KeyCaption;
    } receivers[] = {
        {"TCP_IP_Port", QELT_TR_NOOP("Primary Port"), "Response_Time", QELT_TR_NOOP("Primary Response Time"),
         "Receiver_Account_Code", QELT_TR_NOOP("Primary Account Code"), "Secure_Communication",
         QELT_TR_NOOP("Primary Secure Communication"), "Encryption_Key", QELT_TR_NOOP("Primary Encryption Key")},
        {"Sec_TCP_IP_Port", QELT_TR_NOOP("Secondary Port"), "Sec_Response_Time",
         QELT_TR_NOOP("Secondary Response Time"), "Sec_Receiver_Account_Code",
         QELT_TR_NOOP("Secondary Account Code"), "Sec_Secure_Communication",
         QELT_TR_NOOP("Secondary Secure Communication"), "Sec_Encryption_Key",
         QELT_TR_NOOP("Secondary Encryption Key")},
    };
    // Running both rows through one body keeps the limits of the two receivers equal. Ports run
    // from 1025 to 65535, the highest TCP port number, which takes five characters; response times
    // up to 300 take three.
    for (const auto &r : receivers) {
        Caption(*this, r.Port, r.PortCaption);
        Range(*this, r.Port, 1025, 65535, kPortRange);
        AddMaxLength(QString::fromLatin1(r.Port), 5);
        Caption(*this, r.Response, r.ResponseCaption);
        Range(*this, r.Response, 1, 300, kResponseRange);
        AddMaxLength(QString::fromLatin1(r.Response), 3);
        Caption(*this, r.Code, r.CodeCaption);
        AddBaseType(QString::fromLatin1(r.Code), btHex);
        Length(*this, QString::fromLatin1(r.Code), 10, 10); // no error text for the account codes
        Caption(*this, r.Secure, r.SecureCaption);
        Caption(*this, r.Key, r.KeyCaption);
        AddBaseType(QString::fromLatin1(r.Key), btHex);
        // Exactly 32 characters are required, and the error text names that length without
        // repeating the key.
        Length(*this, r.Key, 32, 32, kKeyLength);
    }
    Caption(*this, "SecReceiver", QELT_TR_NOOP("Secondary Receiver"));

    // The nine secondary properties start hidden because SecReceiver starts at No. IP2 to IP4 are
    // not shown by the setters of this class, so of the primary address only IP1 is visible.
    Hide(*this,
         {"Account_Index", "IP2", "IP3", "IP4", "SecIP1", "SecIP2", "SecIP3", "SecIP4", "Sec_TCP_IP_Port",
          "Sec_Response_Time", "Sec_Receiver_Account_Code", "Sec_Secure_Communication", "Sec_Encryption_Key"});
}

// Decides the visibility of the key by the value of the switch, while WriteEncryption_Key decides
// it by whether the switch is visible. If No is stored here and a key afterwards, with the switch
// visible, the key property is shown again.
void TPropKAVIPAccount::WriteSecure_Communication(TNoYes aValue, TPropSetHook &aHook)
{
    fSecureCommunication = aValue;
    aHook.Run();
    Show(QStringLiteral("Encryption_Key"), aValue == Yes);
}

// The visibility test comes after the hook, so it takes account of a switch hidden while the owner
// was being told.
void TPropKAVIPAccount::WriteEncryption_Key(const QString &aValue, TPropSetHook &aHook)
{
    fEncryptionKey = aValue;
    aHook.Run();
    // Whether the receiver make offers secure communication at all: the editors hide the switch
    // for a make that has none. Its value does not count here.
    Show(QStringLiteral("Encryption_Key"), !IsHidden(QStringLiteral("Secure_Communication")));
}

// Shows or hides the secondary receiver's group. Stored values are not cleared, so switching to No
// and back to Yes keeps the earlier address, port and key.
void TPropKAVIPAccount::WriteSecReceiver(TNoYes aValue, TPropSetHook &aHook)
{
    fSecReceiver = aValue;
    aHook.Run();
    if (aValue != Yes) {
        ShowEach(*this,
                 {"SecIP1", "SecIP2", "SecIP3", "SecIP4", "Sec_TCP_IP_Port", "Sec_Secure_Communication",
                  "Sec_Encryption_Key", "Sec_Response_Time", "Sec_Receiver_Account_Code"},
                 false);
        return;
    }
    Show(QStringLiteral("SecIP1"), true);
    // Mirrors the primary address, where only the first of the four octet properties is visible.
    ShowEach(*this, {"SecIP2", "SecIP3", "SecIP4"}, false);
    Show(QStringLiteral("Sec_TCP_IP_Port"), true);
    // The primary switch is tested because it stands for the receiver make, which applies to the
    // secondary settings as well. On this early return the remaining secondary properties keep the
    // visibility they had.
    if (IsHidden(QStringLiteral("Secure_Communication")))
        return;
    // Sec_Encryption_Key is left to the Sec_Secure_Communication switch.
    ShowEach(*this, {"Sec_Secure_Communication", "Sec_Receiver_Account_Code", "Sec_Response_Time"}, true);
}

// Works on the secondary key alone; the primary switch and its key are not touched.
void TPropKAVIPAccount::WriteSec_Secure_Communication(TNoYes aValue, TPropSetHook &aHook)
{
    fSecSecureCommunication = aValue;
    aHook.Run();
    Show(QStringLiteral("Sec_Encryption_Key"), aValue == Yes);
}

// Tests the secondary switch, which WriteSecReceiver hides for No. A key stored while there is no
// secondary receiver therefore keeps its property hidden.
void TPropKAVIPAccount::WriteSec_Encryption_Key(const QString &aValue, TPropSetHook &aHook)
{
    fSecEncryptionKey = aValue;
    aHook.Run();
    Show(QStringLiteral("Sec_Encryption_Key"), !IsHidden(QStringLiteral("Sec_Secure_Communication")));
}

// Works as in TPropKAVIPDialer: the text is built only when a handler is assigned, and
// IPAccountIndex tells the owner which account changed.
void TPropKAVIPAccount::DoSetProperty(const QString &PropName)
{
    if (OnSetIPAccount)
        OnSetIPAccount(IPAccountIndex, this, PropName, GetPropValue(PropName));
}

// Returns false without changing Text when no handler is assigned; otherwise the handler's text is
// passed on unchecked.
bool TPropKAVIPAccount::DoGetProperty(const QString &PropName, QString &Text)
{
    if (!OnGetIPAccount)
        return false;
    Text = OnGetIPAccount(IPAccountIndex, this, PropName);
    return true;
}
