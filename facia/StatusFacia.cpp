/*
 * Turns panel status into a map of LED and button looks, keyed by table and index, without
 * touching a widget. A conventional update reads texts from the status object, folds them into a
 * few booleans and writes looks from those; an addressable update walks a table over the bits of
 * one word. Both write through helpers that drop entries the panel type on show has no control
 * for, so SetPanelType has to come before an update. Looks pile up in fLooks until the type
 * changes, and an update calls OnChange once, after its last write.
 */
#include "facia/StatusFacia.h"

#include "property_model/StatusComponent.h"

namespace {

using enum TFaciaTable;

// The addressable LED word: bit, LED, colour; the last four only in the editions KAV_NRV and KAV_DRL.
struct TKAVBit
{
    int Bit;
    TFaciaTable Table;
    const QColor &Colour;
};
// The rows for bits 3 to 0 have to stay last: UpdateKAVFacia leaves them out by shortening its
// loop, not by looking at the bit.
const TKAVBit kKAVBits[] = {
    {15, LEDTrouble, FaciaColour::Yellow},
    {14, LEDPower, FaciaColour::Green},
    {13, LEDGndFault, FaciaColour::Yellow},
    {12, LEDWalkTest, FaciaColour::Yellow},
    {11, LEDSupervisory, FaciaColour::Yellow},
    {10, LEDAlarmSilence, FaciaColour::Yellow},
    {9, LEDKAVRemoteDisconnect, FaciaColour::Yellow},
    {8, LEDDisable, FaciaColour::Yellow},
    {7, LEDAlarm, FaciaColour::Red},
    {6, LEDKAVServiceDetector, FaciaColour::Yellow},
    {5, LEDUserKey1, FaciaColour::Yellow},
    {4, LEDUserKey2, FaciaColour::Yellow},
    {3, LEDKAVReset, FaciaColour::Yellow},
    {2, LEDKAVPanelSilence, FaciaColour::Yellow},
    {1, LEDKAVDrill, FaciaColour::Yellow},
    {0, LEDKAVMonitor, FaciaColour::Yellow},
};
constexpr int kEditionBits = 4; // the last rows of kKAVBits

// What ResetKAVFacia switches off; the edition LEDs after them.
constexpr TFaciaTable kKAVResetLeds[] = {LEDTrouble,      LEDPower,
                                         LEDGndFault,     LEDWalkTest,
                                         LEDSupervisory,  LEDKAVServiceDetector,
                                         LEDDisable,      LEDAlarm,
                                         LEDAlarmSilence, LEDKAVRemoteDisconnect,
                                         LEDUserKey1,     LEDUserKey2};
constexpr TFaciaTable kKAVEditionLeds[] = {LEDKAVMonitor, LEDKAVReset, LEDKAVPanelSilence, LEDKAVDrill};

// The system flags that count as system trouble.
const char *const kSystemTrouble[] = {"XFRMR2_Trouble",
                                      "Annunciator_Supervision_Trouble",
                                      "Annunciator_Communication_Trouble",
                                      "Aux_Power_Trouble",
                                      "Charger_Trouble",
                                      "Walk_Test",
                                      "Remote_Disconnect",
                                      "AC_Failure",
                                      "Ground_Fault",
                                      "Battery_Missing",
                                      "Battery_Bad"};

bool Holds(const QString &aValue)
{
    return aValue.toUpper() == QLatin1String("YES");
}

// A status value read through its published property; a value that cannot be read holds nothing.
QString Read(TPropBase *aPart, const char *aName)
{
    // A part that could not be fetched arrives as null and reads as empty text, which Holds takes
    // for "not set".
    if (!aPart)
        return {};
    try {
        return aPart->GetPropValue(QString::fromLatin1(aName));
    } catch (...) {
        return {};
    }
}

bool Holds(TPropBase *aPart, const char *aName)
{
    return Holds(Read(aPart, aName));
}

// One zone's or NAC's part; null when the status object has none.
template <class F>
TPropBase *Part(F &&aGet, int aNumber)
{
    // A getter that throws becomes null here, so one missing zone or NAC reads as quiet and the
    // rest of the update still runs.
    try {
        return aGet(aNumber);
    } catch (...) {
        return nullptr;
    }
}

} // namespace

void TStatusFacia::SetPanelType(TPanelType aType)
{
    // Setting the same type again keeps the looks and stays silent. A real change drops them
    // before OnChange, since a control of the old type need not exist in the new one.
    if (aType == fType)
        return;
    fType = aType;
    fLooks.clear();
    Changed();
}

std::optional<TLedLook> TStatusFacia::Look(TFaciaTable aTable, int aIndex) const
{
    const auto it = fLooks.find({aTable, aIndex});
    if (it == fLooks.end())
        return std::nullopt;
    return it->second;
}

