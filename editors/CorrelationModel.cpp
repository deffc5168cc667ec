/*
 * Keeps the working values of one correlation group in step with the objects that store them.
 * Membership is not held by the group: the member objects carry bit sets, and SetBit and the
 * membership overrides switch the bit of fRelationNum there, while count, delay and in-suite flag
 * go to the group's own object. SetRelationNum loads the working fields; the setters check, write
 * and then call Changed. The input rows, the reset option and the activation count depend on one
 * another, so MaxActivationCount must be evaluated after the rows and fResetOption are up to date.
 */
#include "editors/CorrelationModel.h"

#include "devices/PropDevice.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "panels/KAVPanel.h"

#include <QDebug>

#include <algorithm>

namespace {

// The sets of a member: the two input sets and the output set.
enum TCorrelationSet { csIN1, csIN2, csOUT };

// Any number other than csIN1 and csIN2 reads the output set; WriteSet falls back the same way, so
// that SetBit reads and writes the same set.
QString ReadSet(TPropRelation &aRelation, int aSet)
{
    switch (aSet) {
    case csIN1: return aRelation.GetCorrelation_IN1();
    case csIN2: return aRelation.GetCorrelation_IN2();
    default: return aRelation.GetCorrelation_OUT();
    }
}

void WriteSet(TPropRelation &aRelation, int aSet, const QString &aHex)
{
    switch (aSet) {
    case csIN1: aRelation.SetCorrelation_IN1(aHex); break;
    case csIN2: aRelation.SetCorrelation_IN2(aHex); break;
    default: aRelation.SetCorrelation_OUT(aHex); break;
    }
}

// Replaces each "%d" of aText, in order, with the numbers.
QString WithNumbers(QString aText, std::initializer_list<int> aNumbers)
{
    // Each number takes the first "%d" still left. A translation with fewer placeholders simply
    // drops the remaining numbers.
    for (int n : aNumbers)
        if (const qsizetype at = aText.indexOf(QLatin1String("%d")); at >= 0)
            aText.replace(at, 2, QString::number(n));
    return aText;
}

// An unreadable address is logged and becomes -1, so one bad device does not abort the add; MayAdd
// skips the pair check for a negative start.
qint32 StartAddressOf(TPropDevice &aDevice)
{
    try {
        return aDevice.GetStart_Address();
    } catch (const EQeltError &e) {
        qWarning().noquote() << "unreadable start address of" << aDevice.Name() << ":" << e.Message();
        return -1;
    }
}

} // namespace

// ---- Texts ---------------------------------------------------------------------------------------

QString TCorrelationModel::Caption() const
{
    return TranslateText(QStringLiteral("Correlations"));
}

QString TCorrelationModel::SourceTitle() const
{
    return TranslateText(QStringLiteral("Available inputs and outputs"));
}

QString TCorrelationModel::DestinationTitle() const
{
    return TranslateText(QStringLiteral("Correlations"));
}

QString TCorrelationModel::NotificationHeader()
{
    return TranslateText(QStringLiteral("Event notifications "));
}

QString TCorrelationModel::ActivationCountCaption()
{
    return TranslateText(QStringLiteral("Activation Count"));
}

QString TCorrelationModel::DelayCaption()
{
    return TranslateText(QStringLiteral("Delay"));
}

QString TCorrelationModel::InSuiteCaption()
{
    return TranslateText(QStringLiteral("In Suite Signal Silence"));
}

QString TCorrelationModel::ResetOptionCaption()
{
    return TranslateText(QStringLiteral("Reset Option"));
}

QStringList TCorrelationModel::ResetOptions()
{
    return {TranslateText(QStringLiteral("Activate")), TranslateText(QStringLiteral("Restore"))};
}

// ---- The group -----------------------------------------------------------------------------------

TPropKAVCorrelation *TCorrelationModel::CurrentCorrelation() const
{
    // Group numbers count from 1 and CorrelationAt from 0. Any number outside the range gives
    // null, which the setters take as "no group is current".
    return fRelationNum >= 1 && fRelationNum <= TKAVPanel::kNumCorrelations ? CorrelationAt(fRelationNum - 1)
                                                                            : nullptr;
}

