#pragma once
// Frame codec of the conventional-panel link: pure functions over bytes, no I/O.
//
// Packet (every request and every reply, before framing):
//   length (1 byte: the packet's bytes + 2 for the CRC), then the request code and its arguments,
//   or, in a reply, the payload. A reply carries no request code.
// Frame: 0x7E, the escaped packet, the escaped CRC high byte, the escaped CRC low byte, 0x7E.
// Escaping: 0x7D travels as 7D 5D and 0x7E as 7D 5E; every other byte as it is. Un-escaping:
// 7D 5D gives 0x7D, 7D 5E gives 0x7E, 0x7D followed by any other byte gives 0x00 (both consumed).
// CRC (CalcConvCRC): CRC-16/XMODEM: width 16, polynomial 0x1021, start value 0, input and output
// not reflected, no final XOR, over the un-escaped packet from the length byte on. "123456789"
// gives 0x31C3.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <cstdint>

inline constexpr uint8_t kConvFlag = 0x7E;
inline constexpr uint8_t kConvEscape = 0x7D;
inline constexpr uint8_t kConvEscapedFlag = 0x5E;
inline constexpr uint8_t kConvEscapedEscape = 0x5D;

// The length byte counts the packet and its CRC: at most 255. A reply holds at least the length
// byte and one payload byte, so its length is at least 4.
inline constexpr int kConvMaxLength = 255;
inline constexpr int kConvMinReplyLength = 4;
// The longest frame a packet can make: both flags, and every packet and CRC byte escaped. The
// frame splitter never buffers more.
inline constexpr qsizetype kConvMaxFrameBytes = 2 * kConvMaxLength + 2;

// A negative acknowledgement: length 5, payload 255 and a code.
inline constexpr int kConvNakLength = 5;
inline constexpr uint8_t kConvNakMark = 0xFF;
inline constexpr uint8_t kConvNakResend = 1;   // the panel asks for the frame again
inline constexpr uint8_t kConvNakRefused = 2;  // what a panel answers to a request it refuses
inline constexpr uint8_t kConvNakPasscode = 3; // wrong passcode (initiate only)

uint16_t CalcConvCRC(QByteArrayView Packet);

// Appends b to Out, escaped.
void WriteConvEscaped(QByteArray &Out, uint8_t b);

// The packet of Body (request code and arguments, or a reply payload): the length byte first.
// Raises EQeltError when the packet would be longer than a length byte can say.
QByteArray ConvPacket(QByteArrayView Body);

// The frame of Packet (length byte first, as ConvPacket makes it).
QByteArray ConvFrame(QByteArrayView Packet);

// The outcome of checking a received frame, in the order the checks are made.
enum class TConvFrameCheck : uint8_t {
    Ok,        // the packet is good (a NAK other than 1 is good too: its handler decides)
    SizeError, // the length byte does not fit the frame (error 4)
    CRCError,  // the CRC does not match (error 3)
    Resend,    // NAK 1: the panel asks for the frame again (no error line)
};

struct TConvReply
{
    TConvFrameCheck Check = TConvFrameCheck::SizeError;
    QByteArray Packet; // the un-escaped packet: length byte, payload (no CRC)
    uint8_t Length() const { return Packet.isEmpty() ? 0 : uint8_t(Packet[0]); }
    // The payload: everything after the length byte.
    QByteArrayView Payload() const { return QByteArrayView(Packet).sliced(Packet.isEmpty() ? 0 : 1); }
    // A refusal: length 5 and payload byte 0 is 255.
    bool IsNak() const;
    // The NAK code when IsNak(), else 0.
    uint8_t NakCode() const;
};

// Checks a received frame (flag, escaped packet, escaped CRC, flag):
//  1. the 0x7D bytes of the whole frame are counted;
//  2. the first byte (the flag) is skipped and the length byte read, un-escaped;
//  3. length + 2 must equal the frame's byte count less the number of 0x7D bytes, and the length
//     must be at least 4 (a frame too short for its length byte, one payload byte and the CRC):
//     else SizeError;
//  4. the length byte and the next length − 3 un-escaped bytes are the packet, the next two the
//     CRC, high byte first (running out of bytes on the way is a SizeError);
//  5. the CRC of the packet must match: else CRCError;
//  6. a NAK with code 1 is Resend.
// Nothing is read outside Frame.
TConvReply CheckConvFrame(QByteArrayView Frame);

// Cuts frames out of the bytes a line delivers: a frame starts at "~" (0x7E) and ends at the next
// "~", both kept. Bytes outside a frame are dropped. Two flags in a row make no frame: the second
// starts the frame (so a stray flag does not shift every frame after it). A frame that grows to
// kConvMaxFrameBytes without its end is dropped, and splitting starts over at the next flag.
class TConvFrameSplitter
{
public:
    // The complete frames that Bytes finishes, in order.
    QList<QByteArray> Feed(QByteArrayView Bytes);
    void Reset();
    qsizetype Buffered() const { return fFrame.size(); }

private:
    QByteArray fFrame;
    bool fInside = false;
};
