#pragma once
// What the report data of an addressable panel shares: the texts its decoders store (the state and
// trouble tables are indexed by bit, 0 the least significant), and the message fields of the reply
// records.
//
// The decoders store the texts as they stand, except the trouble texts, which they translate; the
// report forms translate the others when they print.
#include "foundation/StringResource.h"

#include <QByteArray>
#include <QString>

#include <array>

// The history status of an event and the text of a record that could not be decoded (the reports
// translate them, marked QELT_TR_NOOP, when printing).
inline constexpr char kHistoryActiveText[] = QELT_TR_NOOP("Active");
inline constexpr char kHistoryRestoreText[] = QELT_TR_NOOP("Restore");
inline constexpr char kErrorRetrievingRecordText[] = QELT_TR_NOOP("Error Retrieving Record");
// The trouble text of trouble bit 16 on a sensor of a bypassing or a CO model.
inline constexpr char kSensorBypassText[] = QELT_TR_NOOP("Sensor Bypass");
inline constexpr char kCOEOLText[] = QELT_TR_NOOP("CO EOL");

// The bit of the 16-bit history state word (15 is never examined).
extern const std::array<const char *, 16> HistoryStateTexts;
// The bit of the 32-bit device state of a device-status record (31 is never examined).
extern const std::array<const char *, 32> DeviceStateTexts;
// The bit of the 32-bit trouble mask of a history event.
extern const std::array<const char *, 32> TroubleTexts;

// The message field of a reply record: 41 bytes.
inline constexpr int kMessageFieldBytes = 41;

// The field as text: every byte the character of the same code (Latin-1), nothing trimmed, and a
// zero byte kept as a character like any other.
QString FixedTextToString(const QByteArray &aField);

// aText as an XML 1.0 document can hold it: every character XML cannot carry (codes 0 to 8, 11, 12
// and 14 to 31) becomes a blank, so the text keeps its length and the saved file loads again.
QString XMLStorableText(const QString &aText);
