#include "users/UsersFile.h"

#include "foundation/Crypto.h"
#include "foundation/SafeWrite.h"
#include "foundation/XMLTemplates.h"
#include "users/UserMessages.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr char kPlainMark[] = "NextID";
constexpr char kLineEnd[] = "\r\n";

QByteArray JoinLines(QByteArray aText)
{
    aText.removeIf([](char c) { return c == '\r' || c == '\n'; });
    return aText;
}

} // namespace

bool ReadUsersFileText(const QString &aFileName, QByteArray &aJoined, QString &aError)
{
    const QFileInfo info(aFileName);
    QFile file(aFileName);
    // A named pipe or a device in the file's place would hold the program at its start.
    if (!info.isFile()) {
        aError = QString(UserMsg::CannotRead).arg(aFileName, QStringLiteral("not a regular file"));
        return false;
    }
    if (info.size() > kMaxUsersFileBytes) {
        aError = QString(UserMsg::FileTooLarge).arg(aFileName);
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        aError = QString(UserMsg::CannotRead).arg(aFileName, file.errorString());
        return false;
    }
    // Read no further than the limit, whatever the file grew to since; a piece at a time, so that a
    // small file costs no buffer of the limit's size.
    constexpr qint64 kPiece = 64 * 1024;
    QByteArray text;
    while (text.size() <= kMaxUsersFileBytes) {
        const QByteArray piece = file.read(qMin(kPiece, kMaxUsersFileBytes + 1 - text.size()));
        if (piece.isEmpty())
            break;
        text += piece;
    }
    if (file.error() != QFileDevice::NoError) {
        aError = QString(UserMsg::CannotRead).arg(aFileName, file.errorString());
        return false;
    }
    if (text.size() > kMaxUsersFileBytes) {
        aError = QString(UserMsg::FileTooLarge).arg(aFileName);
        return false;
    }
    aJoined = JoinLines(text);
    return true;
}

bool IsPlainUsersText(const QByteArray &aJoined)
{
    QByteArrayView text(aJoined);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    text = text.trimmed();
    return text.startsWith('<') && text.contains(kPlainMark);
}

bool ReadUsersPlainXML(const QString &aFileName, QByteArray &aPlainXML, QString &aError, bool *aWasPlain)
{
    QByteArray joined;
    if (!ReadUsersFileText(aFileName, joined, aError))
        return false;
    const bool plain = IsPlainUsersText(joined);
    if (aWasPlain)
        *aWasPlain = plain;
    if (plain) {
        aPlainXML = joined;
        return true;
    }
    const QString deciphered = DecryptWithInstallKey(QString::fromLatin1(joined));
    if (deciphered.isEmpty()) {
        aError = QString(UserMsg::CannotDecipher).arg(aFileName);
        return false;
    }
    aPlainXML = deciphered.toLatin1();
    return true;
}

namespace {

// The cipher text of aText as it stands and one CR LF; empty without an installation key.
QByteArray EncipherText(const QByteArray &aText)
{
    const QString cipher = EncryptWithInstallKey(QString::fromLatin1(aText));
    if (cipher.isEmpty())
        return {};
    return cipher.toLatin1() + kLineEnd;
}

bool WriteCipherText(const QString &aFileName, const QByteArray &aText, QString &aError)
{
    const QByteArray content = EncipherText(aText);
    if (content.isEmpty()) {
        aError = QString(UserMsg::NoInstallKey);
        return false;
    }
    return SafeWriteFile(aFileName, content, aError);
}

} // namespace

QByteArray EncipherUsersXML(const QByteArray &aPlainXML)
{
    return EncipherText(JoinLines(aPlainXML));
}

bool WriteUsersFile(const QString &aFileName, const QByteArray &aPlainXML, QString &aError)
{
    return WriteCipherText(aFileName, JoinLines(aPlainXML), aError);
}

bool WriteEmptyUsersFileIfMissing(const QString &aFileName, QString &aError)
{
    const QFileInfo info(aFileName);
    if (info.exists() || info.isSymLink())
        return true;
    // The built-in document itself, its three lines and their CR LF line breaks as they are.
    return WriteCipherText(aFileName, GetEmptyUsersXML().toLatin1(), aError);
}
