/*
 * Ends the diagnostics keepers' life in two steps, saving first and releasing after, and tells
 * which panel their files belong to. Existence is tested before an instance is used, so asking
 * does not depend on a keeper having been made.
 */
#include "diagnostics/DiagnosticsKeepers.h"

#include "diagnostics/IDeviceStatusHistory.h"
#include "diagnostics/uDiagnostics_Advanced.h"
#include "diagnostics/uDiagnostics_MappingErrors.h"
#include "diagnostics/uDiagnostics_SystemStatus.h"

#include <QFileInfo>
#include <QStringList>

QString ReleaseDiagnosticsKeepers()
{
    QStringList errors;
    if (TLoopProgress::Exists() && TLoopProgress::Instance().XMLLoopProgress()) {
        try {
            TLoopProgress::Instance().Save();
        } catch (const EQeltError &e) {
            // Collected rather than passed on, so that one failed save stops neither the next save
            // nor the release.
            errors << e.Message();
        }
    }
    if (TAnalogStatus::Exists() && TAnalogStatus::Instance().XMLAnalogStatus()) {
        QString error;
        if (!TAnalogStatus::Instance().Save(error))
            errors << error;
    }
    TLoopProgress::FreeInstance();
    TMappingError::FreeInstance();
    TPanelStatus::FreeInstance();
    TMessageCounter::FreeInstance();
    TAnalogStatus::FreeInstance();
    DeviceStatusHistory.reset();
    return errors.join(QLatin1Char('\n'));
}

QString DiagnosticsKeepersPanelName()
{
    QString file;
    if (TLoopProgress::Exists() && TLoopProgress::Instance().XMLLoopProgress())
        file = TLoopProgress::Instance().Filename();
    else if (TAnalogStatus::Exists() && TAnalogStatus::Instance().XMLAnalogStatus())
        file = TAnalogStatus::Instance().Filename();
    // Only the last suffix is dropped: "Hall.2.xml" gives "Hall.2".
    return file.isEmpty() ? QString() : QFileInfo(file).completeBaseName();
}
