#pragma once
// The two comparison documents of the addressable difference report, written into the project folder
// beside the panel file and read back through their transforms ("Device.xtr", "UserKeys.xtr").
//
// Device document (".ADV" read back, ".EDV" configured): root "Loops", one "Loop" per loop (Num,
// Mapping, LoopClass, FastGroupRange) holding "Devices", one "Device" per address of the loop. An
// address without a device carries only Address and Kind "None". Notifications go in "Events" ("Event":
// Name, LCD, Printer, Account, IPAccount, CID; Act42 and Res42 are offered, never written).
//
// User-key document (".AUK", ".EUK"): root "UserKeys", one "UserKey" (Id, UserKeyFunction) per key
// holding "correlations", one "correlation" (number, option, exist) per correlation of the key.
//
// Every attribute is text but the correlation's number. The getters of the three correlation masks
// of a device give the stored hex text with a "0" in front when its length is odd (whole bytes); the
// setters store what they are given.
#include "file_formats/XMLBinding.h"

namespace IDevice {

class TXMLEventType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("Name"),    XMLText("LCD"),       XMLText("Printer"),
                                                XMLText("Account"), XMLText("IPAccount"), XMLText("CID"),
                                                XMLText("Act42"),   XMLText("Res42")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Name)
    QELT_XML_TEXT(LCD)
    QELT_XML_TEXT(Printer)
    QELT_XML_TEXT(Account)
    QELT_XML_TEXT(IPAccount)
    QELT_XML_TEXT(CID)
    QELT_XML_TEXT(Act42)
    QELT_XML_TEXT(Res42)
};
using IXMLEvent = TXMLRef<TXMLEventType>;

class TXMLEventsType : public TXMLNodeCollectionOf<TXMLEventType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
};
using IXMLEvents = TXMLRef<TXMLEventsType>;

// The attributes in the order the writer sets them; the mask members read padded.
class TXMLDeviceType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("Address"),
        XMLText("Kind"),
        XMLText("Model"),
        XMLText("DeviceType"),
        XMLText("SerialNumber"),
        XMLText("MessageLine1"),
        XMLText("MessageLine2"),
        XMLText("Sensitivity"),
        XMLText("AltSensitivity"),
        XMLText("PreAlarm"),
        XMLText("AltPreAlarm"),
        XMLText("FollowOption"),
        XMLText("Latched"),
        XMLText("BaseType"),
        XMLText("Follow_CO"),
        XMLText("Verification"),
        XMLText("AltVerification"),
        XMLText("Operation"),
        XMLText("AltOperation"),
        XMLText("Coder1"),
        XMLText("Coder2"),
        XMLText("Coder3"),
        XMLText("Coder4"),
        XMLPadded("CorrelationIN1"),
        XMLPadded("CorrelationIN2"),
        XMLPadded("CorrelationOUT"),
        XMLText("TroubleCorrelation"),
        XMLText("PreAlarmCorrelation"),
        XMLText("Zone"),
        XMLText("UserKey"),
        XMLText("UserKeyType"),
        XMLText("UserKeyFunction"),
        XMLText("SecZone"),
    };
    static constexpr const TXMLElementDef *Children[] = {&TXMLEventsType::Def};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Address)
    QELT_XML_TEXT(Kind)
    QELT_XML_TEXT(CorrelationIN1)
    QELT_XML_TEXT(CorrelationIN2)
    QELT_XML_TEXT(CorrelationOUT)
    IXMLEvents Events() { return Child<TXMLEventsType>(); }
};
using IXMLDevice = TXMLRef<TXMLDeviceType>;

class TXMLDevicesType : public TXMLNodeCollectionOf<TXMLDeviceType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
};
using IXMLDevices = TXMLRef<TXMLDevicesType>;

class TXMLLoopType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("Num"), XMLText("Mapping"), XMLText("LoopClass"),
                                                XMLText("FastGroupRange")};
    static constexpr const TXMLElementDef *Children[] = {&TXMLDevicesType::Def};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Num)
    QELT_XML_TEXT(Mapping)
    QELT_XML_TEXT(LoopClass)
    QELT_XML_TEXT(FastGroupRange)
    IXMLDevices Devices() { return Child<TXMLDevicesType>(); }
};
using IXMLLoop = TXMLRef<TXMLLoopType>;

class TXMLLoopsType : public TXMLNodeCollectionOf<TXMLLoopType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
};
using IXMLLoops = TXMLRef<TXMLLoopsType>;

// Loads a device document. Fails (EQeltError) for a missing or malformed file and with "Interface not
// supported" when the root is not "Loops".
IXMLLoops LoadLoops(const QString &fileName);

} // namespace IDevice

namespace IUserKeys {

class TXMLCorrelationType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLInteger("number"), XMLText("option"), XMLText("exist")};
    static const TXMLElementDef Def;
    QELT_XML_INTEGER(number)
    QELT_XML_TEXT(option)
    QELT_XML_TEXT(exist)
};
using IXMLCorrelation = TXMLRef<TXMLCorrelationType>;

class TXMLCorrelationsType : public TXMLNodeCollectionOf<TXMLCorrelationType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
};
using IXMLCorrelations = TXMLRef<TXMLCorrelationsType>;

class TXMLUserKeyType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("Id"), XMLText("UserKeyFunction")};
    static constexpr const TXMLElementDef *Children[] = {&TXMLCorrelationsType::Def};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Id)
    QELT_XML_TEXT(UserKeyFunction)
    IXMLCorrelations correlations() { return Child<TXMLCorrelationsType>(); }
};
using IXMLUserKey = TXMLRef<TXMLUserKeyType>;

class TXMLUserKeysType : public TXMLNodeCollectionOf<TXMLUserKeyType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
};
using IXMLUserKeys = TXMLRef<TXMLUserKeysType>;

// Loads a user-key document, as LoadLoops for root "UserKeys".
IXMLUserKeys LoadUserKeys(const QString &fileName);

} // namespace IUserKeys
