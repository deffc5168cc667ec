// The new addressable-panel document as a new panel receives it: now, the default codes from the
// settings, every code and key enciphered with the installation key.
#include "foundation/XMLTemplatesKAV.h"

#include "foundation/Crypto.h"
#include "foundation/QeltError.h"
#include "foundation/RegIniComponent.h"
#include "foundation/SettingsStore.h"

#include <QSettings>

TKAVDefaultCodes ReadKAVDefaultCodes(const QString &settingsFile)
{
    return {ReadSettingsTextOr(settingsFile, KAVDefaultPasswordValue, KAVDefaultPassword),
            ReadSettingsTextOr(settingsFile, KAVDefaultLevel1PasswordValue, KAVDefaultLevel1Password),
            ReadSettingsTextOr(settingsFile, KAVDefaultAnnunciatorPasswordValue, KAVDefaultAnnunciatorPassword)};
}

QString GetNewKAVPanelXML(const QString &panelName, const QString &model, const QString &settingsFile)
{
    // A code the cipher could not take would leave the new panel without its passwords: refuse it.
    const auto encipher = [](const QString &plain) {
        const QString cipher = EncryptWithInstallKey(plain);
        if (cipher.isEmpty() && !plain.isEmpty())
            throw EQeltError(QString::fromLatin1(KAVCannotEncipherCodes));
        return cipher;
    };
    return BuildNewKAVPanelXML(panelName, model, QDateTime::currentDateTime(), ReadKAVDefaultCodes(settingsFile),
                               encipher);
}
