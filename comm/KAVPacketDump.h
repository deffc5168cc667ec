#pragma once
// The text of a packet dump: a header line, then the bytes as "[XX]" (two upper-case hexadecimal
// digits), 16 to a line, and one empty line after an incoming packet.
//
// Credentials never reach a dump. Where a datagram passes in plain, these datagram bytes are shown
// as "[**]" (one mark per datagram byte, however it was escaped on the wire), together with the
// frame's two CRC bytes, from which a short secret could be recovered:
//  - the arguments of the terminate and both initiate requests (133, 134, 135);
//  - the three passwords of the panel block (block bytes 63-68) and the two receiver keys of the
//    154-byte receiver block (block bytes 73-88 and 105-120), in a configuration write (131) and in
//    the reply to a configuration read (132) of that block.
// Cipher text needs no marks.
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

struct TKAVDumpView
{
    bool Incoming = false;
    bool Framed = true;   // a serial or modem frame, else a bare datagram (TCP/IP)
    bool Cipher = false;  // the bytes are cipher text
    uint8_t Command = 0;  // the pending request's command
    int Destination = -1; // the block kind of the pending 131 or 132 request; -1 none
};

// Datagram byte ranges [first, first + count) that are secret, clipped to the datagram; CRC: the
// frame's CRC bytes are secret too.
struct TKAVSecretRanges
{
    QList<std::pair<qsizetype, qsizetype>> Ranges;
    bool CRC = false;
    bool Contains(qsizetype Offset) const;
};
TKAVSecretRanges KAVSecretRanges(QByteArrayView Datagram, const TKAVDumpView &View);

// The "[XX]" and "[**]" texts of Bytes as they passed the port.
QStringList KAVDumpByteTexts(QByteArrayView Bytes, const TKAVDumpView &View);

// The whole dump: Header, the byte texts 16 to a line, and an empty line when incoming.
QStringList KAVDumpLines(const QString &Header, QByteArrayView Bytes, const TKAVDumpView &View);
