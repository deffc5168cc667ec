#pragma once
// The four report data objects of an addressable panel's session: the event history and the walk
// test (each a TReports_History), the device status and the sensitivity. Each is made on first use
// and kept for the run; the main window names its file before a report, and the session's report
// chains fill it (through the diagnostics dispatcher) and save it.
class TReports_DeviceStatus;
class TReports_History;
class TReports_Sensitivity;

TReports_History &HistoryReportData();
TReports_History &WalkTestReportData();
TReports_DeviceStatus &DeviceStatusReportData();
TReports_Sensitivity &SensitivityReportData();

// Program end (and tests): the objects go; a later use makes them anew.
void ReleaseReportData();