TPropKAVEvent *TCorrelationModel::ResetEvent() const
{
    // The size is checked first because the list must reach the event's number before it can be
    // fetched; callers have to expect null.
    return fPanel.PropEvents().size() >= kResetEventID ? fPanel.GetPropEvent(kResetEventID) : nullptr;
}

// Goes by the names in the group's device list, not by the bits of the event, so the answer
// follows that list.
bool TCorrelationModel::IsResetMember() const
{
    TPropKAVEvent *reset = ResetEvent();
    const TRelationEntry *e = Relation(fRelationNum);
    return reset && e && e->Helper.DeviceList.contains(reset->Name());
}

// Five inputs give 5, or 4 on restore; 120 inputs give 99, or 98 on restore. A single input on
// restore fails the n > 1 test and gives 1 instead of 0, and so does an empty list.
int TCorrelationModel::MaxActivationCount() const
{
    const int n = int(fRows[rvDestinationInputs].size());
    if (fResetOption == roRestore && n > 1)
        return std::min(n, kMaxActivationCount) - 1;
    return std::max(1, std::min(n, kMaxActivationCount));
}

bool TCorrelationModel::CorrelationInUserKey(int aNumber) const
{
    for (int k = 0; k < fPanel.GetNumUserKey(); ++k)
        if (TPropUserKey *key = fPanel.GetUserKey(k))
            if (TMemberSet(key->GetCorrelation_Devices(), kCorrelationBits, key->Name()).Has(aNumber)
                || TMemberSet(key->GetCorrelation_Groups(), kCorrelationBits, key->Name()).Has(aNumber))
                return true;
    return false;
}

void TCorrelationModel::WarnInSuite()
{
    fPrompt.Warn(TranslateText(QStringLiteral(
        "In Suite Signal Silence may not work as intended when the Activation Count is greater than 1")));
}

// The warning is judged on the requested value, before the clamp, and does not stop the change.
// Callers that only keep the count in range pass aWarn as false.
void TCorrelationModel::StoreActivationCount(int aValue, bool aWarn)
{
    // One change gives at most one warning and one clamp, however far above the maximum it was.
    if (aWarn && aValue > 1 && fInSuite)
        WarnInSuite();
    fActivationMax = MaxActivationCount();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. With four inputs, no restore option and a minimum of 1, a request for 7 is stored
    // as 4.
    fActivationCount = std::clamp(aValue, fActivationMin, std::max(fActivationMin, fActivationMax));
    if (TPropKAVCorrelation *c = CurrentCorrelation(); c && c->GetActivation_Count() != fActivationCount)
        c->SetActivation_Count(fActivationCount);
}

void TCorrelationModel::SetActivationCount(int aValue)
{
    if (!CurrentCorrelation() || fReadOnly)
        return;
    StoreActivationCount(aValue, true);
    Changed();
}

void TCorrelationModel::SetDelay(int aValue)
{
    TPropKAVCorrelation *c = CurrentCorrelation();
    if (!c || fReadOnly)
        return;
    // Clamping comes before the cast to quint16, so a negative value becomes 0 instead of wrapping
    // to a large delay.
    fDelay = std::clamp(aValue, 0, kMaxDelay);
    if (c->GetDelay() != fDelay)
        c->SetDelay(quint16(fDelay));
    Changed();
}

void TCorrelationModel::SetInSuite(bool aChecked)
{
    TPropKAVCorrelation *c = CurrentCorrelation();
    if (!c || fReadOnly || !fInSuiteEnabled)
        return;
    // Only switching on while the count is above 1 brings the advice, and the flag is still set
    // afterwards; StoreActivationCount covers the opposite order, raising the count while the flag
    // is on.
    if (aChecked && fActivationCount > 1)
        WarnInSuite();
    fInSuite = aChecked;
    if (c->GetInSuite_Signal_Silence() != fInSuite)
        c->SetInSuite_Signal_Silence(fInSuite);
    Changed();
}

