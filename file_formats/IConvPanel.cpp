// Element definitions and load routines of the two conventional-panel documents.
#include "file_formats/IConvPanel.h"
#include "file_formats/IPLMPanel.h"

namespace IConvPanel {

// Each class only declares its Def, and the one definition lives here. constinit makes the
// compiler reject a definition that would need run-time initialisation, so each Def is ready
// before any dynamic initialiser runs, and the Children tables can hold addresses of Defs whatever
// order these lines stand in.
constinit const TXMLElementDef TXMLContactType::Def = XMLElement<TXMLContactType>("Contact");
constinit const TXMLElementDef TXMLCommentType::Def = XMLElement<TXMLCommentType>("Comment");
constinit const TXMLElementDef TXMLAdvancedConfigurationType::Def =
    XMLElement<TXMLAdvancedConfigurationType>("AdvancedConfiguration");
// Same member table as AdvancedConfiguration under another element name. The separate class gives
// the PLM dialer its own child to look up.
constinit const TXMLElementDef TXMLPLMAdvancedConfigurationType::Def =
    XMLElement<TXMLPLMAdvancedConfigurationType>("PLMAdvancedConfiguration");
constinit const TXMLElementDef TXMLAccountType::Def = XMLElement<TXMLAccountType>("Account");
// XMLList takes the list class, the item class, the list's element name and the item's element
// name. The item name repeats the string in TXMLAccountType::Def, so change the two together.
constinit const TXMLElementDef TXMLAccountsType::Def =
    XMLList<TXMLAccountsType, TXMLAccountType>("Accounts", "Account");
constinit const TXMLElementDef TXMLPLMAccountType::Def = XMLElement<TXMLPLMAccountType>("PLMAccount");
constinit const TXMLElementDef TXMLPLMAccountsType::Def =
    XMLList<TXMLPLMAccountsType, TXMLPLMAccountType>("PLMAccounts", "PLMAccount");
constinit const TXMLElementDef TXMLDialerType::Def = XMLElement<TXMLDialerType>("Dialer");
// Stands beside "Dialer" under the root rather than replacing it, so one panel document has a
// place for both dialers.
constinit const TXMLElementDef TXMLPLMDialerType::Def = XMLElement<TXMLPLMDialerType>("PLMDialer");

constinit const TXMLElementDef TXMLNACZoneType::Def = XMLElement<TXMLNACZoneType>("NACZone");
constinit const TXMLElementDef TXMLNACZonesType::Def =
    XMLList<TXMLNACZonesType, TXMLNACZoneType>("NACZones", "NACZone");
constinit const TXMLElementDef TXMLIDCZoneType::Def = XMLElement<TXMLIDCZoneType>("IDCZone");
constinit const TXMLElementDef TXMLIDCZonesType::Def =
    XMLList<TXMLIDCZonesType, TXMLIDCZoneType>("IDCZones", "IDCZone");

constinit const TXMLElementDef TXMLSystemEventType::Def = XMLElement<TXMLSystemEventType>("SystemEvent");
// "System" is itself the list, despite its singular name: the SystemEvent items sit directly in
// it.
constinit const TXMLElementDef TXMLSystemType::Def =
    XMLList<TXMLSystemType, TXMLSystemEventType>("System", "SystemEvent");
constinit const TXMLElementDef TXMLIDCEventType::Def = XMLElement<TXMLIDCEventType>("IDCEvent");
constinit const TXMLElementDef TXMLIDCType::Def = XMLList<TXMLIDCType, TXMLIDCEventType>("IDC", "IDCEvent");
constinit const TXMLElementDef TXMLNACEventType::Def = XMLElement<TXMLNACEventType>("NACEvent");
// An XMLElement, unlike System and IDC: TXMLNACType is a plain node whose single NACEvent is
// reached with Child, not by index. Turning it into a list would also mean changing the class and
// the callers of Get_NACEvent.
constinit const TXMLElementDef TXMLNACType::Def = XMLElement<TXMLNACType>("NAC");
constinit const TXMLElementDef TXMLRestoreType::Def = XMLElement<TXMLRestoreType>("Restore");
constinit const TXMLElementDef TXMLPLMSystemEventType::Def = XMLElement<TXMLPLMSystemEventType>("PLMSystemEvent");
constinit const TXMLElementDef TXMLPLMSystemType::Def =
    XMLList<TXMLPLMSystemType, TXMLPLMSystemEventType>("PLMSystem", "PLMSystemEvent");
constinit const TXMLElementDef TXMLPLMIDCEventType::Def = XMLElement<TXMLPLMIDCEventType>("PLMIDCEvent");
constinit const TXMLElementDef TXMLPLMIDCType::Def =
    XMLList<TXMLPLMIDCType, TXMLPLMIDCEventType>("PLMIDC", "PLMIDCEvent");
constinit const TXMLElementDef TXMLPLMNACEventType::Def = XMLElement<TXMLPLMNACEventType>("PLMNACEvent");
// A list, in contrast to NAC above, so its PLMNACEvent items are taken by position.
constinit const TXMLElementDef TXMLPLMNACType::Def =
    XMLList<TXMLPLMNACType, TXMLPLMNACEventType>("PLMNAC", "PLMNACEvent");
// A plain element in spite of the plural: it holds seven differently named groups, each with its
// own getter, not a run of like items.
constinit const TXMLElementDef TXMLEventsType::Def = XMLElement<TXMLEventsType>("Events");

constinit const TXMLElementDef TXMLPeripheralsType::Def = XMLElement<TXMLPeripheralsType>("Peripherals");
constinit const TXMLElementDef TXMLPanelType::Def = XMLElement<TXMLPanelType>("Panel");

} // namespace IConvPanel

