// The diagnostics window without widgets: binding, polling, loop selections and the Loop Status,
// Analog Status, Mapping Errors and Advanced Counters tabs.
#include "diagnostics/DiagnosticsPresenter.h"

#include "devices/KAVPanelDevices.h"
#include "diagnostics/IDeviceStatusHistory.h"
#include "diagnostics/uDiagnostics_Advanced.h"
#include "diagnostics/uDiagnostics_MappingErrors.h"
#include "foundation/KAVFiles.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace {

constexpr char kCaptionText[] = QELT_TR_NOOP("Diagnostics for ");
constexpr char kLookupNotFound[] = QELT_TR_NOOP("Lookup not found");
constexpr char kCardText[] = QELT_TR_NOOP("Card");
constexpr char kLoopText[] = QELT_TR_NOOP("Loop");
constexpr char kConnectHint1[] =
    QELT_TR_NOOP("Set \"Printer/VQB\" type to option \"None/QELT\" on the Panel and in TOLC.");
constexpr char kConnectHint2[] =
    QELT_TR_NOOP("Set the \"RS232 TOLC Enable\" option on the panel before communicating");

QString Tr(const char *aText)
{
    return TranslateText(QString::fromUtf8(aText)); // QELT_TR_NOOP: marked where written
}

// A list model with its column captions.
TListViewModel MakeList(const char *aName, std::initializer_list<const char *> aCaptions)
{
    // The captions are translated once, when the presenter is built. The columns stay fixed after
    // that; a refresh replaces only the items.
    TListViewModel list;
    list.Name = QString::fromLatin1(aName);
    for (const char *caption : aCaptions)
        list.Columns.push_back({Tr(caption), 100});
    return list;
}

// The gauge text: actual "/" expected in decimal.
TLoopGauges::TGauge Gauge(const QString &aActual, const QString &aExpected)
{
    // toInt gives 0 for a text that is no number, so an empty reading shows as "0/0", and leading
    // zeros go: "007" and "127" become "7/127".
    TLoopGauges::TGauge gauge;
    gauge.Position = aActual.toInt();
    gauge.Maximum = aExpected.toInt();
    gauge.Caption = QString::number(gauge.Position) + QLatin1Char('/') + QString::number(gauge.Maximum);
    return gauge;
}

} // namespace

TDiagnosticsPresenter::TDiagnosticsPresenter(TDiagnosticsHost aHost, TDiagnosticsEnvironment aEnvironment,
                                             const TKAVFiles &aFiles, TUserPrompt &aPrompt)
    : fHost(std::move(aHost)), fEnvironment(std::move(aEnvironment)), fFiles(aFiles), fPrompt(aPrompt)
{
    fLoopStatus = MakeList("lvLoopStatus", {QELT_TR_NOOP("Type"), QELT_TR_NOOP("Loop"),
                                            QELT_TR_NOOP("Description"), QELT_TR_NOOP("Date Time")});
    fDevices = MakeList("lvDevices", {QELT_TR_NOOP("Device"), QELT_TR_NOOP("Model"), QELT_TR_NOOP("Loop"),
                                      QELT_TR_NOOP("S/N"), QELT_TR_NOOP("Message 1"), QELT_TR_NOOP("Message 2")});
    fDeviceStatus =
        MakeList("lvDeviceStatus",
                 {QELT_TR_NOOP("Status"), QELT_TR_NOOP("Condition"), QELT_TR_NOOP("Model"), QELT_TR_NOOP("Device"),
                  QELT_TR_NOOP("S/N"), QELT_TR_NOOP("Message 1"), QELT_TR_NOOP("Message 2"), QELT_TR_NOOP("Loop"),
                  QELT_TR_NOOP("Quality"), QELT_TR_NOOP("Retries(Current)"), QELT_TR_NOOP("Retries(24 Hours)"),
                  QELT_TR_NOOP("% Dirty"), QELT_TR_NOOP("CO Running Days"), QELT_TR_NOOP("Production Date")});
    fDeviceHistory = MakeList("lvDeviceHistory",
                              {QELT_TR_NOOP("Status"), QELT_TR_NOOP("Condition"), QELT_TR_NOOP("Date Time")});
    fTroubleBits = MakeList("lvInternalTroublebits", {QELT_TR_NOOP("Description")});
    fCounters = MakeList("lvMessageCounters", {QELT_TR_NOOP("Message Description"), QELT_TR_NOOP("Loop"),
                                               QELT_TR_NOOP("Count"), QELT_TR_NOOP("Error")});
    for (int loop = 0; loop < 4; ++loop)
        fMappingErrors[std::size_t(loop)] = MakeList("lvMappingErrorLoop", {QELT_TR_NOOP("Map Error History")});
    // The layout decides how a status record is read: its length (21 or 8 bytes), the bits that
    // tell which loops are available and the IDs of the mapping conditions. HideMappingIndicators
    // takes it again before each loading of the loop status.
    fFourLoopLayout = fEnvironment.Version() >= FourLoopDatabaseVersion;
}