void TCorrelationModel::SetResetOption(TResetOption aOption)
{
    if (!CurrentCorrelation() || fReadOnly)
        return;
    fResetOption = aOption;
    ApplyResetOption();
    Changed();
}

// Changes the bit of the current group only and leaves the other groups' bits as they were.
// Objects that are no TPropRelation are ignored, and so is the call while no group is chosen. The
// hex text is compared before writing, so setting a bit that is already set does not touch the
// object.
void TCorrelationModel::SetBit(TPropBase *aObj, int aSet, int aBits, bool aOn)
{
    auto *relation = dynamic_cast<TPropRelation *>(aObj);
    if (!relation || fRelationNum < 1)
        return;
    const QString before = ReadSet(*relation, aSet);
    TMemberSet set(before, aBits, relation->Name());
    set.Set(fRelationNum, aOn);
    if (set.Hex() != before)
        WriteSet(*relation, aSet, set.Hex());
}

void TCorrelationModel::ApplyResetOption()
{
    // The maximum depends on fResetOption, so the option must be set before this call. With four
    // inputs and a count of 4, choosing restore lowers the maximum to 3 and the count to 3.
    fActivationMax = MaxActivationCount();
    if (TPropKAVEvent *reset = ResetEvent()) {
        // Both sets are written every time, so that the event is never left with the group's bit
        // in both; roNone clears the two of them.
        SetBit(reset, csIN1, kCorrelationBits, fResetOption == roActivate);
        SetBit(reset, csIN2, kCorrelationBits, fResetOption == roRestore);
    }
    StoreActivationCount(fResetOption == roRestore && fActivationCount > fActivationMax ? fActivationCount - 1
                                                                                        : fActivationCount,
                         true);
}

// Reads back what ApplyResetOption wrote. If both sets hold the bit, activation wins because IN1
// is tested first.
void TCorrelationModel::LoadResetOption()
{
    fResetOption = roNone;
    TPropKAVEvent *reset = ResetEvent();
    if (!reset || fRelationNum < 1)
        return;
    if (TMemberSet(reset->GetCorrelation_IN1(), kCorrelationBits, reset->Name()).Has(fRelationNum))
        fResetOption = roActivate;
    else if (TMemberSet(reset->GetCorrelation_IN2(), kCorrelationBits, reset->Name()).Has(fRelationNum))
        fResetOption = roRestore;
}

// Asking for the option is not enough: it appears only while "Reset" is a member. Without a
// current relation the flag keeps its value.
void TCorrelationModel::ShowResetOption(bool aValue)
{
    if (Relation(fRelationNum))
        fResetShown = aValue && IsResetMember();
}

// ---- Showing and choosing ------------------------------------------------------------------------

void TCorrelationModel::ShowCorrelations()
{
    Show();
    // fLastSelected is a group number counted from 1 and the rows count from 0, so 3 selects row
    // 2, and 0 falls back to the first row.
    const int row = fLastSelected > 0 ? fLastSelected - 1 : 0;
    if (row < RelationRowCount())
        SelectRelationRow(row); // past the last group: none is current
    if (fResetShown)
        ApplyResetOption();
    Changed();
}

int TCorrelationModel::GetRelationCount()
{
    return fPanel.GetNumCorrelation();
}

void TCorrelationModel::InitializeData()
{
    TRelationModel::InitializeData();
    FillSourceLists(true, true);
    RebuildMemberLists();
}

void TCorrelationModel::SetReadOnly(bool aReadOnly)
{
    TRelationModel::SetReadOnly(aReadOnly);
    // The timer starts as off, so a missing panel object or an unreadable value leaves the
    // in-suite box disabled instead of failing the editor.
    TKAVInSuiteAutoSignalSilenceTimer timer = isssOff;
    try {
        if (fPanel.GetPropPanel())
            timer = fPanel.GetPropPanel()->GetIn_Suite_Auto_Signal_Silence_Timer();
    } catch (const EQeltError &e) {
        qWarning().noquote() << "unreadable in-suite timer:" << e.Message();
    }
    fInSuiteEnabled = !aReadOnly && timer != isssOff;
}

