#pragma once
// The facia's fixed tables, headless: which facia serves a panel type, the names of the controls
// every control table holds for each type, the node codes a facia click or tab stands for, the
// brand pictures by language and the remote-module pictures of the Peripherals pages. The form
// builds its controls under these names and fills its tables from them once (BuildFaciaControlArrays),
// so code can reach, say, the Alarm LED of the type on show without knowing which page holds it.
#include "property_model/PropertyType.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The facia pages: one per conventional model, and the four brand facias of the addressable page.
enum class TFacia { KROA, KROB, KROC, PLMA, PLMB, PLMC, QYX, NRV, DRL, WRT };
inline constexpr TFacia kConvFacias[] = {TFacia::KROA, TFacia::KROB, TFacia::KROC,
                                         TFacia::PLMA, TFacia::PLMB, TFacia::PLMC};
inline constexpr TFacia kBrandFacias[] = {TFacia::QYX, TFacia::NRV, TFacia::DRL, TFacia::WRT};

// 0-2 their KRO page; 3/6/9 PLMA, 4/7/10 PLMB, 5/8/11 PLMC; 12-14 QYX, 15-17 NRV, 18-20 DRL, 21-22 WRT.
TFacia FaciaOfType(TPanelType aType);
bool IsConvFacia(TFacia aFacia);
bool IsKROFacia(TFacia aFacia);
// "KROA" … "PLMC", "QYX", "NRV", "DRL", "WRT".
QString FaciaName(TFacia aFacia);
// The page control: "pcKROA" … "pcPLMC"; "pcKAV" for every brand facia.
QString FaciaPageControl(TFacia aFacia);
// The brand tab of pcKAV ("tsQYXPanel" …); empty for a conventional facia.
QString FaciaBrandTab(TFacia aFacia);
// The model code T of a conventional facia (3 KROA … 8 PLMC); 9 for the addressable one.
int FaciaModelCode(TFacia aFacia);
// Zones 3, 5 or 10 and NACs 2 or 4 of a conventional facia; 0 for a brand facia.
int FaciaZones(TFacia aFacia);
int FaciaNACs(TFacia aFacia);

// ---- Control tables ----
enum class TFaciaTable {
    LEDAlarm,
    LEDTrouble,
    LEDSupervisory,
    LEDPower,
    LEDDisable,
    LEDGndFault,
    LEDWalkTest,
    LEDAlarmSilence,
    LEDAnnunTrouble,
    LEDBattTrouble,
    LEDRemoteDisconnect,
    LEDWaterFlow,
    LEDServiceDetector,
    LEDIDCAlarm,
    LEDIDCTrouble,
    LEDIDCSupervisory,
    LEDNACTrouble,
    BtnRemoteDisconnect,
    BtnWalkTest,
    BtnReset,
    BtnSignalSilence,
    BtnPanelSilence,
    BtnIDCDisable,
    BtnNACDisable,
    LEDKAVServiceDetector,
    LEDKAVRemoteDisconnect,
    LEDUserKey1,
    LEDUserKey2,
    LEDKAVMonitor,
    LEDKAVReset,
    LEDKAVPanelSilence,
    LEDKAVDrill,
};
// How a table is indexed besides the panel type.
enum class TFaciaIndex { None, Zone, NAC };

struct TFaciaTableInfo
{
    TFaciaTable Table;
    const char *Field;   // the table's name ("fLEDAlarm")
    const char *Control; // the control's name after its facia ("led" + facia + this [+ number])
    TPanelType First, Last;
    TFaciaIndex Index;
};
const std::vector<TFaciaTableInfo> &FaciaTables();
const TFaciaTableInfo &FaciaTableInfo(TFaciaTable aTable);
// Entries per index: 10 zones, 4 NACs (the table sizes 23 × 10 and 23 × 4); 1 otherwise.
int FaciaTableWidth(TFaciaTable aTable);
// The control an entry references: type aType, zone or NAC aIndex (from 1) for an indexed table.
// Empty when the table has no entry there (a type outside its range, a zone past the model's count).
QString FaciaControlName(TFaciaTable aTable, TPanelType aType, int aIndex = 0);

// ---- Per-page tables ----
enum class TFaciaPageTable {
    Accounts,
    IDCs,
    NACs, // conventional pages; account pictures, zone panels, NAC panels
    KAVAccounts,
    KAVNACs,
    KAVAnnunciatorImages,
    KAVAnnunciatorPanels,
    KAVAnnunciatorChecks,
    KAVIPDialerImages,
    KAVIPDialerPanels,
    KAVOHReceiverImages,
    KAVOHReceiverPanels,
};
// The names of the controls of that table on that facia, numbered from 1; empty when the facia has
// none (a KAV table on a conventional page and the other way round).
QStringList FaciaPageTableNames(TFaciaPageTable aTable, TFacia aFacia);

