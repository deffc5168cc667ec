/*
 * Turns payloads into flag-delimited frames and back, and puts bodies behind a length and tag.
 * Frame and Unframe share Crc, which covers the unescaped payload, so escaping is the last step
 * going out and the first undone coming in.
 */
#include "sim/SimCodec.h"

namespace sim {

uint16_t Crc(const QByteArray &payload)
{
    uint16_t crc = 0x2112;
    for (const char c : payload) {
        crc ^= uint8_t(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

static void Escaped(QByteArray &out, uint8_t b)
{
    if (b == 0x7C || b == 0x7D || b == 0x7E)
        out.append('\x7d').append(char(b ^ 0x20));
    else
        out.append(char(b));
}

QByteArray Frame(const QByteArray &payload, uint16_t CrcXor)
{
    QByteArray f(1, '\x7e');
    for (const char c : payload)
        Escaped(f, uint8_t(c));
    const uint16_t crc = Crc(payload) ^ CrcXor;
    Escaped(f, uint8_t(crc >> 8));
    Escaped(f, uint8_t(crc));
    f.append('\x7c');
    return f;
}

QByteArray Unframe(const QByteArray &frame, bool &Ok)
{
    QByteArray plain;
    // Skips the opening 0x7E but keeps the closing 0x7C, so plain ends in CRC high, CRC low and
    // that 0x7C: the three bytes cut off below.
    for (int i = 1; i < frame.size(); ++i) {
        uint8_t b = uint8_t(frame[i]);
        if (b == 0x7D && i + 1 < frame.size()) {
            const uint8_t x = uint8_t(frame[++i]) ^ 0x20;
            b = (x == 0x7C || x == 0x7D || x == 0x7E) ? x : 0;
        }
        plain.append(char(b));
    }
    Ok = plain.size() >= 3;
    if (!Ok)
        return {};
    const QByteArray payload = plain.left(plain.size() - 3);
    const uint16_t got = uint16_t(uint8_t(plain[plain.size() - 3]) << 8 | uint8_t(plain[plain.size() - 2]));
    Ok = got == Crc(payload);
    return payload;
}

QByteArray Datagram(uint8_t tag, const QByteArray &body)
{
    // The length counts its own two bytes and the tag: a 5-byte body gives 8.
    const int n = 3 + int(body.size());
    QByteArray d;
    d.append(char(n >> 8)).append(char(n & 0xFF)).append(char(tag)).append(body);
    return d;
}

} // namespace sim
