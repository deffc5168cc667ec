// Recording and reading the device status history.
#include "diagnostics/uDiagnostics_DeviceHistory.h"

#include "devices/KAVPanelDevices.h"
#include "devices/PropDetector.h"
#include "devices/PropModule.h"
#include "foundation/QELTGlobalConvert.h"
#include "diagnostics/uDiagnostics_Globals.h"
#include "foundation/StringResource.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

// Equals the size of the aLoopsSelected arrays, so a loop number up to this limit is a valid index
// after subtracting 1.
constexpr int kMaxLoops = 4;

// The document stores flags as these exact words; TroubleBitsTableFor compares IsSensor with
// "True", so the spelling must stay the same in both places.
QString TrueFalse(bool aValue)
{
    return aValue ? QStringLiteral("True") : QStringLiteral("False");
}

// What one refresh records of one device, read before anything changes.
struct TDeviceReading
{
    // Decides whether UpdateEntry may overwrite the entry's S; the remaining members are already
    // in the text form the document stores.
    bool Detector = false;
    QString Model, Serial, S, M1, M2, PD, Loop, Device, IsSensor, IsModule;
    QString D, L, SB, TB, Q;
};

// Turns one device into document texts without touching the history. Getters may raise EQeltError,
// which RecordDeviceReadings catches.
TDeviceReading ReadDevice(TPropDevice &aDevice, int aLoop)
{
    TDeviceReading r;
    auto *detector = dynamic_cast<TPropDetector *>(&aDevice);
    r.Detector = detector != nullptr;
    r.Model = aDevice.DisplayValue(QStringLiteral("Model"), aDevice.GetPropValue(u"Model"));
    r.Serial = aDevice.GetSerial_Number();
    // A device that is not a detector has no sensitivity to ask for, so a new entry shows "_" for
    // it.
    r.S = detector ? detector->DisplayValue(QStringLiteral("Sensitivity"), detector->GetPropValue(u"Sensitivity"))
                   : QStringLiteral("_");
    r.M1 = aDevice.GetMessage_Line_1();
    r.M2 = aDevice.GetMessage_Line_2();
    r.PD = DateTimeTextToLocal(FloatToStrUS(aDevice.GetProduction_Date()));
    r.Loop = QString::number(aLoop);
    r.Device = QString::number(aDevice.GetDevice_Address());
    r.IsSensor = TrueFalse(r.Detector);
    r.IsModule = TrueFalse(dynamic_cast<TPropModule *>(&aDevice) != nullptr);
    r.D = QString::number(aDevice.GetDirty());
    r.L = QString::number(aDevice.GetCoLifeTime());
    r.SB = QString::number(aDevice.GetState_Bits());
    r.TB = QString::number(aDevice.GetInternal_Trouble_Bits());
    r.Q = QString::number(DeviceQuality(aDevice.GetResponse_Current()));
    return r;
}

// Walks the selected loops in ascending order and each loop's devices by index. Loops count from 1
// while devices and the selection array count from 0. An index for which the panel returns no
// device is skipped.
std::vector<TDeviceReading> ReadDevices(TKAVPanelDevices &aPanel, const std::array<bool, 4> &aLoopsSelected)
{
    std::vector<TDeviceReading> readings;
    const int loops = std::min(aPanel.GetNumOfLoop(), kMaxLoops);
    for (int loop = 1; loop <= loops; ++loop) {
        if (!aLoopsSelected[std::size_t(loop - 1)])
            continue;
        const int count = aPanel.GetNumDevices(loop);
        for (int i = 0; i < count; ++i)
            if (TPropDevice *device = aPanel.GetDevice(loop, i))
                readings.push_back(ReadDevice(*device, loop));
    }
    return readings;
}

// Finds an entry for a reading in one pass over the document: by serial number (the first entry in
// document order), or, for a device without one, by loop and address among the entries without one.
class TEntryIndex
{
public:
    explicit TEntryIndex(IDeviceStatusHistory::TXMLDeviceStatusHistoryType &aHistory)
    {
        // Entries are visited in ascending order, and Remember keeps the first index of a key, so
        // duplicates in the file resolve to the earliest entry.
        const int count = aHistory.Count();
        for (int i = 0; i < count; ++i) {
            const IXMLDeviceStatusType entry = aHistory.DeviceStatus(i);
            Remember(entry->AttributeText("Serial"), entry->AttributeText("Loop"), entry->AttributeText("Device"),
                     i);
        }
    }
    int Find(const TDeviceReading &aReading) const
    {
        // The two maps never mix: a reading without a serial number cannot land on an entry that
        // has one, even at the same loop and address. -1 means no entry yet.
        if (aReading.Serial.isEmpty())
            return fByPlace.value({aReading.Loop, aReading.Device}, -1);
        return fBySerial.value(aReading.Serial, -1);
    }
    // The first entry of a key keeps it.
    void Remember(const QString &aSerial, const QString &aLoop, const QString &aDevice, int aIndex)
    {
        if (aSerial.isEmpty()) {
            const std::pair<QString, QString> place{aLoop, aDevice};
            if (!fByPlace.contains(place))
                fByPlace.insert(place, aIndex);
        } else if (!fBySerial.contains(aSerial)) {
            fBySerial.insert(aSerial, aIndex);
        }
    }

private:
    QHash<QString, int> fBySerial;
    QHash<std::pair<QString, QString>, int> fByPlace;
};

