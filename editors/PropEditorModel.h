#pragma once
// The value logic of the in-place property editors, without widgets. An editor model is bound, by
// property name, to one published property of one or several property objects: it shows the first
// object's value, filters what may be typed, validates, writes the text into that property of every
// bound object, and gives each object its own old value back when the object refuses a value or an
// entry is refused. The widgets (editors/forms/PropEditor.h) only render a model's text and forward
// keys, focus and clicks to it.
//
// Keys: KeyDown gets the Qt key code; KeyPress gets the typed character as a code (Ctrl+C 3,
// Backspace 8, Tab 9, Enter 13, Ctrl+V 22, Ctrl+X 24, Escape 27, else the character) and answers the
// character to insert (itself or another) or 0 to drop it; a refused key beeps where the rules say;
// KeyUp gets the released key's code after the view has applied the key, with the view's text
// handed in by SetText before each call.
//
// Values are written as text through each object's published setter (so its hooks run); an object
// whose setter raises gets its own entry of OldValues back. A property name the object does not
// have reads as an empty text and is never written.
#include "property_model/PropertyComponent.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class TUserPrompt;

// The editor kinds, one model class each; ekNone: the row has no editor.
enum class TPropEditorKind {
    ekNone,
    ekString,
    ekSerialNumber,
    ekInteger,
    ekHex,
    ekEnum,
    ekPhone,
    ekModemPhone,
    ekMemo,
    ekCID,
    ekName,
    ekDate,
    ekTime,
    ekPassword
};

// What a model asks of its view after it changed its own state (several at once).
enum TEditorViewRequest : unsigned {
    vrText = 1,      // show Text()
    vrCaretEnd = 2,  // caret after the last character
    vrSelectAll = 4, // whole text selected
    vrFocus = 8,     // take the focus (a failure is ignored)
    vrItems = 16,    // the drop-down items or the selected item changed
    vrMask = 32      // the password character changed
};

// Key codes handed to KeyPress.
inline constexpr char16_t kKeyCtrlC = 3, kKeyBackspace = 8, kKeyTab = 9, kKeyEnter = 13, kKeyCtrlV = 22,
                          kKeyCtrlX = 24, kKeyEscape = 27;

class TPropEditorModel
{
public:
    using TEditorEvent = std::function<void(TPropEditorModel &Sender)>;
    using TShowError = std::function<void(TPropEditorModel &Sender, const QString &Message)>;

    explicit TPropEditorModel(TPropEditorKind aKind) : fKind(aKind) {}
    virtual ~TPropEditorModel() = default;
    TPropEditorModel(const TPropEditorModel &) = delete;
    TPropEditorModel &operator=(const TPropEditorModel &) = delete;

    TPropEditorKind Kind() const { return fKind; }

    // ---- Binding ----
    TPropBase *Prop() const { return fProp; }
    // Prop := aProp without reading a value; nullptr also unbinds the exit step.
    void SetPropObject(TPropBase *aProp);
    const QList<TPropBase *> &Props() const { return fProps; }
    const QString &PropName() const { return fPropName; }
    // Binds one object: the value becomes the text and OldValue, and the exit step is bound.
    virtual void SetProp(TPropBase *aProp, const QString &aPropName);
    // Binds every object of aList (the first one's value is shown); an empty list changes nothing.
    virtual void AddProps(const QList<TPropBase *> &aList, const QString &aPropName);
    // OldValues := the property's text in each bound object.
    void SaveOldValues();
    // Each bound object takes its own OldValues entry back (one that refuses is skipped); the text
    // becomes the first entry.
    void RestoreOldValues();
    // aValue into every bound object; one that refuses takes its OldValues entry instead. The text
    // shown stays as it is.
    virtual void WriteValue(const QString &aValue);
    // The registered length limits; a refused text beeps and, with aShowErr, reports Len.
    virtual bool ValidateValue(bool aShowErr);

    // ---- What the bound objects hold ----
    // The editor knows what each bound object held when it was bound and after each of its own
    // writes. True when a bound object holds another value now: something else changed it (a read
    // taken in, a put-back, a reopen) and the text on show is no longer the objects'. False while
    // nothing is bound.
    bool ObjectsChanged() const;
    // A bound object was destroyed behind the editor (its panel closed or replaced): nothing of it
    // may be read or written again, and the editor is to be unbound.
    bool ObjectsGone() const;
    // What the bound objects hold now is what the editor knows (after a write of its owner's).
    void Remember();
    // The edit was taken in (checked and written, or refused and told): what the objects hold now
    // becomes the value Escape and a later refusal go back to, and the refusal is over.
    virtual void TakenIn();
    // Reports the property's error text of that kind through OnShowError, then OnError, and restores.
    void ShowError(TErrorType aErrorType);

