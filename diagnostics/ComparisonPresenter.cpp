/*
 * Shows an installed device beside its configured counterpart and carries out the two commands
 * that reconcile them. SetDevices stores the pair, Rows builds the cell texts and comparison
 * results from it, and the grid edits the configured side through EditExpected. AcceptActual
 * copies the installed device into the configuration, while SelectExpected gives a chosen
 * configured device the installed one's identity. Both follow a module to its linked second
 * address. The grid's editor holds text that may not yet be stored, so each change of the pair
 * starts with the grid's Commit and ends with its Reset.
 */
#include "diagnostics/ComparisonPresenter.h"

#include "devices/DeviceRecordConversions.h"
#include "devices/KAVPanelDevices.h"
#include "devices/PropDevice.h"
#include "diagnostics/ComparisonGrid.h"
#include "diagnostics/MappingPresenter.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"

#include <QDebug>

namespace {

// The top bit of a 32-bit short address. It is unsigned because the value does not fit a qint32;
// AssignActualIdentity sets it and casts the result back.
constexpr quint32 kNewShortAddress = 0x80000000u;

// The raw value passes through DisplayValue and then VerifiedDisplayValue; the text "N/A" skips
// the second step and is shown as it is.
QString ShownText(TPropDevice &aDevice, const QString &aPropName)
{
    const QString text = aDevice.DisplayValue(aPropName, aDevice.GetPropValue(aPropName));
    return text == QLatin1String("N/A") ? text : VerifiedDisplayValue(aPropName, text, &aDevice);
}

// An enumeration value that has no display text of its own (a device type the device's model does
// not list, a pre-alarm level without a caption) reads as its name without the type's lower-case
// prefix: "dtZone Alarm" as "Zone Alarm", "paNone" as "None".
QString ReadableValue(TPropDevice &aDevice, const QString &aPropName, const QString &aText)
{
    // Only enumerations are shortened, so a free text that happens to start in lower case keeps
    // its first letters.
    const TPropInfo *info = aDevice.FindProp(aPropName);
    if (!info || info->Kind() != TPropKind::Enum)
        return aText;
    qsizetype prefix = 0;
    while (prefix < aText.size() && aText[prefix].isLower())
        ++prefix;
    // One to three lower-case letters followed by a capital count as a prefix. "Yes" has none and
    // stays whole; "none" runs to its end without a capital and stays whole too.
    return prefix > 0 && prefix <= 3 && prefix < aText.size() && aText[prefix].isUpper() ? aText.mid(prefix)
                                                                                         : aText;
}

// The value cell's text: a memo or the daylight-saving settings by a fixed caption; an editable
// free text as it stands; any other value as compared, translated.
QString CellText(TPropDevice &aDevice, const QString &aPropName)
{
    // The cases that return here bypass comparison wording and translation of the value itself. A
    // check-box row has no text because Rows delivers its state in the two checked marks.
    switch (aDevice.BaseType(aPropName)) {
    case btMemo: return TranslateText(QStringLiteral("(Memo)"));
    case btDaylightSaving: return TranslateText(QStringLiteral("(Daylight Saving)"));
    case btCheckBox: return {};
    case btNormal: {
        const TPropInfo *info = aDevice.FindProp(aPropName);
        // A text the user can edit must appear exactly as stored, otherwise the cell would differ
        // from what the editor holds. Disabled texts and other kinds fall through to the
        // translated form.
        if (info && info->Kind() == TPropKind::Text && !aDevice.IsDisable(aPropName))
            return aDevice.DisplayValue(aPropName, aDevice.GetPropValue(aPropName));
        break;
    }
    default: break;
    }
    return ReadableValue(aDevice, aPropName, TranslateText(ShownText(aDevice, aPropName))); // QELT_TR_NOOP
}

// Case does not matter, and any value other than "yes" counts as unchecked.
bool ValueIsYes(TPropDevice &aDevice, const QString &aPropName)
{
    return aDevice.GetPropValue(aPropName).toUpper() == QLatin1String("YES");
}

// The first entry of aGroups named aSerial + "-1", or -1.
int GroupStart(const QStringList &aGroups, const QString &aSerial)
{
    // The "=" ends the name, so for serial "123" the entry "123-1=..." matches but "123-10=..."
    // does not.
    const QString name = aSerial + QStringLiteral("-1=");
    for (int i = 0; i < aGroups.size(); ++i)
        if (aGroups.at(i).startsWith(name))
            return i;
    return -1;
}

QString GroupValue(const QString &aEntry)
{
    // Everything after the first "=" is taken: "123-1=456" gives "456", and an entry without "="
    // gives an empty text.
    return aEntry.section(QLatin1Char('='), 1);
}

// A value the device's storage cannot give reads as aDefault.
template <class F>
auto Read(F &&aGet, decltype(aGet()) aDefault)
{
    // Only EQeltError is turned into the default; other exceptions pass on to the caller. The
    // default takes the getter's own return type, so a plain 0 or 1 converts to it.
    try {
        return aGet();
    } catch (const EQeltError &) {
        return aDefault;
    }
}

bool HasParent(TPropDevice &aDevice)
{
    // A parent address that cannot be read counts as no parent, like a stored 0.
    return Read([&] { return aDevice.GetParent_Address(); }, 0) != 0;
}

} // namespace