bool TDiagnosticsPresenter::Try(const std::function<void()> &aStep)
{
    // Runs one step and turns an exception into text. The text is added to fError on a line of its
    // own and nothing is cleared here, so a method that reports several steps must clear fError
    // before its first one.
    QString error;
    const bool ok = FalseOnError(error, [&] {
        aStep();
        return true;
    });
    if (!ok)
        fError = fError.isEmpty() ? error : fError + QLatin1Char('\n') + error;
    return ok;
}

// ---- Binding and life ----

bool TDiagnosticsPresenter::SetDiagnosticsPanel(const QString &aPanelName)
{
    fDeviceSort = TDeviceSortMemory();
    // fBound tells a first call from a repeated one: an empty name equals the initial fPanelName,
    // and without the flag a first binding to "" would be skipped.
    const bool rebind = !fBound || aPanelName != fPanelName;
    fPanelName = aPanelName;
    fBound = true;
    fError.clear();
    const TKAVFiles &files = fFiles;
    // "ok &= Try(...)" evaluates its right side even when ok is already false, so one document
    // that fails does not keep the later ones from being bound. Writing "ok = ok && Try(...)"
    // would stop at the first failure. The lookups and environments are set on each call, the
    // files only on a rebind.
    bool ok = true;
    TLoopProgress::Instance().SetEnvironment(fEnvironment);
    if (rebind)
        ok &= Try([&] { TLoopProgress::Instance().SetFilename(files.GetDiagLoopProgressFileName(aPanelName)); });
    ok &= Try([&] { TPanelStatus::Create(&fLookupOwner, fEnvironment); });
    if (rebind)
        ok &= Try([&] { TPanelStatus::Instance().SetFileName(files.GetDiagLoopStatusFileName(aPanelName)); });
    ok &= Try([&] {
        LoadDeviceStatusLookups(&fLookupOwner, files.GetDiagDeviceStatusHistory(aPanelName), fEnvironment);
    });
    if (rebind)
        ok &= Try(
            [&] { DeviceStatusHistory = LoadDeviceStatusHistory(files.GetDiagDeviceStatusHistory(aPanelName)); });
    TAnalogStatus::Instance().SetEnvironment(fEnvironment);
    if (rebind)
        ok &= Try([&] { TAnalogStatus::Instance().SetFilename(files.GetDiagAnalogStatusFileName(aPanelName)); });
    ok &= Try([&] { TMappingError::Create(&fLookupOwner, fEnvironment); });
    if (rebind)
        ok &= Try([&] { TMappingError::Instance().SetFilename(files.GetDiagMappingErrorsFileName(aPanelName)); });
    ok &= Try([&] { TMessageCounter::Create(&fLookupOwner, fEnvironment); });
    if (rebind)
        ok &= Try(
            [&] { TMessageCounter::Instance().SetFilename(files.GetDiagMessageCountersFileName(aPanelName)); });
    return ok;
}

bool TDiagnosticsPresenter::InitializeDiagnostics()
{
    // LoadAnalogHistory appends to the series, so they are emptied and the counter set back first;
    // otherwise showing the window a second time would draw the history twice. The initial spans
    // hold until a newest point sets the axis.
    fAnalogPointCount = 0;
    for (TAnalogSeries &series : fAnalog)
        series = TAnalogSeries();
    for (std::size_t chart = 0; chart < fAnalog.size(); ++chart)
        fAnalog[chart].AxisMaximum = InitialAnalogSpan[chart];
    fError.clear();
    fActiveTab = tabLoopStatus;
    // The order matters. LoadLoopStatusAtShow fills fAvailableAtShow, which
    // UpdateLoopSelections(true) reads, and the selections it sets decide which loops the device
    // status, counters and device history show below. An exception in one of these three steps
    // skips the rest of the group, but not the groups after it.
    bool ok = Try([&] {
        LoadLoopStatusAtShow();
        Refresh_LoopProgress();
        UpdateLoopSelections(true);
    });
    // The call stands to the left of "&& ok" so that it is made even after an earlier failure; the
    // same holds for the Try below.
    ok = Refresh_DeviceStatus() && ok;
    ok = Try([&] {
             Refresh_MappingErrors();
             Refresh_MessageCounters();
             LoadAnalogHistory();
             ShowDeviceHistoryLists();
         })
         && ok;
    SetDiagnosticsStatusPeriod();
    return ok;
}

