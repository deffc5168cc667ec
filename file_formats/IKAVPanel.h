#pragma once
// Addressable-panel document (root "KAVPanel"): the panel file ".XML" and its companions ".ACT",
// ".AMP" and ".DIA", and the panel templates. One binding per element type, declared as a member
// table on the generic layer (XMLBinding.h); the element groups live in the IKAVPanel*.h headers.
//
// All attributes cross as text. Read forms: text (missing reads ""), value (missing or empty raises
// "Could not convert variant of type (Null) into type (String)"), guarded (missing or empty reads
// ""), default (missing or empty stores the default and returns it), padded (value read, a leading
// "0" for odd length), or zero (missing or empty reads "0"). Items of every list are bound by
// position, but for the loop devices, which are found by their address.
//
// The classes live in namespace IKAVPanel: other documents have elements of the same names.
#include "file_formats/IKAVPanelDevices.h"
#include "file_formats/IKAVPanelDialer.h"
#include "file_formats/IKAVPanelEvents.h"
#include "file_formats/IKAVPanelKeys.h"
#include "file_formats/IKAVPanelPeripherals.h"
#include "file_formats/IKAVPanelSystem.h"
#include "file_formats/IKAVPanelZones.h"

namespace IKAVPanel {

class TXMLContactType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("Name"),  XMLText("CompanyName"), XMLText("Address1"),   XMLText("Address2"),
        XMLText("City"),  XMLText("State"),       XMLText("PostalCode"), XMLText("Country"),
        XMLText("Phone"), XMLText("FAX"),         XMLText("Email"),
    };
    static const TXMLElementDef Def;
};
using IXMLContact = TXMLRef<TXMLContactType>;

class TXMLCommentType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("Comment")};
    static const TXMLElementDef Def;
};
using IXMLComment = TXMLRef<TXMLCommentType>;

// The root. Members in interface order; codes are cipher text (installation key).
class TXMLKAVPanelType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("PanelName"),
        XMLText("Model"),
        XMLText("Version"),
        XMLText("StartDate"),
        XMLText("LastModified"),
        XMLText("MarketPlace"),
        XMLText("Language"),
        XMLText("ACFailDelay"),
        XMLText("ZoneResound"),
        XMLText("ResetInhibit"),
        XMLText("AutoSignalSilence"),
        XMLText("AuxPowerReset"),
        XMLText("DayStart"),
        XMLText("NightStart"),
        XMLText("Date"),
        XMLValue("Password"),
        XMLText("EventNotification"),
        XMLValue("NumberOfLoop"),
        XMLText("BannerLine1"),
        XMLText("BannerLine2"),
        XMLText("OldPassword"),
        XMLText("PanelFirmwareVersion"),
        XMLText("DatabaseVersion"),
        XMLText("Connection"),
        XMLValue("Level1Password"),
        XMLValue("Level2Password"),
        XMLValue("AnnunciatorPassword"),
        XMLText("AnnunciatorClass"),
        XMLText("PositiveAlarm"),
        XMLText("DaylightSavings"),
        XMLValue("DSTAdjustment"),
        XMLText("DSTStartMonth"),
        XMLText("DSTEndMonth"),
        XMLText("DSTStartWeek"),
        XMLText("DSTEndWeek"),
        XMLText("DSTStartDay"),
        XMLText("DSTEndDay"),
        XMLValue("DSTStartHour"),
        XMLValue("DSTEndHour"),
        XMLValue("RefreshRate"),
        XMLText("IP"),
        XMLText("Gateway"),
        XMLText("SubNetMask"),
        XMLText("UnattendedDownload"),
        XMLText("DateFormat"),
        XMLText("UserKey1Type"),
        XMLText("UserKey2Type"),
        XMLText("AuxReset"),
        XMLText("UserKey1Enabled"),
        XMLText("UserKey2Enabled"),
        XMLGuarded("BytePool"),
        XMLValue("PanelLockRemoteRead"),
        XMLValue("Voltage"),
        XMLDefault("TOLCDBVersion", "1"), // a file without it is data version 1
        XMLValue("InSuiteAutoSignalSilenceTimer"),
        XMLWideText("KAVExtended"),
        XMLText("StandAlone"),
        XMLText("BaudRate"),
        XMLText("Supervised_DHCP"),
        XMLText("IPMode"),
        XMLText("Preferred_DNS_Server"),
        XMLText("Alternate_DNS_Server"),
        XMLText("Supervised_DNS"),
        XMLText("DNSMode"),
        XMLText("Cloud_Connectivity"),
    };
    static constexpr const TXMLElementDef *Children[] = {
        &TXMLContactType::Def,
        &TXMLCommentType::Def,
        &TXMLZonesType::Def,
        &TXMLNACZonesType::Def,
        &TXMLDialerType::Def,
        &TXMLIPSettingsType::Def,
        &TXMLOffPremisesDefaultType::Def,
        &TXMLCMSSettingType::Def,
        &TXMLModemType::Def,
        &TXMLTCPIPType::Def,
        &TXMLComPortType::Def,
        &TXMLReceiverType::Def,
        &TXMLPrinterType::Def,
        &TXMLSystemEventsType::Def,
        &TXMLAnnunciatorsType::Def,
        &TXMLCorrelationsType::Def,
        &TXMLUserKeysType::Def,
        &TXMLDevicesType::Def,
    };
    static const TXMLElementDef Def;

    IXMLContact Get_Contact() { return Child<TXMLContactType>(); }
    IXMLComment Get_Comment() { return Child<TXMLCommentType>(); }
    IXMLZones Get_Zones() { return Child<TXMLZonesType>(); }
    IXMLNACZones Get_NACZones() { return Child<TXMLNACZonesType>(); }
    IXMLDialer Get_Dialer() { return Child<TXMLDialerType>(); }
    IXMLIPSettings Get_IPSettings() { return Child<TXMLIPSettingsType>(); }
    IXMLOffPremisesDefault Get_OffPremisesDefault() { return Child<TXMLOffPremisesDefaultType>(); }
    IXMLCMSSetting Get_CMSSetting() { return Child<TXMLCMSSettingType>(); }
    IXMLModem Get_Modem() { return Child<TXMLModemType>(); }
    IXMLTCPIP Get_TCPIP() { return Child<TXMLTCPIPType>(); }
    IXMLComPort Get_ComPort() { return Child<TXMLComPortType>(); }
    IXMLReceiver Get_Receiver() { return Child<TXMLReceiverType>(); }
    IXMLPrinter Get_Printer() { return Child<TXMLPrinterType>(); }
    IXMLSystemEvents Get_SystemEvents() { return Child<TXMLSystemEventsType>(); }
    IXMLAnnunciators Get_Annunciators() { return Child<TXMLAnnunciatorsType>(); }
    IXMLCorrelations Get_Correlations() { return Child<TXMLCorrelationsType>(); }
    IXMLUserKeys Get_UserKeys() { return Child<TXMLUserKeysType>(); }
    IXMLDevices Get_Devices() { return Child<TXMLDevicesType>(); }
};
using IXMLKAVPanel = TXMLRef<TXMLKAVPanelType>;

