// Date, number and panel-data conversions of the global unit.
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"

#include <QtEndian>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Converts to std::string so that a failed comparison prints readable text.
std::string S(const QString &s)
{
    return s.toStdString();
}

TEST(DateTimeTextToLocal, ExplicitFormats)
{
    struct Case
    {
        const char *text, *format, *expected;
    };
    // A numeric text counts days from 1899-12-30, with the time as the fraction of a day: 45000 is
    // 2023-03-15, and .75 of a day is 18:00. In the format, "nn" means minutes, a single letter
    // drops the leading zero, "am/pm" switches to the 12-hour clock (18 becomes 6) and quoted text
    // is copied.
    const Case cases[] = {
        {"N/A", "mm/dd/yyyy", "N/A"},              // passed through, exact letter case
        {"n/a", "mm/dd/yyyy", "Conversion Error"}, // the same letters in lower case are converted
        {"abc", "mm/dd/yyyy", "Conversion Error"},
        {"", "mm/dd/yyyy", "Conversion Error"},
        {"45000,5", "mm/dd/yyyy", "Conversion Error"}, // en-US only: "," is no decimal separator
        {"1e10", "mm/dd/yyyy", "Conversion Error"},    // beyond the year 9999
        {"nan", "mm/dd/yyyy", "Conversion Error"},
        {"45000.5", "mm/dd/yyyy hh:nn:ss", "03/15/2023 12:00:00"},
        {"45000.5", "hh:mm:ss", "12:00:00"}, // "mm" right after an hour means minutes
        {"45000.75", "h:nn am/pm", "6:00 pm"},
        {"45000.75", "d/m/yy", "15/3/23"},
        {"-1.25", "yyyy-mm-dd hh:nn", "1899-12-29 06:00"}, // before day 0 the time still counts forward
        {"0", "yyyy-mm-dd", "1899-12-30"},
        {"2958465", "yyyy-mm-dd", "9999-12-31"},
        {"45000.5", "'at' hh\"h\"", "at 12h"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.format);
        EXPECT_EQ(S(DateTimeTextToLocal(QString::fromLatin1(c.text), QString::fromLatin1(c.format))), c.expected);
        // With an explicit format both functions agree, even where that format asks for the time;
        // the next test shows that they differ when it is empty.
        EXPECT_EQ(S(DateTextToLocal(QString::fromLatin1(c.text), QString::fromLatin1(c.format))), c.expected);
    }
}

TEST(DateTimeTextToLocal, EmptyFormatUsesLocalDateAndTimeButDropsMidnight)
{
    const QDate day(2023, 3, 15);
    // A whole number is midnight, and midnight is left out: the text is the bare date, with no
    // "00:00:00" after it.
    EXPECT_EQ(S(DateTimeTextToLocal(QStringLiteral("45000"))), S(LocalShortDateText(day)));
    EXPECT_EQ(S(DateTimeTextToLocal(QStringLiteral("45000.5"))),
              S(LocalShortDateText(day) + QLatin1Char(' ') + LocalLongTimeText(QTime(12, 0))));
    // The date-only function drops the time even when it is noon.
    EXPECT_EQ(S(DateTextToLocal(QStringLiteral("45000.5"))), S(LocalShortDateText(day)));
    EXPECT_EQ(S(DateTextToLocal(QStringLiteral("N/A"))), "N/A");
    // The process date separator is "/" whatever the locale writes.
    EXPECT_FALSE(LocalShortDateText(day).contains(QLatin1Char('.')));
    EXPECT_FALSE(LocalShortDateText(day).contains(QLatin1Char('-')));
}

// The short date is numbers between "/" in every locale; the C locale (no language chosen, as under
// LANG=C) writes the program's own "MM/dd/yyyy", as the facia clock does, not a month name.
TEST(LocalShortDateText, NumbersBetweenSlashesAndTheCLocaleWritesMonthDayYear)
{
    const QDate day(2024, 3, 1);
    // The order of the parts and their padding are left open because they follow the locale of the
    // machine running the test.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{1,4}/\\d{1,2}/\\d{1,4}$"))
                    .match(LocalShortDateText(day))
                    .hasMatch())
        << S(LocalShortDateText(day));
    // The exact text can be checked just where the C locale is active; elsewhere this part is
    // skipped.
    if (QLocale::system().language() == QLocale::C) {
        EXPECT_EQ(S(LocalShortDateText(day)), "03/01/2024");
        EXPECT_EQ(S(LocalShortDatePattern()), "MM/dd/yyyy");
    }
    // A date the C locale wrote with its former pattern still reads.
    QDate read;
    EXPECT_TRUE(LocalTextToDate(QStringLiteral("1 Mar 2024"), read));
    EXPECT_EQ(read, day);
}