void TDiagnosticsPresenter::SetDiagnosticsStatusPeriod()
{
    fRefreshRate = fHost.RefreshRateMs ? fHost.RefreshRateMs() : 3000;
    if (fHost.StatusPollOpened)
        fHost.StatusPollOpened(fRefreshRate);
    // The host is given the plain period, while the label shows the doubled one in whole seconds:
    // 3000 ms gives 3000 * 2 / 1000 = 6 sec. Halves round up, so 1250 ms gives 2.5 and shows 3
    // sec.
    fRefreshRateText = QStringLiteral("(Refresh Rate: %1 sec)").arg(std::lround(fRefreshRate * 2 / 1000.0));
}

void TDiagnosticsPresenter::ConnectClicked()
{
    if (fHost.ConnectDisconnect)
        fHost.ConnectDisconnect();
    // A connect sets the session's plain period: the window's doubled one comes back.
    if (fHost.StatusPollOpened)
        fHost.StatusPollOpened(fRefreshRate);
}

bool TDiagnosticsPresenter::Close()
{
    fError.clear();
    if (fHost.StatusPollClosed)
        fHost.StatusPollClosed(fRefreshRate);
    // The loop status is saved here and not in SaveReadings, so the periodic save leaves it out.
    // Exists() is asked before Instance(), and a keeper without a document is passed over.
    bool ok = true;
    if (TPanelStatus::Exists() && TPanelStatus::Instance().XMLLoopStatus())
        ok &= Try([] { TPanelStatus::Instance().Save(); });
    return SaveReadingsAfter(ok);
}

bool TDiagnosticsPresenter::SaveReadings()
{
    fError.clear();
    return SaveReadingsAfter(true);
}

bool TDiagnosticsPresenter::SaveReadingsAfter(bool ok)
{
    // fError is not cleared here, because Close may already have put the error of the loop status
    // in it. The ok handed in carries that earlier result through to the answer.
    if (TLoopProgress::Exists() && TLoopProgress::Instance().XMLLoopProgress())
        ok &= Try([] { TLoopProgress::Instance().Save(); });
    if (TAnalogStatus::Exists() && TAnalogStatus::Instance().XMLAnalogStatus()) {
        QString error;
        if (!TAnalogStatus::Instance().Save(error)) {
            fError += error;
            ok = false;
        }
    }
    return ok;
}

// ---- Frame ----

QString TDiagnosticsPresenter::Caption() const
{
    return Tr(kCaptionText) + (fHost.CurrentPanelName ? fHost.CurrentPanelName() : QString());
}

bool TDiagnosticsPresenter::TabVisible(int aTab) const
{
    switch (aTab) {
    case tabMappingErrors:
        // The tab follows the indicators on the loops: it is hidden as soon as
        // HideMappingIndicators has run and comes back when FollowMappingBits finds a mapping bit
        // set for at least one loop.
        return std::any_of(fLoops.begin(), fLoops.end(),
                           [](const TLoopGauges &loop) { return loop.MappingIndicatorsVisible; });
    case tabAdvancedCounters: return fHost.AdvancedCounters && fHost.AdvancedCounters();
    default: return aTab >= 0 && aTab < TabCount;
    }
}

int TDiagnosticsPresenter::HelpContext(int aTab) const
{
    // An index outside the tabs gets the help of the first tab instead of reading past the array.
    return aTab >= 0 && aTab < TabCount ? DiagnosticsHelpContexts[std::size_t(aTab)] : DiagnosticsHelpContexts[0];
}

void TDiagnosticsPresenter::Help(int aTab) const
{
    if (fHost.ShowHelp)
        fHost.ShowHelp(HelpContext(aTab));
}

QString TDiagnosticsPresenter::ConnectHint(bool aSerialConnection) const
{
    return aSerialConnection ? Tr(kConnectHint1) + QStringLiteral("\r\n") + Tr(kConnectHint2) : QString();
}

// ---- Loop selections ----

bool TDiagnosticsPresenter::Available(int aLoop) const
{
    // Loop 1 counts as present without asking. For the others the live status record answers while
    // connected or connecting, and otherwise the flags taken from the stored record at show. The
    // flags start at loop 2 (loop 2 is index 0, loop 4 index 2), so aLoop must not exceed 4.
    if (aLoop <= 1)
        return true;
    if (fHost.ConnectedOrConnecting && fHost.ConnectedOrConnecting() && TPanelStatus::Exists()) {
        const TPanelStatus &status = TPanelStatus::Instance();
        return aLoop == 2   ? status.Loop2Available()
               : aLoop == 3 ? status.Loop3Available()
                            : status.Loop4Available();
    }
    return fAvailableAtShow[std::size_t(aLoop - 2)];
}