// The index of a member by name, checked while compiling: Member<TXMLZoneType>("Coder3").
template <class T>
consteval int Member(std::string_view name)
{
    const int index = XMLMemberIndex(T::Members, name);
    if (index < 0)
        throw "no such member";
    return index;
}

// Items bound by position: object n (from 1) is item n - 1 of its list, whatever its Number, Num or
// Id says. A position beyond the list raises "List index out of bounds (%d)" with the 0-based index.
IXMLZone KAVZone(TXMLKAVPanelType &root, int n);
IXMLNACZone KAVNACZone(TXMLKAVPanelType &root, int n);
IXMLAccount KAVAccount(TXMLKAVPanelType &root, int n);
IXMLIPDialer KAVIPDialer(TXMLKAVPanelType &root, int n);
IXMLIPAccount KAVIPAccount(TXMLKAVPanelType &root, int n);
IXMLSystemEvent KAVSystemEvent(TXMLKAVPanelType &root, int n);
IXMLAnnunciator KAVAnnunciator(TXMLKAVPanelType &root, int n);
IXMLCorrelation KAVCorrelation(TXMLKAVPanelType &root, int n);
IXMLUserKey KAVUserKey(TXMLKAVPanelType &root, int n);
IXMLLoop KAVLoop(TXMLKAVPanelType &root, int n);
// Notification row m (from 1) of a parent's Events.
IXMLEvent KAVEventRow(TXMLEventsType &events, int m);

} // namespace IKAVPanel

// The attribute access the key stores use, over any element binding: reads in the member's own read
// form, so a value read of a missing attribute raises the conversion error.
TKAVAttributeAccess KAVAccess(TXMLNode &element);

// Loads a panel file (or a companion, or a template). Raises EQeltError: the parser's reason for a
// missing or malformed file, "Interface not supported" when the root is not "KAVPanel". Reading
// never writes the file; only an explicit save does.
IKAVPanel::IXMLKAVPanel LoadKAVPanel(const QString &fileName);
