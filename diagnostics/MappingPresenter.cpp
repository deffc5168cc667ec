/*
 * Drives the loop mapping window: it builds the map of the chosen loop, describes each grid cell,
 * and carries out selection, editing, Accept All and a new mapping read. BuildMap picks the
 * layout, and later changes mostly recolour the objects already placed. Selecting a cell pairs the
 * installed device with its configured counterpart and registers the latter for the edit rules,
 * whose value changes then recolour the cell. A read drops the device pointers first, and its end
 * posts a message, so the rebuild happens from the event loop and not inside the read's callback.
 */
#include "diagnostics/MappingPresenter.h"

#include "devices/DeviceRecordConversions.h"
#include "devices/DeviceTypes.h"
#include "devices/KAVPanelDevices.h"
#include "devices/PropDevice.h"
#include "diagnostics/MappingColours.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/WindowMessages.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace {

constexpr int kMaxLoops = 4;
// The widest device a DZQ group or a releasing module spans: Accept All never deletes more.
constexpr int kMaxDeviceSpan = 20;

const char kModuleDetectorText[] = "A module cannot be compared to a detector!";
const char kAcceptAllQuestion[] =
    "Accepting All may result in the modification of expected devices.\r\nDo you wish to proceed?";
const char kMappingUploadSuccessful[] = "Mapping upload successful";
constexpr char kReadNotCompleted[] =
    QELT_TR_NOOP("The mapping read did not complete: the map shows the last complete mapping.");
constexpr char kReadNotStarted[] =
    QELT_TR_NOOP("The mapping read did not start: the map shows the last complete mapping.");

} // namespace

QString IncompleteMappingWarning()
{
    return QStringLiteral("Although Mapping is enabled for this loop, "
                          "the mapping information retrieved from the panel is incomplete. "
                          "The loop devices will be displayed in an unmapped format."
                          "\r\r"
                          "Wait for the panel to finish mapping and retrieve data again "
                          "to display loop devices in a mapped format.");
}

int EvenAtLeast(int a, int b)
{
    // 25 and 16 give 26, and 18 and 16 stay 18. With the header at index 0, an even count makes
    // the last index odd, which is a device row or column.
    const int m = std::max(a, b);
    return m % 2 ? m + 1 : m;
}

TMapPresenter::TMapPresenter(TMapEnvironment aEnvironment, TUserPrompt &aPrompt)
    : fEnv(std::move(aEnvironment)), fPrompt(aPrompt)
{
    // Both ways a read can change the actual panel post this message, so Rebuild is the single
    // place where the map is made anew after a read.
    fMessages.SetHandler(FormMapMessages::WM_MAPPING_UPLOADED, [this] { Rebuild(); });
    if (fEnv.LastReadPutBack)
        fReadNotice = TranslateText(QString::fromLatin1(kReadNotCompleted)); // QELT_TR_NOOP
    ShowPanelCoder1(fEnv.Expected, false);
    ShowPanelCoder1(fEnv.Actual, false);
    if (TDocNotifier *document = fEnv.ExpectedNotifier) {
        // The rule sees every change the document reports, so EditedDevice filters out objects
        // that were not opened through BeginEdit.
        fRules = document->AddRule([this](const TDocChange &aChange) {
            if (TPropDevice *d = EditedDevice(aChange.Object))
                ApplyEditRules(*d, aChange.PropName);
        });
        fChanges = document->Subscribe([this](const TDocChange &aChange) { ExpectedChanged(aChange); }, DocValue);
    }
}

TMapPresenter::~TMapPresenter()
{
    // Both subscriptions capture this, so they are dropped before anything else here can cause a
    // document change.
    fRules.Drop();
    fChanges.Drop();
    ShowPanelCoder1(fEnv.Expected, true);
    ShowPanelCoder1(fEnv.Actual, true);
}

// ---- Loop selection and matching ----

QStringList TMapPresenter::LoopCaptions() const
{
    // A panel reporting 0 loops still offers Loop 1, and one reporting more than four is cut to
    // four; without a panel all four are listed.
    const int loops = fEnv.Expected ? std::clamp(fEnv.Expected->GetNumOfLoop(), 1, kMaxLoops) : kMaxLoops;
    QStringList captions;
    for (int i = 1; i <= loops; ++i)
        captions.append(QStringLiteral("Loop %1").arg(i));
    return captions;
}

