#pragma once
// The value rules of the addressable configuration report and its correlation document: texts
// derived from stored values only (no panel object, no data set), so each can be read and tested on
// its own. "The edition" is the running one (CurrentChannel), as ChannelDeviceTypeName reads it.
#include <QString>

#include <bitset>

// A correlation set of the panel document: the hexadecimal text of a 199-bit set, correlation k in
// bit k - 1 counted from the low end of the text; "0" and "" are empty.
using TCorrelationBits = std::bitset<199>;
inline constexpr int kReportCorrelations = 199;

// The set of hex text; a text that is not hexadecimal gives the empty set (and a line in the log
// naming what names it).
TCorrelationBits CorrelationBits(const QString &hex, const QString &what);
// True when correlation number (1 ... 199) is in the set; false for any other number.
bool InCorrelationSet(const TCorrelationBits &bits, int number);

// The three prefixes removed in the report's order ("KOVA_", "QYX_", "KOVB_"), nothing else.
QString RemoveModelPrefixes(const QString &model);
// The model column of the loop and correlation sections: the prefixes removed, in the KAV_DRL
// edition the first "VM35" read as "VM36", then the edition's device-type name.
QString ReportModelText(const QString &model);

// The readings of a multi-sensor detector: the first input (IN1) or the second (IN2).
enum class TSensorReading { srFirst, srSecond };
// True for the multi-sensor detector models (stripped names: "VQ23", "VQ12", "VQ34", ...).
bool IsMultiSensorModel(const QString &stripped);
// The stripped model with the suffix of the reading, for an input member of a correlation; the
// device type decides the first reading of "VQ23" and "VQ12".
QString MultiSensorInputModel(const QString &stripped, TSensorReading reading, const QString &deviceType);
// A detector's model text in the zone section ("Primary" for its own zone, "Secondary" for its
// second zone): model is the stored model, deviceType the row's DeviceType.
QString ZoneModelText(const QString &model, TSensorReading reading, const QString &deviceType);

// True when the stored model and device type give a detector an operation (a heat-supervised
// "KOVA_VQ12" or "QYX_VQ23"); the operation columns print "N/A" otherwise.
bool HasHeatOperation(const QString &model, const QString &deviceType);
// "_" as blanks, the word removed, trimmed (the follows and alternate operation columns, before
// translation).
QString WithoutWord(const QString &value, const char *word);
// The silence timer: trimmed, " minutes" appended unless it is "Off" in any letter case (a new panel
// stores "off") (before translation).
QString SilenceTimerText(const QString &value);

// The panel models without loop mapping and detector serial numbers ("QYXD", "QYXE", "ZFRA", "ZFRB").
bool IsModelWithoutMapping(const QString &model);
