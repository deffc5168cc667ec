/*
 * Keeps an installation identifier on disk, makes a pass phrase from it, and encrypts texts with
 * that phrase or the built-in one. Both go through DerivedKey, which caches derived keys in the
 * shared state under its mutex, and then through the CBC helpers. InitCrypto must run before the
 * install-key pair gives results; TCryptoWarmUp can load the OpenSSL algorithms on another thread
 * ahead of it. FreeCrypto waits for the derivation thread before it clears the state. The digests,
 * the hexadecimal ECB functions and the date code do not need InitCrypto.
 */
#include "foundation/Crypto.h"

#include "foundation/Aside.h"
#include "foundation/PropertyType.h"
#include "foundation/QELTGlobalFiles.h"
#include "foundation/QeltError.h"
#include "foundation/SettingsStore.h"
#include "foundation/crc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryFile>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <future>
#include <memory>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// ---- Messages -----------------------------------------------------------------------------------

const char kErrInstallIdNoFolder[] = "No data folder is set for the installation identifier.";
const char kErrInstallIdCreate[] = "Cannot create the installation identifier \"%1\": %2";
const char kErrInstallIdRead[] = "Cannot read the installation identifier \"%1\": %2";
const char kErrInstallIdDamaged[] =
    "The installation identifier \"%1\" is damaged: it must hold 32 hexadecimal digits.";
const char kErrBlockSize[] = "Out of range";
const char kReasonNotRegular[] = "it is not a regular file";
const char kReasonDanglingLink[] = "it is a symbolic link that points nowhere";
const char kReasonNoFolder[] = "the data folder cannot be created: %1";

constexpr int kAesKeyBytes = 32;
constexpr int kAesBlockBytes = 16;
constexpr int kInstallIdBytes = 16;
// More than any valid identifier file holds; a larger file is damaged, not read whole.
constexpr qint64 kInstallIdMaxFileBytes = 256;
// The phrase key cache holds the install key and the built-in phrase; a changed phrase adds one.
constexpr qsizetype kKeyCacheLimit = 8;

using TAesKey = std::array<unsigned char, kAesKeyBytes>;

// ---- Unit state ---------------------------------------------------------------------------------

struct TCryptoState
{
    // The derivation thread fills the key cache while other threads may be using it, so access to
    // the cache goes through this lock.
    QMutex lock;
    // Hexadecimal MD5 text of the identifier, used as a phrase and not directly as an AES key.
    // Empty before InitCrypto and after FreeCrypto.
    QByteArray installKey;
    QHash<QByteArray, TAesKey> keyCache; // phrase (UTF-8) -> derived key
    std::function<QString()> phraseSource;
};

TCryptoState &State()
{
    static TCryptoState state;
    return state;
}

// Fetched once: an implicit fetch at every cipher initialisation would cost more than the cipher.
// Kept for the life of the process.
const EVP_CIPHER *Aes256Cbc()
{
    // A failed fetch leaves a null that is kept as well, so the users test the pointer each time.
    static EVP_CIPHER *cipher = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    return cipher;
}

const EVP_CIPHER *Aes256Ecb()
{
    static EVP_CIPHER *cipher = EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr);
    return cipher;
}

