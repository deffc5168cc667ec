/*
 * Reads and writes the text form of a language module: a format line, a line with the entry count,
 * then one escaped entry per line. ParseLanguageModule takes the lines in turn through NextLine,
 * strict UTF-8 decoding and Unescape, and stops at the first error with a reason. It hands over
 * the entries only when the whole module is good. EncodeLanguageModule produces the same layout.
 */
#include "foundation/LanguageModule.h"

#include <QByteArrayView>
#include <QStringDecoder>

namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// One physical line of the module without its line end.
QByteArrayView NextLine(QByteArrayView data, qsizetype &pos)
{
    // Moves pos past the line end: for "ab\r\ncd" the first call returns "ab" and sets pos to 4,
    // the second returns "cd" and sets it to 6. A final line end therefore yields no extra empty
    // line.
    const qsizetype start = pos;
    qsizetype end = data.indexOf('\n', start);
    if (end < 0) {
        end = data.size();
        pos = end;
    } else {
        pos = end + 1;
    }
    QByteArrayView line = data.sliced(start, end - start);
    // Only one "\r" is removed; a second stays in the line, and Unescape refuses it in an entry.
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// Strict UTF-8: malformed sequences, overlong forms and surrogates are errors, not replacements.
bool DecodeUtf8(QByteArrayView bytes, QString &text)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The conversion happens on this assignment, so hasError means something only afterwards.
    // Stateless makes a sequence cut off at the end an error instead of waiting for more bytes.
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

// On failure, text may hold the part done so far, so callers must not use it.
bool Unescape(const QString &raw, QString &text, QString &why)
{
    text.clear();
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            why = QStringLiteral("raw control character U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            return false;
        }
        if (c != QLatin1Char('\\')) {
            text.append(c);
            continue;
        }
        if (i + 1 >= raw.size()) {
            why = QStringLiteral("backslash at the end of the entry");
            return false;
        }
        // Steps onto the character after the backslash, so each pair is consumed whole: two
        // backslashes and an "n" give one backslash and an "n", not a line feed.
        switch (raw.at(++i).unicode()) {
        case '\\': text.append(QLatin1Char('\\')); break;
        case 'n': text.append(QLatin1Char('\n')); break;
        case 'r': text.append(QLatin1Char('\r')); break;
        case 't': text.append(QLatin1Char('\t')); break;
        default: why = QStringLiteral("unknown escape \\%1").arg(raw.at(i)); return false;
        }
    }
    return true;
}

// Accepts the keyword, exactly one space and one to nine digits. The size test comes before at(),
// which keeps that index in range. Nine digits give at most 999999999, which fits even a 32-bit
// qsizetype.
bool ParseCount(QByteArrayView line, qsizetype &count)
{
    const QByteArrayView keyword(kLanguageModuleEntries);
    if (!line.startsWith(keyword) || line.size() <= keyword.size() + 1 || line.at(keyword.size()) != ' ')
        return false;
    const QByteArrayView digits = line.sliced(keyword.size() + 1);
    if (digits.size() > 9)
        return false;
    count = 0;
    for (char d : digits) {
        if (d < '0' || d > '9')
            return false;
        count = count * 10 + (d - '0');
    }
    return true;
}

} // namespace

bool ParseLanguageModule(const QByteArray &data, qsizetype expectedEntries, QStringList &entries, QString &reason)
{
    // Cleared first and filled only at the end, so a failed parse leaves the list empty.
    entries.clear();
    QByteArrayView rest(data);
    if (rest.startsWith(QByteArrayView(kUtf8Bom)))
        rest = rest.sliced(3);

    qsizetype pos = 0;
    if (rest.isEmpty() || NextLine(rest, pos) != QByteArrayView(kLanguageModuleFormat)) {
        reason = QStringLiteral("line 1: not a language module of format \"%1\"")
                     .arg(QLatin1String(kLanguageModuleFormat));
        return false;
    }
    qsizetype count = 0;
    if (pos >= rest.size() || !ParseCount(NextLine(rest, pos), count)) {
        reason = QStringLiteral("line 2: expected \"%1 <count>\"").arg(QLatin1String(kLanguageModuleEntries));
        return false;
    }
    if (count != expectedEntries) {
        reason = QStringLiteral("line 2: the module has %1 entries, the program's table %2")
                     .arg(count)
                     .arg(expectedEntries);
        return false;
    }

    QStringList parsed;
    parsed.reserve(count);
    qsizetype lineNo = 2;
    while (pos < rest.size()) {
        ++lineNo;
        if (parsed.size() == count) {
            reason =
                QStringLiteral("line %1: more lines than the %2 entries in the header").arg(lineNo).arg(count);
            return false;
        }
        QString raw;
        QString text;
        QString why;
        if (!DecodeUtf8(NextLine(rest, pos), raw)) {
            reason = QStringLiteral("line %1: not valid UTF-8").arg(lineNo);
            return false;
        }
        if (!Unescape(raw, text, why)) {
            reason = QStringLiteral("line %1: %2").arg(lineNo).arg(why);
            return false;
        }
        parsed.append(text);
    }
    if (parsed.size() != count) {
        reason = QStringLiteral("the module ends after %1 of its %2 entries").arg(parsed.size()).arg(count);
        return false;
    }
    entries = std::move(parsed);
    return true;
}

// Writes no byte order mark and ends each line with "\n". The count comes from the list itself, so
// an empty list gives just the two header lines.
QByteArray EncodeLanguageModule(const QStringList &entries)
{
    QByteArray out;
    out += kLanguageModuleFormat;
    out += '\n';
    out += kLanguageModuleEntries;
    out += ' ';
    out += QByteArray::number(entries.size());
    out += '\n';
    for (const QString &entry : entries) {
        QString escaped;
        escaped.reserve(entry.size());
        for (QChar c : entry) {
            switch (c.unicode()) {
            // Backslashes are doubled so that a backslash followed by "n" in the text does not
            // come back as a line feed.
            case '\\': escaped += QLatin1String("\\\\"); break;
            case '\n': escaped += QLatin1String("\\n"); break;
            case '\r': escaped += QLatin1String("\\r"); break;
            case '\t': escaped += QLatin1String("\\t"); break;
            default: escaped += c; break;
            }
        }
        out += escaped.toUtf8();
        out += '\n';
    }
    return out;
}
