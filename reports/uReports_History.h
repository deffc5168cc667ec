#pragma once
// TReports_History: the event history or the walk test of an addressable panel, decoded from the
// panel's replies into the History document (".HST", ".WAT"). Two objects exist,
// HistoryReportData and WalkTestReportData (ReportDataObjects.h), independent of each other.
//
// Event record (79 bytes, three in a full reply, no header; numbers high byte first):
//   offset 0   2  event number (the session's walk only)
//   offset 2   1  bit 7: activation ("Active"), else restoration ("Restore")
//   offset 3   2  history state word (HistoryStateTexts)
//   offset 9   1  loop (0: the event belongs to no loop)
//   offset 10  2  device address as the panel counts it (from 0)
//   offset 13  6  second, minute, hour, day, month (a byte each), year (2 bytes, the full year)
//   offset 22  4  trouble mask (TroubleTexts)
//   offset 26 41  message, a byte per character
#include "reports/IReports_History.h"
#include "reports/ReportData.h"

#include <QByteArray>

#include <cstdint>
#include <span>

class TKAVPanelDevices;

class TReports_History final : public TReportDataOf<IReports_History::TXMLHistoryType>
{
public:
    TReports_History();

    // The addressable panel whose devices name trouble bit 16 of an event; none: "General Fault".
    TKAVPanelDevices *FKAVPanel = nullptr;

    // Decodes every whole record of the reply (bytes past the last one are ignored) into new Records
    // at the end of the document, in memory only. An event without trouble bits gives one Record;
    // one with trouble bits gives one per set bit, from bit 0 up, identical but for Status ("Active
    // Ground Fault"). Attributes in this order: Status, State (the most significant set bit of 14..0;
    // none without), Address (+ 1 on a loop), Message, Loop, Date and Time (the process's short date
    // and long time). A record whose date or time does not exist keeps what was set and gets the
    // Message "Error Retrieving Record" and no Date or Time. Raises EQeltError only when no document
    // is bound.
    void FromStream(const QByteArray &aStream);

private:
    void AddRecord(std::span<const std::uint8_t> aEvent, int aTroubleBit);
    QString TroubleText(int aBit, int aLoop, int aAddress) const;
};
