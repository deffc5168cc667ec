// The key tables of the two conventional-panel documents: property key -> attribute and stored form.
// Keys are the spellings the property objects report, letter case as given. Rows that several
// elements share are written once, as the macros below.
#include "file_formats/ConvPanelKeys.h"

namespace {
using F = TKAVKeyForm;
} // namespace

// The rows are data, laid out by hand.
// clang-format off

#define QELT_CONTACT_ROWS                                                                          \
    {"Contact_Name", "Name"}, {"Address_Line_1", "Address1"}, {"Address_Line_2", "Address2"},     \
        {"City", "City"}, {"State", "State"}, {"Postal_Code", "PostalCode"}, {"Country", "Country"}, \
        {"Phone", "Phone"}, {"Fax", "FAX"}, {"E_Mail_Address", "Email"}

// The basic dialer settings every section stores, but its AC-failure delay.
#define QELT_DIALER_ROWS                                                                           \
    {"Dialer_Mode", "Mode"}, {"Phone_Number", "PhoneNumber"}, {"CallBack_Enable", "CallBackRequired"}, \
        {"CallBack_Number", "CallBackPhone"}, {"Line_1_Dialing", "PulseDialing1"},                 \
        {"Line_2_Dialing", "PulseDialing2"}, {"Swinger_Shutdown", "SwingerShutdown"},              \
        {"Transmission_Test_Time", "SelfCheckTimeOfDay"},                                          \
        {"Transmission_Test_Frequency", "SelfCheckDelay", F::kfPrefix, "tf"},                      \
        {"Ring_Type", "RingTypeToAnswer"}, {"Rings_To_Answer", "AnswerOnRingNumber"}

// The PLM-series dialer's further settings, under the capitalised keys its own properties send;
// its AC-failure delay and test frequency as the addressable-style values.
#define QELT_PLM_DIALER_ROWS                                                                       \
    {"Addr_AC_Fail_Delay", "AC_Fail_Delay", F::kfPrefix, "fd"},                                    \
        {"Addr_Transmission_Test_Frequency", "SelfCheckDelay"},                                    \
        {"ACCOUNT_1_RESTORE", "Account1Restore"}, {"ACCOUNT_2_RESTORE", "Account2Restore"},        \
        {"GROUND_FAULT", "GroundFault"}, {"BLIND_CALL_DIAL", "BlindCallDial"},                     \
        {"TEST_MESSAGE_FREQUENCY", "TestMessageFrequency"}, {"DST_ADJUSTMENT", "DSTAdjustment"},   \
        {"DST_START_MONTH", "DSTStartMonth"}, {"DST_END_MONTH", "DSTEndMonth"},                    \
        {"DST_START_WEEK", "DSTStartWeek"}, {"DST_END_WEEK", "DSTEndWeek"},                        \
        {"DST_START_WEEKDAY", "DSTStartDay"}, {"DST_END_WEEKDAY", "DSTEndDay"},                    \
        {"DST_START_HOUR", "DSTStartHour"}, {"DST_END_HOUR", "DSTEndHour"}

// The rows give only a key and an attribute, so their stored form is left to the row type's
// default. The two sides do not follow one pattern: the line number sits before "Cut" in the key
// and after it in the attribute, so Line_1_Cut_Duration goes to LineCut1Duration. Three tables,
// KROAdvancedConfigurationKeys, KROPLMAdvancedConfigurationKeys and PLMAdvancedConfigurationKeys,
// consist of these rows alone, so a row added here reaches all of them. A row for just one belongs
// in that table, after the macro, as KROPanelKeys does with Dialer_Model.
#define QELT_ADVANCED_ROWS                                                                         \
    {"Calling_Party_Disconnect", "CallingPartyDisconnect"}, {"Dial_Tone_TimeOut", "DialToneTimeOut"}, \
        {"Line_1_Cut_Duration", "LineCut1Duration"}, {"Line_2_Cut_Duration", "LineCut2Duration"}

// Shared by the account tables of both series, KROPLMAccountKeys included. Event_Format is the one
// row with a form of its own, kfPrefix with "rf". Prefix strings go with the attribute ("tf" for
// the test frequency, "wd" for the water flow delay), so a row copied from here needs its own
// string. The body ends without a comma because the table using it writes the comma before any
// further row. A // comment cannot go inside the body: lines are joined at the backslash before
// comments are removed, so it would swallow the rows after it.
#define QELT_ACCOUNT_ROWS                                                                          \
    {"Primary_Phone", "PrimaryPhone"}, {"Secondary_Phone", "SecondaryPhone"},                      \
        {"Event_Format", "Format", F::kfPrefix, "rf"}, {"Account_ID", "AccountCode"},              \
        {"Retry_Time", "RetryTime"}, {"Retry_Count", "RetryCount"}, {"Send_Restoral", "EventRestore"}

