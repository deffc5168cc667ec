#include "diagnostics/DiagnosticsEnvironment.h"

#include "foundation/QELTGlobal.h"
#include "foundation/QeltError.h"

QString TDiagnosticsEnvironment::Folder() const
{
    QString folder = DataFolder.isEmpty() ? AppFolder : DataFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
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
    const int version = aText.trimmed().toInt(&ok);
    return ok ? version : 0;
}
