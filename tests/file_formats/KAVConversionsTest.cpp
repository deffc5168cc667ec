// The addressable panel's value conversions: masks, dotted parts, packed digits, BCD times, hex words
// and enumeration names, including what each does with malformed input and short buffers.
#include "file_formats/KAVConversions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace KAVConversions;

namespace {

std::vector<std::uint8_t> Bytes(std::initializer_list<int> aBytes)
{
    std::vector<std::uint8_t> out;
    for (const int b : aBytes)
        out.push_back(std::uint8_t(b));
    return out;
}

} // namespace

TEST(KAVConversionsTest, IPAccountMaskBothWays)
{
    struct Case
    {
        int Mask;
        const char *Text;
    };
    for (const Case c : {Case{0, "None"}, Case{160, "1,3"}, Case{65, "2,8"}, Case{255, "1,2,3,4,5,6,7,8"},
                         Case{1, "8"}, Case{128, "1"}}) {
        EXPECT_EQ(IPAccountByteToStr(std::uint8_t(c.Mask)), QString::fromLatin1(c.Text)) << c.Mask;
        EXPECT_EQ(StrToIPAccountByte(QString::fromLatin1(c.Text)), c.Mask) << c.Text;
    }
}

TEST(KAVConversionsTest, IPAccountListItemsThatAreNoAccountAddNothing)
{
    // Items are single digits: several characters without a comma after them give nothing, and
    // the text is then cut by one character.
    EXPECT_EQ(StrToIPAccountByte("12"), 64);
    EXPECT_EQ(IPAccountNumberToBit("12"), 0);
    EXPECT_EQ(StrToIPAccountByte("9,1"), 128);
    EXPECT_EQ(StrToIPAccountByte("x,2"), 64);
    EXPECT_EQ(StrToIPAccountByte(""), 0);
    EXPECT_EQ(IPAccountNumberToBit("3,1"), 32);
    EXPECT_EQ(IPAccountNumberToBit("0"), 0);
    EXPECT_EQ(IPAccountNumberToBit("None"), 0);
}

TEST(KAVConversionsTest, DottedAddressParts)
{
    EXPECT_EQ(GetIPOctet(4, "10.0.0.254"), "254");
    EXPECT_EQ(GetIPOctet(1, "10.0.0.254"), "10");
    EXPECT_EQ(SetIPOctet(1, "10.0.0.254", "192"), "192.0.0.254");
    EXPECT_EQ(SetIPOctet(3, "192.168.1.20", "10"), "192.168.10.20");
    EXPECT_EQ(SetIPOctet(4, "1.2.3.4", "255"), "1.2.3.255");
    const std::array<int, 5> positions{0, 3, 5, 7, 11};
    EXPECT_EQ(SplitIPAddress("10.0.0.254"), positions);
    // Fewer than three dots: the missing parts are empty, and a write makes the text whole.
    EXPECT_EQ(GetIPOctet(3, "1.2"), "");
    EXPECT_EQ(GetIPOctet(2, "1.2"), "2");
    EXPECT_EQ(SetIPOctet(3, "1.2", "7"), "1.2.7.0");
    EXPECT_EQ(SetIPOctet(2, "", "7"), "0.7.0.0");
    // A part number outside 1 … 4 reads nothing and changes nothing.
    EXPECT_EQ(GetIPOctet(5, "1.2.3.4"), "");
    EXPECT_EQ(SetIPOctet(0, "1.2.3.4", "9"), "1.2.3.4");
}

TEST(KAVConversionsTest, PackedTelephoneDigits)
{
    std::vector<std::uint8_t> nine(9, 0);
    StrToPackedDigits("1234", nine, 8);
    EXPECT_EQ(nine, Bytes({0x21, 0x43, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    std::vector<std::uint8_t> two(2, 0);
    StrToPackedDigits("9#", two, 1);
    EXPECT_EQ(two, Bytes({0xD9, 0xFF}));
    StrToPackedDigits("*,A", two, 1);
    EXPECT_EQ(two, Bytes({0xEC, 0xFF}));

    const std::vector<std::uint8_t> packed = Bytes({0x21, 0xC3, 0xFF});
    EXPECT_EQ(PackedDigitsToStr(packed, 2), "123*");
    EXPECT_EQ(PackedDigitsToStr(Bytes({0xBA, 0xED}), 1), "#,");
    EXPECT_EQ(PackedDigitsToStr(packed, 0), "12");
}

TEST(KAVConversionsTest, BuffersAreNeverOverrun)
{
    // A LastIndex beyond the buffer stops at its end.
    std::vector<std::uint8_t> guarded(4, 0xAA);
    StrToPackedDigits("123456", std::span(guarded).first(2), 8);
    EXPECT_EQ(guarded, Bytes({0x21, 0x43, 0xAA, 0xAA}));
    EXPECT_EQ(PackedDigitsToStr(Bytes({0x21}), 5), "12");
    TimeStrToBCD("08:30", std::span(guarded).first(1), 3);
    EXPECT_EQ(guarded[0], 0x08);
    EXPECT_EQ(guarded[1], 0x43);
    EXPECT_EQ(PackedDigitsToStr({}, 3), "");
}

TEST(KAVConversionsTest, TimeAsBCD)
{
    std::vector<std::uint8_t> data(4, 0x55);
    TimeStrToBCD("08:30", data, 3);
    EXPECT_EQ(data, Bytes({0x08, 0x30, 0x00, 0x00}));
    TimeStrToBCD("2x:5", data, 1);
    EXPECT_EQ(data, Bytes({0x20, 0x50, 0x00, 0x00}));
}

TEST(KAVConversionsTest, HexWordsAreSwapped)
{
    EXPECT_EQ(HexToSwappedWord("1234"), 0x3412);
    EXPECT_EQ(HexToSwappedWord("abcd"), 0xCDAB);
    EXPECT_EQ(HexToSwappedWord("12345"), 0x4523); // the low 16 bits
    for (const char *bad : {"xyz", "", "12 4", "0x12", "123456789"})
        EXPECT_EQ(HexToSwappedWord(QString::fromLatin1(bad)), 0xFFFF) << bad;
}

TEST(KAVConversionsTest, EnumerationNames)
{
    EXPECT_EQ(PanelTypeToStr(QYXF), "QYXF");
    EXPECT_EQ(PanelTypeToStr(KROA), "KROA");
    EXPECT_EQ(PanelTypeToStr(ZFRB), "ZFRB");
    EXPECT_EQ(BooleanToStr(true), "True");
    EXPECT_EQ(BooleanToStr(false), "False");
}
