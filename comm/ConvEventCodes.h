#pragma once
// The dialer's reporting codes: for each event it can report, the account(s) to call, a
// three-digit Contact ID code and the 4/2 digits. Records, slot tables, and their encoding from
// the panel's event and zone groups and decoding back.
//
// Three-byte records (KRODACT):      Four-byte records (PLMDACT):
//   byte 0: CID digit 1 | account      byte 0: CID digit 1 | account
//   byte 1: CID digit 3 | CID digit 2  byte 1: CID digit 3 | CID digit 2
//   byte 2: 4/2 digit 2 | 4/2 digit 1  byte 2: activation 4/2 digit 2 | digit 1
//                                      byte 3: restoral 4/2 digit 2 | digit 1
// (high nibble | low nibble). The account is the ordinal of TAccountType (None 0, Account_1 1,
// Account_2 2, Both 3). CID digits are the first three characters of CID, 4/2 digits one
// character each, as hexadecimal values (a missing or other character counts as 0); they read back
// as upper-case hexadecimal characters.
//
// Zone placeholder: in IDC and NAC records of a KRO panel with KRODACT and of a PLM panel, a digit
// 2 of 'Z' (or 'z') travels as the zone's (NAC's) number, one hexadecimal digit (zone 10: 0xA).
// Codes are shared by all zones, so reading takes them from zones 1 and 2 and restores the 'Z'
// where the two differ. A KRO panel with PLMDACT has no placeholder: 'Z' counts as 0 there.
//
// In every layout the IDC record of EventID 4 carries the zone's trouble-reporting account
// (Trbl_Reporting) and every other record its activation account (Act_Reporting); in the second
// format EventID 4 is Supervisory.
#include "comm/ConvDialerMap.h"
#include "comm/ConvFields.h"

#include <QByteArray>
#include <QByteArrayView>

#include <array>

// One system event slot: its event in the KRO format, whether a KRO panel with PLMDACT writes the
// restore first digit into its restoral digit 1, and its event in the second format.
struct TConvSystemSlot
{
    int KROEventID; // 0: none (slot 22)
    bool Restoral;
    int SecondEventID;
};
inline constexpr int kConvSystemSlots = 22;
const std::array<TConvSystemSlot, kConvSystemSlots> &ConvSystemSlots();

// The IDC events of one zone's records, in memory order.
inline constexpr std::array<int, 5> kKROIDCEventOrder{1, 5, 4, 3, 2};
inline constexpr std::array<int, 6> kSecondIDCEventOrder{1, 6, 5, 4, 3, 2};
inline constexpr int kTroubleAccountEventID = 4;
// The NAC events of one NAC's records: KRO format Trouble; second format Trouble, then Disable.
inline constexpr std::array<int, 1> kKRONACEventOrder{1};
inline constexpr std::array<int, 2> kSecondNACEventOrder{2, 1};

int ConvEventRecordSize(TConvDialerLayout L);

// The slots a system-event transfer carries: writes in two parts, reads in three.
struct TConvSlotRange
{
    int First; // slot, from 1
    int Last;
};
TConvSlotRange ConvSystemWriteSlots(TConvDialerLayout L, int Part);
TConvSlotRange ConvSystemReadSlots(TConvDialerLayout L, int Part);
// The address and size of a part (the KRODACT read of part 3 takes the restore byte too).
uint16_t ConvSystemWriteAddress(TConvDialerLayout L, int Part);
uint16_t ConvSystemReadAddress(TConvDialerLayout L, int Part);
int ConvSystemReadSize(TConvDialerLayout L, int Part);

// Raise EQeltError naming the property when an account is no account.
QByteArray EncodeConvSystemEvents(TConvDialerLayout L, int Part, const TConvValueReader &Read);
QByteArray EncodeConvIDCZone(TConvDialerLayout L, int Zone, const TConvValueReader &Read);
QByteArray EncodeConvNAC(TConvDialerLayout L, int NAC, const TConvValueReader &Read);

TConvAssignments DecodeConvSystemEvents(TConvDialerLayout L, int Part, QByteArrayView Bytes);
// Zone1: the records read for zone 1 (for the placeholder of zone 2); may be empty for zone 1.
TConvAssignments DecodeConvIDCZone(TConvDialerLayout L, int Zone, QByteArrayView Bytes, QByteArrayView Zone1);
TConvAssignments DecodeConvNAC(TConvDialerLayout L, int NAC, QByteArrayView Bytes, QByteArrayView NAC1);
