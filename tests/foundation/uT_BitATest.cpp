/*
 * Pins down the contract of the bit field class, the free text converters and the hex helper built
 * on that class. Failing calls run through RaisedBy, which turns a raised error into its message,
 * so a test compares texts instead of catching exceptions itself. SetBitsOf turns a field into the
 * set of its set offsets, so one comparison covers the whole field. The helper tests follow two
 * states side by side, the bits and the hex text, and show which calls rebuild the text from the
 * bits and which leave it alone. Many tests reuse one object from step to step, so the order of
 * their lines matters.
 */
#include "foundation/uT_BitA.h"

#include "foundation/QeltError.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>

namespace {
// Runs the action and returns the message it raised ("" when it raised nothing).
QString RaisedBy(const std::function<void()> &action)
{
    // Only EQeltError is turned into text; an exception of another type passes through and fails
    // the calling test.
    try {
        action();
    } catch (const EQeltError &e) {
        return e.Message();
    }
    // An action that raises nothing gives an empty string, so comparing with a message also fails
    // when the expected error is missing.
    return QString();
}

// Walks only up to the size in bits, so padding bits in the last byte don't show up here even when
// SetByte has set them.
std::set<int> SetBitsOf(const T_BitArray &bits)
{
    std::set<int> result;
    for (int k = 0; k < bits.GetBitArraySizeInBits(); ++k)
        if (bits.GetBit(k))
            result.insert(k);
    return result;
}

const QString KAccessFault = "Array access fault.";
const QString KAllocation = "Attempting to allocate bit array on heap.";
} // namespace

TEST(BitArrayTest, AllocationLimits)
{
    // 524224 bits are exactly 65528 bytes and the largest size accepted; 524225 in the loop below
    // is the first one refused.
    T_BitArray largest(524224);
    EXPECT_EQ(largest.GetBitArraySizeInBytes(), 65528);
    // The byte count rounds up: 24 bytes hold 192 bits, and the remaining 7 of the 199 need a
    // 25th.
    EXPECT_EQ(T_BitArray(199).GetBitArraySizeInBytes(), 25);
    EXPECT_EQ(T_BitArray(8).GetBitArraySizeInBytes(), 1);
    for (int size : {0, -1, 524225, INT_MIN})
        EXPECT_EQ(RaisedBy([size] { T_BitArray bits(size); }), KAllocation) << size;
    // Both helper cases end in the allocation message: -8 comes in as an explicit size, while
    // 131057 digits at 4 bits each ask for 524228 bits, 4 more than the limit.
    EXPECT_EQ(RaisedBy([] { TBitArrayHelper helper("0", -8); }), KAllocation);
    // A hex text longer than the largest field is refused, not allocated.
    EXPECT_EQ(RaisedBy([] { TBitArrayHelper helper(QByteArray(131057, 'F'), 0); }), KAllocation);
}

