#pragma once
// The requests of the conventional-panel link: codes, exact lengths and argument order, and the
// packing of a passcode. Each builder returns the packet (length byte first, no CRC); ConvFrame
// frames it.
//
// | code | request        | length         | arguments                                     |
// | 0x81 | status         | 4              | none                                          |
// | 0x82 | event history  | 6              | 0, offset                                     |
// | 0x83 | write memory   | 5 + data + 2   | bank, address low, address high, the data     |
// | 0x84 | read memory    | 8              | bank, byte count, address low, address high   |
// | 0x85 | terminate      | 4              | none                                          |
// | 0x86 | initiate       | packed + 4     | the passcode, packed                          |
// | 0x90 | walk test      | 7              | record number high, record number low, 1      |
// The write request puts the address before the data and has no byte count; the read request
// puts the byte count before the address.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

enum TConvRequestCode : uint8_t {
    kConvStatus = 0x81,
    kConvEventHistory = 0x82,
    kConvWriteMemory = 0x83,
    kConvReadMemory = 0x84,
    kConvTerminate = 0x85,
    kConvInitiate = 0x86,
    kConvWalkTest = 0x90,
};

// Memory banks: the panel's configuration block and the dialer's memory.
inline constexpr uint8_t kConvPanelBank = 0;
inline constexpr uint8_t kConvDialerBank = 1;

// The fixed length byte of each request (0: it depends on the arguments).
uint8_t ConvRequestLength(TConvRequestCode Code);

QByteArray ConvStatusRequest();
QByteArray ConvEventHistoryRequest(uint8_t Offset);
// Raises EQeltError when the data make the packet longer than 255.
QByteArray ConvWriteMemoryRequest(uint8_t Bank, uint16_t Address, QByteArrayView Data);
QByteArray ConvReadMemoryRequest(uint8_t Bank, uint8_t Count, uint16_t Address);
QByteArray ConvTerminateRequest();
// Raises EQeltError for a passcode too long for the packet.
QByteArray ConvInitiateRequest(const QString &Passcode);
QByteArray ConvWalkTestRequest(uint16_t RecordNumber);

// What the reply to a request may be. The protocol does not pair a reply with its request, so a
// reply of another size than its request asks for cannot be its answer:
//   status 31 payload bytes; initiate 2; terminate 1; read memory the bytes asked for, plus the two
//   remote-module bytes on the panel bank; write memory of the panel bank the data and the two
//   remote-module bytes, of the dialer bank the acknowledgement byte; event history the next offset
//   and whole 8-byte records; walk test any size.
// A refusal (NAK: length 5, payload 255 and a code) may answer every request but the status.
struct TConvReplyShape
{
    int PayloadBytes = -1; // -1: any
    bool Refusable = true;
    int RecordBytes = 0; // > 0: PayloadBytes, then any number of records of this size
};
// The shape of the reply to Request (a packet as the builders above make it).
TConvReplyShape ConvReplyShape(QByteArrayView Request);
struct TConvReply;
bool ConvReplyFits(const TConvReplyShape &Shape, const TConvReply &Reply);

// The passcode as it travels: filled on the right with '0' to 8 characters (a longer one is not
// cut); each pair of characters, from the first, gives one byte: the first character in the low
// nibble, the second in the high nibble, each as its hexadecimal value (any other character counts
// as 0). A last unpaired character is dropped. "" → 00 00 00 00, "1234" → 21 43 00 00.
QByteArray ConvPackPasscode(const QString &Passcode);

// The hexadecimal value of a character; 0 for any other character.
uint8_t ConvHexValue(QChar Ch);
// The upper-case hexadecimal character of a nibble.
QChar ConvHexChar(uint8_t Nibble);
