/*
 * Turns payloads into frames for the line and received bytes back into payloads. Sending goes
 * through FrameDatagram, which escapes the payload and its CRC. Receiving goes first through the
 * gatherer, which cuts the byte stream at raw start and end bytes, then through
 * UnframeAndCheckCRC, which un-escapes and compares the CRC. Cutting at raw bytes works because
 * escaping keeps those values out of the inside of a frame. The gatherer alone keeps state between
 * calls.
 */
#include "comm/KAVFrame.h"

#include "foundation/crc.h"

uint16_t CalcFrameCRC(QByteArrayView Payload)
{
    return CalcCRC16Bytes(Payload, kFrameCRCSeed);
}

void WriteEscaped(QByteArray &Out, uint8_t b)
{
    if (b == kFrameStart || b == kFrameEnd || b == kFrameEscape) {
        Out.append(char(kFrameEscape));
        Out.append(char(b ^ kFrameEscapeXor));
    } else {
        Out.append(char(b));
    }
}

QByteArray FrameDatagram(QByteArrayView Payload)
{
    QByteArray frame;
    // Worst case, with each payload and CRC byte doubled: 3 payload bytes need at most 2 * 3 + 4 +
    // 2 = 12.
    frame.reserve(2 * Payload.size() + 6);
    frame.append(char(kFrameStart));
    for (const char c : Payload)
        WriteEscaped(frame, uint8_t(c));
    // Taken over the bytes before escaping, so the receiver has to un-escape before it can check
    // it.
    const uint16_t crc = CalcFrameCRC(Payload);
    WriteEscaped(frame, uint8_t(crc >> 8)); // high byte first
    WriteEscaped(frame, uint8_t(crc & 0xFF));
    frame.append(char(kFrameEnd));
    return frame;
}

QByteArray ReadUnescaped(QByteArrayView Bytes)
{
    QByteArray out;
    out.reserve(Bytes.size());
    for (qsizetype i = 0; i < Bytes.size(); ++i) {
        const uint8_t b = uint8_t(Bytes[i]);
        if (b != kFrameEscape) {
            out.append(char(b));
            continue;
        }
        if (i + 1 >= Bytes.size())
            break;
        const uint8_t next = uint8_t(Bytes[++i]);
        const uint8_t plain = uint8_t(next ^ kFrameEscapeXor);
        out.append(plain == kFrameStart || plain == kFrameEnd || plain == kFrameEscape ? char(plain) : '\0');
    }
    return out;
}

TUnframedPacket UnframeAndCheckCRC(QByteArrayView Frame)
{
    TUnframedPacket result;
    if (Frame.isEmpty())
        return result;
    const QByteArray unescaped = ReadUnescaped(Frame.sliced(1));
    if (unescaped.size() < 3)
        return result;
    // With 5 un-escaped bytes the payload is the first 2, the CRC stands at indexes 2 and 3, and
    // the end byte at 4.
    const qsizetype payloadSize = unescaped.size() - 3;
    result.Payload = unescaped.left(payloadSize);
    result.CRCPresent = true;
    const uint16_t received = uint16_t(uint8_t(unescaped[payloadSize]) << 8 | uint8_t(unescaped[payloadSize + 1]));
    result.CRCValid = received == CalcFrameCRC(result.Payload);
    return result;
}

QList<QByteArray> TKAVFrameGatherer::Feed(QByteArrayView Bytes)
{
    QList<QByteArray> frames;
    for (const char c : Bytes) {
        const uint8_t b = uint8_t(c);
        if (!fFirstFrame) {
            if (b == kFrameStart) {
                fDataGram.clear();
                fDataGram.append(c);
                fFirstFrame = true;
            }
            continue;
        }
        fDataGram.append(c);
        if (b == kFrameEnd) {
            frames.append(fDataGram);
            Reset();
        } else if (fDataGram.size() >= kMaxFrameBytes) {
            // The end byte is tested first, so a frame of exactly kMaxFrameBytes still completes.
            Reset();
        }
    }
    return frames;
}

void TKAVFrameGatherer::Reset()
{
    fDataGram.clear();
    fFirstFrame = false;
}
