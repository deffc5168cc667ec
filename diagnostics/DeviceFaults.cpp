// The Device Faults tab: the devices of the diagnostic panel on the ticked loops, one row per active
// state bit, with their counters and hints; each refresh records a reading of every listed device.
#include "diagnostics/DiagnosticsPresenter.h"

#include "devices/KAVPanelDevices.h"
#include "devices/PropDevice.h"
#include "diagnostics/uDiagnostics_DeviceHistory.h"
#include "foundation/Progress.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"

namespace {

// These texts are only marked for translation here; Tr translates them at each use, so they follow
// the language in force at that moment.
constexpr char kLoadingText[] = QELT_TR_NOOP("Loading Device Status");
constexpr char kProperText[] = QELT_TR_NOOP("This device is operating properly");
constexpr char kTroubleText[] = QELT_TR_NOOP("This device has a trouble, double click for more details");
constexpr char kFaultText[] = QELT_TR_NOOP("This device has a fault, double click for more details");
constexpr char kActiveText[] = QELT_TR_NOOP("This device is operating properly and is active");
constexpr char kTroublesFound[] = QELT_TR_NOOP("Internal device troubles detected:");
constexpr char kMoreDetail[] = QELT_TR_NOOP("Double Click for more detail");

QString Tr(const char *aText)
{
    return TranslateText(QString::fromUtf8(aText)); // QELT_TR_NOOP: marked where written
}

// The display text rather than the stored value, which is also what IsCoModel compares.
QString ModelText(TPropDevice &aDevice)
{
    return aDevice.DisplayValue(QStringLiteral("Model"), aDevice.GetPropValue(u"Model"));
}

// A retry count, or "N/A" when the stored text is no number.
template <class F>
QString Retries(F aGet)
{
    try {
        return QString::number(aGet());
    } catch (const EQeltError &) {
        return Tr(kNotAvailableText);
    }
}

} // namespace

// The first four names are compared as written, the other four in translated form, because the
// model text passed in is the displayed one.
bool TDiagnosticsPresenter::IsCoModel(const QString &aModel)
{
    for (const char *model : {"VQ31", "VQ33", "VQ34", "VQ32"})
        if (aModel == QLatin1String(model))
            return true;
    for (const char *model :
         {QELT_TR_NOOP("VQ44"), QELT_TR_NOOP("VQ42"), QELT_TR_NOOP("VQ41"), QELT_TR_NOOP("VQ43")})
        if (aModel == Tr(model))
            return true;
    return false;
}

QString TDiagnosticsPresenter::DeviceCountersText() const
{
    // For example "12/3/1" stands for 12 devices, 3 fault rows and 1 warning row.
    return QStringLiteral("%1/%2/%3").arg(fDeviceTotal).arg(fDeviceFaults).arg(fDeviceWarnings);
}

