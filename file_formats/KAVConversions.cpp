// The addressable panel's value conversions.
#include "file_formats/KAVConversions.h"

#include "foundation/EnumInfo.h"

#include <QStringList>

namespace KAVConversions {

namespace {

// The last index of a buffer that LastIndex may reach.
int LastOf(std::size_t aSize, int aLastIndex)
{
    // An empty buffer gives -1, so the callers' loops starting at 0 do not run; a negative
    // LastIndex has the same effect.
    return std::min(aLastIndex, int(aSize) - 1);
}

int DigitOrZero(const QString &aText, int aPos)
{
    if (aPos >= aText.size())
        return 0;
    const QChar c = aText.at(aPos);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
}

// A null QChar marks a code without a character. PackedDigitsToStr drops such a nibble, so a gap
// in the middle closes up in the text.
QChar NibbleChar(int aNibble)
{
    if (aNibble <= 9)
        return QLatin1Char(char('0' + aNibble));
    switch (aNibble) {
    case 12: return QLatin1Char('*');
    case 13: return QLatin1Char('#');
    case 14: return QLatin1Char(',');
    default: return QChar();
    }
}

// A place past the end packs as 15, like an unknown character, so an odd-length text leaves its
// last high nibble filled: "123" packs as 21 F3.
int CharNibble(const QString &aText, int aPos)
{
    if (aPos >= aText.size())
        return 15;
    const QChar c = aText.at(aPos);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    switch (c.unicode()) {
    case '*': return 12;
    case '#': return 13;
    case ',': return 14;
    default: return 15;
    }
}

} // namespace

QString PanelTypeToStr(TPanelType Value)
{
    return EnumName(Value);
}

QString BooleanToStr(bool Value)
{
    return Value ? QStringLiteral("True") : QStringLiteral("False");
}

QString IPAccountByteToStr(std::uint8_t Mask)
{
    if (Mask == 0)
        return QStringLiteral("None");
    QStringList accounts;
    for (int account = 1; account <= 8; ++account)
        if (Mask & (0x80 >> (account - 1)))
            accounts << QString::number(account);
    return accounts.join(QLatin1Char(','));
}

std::uint8_t IPAccountNumberToBit(const QString &Text)
{
    // Without a comma a longer text has no first item.
    const qsizetype comma = Text.indexOf(QLatin1Char(','));
    // left(-1) would return the whole text, so the missing comma's -1 is raised to 0; otherwise
    // "01" would count as account 1 here.
    const QString item = Text.size() == 1 ? Text : Text.left(qMax<qsizetype>(comma, 0));
    bool ok = false;
    const int account = item.toInt(&ok);
    return ok && account >= 1 && account <= 8 ? std::uint8_t(0x80 >> (account - 1)) : 0;
}

std::uint8_t StrToIPAccountByte(const QString &Text)
{
    if (Text == QLatin1String("None"))
        return 0;
    std::uint8_t mask = 0;
    QString rest = Text;
    // Each pass removes at least one character, so the loop ends for any text. A repeated account
    // sets the same bit again.
    while (!rest.isEmpty()) {
        mask |= IPAccountNumberToBit(rest);
        const qsizetype comma = rest.indexOf(QLatin1Char(','));
        rest.remove(0, comma >= 0 ? comma + 1 : 1);
    }
    return mask;
}

std::array<int, 5> SplitIPAddress(const QString &IPText)
{
    const int end = int(IPText.size()) + 1;
    std::array<int, 5> positions{0, end, end, end, end};
    int from = 0;
    // A fourth dot is not looked for and stays inside part 4: "1.2.3.4.5" has "4.5" there.
    for (int k = 1; k <= 3; ++k) {
        const qsizetype dot = IPText.indexOf(QLatin1Char('.'), from);
        if (dot < 0)
            break;
        positions[size_t(k)] = int(dot) + 1;
        from = int(dot) + 1;
    }
    return positions;
}

QString GetIPOctet(int k, const QString &IPText)
{
    if (k < 1 || k > 4)
        return {};
    const std::array<int, 5> p = SplitIPAddress(IPText);
    const int from = p[size_t(k - 1)];
    const int to = p[size_t(k)];
    // The length is -1 when both bounds stand at the end value (part missing) and 0 for an empty
    // part, as in "1..3".
    return to - from - 1 > 0 ? IPText.mid(from, to - from - 1) : QString();
}

QString SetIPOctet(int k, const QString &IPText, const QString &Part)
{
    if (k < 1 || k > 4)
        return IPText;
    QString text = IPText;
    if (text.count(QLatin1Char('.')) < 3) {
        QStringList parts = text.isEmpty() ? QStringList() : text.split(QLatin1Char('.'));
        while (parts.size() < 4)
            parts << QStringLiteral("0");
        text = parts.join(QLatin1Char('.'));
    }
    const std::array<int, 5> p = SplitIPAddress(text);
    const int from = p[size_t(k - 1)];
    const int length = p[size_t(k)] - from - 1;
    return text.left(from) + Part + text.mid(from + length);
}

std::uint16_t HexToSwappedWord(const QString &Text)
{
    // The digits are checked first because toUInt in base 16 also takes a "0x" prefix and
    // surrounding blanks. The limit of eight digits keeps the number within 32 bits.
    bool ok = !Text.isEmpty() && Text.size() <= 8;
    for (const QChar c : Text)
        ok = ok
             && ((c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                 || (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F')));
    // Longer texts lose their upper digits: "12345678" keeps 5678 and returns 0x7856. The error
    // value 0xFFFF is the same after the swap.
    const std::uint16_t value = ok ? std::uint16_t(Text.toUInt(nullptr, 16) & 0xFFFF) : 0xFFFF;
    return std::uint16_t((value << 8) | (value >> 8));
}

QString PackedDigitsToStr(std::span<const std::uint8_t> Data, int LastIndex)
{
    QString text;
    for (int a = 0; a <= LastOf(Data.size(), LastIndex); ++a) {
        for (const int nibble : {Data[size_t(a)] & 0x0F, Data[size_t(a)] >> 4}) {
            const QChar c = NibbleChar(nibble);
            if (!c.isNull())
                text += c;
        }
    }
    return text;
}

void StrToPackedDigits(const QString &Text, std::span<std::uint8_t> Data, int LastIndex)
{
    const int last = LastOf(Data.size(), LastIndex);
    for (int a = 0; a <= last; ++a)
        Data[size_t(a)] = 0xFF;
    // Characters beyond two per available byte are dropped without notice.
    for (int a = 0; a <= last; ++a)
        Data[size_t(a)] = std::uint8_t((CharNibble(Text, 2 * a + 1) << 4) | CharNibble(Text, 2 * a));
}

void TimeStrToBCD(const QString &Text, std::span<std::uint8_t> Data, int LastIndex)
{
    const int last = LastOf(Data.size(), LastIndex);
    for (int a = 0; a <= last; ++a)
        Data[size_t(a)] = 0;
    // Characters are taken by position and the separator is not looked at: "08.30" packs like
    // "08:30", while "8:30" without its leading zero gives 80 00.
    if (Data.size() >= 1)
        Data[0] = std::uint8_t((DigitOrZero(Text, 0) << 4) | DigitOrZero(Text, 1));
    if (Data.size() >= 2)
        Data[1] = std::uint8_t((DigitOrZero(Text, 3) << 4) | DigitOrZero(Text, 4));
}

} // namespace KAVConversions
