/*
 * Converts between raw panel or file values and the text a user sees or types: dates, times,
 * numbers, serial numbers, versions and bit masks. Day-number text is parsed as an en-US number,
 * turned into a QDateTime, then written either by a given format or in the system locale's short
 * form. Typed dates and times go the other way, guided by the same locale pattern. Nothing is
 * cached, so each call reads the locale afresh. Depending on the routine, bad input yields the
 * conversion-error text, false, an exception or a fallback value.
 */
#include "foundation/QELTGlobalConvert.h"

#include "foundation/QeltError.h"
#include "foundation/StringResource.h"

#include <QLocale>

#include <bit>
#include <cmath>

namespace {

const char *const kNotAValidDateText = "'%1' is not a valid date";

// Day 0 of the day-number scale.
const QDate kDayZero(1899, 12, 30);
constexpr qint64 kMSecsPerDay = 86400000;
constexpr QChar kDateSeparator = QLatin1Char('/');
constexpr QChar kTimeSeparator = QLatin1Char(':');

// A Qt date or time pattern of the user's locale with every date-part separator turned into the
// process's date separator and the time-zone field left out.
QString LocalPattern(QString pattern, bool isDate)
{
    QString out;
    // Quoted literals pass through untouched, and the quote marks are copied too, so the result is
    // still a valid Qt pattern: "dd.MM.yyyy" becomes "dd/MM/yyyy".
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && isDate && (c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('/')))
            out += kDateSeparator;
        else if (!quoted && !isDate && c == QLatin1Char('t'))
            continue;
        else
            out += c;
    }
    // Dropping the zone field can leave a space behind: "HH:mm:ss t" would otherwise end in a
    // blank.
    return out.trimmed();
}

// The user's short date pattern as the locale has it; the C locale's own ("d MMM yyyy") is no
// short date a reader expects beside the program's numeric dates.
QString UserShortDatePattern()
{
    const QLocale locale = QLocale::system();
    return locale.language() == QLocale::C ? QStringLiteral("MM/dd/yyyy")
                                           : locale.dateFormat(QLocale::ShortFormat);
}

QString Num(int value, int width)
{
    // The width is a minimum: Num(7, 3) gives "007", while a longer number is never cut.
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

bool HasAmPm(const QString &format)
{
    const QString f = format.toLower();
    return f.contains(QLatin1String("am/pm")) || f.contains(QLatin1String("a/p"))
           || f.contains(QLatin1String("ampm"));
}

// The letter must be passed in lower case, because only the format's characters are folded.
int RunLength(const QString &format, int i, QChar letter)
{
    int n = 0;
    while (i + n < format.size() && format.at(i + n).toLower() == letter)
        ++n;
    return n;
}

// Reads an en-US number: "." decimal separator, no thousands separators, an optional exponent.
bool ParseFloatUS(const QString &text, double &value)
{
    QLocale us = QLocale::c();
    // Without this option "1,234" would be read as 1234 instead of being refused.
    us.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    value = us.toDouble(text.trimmed(), &ok);
    // The parser also accepts words such as "inf" and "nan", which have no place on the day scale.
    return ok && std::isfinite(value);
}

QString ConvertDayNumberText(const QString &text, const QString &format, bool withTime)
{
    // The not-available marker is no number, so it must pass through before parsing would turn it
    // into the error text.
    if (text == QLatin1String(kNotAvailableText))
        return text;
    double day = 0;
    QDateTime dt;
    if (!ParseFloatUS(text, day) || !DayNumberToDateTime(day, dt))
        return ConversionErrorText();
    if (!format.isEmpty())
        return FormatDateTimeText(format, dt);
    QString result = LocalShortDateText(dt.date());
    // A whole day number shows the date alone; 2.5 adds the time 12:00 in the locale's long form.
    if (withTime && dt.time() != QTime(0, 0))
        result += QLatin1Char(' ') + LocalLongTimeText(dt.time());
    return result;
}

} // namespace

QString ConversionErrorText()
{
    return TranslateText(QString::fromLatin1(kConversionErrorText));
}

