/*
 * Supplies the choices, selection rules and text conversion behind the drop-down, phone, date and
 * time property editors. For lists, binding reads the stored value and FillItems rebuilds the
 * items and finds that value among them. A user's pick then runs from Select through
 * ProcessOnChange and ConfirmChange to WriteValue, after which FillItems reads the object again.
 * fItemIndex is the current pick and OldValueIdx the last one found in the object, so the two must
 * be compared before any refill. The phone editor writes on key release, while the date and time
 * editors write whole values through Change.
 */
#include "editors/PropListEditorModel.h"

#include "editors/PropChangeAdapter.h"
#include "foundation/ComPortMap.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "property_model/EnumInfo.h"
#include "property_model/PropertyType.h"

#include <Qt>

#include <algorithm>

namespace {

// Goes through ItemTextOf as a value name, so the list shows its display text and not this
// literal.
const QString kNoActiveComPort = QStringLiteral("No_Active_ComPort");
constexpr char kComPortNotPresent[] = "%1 (not present)";
const QString kYes = QStringLiteral("Yes");

// The questions asked before a list change that loses or resets data.
const QString kAskFewerLoops = QStringLiteral(
    "Configured data on the loops removed from the project will be permanently lost\r\nwhen the number of "
    "enabled loops is decreased from the current configuration.\r\n\r\nAre you sure you want to proceed?");
const QString kAskIPReceiver = QStringLiteral("When changing IP Receiver type, all of its associated properties "
                                              "will be \r\nset back to their default values. Would you like to "
                                              "proceed?");
const QString kAskSecReceiver = QStringLiteral("On disabling secondary account, all of its associated properties "
                                               "will be \r\nset back to their default values. Would you like to "
                                               "proceed?");
const QString kAskTelcoOnly = QStringLiteral("If you select Telco Only as the path, then all 8 IP accounts will "
                                             "become inactive and disabled.\r\nDo you want to continue?");
const QString kAskIPOnly = QStringLiteral("If you select IP Only as the path, then both the Telco accounts will "
                                          "become disabled.\r\nDo you want to continue?");

// aUpper must already be upper case, because only the text's own first character is folded here.
// An empty text matches no key.
bool StartsWith(const QString &aText, QChar aUpper)
{
    return !aText.isEmpty() && aText.at(0).toUpper() == aUpper;
}

} // namespace

// aPortName is the raw name compared with the detected ports, and aShown is the display text that
// gets the mark. With COM1 and COM3 present, a stored COM7 is marked as not present. A name
// without a port number is never marked.
QString ComPortShownText(const QString &aPortName, const QString &aShown, const QStringList &aPresent)
{
    if (ComPortNumber(aPortName) == 0 || aPresent.contains(aPortName))
        return aShown;
    // The pattern is translated before the name goes in, so one translation serves every port and
    // may place %1 freely.
    return TranslateText(QString::fromLatin1(kComPortNotPresent)).arg(aShown);
}

// ---------------------------------------------------------------- Enumerations

TPropEnumEditorModel::TPropEnumEditorModel(TUserPrompt &aPrompt)
    : TPropEditorModel(TPropEditorKind::ekEnum), fPrompt(aPrompt)
{}

void TPropEnumEditorModel::SetProp(TPropBase *aProp, const QString &aPropName)
{
    fProp = aProp;
    fPropName = aPropName;
    OldValue.clear();
    // FillItems moves OldValueIdx only when it finds the stored value, so an index left from an
    // earlier property has to be reset here.
    OldValueIdx = 0;
    if (!aProp) {
        BindProps({});
        fItems.clear();
        SetItemIndex(-1);
        return;
    }
    // The property name and the objects must be set before this point, since the reads that follow
    // depend on both.
    BindProps({aProp});
    SaveOldValues();
    Remember();
    FillItems();
    OldValue = fItemIndex >= 0 ? fItems[fItemIndex].Text : ItemTextOf(ReadValue(aProp));
    // When no item matches, for example because the stored value is hidden, FillItems has left the
    // text empty. This shows the value's display text anyway, while fItemIndex stays -1.
    SetModelText(OldValue, vrText | vrItems);
}

