#pragma once
// The fixed texts of the report chains. Used exactly as they stand; "%1" places are filled with
// QString::arg.

inline constexpr char kReadingHistoryReportInfo[] = "Reading History Report";
inline constexpr char kHistoryReportCompleteInfo[] = "History Report Upload Complete";
inline constexpr char kReadingWalkTestReportInfo[] = "Reading Walk Test Report";
inline constexpr char kWalkTestReportCompleteInfo[] = "Walk Test Report Upload Complete";
inline constexpr char kReadingDeviceStatusReportInfo[] = "Reading Device Status Report";
inline constexpr char kDeviceStatusReportCompleteInfo[] = "Device Status Report Upload Complete";
inline constexpr char kReadingSensitivityReportInfo[] = "Reading Device Sensitivity Report";
inline constexpr char kSensitivityReportCompleteInfo[] = "Device Sensitivity Report Upload Complete";

// The progress lines: Title + " for " + " Event " + first + "-" + last, and Title + " for " + " Loop "
// + loop + " Device " + first + "-" + last (the other pieces are the status chains').
inline constexpr char kEventWord[] = " Event ";

// A reply that stops a report: its reasons.
inline constexpr char kReportReplyTooShortInfo[] = "Report reply too short: %1 of %2 bytes";
inline constexpr char kReportOffsetNotAdvancingInfo[] = "Report reply does not move on: event %1 after offset %2";
inline constexpr char kReportDeviceNotAdvancingInfo[] =
    "Report reply does not move on: loop %1 device %2 after loop %3 device %4";
// The report data could not be written to its file (the reason), and the line under the read's
// closing line that says what the file holds then.
inline constexpr char kReportNotSavedInfo[] = "Report data not saved: %1";
inline constexpr char kReportFileKeptText[] = "The report file was left as it was.";