namespace IPLMPanel {

// These classes share names with those above but are distinct types with their own Defs. The
// element names carry no PLM prefix in this document: what is "PLMAccount" in the KRO-series file
// is "Account" here.
constinit const TXMLElementDef TXMLContactType::Def = XMLElement<TXMLContactType>("Contact");
constinit const TXMLElementDef TXMLCommentType::Def = XMLElement<TXMLCommentType>("Comment");
constinit const TXMLElementDef TXMLAdvancedConfigurationType::Def =
    XMLElement<TXMLAdvancedConfigurationType>("AdvancedConfiguration");
constinit const TXMLElementDef TXMLAccountType::Def = XMLElement<TXMLAccountType>("Account");
constinit const TXMLElementDef TXMLAccountsType::Def =
    XMLList<TXMLAccountsType, TXMLAccountType>("Accounts", "Account");
constinit const TXMLElementDef TXMLDialerType::Def = XMLElement<TXMLDialerType>("Dialer");

constinit const TXMLElementDef TXMLNACZoneType::Def = XMLElement<TXMLNACZoneType>("NACZone");
constinit const TXMLElementDef TXMLNACZonesType::Def =
    XMLList<TXMLNACZonesType, TXMLNACZoneType>("NACZones", "NACZone");
constinit const TXMLElementDef TXMLIDCZoneType::Def = XMLElement<TXMLIDCZoneType>("IDCZone");
constinit const TXMLElementDef TXMLIDCZonesType::Def =
    XMLList<TXMLIDCZonesType, TXMLIDCZoneType>("IDCZones", "IDCZone");

constinit const TXMLElementDef TXMLSystemEventType::Def = XMLElement<TXMLSystemEventType>("SystemEvent");
constinit const TXMLElementDef TXMLSystemType::Def =
    XMLList<TXMLSystemType, TXMLSystemEventType>("System", "SystemEvent");
constinit const TXMLElementDef TXMLIDCEventType::Def = XMLElement<TXMLIDCEventType>("IDCEvent");
constinit const TXMLElementDef TXMLIDCType::Def = XMLList<TXMLIDCType, TXMLIDCEventType>("IDC", "IDCEvent");
constinit const TXMLElementDef TXMLNACEventType::Def = XMLElement<TXMLNACEventType>("NACEvent");
// NAC is a list in this document, while IConvPanel's NAC holds one NACEvent. Code moved between
// the two namespaces must change how it reaches the event.
constinit const TXMLElementDef TXMLNACType::Def = XMLList<TXMLNACType, TXMLNACEventType>("NAC", "NACEvent");
constinit const TXMLElementDef TXMLEventsType::Def = XMLElement<TXMLEventsType>("Events");

constinit const TXMLElementDef TXMLPeripheralsType::Def = XMLElement<TXMLPeripheralsType>("Peripherals");
// The root name is "Panel" in both documents, so the root check cannot tell the series apart. The
// caller has to know which loader suits the file.
constinit const TXMLElementDef TXMLPanelType::Def = XMLElement<TXMLPanelType>("Panel");

} // namespace IPLMPanel

IConvPanel::IXMLConvPanel LoadConvPanel(const QString &fileName)
{
    // The template argument selects the root class, and with it the element name to check and the
    // type returned. No error is caught here, so a failed load reaches the caller as an exception.
    return XMLLoadDocument<IConvPanel::TXMLPanelType>(fileName);
}

IPLMPanel::IXMLPLMPanel LoadPLMPanel(const QString &fileName)
{
    // The namespace must be spelled out, since TXMLPanelType exists in both and only this one
    // matches the return type.
    return XMLLoadDocument<IPLMPanel::TXMLPanelType>(fileName);
}
