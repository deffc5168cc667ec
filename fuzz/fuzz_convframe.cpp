// Bytes from a conventional panel: any delivery, in any pieces, must give frames, checks, log
// texts and decoded values without a crash or a read outside a buffer. Every frame the splitter
// gives starts and ends with 0x7E and is no longer than the splitter's cap; a packet that checks
// frames again to the same packet.
#include "comm/ConvBlock.h"
#include "comm/ConvDialer.h"
#include "comm/ConvFrame.h"
#include "comm/ConvPacketText.h"
#include "comm/ConvStatus.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Every decoder of a reply payload, in every layout.
void DecodeAll(QByteArrayView payload, uint8_t selector)
{
    for (const TConvFamily f : {TConvFamily::KRO, TConvFamily::PLM, TConvFamily::Other}) {
        (void)DecodeConvBlock(f, selector % 2 ? 10 : 3, selector % 2 ? 4 : 2, payload);
        (void)DecodeConvRemoteModules(f, payload);
    }
    (void)DecodeConvStatus(payload, 10);
    for (const TConvDialerLayout l :
         {TConvDialerLayout::KRODACT, TConvDialerLayout::PLMDACTOnKRO, TConvDialerLayout::PLMDACTOnPLM}) {
        const auto steps = ConvDialerReadSteps(l, 10, 4);
        const TConvDialerStep &step = steps[selector % steps.size()];
        (void)DecodeConvDialerStep(step, {l, 10}, payload, payload, payload);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    // First byte: the size of the pieces the bytes arrive in (0: all at once).
    const qsizetype piece = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    TConvFrameSplitter splitter;
    QList<QByteArray> frames;
    const qsizetype step = piece == 0 ? qMax<qsizetype>(1, bytes.size()) : piece;
    for (qsizetype i = 0; i < bytes.size(); i += step)
        frames += splitter.Feed(QByteArrayView(bytes).sliced(i, qMin(step, bytes.size() - i)));
    if (splitter.Buffered() >= kConvMaxFrameBytes)
        std::abort();
    for (const QByteArray &frame : frames) {
        if (frame.size() < 2 || uint8_t(frame.front()) != kConvFlag || uint8_t(frame.back()) != kConvFlag
            || frame.size() > kConvMaxFrameBytes)
            std::abort();
        const TConvReply reply = CheckConvFrame(frame);
        (void)ConvFrameLogText(frame, false);
        (void)ConvFrameLogText(frame, true);
        if (reply.Check == TConvFrameCheck::Ok) {
            if (reply.Packet.size() != reply.Length() - 2)
                std::abort();
            DecodeAll(reply.Payload(), data[0]);
        }
    }
    // The whole input as one frame, whatever it holds.
    const TConvReply whole = CheckConvFrame(bytes);
    if (whole.Check == TConvFrameCheck::Ok && CheckConvFrame(ConvFrame(whole.Packet)).Packet != whole.Packet)
        std::abort();
    DecodeAll(bytes, data[0]);
    return 0;
}