struct TCtxFree
{
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using TCipherCtx = std::unique_ptr<EVP_CIPHER_CTX, TCtxFree>;

const unsigned char *Bytes(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

// ---- Pass-phrase cipher -------------------------------------------------------------------------

bool DerivedKey(const QByteArray &phrase, TAesKey &key)
{
    TCryptoState &state = State();
    // Held during the derivation too: a caller that needs the key being derived ahead waits here,
    // then finds it in the cache instead of deriving it a second time.
    QMutexLocker locker(&state.lock);
    const auto found = state.keyCache.constFind(phrase);
    if (found != state.keyCache.constEnd()) {
        key = found.value();
        return true;
    }
    // The salt is the same for each phrase, so a phrase gives the same key in every run;
    // decrypting stored texts depends on that.
    const QByteArray salt(kPhraseKeySalt);
    if (PKCS5_PBKDF2_HMAC(phrase.constData(), int(phrase.size()), Bytes(salt), int(salt.size()),
                          kPhraseKeyIterations, EVP_sha256(), kAesKeyBytes, key.data())
        != 1)
        return false;
    // The whole cache is dropped when a ninth phrase arrives. That costs only new derivations, as
    // nothing but this function reads the cache.
    if (state.keyCache.size() >= kKeyCacheLimit)
        state.keyCache.clear();
    state.keyCache.insert(phrase, key);
    return true;
}

// IV followed by the CBC cipher text; empty on failure.
QByteArray CbcEncrypt(const TAesKey &key, const QByteArray &plain)
{
    // Room for the IV, the text and one block of padding. Five bytes of text get a buffer of 37
    // and give 32 bytes: 16 of IV and one padded block. Sixteen bytes give 48, since padding then
    // takes a whole block.
    QByteArray out(kAesBlockBytes + plain.size() + kAesBlockBytes, Qt::Uninitialized);
    auto *iv = reinterpret_cast<unsigned char *>(out.data());
    if (RAND_bytes(iv, kAesBlockBytes) != 1)
        return {};
    TCipherCtx ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalLen = 0;
    unsigned char *body = iv + kAesBlockBytes;
    // Update and Final write one after the other behind the IV, so the offset passed to Final is
    // what Update reported.
    if (!ctx || !Aes256Cbc() || EVP_EncryptInit_ex2(ctx.get(), Aes256Cbc(), key.data(), iv, nullptr) != 1
        || EVP_EncryptUpdate(ctx.get(), body, &written, Bytes(plain), int(plain.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), body + written, &finalLen) != 1)
        return {};
    out.truncate(kAesBlockBytes + written + finalLen);
    return out;
}

// Reverse of CbcEncrypt; false for a text too short, not of whole blocks, or with bad padding.
bool CbcDecrypt(const TAesKey &key, const QByteArray &data, QByteArray &plain)
{
    // The least valid input is 32 bytes, because even an empty text is padded to one block behind
    // the IV.
    if (data.size() < 2 * kAesBlockBytes || data.size() % kAesBlockBytes != 0)
        return false;
    const qsizetype bodySize = data.size() - kAesBlockBytes;
    // One block more than the body, as OpenSSL may ask for that much room while decrypting; the
    // surplus is cut off at the end.
    plain.resize(bodySize + kAesBlockBytes);
    auto *out = reinterpret_cast<unsigned char *>(plain.data());
    TCipherCtx ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalLen = 0;
    // The first 16 bytes of the data serve as the IV, and the cipher text starts behind them.
    // Final checks the padding, so its failure must be treated like any other.
    if (!ctx || !Aes256Cbc() || EVP_DecryptInit_ex2(ctx.get(), Aes256Cbc(), key.data(), Bytes(data), nullptr) != 1
        || EVP_DecryptUpdate(ctx.get(), out, &written, Bytes(data) + kAesBlockBytes, int(bodySize)) != 1
        || EVP_DecryptFinal_ex(ctx.get(), out + written, &finalLen) != 1)
        return false;
    plain.truncate(written + finalLen);
    return true;
}

QString EncryptWithPhrase(const QByteArray &phrase, const QByteArray &plain)
{
    TAesKey key;
    // An empty phrase is refused before a key is derived from it.
    if (phrase.isEmpty() || !DerivedKey(phrase, key))
        return {};
    const QByteArray cipher = CbcEncrypt(key, plain);
    // The IV is random, so encrypting the same text twice gives different results; compare
    // decrypted texts, not encrypted ones.
    return cipher.isEmpty() ? QString() : QString::fromLatin1(cipher.toBase64());
}

// False on any failure; plain then holds nothing useful.
bool DecryptWithPhrase(const QByteArray &phrase, const QString &text, QByteArray &plain)
{
    TAesKey key;
    if (phrase.isEmpty() || text.isEmpty() || !DerivedKey(phrase, key))
        return false;
    // Without the abort option Qt skips characters outside the alphabet, and a damaged text would
    // be decoded as if it were whole.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(),
                                       QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    return CbcDecrypt(key, *decoded, plain);
}

// ---- Digest and ECB helpers ---------------------------------------------------------------------

QByteArray Digest(const EVP_MD *md, const QByteArray &data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.constData(), size_t(data.size()), digest, &length, md, nullptr) != 1)
        return {};
    // Only the bytes the algorithm produced are converted: MD5 gives 16 bytes, hence 32 lower-case
    // digits.
    return QByteArray(reinterpret_cast<const char *>(digest), length).toHex();
}

