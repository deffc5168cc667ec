/*
 * Turns access codes into hexadecimal keys, enciphers and deciphers datagrams, and cuts a TCP byte
 * stream back into datagrams. Both feed methods append to one shared buffer, remove what they
 * complete and leave a partial tail for the next call. An empty key selects the plain path, so a
 * caller has to pass the key matching the bytes being delivered.
 */
#include "comm/KAVCipher.h"

#include "foundation/Crypto.h"

namespace {

// The length field of a (plain) datagram head; 0 when fewer than two bytes are there.
qsizetype LengthField(QByteArrayView bytes)
{
    // The unsigned casts keep bytes of 0x80 and above from turning negative where char is signed;
    // 0x01 0x2C gives 300.
    return bytes.size() < 2 ? 0 : qsizetype(uint8_t(bytes[0])) << 8 | uint8_t(bytes[1]);
}

} // namespace

QByteArray KAVSessionKey(const QString &AccessCode)
{
    return SHA256Hex(AccessCode.toLower().toLatin1());
}

QByteArray KAVEncipherDatagram(QByteArrayView Datagram, QByteArrayView KeyHex)
{
    return AES256EncryptHex(Datagram.toByteArray().toHex(), KeyHex);
}

QByteArray KAVDecipherPayload(QByteArrayView Cipher, QByteArrayView KeyHex)
{
    return AES256DecryptHex(Cipher.toByteArray().toHex(), KeyHex);
}

QByteArray KAVInitiateProof(const QString &AccessCode, QByteArrayView DateCode)
{
    const QByteArray digest = SHA512Hex(AccessCode.toLower().toLatin1());
    // The digest is already hexadecimal text, so it goes in without toHex; its 128 digits stand
    // for 64 bytes.
    return AES256EncryptHex(digest, SHA256Hex(DateCode));
}

qsizetype TKAVTcpGatherer::Announced(QByteArrayView KeyHex) const
{
    if (KeyHex.isEmpty())
        return LengthField(fDataGram);
    if (fDataGram.size() < kCipherBlockBytes)
        return 0;
    return LengthField(KAVDecipherPayload(QByteArrayView(fDataGram).first(kCipherBlockBytes), KeyHex));
}

QList<QByteArray> TKAVTcpGatherer::FeedPlainAfterCipher(QByteArrayView Bytes, QByteArrayView LateKeyHex,
                                                        qsizetype PlainAtMost, int Tag)
{
    QList<QByteArray> datagrams;
    fDataGram.append(Bytes);
    while (fDataGram.size() >= (Tag < 0 ? 2 : 3)) {
        const qsizetype plain = LengthField(QByteArrayView(fDataGram).first(2));
        // With PlainAtMost 16, a head of 0x00 0x05 is taken as plain, while 0x9C 0x41 reads as
        // 40001 and falls through to the enciphered branch.
        if (plain >= 3 && plain <= PlainAtMost && (Tag < 0 || uint8_t(fDataGram[2]) == Tag)) {
            if (fDataGram.size() < plain)
                break;
            datagrams.append(fDataGram.first(plain));
            fDataGram.remove(0, plain);
            continue;
        }
        // A late enciphered reply: dropped once it is whole.
        if (fDataGram.size() < kCipherBlockBytes)
            break;
        const qsizetype length =
            LengthField(KAVDecipherPayload(QByteArrayView(fDataGram).first(kCipherBlockBytes), LateKeyHex));
        if (length < 3) {
            fDataGram.clear();
            break;
        }
        const qsizetype wire = CipherSize(length);
        if (fDataGram.size() < wire)
            break;
        fDataGram.remove(0, wire);
    }
    return datagrams;
}

QList<QByteArray> TKAVTcpGatherer::Feed(QByteArrayView Bytes, QByteArrayView KeyHex)
{
    QList<QByteArray> datagrams;
    fDataGram.append(Bytes);
    const bool enciphered = !KeyHex.isEmpty();
    for (;;) {
        const qsizetype head = enciphered ? kCipherBlockBytes : 2;
        if (fDataGram.size() < head)
            break;
        const QByteArrayView first = QByteArrayView(fDataGram).first(head);
        // ECB enciphers each block independently, so the first block alone yields the length
        // before the rest has arrived.
        const qsizetype length = enciphered ? LengthField(KAVDecipherPayload(first, KeyHex)) : LengthField(first);
        if (length < 3) {
            fDataGram.clear();
            break;
        }
        const qsizetype wire = enciphered ? CipherSize(length) : length;
        if (fDataGram.size() < wire)
            break;
        QByteArray datagram =
            enciphered ? KAVDecipherPayload(QByteArrayView(fDataGram).first(wire), KeyHex) : fDataGram.first(wire);
        fDataGram.remove(0, wire);
        // The wire bytes are already removed, so a datagram of the wrong size is dropped without
        // losing step with the stream.
        if (datagram.size() == length)
            datagrams.append(datagram);
    }
    return datagrams;
}
