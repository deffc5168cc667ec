/*
 * Carries a property's value between a text field and the bound objects, with a checking variant
 * for each kind of value. Binding reads the objects' values into OldValues and fKnown and shows
 * the first one; keys and the exit step write the text back to the bound objects. A refused value
 * ends in RestoreOldValues, which gives each object its own old value, and the window is told what
 * to redraw through View. Binding must come before Leave, which runs Exit only while fExitBound is
 * set.
 */
#include "editors/PropEditorModel.h"

#include "devices/PropDevice.h"
#include "editors/PropChangeAdapter.h"
#include "foundation/Beep.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"

#include <Qt>

#include <algorithm>

namespace {

const QString kPortConflict = QStringLiteral("Port conflicts with Panel's port - should be unique");
const QString kMemoText = QStringLiteral("(Memo)");
const QString kLineBreakEntity = QStringLiteral("&#13;&#10;");
// Exempt from the duplicate test in the serial number editor's exit step, so several objects may
// hold it at once.
const QString kNoSerialNumber = QStringLiteral("0000000000");
// Account codes that are padded with "0" to this many characters on exit.
constexpr int kAccountCodeLength = 10;

// ASCII digits only; QChar::isDigit would also let digits of other scripts through.
bool IsDigit(char16_t aKey)
{
    return aKey >= u'0' && aKey <= u'9';
}

bool IsAccountCode(const QString &aPropName)
{
    return aPropName == QLatin1String("Receiver_Account_Code")
           || aPropName == QLatin1String("Sec_Receiver_Account_Code");
}

} // namespace

// ---------------------------------------------------------------- TPropEditorModel

void TPropEditorModel::SetPropObject(TPropBase *aProp)
{
    // Without an object Leave must not run Exit. The bound list and the old values stay as they
    // are; SetProp is what clears those.
    if (!aProp)
        fExitBound = false;
    fProp = aProp;
}

void TPropEditorModel::SetProp(TPropBase *aProp, const QString &aPropName)
{
    fProp = aProp;
    fPropName = aPropName;
    // Reads fProp and fPropName, so both must be set before this call.
    ReadMaxLength();
    OldValue.clear();
    if (!aProp) {
        // Nothing stays bound: a later write can reach no object of an earlier binding.
        BindProps({});
        OldValues.clear();
        fKnown.clear();
        return;
    }
    BindProps({aProp});
    SaveOldValues();
    // The two lists start equal and then part: fKnown follows the editor's own writes, while
    // OldValues stays what Escape and a refusal go back to.
    fKnown = OldValues;
    OldValue = OldValues.value(0);
    fExitBound = true;
    SetModelText(OldValue, vrText | vrSelectAll);
}

void TPropEditorModel::AddProps(const QList<TPropBase *> &aList, const QString &aPropName)
{
    // An empty list leaves the earlier binding in place, unlike SetProp with nullptr, which clears
    // it.
    if (aList.isEmpty())
        return;
    BindProps(aList);
    fProp = aList.first();
    fPropName = aPropName;
    ReadMaxLength();
    SaveOldValues();
    fKnown = OldValues;
    OldValue = OldValues.value(0);
    fExitBound = true;
    SetModelText(OldValue, vrText | vrSelectAll);
}

// Adds one entry per bound object, an empty one for an object that is gone, so that index i means
// the same object in fAlive and OldValues.
void TPropEditorModel::SaveOldValues()
{
    OldValues.clear();
    for (const QPointer<TPropBase> &prop : std::as_const(fAlive))
        OldValues << ReadValue(prop.data());
}

void TPropEditorModel::RestoreOldValues()
{
    for (qsizetype i = 0; i < fAlive.size() && i < OldValues.size(); ++i) {
        TPropBase *prop = fAlive[i].data();
        if (!prop || !prop->FindProp(fPropName))
            continue;
        try {
            prop->SetPropValue(fPropName, OldValues[i]);
        } catch (const std::exception &) {
            // An object that refuses its own old value keeps what it has.
        }
    }
    // The objects now hold other values than last noted; without this, ObjectsChanged would take
    // the restore for a change from outside.
    Remember();
    SetModelText(OldValues.value(0), vrText);
}

