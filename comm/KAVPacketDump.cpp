/*
 * Turns the bytes of one packet into dump text, putting marks in place of secret bytes. Secret
 * ranges are worked out in offsets of the un-escaped datagram, so a framed packet is first cut
 * into units and un-escaped, and the ranges are then applied unit by unit. The resulting texts,
 * one per shown byte or mark, are finally grouped into lines under the header. Nothing is kept
 * between calls: what the bytes mean comes in through the view.
 */
#include "comm/KAVPacketDump.h"

#include "comm/KAVCommTexts.h"
#include "comm/KAVCommTypes.h"
#include "comm/KAVFrame.h"

namespace {

constexpr int kBytesPerLine = 16;

// Where a block starts in a request datagram of 131 (length, tag, command, destination, loop,
// device id 2) and in a reply datagram (length, tag).
constexpr qsizetype kWriteBlockOffset = 8;
constexpr qsizetype kReplyBlockOffset = 3;

// Counted from the start of the block, so that one table serves requests and replies: First 63 is
// datagram byte 71 in a write (8 + 63) and 66 in a reply (3 + 63).
struct TBlockSecret
{
    qsizetype First;
    qsizetype Count;
};
constexpr TBlockSecret kPanelBlockSecrets[] = {{63, 6}};                // Level 1, Level 2, annunciator
constexpr TBlockSecret kReceiverBlockSecrets[] = {{73, 16}, {105, 16}}; // Encryption_Key, Sec_Encryption_Key
// The short receiver block (92 bytes) carries no keys.
constexpr qsizetype kShortReceiverBlockBytes = 92;

void AddBlockSecrets(TKAVSecretRanges &r, qsizetype datagramSize, qsizetype blockOffset, int destination)
{
    const qsizetype blockSize = datagramSize - blockOffset;
    auto add = [&](const TBlockSecret &s) {
        const qsizetype first = blockOffset + s.First;
        // Clips to a datagram cut short: a reply of 70 bytes holds 70 - 66 = 4 of the 6 password
        // bytes. One that ends before the range gives zero or less, and nothing is added.
        const qsizetype count = qMin(s.Count, datagramSize - first);
        if (count > 0)
            r.Ranges.append({first, count});
    };
    if (destination == KAVBlock::Panel)
        for (const TBlockSecret &s : kPanelBlockSecrets)
            add(s);
    else if (destination == KAVBlock::Receiver && blockSize > kShortReceiverBlockBytes)
        for (const TBlockSecret &s : kReceiverBlockSecrets)
            add(s);
}

QString ByteText(uint8_t b)
{
    return QStringLiteral("[%1]").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

bool TKAVSecretRanges::Contains(qsizetype Offset) const
{
    for (const auto &[first, count] : Ranges)
        if (Offset >= first && Offset < first + count)
            return true;
    return false;
}

TKAVSecretRanges KAVSecretRanges(QByteArrayView Datagram, const TKAVDumpView &View)
{
    TKAVSecretRanges r;
    if (View.Cipher)
        return r;
    const qsizetype size = Datagram.size();
    if (!View.Incoming) {
        if (View.Command >= KAVCmd::TerminateCommunications && View.Command <= KAVCmd::InitiateSessionEncrypted) {
            if (size > 4)
                r.Ranges.append({4, size - 4});
            r.CRC = true;
            return r;
        }
        if (View.Command == KAVCmd::ConfigurationDownload && size > 4)
            AddBlockSecrets(r, size, kWriteBlockOffset, uint8_t(Datagram[4]));
    } else if (View.Command == KAVCmd::ConfigurationUpload) {
        // A reply does not name its block kind, so it comes from the pending request; a write
        // names its own in datagram byte 4.
        AddBlockSecrets(r, size, kReplyBlockOffset, View.Destination);
    }
    r.CRC = !r.Ranges.isEmpty();
    return r;
}

QStringList KAVDumpByteTexts(QByteArrayView Bytes, const TKAVDumpView &View)
{
    QStringList texts;
    texts.reserve(Bytes.size());
    if (!View.Framed) {
        const TKAVSecretRanges secret = KAVSecretRanges(Bytes, View);
        for (qsizetype i = 0; i < Bytes.size(); ++i)
            texts.append(secret.Contains(i) ? QString::fromLatin1(kRedactedByte) : ByteText(uint8_t(Bytes[i])));
        return texts;
    }
    // A frame: the start byte, then units of one byte or an escape pair, each standing for one
    // un-escaped byte; the last three units are CRC high, CRC low and the end byte.
    struct TUnit
    {
        qsizetype Start, Length;
    };
    QList<TUnit> units;
    for (qsizetype i = 1; i < Bytes.size(); ++i) {
        // An escape that is the very last byte has no partner and stays a unit of one, which keeps
        // the reads below inside Bytes.
        const bool pair = uint8_t(Bytes[i]) == kFrameEscape && i + 1 < Bytes.size();
        units.append({i, pair ? 2 : 1});
        i += pair ? 1 : 0;
    }
    // With 10 payload bytes and no escapes there are 13 units; units[10] is CRC high at index 11,
    // so the slice below takes the 10 bytes from index 1.
    const qsizetype payloadUnits = qMax<qsizetype>(0, units.size() - 3);
    const TKAVSecretRanges secret =
        payloadUnits > 0 ? KAVSecretRanges(ReadUnescaped(Bytes.sliced(1, units[payloadUnits].Start - 1)), View)
                         : TKAVSecretRanges{};
    if (!Bytes.isEmpty())
        texts.append(ByteText(uint8_t(Bytes[0])));
    for (qsizetype u = 0; u < units.size(); ++u) {
        // Unit u stands for datagram byte u, so an escape pair gets a single mark. The + 2 covers
        // both CRC units and leaves the end byte readable.
        const bool hidden = u < payloadUnits ? secret.Contains(u) : secret.CRC && u < payloadUnits + 2;
        if (hidden) {
            texts.append(QString::fromLatin1(kRedactedByte));
            continue;
        }
        for (qsizetype k = 0; k < units[u].Length; ++k)
            texts.append(ByteText(uint8_t(Bytes[units[u].Start + k])));
    }
    return texts;
}

QStringList KAVDumpLines(const QString &Header, QByteArrayView Bytes, const TKAVDumpView &View)
{
    QStringList lines{Header};
    const QStringList texts = KAVDumpByteTexts(Bytes, View);
    for (qsizetype i = 0; i < texts.size(); i += kBytesPerLine)
        lines.append(texts.mid(i, kBytesPerLine).join(QString()));
    if (View.Incoming)
        lines.append(QString());
    return lines;
}
