#pragma once
// Cipher, digest and hexadecimal helpers of the whole system.
//
// Two cipher pairs keep texts in files and settings:
//  - EncryptWithInstallKey / DecryptWithInstallKey bind a text to this installation (users file,
//    activity log user names, the remembered user name, addressable-panel passwords, IP-account keys);
//  - EncryptWithBuiltInPhrase / DecryptWithBuiltInPhrase can be read by every installation
//    (conventional access codes, report password columns, upgrades of older data).
// Both use AES-256-CBC with PKCS#7 padding. The 256-bit key is derived from the pass phrase's UTF-8
// bytes by PBKDF2-HMAC-SHA256 with kPhraseKeySalt and kPhraseKeyIterations, once per phrase, and
// cached. The stored form is Base64 (standard alphabet, "=" padding, no line breaks) of a random
// 16-byte IV followed by the cipher text. Plain text is reduced to Latin-1 first. Empty input, and
// any failure, give an empty result; callers compare deciphered texts, never cipher texts.
//
// The link uses SHA-256/SHA-512 over hexadecimal digests, AES-256-ECB over hexadecimal texts and
// the daily date code. Digests are lower-case hexadecimal; ByteToHex/BytesToHex are upper-case.
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>

// ---- Fixed values -------------------------------------------------------------------------------

// Default of the built-in pass phrase. The phrase in force is a settings value (TRegIniObj) with this
// default, so that a site can change it; texts enciphered under one phrase read only under the same.
inline constexpr char kDefaultBuiltInPhrase[] = "QWV Lakemoor Outdoor Harvyx with Cobalt Dwarf Bay";
// The name of that settings value, in section "Settings".
inline constexpr char kBuiltInPhraseSetting[] = "BuiltInPhrase";

// Pass-phrase key derivation: PBKDF2-HMAC-SHA256, 32-byte key. Changing either value makes every
// stored cipher text unreadable.
inline constexpr char kPhraseKeySalt[] = "QELT pass-phrase key 1";
inline constexpr int kPhraseKeyIterations = 10000;

// The installation identifier: 128 random bits as 32 lower-case hexadecimal digits, written once
// into the program's data folder, readable by its owner only. InstallKey is MD5Hex of that text.
inline constexpr char kInstallIdFileName[] = "Install.ID";

// Daily date code: CRC-16 (see crc.h) of today's "mm/dd/yyyy" started from a value chosen by the
// edition (TChannel): KAV_QYX, KAV_DRL, every other. Both ends of the addressable link must use
// these same start values.
inline constexpr uint16_t kDateCodeSeedKAV_QYX = 0x5A3C;
inline constexpr uint16_t kDateCodeSeedKAV_DRL = 0xC3A6;
inline constexpr uint16_t kDateCodeSeedOther = 0x1D2F;

// ---- Start-up -----------------------------------------------------------------------------------

// Reads the installation identifier from "Install.ID" in dataFolder, creating it first when it is
// missing, and derives InstallKey from it. Raises EQeltError with a readable text when the
// identifier cannot be created or read or is damaged; InstallKey is then empty and the
// install-key cipher pair returns empty texts.
// aDeriveAhead: the cipher key of InstallKey is derived on a thread of its own while the caller goes
// on; its first use waits for it.
void InitCrypto(const QString &dataFolder, bool aDeriveAhead = false);
// Forgets InstallKey and every cached key.
void FreeCrypto();

// While it lives, what the process's first cipher, digest and random numbers would wait for (the
// library's configuration and providers, the ciphers fetched) is made ready on a thread of its own;
// InitCrypto waits for it, and so does its end. For the program's start, made before anything else.
class TCryptoWarmUp
{
public:
    TCryptoWarmUp();
    ~TCryptoWarmUp();
    TCryptoWarmUp(const TCryptoWarmUp &) = delete;
    TCryptoWarmUp &operator=(const TCryptoWarmUp &) = delete;
};

// The installation identifier in dataFolder (created when missing), trimmed. Raises EQeltError.
QByteArray ReadOrCreateInstallationId(const QString &dataFolder);

