/*
 * Registers the addressable panels' reports: a factory for each report form and, for the four data
 * reports, an ask function that settles the row filter. An ask runs a filter dialog and returns
 * nullopt when it is declined, or else an answer, a function that later sets the filter on the
 * report it is given. Three of the asks share one set of dialog models, which the registered
 * lambdas keep alive; the history ask builds a new model every time.
 */
#include "reports/KAVReports.h"

#include "reports/DifferenceReportForm.h"
#include "reports/ReportKAVDataForms.h"
#include "reports/ReportKAVDialerForm.h"
#include "reports/ReportKAVFilters.h"
#include "reports/ReportKAVPanelForm.h"
#include "reports/ReportRELForm.h"
#include "reports/ReportRegistry.h"

#include <memory>

namespace {

// The three filter dialogs that live for the run and keep the user's choices.
struct TKeptFilters
{
    explicit TKeptFilters(const QDate &aToday) : WalkTest(aToday, true) {}
    THistoryFilterModel WalkTest;
    TSensitivityFilterModel Sensitivity;
    TDeviceStatusFilterModel DeviceStatus;
};

// The dialog shown through the context's dialogs; without them its first offer stands.
template <class TModel>
bool Ask(TReportContext &aContext, TModel &aModel)
{
    // Reset runs before each offer, on the kept models as well as on a new one. It also runs when
    // there are no dialogs, so the caller then builds its filter from the model as Reset left it.
    aModel.Reset();
    return !aContext.FilterDialogs || aContext.FilterDialogs->Run(aModel);
}

// Wraps a row filter as an answer that can be applied later. The closure owns the filter, so it
// does not depend on the ask that made it; a report that is not a TKAVDataReport is left
// unchanged.
TReportAnswer RowFilter(TReportRowFilter aFilter)
{
    return [filter = std::move(aFilter)](TBandReport &report) {
        if (auto *form = dynamic_cast<TKAVDataReport *>(&report))
            form->SetRowFilter(filter);
    };
}

template <class TForm>
void RegisterForm(TReportRegistry &aRegistry, TReportForm aForm)
{
    // The lambda captures nothing: a form is built only when the factory is called, with the
    // context handed over then.
    aRegistry.Register(aForm, [](TReportContext &context) -> std::unique_ptr<TBandReport> {
        return std::make_unique<TForm>(context);
    });
}

} // namespace

void RegisterKAVReports(TReportRegistry &aRegistry)
{
    RegisterForm<TFormReportKAVPanel>(aRegistry, TReportForm::rfKAVPanel);
    RegisterForm<TFormReportKAVHistory>(aRegistry, TReportForm::rfKAVHistory);
    RegisterForm<TFormReportKAVWalkTest>(aRegistry, TReportForm::rfKAVWalkTest);
    RegisterForm<TFormReportKAVDeviceStatus>(aRegistry, TReportForm::rfKAVDeviceStatus);
    RegisterForm<TFormReportKAVSensitivity>(aRegistry, TReportForm::rfKAVSensitivity);
    RegisterDifferenceReport(aRegistry);
    RegisterForm<TFormReportREL>(aRegistry, TReportForm::rfKAVREL);
    RegisterForm<TFormReportKAVDialer>(aRegistry, TReportForm::rfKAVDialer);

    // Shared ownership, because three of the lambdas below copy this pointer and use the models
    // after this function has returned.
    auto kept = std::make_shared<TKeptFilters>(aRegistry.Context().CurrentTime().date());
    // History: a dialog of its own for each report, so it always opens with its defaults.
    aRegistry.RegisterAsk(TReportForm::rfKAVHistory, [](TReportContext &context) -> std::optional<TReportAnswer> {
        THistoryFilterModel dialog(context.CurrentTime().date());
        if (!Ask(context, dialog))
            return std::nullopt;
        // Taken now, because the dialog model is local and is destroyed before the answer is
        // applied to a report.
        const QString prevFilter = HistoryPrevFilter(dialog);
        TReportAnswer apply = RowFilter(HistoryRowFilter(dialog));
        return [apply, prevFilter](TBandReport &report) {
            if (auto *form = dynamic_cast<TFormReportKAVHistory *>(&report))
                form->fPrevFilter = prevFilter;
            apply(report);
        };
    });
    aRegistry.RegisterAsk(TReportForm::rfKAVWalkTest,
                          [kept](TReportContext &context) -> std::optional<TReportAnswer> {
                              if (!Ask(context, kept->WalkTest))
                                  return std::nullopt;
                              return RowFilter(WalkTestRowFilter(kept->WalkTest));
                          });
    aRegistry.RegisterAsk(TReportForm::rfKAVSensitivity,
                          [kept](TReportContext &context) -> std::optional<TReportAnswer> {
                              if (!Ask(context, kept->Sensitivity))
                                  return std::nullopt;
                              return RowFilter(SensitivityRowFilter(kept->Sensitivity));
                          });
    aRegistry.RegisterAsk(TReportForm::rfKAVDeviceStatus,
                          [kept](TReportContext &context) -> std::optional<TReportAnswer> {
                              if (!Ask(context, kept->DeviceStatus))
                                  return std::nullopt;
                              TReportRowFilter filter;
                              // A false result means that no box is ticked, so there is no filter
                              // to apply; the ask then ends with nullopt, just as if the dialog
                              // had been declined.
                              if (!DeviceStatusRowFilter(kept->DeviceStatus.Boxes(), filter)) {
                                  if (context.FilterDialogs) // only a dialog can leave every box clear
                                      context.FilterDialogs->Inform(NoDeviceStatusOptionText());
                                  return std::nullopt;
                              }
                              return RowFilter(std::move(filter));
                          });
}