// Writes one value to the bound objects that have the property. A refusal stays with the object
// that raised it: the others keep the new value and no exception reaches the caller.
void TPropEditorModel::WriteValue(const QString &aValue)
{
    for (qsizetype i = 0; i < fAlive.size(); ++i) {
        TPropBase *prop = fAlive[i].data();
        if (!prop || !prop->FindProp(fPropName))
            continue;
        try {
            prop->SetPropValue(fPropName, aValue);
        } catch (const std::exception &) {
            try {
                prop->SetPropValue(fPropName, OldValues.value(i));
            } catch (const std::exception &) {
                // Neither value is taken: the object keeps what it holds.
            }
        }
    }
    Remember();
}

// Compares with fKnown, not OldValues, so the editor's own writes don't count. Bound at "12" and
// typed to "15", the object matches fKnown "15"; if a read then puts "12" back, this is true
// although "12" is the old value.
bool TPropEditorModel::ObjectsChanged() const
{
    if (!fProp)
        return false;
    // A destroyed object counts as a change, and ends the test before its value would be read.
    if (ObjectsGone())
        return true;
    for (qsizetype i = 0; i < fAlive.size(); ++i)
        if (ReadValue(fAlive[i].data()) != fKnown.value(i))
            return true;
    return false;
}

void TPropEditorModel::BindProps(const QList<TPropBase *> &aList)
{
    fProps = aList;
    fAlive.clear();
    for (TPropBase *prop : aList)
        fAlive << prop;
}

bool TPropEditorModel::ObjectsGone() const
{
    return std::any_of(fAlive.begin(), fAlive.end(), [](const QPointer<TPropBase> &p) { return p.isNull(); });
}

// Reads the values back rather than noting what was written, as an object may have refused the
// value or hold it in another form.
void TPropEditorModel::Remember()
{
    fKnown.clear();
    for (const QPointer<TPropBase> &prop : std::as_const(fAlive))
        fKnown << ReadValue(prop.data());
}

// Makes what the objects hold now the new starting point: Escape and later refusals go back to
// these values. The text in the field is left alone.
void TPropEditorModel::TakenIn()
{
    fRefused = false;
    if (!fProp)
        return;
    SaveOldValues();
    fKnown = OldValues;
    OldValue = OldValues.value(0);
}

bool TPropEditorModel::ValidateValue(bool aShowErr)
{
    // A maximum length of 0 means no limit, so such a property passes whatever its minimum length.
    if (!fProp || !fProp->CheckLength(fPropName) || fProp->MaxLength(fPropName, 0) == 0)
        return true;
    if (CheckLengthOf(fText))
        return true;
    SystemBeep();
    if (aShowErr)
        ShowError(Len);
    return false;
}

bool TPropEditorModel::CheckLengthOf(const QString &aText) const
{
    return aText.length() <= fProp->MaxLength(fPropName, 0) && aText.length() >= fProp->MinLength(fPropName);
}

// The handlers run before the old values return, so they still find the refused text in the
// editor. fRefused stays set until the next Leave or TakenIn clears it.
void TPropEditorModel::ShowError(TErrorType aErrorType)
{
    fRefused = true;
    if (fProp) {
        const QString message = fProp->ErrorStr(fPropName, aErrorType);
        if (!message.isEmpty() && OnShowError)
            OnShowError(*this, message);
    }
    if (OnError)
        OnError(*this);
    RestoreOldValues();
    // RestoreOldValues has already put the text back; this repeats it to ask for the caret at the
    // end and the focus.
    SetModelText(OldValues.value(0), vrText | vrCaretEnd | vrFocus);
}

