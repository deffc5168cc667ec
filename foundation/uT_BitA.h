#pragma once
// Fixed-width bit fields: correlation and user-key memberships (199-bit fields) travel through the panel
// documents as hexadecimal text and through the panel's device records as bytes.
//
// Bit numbering: bit offset k lives in byte k / 8 at bit position k % 8 (bit 0 is the least significant bit
// of byte 0). In hexadecimal and binary text the most significant digit comes first, so bit 0 is the lowest
// bit of the last hex digit (the hex text "100" has only bit 8 set).
//
// Every misuse raises EQeltError with one of the texts below.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// The system's messages for misuse of a bit field.
inline constexpr const char *SBitArrayAllocation = "Attempting to allocate bit array on heap.";
inline constexpr const char *SBitArrayAccessFault = "Array access fault.";
inline constexpr const char *SBitArrayNotABinary = "Not a binary";
inline constexpr const char *SBitArrayOutOfRange = "Out of range";

enum TLogicOperation : std::uint8_t { logOR, logAND };

// A bit array of fixed allocation, zeroed at construction. The padding bits of the last byte stay 0 unless
// SetByte sets them; IsEqual, ORBits and ANDBits work on whole bytes, padding included.
class T_BitArray
{
public:
    static constexpr int MaxSizeInBits = 524224; // 65528 bytes

    // Raises SBitArrayAllocation for a size of 0, below 0 or above MaxSizeInBits.
    explicit T_BitArray(int NewArraySizeInBits);

    void ClearArray();

    // A negative offset addresses the bit at its absolute value (-3 is bit 3). An offset whose absolute
    // value is not below GetBitArraySizeInBits() raises SBitArrayAccessFault.
    void SetBit(int BitOffset, int NewValue);
    bool GetBit(int BitOffset) const;
    // SetBit on every offset from start to end inclusive; nothing when end < start. The whole range is
    // checked before the first bit changes, so a fault leaves the field as it was.
    void FillBits(int StartBitOffset, int EndBitOffset, int NewBitValue);

    // Raw access to one allocated byte; an offset outside 0 .. GetBitArraySizeInBytes() - 1 raises
    // SBitArrayAccessFault.
    std::uint8_t GetByte(int ByteOffset) const;
    void SetByte(int ByteOffset, std::uint8_t ANewValue);

    int GetBitArraySizeInBits() const { return BitArraySizeInBits; }
    std::uint16_t GetBitArraySizeInBytes() const { return BitArraySizeInBytes; }
    // Sets the number of bits in use without reallocating; outside 1 .. 8 * GetBitArraySizeInBytes() it
    // raises SBitArrayAccessFault.
    void SetBitArraySizeInBits(int NewSizeInBits);

    int FindFirstSetBitOffset(int StartBitOffset) const { return FindFirstBitOfValue(StartBitOffset, 1); }
    int FindFirstUnsetBitOffset(int StartBitOffset) const { return FindFirstBitOfValue(StartBitOffset, 0); }
    // The lowest offset from the start upward whose bit equals (BitValue != 0); -1 when there is none, when
    // the start is negative or when it is not below the size.
    int FindFirstBitOfValue(int StartBitOffset, int BitValue) const;

    // Position of the highest set bit among bits 30 .. 0, plus 1; 0 when none is set (the sign bit is not
    // counted: -1 needs 31 bits, the value with only bit 31 set needs 0).
    static int MinNumberOfBits(int aValue);
    bool DoesItFit(int aValue, int aStart, int aStop) const;
    // Writes aValue into offsets aStart .. aStop (offset k takes value bit (k - aStart) mod 32); false and
    // nothing changed when the value does not fit the range.
    bool WriteValue(int aValue, int aStart, int aStop);
    // Offsets aStart .. aStop as a signed 32-bit value (offset k gives bit (k - aStart) mod 32); 0 when
    // aStop < aStart.
    int ReadValue(int aStart, int aStop) const;

    // "1"/"0" per offset, each followed by " * " after every 16th absolute offset, " " after every 8th,
    // "." after every 4th. Without arguments: the whole field.
    QString ShowAsString(int aStart, int aStop) const;
    QString ShowAsString() const;

    // -1 / 1 when this field has fewer / more bits; with equal sizes the bytes compared as unsigned values
    // from byte 0 upward; 0 when equal.
    int IsEqual(const T_BitArray &aCompareArray) const;
    // Byte-wise OR / AND of the other field into this one; false and nothing changed when the bit sizes differ.
    bool ORBits(const T_BitArray &aCompareArray) { return CombineBits(aCompareArray, logOR); }
    bool ANDBits(const T_BitArray &aCompareArray) { return CombineBits(aCompareArray, logAND); }

private:
    bool CombineBits(const T_BitArray &aCompareArray, TLogicOperation operation);
    // Raises SBitArrayAccessFault unless every offset from aStart to aStop can be addressed.
    void CheckRange(int aStart, int aStop) const;
    std::size_t ByteIndexOf(int BitOffset) const;