bool DayNumberToDateTime(double value, QDateTime &result)
{
    // Day-number split: round to whole milliseconds first, so 0.9999999999 is the next midnight.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6)
        return false;
    // The limit above keeps the product under about 2.6e14, well inside qint64. The year check
    // below then narrows the range to years 1 to 9999.
    const qint64 total = std::llround(value * double(kMSecsPerDay));
    const qint64 days = total / kMSecsPerDay;
    // The fraction counts forward from midnight even for negative values. For -1.25 the division
    // truncates to day -1 and leaves 21600000 ms, giving 29 December 1899 at 06:00.
    const qint64 msecs = (total < 0 ? -total : total) % kMSecsPerDay;
    const QDate date = kDayZero.addDays(days);
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return false;
    // Wall-clock value: no time zone, so no daylight-saving gap can move it.
    result = QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs)), Qt::UTC);
    return true;
}

double DateTimeToDayNumber(const QDateTime &value)
{
    const double days = double(kDayZero.daysTo(value.date()));
    const double frac = double(value.time().msecsSinceStartOfDay()) / double(kMSecsPerDay);
    // Mirrors the split in DayNumberToDateTime: day -1 at 06:00 becomes -1.25, not -0.75. On day 0
    // the sign is lost, so -0.25 comes back as 0.25.
    return days >= 0 ? days + frac : days - frac;
}

QString FloatToStrUS(double value)
{
    if (!std::isfinite(value))
        return ConversionErrorText();
    // Also catches negative zero, which would print as "-0".
    if (value == 0)
        return QStringLiteral("0");
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
    QString s = QString::number(value, 'g', 15);
    // Exponent written as the system's readers expect it: "1E20", "1.5E-7".
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        const QString mantissa = s.left(e);
        // Going through an integer removes the plus sign and leading zeros, so "e+20" becomes 20
        // and "e-07" becomes -7.
        const int exponent = s.mid(e + 1).toInt();
        s = mantissa + QLatin1Char('E') + QString::number(exponent);
    }
    return s;
}

QString LocalShortDatePattern()
{
    return LocalPattern(UserShortDatePattern(), true);
}

QString LocalShortDateText(const QDate &date)
{
    return QLocale::system().toString(date, LocalShortDatePattern());
}

QString LocalLongTimeText(const QTime &time)
{
    const QLocale locale = QLocale::system();
    return locale.toString(time, LocalPattern(locale.timeFormat(QLocale::LongFormat), false));
}

QString FormatDateTimeText(const QString &format, const QDateTime &value)
{
    const QLocale locale = QLocale::system();
    const QDate d = value.date();
    const QTime t = value.time();
    // Looked up over the whole format beforehand, because the hour normally comes before the
    // marker: 15:05 in "h:nn am/pm" must give "3:05 pm".
    const bool twelveHour = HasAmPm(format);
    QString out;
    // Makes "m" mean minutes when the preceding letter field was an hour, and the month otherwise:
    // "hh:mm" against "mm/dd".
    bool lastWasHour = false;
    int i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = format.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the format as literal text.
            const qsizetype stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = int(stop) + 1;
            continue;
        }
        // A view, not a copy: copying the rest of the format at every step made the whole quadratic.
        const QStringView rest = QStringView(format).mid(i);
        const auto restStartsWith = [&](const char *word) {
            return rest.startsWith(QLatin1String(word), Qt::CaseInsensitive);
        };
        // Markers are tested before the single-letter fields, since their "m" would otherwise be
        // read as a month or minute. This form writes fixed English marks, whose case follows the
        // first letter, while "ampm" writes the locale's own.
        if (restStartsWith("am/pm") || restStartsWith("a/p")) {
            const bool full = restStartsWith("am/pm");
            QString mark = t.hour() < 12 ? (full ? QStringLiteral("am") : QStringLiteral("a"))
                                         : (full ? QStringLiteral("pm") : QStringLiteral("p"));
            if (c.isUpper())
                mark = mark.toUpper();
            out += mark;
            i += full ? 5 : 3;
            continue;
        }
        if (restStartsWith("ampm")) {
            out += t.hour() < 12 ? locale.amText() : locale.pmText();
            i += 4;
            continue;
        }
        const int n = RunLength(format, i, lc);
        bool isHour = false;
        if (lc == QLatin1Char('d')) {
            if (n == 1 || n == 2)
                out += Num(d.day(), n);
            else if (n == 3)
                out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4)
                out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5)
                out += LocalShortDateText(d);
            else
                out += locale.toString(d, QLocale::LongFormat);
        } else if (lc == QLatin1Char('m')) {
            if (lastWasHour)
                out += Num(t.minute(), qMin(n, 2));
            else if (n <= 2)
                out += Num(d.month(), n);
            else if (n == 3)
                out += locale.monthName(d.month(), QLocale::ShortFormat);
            else
                out += locale.monthName(d.month(), QLocale::LongFormat);
        } else if (lc == QLatin1Char('y')) {
            // One or two letters give the last two digits, three or more the full year: 2024
            // becomes "24" or "2024".
            out += n <= 2 ? Num(d.year() % 100, 2) : Num(d.year(), 4);
        } else if (lc == QLatin1Char('h')) {
            int h = t.hour();
            if (twelveHour)
                h = h % 12 == 0 ? 12 : h % 12;
            out += Num(h, qMin(n, 2));
            isHour = true;
        } else if (lc == QLatin1Char('n')) {
            out += Num(t.minute(), qMin(n, 2));
        } else if (lc == QLatin1Char('s')) {
            out += Num(t.second(), qMin(n, 2));
        } else if (lc == QLatin1Char('z')) {
            // Fewer than three letters give the milliseconds unpadded: 7 ms is "7" for "z" and
            // "007" for "zzz".
            out += Num(t.msec(), n >= 3 ? 3 : 1);
        } else if (lc == QLatin1Char('t')) {
            out += n >= 2 ? LocalLongTimeText(t) : locale.toString(t, QLocale::ShortFormat);
        } else if (lc == QLatin1Char('c')) {
            out += LocalShortDateText(d);
            if (t != QTime(0, 0))
                out += QLatin1Char(' ') + LocalLongTimeText(t);
        } else if (c == QLatin1Char('/')) {
            out += kDateSeparator;
        } else if (c == QLatin1Char(':')) {
            out += kTimeSeparator;
        } else {
            out += c;
        }
        // Punctuation leaves the flag alone, so the colon in "hh:mm" does not break the link
        // between hour and minutes.
        if (lc.isLetter())
            lastWasHour = isHour;
        i += qMax(n, 1);
    }
    return out;
}

