/*
 * Turns panel types, facias and click kinds into control names, captions and node codes, working
 * from constant tables and plain arithmetic, with no state that changes once built. A panel type's
 * ordinal picks a facia, and the facia's ordinal picks the row with its name, model code and zone
 * and NAC counts. The name functions paste the facia name into fixed patterns, while the code
 * functions append decimal digits to the model code. Several tables are indexed directly by enum
 * value, so their rows must stay in the order of the enums in the header.
 */
#include "facia/FaciaTables.h"

#include "foundation/StringResource.h"

#include <array>

namespace {

// One facia's fixed data. Zones is also what separates the two kinds of facia: above 0 for a
// conventional one, 0 for a brand.
struct TFaciaRow
{
    TFacia Facia;
    const char *Name;
    int ModelCode;
    int Zones;
    int NACs;
};

// Row() indexes this array by enum value and doesn't compare the Facia member, so a facia added or
// moved in TFacia needs the same change here. The four brands share model code 9 because they
// share one page, so the code can't be turned back into a brand.
constexpr TFaciaRow kFacias[] = {
    {TFacia::KROA, "KROA", 3, 3, 2}, {TFacia::KROB, "KROB", 4, 5, 2}, {TFacia::KROC, "KROC", 5, 10, 4},
    {TFacia::PLMA, "PLMA", 6, 3, 2}, {TFacia::PLMB, "PLMB", 7, 5, 2}, {TFacia::PLMC, "PLMC", 8, 10, 4},
    {TFacia::QYX, "QYX", 9, 0, 0},   {TFacia::NRV, "NRV", 9, 0, 0},   {TFacia::DRL, "DRL", 9, 0, 0},
    {TFacia::WRT, "WRT", 9, 0, 0},
};

// No range check: the argument must be one of the TFacia enumerators.
const TFaciaRow &Row(TFacia aFacia)
{
    return kFacias[int(aFacia)];
}

// The facia of each panel type, by ordinal.
constexpr TFacia kTypeFacia[] = {
    TFacia::KROA, TFacia::KROB, TFacia::KROC, // KROA KROB KROC
    TFacia::PLMA, TFacia::PLMB, TFacia::PLMC, // QYXA QYXB QYXC
    TFacia::PLMA, TFacia::PLMB, TFacia::PLMC, // PLMA PLMB PLMC
    TFacia::PLMA, TFacia::PLMB, TFacia::PLMC, // QNTA QNTB QNTC
    TFacia::QYX,  TFacia::QYX,  TFacia::QYX,  // QYXD QYXE QYXF
    TFacia::NRV,  TFacia::NRV,  TFacia::NRV,  // WXLA WXLB WXLC
    TFacia::DRL,  TFacia::DRL,  TFacia::DRL,  // PVNA PVNB PVNC
    TFacia::WRT,  TFacia::WRT,                // ZFRA ZFRB
};
// Stops the build when a panel type is added without its facia. It checks the count only; the
// order of the entries still has to be kept by hand.
static_assert(std::size(kTypeFacia) == size_t(EnumCount<TPanelType>()));

using enum TFaciaTable;
constexpr TFaciaIndex None = TFaciaIndex::None, Zone = TFaciaIndex::Zone, NAC = TFaciaIndex::NAC;

// FaciaTableInfo() takes the row at the enum's ordinal, so rows keep the order of TFaciaTable. The
// two panel types bound an inclusive ordinal range, which makes the order of TPanelType matter
// too: KROA to QNTC covers the twelve conventional types, QYXD to ZFRB the eleven addressable
// ones. Two tables may share a control text, as LEDWalkTest and BtnWalkTest do, because the "led"
// or "btn" prefix or the facia name keeps the full names apart.
const std::vector<TFaciaTableInfo> kTables = {
    {LEDAlarm, "fLEDAlarm", "Alarm", KROA, ZFRB, None},
    {LEDTrouble, "fLEDTrouble", "Trouble", KROA, ZFRB, None},
    {LEDSupervisory, "fLEDSupervisory", "Supervisory", KROA, ZFRB, None},
    {LEDPower, "fLEDPower", "Power", KROA, ZFRB, None},
    {LEDDisable, "fLEDDisable", "Disable", KROA, ZFRB, None},
    {LEDGndFault, "fLEDGndFault", "GndFault", KROA, ZFRB, None},
    {LEDWalkTest, "fLEDWalkTest", "WalkTest", KROA, ZFRB, None},
    {LEDAlarmSilence, "fLEDAlarmSilence", "Silence", KROA, ZFRB, None},
    {LEDAnnunTrouble, "fLEDAnnunTrouble", "AnnunTrouble", KROA, QNTC, None},
    {LEDBattTrouble, "fLEDBattTrouble", "BattTrouble", KROA, QNTC, None},
    {LEDRemoteDisconnect, "fLEDRemoteDisconnect", "RemoteDisconnect", QYXA, QNTC, None},
    {LEDWaterFlow, "fLEDWaterFlow", "WaterFlow", QYXA, QNTC, None},
    {LEDServiceDetector, "fLEDServiceDetector", "ServiceDetector", QYXA, QNTC, None},
    {LEDIDCAlarm, "fLEDIDCAlarm", "IDCAlarm", KROA, QNTC, Zone},
    {LEDIDCTrouble, "fLEDIDCTrouble", "IDCTrouble", KROA, QNTC, Zone},
    {LEDIDCSupervisory, "fLEDIDCSupervisory", "IDCSupervisory", KROA, QNTC, Zone},
    {LEDNACTrouble, "fLEDNACTrouble", "NACTrouble", KROA, QNTC, NAC},
    {BtnRemoteDisconnect, "fBtnRemoteDisconnect", "RemoteDisconnect", KROA, QNTC, None},
    {BtnWalkTest, "fBtnWalkTest", "WalkTest", KROA, QNTC, None},
    {BtnReset, "fBtnReset", "Reset", KROA, QNTC, None},
    {BtnSignalSilence, "fBtnSignalSilence", "SignalSilence", KROA, QNTC, None},
    {BtnPanelSilence, "fBtnPanelSilence", "PanelSilence", KROA, QNTC, None},
    {BtnIDCDisable, "fBtnIDCDisable", "IDCDisable", KROA, QNTC, Zone},
    {BtnNACDisable, "fBtnNACDisable", "NACDisable", KROA, QNTC, NAC},
    {LEDKAVServiceDetector, "fLEDKAVServiceDetector", "ServiceDetector", QYXD, ZFRB, None},
    {LEDKAVRemoteDisconnect, "fLEDKAVRemoteDisconnect", "RemoteDisconnect", QYXD, ZFRB, None},
    {LEDUserKey1, "fLEDUserKey1", "UserKey1", QYXD, ZFRB, None},
    {LEDUserKey2, "fLEDUserKey2", "UserKey2", QYXD, ZFRB, None},
    {LEDKAVMonitor, "fLEDKAVMonitor", "Monitor", WXLA, PVNC, None},
    {LEDKAVReset, "fLEDKAVReset", "Reset", WXLA, PVNC, None},
    {LEDKAVPanelSilence, "fLEDKAVPanelSilence", "PanelSilence", WXLA, PVNC, None},
    {LEDKAVDrill, "fLEDKAVDrill", "Drill", WXLA, PVNC, None},
};

// Appends to aOut without clearing it; a count of 0 adds nothing. Prefix "pnlKROANAC" and count 2
// add "pnlKROANAC1" and "pnlKROANAC2".
void Numbered(const QString &aPrefix, int aCount, QStringList &aOut)
{
    for (int n = 1; n <= aCount; ++n)
        aOut << aPrefix + QString::number(n);
}

} // namespace

