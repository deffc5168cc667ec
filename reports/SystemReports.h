#pragma once
// The system reports of the main window's Reports menu: project (rfProject), users (rfUser) and
// activity (rfActivity), registered with the program's report host.
class TReportRegistry;

void RegisterSystemReports(TReportRegistry &aRegistry);