// The grid receives a reference to this presenter while it is still being constructed. That works
// because fGrid is the last member, so the map, the prompt and the null device pointers are
// already set.
TComparisonPresenter::TComparisonPresenter(TMapPresenter &aMap, TUserPrompt &aPrompt, IHelpViewer *aHelp)
    : fMap(aMap), fPrompt(aPrompt), fGrid(std::make_unique<TComparisonGrid>(*this, aPrompt, aHelp))
{}

// Defined here because the header only forward-declares TComparisonGrid, and the unique_ptr needs
// the complete type to delete it.
TComparisonPresenter::~TComparisonPresenter() = default;

bool TComparisonPresenter::EditsAllowed() const
{
    return fMap.LegendEnabled();
}

void TComparisonPresenter::SetDevices(TPropDevice *aActual, TPropDevice *aExpected)
{
    if (aActual && aActual->PropCount() == 0)
        return; // a device without properties leaves the window as it was
    // The editor's text belongs to the old pair, so it must be stored before the pointers change.
    fGrid->Commit();
    fActual = aActual;
    // A configured device is never kept without an installed one, since the rows come from the
    // installed device. Passing null for the first therefore empties the comparison.
    fExpected = aActual ? aExpected : nullptr;
    if (fActual)
        fActual->DisableAll();
    fGrid->Reset();
}

std::vector<TComparisonRow> TComparisonPresenter::Rows() const
{
    std::vector<TComparisonRow> rows;
    if (!fActual)
        return rows;
    // The installed device decides the rows: a property found only on the configured device is not
    // listed. One the configured device lacks keeps HasExpected false and the default result
    // mcMatched.
    const int count = fActual->PropCount();
    for (int i = 0; i < count; ++i) {
        TComparisonRow row;
        row.Name = fActual->PropName(i);
        row.Description = TranslateText(fActual->DisplayDesc(row.Name)); // a caption: QELT_TR_NOOP
        row.CheckBox = fActual->BaseType(row.Name) == btCheckBox;
        row.Actual = CellText(*fActual, row.Name);
        row.ActualChecked = row.CheckBox && ValueIsYes(*fActual, row.Name);
        if (fExpected && fExpected->FindProp(row.Name)) {
            row.HasExpected = true;
            row.Expected = CellText(*fExpected, row.Name);
            row.ExpectedChecked = row.CheckBox && ValueIsYes(*fExpected, row.Name);
            // Unlike the map, a differing serial number is an error in every edition here.
            row.Result = CompareProperty(*fActual, *fExpected, row.Name, true);
        }
        rows.push_back(row);
    }
    return rows;
}

QColor TComparisonPresenter::DescriptionColour(TMapColour aResult)
{
    switch (aResult) {
    case mcError: return MapColour(mcError);
    case mcWarning: return MapColour(mcWarning);
    default: return BGRColor(0xC0C0C0);
    }
}

// Anything but a module needs only the enabled legend. A module with a parent is refused because
// it is the second half of another device and is accepted along with that one by
// CleanUpSecondAddress; the releasing model is refused as well.
bool TComparisonPresenter::AcceptEnabled() const
{
    if (!fActual || !fMap.LegendEnabled())
        return false;
    if (!fActual->IsModule())
        return true;
    return !HasParent(*fActual) && int(fActual->GetModel()) != kReleasingModel;
}

