// Frame codec: CRC, escaping both ways, framing, un-framing and frame gathering.
#include "comm/KAVFrame.h"

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// CRC-16 bit by bit, reflected polynomial 0xA001: an implementation independent of the table.
uint16_t BitwiseCRC(QByteArrayView data, uint16_t crc)
{
    for (const char c : data) {
        crc ^= uint8_t(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

TEST(KAVFrameTest, CRCKnownValues)
{
    EXPECT_EQ(CalcFrameCRC("123456789"), 0xCF2A);
    EXPECT_EQ(CalcFrameCRC(""), 0x2112);
    EXPECT_EQ(CalcFrameCRC(Hex("00040181")), 0x43D5);
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    EXPECT_EQ(CalcFrameCRC(all), BitwiseCRC(all, 0x2112));
}

TEST(KAVFrameTest, FramesOfKnownDatagrams)
{
    const struct
    {
        const char *datagram, *frame;
    } cases[] = {
        {"00040181", "7e0004018143d57c"},                   // status request, tag 1
        {"0008018668590000", "7e00080186685900006b7d5c7c"}, // plain initiate "8695", CRC low byte 7C escaped
        {"7c7d7e", "7e7d5c7d5d7d5e"},                       // every special byte escaped (CRC follows)
    };
    for (const auto &c : cases) {
        const QByteArray frame = FrameDatagram(Hex(c.datagram));
        EXPECT_TRUE(frame.startsWith(Hex(c.frame))) << c.datagram << " gave " << frame.toHex().data();
        const TUnframedPacket back = UnframeAndCheckCRC(frame);
        EXPECT_TRUE(back.CRCValid) << c.datagram;
        EXPECT_EQ(back.Payload, Hex(c.datagram));
    }
    EXPECT_EQ(FrameDatagram(Hex("00040181")), Hex("7e0004018143d57c"));
}

TEST(KAVFrameTest, UnescapingRules)
{
    const struct
    {
        const char *in, *out;
    } cases[] = {
        {"7d5c7d5d7d5e", "7c7d7e"},
        {"7d41", "00"}, // 0x7D and any other byte: one 0x00
        {"017d0002", "010002"},
        {"7d7d", "00"}, // an escape followed by an escape is "any other byte"
        {"aa7d", "aa"}, // a lone last escape is dropped
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadUnescaped(Hex(c.in)), Hex(c.out)) << c.in;
}

TEST(KAVFrameTest, BadFramesHaveNoValidCRC)
{
    const char *tooShort[] = {"", "7e", "7e7c", "7e007c", "7e7d417c"};
    for (const char *f : tooShort) {
        const TUnframedPacket p = UnframeAndCheckCRC(Hex(f));
        EXPECT_FALSE(p.CRCPresent) << f;
        EXPECT_FALSE(p.CRCValid) << f;
    }
    QByteArray frame = FrameDatagram(Hex("00040181"));
    frame[5] = char(frame[5] ^ 1);
    const TUnframedPacket p = UnframeAndCheckCRC(frame);
    EXPECT_TRUE(p.CRCPresent);
    EXPECT_FALSE(p.CRCValid);
    // The smallest frame that carries a CRC: an empty payload.
    EXPECT_TRUE(UnframeAndCheckCRC(Hex("7e21127c")).CRCValid);
}

TEST(KAVFrameTest, GathererFindsFramesInAnySplit)
{
    const QByteArray a = FrameDatagram(Hex("00040181"));
    const QByteArray b = FrameDatagram(Hex("0005027e7c"));
    const QByteArray stream = Hex("0102") + a + Hex("7c55") + b + Hex("aa");
    for (qsizetype piece = 1; piece <= stream.size(); ++piece) {
        TKAVFrameGatherer g;
        QList<QByteArray> frames;
        for (qsizetype i = 0; i < stream.size(); i += piece)
            frames += g.Feed(QByteArrayView(stream).sliced(i, qMin(piece, stream.size() - i)));
        ASSERT_EQ(frames.size(), 2) << "pieces of " << piece;
        EXPECT_EQ(frames[0], a);
        EXPECT_EQ(frames[1], b);
        EXPECT_FALSE(g.InsideFrame());
    }
}

TEST(KAVFrameTest, GathererDropsAFrameThatOutgrowsTheLongestOne)
{
    TKAVFrameGatherer g;
    QByteArray flood(kMaxFrameBytes + 10, '\x41');
    flood[0] = char(kFrameStart);
    EXPECT_TRUE(g.Feed(flood).isEmpty());
    EXPECT_LT(g.Buffered(), kMaxFrameBytes);
    const QByteArray a = FrameDatagram(Hex("00040181"));
    const QList<QByteArray> frames = g.Feed(a);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames[0], a);
}

} // namespace
