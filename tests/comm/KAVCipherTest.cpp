// Cipher step: sizes, round trips, the session key and initiate proof, and the TCP/IP gatherer.
#include "comm/KAVCipher.h"
#include "foundation/Crypto.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace {

const QByteArray kKey = KAVSessionKey(QStringLiteral("8695"));

QByteArray Datagram(int n, uint8_t tag = 7)
{
    QByteArray d(n, '\0');
    d[0] = char(n >> 8);
    d[1] = char(n & 0xFF);
    if (n > 2)
        d[2] = char(tag);
    for (int i = 3; i < n; ++i)
        d[i] = char(i * 37);
    return d;
}

// AES-256-ECB without padding, straight from OpenSSL: an implementation apart from the helpers.
QByteArray EcbDecrypt(const QByteArray &cipher, const QByteArray &key)
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    QByteArray out(cipher.size() + 16, '\0');
    int n = 0, f = 0;
    EVP_DecryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                       nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(out.data()), &n,
                      reinterpret_cast<const unsigned char *>(cipher.constData()), int(cipher.size()));
    EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(out.data()) + n, &f);
    EVP_CIPHER_CTX_free(ctx);
    return out.left(n + f);
}

TEST(KAVCipherTest, DatagramsTravelAsWholeBlocksAndComeBack)
{
    const struct
    {
        int plain, cipher;
    } cases[] = {{4, 16}, {5, 16}, {15, 16}, {16, 16}, {17, 32}, {32, 32}, {255, 256}};
    for (const auto &c : cases) {
        EXPECT_EQ(CipherSize(c.plain), c.cipher);
        const QByteArray plain = Datagram(c.plain);
        const QByteArray cipher = KAVEncipherDatagram(plain, kKey);
        EXPECT_EQ(cipher.size(), c.cipher) << c.plain;
        EXPECT_NE(cipher.left(c.plain), plain);
        EXPECT_EQ(KAVDecipherPayload(cipher, kKey), plain) << c.plain;
        // The padding rule: p bytes of value p after the datagram, as OpenSSL deciphers it.
        const QByteArray raw = EcbDecrypt(cipher, QByteArray::fromHex(kKey));
        EXPECT_EQ(raw.left(c.plain), plain);
        for (qsizetype i = c.plain; i < raw.size(); ++i)
            EXPECT_EQ(uint8_t(raw[i]), uint8_t(16 - c.plain % 16)) << c.plain;
    }
}

TEST(KAVCipherTest, SessionKeyAndProof)
{
    // SHA-256 of "abc": the access code is taken in lower case.
    EXPECT_EQ(KAVSessionKey(QStringLiteral("ABC")),
              QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    const QByteArray dateCode = "1a2b";
    const QByteArray proof = KAVInitiateProof(QStringLiteral("AbCd12"), dateCode);
    ASSERT_EQ(proof.size(), 64);
    const QByteArray digest = EcbDecrypt(proof, QByteArray::fromHex(SHA256Hex(dateCode)));
    EXPECT_EQ(digest.toHex(), SHA512Hex("abcd12"));
    EXPECT_NE(KAVInitiateProof(QStringLiteral("AbCd12"), "1a2c"), proof);
}

TEST(KAVCipherTest, TcpGathererPlainStream)
{
    const QByteArray a = Datagram(4), b = Datagram(9, 8), c = Datagram(3, 9);
    const QByteArray stream = a + b + c;
    for (qsizetype piece = 1; piece <= stream.size(); ++piece) {
        TKAVTcpGatherer g;
        QList<QByteArray> got;
        for (qsizetype i = 0; i < stream.size(); i += piece)
            got += g.Feed(QByteArrayView(stream).sliced(i, qMin(piece, stream.size() - i)), {});
        EXPECT_EQ(got, (QList<QByteArray>{a, b, c})) << "pieces of " << piece;
        EXPECT_EQ(g.Buffered(), 0);
    }
}

TEST(KAVCipherTest, TcpGathererDiscardsImpossibleLengths)
{
    const struct
    {
        const char *bytes;
        int datagrams;
        qsizetype left;
    } cases[] = {
        {"0002", 0, 0},             // length 2: no datagram, buffer discarded
        {"0000ffff00040181", 0, 0}, // length 0 discards the rest of the delivery too
        {"000601", 0, 3},           // waits for the rest
        {"00", 0, 1},
    };
    for (const auto &c : cases) {
        TKAVTcpGatherer g;
        EXPECT_EQ(g.Feed(QByteArray::fromHex(c.bytes), {}).size(), c.datagrams) << c.bytes;
        EXPECT_EQ(g.Buffered(), c.left) << c.bytes;
    }
    TKAVTcpGatherer g;
    g.Feed(QByteArray::fromHex("0001"), {});
    EXPECT_EQ(g.Feed(QByteArray::fromHex("00040181"), {}).size(), 1);
}

TEST(KAVCipherTest, TcpGathererEncipheredStream)
{
    const QByteArray a = Datagram(5), b = Datagram(33, 2);
    const QByteArray stream = KAVEncipherDatagram(a, kKey) + KAVEncipherDatagram(b, kKey);
    ASSERT_EQ(stream.size(), 16 + 48);
    for (qsizetype piece : {1, 7, 16, 17, 64}) {
        TKAVTcpGatherer g;
        QList<QByteArray> got;
        for (qsizetype i = 0; i < stream.size(); i += piece)
            got += g.Feed(QByteArrayView(stream).sliced(i, qMin(piece, stream.size() - i)), kKey);
        EXPECT_EQ(got, (QList<QByteArray>{a, b})) << "pieces of " << piece;
    }
    // A first block whose length field deciphers below 3 discards the buffer.
    TKAVTcpGatherer g;
    QByteArray bad = Datagram(16);
    bad[0] = 0;
    bad[1] = 1;
    EXPECT_TRUE(g.Feed(KAVEncipherDatagram(bad, kKey), kKey).isEmpty());
    EXPECT_EQ(g.Buffered(), 0);
}

// Awaiting the terminate's plain reply in an enciphered session: the enciphered reply to the request
// before, coming late, is skipped whole, in any split, and the plain reply (or its NAK) is taken.
TEST(KAVCipherTest, TcpGathererSkipsALateEncipheredReplyBeforeAPlainOne)
{
    const QByteArray late = KAVEncipherDatagram(Datagram(62, 7), kKey);
    const QByteArray reply = QByteArray::fromHex("00040900"), nak = QByteArray::fromHex("000509ff02");
    const QByteArray stream = late + reply + nak;
    for (const qsizetype piece :
         {qsizetype(1), qsizetype(2), qsizetype(5), qsizetype(16), qsizetype(17), stream.size()}) {
        TKAVTcpGatherer g;
        QList<QByteArray> got;
        for (qsizetype i = 0; i < stream.size(); i += piece)
            got +=
                g.FeedPlainAfterCipher(QByteArrayView(stream).sliced(i, qMin(piece, stream.size() - i)), kKey, 5);
        EXPECT_EQ(got, (QList<QByteArray>{reply, nak})) << "pieces of " << piece;
        EXPECT_EQ(g.Buffered(), 0);
    }
    // Read as plain, the late reply swallows the terminate's reply.
    TKAVTcpGatherer plain;
    EXPECT_TRUE(plain.Feed(late + reply, {}).isEmpty());
}

} // namespace
