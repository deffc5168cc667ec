#pragma once
// Key stores of the two conventional-panel documents: how each property key of a KRO or PLM panel's
// property groups maps onto one attribute of one element, with the stored forms of
// IKAVPanelKeys.h. Keys are the spellings the property objects hand to their hooks (the PLM
// dialer's own ones in capitals) and are compared exactly, letter case counting. A key the group's
// table does not hold is refused: a store writes nothing and answers false, a read answers false
// with empty text. A read never adds an attribute its element lacks: that reads as empty text.
//
// Stored forms used here: enumeration values without their two-letter prefix ("ss", "as", "ac",
// "fd", "tf", "rf", "wd", "lo", "pp" where the tables give them), the access codes only as cipher
// text (the cipher passed in is the built-in-phrase pair), the comment with LF turned into CR LF on
// reading. Items are found by position: group n is item n - 1, whatever its Number says; a
// position beyond the list raises "List index out of bounds (%d)" (the property objects' hooks
// swallow it). A code that cannot be enciphered raises, and the attribute keeps its old text.
#include "file_formats/IConvPanel.h"
#include "file_formats/IKAVPanelKeys.h"
#include "file_formats/IPLMPanel.h"

// The built-in-phrase cipher pair, for the conventional panels' access codes.
TKAVKeyCipher BuiltInPhraseKeyCipher();

// ---- KRO series ----------------------------------------------------------------------------------

// The property groups of a KRO panel, by the element they are stored in.
enum class TKROGroup {
    Panel,           // TPropPanel: the root
    Banner,          // TPropBanner: the root's LCDMessage1/2
    Contact,         // TPropPanelContact: Contact
    Comment,         // TPropPanelContact's Comment: Comment
    Dialer,          // TPropDialer: Dialer, or PLMDialer while Dialer_Model is PLMDACT
    DialerConfig,    // TPropDialerConfig: AdvancedConfiguration, or PLMAdvancedConfiguration likewise
    Account,         // TPropAccount n: Accounts item n - 1, or PLMAccounts likewise
    PLMDialer,       // TPropConvPLMDialer: PLMDialer
    PLMDialerConfig, // TPropConvPLMDialerConfig: PLMAdvancedConfiguration
    PLMAccount,      // TPropConvPLMDialerAccount n: PLMAccounts item n - 1
    IDCZone,         // TPropIDCZone n
    NACZone,         // TPropNACZone n
    SystemEvent,     // TPropSystemEvent n: System item n - 1
    IDCEvent,        // TPropIDCEvent n: IDC item n - 1
    NACEvent,        // TPropNACEvent: the single NACEvent of NAC, whatever its number
    RestoreEvent,    // TPropRestoreEvent: Restore; its Event reads "Restore" and is never stored
    PLMSystemEvent,  // TPropPLMSystemEvent n
    PLMIDCEvent,     // TPropPLMIDCEvent n
    PLMNACEvent,     // TPropPLMNACEvent n
    RemoteModule,    // TPropRemoteModule: Peripherals
};

// Whether the document's Dialer_Model names the PLM-series dialer (letter case ignored); read at
// every call, and a missing attribute is not created.
bool KROUsesPLMDialer(IConvPanel::TXMLPanelType &root);

// index: the group's number (zone, account, event row; from 1), ignored by single groups.
bool KROStoreByKey(IConvPanel::TXMLPanelType &root, TKROGroup group, int index, const QString &key,
                   const QString &value, const TKAVKeyCipher &cipher);
bool KROReadByKey(IConvPanel::TXMLPanelType &root, TKROGroup group, int index, const QString &key, QString &value,
                  const TKAVKeyCipher &cipher);

// ---- PLM series ----------------------------------------------------------------------------------

enum class TPLMGroup {
    Panel,   // TPropPLMPanel: the root (Dialer_Model is not stored)
    Banner,  // TPropPLMBanner
    Contact, // TPropPanelContact
    Comment,
    Dialer,       // TPropPLMDialer (its AC_Fail_Delay is not stored; Addr_AC_Fail_Delay is)
    DialerConfig, // TPropPLMDialerConfig: AdvancedConfiguration
    Account,      // TPropPLMAccount n
    IDCZone,      // TPropPLMIDCZone n
    NACZone,      // TPropPLMNACZone n
    SystemEvent,  // TPropPLMSystemEvent n
    IDCEvent,     // TPropPLMIDCEvent n
    NACEvent,     // TPropPLMNACEvent n: NAC item n - 1
    RemoteModule, // TPropRemoteModule
};

