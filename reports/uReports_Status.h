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
    // (bit 31 is not examined), with Loop, Address (+ 1), Message and State, in that order, in
    // memory only: the file is written by Save at the end of the read, so a read that stops half-way
    // leaves the last complete report in it. Raises EQeltError only when no document is bound.
    void FromStream(const QByteArray &aStream);
};
