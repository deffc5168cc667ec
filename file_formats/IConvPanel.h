#pragma once
// Conventional-panel document of the KRO series (root "Panel"): the panel file ".XML" and its ".ORG"
// copy. One binding per element type on the generic layer (XMLBinding.h); member tables in
// ConvPanelMembers.h where the PLM-series document has the same element. Every attribute is read
// with the text read. List items are bound by position; Number attributes only travel with the file.
//
// The classes live in namespace IConvPanel: the PLM-series, addressable and project documents have
// elements of the same names.
#include "file_formats/ConvPanelMembers.h"

namespace IConvPanel {

QELT_CONV_NODE(TXMLContactType, IXMLContact, Contact);
QELT_CONV_NODE(TXMLCommentType, IXMLComment, Comment);
QELT_CONV_NODE(TXMLAdvancedConfigurationType, IXMLAdvancedConfiguration, AdvancedConfiguration);
QELT_CONV_NODE(TXMLPLMAdvancedConfigurationType, IXMLPLMAdvancedConfiguration, AdvancedConfiguration);
QELT_CONV_NODE(TXMLAccountType, IXMLAccount, Account);
QELT_CONV_NODE(TXMLPLMAccountType, IXMLPLMAccount, Account);
QELT_CONV_NODE(TXMLNACZoneType, IXMLNACZone, NACZone);
QELT_CONV_NODE(TXMLIDCZoneType, IXMLIDCZone, IDCZone);
QELT_CONV_NODE(TXMLSystemEventType, IXMLSystemEvent, SystemEventRow);
QELT_CONV_NODE(TXMLIDCEventType, IXMLIDCEvent, EventRow);
QELT_CONV_NODE(TXMLNACEventType, IXMLNACEvent, EventRow);
QELT_CONV_NODE(TXMLRestoreType, IXMLRestore, Restore);
QELT_CONV_NODE(TXMLPLMSystemEventType, IXMLPLMSystemEvent, PLMSystemEventRow);
QELT_CONV_NODE(TXMLPLMIDCEventType, IXMLPLMIDCEvent, PLMEventRow);
QELT_CONV_NODE(TXMLPLMNACEventType, IXMLPLMNACEvent, PLMEventRow);
QELT_CONV_NODE(TXMLPeripheralsType, IXMLPeripherals, Peripherals);

QELT_CONV_LIST(TXMLAccountsType, IXMLAccounts, TXMLAccountType, Account);
QELT_CONV_LIST(TXMLPLMAccountsType, IXMLPLMAccounts, TXMLPLMAccountType, PLMAccount);
QELT_CONV_LIST(TXMLNACZonesType, IXMLNACZones, TXMLNACZoneType, NACZone);
QELT_CONV_LIST(TXMLIDCZonesType, IXMLIDCZones, TXMLIDCZoneType, IDCZone);
QELT_CONV_LIST(TXMLSystemType, IXMLSystem, TXMLSystemEventType, SystemEvent);
QELT_CONV_LIST(TXMLIDCType, IXMLIDC, TXMLIDCEventType, IDCEvent);
QELT_CONV_LIST(TXMLPLMSystemType, IXMLPLMSystem, TXMLPLMSystemEventType, PLMSystemEvent);
QELT_CONV_LIST(TXMLPLMIDCType, IXMLPLMIDC, TXMLPLMIDCEventType, PLMIDCEvent);
QELT_CONV_LIST(TXMLPLMNACType, IXMLPLMNAC, TXMLPLMNACEventType, PLMNACEvent);

// The series' own dialer.
class TXMLDialerType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr const auto &Members = ConvPanelMembers::DialerBasic;
    static constexpr const TXMLElementDef *Children[] = {&TXMLAdvancedConfigurationType::Def,
                                                         &TXMLAccountsType::Def};
    static const TXMLElementDef Def;
    IXMLAdvancedConfiguration Get_AdvancedConfiguration() { return Child<TXMLAdvancedConfigurationType>(); }
    IXMLAccounts Get_Accounts() { return Child<TXMLAccountsType>(); }
};
using IXMLDialer = TXMLRef<TXMLDialerType>;