void TPropEnumEditorModel::AddProps(const QList<TPropBase *> &aList, const QString &aPropName)
{
    if (aList.isEmpty())
        return;
    BindProps(aList);
    fProp = aList.first();
    fPropName = aPropName;
    OldValue.clear();
    OldValueIdx = 0;
    LastSelItm.clear();
    FillItems();
    SaveOldValues();
    Remember();
    OldValue = fItemIndex >= 0 ? fItems[fItemIndex].Text : ItemTextOf(ReadValue(fProp));
    SetModelText(OldValue, vrText | vrItems);
}

// Refilling moves OldValueIdx to the accepted value, so the next ConfirmChange measures its change
// from there.
void TPropEnumEditorModel::TakenIn()
{
    TPropEditorModel::TakenIn();
    if (!fProp)
        return;
    FillItems();
    OldValue = fItemIndex >= 0 ? fItems[fItemIndex].Text : ItemTextOf(ReadValue(fProp));
}

QString TPropEnumEditorModel::TranslateItem(const QString &aText) const
{
    return OnTranslate ? OnTranslate(aText) : aText;
}

// Items and the stored value both get their text here, which is what lets FillItems find the
// current item by comparing texts.
QString TPropEnumEditorModel::ItemTextOf(const QString &aValueName) const
{
    return fProp ? TranslateItem(fProp->DisplayValue(fPropName, aValueName)) : QString();
}

// Each item carries its enumeration ordinal or port number in Value, because hiding and sorting
// separate list positions from ordinals. With three names and the second hidden, positions 0 and 1
// hold the values 0 and 2.
void TPropEnumEditorModel::FillItems()
{
    fItems.clear();
    if (!fProp) {
        SetItemIndex(-1);
        return;
    }
    const QString name = fPropName.trimmed();
    // The two special lists are tested first, so they win even when the property also has an
    // enumeration.
    if (IsComPortList()) {
        FillCOMPorts();
    } else if (name.compare(QLatin1String("Dialer_Mode"), Qt::CaseInsensitive) == 0) {
        FillDialerModes();
    } else if (const TPropInfo *info = fProp->FindProp(fPropName); info && info->Enum()) {
        const QStringList &names = info->Enum()->Names();
        for (int ordinal = 0; ordinal < names.size(); ++ordinal)
            if (!fProp->IsEnumHidden(fPropName, names[ordinal]))
                fItems.append({ItemTextOf(names[ordinal]), ordinal});
    }
    // Sorts by the translated text, so the order can differ between languages. Value travels with
    // its item.
    if (fProp->IsSorted(fPropName))
        std::stable_sort(fItems.begin(), fItems.end(),
                         [](const TEnumItem &a, const TEnumItem &b) { return a.Text < b.Text; });
    // A COM port is found by its number: an absent one's text carries its mark.
    const QString stored = ReadValue(fProp);
    const QString current = ItemTextOf(stored);
    // The -1 makes the search below compare texts instead of numbers. A stored port number of 0
    // finds the entry FillCOMPorts adds for it.
    const int port = IsComPortList() ? ComPortNumber(stored) : -1;
    const auto found = std::find_if(fItems.begin(), fItems.end(), [&](const TEnumItem &i) {
        return port >= 0 ? i.Value == port : i.Text == current;
    });
    if (found != fItems.end())
        OldValueIdx = int(found - fItems.begin());
    SetItemIndex(found == fItems.end() ? -1 : OldValueIdx);
}

bool TPropEnumEditorModel::IsComPortList() const
{
    return fPropName.trimmed() == QLatin1String("Com_Port_Number");
}