// An ordinal outside the table gives KROA and no error, so a caller that must notice a bad type
// has to check it beforehand.
TFacia FaciaOfType(TPanelType aType)
{
    const int i = int(aType);
    return i >= 0 && i < int(std::size(kTypeFacia)) ? kTypeFacia[i] : TFacia::KROA;
}

// Derived from the zone count, so a conventional facia must have at least one zone in kFacias.
bool IsConvFacia(TFacia aFacia)
{
    return Row(aFacia).Zones > 0;
}

bool IsKROFacia(TFacia aFacia)
{
    return aFacia == TFacia::KROA || aFacia == TFacia::KROB || aFacia == TFacia::KROC;
}

QString FaciaName(TFacia aFacia)
{
    return QString::fromLatin1(Row(aFacia).Name);
}

// The brand facias share a single page control, so its name doesn't tell which brand is on show;
// FaciaBrandTab() does.
QString FaciaPageControl(TFacia aFacia)
{
    return IsConvFacia(aFacia) ? QStringLiteral("pc") + FaciaName(aFacia) : QStringLiteral("pcKAV");
}

QString FaciaBrandTab(TFacia aFacia)
{
    return IsConvFacia(aFacia) ? QString() : QStringLiteral("ts") + FaciaName(aFacia) + QStringLiteral("Panel");
}

