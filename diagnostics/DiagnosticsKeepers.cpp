#include "diagnostics/DiagnosticsKeepers.h"

#include "diagnostics/uDiagnostics_MappingErrors.h"
#include "diagnostics/uDiagnostics_SystemStatus.h"

QString ReleaseDiagnosticsKeepers()
{
    QString error;
    if (TLoopProgress::Exists() && TLoopProgress::Instance().XMLLoopProgress()) {
        try {
            TLoopProgress::Instance().Save();
        } catch (const EQeltError &e) {
            error = e.Message();
        }
    }
    TLoopProgress::FreeInstance();
    TMappingError::FreeInstance();
    TPanelStatus::FreeInstance();
    return error;
}
