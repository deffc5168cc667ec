/*
 * Keeps bit fields as packed bytes and converts them to and from hexadecimal text. T_BitArray does
 * the bit work, and its bit access goes through one offset check, while its ranged writes check
 * both ends before they change a bit. TBitArrayHelper owns such an array plus the hex text it was
 * loaded from: text is trimmed, expanded to binary digits and read from its end into bits 0
 * upward, and the way back walks the bits from the top down. Array and text are two copies, so a
 * change to the bits reaches the text only where AssignHexValue runs again. The free functions at
 * the end do the digit conversion both ways.
 */
#include "foundation/uT_BitA.h"

#include "foundation/QeltError.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {
// Four binary digits of each hex digit, most significant first, in digit order 0 .. F.
constexpr std::array<const char *, 16> KBinaryDigits{"0000", "0001", "0010", "0011", "0100", "0101",
                                                     "0110", "0111", "1000", "1001", "1010", "1011",
                                                     "1100", "1101", "1110", "1111"};
// Indexed by digit value, so the order must match KBinaryDigits; hex text made here is upper case
// for that reason.
constexpr char KHexDigits[] = "0123456789ABCDEF";

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Marked noreturn because callers go straight on to index the array after their range test.
[[noreturn]] void RaiseAccessFault()
{
    throw EQeltError(SBitArrayAccessFault);
}

// Trims blanks and control characters at both ends, as text read from a document is trimmed.
QByteArray TrimControls(const QByteArray &text)
{
    // The casts to unsigned char keep bytes from 0x80 up out of the trim: where char is signed
    // they would be negative and compare below a blank.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.mid(first, last - first);
}

template <class Text>
Text StripZeros(const Text &text)
{
    // Stopping one short of the end keeps the last zero of an all-zero text. For empty text the
    // signed bound is -1, so the loop does not run.
    qsizetype first = 0;
    while (first < text.size() - 1 && text[first] == '0')
        ++first;
    return text.mid(first);
}
} // namespace

// ---- T_BitArray ----

T_BitArray::T_BitArray(int NewArraySizeInBits)
{
    // Refused before any member is set. The upper limit also keeps the byte count within 16 bits:
    // 524224 / 8 is 65528.
    if (NewArraySizeInBits <= 0 || NewArraySizeInBits > MaxSizeInBits)
        throw EQeltError(SBitArrayAllocation);
    BitArraySizeInBits = NewArraySizeInBits;
    // Rounds up to whole bytes: 199 bits give 24 full bytes and 7 bits over, so 25 bytes.
    BitArraySizeInBytes = static_cast<std::uint16_t>(NewArraySizeInBits / 8 + (NewArraySizeInBits % 8 ? 1 : 0));
    pBitArray.assign(BitArraySizeInBytes, 0);
}

// Clears the whole allocation, including bits beyond the size in use.
void T_BitArray::ClearArray()
{
    std::fill(pBitArray.begin(), pBitArray.end(), std::uint8_t(0));
}

// Returns the checked absolute bit offset, not a byte index; callers split it into offset / 8 and
// offset % 8 themselves.
std::size_t T_BitArray::ByteIndexOf(int BitOffset) const
{
    // Widened before abs, because the absolute value of the lowest int does not fit an int.
    const qint64 offset = std::abs(qint64(BitOffset));
    if (offset >= BitArraySizeInBits)
        RaiseAccessFault();
    return std::size_t(offset);
}

void T_BitArray::CheckRange(int aStart, int aStop) const
{
    // |k| over a range is largest at one of its ends.
    ByteIndexOf(aStart);
    // Only the check matters here; the returned offsets are dropped. With both ends in range no
    // offset between them can fault, so loops after this call cannot stop half way.
    ByteIndexOf(aStop);
}

void T_BitArray::SetBit(int BitOffset, int NewValue)
{
    const std::size_t offset = ByteIndexOf(BitOffset);
    const auto mask = static_cast<std::uint8_t>(1u << (offset % 8));
    if (NewValue != 0)
        pBitArray[offset / 8] |= mask;
    else
        pBitArray[offset / 8] &= static_cast<std::uint8_t>(~mask);
}

bool T_BitArray::GetBit(int BitOffset) const
{
    const std::size_t offset = ByteIndexOf(BitOffset);
    return (pBitArray[offset / 8] >> (offset % 8)) & 1u;
}

void T_BitArray::FillBits(int StartBitOffset, int EndBitOffset, int NewBitValue)
{
    if (EndBitOffset < StartBitOffset)
        return;
    CheckRange(StartBitOffset, EndBitOffset);
    for (int k = StartBitOffset; k <= EndBitOffset; ++k)
        SetBit(k, NewBitValue);
}

