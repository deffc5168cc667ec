/*
 * Edits the function and the correlation groups of a panel's user keys, writing changes into the
 * key at once rather than on closing. SetRelationNum rebuilds the item rows, fFunction, the option
 * column and the adding state from the stored key. After that the editing methods keep rows and
 * stored sets in step: they load a set into a TMemberSet, change members and pass it to WriteSet.
 * ChangeFunction stores the new function before it checks groups, because CannotDisableCorrelation
 * reads it from the key. Close settles the keys' enabled settings from what they hold.
 */
#include "editors/UserKeyModel.h"

#include "devices/PropDevice.h"
#include "editors/ValidateProject.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "panels/KAVPanel.h"


namespace {

constexpr int kOptionCell = 2; // the row's third column holds the option

// Replaces the first "%d" only, so "User Key %d" with "2" gives "User Key 2". A text without the
// mark comes back unchanged, and one that has it twice needs a second call, as ChangeFunction
// makes.
QString WithNumber(QString aText, const QString &aNumber)
{
    if (const qsizetype at = aText.indexOf(QLatin1String("%d")); at >= 0)
        aText.replace(at, 2, aNumber);
    return aText;
}

// Members count from 1, so a lowest member of 0 stands for an empty set.
bool HasItems(const QString &aHex, int aBits)
{
    return TMemberSet(aHex, aBits).Lowest() != 0;
}

} // namespace

TUserKeyModel::TUserKeyModel(TKAVPanel &aPanel, bool aMayEdit, TChannel aEdition, TUserPrompt &aPrompt,
                             int aLastSelected)
    : TRelationModel(aPanel, aMayEdit, aEdition, aPrompt, aLastSelected)
{
    // The source list holds nothing but correlation groups, since AddListItem refuses other
    // objects, so these input filters would have nothing to act on.
    for (TRelationFilter f : {rfInputDetector, rfInputModule, rfInputEvent, rfInputZone})
        fFilterVisible[f] = false;
}

// ---- Texts ---------------------------------------------------------------------------------------

QString TUserKeyModel::Caption() const
{
    return TranslateText(QStringLiteral("User Keys"));
}

QString TUserKeyModel::SourceTitle() const
{
    return TranslateText(QStringLiteral("Available inputs"));
}

QString TUserKeyModel::DragAndDropHint() const
{
    return TranslateText(QStringLiteral("Drag and drop available Correlations to the selected user key"));
}

QString TUserKeyModel::DestinationTitle() const
{
    return TranslateText(QStringLiteral("User key"));
}

QString TUserKeyModel::SourceInputsTitle()
{
    return TranslateText(QStringLiteral("Correlations"));
}

QString TUserKeyModel::DestinationInputsTitle()
{
    return TranslateText(QStringLiteral("Items"));
}

QString TUserKeyModel::FunctionCaption()
{
    return TranslateText(QStringLiteral("Function:"));
}

QStringList TUserKeyModel::Functions()
{
    // The order is binding: ChangeFunction casts the chosen index straight to TUserKeyFunction and
    // refuses an index above ufAlarmOn. A name inserted in the middle would shift the meaning of
    // those after it.
    static const char *const kFunctions[] = {"None", "Activate", "Disable", "Unlatch", "Restore", "Alarm ON"};
    QStringList list;
    for (size_t i = 0; i < std::size(kFunctions); ++i)
        list << TranslateText(QString::fromLatin1(kFunctions[i])); // function names: QELT_TR_NOOP
    return list;
}

QStringList TUserKeyModel::Options()
{
    // OptionText and SetOption work by position here: 0 is the Devices bit, 1 the Groups bit, 2
    // both. The translated text itself is kept in a row's Loop and looked up again in this list,
    // so both sides must take it from here.
    return {TranslateText(QStringLiteral("Members")), TranslateText(QStringLiteral("Group")),
            TranslateText(QStringLiteral("Members + Group"))};
}