bool TMapPresenter::MatchByVisible() const
{
    // Besides the starting match mode, this decides whether cells show part of the serial number
    // and whether a differing serial is an error.
    return fEnv.Edition == KAV_NRV || fEnv.Edition == KAV_DRL;
}

void TMapPresenter::Show(int aGridWidth, int aDeviceColWidth)
{
    SetGridGeometry(aGridWidth, aDeviceColWidth);
    fLoopIndex = 0;
    fMode = MatchByVisible() ? mmBySerial : mmByAddress;
    RebuildModuleGroups();
    BuildMap();
}

void TMapPresenter::SelectLoop(int aIndex)
{
    // A cleared selection (-1) becomes the first loop, which keeps the loop index within the
    // captions offered.
    fLoopIndex = std::clamp(aIndex, 0, int(LoopCaptions().size()) - 1);
    BuildMap();
}

void TMapPresenter::SetMatchByIndex(int aIndex)
{
    if (!LegendEnabled())
        return;
    fMode = aIndex != 0 ? mmByAddress : mmBySerial;
    // The match mode affects which counterpart is found, not where objects sit, so recolouring is
    // enough and the selection stays.
    ComputeAllCellColors();
}

void TMapPresenter::SetGridGeometry(int aGridWidth, int aDeviceColWidth)
{
    fGridWidth = aGridWidth;
    fDeviceColWidth = aDeviceColWidth;
}

bool TMapPresenter::IsLoopFullyMapped(int aLoop)
{
    if (!fEnv.Actual)
        return false;
    // One missing, unmapped or unreadable device is enough to reject the mapped layout for the
    // whole loop, and the user is warned once because the loop returns at the first. A loop
    // without devices passes.
    for (int i = 0; i < fEnv.Actual->GetNumDevices(aLoop); ++i) {
        TPropDevice *device = fEnv.Actual->GetDevice(aLoop, i);
        bool mapped = false;
        try {
            mapped = device && device->GetMapped() == Yes;
        } catch (const EQeltError &e) {
            qWarning().noquote() << "Loop map: mapped flag of a device unreadable:" << e.Message();
        }
        if (!mapped) {
            fPrompt.Warn(IncompleteMappingWarning());
            return false;
        }
    }
    return true;
}

void TMapPresenter::BuildMap()
{
    // Cleared even when a panel is missing, so no pair from the previous loop can remain selected.
    fSelection = {};
    if (!fEnv.Expected || !fEnv.Actual)
        return;
    fMap.reset();
    const int loop = LoopNumber();
    // The order matters: IsLoopFullyMapped shows a warning, so it is asked only for a loop that
    // has mapping enabled.
    fShowDevicesAsMapped = fEnv.LoopMappingEnabled && fEnv.LoopMappingEnabled(loop) && IsLoopFullyMapped(loop);
    if (fShowDevicesAsMapped) {
        fMap = std::make_unique<TEnabledMap>();
    } else {
        auto map = std::make_unique<TDisabledMap>();
        // Integer division drops a partly fitting column: a grid 807 wide with device columns of
        // 63 gives 800 / 80 = 10. A grid too narrow for one gives 0, which SetColsPerRow raises to
        // 1.
        map->SetColsPerRow((fGridWidth - 7) / (fDeviceColWidth + 17));
        fMap = std::move(map);
    }
    fMap->SetLoopNumber(loop);
    fMap->SetActualPanel(fEnv.Actual);
    fMap->CreateMapObjects();
    // Enlarged after CreateMapObjects, which sets the extents. A small loop still fills a grid of
    // 16 rows and 26 columns, since the minimum of 25 is rounded up to even.
    fMap->FMaxRow = EvenAtLeast(fMap->FMaxRow, 16);
    fMap->FMaxCol = EvenAtLeast(fMap->FMaxCol, 25);
    ComputeAllCellColors();
    fCurCol = 1;
    fCurRow = 1;
}

// ---- The grid ----

int TMapPresenter::RowCount() const
{
    return fMap ? fMap->FMaxRow : 16;
}

int TMapPresenter::ColCount() const
{
    // 16 and 26 are also what BuildMap's minimums come to, so the grid keeps its size when a small
    // first map arrives.
    return fMap ? fMap->FMaxCol : 26;
}

QString TMapPresenter::RowHeader(int aRow)
{
    // Device rows are odd, so row 1 is headed 0 and row 5 is headed 2; the even connector rows
    // stay blank.
    return aRow % 2 ? QString::number(aRow / 2) : QString();
}