TEST(DayNumber, RoundTripsAndRoundsToTheMillisecond)
{
    // A leap day at its last millisecond: the smallest loss on the way through the double would
    // change the time or the date.
    const QDateTime t(QDate(2024, 2, 29), QTime(23, 59, 59, 999));
    QDateTime back;
    ASSERT_TRUE(DayNumberToDateTime(DateTimeToDayNumber(t), back));
    EXPECT_EQ(back.date(), t.date());
    EXPECT_EQ(back.time(), t.time());
    // This is less than a microsecond short of midnight. Rounding to the millisecond has to carry
    // into the date, giving the 16th at 00:00 and not the 15th at 24:00.
    ASSERT_TRUE(DayNumberToDateTime(45000.99999999999, back));
    EXPECT_EQ(back.date(), QDate(2023, 3, 16));
    EXPECT_EQ(back.time(), QTime(0, 0));
    // A wall-clock time inside a daylight-saving gap stays as stored.
    ASSERT_TRUE(
        DayNumberToDateTime(DateTimeToDayNumber(QDateTime(QDate(2023, 3, 12), QTime(2, 30), Qt::UTC)), back));
    EXPECT_EQ(back.time(), QTime(2, 30));
    // Infinity has no date, and 700000 days before 1899-12-30 falls before the year 1; both are
    // refused through the return value, not by an exception.
    EXPECT_FALSE(DayNumberToDateTime(std::numeric_limits<double>::infinity(), back));
    EXPECT_FALSE(DayNumberToDateTime(-700000, back));
}