QString TUserKeyModel::KeyHint()
{
    return TranslateText(QStringLiteral("Select a User Key"));
}

QStringList TUserKeyModel::SourceColumns()
{
    return {TranslateText(QStringLiteral("Number")), TranslateText(QStringLiteral("Description"))};
}

QStringList TUserKeyModel::DestinationColumns()
{
    return SourceColumns() << TranslateText(QStringLiteral("Option"));
}

QString TUserKeyModel::OptionDialogText()
{
    // The pieces are translated one by one and then joined with CR LF; an empty QString yields a
    // blank line between paragraphs.
    const QStringList lines{
        TranslateText(QStringLiteral("One or more of the correlation groups selected have either devices with "
                                     "Sounder/Relay bases or configured ")),
        TranslateText(
            QStringLiteral("with any of the below events. Sounder/Relay bases and below events cannot be "
                           "disabled. ")),
        QString(),
        TranslateText(QStringLiteral("Reset, Signal Silence, Drill, Common Disable, Common Trouble, Common Alarm, "
                                     "Common Supervisory, ")),
        TranslateText(QStringLiteral("and Common Monitor.")),
        QString(),
        TranslateText(QStringLiteral("Leaving the Option as ")) + QStringLiteral("\"Members\"")
            + TranslateText(
                QStringLiteral(" will not disable them. You can still select \u201CGroup\u201D to disable ")),
        TranslateText(QStringLiteral("the Correlation Group."))};
    return lines.join(QStringLiteral("\r\n"));
}

// ---- The key -------------------------------------------------------------------------------------

TPropUserKey *TUserKeyModel::CurrentKey() const
{
    // fRelationNum counts from 1 and the panel's keys from 0, so relation 2 reads GetUserKey(1). A
    // number outside the panel's range gives null, which the editing methods test before they
    // touch a set.
    return fRelationNum >= 1 && fRelationNum <= fPanel.GetNumUserKey() ? fPanel.GetUserKey(fRelationNum - 1)
                                                                       : nullptr;
}

int TUserKeyModel::GetRelationCount()
{
    return fPanel.GetNumUserKey();
}

QString TUserKeyModel::OptionText(int aNumber) const
{
    TPropUserKey *key = CurrentKey();
    if (!key)
        return {};
    // One member wider than the groups, so that the unlatch member fits in the set as well.
    const int bits = kCorrelationBits + 1;
    const bool members = TMemberSet(key->GetCorrelation_Devices(), bits, key->Name()).Has(aNumber);
    const bool group = TMemberSet(key->GetCorrelation_Groups(), bits, key->Name()).Has(aNumber);
    const QStringList options = Options();
    // Reads the stored bits, not the row. A group found in Devices only gives "Members", in Groups
    // only "Group", in both "Members + Group", and in neither an empty text.
    return members && group ? options[2] : members ? options[0] : group ? options[1] : QString();
}

void TUserKeyModel::WriteSet(bool aGroups, const TMemberSet &aSet)
{
    TPropUserKey *key = CurrentKey();
    if (!key)
        return;
    // The setter is called only when the hexadecimal text differs, so storing an unchanged set
    // leaves the key alone. The comparison is of text, not of members.
    const QString hex = aSet.Hex();
    if (aGroups && key->GetCorrelation_Groups() != hex)
        key->SetCorrelation_Groups(hex);
    else if (!aGroups && key->GetCorrelation_Devices() != hex)
        key->SetCorrelation_Devices(hex);
}

void TUserKeyModel::StoreFunction(TUserKeyFunction aFunction)
{
    // Keeps the editor's copy and the key's stored function equal. Without a current key only the
    // copy changes.
    fFunction = aFunction;
    if (TPropUserKey *key = CurrentKey(); key && key->GetUser_Key_Function() != aFunction)
        key->SetUser_Key_Function(aFunction);
}

