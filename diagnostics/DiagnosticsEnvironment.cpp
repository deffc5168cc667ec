/*
 * Answers the keepers' questions about their surroundings, with a fallback for version and clock
 * and an exception for a missing folder or edition.
 */
#include "diagnostics/DiagnosticsEnvironment.h"

#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"

QString TDiagnosticsEnvironment::Folder() const
{
    // An empty folder would read and write beside whatever the working directory happens to be.
    if (DataFolder.isEmpty())
        throw EQeltError("The diagnostics need the program's data folder");
    // The slash is added only when absent, so callers can append a file name directly.
    return DataFolder.endsWith(QLatin1Char('/')) ? DataFolder : DataFolder + QLatin1Char('/');
}

int TDiagnosticsEnvironment::Version() const
{
    return DatabaseVersion ? DatabaseVersion() : 0;
}

TChannel TDiagnosticsEnvironment::Edition() const
{
    if (!Channel)
        throw EQeltError("The diagnostics need the running edition");
    return Channel();
}

QString TDiagnosticsEnvironment::NowText() const
{
    return FloatToStrUS(DateTimeToDayNumber(Now ? Now() : QDateTime::currentDateTime()));
}

int DatabaseVersionFromText(const QString &aText)
{
    bool ok = false;
    // " 18 " gives 18; "18.2" and empty text give 0.
    const int version = aText.trimmed().toInt(&ok);
    return ok ? version : 0;
}