void TPropEditorModel::SetPasswordChar(QChar aChar)
{
    fPasswordChar = aChar;
    View(vrMask);
}

bool TPropEditorModel::KeyDown(int aKey, bool aShift)
{
    const TEditorEvent *move = nullptr;
    // Qt reports Shift+Tab as Key_Backtab, so that key moves left even when aShift is false.
    if (aKey == Qt::Key_Tab || aKey == Qt::Key_Backtab)
        move = aShift || aKey == Qt::Key_Backtab ? &OnMoveLeft : &OnMoveRight;
    else if (aKey == Qt::Key_Up)
        move = &OnMoveUp;
    else if (aKey == Qt::Key_Down)
        move = &OnMoveDown;
    if (!move || !*move)
        return false;
    (*move)(*this);
    return true;
}

char16_t TPropEditorModel::KeyPress(char16_t aKey)
{
    return aKey;
}

void TPropEditorModel::KeyUp(int) {}

void TPropEditorModel::Enter() {}

void TPropEditorModel::Leave()
{
    // Cleared first, so that afterwards the flag tells about this exit step and not an earlier
    // one.
    fRefused = false;
    if (fExitBound)
        Exit();
}

// A missing object, a missing property and a getter that throws all read as empty, which lets
// callers compare values without guarding against exceptions.
QString TPropEditorModel::ReadValue(TPropBase *aProp) const
{
    if (!aProp || !aProp->FindProp(fPropName))
        return {};
    try {
        return aProp->GetPropValue(fPropName);
    } catch (const std::exception &) {
        return {};
    }
}

void TPropEditorModel::WriteText()
{
    // The text shown at binding is the first object's: writing it would give the others the first
    // one's value. Each object takes its own old value back instead.
    if (fText == OldValue && fProps.size() > 1) {
        // With "1" and "2" bound and "1" still in the field, the objects get "1" and "2" again,
        // not "1" twice.
        for (qsizetype i = 0; i < fAlive.size() && i < OldValues.size(); ++i) {
            TPropBase *prop = fAlive[i].data();
            if (!prop || !prop->FindProp(fPropName))
                continue;
            try {
                prop->SetPropValue(fPropName, OldValues[i]);
            } catch (const std::exception &) {
            }
        }
        Remember();
        return;
    }
    WriteValue(fText);
}

void TPropEditorModel::SetModelText(const QString &aText, unsigned aRequests)
{
    fText = aText;
    View(aRequests | vrText);
}

void TPropEditorModel::View(unsigned aRequests)
{
    if (OnViewChange)
        OnViewChange(aRequests);
}

// The text must be the old value before WriteText runs: that equality is what makes it give
// several objects their own old values instead of one common text.
void TPropEditorModel::EscapeRestore()
{
    SetModelText(OldValue, vrText | vrCaretEnd);
    WriteText();
}

void TPropEditorModel::ReadMaxLength()
{
    fMaxLength = fProp ? qMax(0, fProp->MaxLength(fPropName, 0)) : 0;
}

// ---------------------------------------------------------------- String, modem phone

void TPropStringEditorModel::KeyUp(int aKey)
{
    if (aKey == Qt::Key_Escape)
        SetModelText(OldValue, vrText);
    // Each key release writes to the objects, Escape included, with no length check at this point.
    WriteText();
}

void TPropStringEditorModel::Enter()
{
    View(vrSelectAll | vrFocus);
}

// Returns the key to let it into the field, or 0 to swallow it; the other KeyPress methods follow
// the same convention.
char16_t TPropModemPhoneEditorModel::KeyPress(char16_t aKey)
{
    if (aKey == kKeyCtrlC || aKey == kKeyBackspace || aKey == kKeyCtrlV || aKey == u'#' || aKey == u'*'
        || aKey == u',' || IsDigit(aKey))
        return aKey;
    SystemBeep();
    return 0;
}

