// INI settings files, read and written whole at every access.
#include "foundation/IniFile.h"

#include "foundation/QeltError.h"
#include "foundation/SafeWrite.h"

#include <QFile>
#include <QFileInfo>

#include <vector>

namespace {

constexpr char kCannotReadIni[] = "Cannot read the settings file %1";
constexpr char kIniTooLarge[] = "The settings file %1 is larger than %2 bytes";
constexpr char kIniLineBreak[] = "A value of the settings file %1 cannot hold a line break";
constexpr char kCannotWriteIni[] = "Cannot write the settings file %1: %2";

// One line of the file: [Start, End) is its text, followed by EolLength bytes of line end.
struct TLine
{
    qsizetype Start;
    qsizetype End;
    qsizetype EolLength;
};

std::vector<TLine> SplitLines(const QByteArray &aData)
{
    std::vector<TLine> lines;
    qsizetype start = 0;
    while (start < aData.size()) {
        qsizetype end = aData.indexOf('\n', start);
        if (end < 0) {
            lines.push_back({start, aData.size(), 0});
            break;
        }
        const qsizetype eolStart = end > start && aData.at(end - 1) == '\r' ? end - 1 : end;
        lines.push_back({start, eolStart, end + 1 - eolStart});
        start = end + 1;
    }
    return lines;
}

QByteArray LineText(const QByteArray &aData, const TLine &aLine)
{
    return aData.mid(aLine.Start, aLine.End - aLine.Start);
}

bool SameName(const QByteArray &aText, const QString &aName)
{
    return QString::fromLatin1(aText.trimmed()).compare(aName.trimmed(), Qt::CaseInsensitive) == 0;
}

// The name of a section header line, or false when the line is no header.
bool SectionName(const QByteArray &aText, QByteArray &aName)
{
    const QByteArray t = aText.trimmed();
    if (!t.startsWith('[') || !t.endsWith(']') || t.size() < 2)
        return false;
    aName = t.mid(1, t.size() - 2);
    return true;
}

bool IsComment(const QByteArray &aText)
{
    const QByteArray t = aText.trimmed();
    return t.startsWith(';') || t.startsWith('#');
}

// Where a section and a key of it stand in the file.
struct TFound
{
    qsizetype Section = -1;   // index of the header line
    qsizetype Key = -1;       // index of the key's line
    qsizetype LastEntry = -1; // index of the section's last non-blank line (the header when none)
    QByteArray Value;
};

TFound Find(const QByteArray &aData, const std::vector<TLine> &aLines, const QString &aSection,
            const QString &aKey)
{
    TFound found;
    bool inSection = false;
    for (qsizetype i = 0; i < qsizetype(aLines.size()); ++i) {
        const QByteArray text = LineText(aData, aLines[size_t(i)]);
        QByteArray name;
        if (SectionName(text, name)) {
            if (inSection)
                break; // only the first section of the name counts
            inSection = SameName(name, aSection);
            if (inSection)
                found.Section = found.LastEntry = i;
            continue;
        }
        if (!inSection)
            continue;
        if (!text.trimmed().isEmpty())
            found.LastEntry = i;
        const qsizetype eq = text.indexOf('=');
        if (found.Key < 0 && eq > 0 && !IsComment(text) && SameName(text.left(eq), aKey)) {
            found.Key = i;
            found.Value = text.mid(eq + 1).trimmed();
        }
    }
    return found;
}

// The file's content; empty with aExists false when there is no file.
QByteArray ReadWhole(const QString &aFileName, bool &aExists)
{
    const QFileInfo info(aFileName);
    aExists = info.exists();
    if (!aExists)
        return {};
    if (!info.isFile())
        throw EQeltError(QString::fromLatin1(kCannotReadIni).arg(aFileName));
    if (info.size() > TIniFile::kMaxFileSize)
        throw EQeltError(QString::fromLatin1(kIniTooLarge).arg(aFileName).arg(TIniFile::kMaxFileSize));
    QFile file(aFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EQeltError(QString::fromLatin1(kCannotReadIni).arg(aFileName));
    // The file may have grown since its size was asked: never read past the limit.
    const QByteArray data = file.read(TIniFile::kMaxFileSize + 1);
    if (data.size() > TIniFile::kMaxFileSize)
        throw EQeltError(QString::fromLatin1(kIniTooLarge).arg(aFileName).arg(TIniFile::kMaxFileSize));
    return data;
}

} // namespace

QString TIniFile::ReadString(const QString &aSection, const QString &aKey, const QString &aDefault) const
{
    bool exists = false;
    const QByteArray data = ReadWhole(fFileName, exists);
    const TFound found = Find(data, SplitLines(data), aSection, aKey);
    return found.Key < 0 ? aDefault : QString::fromLatin1(found.Value);
}

void TIniFile::WriteString(const QString &aSection, const QString &aKey, const QString &aValue)
{
    if (aValue.contains(QLatin1Char('\n')) || aValue.contains(QLatin1Char('\r')))
        throw EQeltError(QString::fromLatin1(kIniLineBreak).arg(fFileName));
    bool exists = false;
    QByteArray data = ReadWhole(fFileName, exists);
    const std::vector<TLine> lines = SplitLines(data);
    const TFound found = Find(data, lines, aSection, aKey);
    const QByteArray eol = data.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    const QByteArray entry = aKey.toLatin1() + '=' + aValue.toLatin1();

    if (found.Key >= 0) {
        const TLine &line = lines[size_t(found.Key)];
        data.replace(line.Start, line.End - line.Start, entry);
    } else if (found.Section >= 0) {
        const TLine &after = lines[size_t(found.LastEntry)];
        const qsizetype at = after.End + after.EolLength;
        data.insert(at, after.EolLength == 0 ? eol + entry : entry + eol);
    } else {
        if (!data.isEmpty() && !data.endsWith('\n'))
            data += eol;
        data += '[' + aSection.toLatin1() + ']' + eol + entry + eol;
    }
    QString error;
    if (!SafeWriteFile(fFileName, data, error))
        throw EQeltError(QString::fromLatin1(kCannotWriteIni).arg(fFileName, error));
}
