#pragma once
// What the report chains of the session do with a report's data object (the event history, the
// walk test, the device status and the device sensitivity report data of the reports subsystem):
// empty it before the first request and write it to its file at the end. The records of the
// replies reach the object through the diagnostics dispatcher (TKAVDiagnosticsSink) with the
// report's record kind. The reports subsystem fills it later; tests hand in their own.
#include <QString>

class TKAVReportData
{
public:
    virtual ~TKAVReportData() = default;
    // Empties the document.
    virtual void Clear() = 0;
    // Writes the document to the object's file. False, with the reason in Error, when the file
    // could not be written (the last saved file is then intact).
    virtual bool Save(QString &Error) = 0;
};

// The record kinds of the report replies, as the dispatcher takes them.
inline constexpr int kHistoryRecordKind = 7;
inline constexpr int kWalkTestRecordKind = 8;
inline constexpr int kSensitivityRecordKind = 9;
inline constexpr int kDeviceStatusRecordKind = 10;