std::uint8_t T_BitArray::GetByte(int ByteOffset) const
{
    // The limit is the allocation, not the bits in use, so bytes stay reachable after
    // SetBitArraySizeInBits has made the field smaller.
    if (ByteOffset < 0 || ByteOffset >= BitArraySizeInBytes)
        RaiseAccessFault();
    return pBitArray[std::size_t(ByteOffset)];
}

void T_BitArray::SetByte(int ByteOffset, std::uint8_t ANewValue)
{
    if (ByteOffset < 0 || ByteOffset >= BitArraySizeInBytes)
        RaiseAccessFault();
    pBitArray[std::size_t(ByteOffset)] = ANewValue;
}

void T_BitArray::SetBitArraySizeInBits(int NewSizeInBits)
{
    // Bounded by the allocation rather than the present size, so a reduced field can grow again:
    // 25 bytes allow up to 200 bits. Bits left outside keep their values and reappear when the
    // size grows back.
    if (NewSizeInBits < 1 || NewSizeInBits > 8 * int(BitArraySizeInBytes))
        RaiseAccessFault();
    BitArraySizeInBits = NewSizeInBits;
}

int T_BitArray::FindFirstBitOfValue(int StartBitOffset, int BitValue) const
{
    // A start equal to the size gives -1 instead of a fault, so a caller can step through the
    // field by passing the last hit plus 1.
    if (StartBitOffset < 0 || StartBitOffset >= BitArraySizeInBits)
        return -1;
    const bool wanted = BitValue != 0;
    for (int k = StartBitOffset; k < BitArraySizeInBits; ++k)
        if (GetBit(k) == wanted)
            return k;
    return -1;
}

// Scans down from bit 30 and stops at the first 1: for 5 (binary 101) that is bit 2, giving 3.
int T_BitArray::MinNumberOfBits(int aValue)
{
    for (int bit = 30; bit >= 0; --bit)
        if ((static_cast<std::uint32_t>(aValue) >> bit) & 1u)
            return bit + 1;
    return 0;
}

bool T_BitArray::DoesItFit(int aValue, int aStart, int aStop) const
{
    // The range width is computed in 64 bits since the difference of two ints can overflow. The
    // value 0 needs 0 bits and fits any range that is not empty.
    return aStop >= aStart && qint64(aStop) - aStart + 1 >= MinNumberOfBits(aValue);
}

// Bits of the range above the value are cleared, not kept. Writing 5 to offsets 8 .. 10 sets bits
// 8 and 10 and clears bit 9; ReadValue over the same range gives 5 again.
bool T_BitArray::WriteValue(int aValue, int aStart, int aStop)
{
    if (!DoesItFit(aValue, aStart, aStop))
        return false;
    CheckRange(aStart, aStop);
    const auto value = static_cast<std::uint32_t>(aValue);
    for (int k = aStart; k <= aStop; ++k)
        SetBit(k, (value >> ((qint64(k) - aStart) % 32)) & 1u);
    return true;
}

int T_BitArray::ReadValue(int aStart, int aStop) const
{
    if (aStop < aStart)
        return 0;
    CheckRange(aStart, aStop);
    // Collected unsigned so that bit 31 can be set by a shift; the cast at the end turns it into
    // the sign.
    std::uint32_t result = 0;
    for (int k = aStart; k <= aStop; ++k)
        if (GetBit(k))
            result |= 1u << ((qint64(k) - aStart) % 32);
    return static_cast<int>(result);
}

// Lowest offset first, the reverse of the hex and binary text. A field with only bits 0 .. 3 set
// shows offsets 0 .. 7 as "1111.0000 ", with the separator after the last bit included.
QString T_BitArray::ShowAsString(int aStart, int aStop) const
{
    QString text;
    if (aStop < aStart)
        return text;
    CheckRange(aStart, aStop);
    for (int k = aStart; k <= aStop; ++k) {
        text += GetBit(k) ? QLatin1Char('1') : QLatin1Char('0');
        // Counts from offset 0 of the field, not from aStart, so groups line up whatever part is
        // shown. The widest group is tested first because a multiple of 16 is also one of 8 and 4.
        const qint64 position = qint64(k) + 1;
        if (position % 16 == 0)
            text += QLatin1String(" * ");
        else if (position % 8 == 0)
            text += QLatin1Char(' ');
        else if (position % 4 == 0)
            text += QLatin1Char('.');
    }
    return text;
}

QString T_BitArray::ShowAsString() const
{
    return ShowAsString(0, BitArraySizeInBits - 1);
}