QString TMapPresenter::ColHeader(int aCol)
{
    return aCol % 2 ? QString::asprintf("%6s", qPrintable(QString::number(aCol / 2))) : QString();
}

TPropDevice *TMapPresenter::ActualDevice(const TMapObj &aObj) const
{
    // The root and placeholder parents carry device address -1 and have no device behind them. The
    // device is looked up on each call, so the map itself holds no device pointers.
    if (!fEnv.Actual || aObj.fDeviceAddress < 0)
        return nullptr;
    return fEnv.Actual->GetDeviceByAddr(LoopNumber(), aObj.fDeviceAddress);
}

TMapCell TMapPresenter::Cell(int aCol, int aRow) const
{
    TMapCell cell;
    if (!fMap)
        return cell;
    TMapObj *obj = nullptr;
    if (fMap->FindColRow(aCol, aRow, obj)) {
        cell.HasObject = true;
        cell.Background = obj->fColor;
        // 2 is a module, 1 a detector and 0 neither; the module flag wins if both are set.
        cell.Picture = obj->fIsModule ? 2 : (obj->fIsDetector ? 1 : 0);
        cell.PictureAtBottom = fShowDevicesAsMapped && aCol == 1 && aRow == 1;
        cell.BoxTop = obj->IsMultiLinkModule();
        cell.BoxBottom = obj->IsSubModule();
        if (TPropDevice *d = ActualDevice(*obj)) {
            const QString model = d->DisplayValue(QStringLiteral("Model"), d->GetPropValue(u"Model"));
            cell.Text = QString::number(d->GetDevice_Address()) + QStringLiteral("\r\n") + model;
            // Characters 7 to 10 of the serial number; a shorter serial shows what it has of them.
            if (MatchByVisible())
                cell.Text += QStringLiteral("\r\n") + d->GetSerial_Number().mid(6, 4);
        }
    }
    // The address layout has no connectors, so for it the cast gives null and the wire fields keep
    // their defaults.
    if (const auto *mapped = dynamic_cast<const TEnabledMap *>(fMap.get())) {
        TConnector *connector = nullptr;
        if (mapped->FindConnector(aCol, aRow, connector)) {
            cell.WireKind = connector->fWireStyle;
            cell.WireColour = connector->fWireColor;
            cell.BoxMiddle = connector->fWireStyle == ckMultiLink;
        }
    }
    return cell;
}

void TMapPresenter::Totals(TKAVPanelDevices *aPanel, int &aDetectors, int &aModules) const
{
    aDetectors = aModules = 0;
    if (!aPanel)
        return;
    for (int i = 0; i < aPanel->GetNumDevices(LoopNumber()); ++i)
        if (TPropDevice *d = aPanel->GetDevice(LoopNumber(), i)) {
            // The flags are added as 0 or 1. A device that is neither kind counts in neither
            // figure, and so not in the sums that StatusTexts shows.
            aDetectors += d->IsDetector();
            aModules += d->IsModule();
        }
}

QStringList TMapPresenter::StatusTexts() const
{
    int ad = 0, am = 0, ed = 0, em = 0;
    Totals(fEnv.Actual, ad, am);
    Totals(fEnv.Expected, ed, em);
    return {TranslateText(QStringLiteral("Actual: ")) + QString::number(ad + am),
            TranslateText(QStringLiteral("Actual Detector: ")) + QString::number(ad),
            TranslateText(QStringLiteral("Actual Module: ")) + QString::number(am),
            TranslateText(QStringLiteral("Expected: ")) + QString::number(ed + em),
            TranslateText(QStringLiteral("Expected Detector: ")) + QString::number(ed),
            TranslateText(QStringLiteral("Expected Module: ")) + QString::number(em)};
}

void TMapPresenter::ComputeAllCellColors()
{
    if (!fMap)
        return;
    const TMapCompare compare{fEnv.Expected, LoopNumber(), fMode, MatchByVisible()};
    for (int i = 0; i < fMap->MapObjCount(); ++i) {
        TMapObj *obj = fMap->GetMapObj(i);
        // Objects without an installed device, such as the root, keep the colour they were created
        // with.
        if (TPropDevice *d = ActualDevice(*obj))
            obj->fColor = ComputeDeviceColor(*d, compare);
    }
}