// KeyPress lets Ctrl+V through, so a text that arrives whole is filtered here: "12 34-5#" becomes
// "12345#".
QString TPropModemPhoneEditorModel::FilterText(const QString &aText) const
{
    QString kept;
    for (QChar c : aText)
        if (c == u'#' || c == u'*' || c == u',' || IsDigit(c.unicode()))
            kept += c;
    return kept;
}

// ---------------------------------------------------------------- Name

char16_t TPropNameEditorModel::NameChar(char16_t aKey)
{
    if (aKey == u' ')
        return u'_';
    // Refuses most ASCII punctuation. Letters, digits, the underscore, "-", "=", the square
    // brackets and the backquote pass, as does everything above 126.
    if ((aKey >= 33 && aKey <= 44) || aKey == 46 || aKey == 47 || (aKey >= 58 && aKey <= 60)
        || (aKey >= 62 && aKey <= 64) || aKey == 92 || aKey == 94 || (aKey >= 123 && aKey <= 126))
        return 0;
    return aKey;
}

char16_t TPropNameEditorModel::KeyPress(char16_t aKey)
{
    return NameChar(aKey);
}

void TPropNameEditorModel::KeyUp(int aKey)
{
    // The base step writes the text first; Leave then finds the new name in the object and can
    // compare it with OldValue.
    TPropStringEditorModel::KeyUp(aKey);
    if (aKey == Qt::Key_Return || aKey == Qt::Key_Enter)
        Leave();
}

// Applies the typing rules to a whole text: "Zone 1/A" becomes "Zone_1A".
QString TPropNameEditorModel::FilterText(const QString &aText) const
{
    QString kept;
    for (QChar c : aText) {
        if (c.unicode() < 32)
            continue; // line breaks and other control characters of a pasted text
        if (const char16_t k = NameChar(c.unicode()))
            kept += QChar(k);
    }
    return kept;
}

// Typing has already written the new name to the object, so this step asks OnExitName whether it
// may stay and otherwise puts the old one back. Without that handler the text is just written.
void TPropNameEditorModel::Exit()
{
    if (!fProp || !OnExitName) {
        WriteText();
        return;
    }
    // Lasts until the method returns, so it also covers the writes of RestoreOldValues.
    TPropUpdateSuspend suspended(fProp);
    // A text that reached the editor without a key (a drop) is written first, as typing writes it.
    if (Text() != ReadValue(fProp))
        WriteText();
    QString oldName = OldValue;
    QString newName = ReadValue(fProp);
    if (oldName == newName)
        return;
    const bool accepted = OnExitName(oldName, newName);
    // The rename may have let go of the object this editor was bound to.
    if (!fProp)
        return;
    if (accepted) {
        try {
            fProp->SetPropValue(fPropName, newName);
        } catch (const std::exception &) {
            RestoreOldValues();
            return;
        }
        // The accepted name is the one a later refusal goes back to.
        SaveOldValues();
        Remember();
        OldValue = OldValues.value(0);
    } else {
        RestoreOldValues();
    }
}

// ---------------------------------------------------------------- Password

void TPropPasswordEditorModel::Exit()
{
    if (!fProp || !OnPasswordExit)
        return;
    TPropUpdateSuspend suspended(fProp);
    const QString value = ReadValue(fProp);
    if (OldValue == value)
        return;
    if (!OnPasswordExit()) {
        RestoreOldValues();
        return;
    }
    QString stored = value;
    if (value.length() == 8) {
        // A typed or generated password is never stored as it is: only its hash form.
        stored = HashPassword ? HashPassword(*fProp, value) : QString();
        if (stored.isEmpty()) {
            RestoreOldValues();
            return;
        }
    }
    try {
        fProp->SetPropValue(fPropName, stored);
        // With the stored form as the old value, the next exit step finds no change and doesn't
        // hash it again.
        OldValue = stored;
        Remember();
    } catch (const std::exception &) {
        RestoreOldValues();
    }
}