void TDiagnosticsPresenter::UpdateLoopSelections(bool IsFormShow)
{
    // This overwrites all three groups of ticks, including those the user has cleared.
    // OfferReadLoops is the gentler way to add loops while the window is in use.
    for (int loop = 1; loop <= 4; ++loop) {
        bool selected = true;
        if (loop > 1) {
            if (IsFormShow || !TPanelStatus::Exists())
                selected = fAvailableAtShow[std::size_t(loop - 2)];
            else {
                const TPanelStatus &status = TPanelStatus::Instance();
                selected = loop == 2   ? status.Loop2Available()
                           : loop == 3 ? status.Loop3Available()
                                       : status.Loop4Available();
            }
            // A loop whose devices were read is offered even when the status record does not
            // report it; its devices could not be listed otherwise.
            selected = selected || LoopRead(loop);
        }
        fLoopBoxVisible[std::size_t(loop - 1)] = selected;
        fLoopsSelected[std::size_t(loop - 1)] = selected;
        fACLoopsSelected[std::size_t(loop - 1)] = selected;
        fDHLoopsSelected[std::size_t(loop - 1)] = selected;
    }
}

bool TDiagnosticsPresenter::LoopRead(int aLoop) const
{
    TKAVPanelDevices *panel = fHost.DiagnosticPanel ? fHost.DiagnosticPanel() : nullptr;
    if (!panel)
        return false;
    try {
        // The loop count is checked first, so the panel is not asked for the devices of a loop it
        // does not have. An exception while asking counts as "not read", which lets callers use
        // this without a Try.
        return aLoop <= panel->GetNumOfLoop() && panel->GetNumDevices(aLoop) > 0;
    } catch (const std::exception &) {
        return false;
    }
}

void TDiagnosticsPresenter::OfferReadLoops()
{
    for (int loop = 2; loop <= 4; ++loop) {
        const std::size_t i = std::size_t(loop - 1);
        // A loop already offered is skipped, so a box the user has cleared stays cleared after a
        // read. The search starts at loop 2 because the box of loop 1 is shown from the start.
        if (fLoopBoxVisible[i] || !LoopRead(loop))
            continue;
        fLoopBoxVisible[i] = true;
        fLoopsSelected[i] = fACLoopsSelected[i] = fDHLoopsSelected[i] = true;
    }
}

void TDiagnosticsPresenter::LoopCheckBoxChanged(char aGroup, int aLoop, bool aChecked)
{
    if (aLoop < 1 || aLoop > 4)
        return;
    const std::size_t index = std::size_t(aLoop - 1);
    switch (aGroup) {
    case 'D':
        fLoopsSelected[index] = aChecked;
        // Refresh_DeviceStatus reports through fError, so an older message is removed first. Its
        // result is not returned here; the caller finds a failure in Error().
        fError.clear();
        Refresh_DeviceStatus();
        break;
    case 'A':
        fACLoopsSelected[index] = aChecked;
        Refresh_MessageCounters();
        break;
    case 'H':
        fDHLoopsSelected[index] = aChecked;
        // The list is about to be rebuilt in document order, so the remembered sort and the sort
        // marks in the headers would no longer match the rows.
        fDeviceSort.DeviceSortRemembered = false;
        ClearHeaderSortImages(fDevices);
        ClearHeaderSortImages(fDeviceHistory);
        ShowDeviceHistoryLists();
        break;
    default: break;
    }
}

// ---- Loop Status ----

bool TDiagnosticsPresenter::MappingHiddenByEdition() const
{
    const TChannel channel = fEnvironment.Edition();
    return channel == KAV_QYX || channel == KAV_WRT;
}

int TDiagnosticsPresenter::MappingEnabledLoop(int aID) const
{
    // The IDs count bits from the highest of byte 0: ID = 8 * byte + 8 - bit. In the four-loop
    // layout ID 33 is byte 4, bit 7 (32 + 8 - 7) and gives loop 1, and ID 36 gives loop 4. In the
    // smaller layout ID 10 is byte 1, bit 6 and gives loop 1, ID 11 loop 2.
    if (fFourLoopLayout)
        return aID >= 33 && aID <= 36 ? aID - 32 : 0;
    return aID == 10 || aID == 11 ? aID - 9 : 0;
}