QString DateTimeTextToLocal(const QString &text, const QString &format)
{
    return ConvertDayNumberText(text, format, true);
}

QString DateTextToLocal(const QString &text, const QString &format)
{
    return ConvertDayNumberText(text, format, false);
}

namespace {

// Two or three small decimal numbers separated by any of separators, in the order the fields say
// ('d', 'm', 'y'); the year left out is this year's, a two-digit one within 50 years of it.
bool ReadDateNumbers(const QString &text, const QString &separators, const char *order, QDate &date)
{
    // Starts with one empty part so that last() always has something to append to. Doubled or
    // trailing separators create empty parts, which are refused below.
    QStringList parts{QString()};
    for (const QChar c : text.trimmed()) {
        if (separators.contains(c))
            parts << QString();
        else
            parts.last() += c;
    }
    const int thisYear = QDate::currentDate().year();
    int day = 0, month = 0, year = thisYear;
    if (parts.size() != 2 && parts.size() != 3)
        return false;
    // Advances only for fields really present, so the order "ymd" with two parts reads them as
    // month and day.
    int field = 0;
    for (const char *f = order; *f; ++f) {
        if (*f == 'y' && parts.size() == 2)
            continue; // no year given
        const QString p = parts.at(field++).trimmed();
        if (p.isEmpty() || p.size() > 4)
            return false;
        // isDigit also accepts digits of other scripts, hence the extra limit to ASCII. Together
        // with the four-character limit it means toInt cannot fail or overflow.
        for (const QChar c : p)
            if (!c.isDigit() || c.unicode() >= 128)
                return false;
        const int n = p.toInt();
        if (*f == 'd') {
            day = n;
        } else if (*f == 'm') {
            month = n;
        } else {
            year = n;
            // The number of digits typed decides, not the value: "24" is moved near this year,
            // while "0024" stays year 24.
            if (p.size() <= 2) {
                // Two-digit years fall within 50 years of this year.
                year = thisYear - thisYear % 100 + n;
                // With 2024 as this year, "74" stays 2074, but "80" gives 2080, more than 50 years
                // ahead, and becomes 1980.
                if (year > thisYear + 50)
                    year -= 100;
                else if (year < thisYear - 50)
                    year += 100;
            }
        }
    }
    // QDate refuses impossible days such as 30 February. The caller's date is written only after
    // this check.
    const QDate result(year, month, day);
    if (!result.isValid() || year < 1)
        return false;
    date = result;
    return true;
}

} // namespace