    std::vector<std::uint8_t> pBitArray;
    int BitArraySizeInBits = 0;
    std::uint16_t BitArraySizeInBytes = 0;
};

// A bit array kept together with its hexadecimal text (8-bit text, either letter case, possibly with leading
// zeros). Built with bit size 0, the size follows the hex text (AutoBitSize).
class TBitArrayHelper
{
public:
    TBitArrayHelper(const QByteArray &AHexStr, int BitSize);
    // Rebuilds the helper as the constructor does; when that raises, the helper is left as it was.
    void Reset(const QByteArray &AHexValue, int BitSize);

    bool GetBit(int BitOffset) const { return fBitArray->GetBit(BitOffset); }
    // Sets or clears one bit, then rebuilds the hex text from all bits (with automatic size the size may
    // shrink to the digits that remain).
    void SetBit(int BitOffset, bool ABitState);
    std::uint8_t GetByte(int ByteOffset) const { return fBitArray->GetByte(ByteOffset); }

    int FindFirstSetBitOffset(int StartBitOffset) const
    {
        return fBitArray->FindFirstSetBitOffset(StartBitOffset);
    }
    int FindFirstUnsetBitOffset(int StartBitOffset) const
    {
        return fBitArray->FindFirstUnsetBitOffset(StartBitOffset);
    }
    int FindFirstBitOfValue(int StartBitOffset, int BitValue) const
    {
        return fBitArray->FindFirstBitOfValue(StartBitOffset, BitValue);
    }
    int ReadValue(int aStart, int aStop) const { return fBitArray->ReadValue(aStart, aStop); }
    // Does not update the hex text.
    bool WriteValue(int aValue, int aStart, int aStop) { return fBitArray->WriteValue(aValue, aStart, aStop); }

    // Each digit of the stored hex text (leading zeros included) as four binary digits.
    QByteArray ToBinary() const;
    // The unsigned value of a field of at most 32 bits; raises SBitArrayOutOfRange above 32 bits.
    qint64 ToInt() const;
    // The last min(2 * NumBytes, SizeInBits) digits of HexValue, or all of it when shorter (no padding).
    QString GetBytes(std::uint8_t NumBytes) const;
    // ORs or ANDs the other helper's bits onto this one's (nothing when the sizes differ) and returns the hex
    // text of all own bits with leading zeros; HexValue keeps the text of the last assignment.
    QByteArray LogicizeBits(const TBitArrayHelper &aBitArrayHelper, TLogicOperation LogicOperation);

    // The hex text of the last assignment without leading zeros ("0" when all are zero).
    QByteArray HexValue() const;
    // The hex text of the last assignment as stored (trimmed, leading zeros kept).
    const QByteArray &StoredHexValue() const { return fHexValue; }
    int SizeInBits() const { return fBitArray->GetBitArraySizeInBits(); }
    void SetSizeInBits(int NewSizeInBits) { fBitArray->SetBitArraySizeInBits(NewSizeInBits); }
    std::uint16_t SizeInBytes() const { return fBitArray->GetBitArraySizeInBytes(); }
    bool AutoBitSize() const { return fAutoBitSize; }
    void SetAutoBitSize(bool Value) { fAutoBitSize = Value; }

    const T_BitArray &BitArray() const { return *fBitArray; }

private:
    void InitFromHex(const QByteArray &AHexStr, int BitSize);
    void AssignHexValue(const QByteArray &AHexStr);
    void LoadBitsFromHex();
    QByteArray BitsToBinary() const;
    // The hex text of all bits, highest offset first, leading zeros kept (199 bits give 50 digits).
    QByteArray BitsToHex() const;
    static int HexBitSize(const QByteArray &AHexStr);

    std::unique_ptr<T_BitArray> fBitArray;
    QByteArray fHexValue;
    bool fAutoBitSize = false;
};

// The 16 lines "0=0000" .. "F=1111", one per hex digit, each with its four binary digits, most significant
// first.
class THexBinTable
{
public:
    THexBinTable();
    const QStringList &Lines() const { return fLines; }
    // The four binary digits of a hex digit, letter case ignored; empty text for anything else.
    QString Value(const QString &Name) const;
    // The same for one 8-bit character; nullptr for a character that is not a hex digit.
    const char *BinaryOf(char HexDigit) const;

private:
    QStringList fLines;
};
const THexBinTable &HexBinTable();

// Binary digits to hex digits (upper case), padded on the left to whole groups of four; 8 binary digits
// always give 2 hex digits. Raises SBitArrayNotABinary on any character other than "0" and "1".
QByteArray BinaryToHex(const QByteArray &ABinary);
// Removes leading "0" characters but keeps at least one character ("000" gives "0"); empty stays empty.
QByteArray StripLeadingZeros(const QByteArray &AText);
QString StripLeadingZeros(const QString &AText);
// Each hex digit (either case) as four binary digits; a character that is not a hex digit contributes nothing.
QByteArray HexToBinary(const QByteArray &AText);
QString HexToBinary(const QString &AText);