void TMapPresenter::RefreshCellColor(int aAddr)
{
    if (!fMap)
        return;
    // An address of 0 or less means the current cell; otherwise FindDeviceOnMap overwrites both
    // values, and an address not on the map changes nothing.
    int col = fCurCol, row = fCurRow;
    if (aAddr > 0 && !fMap->FindDeviceOnMap(aAddr, col, row))
        return;
    TMapObj *obj = nullptr;
    if (fMap->FindColRow(col, row, obj))
        if (TPropDevice *d = ActualDevice(*obj))
            obj->fColor = ComputeDeviceColor(*d, {fEnv.Expected, LoopNumber(), fMode, MatchByVisible()});
}

// ---- Selection ----

bool TMapPresenter::SelectCell(int aCol, int aRow)
{
    // The current cell moves even when the selection is then refused, because the wheel and
    // RefreshCellColor start from it.
    fCurCol = aCol;
    fCurRow = aRow;
    if (!fMap || fEnv.ReadOnlyUser)
        return false;
    TMapObj *obj = nullptr;
    if (!fMap->FindColRow(aCol, aRow, obj))
        return false;
    TPropDevice *d = ActualDevice(*obj);
    if (!d)
        return false;
    TPropDevice *e = FindCorrespondingDevice(LoopNumber(), d, fEnv.Expected, fMode == mmByAddress);
    if (e && d->IsDetector() != e->IsDetector()) {
        fPrompt.Inform(QString::fromLatin1(kModuleDetectorText));
        return false;
    }
    // The counterpart may be null: an unconfigured device can be selected, but nothing is opened
    // for editing.
    fSelection = {d, e};
    if (e)
        BeginEdit(*e);
    return true;
}

int TMapPresenter::WheelRow(bool aDown) const
{
    // Steps of two keep to the device rows. With 16 rows, 13 goes to 15, and from 15 the result is
    // -1, no move; upwards, 3 goes to 1 and 1 gives -1.
    if (aDown)
        return fCurRow + 2 < RowCount() ? fCurRow + 2 : -1;
    return fCurRow >= 3 ? fCurRow - 2 : -1;
}

void TMapPresenter::WheelTo(int aRow)
{
    if (aRow >= 0)
        fCurRow = aRow;
}

void TMapPresenter::BeginEdit(TPropDevice &aDevice)
{
    fEdited.insert(&aDevice, &aDevice);
    if (fEnv.BeginEdit)
        fEnv.BeginEdit(aDevice);
}

TPropDevice *TMapPresenter::EditedDevice(const TPropBase *aObject) const
{
    const QPointer<TPropDevice> device = fEdited.value(aObject);
    // An object that was not registered looks up as null, which cannot equal a real aObject, so
    // the rule ignores it.
    return device.data() == aObject ? device.data() : nullptr;
}

void TMapPresenter::ApplyEditRules(TPropDevice &aDevice, const QString &aPropName)
{
    // Run as a rule too when called directly (an accepted device of several addresses): what is set
    // here on the device runs no rule again and the document's listeners hear it once, afterwards.
    const TDocQuiet quiet(aDevice, TDocQuiet::AnnounceOnce, DocValue);
    try {
        // The general defaults run first, so the alternate-operation values set below have the
        // last word.
        if (fEnv.ApplyEditDefaults)
            fEnv.ApplyEditDefaults(aDevice, aPropName);
        const TDeviceTypes type = aDevice.GetDevice_Type();
        if (aPropName == QLatin1String("AltOperation")
            && (type == dtHeat_Supv_Smoke_Latching || type == dtHeat_Supv_Smoke_Non_Latching)) {
            // Each branch sets all three values, so switching back and forth leaves nothing of the
            // other state behind. With alternate operation off, the latching type gets personality
            // 50 and the non-latching one 51.
            if (aDevice.GetAltOperation() == Yes) {
                aDevice.SetAlt_Input_Type(1);
                aDevice.SetAlt_Input_3_Type(0);
                aDevice.SetAlt_Personality(1);
            } else {
                aDevice.SetAlt_Personality(type == dtHeat_Supv_Smoke_Latching ? 50 : 51);
                aDevice.SetAlt_Input_Type(3);
                aDevice.SetAlt_Input_3_Type(79);
            }
        }
    } catch (const EQeltError &e) {
        // Values set before the exception stay on the device; the edit is logged, not rolled back.
        qWarning().noquote() << "Loop map: edit of device" << aDevice.GetDevice_Address()
                             << "incomplete:" << e.Message();
    }
}