int FaciaModelCode(TFacia aFacia)
{
    return Row(aFacia).ModelCode;
}

int FaciaZones(TFacia aFacia)
{
    return Row(aFacia).Zones;
}

int FaciaNACs(TFacia aFacia)
{
    return Row(aFacia).NACs;
}

// Built during static initialisation, so other static initialisers shouldn't depend on it.
const std::vector<TFaciaTableInfo> &FaciaTables()
{
    return kTables;
}

const TFaciaTableInfo &FaciaTableInfo(TFaciaTable aTable)
{
    return kTables[size_t(aTable)];
}

// The width is the largest count of any model, not that of one type: KROA has 3 zones but its
// entries still span 10. FaciaControlName() returns an empty name for the surplus ones.
int FaciaTableWidth(TFaciaTable aTable)
{
    switch (FaciaTableInfo(aTable).Index) {
    case TFaciaIndex::Zone: return 10;
    case TFaciaIndex::NAC: return 4;
    case TFaciaIndex::None: break;
    }
    return 1;
}

// Example: LEDIDCAlarm for type QYXB resolves to facia PLMB with 5 zones, so index 5 gives
// "ledPLMBIDCAlarm5" and index 6 gives an empty string. Types that share a facia get the same
// name, since the name carries the facia and not the type.
QString FaciaControlName(TFaciaTable aTable, TPanelType aType, int aIndex)
{
    const TFaciaTableInfo &info = FaciaTableInfo(aTable);
    // Comes before the facia lookup because a facia exists for every type, even where this table
    // has no control. LEDAnnunTrouble ends at QNTC, so WXLA stops here.
    if (int(aType) < int(info.First) || int(aType) > int(info.Last))
        return {};
    const TFacia facia = FaciaOfType(aType);
    const int count = info.Index == TFaciaIndex::Zone  ? FaciaZones(facia)
                      : info.Index == TFaciaIndex::NAC ? FaciaNACs(facia)
                                                       : 0;
    // Indices start at 1, so the default of 0 yields no name for a zone or NAC table. For an
    // unindexed table aIndex is ignored.
    if (info.Index != TFaciaIndex::None && (aIndex < 1 || aIndex > count))
        return {};
    // Skips the leading "f" and takes three letters, so each Field in kTables must begin with
    // "fLED" or "fBtn".
    const QString kind = QString::fromLatin1(info.Field).mid(1, 3).toLower(); // "led" or "btn"
    QString name = kind + FaciaName(facia) + QString::fromLatin1(info.Control);
    if (info.Index != TFaciaIndex::None)
        name += QString::number(aIndex);
    return name;
}

