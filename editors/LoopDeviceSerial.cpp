// The serial-number rules of the loop-device window.
#include "editors/LoopDeviceSerial.h"

#include "devices/DeviceTypes.h"
#include "devices/PropDevice.h"
#include "editors/PropEditorModel.h"
#include "foundation/StringResource.h"

namespace {
// One shared value lets both rules below recognise "no serial number" by plain text comparison,
// before any digit is parsed or checked.
const QString kNoSerial = QStringLiteral("0000000000");
} // namespace

QString NextSerialNumber(const QString &aSerial)
{
    if (aSerial == kNoSerial)
        return kNoSerial;
    bool ok = false;
    // The tenth character is the old check digit and is left out of the count. With "0000000419"
    // the number is 41, so 42 is padded to "000000042" and gets its own check digit; text that is
    // no number starts at "000000001".
    const qlonglong number = aSerial.left(9).toLongLong(&ok);
    const QString digits = QStringLiteral("%1").arg(ok ? number + 1 : 1, 9, 10, QLatin1Char('0'));
    return digits + QString::number(SerialCheckDigit(digits));
}

TSerialCheck CheckSerialNumber(TPropDevice &aDevice, bool aShowMessages)
{
    const QString serial = aDevice.GetSerial_Number();
    if (serial == kNoSerial)
        return {true, {}};
    if (serial.length() < 10 || !aDevice.ValidateSerialNumber())
        return {};
    const int model = aDevice.GetModel();
    // Address 0 does not count as a block start, so the family test below is skipped for it.
    const bool blockStart =
        aDevice.GetDevice_Address() == aDevice.GetStart_Address() && aDevice.GetStart_Address() > 0;
    // With family type 42 the serial must begin with "42". This refusal carries its message
    // whatever aShowMessages says.
    if ((model == KOVA_DZQ_OPT || model == KOVA_DZQ_IPT || model == KOVA_DZQ_ACT) && blockStart
        && serial.left(2) != QString::number(aDevice.GetFamily_Type()))
        return {false, TranslateText(QStringLiteral(
                           "Serial number entered is not matching.Enter correct input serial number."))};
    if (!SerialCheckDigitValid(serial))
        return {false, aShowMessages ? TranslateText(QStringLiteral("Serial Number contains bad check digit!"))
                                     : QString()};
    return {true, {}};
}
