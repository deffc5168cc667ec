// Serial-number packing as the device records hold it, the partner of a dual-address half, and the
// texts that are no serial number.
#include "devices/MappingFunctions.h"
#include "foundation/QeltError.h"

#include <gtest/gtest.h>

namespace {

TEST(SerialNumberPacking, PackedValuesAndTheirRecordBytes)
{
    struct
    {
        const char *Serial;
        quint32 Packed;
    } cases[] = {
        {"", 0},
        {"0112345679", 0x87D61201u},
        {"011234567", 0x87D61201u},  // the check digit is not kept
        {"0112345670", 0x87D61201u}, // nor checked
        {"0000000000", 0},
        {"9999999999", 0x7F969863u}, // 99 x 2^24 + 9999999
        {"20123", 0x7B000014u},      // a short number part is read as it stands
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Serial);
        EXPECT_EQ(PackSerialNumber(c.Serial), c.Packed);
    }
    // Least significant byte first, as the record holds it: prefix, then the number high first.
    const quint32 packed = PackSerialNumber("0112345679");
    const unsigned char bytes[4] = {uchar(packed), uchar(packed >> 8), uchar(packed >> 16), uchar(packed >> 24)};
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[1], 0x12);
    EXPECT_EQ(bytes[2], 0xD6);
    EXPECT_EQ(bytes[3], 0x87);
}

TEST(SerialNumberPacking, AddressSerialNumber)
{
    EXPECT_EQ(PackAddressSerialNumber(5, 12), 0x0C000005u);
    EXPECT_EQ(PackAddressSerialNumber(0, 0), 0u);
    // A family above 127 fills the whole top byte without overflow.
    EXPECT_EQ(PackAddressSerialNumber(200, 0x010203), 0x030201C8u);
}

TEST(SerialNumberPacking, PartnerDiffersInTheLowestBitOfTheNumber)
{
    EXPECT_EQ(GetPartnerSerialNumber("0112345679"), "0112345662");
    EXPECT_EQ(GetPartnerSerialNumber("0112345662"), "0112345679");
    EXPECT_EQ(GetPartnerSerialNumber("2000000004"), "2000000011");
    EXPECT_EQ(GetPartnerSerialNumber("2000000011"), "2000000004");
}

TEST(SerialNumberPacking, TextsThatAreNoSerialNumberRaiseWithThePartNamed)
{
    struct
    {
        const char *Serial;
        const char *Message;
    } cases[] = {
        {"ab12345670", "'ab' is not a valid integer value"},
        {"01x2345670", "'x234567' is not a valid integer value"},
        {"01", "'' is not a valid integer value"},
        {"7", "'' is not a valid integer value"},
        {" 112345679", "' 1' is not a valid integer value"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Serial);
        try {
            PackSerialNumber(c.Serial);
            ADD_FAILURE() << "no error";
        } catch (const EQeltError &e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        EXPECT_THROW(GetPartnerSerialNumber(c.Serial), EQeltError);
    }
}

} // namespace
