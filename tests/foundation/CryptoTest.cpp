#include "foundation/Crypto.h"
#include "foundation/QeltError.h"
#include "foundation/crc.h"
#include "property_model/PropertyType.h"
#include "support/ErrorOf.h"
#include "support/TestFiles.h"
#include "support/PermissionChecks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Key 000102…1f of the AES-256 known answers.
const QByteArray kAesKey = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

QByteArray Hex(const QByteArray &bytes)
{
    return bytes.toHex();
}

using qelttest::ReadWholeFile;
using qelttest::WriteWholeFile;

// Every crypto test starts with an installation key of its own data folder and ends with none.
class CryptoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        InitCrypto(fDir.path());
    }
    void TearDown() override
    {
        SetBuiltInPhraseSource(nullptr);
        FreeCrypto();
    }
    QString IdFile() const { return QDir(fDir.path()).filePath(kInstallIdFileName); }
    QTemporaryDir fDir;
};

// ---- Known answers ------------------------------------------------------------------------------

TEST(CryptoKnownAnswers, CalcCRC16)
{
    const struct
    {
        const char *text;
        uint16_t seed;
        uint16_t crc;
    } cases[] = {
        {"123456789", 0xFFFF, 0x4B37}, // CRC-16/MODBUS check value
        {"123456789", 0x0000, 0xBB3D}, // CRC-16/ARC check value
        {"", 0x1234, 0x1234},
        {"", 0xFFFF, 0xFFFF},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CalcCRC16(QString::fromLatin1(c.text), c.seed), c.crc) << c.text << " " << c.seed;
    // Only the low 8 bits of a code unit count.
    EXPECT_EQ(CalcCRC16(QString(QChar(0x0141)), 0xFFFF), CalcCRC16(QString(QChar(0x41)), 0xFFFF));
}

