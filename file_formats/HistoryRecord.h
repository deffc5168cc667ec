#pragma once
// One event-history record as a conventional panel reports it, and its decoding into the seven
// fields of an "EventHistory" element. Pure functions: the panel links call them for every record
// of a history reply and hand the result to the history object (TPropHistory::StoreHistoryRecord).
#include <QByteArrayView>
#include <QString>

// The record's eight bytes, one field each, in this order.
enum class THistoryRecordByte : int {
    Month = 0,
    Day = 1,
    YearSince2001 = 2, // year - 2001
    Hour = 3,
    Minute = 4,
    StateEvent = 5, // top bit: activation; low seven bits: event number (1-30 are named)
    RecordNumber = 6,
    Accounts = 7, // high nibble: reported successfully to; low nibble: to be delivered to
};
inline constexpr int kHistoryRecordSize = 8;

// Which column of the event-name table names the events: the KRO series (and the addressable link's
// history handler) or the PLM series.
enum class THistoryCodeColumn { KRO, PLM };

// The fields of one record as they are stored. Code is empty for an event number the panel does not
// name (0 or above 30); such a record gets no "Code".
struct THistoryRecord
{
    QString Date;  // "mm/dd/yyyy"
    QString Time;  // "hh:mm"
    QString State; // "Activation" or "Restoration", translated
    QString Code;
    int ID = 0;       // the panel's record number, 0-255
    QString Success;  // "Account 1", "Account 2", "Both" or "None"
    QString Delivery; // the same four words
};

// Decodes the first eight bytes of aRecord; nothing past the eighth byte is read. Numbers are
// formatted as they come (at least two digits, no calendar check). Raises EQeltError when aRecord
// holds fewer than eight bytes.
THistoryRecord DecodeHistoryRecord(QByteArrayView aRecord, THistoryCodeColumn aColumn);

// The event name of event number aEvent in that column; empty outside 1-30.
QString HistoryEventName(int aEvent, THistoryCodeColumn aColumn);

// The accounts of one nibble: 1 "Account 1", 2 "Account 2", 3 "Both", any other value "None".
QString HistoryAccountsText(int aNibble);
