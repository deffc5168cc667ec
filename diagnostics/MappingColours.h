#pragma once
// How the loop map and the actual/expected comparison judge an installed device against its
// configured counterpart: the cell colours of the map, the colour of one compared property, and the
// text a value is compared by.
//
// The colours are kept in the $00BBGGRR form the map's documents and legends store them in, and
// converted once, here.
#include "devices/MappingFunctions.h"

#include <QColor>
#include <QString>

class TPropDevice;
class TKAVPanelDevices;

// A colour given as $00BBGGRR.
inline QColor BGRColor(quint32 aBGR)
{
    return QColor::fromRgb(int(aBGR & 0xFF), int((aBGR >> 8) & 0xFF), int((aBGR >> 16) & 0xFF));
}

enum TMapColour { mcMatched, mcError, mcWarning, mcReconciled, mcUnconfigured, mcCommFault, mcReleasing };

struct TMapColourEntry
{
    TMapColour Colour;
    const char *Caption; // the legend's caption
    quint32 BGR;
};

// The legend, in its order.
inline constexpr TMapColourEntry kMapColours[] = {
    {mcMatched, "Matched", 0xFFFFFF},           {mcError, "Error", 0x0000FF},
    {mcWarning, "Warning", 0x00FFFF},           {mcReconciled, "Reconciled", 0xFF8000},
    {mcUnconfigured, "Unconfigured", 0xFF00FF}, {mcCommFault, "Comm Fault", 0x808080},
    {mcReleasing, "Releasing", 0x0080FF},
};

QColor MapColour(TMapColour aColour);

// The releasing module's model number.
inline constexpr int kReleasingModel = 43;

// The text a value is compared and shown by: "No" for AltOperation of a device of type 103 or 104,
// and for Verification and Alt_Verification of a Smoke Verified device (the panel fixes them); else
// aText. A null device: aText.
QString VerifiedDisplayValue(const QString &aPropName, const QString &aText, TPropDevice *aDevice);

// How one property of the two devices compares: mcMatched when the texts (display value, then
// VerifiedDisplayValue unless "N/A") are equal; mcError for Device_Address, Model and Device_Type,
// and Serial_Number when aSerialIsError; mcWarning for any other name. Base "Relay" on the actual
// side against "Sounder" on the expected side counts as matched. A property the expected device
// does not have is matched.
TMapColour CompareProperty(TPropDevice &aActual, TPropDevice &aExpected, const QString &aPropName,
                           bool aSerialIsError);

// The settings the map compares under.
struct TMapCompare
{
    TKAVPanelDevices *Expected = nullptr;
    int Loop = 1;
    TMatchMode Mode = mmBySerial;
    // Serial numbers are supported by the edition: a differing Serial_Number is an error.
    bool SerialNumbersSupported = false;
};

// The map cell colour of installed device aActual: Comm Fault when it does not communicate,
// Reconciled when it is reconciled (also over Comm Fault); otherwise against its counterpart:
// none gives Unconfigured (Releasing for a releasing module), a detector facing a module Error,
// else the worst of its visible properties (Error over Warning), Matched when none differs.
// A stored value that cannot be read leaves the colour reached so far (logged).
QColor ComputeDeviceColor(TPropDevice &aActual, const TMapCompare &aCompare);
