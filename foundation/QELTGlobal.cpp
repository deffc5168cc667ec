#include "foundation/QELTGlobal.h"

#include "foundation/QeltError.h"

#include <QDir>

QString AppFolder;
QString CurrentProjectName;
QString HelpSubFolder;
bool IsFourLoopPanel = false;
int LogonRetryCount = 0;
bool ExportAllSystemEvents = false;

namespace {
const char *const kCannotCreateDataFolderText = "Cannot create the data folder %1";
} // namespace

void InitAppFolder()
{
    const QString folder = TKAVFiles::DefaultAppPath();
    if (folder == QLatin1String("/") || !QDir().mkpath(folder))
        throw EQeltError(QString::fromLatin1(kCannotCreateDataFolderText).arg(folder));
    AppFolder = folder;
}
