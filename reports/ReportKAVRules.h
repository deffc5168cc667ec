#pragma once
// The value rules of the addressable configuration report and its correlation document: texts
// derived from stored values only (no panel object, no data set), so each can be read and tested on
// its own. The edition whose names a rule uses is handed in by the report.
#include "foundation/PropertyType.h"

#include <QString>

#include <bitset>

// A correlation set of the panel document: the hexadecimal text of a 199-bit set, correlation k in
// bit k - 1 counted from the low end of the text; "0" and "" are empty.
using TCorrelationBits = std::bitset<199>;
inline constexpr int kReportCorrelations = 199;

// The set of hex text aHex; a text that is not hexadecimal gives the empty set (and a line in the
// log naming aWhat, what names it).
TCorrelationBits CorrelationBits(const QString &aHex, const QString &aWhat);
// True when correlation aNumber (1 ... 199) is in the set; false for any other number.
bool InCorrelationSet(const TCorrelationBits &aBits, int aNumber);

// The three prefixes removed in the report's order ("KOVA_", "QYX_", "KOVB_"), nothing else.
QString RemoveModelPrefixes(const QString &aModel);
// The model column of the loop and correlation sections: the prefixes removed, in the KAV_DRL
// edition the first "VM35" read as "VM36", then edition aEdition's device-type name.
QString ReportModelText(const QString &aModel, TChannel aEdition);

// The readings of a multi-sensor detector: the first input (IN1) or the second (IN2).
enum class TSensorReading { srFirst, srSecond };
// True for the multi-sensor detector models (stripped names: "VQ23", "VQ12", "VQ34", ...).
bool IsMultiSensorModel(const QString &aStripped);
// The stripped model with the suffix of the reading, for an input member of a correlation; the
// device type decides the first reading of "VQ23" and "VQ12".
QString MultiSensorInputModel(const QString &aStripped, TSensorReading aReading, const QString &aDeviceType);
// A detector's model text in the zone section ("Primary" for its own zone, "Secondary" for its
// second zone): aModel is the stored model, aDeviceType the row's DeviceType, aEdition names the
// device type.
QString ZoneModelText(const QString &aModel, TSensorReading aReading, const QString &aDeviceType,
                      TChannel aEdition);

// True when the stored model and device type give a detector an operation (a heat-supervised
// "KOVA_VQ12" or "QYX_VQ23"); the operation columns print "N/A" otherwise.
bool HasHeatOperation(const QString &aModel, const QString &aDeviceType);
// "_" as blanks, the word aWord removed, trimmed (the follows and alternate operation columns,
// before translation).
QString WithoutWord(const QString &aValue, const char *aWord);
// The silence timer: trimmed, " minutes" appended; "Off" in any letter case (a new panel stores
// "off") is the value "Off" (before translation).
QString SilenceTimerText(const QString &aValue);

// The panel models without loop mapping and detector serial numbers ("QYXD", "QYXE", "ZFRA", "ZFRB").
bool IsModelWithoutMapping(const QString &aModel);
