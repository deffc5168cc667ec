// Bytes from a TCP/IP connection: the datagram gatherer, plain and enciphered, in any pieces, must
// hand on only datagrams whose length field equals their size, never hold more than a longest
// datagram and one delivery, and never crash or read outside a buffer.
#include "comm/KAVCipher.h"
#include "comm/KAVFrame.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    // First byte: bit 7 enciphered; the rest the size of the pieces (0: all at once).
    static const QByteArray key = KAVSessionKey(QStringLiteral("8695"));
    const bool enciphered = data[0] & 0x80;
    const qsizetype piece = data[0] & 0x7F;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    TKAVTcpGatherer gatherer;
    const qsizetype step = piece == 0 ? qMax<qsizetype>(1, bytes.size()) : piece;
    for (qsizetype i = 0; i < bytes.size(); i += step) {
        const qsizetype n = qMin(step, bytes.size() - i);
        const QList<QByteArray> datagrams =
            gatherer.Feed(QByteArrayView(bytes).sliced(i, n), enciphered ? key : QByteArray());
        for (const QByteArray &d : datagrams)
            if (d.size() < 3 || (qsizetype(uint8_t(d[0])) << 8 | uint8_t(d[1])) != d.size())
                std::abort();
        if (gatherer.Buffered() > CipherSize(kMaxDatagramBytes) + n)
            std::abort();
    }
    return 0;
}