// AES-256-ECB over whole blocks, no padding; empty on failure.
QByteArray EcbCrypt(const QByteArray &input, const QByteArray &key, bool encrypt)
{
    QByteArray out(input.size() + kAesBlockBytes, Qt::Uninitialized);
    auto *dst = reinterpret_cast<unsigned char *>(out.data());
    TCipherCtx ctx(EVP_CIPHER_CTX_new());
    int written = 0;
    int finalLen = 0;
    // The key's size is tested before initialisation because OpenSSL reads 32 bytes from the
    // pointer without knowing its length.
    if (!ctx || !Aes256Ecb() || key.size() != kAesKeyBytes
        || EVP_CipherInit_ex2(ctx.get(), Aes256Ecb(), Bytes(key), nullptr, encrypt ? 1 : 0, nullptr) != 1
        || EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1
        || EVP_CipherUpdate(ctx.get(), dst, &written, Bytes(input), int(input.size())) != 1
        || EVP_CipherFinal_ex(ctx.get(), dst + written, &finalLen) != 1)
        return {};
    out.truncate(written + finalLen);
    return out;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Accepts digits of either letter case, though the identifiers created here are lower case.
bool IsInstallId(const QByteArray &text)
{
    if (text.size() != 2 * kInstallIdBytes)
        return false;
    for (const char c : text)
        if (HexDigitValue(c) < 0)
            return false;
    return true;
}

// Returns the new identifier, or an empty array when another process put one in place first; any
// other failure throws.
QByteArray CreateInstallationId(const QString &fileName)
{
    const auto fail = [&](const QString &why) {
        return EQeltError(QString::fromLatin1(kErrInstallIdCreate).arg(fileName, why));
    };
    unsigned char random[kInstallIdBytes];
    if (RAND_bytes(random, kInstallIdBytes) != 1)
        throw fail(QStringLiteral("no random numbers available"));
    const QByteArray id = QByteArray(reinterpret_cast<const char *>(random), kInstallIdBytes).toHex();

    // Written beside the target and renamed into place: the temporary file is created readable by
    // its owner only, and the rename never replaces an identifier that appeared meanwhile.
    QTemporaryFile temp(fileName + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw fail(temp.errorString());
    // The content is forced to disk before the rename, so that after a crash the final name does
    // not refer to a file whose data was never stored.
    if (temp.write(id) != id.size() || !temp.flush() || ::fsync(temp.handle()) != 0)
        throw fail(temp.errorString());
    if (!temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw fail(temp.errorString());
    temp.close();
    if (!temp.rename(fileName)) {
        if (QFile::exists(fileName))
            return {}; // another start created it first: read that one
        throw fail(temp.errorString());
    }
    // After the rename the temporary object refers to the identifier itself and would delete it on
    // destruction. Until this line removal stays on, which clears the file away when a step above
    // throws.
    temp.setAutoRemove(false);
    return id;
}

// Opens the identifier for reading, refusing anything but a regular file (a link to one is followed).
// The file is opened without waiting and checked on the open handle: a named pipe or a device put in
// its place would otherwise hold start-up for as long as it pleases, without a window.
void OpenRegularFile(QFile &file)
{
    const auto fail = [&](const QString &why) {
        return EQeltError(QString::fromLatin1(kErrInstallIdRead).arg(file.fileName(), why));
    };
    // Should the path lead to a terminal, O_NOCTTY keeps it from becoming the process's
    // controlling one; O_CLOEXEC keeps the handle from programs started later.
    const int fd =
        ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st
    {};
    // Testing the open handle instead of the name leaves no gap in which the file could be
    // exchanged between test and use.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw fail(QString::fromLatin1(kReasonNotRegular));
    }
    // From here the QFile owns the handle and closes it; on the failing paths this function has to
    // do so.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw fail(file.errorString());
    }
}

} // namespace

// ---- Start-up -----------------------------------------------------------------------------------