// Every access beyond the field raises instead of touching memory outside it.
TEST(BitArrayTest, AccessOutsideTheFieldRaises)
{
    T_BitArray bits(199);
    // Bit 199 lies inside the 25 allocated bytes, yet it is refused: the limit for bit access is
    // the size in bits, not the allocation.
    EXPECT_EQ(RaisedBy([&] { bits.GetBit(199); }), KAccessFault);
    // The sign is dropped before the range check, so -199 counts as offset 199, one past the last
    // bit.
    EXPECT_EQ(RaisedBy([&] { bits.SetBit(-199, 1); }), KAccessFault);
    // INT_MIN has no positive counterpart in int, so it must be refused rather than turned into an
    // offset.
    EXPECT_EQ(RaisedBy([&] { bits.SetBit(INT_MIN, 1); }), KAccessFault);
    EXPECT_EQ(RaisedBy([&] { bits.GetByte(25); }), KAccessFault);
    EXPECT_EQ(RaisedBy([&] { bits.GetByte(-1); }), KAccessFault);
    EXPECT_EQ(RaisedBy([&] { bits.SetByte(25, 0xFF); }), KAccessFault);
    // The size may grow only within the allocation: 25 bytes give 200 bits, so 201 is refused here
    // and 200 is accepted at the end of the test.
    EXPECT_EQ(RaisedBy([&] { bits.SetBitArraySizeInBits(201); }), KAccessFault);
    EXPECT_EQ(RaisedBy([&] { bits.SetBitArraySizeInBits(0); }), KAccessFault);
    EXPECT_EQ(RaisedBy([&] { bits.ShowAsString(190, 199); }), KAccessFault);
    EXPECT_EQ(RaisedBy([&] { bits.ReadValue(190, 199); }), KAccessFault);
    // A range that runs past the end changes nothing, not even its first bits.
    EXPECT_EQ(RaisedBy([&] { bits.FillBits(190, 199, 1); }), KAccessFault);
    // 0x3FF needs 10 bits and 190 to 199 offers 10, so the value would fit; it is the range that
    // raises.
    EXPECT_EQ(RaisedBy([&] { bits.WriteValue(0x3FF, 190, 199); }), KAccessFault);
    EXPECT_TRUE(SetBitsOf(bits).empty());

    EXPECT_FALSE(bits.GetBit(198));
    // A search that starts past the end reports "not found" instead of raising, unlike a read of
    // the same offset.
    EXPECT_EQ(bits.FindFirstSetBitOffset(199), -1);
    bits.SetByte(24, 0xFF); // the last byte, padding bits included
    EXPECT_EQ(bits.GetByte(24), 0xFF);
    // Bit 199 was set as padding by SetByte above; growing the size by one makes it readable
    // without changing the memory.
    bits.SetBitArraySizeInBits(200); // up to the allocation
    EXPECT_TRUE(bits.GetBit(199));
}

TEST(BitArrayTest, BitsBytesAndSearch)
{
    T_BitArray bits(20);
    bits.SetBit(-3, 1); // a negative offset addresses its absolute value
    // Any non-zero value sets the bits: 7 has the same effect here as 1.
    bits.FillBits(8, 11, 7);
    bits.FillBits(5, 4, 1); // end before start: nothing
    EXPECT_EQ(SetBitsOf(bits), (std::set<int>{3, 8, 9, 10, 11}));
    // Offset 0 is the lowest bit of byte 0, so bit 3 reads as 0x08, and bits 8 to 11 fill the low
    // half of byte 1 as 0x0F.
    EXPECT_EQ(bits.GetByte(0), 0x08);
    EXPECT_EQ(bits.GetByte(1), 0x0F);
    // The start offset itself is part of the search: from 4 the next set bit is 8, and from the
    // set bit 8 the first unset one is 12.
    EXPECT_EQ(bits.FindFirstSetBitOffset(4), 8);
    EXPECT_EQ(bits.FindFirstUnsetBitOffset(8), 12);
    EXPECT_EQ(bits.FindFirstSetBitOffset(12), -1);
    // A negative start finds nothing, although SetBit takes the absolute value of a negative
    // offset.
    EXPECT_EQ(bits.FindFirstSetBitOffset(-1), -1);
    bits.ClearArray();
    EXPECT_TRUE(SetBitsOf(bits).empty());
}