// IDCs on KROC gives "pnlKROCIDC1" to "pnlKROCIDC10". The KAV names contain no facia name, so the
// four brands return identical lists for their common page.
QStringList FaciaPageTableNames(TFaciaPageTable aTable, TFacia aFacia)
{
    QStringList names;
    const QString f = FaciaName(aFacia);
    const bool conv = IsConvFacia(aFacia);
    switch (aTable) {
    case TFaciaPageTable::Accounts:
        if (conv)
            Numbered(QStringLiteral("img%1Account").arg(f), 2, names);
        break;
    case TFaciaPageTable::IDCs:
        if (conv)
            Numbered(QStringLiteral("pnl%1IDC").arg(f), FaciaZones(aFacia), names);
        break;
    case TFaciaPageTable::NACs:
        if (conv)
            Numbered(QStringLiteral("pnl%1NAC").arg(f), FaciaNACs(aFacia), names);
        break;
    case TFaciaPageTable::KAVAccounts:
        if (!conv)
            Numbered(QStringLiteral("imgKAVAccount"), 2, names);
        break;
    case TFaciaPageTable::KAVNACs:
        if (!conv)
            Numbered(QStringLiteral("pnlKAVNAC"), 4, names);
        break;
    case TFaciaPageTable::KAVAnnunciatorImages:
        if (!conv)
            Numbered(QStringLiteral("imgKAVAnnunciator"), 8, names);
        break;
    case TFaciaPageTable::KAVAnnunciatorPanels:
        if (!conv)
            Numbered(QStringLiteral("pnlKAVAnnunciator"), 8, names);
        break;
    case TFaciaPageTable::KAVAnnunciatorChecks:
        if (!conv)
            Numbered(QStringLiteral("cbAnnunciator"), 8, names);
        break;
    case TFaciaPageTable::KAVIPDialerImages:
        if (!conv)
            Numbered(QStringLiteral("imgKAVCMSIPDialer"), 8, names);
        break;
    case TFaciaPageTable::KAVIPDialerPanels:
        if (!conv)
            Numbered(QStringLiteral("pnlKAVCMSIPDialer"), 8, names);
        break;
    case TFaciaPageTable::KAVOHReceiverImages:
        if (!conv)
            Numbered(QStringLiteral("imgKAVCMSOHReceiver"), 8, names);
        break;
    case TFaciaPageTable::KAVOHReceiverPanels:
        if (!conv)
            Numbered(QStringLiteral("pnlKAVCMSOHReceiver"), 8, names);
        break;
    }
    return names;
}

// Indexed by the tab's ordinal, so the captions follow the order of TConvTab.
const char *ConvTabCaption(TConvTab aTab)
{
    static constexpr const char *kCaptions[] = {QELT_TR_NOOP("Panel"), QELT_TR_NOOP("Dialer"),
                                                QELT_TR_NOOP("Peripherals")};
    return kCaptions[int(aTab)];
}

// These captions also become part of the list box names in FaciaEventListName(), so rewording one
// renames a control.
const char *DialerTabCaption(TDialerTab aTab)
{
    static constexpr const char *kCaptions[] = {QELT_TR_NOOP("Configuration"), QELT_TR_NOOP("Accounts"),
                                                QELT_TR_NOOP("System"),        QELT_TR_NOOP("IDC"),
                                                QELT_TR_NOOP("NAC"),           QELT_TR_NOOP("Restore")};
    return kCaptions[int(aTab)];
}

// Uses the untranslated caption, which keeps the control name the same in every UI language: PLMC
// with the NAC tab gives "lbPLMCEventsNAC".
QString FaciaEventListName(TFacia aFacia, TDialerTab aTab)
{
    return QStringLiteral("lb%1Events%2").arg(FaciaName(aFacia), QString::fromLatin1(DialerTabCaption(aTab)));
}

// For T = 3 the tags are 3, 34 and 35: the model code itself, or that code with one digit
// appended.
int ConvTabTag(int T, TConvTab aTab)
{
    switch (aTab) {
    case TConvTab::Panel: return FaciaCode::Panel(T);
    case TConvTab::Dialer: return FaciaCode::Dialer(T);
    case TConvTab::Peripherals: return FaciaCode::Peripherals(T);
    }
    return T;
}

// Writes the suffix behind the model code as decimal digits, so the multiplier depends on the
// suffix length. For T = 3, Configuration gives 100 * 3 + 41 = 341 and System gives 1000 * 3 + 431
// = 3431.
int DialerTabTag(int T, TDialerTab aTab)
{
    static constexpr int kSuffix[] = {41, 42, 431, 432, 433, 434};
    const int suffix = kSuffix[int(aTab)];
    return suffix < 100 ? 100 * T + suffix : 1000 * T + suffix;
}

// Each Tag is the page's 9 followed by one digit. The Annunciators tag must stay equal to
// kKAVAnnunciatorsCode in the header. "Zones" keeps its entry although it isn't shown, so a caller
// has to test Shown.
const std::vector<TKAVTab> &KAVTabs()
{
    static const std::vector<TKAVTab> tabs = {
        {"tsKAVNACs", QELT_TR_NOOP("NACs"), 92, true},
        {"tsKAVZones", QELT_TR_NOOP("Zones"), 93, false},
        {"tsKAVCMS", QELT_TR_NOOP("CMS"), 94, true},
        {"tsKAVCommunication", QELT_TR_NOOP("Communication"), 95, true},
        {"tsKAVEvents", QELT_TR_NOOP("Events"), 96, true},
        {"tsKAVPrinter", QELT_TR_NOOP("Printer/VQB"), 97, true},
        {"tsKAVAnnunciators", QELT_TR_NOOP("Annunciators"), 98, true},
        {"tsKAVDevices", QELT_TR_NOOP("Devices"), 99, true},
    };
    return tabs;
}

