/*
 * Checks the TFTP packet layer on plain byte arrays, with no socket or server involved. Datagrams
 * go through ParsePacket, which either fills a packet or returns false with a reason, and the
 * builders' output is compared with the wire form. BuildData also supplies input for the parser,
 * so the two are checked against each other around the 516-byte limit. The block count and the
 * netascii conversion come last; both bear on whether content fits 16-bit block numbers.
 */
#include "comm/TFTPPacket.h"

#include "support/TFTPTestClient.h"

#include <gtest/gtest.h>

namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// An octal escape takes at most three digits, so "\0001428" below is a zero byte followed by the
// text 1428.
TEST(TFTPPacketTest, WellFormedPacketsParse)
{
    TFTP::TPacket p;
    QString reason;
    ASSERT_TRUE(TFTP::ParsePacket(TFTPRaw("\0\1fw/Image.bin\0OcTeT\0"), p, reason)) << reason.toStdString();
    EXPECT_EQ(p.Opcode, TFTP::TOpcode::opRRQ);
    EXPECT_EQ(p.FileName, "fw/Image.bin");
    EXPECT_EQ(p.Mode, TFTP::TMode::mdOctet) << "mode names ignore letter case";

    // RFC 2347 options after the mode are ignored.
    ASSERT_TRUE(TFTP::ParsePacket(TFTPRaw("\0\1a\0netascii\0blksize\0001428\0"), p, reason));
    EXPECT_EQ(p.Mode, TFTP::TMode::mdNetascii);
    EXPECT_EQ(p.FileName, "a");

    // A mode other than octet or netascii still parses, as mdOther. It is the server that answers
    // such a request with ERROR 4.
    ASSERT_TRUE(TFTP::ParsePacket(TFTPRaw("\0\2x\0mail\0"), p, reason));
    EXPECT_EQ(p.Opcode, TFTP::TOpcode::opWRQ);
    EXPECT_EQ(p.Mode, TFTP::TMode::mdOther);

    // 0xFF * 256 + 0xFE = 0xFFFE. Both bytes are above 127, so a sign carried over from char would
    // spoil the result.
    ASSERT_TRUE(TFTP::ParsePacket(Bytes({0, 4, 0xFF, 0xFE}), p, reason));
    EXPECT_EQ(p.Opcode, TFTP::TOpcode::opACK);
    EXPECT_EQ(p.Block, 0xFFFE) << "high byte first";

    ASSERT_TRUE(TFTP::ParsePacket(TFTPRaw("\0\5\0\1File not found\0"), p, reason));
    EXPECT_EQ(p.ErrorCode, 1);
    EXPECT_EQ(p.ErrorMessage, "File not found");

    const QByteArray fullData = TFTP::BuildData(7, QByteArray(512, 'z'));
    ASSERT_EQ(fullData.size(), 516);
    ASSERT_TRUE(TFTP::ParsePacket(fullData, p, reason));
    EXPECT_EQ(p.Block, 7);
    EXPECT_EQ(p.Data, QByteArray(512, 'z'));
}

TEST(TFTPPacketTest, MalformedDatagramsAreRefusedWithAReason)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"three bytes", Bytes({0, 1, 'a'})},
        {"517 bytes", TFTP::BuildData(1, QByteArray(513, 'x'))},
        {"request without terminators", TFTPRaw("\0\1Image.bin")},
        {"request without the mode's terminator", TFTPRaw("\0\1Image.bin\0octet")},
        {"opcode 0", Bytes({0, 0, 0, 1})},
        {"opcode 6 (option ACK is not spoken)", Bytes({0, 6, 0, 1})},
        {"opcode 0x0101", Bytes({1, 1, 0, 0})},
        {"ACK of 5 bytes", Bytes({0, 4, 0, 1, 0})},
        {"ERROR without terminator", TFTPRaw("\0\5\0\1oops")},
    };
    for (const auto &c : cases) {
        // Fresh for each case, so that a reason left by an earlier one cannot pass for this one's.
        TFTP::TPacket p;
        QString reason;
        EXPECT_FALSE(TFTP::ParsePacket(c.bytes, p, reason)) << c.what;
        EXPECT_FALSE(reason.isEmpty()) << c.what;
    }
}

TEST(TFTPPacketTest, BuiltPacketsHaveTheirWireForm)
{
    EXPECT_EQ(TFTP::BuildAck(0x0102), Bytes({0, 4, 1, 2}));
    EXPECT_EQ(TFTP::BuildData(1, QByteArray()), Bytes({0, 3, 0, 1})) << "an empty last block";
    EXPECT_EQ(TFTP::BuildError(TFTP::TErrorCode::ecAccessViolation, "Access violation"),
              TFTPRaw("\0\5\0\2Access violation\0"));
    // A zero inside a message would end it early for the receiver.
    EXPECT_EQ(TFTP::BuildError(TFTP::TErrorCode::ecNotDefined, QString("a") + QChar(0) + "b"),
              TFTPRaw("\0\5\0\0a?b\0"));
    EXPECT_LE(TFTP::BuildError(TFTP::TErrorCode::ecNotDefined, QString(2000, 'm')).size(), TFTP::MaxPacketSize);
}

TEST(TFTPPacketTest, BlockCountsAndTheLimit)
{
    // The count is size / 512 + 1, because a block shorter than 512 bytes ends a transfer: 512
    // bytes need a full block and an empty one. The largest size is therefore 65535 * 512 - 1 =
    // 33553919 bytes.
    const struct
    {
        qint64 size, blocks;
    } cases[] = {{0, 1}, {511, 1}, {512, 2}, {1000, 2}, {1024, 3}, {TFTP::MaxContentSize, 65535}};
    for (const auto &c : cases)
        EXPECT_EQ(TFTP::BlockCount(c.size), c.blocks) << c.size;
    EXPECT_EQ(TFTP::BlockCount(TFTP::MaxContentSize + 1), 65536) << "one byte more would need block 65536";
}

TEST(TFTPPacketTest, NetasciiConvertsLineEndsAsTheRfcSays)
{
    EXPECT_EQ(TFTP::ToNetascii(QByteArray("a\nb")), QByteArray("a\r\nb"));
    EXPECT_EQ(TFTP::ToNetascii(QByteArray("a\rb")), TFTPRaw("a\r\0b"));
    // Bytes are converted one at a time, so an existing CR LF is not kept as a line end: CR
    // becomes CR NUL, then LF becomes CR LF.
    EXPECT_EQ(TFTP::ToNetascii(QByteArray("\r\n")), TFTPRaw("\r\0\r\n"));
    EXPECT_EQ(TFTP::ToNetascii(Bytes({0, 0xFF})), Bytes({0, 0xFF}));
}

} // namespace
