#include "comm/ConvPacketText.h"

#include "comm/ConvDialerMap.h"
#include "comm/ConvFrame.h"
#include "comm/ConvRequests.h"

#include <QList>

namespace {

// One byte of the frame: where it starts on the wire, how many wire bytes it took, its value.
struct TWireByte
{
    qsizetype Start;
    qsizetype Count;
    uint8_t Value;
};

// The frame's bytes between the flags, un-escaped, each with its place on the wire.
QList<TWireByte> Unescape(QByteArrayView Frame)
{
    QList<TWireByte> bytes;
    qsizetype pos = 1;
    // The closing flag; a frame cut short (a received one) has none.
    const qsizetype end = uint8_t(Frame.back()) == kConvFlag ? Frame.size() - 1 : Frame.size();
    while (pos < end) {
        const uint8_t b = uint8_t(Frame[pos]);
        if (b == kConvEscape && pos + 1 < end) {
            const uint8_t next = uint8_t(Frame[pos + 1]);
            const uint8_t plain = next == kConvEscapedEscape ? kConvEscape
                                  : next == kConvEscapedFlag ? kConvFlag
                                                             : 0;
            bytes.append({pos, 2, plain});
            pos += 2;
        } else {
            bytes.append({pos, 1, b});
            ++pos;
        }
    }
    return bytes;
}

// The first packet byte (by index among the un-escaped bytes) that is secret; -1 when none.
qsizetype FirstSecretByte(const QList<TWireByte> &bytes)
{
    if (bytes.size() < 2)
        return -1;
    const uint8_t code = bytes[1].Value;
    // The initiate's length byte: the passcode always packs into the same number of bytes.
    static const uint8_t kInitiateLength = uint8_t(ConvInitiateRequest(QString())[0]);
    if (code == kConvInitiate && bytes[0].Value == kInitiateLength)
        return 2;
    if (code == kConvWriteMemory && bytes.size() >= 5 && bytes[2].Value == kConvDialerBank) {
        const int address = bytes[3].Value | bytes[4].Value << 8;
        if (address == kKRODACTPasscodeAddress || address == kPLMDACTPasscodeAddress)
            return 5;
    }
    return -1;
}

QString ByteText(uint8_t b)
{
    return QStringLiteral("[%1]").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString ConvFrameLogText(QByteArrayView Frame, bool Incoming)
{
    QString text;
    text.reserve(Frame.size() * 4);
    // A received frame is looked at as a request too: a modem echoes what was sent, passcode and
    // all (whole or cut short). A reply of the same length whose first payload byte happens to be
    // such a request code loses only its log detail.
    Q_UNUSED(Incoming);
    if (Frame.size() < 2 || uint8_t(Frame[0]) != kConvFlag) {
        for (const char c : Frame)
            text += ByteText(uint8_t(c));
        return text;
    }
    const QList<TWireByte> bytes = Unescape(Frame);
    const qsizetype secret = FirstSecretByte(bytes);
    text += ByteText(uint8_t(Frame[0]));
    qsizetype wire = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const TWireByte &b = bytes[i];
        if (secret >= 0 && i >= secret) {
            text += QLatin1String(kConvRedactedByte);
        } else {
            for (qsizetype k = 0; k < b.Count; ++k)
                text += ByteText(uint8_t(Frame[b.Start + k]));
        }
        wire = b.Start + b.Count;
    }
    for (; wire < Frame.size(); ++wire)
        text += ByteText(uint8_t(Frame[wire]));
    return text;
}