// The panel settings both roots store, under the same attributes.
#define QELT_PANEL_ROWS                                                                            \
    {"Model", "Model"}, {"Panel_Name", "PanelName"}, {"Start_Date", "StartDate"},                  \
        {"Last_Modified", "LastModified"}, {"Reset_Inhibit", "ResetInhibit", F::kfPrefix, "ss"},   \
        {"Auto_Signal_Silence", "autoSignalSilenceTimer", F::kfPrefix, "as"},                      \
        {"Aux_Power_Reset", "auxPowerReset"}, {"Version", "Version"}, {"Dialer_Version", "Dialer_Version"}, \
        {"Revision_Level", "Revision_Level"}, {"Marketplace", "MarketCode"}, {"Daylight_Saving_Time", "DST"}, \
        {"Passcode", "AccessCode", F::kfEnciphered}, {"Old_Passcode", "OldAccessCode", F::kfEnciphered}

// TypePrefix stands for two initialisers, the form and its prefix string, and fills the last two
// places of the Zone_Type row. With QELT_PP_PREFIX that row becomes {"Zone_Type", "ReportType",
// F::kfPrefix, "pp"}; with QELT_NO_PREFIX its form is kfText. The other rows ignore the parameter,
// IDC_Class among them, although NAC_Class in the NAC rows does take it. The PLM table adds seven
// rows of its own after these, from Matrix_DZW_Relay to Coder4, so those keys have no row in
// KROIDCZoneKeys.
#define QELT_IDC_ZONE_ROWS(TypePrefix)                                                             \
    {"Description", "IDCName"}, {"Zone_Type", "ReportType", TypePrefix}, {"IDC_Class", "IDCClass"}, \
        {"Act_Reporting", "Act_Reporting"}, {"Trbl_Reporting", "Trbl_Reporting"},                  \
        {"NAC_Zone_1", "NAC1"}, {"NAC_Zone_2", "NAC2"}, {"NAC_Zone_3", "NAC3"}, {"NAC_Zone_4", "NAC4"}

// Here the parameter is used twice, for Output_Type and for NAC_Class, so both attributes change
// form together between the two series. Two keys also occur in the IDC rows but lead elsewhere:
// Description goes to NACName here and to IDCName there, and Trbl_Reporting goes to
// CMS_Trouble_Reporting here but keeps its own name there. A key therefore identifies an attribute
// only together with the table it is looked up in, and the two zone macros cannot be merged or
// exchanged.
#define QELT_NAC_ZONE_ROWS(TypePrefix)                                                             \
    {"Description", "NACName"}, {"Output_Type", "NACType", TypePrefix}, {"NAC_Class", "NACClass", TypePrefix}, \
        {"Silenceable", "Silenceable"}, {"Trbl_Reporting", "CMS_Trouble_Reporting"}

// An event row of the KRO series' own dialer.
#define QELT_EVENT_ROWS                                                                            \
    {"Event", "Name"}, {"CID", "CID"}, {"_42_Event_Digit_1", "Event_Digit_1"},                     \
        {"_42_Event_Digit_2", "Event_Digit_2"}

// An event row of the PLM-series dialer.
#define QELT_PLM_EVENT_ROWS                                                                        \
    {"Event", "Name"}, {"CID", "CID"}, {"Act_42_Digit_1", "Act_42_Digit_1"},                       \
        {"Act_42_Digit_2", "Act_42_Digit_2"}, {"Res_42_Digit_1", "Res_42_Digit_1"},                \
        {"Res_42_Digit_2", "Res_42_Digit_2"}

// Key and attribute are spelled alike in all fourteen rows, but both columns are still written out
// because a row holds them separately: renaming a property key must leave the second string as it
// is, or the attribute in the document changes too. The names come as the same seven twice, once
// ending in _A and once in _B, so a new name normally needs a row in each half. KROPeripheralsKeys
// and PLMPeripheralsKeys have no other rows, which keeps the two series identical here.
#define QELT_PERIPHERAL_ROWS                                                                       \
    {"DZK_A", "DZK_A"}, {"DZQ1_A", "DZQ1_A"}, {"DZQ2_A", "DZQ2_A"}, {"DZW1_A", "DZW1_A"},          \
        {"DZW2_A", "DZW2_A"}, {"DZW3_A", "DZW3_A"}, {"DZW4_A", "DZW4_A"}, {"DZK_B", "DZK_B"},      \
        {"DZQ1_B", "DZQ1_B"}, {"DZQ2_B", "DZQ2_B"}, {"DZW1_B", "DZW1_B"}, {"DZW2_B", "DZW2_B"},    \
        {"DZW3_B", "DZW3_B"}, {"DZW4_B", "DZW4_B"}

