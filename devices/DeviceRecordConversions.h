#pragma once
// The record conversions of a loop device: a configured device to and from a device configuration
// record (TConfiguredDevice), an installed device from an actual record (TActualDeviceRecord), and an
// installed device accepted onto a configured one. The operations are virtual members of the device
// classes (TPropDevice::LoadExpectedFromRecord and the rest, declared in PropDevice.h): the device
// part is in DeviceRecordConversions.cpp, the detector's and the module's bytes in
// DetectorRecordConversions.cpp. This header holds what they share and the reply readers the session
// calls.
//
// Every conversion takes the database version V from the panel of the device it runs on
// (TDeviceRecordContext::Panel): strictly for the configuration records (text that is no number
// raises the conversion error before anything is changed or written), 0 for unreadable text for the
// actual records. Properties are set through their setters, so every value reaches the panel
// document. A conversion raises EQeltError on failure: a version that is no number, a value that
// does not fit its record field (naming the field), a block copy that cannot be written (naming the
// file). What it raises before the device is touched leaves the device unchanged.
//
// The copies: the record read goes to "Uploaded/Device_%d_%3.3d.bin" (loop, address), the record
// written to "Downloaded/Device_%d_%3.3d.bin", the actual record to
// "Uploaded/ActualDevice_%d_%3.3d.bin", each replacing the last.
#include "devices/ConfiguredDevice.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class TPropDevice;
struct TDeviceRecordContext;

// ---- Device-type and model tests ----
// 15, 16 or 132–141.
bool IsSupervisoryDeviceType(int t);
// 6 or 142–146.
bool IsVerifiedSmokeDeviceType(int t);
// V is below 20, Model is 2, 51, 82 or 90, and t is a verified smoke type: such a panel cannot take
// the type from the device.
bool IsVerifiedSmokeUnsupported(int V, int Model, int t);
// The catalogue models 73, 74, 76, 77, 78, 79, 85 and 86, whose record names the model number.
bool IsDZQModel(int Model);

// The position (1–8) of the notification row of an activation type in a device's rows, which stand
// in the element's order "Active", "Alarm Verify", "Disable", "Maintenance Alert", "Pre Alarm",
// "Test", "Trouble", "Active3".
int NotificationRowOf(TDeviceActivationType aType);

// The panel's database version: the integer of aText, raising the conversion error for anything
// else (Strict), or 0 for it (the actual records).
int StrictDatabaseVersion(const QString &aText);
int LenientDatabaseVersion(const QString &aText);

// ---- Byte pool ----
// Every byte of aRest as two upper-case hex digits, first byte first ("0AFF").
QString ReadBytePoolFromStream(QByteArrayView aRest);
// Appends the bytes of a byte-pool text to S: one byte per two hex digits; an odd last digit is a
// byte of its own value. A pair that is not hex raises the conversion error; nothing is appended
// then.
void WriteBytePoolToStream(QByteArray &S, const QString &aBytePool);
// The record forms: the records carry no byte pool. The first answers the empty text, the second
// leaves the record as it is.
QString ReadBytePoolFromRec(const TConfiguredDevice &Rec);
void WriteBytePoolToRec(TConfiguredDevice &Rec, const QString &BytePool);

// ---- Reply readers ----
// A configuration reply: the record of the panel's version at its start, then the device's byte
// pool. The record is read (a reply shorter than the record raises with the device unchanged), the
// device loaded from it, and Byte_Pool set from the bytes after it.
void LoadExpectedFromReply(TPropDevice &aDevice, QByteArrayView aReply, TDeviceRecordContext &aContext);
// An installed-device reply: three bytes, the 123-byte actual record, then the byte pool; the same
// steps with LoadActualFromRecord (a reply shorter than 126 bytes raises with the device unchanged).
void LoadActualFromReply(TPropDevice &aDevice, QByteArrayView aReply, TDeviceRecordContext &aContext);

// The zone number a record carries for a zone set (zone z is bit z − 1): 1 + its lowest zone, 0 for
// none.
int ZoneNumberOfSet(qint64 aZones);

// Latin-1 label bytes of a record: the two 20-character message lines (up to the first zero byte),
// without trailing blanks. And the reverse: line 1 padded with blanks to 20, then line 2, the whole
// padded to 40 (a longer text is cut to the 41 bytes of the field).
void LabelToMessageLines(const QByteArray &aLabel, QString &aLine1, QString &aLine2);
QByteArray MessageLinesToLabel(const QString &aLine1, const QString &aLine2);
