/*
 * Maps the panel's connection, receiver, printer, reporting and user-key elements onto typed
 * nodes. Each class names its attributes in a compile-time Members table and declares a Def that
 * describes the element to the binding layer. The TXMLRef aliases are the handles through which
 * callers hold such nodes. User keys are the one list here, reached by position through
 * TXMLUserKeysType.
 */
#pragma once
// Addressable-panel document: how the tool reaches the panel (Modem, TCPIP, ComPort), the receiver
// record, the printer, the central-station reporting path (CMSSetting) and the two user keys.
#include "file_formats/XMLBinding.h"

namespace IKAVPanel {

class TXMLModemType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    // A member's position in this table is its index for Get and Set, so inserting or reordering
    // entries shifts the index of those after them.
    static constexpr TXMLMemberDef Members[] = {XMLText("PhoneNumber"), XMLText("CallBackEnable"),
                                                XMLText("CallBackNumber"), XMLValue("RefreshRate")};
    // Members is constexpr and so implicitly inline, but Def is only declared here and needs
    // exactly one definition in a source file.
    static const TXMLElementDef Def;
};
using IXMLModem = TXMLRef<TXMLModemType>;

class TXMLTCPIPType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("IP"), XMLValue("TCPIPPort"), XMLValue("RefreshRate")};
    static const TXMLElementDef Def;
};
using IXMLTCPIP = TXMLRef<TXMLTCPIPType>;

class TXMLComPortType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("ComPortNumber"), XMLValue("Baud"),
                                                XMLValue("DataBits"),     XMLText("Parity"),
                                                XMLValue("StopBits"),     XMLValue("RefreshRate")};
    static const TXMLElementDef Def;
};
using IXMLComPort = TXMLRef<TXMLComPortType>;

class TXMLReceiverType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    // The port attribute is "TCPPort" here but "TCPIPPort" in TXMLTCPIPType, so the two tables are
    // not interchangeable.
    static constexpr TXMLMemberDef Members[] = {
        XMLText("ReceiverType"),
        XMLValue("HelloTime"),
        XMLValue("TimeOut"),
        XMLValue("ReceiverNumber"),
        XMLValue("LineNumber"),
        XMLValue("AccountNumber"),
        XMLText("IP"),
        XMLValue("TCPPort"),
        XMLText("AccountRestoration"),
        XMLText("AccountReporting"),
    };
    static const TXMLElementDef Def;
};
using IXMLReceiver = TXMLRef<TXMLReceiverType>;

class TXMLPrinterType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("Device_Type"), XMLText("BytePool")};
    static const TXMLElementDef Def;
};
using IXMLPrinter = TXMLRef<TXMLPrinterType>;

class TXMLCMSSettingType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("CMSPath")};
    static const TXMLElementDef Def;
};
using IXMLCMSSetting = TXMLRef<TXMLCMSSettingType>;

class TXMLUserKeyType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLValue("Id"), XMLValue("UserKeyFunction"),
                                                XMLValue("CorrelationGroups"), XMLValue("CorrelationDevices")};
    static const TXMLElementDef Def;
};
using IXMLUserKey = TXMLRef<TXMLUserKeyType>;

// The panel model relies on the two items of the document; it never adds or deletes user keys.
class TXMLUserKeysType : public TXMLNodeCollectionOf<TXMLUserKeyType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    // The index goes to Item unchanged and counts from 0, so the two keys are items 0 and 1. "Id"
    // plays no part in the lookup.
    IXMLUserKey UserKey(int index) { return Item(index); }
};
using IXMLUserKeys = TXMLRef<TXMLUserKeysType>;

} // namespace IKAVPanel