// An argument for the zone macros that expands to two initialisers. It has to be passed by its
// name: the preprocessor splits arguments before it expands them, so the name counts as one
// argument, while the same two tokens written out at the call would count as two and not fit the
// single parameter. Standing below the zone macros does no harm, since a macro body is expanded
// where it is used; it only has to come before KROIDCZoneKeys, its first use.
#define QELT_NO_PREFIX F::kfText, ""
// The counterpart for the PLM zone tables, which gives Zone_Type, Output_Type and NAC_Class the
// same form and prefix. Changing "pp" changes all three at once; a different prefix for one of
// them needs a further macro or parameter. The body must stay without parentheses: (F::kfPrefix,
// "pp") would be a comma expression whose value is just "pp", so the form would be lost and the
// string would land in its place.
#define QELT_PP_PREFIX F::kfPrefix, "pp"

// ---- KRO series ----

QELT_KEY_TABLE(KROPanelKeys, "KRO Panel", IConvPanel::TXMLPanelType,
               {QELT_PANEL_ROWS, {"Dialer_Model", "Dialer_Model"}})
QELT_KEY_TABLE(KROBannerKeys, "KRO Banner", IConvPanel::TXMLPanelType,
               {{"Line_1", "LCDMessage1"}, {"Line_2", "LCDMessage2"}})
QELT_KEY_TABLE(KROContactKeys, "KRO Contact", IConvPanel::TXMLContactType, {QELT_CONTACT_ROWS})
QELT_KEY_TABLE(KROCommentKeys, "KRO Comment", IConvPanel::TXMLCommentType, {{"Comment", "Comment", F::kfLineBreaks}})
QELT_KEY_TABLE(KRODialerKeys, "KRO Dialer", IConvPanel::TXMLDialerType,
               {QELT_DIALER_ROWS, {"AC_Fail_Delay", "AC_Fail_Delay", F::kfPrefix, "ac"}})
QELT_KEY_TABLE(KROPLMDialerKeys, "KRO PLMDialer", IConvPanel::TXMLPLMDialerType,
               {QELT_DIALER_ROWS, QELT_PLM_DIALER_ROWS, {"Conv_PLM_AC_Fail_Delay", "AC_Fail_Delay"}})
QELT_KEY_TABLE(KROAdvancedConfigurationKeys, "KRO AdvancedConfiguration",
               IConvPanel::TXMLAdvancedConfigurationType, {QELT_ADVANCED_ROWS})
QELT_KEY_TABLE(KROPLMAdvancedConfigurationKeys, "KRO PLMAdvancedConfiguration",
               IConvPanel::TXMLPLMAdvancedConfigurationType, {QELT_ADVANCED_ROWS})
QELT_KEY_TABLE(KROAccountKeys, "KRO Account", IConvPanel::TXMLAccountType, {QELT_ACCOUNT_ROWS})
QELT_KEY_TABLE(KROPLMAccountKeys, "KRO PLMAccount", IConvPanel::TXMLPLMAccountType, {QELT_ACCOUNT_ROWS})
QELT_KEY_TABLE(KROIDCZoneKeys, "KRO IDCZone", IConvPanel::TXMLIDCZoneType, {QELT_IDC_ZONE_ROWS(QELT_NO_PREFIX)})
QELT_KEY_TABLE(KRONACZoneKeys, "KRO NACZone", IConvPanel::TXMLNACZoneType, {QELT_NAC_ZONE_ROWS(QELT_NO_PREFIX)})
QELT_KEY_TABLE(KROSystemEventKeys, "KRO SystemEvent", IConvPanel::TXMLSystemEventType,
               {QELT_EVENT_ROWS, {"Account", "Dialer"}})
QELT_KEY_TABLE(KROIDCEventKeys, "KRO IDCEvent", IConvPanel::TXMLIDCEventType, {QELT_EVENT_ROWS})
QELT_KEY_TABLE(KRONACEventKeys, "KRO NACEvent", IConvPanel::TXMLNACEventType, {QELT_EVENT_ROWS})
// The group's Event is the element's tag: read as such, never stored.
QELT_KEY_TABLE(KRORestoreKeys, "KRO Restore", IConvPanel::TXMLRestoreType,
               {{"Event", "Restore", F::kfFixed},
                {"NAC_42_Restore_First_Digit", "NAC_Restore_Code"},
                {"IDC_42_Restore_First_Digit", "IDC_Restore_Code"},
                {"System_42_Restore_First_Digit", "System_Restore_Code"}})
