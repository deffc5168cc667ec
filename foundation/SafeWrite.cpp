#include "foundation/SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const char *const kCannotWriteText = "Cannot write \"%1\": %2";
const char *const kLinkReason = "it is a symbolic link; only a file of its own is written";

// QSaveFile names its temporary file after the target: the target's name, ".", six characters.
constexpr qsizetype kLeftoverSuffixLength = 7;

bool IsAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// The leftovers of earlier writes of fileName that were cut short: regular files named
// fileName + "." + six letters or digits, in the target's folder.
void RemoveLeftoversOf(const QString &fileName)
{
    const QFileInfo target(fileName);
    const QString name = target.fileName();
    const QDir dir = target.dir();
    // Compared exactly (letter case counts; a name filter would read "[" in a name as a pattern).
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &candidate : entries) {
        if (candidate.size() != name.size() + kLeftoverSuffixLength || !candidate.startsWith(name)
            || !IsSafeWriteLeftover(candidate))
            continue;
        const QFileInfo info(dir.filePath(candidate));
        if (!info.isSymLink() && info.isFile())
            QFile::remove(info.filePath());
    }
}

} // namespace

bool SafeWriteFile(const QString &fileName, const QByteArray &data, QString &errorText)
{
    const auto fail = [&](const QString &reason) {
        errorText = QString::fromLatin1(kCannotWriteText).arg(fileName, reason);
        return false;
    };
    if (QFileInfo(fileName).isSymLink())
        return fail(QString::fromLatin1(kLinkReason));

    QSaveFile file(fileName);
    // Never fall back to writing in place: if a temporary file cannot be made beside the target,
    // the write fails instead of risking the old content.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // A small content stays in the file's buffer until it is flushed, and the commit does not report
    // a flush cut short (a full disk): the flush is checked here, before the commit can rename a
    // truncated file over the target.
    if (file.write(data) != data.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    // The new content is in place: whatever an interrupted earlier write of this file left is stale.
    RemoveLeftoversOf(fileName);
    errorText.clear();
    return true;
}

bool IsSafeWriteLeftover(const QString &fileName)
{
    if (fileName.size() <= kLeftoverSuffixLength || fileName.at(fileName.size() - kLeftoverSuffixLength) != u'.')
        return false;
    for (qsizetype i = fileName.size() - kLeftoverSuffixLength + 1; i < fileName.size(); ++i)
        if (!IsAsciiLetterOrDigit(fileName.at(i)))
            return false;
    // The part before is itself a file name with an extension ("Project.XML").
    const QString target = fileName.left(fileName.size() - kLeftoverSuffixLength);
    const qsizetype dot = target.lastIndexOf(u'.');
    return dot > 0 && dot < target.size() - 1;
}