void TCorrelationModel::FillRelationList()
{
    ClearRelationList();
    // A group without an object gets no row, so a row index need not equal the group number minus
    // 1; the number is therefore handed over with the row.
    for (int i = 0; i < fPanel.GetNumCorrelation(); ++i)
        if (TPropKAVCorrelation *c = CorrelationAt(i))
            AddRelation(i + 1, c->GetCorrelation_Name());
}

bool TCorrelationModel::RenameRelation(const QString &aName)
{
    const QString name = aName.trimmed();
    if (name.isEmpty()) {
        fPrompt.Inform(TranslateText(QStringLiteral("Invalid Correlation Name")));
        return false;
    }
    if (SelectedRelationRow() < 0)
        return false;
    // The number is taken from the row, not worked out from its index, since FillRelationList may
    // skip groups. List entry and stored group are then renamed together.
    const int number = RelationRow(SelectedRelationRow()).Number;
    SetRelationName(number, name);
    if (TPropKAVCorrelation *c = CorrelationAt(number - 1))
        c->SetCorrelation_Name(name);
    return true;
}

void TCorrelationModel::DoShowRelationList(bool aVisible)
{
    TRelationModel::DoShowRelationList(aVisible);
    if (!CurrentCorrelation())
        return;
    // The argument is turned round: an open list hides the reset option, and closing it shows the
    // option again if "Reset" is a member.
    ShowResetOption(!aVisible);
    // Opening or closing the list changes no value: the count is kept in range without the advice.
    StoreActivationCount(fActivationCount, false);
    Changed();
}

void TCorrelationModel::SetRelationNum(int aValue)
{
    // The base must run first, because CurrentCorrelation below works from fRelationNum.
    TRelationModel::SetRelationNum(aValue);
    TPropKAVCorrelation *c = CurrentCorrelation();
    if (!c) {
        fResetShown = false;
        return;
    }
    // Out-of-range stored values are corrected in the working fields only; loading a group writes
    // nothing back here. A stored count of 0 shows as 1, a delay of 400 as 300.
    fActivationCount = std::max(1, int(c->GetActivation_Count()));
    fDelay = std::clamp(int(c->GetDelay()), 0, kMaxDelay);
    fInSuite = c->GetInSuite_Signal_Silence();
    // Has to precede MaxActivationCount, which gives one less on restore; otherwise the option of
    // the previously shown group would decide the maximum.
    LoadResetOption();
    fActivationMin = 1;
    fActivationMax = MaxActivationCount();
    fResetShown = IsResetMember();
}

// ---- Membership ----------------------------------------------------------------------------------

QString TCorrelationModel::GetMembership(TPropBase *aObj)
{
    // Objects that cannot belong to a group read as the empty set "0", so callers need no type
    // check of their own.
    auto *relation = dynamic_cast<TPropRelation *>(aObj);
    return relation ? relation->GetCorrelation_IN1() : QStringLiteral("0");
}

void TCorrelationModel::SetMembership(TPropBase *aObj, const QString &aText)
{
    if (auto *relation = dynamic_cast<TPropRelation *>(aObj); relation && relation->GetCorrelation_IN1() != aText)
        relation->SetCorrelation_IN1(aText);
}

QString TCorrelationModel::GetSecondInputs(TPropBase *aObj)
{
    auto *relation = dynamic_cast<TPropRelation *>(aObj);
    return relation ? TMemberSet(relation->GetCorrelation_IN2(), kCorrelationBits, relation->Name()).Hex()
                    : QStringLiteral("0");
}

QStringList TCorrelationModel::ExtraMemberSets(TPropBase *aObj)
{
    auto *relation = dynamic_cast<TPropRelation *>(aObj);
    if (!relation)
        return {};
    return {relation->GetCorrelation_OUT(), relation->GetCorrelation_IN2()};
}