QByteArray ReadOrCreateInstallationId(const QString &dataFolder)
{
    if (dataFolder.isEmpty())
        throw EQeltError(kErrInstallIdNoFolder);
    const QString fileName = QDir(dataFolder).filePath(QString::fromLatin1(kInstallIdFileName));
    const QFileInfo info(fileName);
    // exists() follows links, so a dangling link looks like a missing file and would otherwise
    // lead to the creation branch below.
    if (info.isSymLink() && !info.exists())
        throw EQeltError(
            QString::fromLatin1(kErrInstallIdRead).arg(fileName, QString::fromLatin1(kReasonDanglingLink)));
    if (!info.exists()) {
        QString reason;
        // The folder is made only when there is no identifier yet; an existing one is read without
        // touching the folder.
        if (!MakePrivateFolderPath(dataFolder, reason))
            throw EQeltError(QString::fromLatin1(kErrInstallIdCreate)
                                 .arg(fileName, QString::fromLatin1(kReasonNoFolder).arg(reason)));
        const QByteArray created = CreateInstallationId(fileName);
        // An empty result means another start was quicker, and control falls through to read its
        // file.
        if (!created.isEmpty())
            return created;
    }
    QFile file(fileName);
    OpenRegularFile(file);
    // Trimming lets a file pass that an editor ended with a line break.
    const QByteArray id = file.read(kInstallIdMaxFileBytes).trimmed();
    if (file.error() != QFileDevice::NoError)
        throw EQeltError(QString::fromLatin1(kErrInstallIdRead).arg(fileName, file.errorString()));
    // A damaged identifier is reported, not replaced: a new one would change the install key, and
    // texts encrypted with the old key could no longer be read.
    if (!IsInstallId(id))
        throw EQeltError(QString::fromLatin1(kErrInstallIdDamaged).arg(fileName));
    return id;
}

namespace {

// The start's warm-up, and the install key's derivation ahead of its first use.
std::future<void> gWarmUp;
// A future from std::async waits for its thread when it is destroyed, so the derivation cannot be
// left running unnoticed.
std::future<void> gDerivation;

} // namespace

TCryptoWarmUp::TCryptoWarmUp()
{
    // A second warm-up object waits for the first one's work before it starts its own.
    AwaitAside(gWarmUp);
    // Without a thread, the first use makes it all ready, as without the warm-up.
    gWarmUp = StartAside([] {
        // The results are thrown away; the calls are made for their side effect, as the first use
        // of the random generator, each cipher and each digest is what loads them.
        unsigned char byte = 0;
        RAND_bytes(&byte, 1);
        Aes256Cbc();
        Aes256Ecb();
        Digest(EVP_md5(), QByteArrayLiteral("0"));
        Digest(EVP_sha256(), QByteArrayLiteral("0"));
    });
}

TCryptoWarmUp::~TCryptoWarmUp()
{
    // Ends the thread's work within this object's lifetime, and does nothing if InitCrypto has
    // already waited for it.
    AwaitAside(gWarmUp);
}

// May be called again, for instance with another folder. If the identifier cannot be read this
// throws with the state already cleared, so the install-key pair returns empty texts rather than
// working with the former key.
void InitCrypto(const QString &dataFolder, bool aDeriveAhead)
{
    AwaitAside(gWarmUp);
    FreeCrypto();
    const QByteArray id = ReadOrCreateInstallationId(dataFolder);
    // The digest is taken over the identifier's text, not the 16 bytes it stands for, so changing
    // the letter case of its digits would give another key.
    const QByteArray key = MD5Hex(QString::fromLatin1(id)).toLatin1();
    {
        TCryptoState &state = State();
        QMutexLocker locker(&state.lock);
        state.installKey = key;
    }
    // The key is captured by value because the thread may still be running after this function has
    // returned.
    if (aDeriveAhead) // without a thread, derived at its first use instead
        gDerivation = StartAside([key] {
            TAesKey derived;
            DerivedKey(key, derived);
        });
}

void FreeCrypto()
{
    // Must come before the lock: the derivation needs the same mutex, and waiting for it while
    // holding that would never end. It also prevents a late key from landing in the emptied cache.
    AwaitAside(gDerivation);
    TCryptoState &state = State();
    QMutexLocker locker(&state.lock);
    // The phrase source is left in place, so InitCrypto, which calls this function, does not undo
    // SetBuiltInPhraseSource.
    state.installKey.clear();
    state.keyCache.clear();
}

