// The Device History tab: every device the history knows, and for the picked one its identity, its
// readings with their states and internal troubles, three charts and the user's comment.
#include "diagnostics/DiagnosticsPresenter.h"

#include "devices/PropDevice.h"
#include "diagnostics/uDiagnostics_DeviceHistory.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"

#include <QLocale>

namespace {

constexpr char kNoData[] = QELT_TR_NOOP("Could not find any data");
constexpr char kRedLedFault[] = QELT_TR_NOOP("RED LED supervision Fault");
constexpr char kClearQuestion[] =
    QELT_TR_NOOP("Are you sure you want to delete the entire device history for this panel?");

QString Tr(const char *aText)
{
    return TranslateText(QString::fromUtf8(aText)); // QELT_TR_NOOP: marked where written
}

// What a row of the reading list keeps: its entry, and the reading's internal trouble bits as stored.
struct THistoryRowData
{
    IXMLDeviceStatusType Entry;
    QString TroubleBits;
};

// The model whose own bit 12 is named by the trouble table (a VQ11 or VQ13 detector).
bool OwnBit12(const QString &aModel)
{
    // The display name is looked up through a throwaway TPropDevice at the first call and then
    // kept, so later calls only compare text.
    static const QString vq13 = [] {
        TPropDevice probe;
        return probe.DisplayValue(QStringLiteral("Model"), QStringLiteral("KOVA_VQ13"));
    }();
    return aModel.compare(QLatin1String("VQ11"), Qt::CaseInsensitive) == 0
           || aModel.compare(vq13, Qt::CaseInsensitive) == 0;
}

// A stored number of a reading: DT as an en-US day number, D, Q and L as integers.
bool ReadDayNumber(const QString &aText, double &aValue)
{
    bool ok = false;
    // The C locale makes the point the decimal separator whatever language the user runs, so
    // "45123.5" reads as 45123.5; empty text gives false.
    aValue = QLocale::c().toDouble(aText, &ok);
    return ok;
}
bool ReadInteger(const QString &aText, double &aValue)
{
    bool ok = false;
    // The result lands in a double because the chart points are doubles; "12.5" is refused, not
    // rounded.
    aValue = aText.toInt(&ok);
    return ok;
}

} // namespace

// Gives the first entry in history order whose serial matches exactly. The reference is null when
// no history is loaded or nothing matches, so callers must test it.
IXMLDeviceStatusType TDiagnosticsPresenter::FindDeviceHistoryEntry(const QString &aSerial) const
{
    if (!DeviceStatusHistory)
        return {};
    for (int i = 0; i < DeviceStatusHistory->Count(); ++i) {
        IXMLDeviceStatusType entry = DeviceStatusHistory->DeviceStatus(i);
        if (entry->Get_Serial() == aSerial)
            return entry;
    }
    return {};
}

// Rebuilds the device list from the history and empties what depends on a picked device. Rows come
// out in history order, so a remembered sort has to be applied again afterwards, as TabChanged
// does.
void TDiagnosticsPresenter::ShowDeviceHistoryLists()
{
    fDevices.Items.clear();
    fDeviceHistory.Items.clear();
    fTroubleBits.Items.clear();
    fTroubleDescription.clear();
    fComment.clear();
    // Row numbers change meaning here; with the old one kept, UpdateDeviceComment could write to
    // whichever device now stands at that row.
    fSelectedDevice = -1;
    for (TDeviceChart &chart : fDeviceCharts)
        chart = TDeviceChart();
    fClearEnabled = !(fHost.UserIsVisitor && fHost.UserIsVisitor());
    if (!DeviceStatusHistory)
        return;
    for (int i = 0; i < DeviceStatusHistory->Count(); ++i) {
        const IXMLDeviceStatusType entry = DeviceStatusHistory->DeviceStatus(i);
        bool ok = false;
        const int loop = entry->Get_Loop().toInt(&ok);
        // The flags are indexed from 0, so loop "3" looks at fDHLoopsSelected[2]; "0", "5" or text
        // that is no number has no flag and is skipped.
        if (!ok || loop < 1 || loop > 4 || !fDHLoopsSelected[std::size_t(loop - 1)])
            continue;
        TListItemModel row;
        row.Caption = TranslateText(entry->Get_Device()); // QELT_TR_NOOP: stored device texts
        row.SubItems << entry->Get_Model() << entry->Get_Loop() << entry->Get_Serial() << entry->Get_M1()
                     << entry->Get_M2();
        // The row carries its entry because filtering and sorting make its number differ from the
        // history index.
        row.Data = entry;
        fDevices.Items.push_back(std::move(row));
    }
}

