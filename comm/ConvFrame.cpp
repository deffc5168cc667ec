/*
 * Turns packets into wire frames and wire bytes back into checked replies. On the way out,
 * ConvPacket prefixes the length byte and ConvFrame adds the CRC, escapes both and sets the flags.
 * On the way in, TConvFrameSplitter collects bytes across calls to Feed until a frame closes, and
 * CheckConvFrame judges that frame without keeping state. The length byte counts two CRC bytes
 * that the packet itself does not hold, so both directions must allow for that difference.
 */
#include "comm/ConvFrame.h"

#include "foundation/QeltError.h"

#include <algorithm>

namespace {

constexpr uint16_t kXModemPolynomial = 0x1021;

// Reads one un-escaped byte at Pos (moved on); false when Bytes ends first.
bool ReadUnescapedByte(QByteArrayView Bytes, qsizetype &Pos, uint8_t &Out)
{
    if (Pos >= Bytes.size())
        return false;
    const uint8_t b = uint8_t(Bytes[Pos++]);
    if (b != kConvEscape) {
        Out = b;
        return true;
    }
    if (Pos >= Bytes.size())
        return false;
    const uint8_t next = uint8_t(Bytes[Pos++]);
    Out = next == kConvEscapedEscape ? kConvEscape : next == kConvEscapedFlag ? kConvFlag : 0;
    return true;
}

} // namespace

uint16_t CalcConvCRC(QByteArrayView Packet)
{
    uint16_t crc = 0;
    for (const char c : Packet) {
        crc ^= uint16_t(uint8_t(c) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t(crc << 1 ^ kXModemPolynomial) : uint16_t(crc << 1);
    }
    return crc;
}

void WriteConvEscaped(QByteArray &Out, uint8_t b)
{
    if (b == kConvEscape) {
        Out.append(char(kConvEscape));
        Out.append(char(kConvEscapedEscape));
    } else if (b == kConvFlag) {
        Out.append(char(kConvEscape));
        Out.append(char(kConvEscapedFlag));
    } else {
        Out.append(char(b));
    }
}

QByteArray ConvPacket(QByteArrayView Body)
{
    // The count covers the length byte and the CRC, which ConvFrame adds later: a one-byte body
    // gives length 4 but a two-byte packet. The largest body is therefore 252 bytes.
    const qsizetype length = Body.size() + 1 + 2;
    if (length > kConvMaxLength)
        throw EQeltError(QStringLiteral("A packet of %1 bytes does not fit its length byte").arg(length));
    QByteArray packet;
    packet.reserve(Body.size() + 1);
    packet.append(char(length));
    packet.append(Body.data(), Body.size());
    return packet;
}

QByteArray ConvFrame(QByteArrayView Packet)
{
    QByteArray frame;
    // Worst case: every packet byte and both CRC bytes double (2n + 4), plus two flags.
    frame.reserve(2 * Packet.size() + 6);
    frame.append(char(kConvFlag));
    for (const char c : Packet)
        WriteConvEscaped(frame, uint8_t(c));
    const uint16_t crc = CalcConvCRC(Packet);
    WriteConvEscaped(frame, uint8_t(crc >> 8)); // high byte first
    WriteConvEscaped(frame, uint8_t(crc & 0xFF));
    frame.append(char(kConvFlag));
    return frame;
}

bool TConvReply::IsNak() const
{
    return Packet.size() >= 2 && Length() == kConvNakLength && uint8_t(Packet[1]) == kConvNakMark;
}

uint8_t TConvReply::NakCode() const
{
    return IsNak() && Packet.size() >= 3 ? uint8_t(Packet[2]) : 0;
}

TConvReply CheckConvFrame(QByteArrayView Frame)
{
    TConvReply reply;
    // Each escape pair adds one wire byte, so subtracting the 0x7D count leaves the un-escaped
    // size with both flags. Length 4 with one escaped byte arrives as 7 bytes, and 7 - 1 = 4 + 2.
    const qsizetype escapes = std::count(Frame.begin(), Frame.end(), char(kConvEscape));
    qsizetype pos = 1; // past the flag
    uint8_t length = 0;
    if (!ReadUnescapedByte(Frame, pos, length) || length + 2 != Frame.size() - escapes
        || length < kConvMinReplyLength)
        return reply; // SizeError
    QByteArray packet;
    packet.reserve(length - 2);
    packet.append(char(length));
    for (int i = 0; i < length - 3; ++i) {
        uint8_t b = 0;
        if (!ReadUnescapedByte(Frame, pos, b))
            return reply;
        packet.append(char(b));
    }
    uint8_t high = 0;
    uint8_t low = 0;
    if (!ReadUnescapedByte(Frame, pos, high) || !ReadUnescapedByte(Frame, pos, low))
        return reply;
    // Stored before the CRC test, so a CRCError reply still carries its packet, while a SizeError
    // reply has an empty one.
    reply.Packet = std::move(packet);
    if (uint16_t(high << 8 | low) != CalcConvCRC(reply.Packet)) {
        reply.Check = TConvFrameCheck::CRCError;
        return reply;
    }
    reply.Check = reply.NakCode() == kConvNakResend ? TConvFrameCheck::Resend : TConvFrameCheck::Ok;
    return reply;
}

QList<QByteArray> TConvFrameSplitter::Feed(QByteArrayView Bytes)
{
    QList<QByteArray> frames;
    for (const char c : Bytes) {
        const bool flag = uint8_t(c) == kConvFlag;
        if (!fInside) {
            if (flag) {
                fFrame.clear();
                fFrame.append(c);
                fInside = true;
            }
            continue;
        }
        if (flag && fFrame.size() == 1)
            continue; // "~~": the second flag starts the frame
        fFrame.append(c);
        if (flag) {
            frames.append(fFrame);
            Reset();
        } else if (fFrame.size() >= kConvMaxFrameBytes) {
            // The flag is tested first, so a frame whose 512th byte is its closing flag is still
            // delivered.
            Reset();
        }
    }
    return frames;
}

void TConvFrameSplitter::Reset()
{
    fFrame.clear();
    fInside = false;
}