    // The text shown when the editor was bound, and each bound object's value then.
    QString OldValue;
    QStringList OldValues;

    // ---- The view's state ----
    const QString &Text() const { return fText; }
    // The text after a user's edit (no events). A new text is a new entry: an earlier refusal is over.
    void SetText(const QString &aText)
    {
        if (aText != fText)
            fRefused = false;
        fText = aText;
    }
    // The text set by the inspector (a fixed caption, a centred or generated value): the view follows.
    void ShowText(const QString &aText) { SetModelText(aText, vrText); }
    int MaxLength() const { return fMaxLength; }
    bool ReadOnly() const { return fReadOnly; }
    void SetReadOnly(bool aReadOnly) { fReadOnly = aReadOnly; }
    // "*" while the value is drawn masked, else none.
    QChar PasswordChar() const { return fPasswordChar; }
    void SetPasswordChar(QChar aChar);
    // A masked editor refuses copy, cut, paste and drag, revealed or not.
    bool Masked() const { return fMasked; }
    void SetMasked(bool aMasked) { fMasked = aMasked; }
    bool Visible() const { return fVisible; }
    void SetVisible(bool aVisible) { fVisible = aVisible; }

    // ---- The exit step ----
    bool ExitBound() const { return fExitBound; }
    void SetAllowOnExitProcessing(bool aAllow) { fExitBound = aAllow; }
    // The last exit step refused what was typed (its error was reported and the old value is back);
    // cleared as the next exit step starts or a new text is typed.
    bool Refused() const { return fRefused; }

    // ---- Keys, focus ----
    // True when the key was used up (the view does nothing more with it).
    virtual bool KeyDown(int aKey, bool aShift);
    virtual char16_t KeyPress(char16_t aKey);
    virtual void KeyUp(int aKey);
    virtual void Enter();
    // Runs the exit step when it is bound.
    void Leave();
    // Text dropped or pasted into the editor as a whole, filtered as typed text is.
    virtual QString FilterText(const QString &aText) const { return aText; }

    // ---- Events ----
    TEditorEvent OnMoveUp, OnMoveDown, OnMoveLeft, OnMoveRight, OnError;
    TShowError OnShowError;
    std::function<void(unsigned aRequests)> OnViewChange;

protected:
    virtual void Exit() {}
    // The property's value in aProp as text; empty when aProp lacks it or reading raised.
    QString ReadValue(TPropBase *aProp) const;
    // Writes the text, swallowing what the objects raise.
    void WriteText();
    // The model changed the text itself: tell the view.
    void SetModelText(const QString &aText, unsigned aRequests);
    void View(unsigned aRequests);
    // Escape at key down of the integer, hex and serial editors: OldValue back, written, caret at the end.
    void EscapeRestore();
    // MaxLength := the property's registered maximum (0 without one).
    void ReadMaxLength();
    bool CheckLengthOf(const QString &aText) const;

    // Binds aList (the objects written and read), each watched for its destruction.
    void BindProps(const QList<TPropBase *> &aList);

    TPropBase *fProp = nullptr;
    QList<TPropBase *> fProps;
    QList<QPointer<TPropBase>> fAlive; // fProps, each null once its object is destroyed
    QString fPropName;

private:
    TPropEditorKind fKind;
    QString fText;
    int fMaxLength = 0;
    bool fReadOnly = false;
    bool fMasked = false;
    bool fVisible = false;
    bool fExitBound = false;
    QChar fPasswordChar;

protected:
    bool fRefused = false;

private:
    QStringList fKnown; // what each bound object held at binding or after the editor's last write
};

// Writes on every key release and on exit; Escape first puts OldValue back.
class TPropStringEditorModel : public TPropEditorModel
{
public:
    TPropStringEditorModel() : TPropEditorModel(TPropEditorKind::ekString) {}
    void KeyUp(int aKey) override;
    void Enter() override;

protected:
    explicit TPropStringEditorModel(TPropEditorKind aKind) : TPropEditorModel(aKind) {}
    void Exit() override { WriteText(); }
};

// Dial strings: digits, "#", "*", ",".
class TPropModemPhoneEditorModel final : public TPropStringEditorModel
{
public:
    TPropModemPhoneEditorModel() : TPropStringEditorModel(TPropEditorKind::ekModemPhone) {}
    char16_t KeyPress(char16_t aKey) override;
    QString FilterText(const QString &aText) const override;
};

// A name checked by its owner on exit. OldName and NewName are the names before and after the edit;
// the handler may change NewName and answers whether the new name stands.
using TOnExitName = std::function<bool(QString &OldName, QString &NewName)>;

