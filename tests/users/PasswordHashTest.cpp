// The stored password forms: the hash, the digest of earlier versions, and one-time passwords.
#include "foundation/Crypto.h"
#include "users/PasswordHash.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Pins the text form in which passwords are stored and what is accepted back from it. Cases with a
// fixed salt compare HashPassword with known strings, so a change of salt encoding, iteration
// field or digest shows at once; cases with a fresh salt pass the result back through
// VerifyPassword or TPasswordMatcher. The helper returns the bytes 0 to 15, whose Base64 text is
// the salt field of the expected strings.
QByteArray Salt0To15()
{
    QByteArray salt;
    // The first byte is zero, so the salt is appended byte by byte; taken as a C string it would
    // end there.
    for (char i = 0; i < 16; ++i)
        salt.append(i);
    return salt;
}

// Known answers of Python's hashlib.pbkdf2_hmac("sha256", password UTF-8, bytes 0..15, iterations).
TEST(PasswordHash, KnownAnswersOfAnIndependentTool)
{
    EXPECT_EQ(HashPassword("Abcdef1!", Salt0To15(), 1000),
              "pbkdf2$1000$AAECAwQFBgcICQoLDA0ODw==$3+TTx2HGSDTCNV1AYbldibsc81zJjyhHY3/X3OWHPsw=");
    // The "ë" takes two bytes in UTF-8, so this answer is missed if the password is hashed as
    // Latin-1.
    EXPECT_EQ(HashPassword(QString::fromUtf8("Zoë#1xyz"), Salt0To15(), 3),
              "pbkdf2$3$AAECAwQFBgcICQoLDA0ODw==$0huNB0iAzP6u0/olHFCEGmxqsjFlIXg0uS+wMOzRDPY=");
}

TEST(PasswordHash, TheStoredFormVerifiesOnlyItsPassword)
{
    const QString stored = HashPassword("Abcdef1!", NewPasswordSalt(), kDefaultPasswordIterations);
    // 16 salt bytes make 22 Base64 characters and "==", 32 digest bytes make 43 and "=". With the
    // 200000 field the whole text is 83 characters long.
    EXPECT_TRUE(
        QRegularExpression(R"(^pbkdf2\$200000\$[A-Za-z0-9+/]{22}==\$[A-Za-z0-9+/]{43}=$)").match(stored).hasMatch())
        << stored.toStdString();
    EXPECT_LT(stored.size(), 100);
    EXPECT_TRUE(VerifyPassword(stored, "Abcdef1!"));
    EXPECT_FALSE(VerifyPassword(stored, "abcdef1!"));
    EXPECT_FALSE(VerifyPassword(stored, ""));
    // Same password and count, so just the two fresh salts can make the texts differ.
    EXPECT_NE(HashPassword("Abcdef1!", NewPasswordSalt(), 5), HashPassword("Abcdef1!", NewPasswordSalt(), 5));
}

TEST(PasswordHash, TextsOfNoKnownFormNeverVerify)
{
    const QString good = HashPassword("pw", Salt0To15(), 3);
    const QString salt = "AAECAwQFBgcICQoLDA0ODw==";
    // Fields count from 0 between the dollar signs, so section 3 is the digest.
    const QString hash = good.section('$', 3);
    const QString cases[] = {
        "",
        "pw",
        "pbkdf2$0$" + salt + "$" + hash,
        "pbkdf2$+3$" + salt + "$" + hash,
        "pbkdf2$20000000$" + salt + "$" + hash,
        "pbkdf2$3$AAECAwQFBgcICQoLDA0O$" + hash, // a 15-byte salt
        "pbkdf2$3$" + salt + "$" + hash.left(40),
        "pbkdf2$3$" + salt + "$" + hash + "$",
        "sha1$3$" + salt + "$" + hash,
        "5f4dcc3b5aa765d61d8327deb882cf9", // 31 digits
        "5f4dcc3b5aa765d61d8327deb882cf9g",
    };
    // The control: the unchanged text verifies, so a refusal below comes from what the row
    // changed.
    ASSERT_TRUE(VerifyPassword(good, "pw"));
    for (const QString &stored : cases)
        EXPECT_FALSE(VerifyPassword(stored, "pw")) << stored.toStdString();
    // Unusable input (an empty password, a salt of 8 bytes, a count of 0) gives an empty string
    // instead of a weaker hash.
    EXPECT_TRUE(HashPassword("", Salt0To15(), 3).isEmpty());
    EXPECT_TRUE(HashPassword("pw", Salt0To15().left(8), 3).isEmpty());
    EXPECT_TRUE(HashPassword("pw", Salt0To15(), 0).isEmpty());
}

// Earlier versions stored MD5Hex of the password; either letter case verifies.
TEST(PasswordHash, TheDigestOfEarlierVersionsStillVerifies)
{
    EXPECT_TRUE(VerifyPassword("5f933566e6a228758725650790720349", "password"));
    EXPECT_TRUE(VerifyPassword("5F9706BFAF87B74CDA08AE7B830DC6D0", "password"));
    EXPECT_FALSE(VerifyPassword("5f933566e6a228758725650790720349", "Password"));
    EXPECT_TRUE(IsLegacyPasswordDigest("5F9706BFAF87B74CDA08AE7B830DC6D0"));
    EXPECT_FALSE(IsPasswordHash("5f933566e6a228758725650790720349"));
}

TEST(PasswordHash, AMatcherComparesOnePasswordWithSeveral)
{
    const QByteArray salt = NewPasswordSalt();
    TPasswordMatcher matcher("Abcdef1!");
    // The second text shares salt and count with the first and the third changes just the count,
    // so a derived value kept between calls must not be reused for another count.
    EXPECT_TRUE(matcher.Matches(HashPassword("Abcdef1!", salt, 4)));
    EXPECT_FALSE(matcher.Matches(HashPassword("Abcdef2!", salt, 4)));
    EXPECT_TRUE(matcher.Matches(HashPassword("Abcdef1!", salt, 5)));
    EXPECT_TRUE(matcher.Matches(MD5Hex("Abcdef1!")));
}

TEST(PasswordHash, OneTimePasswordsAreEightRandomHexadecimalDigits)
{
    const QString a = NewTemporaryPassword();
    const QString b = NewTemporaryPassword();
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}$").match(a).hasMatch()) << a.toStdString();
    EXPECT_NE(a, b);
}

} // namespace
