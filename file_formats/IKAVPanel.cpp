// Element definitions and load routine of the addressable-panel document.
#include "file_formats/IKAVPanel.h"

namespace IKAVPanel {

// One Event definition serves several parents: detectors and modules both list TXMLEventsType::Def
// among their children, so a change here reaches all of them. constinit keeps these Defs free of
// run-time initialisation, so the Children tables can point at them in any order.
constinit const TXMLElementDef TXMLEventType::Def = XMLElement<TXMLEventType>("Event");
constinit const TXMLElementDef TXMLEventsType::Def = XMLList<TXMLEventsType, TXMLEventType>("Events", "Event");

constinit const TXMLElementDef TXMLZoneType::Def = XMLElement<TXMLZoneType>("Zone");
// The item name given to XMLList must stay the same as the one in the item's own Def on the line
// above.
constinit const TXMLElementDef TXMLZonesType::Def = XMLList<TXMLZonesType, TXMLZoneType>("Zones", "Zone");
constinit const TXMLElementDef TXMLNACZoneType::Def = XMLElement<TXMLNACZoneType>("NACZone");
constinit const TXMLElementDef TXMLNACZonesType::Def =
    XMLList<TXMLNACZonesType, TXMLNACZoneType>("NACZones", "NACZone");

constinit const TXMLElementDef TXMLAccountType::Def = XMLElement<TXMLAccountType>("Account");
constinit const TXMLElementDef TXMLAccountsType::Def =
    XMLList<TXMLAccountsType, TXMLAccountType>("Accounts", "Account");
constinit const TXMLElementDef TXMLDialerType::Def = XMLElement<TXMLDialerType>("Dialer");
// IPDialer and IPAccount are single elements inside each IPSetting, not lists of their own; the
// list to index is IPSettings.
constinit const TXMLElementDef TXMLIPDialerType::Def = XMLElement<TXMLIPDialerType>("IPDialer");
constinit const TXMLElementDef TXMLIPAccountType::Def = XMLElement<TXMLIPAccountType>("IPAccount");
constinit const TXMLElementDef TXMLIPSettingType::Def = XMLElement<TXMLIPSettingType>("IPSetting");
constinit const TXMLElementDef TXMLIPSettingsType::Def =
    XMLList<TXMLIPSettingsType, TXMLIPSettingType>("IPSettings", "IPSetting");
constinit const TXMLElementDef TXMLOffPremisesDefaultType::Def =
    XMLElement<TXMLOffPremisesDefaultType>("OffPremisesDefault");

// Modem to CMSSetting are single elements directly under the root, reached by a getter without an
// index.
constinit const TXMLElementDef TXMLModemType::Def = XMLElement<TXMLModemType>("Modem");
constinit const TXMLElementDef TXMLTCPIPType::Def = XMLElement<TXMLTCPIPType>("TCPIP");
constinit const TXMLElementDef TXMLComPortType::Def = XMLElement<TXMLComPortType>("ComPort");
constinit const TXMLElementDef TXMLReceiverType::Def = XMLElement<TXMLReceiverType>("Receiver");
constinit const TXMLElementDef TXMLPrinterType::Def = XMLElement<TXMLPrinterType>("Printer");
constinit const TXMLElementDef TXMLCMSSettingType::Def = XMLElement<TXMLCMSSettingType>("CMSSetting");
constinit const TXMLElementDef TXMLUserKeyType::Def = XMLElement<TXMLUserKeyType>("UserKey");
constinit const TXMLElementDef TXMLUserKeysType::Def =
    XMLList<TXMLUserKeysType, TXMLUserKeyType>("UserKeys", "UserKey");

constinit const TXMLElementDef TXMLSystemEventType::Def = XMLElement<TXMLSystemEventType>("SystemEvent");
constinit const TXMLElementDef TXMLSystemEventsType::Def =
    XMLList<TXMLSystemEventsType, TXMLSystemEventType>("SystemEvents", "SystemEvent");
constinit const TXMLElementDef TXMLAnnunciatorType::Def = XMLElement<TXMLAnnunciatorType>("Annunciator");
constinit const TXMLElementDef TXMLAnnunciatorsType::Def =
    XMLList<TXMLAnnunciatorsType, TXMLAnnunciatorType>("Annunciators", "Annunciator");
constinit const TXMLElementDef TXMLCorrelationType::Def = XMLElement<TXMLCorrelationType>("Correlation");
constinit const TXMLElementDef TXMLCorrelationsType::Def =
    XMLList<TXMLCorrelationsType, TXMLCorrelationType>("Correlations", "Correlation");

constinit const TXMLElementDef TXMLDetectorType::Def = XMLElement<TXMLDetectorType>("Detector");
constinit const TXMLElementDef TXMLDetectorsType::Def =
    XMLList<TXMLDetectorsType, TXMLDetectorType>("Detectors", "Detector");
constinit const TXMLElementDef TXMLModuleType::Def = XMLElement<TXMLModuleType>("Module");
constinit const TXMLElementDef TXMLModulesType::Def =
    XMLList<TXMLModulesType, TXMLModuleType>("Modules", "Module");
constinit const TXMLElementDef TXMLLoopType::Def = XMLElement<TXMLLoopType>("Loop");
constinit const TXMLElementDef TXMLLoopsType::Def = XMLList<TXMLLoopsType, TXMLLoopType>("Loops", "Loop");
// A plain wrapper between the root and the Loops list, which is why KAVLoop takes two steps to
// reach a loop.
constinit const TXMLElementDef TXMLDevicesType::Def = XMLElement<TXMLDevicesType>("Devices");

constinit const TXMLElementDef TXMLContactType::Def = XMLElement<TXMLContactType>("Contact");
constinit const TXMLElementDef TXMLCommentType::Def = XMLElement<TXMLCommentType>("Comment");
constinit const TXMLElementDef TXMLKAVPanelType::Def = XMLElement<TXMLKAVPanelType>("KAVPanel");

// Fills one notification row. All six attributes are set on every call, with no test for empty
// text, so a caller that wants to keep one of them must pass its present text.
void WriteKAVEventRow(TXMLEventType &row, const QString &name, const QString &lcd, const QString &printer,
                      const QString &ipAccount, const QString &account, const QString &cid)
{
    // Member is consteval: the name becomes an index into TXMLEventType's table while compiling,
    // and a misspelt name stops the build. The index holds for that class only, so the template
    // argument must match the row's type.
    row.Set(Member<TXMLEventType>("Name"), name);
    row.Set(Member<TXMLEventType>("LCD"), lcd);
    row.Set(Member<TXMLEventType>("Printer"), printer);
    row.Set(Member<TXMLEventType>("IPAccount"), ipAccount);
    row.Set(Member<TXMLEventType>("Account"), account);
    row.Set(Member<TXMLEventType>("CID"), cid);
}

IXMLZone KAVZone(TXMLKAVPanelType &root, int n)
{
    // Turns the number counted from 1 into the list's index from 0, leaving the range check to
    // Item. With eight zones, n = 8 reads item 7, and n = 9 raises the error naming index 8.
    return root.Get_Zones()->Item(n - 1);
}
IXMLNACZone KAVNACZone(TXMLKAVPanelType &root, int n)
{
    return root.Get_NACZones()->Item(n - 1);
}
IXMLAccount KAVAccount(TXMLKAVPanelType &root, int n)
{
    // Accounts belong to the Dialer element, so the path goes through it before indexing.
    return root.Get_Dialer()->Get_Accounts()->Item(n - 1);
}
IXMLIPDialer KAVIPDialer(TXMLKAVPanelType &root, int n)
{
    // n counts IPSetting items. KAVIPAccount indexes the same list, so equal n gives the dialer
    // and the account of the same setting.
    return root.Get_IPSettings()->Item(n - 1)->Get_IPDialer();
}
IXMLIPAccount KAVIPAccount(TXMLKAVPanelType &root, int n)
{
    return root.Get_IPSettings()->Item(n - 1)->Get_IPAccount();
}
IXMLSystemEvent KAVSystemEvent(TXMLKAVPanelType &root, int n)
{
    return root.Get_SystemEvents()->Item(n - 1);
}
IXMLAnnunciator KAVAnnunciator(TXMLKAVPanelType &root, int n)
{
    return root.Get_Annunciators()->Item(n - 1);
}
IXMLCorrelation KAVCorrelation(TXMLKAVPanelType &root, int n)
{
    return root.Get_Correlations()->Item(n - 1);
}
IXMLUserKey KAVUserKey(TXMLKAVPanelType &root, int n)
{
    return root.Get_UserKeys()->Item(n - 1);
}
IXMLLoop KAVLoop(TXMLKAVPanelType &root, int n)
{
    // n is the loop's place in the list, not a number read from the loop; reordering the items
    // changes which loop it returns.
    return root.Get_Devices()->Get_Loops()->Item(n - 1);
}
IXMLEvent KAVEventRow(TXMLEventsType &events, int m)
{
    // Takes the Events list instead of the root because many parents have one. For a device's
    // eight rows, m runs from 1 to 8 and reads items 0 to 7.
    return events.Item(m - 1);
}

} // namespace IKAVPanel

TKAVAttributeAccess KAVAccess(TXMLNode &element)
{
    // The lambdas capture the element by reference and do not keep it alive, so the returned
    // object must not be used after the element is gone. The order is read, write, text read. The
    // first and third both take just a name, so a swap could pass the compiler yet change how
    // missing attributes read.
    return {[&element](const char *attribute) { return element.GetByName(attribute); },
            [&element](const char *attribute, const QString &text) { element.SetByName(attribute, text); },
            [&element](const char *attribute) { return element.GetTextByName(attribute); }};
}

IKAVPanel::IXMLKAVPanel LoadKAVPanel(const QString &fileName)
{
    // The root class is the only thing chosen here, so panel files, companions and templates all
    // come back as the same type; the caller must remember which kind it opened.
    return XMLLoadDocument<IKAVPanel::TXMLKAVPanelType>(fileName);
}