void TDiagnosticsPresenter::HideMappingIndicators()
{
    for (TLoopGauges &loop : fLoops)
        loop.MappingIndicatorsVisible = false;
    // The layout is taken again here, so this must run before a record is read: LoopStatusBytes
    // and MappingEnabledLoop both depend on it.
    fFourLoopLayout = fEnvironment.Version() >= FourLoopDatabaseVersion;
}

void TDiagnosticsPresenter::FollowMappingBits(const TLoopStatusRecord &aBytes, bool aApplyEdition)
{
    // Returning early leaves the indicators hidden, because both callers have run
    // HideMappingIndicators before.
    if (aApplyEdition && MappingHiddenByEdition())
        return;
    for (int byte = 0; byte < LoopStatusBytes(); ++byte)
        for (int bit = 0; bit < 8; ++bit) {
            const int loop = MappingEnabledLoop(8 * byte + 8 - bit);
            if (loop > 0)
                fLoops[std::size_t(loop - 1)].MappingIndicatorsVisible = IsBitOn(aBytes[std::size_t(byte)], bit);
        }
}

void TDiagnosticsPresenter::LoadLoopStatusAtShow()
{
    HideMappingIndicators();
    TPanelStatus &status = TPanelStatus::Instance();
    const IXMLLoopStatusType root = status.XMLLoopStatus();
    fLoopStatus.Items.clear();
    fAvailableAtShow.fill(false);
    for (std::size_t loop = 0; loop < fLoops.size(); ++loop)
        fLoops[loop].PanelVisible = loop == 0;
    if (!root)
        return;
    fLoopStatusLastUpdate = DateTimeTextToLocal(root->Get_LastUpdate());
    if (root->Count() == 0)
        return;
    TLoopStatusRecord record{};
    status.XMLToLoopStatusRecordTo(*root->LoopStatusItem(0), record);
    if (fFourLoopLayout) {
        // Loops 2, 3 and 4 are bits 6, 5 and 4 of byte 15, since 8 - 2 = 6 and 8 - 4 = 4. The
        // smaller layout knows only loop 2, in bit 3 of byte 7; the flags of loops 3 and 4 then
        // stay false from the fill above.
        for (int loop = 2; loop <= 4; ++loop)
            fAvailableAtShow[std::size_t(loop - 2)] = IsBitOn(record[15], 8 - loop);
    } else
        fAvailableAtShow[0] = IsBitOn(record[7], 3);
    for (int loop = 2; loop <= 4; ++loop)
        fLoops[std::size_t(loop - 1)].PanelVisible = fAvailableAtShow[std::size_t(loop - 2)];
    // Going from bit 7 down to bit 0 lists the conditions in rising order of their IDs.
    for (int byte = 0; byte < LoopStatusBytes(); ++byte)
        for (int bit = 7; bit >= 0; --bit) {
            if (!IsBitOn(record[std::size_t(byte)], bit))
                continue;
            if (MappingEnabledLoop(8 * byte + 8 - bit) > 0 && MappingHiddenByEdition())
                continue;
            AddLoopStatusRowWithStart(byte, bit);
        }
    FollowMappingBits(record, true);
}

void TDiagnosticsPresenter::AddLoopStatusRowWithStart(int aByte, int aBit)
{
    TPanelStatus &status = TPanelStatus::Instance();
    const IXMLLoopStatusType root = status.XMLLoopStatus();
    const int count = root ? root->Count() : 0;
    if (count == 0)
        return;
    TLoopStatusRecord record{};
    // The condition lasts since the oldest item of the run of items, from the newest on, that has it.
    for (int p = 0; p < count; ++p) {
        // Item 0 is the newest, so p + 1 is the next older item. If the bit is on in items 0 to 2
        // and off in item 3, the loop stops at p = 2 and item 2 gives the start time. If three
        // items all have it, the last one is compared with itself, the loop ends and item 2 is
        // taken as count - 1. The caller has already found the bit set in item 0.
        const int compared = p + 1 < count && p < 2000 ? p + 1 : p;
        status.XMLToLoopStatusRecordTo(*root->LoopStatusItem(compared), record);
        if (!IsBitOn(record[std::size_t(aByte)], aBit)) {
            AddLoopStatusRow(8 * aByte + 8 - aBit, p);
            return;
        }
    }
    AddLoopStatusRow(8 * aByte + 8 - aBit, count - 1);
}