void TUserKeyModel::SetKeyEnabled(bool aValue)
{
    // The settings hold one flag for key 1 and one for key 2; another relation number changes
    // neither.
    if (TPropKAVPanel *settings = fPanel.GetPropPanel()) {
        const TNoYes value = aValue ? Yes : No;
        if (fRelationNum == 1 && settings->GetUser_Key_1_Enabled() != value)
            settings->SetUser_Key_1_Enabled(value);
        else if (fRelationNum == 2 && settings->GetUser_Key_2_Enabled() != value)
            settings->SetUser_Key_2_Enabled(value);
    }
    // Switching off also empties the key and resets its function to None, whereas switching on
    // leaves items and function as they are. Callers that need the old groups must therefore not
    // pass false.
    if (!aValue) {
        RemoveAllItems();
        StoreFunction(ufNone);
    }
}

// ---- Showing and choosing ------------------------------------------------------------------------

void TUserKeyModel::ShowUserKeys()
{
    Show();
    fLoopBoxes = 0; // the key editor offers groups, not loops
    Changed();
}

void TUserKeyModel::InitializeData()
{
    SetReadOnly(!fMayEdit);
    SetRelationNum(fLastSelected == 1 || fLastSelected == 2 ? fLastSelected : 1);
    FillSourceLists(true, false);
}

void TUserKeyModel::SelectKey(int aKey)
{
    if (aKey != 1 && aKey != 2)
        return;
    // Nothing has to be saved for the key being left, because its edits are already stored; the
    // rows are simply rebuilt for the new one.
    SetRelationNum(aKey);
    Changed();
}

void TUserKeyModel::FillSourceLists(bool aInputs, bool)
{
    if (!aInputs)
        return;
    fRows[rvSourceInputs].clear();
    // Stops short of index GetNumCorrelation(), where SetUnlatch finds the unlatch object, so that
    // object is not offered as a group.
    for (int i = 0; i < fPanel.GetNumCorrelation(); ++i)
        AddListItem(rvSourceInputs, CorrelationAt(i), true, false, false);
}

TRelationListRow *TUserKeyModel::AddListItem(TRelationView aView, TPropBase *aObj, bool aCheckDuplicate,
                                             bool aNoRow, bool, const QString &)
{
    // Returns null for an object that is no correlation and, with aCheckDuplicate, for one already
    // listed. Callers use this to tell a new row from a known one.
    auto *correlation = dynamic_cast<TPropKAVCorrelation *>(aObj);
    if (!correlation)
        return nullptr;
    QList<TRelationListRow> &rows = fRows[aView];
    if (aCheckDuplicate
        && std::any_of(rows.cbegin(), rows.cend(), [&](const TRelationListRow &r) { return r.Obj == aObj; }))
        return nullptr;
    TRelationListRow row;
    row.Obj = aObj;
    row.Group = QStringLiteral(" ");
    if (!aNoRow) {
        // Group numbers are padded to three digits, so 7 shows as "007". With aNoRow the group
        // text stays a single blank, by which DestinationRowSelected recognises the unlatch row.
        row.Group = QStringLiteral("%1").arg(correlation->Correlation_Num, 3, 10, QLatin1Char('0'));
        row.Description = correlation->GetCorrelation_Name();
        row.Image = riUserKeyItem;
    }
    rows.append(row);
    // The pointer leads into the list itself and holds only until the list changes next, so
    // callers fill in the option straight away.
    return &rows.last();
}