// ---------------------------------------------------------------- Integer

bool TPropIntegerEditorModel::KeyDown(int aKey, bool aShift)
{
    const bool used = TPropEditorModel::KeyDown(aKey, aShift);
    if (aKey == Qt::Key_Escape)
        EscapeRestore();
    // Enter ends the entry as leaving does: a value out of range is reported there and then.
    if (aKey == Qt::Key_Return || aKey == Qt::Key_Enter)
        Leave();
    return used;
}

char16_t TPropIntegerEditorModel::KeyPress(char16_t aKey)
{
    if (aKey == kKeyCtrlC || aKey == kKeyBackspace || aKey == kKeyCtrlV || IsDigit(aKey))
        return aKey;
    if (aKey != kKeyTab && aKey != kKeyEnter)
        SystemBeep();
    return 0;
}

void TPropIntegerEditorModel::KeyUp(int aKey)
{
    // An emptied field is not written while the user is still typing; Exit deals with it if it
    // stays empty.
    if (fProp && !Text().isEmpty())
        TPropStringEditorModel::KeyUp(aKey);
}

void TPropIntegerEditorModel::Exit()
{
    bool ok = false;
    int n = Text().toInt(&ok);
    // KeyPress takes no minus sign, so -1 can mark an unusable number. An empty field or
    // "3000000000", too large for int, ends here and brings the old value back without an error
    // message.
    if (!ok)
        n = -1;
    if (fProp && n == -1) {
        RestoreOldValues();
        return;
    }
    // Written before the checks; a value they refuse is taken back by RestoreOldValues.
    WriteText();
    if (!fProp)
        return;
    if (fProp->CheckMinMax(fPropName)) {
        if (n < fProp->MinValue(fPropName)) {
            ShowError(MinVal);
            return;
        }
        if (n > fProp->MaxValue(fPropName)) {
            ShowError(MaxVal);
            return;
        }
    }
    if (fProp->CheckLength(fPropName) && !CheckLengthOf(Text())) {
        ShowError(Len);
        return;
    }
    if (IsDupPort && IsDupPort(*this) == 1) {
        // This refusal reports through fPrompt instead of ShowError, so it has to set fRefused
        // itself.
        fRefused = true;
        fPrompt.Error(TranslateText(kPortConflict));
        RestoreOldValues();
        View(vrFocus);
    }
}

// ---------------------------------------------------------------- Hex

bool TPropHexEditorModel::KeyDown(int aKey, bool aShift)
{
    const bool used = TPropEditorModel::KeyDown(aKey, aShift);
    // Enter only writes here; the character and length checks wait for Exit.
    if (aKey == Qt::Key_Return || aKey == Qt::Key_Enter)
        WriteText();
    else if (aKey == Qt::Key_Escape)
        EscapeRestore();
    return used;
}

// Knows upper-case digits only, so callers convert first. "Z" passes only with ZoneType set.
bool TPropHexEditorModel::IsAllowed(QChar aChar) const
{
    const char16_t c = aChar.unicode();
    return IsDigit(c) || (c >= u'A' && c <= u'F') || (ZoneType && c == u'Z');
}

char16_t TPropHexEditorModel::KeyPress(char16_t aKey)
{
    if (PasswordType && (aKey == kKeyCtrlC || aKey == kKeyCtrlV || aKey == kKeyCtrlX))
        return 0;
    const QChar upper = QChar(aKey).toUpper();
    if (IsAllowed(upper))
        return upper.unicode();
    if (aKey == kKeyCtrlC || aKey == kKeyBackspace || aKey == kKeyCtrlV)
        return aKey;
    if (aKey != kKeyTab)
        SystemBeep();
    return 0;
}

