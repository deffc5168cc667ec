/*
 * Fills the given registry with one builder per report kind; no form is constructed until a
 * builder is called with a context.
 */
#include "reports/ConvReports.h"

#include "reports/ReportConvHistoryForm.h"
#include "reports/ReportConvPanelDiffForm.h"
#include "reports/ReportConvPanelForm.h"
#include "reports/ReportPLMPanelForm.h"
#include "reports/ReportPanelStatusForm.h"
#include "reports/ReportRegistry.h"

namespace {

// The lambda captures nothing: each call takes its context, makes a new form and hands ownership
// to the caller. TForm must derive from TBandReport and be constructible from a TReportContext
// reference.
template <class TForm>
TReportBuilder Builder()
{
    return
        [](TReportContext &context) -> std::unique_ptr<TBandReport> { return std::make_unique<TForm>(context); };
}

} // namespace

void RegisterConvReports(TReportRegistry &aRegistry)
{
    aRegistry.Register(TReportForm::rfConvPanel, Builder<TFormReportConvPanel>());
    aRegistry.Register(TReportForm::rfPLMPanel, Builder<TFormReportPLMPanel>());
    aRegistry.Register(TReportForm::rfConvHistory, Builder<TFormReportConvHistory>());
    aRegistry.Register(TReportForm::rfPanelStatus, Builder<TFormReportPanelStatus>());
    aRegistry.Register(TReportForm::rfDiffConvPanel, Builder<TFormDiffReportConvPanel>());
    aRegistry.Register(TReportForm::rfDiffPLMPanel, Builder<TFormDiffReportPLMPanel>());
}
