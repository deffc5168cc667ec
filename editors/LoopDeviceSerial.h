#pragma once
// The serial-number rules of the loop-device window: the next serial number of a module's further
// addresses and the check of a serial typed for a device. The check digit is the serial-number
// editor's (PropEditorModel.h).
#include <QString>

class TPropDevice;

// "0000000000" (no serial number) stays; otherwise the first nine digits as a number plus one, with
// at least nine digits, followed by the check digit of those digits.
QString NextSerialNumber(const QString &aSerial);

// Why CheckSerialNumber refused a serial; empty when it accepted it or refused it without a message.
struct TSerialCheck
{
    bool Valid = false;
    QString Message;
};

// Whether aDevice's Serial_Number may stay: "0000000000" always; otherwise ten characters that the
// device's own check accepts, with the family digits of its input block on the first address of a
// DZQ block, and a good check digit ("Serial Number contains bad check digit!" only when
// aShowMessages). A shorter text is refused without a message.
TSerialCheck CheckSerialNumber(TPropDevice &aDevice, bool aShowMessages);