// The reference follows the state and turns empty with FreeCrypto, so the cipher pair below takes
// a copy first.
const QByteArray &InstallKey()
{
    return State().installKey;
}

void SetBuiltInPhraseSource(std::function<QString()> source)
{
    TCryptoState &state = State();
    QMutexLocker locker(&state.lock);
    state.phraseSource = std::move(source);
}

QString BuiltInPhrase()
{
    // Copied under the lock and called outside it, so that a source which uses functions of this
    // unit does not meet a mutex its own thread holds.
    std::function<QString()> source;
    {
        TCryptoState &state = State();
        QMutexLocker locker(&state.lock);
        source = state.phraseSource;
    }
    return source ? source() : ReadSettingsTextOr({}, kBuiltInPhraseSetting, kDefaultBuiltInPhrase);
}

// ---- Cipher pairs -------------------------------------------------------------------------------

QString EncryptWithBuiltInPhrase(const QString &Text)
{
    if (Text.isEmpty())
        return {};
    // The phrase is taken as UTF-8 but the text as Latin-1, so only Latin-1 characters survive the
    // round trip.
    return EncryptWithPhrase(BuiltInPhrase().toUtf8(), Text.toLatin1());
}

QString DecryptWithBuiltInPhrase(const QString &Text)
{
    QByteArray plain;
    // A failure gives an empty text, which a caller cannot tell from an encrypted empty one.
    if (!DecryptWithPhrase(BuiltInPhrase().toUtf8(), Text, plain))
        return {};
    return QString::fromLatin1(plain);
}

QString EncryptWithInstallKey(const QString &Text)
{
    const QByteArray key = InstallKey();
    if (Text.isEmpty() || key.isEmpty())
        return {};
    // The key is appended as an end mark, which DecryptWithInstallKey looks for.
    return EncryptWithPhrase(key, Text.toLatin1() + key);
}

QString DecryptWithInstallKey(const QString &Text)
{
    const QByteArray key = InstallKey();
    QByteArray plain;
    if (key.isEmpty() || !DecryptWithPhrase(key, Text, plain))
        return {};
    // Everything before the first occurrence of the key is the text: "abc" followed by the key is
    // found at 3 and gives "abc". Without the mark the result is empty, even if the decryption
    // itself succeeded.
    const qsizetype at = plain.indexOf(key);
    return at < 0 ? QString() : QString::fromLatin1(plain.left(at));
}

// ---- Digests ------------------------------------------------------------------------------------

QString MD5Hex(const QString &Text)
{
    if (Text.isEmpty())
        return {};
    return QString::fromLatin1(Digest(EVP_md5(), Text.toLatin1()));
}

QByteArray SHA256Hex(QByteArrayView Text)
{
    // Each byte is read as a Latin-1 character and hashed as UTF-8. ASCII is unchanged, but a byte
    // E9 goes in as the two bytes C3 A9, so the result then differs from a digest of the raw
    // bytes.
    return Digest(EVP_sha256(), QString::fromLatin1(Text).toUtf8());
}

QByteArray SHA512Hex(QByteArrayView Text)
{
    return Digest(EVP_sha512(), QString::fromLatin1(Text).toUtf8());
}

// ---- AES-256-ECB over hexadecimal texts ---------------------------------------------------------

QByteArray LoadAESKeyFromHex(QByteArrayView KeyHex)
{
    // The argument is the last index, so 31 asks for 32 bytes. Digits missing from a short key
    // count as F, and surplus ones are ignored.
    return HexToBytes(KeyHex, kAesKeyBytes - 1);
}

QByteArray AES256EncryptHex(QByteArrayView PlainHex, QByteArrayView KeyHex)
{
    if (PlainHex.isEmpty())
        return {};
    const QByteArray cipher =
        EcbCrypt(HexToPaddedBytes(PlainHex, kAesBlockBytes), LoadAESKeyFromHex(KeyHex), true);
    const qsizetype n = PlainHex.size() / 2;
    // Rounds the length up to whole blocks and drops a block that is padding alone. Twenty bytes
    // are padded to 32 and all 32 are kept; sixteen are also padded to 32, but only the first 16
    // are kept.
    const qsizetype kept = (n + kAesBlockBytes - 1) / kAesBlockBytes * kAesBlockBytes;
    return cipher.left(kept);
}

