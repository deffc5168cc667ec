/*
 * Judges an installed device against its configured counterpart and turns the verdict into a cell
 * colour. ComputeDeviceColor settles the states that need no counterpart first, then looks the
 * counterpart up and lets CompareProperty grade one property after another, keeping the worst
 * grade. Both sides go through ComparedText, so a difference means that the displayed texts
 * differ, not the raw stored values.
 */
#include "diagnostics/MappingColours.h"

#include "devices/DeviceTypes.h"
#include "devices/PropDevice.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"

#include <QDebug>

QColor MapColour(TMapColour aColour)
{
    // The entry's blue byte is the high one: Reconciled, 0xFF8000, becomes red 0, green 128, blue
    // 255. A value with no entry falls through to white.
    for (const TMapColourEntry &entry : kMapColours)
        if (entry.Colour == aColour)
            return BGRColor(entry.BGR);
    return BGRColor(0xFFFFFF);
}

QString VerifiedDisplayValue(const QString &aPropName, const QString &aText, TPropDevice *aDevice)
{
    if (!aDevice)
        return aText;
    const TDeviceTypes type = aDevice->GetDevice_Type();
    const bool fixedAltOperation =
        aPropName == QLatin1String("AltOperation")
        && (type == dtHeat_Supv_Smoke_Latching || type == dtHeat_Supv_Smoke_Non_Latching);
    const bool fixedVerification =
        (aPropName == QLatin1String("Verification") || aPropName == QLatin1String("Alt_Verification"))
        && type == dtSmoke_Verified;
    return fixedAltOperation || fixedVerification ? TranslateText(QStringLiteral("No")) : aText;
}

namespace {

QString ComparedText(TPropDevice &aDevice, const QString &aPropName)
{
    const QString text = aDevice.DisplayValue(aPropName, aDevice.GetPropValue(aPropName));
    // "N/A" is kept as it is, so a property that does not apply on one side still differs from a
    // fixed "No" on the other.
    return text == QLatin1String("N/A") ? text : VerifiedDisplayValue(aPropName, text, &aDevice);
}

} // namespace

TMapColour CompareProperty(TPropDevice &aActual, TPropDevice &aExpected, const QString &aPropName,
                           bool aSerialIsError)
{
    if (!aExpected.FindProp(aPropName))
        return mcMatched;
    const QString actual = ComparedText(aActual, aPropName);
    const QString expected = ComparedText(aExpected, aPropName);
    if (actual == expected)
        return mcMatched;
    // This holds in one direction: an actual "Sounder" against an expected "Relay" goes on to the
    // warning at the end.
    if (aPropName == QLatin1String("Base") && actual == TranslateText(QStringLiteral("Relay"))
        && expected == TranslateText(QStringLiteral("Sounder")))
        return mcMatched;
    if (aPropName == QLatin1String("Device_Address") || aPropName == QLatin1String("Model")
        || aPropName == QLatin1String("Device_Type"))
        return mcError;
    if (aPropName == QLatin1String("Serial_Number"))
        return aSerialIsError ? mcError : mcMatched;
    return mcWarning;
}

QColor ComputeDeviceColor(TPropDevice &aActual, const TMapCompare &aCompare)
{
    TMapColour c = mcMatched;
    try {
        if (aActual.GetCommunicating() == No)
            c = mcCommFault;
        // Tested second so that it replaces Comm Fault; either state returns below before a
        // counterpart is looked up.
        if (aActual.GetReconciled())
            c = mcReconciled;
        if (c != mcMatched)
            return MapColour(c);
        TPropDevice *expected =
            FindCorrespondingDevice(aCompare.Loop, &aActual, aCompare.Expected, aCompare.Mode == mmByAddress);
        if (!expected)
            return MapColour(int(aActual.GetModel()) == kReleasingModel ? mcReleasing : mcUnconfigured);
        if (aActual.IsDetector() != expected->IsDetector())
            return MapColour(mcError);
        const int count = aActual.PropCount();
        // The loop runs over the actual device's properties, and a later warning cannot lower an
        // error: Warning, Error, Warning ends as Error.
        for (int i = 0; i < count; ++i) {
            const TMapColour result =
                CompareProperty(aActual, *expected, aActual.PropName(i), aCompare.SerialNumbersSupported);
            if (result == mcError)
                c = mcError;
            else if (result == mcWarning && c != mcError)
                c = mcWarning;
        }
    } catch (const EQeltError &e) {
        // c keeps what was reached before the throw. If the third property cannot be read after
        // the second gave a warning, the cell is painted as Warning.
        qWarning().noquote() << QStringLiteral("Loop map: device %1 of loop %2 not compared: %3")
                                    .arg(aActual.GetDevice_Address())
                                    .arg(aCompare.Loop)
                                    .arg(e.Message());
    }
    return MapColour(c);
}