// Rebuilds the list in a fixed order: lookups and history first, then the rows, then the new
// readings. The rows need the lookup tables and the recording needs the loaded history, so a
// failed load ends the refresh before anything shown is changed.
bool TDiagnosticsPresenter::Refresh_DeviceStatus()
{
    const QString historyFile = fFiles.GetDiagDeviceStatusHistory(fPanelName);
    if (!Try([&] { LoadDeviceStatusLookups(&fLookupOwner, historyFile, fEnvironment); }))
        return false;
    SetProgressInfo(Tr(kLoadingText));
    LightLed(ledDeviceStatus);
    fDeviceTotal = fDeviceFaults = fDeviceWarnings = 0;
    ClearHeaderSortImages(fDeviceStatus);
    TKAVPanelDevices *panel = fHost.DiagnosticPanel ? fHost.DiagnosticPanel() : nullptr;
    // Having no diagnostic panel is not an error; the refresh ends as successful without recording
    // a reading.
    if (!panel)
        return true;
    fDeviceStatus.Items.clear();
    const bool rowsOk = Try([&] {
        // The tab has four loop ticks, so a panel with more loops is read only up to the fourth,
        // which keeps the index into fLoopsSelected in range.
        const int loops = std::min(panel->GetNumOfLoop(), 4);
        bool anyDevice = false;
        // All four loops are asked, whether ticked or not, so the time of the last update does not
        // depend on the user's choice of loops.
        for (int loop = 1; loop <= 4; ++loop)
            anyDevice = anyDevice || panel->GetNumDevices(loop) > 0;
        fDeviceStatusLastUpdate = anyDevice && fHost.DiagnosticPanelLastModified
                                      ? DateTimeTextToLocal(fHost.DiagnosticPanelLastModified())
                                      : Tr(kNotAvailableText);
        for (int loop = 1; loop <= loops; ++loop) {
            if (!fLoopsSelected[std::size_t(loop - 1)])
                continue;
            const int count = panel->GetNumDevices(loop);
            SetProgressMax(count);
            for (int i = 0; i < count; ++i) {
                TPropDevice *device = panel->GetDevice(loop, i);
                if (!device)
                    continue;
                const quint32 bits = device->GetState_Bits();
                // A device without an active bit still gets one row, marked by bit -1. With state
                // bits 0x5 a device gets two rows, for bits 0 and 2.
                if (bits == 0)
                    AddDeviceStatusRow(-1, *device);
                for (int bit = 0; bit < 32; ++bit)
                    if (bits & (quint32(1) << bit))
                        AddDeviceStatusRow(bit, *device);
                SetProgressPosition(i + 1);
            }
            // The total counts devices, once per ticked loop, and not the rows made from their
            // bits.
            fDeviceTotal += count;
        }
    });
    // Without complete rows or a loaded history no reading is recorded.
    if (!rowsOk || !DeviceStatusHistory)
        return false;
    QString error;
    if (!RecordDeviceReadings(*DeviceStatusHistory, *panel, fLoopsSelected, historyFile, fEnvironment, error)) {
        // An error already held is kept, and the new one is added on its own line.
        fError = fError.isEmpty() ? error : fError + QLatin1Char('\n') + error;
        return false;
    }
    return true;
}

void TDiagnosticsPresenter::AddDeviceStatusRow(int aBit, TPropDevice &aDevice)
{
    // Each row is built from a single bit, so the state reader describes that state alone: bit 5
    // passes 32, and -1 passes 0. The unsigned 1 keeps the shift valid for bit 31.
    const quint32 bits = aBit < 0 ? 0 : quint32(1) << aBit;
    // value(0) yields an empty state if the reader returns nothing, so the row is still added.
    const TDeviceStateText state = ReadDeviceStateBits(bits, DeviceStateBitsData.data()).value(0);
    const QString model = ModelText(aDevice);
    TListItemModel row;
    row.Caption = TranslateText(state.Type);       // QELT_TR_NOOP: lookup types and the reading rules' texts
    row.SubItems << TranslateText(state.Condition) // QELT_TR_NOOP: as above
                 << model << QString::number(aDevice.GetDevice_Address()) << aDevice.GetSerial_Number()
                 << aDevice.GetMessage_Line_1() << aDevice.GetMessage_Line_2() << QString::number(aDevice.LoopNum)
                 << QString::asprintf("%.3lld",
                                      static_cast<long long>(DeviceQuality(aDevice.GetResponse_Current())))
                 << Retries([&] { return aDevice.GetHourly_Retries(); })
                 << Retries([&] { return aDevice.GetDaily_Retries(); }) << QString::number(aDevice.GetDirty())
                 << (IsCoModel(model) ? QString::number(aDevice.GetCoLifeTime()) : Tr(kNotAvailableText))
                 << DateTimeTextToLocal(FloatToStrUS(aDevice.GetProduction_Date()));
    // The picture and the counts follow the type's own name, whatever the language shows.
    row.ImageIndex = DeviceStatusImage(state.Type);
    // Faults and warnings are counted per row, by the picture chosen: 4 is a fault, 3 a warning. A
    // device with two fault states adds two.
    if (row.ImageIndex == 4)
        ++fDeviceFaults;
    else if (row.ImageIndex == 3)
        ++fDeviceWarnings;
    // The row keeps what the hint and the double click need later, so neither goes back to the
    // device. The type is stored untranslated because StatusTypeFromName is given the type's own
    // name.
    row.Data = TDeviceStatusRowData{aDevice.GetSerial_Number(), aDevice.GetInternal_Trouble_Bits(),
                                    aDevice.IsDetector(), int(aDevice.GetModel()), state.Type};
    fDeviceStatus.Items.push_back(std::move(row));
}