void TDiagnosticsPresenter::Refresh_DeviceHistory()
{
    fDeviceSort.DeviceSortRemembered = false;
    ClearHeaderSortImages(fDevices);
    ClearHeaderSortImages(fDeviceHistory);
    ShowDeviceHistoryLists();
    // ShowDeviceHistoryLists has just set fSelectedDevice to -1, so the row to restore comes from
    // fSelectedDeviceIndex. The new list may be shorter, hence the bound.
    if (fSelectedDeviceIndex != -1 && fSelectedDeviceIndex < int(fDevices.Items.size()))
        SelectDevice(fSelectedDeviceIndex);
}

void TDiagnosticsPresenter::ReapplyDeviceSort()
{
    if (fActiveTab != tabDeviceHistory || !fDeviceSort.DeviceSortRemembered)
        return;
    for (TListColumnModel &column : fDevices.Columns)
        column.Tag = 0;
    // The sort toggles the column's Tag: start it so that the toggle gives the remembered direction.
    fDevices.Columns[std::size_t(fDeviceSort.DeviceSortColumn)].Tag = fDeviceSort.DeviceSortAscending ? 0 : 1;
    SortListViewByColumn(fDeviceSort.DeviceSortColumn, fDevices, &fDeviceSort);
    ClearHeaderSortImages(fDeviceHistory);
}

void TDiagnosticsPresenter::TabChanged(int aTab)
{
    if (aTab == fActiveTab)
        return;
    // Must be set before ReapplyDeviceSort, which returns at once unless the device history is the
    // active tab.
    fActiveTab = aTab;
    if (aTab == tabDeviceHistory)
        ShowDeviceHistoryLists();
    ReapplyDeviceSort();
}

