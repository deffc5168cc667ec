#pragma once
// Text, date and number conversions of the global unit, and the small routines over panel data.
// Panel data is big-endian; the device records store a few values in packed forms decoded here.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The texts these routines give back.
inline constexpr char kNotAvailableText[] = "N/A";
inline constexpr char kConversionErrorText[] = "Conversion Error";
// "Conversion Error" in the user-interface language.
QString ConversionErrorText();

// ---- Day numbers: days since 1899-12-30, the fraction being the time of day ----

// Converts a day number to a wall-clock date-time (held as UTC so that no time-zone rule shifts
// it). False when Value is not finite or lies outside the years 1 to 9999.
bool DayNumberToDateTime(double value, QDateTime &result);
// The day number of a date-time (its time zone is ignored; the wall-clock value is taken).
double DateTimeToDayNumber(const QDateTime &value);

// Value as text with en-US number formatting ("." decimal separator, at most 15 significant digits,
// no thousands separator). "Conversion Error" for a value that is not finite.
QString FloatToStrUS(double value);

// The process date settings used when no format is given. The date separator is "/" throughout the
// process; the short date and long time patterns follow the user's locale (QLocale::system()). The C
// locale (no language chosen) has no short date of its own: it takes "MM/dd/yyyy", the form of the
// dates the program keeps. Every date a list or report shows without a fixed format is this one.
QString LocalShortDatePattern(); // a Qt date pattern
QString LocalShortDateText(const QDate &date);
QString LocalLongTimeText(const QTime &time);

// Reading back what those two write. A date: two or three numbers in the order of the short date
// pattern (day, month and year where it puts them; the year left out means this year), separated by
// "/" or the pattern's own separator; a two-digit year falls within 50 years of today. A time: hours
// and minutes, optionally seconds, separated by ":", with an optional AM or PM designator (the
// locale's, or "AM"/"PM" in any case) before or after. A date written under the C locale's former
// pattern ("1 Mar 2024") still reads. False, the result untouched, for anything else.
bool LocalTextToDate(const QString &text, QDate &date);
bool LocalTextToTime(const QString &text, QTime &time);

// Formats a date-time with a format of the system's own notation: d dd ddd dddd, m mm mmm mmmm
// (minutes when right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, am/pm, ampm, "/" (the date
// separator), ":" and text in quotes; other characters stand for themselves.
QString FormatDateTimeText(const QString &format, const QDateTime &value);

// "N/A" (exact letter case) comes back unchanged. Otherwise Text is read as an en-US day number and
// written with Format; with an empty Format as the local short date, then the long time unless the
// time is exactly midnight. Never throws: anything unreadable gives "Conversion Error".
QString DateTimeTextToLocal(const QString &text, const QString &format = QString());
// As DateTimeTextToLocal, but an empty Format gives the local short date only.
QString DateTextToLocal(const QString &text, const QString &format = QString());
// Text read as an en-US short date (month/day/year; a two-digit year falls within 50 years of
// today; month/day alone means this year), written as the local short date.
// Throws EQeltError "'%s' is not a valid date" for an unreadable date.
QString USDateToLocal(const QString &text);

// ---- Padding and trimming ----

// Text followed (PadRight) or preceded (PadLeft) by as many Ch as make it Width long; unchanged when
// already that long or longer.
QString PadRight(const QString &text, int width, QChar ch);
QString PadLeft(const QString &text, int width, QChar ch);
// Text with every trailing repetition of Pad removed; unchanged for an empty Pad.
QString TrimTrailing(const QString &pad, const QString &text);

// ---- Panel data ----

quint16 SwapWord(quint16 value);
quint32 SwapLongWord(quint32 value);

// A device's serial number as stored in its record (byte-reversed): two digits of the high part
// (bits 24-29), at least seven of the low part (bits 0-23), then a check digit over the first nine
// characters (odd positions weigh three, even positions one).
QString SerialNumberToText(quint32 value);

// A 16-bit packed date: day bits 0-4, month bits 12-15, year 1990 + bits 5-7 x 16 + bits 8-11.
// Zero or any value that is no calendar date gives 1980-01-01.
QDate PackedDateToDate(quint16 value);

// "04.30" -> nibbles 0,4,3,0 (characters 1, 2, 4 and 5; a non-digit or missing one counts 0),
// most significant first, then byte-swapped so that the stored little-endian word reads 04 30.
quint16 VersionTextToWord(const QString &text);
// The first four characters as hexadecimal nibbles (an invalid or missing one counts 0), then
// byte-swapped like VersionTextToWord: "1A2B" is stored as 1A 2B.
quint16 HexVersionTextToWord(const QString &text);

// The association byte of a device record (panel data versions up to 13) as the relation's user-key
// mask and user-key function mask: key 1 is bit 7, key 2 bit 6; bit 5 clear means key 1 disables,
// bit 4 clear means key 2 disables.
void DecodeUserKeyAssociation(quint8 assocByte, qint64 &userKeyMask, qint64 &functionMask);

// Bit (Bit mod 32) of Value.
bool IsBitSet(quint32 value, int bit);
void OrByte(quint8 &b, quint8 mask);
// 1 + the index of the lowest set bit; 0 for 0.
int LowestSetBit(quint32 value);