TEST(FloatToStrUS, EnUsGeneralFormat)
{
    struct Case
    {
        double value;
        const char *expected;
    };
    // At most 15 significant digits are written, so 123456789012345678 is rounded to
    // 1.23456789012346E17. The exponent has a capital E and no plus sign, negative zero loses its
    // sign, and values that are not finite give the error text.
    const Case cases[] = {
        {45000.5, "45000.5"},
        {0.1, "0.1"},
        {-2.25, "-2.25"},
        {-0.0, "0"},
        {1e20, "1E20"},
        {1.5e-7, "1.5E-7"},
        {123456789012345678.0, "1.23456789012346E17"},
        {std::nan(""), "Conversion Error"},
        {std::numeric_limits<double>::infinity(), "Conversion Error"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(S(FloatToStrUS(c.value)), c.expected) << c.value;
}

TEST(USDateToLocal, ReadsMonthDayYearAndRefusesOtherText)
{
    // Both spellings must give the same day: leading zeros are optional, and the two-digit year 23
    // means 2023.
    EXPECT_EQ(S(USDateToLocal(QStringLiteral("3/15/2023"))), S(LocalShortDateText(QDate(2023, 3, 15))));
    EXPECT_EQ(S(USDateToLocal(QStringLiteral("03/15/23"))), S(LocalShortDateText(QDate(2023, 3, 15))));
    // Month and day alone mean this year.
    EXPECT_EQ(S(USDateToLocal(QStringLiteral("1/2"))),
              S(LocalShortDateText(QDate(QDate::currentDate().year(), 1, 2))));
    // Refused are a month of 15, February 29 in a year that is no leap year, too many parts, a
    // negative year, and parts that are empty or not numeric.
    for (const char *bad : {"15/3/2023", "2/29/2023", "abc", "", "1/2/3/4", "3/15/-1", "3/x/2023", "3//2023"})
        EXPECT_THROW(USDateToLocal(QString::fromLatin1(bad)), EQeltError) << bad;
    try {
        USDateToLocal(QStringLiteral("13/1/2023"));
        // Reached when nothing was thrown; without it a date accepted by mistake would let the
        // test pass.
        FAIL();
    } catch (const EQeltError &e) {
        EXPECT_EQ(S(e.Message()), "'13/1/2023' is not a valid date");
    }
}

TEST(Padding, PadAndTrim)
{
    EXPECT_EQ(S(PadRight(QStringLiteral("ab"), 5, QLatin1Char('.'))), "ab...");
    EXPECT_EQ(S(PadLeft(QStringLiteral("7"), 3, QLatin1Char('0'))), "007");
    // The width is a minimum: a text that is already longer comes back whole.
    EXPECT_EQ(S(PadLeft(QStringLiteral("1234"), 3, QLatin1Char('0'))), "1234");
    EXPECT_EQ(S(TrimTrailing(QStringLiteral("0"), QStringLiteral("1000"))), "1");
    // With nothing to trim, the text stays as it is.
    EXPECT_EQ(S(TrimTrailing(QString(), QStringLiteral("1000"))), "1000");
    EXPECT_EQ(S(TrimTrailing(QStringLiteral("ab"), QStringLiteral("xabab"))), "x");
    // Trimming may use up the whole text and then gives an empty one.
    EXPECT_EQ(S(TrimTrailing(QStringLiteral("0"), QStringLiteral("000"))), "");
}

TEST(PanelData, SwapsAndSerialNumbers)
{
    EXPECT_EQ(SwapWord(0x1234), 0x3412);
    EXPECT_EQ(SwapLongWord(0x12345678u), 0x78563412u);
    struct Case
    {
        quint32 stored;
        const char *expected;
    };
    // Stored values have their bytes reversed, hence the swap around the readable constants. In
    // 0x0112D687 the top byte gives "01", the low three bytes 0x12D687 give 1234567, and the check
    // digit 9 ends the text. The low part is padded to seven digits but not cut: 0xFFFFFF is
    // 16777215, which makes the text eleven characters long.
    const Case cases[] = {
        {0, "0000000000"},                          // sum 0, check digit 0
        {SwapLongWord(0x0112D687u), "0112345679"},  // high 1, low 1234567
        {SwapLongWord(0xC112D687u), "0112345679"},  // bits 30 and 31 are not part of it
        {SwapLongWord(0x00FFFFFFu), "00167772157"}, // eight low digits; check still over nine
    };
    for (const Case &c : cases)
        EXPECT_EQ(S(SerialNumberToText(c.stored)), c.expected) << c.stored;
}

TEST(PanelData, PackedDates)
{
    // Month in the top four bits, then the low four bits of the year counted from 1990, then its
    // upper three bits, then five bits of day. For 2023-03-15 the year is 33, that is 1 and 2,
    // giving 0x3000 + 0x100 + 0x40 + 0x0F = 0x314F.
    auto packed = [](int year, int month, int day) {
        const int y = year - 1990;
        return quint16((month << 12) | ((y % 16) << 8) | ((y / 16) << 5) | day);
    };
    // Lies before 1990, so no packed date can be mistaken for it.
    const QDate fallback(1980, 1, 1);
    EXPECT_EQ(PackedDateToDate(packed(2023, 3, 15)), QDate(2023, 3, 15));
    EXPECT_EQ(PackedDateToDate(packed(2024, 2, 29)), QDate(2024, 2, 29));
    // 2117 is 127 years after 1990, the most that seven bits can hold.
    EXPECT_EQ(PackedDateToDate(packed(2117, 12, 31)), QDate(2117, 12, 31));
    EXPECT_EQ(PackedDateToDate(packed(1990, 1, 1)), QDate(1990, 1, 1));
    EXPECT_EQ(PackedDateToDate(0), fallback);
    // Four bits can hold a month up to 15, so 13 can really turn up in the data and has to be
    // refused.
    EXPECT_EQ(PackedDateToDate(packed(2023, 13, 1)), fallback);
    EXPECT_EQ(PackedDateToDate(packed(2023, 0, 1)), fallback);
    EXPECT_EQ(PackedDateToDate(packed(2023, 4, 31)), fallback); // 31 in a 30-day month
    EXPECT_EQ(PackedDateToDate(packed(2023, 2, 29)), fallback);
    EXPECT_EQ(PackedDateToDate(packed(2023, 5, 0)), fallback);
}

TEST(PanelData, VersionWordsAreStoredMostSignificantByteFirst)
{
    // Lays the word out low byte first, whatever the host's byte order, and returns the two bytes
    // as hex in the order they are stored. "04.30" is thus the word 0x3004, whose bytes read 04
    // 30.
    auto stored = [](quint16 w) {
        uchar b[2];
        qToLittleEndian(w, b);
        return QByteArray(reinterpret_cast<const char *>(b), 2).toHex().toStdString();
    };
    EXPECT_EQ(stored(VersionTextToWord(QStringLiteral("04.30"))), "0430");
    EXPECT_EQ(stored(VersionTextToWord(QStringLiteral("12.99"))), "1299");
    EXPECT_EQ(stored(VersionTextToWord(QStringLiteral("4.3"))), "4000"); // short text: missing digits are 0
    // Digits are taken by position, not by searching: the places around the point count, and one
    // that holds no digit gives 0. Here "x" and "y" become 0, leaving 04 30.
    EXPECT_EQ(stored(VersionTextToWord(QStringLiteral("x4.3y"))), "0430");
    EXPECT_EQ(stored(VersionTextToWord(QString())), "0000");
    EXPECT_EQ(stored(HexVersionTextToWord(QStringLiteral("1A2B"))), "1a2b");
    // The same rule in hex, without a point: "g" is no hex digit and gives 0, while its neighbours
    // keep their places.
    EXPECT_EQ(stored(HexVersionTextToWord(QStringLiteral("1g2b"))), "102b");
    EXPECT_EQ(stored(HexVersionTextToWord(QStringLiteral("ff"))), "ff00");
}

TEST(PanelData, UserKeyAssociation)
{
    struct Case
    {
        quint8 assoc;
        qint64 keys, functions;
    };
    // Bit 128 reports key 1 and bit 64 key 2, added up as 1 and 2. The functions value has one hex
    // digit per key, the high one for key 1: 1 without the key, 3 with it, and 2 when its function
    // bit (32 or 16) is set too. For 80 = 64 + 16 that makes 0x12, or 18.
    const Case cases[] = {
        {0, 0, 17},  {128, 1, 49}, {160, 1, 33},  {64, 2, 19},
        {80, 2, 18}, {192, 3, 51}, {0xF0, 3, 34}, {0x30, 0, 17}, // function bits without a key change nothing
    };
    for (const Case &c : cases) {
        // Neither result can be -1, so a value the function failed to write would show.
        qint64 keys = -1, functions = -1;
        DecodeUserKeyAssociation(c.assoc, keys, functions);
        EXPECT_EQ(keys, c.keys) << int(c.assoc);
        EXPECT_EQ(functions, c.functions) << int(c.assoc);
    }
}

TEST(PanelData, BitRoutines)
{
    EXPECT_EQ(LowestSetBit(0), 0);
    // Positions count from 1, which leaves 0 free for "no bit set": 8 is bit 3 and gives 4.
    // IsBitSet below counts from 0.
    EXPECT_EQ(LowestSetBit(8), 4);
    EXPECT_EQ(LowestSetBit(0x80000000u), 32);
    EXPECT_TRUE(IsBitSet(0x80000000u, 31));
    EXPECT_TRUE(IsBitSet(0x2u, 33)); // bit mod 32
    EXPECT_FALSE(IsBitSet(0x2u, 32));
    EXPECT_TRUE(IsBitSet(0x80000000u, -1)); // as the low five bits of the bit number
    quint8 b = 0x01;
    // Changes the byte in place: 0x01 with 0x80 becomes 0x81.
    OrByte(b, 0x80);
    EXPECT_EQ(b, 0x81);
}

} // namespace

// What LocalShortDateText and LocalLongTimeText write reads back; a time with an AM/PM designator
// reads in 24 hours; anything else is refused.
TEST(LocalTextToDateTime, ReadsWhatTheProcessWritesAndRefusesOtherText)
{
    for (const QDate d : {QDate(2024, 2, 29), QDate(1999, 12, 31), QDate(2031, 1, 5)}) {
        QDate read;
        EXPECT_TRUE(LocalTextToDate(LocalShortDateText(d), read)) << S(LocalShortDateText(d));
        EXPECT_EQ(read, d);
    }
    // Minutes are required and seconds are optional, so "7:08" is read and "12" is refused. With a
    // designator the hour must fit the 12-hour clock: "12:00:00 am" is midnight, and "13:05:09 PM"
    // is refused.
    const struct
    {
        const char *Text;
        QTime Time; // invalid: refused
    } times[] = {
        {"1:05:09 PM", QTime(13, 5, 9)},
        {"12:00:00 am", QTime(0, 0)},
        {"13:05:09", QTime(13, 5, 9)},
        {"7:08", QTime(7, 8)},
        {"25:00:00", QTime()},
        {"13:05:09 PM", QTime()},
        {"junk", QTime()},
        {"12", QTime()},
        {"1:2:3:4", QTime()},
    };
    for (const auto &c : times) {
        // A start value that no case expects: it must still be there after a refusal, since failed
        // reading leaves the output alone.
        QTime read(1, 1, 1);
        EXPECT_EQ(LocalTextToTime(QString::fromLatin1(c.Text), read), c.Time.isValid()) << c.Text;
        EXPECT_EQ(read, c.Time.isValid() ? c.Time : QTime(1, 1, 1)) << c.Text;
    }
    // The temporary lives until the end of the statement and gives the function a QTime to write
    // to; what counts here is that the local long form is accepted.
    EXPECT_EQ(LocalTextToTime(LocalLongTimeText(QTime(23, 59, 58)), *std::make_unique<QTime>()), true);
    QDate untouched(2000, 1, 1);
    for (const char *bad : {"not a date", "", "31/31/31/31", "0/0/0"})
        EXPECT_FALSE(LocalTextToDate(QString::fromLatin1(bad), untouched)) << bad;
    EXPECT_EQ(untouched, QDate(2000, 1, 1));
}