TEST(CryptoKnownAnswers, Digests)
{
    EXPECT_EQ(MD5Hex(""), "");
    EXPECT_EQ(MD5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    const struct
    {
        QByteArray (*fn)(QByteArrayView);
        QByteArray text;
        QByteArray digest;
    } cases[] = {
        {SHA256Hex, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {SHA256Hex, "8695", "ca953234a8b14221abfab0fd20ecbc79979042318f8402c3fbece26ec27754ab"},
        // Latin-1 0xE9 is hashed as its UTF-8 form C3 A9.
        {SHA256Hex, "\xE9", "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c"},
        {SHA512Hex, "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
         "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
        {SHA512Hex, "",
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
         "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.fn(c.text), c.digest) << c.text.toHex().constData();
}

TEST(CryptoKnownAnswers, AesEcbOverHex)
{
    const struct
    {
        QByteArray plainHex;
        QByteArray cipherHex;
    } cases[] = {
        {"00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"}, // FIPS-197
        {"0102", "95edeaa6700367f2ebaa8cf54962af87"},
        {"0005414243", "ca3d0260f849831c07bbc654a4f01a25"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Hex(AES256EncryptHex(c.plainHex, kAesKey)), c.cipherHex) << c.plainHex.constData();

    // The first two plaintext bytes give the length, themselves included.
    EXPECT_EQ(Hex(AES256DecryptHex("ca3d0260f849831c07bbc654a4f01a25", kAesKey)), "0005414243");
    // A length beyond the plaintext returns it whole: the padded block and the block that
    // padding the cipher text added.
    const QByteArray tooLong = Hex(AES256EncryptHex("ffff00", kAesKey));
    const QByteArray whole = AES256DecryptHex(tooLong, kAesKey);
    ASSERT_EQ(whole.size(), 32);
    EXPECT_EQ(Hex(whole.left(16)), "ffff000d0d0d0d0d0d0d0d0d0d0d0d0d");

    EXPECT_EQ(AES256EncryptHex(QByteArray(128, 'a'), kAesKey).size(), 64);
    EXPECT_EQ(AES256EncryptHex("ab", kAesKey).size(), 16);
    EXPECT_TRUE(AES256EncryptHex("", kAesKey).isEmpty());
    EXPECT_TRUE(AES256DecryptHex("", kAesKey).isEmpty());
    // A short key text is completed with F digits.
    EXPECT_EQ(AES256EncryptHex("0102", ""), AES256EncryptHex("0102", QByteArray(64, 'F')));
}

TEST(CryptoKnownAnswers, HexHelpers)
{
    const struct
    {
        QByteArray hex;
        qsizetype lastIndex;
        QByteArray bytes;
    } toBytes[] = {
        {"zz", 0, "\xFF"},       // not digits: 15 each
        {"A", 0, "\xAF"},        // past the end: 15
        {"0fA0", 1, "\x0F\xA0"}, // both letter cases
        {"", 1, "\xFF\xFF"},     {"1234", -1, ""},
    };
    for (const auto &c : toBytes)
        EXPECT_EQ(HexToBytes(c.hex, c.lastIndex), c.bytes) << c.hex.constData();

    EXPECT_EQ(HexToPaddedBytes("0102", 16), QByteArray("\x01\x02") + QByteArray(14, 14));
    EXPECT_EQ(HexToPaddedBytes(QByteArray(32, '1'), 16), QByteArray(16, 0x11) + QByteArray(16, 16));
    EXPECT_EQ(HexToPaddedBytes("123", 4), QByteArray("\x12\x03\x03\x03")); // odd digit dropped
    EXPECT_THROW(HexToPaddedBytes("00", 0), EQeltError);
    EXPECT_THROW(HexToPaddedBytes("00", 256), EQeltError);

    EXPECT_EQ(ByteToHex(171), "AB");
    EXPECT_EQ(ByteToHex(5), "05");
    EXPECT_EQ(BytesToHex(QByteArray("\x0F\xA0", 2)), "0FA0");
    EXPECT_EQ(LoadAESKeyFromHex("00").size(), 32);
}

TEST(CryptoKnownAnswers, DailyDateCode)
{
    // Pinned: the link's peer derives the same code from the same start values.
    const QDate day(2026, 3, 7);
    const struct
    {
        uint8_t channel;
        QByteArray code;
    } cases[] = {
        {ZMB, "1fdc"},     {NRV, "1fdc"},     {QYX, "1fdc"},     {KAV_QYX, "763a"},
        {KAV_NRV, "1fdc"}, {KAV_DRL, "7dda"}, {KAV_WRT, "1fdc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetDailyDateCode(c.channel, day), c.code) << int(c.channel);

    const QByteArray today = GetDailyDateCode(KAV_QYX);
    EXPECT_EQ(today.size(), 4);
    EXPECT_EQ(today, today.toLower());
    EXPECT_EQ(today, GetDailyDateCode(KAV_QYX, QDate::currentDate()));
}

// ---- Pass-phrase cipher pair --------------------------------------------------------------------

// Made with the openssl command line: key = PBKDF2-HMAC-SHA256 of the default phrase with the salt
// and iteration count of Crypto.h, IV 000102…0f, text "Access code 1234".
const char kOpensslVector[] = "AAECAwQFBgcICQoLDA0OD8/ei5Eov2Nl82CWdy6px3bWUtNpuLAk6vAIqIwtZYge";

TEST_F(CryptoTest, BuiltInPhraseReadsIndependentlyMadeCipherText)
{
    EXPECT_EQ(DecryptWithBuiltInPhrase(kOpensslVector), "Access code 1234");
    // The phrase in force comes from its source: another phrase cannot read it.
    SetBuiltInPhraseSource([] { return QStringLiteral("another phrase"); });
    EXPECT_NE(DecryptWithBuiltInPhrase(kOpensslVector), "Access code 1234");
    SetBuiltInPhraseSource(nullptr);
    EXPECT_EQ(BuiltInPhrase(), kDefaultBuiltInPhrase);
}

TEST_F(CryptoTest, CipherPairsRoundTrip)
{
    const struct
    {
        const char *name;
        QString (*enc)(const QString &);
        QString (*dec)(const QString &);
    } pairs[] = {{"install key", EncryptWithInstallKey, DecryptWithInstallKey},
                 {"built-in phrase", EncryptWithBuiltInPhrase, DecryptWithBuiltInPhrase}};
    const QString texts[] = {"a", "1234", "Jos\u00e9 M\u00fcller", QString(16, 'x'), QString(1000, 'y')};
    for (const auto &p : pairs) {
        for (const QString &text : texts) {
            const QString first = p.enc(text);
            const QString second = p.enc(text);
            EXPECT_NE(first, second) << p.name << ": the IV must differ each time";
            EXPECT_FALSE(first.contains('\n')) << p.name;
            const auto raw =
                QByteArray::fromBase64Encoding(first.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            ASSERT_TRUE(raw) << p.name;
            EXPECT_EQ(raw.decoded.size() % 16, 0) << p.name;
            EXPECT_EQ(p.dec(first), text) << p.name;
            EXPECT_EQ(p.dec(second), text) << p.name;
        }
        // Outside Latin-1 does not survive.
        EXPECT_EQ(p.dec(p.enc(QString::fromUtf8("5\u20ac"))), "5?") << p.name;
        EXPECT_EQ(p.enc(""), "") << p.name;
        EXPECT_EQ(p.dec(""), "") << p.name;
    }
}

TEST_F(CryptoTest, GarbageDeciphersToEmpty)
{
    const QString garbage[] = {
        "not base64 !!",
        "AAECAwQFBgcICQoLDA0ODw==",                 // IV only
        "AAECAwQFBgcICQoLDA0OD8/ei5Eov2Nl82CWdy6p", // not whole blocks
        QString(kOpensslVector).replace('8', '9'),  // corrupted cipher text
        EncryptWithBuiltInPhrase("no install key"), // deciphers, but without InstallKey
    };
    for (const QString &text : garbage)
        EXPECT_EQ(DecryptWithInstallKey(text), "") << text.toStdString();
    EXPECT_EQ(DecryptWithBuiltInPhrase("not base64 !!"), "");
}

// ---- Installation key ---------------------------------------------------------------------------

TEST_F(CryptoTest, InstallKeyComesFromOwnerOnlyIdentifier)
{
    const QByteArray id = ReadWholeFile(IdFile());
    ASSERT_EQ(id.size(), 32);
    EXPECT_EQ(QByteArray::fromHex(id).toHex(), id) << "lower-case hexadecimal";
    struct stat st
    {};
    ASSERT_EQ(::stat(QFile::encodeName(IdFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "readable by its owner only";
    EXPECT_EQ(InstallKey(), QCryptographicHash::hash(id, QCryptographicHash::Md5).toHex());
    EXPECT_NE(InstallKey(), "d41d8cd98f00b204e9800998ecf8427e") << "never the digest of the empty text";
    EXPECT_EQ(QDir(fDir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary left";

    // Started again: the same identifier, the same key, old texts still readable.
    const QString stored = EncryptWithInstallKey("admin");
    InitCrypto(fDir.path());
    EXPECT_EQ(ReadWholeFile(IdFile()), id);
    EXPECT_EQ(DecryptWithInstallKey(stored), "admin");

    // Another installation cannot read it.
    QTemporaryDir other;
    InitCrypto(other.path());
    EXPECT_NE(ReadWholeFile(QDir(other.path()).filePath(kInstallIdFileName)), id);
    EXPECT_EQ(DecryptWithInstallKey(stored), "");
}

// The program's start: the library made ready on a thread, the key derived ahead of its first use.
// What it enciphers reads back without either, and a key let go while its derivation runs leaves
// nothing of it behind.
TEST_F(CryptoTest, TheStartsWarmUpAndKeyDerivedAheadGiveTheSameTexts)
{
    QString stored;
    {
        const TCryptoWarmUp warmUp;
        InitCrypto(fDir.path(), true);
        stored = EncryptWithInstallKey("admin");
    }
    InitCrypto(fDir.path());
    EXPECT_EQ(DecryptWithInstallKey(stored), "admin");

    QTemporaryDir other;
    InitCrypto(other.path(), true);
    FreeCrypto();
    EXPECT_EQ(EncryptWithInstallKey("admin"), "") << "no key after FreeCrypto";
    InitCrypto(fDir.path(), true);
    EXPECT_EQ(DecryptWithInstallKey(stored), "admin");
    EXPECT_EQ(DecryptWithInstallKey(EncryptWithInstallKey("tech")), "tech");
}

TEST_F(CryptoTest, MissingDataFolderIsCreated)
{
    const QString folder = fDir.filePath("data/sub");
    InitCrypto(folder);
    EXPECT_EQ(ReadWholeFile(QDir(folder).filePath(kInstallIdFileName)).size(), 32);
}

TEST_F(CryptoTest, BadIdentifierIsAClearErrorAndLeavesNoKey)
{
    const QByteArray good = ReadWholeFile(IdFile());
    const struct
    {
        const char *what;
        QByteArray content;
    } damaged[] = {
        {"empty", ""},
        {"not hexadecimal", "zz" + good.mid(2)},
        {"too short", good.left(31)},
        {"too long", good + "0"},
        {"oversized", QByteArray(100000, 'a')},
    };
    for (const auto &c : damaged) {
        WriteWholeFile(IdFile(), c.content);
        try {
            InitCrypto(fDir.path());
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EQeltError &e) {
            EXPECT_TRUE(e.Message().contains(IdFile())) << c.what << ": " << e.what();
        }
        EXPECT_TRUE(InstallKey().isEmpty()) << c.what;
        EXPECT_EQ(EncryptWithInstallKey("admin"), "") << c.what;
        EXPECT_EQ(ReadWholeFile(IdFile()), c.content) << c.what << ": a damaged identifier is kept as found";
    }
    // Trailing white space from a hand edit is accepted.
    WriteWholeFile(IdFile(), good + "\n");
    InitCrypto(fDir.path());
    EXPECT_EQ(InstallKey(), MD5Hex(QString::fromLatin1(good)).toLatin1());
}

TEST_F(CryptoTest, UncreatableOrUnreadableIdentifierIsAClearError)
{
    WriteWholeFile(fDir.filePath("file"), "x");
    const QString cases[] = {"", fDir.filePath("file"), fDir.filePath("file/sub")};
    for (const QString &folder : cases) {
        EXPECT_THROW(InitCrypto(folder), EQeltError) << folder.toStdString();
        EXPECT_TRUE(InstallKey().isEmpty());
    }
    const qelttest::TScopedPermissionChecks checks; // root too is refused
    ASSERT_TRUE(checks.Active());
    InitCrypto(fDir.path());
    QFile::setPermissions(IdFile(), QFileDevice::WriteOwner);
    EXPECT_THROW(InitCrypto(fDir.path()), EQeltError);
    QFile::setPermissions(IdFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTemporaryDir readOnly;
    QFile::setPermissions(readOnly.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_THROW(InitCrypto(readOnly.path()), EQeltError);
    QFile::setPermissions(readOnly.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

namespace {

std::string InitCryptoError(const QString &folder)
{
    return qelttest::ErrorText([&] { InitCrypto(folder); });
}

// Something else where the identifier belongs is a clear error at once: a named pipe must not hold
// start-up (it used to wait for a writer for ever), and a dangling link is named as such.
TEST_F(CryptoTest, IdentifierThatIsNotARegularFileIsAClearError)
{
    QTemporaryDir outside;
    const struct
    {
        const char *what;
        std::function<bool(const QString &)> make;
        const char *reason;
    } cases[] = {
        {"named pipe", [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         "not a regular file"},
        {"folder", [](const QString &p) { return QDir().mkdir(p); }, "not a regular file"},
        {"dangling link", [&](const QString &p) { return QFile::link(outside.filePath("gone"), p); },
         "symbolic link that points nowhere"},
    };
    for (const auto &c : cases) {
        QTemporaryDir data;
        const QString id = QDir(data.path()).filePath(kInstallIdFileName);
        ASSERT_TRUE(c.make(id)) << c.what;
        const std::string error = InitCryptoError(data.path());
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(id.toStdString()), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(InstallKey().isEmpty()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(outside.filePath("gone")))
            << c.what << ": nothing written through the link";
    }
    // A link to a good identifier is read as before.
    const QString target = outside.filePath("Install.ID");
    WriteWholeFile(target, ReadWholeFile(IdFile()));
    QTemporaryDir linked;
    ASSERT_TRUE(QFile::link(target, QDir(linked.path()).filePath(kInstallIdFileName)));
    InitCrypto(linked.path());
    EXPECT_FALSE(InstallKey().isEmpty());
}

// The data folder and every level made for it are the owner's only; the reason a folder cannot be
// made is part of the error.
TEST_F(CryptoTest, DataFolderIsMadeForItsOwnerOnlyOrTheReasonIsGiven)
{
    const QString folder = fDir.filePath("made/data");
    InitCrypto(folder);
    for (const QString &level : {fDir.filePath("made"), folder}) {
        struct stat st
        {};
        ASSERT_EQ(::stat(QFile::encodeName(level).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << level.toStdString();
    }
    WriteWholeFile(fDir.filePath("file"), "x");
    const std::string error = InitCryptoError(fDir.filePath("file/data"));
    EXPECT_NE(error.find("\"" + fDir.filePath("file").toStdString() + "\" is not a folder"), std::string::npos)
        << error;
}

} // namespace