// With COM10 and COM2 present and COM7 stored, the list becomes COM2, COM7 with its absent mark,
// COM10.
void TPropEnumEditorModel::FillCOMPorts()
{
    const QStringList ports = ActiveCOMPorts ? ActiveCOMPorts() : QStringList();
    const QString stored = ReadValue(fProp);
    const int chosen = ComPortNumber(stored);
    // Keeps the list from being empty when no port is detected, and gives a stored value without a
    // port number an item to match.
    if (chosen == 0 || ports.isEmpty())
        fItems.append({ItemTextOf(kNoActiveComPort), 0});
    QList<TEnumItem> numbered;
    for (const QString &port : ports) {
        bool ok = false;
        // Reads up to three characters after a three-letter prefix, so COM12 gives 12. A name
        // whose remainder is not a number is left out.
        const int number = port.mid(3, 3).toInt(&ok);
        if (ok)
            numbered.append({ItemTextOf(port), number});
    }
    // The chosen port stays offered while its device is absent, so the list never drops it.
    if (chosen > 0 && !ports.contains(stored))
        numbered.append({ComPortShownText(stored, ItemTextOf(stored), ports), chosen});
    // Sorting by number puts COM2 before COM10, which sorting by text would reverse.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const TEnumItem &a, const TEnumItem &b) { return a.Value < b.Value; });
    fItems.append(numbered);
}

// Relies on the declaration order of TKAVDialerMode: an IP-only path drops every mode before
// sdModem, and a mode declared after sdNone would not be offered. Without a CMSPathIPOnly callback
// the full range is listed.
void TPropEnumEditorModel::FillDialerModes()
{
    const bool ipOnly = CMSPathIPOnly && CMSPathIPOnly();
    const TEnumInfo &modes = EnumInfo<TKAVDialerMode>();
    for (int ordinal = ipOnly ? int(sdModem) : 0; ordinal <= int(sdNone); ++ordinal)
        fItems.append({ItemTextOf(modes.Name(ordinal)), ordinal});
}

// Moves the selection and the shown text only; nothing is written and no question is asked. An
// index outside the list shows an empty text.
void TPropEnumEditorModel::SetItemIndex(int aIndex)
{
    fItemIndex = aIndex;
    SetModelText(aIndex >= 0 && aIndex < fItems.size() ? fItems[aIndex].Text : QString(), vrText | vrItems);
}

// Runs after fItemIndex has moved but before the write, so OldValueIdx still names the previous
// choice. A change without a question counts as confirmed. The CMS_Path tests use list positions 0
// and 3, not item values, so reordering or hiding its items changes which picks are asked about.
bool TPropEnumEditorModel::ConfirmChange()
{
    const bool changed = fItemIndex != OldValueIdx;
    // value() yields an empty item for an index outside the list, so a selection of -1 needs no
    // test of its own.
    const QString newText = fItems.value(fItemIndex).Text;
    const QString oldText = fItems.value(OldValueIdx).Text;
    const QString *question = nullptr;
    if (fPropName == QLatin1String("Number_of_Loops") && QString::compare(newText, oldText) < 0)
        question = &kAskFewerLoops;
    else if (fPropName == QLatin1String("IP_Receiver") && changed)
        question = &kAskIPReceiver;
    else if (fPropName == QLatin1String("SecReceiver") && changed && oldText == TranslateText(kYes))
        question = &kAskSecReceiver;
    else if (fPropName == QLatin1String("CMS_Path") && changed && fItemIndex == 0)
        question = &kAskTelcoOnly;
    else if (fPropName == QLatin1String("CMS_Path") && changed && fItemIndex == 3)
        question = &kAskIPOnly;
    // One of the questions above: QELT_TR_NOOP
    return !question || fPrompt.Ask(TranslateText(*question), false) == TPromptAnswer::paYes; // QELT_TR_NOOP
}

void TPropEnumEditorModel::Select(int aIndex)
{
    if (aIndex < 0 || aIndex >= fItems.size())
        return;
    // The text is not updated here: ProcessOnChange does it, through FillItems after a write or
    // SetItemIndex after a refused question.
    fItemIndex = aIndex;
    ProcessOnChange();
}

void TPropEnumEditorModel::ProcessOnChange()
{
    if (!fProp || fItemIndex < 0 || fItemIndex >= fItems.size())
        return;
    if (!ConfirmChange()) {
        SetItemIndex(OldValueIdx);
        return;
    }
    // Must be taken before FillItems, which moves OldValueIdx to the new selection and would make
    // every change look like none.
    const bool changed = fItemIndex != OldValueIdx;
    const int value = fItems[fItemIndex].Value;
    const TPropInfo *info = fProp->FindProp(fPropName);
    // A value that is no valid ordinal is passed on as digits: port 4 on a property without an
    // enumeration becomes "4".
    const QString name = info && info->Enum() && info->Enum()->IsValidOrdinal(value) ? info->Enum()->Name(value)
                                                                                     : QString::number(value);
    WriteValue(fProp->Value(fPropName, name));
    // Reads the object back, so when it refused the value the list returns to what it really
    // holds.
    FillItems();
    if (changed && OnSelectionChange)
        OnSelectionChange(*this);
}