void TDiagnosticsPresenter::AddLoopStatusRow(int aID, int aItem)
{
    TPanelStatus &status = TPanelStatus::Instance();
    TClientDataSet *lookup = status.LoopStatusLookup();
    TListItemModel row;
    if (!lookup || !lookup->FindKey(qint32(aID))) {
        row.Caption = Tr(kLookupNotFound);
        fLoopStatus.Items.push_back(std::move(row));
        return;
    }
    const qint32 loop = lookup->AsInteger(QStringLiteral("Loop"));
    // Conditions of the card (loop 0) and of loops 1 to 3 pass, as does ID 29 whatever its loop. A
    // condition of loop 4 passes only when at least one of loops 2 to 4 is available.
    const bool shown =
        (loop >= 0 && loop <= 3) || aID == 29 || (loop > 1 && (Available(2) || Available(3) || Available(4)));
    if (!shown)
        return;
    const QString type = lookup->AsString(QStringLiteral("StatusType"));
    row.Caption = TranslateText(type); // QELT_TR_NOOP: lookup texts, in the table
    // Stored as an int on purpose: Refresh_LoopStatus finds the row to remove with any_cast<int>,
    // which would not match another integer type.
    row.Data = aID;
    row.SubItems << (loop == 0 ? Tr(kCardText) : Tr(kLoopText) + QString::number(loop));
    row.SubItems << TranslateText(lookup->AsString(QStringLiteral("Description"))); // QELT_TR_NOOP
    const IXMLLoopStatusType root = status.XMLLoopStatus();
    row.SubItems << DateTimeTextToLocal(root->LoopStatusItem(aItem)->Get_DateTime());
    const std::optional<TStatusType> kind = StatusTypeFromName(type);
    // A status type that StatusTypeFromName does not know gets image index -1; the row itself is
    // still added.
    row.ImageIndex = kind ? StatusTypeImageIndex(*kind) : -1;
    fLoopStatus.Items.push_back(std::move(row));
}

void TDiagnosticsPresenter::Refresh_LoopStatus()
{
    HideMappingIndicators();
    for (std::size_t loop = 1; loop < fLoops.size(); ++loop)
        fLoops[loop].PanelVisible = false;
    TPanelStatus &status = TPanelStatus::Create(&fLookupOwner);
    LightLed(ledLoopStatus);
    const IXMLLoopStatusType root = status.XMLLoopStatus();
    if (!root)
        return;
    fLoopStatusLastUpdate = DateTimeTextToLocal(root->Get_LastUpdate());
    // From here on only the difference between the two newest items is applied to the list that
    // LoadLoopStatusAtShow has built. With a single item there is nothing to compare and the rows
    // stay. Call this once per stored change: a second call on the same two items would add the
    // new rows again, and a pair left out would never show.
    if (root->Count() <= 1)
        return;
    fLoops[1].PanelVisible = status.Loop2Available();
    if (fFourLoopLayout) {
        fLoops[2].PanelVisible = status.Loop3Available();
        fLoops[3].PanelVisible = status.Loop4Available();
    }
    TLoopStatusRecord newer{}, older{};
    status.XMLToLoopStatusRecordTo(*root->LoopStatusItem(0), newer);
    status.XMLToLoopStatusRecordTo(*root->LoopStatusItem(1), older);
    for (int byte = 0; byte < LoopStatusBytes(); ++byte)
        for (int bit = 7; bit >= 0; --bit) {
            const bool now = IsBitOn(newer[std::size_t(byte)], bit);
            if (now == IsBitOn(older[std::size_t(byte)], bit))
                continue;
            const int id = 8 * byte + 8 - bit;
            // The condition was off in item 1 and is on in item 0, so it began with item 0 and
            // takes that item's time. No search for its start is needed as at show.
            if (now)
                AddLoopStatusRow(id, 0);
            else {
                auto found = std::find_if(fLoopStatus.Items.begin(), fLoopStatus.Items.end(),
                                          [&](const TListItemModel &row) {
                                              // The pointer form of any_cast gives null for a row
                                              // without an int, such as a "Lookup not found" row,
                                              // where the reference form would throw.
                                              const int *data = std::any_cast<int>(&row.Data);
                                              return data && *data == id;
                                          });
                if (found != fLoopStatus.Items.end())
                    fLoopStatus.Items.erase(found);
            }
        }
    FollowMappingBits(newer, true);
}

