#pragma once
// The codes of the status reply by which the link checks the connected panel: the panel type code
// (reply byte 0, an ASCII letter) and the brand code (reply byte 29).
#include "property_model/PropertyType.h"

#include <QString>

#include <cstdint>

inline constexpr uint8_t kTypeCodeD = 100; // 'd'
inline constexpr uint8_t kTypeCodeE = 101; // 'e'
inline constexpr uint8_t kTypeCodeF = 102; // 'f'
inline constexpr uint8_t kTypeCodeG = 103; // 'g'
inline constexpr uint8_t kBrandPVN = 1;
inline constexpr uint8_t kBrandWXL = 2;
inline constexpr uint8_t kBrandQYX = 3;

// The type code the configured model expects; 0 for a model that is not addressable.
uint8_t ExpectedPanelTypeCode(TPanelType Model);
// The brand the edition expects: 3 in KAV_QYX and KAV_WRT, 2 in KAV_NRV, 1 in KAV_DRL, else 0.
uint8_t ExpectedPanelBrand(TChannel Channel);
// The connected panel's model name for messages; "Invalid Panel Type" for unknown codes.
QString ConnectedPanelName(uint8_t PanelType, uint8_t PanelBrand);

// The model a connected panel offers migration to, or empty: the panel has type code 103 and the
// expected brand, and the configured model expects 102 with brand 1 or 2, or is QYXE. The text is the
// target's name followed by "?" ("PVNC?", "WXLC?", "QYXF?").
QString MigrationTarget(TPanelType Model, uint8_t ExpectedBrand, uint8_t PanelType, uint8_t PanelBrand);
