// The installation-key cipher pair for the key stores.
#include "file_formats/IKAVPanelKeys.h"

#include "foundation/Crypto.h"

TKAVKeyCipher KAVInstallKeyCipher()
{
    return {[](const QString &t) { return EncryptWithInstallKey(t); },
            [](const QString &t) { return DecryptWithInstallKey(t); }};
}