void TDiagnosticsPresenter::Refresh_LoopProgress()
{
    LightLed(ledLoopProgress);
    const IXMLLoopProgressType root = TLoopProgress::Instance().XMLLoopProgress();
    if (!root)
        return;
    fLoopProgressLastUpdate = DateTimeTextToLocal(root->Get_LastUpdate());
    for (int i = 0; i < root->Count(); ++i) {
        const IXMLLoopProgressItemType item = root->LoopProgressItem(i);
        // A loop text that is no number becomes 0 and is skipped by the range check. Loops without
        // an item in the document keep the gauges they had.
        const int loop = item->Get_Loop().toInt();
        if (loop < 1 || loop > 4)
            continue;
        TLoopGauges &gauges = fLoops[std::size_t(loop - 1)];
        gauges.Rows[0] = Gauge(item->Get_ActDevices(), item->Get_expDevices());
        // This row is measured against the expected devices as well, so the first two gauges share
        // one maximum.
        gauges.Rows[1] = Gauge(item->Get_ActSerial(), item->Get_expDevices());
        gauges.Rows[2] = Gauge(item->Get_actMapping(), item->Get_expMapping());
        gauges.Rows[3] = Gauge(item->Get_ActEOL(), item->Get_expEOL());
    }
}

// ---- Analog Status ----

void TDiagnosticsPresenter::AddAnalogPoint(int aIndex)
{
    const IXMLAnalogStatusType root = TAnalogStatus::Instance().XMLAnalogStatus();
    if (!root || aIndex < 0 || aIndex >= root->Count())
        return;
    const IXMLAnalogStatusItemType item = root->AnalogStatusItem(aIndex);
    // The document holds hundredths: a stored 12050 is drawn as 120.5. The third value is also
    // multiplied by 1000, so a stored 45 becomes 0.45 and is drawn as 450.
    const std::array<double, 3> values{item->Get_AC() / 100.0, item->Get_BV() / 100.0,
                                       item->Get_CC() / 100.0 * 1000};
    const QString label = DateTimeTextToLocal(item->Get_DateTime(), QStringLiteral("hh:mm:ss"));
    for (std::size_t chart = 0; chart < fAnalog.size(); ++chart) {
        TAnalogSeries &series = fAnalog[chart];
        series.X.push_back(fAnalogPointCount);
        series.Y.push_back(values[chart]);
        series.Labels << label;
        // Once a series holds more than MaxAnalogPoints, its oldest point goes from X, Y and
        // Labels together, which keeps the three the same length. X is a running count and is not
        // renumbered, so it keeps growing past the limit.
        if (series.X.size() > std::size_t(MaxAnalogPoints)) {
            series.X.erase(series.X.begin());
            series.Y.erase(series.Y.begin());
            series.Labels.removeFirst();
        }
    }
    fAnalogPointCount += 1;
    // Index 0 is the newest reading. While the history loads, older points skip this step, so the
    // search for the maximum runs once at the end instead of for each point. Y cannot be empty
    // here, as a value was just added. A highest value of 120 gives an axis up to 132.
    if (aIndex == 0)
        for (std::size_t chart = 0; chart < fAnalog.size(); ++chart) {
            TAnalogSeries &series = fAnalog[chart];
            // A series of zeros keeps the initial span rather than an axis of 0..0.
            const double top = 1.1 * *std::max_element(series.Y.begin(), series.Y.end());
            series.AxisMaximum = top > 0 ? top : InitialAnalogSpan[chart];
            series.LatestValue = FloatToStrUS(values[chart]);
        }
}

void TDiagnosticsPresenter::LoadAnalogHistory()
{
    const IXMLAnalogStatusType root = TAnalogStatus::Instance().XMLAnalogStatus();
    if (!root)
        return;
    fAnalogLastUpdate = DateTimeTextToLocal(root->Get_LastUpdate());
    // From the oldest item to the newest: the points get rising X values, and item 0 comes last,
    // which sets the axes and the latest values for the whole history.
    for (int index = root->Count() - 1; index >= 0; --index)
        AddAnalogPoint(index);
}

void TDiagnosticsPresenter::Refresh_AnalogStatus()
{
    LightLed(ledAnalogStatus);
    const IXMLAnalogStatusType root = TAnalogStatus::Instance().XMLAnalogStatus();
    if (!root)
        return;
    fAnalogLastUpdate = DateTimeTextToLocal(root->Get_LastUpdate());
    // Each call appends a point, whether or not the newest item has changed, so it belongs after a
    // new reading and not after a mere repaint.
    AddAnalogPoint(0);
}

bool TDiagnosticsPresenter::ClearAnalog()
{
    fError.clear();
    const bool ok = TAnalogStatus::Instance().ClearXML(fError);
    // The charts are emptied even when clearing the document failed. The point counter, the axis
    // maximum and the latest value are kept, so the next point continues the X count.
    for (TAnalogSeries &series : fAnalog) {
        series.X.clear();
        series.Y.clear();
        series.Labels.clear();
    }
    return ok;
}

