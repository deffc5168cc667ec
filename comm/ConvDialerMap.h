#pragma once
// The memory map of a conventional panel's dialer (memory bank 1), in its two layouts: that of the
// KRO series' own dialer (KRODACT) and that of the second series' dialer (PLMDACT). A PLM panel
// always has the second layout; a KRO panel the one its Dialer_Model names.
//
// | content                         | KRODACT address  | size | PLMDACT address   | size |
// | passcode                        | 112              | 4    | 149               | 4    |
// | account a (1, 2)                | 24a + 92         | 24   | 24a + 129         | 24   |
// | settings                        | 164              | 20   | 201               | 30   |
// | system event codes              | 196              | 63   | 233               | 88   |
// | system restore first digit      | 259 (low nibble) | 1    | none              |      |
// | IDC event codes of zone z       | 15z + 245        | 15   | 24z + 297         | 24   |
// | NAC event codes of NAC n        | 3n + 482         | 3    | 8n + 553          | 8    |
// | NAC and IDC restore first digits| 497              | 1    | none              |      |
// | LCD line l (1, 2)               | 17l + 589        | 17   | 17l + 610         | 17   |
// | text of IDC zone z (PLM panels) | none             |      | 17z + 644         | 17   |
// Addresses travel low byte first.
#include "panels/ConvLinkPanel.h"

#include <cstdint>

inline constexpr uint16_t kKRODACTPasscodeAddress = 112;
inline constexpr uint16_t kPLMDACTPasscodeAddress = 149;
inline constexpr uint16_t kRestoreCodeAddress = 497;
inline constexpr int kAccountRecordSize = 24;
inline constexpr int kTextRecordSize = 17;
inline constexpr int kLCDReadSize = 17;

// The dialer layout a panel has, and whose property groups it reads and writes.
enum class TConvDialerLayout : uint8_t {
    KRODACT,      // a KRO panel with its own dialer
    PLMDACTOnKRO, // a KRO panel with the second series' dialer
    PLMDACTOnPLM, // a PLM panel
};

// The layout of Panel: PLM panels PLMDACTOnPLM; KRO panels by their Dialer_Model.
TConvDialerLayout ConvDialerLayoutOf(TConvLinkPanel &Panel);
inline bool IsPLMDACT(TConvDialerLayout L)
{
    return L != TConvDialerLayout::KRODACT;
}

uint16_t ConvPasscodeAddress(TConvDialerLayout L);
uint16_t ConvAccountAddress(TConvDialerLayout L, int Account);
uint16_t ConvSettingsAddress(TConvDialerLayout L);
int ConvSettingsSize(TConvDialerLayout L);
uint16_t ConvSystemEventsAddress(TConvDialerLayout L);
uint16_t ConvIDCEventsAddress(TConvDialerLayout L, int Zone);
int ConvIDCEventsSize(TConvDialerLayout L);
uint16_t ConvNACEventsAddress(TConvDialerLayout L, int NAC);
int ConvNACEventsSize(TConvDialerLayout L);
uint16_t ConvLCDAddress(TConvDialerLayout L, int Line);
uint16_t ConvZoneTextAddress(int Zone);