void TPropHexEditorModel::Exit()
{
    WriteText();
    // Pasted text may hold lower-case digits, which IsAllowed below would refuse.
    if (fProp && fProp->CheckLength(fPropName))
        SetModelText(Text().toUpper(), vrText);
    const QString text = Text();
    const bool allowed = std::all_of(text.begin(), text.end(), [this](QChar c) { return IsAllowed(c); });
    if (!allowed) {
        RestoreOldValues();
        View(vrCaretEnd);
        return;
    }
    // A hex property without a registered length takes any length (an exact length of 0 would refuse
    // every value and lose what was typed).
    if (MaxLength() == 0 || text.length() == MaxLength()) {
        // The first write took the text as typed; this one stores the upper-case form.
        WriteText();
    } else if (IsAccountCode(fPropName) && !text.isEmpty()) {
        // A code that is too short is filled from the left instead of refused: "12AB" becomes
        // "00000012AB".
        SetModelText(text.rightJustified(kAccountCodeLength, u'0'), vrText | vrCaretEnd);
        WriteText();
    } else {
        ShowError(Len);
    }
}

// ---------------------------------------------------------------- Serial number

int SerialCheckDigit(const QString &aSerialNumber)
{
    if (aSerialNumber.length() < 9)
        return 0;
    int sum = 0;
    // Weights alternate 3, 1, 3 from the first digit. For "123456789" the sum is 95, and the check
    // digit that brings it to 100 is 5, so "1234567895" is valid.
    for (int i = 0; i < 9; ++i)
        sum += aSerialNumber.at(i).digitValue() * (i % 2 == 0 ? 3 : 1);
    // A sum that is already a multiple of ten would give 10, which is no single digit, hence the
    // separate case.
    return sum % 10 == 0 ? 0 : 10 - sum % 10;
}

bool SerialCheckDigitValid(const QString &aSerialNumber)
{
    if (aSerialNumber.length() < 10)
        return false;
    // Digits are checked first because digitValue is -1 for other characters and would distort the
    // sum.
    for (int i = 0; i < 10; ++i)
        if (!IsDigit(aSerialNumber.at(i).unicode()))
            return false;
    return SerialCheckDigit(aSerialNumber) == aSerialNumber.at(9).digitValue();
}

bool TPropSerialNumberEditorModel::KeyDown(int aKey, bool)
{
    if (aKey == Qt::Key_Escape)
        EscapeRestore();
    // The base step is not called, so Tab and the arrow keys trigger no move handler from this
    // editor.
    return false;
}

char16_t TPropSerialNumberEditorModel::KeyPress(char16_t aKey)
{
    if (aKey == kKeyCtrlC || aKey == kKeyCtrlV || aKey == kKeyBackspace || IsDigit(aKey))
        return aKey;
    if (aKey != kKeyTab && aKey != kKeyEnter)
        SystemBeep();
    return 0;
}

void TPropSerialNumberEditorModel::Exit()
{
    // Written first, as the check digit and the device's own test look at the value in the object,
    // not at the field.
    WriteText();
    if (!ValidateValue(true) || !fProp)
        return;
    const QString serial = ReadValue(fProp);
    auto *device = dynamic_cast<TPropDevice *>(fProp);
    // An object that is not a device gets the check digit test alone. The duplicate test runs only
    // for a number that is valid.
    if (!SerialCheckDigitValid(serial) || (device && !device->ValidateSerialNumber()))
        ShowError(NoValid);
    else if (Text() != kNoSerialNumber && fProp->IsDuplicate(fPropName, Text()))
        ShowError(Dup);
}

// ---------------------------------------------------------------- CID

