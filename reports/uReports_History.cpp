// The event history and walk-test decoder.
#include "reports/uReports_History.h"

#include "devices/DeviceTypes.h"
#include "devices/KAVPanelDevices.h"
#include "devices/PropDevice.h"
#include "devices/RecordLayout.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/StringResource.h"
#include "foundation/XMLTemplates.h"
#include "reports/uReports_Globals.h"

#include <algorithm>
#include <array>

namespace {

// Turns raw event replies into Records of the bound history document. FromStream cuts the reply
// into fixed-size events and calls AddRecord once for each set trouble bit, or once with -1 when
// there is none. AddRecord reads the fields through the layout constants below and asks
// TroubleText for the wording, which for one bit depends on the device found through FKAVPanel.
// That pointer therefore has to be set before decoding if device-specific texts are wanted. A bad
// event marks its own Record and does not stop the ones after it.
constexpr char kClass[] = "TReports_History";

constexpr int kEventBytes = 79;
constexpr TRecordField kActivation{"Activation", 2, 1, TByteOrder::BigEndian};
constexpr TRecordField kStateWord{"State", 3, 2, TByteOrder::BigEndian};
constexpr TRecordField kLoop{"Loop", 9, 1, TByteOrder::BigEndian};
constexpr TRecordField kAddress{"Address", 10, 2, TByteOrder::BigEndian};
constexpr TRecordField kSecond{"Second", 13, 1, TByteOrder::BigEndian};
constexpr TRecordField kMinute{"Minute", 14, 1, TByteOrder::BigEndian};
constexpr TRecordField kHour{"Hour", 15, 1, TByteOrder::BigEndian};
constexpr TRecordField kDay{"Day", 16, 1, TByteOrder::BigEndian};
constexpr TRecordField kMonth{"Month", 17, 1, TByteOrder::BigEndian};
constexpr TRecordField kYear{"Year", 18, 2, TByteOrder::BigEndian};
constexpr TRecordField kTroubles{"Troubles", 22, 4, TByteOrder::BigEndian};
constexpr int kMessageOffset = 26;
// AddRecord copies the message straight from the event's memory without a length check of its own.
// This assertion keeps the copy inside the event: 26 + 41 = 67 of 79 bytes.
static_assert(kMessageOffset + kMessageFieldBytes <= kEventBytes);

constexpr quint32 kActivationBit = 0x80;
// State bits 0 to 14 are examined; bit 15 is not.
constexpr int kExaminedStateBits = 15;
// The trouble whose text depends on the device at the event's place.
constexpr int kGeneralFaultBit = 16;

// The models whose trouble bit 16 means a bypassed sensor or an expired CO cell.
constexpr std::array kSensorBypassModels = {KOVA_VQ12, QYX_VQ23};
constexpr std::array kCOEOLModels = {KOVB_VQ31, KOVB_VQ32, KOVB_VQ33, KOVB_VQ34,
                                     QYX_VQ41,  QYX_VQ42,  QYX_VQ43,  QYX_VQ44};
// The build stops if one of these enumerators is renumbered, since the models are compared with
// what a device reports.
static_assert(KOVA_VQ12 == 2 && QYX_VQ23 == 51 && KOVB_VQ31 == 80 && KOVB_VQ32 == 82 && KOVB_VQ34 == 84
              && QYX_VQ41 == 88 && QYX_VQ44 == 91);

template <std::size_t N>
bool IsOneOf(TDeviceModel aModel, const std::array<TDeviceModel, N> &aModels)
{
    return std::find(aModels.begin(), aModels.end(), aModel) != aModels.end();
}

} // namespace

TReports_History::TReports_History() : TReportDataOf(kClass, GetEmptyHistoryXML, LoadReportHistory) {}

