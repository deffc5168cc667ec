/*
 * Copies the fixed-size record out of a panel reply into fBytes, which the header's field getters
 * and setters share, and reads or writes the label and byte-pool areas as raw bytes.
 */
#include "devices/ActualDeviceRecord.h"

#include "devices/ConfiguredDevice.h"
#include "devices/DeviceRecordMessages.h"

#include <algorithm>

bool TActualDeviceRecord::ReadReply(QByteArrayView aReply, QByteArray &aBytePool, QString &aError)
{
    constexpr qsizetype needed = kActualReplyHeader + kActualRecordSize;
    if (aReply.size() < needed) {
        aError = QString(DeviceRecordMsg::ActualReplyTooShort).arg(aReply.size()).arg(needed);
        return false;
    }
    const auto *record = reinterpret_cast<const std::uint8_t *>(aReply.data()) + kActualReplyHeader;
    std::copy_n(record, kActualRecordSize, fBytes.begin());
    // A reply of exactly 126 bytes gives an empty pool; one of 130 gives its last 4 bytes.
    aBytePool = aReply.sliced(needed).toByteArray();
    return true;
}

QByteArray TActualDeviceRecord::GetDeviceLabel() const
{
    return QByteArray(reinterpret_cast<const char *>(fBytes.data() + kActualLabelOffset), kDeviceLabelSize);
}

void TActualDeviceRecord::SetDeviceLabel(QByteArrayView aLabel)
{
    auto *label = fBytes.data() + kActualLabelOffset;
    // Zeroing first keeps the tail of a longer old label from surviving behind a shorter new one.
    std::fill_n(label, kDeviceLabelSize, std::uint8_t(0));
    std::copy_n(reinterpret_cast<const std::uint8_t *>(aLabel.data()),
                std::min<qsizetype>(aLabel.size(), kDeviceLabelSize), label);
}

QByteArray TActualDeviceRecord::GetBytePool() const
{
    return QByteArray(reinterpret_cast<const char *>(fBytes.data() + kActualBytePoolOffset), kActualBytePoolSize);
}
