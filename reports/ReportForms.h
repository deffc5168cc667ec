#pragma once
// Every report form of the program, registered with the report host in one call: start-up makes the
// host (TReportRegistry over the report windows) and calls this once. Each report family adds its own
// registration here.
class TReportRegistry;

void RegisterReportForms(TReportRegistry &aRegistry);
