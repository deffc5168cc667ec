#include "foundation/SettingsStore.h"

#include <QSettings>

std::unique_ptr<QSettings> OpenSettingsStore(const QString &fileName)
{
    if (fileName.isEmpty())
        return std::make_unique<QSettings>(QString::fromLatin1(kSettingsOrganisation),
                                           QString::fromLatin1(kSettingsApplication));
    return std::make_unique<QSettings>(fileName, QSettings::IniFormat);
}
