/*
 * Converts between TFTP datagrams and their fields, keeping no state between calls. ParsePacket
 * checks the size first, then branches on the opcode; its size check is what allows the fixed
 * header fields to be read without further tests. The Build functions write the same layouts in
 * the other direction. ToNetascii can lengthen a content, so the blocks of a converted content
 * have to be counted from the converted bytes.
 */
#include "comm/TFTPPacket.h"

#include "comm/TFTPMessages.h"

namespace TFTP {

namespace {

// The caller guarantees that offset + 1 lies inside bytes. The casts matter where char is signed:
// a byte of 0x80 or more would otherwise spread its sign into the high half. Bytes 0x01 0x2C give
// 300.
std::uint16_t ReadU16BE(QByteArrayView bytes, qsizetype offset)
{
    return std::uint16_t((std::uint8_t(bytes[offset]) << 8) | std::uint8_t(bytes[offset + 1]));
}

void AppendU16BE(QByteArray &out, std::uint16_t value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
}

// The zero-terminated text that starts at Offset. False when no zero byte follows within Bytes;
// otherwise Offset moves past the terminator.
bool ReadZeroTerminated(QByteArrayView bytes, qsizetype &offset, QString &text)
{
    const qsizetype end = bytes.indexOf('\0', offset);
    if (end < 0)
        return false;
    text = QString::fromLatin1(bytes.sliced(offset, end - offset));
    offset = end + 1;
    return true;
}

// An unknown mode is not a parse error; it becomes mdOther and the caller decides.
TMode ModeOf(const QString &text)
{
    if (text.compare(QLatin1String("octet"), Qt::CaseInsensitive) == 0)
        return TMode::mdOctet;
    if (text.compare(QLatin1String("netascii"), Qt::CaseInsensitive) == 0)
        return TMode::mdNetascii;
    return TMode::mdOther;
}

bool ParseRequest(QByteArrayView bytes, TPacket &packet, QString &reason)
{
    qsizetype offset = 2;
    // For 00 01 "a" 00 "octet" 00 the name is read from 2 and the mode from 4, leaving offset at
    // 10; later bytes are not looked at. Empty texts pass, but a request that stops after the
    // first terminator fails.
    if (!ReadZeroTerminated(bytes, offset, packet.FileName)
        || !ReadZeroTerminated(bytes, offset, packet.ModeText)) {
        reason = QString::fromLatin1(TFTPMsg::RequestNotTerminated);
        return false;
    }
    packet.Mode = ModeOf(packet.ModeText);
    return true;
}

} // namespace

bool ParsePacket(QByteArrayView bytes, TPacket &packet, QString &reason)
{
    // Clears what an earlier packet left. After a failure the packet may be partly filled, so its
    // fields count only when the result is true.
    packet = TPacket{};
    if (bytes.size() < 4 || bytes.size() > MaxPacketSize) {
        reason = QString::fromLatin1(TFTPMsg::PacketSize).arg(bytes.size());
        return false;
    }
    const std::uint16_t opcode = ReadU16BE(bytes, 0);
    switch (opcode) {
    case std::uint16_t(TOpcode::opRRQ):
    case std::uint16_t(TOpcode::opWRQ):
        packet.Opcode = TOpcode(opcode);
        return ParseRequest(bytes, packet, reason);
    case std::uint16_t(TOpcode::opDATA):
        packet.Opcode = TOpcode::opDATA;
        packet.Block = ReadU16BE(bytes, 2);
        // A copy, so the packet does not depend on the datagram's buffer. With exactly 4 bytes it
        // is empty, which is a valid last block.
        packet.Data = bytes.sliced(4).toByteArray();
        return true;
    case std::uint16_t(TOpcode::opACK):
        if (bytes.size() != 4) {
            reason = QString::fromLatin1(TFTPMsg::PacketSize).arg(bytes.size());
            return false;
        }
        packet.Opcode = TOpcode::opACK;
        packet.Block = ReadU16BE(bytes, 2);
        return true;
    case std::uint16_t(TOpcode::opERROR): {
        packet.Opcode = TOpcode::opERROR;
        packet.ErrorCode = ReadU16BE(bytes, 2);
        qsizetype offset = 4;
        if (!ReadZeroTerminated(bytes, offset, packet.ErrorMessage)) {
            reason = QString::fromLatin1(TFTPMsg::ErrorNotTerminated);
            return false;
        }
        return true;
    }
    default: reason = QString::fromLatin1(TFTPMsg::UnknownOpcode).arg(opcode); return false;
    }
}

qint64 BlockCount(qint64 size)
{
    // 1023 bytes make 2 blocks, the last of 511; 1024 make 3, the last empty; 0 bytes make 1 empty
    // block.
    return size / BlockSize + 1;
}

QByteArray BuildData(std::uint16_t block, QByteArrayView payload)
{
    QByteArray out;
    out.reserve(4 + payload.size());
    AppendU16BE(out, std::uint16_t(TOpcode::opDATA));
    AppendU16BE(out, block);
    out.append(payload);
    return out;
}

QByteArray BuildAck(std::uint16_t block)
{
    QByteArray out;
    AppendU16BE(out, std::uint16_t(TOpcode::opACK));
    AppendU16BE(out, block);
    return out;
}

QByteArray BuildError(TErrorCode code, const QString &message)
{
    QByteArray out;
    AppendU16BE(out, std::uint16_t(TOpcode::opERROR));
    AppendU16BE(out, std::uint16_t(code));
    // A message must not end the packet early: an embedded zero would cut it for the receiver.
    QByteArray text = message.toLatin1();
    text.replace('\0', '?');
    // The 5 bytes are opcode, error code and terminator: at most 511 characters of text, 516 bytes
    // in all.
    out.append(text.left(MaxPacketSize - 5));
    out.append('\0');
    return out;
}

QByteArray ToNetascii(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (const char c : bytes) {
        // Each byte is converted without regard to its neighbours, so a CR LF already in the
        // content becomes CR NUL CR LF.
        if (c == '\n')
            out.append("\r\n", 2);
        else if (c == '\r')
            out.append("\r\0", 2);
        else
            out.append(c);
    }
    return out;
}

} // namespace TFTP