int T_BitArray::IsEqual(const T_BitArray &aCompareArray) const
{
    if (BitArraySizeInBits != aCompareArray.BitArraySizeInBits)
        return BitArraySizeInBits < aCompareArray.BitArraySizeInBits ? -1 : 1;
    // Equal bit sizes may sit in allocations of different length (after SetBitArraySizeInBits); both hold
    // the bytes of the bits in use, so compare no further than the shorter one.
    const std::size_t bytes = std::min(pBitArray.size(), aCompareArray.pBitArray.size());
    // The first differing byte from the low end decides, so this is a stable order but not a
    // numeric one: bytes 00 01 (value 256) sort before 01 00 (value 1).
    for (std::size_t i = 0; i < bytes; ++i)
        if (pBitArray[i] != aCompareArray.pBitArray[i])
            return pBitArray[i] < aCompareArray.pBitArray[i] ? -1 : 1;
    return 0;
}

bool T_BitArray::CombineBits(const T_BitArray &aCompareArray, TLogicOperation operation)
{
    if (BitArraySizeInBits != aCompareArray.BitArraySizeInBits)
        return false;
    // As in IsEqual: never past the shorter allocation.
    const std::size_t bytes = std::min(pBitArray.size(), aCompareArray.pBitArray.size());
    for (std::size_t i = 0; i < bytes; ++i) {
        if (operation == logOR)
            pBitArray[i] |= aCompareArray.pBitArray[i];
        else
            pBitArray[i] &= aCompareArray.pBitArray[i];
    }
    return true;
}

// ---- TBitArrayHelper ----

TBitArrayHelper::TBitArrayHelper(const QByteArray &AHexStr, int BitSize)
{
    InitFromHex(AHexStr, BitSize);
}

void TBitArrayHelper::Reset(const QByteArray &AHexValue, int BitSize)
{
    // Built aside first: a size the allocation refuses raises with this helper still whole, never
    // without an array to work on.
    TBitArrayHelper fresh(AHexValue, BitSize);
    fBitArray = std::move(fresh.fBitArray);
    fHexValue = std::move(fresh.fHexValue);
    fAutoBitSize = fresh.fAutoBitSize;
}

int TBitArrayHelper::HexBitSize(const QByteArray &AHexStr)
{
    // Four bits for each digit left after the leading zeros, at least one byte: "1F3" gives 12,
    // "0005" gives 4 and is raised to 8.
    const qint64 bits = 4 * qint64(StripLeadingZeros(AHexStr).size());
    // Beyond the largest field the allocation refuses it; keep the number in range for that.
    return int(std::clamp<qint64>(bits, 8, qint64(T_BitArray::MaxSizeInBits) + 1));
}

void TBitArrayHelper::InitFromHex(const QByteArray &AHexStr, int BitSize)
{
    // Set before AssignHexValue, which reads it to decide whether the size follows the text.
    fAutoBitSize = BitSize == 0;
    if (fAutoBitSize)
        BitSize = HexBitSize(AHexStr);
    // Allocated from the untrimmed text, which is never shorter than the trimmed one, so the
    // resize in AssignHexValue stays within the allocation. " 1F " allocates 16 bits and ends with
    // 8 in use.
    fBitArray = std::make_unique<T_BitArray>(BitSize);
    AssignHexValue(AHexStr);
}

void TBitArrayHelper::AssignHexValue(const QByteArray &AHexStr)
{
    fHexValue = TrimControls(AHexStr);
    if (fHexValue.isEmpty())
        fHexValue = "0";
    if (fAutoBitSize)
        fBitArray->SetBitArraySizeInBits(HexBitSize(fHexValue));
    LoadBitsFromHex();
}

// Bit k comes from the k-th character from the end. "1F3" expands to 000111110011, so bits 0 and 1
// are set and bits 2 and 3 are clear. The loop ends at the shorter of field and text; bits past
// the text are not touched, and are 0 in a newly made array.
void TBitArrayHelper::LoadBitsFromHex()
{
    const QByteArray binary = ToBinary();
    const int size = SizeInBits();
    for (int k = 0; k < size && k < binary.size(); ++k)
        fBitArray->SetBit(k, binary[binary.size() - 1 - k] == '1');
}

QByteArray TBitArrayHelper::BitsToBinary() const
{
    QByteArray binary;
    const int size = SizeInBits();
    binary.reserve(size);
    for (int k = size - 1; k >= 0; --k)
        binary += fBitArray->GetBit(k) ? '1' : '0';
    return binary;
}

QByteArray TBitArrayHelper::BitsToHex() const
{
    return BinaryToHex(BitsToBinary());
}

