#pragma once
// The users file on disk. Between operations, and always when this program writes it, the file is the
// cipher text (EncryptWithInstallKey of Crypto.h) of the whole plain document, followed by one CR LF.
// The plain document never reaches the disk from here: it is deciphered into memory, parsed from
// memory, serialised into memory and enciphered before the one safe write (SafeWriteFile).
//
// The text of a file is its lines joined without line breaks. A file is plain (a file of an older
// layout, or one an earlier version left plain) when that text holds "NextID" and begins with "<"
// (after an optional UTF-8 byte-order mark and blanks): a cipher text is Base64 and never holds "<",
// though by chance it may hold the letters "NextID".
#include <QByteArray>
#include <QString>

// A larger file is refused as corrupted before it is read.
inline constexpr qint64 kMaxUsersFileBytes = 16 * 1024 * 1024;

// The file's lines joined (every CR and LF dropped). False with aError when it is missing, not a
// regular file, larger than kMaxUsersFileBytes or unreadable.
bool ReadUsersFileText(const QString &aFileName, QByteArray &aJoined, QString &aError);
bool IsPlainUsersText(const QByteArray &aJoined);
// The plain document the file holds: its text when plain, else the text deciphered. False with aError
// when the file cannot be read or deciphered (written on another installation, damaged). aWasPlain
// tells which state the file was in. The file is not touched.
bool ReadUsersPlainXML(const QString &aFileName, QByteArray &aPlainXML, QString &aError,
                       bool *aWasPlain = nullptr);
// What the file holds for a plain document: the cipher text of its joined text and CR LF. Empty when
// it cannot be enciphered (no installation key).
QByteArray EncipherUsersXML(const QByteArray &aPlainXML);
// Enciphers the plain document and writes it in one safe write. False with aError when it cannot be
// enciphered or written; the file is then as it was.
bool WriteUsersFile(const QString &aFileName, const QByteArray &aPlainXML, QString &aError);

// Start-up: writes the built-in empty users document, enciphered as it is (its lines and their CR LF
// kept), when the file is missing; an existing file is left as it is. False with aError when it
// cannot be written.
bool WriteEmptyUsersFileIfMissing(const QString &aFileName, QString &aError);

// Hands the users document to a reader that must not touch the file (the user report).
class TUsersDocumentProvider
{
public:
    virtual ~TUsersDocumentProvider() = default;
    // The plain users document as the file holds it now (its values still enciphered one by one).
    // False with aError when it cannot be read or deciphered. Never writes the file.
    virtual bool UsersDocument(QByteArray &aPlainXML, QString &aError) = 0;
};