// Wraps around: with three items, 2 goes to 0. With nothing selected, -1 goes to 0 as well. Each
// step is a full Select, with its question and write.
void TPropEnumEditorModel::SelectNextItem()
{
    if (!fItems.isEmpty())
        Select(fItemIndex + 1 < fItems.size() ? fItemIndex + 1 : 0);
}

void TPropEnumEditorModel::RememberSelection()
{
    LastSelItm = fItems.value(fItemIndex).Text;
}

// Repeating a letter steps through the items that start with it. With Alarm, Armed and Bell, and
// Alarm remembered, "a" picks Armed; with Armed remembered, the first loop finds nothing further
// and the second wraps to Alarm. A key that matches nothing leaves the selection and the object
// alone.
void TPropEnumEditorModel::SearchByKey(char16_t aKey)
{
    const QChar key = QChar(aKey).toUpper();
    if (LastSelItm.isEmpty())
        LastSelItm = fItems.value(fItemIndex).Text;
    int found = -1;
    if (!StartsWith(LastSelItm, key)) {
        // The first item that starts with the key, as the list's own search selects it.
        for (int i = 0; i < fItems.size() && found < 0; ++i)
            if (StartsWith(fItems[i].Text, key))
                found = i;
    } else {
        // If the remembered text is no longer listed, this becomes the list's size, so the forward
        // loop is skipped and the search starts at the top.
        const int from =
            std::max<int>(0, int(std::find_if(fItems.begin(), fItems.end(),
                                              [&](const TEnumItem &i) { return i.Text == LastSelItm; })
                                 - fItems.begin()));
        for (int i = from; i < fItems.size() && found < 0; ++i)
            if (StartsWith(fItems[i].Text, key) && fItems[i].Text != LastSelItm)
                found = i;
        for (int i = 0; i < fItems.size() && found < 0; ++i)
            if (StartsWith(fItems[i].Text, key))
                found = i;
    }
    // Forgetting the text makes the next key start from the item selected by then, unless
    // RememberSelection is called first.
    LastSelItm.clear();
    if (found >= 0)
        Select(found);
}

// Only the Tab keys reach the base class; the answer false leaves every other key, Escape
// included, to the view.
bool TPropEnumEditorModel::KeyDown(int aKey, bool aShift)
{
    if (aKey != Qt::Key_Tab && aKey != Qt::Key_Backtab)
        return false;
    return TPropEditorModel::KeyDown(aKey, aShift);
}

// An assigned OnMoveUp switches this handling on; without it every key keeps its normal list
// behaviour. Up and Down belong to the list while it is open and to the move handlers while it is
// closed.
TPropEnumEditorModel::TListKey TPropEnumEditorModel::ListKey(int aKey, bool aDroppedDown)
{
    if (!OnMoveUp)
        return TListKey::lkNormal;
    switch (aKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (aDroppedDown && fProp)
            FirePropUpdate(fProp, fProp->CurPropName);
        return TListKey::lkConsumed;
    case Qt::Key_Space: return TListKey::lkToggleList;
    case Qt::Key_Up:
        if (aDroppedDown)
            return TListKey::lkNormal;
        OnMoveUp(*this);
        return TListKey::lkConsumed;
    case Qt::Key_Down:
        if (aDroppedDown)
            return TListKey::lkNormal;
        if (OnMoveDown)
            OnMoveDown(*this);
        return TListKey::lkConsumed;
    default: return TListKey::lkNormal;
    }
}

// ---------------------------------------------------------------- Phone

