/*
 * Passes one registry through the registration functions of four report families, so that all
 * their forms share one host.
 */
#include "reports/ReportForms.h"

#include "reports/ConvReports.h"
#include "reports/KAVReports.h"
#include "reports/ProjectValidationReport.h"
#include "reports/SystemReports.h"

void RegisterReportForms(TReportRegistry &aRegistry)
{
    RegisterSystemReports(aRegistry);
    RegisterConvReports(aRegistry);
    RegisterKAVReports(aRegistry);
    RegisterProjectValidationReport(aRegistry);
}
