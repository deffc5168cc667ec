#pragma once
// Conventional-panel document of the PLM series (root "Panel"), also written for the conventional
// QYX and QNT types: the panel file ".XML" and its ".ORG" copy. Compared with the KRO document, the
// root has no Dialer_Model and seven attributes more, there is one dialer (the KRO document's
// PLMDialer attributes), the events are three lists without restore codes, and an IDC zone has
// seven attributes more. Every attribute is read with the text read; list items are bound by
// position.
#include "file_formats/ConvPanelMembers.h"

namespace IPLMPanel {

QELT_CONV_NODE(TXMLContactType, IXMLContact, Contact);
QELT_CONV_NODE(TXMLCommentType, IXMLComment, Comment);
QELT_CONV_NODE(TXMLAdvancedConfigurationType, IXMLAdvancedConfiguration, AdvancedConfiguration);
QELT_CONV_NODE(TXMLAccountType, IXMLAccount, Account);
QELT_CONV_NODE(TXMLNACZoneType, IXMLNACZone, NACZone);
QELT_CONV_NODE(TXMLIDCZoneType, IXMLIDCZone, PLMIDCZone);
QELT_CONV_NODE(TXMLSystemEventType, IXMLSystemEvent, PLMSystemEventRow);
QELT_CONV_NODE(TXMLIDCEventType, IXMLIDCEvent, PLMEventRow);
QELT_CONV_NODE(TXMLNACEventType, IXMLNACEvent, PLMEventRow);
QELT_CONV_NODE(TXMLPeripheralsType, IXMLPeripherals, Peripherals);

QELT_CONV_LIST(TXMLAccountsType, IXMLAccounts, TXMLAccountType, Account);
QELT_CONV_LIST(TXMLNACZonesType, IXMLNACZones, TXMLNACZoneType, NACZone);
QELT_CONV_LIST(TXMLIDCZonesType, IXMLIDCZones, TXMLIDCZoneType, IDCZone);
QELT_CONV_LIST(TXMLSystemType, IXMLSystem, TXMLSystemEventType, SystemEvent);
QELT_CONV_LIST(TXMLIDCType, IXMLIDC, TXMLIDCEventType, IDCEvent);
// Unlike the KRO document's NAC element, a list.
QELT_CONV_LIST(TXMLNACType, IXMLNAC, TXMLNACEventType, NACEvent);

class TXMLDialerType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr const auto &Members = ConvPanelMembers::PLMDialer;
    static constexpr const TXMLElementDef *Children[] = {&TXMLAdvancedConfigurationType::Def,
                                                         &TXMLAccountsType::Def};
    static const TXMLElementDef Def;
    IXMLAdvancedConfiguration Get_AdvancedConfiguration() { return Child<TXMLAdvancedConfigurationType>(); }
    IXMLAccounts Get_Accounts() { return Child<TXMLAccountsType>(); }
};
using IXMLDialer = TXMLRef<TXMLDialerType>;

class TXMLEventsType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr const TXMLElementDef *Children[] = {&TXMLSystemType::Def, &TXMLIDCType::Def,
                                                         &TXMLNACType::Def};
    static const TXMLElementDef Def;
    IXMLSystem Get_System() { return Child<TXMLSystemType>(); }
    IXMLIDC Get_IDC() { return Child<TXMLIDCType>(); }
    IXMLNAC Get_NAC() { return Child<TXMLNACType>(); }
};
using IXMLEvents = TXMLRef<TXMLEventsType>;

// The root. AccessCode and OldAccessCode hold cipher text only (built-in phrase).
class TXMLPanelType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("PanelName"),
        XMLText("Model"),
        XMLText("StartDate"),
        XMLText("LastModified"),
        XMLText("Phone"),
        XMLText("ResetInhibit"),
        XMLText("autoSignalSilenceTimer"),
        XMLText("auxPowerReset"),
        XMLText("Version"),
        XMLText("Dialer_Version"),
        XMLText("Revision_Level"),
        XMLText("LCDMessage1"),
        XMLText("LCDMessage2"),
        XMLText("MarketCode"),
        XMLText("Validated"),
        XMLText("DST"),
        XMLText("AccessCode"),
        XMLText("OldAccessCode"),
        XMLText("ACFailDelay"),
        XMLText("PanelOperatingMode"),
        XMLText("EnablePasscode"),
        XMLText("AutoNACSilence"),
        XMLText("DZWCommonMode"),
        XMLText("WaterFlowDelay"),
        XMLText("DisableLockOut"),
    };
    static constexpr const TXMLElementDef *Children[] = {
        &TXMLContactType::Def,  &TXMLCommentType::Def, &TXMLDialerType::Def,      &TXMLNACZonesType::Def,
        &TXMLIDCZonesType::Def, &TXMLEventsType::Def,  &TXMLPeripheralsType::Def,
    };
    static const TXMLElementDef Def;

    QELT_XML_TEXT(PanelName)
    QELT_XML_TEXT(LastModified)
    IXMLContact Get_Contact() { return Child<TXMLContactType>(); }
    IXMLComment Get_Comment() { return Child<TXMLCommentType>(); }
    IXMLDialer Get_Dialer() { return Child<TXMLDialerType>(); }
    IXMLNACZones Get_NACZones() { return Child<TXMLNACZonesType>(); }
    IXMLIDCZones Get_IDCZones() { return Child<TXMLIDCZonesType>(); }
    IXMLEvents Get_Events() { return Child<TXMLEventsType>(); }
    IXMLPeripherals Get_Peripherals() { return Child<TXMLPeripheralsType>(); }
};
using IXMLPLMPanel = TXMLRef<TXMLPanelType>;

} // namespace IPLMPanel

// Loads a PLM-series panel file. Raises EQeltError: the parser's reason for a missing or malformed
// file, "Interface not supported" when the root is not "Panel" (a KRO file loads: its missing
// attributes read empty). Loading never writes the file.
IPLMPanel::IXMLPLMPanel LoadPLMPanel(const QString &fileName);
