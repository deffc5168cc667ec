// The conventional link's frame codec: CRC-16/XMODEM, framing and escaping, the requests' exact
// bytes, the frame check in its order, and the "~…~" splitter with its cap.
#include "comm/ConvFrame.h"
#include "comm/ConvPacketText.h"
#include "comm/ConvRequests.h"
#include "foundation/QeltError.h"

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char *h)
{
    return QByteArray::fromHex(h);
}

TEST(ConvFrame, CrcXModemKnownValues)
{
    struct Case
    {
        QByteArray Input;
        uint16_t Crc;
    };
    const Case cases[] = {
        {QByteArray("123456789"), 0x31C3}, {QByteArray(), 0x0000}, {Hex("04 81"), 0x4D6D}, {Hex("04 85"), 0x0DE9},
        {QByteArray("A"), 0x58E5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CalcConvCRC(c.Input), c.Crc) << c.Input.toHex().toStdString();
}

TEST(ConvFrame, RequestsTravelByteForByte)
{
    struct Case
    {
        const char *What;
        QByteArray Packet;
        QByteArray Frame;
    };
    const Case cases[] = {
        {"status", ConvStatusRequest(), Hex("7E 04 81 4D 6D 7E")},
        {"terminate", ConvTerminateRequest(), Hex("7E 04 85 0D E9 7E")},
        {"read 35 at 0", ConvReadMemoryRequest(kConvPanelBank, 35, 0), Hex("7E 08 84 00 23 00 00 79 02 7E")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConvFrame(c.Packet).toHex(' '), c.Frame.toHex(' ')) << c.What;

    // Argument order: write is bank, address low, high, data; read is bank, count, address low, high.
    EXPECT_EQ(ConvWriteMemoryRequest(1, 0x01F1, Hex("AB")), Hex("08 83 01 F1 01 AB"));
    EXPECT_EQ(ConvReadMemoryRequest(1, 17, 0x0272), Hex("08 84 01 11 72 02"));
    EXPECT_EQ(ConvEventHistoryRequest(0x20), Hex("06 82 00 20"));
    EXPECT_EQ(ConvWalkTestRequest(0x0102), Hex("07 90 01 02 01"));
    EXPECT_EQ(ConvInitiateRequest(QStringLiteral("1234")), Hex("08 86 21 43 00 00"));
    for (const TConvRequestCode code :
         {kConvStatus, kConvTerminate, kConvEventHistory, kConvReadMemory, kConvWalkTest}) {
        const QByteArray packet = code == kConvStatus         ? ConvStatusRequest()
                                  : code == kConvTerminate    ? ConvTerminateRequest()
                                  : code == kConvEventHistory ? ConvEventHistoryRequest(0)
                                  : code == kConvReadMemory   ? ConvReadMemoryRequest(0, 1, 0)
                                                              : ConvWalkTestRequest(1);
        EXPECT_EQ(uint8_t(packet[0]), ConvRequestLength(code));
        EXPECT_EQ(uint8_t(packet[0]), packet.size() + 2); // the length counts the CRC
    }
    // The write request's length is 5 + data + 2.
    EXPECT_EQ(uint8_t(ConvWriteMemoryRequest(0, 0, QByteArray(35, '\1'))[0]), 42);
    EXPECT_EQ(uint8_t(ConvWriteMemoryRequest(0, 0, QByteArray(47, '\1'))[0]), 54);
    EXPECT_THROW(ConvWriteMemoryRequest(0, 0, QByteArray(249, '\0')), EQeltError);
}

// A reply of another size than its request asks for is not its answer; a refusal answers any
// request but the status.
TEST(ConvFrame, ReplyFitsItsRequest)
{
    const QByteArray nak = Hex("FF 02");
    struct Case
    {
        const char *What;
        QByteArray Request;
        QByteArray Payload;
        bool Fits;
    };
    const Case cases[] = {
        {"status: 31 bytes", ConvStatusRequest(), QByteArray(31, '\x0A'), true},
        {"status: the initiate's reply", ConvStatusRequest(), Hex("00 01"), false},
        {"status: a refusal", ConvStatusRequest(), nak, false},
        {"initiate: accept and session", ConvInitiateRequest("1234"), Hex("00 01"), true},
        {"initiate: wrong passcode", ConvInitiateRequest("1234"), Hex("FF 03"), true},
        {"initiate: a status reply", ConvInitiateRequest("1234"), QByteArray(31, '\x0A'), false},
        {"panel read of 35: the bytes and 2", ConvReadMemoryRequest(kConvPanelBank, 35, 0), QByteArray(37, 'x'),
         true},
        {"panel read of 35: a status reply", ConvReadMemoryRequest(kConvPanelBank, 35, 0), QByteArray(31, 'x'),
         false},
        {"panel read of 35: the initiate's reply", ConvReadMemoryRequest(kConvPanelBank, 35, 0), Hex("00 01"),
         false},
        {"panel read: refused", ConvReadMemoryRequest(kConvPanelBank, 35, 0), nak, true},
        {"dialer read of 17: the bytes", ConvReadMemoryRequest(kConvDialerBank, 17, 0x20), QByteArray(17, 'x'),
         true},
        {"dialer read of 17: the bytes and 2", ConvReadMemoryRequest(kConvDialerBank, 17, 0x20),
         QByteArray(19, 'x'), false},
        {"dialer write: done", ConvWriteMemoryRequest(kConvDialerBank, 0x20, Hex("01 02")), Hex("00"), true},
        {"dialer write: refused", ConvWriteMemoryRequest(kConvDialerBank, 0x20, Hex("01 02")), nak, true},
        {"dialer write: a read's bytes", ConvWriteMemoryRequest(kConvDialerBank, 0x20, Hex("01 02")), Hex("01 02"),
         false},
        {"panel write: the echo and 2", ConvWriteMemoryRequest(kConvPanelBank, 0, QByteArray(35, 'b')),
         QByteArray(37, 'b'), true},
        {"panel write: the echo alone", ConvWriteMemoryRequest(kConvPanelBank, 0, QByteArray(35, 'b')),
         QByteArray(35, 'b'), false},
        {"terminate: done", ConvTerminateRequest(), Hex("00"), true},
        {"terminate: the initiate's reply", ConvTerminateRequest(), Hex("00 01"), false},
        {"history: no record", ConvEventHistoryRequest(0), Hex("00"), true},
        {"history: two records", ConvEventHistoryRequest(0), QByteArray(17, 'h'), true},
        {"history: a status reply", ConvEventHistoryRequest(0), QByteArray(31, '\x0A'), false},
        {"history: refused", ConvEventHistoryRequest(0), nak, true},
        {"walk test: anything", ConvWalkTestRequest(1), Hex("00 01 02"), true},
    };
    for (const Case &c : cases) {
        TConvReply reply;
        reply.Check = TConvFrameCheck::Ok;
        reply.Packet = ConvPacket(c.Payload);
        EXPECT_EQ(ConvReplyFits(ConvReplyShape(c.Request), reply), c.Fits) << c.What;
    }
}

TEST(ConvFrame, PasscodePacking)
{
    struct Case
    {
        QString Code;
        QByteArray Packed;
    };
    const Case cases[] = {
        {"", Hex("00 00 00 00")},
        {"1234", Hex("21 43 00 00")},
        {"12345678", Hex("21 43 65 87")},
        {"123456789", Hex("21 43 65 87")},     // the ninth character is dropped, never cut before
        {"1234567890", Hex("21 43 65 87 09")}, // longer than 8: not cut
        {"AbCz", Hex("BA 0C 00 00")},          // hexadecimal either case; any other character is 0
        {"1", Hex("01 00 00 00")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ConvPackPasscode(c.Code).toHex(' '), c.Packed.toHex(' ')) << c.Code.toStdString();
    // The initiate request of a 9-character passcode has length 8.
    EXPECT_EQ(uint8_t(ConvInitiateRequest(QStringLiteral("123456789"))[0]), 8);
}

TEST(ConvFrame, EscapingOfFlagAndEscapeOnly)
{
    const QByteArray packet = ConvPacket(Hex("83 01 7E 7D 7C 5D"));
    const QByteArray frame = ConvFrame(packet);
    EXPECT_EQ(frame.left(10).toHex(' '), Hex("7E 09 83 01 7D 5E 7D 5D 7C 5D").toHex(' '));
    const TConvReply reply = CheckConvFrame(frame);
    EXPECT_EQ(reply.Check, TConvFrameCheck::Ok);
    EXPECT_EQ(reply.Packet, packet);

    // A CRC byte of 0x7E or 0x7D is escaped like any other byte: find packets whose CRC has one.
    int escapedCrcs = 0;
    for (int b = 0; b < 256 && escapedCrcs < 4; ++b) {
        const QByteArray p = ConvPacket(QByteArray(1, char(b)));
        const uint16_t crc = CalcConvCRC(p);
        const bool hasFlag =
            (crc >> 8) == 0x7E || (crc >> 8) == 0x7D || (crc & 0xFF) == 0x7E || (crc & 0xFF) == 0x7D;
        if (!hasFlag)
            continue;
        ++escapedCrcs;
        const QByteArray f = ConvFrame(p);
        EXPECT_EQ(f.count(char(0x7E)), 2) << b; // only the two flags
        EXPECT_EQ(CheckConvFrame(f).Check, TConvFrameCheck::Ok) << b;
    }
    EXPECT_GT(escapedCrcs, 0);
}

TEST(ConvFrame, CheckInThePartsOrder)
{
    const QByteArray good = ConvFrame(Hex("05 00 12"));
    QByteArray badCrc = good;
    badCrc[badCrc.size() - 2] = char(badCrc[badCrc.size() - 2] ^ 0x01);
    QByteArray wrongLength = good;
    wrongLength[1] = 0x06;
    struct Case
    {
        const char *What;
        QByteArray Frame;
        TConvFrameCheck Check;
    };
    const Case cases[] = {
        {"good", good, TConvFrameCheck::Ok},
        {"bad CRC", badCrc, TConvFrameCheck::CRCError},
        {"length byte does not fit", wrongLength, TConvFrameCheck::SizeError},
        // Size comes before the CRC: a frame with both faults is a size error.
        {"both",
         [&] {
             QByteArray f = badCrc;
             f[1] = 0x06;
             return f;
         }(),
         TConvFrameCheck::SizeError},
        {"NAK 1 asks for the frame again", ConvFrame(Hex("05 FF 01")), TConvFrameCheck::Resend},
        {"NAK 3 is a good frame", ConvFrame(Hex("05 FF 03")), TConvFrameCheck::Ok},
        {"empty", QByteArray(), TConvFrameCheck::SizeError},
        {"flags only", Hex("7E 7E"), TConvFrameCheck::SizeError},
        {"too short for a payload byte", ConvFrame(Hex("03")), TConvFrameCheck::SizeError},
        {"length byte escaped away", Hex("7E 7D"), TConvFrameCheck::SizeError},
        // An escape that swallows a data byte: the count of 0x7D bytes no longer fits.
        {"escape before the flag", Hex("7E 05 00 12 7D 7E"), TConvFrameCheck::SizeError},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckConvFrame(c.Frame).Check, c.Check) << c.What;
    // An unknown escape gives 0x00 and both bytes go.
    const QByteArray unknownEscape = [] {
        QByteArray packet = Hex("05 00 00");
        QByteArray f = ConvFrame(packet);
        f.replace(2, 1, Hex("7D 41")); // payload byte 0 as "7D 41"
        return f;
    }();
    EXPECT_EQ(CheckConvFrame(unknownEscape).Check, TConvFrameCheck::Ok);
    const TConvReply nak = CheckConvFrame(ConvFrame(Hex("05 FF 03")));
    EXPECT_TRUE(nak.IsNak());
    EXPECT_EQ(nak.NakCode(), 3);
    EXPECT_EQ(nak.Payload().toByteArray(), Hex("FF 03"));
}

TEST(ConvFrame, SplitterCutsFramesBetweenFlags)
{
    TConvFrameSplitter s;
    const QByteArray a = ConvFrame(Hex("05 00 01"));
    const QByteArray b = ConvFrame(Hex("04 00"));
    // Noise before, two frames in one delivery, one split over deliveries.
    QList<QByteArray> frames = s.Feed(QByteArray("noise") + a + b.left(3));
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0], a);
    frames = s.Feed(b.mid(3));
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0], b);
    // A stray flag: "~~" is no frame, the second flag starts one.
    frames = s.Feed(QByteArray(1, char(0x7E)) + a);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0], a);
    EXPECT_EQ(s.Buffered(), 0);
}