bool TComparisonPresenter::SelectEnabled() const
{
    if (!fActual || !fMap.LegendEnabled())
        return false;
    if (!fActual->IsModule())
        return true;
    const int model = int(fActual->GetModel());
    const QString serial = fActual->GetSerial_Number();
    // Releasing and DZQ devices are assigned as a whole group, so the map must hold a group
    // starting with this serial number. For other models both conditions are true without a
    // lookup.
    const bool relGroup = model != kReleasingModel || GroupStart(fMap.RelModules(), serial) >= 0;
    const bool dzqGroup = !IsDZQModel(model) || GroupStart(fMap.DZQModules(), serial) >= 0;
    return !HasParent(*fActual) && relGroup && dzqGroup;
}

bool TComparisonPresenter::EditExpected(const QString &aPropName, const QString &aText)
{
    if (!fExpected || !fMap.LegendEnabled())
        return false;
    // The cell is recoloured only after the property has taken the text; a refusal shows its
    // message and leaves the map cell alone.
    try {
        fExpected->SetPropValue(aPropName, aText);
    } catch (const EQeltError &e) {
        fPrompt.Error(e.Message());
        return false;
    }
    fMap.RefreshCellColor(fActual ? fActual->GetShort_Address() : 0);
    return true;
}

TPropDevice *TComparisonPresenter::MoveToActualAddress(TPropDevice &aExpected, TPropDevice &aActual)
{
    const TMapEnvironment &env = fMap.Environment();
    const int loop = fMap.LoopNumber();
    const int address = aActual.GetDevice_Address();
    // Nothing moves when the address already agrees or another configured device occupies the
    // target. For a configured device at 12 and an installed one at 15, the move happens only if
    // no configured device is at 15.
    if (aExpected.GetDevice_Address() == address || env.Expected->GetDeviceByAddr(loop, address))
        return &aExpected;
    if (env.MoveExpectedDevice)
        env.MoveExpectedDevice(loop, aExpected.GetDevice_Address(), address);
    // The device is looked up again at its new address, and callers must go on with the returned
    // pointer. If nothing is found there, the one passed in is used.
    TPropDevice *moved = env.Expected->GetDeviceByAddr(loop, address);
    return moved ? moved : &aExpected;
}

void TComparisonPresenter::AcceptActual()
{
    const TMapEnvironment &env = fMap.Environment();
    if (!fActual || !AcceptEnabled() || !env.Expected)
        return;
    const int loop = fMap.LoopNumber();
    // Pending editor text goes in first, so that the accepted values are written after it and not
    // overwritten by it.
    fGrid->Commit();
    try {
        if (!fExpected) {
            // Without a counterpart, one is searched for by address or serial number as the map
            // matches. Only if that fails is a new device requested at the installed address with
            // the installed model.
            fExpected = FindCorrespondingDevice(loop, fActual, env.Expected, fMap.MatchMode() == mmByAddress);
            if (!fExpected) {
                fActual->SetReconciled(true);
                if (env.AddExpectedDevice)
                    fExpected = env.AddExpectedDevice(loop, fActual->GetDevice_Address(), fActual->GetModel());
            }
        }
        if (!fExpected) {
            fGrid->Reset();
            return;
        }
        // The move comes before the copy, so the values are written to the device at its final
        // place.
        fExpected = MoveToActualAddress(*fExpected, *fActual);
        if (env.AcceptActual)
            env.AcceptActual(*fActual, *fExpected);
        if (env.ShowSmokeVerificationNotice)
            env.ShowSmokeVerificationNotice();
        ShowDeviceCoder1(fExpected, false);
        ShowDeviceCoder1(fActual, false);
        fActual->SetReconciled(true);
        fMap.RefreshCellColor(fActual->GetShort_Address());
        CleanUpSecondAddress(aeoAccept, *fActual);
        // Later edits of the accepted device take the map's rules; a device of several addresses
        // derives its linked module at once.
        fMap.BeginEdit(*fExpected);
        if (Read([&] { return fExpected->GetNumberAddresses(); }, 1) > 1)
            fMap.ApplyEditRules(*fExpected, QStringLiteral("Device_Type"));
    } catch (const EQeltError &e) {
        // The steps completed before the exception stay in effect. The reset below still runs, so
        // the grid is bound to the pair as it now stands.
        fPrompt.Error(e.Message());
    }
    fGrid->Reset();
}