bool TStatusFacia::Exists(TFaciaTable aTable, int aIndex) const
{
    return !FaciaControlName(aTable, fType, aIndex).isEmpty();
}

void TStatusFacia::Light(TFaciaTable aTable, bool aCondition, const QColor &aColour, int aIndex)
{
    if (!Exists(aTable, aIndex))
        return;
    TLedLook &look = fLooks[{aTable, aIndex}];
    // Switched on even when the condition fails: a quiet LED is on in grey. Value becomes false
    // only through Switch.
    look.Value = true;
    look.Colour = aCondition ? aColour : FaciaColour::Grey;
}

void TStatusFacia::Colour(TFaciaTable aTable, const std::optional<QColor> &aColour, int aIndex)
{
    // Value is left alone, so an entry first touched here has a colour but no on/off state.
    if (Exists(aTable, aIndex))
        fLooks[{aTable, aIndex}].Colour = aColour;
}

void TStatusFacia::Switch(TFaciaTable aTable, bool aOn)
{
    // The colour stays, so an LED switched off by a reset keeps its last one until Light sets both
    // again.
    if (Exists(aTable, 0))
        fLooks[{aTable, 0}].Value = aOn;
}

bool TStatusFacia::EditionLeds() const
{
    return fChannel == KAV_NRV || fChannel == KAV_DRL;
}

void TStatusFacia::Changed()
{
    if (OnChange)
        OnChange();
}