QByteArray AES256DecryptHex(QByteArrayView CipherHex, QByteArrayView KeyHex)
{
    if (CipherHex.isEmpty())
        return {};
    // The padding helper adds a block to input that is already of whole blocks, so the decrypted
    // data ends with 16 meaningless bytes. ECB treats blocks separately, so the ones before it are
    // unaffected.
    QByteArray plain = EcbCrypt(HexToPaddedBytes(CipherHex, kAesBlockBytes), LoadAESKeyFromHex(KeyHex), false);
    // An empty result of a failed decryption leaves here, before its length bytes are read.
    if (plain.size() < 2)
        return plain;
    // The first two plaintext bytes hold its length, high byte first, themselves included.
    const qsizetype length = (qsizetype(uint8_t(plain[0])) << 8) | uint8_t(plain[1]);
    // Leading bytes 00 0A keep ten bytes, of which eight are content. A length greater than the
    // data leaves it uncut, with the extra block still on it.
    if (plain.size() >= length)
        plain.truncate(length);
    return plain;
}

// ---- Hexadecimal --------------------------------------------------------------------------------

QByteArray HexToBytes(QByteArrayView Hex, qsizetype LastIndex)
{
    // The padding helper passes -1 when there is no complete pair of digits.
    if (LastIndex < 0)
        return {};
    const auto digit = [&](qsizetype at) {
        // A digit that is missing or not hexadecimal counts as 15 and raises no error: "4G"
        // becomes 4F.
        const int value = at < Hex.size() ? HexDigitValue(Hex[at]) : -1;
        return value < 0 ? 15 : value;
    };
    QByteArray bytes(LastIndex + 1, Qt::Uninitialized);
    for (qsizetype i = 0; i <= LastIndex; ++i)
        bytes[i] = char(16 * digit(2 * i) + digit(2 * i + 1));
    return bytes;
}

QByteArray HexToPaddedBytes(QByteArrayView Hex, int BlockSize)
{
    // The pad count is stored in a single byte, hence the upper bound; the lower one keeps the
    // modulo from dividing by zero.
    if (BlockSize < 1 || BlockSize > 255)
        throw EQeltError(kErrBlockSize);
    const qsizetype n = Hex.size() / 2;
    // Padding is always added, between 1 and BlockSize bytes: with blocks of 16, 20 bytes get 12
    // more and 16 bytes get 16. An odd last digit is dropped by the halving above.
    const int pad = BlockSize - int(n % BlockSize);
    return HexToBytes(Hex, n - 1) + QByteArray(pad, char(pad));
}

QString ByteToHex(uint8_t b)
{
    static const char digits[] = "0123456789ABCDEF";
    const QChar pair[2] = {QLatin1Char(digits[b >> 4]), QLatin1Char(digits[b & 0x0F])};
    return QString(pair, 2);
}

QString BytesToHex(QByteArrayView Data)
{
    return QString::fromLatin1(Data.toByteArray().toHex().toUpper());
}

// ---- Daily date code ----------------------------------------------------------------------------

uint16_t DailyDateCodeSeed(uint8_t Channel)
{
    static constexpr struct
    {
        TChannel Channel;
        uint16_t Seed;
    } kSeeds[] = {
        {KAV_QYX, kDateCodeSeedKAV_QYX},
        {KAV_DRL, kDateCodeSeedKAV_DRL},
    };
    // Channels not in the table share the one seed returned after the loop.
    for (const auto &entry : kSeeds)
        if (entry.Channel == Channel)
            return entry.Seed;
    return kDateCodeSeedOther;
}

QByteArray GetDailyDateCode(uint8_t Channel, const QDate &Date)
{
    // Month and day with leading zeros, "/" as separator, whatever the locale: 10 characters.
    const QString text = Date.toString(QStringLiteral("MM/dd/yyyy"));
    const uint16_t crc = CalcCRC16(text, DailyDateCodeSeed(Channel));
    // Filled with zeros to at least four lower-case digits, so a checksum of 2F reads "002f".
    return QByteArray::number(crc, 16).rightJustified(4, '0');
}

QByteArray GetDailyDateCode(uint8_t Channel)
{
    // Uses the local date, so the code changes at local midnight.
    return GetDailyDateCode(Channel, QDate::currentDate());
}