// No result means that the click selects nothing, which holds for every brand facia. aNumber
// counts from 1 and matters only for zones, NACs and accounts.
std::optional<TFaciaSelect> FaciaClickTarget(TFacia aFacia, TFaciaClick aClick, int aNumber, bool aCtrl)
{
    if (!IsConvFacia(aFacia))
        return std::nullopt;
    const int T = FaciaModelCode(aFacia);
    const bool kro = IsKROFacia(aFacia);
    switch (aClick) {
    case TFaciaClick::IDC:
        // The bound also keeps codes apart: zones 1 to 10 of KROC take 520 to 529, and its NACs 1
        // to 4 take 531 to 534. An eleventh zone would run into 530.
        if (aNumber < 1 || aNumber > FaciaZones(aFacia))
            return std::nullopt;
        return TFaciaSelect{FaciaCode::IDC(T, aNumber), false};
    case TFaciaClick::NAC:
        if (aNumber < 1 || aNumber > FaciaNACs(aFacia))
            return std::nullopt;
        return TFaciaSelect{FaciaCode::NAC(T, aNumber), false};
    case TFaciaClick::Account:
        if (aNumber < 1 || aNumber > 2)
            return std::nullopt;
        // Only accounts pass Ctrl on; the other clicks always ask for a plain selection.
        return TFaciaSelect{FaciaCode::Account(T, aNumber), aCtrl};
    case TFaciaClick::DialerBasic: return TFaciaSelect{FaciaCode::DialerBasic(T), false};
    case TFaciaClick::DialerAdvanced: return TFaciaSelect{FaciaCode::DialerAdvanced(T), false};
    case TFaciaClick::Panel: return TFaciaSelect{FaciaCode::Panel(T), false};
    case TFaciaClick::Contact:
        // PLMC's outer and LED panels are bound to its "Panel" handler.
        if (aFacia == TFacia::PLMC)
            return TFaciaSelect{FaciaCode::Panel(T), false};
        return TFaciaSelect{FaciaCode::Contact(T), false};
    case TFaciaClick::InnerContact:
        // KROA's contact handler serves the inner panels of all three KRO pictures with its own code.
        if (!kro)
            return std::nullopt;
        return TFaciaSelect{FaciaCode::Contact(FaciaModelCode(TFacia::KROA)), false};
    case TFaciaClick::Peripherals:
        // KROA's panel handler serves the peripherals panels of the KRO pages; the PLM ones react to nothing.
        if (!kro)
            return std::nullopt;
        return TFaciaSelect{FaciaCode::Panel(FaciaModelCode(TFacia::KROA)), false};
    }
    return std::nullopt;
}

QString FaciaBrandPicture(TFacia aBrand, TLanguage aLanguage)
{
    static constexpr const char *kLanguages[] = {"EN", "FR", "ES", "PT"}; // EN_US FR_CA ES_CO PT_BR
    const TFacia store = aBrand == TFacia::WRT ? TFacia::QYX : aBrand;
    // A language past the four listed falls back to "EN".
    const int language = int(aLanguage) < 4 ? int(aLanguage) : 0;
    return FaciaName(store) + QLatin1Char('_') + QString::fromLatin1(kLanguages[language]);
}

