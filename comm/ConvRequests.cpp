/*
 * Builds the request packets and predicts what reply each may get. The builders pass a code and
 * arguments through Request to ConvPacket, which adds the length byte and raises when the packet
 * is too long. ConvReplyShape reads the code, bank and counts back out of such a packet, so its
 * offsets must follow the builders' argument order. ConvReplyFits then compares a checked reply
 * with that shape.
 */
#include "comm/ConvRequests.h"

#include "comm/ConvBlock.h"
#include "comm/ConvFrame.h"
#include "comm/ConvStatus.h"

namespace {

constexpr int kPasscodeFill = 8;
constexpr uint8_t kWalkTestFlag = 1;
constexpr int kInitiateReplyBytes = 2; // accept code, session code
constexpr int kAcknowledgeBytes = 1;   // terminate, dialer-bank write
// Offsets in a request packet: length, code, then the arguments.
constexpr int kCodeAt = 1;
constexpr int kBankAt = 2;
constexpr int kReadCountAt = 3;
constexpr int kWriteDataAt = 5;

QByteArray Request(std::initializer_list<uint8_t> Bytes, QByteArrayView Tail = {})
{
    QByteArray body;
    body.reserve(qsizetype(Bytes.size()) + Tail.size());
    for (const uint8_t b : Bytes)
        body.append(char(b));
    body.append(Tail.data(), Tail.size());
    return ConvPacket(body);
}

} // namespace

uint8_t ConvRequestLength(TConvRequestCode Code)
{
    // Each value is the arguments plus 4: the length byte, the code and two CRC bytes. Event
    // history has two arguments, hence 6.
    switch (Code) {
    case kConvStatus:
    case kConvTerminate: return 4;
    case kConvEventHistory: return 6;
    case kConvWalkTest: return 7;
    case kConvReadMemory: return 8;
    case kConvWriteMemory:
    case kConvInitiate: return 0;
    }
    return 0;
}

QByteArray ConvStatusRequest()
{
    return Request({kConvStatus});
}

QByteArray ConvEventHistoryRequest(uint8_t Offset)
{
    return Request({kConvEventHistory, 0, Offset});
}

QByteArray ConvWriteMemoryRequest(uint8_t Bank, uint16_t Address, QByteArrayView Data)
{
    // The address goes low byte first: 300 (0x012C) travels as 2C 01.
    return Request({kConvWriteMemory, Bank, uint8_t(Address & 0xFF), uint8_t(Address >> 8)}, Data);
}

QByteArray ConvReadMemoryRequest(uint8_t Bank, uint8_t Count, uint16_t Address)
{
    return Request({kConvReadMemory, Bank, Count, uint8_t(Address & 0xFF), uint8_t(Address >> 8)});
}

QByteArray ConvTerminateRequest()
{
    return Request({kConvTerminate});
}

QByteArray ConvInitiateRequest(const QString &Passcode)
{
    return Request({kConvInitiate}, ConvPackPasscode(Passcode));
}

QByteArray ConvWalkTestRequest(uint16_t RecordNumber)
{
    // Unlike a memory address, the record number goes high byte first: 300 travels as 01 2C.
    return Request({kConvWalkTest, uint8_t(RecordNumber >> 8), uint8_t(RecordNumber & 0xFF), kWalkTestFlag});
}

uint8_t ConvHexValue(QChar Ch)
{
    const char16_t c = Ch.unicode();
    if (c >= u'0' && c <= u'9')
        return uint8_t(c - u'0');
    if (c >= u'A' && c <= u'F')
        return uint8_t(c - u'A' + 10);
    if (c >= u'a' && c <= u'f')
        return uint8_t(c - u'a' + 10);
    return 0;
}

QChar ConvHexChar(uint8_t Nibble)
{
    return QLatin1Char("0123456789ABCDEF"[Nibble & 0x0F]);
}

QByteArray ConvPackPasscode(const QString &Passcode)
{
    QString code = Passcode;
    if (code.size() < kPasscodeFill)
        code.append(QString(kPasscodeFill - code.size(), QLatin1Char('0')));
    QByteArray packed;
    packed.reserve(code.size() / 2);
    // The fill comes first, so "12345" becomes "12345000" and packs to 21 43 05 00. Nine
    // characters still give four bytes.
    for (qsizetype i = 0; i + 1 < code.size(); i += 2)
        packed.append(char(ConvHexValue(code[i]) | ConvHexValue(code[i + 1]) << 4));
    return packed;
}

TConvReplyShape ConvReplyShape(QByteArrayView Request)
{
    if (Request.size() <= kCodeAt)
        return {};
    // Only the memory requests below use this; in other requests the byte at this offset is an
    // argument or absent.
    const bool panelBank = Request.size() > kBankAt && uint8_t(Request[kBankAt]) == kConvPanelBank;
    const int remoteModules = panelBank ? kRemoteModuleBytes : 0;
    switch (uint8_t(Request[kCodeAt])) {
    case kConvStatus: return {kConvStatusReplyBytes, false};
    case kConvInitiate: return {kInitiateReplyBytes, true};
    case kConvTerminate: return {kAcknowledgeBytes, true};
    case kConvReadMemory:
        if (Request.size() <= kReadCountAt)
            return {};
        return {uint8_t(Request[kReadCountAt]) + remoteModules, true};
    case kConvWriteMemory:
        if (!panelBank)
            return {kAcknowledgeBytes, true};
        // The write request carries no byte count, so the data size is what follows the five
        // header bytes: a 15-byte packet holds 10.
        return {int(std::max<qsizetype>(Request.size() - kWriteDataAt, 0)) + remoteModules, true};
    case kConvEventHistory: return {1, true, kConvHistoryRecordBytes};
    default: return {}; // walk test
    }
}

bool ConvReplyFits(const TConvReplyShape &Shape, const TConvReply &Reply)
{
    // Tested before the size, because a NAK has two payload bytes and would otherwise pass or fail
    // by size alone. True here means the refusal belongs to the request, not that the panel
    // accepted it.
    if (Reply.IsNak())
        return Shape.Refusable;
    const qsizetype size = Reply.Payload().size();
    // For event history, 17 payload bytes fit (the offset and two 8-byte records), while 18 do
    // not.
    if (Shape.RecordBytes > 0)
        return size >= Shape.PayloadBytes && (size - Shape.PayloadBytes) % Shape.RecordBytes == 0;
    return Shape.PayloadBytes < 0 || size == Shape.PayloadBytes;
}