void TBitArrayHelper::SetBit(int BitOffset, bool ABitState)
{
    fBitArray->SetBit(BitOffset, ABitState ? 1 : 0);
    // The text is rebuilt from the changed bits and loaded again, which also redoes an automatic
    // size. Clearing bit 8 of "100" gives "000", the size drops from 12 to 8, and offset 8 faults
    // from then on.
    AssignHexValue(BitsToHex());
}

QByteArray TBitArrayHelper::ToBinary() const
{
    return HexToBinary(fHexValue);
}

qint64 TBitArrayHelper::ToInt() const
{
    if (SizeInBits() > 32)
        throw EQeltError(SBitArrayOutOfRange);
    // Held in 64 bits because a full 32-bit field is read as unsigned: "FFFFFFFF" gives 4294967295
    // here, while ReadValue over the same bits gives -1.
    qint64 value = 0;
    for (int k = SizeInBits() - 1; k >= 0; --k)
        value = value * 2 + (fBitArray->GetBit(k) ? 1 : 0);
    return value;
}

QString TBitArrayHelper::GetBytes(std::uint8_t NumBytes) const
{
    const QByteArray hex = HexValue();
    const qsizetype wanted = std::min<qsizetype>(2 * qsizetype(NumBytes), SizeInBits());
    return QString::fromLatin1(hex.size() > wanted ? hex.right(wanted) : hex);
}

QByteArray TBitArrayHelper::LogicizeBits(const TBitArrayHelper &aBitArrayHelper, TLogicOperation LogicOperation)
{
    if (LogicOperation == logOR)
        fBitArray->ORBits(*aBitArrayHelper.fBitArray);
    else if (LogicOperation == logAND)
        fBitArray->ANDBits(*aBitArrayHelper.fBitArray);
    return BitsToHex();
}

QByteArray TBitArrayHelper::HexValue() const
{
    return StripLeadingZeros(fHexValue);
}

// ---- Hex and binary text ----

THexBinTable::THexBinTable()
{
    for (int digit = 0; digit < 16; ++digit)
        fLines.append(QString(QLatin1Char(KHexDigits[digit])) + QLatin1Char('=')
                      + QLatin1String(KBinaryDigits[digit]));
}

QString THexBinTable::Value(const QString &Name) const
{
    // Tested before the narrowing to char, which would otherwise turn a character such as U+0141
    // into "A".
    if (Name.size() != 1 || Name[0].unicode() > 0x7f)
        return QString();
    const char *binary = BinaryOf(char(Name[0].unicode()));
    return binary ? QString::fromLatin1(binary) : QString();
}

const char *THexBinTable::BinaryOf(char HexDigit) const
{
    const int value = HexDigitValue(HexDigit);
    return value < 0 ? nullptr : KBinaryDigits[std::size_t(value)];
}

const THexBinTable &HexBinTable()
{
    // Built on the first call and shared by later ones; callers get a reference to it.
    static const THexBinTable table;
    return table;
}

QByteArray BinaryToHex(const QByteArray &ABinary)
{
    // The whole text is checked first, since the sum below is a valid index into KHexDigits only
    // for the digits 0 and 1.
    for (char c : ABinary)
        if (c != '0' && c != '1')
            throw EQeltError(SBitArrayNotABinary);
    // The outer remainder turns a padding of 4 into 0 when the length is already a multiple of
    // four. "101101" is padded by 2 to 00101101 and gives "2D"; empty text gives empty text.
    const qsizetype padding = (4 - ABinary.size() % 4) % 4;
    const QByteArray padded = QByteArray(padding, '0') + ABinary;
    QByteArray hex;
    hex.reserve(padded.size() / 4);
    for (qsizetype i = 0; i < padded.size(); i += 4) {
        int digit = 0;
        for (qsizetype j = i; j < i + 4; ++j)
            digit = digit * 2 + (padded[j] - '0');
        hex += KHexDigits[digit];
    }
    return hex;
}

QByteArray StripLeadingZeros(const QByteArray &AText)
{
    return StripZeros(AText);
}

QString StripLeadingZeros(const QString &AText)
{
    return StripZeros(AText);
}

// Because other characters are skipped, the result can be shorter than four times the input; the
// reserve is an upper bound.
QByteArray HexToBinary(const QByteArray &AText)
{
    QByteArray binary;
    binary.reserve(AText.size() * 4);
    for (char c : AText)
        if (const char *digits = HexBinTable().BinaryOf(c))
            binary += digits;
    return binary;
}

QString HexToBinary(const QString &AText)
{
    QString binary;
    binary.reserve(AText.size() * 4);
    for (QChar c : AText)
        if (c.unicode() < 0x80)
            if (const char *digits = HexBinTable().BinaryOf(char(c.unicode())))
                binary += QLatin1String(digits);
    return binary;
}