void TPropPhoneEditorModel::SetProp(TPropBase *aProp, const QString &aPropName)
{
    TPropEditorModel::SetProp(aProp, aPropName);
    // Unbinding with a null object must not pull the focus into the editor.
    if (aProp)
        View(vrCaretEnd | vrFocus);
}

void TPropPhoneEditorModel::AddProps(const QList<TPropBase *> &aList, const QString &aPropName)
{
    TPropEditorModel::AddProps(aList, aPropName);
    if (!aList.isEmpty())
        View(vrCaretEnd | vrFocus);
}

// Escape is not taken here; KeyUp deals with it.
bool TPropPhoneEditorModel::KeyDown(int aKey, bool aShift)
{
    if (aKey != Qt::Key_Up && aKey != Qt::Key_Down)
        return false;
    return TPropEditorModel::KeyDown(aKey, aShift);
}

void TPropPhoneEditorModel::KeyUp(int aKey)
{
    // The old text has to be back before WriteText runs, so that Escape writes it in place of the
    // edit.
    if (aKey == Qt::Key_Escape)
        SetModelText(OldValue, vrText);
    WriteText();
}

// ---------------------------------------------------------------- Date and time

QString TPropDateTimeEditorModel::ShortDateFormat()
{
    return LocalShortDatePattern();
}

QString TPropDateTimeEditorModel::Format() const
{
    return Kind() == TPropEditorKind::ekDate ? ShortDateFormat() : QStringLiteral("HH:mm");
}

// The first pattern that fits wins, so the editor's own format goes first: under a day-first
// pattern 3/4/2024 is 3 April, and the month-first fallback is not reached. For a time, "2:30 PM"
// fails the 24-hour patterns and "h:mm AP" reads it as 14:30.
QDateTime TPropDateTimeEditorModel::Value() const
{
    const QString text = Text().trimmed();
    const QString formats[] = {Format(),
                               QStringLiteral("M/d/yyyy"),
                               QStringLiteral("M/d/yy"),
                               QStringLiteral("H:mm"),
                               QStringLiteral("H:mm:ss"),
                               QStringLiteral("h:mm AP"),
                               QStringLiteral("h:mm:ss AP")};
    for (const QString &format : formats) {
        if (Kind() == TPropEditorKind::ekDate) {
            const QDate date = QDate::fromString(text, format);
            if (date.isValid())
                return QDateTime(date, QTime(0, 0));
        } else {
            const QTime time = QTime::fromString(text, format);
            // A time needs some date to travel in a QDateTime; this is day zero of OLE Automation
            // dates. Change uses only the time part.
            if (time.isValid())
                return QDateTime(QDate(1899, 12, 30), time);
        }
    }
    // An empty or unreadable text gives an invalid QDateTime, so callers must check isValid().
    return {};
}

// The text is written in Format(), the first pattern Value() tries. SetText sends the view no
// request, so a change coming from the view is not echoed to it. An invalid value leaves text and
// objects as they were.
void TPropDateTimeEditorModel::Change(const QDateTime &aValue)
{
    if (!fProp || !aValue.isValid())
        return;
    const QString text =
        Kind() == TPropEditorKind::ekDate ? aValue.date().toString(Format()) : aValue.time().toString(Format());
    SetText(text);
    WriteValue(text);
}

void TPropDateTimeEditorModel::SetProp(TPropBase *aProp, const QString &aPropName)
{
    TPropEditorModel::SetProp(aProp, aPropName);
    // Must follow the base call, which binds the exit step. Change has already written each value,
    // so leaving the field has nothing to add.
    SetAllowOnExitProcessing(false);
}

void TPropDateTimeEditorModel::AddProps(const QList<TPropBase *> &aList, const QString &aPropName)
{
    TPropEditorModel::AddProps(aList, aPropName);
    SetAllowOnExitProcessing(false);
}

bool TPropDateTimeEditorModel::KeyDown(int aKey, bool aShift)
{
    if (aKey == Qt::Key_Escape) {
        // Gives each object its own earlier value back at key down, so several objects with
        // different values keep their differences.
        RestoreOldValues();
        return true;
    }
    if (aKey != Qt::Key_Up && aKey != Qt::Key_Down)
        return false;
    return TPropEditorModel::KeyDown(aKey, aShift);
}