void TStatusFacia::UpdateConvFacia(TStatus &aStatus, int aZones, int aNACs, bool aPLM)
{
    TPropBase *system = aStatus.System();
    const auto idc = [&aStatus](int n) -> TPropBase * {
        return Part([&](int z) { return aStatus.GetStatusIDC(z); }, n);
    };
    const auto nac = [&aStatus](int n) -> TPropBase * {
        return Part([&](int z) { return aStatus.GetStatusNAC(z); }, n);
    };
    // Clamped before the loops: a negative count gives no rounds, and a count that is too large
    // cannot ask for a zone or NAC beyond the status object's own limits.
    aZones = std::clamp(aZones, 0, TStatus::kIDCCount);
    aNACs = std::clamp(aNACs, 0, TStatus::kNACCount);

    bool zoneAlarm = false, zoneTrouble = false, zoneSupervisory = false, waterFlow = false;
    bool disabled = false, nacTrouble = false;
    for (int z = 1; z <= aZones; ++z) {
        TPropBase *zone = idc(z);
        // Water flow counts as an alarm for both families; the separate waterFlow flag feeds only
        // the PLM LED further down.
        zoneAlarm = zoneAlarm || Holds(zone, "Alarm") || Holds(zone, "WaterFlow");
        zoneTrouble = zoneTrouble || Holds(zone, "Trouble");
        zoneSupervisory = zoneSupervisory || Holds(zone, "Supervisory");
        waterFlow = waterFlow || Holds(zone, "WaterFlow");
        disabled = disabled || Holds(zone, "Disabled");
    }
    for (int n = 1; n <= aNACs; ++n) {
        nacTrouble = nacTrouble || Holds(nac(n), "Trouble");
        disabled = disabled || Holds(nac(n), "Disabled");
    }
    // Over-current and shorts count on all four NACs, whatever the model has.
    bool nacFault = false;
    for (int n = 1; n <= TStatus::kNACCount; ++n)
        nacFault = nacFault || Holds(nac(n), "Over_Current") || Holds(nac(n), "Shorted");

    bool systemTrouble = zoneTrouble || nacTrouble;
    // Walk_Test and Remote_Disconnect are in this list too, so either one lights Trouble as well
    // as its own LED.
    for (const char *flag : kSystemTrouble)
        systemTrouble = systemTrouble || Holds(system, flag);
    const bool battery = Holds(system, "Battery_Missing") || Holds(system, "Battery_Bad");
    const bool annunciator =
        Holds(system, "Annunciator_Supervision_Trouble") || Holds(system, "Annunciator_Communication_Trouble");
    const bool annunciatorDisabled = Holds(system, "Annunciator_Disabled");

    Light(LEDAlarm, zoneAlarm, FaciaColour::Red);
    // nacFault covers NACs the panel may not have: with two NACs and NAC 4 shorted, Trouble turns
    // yellow although no NAC LED does.
    Light(LEDTrouble, systemTrouble || disabled || battery || annunciator || annunciatorDisabled || nacFault,
          FaciaColour::Yellow);
    Light(LEDSupervisory, zoneSupervisory, FaciaColour::Yellow);
    // Tested against "NO" and not as the opposite of Holds: an AC_Failure that cannot be read
    // leaves Power grey, yet raises no trouble either.
    Light(LEDPower, Read(system, "AC_Failure").toUpper() == QLatin1String("NO"), FaciaColour::Green);
    // The QColor() branch is a present but invalid colour, not an absent one, so a button that was
    // red goes back to the system caption colour when its zone is enabled again.
    for (int z = 1; z <= aZones; ++z)
        Colour(BtnIDCDisable, Holds(idc(z), "Disabled") ? std::optional<QColor>(FaciaColour::Red) : QColor(), z);
    for (int n = 1; n <= aNACs; ++n)
        Colour(BtnNACDisable, Holds(nac(n), "Disabled") ? std::optional<QColor>(FaciaColour::Red) : QColor(), n);
    Light(LEDAnnunTrouble, annunciator, FaciaColour::Yellow);
    Light(LEDBattTrouble, battery, FaciaColour::Yellow);
    Light(LEDDisable, disabled || annunciatorDisabled, FaciaColour::Yellow);
    Light(LEDGndFault, Holds(system, "Ground_Fault"), FaciaColour::Yellow);
    Light(LEDWalkTest, Holds(system, "Walk_Test"), FaciaColour::Yellow);
    Light(LEDAlarmSilence, Holds(system, "Signal_Silenced"), FaciaColour::Yellow);

    // Zone and NAC LEDs: only their on-colours change; one LED of a zone at most shows its state.
    for (int z = 1; z <= aZones; ++z) {
        TPropBase *zone = idc(z);
        // All three go grey first, so a state that has ended does not leave its old colour behind.
        for (TFaciaTable t : {LEDIDCAlarm, LEDIDCTrouble, LEDIDCSupervisory})
            Colour(t, FaciaColour::Grey, z);
        // The order of the branches is the priority: a zone with both Trouble and Supervisory at
        // "YES" gets a yellow trouble LED and a grey supervisory one.
        if (Holds(zone, "Alarm") || Holds(zone, "WaterFlow"))
            Colour(LEDIDCAlarm, FaciaColour::Red, z);
        else if (Holds(zone, "Trouble") || Holds(zone, "Disabled"))
            Colour(LEDIDCTrouble, FaciaColour::Yellow, z);
        else if (Holds(zone, "Supervisory"))
            Colour(LEDIDCSupervisory, FaciaColour::Yellow, z);
    }
    for (int n = 1; n <= aNACs; ++n) {
        TPropBase *one = nac(n);
        const bool trouble =
            Holds(one, "Trouble") || Holds(one, "Disabled") || Holds(one, "Over_Current") || Holds(one, "Shorted");
        Colour(LEDNACTrouble, trouble ? FaciaColour::Yellow : FaciaColour::Grey, n);
    }

    if (aPLM) {
        Light(LEDWaterFlow, waterFlow, FaciaColour::Red);
        Light(LEDRemoteDisconnect, Holds(system, "Remote_Disconnect"), FaciaColour::Yellow);
        // Has to follow the zone loop above, which sets the supervisory LED to grey; run earlier,
        // this yellow would be lost.
        for (int z = 1; z <= aZones; ++z)
            if (Holds(idc(z), "Service_Detector")) {
                Light(LEDServiceDetector, true, FaciaColour::Yellow);
                Colour(LEDIDCSupervisory, FaciaColour::Yellow, z);
            }
    }
    Changed();
}

void TStatusFacia::UpdateKAVFacia(quint16 aLedStatus)
{
    // With 0x4080, bits 14 and 7 are set: Power turns green, Alarm red, and the other LEDs in the
    // loop go grey.
    const auto lit = [aLedStatus](int aBit) { return (aLedStatus >> aBit) & 1; };
    const bool edition = EditionLeds();
    // The Monitor LED first, and again at the end with the other edition LEDs.
    if (edition)
        Light(LEDKAVMonitor, lit(0), FaciaColour::Yellow);
    // All 16 rows in the two editions, otherwise the first 12, which end at bit 4.
    const int rows = int(std::size(kKAVBits)) - (edition ? 0 : kEditionBits);
    for (int i = 0; i < rows; ++i)
        Light(kKAVBits[i].Table, lit(kKAVBits[i].Bit), kKAVBits[i].Colour);
    Changed();
}

void TStatusFacia::ResetKAVFacia()
{
    // Only the on/off state changes here; the next UpdateKAVFacia switches the LEDs on again
    // through Light.
    for (TFaciaTable t : kKAVResetLeds)
        Switch(t, false);
    if (EditionLeds())
        for (TFaciaTable t : kKAVEditionLeds)
            Switch(t, false);
    Changed();
}
