// Stored codes (panel passwords, IP-account keys, the conventional access codes, the remembered user
// name) come back from documents and settings as outside text. This target runs any text through the
// real decipher paths: both cipher pairs of the crypto unit and the addressable-panel key store with
// the installation-key cipher. Deciphering must answer a text or the empty text, never crash; and a
// text enciphered here must decipher to itself.
#include "file_formats/IKAVPanelKeys.h"
#include "foundation/QeltError.h"
#include "fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace {

// Enciphering derives nothing new per call (the keys are cached) but is not free: only short texts
// take the round trip.
constexpr std::size_t kRoundTripMax = 256;

void ReadStoredCode(TKAVKeyTable table, const char *key, const char *attribute, const QString &stored)
{
    const TKAVAttributeAccess access{[&](const char *a) {
                                         return qstrcmp(a, attribute) == 0 ? stored : QString();
                                     },
                                     [](const char *, const QString &) {}};
    QString value;
    try {
        KAVReadByKey(table, access, QString::fromLatin1(key), value, KAVInstallKeyCipher());
    } catch (const EQeltError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (const int failed = qeltfuzz::Start(argc, argv, true))
        return failed;
    // The phrase in force is a settings value; the fuzz run uses its default and leaves the user's
    // settings alone.
    SetBuiltInPhraseSource([] { return QString::fromLatin1(kDefaultBuiltInPhrase); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QString &text : {QString::fromLatin1(bytes), QString::fromUtf8(bytes)}) {
        DecryptWithBuiltInPhrase(text);
        DecryptWithInstallKey(text);
        ReadStoredCode(KAVPanelKeys(), "Password", "Password", text);
        ReadStoredCode(KAVIPAccountKeys(), "Encryption_Key", "EncryptionKey", text);
    }

    // Any Latin-1 text survives a round trip through each pair (the install-key pair cuts at its own
    // key, which a text of this size could only hold by chance).
    if (size == 0 || size > kRoundTripMax)
        return 0;
    const QString plain = QString::fromLatin1(bytes);
    if (DecryptWithBuiltInPhrase(EncryptWithBuiltInPhrase(plain)) != plain)
        __builtin_trap();
    if (!bytes.contains(InstallKey()) && DecryptWithInstallKey(EncryptWithInstallKey(plain)) != plain)
        __builtin_trap();
    return 0;
}