// 32 lower-case hexadecimal digits; empty before InitCrypto succeeded.
const QByteArray &InstallKey();

// Where the built-in pass phrase is read from at each use. The settings object installs itself here
// while it lives; with no source (nullptr: before the main window makes it, after it is gone) the
// phrase is read from the user's settings store all the same (ReadSettingsTextOr), and is
// kDefaultBuiltInPhrase when the value is missing or empty. A phrase that depended on whether the
// settings object lives would encipher the documents written at start-up under another key than
// the one that later reads them.
void SetBuiltInPhraseSource(std::function<QString()> source);
QString BuiltInPhrase();

// ---- Cipher pairs -------------------------------------------------------------------------------

QString EncryptWithBuiltInPhrase(const QString &Text);
QString DecryptWithBuiltInPhrase(const QString &Text);
// Enciphers Text followed by InstallKey, under InstallKey.
QString EncryptWithInstallKey(const QString &Text);
// The deciphered text up to the first occurrence of InstallKey; empty when InstallKey does not
// occur (a text of another installation), for empty input or on any failure.
QString DecryptWithInstallKey(const QString &Text);

// ---- Digests ------------------------------------------------------------------------------------

// MD5 of the Latin-1 bytes, 32 lower-case hexadecimal digits; empty for empty Text.
QString MD5Hex(const QString &Text);
// SHA-256 / SHA-512 of the UTF-8 bytes of the Latin-1 text, 64 / 128 lower-case hexadecimal digits.
// The empty text gives the digest of zero bytes.
QByteArray SHA256Hex(QByteArrayView Text);
QByteArray SHA512Hex(QByteArrayView Text);

// ---- AES-256-ECB over hexadecimal texts ---------------------------------------------------------

// Enciphers the bytes of PlainHex, PKCS#7-padded to whole 16-byte blocks, and returns the first
// n bytes rounded up to a block (n = PlainHex length / 2): a plaintext of whole blocks loses the
// block of its padding. Empty PlainHex gives empty.
QByteArray AES256EncryptHex(QByteArrayView PlainHex, QByteArrayView KeyHex);
// Deciphers the bytes of CipherHex (padded as above; the extra block deciphers to bytes without
// meaning) and cuts the plaintext to L bytes, L being its first two bytes, high byte first, when
// the plaintext holds that many; otherwise returns it whole. Empty CipherHex gives empty.
QByteArray AES256DecryptHex(QByteArrayView CipherHex, QByteArrayView KeyHex);
// The 32 key bytes of KeyHex as HexToBytes gives them (missing digits count as F).
QByteArray LoadAESKeyFromHex(QByteArrayView KeyHex);

// ---- Hexadecimal --------------------------------------------------------------------------------

// LastIndex + 1 bytes (none when LastIndex < 0): byte i from characters 2i and 2i+1 of Hex, upper
// and lower case accepted. A character that is not a hexadecimal digit, or lies past the end of
// Hex, counts as 15. Never fails.
QByteArray HexToBytes(QByteArrayView Hex, qsizetype LastIndex);
// The Hex.size() / 2 bytes of Hex followed by p bytes of value p, p = BlockSize - n mod BlockSize
// (PKCS#7: a whole number of blocks gains a full block). BlockSize 1..255, else EQeltError.
QByteArray HexToPaddedBytes(QByteArrayView Hex, int BlockSize);
// Two upper-case hexadecimal digits.
QString ByteToHex(uint8_t b);
// Two upper-case hexadecimal digits per byte.
QString BytesToHex(QByteArrayView Data);

// ---- Daily date code ----------------------------------------------------------------------------

// The start value for the edition with that TChannel ordinal.
uint16_t DailyDateCodeSeed(uint8_t Channel);
// Four lower-case hexadecimal digits: CalcCRC16 of Date as "mm/dd/yyyy" from the edition's start
// value. Without a date, today's local date.
QByteArray GetDailyDateCode(uint8_t Channel);
QByteArray GetDailyDateCode(uint8_t Channel, const QDate &Date);