void TUserKeyModel::SetRelationNum(int aValue)
{
    fRelationNum = aValue;
    // Rebuilds what the editor shows from the key alone, so it also suits a key that was changed
    // elsewhere. Without a key the lists stay empty and adding is off.
    TPropUserKey *key = CurrentKey();
    fFunction = key ? key->GetUser_Key_Function() : ufNone;
    fRows[rvDestinationInputs].clear();
    fRows[rvDestinationOutputs].clear();
    fOptionWidth = fFunction == ufDisable ? kOptionColumnWidth : 0;
    // fOptionRow is an index into the rows just cleared, so it must not outlive them.
    HideOptionList();
    if (!key) {
        EnableAdding(false);
        return;
    }
    const int bits = kCorrelationBits + 1;
    switch (fFunction) {
    case ufUnlatch:
        // Group c sits at bit c − 1, so member kCorrelationBits + 1 is the bit just past the last
        // group. If it is set, one blank row stands for it, and adding stays off because Unlatch
        // takes no groups.
        if (TMemberSet(key->GetCorrelation_Devices(), bits, key->Name()).Has(bits))
            AddListItem(rvDestinationInputs, CorrelationAt(kCorrelationBits), true, true, false);
        EnableAdding(false);
        break;
    case ufActivate:
    case ufDisable:
    case ufRestore: {
        const TMemberSet devices(key->GetCorrelation_Devices(), bits, key->Name());
        const TMemberSet groups(key->GetCorrelation_Groups(), bits, key->Name());
        // A group is listed when it is in either set. With Devices holding 2 and 5 and Groups
        // holding 5 and 9, the rows are 2, 5 and 9, and for Disable their options read "Members",
        // "Members + Group" and "Group".
        for (int c = 1; c <= kCorrelationBits; ++c)
            if (devices.Has(c) || groups.Has(c))
                if (TRelationListRow *row =
                        AddListItem(rvDestinationInputs, CorrelationAt(c - 1), true, false, false);
                    row && fFunction == ufDisable)
                    row->Loop = OptionText(c);
        EnableAdding(true);
        break;
    }
    // None and Alarm ON have no items, so nothing may be dropped here until ChangeFunction picks a
    // function that takes groups.
    default: EnableAdding(false); break;
    }
}

// ---- Adding and removing -------------------------------------------------------------------------

bool TUserKeyModel::RELBlocks(int aNumber) const
{
    // A group is blocked when a KOVA_REL device reaches it by its own input set, by its output
    // set, or through the input set of a zone it belongs to.
    bool blocks = false;
    ForEachDevice([&](TPropDevice &d) {
        // Returning ends this one visit, not the walk over the devices, so the flag lets the
        // remaining visits pass without work.
        if (blocks || d.GetModel() != KOVA_REL)
            return;
        if (TMemberSet(d.GetCorrelation_IN1(), kCorrelationBits, d.Name()).Has(aNumber)
            || TMemberSet(d.GetCorrelation_OUT(), kCorrelationBits + 1, d.Name()).Has(aNumber)) {
            blocks = true;
            return;
        }
        // The device's zone membership is a bit mask; once it is read as a set, member z is zone
        // number z.
        const TMemberSet zones = TMemberSet::OfMask(d.GetZone(), 64);
        for (int z = 1; z <= 32 && z <= fPanel.NumZones() && !blocks; ++z)
            if (zones.Has(z))
                if (TPropKAVZone *zone = fPanel.GetPropZone(z))
                    blocks = TMemberSet(zone->GetCorrelation_IN1(), kCorrelationBits, zone->Name()).Has(aNumber);
    });
    return blocks;
}

bool TUserKeyModel::ShowOptionDialog()
{
    // Choose yields the index of the button, so 0 is "Continue" and any other result counts as a
    // refusal.
    return fPrompt.Choose(OptionDialogText(),
                          {TranslateText(QStringLiteral("Continue")), TranslateText(QStringLiteral("Cancel"))})
           == 0;
}