// Refreshes a known entry. Serial is left out because the match already guarantees it is equal,
// and Comments because text entered there must survive a refresh. Loop and Device are rewritten,
// which is how an entry follows a device that moved.
void UpdateEntry(IDeviceStatusHistory::TXMLDeviceStatusType &aEntry, const TDeviceReading &r)
{
    // Other devices carry just the "_" placeholder, which would overwrite the S already stored.
    if (r.Detector)
        aEntry.Set_S(r.S);
    aEntry.Set_Model(r.Model);
    aEntry.Set_M1(r.M1);
    aEntry.Set_M2(r.M2);
    aEntry.Set_PD(r.PD);
    aEntry.Set_Loop(r.Loop);
    aEntry.Set_Device(r.Device);
    aEntry.Set_IsSensor(r.IsSensor);
    aEntry.Set_IsModule(r.IsModule);
}

void FillNewEntry(IDeviceStatusHistory::TXMLDeviceStatusType &aEntry, const TDeviceReading &r,
                  const QString &aComments)
{
    aEntry.Set_Model(r.Model);
    aEntry.Set_Serial(r.Serial);
    aEntry.Set_S(r.S);
    aEntry.Set_M1(r.M1);
    aEntry.Set_M2(r.M2);
    aEntry.Set_PD(r.PD);
    aEntry.Set_Loop(r.Loop);
    aEntry.Set_Device(r.Device);
    aEntry.Set_IsSensor(r.IsSensor);
    aEntry.Set_IsModule(r.IsModule);
    aEntry.Set_Comments(aComments);
}

// Appends one value to the entry's history; earlier values stay, and no limit is applied here.
void AddValue(IDeviceStatusHistory::TXMLDeviceStatusType &aEntry, const TDeviceReading &r, const QString &aNow)
{
    const IXMLValueType value = aEntry.Add();
    value->Set_DT(aNow);
    value->Set_D(r.D);
    value->Set_SB(r.SB);
    value->Set_TB(r.TB);
    value->Set_Q(r.Q);
    value->Set_L(r.L);
}

} // namespace

qint64 DeviceQuality(qint32 aResponseCurrent)
{
    // Widened to 64 bits before multiplying, since a large 32-bit current times 100 would
    // overflow.
    const qint64 n = qint64(aResponseCurrent) * 100;
    qint64 q = n / 38;
    qint64 r = n % 38;
    // C++ division truncates toward zero, so negative input needs correcting. For -1, n = -100
    // gives q = -2, r = -24, which becomes q = -3, r = 14.
    if (r < 0) { // floor, so that 0 <= r < 38
        r += 38;
        --q;
    }
    // Compares twice the remainder with the divisor to stay in integers. For 1, n = 100 gives q =
    // 2, r = 24; 48 > 38, so the result is 3.
    if (2 * r > 38 || (2 * r == 38 && (q & 1) != 0))
        ++q;
    return q;
}