// Inputs and outputs are tested separately, so an object with the bit in both kinds of set is
// offered to both lists. The two input bits go to AddSplitInputRows together, as a device may be
// split into two parts.
void TCorrelationModel::AddMemberRows(TPropBase *aObj, bool aAsInput, bool aAsOutput, bool aCheckDuplicate)
{
    auto *relation = dynamic_cast<TPropRelation *>(aObj);
    if (!relation || fRelationNum < 1)
        return;
    const int count = GetRelationCount();
    if (aAsInput)
        AddSplitInputRows(aObj, TMemberSet(relation->GetCorrelation_IN1(), count, aObj->Name()).Has(fRelationNum),
                          TMemberSet(relation->GetCorrelation_IN2(), count, aObj->Name()).Has(fRelationNum),
                          aCheckDuplicate);
    if (aAsOutput && TMemberSet(relation->GetCorrelation_OUT(), count, aObj->Name()).Has(fRelationNum))
        AddListItem(rvDestinationOutputs, aObj, aCheckDuplicate, false, true);
}

TRelationListRow *TCorrelationModel::AddListItem(TRelationView aView, TPropBase *aObj, bool aCheckDuplicate,
                                                 bool aNoRow, bool aWithBase, const QString &aDescription)
{
    TRelationListRow *row =
        TRelationModel::AddListItem(aView, aObj, aCheckDuplicate, aNoRow, aWithBase, aDescription);
    // Each new input row can raise the maximum, so it is refreshed here; the count itself stays as
    // it is. A null row means there is nothing to update.
    if (row && aView == rvDestinationInputs) {
        fActivationMax = MaxActivationCount();
        if (aObj == ResetEvent())
            ShowResetOption(true);
    }
    return row;
}

void TCorrelationModel::AddMember(const TRelationListRow &aRow, TRelationView aSource)
{
    const int count = GetRelationCount();
    if (aSource == rvSourceInputs) {
        // The row's description decides which part of a split device was picked, and so which
        // input set receives the bit.
        SetBit(aRow.Obj, IsSecondInputRow(aRow.Description) ? csIN2 : csIN1, count, true);
        return;
    }
    auto *device = dynamic_cast<TPropDevice *>(aRow.Obj);
    // Only output devices and NAC zones take the output bit; any other selected row is passed over
    // silently. ClearOutputMember applies the same test and the same set width.
    if ((device && device->GetIsOutput()) || dynamic_cast<TPropKAVNACZone *>(aRow.Obj))
        SetBit(aRow.Obj, csOUT, count + 1, true);
}

void TCorrelationModel::ClearInputMember(TPropBase *aObj, TMemberPart aPart, const TMemberSet &aFirst,
                                         const TMemberSet &)
{
    // A part other than mpFirst and mpSecond clears both sets. IN1 is written from the set handed
    // in, whereas SetBit reads IN2 afresh, so the last argument is not needed.
    if (aPart != mpSecond)
        SetMembership(aObj, aFirst.Hex());
    if (aPart != mpFirst)
        SetBit(aObj, csIN2, GetRelationCount(), false);
}

void TCorrelationModel::ClearOutputMember(TPropBase *aObj)
{
    auto *device = dynamic_cast<TPropDevice *>(aObj);
    if ((device && device->GetIsOutput()) || dynamic_cast<TPropKAVNACZone *>(aObj))
        SetBit(aObj, csOUT, GetRelationCount() + 1, false);
}

// ---- Adding and removing -------------------------------------------------------------------------