void TUserKeyModel::AddSelectedItems(TRelationView aSource)
{
    TPropUserKey *key = CurrentKey();
    if (!key || fReadOnly || !fAddingEnabled || aSource != rvSourceInputs)
        return;
    // CannotDisableCorrelation looks at the function stored in the key, so that has to match
    // fFunction before the loop starts.
    StoreFunction(fFunction);
    int answer = -1; // the option dialog's answer, once asked: 1 Continue, 0 Cancel
    QList<TRelationListRow> &rows = fRows[aSource];
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].Selected)
            continue;
        auto *correlation = dynamic_cast<TPropKAVCorrelation *>(rows[i].Obj);
        if (!correlation)
            continue;
        const int number = correlation->Correlation_Num;
        // A REL conflict ends the whole run. Rows handled earlier stay added, while this one and
        // those after it keep their selection for another try.
        if (RELBlocks(number)) {
            fPrompt.Inform(
                WithNumber(TranslateText(QStringLiteral(
                               "REL device(s) can not be controlled by a User Key.Remove any REL device "
                               "from Correlation %d then try again.")),
                           QString::number(number)));
            return;
        }
        if (CannotDisableCorrelation(number, key, &fPanel)) {
            // The question comes up once for the run and its answer serves the later blocked
            // groups too. With 3, 5 and 8 selected, 3 and 8 blocked, Cancel adds only 5 and leaves
            // 3 and 8 selected; Continue adds the three.
            if (answer < 0)
                answer = ShowOptionDialog() ? 1 : 0;
            if (answer == 0)
                continue; // skipped; its row stays selected
        }
        // For a group already listed no row comes back, so its stored bits and option remain as
        // they were and only the selection is dropped.
        if (TRelationListRow *row = AddListItem(rvDestinationInputs, correlation, true, false, false)) {
            if (fFunction == ufDisable)
                row->Loop = Options()[0];
            TMemberSet devices(key->GetCorrelation_Devices(), kCorrelationBits, key->Name());
            devices.Set(number, true);
            WriteSet(false, devices);
        }
        rows[i].Selected = false;
    }
}

void TUserKeyModel::RemoveItems()
{
    TPropUserKey *key = CurrentKey();
    HideOptionList();
    QList<TRelationListRow> &rows = fRows[rvDestinationInputs];
    if (!key)
        return;
    for (const TRelationListRow &row : rows) {
        auto *correlation = dynamic_cast<TPropKAVCorrelation *>(row.Obj);
        if (!row.Selected || !correlation)
            continue;
        // Rebuilt over the groups only: the unlatch bit (200) of the blank row falls away with it.
        for (bool groups : {false, true}) {
            // The same group may be in both sets, depending on its option, so it has to be cleared
            // from each.
            TMemberSet set(groups ? key->GetCorrelation_Groups() : key->GetCorrelation_Devices(), kCorrelationBits,
                           key->Name());
            set.Set(correlation->Correlation_Num, false);
            WriteSet(groups, set);
        }
    }
    // Runs from the end, so removing a row does not shift the index of those still to be looked
    // at. The rows go only after the loop above has used them to clear the bits.
    for (int i = int(rows.size()) - 1; i >= 0; --i)
        if (rows[i].Selected)
            rows.removeAt(i);
}

void TUserKeyModel::RemoveSelectedItems(TRelationView aDestination)
{
    // The blank unlatch row cannot be removed by the user. RemoveItems itself has no such test,
    // because changing away from Unlatch must be able to drop that row.
    if (aDestination != rvDestinationInputs || fReadOnly || fFunction == ufUnlatch)
        return;
    RemoveItems();
}

void TUserKeyModel::RemoveAllItems()
{
    for (TRelationListRow &r : fRows[rvDestinationInputs])
        r.Selected = true;
    RemoveItems();
}

void TUserKeyModel::SetAllOptionsMembers()
{
    for (TRelationListRow &r : fRows[rvDestinationInputs])
        r.Loop = Options()[0];
}

bool TUserKeyModel::SetUnlatch()
{
    // Looked up before anything is removed, so a failure here leaves rows and sets untouched. A
    // current key is a precondition.
    TPropKAVCorrelation *unlatch = CorrelationAt(fPanel.GetNumCorrelation());
    if (!unlatch) {
        fPrompt.Error(TranslateText(QStringLiteral("Unlatch function failed")));
        return false;
    }
    RemoveAllItems();
    WriteSet(true, TMemberSet(QStringLiteral("0"), kCorrelationBits));
    // Built one member wider than the set RemoveItems writes, as the unlatch member would not fit
    // among the groups. It comes after RemoveAllItems, which would otherwise drop the bit again.
    TMemberSet devices(CurrentKey()->GetCorrelation_Devices(), kCorrelationBits + 1);
    devices.Set(kCorrelationBits + 1, true);
    WriteSet(false, devices);
    AddListItem(rvDestinationInputs, unlatch, true, true, false);
    EnableAdding(false);
    return true;
}

