/*
 * Ties three report forms to builders that make a new report object on each call, so the registry
 * need not know the concrete classes.
 */
#include "reports/SystemReports.h"

#include "reports/ReportActivityForm.h"
#include "reports/ReportProjectForm.h"
#include "reports/ReportRegistry.h"
#include "reports/ReportUserForm.h"

namespace {

// TForm must derive from TBandReport and be constructible from the context; its pointer is
// converted to the base type here.
template <class TForm>
TReportBuilder Builder()
{
    return
        [](TReportContext &context) -> std::unique_ptr<TBandReport> { return std::make_unique<TForm>(context); };
}

} // namespace

void RegisterSystemReports(TReportRegistry &aRegistry)
{
    aRegistry.Register(TReportForm::rfProject, Builder<TFormReportProject>());
    aRegistry.Register(TReportForm::rfUser, Builder<TFormReportUser>());
    aRegistry.Register(TReportForm::rfActivity, Builder<TFormReportActivity>());
}