// The returned reference stays valid for the rest of the run, since each list is a function-local
// static.
const std::vector<TPeripheral> &FaciaPeripherals(TFacia aFacia)
{
    // Group 1 (Jumper On) then Group 2 (Jumper Off), per model.
    static const std::vector<TPeripheral> kKROA = {{1, "DZK", "DZK_A"},         {1, "DZQ", "DZQ1_A"},
                                                   {1, "DZW common", "DZW4_A"}, {1, "DZW 1-3", "DZW1_A"},
                                                   {2, "DZK", "DZK_B"},         {2, "DZQ", "DZQ2_A"},
                                                   {2, "DZW common", "DZW4_B"}, {2, "DZW 1-3", "DZW2_A"}};
    static const std::vector<TPeripheral> kKROB = {{1, "DZK", "DZK_A"},         {1, "DZQ", "DZQ1_A"},
                                                   {1, "DZW common", "DZW4_A"}, {1, "DZW 1-5", "DZW1_A"},
                                                   {2, "DZK", "DZK_B"},         {2, "DZQ", "DZQ2_A"},
                                                   {2, "DZW common", "DZW4_B"}, {2, "DZW 1-5", "DZW2_A"}};
    static const std::vector<TPeripheral> kKROC = {{1, "DZK", "DZK_A"},       {1, "DZQ 1-5", "DZQ1_A"},
                                                   {1, "DZQ 6-10", "DZQ1_B"}, {1, "DZW common", "DZW4_A"},
                                                   {1, "DZW 1-5", "DZW1_A"},  {1, "DZW 6-10", "DZW1_B"},
                                                   {2, "DZK", "DZK_B"},       {2, "DZQ 1-5", "DZQ2_A"},
                                                   {2, "DZQ 6-10", "DZQ2_B"}, {2, "DZW common", "DZW4_B"},
                                                   {2, "DZW 1-5", "DZW2_A"},  {2, "DZW 6-10", "DZW2_B"}};
    static const std::vector<TPeripheral> kPLMA = {{1, "DZK", "DZK_A"},         {1, "DZQ", "DZQ1_A"},
                                                   {1, "DZW 1-3", "DZW1_A"},    {1, "DZW matrix", "DZW3_A"},
                                                   {1, "DZW common", "DZW4_A"}, {2, "DZK", "DZK_B"},
                                                   {2, "DZQ", "DZQ2_B"},        {2, "DZW 1-3", "DZW1_B"},
                                                   {2, "DZW matrix", "DZW3_B"}, {2, "DZW common", "DZW4_B"}};
    static const std::vector<TPeripheral> kPLMB = {{1, "DZK", "DZK_A"},         {1, "DZQ", "DZQ1_A"},
                                                   {1, "DZW 1-5", "DZW1_A"},    {1, "DZW matrix", "DZW3_A"},
                                                   {1, "DZW common", "DZW4_A"}, {2, "DZK", "DZK_B"},
                                                   {2, "DZQ", "DZQ1_B"},        {2, "DZW 1-5", "DZW1_B"},
                                                   {2, "DZW matrix", "DZW3_B"}, {2, "DZW common", "DZW4_B"}};
    // A module name alone doesn't tell the group or the zones: DZQ2_A is in Group 1 for zones 6-10
    // here, but in Group 2 on KROA. Look it up per facia.
    static const std::vector<TPeripheral> kPLMC = {{1, "DZK", "DZK_A"},         {1, "DZQ 1-5", "DZQ1_A"},
                                                   {1, "DZQ 6-10", "DZQ2_A"},   {1, "DZW 1-5", "DZW1_A"},
                                                   {1, "DZW 6-10", "DZW2_A"},   {1, "DZW matrix", "DZW3_A"},
                                                   {1, "DZW common", "DZW4_A"}, {2, "DZK", "DZK_B"},
                                                   {2, "DZQ 1-5", "DZQ1_B"},    {2, "DZQ 6-10", "DZQ2_B"},
                                                   {2, "DZW 1-5", "DZW1_B"},    {2, "DZW 6-10", "DZW2_B"},
                                                   {2, "DZW matrix", "DZW3_B"}, {2, "DZW common", "DZW4_B"}};
    // Static so that a facia without a list can still return a reference.
    static const std::vector<TPeripheral> kNone;
    switch (aFacia) {
    case TFacia::KROA: return kKROA;
    case TFacia::KROB: return kKROB;
    case TFacia::KROC: return kKROC;
    case TFacia::PLMA: return kPLMA;
    case TFacia::PLMB: return kPLMB;
    case TFacia::PLMC: return kPLMC;
    default: return kNone;
    }
}

// KROA with the Group 1 DZK entry gives "imgKROAPeriph1_DZK_A". The facia name is needed because
// modules recur across models.
QString FaciaPeripheralName(TFacia aFacia, const TPeripheral &aPeripheral)
{
    return QStringLiteral("img%1Periph%2_%3")
        .arg(FaciaName(aFacia))
        .arg(aPeripheral.Group)
        .arg(QString::fromLatin1(aPeripheral.Module));
}