// ---- The function and the options ----------------------------------------------------------------

void TUserKeyModel::ChangeFunction(int aIndex)
{
    TPropUserKey *key = CurrentKey();
    if (!key || fReadOnly || aIndex < 0 || aIndex > int(ufAlarmOn))
        return;
    const auto next = TUserKeyFunction(aIndex);
    // The previous function is this key's own, as stored now.
    const TUserKeyFunction previous = key->GetUser_Key_Function();
    // Choosing the stored function again changes nothing in the key; fFunction is brought back in
    // line and the window redrawn.
    if (next == previous) {
        fFunction = previous;
        Changed();
        return;
    }
    HideOptionList();
    StoreFunction(next);
    if (next == ufNone) {
        if (previous == ufUnlatch)
            FillSourceLists(true, false);
        SetKeyEnabled(false);
        EnableAdding(false);
        Changed();
        return;
    }
    // These three functions keep groups as items, so only when leaving one of them is there
    // something worth asking about.
    const bool hadGroups = previous == ufActivate || previous == ufDisable || previous == ufRestore;
    if (!fRows[rvDestinationInputs].isEmpty() && hadGroups) {
        const QString number = QString::number(fRelationNum);
        const QString text =
            next == ufUnlatch || next == ufAlarmOn
                ? WithNumber(TranslateText(
                                 QStringLiteral("All items assigned to User Key %d will be removed. Continue?")),
                             number)
                : WithNumber(WithNumber(TranslateText(QStringLiteral(
                                            "All items in User Key %d will change to function %s. Continue?")),
                                        number)
                                 .replace(QLatin1String("%s"), Functions()[aIndex]),
                             number);
        // Up to here only the function has been stored and the option list hidden, so putting the
        // old function back undoes the change. Removing items or setting the enabled flag must
        // therefore stay below this question.
        if (fPrompt.Ask(text, false) != TPromptAnswer::paYes) {
            StoreFunction(previous);
            Changed();
            return;
        }
    }
    if (next != ufUnlatch && next != ufAlarmOn)
        EnableAdding(true);
    SetKeyEnabled(true);
    // Coming from Unlatch, this clears the blank row and its bit before the new function takes
    // groups.
    if (previous == ufUnlatch || previous == ufAlarmOn)
        RemoveAllItems();
    switch (next) {
    case ufDisable: {
        // RemoveItems below takes the selected rows, so an old selection would be removed along
        // with the refused groups.
        ClearListSelection(rvDestinationInputs);
        QList<TRelationListRow> &rows = fRows[rvDestinationInputs];
        int answer = -1;
        for (int i = int(rows.size()) - 1; i >= 0; --i) {
            auto *correlation = dynamic_cast<TPropKAVCorrelation *>(rows[i].Obj);
            if (!correlation || !CannotDisableCorrelation(correlation->Correlation_Num, key, &fPanel))
                continue;
            if (answer < 0)
                answer = ShowOptionDialog() ? 1 : 0;
            // Cancel marks the blocked groups for removal, Continue keeps them. With rows 2, 6 and
            // 9, of which 6 and 9 are blocked, Cancel leaves only 2.
            rows[i].Selected = answer == 0;
        }
        RemoveItems();
        fOptionWidth = kOptionColumnWidth;
        SetAllOptionsMembers();
        break;
    }
    case ufUnlatch:
        fOptionWidth = 0;
        if (!SetUnlatch()) // the key keeps the function it had
            StoreFunction(previous);
        break;
    case ufAlarmOn:
        fOptionWidth = 0;
        RemoveAllItems();
        EnableAdding(false);
        break;
    default: fOptionWidth = 0; break;
    }
    Changed();
}