TEST(ConvFrame, SplitterBufferIsCapped)
{
    TConvFrameSplitter s;
    EXPECT_EQ(kConvMaxFrameBytes, 2 * 255 + 2);
    QByteArray flood(1, char(0x7E));
    flood.append(QByteArray(3 * kConvMaxFrameBytes, 'x'));
    EXPECT_TRUE(s.Feed(flood).isEmpty());
    EXPECT_LT(s.Buffered(), kConvMaxFrameBytes);
    // Splitting starts over at the next flag.
    const QByteArray a = ConvFrame(Hex("05 00 01"));
    const QList<QByteArray> frames = s.Feed(a);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0], a);

    // The longest real frame (every byte escaped) still passes whole.
    TConvFrameSplitter t;
    const QByteArray longest = ConvFrame(ConvPacket(QByteArray(252, char(0x7E))));
    EXPECT_LE(longest.size(), kConvMaxFrameBytes);
    const QList<QByteArray> one = t.Feed(longest);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(CheckConvFrame(one[0]).Check, TConvFrameCheck::Ok);
}

TEST(ConvFrame, LogTextHidesPasscodes)
{
    EXPECT_EQ(ConvFrameLogText(ConvFrame(ConvStatusRequest()), false), QStringLiteral("[7E][04][81][4D][6D][7E]"));
    // An initiate: every byte after the code (passcode and CRC) is "[**]", the flags stay.
    const QString initiate = ConvFrameLogText(ConvFrame(ConvInitiateRequest(QStringLiteral("7E7D"))), false);
    EXPECT_EQ(initiate, QStringLiteral("[7E][08][86][**][**][**][**][**][**][7E]"));
    EXPECT_FALSE(initiate.contains(QLatin1String("[E7]")));
    // A write of the access code at either passcode address: data and CRC hidden, header shown.
    for (const uint16_t address : {uint16_t(112), uint16_t(149)}) {
        const QString text =
            ConvFrameLogText(ConvFrame(ConvWriteMemoryRequest(1, address, QByteArray::fromHex("21436587"))),
                             false);
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("[7E][0B][83][01][%1][00]").arg(address, 2, 16, QLatin1Char('0')).toUpper()))
            << text.toStdString();
        EXPECT_EQ(text.count(QLatin1String("[**]")), 6);
    }
    // Other writes of the dialer bank, and of the panel bank at 112, are shown whole.
    EXPECT_EQ(ConvFrameLogText(ConvFrame(ConvWriteMemoryRequest(1, 116, QByteArray(24, '\1'))), false)
                  .count(QLatin1String("[**]")),
              0);
    EXPECT_EQ(ConvFrameLogText(ConvFrame(ConvWriteMemoryRequest(0, 112, QByteArray(4, '\1'))), false)
                  .count(QLatin1String("[**]")),
              0);
    // Escaped bytes show as they travelled; a reply is shown whole.
    EXPECT_EQ(ConvFrameLogText(QByteArray::fromHex("7E 05 7D 5E 00"), true),
              QStringLiteral("[7E][05][7D][5E][00]"));
}

} // namespace