void TMapPresenter::ExpectedChanged(const TDocChange &aChange)
{
    // The selected pair's cell follows the configured device's values.
    if (aChange.Object && aChange.Object == fSelection.Expected && fSelection.Actual)
        RefreshCellColor(fSelection.Actual->GetShort_Address());
}

// ---- Module groups ----

void TMapPresenter::RebuildModuleGroups()
{
    // Version 14 and below, or a missing callback, leaves both lists as they were.
    if (!fEnv.Actual || !fEnv.ActualDatabaseVersion || fEnv.ActualDatabaseVersion() <= 14)
        return;
    QStringList rel, dzq;
    const int loops = std::clamp(fEnv.Actual->GetNumOfLoop(), 0, kMaxLoops);
    for (int loop = 1; loop <= loops; ++loop)
        for (int i = 0; i < fEnv.Actual->GetNumDevices(loop); ++i) {
            TPropDevice *d = fEnv.Actual->GetDevice(loop, i);
            if (!d)
                continue;
            const int model = int(d->GetModel());
            if (model == kReleasingModel)
                rel.append(d->GetSerial_Number());
            if (IsDZQModel(model))
                dzq.append(d->GetSerial_Number());
        }
    rel.sort();
    const auto entries = [](const QStringList &aSerials, int aGroupSize) {
        QStringList list;
        // The number after the dash is the position within a group and starts again at 1: with
        // groups of 6, the seventh serial S has j = 6 and becomes "S-1=S".
        for (int j = 0; j < aSerials.size(); ++j)
            list.append(QStringLiteral("%1-%2=%1").arg(aSerials.at(j)).arg(j % aGroupSize + 1));
        return list;
    };
    fRelModules = entries(rel, 6);
    fDZQModules = entries(dzq, 18);
}

// ---- Commands ----

void TMapPresenter::AcceptAll()
{
    if (!LegendEnabled() || !fEnv.Expected || !fEnv.Actual)
        return;
    if (fPrompt.Ask(QString::fromLatin1(kAcceptAllQuestion), false) != TPromptAnswer::paYes)
        return;
    const int loop = LoopNumber();
    try {
        // Devices are accepted one at a time with no rollback: when one throws, those before it
        // stay accepted and the rest are not tried.
        for (int i = 0; i < fEnv.Actual->GetNumDevices(loop); ++i) {
            TPropDevice *d = fEnv.Actual->GetDevice(loop, i);
            if (!d || int(d->GetModel()) == kReleasingModel)
                continue;
            const int address = d->GetDevice_Address();
            TPropDevice *e = FindCorrespondingDevice(loop, d, fEnv.Expected, fMode == mmByAddress);
            if (!e) {
                if (TPropDevice *x = fEnv.Expected->GetDeviceByAddr(loop, address)) {
                    // The device occupying the address goes, with the whole of its span: never more
                    // than its own span, and never addresses the span does not cover.
                    int first = x->GetStart_Address();
                    // A DZQ model takes two addresses more than its own count says: start 10 with
                    // a count of 18 spans 20, addresses 10 to 29.
                    int count = x->GetNumberAddresses() + (IsDZQModel(int(x->GetModel())) ? 2 : 0);
                    count = std::clamp(count, 1, kMaxDeviceSpan);
                    // If the reported span does not contain the address that led here, it is not
                    // believed: start 10 and count 3 do not cover 20, so only 20 is deleted.
                    if (first <= 0 || address < first || address > first + count - 1) {
                        first = address;
                        count = 1;
                    }
                    for (int a = first; a < first + count; ++a)
                        if (fEnv.Expected->GetDeviceByAddr(loop, a) && fEnv.DeleteExpectedDevice)
                            fEnv.DeleteExpectedDevice(loop, a);
                }
                e = fEnv.AddExpectedDevice ? fEnv.AddExpectedDevice(loop, address, d->GetModel()) : nullptr;
                if (!e) {
                    qWarning().noquote() << "Loop map: no configured device could be made at" << address;
                    continue;
                }
            }
            // Matching by serial number can find the counterpart at another address. It is moved
            // only when the target address is free; otherwise it is accepted where it is.
            if (e->GetDevice_Address() != address && !fEnv.Expected->GetDeviceByAddr(loop, address)) {
                if (fEnv.MoveExpectedDevice)
                    fEnv.MoveExpectedDevice(loop, e->GetDevice_Address(), address);
                // Fetched again by address so that the following steps use the object now stored
                // there; nothing there means the device is skipped.
                e = fEnv.Expected->GetDeviceByAddr(loop, address);
                if (!e)
                    continue;
            }
            if (fEnv.AcceptActual)
                fEnv.AcceptActual(*d, *e);
            // From here ComputeDeviceColor gives the device the Reconciled colour without
            // comparing it, as the recolouring below shows.
            d->SetReconciled(true);
            ShowDeviceCoder1(e, false);
            ShowDeviceCoder1(d, false);
        }
    } catch (const EQeltError &error) {
        fPrompt.Error(error.Message());
    }
    // This and the recolouring run after an error too, since some devices may already have been
    // changed.
    if (fEnv.ShowSmokeVerificationNotice)
        fEnv.ShowSmokeVerificationNotice();
    ComputeAllCellColors();
}

