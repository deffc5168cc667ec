#include "reports/KAVReports.h"

#include "reports/ReportKAVPanelForm.h"
#include "reports/ReportRegistry.h"

void RegisterKAVReports(TReportRegistry &aRegistry)
{
    aRegistry.Register(TReportForm::rfKAVPanel, [](TReportContext &context) -> std::unique_ptr<TBandReport> {
        return std::make_unique<TFormReportKAVPanel>(context);
    });
}
