#pragma once
// Status of a conventional panel as last read (its ".STA" file in the project folder): root "Status"
// (no attributes) with four children, "StatusPanel", "StatusSystem", "StatusNACs" (items "StatusNAC")
// and "StatusIDCs" (items "StatusIDC"). Every attribute is text; the flags are "Yes" or "No". The
// document carries no XML declaration and is saved in the layer's default encoding.
//
// NAC n and IDC zone n are the n-th items in document order; "Number" is written only by the built-in
// document and never consulted.
#include "file_formats/XMLBinding.h"

namespace IStatus {

// Versions as "XX.XX.XX" (three bytes, upper-case hexadecimal), the revision as a decimal number,
// "Jumper" "In"/"Out" and "UnattendedDownload" "Enabled"/"Disabled" (both translated). The download
// date and time are never written; a read creates them empty.
class TXMLStatusPanelType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("Version"),      XMLText("DialerVersion"),      XMLText("RevisionLevel"),
        XMLText("Jumper"),       XMLText("UnattendedDownload"), XMLText("DownLoadDate"),
        XMLText("DownLoadTime"),
    };
    static const TXMLElementDef Def;
};
using IXMLStatusPanel = TXMLRef<TXMLStatusPanelType>;

// The panel's trouble and mode flags.
class TXMLStatusSystemType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("XFRMR2Trouble"),
        XMLText("ACFailure"),
        XMLText("AnnunciatorSupervisionTrouble"),
        XMLText("InternalCommFailure"),
        XMLText("Drill"),
        XMLText("PanelSilenced"),
        XMLText("GroundFault"),
        XMLText("BatteryMissing"),
        XMLText("AnnunciatorCommunicationTrouble"),
        XMLText("AuxPowerTrouble"),
        XMLText("Reset"),
        XMLText("ChargerTrouble"),
        XMLText("BatteryBad"),
        XMLText("AnnunciatorDisabled"),
        XMLText("WalkTest"),
        XMLText("SignalSilenced"),
        XMLText("TroubleSilenced"),
        XMLText("LampTest"),
        XMLText("RemoteDisconnect"),
    };
    static const TXMLElementDef Def;
};
using IXMLStatusSystem = TXMLRef<TXMLStatusSystemType>;

// One NAC: its number and name (copied from the panel's configuration), then its flags.
class TXMLStatusNACType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("Number"),      XMLText("NACName"), XMLText("Disabled"),
        XMLText("OverCurrent"), XMLText("Shorted"), XMLText("Trouble"),
    };
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Number)
    QELT_XML_TEXT(NACName)
};
using IXMLStatusNAC = TXMLRef<TXMLStatusNACType>;

class TXMLStatusNACsType : public TXMLNodeCollectionOf<TXMLStatusNACType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLStatusNAC StatusNAC(int index) { return Item(index); }
};
using IXMLStatusNACs = TXMLRef<TXMLStatusNACsType>;

// One IDC zone: its number and name (copied from the panel's configuration), then its flags.
class TXMLStatusIDCType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("Number"),  XMLText("IDCName"),   XMLText("Disabled"),
        XMLText("Trouble"), XMLText("WaterFlow"), XMLText("Supervisory"),
        XMLText("Monitor"), XMLText("Alarm"),     XMLText("ServiceDetector"),
    };
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Number)
    QELT_XML_TEXT(IDCName)
};
using IXMLStatusIDC = TXMLRef<TXMLStatusIDCType>;

class TXMLStatusIDCsType : public TXMLNodeCollectionOf<TXMLStatusIDCType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLStatusIDC StatusIDC(int index) { return Item(index); }
};
using IXMLStatusIDCs = TXMLRef<TXMLStatusIDCsType>;

// The root. Each child is created, empty and last, when it is missing and read.
class TXMLStatusType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr const TXMLElementDef *Children[] = {&TXMLStatusPanelType::Def, &TXMLStatusSystemType::Def,
                                                         &TXMLStatusNACsType::Def, &TXMLStatusIDCsType::Def};
    static const TXMLElementDef Def;
    IXMLStatusPanel Get_StatusPanel() { return Child<TXMLStatusPanelType>(); }
    IXMLStatusSystem Get_StatusSystem() { return Child<TXMLStatusSystemType>(); }
    IXMLStatusNACs Get_StatusNACs() { return Child<TXMLStatusNACsType>(); }
    IXMLStatusIDCs Get_StatusIDCs() { return Child<TXMLStatusIDCsType>(); }
};
using IXMLStatus = TXMLRef<TXMLStatusType>;

// Loads a status file. Fails (EQeltError) for a missing or malformed file and with "Interface not
// supported" when the root is not "Status".
IXMLStatus LoadStatus(const QString &fileName);

} // namespace IStatus

using IStatus::IXMLStatus;
using IStatus::IXMLStatusIDC;
using IStatus::IXMLStatusIDCs;
using IStatus::IXMLStatusNAC;
using IStatus::IXMLStatusNACs;
using IStatus::IXMLStatusPanel;
using IStatus::IXMLStatusSystem;
using IStatus::LoadStatus;
