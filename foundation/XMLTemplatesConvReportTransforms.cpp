// The report transforms of the conventional panels: the two series' panel documents, the event
// history and the status document, each field a text of the width given here.
#include "foundation/XMLTemplatesReportTransforms.h"

namespace {

using F = TReportSourceField;
using G = TReportFieldGroup;
using L = TReportTransformLevel;

// clang-format off

// ---- "ConvPanel.xtr" (KRO series) ----

constexpr F kKROPanel[] = {
    {"Model", 32}, {"StartDate", 20}, {"Phone1", 20, "Phone"}, {"ResetInhibit", 15}, {"autoSignalSilenceTimer", 15},
    {"auxPowerReset", 5}, {"Version", 10}, {"Dialer_Version1", 10, "Dialer_Version"}, {"Revision_Level", 10},
    {"LCDMessage1", 20}, {"LCDMessage2", 20}, {"MarketCode", 32}, {"Validated", 5}, {"DST", 5},
    {"AccessCode", 100}, {"OldAccessCode", 100}, {"Dialer_Model", 20}, {"PanelName", 32}, {"LastModified", 20},
};
// Name and Phone carry a digit because every group of the document ends up in the one panel row:
// Name1 here against Name2 in the NAC event group, Phone2 here against Phone1 in the panel group.
// The third text keeps the attribute's own name.
constexpr F kKROContact[] = {
    {"Name1", 32, "Name"}, {"Address1", 32}, {"Address2", 32}, {"City", 32}, {"State", 32}, {"PostalCode", 32},
    {"Country", 32}, {"Phone2", 20, "Phone"}, {"FAX", 32}, {"Email", 50},
};
// Shared by both series' group tables, so a change of this width reaches both panel documents.
constexpr F kComment[] = {{"Comment", 2000}};
// The Dialer_ prefix keeps these fields apart from the PLM dialer's, whose attributes have the
// same names. Version needs a digit as well: the prefix alone would give Dialer_Version, the name
// of an attribute of the panel element. That one is therefore Dialer_Version1 and this one
// Dialer_Version2.
constexpr F kKRODialer[] = {
    {"Dialer_PhoneNumber", 32, "PhoneNumber"}, {"Dialer_CallBackRequired", 5, "CallBackRequired"},
    {"Dialer_CallBackPhone", 32, "CallBackPhone"}, {"Dialer_AnswerOnRingNumber", 5, "AnswerOnRingNumber"},
    {"Dialer_GUID", 32, "GUID"}, {"Dialer_SelfCheckDelay", 32, "SelfCheckDelay"},
    {"Dialer_SelfCheckTimeOfDay", 32, "SelfCheckTimeOfDay"}, {"Dialer_RingTypeToAnswer", 32, "RingTypeToAnswer"},
    {"Dialer_Version2", 10, "Version"}, {"Dialer_PulseDialing1", 5, "PulseDialing1"},
    {"Dialer_PulseDialing2", 5, "PulseDialing2"}, {"Dialer_Mode", 32, "Mode"},
    {"Dialer_SwingerShutdown", 5, "SwingerShutdown"}, {"Dialer_AC_Fail_Delay", 10, "AC_Fail_Delay"},
};
// The suffix 1 marks the first dialer's settings; kKROAdvanced2 reads the same four attributes of
// the PLM dialer with the suffix 2. In LineCut2Duration1 the 2 belongs to the attribute and only
// the last digit is the suffix.
constexpr F kKROAdvanced1[] = {
    {"CallingPartyDisconnect1", 5, "CallingPartyDisconnect"}, {"DialToneTimeOut1", 5, "DialToneTimeOut"},
    {"LineCut1Duration1", 5, "LineCut1Duration"}, {"LineCut2Duration1", 5, "LineCut2Duration"},
};
// The PLM dialer's daylight-saving and restore settings (the same names in both series).
#define QELT_PLM_DIALER_EXTRAS \
    {"Account1Restore", 5}, {"Account2Restore", 5}, {"GroundFault", 5}, {"BlindCallDial", 5}, \
    {"TestMessageFrequency", 5}, {"DSTAdjustment", 5}, {"DSTStartMonth", 20}, {"DSTEndMonth", 20}, \
    {"DSTStartWeek", 15}, {"DSTEndWeek", 15}, {"DSTStartDay", 20}, {"DSTEndDay", 20}, {"DSTStartHour", 2}, \
    {"DSTEndHour", 2}
// The shared extras at the end have no prefix, since the first dialer's group has no fields of
// those names. The macro ends without a comma, so the comma after it belongs to this list.
constexpr F kKROPLMDialer[] = {
    {"PLMDialer_PhoneNumber", 32, "PhoneNumber"}, {"PLMDialer_CallBackRequired", 5, "CallBackRequired"},
    {"PLMDialer_CallBackPhone", 32, "CallBackPhone"}, {"PLMDialer_AnswerOnRingNumber", 5, "AnswerOnRingNumber"},
    {"PLMDialer_GUID", 32, "GUID"}, {"PLMDialer_SelfCheckDelay", 32, "SelfCheckDelay"},
    {"PLMDialer_SelfCheckTimeOfDay", 32, "SelfCheckTimeOfDay"},
    {"PLMDialer_RingTypeToAnswer", 32, "RingTypeToAnswer"}, {"PLMDialer_Version", 10, "Version"},
    {"PLMDialer_PulseDialing1", 5, "PulseDialing1"}, {"PLMDialer_PulseDialing2", 5, "PulseDialing2"},
    {"PLMDialer_Mode", 32, "Mode"}, {"PLMDialer_SwingerShutdown", 5, "SwingerShutdown"},
    {"PLMDialer_AC_Fail_Delay", 10, "AC_Fail_Delay"},
    QELT_PLM_DIALER_EXTRAS,
};
// Must keep the same source names as kKROAdvanced1 and differ from it in the field names only.
constexpr F kKROAdvanced2[] = {
    {"CallingPartyDisconnect2", 5, "CallingPartyDisconnect"}, {"DialToneTimeOut2", 5, "DialToneTimeOut"},
    {"LineCut1Duration2", 5, "LineCut1Duration"}, {"LineCut2Duration2", 5, "LineCut2Duration"},
};
// In this series the NAC event is a single group of the panel row, not a list, so its name must be
// unique among the panel's fields: Name2 beside the contact's Name1.
constexpr F kKRONACEvent[] = {{"Name2", 32, "Name"}, {"CID", 3}, {"Event_Digit_1", 1}, {"Event_Digit_2", 1}};
constexpr F kKRORestore[] = {{"NAC_Restore_Code", 1}, {"IDC_Restore_Code", 1}, {"System_Restore_Code", 1}};
// One field for each module type and suffix, _A or _B. The PLM series has its own table because it
// adds DZW3 and uses a width of 32.
constexpr F kKROPeripherals[] = {
    {"DZK_A", 20}, {"DZQ1_A", 20}, {"DZQ2_A", 20}, {"DZW1_A", 20}, {"DZW2_A", 20}, {"DZW4_A", 20},
    {"DZK_B", 20}, {"DZQ1_B", 20}, {"DZQ2_B", 20}, {"DZW1_B", 20}, {"DZW2_B", 20}, {"DZW4_B", 20},
};
// Each path starts at the panel element, and the empty path stands for that element itself. A
// field name may occur only once across all these groups, which is why the tables above rename
// some attributes. A new group needs the same check against every other one.
constexpr G kKROGroups[] = {
    {"", kKROPanel}, {"\\Contact", kKROContact}, {"\\Comment", kComment}, {"\\Dialer", kKRODialer},
    {"\\Dialer\\AdvancedConfiguration", kKROAdvanced1}, {"\\PLMDialer", kKROPLMDialer},
    {"\\PLMDialer\\PLMAdvancedConfiguration", kKROAdvanced2}, {"\\Events\\NAC\\NACEvent", kKRONACEvent},
    {"\\Events\\Restore", kKRORestore}, {"\\Peripherals", kKROPeripherals},
};

// Serves both account lists of this series, Account and PLMAccount, so a change here alters both.
// The PLM series has its own table, in which Format is 5 wide instead of 10.
constexpr TTransformFieldSpec kKROAccount[] = {
    {"Number", "string", 5}, {"PrimaryPhone", "string", 32}, {"SecondaryPhone", "string", 32},
    {"Format", "string", 10}, {"AccountCode", "string", 4}, {"RetryTime", "string", 5}, {"RetryCount", "string", 5},
    {"EventRestore", "string", 5},
};
// Differs from kPLMNACZone in the width of NACClass alone, 1 here and 10 there, so the two tables
// cannot be merged without changing a document.
constexpr TTransformFieldSpec kKRONACZone[] = {
    {"Number", "string", 5}, {"NACName", "string", 32}, {"NACType", "string", 60}, {"NACClass", "string", 1},
    {"Silenceable", "string", 5}, {"CMS_Trouble_Reporting", "string", 32},
};
// NAC1 to NAC4 are separate fields of the zone row and not a nested list, so their number is fixed
// at four.
constexpr TTransformFieldSpec kKROIDCZone[] = {
    {"Number", "string", 5}, {"IDCName", "string", 32}, {"IDCClass", "string", 1}, {"NAC1", "string", 5},
    {"NAC2", "string", 5}, {"NAC3", "string", 5}, {"NAC4", "string", 5}, {"ReportType", "string", 32},
    {"Act_Reporting", "string", 32}, {"Trbl_Reporting", "string", 32},
};
// These events carry one pair of digits. The Dialer field is present for system events only; the
// zone events in the next table leave it out.
constexpr TTransformFieldSpec kOwnDialerEvent[] = {
    {"Name", "string", 32}, {"CID", "string", 3}, {"Event_Digit_1", "string", 1}, {"Event_Digit_2", "string", 1},
    {"Dialer", "string", 32},
};
constexpr TTransformFieldSpec kOwnDialerIDCEvent[] = {
    {"Name", "string", 32}, {"CID", "string", 3}, {"Event_Digit_1", "string", 1}, {"Event_Digit_2", "string", 1},
};
// PLM dialer events carry two digit pairs, Act and Res, where kOwnDialerEvent has one. Both series
// use this table: the first for PLMSystemEvent, the second for SystemEvent.
constexpr TTransformFieldSpec kPLMDialerEvent[] = {
    {"Name", "string", 32}, {"CID", "string", 3}, {"Act_42_Digit_1", "string", 1}, {"Act_42_Digit_2", "string", 1},
    {"Res_42_Digit_1", "string", 1}, {"Res_42_Digit_2", "string", 1}, {"Dialer", "string", 32},
};
// The same as kPLMDialerEvent without the Dialer field. IDC and NAC events of both series share
// it, four lists in all.
constexpr TTransformFieldSpec kPLMDialerZoneEvent[] = {
    {"Name", "string", 32}, {"CID", "string", 3}, {"Act_42_Digit_1", "string", 1}, {"Act_42_Digit_2", "string", 1},
    {"Res_42_Digit_1", "string", 1}, {"Res_42_Digit_2", "string", 1},
};
// Each entry is a repeating element with rows of its own below the panel row, so names such as
// Number or Name may recur from list to list. The paths start at the panel element, as those of
// the groups do: the first one reads Panel, Dialer, Accounts, Account.
constexpr L kKROLists[] = {
    {"Account", "\\Dialer\\Accounts\\Account", kKROAccount},
    {"PLMAccount", "\\PLMDialer\\PLMAccounts\\PLMAccount", kKROAccount},
    {"NACZone", "\\NACZones\\NACZone", kKRONACZone},
    {"IDCZone", "\\IDCZones\\IDCZone", kKROIDCZone},
    {"SystemEvent", "\\Events\\System\\SystemEvent", kOwnDialerEvent},
    {"IDCEvent", "\\Events\\IDC\\IDCEvent", kOwnDialerIDCEvent},
    {"PLMSystemEvent", "\\Events\\PLMSystem\\PLMSystemEvent", kPLMDialerEvent},
    {"PLMIDCEvent", "\\Events\\PLMIDC\\PLMIDCEvent", kPLMDialerZoneEvent},
    {"PLMNACEvent", "\\Events\\PLMNAC\\PLMNACEvent", kPLMDialerZoneEvent},
};

// ---- "PLMPanel.xtr" (PLM series) ----

constexpr F kPLMPanel[] = {
    {"PanelName", 32}, {"Model", 15}, {"StartDate", 20}, {"LastModified", 20}, {"Phone1", 32, "Phone"},
    {"ResetInhibit", 15}, {"autoSignalSilenceTimer", 15}, {"auxPowerReset", 5}, {"Version1", 10, "Version"},
    {"Dialer_Version", 10}, {"Revision_Level", 10}, {"LCDMessage1", 25}, {"LCDMessage2", 25}, {"MarketCode", 20},
    {"Validated", 3}, {"DST", 5}, {"AccessCode", 50}, {"OldAccessCode", 50}, {"ACFailDelay", 5},
    {"PanelOperatingMode", 20}, {"EnablePasscode", 5}, {"AutoNACSilence", 5}, {"DZWCommonMode", 20},
    {"WaterFlowDelay", 5}, {"DisableLockOut", 20},
};
// Name needs no digit here because NAC events are a list in this series and no other group has a
// Name. Phone still does, as the panel group has one too.
constexpr F kPLMContact[] = {
    {"Name", 32}, {"Address1", 32}, {"Address2", 32}, {"City", 32}, {"State", 32}, {"PostalCode", 32},
    {"Country", 32}, {"Phone2", 32, "Phone"}, {"FAX", 32}, {"Email", 32},
};
// This series has one dialer, so its fields need no prefix. Only Version is renamed, to Version2,
// because the panel group holds Version1.
constexpr F kPLMDialer[] = {
    {"PhoneNumber", 32}, {"CallBackRequired", 5}, {"CallBackPhone", 32}, {"AnswerOnRingNumber", 5}, {"GUID", 32},
    {"SelfCheckDelay", 5}, {"SelfCheckTimeOfDay", 5}, {"RingTypeToAnswer", 10}, {"Version2", 10, "Version"},
    {"PulseDialing1", 5}, {"PulseDialing2", 5}, {"Mode", 32}, {"SwingerShutdown", 32}, {"AC_Fail_Delay", 32},
    QELT_PLM_DIALER_EXTRAS,
};
#undef QELT_PLM_DIALER_EXTRAS
// No suffix is needed, as there is a single dialer and so a single set of these settings.
constexpr F kPLMAdvanced[] = {
    {"CallingPartyDisconnect", 5}, {"DialToneTimeOut", 5}, {"LineCut1Duration", 5}, {"LineCut2Duration", 5},
};
constexpr F kPLMPeripherals[] = {
    {"DZK_A", 32}, {"DZQ1_A", 32}, {"DZQ2_A", 32}, {"DZW1_A", 32}, {"DZW2_A", 32}, {"DZW3_A", 32}, {"DZW4_A", 32},
    {"DZK_B", 32}, {"DZQ1_B", 32}, {"DZQ2_B", 32}, {"DZW1_B", 32}, {"DZW2_B", 32}, {"DZW3_B", 32}, {"DZW4_B", 32},
};
// The contents of NAC events and restore codes are not groups here: NACEvent stands in kPLMLists,
// and this table has no restore group.
constexpr G kPLMGroups[] = {
    {"", kPLMPanel}, {"\\Contact", kPLMContact}, {"\\Comment", kComment}, {"\\Dialer", kPLMDialer},
    {"\\Dialer\\AdvancedConfiguration", kPLMAdvanced}, {"\\Peripherals", kPLMPeripherals},
};

constexpr TTransformFieldSpec kPLMAccount[] = {
    {"Number", "string", 5}, {"PrimaryPhone", "string", 32}, {"SecondaryPhone", "string", 32},
    {"Format", "string", 5}, {"AccountCode", "string", 4}, {"RetryTime", "string", 5}, {"RetryCount", "string", 5},
    {"EventRestore", "string", 5},
};
constexpr TTransformFieldSpec kPLMNACZone[] = {
    {"Number", "string", 5}, {"NACName", "string", 32}, {"NACType", "string", 60}, {"NACClass", "string", 10},
    {"Silenceable", "string", 5}, {"CMS_Trouble_Reporting", "string", 32},
};
// Holds the fields of kKROIDCZone and seven more, from MatrixDZWRelay to Coder4. IDCClass and
// ReportType are also wider, 10 and 35 against 1 and 32.
constexpr TTransformFieldSpec kPLMIDCZone[] = {
    {"Number", "string", 5}, {"IDCName", "string", 32}, {"IDCClass", "string", 10}, {"NAC1", "string", 5},
    {"NAC2", "string", 5}, {"NAC3", "string", 5}, {"NAC4", "string", 5}, {"ReportType", "string", 35},
    {"Act_Reporting", "string", 32}, {"Trbl_Reporting", "string", 32}, {"MatrixDZWRelay", "string", 20},
    {"NonLatching", "string", 5}, {"ServiceDetectorEnable", "string", 5}, {"Coder1", "string", 5},
    {"Coder2", "string", 5}, {"Coder3", "string", 5}, {"Coder4", "string", 5},
};
// The list names have no PLM prefix, yet the event lists use the PLM dialer tables, because the
// plain event paths of this series hold the events with two digit pairs.
constexpr L kPLMLists[] = {
    {"Account", "\\Dialer\\Accounts\\Account", kPLMAccount},
    {"NACZone", "\\NACZones\\NACZone", kPLMNACZone},
    {"IDCZone", "\\IDCZones\\IDCZone", kPLMIDCZone},
    {"SystemEvent", "\\Events\\System\\SystemEvent", kPLMDialerEvent},
    {"IDCEvent", "\\Events\\IDC\\IDCEvent", kPLMDialerZoneEvent},
    {"NACEvent", "\\Events\\NAC\\NACEvent", kPLMDialerZoneEvent},
};

// ---- "History.xtr" and "PanelStatus.xtr" ----

constexpr TTransformFieldSpec kHistory[] = {
    {"Date", "string", 10}, {"Time", "string", 5}, {"State", "string", 15}, {"Code", "string", 29},
    {"ID", "string", 2}, {"Success", "string", 9}, {"Delivery", "string", 9},
};

constexpr F kStatusPanel[] = {
    {"Version", 15}, {"DialerVersion", 15}, {"RevisionLevel", 15}, {"Jumper", 15}, {"UnattendedDownload", 15},
    {"DownLoadDate", 30}, {"DownLoadTime", 30},
};
// Each condition is a field of its own in the single status row, so a new condition needs a new
// entry here.
constexpr F kStatusSystem[] = {
    {"XFRMR2Trouble", 5}, {"ACFailure", 5}, {"AnnunciatorSupervisionTrouble", 5}, {"InternalCommFailure", 5},
    {"Drill", 5}, {"PanelSilenced", 5}, {"GroundFault", 5}, {"BatteryMissing", 5},
    {"AnnunciatorCommunicationTrouble", 5}, {"AuxPowerTrouble", 5}, {"Reset", 5}, {"ChargerTrouble", 5},
    {"BatteryBad", 5}, {"AnnunciatorDisabled", 5}, {"WalkTest", 5}, {"SignalSilenced", 5}, {"TroubleSilenced", 5},
    {"LampTest", 5}, {"RemoteDisconnect", 5},
};
// There is no group with an empty path: no field is read from the Status element itself, only from
// these two elements below it.
constexpr G kStatusGroups[] = {{"\\StatusPanel", kStatusPanel}, {"\\StatusSystem", kStatusSystem}};
// NACName is 30 wide here and 32 in the panel documents, so the zone tables above cannot stand in
// for this one.
constexpr TTransformFieldSpec kStatusNAC[] = {
    {"Number", "string", 5}, {"NACName", "string", 30}, {"Disabled", "string", 5}, {"OverCurrent", "string", 5},
    {"Shorted", "string", 5}, {"Trouble", "string", 5},
};
constexpr TTransformFieldSpec kStatusIDC[] = {
    {"Number", "string", 5}, {"IDCName", "string", 30}, {"Disabled", "string", 5}, {"Trouble", "string", 5},
    {"WaterFlow", "string", 5}, {"Supervisory", "string", 5}, {"Monitor", "string", 5}, {"Alarm", "string", 5},
    {"ServiceDetector", "string", 5},
};
constexpr L kStatusLists[] = {
    {"StatusNAC", "\\StatusNACs\\StatusNAC", kStatusNAC},
    {"StatusIDC", "\\StatusIDCs\\StatusIDC", kStatusIDC},
};

// clang-format on

} // namespace

// The outer level has no name of its own (nullptr) and no direct fields; its row is filled from
// the groups, and the lists hang below it.
QString GetConvPanelTransformXML()
{
    return BuildReportTransformXML({"Panel", {nullptr, "\\Panel", {}, kKROLists, kKROGroups}});
}

// Built like the other series' transform and under the same name, Panel. Only the lists and groups
// differ, so the caller has to choose the transform that fits the document.
QString GetPLMPanelTransformXML()
{
    return BuildReportTransformXML({"Panel", {nullptr, "\\Panel", {}, kPLMLists, kPLMGroups}});
}

// The path goes down to the repeating element, so each EventHistory gives one row. The fields
// stand directly on the level, and there are no lists or groups.
QString GetHistoryTransformXML()
{
    return BuildReportTransformXML({"EventHistories", {nullptr, "\\EventHistories\\EventHistory", kHistory}});
}

// One status row comes from the two groups, with the NAC and IDC rows as lists below it.
QString GetStatusTransformXML()
{
    return BuildReportTransformXML({"Status", {nullptr, "\\Status", {}, kStatusLists, kStatusGroups}});
}