QString TDiagnosticsPresenter::DeviceStatusHint(int aRow) const
{
    // The negative test comes first, since a row of -1 cast to size_t would become a huge number.
    if (aRow < 0 || std::size_t(aRow) >= fDeviceStatus.Items.size())
        return QString();
    const TListItemModel &row = fDeviceStatus.Items[std::size_t(aRow)];
    const auto *data = std::any_cast<TDeviceStatusRowData>(&row.Data);
    if (!data)
        return QString();
    const QChar cr = QLatin1Char('\r');
    QString hint;
    // An unknown type name adds no sentence, and neither does the fifth status type, whose entry
    // is null. The array is indexed by the enumeration's value, so its order must follow
    // TStatusType.
    if (const std::optional<TStatusType> kind = StatusTypeFromName(data->Type)) {
        static const std::array<const char *, 5> kSentences{kProperText, kTroubleText, kFaultText, kActiveText,
                                                            nullptr};
        if (const char *sentence = kSentences[std::size_t(*kind)])
            hint += Tr(sentence);
    }
    hint += cr;
    hint += cr;
    // Each column is listed as "caption: value", so the hint follows the columns without a list of
    // its own.
    for (std::size_t column = 0; column < fDeviceStatus.Columns.size(); ++column)
        hint += fDeviceStatus.Columns[column].Caption + QStringLiteral(": ") + row.ColumnText(int(column)) + cr;
    // Trouble bits are spelled out only if some are set and the row's picture is not 5; otherwise
    // the text for no troubles is shown.
    if (data->TroubleBits != 0 && row.ImageIndex != 5) {
        hint += cr + Tr(kTroublesFound) + cr;
        // Detectors and modules have separate lookup tables, so the same bit can carry a different
        // name in each.
        TClientDataSet *table = data->Detector ? SensorTroubleBitsData.data() : ModuleTroubleBitsData.data();
        const bool ownBit12 = data->Model == int(KOVA_VQ11) || data->Model == int(KOVA_VQ13);
        for (const TDeviceTroubleText &trouble : ReadDeviceTroubleBits(data->TroubleBits, table)) {
            // The red LED bit gets a fixed text, except on the two models above, where the name
            // from the lookup table is used.
            const bool redLed = trouble.Bit == kRedLedBit && !ownBit12;
            hint += (redLed ? Tr(kRedLedText) : TranslateText(trouble.Name)) + cr; // QELT_TR_NOOP: lookup names
        }
    } else {
        hint += cr + Tr(kNoTroublesText);
    }
    hint += cr + Tr(kMoreDetail);
    return hint;
}

// Opens the history of the clicked device, found by its serial number. Without a row, row data or
// a history entry it returns false and leaves the tab as it is.
bool TDiagnosticsPresenter::DeviceStatusDoubleClicked(int aRow)
{
    if (aRow < 0 || std::size_t(aRow) >= fDeviceStatus.Items.size())
        return false;
    const auto *data = std::any_cast<TDeviceStatusRowData>(&fDeviceStatus.Items[std::size_t(aRow)].Data);
    if (!data)
        return false;
    const IXMLDeviceStatusType entry = FindDeviceHistoryEntry(data->Serial);
    if (!entry)
        return false;
    fActiveTab = -1; // shown anew even when it is the active tab
    // The tab must be shown before the search, which runs over the rows of its device list.
    TabChanged(tabDeviceHistory);
    for (std::size_t i = 0; i < fDevices.Items.size(); ++i) {
        const auto *shown = std::any_cast<IXMLDeviceStatusType>(&fDevices.Items[i].Data);
        // Rows are matched by the identity of the history entry, not by its contents. If no row
        // holds that entry, the tab stays open without a selection and the result is still true.
        if (shown && shown->get() == entry.get()) {
            SelectDevice(int(i));
            break;
        }
    }
    return true;
}