bool TPropCIDEditorModel::ValidateValue(bool aShowErr)
{
    if (!fProp)
        return true;
    TErrorType failed = NoValid;
    bool ok = true;
    if (fProp->CheckLength(fPropName) && !CheckLengthOf(Text())) {
        ok = false;
        failed = Len;
    } else if (fProp->CheckMinMax(fPropName)) {
        bool isNumber = false;
        int n = Text().toInt(&isNumber);
        // Text that is no number counts as 0, so it fails here only when the range excludes 0.
        if (!isNumber)
            n = 0;
        if (n < fProp->MinValue(fPropName)) {
            ok = false;
            failed = MinVal;
        } else if (n > fProp->MaxValue(fPropName)) {
            ok = false;
            failed = MaxVal;
        }
    }
    if (ok && fProp->CheckDuplicate(fPropName) && fProp->IsDuplicate(fPropName, Text())) {
        ok = false;
        failed = Dup;
    }
    if (!ok && aShowErr)
        ShowError(failed);
    return ok;
}

char16_t TPropCIDEditorModel::KeyPress(char16_t aKey)
{
    if (PasswordType && (aKey == kKeyCtrlC || aKey == kKeyCtrlV || aKey == kKeyCtrlX))
        return 0;
    if (aKey == kKeyCtrlC || aKey == kKeyBackspace || aKey == kKeyEnter || aKey == kKeyCtrlV)
        return aKey;
    if (IsDigit(aKey)) {
        // The new digit is not in the text yet, so this writes what stood before it; KeyUp writes
        // the text with the digit.
        WriteText();
        return aKey;
    }
    if (aKey != kKeyTab)
        SystemBeep();
    return 0;
}

void TPropCIDEditorModel::KeyUp(int)
{
    // Checks silently, so a half-typed value is neither written nor reported; the error waits for
    // Exit.
    if (ValidateValue(false))
        WriteText();
}

void TPropCIDEditorModel::Exit()
{
    if (ValidateValue(true))
        WriteText();
}

// ---------------------------------------------------------------- Memo

TPropMemoEditorModel::TPropMemoEditorModel() : TPropEditorModel(TPropEditorKind::ekMemo)
{
    // The field shows a fixed text and takes no typing; the value itself is edited in the dialog.
    SetReadOnly(true);
    SetText(MemoText());
}

QString TPropMemoEditorModel::MemoText()
{
    return TranslateText(kMemoText);
}

QStringList TPropMemoEditorModel::ValueToLines(const QString &aValue)
{
    QString text = aValue;
    text.replace(kLineBreakEntity, QStringLiteral("\n"));
    // Pairs go before single carriage returns, or each pair would become two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    if (text.isEmpty())
        return {};
    // LinesToValue ends every line with a break, the last one too. Without dropping one here, each
    // pass through the dialog would add an empty line.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

QString TPropMemoEditorModel::LinesToValue(const QStringList &aLines)
{
    QString value;
    for (const QString &line : aLines)
        value += line + kLineBreakEntity;
    return value;
}

QString TPropMemoEditorModel::DialogCaption() const
{
    if (!fProp)
        return {};
    return TranslateText(fProp->DisplayValue(fPropName, fPropName)); // a property's text: QELT_TR_NOOP
}

void TPropMemoEditorModel::OpenMemoDialog()
{
    if (!fProp || !RunDialog)
        return;
    // With several objects the dialog opens on the first one's memo, and accepting it gives that
    // text to all of them.
    QStringList lines = ValueToLines(ReadValue(fProp));
    if (!RunDialog(DialogCaption(), lines))
        return;
    // Calls WriteValue directly, because WriteText would store the fixed text shown in the field.
    WriteValue(LinesToValue(lines));
}

void TPropMemoEditorModel::SetProp(TPropBase *aProp, const QString &aPropName)
{
    TPropEditorModel::SetProp(aProp, aPropName);
    // The base step has put the memo's value into the field; the fixed text replaces it.
    SetModelText(MemoText(), vrText);
}

void TPropMemoEditorModel::AddProps(const QList<TPropBase *> &aList, const QString &aPropName)
{
    TPropEditorModel::AddProps(aList, aPropName);
    SetModelText(MemoText(), vrText);
}