// Handles the child of a two-address module after its parent. Both operations find or create a
// configured device for the child, mark the child reconciled and recolour its cell. Only accepting
// also moves that device and copies the values; when selecting, AssignLinkedIdentity has already
// dealt with the identity.
void TComparisonPresenter::CleanUpSecondAddress(TAEOperation aOperation, TPropDevice &aActual)
{
    const TMapEnvironment &env = fMap.Environment();
    const int loop = fMap.LoopNumber();
    if (!aActual.IsModule())
        return;
    // Address 0 and an unreadable child address both mean there is no second half, so nothing is
    // done.
    const int child = Read([&] { return aActual.GetChild_Address(); }, 0);
    TPropDevice *s = child ? env.Actual->GetDeviceByAddr(loop, child) : nullptr;
    if (!s)
        return;
    s->SetReconciled(true);
    TPropDevice *t = FindCorrespondingDevice(loop, s, env.Expected, fMap.MatchMode() == mmByAddress);
    if (!t && env.AddExpectedDevice)
        t = env.AddExpectedDevice(loop, s->GetDevice_Address(), s->GetModel());
    if (!t)
        return;
    if (aOperation == aeoAccept) {
        t = MoveToActualAddress(*t, *s);
        if (env.AcceptActual)
            env.AcceptActual(*s, *t);
    }
    ShowDeviceCoder1(t, false);
    ShowDeviceCoder1(s, false);
    fMap.RefreshCellColor(s->GetShort_Address());
}

// ---- Select Expected ----

QStringList TComparisonPresenter::CandidateHeader()
{
    // The order of these titles must match the order of the cells that Candidates fills.
    return {TranslateText(QStringLiteral("Address")), TranslateText(QStringLiteral("Serial Number")),
            TranslateText(QStringLiteral("Line 1")), TranslateText(QStringLiteral("Line 2"))};
}

std::vector<TExpectedCandidate> TComparisonPresenter::Candidates() const
{
    std::vector<TExpectedCandidate> list;
    const TMapEnvironment &env = fMap.Environment();
    if (!fActual || !env.Expected)
        return list;
    const int loop = fMap.LoopNumber();
    const int model = int(fActual->GetModel());
    // These four installed models may also be matched with configured devices of a DZQ model,
    // which the equal-model test below would not list.
    const bool dzqInput = model == 76 || model == 77 || model == 85 || model == 86;
    for (int i = 0; i < env.Expected->GetNumDevices(loop); ++i) {
        TPropDevice *x = env.Expected->GetDevice(loop, i);
        if (!x)
            continue;
        const int xModel = int(x->GetModel());
        // An unreadable start address becomes -1, so such a device is not taken as the first of
        // its group.
        const bool atStart = Read([&] { return x->GetStart_Address(); }, -1) == x->GetDevice_Address();
        bool listed = false;
        if (xModel == model) {
            if (x->IsDetector())
                listed = true;
            else if (x->IsModule())
                listed = !HasParent(*x) || (model == kReleasingModel && atStart);
        }
        // This replaces the answer of the equal-model test: a DZQ device other than the four
        // excluded models is offered only at its start address, so one group appears once.
        if (dzqInput && IsDZQModel(xModel) && xModel != 73 && xModel != 74 && xModel != 78 && xModel != 79)
            listed = atStart;
        if (listed)
            list.push_back({x,
                            {QString::number(x->GetDevice_Address()), x->GetSerial_Number(),
                             x->GetMessage_Line_1(), x->GetMessage_Line_2()}});
    }
    return list;
}

void TComparisonPresenter::AssignActualIdentity(TPropDevice &a, TPropDevice &e) const
{
    if (fMap.MatchMode() == mmBySerial) {
        e.SetSerial_Number(a.GetSerial_Number());
        // When matching by serial number, a differing device address is recorded in the top bit.
        // Short address 5 taken from address 15 to a configured device at 12 is stored as
        // 0x80000005; with equal addresses it stays 5.
        quint32 shortAddress = quint32(a.GetShort_Address());
        if (a.GetDevice_Address() != e.GetDevice_Address())
            shortAddress |= kNewShortAddress;
        e.SetShort_Address(qint32(shortAddress));
    } else if (fMap.Environment().Expected) {
        e.SetSerial_Number(a.GetSerial_Number());
        e.SetShort_Address(a.GetShort_Address());
    }
}

