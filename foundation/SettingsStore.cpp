#include "foundation/SettingsStore.h"

#include <QSettings>

std::unique_ptr<QSettings> OpenSettingsStore(const QString &fileName)
{
    if (fileName.isEmpty())
        return std::make_unique<QSettings>(QString::fromLatin1(kSettingsOrganisation),
                                           QString::fromLatin1(kSettingsApplication));
    return std::make_unique<QSettings>(fileName, QSettings::IniFormat);
}

QString ReadSettingsTextOr(const QString &fileName, const char *name, const char *fallback)
{
    const std::unique_ptr<QSettings> store = OpenSettingsStore(fileName);
    const QVariant v = store->value(QStringLiteral("Settings/%1").arg(QLatin1String(name)));
    const QString text = v.typeId() == QMetaType::QString ? v.toString() : QString();
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}