// ---- Node codes of a conventional panel (T its model code) ----
namespace FaciaCode {
inline int Panel(int T)
{
    return T;
}
inline int Contact(int T)
{
    return 10 * T;
}
inline int Banner(int T)
{
    return 10 * T + 1;
}
inline int IDC(int T, int n)
{
    return 100 * T + 19 + n;
}
inline int NAC(int T, int n)
{
    return 100 * T + 30 + n;
}
inline int Dialer(int T)
{
    return 10 * T + 4;
}
inline int Peripherals(int T)
{
    return 10 * T + 5;
}
inline int DialerBasic(int T)
{
    return 1000 * T + 411;
}
inline int DialerAdvanced(int T)
{
    return 1000 * T + 412;
}
inline int Account(int T, int n)
{
    return 1000 * T + 420 + n;
}
} // namespace FaciaCode

// The tabs of a conventional page and of its dialer page.
enum class TConvTab { Panel, Dialer, Peripherals };
enum class TDialerTab { Configuration, Accounts, System, IDC, NAC, Restore };
inline constexpr TDialerTab kEventTabs[] = {TDialerTab::System, TDialerTab::IDC, TDialerTab::NAC,
                                            TDialerTab::Restore};
// The captions "Panel", "Dialer", "Peripherals" and "Configuration" … "Restore" (untranslated).
const char *ConvTabCaption(TConvTab aTab);
const char *DialerTabCaption(TDialerTab aTab);
// The event list box of a conventional facia's dialer tab: "lb" + facia + "Events" + caption
// ("lbKROAEventsSystem"); and the addressable page's system-event list box.
QString FaciaEventListName(TFacia aFacia, TDialerTab aTab);
inline constexpr char kKAVEventListName[] = "lbKAVEvents";
// A tab's Tag: the node code it stands for.
int ConvTabTag(int T, TConvTab aTab);
int DialerTabTag(int T, TDialerTab aTab);

// The addressable page's tabs after the brand tab, with their names and Tags (the brand tab's Tag is 9).
struct TKAVTab
{
    const char *Name;    // "tsKAVNACs" …
    const char *Caption; // "NACs" …
    int Tag;
    bool Shown; // "Zones" is never shown
};
const std::vector<TKAVTab> &KAVTabs();
inline constexpr int kKAVPanelTag = 9;
inline constexpr int kKAVAnnunciatorsCode = 98;

// ---- What a facia click selects ----
enum class TFaciaClick {
    IDC,            // zone panel n (and KROA's zone number label)
    NAC,            // NAC panel n
    Account,        // account picture n; Ctrl adds to the selection
    DialerBasic,    // basic dialer-configuration picture
    DialerAdvanced, // advanced dialer-configuration picture
    Panel,          // LED, zone and button panels hinted "Panel"
    Contact,        // the outer red panel hinted "Panel Contact"
    InnerContact,   // the inner panels of the KRO pictures (bound to KROA's contact handler)
    Peripherals,    // the peripherals panel
};
struct TFaciaSelect
{
    int Code;
    bool Add;
};
// The node a click on facia aFacia selects; none when the control reacts to no click.
std::optional<TFaciaSelect> FaciaClickTarget(TFacia aFacia, TFaciaClick aClick, int aNumber = 0,
                                             bool aCtrl = false);

// ---- Pictures ----
// The picture of a brand facia in the picture store for a UI language: "QYX_EN", "NRV_FR" …; the WRT
// brand takes the QYX picture.
QString FaciaBrandPicture(TFacia aBrand, TLanguage aLanguage);

// The remote-module pictures of a Peripherals page: each is visible exactly when its module
// (a property of the panel's TPropRemoteModule) is Present.
struct TPeripheral
{
    int Group;          // 1 "Group 1 (Jumper On)", 2 "Group 2 (Jumper Off)"
    const char *Label;  // "DZK", "DZQ 1-5", "DZW common" …
    const char *Module; // the property: "DZK_A" …
};
const std::vector<TPeripheral> &FaciaPeripherals(TFacia aFacia);
// The picture control of a module on a facia: "img" + facia + "Periph" + group + "_" + module.
QString FaciaPeripheralName(TFacia aFacia, const TPeripheral &aPeripheral);
