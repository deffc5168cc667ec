// Bytes from a serial line: any delivery, in any pieces, must give frames, un-framed payloads,
// checks and dump texts without a crash or a read outside a buffer; every frame the gatherer gives
// starts with 0x7E, ends with 0x7C and is no longer than the longest frame.
#include "comm/KAVCommTypes.h"
#include "comm/KAVFrame.h"
#include "comm/KAVPacketDump.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    // First byte: the size of the pieces the bytes arrive in (0: all at once).
    const qsizetype piece = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    TKAVFrameGatherer gatherer;
    QList<QByteArray> frames;
    const qsizetype step = piece == 0 ? qMax<qsizetype>(1, bytes.size()) : piece;
    for (qsizetype i = 0; i < bytes.size(); i += step)
        frames += gatherer.Feed(QByteArrayView(bytes).sliced(i, qMin(step, bytes.size() - i)));
    for (const QByteArray &frame : frames) {
        if (frame.size() < 2 || uint8_t(frame.front()) != kFrameStart || uint8_t(frame.back()) != kFrameEnd
            || frame.size() > kMaxFrameBytes)
            std::abort();
        const TUnframedPacket p = UnframeAndCheckCRC(frame);
        if (p.CRCValid && FrameDatagram(p.Payload).size() > kMaxFrameBytes)
            std::abort();
        for (const uint8_t command :
             {KAVCmd::ConfigurationUpload, KAVCmd::InitiateSession, KAVCmd::ConfigurationDownload})
            for (const bool incoming : {false, true})
                (void)KAVDumpLines(QStringLiteral("x"), frame, {incoming, true, false, command, data[0] % 6});
    }
    // The whole input as one frame, whatever it holds.
    const TUnframedPacket whole = UnframeAndCheckCRC(bytes);
    if (whole.CRCValid && ReadUnescaped(FrameDatagram(whole.Payload).sliced(1)).chopped(3) != whole.Payload)
        std::abort();
    return 0;
}