void TReports_History::FromStream(const QByteArray &aStream)
{
    // Called only for its check: a missing document raises here, even when the reply holds no
    // whole event.
    Bound();
    // The remaining length is tested before each step, so 200 bytes give two events and the last
    // 42 are left alone.
    for (qsizetype at = 0; aStream.size() - at >= kEventBytes; at += kEventBytes) {
        const std::span<const std::uint8_t> event = ReplyRecord(aStream, at, kEventBytes);
        const quint32 troubles = ReadRecordField(event, kTroubles);
        // -1 stands for "no trouble", so the event still gets its one Record and a Status without
        // a trouble text.
        if (troubles == 0) {
            AddRecord(event, -1);
            continue;
        }
        // A mask of 0x01010000 adds two Records, for bit 16 and then bit 24.
        for (int bit = 0; bit < 32; ++bit)
            if (troubles & (quint32(1) << bit))
                AddRecord(event, bit);
    }
}

void TReports_History::AddRecord(std::span<const std::uint8_t> aEvent, int aTroubleBit)
{
    // The Record is added before anything is decoded, so an event that fails below still shows in
    // the report with the fields set up to then.
    const IReports_History::IXMLRecordType record = Bound().Add();
    try {
        const bool active = (ReadRecordField(aEvent, kActivation) & kActivationBit) != 0;
        record->Set_Status(QString::fromLatin1(active ? kHistoryActiveText : kHistoryRestoreText));
        const quint32 state = ReadRecordField(aEvent, kStateWord);
        // The search runs from the top and stops at the first hit: 0x0900 has bits 11 and 8 set
        // and gives "Alarm", not "Pre Alarm". With no examined bit set, State is not set at all.
        for (int bit = kExaminedStateBits - 1; bit >= 0; --bit) {
            if (state & (quint32(1) << bit)) {
                record->Set_State(QString::fromLatin1(HistoryStateTexts[std::size_t(bit)]));
                break;
            }
        }
        const int loop = int(ReadRecordField(aEvent, kLoop));
        const int address = int(ReadRecordField(aEvent, kAddress));
        if (aTroubleBit >= 0)
            record->Set_Status(record->Get_Status() + QLatin1Char(' ') + TroubleText(aTroubleBit, loop, address));
        // The panel counts from 0, the report from 1: address 0 on loop 2 is shown as 1. Without a
        // loop the number is kept as it came.
        record->Set_Address(loop > 0 ? address + 1 : address);
        const QByteArray message(reinterpret_cast<const char *>(aEvent.data()) + kMessageOffset,
                                 kMessageFieldBytes);
        record->Set_Message(XMLStorableText(FixedTextToString(message)));
        record->Set_Loop(loop);
        const QDate date(int(ReadRecordField(aEvent, kYear)), int(ReadRecordField(aEvent, kMonth)),
                         int(ReadRecordField(aEvent, kDay)));
        const QTime time(int(ReadRecordField(aEvent, kHour)), int(ReadRecordField(aEvent, kMinute)),
                         int(ReadRecordField(aEvent, kSecond)));
        // Checked before either value is stored, so a month of 13 or an hour of 24 leaves both
        // Date and Time unset. The exception is caught just below and does not reach FromStream.
        if (!date.isValid() || !time.isValid())
            throw EQeltError(QStringLiteral("The event's date or time does not exist"));
        record->Set_Date(LocalShortDateText(date));
        record->Set_Time(LocalLongTimeText(time));
    } catch (const EQeltError &) {
        // Replaces the message already decoded from the event.
        record->Set_Message(QString::fromLatin1(kErrorRetrievingRecordText));
    }
}

QString TReports_History::TroubleText(int aBit, int aLoop, int aAddress) const
{
    // Only this bit needs the device. Without a panel, a loop or a device at that place, the
    // table's text is used.
    if (aBit == kGeneralFaultBit && FKAVPanel && aLoop > 0) {
        // The lookup takes the address counted from 1, the same number the Record shows.
        if (TPropDevice *device = FKAVPanel->GetDeviceByAddr(aLoop, aAddress + 1)) {
            const TDeviceModel model = device->GetModel();
            if (IsOneOf(model, kSensorBypassModels))
                return QString::fromLatin1(kSensorBypassText);
            if (IsOneOf(model, kCOEOLModels))
                return QString::fromLatin1(kCOEOLText);
        }
    }
    return TranslateText(QString::fromLatin1(TroubleTexts[std::size_t(aBit)])); // texts marked QELT_TR_NOOP
}