QELT_KEY_TABLE(KROPLMSystemEventKeys, "KRO PLMSystemEvent", IConvPanel::TXMLPLMSystemEventType,
               {QELT_PLM_EVENT_ROWS, {"Account", "Dialer"}})
QELT_KEY_TABLE(KROPLMIDCEventKeys, "KRO PLMIDCEvent", IConvPanel::TXMLPLMIDCEventType, {QELT_PLM_EVENT_ROWS})
QELT_KEY_TABLE(KROPLMNACEventKeys, "KRO PLMNACEvent", IConvPanel::TXMLPLMNACEventType, {QELT_PLM_EVENT_ROWS})
QELT_KEY_TABLE(KROPeripheralsKeys, "KRO Peripherals", IConvPanel::TXMLPeripheralsType, {QELT_PERIPHERAL_ROWS})

// ---- PLM series ----

QELT_KEY_TABLE(PLMPanelKeys, "PLM Panel", IPLMPanel::TXMLPanelType,
               {QELT_PANEL_ROWS,
                {"AC_Fail_Delay", "ACFailDelay"},
                {"Panel_Operating_Mode", "PanelOperatingMode"},
                {"Enable_Passcode", "EnablePasscode"},
                {"Auto_NAC_Silence", "AutoNACSilence"},
                {"DZW_Mode", "DZWCommonMode"},
                {"WaterFlow_Delay", "WaterFlowDelay", F::kfPrefix, "wd"},
                {"Disable_Lockout", "DisableLockOut", F::kfPrefix, "lo"},
                {"Dialer_Model", "", F::kfNotStored}})
QELT_KEY_TABLE(PLMBannerKeys, "PLM Banner", IPLMPanel::TXMLPanelType,
               {{"Line_1", "LCDMessage1"}, {"Line_2", "LCDMessage2"}})
QELT_KEY_TABLE(PLMContactKeys, "PLM Contact", IPLMPanel::TXMLContactType, {QELT_CONTACT_ROWS})
QELT_KEY_TABLE(PLMCommentKeys, "PLM Comment", IPLMPanel::TXMLCommentType, {{"Comment", "Comment", F::kfLineBreaks}})
// The dialer's AC-failure delay lives in Addr_AC_Fail_Delay; AC_Fail_Delay itself is not stored.
QELT_KEY_TABLE(PLMDialerKeys, "PLM Dialer", IPLMPanel::TXMLDialerType,
               {QELT_DIALER_ROWS, QELT_PLM_DIALER_ROWS, {"AC_Fail_Delay", "", F::kfNotStored}})
QELT_KEY_TABLE(PLMAdvancedConfigurationKeys, "PLM AdvancedConfiguration", IPLMPanel::TXMLAdvancedConfigurationType,
               {QELT_ADVANCED_ROWS})
QELT_KEY_TABLE(PLMAccountKeys, "PLM Account", IPLMPanel::TXMLAccountType, {QELT_ACCOUNT_ROWS})
QELT_KEY_TABLE(PLMIDCZoneKeys, "PLM IDCZone", IPLMPanel::TXMLIDCZoneType,
               {QELT_IDC_ZONE_ROWS(QELT_PP_PREFIX),
                {"Matrix_DZW_Relay", "MatrixDZWRelay"},
                {"Non_Latching", "NonLatching"},
                {"Service_Detector_Enable", "ServiceDetectorEnable"},
                {"Coder1", "Coder1"},
                {"Coder2", "Coder2"},
                {"Coder3", "Coder3"},
                {"Coder4", "Coder4"}})
QELT_KEY_TABLE(PLMNACZoneKeys, "PLM NACZone", IPLMPanel::TXMLNACZoneType, {QELT_NAC_ZONE_ROWS(QELT_PP_PREFIX)})
QELT_KEY_TABLE(PLMSystemEventKeys, "PLM SystemEvent", IPLMPanel::TXMLSystemEventType,
               {QELT_PLM_EVENT_ROWS, {"Account", "Dialer"}})
QELT_KEY_TABLE(PLMIDCEventKeys, "PLM IDCEvent", IPLMPanel::TXMLIDCEventType, {QELT_PLM_EVENT_ROWS})
QELT_KEY_TABLE(PLMNACEventKeys, "PLM NACEvent", IPLMPanel::TXMLNACEventType, {QELT_PLM_EVENT_ROWS})
QELT_KEY_TABLE(PLMPeripheralsKeys, "PLM Peripherals", IPLMPanel::TXMLPeripheralsType, {QELT_PERIPHERAL_ROWS})
// clang-format on