TEST(BitArrayTest, MinNumberOfBitsWriteAndReadValue)
{
    struct Case
    {
        int Value, Bits;
    };
    // The sign bit is not counted: -1 has 31 ones below it and gives 31, INT_MIN has none and
    // gives 0.
    for (const Case &c :
         {Case{0, 0}, Case{1, 1}, Case{5, 3}, Case{255, 8}, Case{-1, 31}, Case{INT_MIN, 0}, Case{INT_MAX, 31}})
        EXPECT_EQ(T_BitArray::MinNumberOfBits(c.Value), c.Bits) << c.Value;

    T_BitArray bits(40);
    // The four bits are set beforehand so that a refused write shows: the range must still read
    // 0xF afterwards.
    bits.FillBits(0, 3, 1);
    EXPECT_FALSE(bits.WriteValue(5, 0, 1)); // 5 needs 3 bits
    EXPECT_EQ(bits.ReadValue(0, 3), 0xF);
    EXPECT_TRUE(bits.WriteValue(5, 0, 3));
    // A write covers its whole range, zeros included: 5 is 101 in binary, so bits 1 and 3, set
    // before, are now clear.
    EXPECT_EQ(SetBitsOf(bits), (std::set<int>{0, 2}));
    // An end before the start is refused with false, while the same kind of range reads as 0
    // further down.
    EXPECT_FALSE(bits.WriteValue(1, 3, 2));

    // The 16 bits from 10 to 25 touch three bytes, so this checks that a value is carried across
    // byte borders.
    EXPECT_TRUE(bits.WriteValue(0x1234, 10, 25));
    EXPECT_EQ(bits.ReadValue(10, 25), 0x1234);
    EXPECT_EQ(bits.ReadValue(3, 2), 0);
    bits.ClearArray();
    bits.SetBit(31, 1);
    EXPECT_EQ(bits.ReadValue(0, 31), INT_MIN); // a 32-bit range with its top bit set reads negative
    EXPECT_EQ(bits.ReadValue(0, 32), INT_MIN);
    bits.SetBit(32, 1); // bit 32 of a range lands on bit 0 again
    EXPECT_EQ(bits.ReadValue(0, 32), INT_MIN | 1);
}

TEST(BitArrayTest, ShowAsStringSeparatorsFollowAbsoluteOffsets)
{
    T_BitArray bits(40);
    // A dot follows each fourth bit, a space each eighth and a star each sixteenth, also at the
    // end of the text.
    EXPECT_EQ(bits.ShowAsString(0, 15), "0000.0000 0000.0000 * ");
    bits.SetBit(3, 1);
    // The lowest offset comes first. Offsets 2 and 3 give "01", the dot follows because offset 3
    // ends a group of four, then 4 and 5 give "00".
    EXPECT_EQ(bits.ShowAsString(2, 5), "01.00");
    EXPECT_EQ(bits.ShowAsString(5, 4), "");
    EXPECT_EQ(T_BitArray(6).ShowAsString(), "0000.00");
}

TEST(BitArrayTest, CompareAndCombine)
{
    T_BitArray small(8), large(16), a(16), b(16);
    // Sizes decide before contents: both fields are all zero, and the 8-bit one ranks below the
    // 16-bit one.
    EXPECT_EQ(small.IsEqual(large), -1);
    EXPECT_EQ(large.IsEqual(small), 1);
    EXPECT_EQ(a.IsEqual(b), 0);
    // As a number a would be the larger, 0x0100 against 0x0001, but byte 0 decides first and there
    // a holds 0 and b holds 1.
    a.SetByte(1, 0x01); // byte 0 compared first, then upward
    b.SetByte(0, 0x01);
    EXPECT_EQ(a.IsEqual(b), -1);
    EXPECT_EQ(b.IsEqual(a), 1);

    EXPECT_TRUE(a.ORBits(b));
    EXPECT_EQ(a.GetByte(0), 0x01);
    EXPECT_EQ(a.GetByte(1), 0x01);
    // After the OR both bytes of a hold 0x01; b has 0 in byte 1, so the AND clears that byte and
    // keeps byte 0.
    EXPECT_TRUE(a.ANDBits(b));
    EXPECT_EQ(a.GetByte(1), 0x00);
    // Fields of different bit sizes are not combined: the call returns false and leaves the target
    // as it was.
    EXPECT_FALSE(a.ORBits(small));
    EXPECT_EQ(a.GetByte(0), 0x01);

    // Same bit count in allocations of different length: combined and compared within the shorter one.
    T_BitArray shrunk(16);
    shrunk.SetBitArraySizeInBits(8);
    small.SetByte(0, 0xF0);
    // The order matters: shrunk is still zero, so small keeps 0xF0, which the next line then
    // copies into shrunk.
    EXPECT_TRUE(small.ORBits(shrunk));
    EXPECT_TRUE(shrunk.ORBits(small));
    EXPECT_EQ(shrunk.GetByte(0), 0xF0);
    EXPECT_EQ(shrunk.IsEqual(small), 0);
}

