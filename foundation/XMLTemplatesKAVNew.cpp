// The new addressable-panel document as a new panel receives it: now, the default codes from the
// settings, every code and key enciphered with the installation key.
#include "foundation/XMLTemplatesKAV.h"

#include "foundation/Crypto.h"
#include "foundation/RegIniComponent.h"
#include "foundation/SettingsStore.h"

#include <QSettings>

TKAVDefaultCodes ReadKAVDefaultCodes(const QString &settingsFile)
{
    const std::unique_ptr<QSettings> store = OpenSettingsStore(settingsFile);
    const auto read = [&store](const char *name, const char *fallback) {
        const QVariant v = store->value(QStringLiteral("%1/%2").arg(QLatin1String(kSettingsSection),
                                                                    QLatin1String(name)));
        const QString text = v.typeId() == QMetaType::QString ? v.toString() : QString();
        return text.isEmpty() ? QString::fromLatin1(fallback) : text;
    };
    return {read(KAVDefaultPasswordValue, KAVDefaultPassword),
            read(KAVDefaultLevel1PasswordValue, KAVDefaultLevel1Password),
            read(KAVDefaultAnnunciatorPasswordValue, KAVDefaultAnnunciatorPassword)};
}

QString GetNewKAVPanelXML(const QString &panelName, const QString &model, const QString &settingsFile)
{
    return BuildNewKAVPanelXML(panelName, model, QDateTime::currentDateTime(), ReadKAVDefaultCodes(settingsFile),
                               [](const QString &plain) { return EncryptWithInstallKey(plain); });
}