void TUserKeyModel::DestinationRowSelected(int aRow)
{
    const QList<TRelationListRow> &rows = fRows[rvDestinationInputs];
    // The range test comes before rows[0] is read, so an empty list is not indexed. A blank group
    // text marks the unlatch row, which has no option.
    if (fFunction != ufDisable || aRow < 0 || aRow >= rows.size() || rows[0].Group.trimmed().isEmpty())
        return;
    fOptionRow = aRow;
    if (fOptionText.isEmpty())
        fOptionText = Options()[0];
    // A row without an option takes over the one last shown; otherwise the option list follows the
    // row.
    if (rows[aRow].Loop.isEmpty())
        fRows[rvDestinationInputs][aRow].Loop = fOptionText;
    else
        fOptionText = rows[aRow].Loop;
    Changed();
}

void TUserKeyModel::SetOption(const QString &aText)
{
    TPropUserKey *key = CurrentKey();
    QList<TRelationListRow> &rows = fRows[rvDestinationInputs];
    // A text that is not among the options gives −1 and is refused below, as is a call with no row
    // chosen by DestinationRowSelected.
    const int option = Options().indexOf(aText);
    if (!key || fReadOnly || fOptionRow < 0 || fOptionRow >= rows.size() || option < 0)
        return;
    fOptionText = aText;
    TRelationListRow &row = rows[fOptionRow];
    auto *correlation = dynamic_cast<TPropKAVCorrelation *>(row.Obj);
    if (row.Loop == aText || !correlation)
        return;
    row.Loop = aText;
    const int bits = kCorrelationBits + 1;
    TMemberSet devices(key->GetCorrelation_Devices(), bits, key->Name());
    TMemberSet groups(key->GetCorrelation_Groups(), bits, key->Name());
    // No option clears both bits: index 0 leaves Devices, 1 leaves Groups, 2 sets both. A listed
    // group thus stays in at least one set and is found again by SetRelationNum.
    devices.Set(correlation->Correlation_Num, option != 1); // Members, Members + Group
    groups.Set(correlation->Correlation_Num, option != 0);  // Group, Members + Group
    WriteSet(false, devices);
    WriteSet(true, groups);
    Changed();
}

void TUserKeyModel::HideOptionList()
{
    fOptionRow = -1;
}

// ---- Closing -------------------------------------------------------------------------------------

void TUserKeyModel::Close()
{
    // Each key by its own stored function: on with groups, or as Unlatch or Alarm ON; otherwise off,
    // and an empty key's function cleared.
    TPropKAVPanel *settings = fPanel.GetPropPanel();
    for (int k = 0; k < fPanel.GetNumUserKey(); ++k) {
        TPropUserKey *key = fPanel.GetUserKey(k);
        if (!key || !settings)
            continue;
        const TUserKeyFunction function = key->GetUser_Key_Function();
        const bool items = HasItems(key->GetCorrelation_Devices(), kCorrelationBits + 1)
                           || HasItems(key->GetCorrelation_Groups(), kCorrelationBits + 1);
        const bool standalone = function == ufUnlatch || function == ufAlarmOn;
        // A key set to Disable with no groups ends up off with function None, while one set to
        // Unlatch is on whatever its sets hold.
        const bool enabled = standalone || (function != ufNone && items);
        if (!items && !standalone && function != ufNone)
            key->SetUser_Key_Function(ufNone);
        const TNoYes value = enabled ? Yes : No;
        if (k == 0 && settings->GetUser_Key_1_Enabled() != value)
            settings->SetUser_Key_1_Enabled(value);
        else if (k == 1 && settings->GetUser_Key_2_Enabled() != value)
            settings->SetUser_Key_2_Enabled(value);
    }
    TRelationModel::Close();
}