TEST(BitArrayTextTest, BinaryHexAndLeadingZeros)
{
    // Digits are grouped from the right, so "10110" is 1 and 0110 and gives "16". Leading zeros
    // still produce their digit: eight binary digits give "01", not "1".
    const std::pair<QByteArray, QByteArray> binaryToHex[] = {{"101", "5"},       {"10110", "16"},
                                                             {"00000001", "01"}, {"1010", "A"},
                                                             {"", ""},           {"1111000011110000", "F0F0"}};
    for (const auto &[binary, hex] : binaryToHex)
        EXPECT_EQ(BinaryToHex(binary), hex) << binary.constData();
    for (const QByteArray &bad : {QByteArray("12"), QByteArray("10 1"), QByteArray("1b")})
        EXPECT_EQ(RaisedBy([&] { BinaryToHex(bad); }), "Not a binary") << bad.constData();

    // A text of zeros keeps one of them, an empty text stays empty, and stripping stops at the
    // first character that is not a zero, even a space.
    const std::pair<QString, QString> strip[] = {
        {"000", "0"}, {"00A", "A"}, {"", ""}, {"A00", "A00"}, {" 01", " 01"}};
    for (const auto &[text, stripped] : strip) {
        EXPECT_EQ(StripLeadingZeros(text), stripped);
        EXPECT_EQ(StripLeadingZeros(text.toLatin1()), stripped.toLatin1());
    }

    EXPECT_EQ(HexToBinary(QString("a1")), "10100001");
    EXPECT_EQ(HexToBinary(QByteArray("1g-F")), "00011111"); // characters that are not hex digits give nothing
    EXPECT_EQ(HexBinTable().Lines().size(), 16);
    EXPECT_EQ(HexBinTable().Lines().first(), "0=0000");
    EXPECT_EQ(HexBinTable().Lines().last(), "F=1111");
    // The lookup ignores case, and a key that is not a single hex digit gives an empty text
    // instead of raising.
    EXPECT_EQ(HexBinTable().Value("a"), "1010");
    EXPECT_EQ(HexBinTable().Value("G"), "");
    EXPECT_EQ(HexBinTable().Value("AA"), "");
}

TEST(BitArrayHelperTest, CorrelationFieldOf199Bits)
{
    TBitArrayHelper field("0", 199);
    EXPECT_EQ(field.SizeInBits(), 199);
    EXPECT_EQ(field.SizeInBytes(), 25);
    EXPECT_FALSE(field.AutoBitSize());
    EXPECT_EQ(field.HexValue(), "0");
    // Setting a bit rewrites the text from the bits. The stored form has one digit per 4 bits,
    // rounded up, so 199 bits give 50 digits; HexValue drops the leading zeros.
    field.SetBit(0, true);
    EXPECT_EQ(field.HexValue(), "1");
    EXPECT_EQ(field.StoredHexValue().size(), 50);
    EXPECT_TRUE(field.StoredHexValue().endsWith('1'));
    // The 50th digit from the right starts at bit 196, so bit 198 has the weight 4 in it.
    field.SetBit(198, true);
    EXPECT_TRUE(field.HexValue().startsWith('4'));
    EXPECT_EQ(field.HexValue().size(), 50);
    EXPECT_EQ(RaisedBy([&] { field.GetBit(199); }), KAccessFault);
    EXPECT_EQ(field.FindFirstSetBitOffset(199), -1);
    EXPECT_EQ(field.FindFirstSetBitOffset(1), 198);
}