void TMapPresenter::RetrieveData()
{
    if (!LegendEnabled() || !fEnv.StartMappingRead)
        return;
    // The read deletes the installed devices and makes new ones from the panel's replies: nothing
    // may keep pointing at them meanwhile (the comparison repaints while the read goes on). The line
    // about the last read goes with them.
    fReadNotice.clear();
    LetGoOfDevices();
    // Under way from here: the read may end (unfinished) before StartMappingRead returns. One that
    // is not asked at all (refused) leaves it as it was.
    const bool wasUnderWay = std::exchange(fReadUnderWay, true);
    // fMessages is a member, so the guard turns null when the presenter is destroyed; both
    // callbacks test it before they touch this.
    const QPointer<TDeferredDispatcher> guard(&fMessages);
    const bool asked = fEnv.StartMappingRead(
        [this, guard, written = TMappingReadEnd{fEnv.StatusLog, fEnv.SaveActualPanel, &fPrompt}] {
            // The result is written at the read's end, whether the window is still open or not.
            written();
            if (guard)
                OnMappingReadReady();
        },
        [this, guard](bool aPutBack) {
            if (guard)
                OnMappingReadUnfinished(aPutBack);
        });
    // The guard is tested here as well, because the presenter may have gone during the call. The
    // old flag returns only after a refusal; a read that was asked and has already ended keeps the
    // false its callback set.
    if (!asked && guard)
        fReadUnderWay = wasUnderWay;
}

void TMapPresenter::Rebuild()
{
    // A read makes new device objects, so the groups and the coder setting are renewed before the
    // map is built, and the window is told last, when everything it may ask for is ready.
    RebuildModuleGroups();
    ShowPanelCoder1(fEnv.Actual, false);
    BuildMap();
    if (OnMapRebuilt)
        OnMapRebuilt();
}

void TMapPresenter::LetGoOfDevices()
{
    // Cleared before the callback, so a window that repaints from it finds no selected pair.
    fSelection = {};
    if (OnMapRebuilt)
        OnMapRebuilt();
}

void TMapPresenter::OnMappingReadUnfinished(bool aPutBack)
{
    // The flag and the notice are set before LetGoOfDevices below, whose callback is what makes
    // the window show them.
    fReadUnderWay = false;
    fReadNotice =
        TranslateText(QString::fromLatin1(aPutBack ? kReadNotCompleted : kReadNotStarted)); // QELT_TR_NOOP
    if (aPutBack) {
        // Stays set until a later read completes; a read that did not start leaves it alone.
        fPutBack = true;
        // The actual panel holds what its file holds again (the last complete mapping), its device
        // objects new: nothing points at the old ones from now on, and the map is built again from
        // the event loop (as after a read).
        fMessages.Post(FormMapMessages::WM_MAPPING_UPLOADED);
    }
    // The window lets go of the devices and shows the line (nothing of a read that never started
    // reached the actual panel: the map stays as it is).
    LetGoOfDevices();
}

void TMapPresenter::OnMappingReadReady()
{
    fReadUnderWay = false;
    fPutBack = false;
    // Posted rather than called, so the reader has returned from its callback before the devices
    // are walked and the map replaced.
    fMessages.Post(FormMapMessages::WM_MAPPING_UPLOADED);
}

void TMappingReadEnd::operator()() const
{
    if (StatusLog)
        StatusLog(QString::fromLatin1(kMappingUploadSuccessful));
    QString error;
    // The order of the tests matters: without a save callback nothing is reported, and the prompt
    // is used only after the save returned false and filled in the error.
    if (SaveActualPanel && !SaveActualPanel(error) && Prompt)
        Prompt->Error(error);
}
