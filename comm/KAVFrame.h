#pragma once
// Frame codec of the addressable-panel link (serial and modem lines): pure functions over bytes.
//
// A datagram (length 2 bytes high first, tag, command or reply byte, arguments) travels in a frame:
//   0x7E, the payload escaped, CRC high byte escaped, CRC low byte escaped, 0x7C.
// Escaping: 0x7C, 0x7D and 0x7E are sent as 0x7D followed by the byte XOR 0x20 (7D 5C, 7D 5D,
// 7D 5E); every other byte as it is. Un-escaping: 0x7D followed by 0x5C, 0x5D or 0x5E gives 0x7C,
// 0x7D or 0x7E; 0x7D followed by any other byte gives 0x00, both bytes consumed.
// CRC (CalcFrameCRC): CRC-16, polynomial 0x8005 reflected (0xA001), input and output reflected,
// start value 0x2112, no final XOR, over the payload as it travels (the cipher text in an
// enciphered session). "123456789" gives 0xCF2A, the empty payload 0x2112.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <cstdint>

inline constexpr uint8_t kFrameStart = 0x7E;
inline constexpr uint8_t kFrameEnd = 0x7C;
inline constexpr uint8_t kFrameEscape = 0x7D;
inline constexpr uint8_t kFrameEscapeXor = 0x20;
inline constexpr uint16_t kFrameCRCSeed = 0x2112;

// A datagram's length field counts the whole datagram, so no datagram is longer than 65535 bytes.
inline constexpr qsizetype kMaxDatagramBytes = 65535;
// The longest frame such a datagram can make: start and end bytes, and every payload and CRC byte
// escaped. The gathering buffer of a frame never grows past it.
inline constexpr qsizetype kMaxFrameBytes = 2 * (kMaxDatagramBytes + 2) + 2;

uint16_t CalcFrameCRC(QByteArrayView Payload);

// Appends b to Out, escaped.
void WriteEscaped(QByteArray &Out, uint8_t b);

// The whole frame of Payload (plain or enciphered datagram bytes).
QByteArray FrameDatagram(QByteArrayView Payload);

// Un-escapes Bytes. A 0x7D that is the last byte has nothing to pair with and is dropped.
QByteArray ReadUnescaped(QByteArrayView Bytes);

// A received frame taken apart (UnframeAndCheckCRC).
struct TUnframedPacket
{
    QByteArray Payload;      // the un-escaped bytes before the CRC
    bool CRCPresent = false; // at least the two CRC bytes and the end byte were there
    bool CRCValid = false;   // CRCPresent and the CRC matches the payload
};

// Skips the first byte of Frame (the start byte), un-escapes the rest and splits off the last three
// un-escaped bytes: CRC high, CRC low and the end byte, which is not checked. A frame too short to
// hold them has no valid CRC.
TUnframedPacket UnframeAndCheckCRC(QByteArrayView Frame);

// Gathers frames out of the bytes a serial line delivers:
//  - outside a frame, bytes are dropped until 0x7E, which starts the buffer;
//  - inside a frame every byte is appended; 0x7C is appended too and ends the frame;
//  - the rest of the same delivery is handled by the same rules.
// A buffer that reaches kMaxFrameBytes without its end byte is dropped and gathering starts over
// at the next 0x7E.
class TKAVFrameGatherer
{
public:
    // The complete frames (0x7E … 0x7C) that Bytes finishes, in order.
    QList<QByteArray> Feed(QByteArrayView Bytes);
    // Forgets a frame in progress.
    void Reset();
    bool InsideFrame() const { return fFirstFrame; }
    qsizetype Buffered() const { return fDataGram.size(); }

private:
    QByteArray fDataGram;
    bool fFirstFrame = false;
};
