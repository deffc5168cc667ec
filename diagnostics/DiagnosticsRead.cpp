// The diagnostics read of the diagnostics window ("Refresh" on its tabs). The mapping errors and the
// message counters are emptied in memory when the read starts and reach their files only on the
// read's Ready: a read that is declined, fails or stops keeps the last diagnostics on disk and shows
// them again.
#include "diagnostics/DiagnosticsPresenter.h"

#include "diagnostics/uDiagnostics_Advanced.h"
#include "diagnostics/uDiagnostics_MappingErrors.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"

namespace {

constexpr char kReadNotCompleted[] =
    QELT_TR_NOOP("The refresh did not complete: the tables show the last complete refresh.");
constexpr char kReadNotStarted[] =
    QELT_TR_NOOP("The refresh did not start: the tables show the last complete refresh.");

template <typename F, typename... A>
void Call(const F &f, A &&...a)
{
    if (f)
        f(std::forward<A>(a)...);
}

} // namespace

void TDiagnosticsPresenter::ReadDiagnosticsFromPanel()
{
    if (fReading)
        return;
    fError.clear();
    fReadNotice.clear();
    Try([] {
        if (TMappingError::Exists())
            TMappingError::Instance().ClearInMemory();
        if (TMessageCounter::Exists())
            TMessageCounter::Instance().ClearInMemory();
    });
    fReading = true;
    fPageControlEnabled = false;
    Call(fHost.ShowCommStatus);
    if (!fHost.DiagnosticsUpload) {
        DiagnosticsReadEnded(false);
        return;
    }
    // A read refused (a connection being made, another operation waiting) shows the stored
    // diagnostics again, as one that did not start.
    if (!fHost.DiagnosticsUpload([this] { OnDiagnosticsUploadReady(); }))
        DiagnosticsReadEnded(false);
}

bool TDiagnosticsPresenter::OnDiagnosticsUploadReady()
{
    fReading = false;
    fPageControlEnabled = true;
    Call(fHost.EnableCommunicationGUI);
    fError.clear();
    bool ok = true;
    if (fHost.SaveDiagnosticPanel) {
        QString error;
        if (!fHost.SaveDiagnosticPanel(error)) {
            fError = error;
            ok = false;
        }
    }
    ok &= Try([] { TMappingError::Instance().Save(); });
    ok &= Try([] {
        QString error;
        if (!TMessageCounter::Instance().Save(error))
            throw EQeltError(error);
    });
    OfferReadLoops();
    ok = Refresh_DeviceStatus() && ok;
    Refresh_MessageCounters();
    Refresh_MappingErrors();
    Refresh_DeviceHistory();
    return ok;
}

void TDiagnosticsPresenter::DiagnosticsReadEnded(bool aStarted)
{
    if (!fReading)
        return;
    fReading = false;
    fPageControlEnabled = true;
    const char *notice = aStarted ? kReadNotCompleted : kReadNotStarted;
    fReadNotice = TranslateText(QString::fromLatin1(notice)); // QELT_TR_NOOP: marked above
    Call(fHost.ReloadDiagnosticPanel);
    Try([] {
        if (TMappingError::Exists())
            TMappingError::Instance().Reload();
    });
    Try([] {
        if (TMessageCounter::Exists())
            TMessageCounter::Instance().Reload();
    });
    Refresh_MessageCounters();
    Refresh_MappingErrors();
}
