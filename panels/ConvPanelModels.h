#pragma once
// The models of the two conventional families, as data: how many IDC zones and NACs each has and
// which zone settings the inspector hides or locks on it. The model classes (TPanelKROA …
// TPanelPLMC) each answer one row; the families build their zone groups from it.
#include "property_model/PropertyType.h"

#include <array>

struct TConvPanelModel
{
    TPanelType Model;
    int IDCZones;
    int NACZones;
    // The NAC class cannot be chosen: KRO NACs are TPropNAC3Zone, PLM NACs get NAC_Class disabled.
    bool FixedNACClass;
    // IDC_Class permanently disabled on every zone.
    bool FixedIDCClass;
    // NAC_Zone_3 and NAC_Zone_4 hidden on every zone (the two-NAC models).
    bool HideNAC3And4;
    // The zone whose IDC_Class is disabled (0: none).
    int IDCClassDisabledZone;
    // The PLM zone whose Zone_Type does not offer ppCross_Zone_Alarm (0: none): it has no partner.
    int CrossZoneHiddenZone;
    // The PLM zones n (odd) checked at Initialize: zone n's ppCross_Zone_Alarm disables every
    // property of zone n + 1. 0 ends the list.
    std::array<int, 5> CrossZoneChecks;
};

// clang-format off
inline constexpr TConvPanelModel KROAModel{KROA, 3, 2, true, true, true, 0, 0, {}};
inline constexpr TConvPanelModel KROBModel{KROB, 5, 2, false, false, true, 5, 0, {}};
inline constexpr TConvPanelModel KROCModel{KROC, 10, 4, false, false, false, 0, 0, {}};
inline constexpr TConvPanelModel PLMAModel{PLMA, 3, 2, true, true, true, 0, 3, {1}};
// PLMB checks PLMA's zone 1, then zones 1 and 3.
inline constexpr TConvPanelModel PLMBModel{PLMB, 5, 2, false, false, true, 5, 5, {1, 3}};
inline constexpr TConvPanelModel PLMCModel{PLMC, 10, 4, false, false, false, 0, 0, {1, 3, 5, 7, 9}};
// clang-format on
