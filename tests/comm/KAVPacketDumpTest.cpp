// Packet dump text: "[XX]" 16 to a line, and credentials shown as "[**]" wherever they pass in plain.
#include "comm/KAVCommTypes.h"
#include "comm/KAVFrame.h"
#include "comm/KAVPacketDump.h"

#include <gtest/gtest.h>

namespace {

// The two length bytes go high byte first and count themselves, the tag and the command as well:
// 64 argument bytes give 4 + 64 = 68, written as 00 44.
QByteArray Datagram(uint8_t tag, uint8_t first, const QByteArray &rest)
{
    const int n = 4 + int(rest.size());
    QByteArray d;
    d.append(char(n >> 8)).append(char(n & 0xFF)).append(char(tag)).append(char(first)).append(rest);
    return d;
}

// A block whose secret bytes are 0x7E (escaped on the wire) and whose other bytes are 0x11.
QByteArray Block(int size, QList<std::pair<int, int>> secrets)
{
    QByteArray b(size, '\x11');
    // Each pair is a zero-based start and a count, so {63, 6} fills bytes 63 to 68; a range that
    // runs past the block is cut at its size.
    for (const auto &[first, count] : secrets)
        for (int i = first; i < first + count && i < size; ++i)
            b[i] = '\x7e';
    return b;
}

int Count(const QStringList &texts, const QString &what)
{
    return int(std::count(texts.begin(), texts.end(), what));
}

const QString kMark = QStringLiteral("[**]");
const QString kSecretByte = QStringLiteral("[5E]"); // the second byte of an escaped 0x7E

TEST(KAVPacketDumpTest, StatusRequestDumpsEveryByte)
{
    // In order: Incoming, Framed, whether the bytes are cipher text, the command, and the block a
    // read asked for, -1 where no read names one.
    const TKAVDumpView out{false, true, false, KAVCmd::StatusRequest, -1};
    const QStringList lines =
        KAVDumpLines(GetCommandFromByte(KAVCmd::StatusRequest), QByteArray::fromHex("7e0004018143d57c"), out);
    EXPECT_EQ(lines, (QStringList{"Status Request", "[7E][00][04][01][81][43][D5][7C]"}));

    TKAVDumpView in = out;
    in.Incoming = true;
    QByteArray long20(20, '\xab');
    // An incoming dump closes with an empty line, which the outgoing one above lacks: title, 16
    // bytes, 4 bytes and the blank make 4 lines.
    const QStringList received = KAVDumpLines(QStringLiteral("Received:"), long20, in);
    ASSERT_EQ(received.size(), 4);
    EXPECT_EQ(received[1], QString("[AB]").repeated(16));
    EXPECT_EQ(received[2], QString("[AB]").repeated(4));
    EXPECT_EQ(received[3], QString());
}

TEST(KAVPacketDumpTest, InitiateArgumentsAndCRCAreMarked)
{
    const QByteArray frame = QByteArray::fromHex("7e00080186685900006b7d5c7c");
    const TKAVDumpView out{false, true, false, KAVCmd::InitiateSession, -1};
    // Six marks stand for four argument bytes and two CRC bytes, though the wire holds seven: the
    // escaped pair 7D 5C is one CRC byte and gets one mark.
    EXPECT_EQ(KAVDumpByteTexts(frame, out).join(QString()),
              QStringLiteral("[7E][00][08][01][86][**][**][**][**][**][**][7C]"));
    // The enciphered initiate and the terminate likewise; names: 135 is unknown.
    const QByteArray proof = FrameDatagram(Datagram(2, KAVCmd::InitiateSessionEncrypted, QByteArray(64, '\x7d')));
    const QStringList texts = KAVDumpByteTexts(proof, {false, true, false, KAVCmd::InitiateSessionEncrypted, -1});
    EXPECT_EQ(Count(texts, kMark), 64 + 2);
    // Every 0x7D of the proof takes two bytes on the wire but one mark. The 5 in front are the
    // start byte, two length bytes, tag and command; the 1 is the end byte.
    EXPECT_EQ(texts.size(), 5 + 66 + 1);
    EXPECT_EQ(GetCommandFromByte(KAVCmd::InitiateSessionEncrypted), QStringLiteral("Unknown Command"));
    EXPECT_EQ(GetCommandFromByte(157), QStringLiteral("Start CLI"));
    EXPECT_EQ(GetCommandFromByte(0), QStringLiteral("Unknown Command"));
}

TEST(KAVPacketDumpTest, BlockSecretsInPlainWritesAndReads)
{
    // Offsets count from the block's start, which is byte 8 of a write but byte 3 of a read reply,
    // so both directions must find the same secrets from different places.
    const QByteArray panel = Block(120, {{63, 6}});
    const QByteArray longReceiver = Block(154, {{73, 16}, {105, 16}});
    // At 92 bytes this block would still reach offsets 73 to 88, yet nothing in it may be marked:
    // the receiver's secrets are looked for in the long form only.
    const QByteArray shortReceiver = Block(92, {});
    const QByteArray dialer = Block(135, {});
    auto write = [](uint8_t dest, const QByteArray &block) {
        return Datagram(3, KAVCmd::ConfigurationDownload,
                        QByteArray(1, char(dest)) + QByteArray::fromHex("000000") + block);
    };
    // A reply does not say which block it carries, so the view's last value tells it: 0 for the
    // panel, 4 for a receiver. A write names its destination itself.
    auto reply = [](const QByteArray &block) {
        QByteArray d;
        const int n = 3 + int(block.size());
        return d.append(char(n >> 8)).append(char(n & 0xFF)).append('\x09').append(block);
    };
    const struct
    {
        const char *what;
        QByteArray datagram;
        TKAVDumpView view;
        int marks; // datagram bytes marked, CRC excluded
    } cases[] = {
        {"panel write", write(0, panel), {false, true, false, KAVCmd::ConfigurationDownload, -1}, 6},
        {"receiver write", write(4, longReceiver), {false, true, false, KAVCmd::ConfigurationDownload, -1}, 32},
        {"short receiver write",
         write(4, shortReceiver),
         {false, true, false, KAVCmd::ConfigurationDownload, -1},
         0},
        {"dialer write", write(1, dialer), {false, true, false, KAVCmd::ConfigurationDownload, -1}, 0},
        {"panel read", reply(panel), {true, true, false, KAVCmd::ConfigurationUpload, 0}, 6},
        {"receiver read", reply(longReceiver), {true, true, false, KAVCmd::ConfigurationUpload, 4}, 32},
        {"panel read over TCP/IP", reply(panel), {true, false, false, KAVCmd::ConfigurationUpload, 0}, 6},
        {"receiver write over TCP/IP",
         write(4, longReceiver),
         {false, false, false, KAVCmd::ConfigurationDownload, -1},
         32},
        {"status reply", reply(panel), {true, true, false, KAVCmd::StatusRequest, -1}, 0},
    };
    for (const auto &c : cases) {
        const QByteArray bytes = c.view.Framed ? FrameDatagram(c.datagram) : c.datagram;
        const QStringList texts = KAVDumpByteTexts(bytes, c.view);
        // The CRC is hidden only in a framed dump that hides something else; over TCP/IP there is
        // no frame and so no CRC to count.
        const int crcMarks = c.view.Framed && c.marks > 0 ? 2 : 0;
        EXPECT_EQ(Count(texts, kMark), c.marks + crcMarks) << c.what;
        if (c.marks > 0) {
            EXPECT_EQ(Count(texts, kSecretByte), 0) << c.what; // no secret byte shows, escaped or not
        }
    }
}

// The command is one whose plain blocks are searched for secrets, so the cipher flag alone keeps
// the marks away. Each wire byte has its own text here, escape bytes included.
TEST(KAVPacketDumpTest, CipherTextIsShownAsItIs)
{
    const QByteArray frame = FrameDatagram(QByteArray(32, '\x7e'));
    const QStringList texts = KAVDumpByteTexts(frame, {false, true, true, KAVCmd::ConfigurationDownload, -1});
    EXPECT_EQ(Count(texts, kMark), 0);
    EXPECT_EQ(texts.size(), frame.size());
}

// The frames are empty, cut short, end in a lone escape byte or claim 255 bytes they lack. No text
// is compared: coming back from every call is the whole check.
TEST(KAVPacketDumpTest, GarbageFramesDumpWithoutReadingPastThem)
{
    const char *frames[] = {"", "7e", "7e7d", "7e7c", "7e7d7d7d", "7e00ff7d"};
    for (const char *f : frames)
        for (uint8_t cmd : {KAVCmd::ConfigurationUpload, KAVCmd::InitiateSession})
            for (bool incoming : {false, true})
                KAVDumpLines(QStringLiteral("x"), QByteArray::fromHex(f), {incoming, true, false, cmd, 0});
    SUCCEED();
}

} // namespace