// The PLM-series dialer that can be fitted to the panel.
class TXMLPLMDialerType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr const auto &Members = ConvPanelMembers::PLMDialer;
    static constexpr const TXMLElementDef *Children[] = {&TXMLPLMAdvancedConfigurationType::Def,
                                                         &TXMLPLMAccountsType::Def};
    static const TXMLElementDef Def;
    IXMLPLMAdvancedConfiguration Get_PLMAdvancedConfiguration()
    {
        return Child<TXMLPLMAdvancedConfigurationType>();
    }
    IXMLPLMAccounts Get_PLMAccounts() { return Child<TXMLPLMAccountsType>(); }
};
using IXMLPLMDialer = TXMLRef<TXMLPLMDialerType>;

// The own dialer's NAC codes: one element holding the single NACEvent.
class TXMLNACType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr const TXMLElementDef *Children[] = {&TXMLNACEventType::Def};
    static const TXMLElementDef Def;
    IXMLNACEvent Get_NACEvent() { return Child<TXMLNACEventType>(); }
};
using IXMLNAC = TXMLRef<TXMLNACType>;

class TXMLEventsType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr const TXMLElementDef *Children[] = {
        &TXMLSystemType::Def,    &TXMLIDCType::Def,    &TXMLNACType::Def,    &TXMLRestoreType::Def,
        &TXMLPLMSystemType::Def, &TXMLPLMIDCType::Def, &TXMLPLMNACType::Def,
    };
    static const TXMLElementDef Def;
    IXMLSystem Get_System() { return Child<TXMLSystemType>(); }
    IXMLIDC Get_IDC() { return Child<TXMLIDCType>(); }
    IXMLNAC Get_NAC() { return Child<TXMLNACType>(); }
    IXMLRestore Get_Restore() { return Child<TXMLRestoreType>(); }
    IXMLPLMSystem Get_PLMSystem() { return Child<TXMLPLMSystemType>(); }
    IXMLPLMIDC Get_PLMIDC() { return Child<TXMLPLMIDCType>(); }
    IXMLPLMNAC Get_PLMNAC() { return Child<TXMLPLMNACType>(); }
};
using IXMLEvents = TXMLRef<TXMLEventsType>;

// The root. AccessCode and OldAccessCode hold cipher text only (built-in phrase).
class TXMLPanelType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("Model"),
        XMLText("StartDate"),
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
        XMLText("Dialer_Model"),
        XMLText("PanelName"),
        XMLText("LastModified"),
    };
    static constexpr const TXMLElementDef *Children[] = {
        &TXMLContactType::Def,  &TXMLCommentType::Def,  &TXMLDialerType::Def, &TXMLPLMDialerType::Def,
        &TXMLNACZonesType::Def, &TXMLIDCZonesType::Def, &TXMLEventsType::Def, &TXMLPeripheralsType::Def,
    };
    static const TXMLElementDef Def;

    QELT_XML_TEXT(Dialer_Model)
    QELT_XML_TEXT(PanelName)
    QELT_XML_TEXT(LastModified)
    IXMLContact Get_Contact() { return Child<TXMLContactType>(); }
    IXMLComment Get_Comment() { return Child<TXMLCommentType>(); }
    IXMLDialer Get_Dialer() { return Child<TXMLDialerType>(); }
    IXMLPLMDialer Get_PLMDialer() { return Child<TXMLPLMDialerType>(); }
    IXMLNACZones Get_NACZones() { return Child<TXMLNACZonesType>(); }
    IXMLIDCZones Get_IDCZones() { return Child<TXMLIDCZonesType>(); }
    IXMLEvents Get_Events() { return Child<TXMLEventsType>(); }
    IXMLPeripherals Get_Peripherals() { return Child<TXMLPeripheralsType>(); }
};
using IXMLConvPanel = TXMLRef<TXMLPanelType>;

} // namespace IConvPanel

// Loads a KRO-series panel file. Raises EQeltError: the parser's reason for a missing or malformed
// file, "Interface not supported" when the root is not "Panel". Loading never writes the file.
IConvPanel::IXMLConvPanel LoadConvPanel(const QString &fileName);