// Fills the details, the reading rows and the charts from the entry held by the row. False means
// the user was told that no data was found: the entry has no readings, or a value in one of them
// could not be read.
bool TDiagnosticsPresenter::SelectDevice(int aRow)
{
    if (aRow < 0 || std::size_t(aRow) >= fDevices.Items.size())
        return true; // a deselection changes nothing
    fSelectedDevice = aRow;
    const auto *ref = std::any_cast<IXMLDeviceStatusType>(&fDevices.Items[std::size_t(aRow)].Data);
    if (!ref || !*ref)
        return true;
    const IXMLDeviceStatusType entry = *ref;
    const auto fail = [this] {
        fPrompt.Inform(Tr(kNoData));
        return false;
    };
    ClearHeaderSortImages(fDeviceHistory);
    fDetails.Device = entry->Get_Device();
    fDetails.Model = entry->Get_Model();
    fDetails.Loop = entry->Get_Loop();
    fDetails.Serial = entry->Get_Serial();
    fDetails.Sensitivity = TranslateText(entry->Get_S()); // QELT_TR_NOOP: sensitivity names
    fDetails.Message1 = entry->Get_M1();
    fDetails.Message2 = entry->Get_M2();
    fDetails.ProductionDate = entry->Get_PD();
    const int count = entry->Count();
    if (count == 0)
        return fail();
    // The last reading is taken as the newest; count is above zero here, so the index is valid.
    const IXMLValueType newest = entry->Value(count - 1);
    fDetails.Dirty = newest->Get_D();
    fDetails.Quality = newest->Get_Q();
    fDetails.LastUpdate = DateTimeTextToLocal(newest->Get_DT());
    const bool co = IsCoModel(entry->Get_Model());
    fDetails.CoDays = co ? newest->Get_L() : Tr(kNotAvailableText);
    fComment = entry->Get_Comments();
    fDeviceHistory.Items.clear();
    fTroubleBits.Items.clear();
    fTroubleDescription.clear();
    // Runs backwards so that the newest reading heads the list. Each set bit gets its own row:
    // bits 5 (binary 101) give rows for bits 0 and 2, while bits 0 give one row with -1.
    for (int i = count - 1; i >= 0; --i) {
        const IXMLValueType reading = entry->Value(i);
        quint32 bits = 0;
        if (!ReadingBits(reading->Get_SB(), bits))
            return fail();
        if (bits == 0)
            AddDeviceHistoryRow(reading, -1, entry);
        for (int bit = 0; bit < 32; ++bit)
            if (bits & (quint32(1) << bit))
                AddDeviceHistoryRow(reading, bit, entry);
    }
    using TGetter = QString (IDeviceStatusHistory::TXMLValueType::*)();
    // The order must follow the chart indexes, since kind picks both the chart and its getter.
    const std::array<TGetter, 3> values{&IDeviceStatusHistory::TXMLValueType::Get_D,
                                        &IDeviceStatusHistory::TXMLValueType::Get_Q,
                                        &IDeviceStatusHistory::TXMLValueType::Get_L};
    for (std::size_t kind = 0; kind < fDeviceCharts.size(); ++kind) {
        TDeviceChart &chart = fDeviceCharts[kind];
        chart = TDeviceChart();
        // Without CO the life chart is skipped before its values are parsed, so an L that is no
        // number cannot fail a device of another model.
        chart.Visible = kind != chCoLife || co;
        if (!chart.Visible)
            continue;
        for (int i = 0; i < count; ++i) {
            const IXMLValueType reading = entry->Value(i);
            double x = 0, y = 0;
            if (!ReadDayNumber(reading->Get_DT(), x) || !ReadInteger(((*reading).*values[kind])(), y))
                return fail();
            chart.X.push_back(x);
            chart.Y.push_back(y);
        }
    }
    return true;
}

void TDiagnosticsPresenter::AddDeviceHistoryRow(const IXMLValueType &aReading, int aBit,
                                                const IXMLDeviceStatusType &aEntry)
{
    // -1 stands for a reading without state bits and looks up 0; bit 3 looks up 8.
    const quint32 bits = aBit < 0 ? 0 : quint32(1) << aBit;
    // At most one bit is passed, so the first result is enough; value(0) yields empty texts if
    // there is none.
    const TDeviceStateText state = ReadDeviceStateBits(bits, DeviceStateBitsData.data()).value(0);
    TListItemModel row;
    row.Caption = TranslateText(state.Type);       // QELT_TR_NOOP: lookup types and the reading rules' texts
    row.SubItems << TranslateText(state.Condition) // QELT_TR_NOOP: as above
                 << DateTimeTextToLocal(aReading->Get_DT());
    // Chosen from the untranslated type, so the image does not depend on the display language.
    row.ImageIndex = DeviceStatusImage(state.Type);
    row.Data = THistoryRowData{aEntry, aReading->Get_TB()};
    fDeviceHistory.Items.push_back(std::move(row));
}