// Works in three steps: read all devices, merge the readings into the history, save. The order
// matters because reading can raise, and at that point aHistory has not been changed.
bool RecordDeviceReadings(IDeviceStatusHistory::TXMLDeviceStatusHistoryType &aHistory, TKAVPanelDevices &aPanel,
                          const std::array<bool, 4> &aLoopsSelected, const QString &aFileName,
                          const TDiagnosticsEnvironment &aEnvironment, QString &aError)
{
    std::vector<TDeviceReading> readings;
    try {
        readings = ReadDevices(aPanel, aLoopsSelected);
    } catch (const EQeltError &e) {
        aError = e.Message();
        return false;
    }
    const QString now = aEnvironment.NowText();
    const QString comments = TranslateText(QString::fromLatin1(kAddCommentsText));
    // Built once per refresh, so each reading is matched by a hash lookup instead of another pass
    // over the document.
    TEntryIndex index(aHistory);
    for (const TDeviceReading &r : readings) {
        const int found = index.Find(r);
        IXMLDeviceStatusType entry;
        if (found >= 0) {
            entry = aHistory.DeviceStatus(found);
            UpdateEntry(*entry, r);
        } else {
            entry = aHistory.Add();
            FillNewEntry(*entry, r, comments);
            // Add appends, so the new entry's index is Count() - 1 and indexes stored earlier stay
            // valid. Remembering it lets a later reading with the same key in this refresh join
            // the entry instead of creating a second one.
            index.Remember(r.Serial, r.Loop, r.Device, aHistory.Count() - 1);
        }
        // Runs for new and known entries alike, so a new entry starts with its first value.
        AddValue(*entry, r, now);
    }
    return aHistory.OwnerDocument().SaveToFile(aFileName, aError);
}

// ---- Reading ----

bool ReadingBits(const QString &aText, quint32 &aBits)
{
    bool ok = false;
    const qulonglong value = aText.toULongLong(&ok, 10);
    // toULongLong accepts a leading plus sign and values above 32 bits, so both are refused here.
    // 4294967295 passes, 4294967296 does not. aBits is written on success alone.
    if (!ok || value > 0xFFFFFFFFULL || aText.startsWith(QLatin1Char('+')))
        return false;
    aBits = quint32(value);
    return true;
}

namespace {

// One item per set bit of aBits, from bit 0 up: the fields aFirst and aSecond of the bit's row of
// aTable (a BitPosition table), or aMissing's texts when the table or its row is missing.
template <class T>
QList<T> ReadBitRows(quint32 aBits, TClientDataSet *aTable, const char *aFirst, const char *aSecond,
                     const T &aMissing)
{
    QList<T> rows;
    for (int bit = 0; bit < 32; ++bit) {
        // The shift is done on an unsigned value so that bit 31 is well defined. For aBits = 5,
        // bits 0 and 2 yield rows and the others are skipped.
        if ((aBits & (quint32(1) << bit)) == 0)
            continue;
        // Starts from the fallback texts with the real bit number, so an unknown bit still
        // produces a row that can be identified.
        T row = aMissing;
        row.Bit = bit;
        // FindKey positions the table on the bit's row, and the AsString calls then read from that
        // row; the table's current position therefore changes. T must list Bit and its two texts
        // in this order for the brace initialisation to fit.
        if (aTable && aTable->FindKey(qint32(bit)))
            row = T{bit, aTable->AsString(QString::fromLatin1(aFirst)),
                    aTable->AsString(QString::fromLatin1(aSecond))};
        rows.append(row);
    }
    return rows;
}

} // namespace

QList<TDeviceStateText> ReadDeviceStateBits(quint32 aSB, TClientDataSet *aStateBits)
{
    // Without this case a zero would yield an empty list. Bit -1 tells this row from a real bit 0.
    if (aSB == 0)
        return {{-1, QString::fromLatin1(kNormalStateText), QString::fromLatin1(kNoFaultsText)}};
    return ReadBitRows(aSB, aStateBits, "Type", "Description",
                       TDeviceStateText{0, QString::fromLatin1(kNormalStateText),
                                        QString::fromLatin1(kStateNotFoundText)});
}

int DeviceStatusImage(const QString &aType)
{
    // An unrecognised name and the Undef kind share picture 5, so text from the lookup table never
    // leaves a row without a picture index.
    const std::optional<TStatusType> kind = StatusTypeFromName(aType);
    if (!kind || *kind == TStatusType::Undef)
        return 5;
    return StatusTypeImageIndex(*kind);
}

TClientDataSet *TroubleBitsTableFor(IDeviceStatusHistory::TXMLDeviceStatusType &aEntry)
{
    // Compares the exact text, so anything other than "True" selects the module table. The pointer
    // may be null when that table is not loaded; ReadBitRows then uses its fallback texts.
    return aEntry.AttributeText("IsSensor") == QLatin1String("True") ? SensorTroubleBitsData.data()
                                                                     : ModuleTroubleBitsData.data();
}

// Unlike the state bits, a zero gives an empty list here, so the caller has to handle a reading
// without troubles itself.
QList<TDeviceTroubleText> ReadDeviceTroubleBits(quint32 aTB, TClientDataSet *aTable)
{
    return ReadBitRows(aTB, aTable, "Name", "Description",
                       TDeviceTroubleText{0, QString::fromLatin1(kTroubleNotFoundText), QString()});
}
