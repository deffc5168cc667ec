// Routing a received diagnostics or report record to its decoder.
#include "reports/DiagnosticsDispatch.h"

#include "diagnostics/uDiagnostics_Advanced.h"
#include "diagnostics/uDiagnostics_MappingErrors.h"
#include "diagnostics/uDiagnostics_SystemStatus.h"
#include "foundation/QELTGlobalConvert.h"
#include "reports/ReportDataObjects.h"
#include "reports/uReports_History.h"
#include "reports/uReports_Sensitivity.h"
#include "reports/uReports_Status.h"

namespace {

// Kept out of kRoutes because its decoder returns a bool that chooses between two refreshes, which
// a TRoute cannot express.
constexpr int kPanelStatusKind = 1;

// Every kind but the panel status: its decoder and what the window refreshes afterwards.
struct TRoute
{
    int Kind;
    // A pointer to member, not a function: the table stays constant and the decoder is looked up
    // in the dispatcher's own fDecoders at dispatch, so decoders handed in by a caller are
    // honoured.
    TDiagnosticsDecoders::TDecode TDiagnosticsDecoders::*Decode;
    void (TDiagnosticsRecordView::*Refresh)();
};

// A null Refresh means the record is decoded and the window is told nothing beyond the new-data
// LED. A kind without a row decodes nothing.
constexpr TRoute kRoutes[] = {
    {0, &TDiagnosticsDecoders::LoopProgress, &TDiagnosticsRecordView::Refresh_LoopProgress},
    {2, &TDiagnosticsDecoders::MappingErrors, nullptr},
    {4, &TDiagnosticsDecoders::AnalogStatus, &TDiagnosticsRecordView::Refresh_AnalogStatus},
    {5, &TDiagnosticsDecoders::MessageCounters, nullptr},
    {7, &TDiagnosticsDecoders::History, nullptr},
    {8, &TDiagnosticsDecoders::WalkTest, nullptr},
    {9, &TDiagnosticsDecoders::Sensitivity, nullptr},
    {10, &TDiagnosticsDecoders::DeviceStatus, nullptr},
};

} // namespace

TDiagnosticsDecoders TDiagnosticsDecoders::Program()
{
    TDiagnosticsDecoders d;
    d.LoopProgress = [](const QByteArray &s) { TLoopProgress::Instance().FromStream(s); };
    d.PanelStatus = [](const QByteArray &s) { return TPanelStatus::Instance().FromStream(s); };
    d.LoopStatusLastUpdate = [] {
        // The document may be absent; the text is then empty instead of a null root being
        // followed.
        const IXMLLoopStatusType root = TPanelStatus::Instance().XMLLoopStatus();
        return root ? root->Get_LastUpdate() : QString();
    };
    d.LedStatus = [] { return TPanelStatus::Instance().LedStatus(); };
    d.MappingErrors = [](const QByteArray &s) { TMappingError::Instance().FromStream(s); };
    d.AnalogStatus = [](const QByteArray &s) { TAnalogStatus::Instance().FromStream(s); };
    d.MessageCounters = [](const QByteArray &s) { TMessageCounter::Instance().FromStream(s); };
    d.History = [](const QByteArray &s) { HistoryReportData().FromStream(s); };
    d.WalkTest = [](const QByteArray &s) { WalkTestReportData().FromStream(s); };
    d.Sensitivity = [](const QByteArray &s) { SensitivityReportData().FromStream(s); };
    d.DeviceStatus = [](const QByteArray &s) { DeviceStatusReportData().FromStream(s); };
    return d;
}

TDiagnosticsDispatcher::TDiagnosticsDispatcher(TDiagnosticsDecoders aDecoders) : fDecoders(std::move(aDecoders)) {}

void TDiagnosticsDispatcher::DispatchDiagnosticsRecord(int Kind, const QByteArray &Stream)
{
    // Done before decoding, so the LED also lights for a kind without a route and for a record
    // whose decoder raises.
    if (fView)
        fView->ShowNewDataReceived();
    if (Kind == kPanelStatusKind) {
        PanelStatusRecord(Stream);
        return;
    }
    for (const TRoute &route : kRoutes) {
        if (route.Kind != Kind)
            continue;
        // An empty decoder is only skipped; the window's refresh below still runs.
        if (const TDiagnosticsDecoders::TDecode &decode = fDecoders.*route.Decode)
            decode(Stream);
        if (fView && route.Refresh)
            (fView->*route.Refresh)();
        return;
    }
}

// Without a PanelStatus decoder nothing is refreshed, the facia included.
void TDiagnosticsDispatcher::PanelStatusRecord(const QByteArray &Stream)
{
    if (!fDecoders.PanelStatus)
        return;
    // Must come first: in the program's own set, the last-update text and the LED word below are
    // read from the TPanelStatus instance that this call fills.
    const bool changed = fDecoders.PanelStatus(Stream);
    if (fView) {
        if (changed) {
            fView->Refresh_LoopStatus();
            fView->UpdateLoopSelections(false);
        } else {
            const QString last = fDecoders.LoopStatusLastUpdate ? fDecoders.LoopStatusLastUpdate() : QString();
            fView->ShowLoopStatusUnchanged(DateTimeTextToLocal(last));
        }
    }
    // Outside the fView block and independent of changed: the LED word may differ while the loop
    // status stays the same, and the facia may exist without the diagnostics window.
    if (fFacia && fDecoders.LedStatus)
        fFacia->UpdateKAVFacia(fDecoders.LedStatus());
}
