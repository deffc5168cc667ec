#pragma once
// The addressable panels' reports, registered with the report host: the configuration report.
class TReportRegistry;

void RegisterKAVReports(TReportRegistry &aRegistry);
