#pragma once
// TReports_Sensitivity: the sensitivity and maintenance report of an addressable panel, decoded from
// the panel's replies into the Sensitivity document (".SEN"). One object exists,
// SensitivityReportData (ReportDataObjects.h).
//
// Reply: a 3-byte header (the device index and loop the session walks on), then records of 58 bytes
// (four in a full reply), numbers high byte first:
//   offset 0   2  device address as the panel counts it (from 0)
//   offset 2   1  loop
//   offset 3   1  dirtiness, percent
//   offset 4   1  sensitivity code (0 N/A, 1 Most, 2 More, 3 Normal, 4 Less, 5 Least)
//   offset 5  41  message, a byte per character
//   offset 46  2  days the CO sensor has been in use, 65535: none
//   offset 48  1  hardware type
#include "reports/IReports_Sensitivity.h"
#include "reports/ReportData.h"

#include <QByteArray>

#include <array>

// The CO-life thresholds in days, largest first: of 6-year sensors (hardware types 0 to 2) and of
// 10-year sensors (hardware type 3).
extern const std::array<int, 14> COLifeThresholds6;
extern const std::array<int, 14> COLifeThresholds10;

// The number of leading thresholds greater than aDays (0 to 14).
int COLifeIndex(int aDays, const std::array<int, 14> &aThresholds);
// The remaining CO-sensor life in months shown for an index: mode 0 for 6-year sensors, 1 for
// 10-year sensors ("0", "<1", ">1", ">2" ... ">66"; "0", "<1", "<6", "<12", ">12" ... ">108");
// "Invalid" for an index outside 0 to 14.
QString COLifeLeftText(int aMode, int aIndex);

class TReports_Sensitivity final : public TReportDataOf<IReports_Sensitivity::TXMLSensitivityType>
{
public:
    TReports_Sensitivity();

    // Decodes every whole record after the header into a Record with, in this order: Dirty,
    // Sensitivity (the setting's name, "Invalid <code>" above 5), Message, Address (+ 1), Loop,
    // HardwareType and COLifeTime ("N/A" for 65535; none for hardware types above 3), in memory
    // only: the file is written by Save at the end of the read, so a read that stops half-way leaves
    // the last complete report in it. Raises EQeltError only when no document is bound.
    void FromStream(const QByteArray &aStream);
};
