// Every datagram that reaches the firmware TFTP server is outside input: any bytes must parse or be
// refused, never read past their end; a parsed packet must build back to the same bytes where the
// packet has one form.
#include "comm/TFTPPacket.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Exactly the bytes given, in a buffer of their own, so that a read past the end is caught.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TFTP::TPacket packet;
    QString reason;
    if (!TFTP::ParsePacket(bytes, packet, reason))
        return 0;
    switch (packet.Opcode) {
    case TFTP::TOpcode::opDATA:
        if (TFTP::BuildData(packet.Block, packet.Data) != bytes)
            std::abort();
        break;
    case TFTP::TOpcode::opACK:
        if (TFTP::BuildAck(packet.Block) != bytes)
            std::abort();
        break;
    default: break;
    }
    (void)TFTP::ToNetascii(packet.Data);
    return 0;
}
