// Relation sets arrive as hexadecimal text in panel documents: any text, with any field size, must give a
// field or EQeltError, never a crash or an access outside the field.
#include "foundation/QeltError.h"
#include "foundation/uT_BitA.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    // First byte: the field size (0 = follow the text); second: a bit offset to change; the rest: the text.
    const int bitSize = data[0] == 255 ? 199 : data[0];
    const int offset = data[1];
    const QByteArray hex(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    try {
        TBitArrayHelper helper(hex, bitSize);
        (void)helper.HexValue();
        (void)helper.ToBinary();
        (void)helper.GetBytes(std::uint8_t(offset));
        (void)helper.FindFirstSetBitOffset(0);
        (void)helper.GetByte(offset % 40);
        TBitArrayHelper other(hex, 0);
        (void)helper.LogicizeBits(other, logOR);
        (void)helper.BitArray().IsEqual(other.BitArray());
        helper.SetBit(offset, true);
        (void)helper.ToInt();
    } catch (const EQeltError &) {
    }
    return 0;
}
