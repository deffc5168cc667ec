/*
 * Computes a reflected CRC-16 one byte at a time from a table built at compile time. Both
 * functions run the same loop and differ only in their input; as nothing is applied to the result
 * at the end, it can serve as the Seed for the data that follows.
 */
#include "foundation/crc.h"

#include <array>

namespace {

constexpr uint16_t kReflectedPolynomial = 0xA001;

// The byte-wise table of the reflected polynomial: entry i is the register after shifting the
// byte i through eight steps.
constexpr std::array<uint16_t, 256> MakeCrcTable()
{
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i);
        // Entry 128 shows the steps: seven plain shifts bring it to 1, and the eighth drops that
        // set bit and leaves 0xA001.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ kReflectedPolynomial)
                            : static_cast<uint16_t>(crc >> 1);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kCrcTable = MakeCrcTable();

} // namespace

uint16_t CalcCRC16(QStringView Text, uint16_t Seed)
{
    uint16_t crc = Seed;
    for (const QChar ch : Text) {
        const uint8_t index = static_cast<uint8_t>((crc ^ ch.unicode()) & 0xFF);
        crc = static_cast<uint16_t>((crc >> 8) ^ kCrcTable[index]);
    }
    return crc;
}

uint16_t CalcCRC16Bytes(QByteArrayView Data, uint16_t Seed)
{
    uint16_t crc = Seed;
    for (const char ch : Data) {
        const uint8_t index = static_cast<uint8_t>((crc ^ static_cast<uint8_t>(ch)) & 0xFF);
        crc = static_cast<uint16_t>((crc >> 8) ^ kCrcTable[index]);
    }
    return crc;
}
