/*
 * Turns passwords into salted PBKDF2 texts, reads such texts back and checks typed passwords
 * against them or against older MD5 digests. ParsePasswordHash is the single gate for the stored
 * form: the salt lookup and the matcher both go through it. Failures travel as empty values:
 * without random numbers the salt is empty, HashPassword refuses it and returns an empty text,
 * which matches no password. Callers therefore have to test for empty before they store a result.
 */
#include "users/PasswordHash.h"

#include "foundation/Crypto.h"

#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

constexpr QLatin1StringView kScheme{"pbkdf2"};
constexpr QChar kSeparator = QLatin1Char('$');
constexpr int kLegacyDigestLength = 32;
constexpr int kTemporaryPasswordBytes = 4;

QByteArray RandomBytes(int aCount)
{
    QByteArray bytes(aCount, Qt::Uninitialized);
    // The buffer starts uninitialised, so on failure an empty array is returned in its place.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), aCount) != 1)
        return {};
    return bytes;
}

// PBKDF2-HMAC-SHA256 of the password's UTF-8 bytes; empty on failure.
QByteArray Derive(const QString &aPassword, const QByteArray &aSalt, int aIterations)
{
    const QByteArray password = aPassword.toUtf8();
    QByteArray out(kPasswordHashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(aSalt.constData()), int(aSalt.size()),
                          aIterations, EVP_sha256(), kPasswordHashBytes,
                          reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        return {};
    return out;
}

// Two empty arrays do not match, so a derivation that failed cannot pass for a hit. The sizes are
// compared first because CRYPTO_memcmp reads the same number of bytes from both.
bool SameBytes(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size() && !a.isEmpty()
           && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

bool DecodeBase64(const QString &aText, int aSize, QByteArray &aBytes)
{
    // Without the abort option Qt skips characters outside the alphabet, and a damaged text could
    // still decode.
    const auto decoded =
        QByteArray::fromBase64Encoding(aText.toLatin1(),
                                       QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != aSize)
        return false;
    aBytes = decoded.decoded;
    return true;
}

} // namespace

bool ParsePasswordHash(const QString &aStored, TPasswordHash &aHash)
{
    const QStringList parts = aStored.split(kSeparator);
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    // Comparing with QString::number also refuses leading zeros: "007" parses as 7, which prints
    // as "7".
    const int iterations = parts[1].toInt(&ok);
    // Only plain decimal digits: "+5" or " 5" are no form of ours.
    if (!ok || iterations < 1 || iterations > kMaxPasswordIterations || parts[1] != QString::number(iterations))
        return false;
    // Filled locally, so aHash keeps its old value when a later part is refused.
    TPasswordHash hash;
    hash.Iterations = iterations;
    if (!DecodeBase64(parts[2], kPasswordSaltBytes, hash.Salt)
        || !DecodeBase64(parts[3], kPasswordHashBytes, hash.Hash))
        return false;
    aHash = hash;
    return true;
}

bool IsPasswordHash(const QString &aStored)
{
    TPasswordHash hash;
    return ParsePasswordHash(aStored, hash);
}

bool IsLegacyPasswordDigest(const QString &aStored)
{
    if (aStored.size() != kLegacyDigestLength)
        return false;
    for (const QChar c : aStored)
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            return false;
    return true;
}

QByteArray NewPasswordSalt()
{
    return RandomBytes(kPasswordSaltBytes);
}

QString HashPassword(const QString &aPassword, const QByteArray &aSalt, int aIterations)
{
    if (aPassword.isEmpty() || aSalt.size() != kPasswordSaltBytes || aIterations < 1
        || aIterations > kMaxPasswordIterations)
        return {};
    const QByteArray hash = Derive(aPassword, aSalt, aIterations);
    if (hash.isEmpty())
        return {};
    // With 200000 iterations this gives 6 + 1 + 6 + 1 + 24 + 1 + 44 = 83 characters, the salt
    // taking 24 in Base64 and the hash 44.
    return QStringList{kScheme, QString::number(aIterations), QString::fromLatin1(aSalt.toBase64()),
                       QString::fromLatin1(hash.toBase64())}
        .join(kSeparator);
}

// For an MD5 digest the result is empty and HashPassword would refuse it, so such a user needs a
// NewPasswordSalt first.
QByteArray PasswordSaltOf(const QString &aStored)
{
    TPasswordHash hash;
    return ParsePasswordHash(aStored, hash) ? hash.Salt : QByteArray();
}

bool TPasswordMatcher::Matches(const QString &aStored)
{
    if (fTyped.isEmpty() || aStored.isEmpty())
        return false;
    // The stored digest is put in lower case because either case is accepted as a digest.
    if (IsLegacyPasswordDigest(aStored))
        return SameBytes(MD5Hex(fTyped).toLatin1(), aStored.toLower().toLatin1());
    TPasswordHash hash;
    if (!ParsePasswordHash(aStored, hash))
        return false;
    // The count is all digits, so the first "$" ends it and the raw salt bytes cannot make two
    // different pairs share a key.
    const QByteArray key = QByteArray::number(hash.Iterations) + '$' + hash.Salt;
    auto found = fDerived.constFind(key);
    // A failed derivation is kept as an empty value, which SameBytes refuses.
    if (found == fDerived.constEnd())
        found = fDerived.insert(key, Derive(fTyped, hash.Salt, hash.Iterations));
    return SameBytes(found.value(), hash.Hash);
}

bool VerifyPassword(const QString &aStored, const QString &aTyped)
{
    return TPasswordMatcher(aTyped).Matches(aStored);
}

QString NewTemporaryPassword()
{
    const QByteArray bytes = RandomBytes(kTemporaryPasswordBytes);
    return bytes.isEmpty() ? QString() : QString::fromLatin1(bytes.toHex());
}
