// The 92-byte user-key block.
#include "panels/KAVUserKeyBlock.h"

#include "devices/BlockCopy.h"
#include "devices/ConfiguredDevice.h"
#include "foundation/uT_BitA.h"
#include "panels/KAVBlockTexts.h"
#include "property_model/EnumInfo.h"
#include "property_model/PropertyRelation.h"

#include <QDebug>

#include <algorithm>
#include <array>

namespace {

// Converts one user key between its property object and a fixed 92-byte block. Saving fills a
// zeroed block, checks and packs the two sets, writes the copy and only then appends to the
// stream. Loading checks the length, writes the copy and only then calls the key's setters. A
// failure in either direction therefore returns before the caller's stream or key is changed.
// PutSet and TakeSet are the two halves of one bit layout and must be changed together.
constexpr const char *KCopyName = "UserKey_%1.bin";
constexpr const char *KBlockName = "user key block";
constexpr const char *KBadFunction = "User key %1: function %2 is not a user-key function; the function is kept";
constexpr const char *KBadSet = "User key %1: %2 is not a hexadecimal set: '%3'";

constexpr int KFunctionOffset = 1;
constexpr int KGroupsOffset = 2;
constexpr int KDevicesOffset = KGroupsOffset + kCorrGroupSize; // 27
constexpr int KSetBits = kCorrGroupSize * 8;                   // 200

using TBlock = std::array<std::uint8_t, kUserKeyBlockSize>;

// Hex digits only; the empty text is the empty set.
bool IsHexText(const QString &aText)
{
    // A sign, a space or a "0x" prefix fails the test, so only plain digits reach the bit helper.
    return std::all_of(aText.begin(), aText.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

// Writes a set text (checked) into its field; bits from 200 up are not carried.
void PutSet(const QString &aHex, TBlock &aBlock, int aOffset)
{
    const TBitArrayHelper bits(aHex.toLatin1(), KSetBits);
    // Bit 0 is the lowest bit of the number but the highest of its byte. The text "201" has bits 0
    // and 9, giving 0x80 in byte 0 and 0x40 in byte 1 of the field. Bits are only ever added, so
    // the field must be zero beforehand.
    for (int p = 0; p < KSetBits; ++p)
        if (bits.GetBit(p))
            aBlock[size_t(aOffset + p / 8)] |= std::uint8_t(0x80 >> (p % 8));
}

QString TakeSet(const TBlock &aBlock, int aOffset)
{
    TDeviceCorrGroup group{};
    std::copy_n(aBlock.begin() + aOffset, kCorrGroupSize, group.begin());
    return GroupToCorrelationSet(group);
}

} // namespace

bool SaveUserKeyConfigToStream(TPropUserKey &aUserKey, QByteArray &aStream, TBlockCopies &aCopies, QString &aError)
{
    // The zero fill matters: PutSet never clears a bit, and bytes 52 to 91 are not written at all.
    TBlock block{};
    block[0] = aUserKey.UserKeyNumber;
    block[KFunctionOffset] = std::uint8_t(aUserKey.GetUser_Key_Function());
    const struct
    {
        const char *Name;
        QString Text;
        int Offset;
    } sets[] = {{"Correlation_Groups", aUserKey.GetCorrelation_Groups(), KGroupsOffset},
                {"Correlation_Devices", aUserKey.GetCorrelation_Devices(), KDevicesOffset}};
    for (const auto &[name, text, offset] : sets) {
        if (!IsHexText(text)) {
            // The name and the text go in through one arg call, so a percent sign and digit inside
            // the faulty text is not taken for a placeholder.
            aError = QString::fromLatin1(KBadSet).arg(aUserKey.UserKeyNumber).arg(QLatin1String(name), text);
            return false;
        }
        PutSet(text, block, offset);
    }
    const QByteArrayView bytes(block.data(), kUserKeyBlockSize);
    // Written before the append, so a failed copy leaves aStream as it was. Both sets have passed
    // their check by now.
    if (!aCopies.Write(TBlockCopyFolder::Downloaded, QString::fromLatin1(KCopyName).arg(aUserKey.UserKeyNumber),
                       bytes, aError))
        return false;
    aStream.append(bytes);
    return true;
}

bool LoadUserKeyConfigFromStream(TPropUserKey &aUserKey, int aUserKeyIndex, QByteArrayView aStream,
                                 TBlockCopies &aCopies, QString &aError,
                                 const std::function<void(const QString &)> &aLog)
{
    // The exact length also keeps the fixed-size copy below within the stream.
    if (aStream.size() != kUserKeyBlockSize) {
        aError = QString(KAVBlockMsg::WrongLength)
                     .arg(QLatin1String(KBlockName))
                     .arg(aStream.size())
                     .arg(kUserKeyBlockSize);
        return false;
    }
    TBlock block{};
    std::copy_n(aStream.begin(), kUserKeyBlockSize, block.begin());
    // Index 0 gives UserKey_1.bin, the name that key number 1 has in the other folder. The 8 bytes
    // kept are the number, the function and the first six bytes of the groups field.
    if (!aCopies.Write(TBlockCopyFolder::Uploaded, QString::fromLatin1(KCopyName).arg(aUserKeyIndex + 1),
                       QByteArrayView(block.data(), kUserKeyUploadedCopySize), aError))
        return false;
    const int function = block[KFunctionOffset];
    // The value comes from an unsigned byte, so only the upper bound needs a test: 5 is stored, 6
    // is reported. An unknown function does not fail the load; both sets are still taken and the
    // result is true.
    if (function < EnumCount<TUserKeyFunction>()) {
        aUserKey.SetUser_Key_Function(TUserKeyFunction(function));
    } else {
        const QString text = QString::fromLatin1(KBadFunction).arg(aUserKeyIndex + 1).arg(function);
        if (aLog)
            aLog(text);
        else
            qWarning().noquote() << text;
    }
    // Each setter is called twice, first with "0" and then with the decoded text, so whatever
    // listens behind it can see both values.
    aUserKey.SetCorrelation_Groups(QStringLiteral("0"));
    aUserKey.SetCorrelation_Groups(TakeSet(block, KGroupsOffset));
    aUserKey.SetCorrelation_Devices(QStringLiteral("0"));
    aUserKey.SetCorrelation_Devices(TakeSet(block, KDevicesOffset));
    return true;
}