class TPropNameEditorModel final : public TPropStringEditorModel
{
public:
    TPropNameEditorModel() : TPropStringEditorModel(TPropEditorKind::ekName) {}
    char16_t KeyPress(char16_t aKey) override;
    // As the string editor; Return (or Enter) then takes the name as leaving the field does: the
    // owner's checks, its refusal and its rename run once, on that one path.
    void KeyUp(int aKey) override;
    // A blank becomes "_", the refused punctuation goes.
    QString FilterText(const QString &aText) const override;
    // The character typed for aKey: itself, "_" for a blank, or 0 when refused (no beep).
    static char16_t NameChar(char16_t aKey);

    TOnExitName OnExitName;

protected:
    void Exit() override;
};

// Read-only; its value comes from the inspector's password generation.
using TOnPasswordExit = std::function<bool()>;

class TPropPasswordEditorModel final : public TPropStringEditorModel
{
public:
    TPropPasswordEditorModel() : TPropStringEditorModel(TPropEditorKind::ekPassword) {}
    char16_t KeyPress(char16_t) override { return 0; }
    void KeyUp(int) override {}

    TOnPasswordExit OnPasswordExit;
    // The stored form of a password for that object (the user store's hash for its user).
    std::function<QString(TPropBase &aProp, const QString &aPassword)> HashPassword;

protected:
    void Exit() override;
};

// 1 when a port equals the panel's own port.
using TIsDuplicatePort = std::function<int(TPropEditorModel &Sender)>;

class TPropIntegerEditorModel final : public TPropStringEditorModel
{
public:
    explicit TPropIntegerEditorModel(TUserPrompt &aPrompt)
        : TPropStringEditorModel(TPropEditorKind::ekInteger), fPrompt(aPrompt)
    {}
    bool KeyDown(int aKey, bool aShift) override;
    char16_t KeyPress(char16_t aKey) override;
    void KeyUp(int aKey) override;

    TIsDuplicatePort IsDupPort;

protected:
    void Exit() override;

private:
    TUserPrompt &fPrompt;
};

class TPropHexEditorModel final : public TPropStringEditorModel
{
public:
    TPropHexEditorModel() : TPropStringEditorModel(TPropEditorKind::ekHex) {}
    bool KeyDown(int aKey, bool aShift) override;
    char16_t KeyPress(char16_t aKey) override;
    void Enter() override {}

    // "Z" passes too (zone digits).
    bool ZoneType = false;
    // A masked key or password: copy and paste keys are dropped.
    bool PasswordType = false;

protected:
    void Exit() override;

private:
    bool IsAllowed(QChar aChar) const;
};

// The check digit of a ten-digit serial number: digits 1 … 9 weighted 3, 1, 3, 1 …; 0 when the sum
// is a multiple of 10, else 10 − (sum mod 10). A text shorter than 9 characters gives 0.
int SerialCheckDigit(const QString &aSerialNumber);
// True when the tenth character is SerialCheckDigit of the first nine (False for a shorter text).
bool SerialCheckDigitValid(const QString &aSerialNumber);

class TPropSerialNumberEditorModel final : public TPropStringEditorModel
{
public:
    TPropSerialNumberEditorModel() : TPropStringEditorModel(TPropEditorKind::ekSerialNumber) {}
    bool KeyDown(int aKey, bool aShift) override;
    char16_t KeyPress(char16_t aKey) override;

protected:
    void Exit() override;
};

// Contact ID codes and access codes: digits, range, length and duplicate checks of their own.
class TPropCIDEditorModel final : public TPropEditorModel
{
public:
    TPropCIDEditorModel() : TPropEditorModel(TPropEditorKind::ekCID) {}
    bool ValidateValue(bool aShowErr) override;
    char16_t KeyPress(char16_t aKey) override;
    void KeyUp(int aKey) override;

    bool PasswordType = false;

protected:
    void Exit() override;
};

// Read-only "(Memo)"; the value is edited in the memo dialog (editors/forms/MemoForm.h).
class TPropMemoEditorModel final : public TPropEditorModel
{
public:
    static constexpr int MemoMaxLength = 650;

    TPropMemoEditorModel();
    // "(Memo)", translated.
    static QString MemoText();
    // The value's lines: every "&#13;&#10;" is a line break.
    static QStringList ValueToLines(const QString &aValue);
    // Every line followed by "&#13;&#10;", the last one included.
    static QString LinesToValue(const QStringList &aLines);

    // The dialog's caption: the property's display text for its own name, translated.
    QString DialogCaption() const;
    // Opens the dialog through RunDialog; on OK the lines are written into every bound object.
    void OpenMemoDialog();

    // Shows the dialog with Caption and Lines; True on OK, with the lines edited.
    std::function<bool(const QString &Caption, QStringList &Lines)> RunDialog;

    void SetProp(TPropBase *aProp, const QString &aPropName) override;
    void AddProps(const QList<TPropBase *> &aList, const QString &aPropName) override;
};