TAnalogLayout TDiagnosticsPresenter::AnalogLayout(int aClientWidth, int aClientHeight)
{
    TAnalogLayout layout;
    // The 10 and 20 pixels taken off leave room for the gap of 10 between the panels. A client
    // area of 1000 by 600 gives panels of 490 by 280, at (0, 0), (500, 0), (0, 290) and (500,
    // 290).
    layout.Width = int(std::lround(aClientWidth / 2.0 - 10));
    layout.Height = int(std::lround(aClientHeight / 2.0 - 20));
    layout.Positions = {QPoint(0, 0), QPoint(layout.Width + 10, 0), QPoint(0, layout.Height + 10),
                        QPoint(layout.Width + 10, layout.Height + 10)};
    return layout;
}

// ---- Mapping Errors ----

void TDiagnosticsPresenter::Refresh_MappingErrors()
{
    LightLed(ledMappingErrors);
    // The lists are emptied before the document is looked at, so without one the tab shows nothing
    // rather than the errors of an earlier panel.
    for (TListViewModel &list : fMappingErrors)
        list.Items.clear();
    TMappingError &errors = TMappingError::Instance();
    const IXMLMappingErrorsType root = errors.XMLMappingErrors();
    if (!root)
        return;
    fMappingLastUpdate = DateTimeTextToLocal(root->Get_LastUpdate());
    TClientDataSet *lookup = errors.MappingErrorsLookup();
    for (int i = 0; i < root->Count(); ++i) {
        const IXMLMappingErrorType item = root->MappingError(i);
        const int loop = item->Get_Loop().toInt();
        if (loop < 1 || loop > 4)
            continue;
        TListItemModel row;
        bool ok = false;
        const qint32 code = item->Get_Error().toInt(&ok);
        if (ok && lookup && lookup->FindKey(code)) {
            row.Caption = TranslateText(lookup->AsString(QStringLiteral("MapError"))); // QELT_TR_NOOP
            // The row keeps its document item as data, and SelectMappingError hands the whole row
            // to the keeper to get the description. A row whose code is no number or is not in the
            // lookup has no such data.
            row.Data = item;
        } else
            row.Caption = Tr(kLookupNotFound);
        fMappingErrors[std::size_t(loop - 1)].Items.push_back(std::move(row));
    }
}

void TDiagnosticsPresenter::SelectMappingError(int aLoop, int aRow)
{
    if (aLoop < 1 || aLoop > 4)
        return;
    const TListViewModel &list = fMappingErrors[std::size_t(aLoop - 1)];
    // A row outside the list, such as -1 for no selection, leaves the last description standing.
    if (aRow < 0 || aRow >= int(list.Items.size()))
        return;
    fMappingDescription = TranslateText( // QELT_TR_NOOP: the lookup's descriptions
        TMappingError::Instance().GetMappingErrorDescription(list.Items[std::size_t(aRow)]));
}

// ---- Advanced Counters ----

void TDiagnosticsPresenter::Refresh_MessageCounters()
{
    fCounters.Items.clear();
    LightLed(ledMessageCounters);
    // The rows are rebuilt in document order, so a sort mark left in the header would be wrong.
    ClearHeaderSortImages(fCounters);
    TMessageCounter &counters = TMessageCounter::Instance();
    const IXMLMessageCountersType root = counters.XMLMessageCounters();
    if (!root)
        return;
    fCountersLastUpdate = DateTimeTextToLocal(root->Get_LastUpdate());
    TClientDataSet *lookup = counters.MessageCountersLookup();
    for (int i = 0; i < root->Count(); ++i) {
        const IXMLMessageCounterType item = root->MessageCounter(i);
        const qint32 loop = item->Get_Loop();
        // The filter works on the ticks of this tab alone. A changed tick takes effect because
        // LoopCheckBoxChanged calls this method again, which rebuilds the list from the document.
        if (loop < 1 || loop > 4 || !fACLoopsSelected[std::size_t(loop - 1)])
            continue;
        TListItemModel row;
        if (!lookup || !lookup->FindKey(qint32(item->Get_ID()))) {
            row.Caption = Tr(kLookupNotFound);
            fCounters.Items.push_back(std::move(row));
            continue;
        }
        // The casts to quint32 matter for large counts: a stored -1 shows as 4294967295 instead of
        // a negative number.
        row.Caption = TranslateText(lookup->AsString(QStringLiteral("Msg"))); // QELT_TR_NOOP
        // The counts are unsigned on the panel; the file keeps them as it got them.
        row.SubItems << QString::number(loop) << QString::number(quint32(item->Get_Count()))
                     << QString::number(quint32(item->Get_Error()));
        row.ImageIndex = item->Get_Error() <= 0 ? 2 : 4;
        fCounters.Items.push_back(std::move(row));
    }
}
