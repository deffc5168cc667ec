/*
 * Describes the reporting settings as typed XML nodes: static tables name the attributes and child
 * elements, and accessors return references to the children. The telephone side goes from the
 * dialer through its account list to one account. The IP side goes from the settings list to one
 * setting, which splits into a dialer part and an account part. The off-premises defaults end in
 * the same notification rows that other parents use. The classes hold no data members of their
 * own, so the attribute names in the tables are the contract with stored files.
 */
#pragma once
// Addressable-panel document: the telephone dialer with its two accounts, the eight IP reporting
// paths, and the off-premises defaults. Account n, IP setting n: items n - 1.
#include "file_formats/IKAVPanelEvents.h"

namespace IKAVPanel {

class TXMLAccountType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    // Phone numbers and the account code are declared as text, where leading zeros count: "0123"
    // and "123" are different codes.
    static constexpr TXMLMemberDef Members[] = {
        XMLValue("Number"),     XMLText("PrimaryPhone"),       XMLText("SecondaryPhone"),
        XMLText("Format"),      XMLText("AccountCode"),        XMLValue("RetryTime"),
        XMLValue("RetryCount"), XMLText("AccountRestoration"), XMLText("AccountReporting"),
    };
    static const TXMLElementDef Def;
};
using IXMLAccount = TXMLRef<TXMLAccountType>;

class TXMLAccountsType : public TXMLNodeCollectionOf<TXMLAccountType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLAccount Account(int index) { return Item(index); }
};
using IXMLAccounts = TXMLRef<TXMLAccountsType>;

class TXMLDialerType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    // The strings are attribute names of the document, and XML names are case-sensitive. Changing
    // a spelling here means that the attribute in existing files no longer matches.
    static constexpr TXMLMemberDef Members[] = {
        XMLText("Mode"),
        XMLText("PhoneNumber"),
        XMLText("CallBackRequired"),
        XMLText("CallBackPhone"),
        XMLValue("AnswerOnRingNumber"),
        XMLText("GUID"),
        XMLValue("TransmissionTestFrequency"),
        XMLText("TransmissionTestTime"),
        XMLText("RingTypeToAnswer"),
        XMLText("Version"),
        XMLText("PulseDialing1"),
        XMLText("PulseDialing2"),
        XMLValue("SwingerShutdown"),
        XMLText("AC_Fail_Delay"),
        XMLText("GroundFault"),
        XMLText("BlindCallDial"),
        XMLValue("CallingPartyDisconnect"),
        XMLValue("DialToneTimeOut"),
        XMLValue("LineCut1Duration"),
        XMLValue("LineCut2Duration"),
        XMLValue("RefreshRate"),
        XMLGuarded("BytePool"),
        XMLValue("AdvanceConfiguration"),
        XMLValue("DTML_Level"),
        XMLValue("DTMT_Level"),
    };
    static constexpr const TXMLElementDef *Children[] = {&TXMLAccountsType::Def};
    static const TXMLElementDef Def;
    IXMLAccounts Get_Accounts() { return Child<TXMLAccountsType>(); }
};
using IXMLDialer = TXMLRef<TXMLDialerType>;

class TXMLIPDialerType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    // Every member is declared as text, numeric-looking ones included. "TransmissionTestFrequency"
    // is a value member in TXMLDialerType but text here, and "BytePool" is guarded there but plain
    // text here, so code for one dialer element can't be assumed to suit the other.
    static constexpr TXMLMemberDef Members[] = {
        XMLText("ReceiverType"),
        XMLText("ReceiverNumber"),
        XMLText("LineNumber"),
        XMLText("HelloTime"),
        XMLText("TimeOut"),
        XMLText("BytePool"),
        XMLText("IPReceiver"),
        XMLText("Protocol"),
        XMLText("MaximumAttempts"),
        XMLText("NormalMessage"),
        XMLText("AbnormalMessage"),
        XMLText("MaskOutEvents"),
        XMLText("DNIS"),
        XMLText("DNISNum"),
        XMLText("TestMode"),
        XMLText("TransmissionTestFrequency"),
        XMLText("TransmissionTestTime"),
    };
    static const TXMLElementDef Def;
};
using IXMLIPDialer = TXMLRef<TXMLIPDialerType>;

// EncryptionKey and SecEncryptionKey hold only cipher text (installation key).
class TXMLIPAccountType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    // Names starting with "Sec" mirror the first receiver's: "SecIP" goes with "IP" and
    // "SecTCPIPPort" with "TCPIPPort". "Enabled", "AccountRestoration" and "AccountReporting" have
    // no such twin. "Number" is text, unlike the value member of that name in TXMLAccountType.
    static constexpr TXMLMemberDef Members[] = {
        XMLText("Number"),
        XMLText("IP"),
        XMLText("TCPIPPort"),
        XMLText("AccountRestoration"),
        XMLText("AccountReporting"),
        XMLText("Enabled"),
        XMLText("ReceiverAccountCode"),
        XMLText("SecureCommunication"),
        XMLText("EncryptionKey"),
        XMLText("ResponseTime"),
        XMLText("SecReceiverAccountCode"),
        XMLText("SecondaryReceiver"),
        XMLText("SecIP"),
        XMLText("SecTCPIPPort"),
        XMLText("SecSecureCommunication"),
        XMLText("SecEncryptionKey"),
        XMLText("SecResponseTime"),
    };
    static const TXMLElementDef Def;
};
using IXMLIPAccount = TXMLRef<TXMLIPAccountType>;

class TXMLIPSettingType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    // A setting declares no attributes itself; its content sits in these two child elements. A new
    // child type needs its Def in this table and an accessor below.
    static constexpr const TXMLElementDef *Children[] = {&TXMLIPDialerType::Def, &TXMLIPAccountType::Def};
    static const TXMLElementDef Def;
    IXMLIPDialer Get_IPDialer() { return Child<TXMLIPDialerType>(); }
    IXMLIPAccount Get_IPAccount() { return Child<TXMLIPAccountType>(); }
};
using IXMLIPSetting = TXMLRef<TXMLIPSettingType>;

class TXMLIPSettingsType : public TXMLNodeCollectionOf<TXMLIPSettingType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    // Takes the zero-based position, not the account's "Number" attribute: IPSetting(0) is path 1
    // and IPSetting(7) is path 8.
    IXMLIPSetting IPSetting(int index) { return Item(index); }
};
using IXMLIPSettings = TXMLRef<TXMLIPSettingsType>;

class TXMLOffPremisesDefaultType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    // "SwingerShutDown" has a capital D, while the dialer's attribute is "SwingerShutdown". They
    // are two different names, so neither spelling can be reused for the other element.
    static constexpr TXMLMemberDef Members[] = {XMLValue("SwingerShutDown"), XMLGuarded("BytePool")};
    static constexpr const TXMLElementDef *Children[] = {&TXMLEventsType::Def};
    static const TXMLElementDef Def;
    IXMLEvents Get_Events() { return Child<TXMLEventsType>(); }
};
using IXMLOffPremisesDefault = TXMLRef<TXMLOffPremisesDefaultType>;

} // namespace IKAVPanel
