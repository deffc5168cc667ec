#pragma once
// The device status history as the diagnostics window writes and reads it, without the window:
// recording one reading of every device of the selected loops at each device-status refresh, and
// the rules that turn a reading's state bits and internal trouble bits into texts.
//
// A device is known by its serial number: its entry follows it to another loop or address. Two
// devices reporting one serial number share an entry. A device without a serial number has no such
// identity: it shares an entry only with an entry without one on the same loop and address.
#include "diagnostics/DiagnosticsEnvironment.h"
#include "diagnostics/IDeviceStatusHistory.h"
#include "foundation/StringResource.h"

#include <QList>
#include <QString>

#include <array>

class TKAVPanelDevices;
class TPropDevice;

// The texts of the reading rules (display texts, marked QELT_TR_NOOP; the window translates them).
inline constexpr char kAddCommentsText[] = "Add comments here";
inline constexpr char kNormalStateText[] = QELT_TR_NOOP("Normal");
inline constexpr char kNoFaultsText[] = QELT_TR_NOOP("No Faults");
inline constexpr char kStateNotFoundText[] = QELT_TR_NOOP("Trouble description not found");
inline constexpr char kTroubleNotFoundText[] = QELT_TR_NOOP("Lookup not found");
inline constexpr char kNoTroublesText[] = QELT_TR_NOOP("No Internal device troubles found");
inline constexpr char kRedLedText[] = QELT_TR_NOOP("RED LED");
// The internal trouble bit of a device's red LED (named by the trouble table only for a VQ11 or VQ13).
inline constexpr int kRedLedBit = 12;

// Quality: aResponseCurrent x 100 / 38, rounded to the nearest integer, halves to even.
qint64 DeviceQuality(qint32 aResponseCurrent);

// Records one reading of every device of each loop L (1 to the panel's loops, at most 4) whose
// aLoopsSelected[L - 1] is set, in the panel's order, into aHistory, and saves it to aFileName
// through the safe-write helper. All readings take one time (aEnvironment's clock). New entries get
// the comment "Add comments here" in the user-interface language.
//
// The device values are read first: a value a device's storage cannot give (EQeltError) fails the
// whole refresh with the history untouched. False with the reason in aError then, or when the file
// could not be written (the readings stay in memory and the file as it was).
bool RecordDeviceReadings(IDeviceStatusHistory::TXMLDeviceStatusHistoryType &aHistory, TKAVPanelDevices &aPanel,
                          const std::array<bool, 4> &aLoopsSelected, const QString &aFileName,
                          const TDiagnosticsEnvironment &aEnvironment, QString &aError);

// ---- Reading ----

// A reading's SB or TB as a number: the decimal text of an unsigned 32-bit value; false for any
// other text.
bool ReadingBits(const QString &aText, quint32 &aBits);

// One state of a reading: Bit -1 for a reading without state bits.
struct TDeviceStateText
{
    int Bit = -1;
    QString Type;
    QString Condition;
};
// SB 0: one state, "Normal" / "No Faults". Otherwise one per set bit from 0 up: the Type and
// Description of the bit's row of aStateBits, or "Normal" / "Trouble description not found" when the
// table (or its row) is missing.
QList<TDeviceStateText> ReadDeviceStateBits(quint32 aSB, TClientDataSet *aStateBits);

// The row picture of a state's type: 3 for "Trouble", 4 "Fault", 2 "Active", 5 for any other text.
int DeviceStatusImage(const QString &aType);

// One internal trouble of a reading.
struct TDeviceTroubleText
{
    int Bit = 0;
    QString Name;
    QString Description;
};
// The trouble-bit table of an entry: SensorTroubleBitsData when its IsSensor is "True", else
// ModuleTroubleBitsData.
TClientDataSet *TroubleBitsTableFor(IDeviceStatusHistory::TXMLDeviceStatusType &aEntry);
// One trouble per set bit of aTB from 0 up: the Name and Description of the bit's row of aTable, or
// "Lookup not found" and an empty description when the table (or its row) is missing.
QList<TDeviceTroubleText> ReadDeviceTroubleBits(quint32 aTB, TClientDataSet *aTable);
