// The device-status report decoder.
#include "reports/uReports_Status.h"

#include "devices/RecordLayout.h"
#include "foundation/XMLTemplates.h"
#include "reports/uReports_Globals.h"

namespace {

// Decodes device-status replies into the bound document, one Record per set state bit rather than
// one per device. FromStream skips the header, walks the fixed-size records, reads the loop,
// address and message once, and repeats them in each Record that the state bits call for.
constexpr char kClass[] = "TReports_DeviceStatus";

constexpr int kHeaderBytes = 3;
constexpr int kRecordBytes = 60;
constexpr TRecordField kAddress{"Address", 0, 2, TByteOrder::BigEndian};
constexpr TRecordField kLoop{"Loop", 2, 1, TByteOrder::BigEndian};
constexpr TRecordField kState{"State", 3, 4, TByteOrder::BigEndian};
constexpr int kMessageOffset = 7;
static_assert(kMessageOffset + kMessageFieldBytes <= kRecordBytes);

constexpr int kLastLoop = 4;
// Bits 0 to 30 are examined; bit 31 is not.
constexpr int kExaminedStateBits = 31;

} // namespace

TReports_DeviceStatus::TReports_DeviceStatus() : TReportDataOf(kClass, GetEmptyStatusXML, LoadReportStatus) {}

void TReports_DeviceStatus::FromStream(const QByteArray &aStream)
{
    IReports_Status::TXMLStatusType &root = Bound();
    for (qsizetype at = kHeaderBytes; aStream.size() - at >= kRecordBytes; at += kRecordBytes) {
        const std::span<const std::uint8_t> device = ReplyRecord(aStream, at, kRecordBytes);
        const int loop = int(ReadRecordField(device, kLoop));
        // Skips the whole device; the loop's step still moves on to the next record. Loop 0
        // passes.
        if (loop > kLastLoop)
            continue;
        const int address = int(ReadRecordField(device, kAddress)) + 1;
        const QString message =
            XMLStorableText(FixedTextToString(aStream.mid(at + kMessageOffset, kMessageFieldBytes)));
        const quint32 state = ReadRecordField(device, kState);
        for (int bit = 0; bit < kExaminedStateBits; ++bit) {
            // State 0x48000000 has bits 27 and 30 set and gives two Records, "Alarm" and then
            // "Trouble". A device with no examined bit set does not appear in the report.
            if ((state & (quint32(1) << bit)) == 0)
                continue;
            const IReports_Status::IXMLRecordType record = root.Add();
            record->Set_Loop(loop);
            record->Set_Address(address);
            record->Set_Message(message);
            record->Set_State(QString::fromLatin1(DeviceStateTexts[std::size_t(bit)]));
        }
    }
}
