#pragma once
// Cipher step of the addressable-panel link: knows keys, not ports.
//
// In an enciphered session a datagram of n bytes is padded with p = 16 - (n mod 16) bytes of value
// p, enciphered with AES-256-ECB under the 32-byte session key, and cut to n rounded up to 16: 5
// bytes travel as 16, 16 as 16, 17 as 32. The receiver deciphers whole blocks and cuts the plain
// text to the length in its own first two bytes (high byte first).
//
// The session key is SHA-256 of the access code in lower case, held as 64 lower-case hexadecimal
// digits only while the link lives; it is never stored or logged.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

inline constexpr qsizetype kCipherBlockBytes = 16;

// The number of cipher bytes a datagram of n plain bytes travels as.
constexpr qsizetype CipherSize(qsizetype n)
{
    return (n + kCipherBlockBytes - 1) / kCipherBlockBytes * kCipherBlockBytes;
}

// 64 lower-case hexadecimal digits: SHA256Hex of AccessCode in lower case.
QByteArray KAVSessionKey(const QString &AccessCode);

// The cipher bytes of Datagram under KeyHex; empty for an empty datagram.
QByteArray KAVEncipherDatagram(QByteArrayView Datagram, QByteArrayView KeyHex);
// The plain datagram of Cipher (whole blocks), cut to its length field when it holds that many
// bytes; empty for empty input.
QByteArray KAVDecipherPayload(QByteArrayView Cipher, QByteArrayView KeyHex);

// The 64-byte proof of the enciphered initiate request: SHA512Hex of AccessCode in lower case,
// enciphered under SHA256Hex of the daily date code DateCode.
QByteArray KAVInitiateProof(const QString &AccessCode, QByteArrayView DateCode);

// Gathers the datagrams of the TCP/IP link out of the byte stream, in any split or merge.
//  - Plain: the first two bytes (high first) are the datagram's length L; when L bytes are there
//    they are one datagram.
//  - Enciphered: the first 16 cipher bytes are deciphered to read L; when L rounded up to 16 cipher
//    bytes are there, they are deciphered and cut to L.
// A length below 3 cannot be a datagram: the whole buffer is discarded. The buffer never holds more
// than one longest datagram (rounded up to a cipher block) and the bytes of one delivery.
class TKAVTcpGatherer
{
public:
    // The datagrams Bytes completes. KeyHex empty: plain session.
    QList<QByteArray> Feed(QByteArrayView Bytes, QByteArrayView KeyHex);
    // The plain datagrams, of PlainAtMost bytes at most, that Bytes completes while a plain reply is
    // awaited in a session enciphered under LateKeyHex (the reply to the terminate request). A reply
    // to an earlier request may still come first, enciphered: it is skipped whole. (Read as plain, its
    // first bytes would announce a length that never comes, and the plain reply would be lost in it.)
    // Bytes whose plain length field gives 3 to PlainAtMost (and, with Tag 0-255, whose third byte is
    // Tag) are taken as plain: an enciphered block starts so a few times in 65,536 (in 16 million
    // with the tag).
    QList<QByteArray> FeedPlainAfterCipher(QByteArrayView Bytes, QByteArrayView LateKeyHex, qsizetype PlainAtMost,
                                           int Tag = -1);
    void Reset() { fDataGram.clear(); }
    qsizetype Buffered() const { return fDataGram.size(); }
    // The length field of the datagram being gathered (read from its first cipher block when
    // enciphered); 0 while too few bytes are there to tell.
    qsizetype Announced(QByteArrayView KeyHex) const;

private:
    QByteArray fDataGram;
};
