#pragma once
// The addressable panels' reports, registered with the report host: the configuration report and
// the four reports of the panel's report data (history, walk test, device status, sensitivity) with
// their filter dialogs (the walk-test, sensitivity and device-status dialogs made here once, so they
// keep the user's choices for the run).
class TReportRegistry;

void RegisterKAVReports(TReportRegistry &aRegistry);
