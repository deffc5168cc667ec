#include "reports/ReportForms.h"

#include "reports/ConvReports.h"
#include "reports/SystemReports.h"

void RegisterReportForms(TReportRegistry &aRegistry)
{
    RegisterSystemReports(aRegistry);
    RegisterConvReports(aRegistry);
}