bool TCorrelationModel::MayAdd(TRelationView aSource)
{
    // Looked up once, as the answer is the same for all rows. The first row refused ends the check
    // before anything is added, so a selection goes in whole or not at all.
    const bool inUserKey = CorrelationInUserKey(fRelationNum);
    const QString userKeyText =
        WithNumbers(TranslateText(
                        QStringLiteral("Correlation %d is a member of a User Key. REL devices can not be added.")),
                    {fRelationNum});
    const TRelationEntry *entry = Relation(fRelationNum);
    QStringList accepted;
    for (const TRelationListRow &row : fRows[aSource]) {
        if (!row.Selected)
            continue;
        if (auto *device = dynamic_cast<TPropDevice *>(row.Obj); device && device->GetModel() == KOVA_REL) {
            const qint32 start = StartAddressOf(*device);
            // Position counts from 1 within the device's address block. With start 10, address 12
            // is position 3 and its partner is 14; address 14 is position 5 and its partner is 12.
            const int position = device->GetDevice_Address() + 1 - start;
            if (start >= 0 && (position == 3 || position == 5)) {
                const int partner = start + (position == 3 ? 4 : 2);
                const QString partnerName = QStringLiteral("Device_%1_%2").arg(device->LoopNum).arg(partner);
                // The accepted list catches a pair selected together in one add, when neither half
                // is in the group's device list yet.
                if ((entry && entry->Helper.DeviceList.contains(partnerName)) || accepted.contains(partnerName)) {
                    fPrompt.Inform(TranslateText(
                        QStringLiteral("REL Pre-Release and Release devices can't be in the same correlation")));
                    return false;
                }
                accepted << device->Name();
            }
            if (inUserKey) {
                fPrompt.Inform(userKeyText);
                return false;
            }
        } else if (auto *zone = dynamic_cast<TPropKAVZone *>(row.Obj); zone && inUserKey) {
            bool holdsREL = false;
            // A zone would bring its REL devices in indirectly, so it is refused as soon as one
            // REL device has the zone's bit in its zone mask.
            ForEachDevice([&](TPropDevice &d) {
                holdsREL = holdsREL
                           || (d.GetModel() == KOVA_REL && TMemberSet::OfMask(d.GetZone(), 64).Has(zone->ZoneNum));
            });
            if (holdsREL) {
                fPrompt.Inform(userKeyText);
                return false;
            }
        }
    }
    return true;
}

void TCorrelationModel::AddSelectedItems(TRelationView aSource)
{
    if (fRelationNum < 1 || !MayAdd(aSource))
        return;
    TRelationModel::AddSelectedItems(aSource);
    if (fResetShown)
        ApplyResetOption();
    // "Reset" is a member here but its option is not on display yet, so it starts on activation.
    if (IsResetMember() && !fResetShown) {
        fResetOption = roActivate;
        ApplyResetOption();
        fActivationMax = MaxActivationCount();
        ShowResetOption(true);
    }
}

void TCorrelationModel::RemoveSelectedItems(TRelationView aDestination)
{
    TRelationModel::RemoveSelectedItems(aDestination);
    TPropKAVCorrelation *c = CurrentCorrelation();
    if (!c)
        return;
    const int inputs = int(fRows[rvDestinationInputs].size());
    if (inputs > 0) {
        // The count may not exceed what is left: with a count of 5 and three inputs remaining it
        // drops to 3, or to 2 on restore. The user did not raise it, so no advice is shown.
        if (inputs < fActivationCount) {
            fActivationMax = MaxActivationCount();
            StoreActivationCount(std::min(inputs, fActivationMax), false);
        }
    } else {
        // Without inputs nothing can trigger the group, so its values return to their defaults, in
        // the working fields as well as in the stored group.
        fActivationMin = fActivationMax = fActivationCount = 1;
        if (c->GetActivation_Count() != 1)
            c->SetActivation_Count(1);
        fDelay = 0;
        if (c->GetDelay() != 0)
            c->SetDelay(0);
        fInSuite = false;
        if (c->GetInSuite_Signal_Silence())
            c->SetInSuite_Signal_Silence(false);
    }
    // Must come before the last step: with the option still shown, ApplyResetOption would write
    // the bit back into the event just removed.
    if (!IsResetMember()) {
        fResetOption = roNone;
        ShowResetOption(false);
    }
    if (fResetShown)
        ApplyResetOption();
}