bool PLMStoreByKey(IPLMPanel::TXMLPanelType &root, TPLMGroup group, int index, const QString &key,
                   const QString &value, const TKAVKeyCipher &cipher);
bool PLMReadByKey(IPLMPanel::TXMLPanelType &root, TPLMGroup group, int index, const QString &key, QString &value,
                  const TKAVKeyCipher &cipher);

// ---- Row names ----------------------------------------------------------------------------------

// The names the panel model gives the event rows at every opening (it sets each event group's
// Event, which writes the row's Name), in list order: the new file's names with the changes made at
// the first opening. The PLM-series dialer's lists serve both documents: a KRO panel's PLMSystem,
// PLMIDC and PLMNAC, and a PLM panel's System, IDC and NAC.
inline constexpr const char *KROSystemEventNames[] = {
    "AC_Failure",
    "Annunciator_Trouble",
    "Aux_Power_Trouble",
    "Battery_Bad",
    "Battery_Missing",
    "Charger_Trouble",
    "CMS_Test_Abnormal",
    "CMS_Test_Normal",
    "Dialer_Delivery_Failure",
    "Dialer_Disabled",
    "Drill",
    "Ground_Fault",
    "Internal_Comm_Trouble",
    "Phone_Line_1_Trouble",
    "Phone_Line_2_Trouble",
    "Program_Mode",
    "Reset_Mode",
    "Signal_Silenced",
    "Trouble_Silenced",
    "Walk_Test",
    "XFMR_2_Trouble",
};
inline constexpr const char *KROIDCEventNames[] = {"Alarm", "Monitor", "Supervisory", "Trouble", "WaterFlow"};
inline constexpr const char *KRONACEventNames[] = {"Trouble"};
inline constexpr const char *PLMSystemEventNames[] = {
    "AC_Failure",
    "Peripherals_Trouble",
    "Aux_Power_Trouble",
    "Low_Battery",
    "Missing_Battery",
    "Charger_Trouble",
    "CMS_Test_Abnormal",
    "CMS_Test_Normal",
    "Dialer_Delivery_Failure",
    "Dialer_Disabled",
    "Alarm_ON_Or_Drill",
    "Ground_Fault",
    "Internal_Comm_Trouble",
    "Phone_Line_1_Trouble",
    "Phone_Line_2_Trouble",
    "Program_Mode",
    "Panel_Reset",
    "DZW_Disable",
    "Signal_Silenced",
    "Panel_Silenced",
    "Walk_Test",
    "Transformer_2_Trouble",
};
inline constexpr const char *PLMIDCEventNames[] = {"Alarm",       "Disable", "Monitor",
                                                   "Supervisory", "Trouble", "WaterFlow"};
inline constexpr const char *PLMNACEventNames[] = {"Disable", "Trouble"};

// ---- The tables (ConvPanelKeyTables.cpp), one per element -----------------------------------------

TKAVKeyTable KROPanelKeys();
TKAVKeyTable KROBannerKeys();
TKAVKeyTable KROContactKeys();
TKAVKeyTable KROCommentKeys();
TKAVKeyTable KRODialerKeys();
TKAVKeyTable KROPLMDialerKeys();
TKAVKeyTable KROAdvancedConfigurationKeys();
TKAVKeyTable KROPLMAdvancedConfigurationKeys();
TKAVKeyTable KROAccountKeys();
TKAVKeyTable KROPLMAccountKeys();
TKAVKeyTable KROIDCZoneKeys();
TKAVKeyTable KRONACZoneKeys();
TKAVKeyTable KROSystemEventKeys();
TKAVKeyTable KROIDCEventKeys();
TKAVKeyTable KRONACEventKeys();
TKAVKeyTable KRORestoreKeys();
TKAVKeyTable KROPLMSystemEventKeys();
TKAVKeyTable KROPLMIDCEventKeys();
TKAVKeyTable KROPLMNACEventKeys();
TKAVKeyTable KROPeripheralsKeys();
TKAVKeyTable PLMPanelKeys();
TKAVKeyTable PLMBannerKeys();
TKAVKeyTable PLMContactKeys();
TKAVKeyTable PLMCommentKeys();
TKAVKeyTable PLMDialerKeys();
TKAVKeyTable PLMAdvancedConfigurationKeys();
TKAVKeyTable PLMAccountKeys();
TKAVKeyTable PLMIDCZoneKeys();
TKAVKeyTable PLMNACZoneKeys();
TKAVKeyTable PLMSystemEventKeys();
TKAVKeyTable PLMIDCEventKeys();
TKAVKeyTable PLMNACEventKeys();
TKAVKeyTable PLMPeripheralsKeys();