TEST(BitArrayHelperTest, BuildingFromHexText)
{
    struct Case
    {
        QByteArray Hex;
        int BitSize;
        int SizeInBits, SizeInBytes;
        bool Auto;
        QByteArray HexValue;
        std::set<int> Bits;
    };
    // Size 0 asks for automatic sizing. The allocation counts raw characters, so "  1F " takes 5
    // times 4 bits, 3 bytes. The size in bits then follows the trimmed text without leading zeros,
    // 4 bits per digit but at least 8: "1FF" gives 12, "7" gives 8. In the long row the only
    // non-zero digit lies above bit 198, so no bit is set.
    const Case cases[] = {
        {"", 0, 8, 1, true, "0", {}},
        {"7", 0, 8, 1, true, "7", {0, 1, 2}},
        {"  1F ", 0, 8, 3, true, "1F", {0, 1, 2, 3, 4}}, // allocated for 20 bits, then sized by the trimmed text
        {"\t01FF\r\n", 0, 12, 4, true, "1FF", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"1FF", 4, 4, 1, false, "1FF", {0, 1, 2, 3}}, // digits beyond the size are ignored but kept in the text
        {"100", 199, 199, 25, false, "100", {8}},
        {"8000000000000000000000000000000000000000000000000000",
         199,
         199,
         25,
         false,
         "8000000000000000000000000000000000000000000000000000",
         {}},
        {"a5", 8, 8, 1, false, "a5", {0, 2, 5, 7}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Hex.constData());
        TBitArrayHelper helper(c.Hex, c.BitSize);
        EXPECT_EQ(helper.SizeInBits(), c.SizeInBits);
        EXPECT_EQ(helper.SizeInBytes(), c.SizeInBytes);
        EXPECT_EQ(helper.AutoBitSize(), c.Auto);
        EXPECT_EQ(helper.HexValue(), c.HexValue);
        EXPECT_EQ(SetBitsOf(helper.BitArray()), c.Bits);
    }
}

// A relation set read from a document and written back from its bits gives the same text.
TEST(BitArrayHelperTest, HexRoundTripThroughTheBits)
{
    // 50 digits hold 199 bits: the top digit holds bits 196 to 198.
    const QByteArray texts[] = {"0",     "1",      "4" + QByteArray(48, '0') + "1",
                                "1A2B3", "00ff00", "7" + QByteArray(49, 'F')};
    for (const QByteArray &hex : texts) {
        SCOPED_TRACE(hex.constData());
        TBitArrayHelper helper(hex, 199);
        helper.SetBit(0, helper.GetBit(0)); // rebuilds the text from the bits
        // The rebuilt text is in upper case and without leading zeros, so "00ff00" comes back as
        // "FF00".
        EXPECT_EQ(helper.HexValue(), StripLeadingZeros(hex.toUpper()));
        EXPECT_EQ(helper.StoredHexValue().size(), 50);
        TBitArrayHelper again(helper.StoredHexValue(), 199);
        EXPECT_EQ(again.BitArray().IsEqual(helper.BitArray()), 0);
    }
}

