#pragma once
// TStatusFacia: the status LEDs of the panel picture, headless. A conventional panel's facia shows
// the status read-out of the panel (the status object, TStatus: its system part, its IDC zones and
// NACs); an addressable panel's facia shows the 16-bit LED word of the last panel-status record.
// The presenter keeps, for each LED and disable button of the panel type on show, the look it was
// given last; the form (main/forms/StatusFaciaView.h) paints that onto the facia's control tables.
//
// Lighting an LED with a condition switches it on and sets its on-colour to the rule's colour when
// the condition holds, else to grey (C0C0C0). A conventional status value holds when its text,
// upper-cased, is "YES". An entry that the facia tables have no control for is skipped.
//
// Addressable LED word, bit → LED: 15 Trouble, 14 Power (green), 13 Ground fault, 12 Walk test,
// 11 Supervisory, 10 Alarm silence, 9 Remote disconnect, 8 Disable, 7 Alarm (red), 6 Service
// detector, 5 User key 1, 4 User key 2; bits 3 to 0 (Reset, Panel silence, Drill, Monitor) only in
// the editions KAV_NRV and KAV_DRL. Every other LED yellow.
#include "facia/FaciaTables.h"
#include "property_model/PropertyType.h"

#include <QColor>
#include <QtGlobal>

#include <algorithm>

#include <functional>
#include <map>
#include <optional>
#include <utility>

class TStatus;

namespace FaciaColour {
inline const QColor Red{0xFF, 0x00, 0x00};
inline const QColor Yellow{0xFF, 0xFF, 0x00};
inline const QColor Green{0x00, 0xFF, 0x00};
inline const QColor Grey{0xC0, 0xC0, 0xC0};
} // namespace FaciaColour

// The look of one LED or disable button. Value: switched on or off (none: left as it was). Colour:
// an LED's on-colour, a button's caption colour (invalid: the system colour of caption text; none:
// left as it was).
struct TLedLook
{
    std::optional<bool> Value;
    std::optional<QColor> Colour;
    bool operator==(const TLedLook &) const = default;
};

// One entry of a control table: the table and the zone or NAC (0 for an unindexed table).
using TLedKey = std::pair<TFaciaTable, int>;

class TStatusFacia final
{
public:
    // aChannel: the running edition (bits 3 to 0 of the LED word need KAV_NRV or KAV_DRL).
    explicit TStatusFacia(TChannel aChannel) : fChannel(aChannel) {}

    // The panel type on show; a new type forgets the looks of the old one.
    void SetPanelType(TPanelType aType);
    TPanelType PanelType() const { return fType; }

    // The conventional rules over the status object for a panel of aZones IDC zones and aNACs NACs
    // (a KRO panel when aPLM is false, a PLM panel otherwise).
    void UpdateConvFacia(TStatus &aStatus, int aZones, int aNACs, bool aPLM);
    // The addressable LED word of the last panel-status record.
    void UpdateKAVFacia(quint16 aLedStatus);
    // Every LED of the addressable facia off (the four edition LEDs only in KAV_NRV and KAV_DRL).
    void ResetKAVFacia();

    // The looks given since the panel type was set, by entry; an entry never touched is absent.
    const std::map<TLedKey, TLedLook> &Looks() const { return fLooks; }
    std::optional<TLedLook> Look(TFaciaTable aTable, int aIndex = 0) const;

    // The looks changed: the form paints them.
    std::function<void()> OnChange;

private:
    bool Exists(TFaciaTable aTable, int aIndex) const;
    void Light(TFaciaTable aTable, bool aCondition, const QColor &aColour, int aIndex = 0);
    void Colour(TFaciaTable aTable, const std::optional<QColor> &aColour, int aIndex);
    void Switch(TFaciaTable aTable, bool aOn);
    bool EditionLeds() const;
    void Changed();

    TChannel fChannel;
    TPanelType fType = KROA;
    std::map<TLedKey, TLedLook> fLooks;
};
