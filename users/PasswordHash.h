#pragma once
// How the users file keeps passwords: never the password itself, only a slow salted hash.
//
// Stored form: "pbkdf2$ITER$SALT$HASH": PBKDF2-HMAC-SHA256 (OpenSSL PKCS5_PBKDF2_HMAC) over the
// password's UTF-8 bytes, ITER iterations in decimal, a 16-byte SALT and the 32-byte HASH each in
// Base64 (standard alphabet, "=" padding): at most 83 characters. One salt per user: a user's current
// password and its history share it, so checking a new password against the history derives it once.
//
// Files of earlier versions hold the MD5 digest of the password (32 hexadecimal digits, MD5Hex of
// Crypto.h). VerifyPassword still accepts that form; the store rewrites it at the next good logon.
//
// The empty password has no hash: it is stored as the empty text, which no password verifies.
#include <QByteArray>
#include <QHash>
#include <QString>

inline constexpr int kDefaultPasswordIterations = 200000;
// A stored count outside 1 … kMaxPasswordIterations is no hash of ours (and would stall a logon).
inline constexpr int kMaxPasswordIterations = 10000000;
inline constexpr int kPasswordSaltBytes = 16;
inline constexpr int kPasswordHashBytes = 32;

struct TPasswordHash
{
    int Iterations = 0;
    QByteArray Salt; // kPasswordSaltBytes
    QByteArray Hash; // kPasswordHashBytes
};

// Parses the stored form; false for anything else (a legacy digest included).
bool ParsePasswordHash(const QString &aStored, TPasswordHash &aHash);
bool IsPasswordHash(const QString &aStored);
// 32 hexadecimal digits (either case): the MD5 digest earlier versions stored.
bool IsLegacyPasswordDigest(const QString &aStored);

// kPasswordSaltBytes random bytes (RAND_bytes); empty when the system has no random numbers.
QByteArray NewPasswordSalt();
// The stored form of aPassword under aSalt. Empty for an empty password, a salt of the wrong size,
// an iteration count outside 1 … kMaxPasswordIterations, or a failure of the derivation.
QString HashPassword(const QString &aPassword, const QByteArray &aSalt, int aIterations);
// The salt of a stored hash; empty for any other form.
QByteArray PasswordSaltOf(const QString &aStored);

// Whether aTyped is the password aStored was made from (the hash compared in constant time). False
// for an empty stored text and for a text of neither form.
bool VerifyPassword(const QString &aStored, const QString &aTyped);

// Compares one typed password with several stored ones, deriving it once per distinct salt and
// iteration count (a user's history shares one salt).
class TPasswordMatcher
{
public:
    explicit TPasswordMatcher(const QString &aTyped) : fTyped(aTyped) {}
    bool Matches(const QString &aStored);

private:
    QString fTyped;
    QHash<QByteArray, QByteArray> fDerived; // iterations + "$" + salt -> derived hash
};

// A one-time password for a new account or a reset: 4 bytes of RAND_bytes as 8 lower-case
// hexadecimal digits. Empty when the system has no random numbers.
QString NewTemporaryPassword();