TEST(BitArrayHelperTest, AutomaticSizeShrinksWithTheText)
{
    TBitArrayHelper helper("FFFF", 0);
    EXPECT_EQ(helper.SizeInBits(), 16);
    // Bit 15 goes last, so the top digit stays non-zero and the field keeps its 16 bits until the
    // final call shortens it to 8.
    for (int k = 8; k <= 15; ++k)
        helper.SetBit(k, false);
    EXPECT_EQ(helper.StoredHexValue(), "00FF");
    EXPECT_EQ(helper.SizeInBits(), 8);
    EXPECT_EQ(helper.SizeInBytes(), 2);
    // Bit 12 is still inside the 2 allocated bytes, but the size has dropped to 8 bits, and that
    // is the limit that counts.
    EXPECT_EQ(RaisedBy([&] { helper.SetBit(12, true); }), KAccessFault);

    helper.Reset("1FF", 0);
    EXPECT_EQ(helper.SizeInBits(), 12);
    EXPECT_EQ(helper.ToInt(), 0x1FF);

    // A reset the allocation refuses (a size out of range, a document's hex text too long for any
    // field) raises and leaves the helper as it was, still usable.
    for (const auto &c : {std::pair<QByteArray, int>{"1", -1},
                          {"1", T_BitArray::MaxSizeInBits + 1},
                          {QByteArray(T_BitArray::MaxSizeInBits / 4 + 1, 'F'), 0}}) {
        EXPECT_EQ(RaisedBy([&] { helper.Reset(c.first, c.second); }), KAllocation);
        EXPECT_EQ(helper.HexValue(), "1FF");
        EXPECT_EQ(helper.SizeInBits(), 12);
        EXPECT_TRUE(helper.AutoBitSize());
        // Bit 8 is the top bit of 1FF, so this shows that the bits survived the refused reset
        // along with the text and the size.
        EXPECT_TRUE(helper.GetBit(8));
    }
}

TEST(BitArrayHelperTest, ToIntGetBytesAndLogic)
{
    // ToInt gives 32 set bits as a positive 64-bit number, whereas ReadValue over a 32-bit range
    // can turn negative.
    EXPECT_EQ(TBitArrayHelper("FFFFFFFF", 32).ToInt(), 4294967295LL);
    EXPECT_EQ(TBitArrayHelper("0", 1).ToInt(), 0);
    // The size is what counts, not the value: 33 bits are refused even though the field holds 0.
    EXPECT_EQ(RaisedBy([] { TBitArrayHelper("0", 33).ToInt(); }), "Out of range");

    TBitArrayHelper field("1A2B3", 199);
    // Takes digits from the right, two per byte, so 2 bytes of 1A2B3 are A2B3; a request that
    // reaches past the text gives all of it.
    EXPECT_EQ(field.GetBytes(2), "A2B3");
    EXPECT_EQ(field.GetBytes(4), "1A2B3");
    EXPECT_EQ(TBitArrayHelper("FFF", 8).GetBytes(8), "FFF"); // cut to 8 digits: shorter, whole
    EXPECT_EQ(TBitArrayHelper("123456789", 8).GetBytes(8), "23456789");

    TBitArrayHelper own("F0", 8), other("0F", 8), wide("0F", 16);
    EXPECT_EQ(own.LogicizeBits(other, logOR), "FF");
    EXPECT_EQ(own.HexValue(), "F0"); // the text of the last assignment
    // Works on the bits left by the OR, which are FF, and not on the text F0: FF AND 0F gives 0F.
    EXPECT_EQ(own.LogicizeBits(other, logAND), "0F");
    TBitArrayHelper unchanged("F0", 8);
    // With different sizes, or an operation it doesn't know, the call gives back the unchanged
    // text.
    EXPECT_EQ(unchanged.LogicizeBits(wide, logOR), "F0");
    EXPECT_EQ(unchanged.LogicizeBits(other, static_cast<TLogicOperation>(7)), "F0");
    EXPECT_EQ(TBitArrayHelper("0", 199).LogicizeBits(TBitArrayHelper("1", 199), logOR).size(), 50);

    // WriteValue goes to the bits, not to the text.
    TBitArrayHelper helper("0", 16);
    // 0xAB fills the 8 bits from 4 to 11 exactly; read from bit 0 it stands one hex digit higher,
    // as 0xAB0.
    EXPECT_TRUE(helper.WriteValue(0xAB, 4, 11));
    EXPECT_EQ(helper.ReadValue(0, 15), 0xAB0);
    EXPECT_EQ(helper.HexValue(), "0");
}
