#pragma once
// The simulated panel's own frame codec, written from the protocol description apart from the
// link's code: CRC-16 bit by bit (reflected 0xA001, start 0x2112), escaping of 0x7C, 0x7D, 0x7E.
#include <QByteArray>
#include <QList>

#include <cstdint>

namespace sim {

uint16_t Crc(const QByteArray &payload);
// 0x7E, the payload escaped, CRC high and low escaped, 0x7C. CrcXor changes the CRC sent.
QByteArray Frame(const QByteArray &payload, uint16_t CrcXor = 0);
// The payload of a frame (0x7E … 0x7C) when its CRC is right; Ok false otherwise.
QByteArray Unframe(const QByteArray &frame, bool &Ok);

// A datagram: length (high first), tag, first byte, rest.
QByteArray Datagram(uint8_t tag, const QByteArray &body);
inline int LengthOf(const QByteArray &d)
{
    return d.size() < 2 ? -1 : int(uint8_t(d[0])) << 8 | uint8_t(d[1]);
}

} // namespace sim
