#pragma once
// TFTP packets (RFC 1350): pure functions over bytes, no sockets.
//
// Every packet begins with a 2-byte opcode, high byte first:
//   RRQ/WRQ  | 1/2 | file name | 0 | mode | 0 |   (RFC 2347 options may follow; they are ignored)
//   DATA     | 3 | block (2) | 0 to 512 bytes |
//   ACK      | 4 | block (2) |
//   ERROR    | 5 | error code (2) | message | 0 |
// Every number is an unsigned 16-bit integer, high byte first. A datagram longer than 516 bytes
// (4 header bytes and a full 512-byte block) is no TFTP packet and is refused whole.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace TFTP {

inline constexpr int BlockSize = 512;
inline constexpr int MaxPacketSize = 4 + BlockSize;
// Block numbers are 16 bits and begin at 1; block 0 does not carry data. A transfer therefore
// holds at most 65535 blocks, the last one shorter than 512 bytes.
inline constexpr int MaxBlocks = 65535;
// The largest content that fits: 65534 full blocks and a last block of 511 bytes.
inline constexpr qint64 MaxContentSize = qint64(MaxBlocks) * BlockSize - 1;

enum class TOpcode : std::uint16_t { opRRQ = 1, opWRQ = 2, opDATA = 3, opACK = 4, opERROR = 5 };

// The error codes of RFC 1350.
enum class TErrorCode : std::uint16_t {
    ecNotDefined = 0,
    ecFileNotFound = 1,
    ecAccessViolation = 2,
    ecDiskFull = 3,
    ecIllegalOperation = 4,
    ecUnknownTransferID = 5,
    ecFileExists = 6,
    ecNoSuchUser = 7,
};

enum class TMode { mdOctet, mdNetascii, mdOther };

// One parsed packet. Only the members of its opcode are meaningful.
struct TPacket
{
    TOpcode Opcode = TOpcode::opERROR;
    // RRQ, WRQ: the file name and mode as sent (Latin-1), and the mode recognised from it.
    QString FileName;
    QString ModeText;
    TMode Mode = TMode::mdOther;
    // DATA, ACK: the block number.
    std::uint16_t Block = 0;
    // DATA: the payload (0 to 512 bytes).
    QByteArray Data;
    // ERROR: the code and the message.
    std::uint16_t ErrorCode = 0;
    QString ErrorMessage;
};

// Parses one datagram. False, with Reason set, for anything that is not a well-formed packet: fewer
// than 4 bytes, more than 516, an unknown opcode, a request without both zero terminators, an ACK
// of another length than 4, an ERROR without its terminator. Never reads outside Bytes.
bool ParsePacket(QByteArrayView Bytes, TPacket &Packet, QString &Reason);

// The number of DATA blocks that carry Size bytes: Size / 512 + 1 (a content of a multiple of 512
// bytes ends with an empty block).
qint64 BlockCount(qint64 Size);

QByteArray BuildData(std::uint16_t Block, QByteArrayView Payload);
QByteArray BuildAck(std::uint16_t Block);
// The message is sent as Latin-1; characters outside it become '?'.
QByteArray BuildError(TErrorCode Code, const QString &Message);

// Netascii (RFC 764, as RFC 1350 asks): the local line end LF becomes CR LF, and a CR on its own
// becomes CR NUL. Every other byte is sent as it is.
QByteArray ToNetascii(QByteArrayView Bytes);

} // namespace TFTP