void TDiagnosticsPresenter::SelectDeviceHistoryRow(int aRow)
{
    // Emptied before the checks, so that losing the selection leaves no troubles of the previous
    // row behind.
    fTroubleBits.Items.clear();
    fTroubleDescription.clear();
    if (aRow < 0 || std::size_t(aRow) >= fDeviceHistory.Items.size())
        return;
    const TListItemModel &row = fDeviceHistory.Items[std::size_t(aRow)];
    const auto *data = std::any_cast<THistoryRowData>(&row.Data);
    if (!data || !data->Entry)
        return;
    quint32 bits = 0;
    // A row with image 5 gets the "no troubles" line even when trouble bits are stored, and so
    // does a row whose bits are zero or unreadable.
    if (ReadingBits(data->TroubleBits, bits) && bits != 0 && row.ImageIndex != 5) {
        IDeviceStatusHistory::TXMLDeviceStatusType &entry = *data->Entry;
        const bool ownBit12 = OwnBit12(entry.Get_Model());
        for (const TDeviceTroubleText &trouble : ReadDeviceTroubleBits(bits, TroubleBitsTableFor(entry))) {
            TListItemModel item;
            item.ImageIndex = 4;
            // For models that OwnBit12 does not accept, this bit shows the fixed red LED texts
            // instead of the table's name and description.
            if (trouble.Bit == kRedLedBit && !ownBit12) {
                item.Caption = Tr(kRedLedText);
                item.SubItems << Tr(kRedLedFault);
            } else {
                item.Caption = TranslateText(trouble.Name);          // QELT_TR_NOOP: lookup names
                item.SubItems << TranslateText(trouble.Description); // QELT_TR_NOOP: lookup descriptions
            }
            fTroubleBits.Items.push_back(std::move(item));
        }
        return;
    }
    TListItemModel none;
    none.Caption = Tr(kNoTroublesText);
    none.SubItems << QStringLiteral("-");
    none.ImageIndex = 5;
    fTroubleBits.Items.push_back(std::move(none));
}

void TDiagnosticsPresenter::SelectTroubleBit(int aRow)
{
    // The description is the row's first sub-item, so the "no troubles" line shows "-"; a row out
    // of range empties the text.
    fTroubleDescription = aRow >= 0 && std::size_t(aRow) < fTroubleBits.Items.size()
                              ? fTroubleBits.Items[std::size_t(aRow)].SubItems.value(0)
                              : QString();
}

bool TDiagnosticsPresenter::UpdateDeviceComment(const QString &aComment)
{
    fError.clear();
    // With no device picked there is nothing to save, which counts as success.
    if (fSelectedDevice < 0 || std::size_t(fSelectedDevice) >= fDevices.Items.size() || !DeviceStatusHistory)
        return true;
    const auto *entry = std::any_cast<IXMLDeviceStatusType>(&fDevices.Items[std::size_t(fSelectedDevice)].Data);
    if (!entry || !*entry)
        return true;
    (*entry)->Set_Comments(aComment);
    fComment = aComment;
    // Entry and fComment already hold the new text, so a failed save changes only the result, not
    // what is in memory.
    return DeviceStatusHistory->OwnerDocument().SaveToFile(fFiles.GetDiagDeviceStatusHistory(fPanelName), fError);
}

bool TDiagnosticsPresenter::ClearDeviceHistory()
{
    fError.clear();
    // The visitor check is asked again because fClearEnabled dates from the last rebuild of the
    // list.
    if (!fClearEnabled || (fHost.UserIsVisitor && fHost.UserIsVisitor()) || !DeviceStatusHistory)
        return false;
    if (fPrompt.Ask(Tr(kClearQuestion), false) != TPromptAnswer::paYes)
        return false;
    DeviceStatusHistory->Clear();
    const bool ok =
        DeviceStatusHistory->OwnerDocument().SaveToFile(fFiles.GetDiagDeviceStatusHistory(fPanelName), fError);
    // Runs whether or not the save worked, so that the lists match the emptied history in memory.
    Refresh_DeviceHistory();
    return ok;
}

void TDiagnosticsPresenter::RefreshDeviceHistoryFromPanel()
{
    // Taken before the panel is read, because a rebuild of the list resets fSelectedDevice while
    // Refresh_DeviceHistory restores the row from this copy.
    fSelectedDeviceIndex = fSelectedDevice;
    ReadDiagnosticsFromPanel();
}