// Repeats the identity assignment for the children of both devices. It needs a child on both sides
// and otherwise changes nothing.
void TComparisonPresenter::AssignLinkedIdentity(TPropDevice &a, TPropDevice &e) const
{
    const TMapEnvironment &env = fMap.Environment();
    const int loop = fMap.LoopNumber();
    const int aChild = Read([&] { return a.GetChild_Address(); }, 0);
    const int eChild = Read([&] { return e.GetChild_Address(); }, 0);
    if (!aChild)
        return;
    TPropDevice *ac = env.Actual->GetDeviceByAddr(loop, aChild);
    TPropDevice *ec = eChild ? env.Expected->GetDeviceByAddr(loop, eChild) : nullptr;
    if (ac && ec)
        AssignActualIdentity(*ac, *ec);
}

std::vector<TPropDevice *> TComparisonPresenter::GroupMembers(TPropDevice &aActual, int aStep, int aCount) const
{
    // Index j of the result is the member at j x aStep (null: missing).
    const bool releasing = int(aActual.GetModel()) == kReleasingModel;
    const QStringList &groups = releasing ? fMap.RelModules() : fMap.DZQModules();
    std::vector<TPropDevice *> members;
    const int k = GroupStart(groups, aActual.GetSerial_Number());
    if (k < 0)
        return members;
    // Missing members are kept as null so that positions still hold. With a step of 2 and a count
    // of 4, entries k and k + 2 become members 0 and 1, and the caller multiplies by the step to
    // get the offset back.
    for (int j = 0; j < aCount; j += aStep) {
        TPropDevice *device = nullptr;
        if (k + j < groups.size())
            device =
                fMap.Environment().Actual->GetDeviceBySerialNum(fMap.LoopNumber(), GroupValue(groups.at(k + j)));
        if (!device)
            qWarning().noquote() << QStringLiteral("Select Expected: member %1 of the group of %2 is missing")
                                        .arg(j)
                                        .arg(aActual.GetSerial_Number());
        members.push_back(device);
    }
    return members;
}

void TComparisonPresenter::MarkReconciledAndLinked(TPropDevice &aDevice)
{
    aDevice.SetReconciled(true);
    fMap.RefreshCellColor(aDevice.GetShort_Address());
    CleanUpSecondAddress(aeoSelectExpected, aDevice);
}

bool TComparisonPresenter::SelectExpected(TPropDevice *aChosen)
{
    const TMapEnvironment &env = fMap.Environment();
    if (!aChosen || !fActual || !env.Expected || !SelectEnabled())
        return false;
    fGrid->Commit();
    const int loop = fMap.LoopNumber();
    const int model = int(fActual->GetModel());
    const bool dzq = IsDZQModel(model);
    const int addresses = Read([&] { return fActual->GetNumberAddresses(); }, 1);
    std::vector<TPropDevice *> group;
    int step = 1;
    // A releasing device with 4 addresses gives offsets 0 and 2, so a choice at address 20 pairs
    // with 20 and 22. A DZQ device with 4 addresses gives offsets 0 to 5, that is 20 to 25.
    if (model == kReleasingModel) {
        step = 2;
        group = GroupMembers(*fActual, step, addresses);
    } else if (dzq) {
        group = GroupMembers(*fActual, step, addresses + 2);
    }
    for (std::size_t m = 0; m < group.size(); ++m) {
        const int j = int(m) * step;
        TPropDevice *e = env.Expected->GetDeviceByAddr(loop, aChosen->GetDevice_Address() + j);
        if (!group[m] || !e)
            continue; // logged by GroupMembers, or no configured device at that place
        AssignActualIdentity(*group[m], *e);
        AssignLinkedIdentity(*group[m], *e);
    }
    // For a DZQ device the identities come from the group alone; the installed device and the
    // chosen one are not paired directly.
    if (!dzq) {
        AssignActualIdentity(*fActual, *aChosen);
        if (fActual->IsModule() && aChosen->IsModule())
            AssignLinkedIdentity(*fActual, *aChosen);
    }

    // The lookup must follow the assignments, because a search by serial number finds the number
    // just written. By address, the device compared is the one at the installed address, which
    // need not be the chosen one.
    fExpected = fMap.MatchMode() == mmByAddress
                    ? env.Expected->GetDeviceByAddr(loop, fActual->GetDevice_Address())
                    : env.Expected->GetDeviceBySerialNum(loop, fActual->GetSerial_Number());
    for (TPropDevice *member : group)
        if (member)
            MarkReconciledAndLinked(*member);
    if (!dzq)
        MarkReconciledAndLinked(*fActual);
    fGrid->Reset();
    return true;
}