QString USDateToLocal(const QString &text)
{
    QDate date;
    // The year may be left out, so "12/31" is accepted as a day of this year.
    if (!ReadDateNumbers(text, QStringLiteral("/"), "mdy", date))
        throw EQeltError(QString::fromLatin1(kNotAValidDateText).arg(text));
    return LocalShortDateText(date);
}

bool LocalTextToDate(const QString &text, QDate &date)
{
    const QString pattern = UserShortDatePattern();
    // Fields are noted in order of first appearance: "dd.MM.yyyy" gives "dmy" and adds "." to the
    // separators. The slash is always accepted, because LocalShortDateText writes it.
    QString order;
    QString separators = QString(kDateSeparator);
    bool quoted = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        const QChar l = c.toLower();
        if (quoted)
            continue;
        if ((l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y')) && !order.contains(l))
            order += l;
        else if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            separators += c;
    }
    if (order.size() != 3)
        order = QStringLiteral("mdy");
    // Numbers are tried first. Text such as "5 Mar 2024" fails here and falls through to the
    // named-month patterns.
    if (ReadDateNumbers(text, separators, order.toLatin1().constData(), date))
        return true;
    // A pattern with a month name ("d MMM yyyy"): the exact inverse of LocalShortDateText.
    QDate named = QLocale::system().toDate(text.trimmed(), LocalPattern(pattern, true));
    if (!named.isValid()) // written under the C locale's own pattern before it took "MM/dd/yyyy"
        named = QLocale::c().toDate(text.trimmed(), QStringLiteral("d MMM yyyy"));
    if (!named.isValid())
        return false;
    date = named;
    return true;
}

bool LocalTextToTime(const QString &text, QTime &time)
{
    const QLocale locale = QLocale::system();
    QString rest = text.trimmed();
    int half = 0; // 1 AM, 2 PM
    // AM and PM entries alternate so that i % 2 + 1 gives the half of the day. The English marks
    // are accepted in every locale.
    const QString designators[] = {locale.amText(), locale.pmText(), QStringLiteral("AM"), QStringLiteral("PM")};
    for (int i = 0; i < 4 && !half; ++i) {
        const QString &d = designators[i];
        // An empty mark would match any text and wrongly set the half.
        if (d.isEmpty())
            continue;
        if (rest.endsWith(d, Qt::CaseInsensitive))
            rest.chop(d.size());
        else if (rest.startsWith(d, Qt::CaseInsensitive))
            rest.remove(0, d.size());
        else
            continue;
        half = i % 2 + 1;
        rest = rest.trimmed();
    }
    const QStringList parts = rest.split(kTimeSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int numbers[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &p = parts.at(i);
        // One digit is enough, so "7:5" reads as 07:05.
        if (p.isEmpty() || p.size() > 2)
            return false;
        for (const QChar c : p)
            if (!c.isDigit() || c.unicode() >= 128)
                return false;
        numbers[i] = p.toInt();
    }
    int hour = numbers[0];
    if (half) {
        if (hour < 1 || hour > 12)
            return false;
        // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. With a mark, hours 0 and 13 are
        // refused above.
        hour = hour % 12 + (half == 2 ? 12 : 0);
    }
    // Seconds left out are 0. An out-of-range part such as minute 60 makes the time invalid, and
    // the caller's value is then untouched.
    const QTime result(hour, numbers[1], numbers[2]);
    if (!result.isValid())
        return false;
    time = result;
    return true;
}

QString PadRight(const QString &text, int width, QChar ch)
{
    return text.size() >= width ? text : text + QString(width - text.size(), ch);
}

QString PadLeft(const QString &text, int width, QChar ch)
{
    return text.size() >= width ? text : QString(width - text.size(), ch) + text;
}

QString TrimTrailing(const QString &pad, const QString &text)
{
    // Every string ends with an empty one, so the loop below would never finish.
    if (pad.isEmpty())
        return text;
    QString result = text;
    while (result.endsWith(pad))
        result.chop(pad.size());
    return result;
}

quint16 SwapWord(quint16 value)
{
    // The shift is done in int, and the cast drops the bits above 16: 0x1234 becomes 0x3412.
    return quint16((value << 8) | (value >> 8));
}

quint32 SwapLongWord(quint32 value)
{
    return (value << 24) | ((value & 0xFF00u) << 8) | ((value >> 8) & 0xFF00u) | (value >> 24);
}

QString SerialNumberToText(quint32 value)
{
    // The bytes are reversed first; then the low six bits of the top byte form the first two
    // digits and the other three bytes the rest.
    const quint32 v = SwapLongWord(value);
    const int high = int((v >> 24) & 0x3Fu);
    const int low = int(v & 0xFFFFFFu);
    const QString text = Num(high, 2) + Num(low, 7);
    int sum = 0;
    for (int i = 0; i < 9; ++i) {
        const int digit = text.at(i).digitValue();
        sum += (i % 2 == 0) ? 3 * digit : digit; // characters 1, 3, 5, 7, 9 weigh three
    }
    // The check digit brings the weighted sum up to a multiple of ten. For "010000001" the sum is
    // 1 + 3 = 4, so 6 is appended; the outer % 10 turns 10 into 0.
    return text + QString::number((10 - sum % 10) % 10);
}

QDate PackedDateToDate(quint16 value)
{
    const QDate fallback(1980, 1, 1);
    if (value == 0)
        return fallback;
    const int day = value & 0x1F;
    const int month = (value >> 12) & 0xF;
    // The year offset is split: bits 5 to 7 count sixteens, bits 8 to 11 units. 0x322F gives 1990
    // + 16 + 2 = 2008, month 3, day 15.
    const int year = 1990 + ((value >> 5) & 0x7) * 16 + ((value >> 8) & 0xF);
    const QDate date(year, month, day);
    // Decoded years start at 1990, so the 1980 fallback cannot be mistaken for a stored date.
    return date.isValid() ? date : fallback;
}

namespace {

quint16 NibblesToSwappedWord(const int nibbles[4])
{
    // The first nibble is the highest before the swap: 1, 2, 3, 4 make 0x1234, returned as 0x3412.
    const quint16 w = quint16((nibbles[0] << 12) | (nibbles[1] << 8) | (nibbles[2] << 4) | nibbles[3]);
    return SwapWord(w);
}

} // namespace

quint16 VersionTextToWord(const QString &text)
{
    // Index 2 holds the separator and is not examined: "12.34" gives 0x1234 before the swap.
    // Missing characters and non-digits count as 0.
    static constexpr int kPositions[4] = {0, 1, 3, 4};
    int nibbles[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const int p = kPositions[i];
        if (p < text.size() && text.at(p).unicode() >= '0' && text.at(p).unicode() <= '9')
            nibbles[i] = text.at(p).unicode() - '0';
    }
    return NibblesToSwappedWord(nibbles);
}

quint16 HexVersionTextToWord(const QString &text)
{
    int nibbles[4] = {0, 0, 0, 0};
    // No separator is expected here, and short text is filled with zeros on the right: "1A" makes
    // 0x1A00, returned as 0x001A.
    for (int i = 0; i < 4 && i < text.size(); ++i) {
        bool ok = false;
        const int n = QString(text.at(i)).toInt(&ok, 16);
        nibbles[i] = ok ? n : 0;
    }
    return NibblesToSwappedWord(nibbles);
}

void DecodeUserKeyAssociation(quint8 assocByte, qint64 &userKeyMask, qint64 &functionMask)
{
    userKeyMask = 0;
    if (assocByte & 0x80)
        userKeyMask |= 1; // user key 1
    if (assocByte & 0x40)
        userKeyMask |= 2; // user key 2
    // Bits 0 and 4 start set and stay so for a key that is absent. A present key sets bit 5 or bit
    // 1, and its option bit decides whether bit 4 or bit 0 is cleared. 0xE0 gives key mask 3 and
    // function mask 35.
    functionMask = 17;
    if (userKeyMask == 1 || userKeyMask == 3) {
        functionMask |= 1 << 5;
        if (assocByte & 0x20)
            functionMask &= ~qint64(1 << 4);
        else
            functionMask |= 1 << 4;
    }
    if (userKeyMask == 2 || userKeyMask == 3) {
        functionMask |= 1 << 1;
        if (assocByte & 0x10)
            functionMask &= ~qint64(1);
        else
            functionMask |= 1;
    }
}

bool IsBitSet(quint32 value, int bit)
{
    // The bit number wraps into 0 to 31, so 33 means 1 and -1 means 31; shifting by a negative
    // count or by 32 and more would be undefined.
    return (value >> (((bit % 32) + 32) % 32)) & 1u;
}

void OrByte(quint8 &b, quint8 mask)
{
    b = quint8(b | mask);
}

int LowestSetBit(quint32 value)
{
    // Positions count from 1 so that 0 can mean no bit set: 8 gives 4. Without the zero test, an
    // empty value would give 33.
    return value == 0 ? 0 : std::countr_zero(value) + 1;
}
