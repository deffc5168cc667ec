// The sensitivity report decoder.
#include "reports/uReports_Sensitivity.h"

#include "devices/RecordLayout.h"
#include "foundation/XMLTemplates.h"
#include "reports/uReports_Globals.h"

namespace {

// Decodes sensitivity replies into one Record per device and words the remaining life of its CO
// sensor. FromStream steps over the header and walks the fixed-size records. For the CO life it
// picks a threshold table by hardware type, COLifeIndex turns the days in use into a position in
// that table, and COLifeLeftText turns the position into months. Table and mode have to be chosen
// together, as the same index means different months in each mode.
constexpr char kClass[] = "TReports_Sensitivity";

constexpr int kHeaderBytes = 3;
constexpr int kRecordBytes = 58;
constexpr TRecordField kAddress{"Address", 0, 2, TByteOrder::BigEndian};
constexpr TRecordField kLoop{"Loop", 2, 1, TByteOrder::BigEndian};
constexpr TRecordField kDirty{"Dirty", 3, 1, TByteOrder::BigEndian};
constexpr TRecordField kSensitivity{"Sensitivity", 4, 1, TByteOrder::BigEndian};
constexpr int kMessageOffset = 5;
constexpr TRecordField kCODays{"CODays", 46, 2, TByteOrder::BigEndian};
constexpr TRecordField kHardwareType{"HardwareType", 48, 1, TByteOrder::BigEndian};
static_assert(FieldFits(kHardwareType, kRecordBytes));

// The names of the sensitivity codes 0 to 5.
constexpr std::array<const char *, 6> kSensitivityNames = {"N/A", "Most", "More", "Normal", "Less", "Least"};

constexpr quint32 kNoCOSensor = 65535;
constexpr int kLast6YearHardware = 2;
constexpr int k10YearHardware = 3;

QString SensitivityName(quint32 aCode)
{
    // The code is unsigned, so this one comparison covers the whole range; 7 gives "Invalid 7".
    if (aCode < kSensitivityNames.size())
        return QString::fromLatin1(kSensitivityNames[aCode]);
    return QStringLiteral("Invalid ") + QString::number(aCode);
}

} // namespace

// COLifeIndex stops at the first entry that is not greater, so both tables must stay in descending
// order.
const std::array<int, 14> COLifeThresholds6 = {2190, 2160, 2129, 2068, 2008, 1825, 1460,
                                               1277, 1095, 912,  730,  547,  365,  182};
const std::array<int, 14> COLifeThresholds10 = {3650, 3620, 3589, 3558, 3468, 3103, 2738,
                                                2373, 2008, 1643, 1278, 913,  548,  183};

int COLifeIndex(int aDays, const std::array<int, 14> &aThresholds)
{
    int index = 0;
    // 1000 days against the 6-year table passes nine entries, down to 1095, and gives 9. From 2190
    // days on the result is 0, and for 0 days it is 14.
    while (index < int(aThresholds.size()) && aThresholds[std::size_t(index)] > aDays)
        ++index;
    return index;
}

QString COLifeLeftText(int aMode, int aIndex)
{
    if (aIndex < 0 || aIndex > 14)
        return QStringLiteral("Invalid");
    const auto more = [](int aMonths) { return QLatin1Char('>') + QString::number(aMonths); };
    switch (aIndex) {
    case 0: return QStringLiteral("0");
    case 1: return QStringLiteral("<1");
    default: break;
    }
    if (aMode == 0) {
        // Needs its own case, because the formula below would give ">0" for index 2.
        if (aIndex == 2)
            return QStringLiteral(">1");
        if (aIndex <= 5)
            return more(2 * aIndex - 4);
        // The step from 1825 to 1460 days is a whole year while the later ones are about half a
        // year, so index 6 does not fit the last formula. Index 9 gives 6 * 9 - 18, ">36".
        if (aIndex == 6)
            return more(12);
        return more(6 * aIndex - 18);
    }
    if (aIndex <= 4)
        return QStringLiteral("<6");
    if (aIndex == 5)
        return QStringLiteral("<12");
    // One year per step: 1000 days in the 10-year table is index 11, and 12 * 11 - 60 gives ">72".
    return more(12 * aIndex - 60);
}

TReports_Sensitivity::TReports_Sensitivity() : TReportDataOf(kClass, GetEmptySensitivityXML, LoadReportSensitivity)
{}

void TReports_Sensitivity::FromStream(const QByteArray &aStream)
{
    IReports_Sensitivity::TXMLSensitivityType &root = Bound();
    // The sizes are signed, so a reply shorter than the header makes the difference negative and
    // adds nothing.
    for (qsizetype at = kHeaderBytes; aStream.size() - at >= kRecordBytes; at += kRecordBytes) {
        const IReports_Sensitivity::IXMLRecordType record = root.Add();
        const std::span<const std::uint8_t> device = ReplyRecord(aStream, at, kRecordBytes);
        record->Set_Dirty(qint32(ReadRecordField(device, kDirty)));
        record->Set_Sensitivity(SensitivityName(ReadRecordField(device, kSensitivity)));
        record->Set_Message(
            XMLStorableText(FixedTextToString(aStream.mid(at + kMessageOffset, kMessageFieldBytes))));
        record->Set_Address(qint32(ReadRecordField(device, kAddress)) + 1);
        record->Set_Loop(qint32(ReadRecordField(device, kLoop)));
        const int hardware = int(ReadRecordField(device, kHardwareType));
        record->Set_HardwareType(hardware);
        // The 65535 mark is tested before the hardware type, so a device without a CO sensor reads
        // "N/A" whatever its type. Type 4 with a day count matches no branch and leaves COLifeTime
        // unset.
        const quint32 days = ReadRecordField(device, kCODays);
        if (days == kNoCOSensor)
            record->Set_COLifeTime(QStringLiteral("N/A"));
        else if (hardware <= kLast6YearHardware)
            record->Set_COLifeTime(COLifeLeftText(0, COLifeIndex(int(days), COLifeThresholds6)));
        else if (hardware == k10YearHardware)
            record->Set_COLifeTime(COLifeLeftText(1, COLifeIndex(int(days), COLifeThresholds10)));
    }
}
