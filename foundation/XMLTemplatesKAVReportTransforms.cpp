// The addressable configuration report's transforms: the panel document ("KAVPanel.xtr") and the
// report's own correlation document ("Correlations.xtr"), each field a text of the width given here.
//
// The skeleton's second METADATA copy is data only (the first copy defines the data sets); where it
// differs, the field says so (SecondWidth, SecondName) or the level lists its extra fields.
#include "foundation/XMLTemplatesReportTransforms.h"

namespace {

using F = TReportSourceField;
using G = TReportFieldGroup;
using L = TReportTransformLevel;
// Short form for the tables. It stands in the SecondWidth place and marks a field that only the
// first METADATA copy has.
constexpr int kOut = kNotInSecondCopy;

// clang-format off

// ---- "KAVPanel.xtr": the panel record ----

constexpr F kPanel[] = {
    {"Model", 10}, {"PanelVersion", 5, "Version"}, {"StartDate", 10}, {"Date", 10}, {"OldPassword", 44},
    {"MarketPlace", 2}, {"Language", 5}, {"ACFailDelay", 8}, {"ZoneResound", 3}, {"ResetInhibit", 8},
    {"AutoSignalSilence", 3}, {"DayStart", 5}, {"EventNotification", 11}, {"LCRAClass", 1}, {"PositiveAlarm", 3},
    {"DaylightSavings", 3}, {"RefreshRate", 1}, {"BannerLine2", 20}, {"NumberOfLoop", 1}, {"Gateway", 15},
    {"DSTAdjustment", 2}, {"DSTStartMonth", 10}, {"DSTEndMonth", 10}, {"DSTStartWeek", 6}, {"DSTEndWeek", 6},
    {"DSTStartDay", 10}, {"DSTEndDay", 10}, {"DSTStartHour", 2}, {"DSTEndHour", 2},
    {"AnnunciatorClass", 1}, {"PanelFirmwareVersion", 8}, {"DatabaseVersion", 8}, {"TOLCDBVersion", 3},
    {"NightStart", 5}, {"Panel_IP", 15, "IP"}, {"SubNetMask", 15}, {"Password", 44}, {"Level1Password", 44},
    {"Level2Password", 44}, {"Connection", 10}, {"AnnunciatorPassword", 32}, {"BannerLine1", 20},
    {"DateFormat", 8}, {"UserKey1Type", 15, nullptr, 7}, {"UserKey2Type", 15, nullptr, 7}, {"AuxReset", 3},
    {"StandAlone", 3}, {"BaudRate", 10}, {"IPMode", 20}, {"Supervised_DHCP", 3}, {"Supervised_DNS", 3},
    {"DNSMode", 20}, {"Preferred_DNS_Server", 15}, {"Alternate_DNS_Server", 15}, {"Cloud_Connectivity", 3},
    {"UserKey1Enabled", 3}, {"UserKey2Enabled", 3}, {"Voltage", 5}, {"InSuiteAutoSignalSilenceTimer", 5},
    {"PanelLockRemoteRead", 5, nullptr, kOut}, {"PanelName", 32}, {"LastModified", 10},
};
// All groups of the panel record end up in one row, so a field's report name must be unique across
// them. Hence the prefixes: the first name is the report's, the third entry is the name in the
// panel document where the two differ, as with "ContactCity" and "City".
constexpr F kContact[] = {
    {"ContactCountry", 2, "Country"}, {"ContactAddress1", 32, "Address1"}, {"ContactAddress2", 32, "Address2"},
    {"ContactCity", 32, "City"}, {"ContactPhone", 15, "Phone"}, {"ContactFAX", 15, "FAX"},
    {"ContactEmail", 32, "Email"}, {"ContactPostalCode", 6, "PostalCode"}, {"ContactState", 2, "State"},
    {"ContactName", 32, "Name"},
};
constexpr F kComment[] = {{"Comment", 2000}};
// "RefreshRate" and "PhoneNumber" occur under several nodes of the panel, so the prefix is what
// keeps them apart. It is not regular: "Version" becomes "DialerDialerVersion", so a name cannot
// be derived by rule. The 0 in the first entry only fills the SecondWidth place, to reach
// SecondName behind it.
constexpr F kDialer[] = {
    {"DialerPhoneNumber", 32, "PhoneNumber", 0, "DialerDialerPhoneNumber"},
    {"DialerCallBackRequired", 3, "CallBackRequired"}, {"DialerCallBackPhone", 32, "CallBackPhone"},
    {"DialerAnswerOnRingNumber", 1, "AnswerOnRingNumber"}, {"DialerGUID", 32, "GUID"},
    {"DialerTransmissionTestTime", 5, "TransmissionTestTime"}, {"DialerDialerVersion", 5, "Version"},
    {"DialerPulseDialing1", 5, "PulseDialing1"}, {"DialerSwingerShutdown", 5, "SwingerShutdown"},
    {"DialerAC_Fail_Delay", 7, "AC_Fail_Delay"}, {"DialerAccount1Restore", 3, "Account1Restore"},
    {"DialerAccount2Restore", 3, "Account2Restore"}, {"DialerGroundFault", 3, "GroundFault"},
    {"DialerBlindCallDial", 3, "BlindCallDial"}, {"DialerTestMessageFrequency", 1, "TestMessageFrequency"},
    {"DialerCallingPartyDisconnect", 2, "CallingPartyDisconnect"}, {"DialerDialToneTimeOut", 2, "DialToneTimeOut"},
    {"DialerLineCut1Duration", 3, "LineCut1Duration"}, {"DialerLineCut2Duration", 3, "LineCut2Duration"},
    {"DialerDialer_RefreshRate", 1, "RefreshRate"}, {"DialerTransmissionTestFrequency", 3, "TransmissionTestFrequency"},
    {"DialerRingTypeToAnswer", 10, "RingTypeToAnswer"}, {"DialerPulseDialing2", 5, "PulseDialing2"},
    {"DialerMode", 12, "Mode"}, {"DialerAdvanceConfiguration", 10, "AdvanceConfiguration"},
    {"DialerDTML_Level", 10, "DTML_Level"}, {"DialerDTMT_Level", 10, "DTMT_Level"},
};
// The first five fields are in both METADATA copies, the other eleven only in the first.
// "IPDialerReceiverType" is in both but with different widths, 30 and then 6.
constexpr F kIPDialer[] = {
    {"IPDialerReceiverType", 30, "ReceiverType", 6}, {"IPDialerReceiverNumber", 4, "ReceiverNumber"},
    {"IPDialerLineNumber", 4, "LineNumber"}, {"IPDialerHelloTime", 3, "HelloTime"}, {"IPDialerTimeOut", 3, "TimeOut"},
    {"IPDialerIPReceiver", 30, "IPReceiver", kOut}, {"IPDialerProtocol", 3, "Protocol", kOut},
    {"IPDialerDNIS", 3, "DNIS", kOut}, {"IPDialerDNISNum", 10, "DNISNum", kOut},
    {"IPDialerTestMode", 3, "TestMode", kOut}, {"IPDialerNormalMessage", 9, "NormalMessage", kOut},
    {"IPDialerAbnormalMessage", 9, "AbnormalMessage", kOut},
    {"IPDialerTransmissionTestFrequency", 3, "TransmissionTestFrequency", kOut},
    {"IPDialerTransmissionTestTime", 5, "TransmissionTestTime", kOut},
    {"IPDialerMaskOutEvents", 3, "MaskOutEvents", kOut}, {"IPDialerMaximumAttempts", 2, "MaximumAttempts", kOut},
};
// Split in the same way as the dialer fields: five fields in both copies, then nine that only the
// first has. "IPDialerIPAccountNumber" is the one whose prefix also names the account.
constexpr F kIPDialerAccount[] = {
    {"IPDialerAccountRestoration", 3, "AccountRestoration"}, {"IPDialerIP", 15, "IP"},
    {"IPDialerAccountReporting", 6, "AccountReporting"}, {"IPDialerTCPIPPort", 5, "TCPIPPort"},
    {"IPDialerIPAccountNumber", 10, "Number"},
    {"IPDialerResponseTime", 3, "ResponseTime", kOut}, {"IPDialerReceiverAccountCode", 10, "ReceiverAccountCode", kOut},
    {"IPDialerSecureCommunication", 3, "SecureCommunication", kOut},
    {"IPDialerSecondaryReceiver", 3, "SecondaryReceiver", kOut}, {"IPDialerSecIP", 15, "SecIP", kOut},
    {"IPDialerSecTCPIPPort", 5, "SecTCPIPPort", kOut}, {"IPDialerSecResponseTime", 3, "SecResponseTime", kOut},
    {"IPDialerSecReceiverAccountCode", 10, "SecReceiverAccountCode", kOut},
    {"IPDialerSecSecureCommunication", 3, "SecSecureCommunication", kOut},
};
// Here the second width is the larger one: "TCPIP_AccountID" has 1 in the copy that defines the
// data set and 6 in the other.
constexpr F kTCPIP[] = {
    {"TCPIP_AccountID", 1, "AccountID", 6}, {"TCPIP_IP", 15, "IP"}, {"TCPIP_Port", 5, "TCPIPPort"},
    {"TCPIP_Gateway", 15, "Gateway"}, {"TCPIP_Mask", 15, "Mask"}, {"TCPIP_SendRestoral", 3, "SendRestoral"},
    {"TCPIP_EventNotification", 11, "EventNotification"}, {"TCPIP_HelloTime", 3, "HelloTime"},
    {"TCPIP_ReceiverNumber", 5, "ReceiverNumber"}, {"TCPIP_LineNumber", 5, "LineNumber"},
    {"TCPIP_RefreshRate", 3, "RefreshRate"},
};
// Only "RefreshRate" needs a prefix, because the panel's own fields already use that name.
constexpr F kComPort[] = {
    {"ComPortNumber", 1}, {"Baud", 6}, {"DataBits", 1}, {"Parity", 1}, {"StopBits", 1},
    {"ComPort_RefreshRate", 1, "RefreshRate"},
};
constexpr F kPrinter[] = {{"Device_Type", 30}};
constexpr F kModem[] = {
    {"CallBackEnable", 32}, {"Modem_RefreshRate", 1, "RefreshRate"}, {"CallBackNumber", 10},
    {"Modem_PhoneNumber", 32, "PhoneNumber"},
};
// Spelled with a capital D, unlike the dialer's "SwingerShutdown". XML names are case-sensitive,
// so the two spellings must not be made alike.
constexpr F kOffPremises[] = {{"SwingerShutDown", 5}};
// The group's only field is left out of the second copy, so the group adds nothing there.
constexpr F kCMSSetting[] = {{"CMSPath", 30, nullptr, kOut}};
// Paths are relative to the record, "\KAVPanel", and the empty path is the record itself.
// "\IPDialer\IPAccounts" has no fields; it stands for the node between the dialer and its account,
// and parents are listed before their children.
constexpr G kPanelGroups[] = {
    {"", kPanel}, {"\\Contact", kContact}, {"\\Comment", kComment}, {"\\Dialer", kDialer},
    {"\\IPDialer", kIPDialer}, {"\\IPDialer\\IPAccounts", {}},
    {"\\IPDialer\\IPAccounts\\IPAccount", kIPDialerAccount}, {"\\TCPIP", kTCPIP}, {"\\ComPort", kComPort},
    {"\\Printer", kPrinter}, {"\\Modem", kModem}, {"\\OffPremisesDefault", kOffPremises},
    {"\\CMSSetting", kCMSSetting},
};

// ---- "KAVPanel.xtr": the nested lists ----

#define QELT_EVENT_FIELDS {"Name", 32}, {"LCD", 3}, {"Printer", 3}, {"CID", 3}, {"IPAccount", 12}, {"Account", 12}
// The macro holds the fields common to both kinds of event row, without a comma at the end, so
// each user adds its own. Here "Zone" follows; the events of a correlation have none.
constexpr F kEvent[] = {QELT_EVENT_FIELDS, {"Zone", 10}};
constexpr F kCorrelationEvent[] = {QELT_EVENT_FIELDS};
#undef QELT_EVENT_FIELDS
constexpr G kEventGroups[] = {{"", kEvent}};
constexpr G kCorrelationEventGroups[] = {{"", kCorrelationEvent}};
// Reads as list name, path below the parent, an entry left empty throughout these tables, nested
// lists and field groups. The nested lists are empty here, so an event row ends its branch. The
// same array hangs under zones, NAC zones, system events, detectors and modules; a change shows up
// in all of them.
constexpr L kEvents[] = {{"Event", "\\Events\\Event", {}, {}, kEventGroups}};
constexpr L kCorrelationEvents[] = {{"Event", "\\Events\\Event", {}, {}, kCorrelationEventGroups}};

constexpr F kZone[] = {
    {"Number", 2}, {"ZoneName", 32}, {"TroubleCorrelation", 10}, {"PreAlarmCorrelation", 10}, {"ZoneType", 20},
    {"CorrelationIN1", 50}, {"CorrelationIN2", 50}, {"CorrelationOUT", 50}, {"MessageLine1", 20},
    {"MessageLine2", 20}, {"UserKey", 1}, {"Coder1", 5}, {"Coder2", 5}, {"Coder3", 5}, {"Coder4", 5},
};
constexpr F kNACZone[] = {
    {"Number", 2}, {"TroubleCorrelation", 10}, {"PreAlarmCorrelation", 10}, {"Zone", 10}, {"NACType", 60},
    {"NACClass", 1}, {"Silenceable", 3}, {"CMS_Trouble_Reporting", 4}, {"NACName", 20}, {"MessageLine2", 20},
    {"MessageLine1", 20}, {"CorrelationIN1", 50}, {"CorrelationIN2", 50}, {"CorrelationOUT", 50}, {"UserKey", 1},
};
// These rows form a list of their own although they lie under "\Dialer": the dialer's single
// fields belong to the panel record, while its accounts repeat.
constexpr F kAccount[] = {
    {"Number", 2}, {"RetryTime", 1}, {"RetryCount", 1}, {"EventRestore", 3}, {"Format", 3}, {"PrimaryPhone", 15},
    {"SecondaryPhone", 15}, {"AccountCode", 4}, {"AccountRestoration", 3}, {"AccountReporting", 6},
};
// Close to kIPDialer but not interchangeable with it: "ReceiverType" is 8 wide here and 30 there,
// "HelloTime" 5 against 3. No prefixes are needed, because the row holds only this group and
// kIPSettingAccount, whose names do not clash.
constexpr F kIPSettingDialer[] = {
    {"ReceiverType", 8}, {"ReceiverNumber", 4}, {"LineNumber", 4}, {"HelloTime", 5}, {"TimeOut", 6},
    {"IPReceiver", 30}, {"Protocol", 3}, {"DNIS", 3}, {"DNISNum", 10}, {"MaximumAttempts", 2}, {"TestMode", 3},
    {"NormalMessage", 9}, {"AbnormalMessage", 9}, {"TransmissionTestFrequency", 3}, {"TransmissionTestTime", 5},
    {"MaskOutEvents", 3}, {"BytePool", 32, nullptr, 48},
};
constexpr F kIPSettingAccount[] = {
    {"Number", 4}, {"IP", 15}, {"TCPIPPort", 5}, {"AccountRestoration", 3}, {"AccountReporting", 6},
    {"ResponseTime", 3}, {"ReceiverAccountCode", 10}, {"SecureCommunication", 3}, {"SecondaryReceiver", 3},
    {"SecIP", 15}, {"SecTCPIPPort", 5}, {"SecResponseTime", 3}, {"SecReceiverAccountCode", 10},
    {"SecSecureCommunication", 3},
};
// The first-copy widths suit the built-in events: ID 15003 needs five places, and "Net Receiver 8
// Secondary Communication Trouble" has 46 characters, more than the 32 of the second copy.
// "UserKey" is 10 wide here but 1 for zones and devices.
constexpr F kSystemEvent[] = {
    {"ID", 5, nullptr, 4}, {"Name", 50, nullptr, 32}, {"Description", 20}, {"CorrelationIN1", 50},
    {"CorrelationIN2", 50}, {"CorrelationOUT", 50}, {"TroubleCorrelation", 10}, {"PreAlarmCorrelation", 10},
    {"Zone", 10}, {"UserKey", 10}, {"UserKeyFunction", 10},
};
constexpr F kAnnunciator[] = {
    {"Number", 2}, {"LCRAClass", 1}, {"AnnunciatorType", 14}, {"LabelLine1", 20}, {"Expanders", 1},
    {"LabelLine2", 20},
};
constexpr F kLoop[] = {{"Num", 1}, {"Mapping", 3}, {"LoopClass", 1}, {"FastGroupRange", 15}};
// The address fields that start both detector and module rows. A change reaches both; the macro is
// undefined once kModule has used it.
#define QELT_DEVICE_ADDRESSES {"ParentAddress", 3}, {"ChildAddress", 3}, {"StartAddress", 3}, {"ShortAddress", 3}, {"Address", 3}
constexpr F kDetector[] = {
    QELT_DEVICE_ADDRESSES, {"Model", 20}, {"SerialNumber", 10}, {"TroubleCorrelation", 10},
    {"PreAlarmCorrelation", 10}, {"FollowOption", 30}, {"Latched", 5}, {"Follow_CO", 5}, {"Zone", 10},
    {"SecZone", 10}, {"DeviceType", 60}, {"AltSensitivity", 6}, {"PreAlarm", 4}, {"AltPreAlarm", 4},
    {"Verification", 3}, {"AltVerification", 3}, {"Sensitivity", 6}, {"MessageLine2", 20}, {"MessageLine1", 20},
    {"BaseType", 8}, {"Operation", 60}, {"CorrelationIN1", 50}, {"CorrelationIN2", 50}, {"CorrelationOUT", 50},
    {"Input3Type", 2}, {"AltOperation", 60}, {"UserKey", 1},
};
// The opposite of kOut: fields that only the second copy has. They have no place in kDetector and
// are handed to the detector level separately, with their type written out.
constexpr TTransformFieldSpec kDetectorSecondOnly[] = {
    {"FollowLocalAlarm", "string", 5}, {"FollowVerification", "string", 5}, {"FollowPreAlarm", "string", 5},
};
// "SecZone" is missing from the second copy here, whereas a detector has it in both.
constexpr F kModule[] = {
    QELT_DEVICE_ADDRESSES, {"Model", 20}, {"DeviceType", 60}, {"SerialNumber", 10}, {"TroubleCorrelation", 10},
    {"PreAlarmCorrelation", 10}, {"Verification", 3}, {"AltVerification", 3}, {"MessageLine1", 20},
    {"MessageLine2", 20}, {"Zone", 10}, {"SecZone", 10, nullptr, kOut}, {"CorrelationIN1", 50},
    {"CorrelationIN2", 50}, {"CorrelationOUT", 50}, {"Input3Type", 2}, {"UserKey", 1},
};
#undef QELT_DEVICE_ADDRESSES
// Not shared with "Correlations.xtr", which gives "ActivationCount" and "Delay" 3 places where
// this list gives 5.
constexpr F kCorrelation[] = {
    {"Number", 3}, {"Description", 60}, {"ActivationCount", 5}, {"Delay", 5}, {"InSuiteSignalSilence", 5},
};
constexpr F kUserKey[] = {{"Id", 3}, {"UserKeyFunction", 30}, {"CorrelationGroups", 50}, {"CorrelationDevices", 50}};

// Most lists take their fields from the row's own node, so they have a single group with the empty
// path.
constexpr G kZoneGroups[] = {{"", kZone}};
constexpr G kNACZoneGroups[] = {{"", kNACZone}};
constexpr G kAccountGroups[] = {{"", kAccount}};
// The exception: an IPSetting node supplies no fields itself. One row is put together from its two
// child nodes, the dialer and the account.
constexpr G kIPSettingGroups[] = {{"\\IPDialer", kIPSettingDialer}, {"\\IPAccount", kIPSettingAccount}};
constexpr G kSystemEventGroups[] = {{"", kSystemEvent}};
constexpr G kAnnunciatorGroups[] = {{"", kAnnunciator}};
constexpr G kLoopGroups[] = {{"", kLoop}};
constexpr G kDetectorGroups[] = {{"", kDetector}};
constexpr G kModuleGroups[] = {{"", kModule}};
constexpr G kCorrelationGroups[] = {{"", kCorrelation}};
constexpr G kUserKeyGroups[] = {{"", kUserKey}};

// Nested below each loop, and each device has its own events, so the deepest branch runs panel,
// Loop, Detector, Event. Only the detector level has second-copy extras.
constexpr L kDevices[] = {
    {"Detector", "\\Detectors\\Detector", {}, kEvents, kDetectorGroups, kDetectorSecondOnly},
    {"Module", "\\Modules\\Module", {}, kEvents, kModuleGroups},
};
// The lists directly below the panel record, with paths relative to it: zones are read at
// "\KAVPanel\Zones\Zone". The last entry reuses the event fields under the name "OPDEvent", since
// "Event" already names the nested lists. Its empty sixth place has to stay, so that
// "OPDEvent\ROWEvent" lands in the seventh.
constexpr L kPanelLists[] = {
    {"Zone", "\\Zones\\Zone", {}, kEvents, kZoneGroups},
    {"NACZone", "\\NACZones\\NACZone", {}, kEvents, kNACZoneGroups},
    {"Account", "\\Dialer\\Accounts\\Account", {}, {}, kAccountGroups},
    {"IPSetting", "\\IPSettings\\IPSetting", {}, {}, kIPSettingGroups},
    {"SystemEvent", "\\SystemEvents\\SystemEvent", {}, kEvents, kSystemEventGroups},
    {"Annunciator", "\\Annunciators\\Annunciator", {}, {}, kAnnunciatorGroups},
    {"Loop", "\\Devices\\Loops\\Loop", {}, kDevices, kLoopGroups},
    {"Correlation", "\\Correlations\\Correlation", {}, kCorrelationEvents, kCorrelationGroups},
    {"UserKey", "\\UserKeys\\UserKey", {}, {}, kUserKeyGroups},
    {"OPDEvent", "\\OffPremisesDefault\\Events\\Event", {}, {}, kEventGroups, {}, "OPDEvent\\ROWEvent"},
};

// ---- "Correlations.xtr" ----

#define QELT_MEMBER_DEVICE(TYPE_SECOND) \
    {"Loop", 3}, {"Address", 3}, {"DeviceType", 50, nullptr, TYPE_SECOND}, {"MessageLine1", 60}, \
    {"MessageLine2", 60}, {"Model", 15}
constexpr F kCorrDetector[] = {QELT_MEMBER_DEVICE(0)};
// The macro's argument is the SecondWidth of "DeviceType", the one point where the two member
// kinds differ: 50 and then 40 for modules, while detectors pass 0 and state no second width.
constexpr F kCorrModule[] = {QELT_MEMBER_DEVICE(40)};
#undef QELT_MEMBER_DEVICE
constexpr F kCorrZone[] = {
    {"Number", 3}, {"ZoneName", 60}, {"ZoneType", 30, nullptr, 15}, {"MessageLine1", 60}, {"MessageLine2", 60},
};
// "NacType" is written differently from the panel's "NACType"; this is the correlation document's
// own name and has to match it exactly.
constexpr F kCorrNACZone[] = {{"Number", 3}, {"NacType", 30, nullptr, 15}, {"MessageLine1", 60}, {"MessageLine2", 60}};
constexpr F kCorrSystemEvent[] = {{"ID", 3}, {"Name", 30}, {"Description", 60}};
constexpr F kCorrMembers[] = {{"MemberType", 6}};
constexpr F kCorrCorrelation[] = {
    {"Number", 3}, {"Description", 60}, {"ActivationCount", 3}, {"Delay", 3}, {"InSuiteSignalSilence", 5},
};
constexpr G kCorrDetectorGroups[] = {{"", kCorrDetector}};
constexpr G kCorrModuleGroups[] = {{"", kCorrModule}};
constexpr G kCorrZoneGroups[] = {{"", kCorrZone}};
constexpr G kCorrNACZoneGroups[] = {{"", kCorrNACZone}};
constexpr G kCorrSystemEventGroups[] = {{"", kCorrSystemEvent}};
constexpr G kCorrMembersGroups[] = {{"", kCorrMembers}};
constexpr G kCorrCorrelationGroups[] = {{"", kCorrCorrelation}};
// None of the five kinds nests anything further. Their paths start at the Members node, not at the
// correlation.
constexpr L kCorrMemberLists[] = {
    {"Detector", "\\Detectors\\Detector", {}, {}, kCorrDetectorGroups},
    {"Module", "\\Modules\\Module", {}, {}, kCorrModuleGroups},
    {"Zone", "\\Zones\\Zone", {}, {}, kCorrZoneGroups},
    {"NACZone", "\\NACZones\\NACZone", {}, {}, kCorrNACZoneGroups},
    {"SystemEvent", "\\SystemEvents\\SystemEvent", {}, {}, kCorrSystemEventGroups},
};
// An intermediate level between a correlation and its member lists. A detector is thus found at
// "\Correlations\Correlation\Members\Detectors\Detector".
constexpr L kCorrMembersLevel[] = {{"Members", "\\Members", {}, kCorrMemberLists, kCorrMembersGroups}};

// clang-format on

} // namespace

QString GetKAVPanelTransformXML()
{
    // The outermost level has no list name, hence nullptr; its path is the document's root node,
    // and every list and group path in the tables above continues from there.
    return BuildReportTransformXML({"KAVPanel", {nullptr, "\\KAVPanel", {}, kPanelLists, kPanelGroups}});
}

QString GetCorrelationsTransformXML()
{
    // The outer record is the repeating Correlation node and not the document's root, so the
    // report gets one record per correlation, each with its own members.
    return BuildReportTransformXML(
        {"Correlations", {nullptr, "\\Correlations\\Correlation", {}, kCorrMembersLevel, kCorrCorrelationGroups}});
}
