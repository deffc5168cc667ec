#pragma once
// TReports_DeviceStatus: the device-status report of an addressable panel, decoded from the panel's
// replies into the Status document (".ADS"). One object exists, DeviceStatusReportData
// (ReportDataObjects.h).
//
// Reply: a 3-byte header (the device index and loop the session walks on), then records of 60
// bytes, numbers high byte first:
//   offset 0  2  device address as the panel counts it (from 0)
//   offset 2  1  loop (a record for a loop above 4 is dropped)
//   offset 3  4  device state (DeviceStateTexts)
//   offset 7 41  message, a byte per character
#include "reports/IReports_Status.h"
#include "reports/ReportData.h"

#include <QByteArray>

class TReports_DeviceStatus final : public TReportDataOf<IReports_Status::TXMLStatusType>
{
public:
    TReports_DeviceStatus();

    // Decodes every whole record after the header: one Record per set state bit from 0 up to 30
    // (bit 31 is not examined), with Loop, Address (+ 1), Message and State, in that order. Then
    // writes the document to Filename, also after a reply without records, so every reply leaves
    // the file up to date. Raises EQeltError when no document is bound or the file cannot be written
    // (the records stay in memory, the file as it was).
    void FromStream(const QByteArray &aStream);
};
