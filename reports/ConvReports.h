#pragma once
// The conventional panels' reports, registered with the report host: the configuration reports of
// both series, the event history, the status and the two difference reports.
class TReportRegistry;

void RegisterConvReports(TReportRegistry &aRegistry);
