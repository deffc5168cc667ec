#pragma once
// The editor models of the drop-down list (enumerations, COM ports, dialer modes), the masked phone
// number and the date and time pickers. Like the text editors (PropEditorModel.h) they bind one
// property of one or several objects, write into every object and give each its old value back.
#include "editors/PropEditorModel.h"

#include <QDateTime>

class TUserPrompt;

struct TEnumItem
{
    QString Text; // the value's display text, translated
    int Value;    // the enumeration ordinal, or the COM port number
};

// A COM port as the inspector shows it: aShown (the value's display text) of the stored value
// aPortName ("COM3", or the no-port name), marked "(not present)" when it names a port that is not
// among aPresent (the ports present, "COM1" …). The port stays the technician's choice either way.
QString ComPortShownText(const QString &aPortName, const QString &aShown, const QStringList &aPresent);

class TPropEnumEditorModel final : public TPropEditorModel
{
public:
    explicit TPropEnumEditorModel(TUserPrompt &aPrompt);

    void SetProp(TPropBase *aProp, const QString &aPropName) override;
    void AddProps(const QList<TPropBase *> &aList, const QString &aPropName) override;
    // As the base's; the item shown at binding becomes the stored value's.
    void TakenIn() override;

    const QList<TEnumItem> &Items() const { return fItems; }
    // The selected item, −1 when none.
    int ItemIndex() const { return fItemIndex; }
    // The item of the stored value (refreshed after each accepted change).
    int OldValueIdx = 0;
    // The item text remembered at a key press, for the key search.
    QString LastSelItm;

    // Rebuilds the items and selects the stored value's.
    void FillItems();
    // The user chose item aIndex: asked when the change needs it, written, the list rebuilt.
    void Select(int aIndex);
    // The next item (the first after the last), chosen as Select does.
    void SelectNextItem();
    void RememberSelection();
    // The key search on the key's release: the next item whose text starts with aKey.
    void SearchByKey(char16_t aKey);

    // Tab moves left or right; nothing else is used up here.
    bool KeyDown(int aKey, bool aShift) override;

    // The list's own handling of a key while OnMoveUp is set.
    enum class TListKey { lkNormal, lkConsumed, lkToggleList };
    TListKey ListKey(int aKey, bool aDroppedDown);

    std::function<QString(const QString &)> OnTranslate;
    TEditorEvent OnSelectionChange;
    // The active COM ports ("COM3" …). The COM-port list offers them, by number; the stored port
    // when its device is absent, marked so; and "No Active COM Port" while the property names no
    // port (the ports present follow it, the first to take first) or none is present. An addressable
    // panel with no port chosen names the first port present in its place (TKAVPanel::GetComPort).
    std::function<QStringList()> ActiveCOMPorts;
    // True while the panel's CMS path is IP only (the single- and dual-line dialer modes go).
    std::function<bool()> CMSPathIPOnly;

private:
    QString TranslateItem(const QString &aText) const;
    QString ItemTextOf(const QString &aValueName) const;
    void FillCOMPorts();
    bool IsComPortList() const;
    void FillDialerModes();
    bool ConfirmChange();
    void ProcessOnChange();
    void SetItemIndex(int aIndex);

    TUserPrompt &fPrompt;
    QList<TEnumItem> fItems;
    int fItemIndex = -1;
};

// A phone number typed into the mask "(999)000-0000"; the text keeps the literal characters.
class TPropPhoneEditorModel final : public TPropEditorModel
{
public:
    // The mask as the view takes it: three optional digits in parentheses, three digits, a dash and
    // four digits; a blank position shows "_".
    static QString InputMask() { return QStringLiteral("(999)000-0000;_"); }

    TPropPhoneEditorModel() : TPropEditorModel(TPropEditorKind::ekPhone) {}
    void SetProp(TPropBase *aProp, const QString &aPropName) override;
    void AddProps(const QList<TPropBase *> &aList, const QString &aPropName) override;
    bool KeyDown(int aKey, bool aShift) override;
    void KeyUp(int aKey) override;
};

// Date (the process short date, "/" as separator) or time ("HH:mm") of a property held as text.
class TPropDateTimeEditorModel final : public TPropEditorModel
{
public:
    // aKind: ekDate or ekTime.
    explicit TPropDateTimeEditorModel(TPropEditorKind aKind) : TPropEditorModel(aKind) {}

    void SetProp(TPropBase *aProp, const QString &aPropName) override;
    void AddProps(const QList<TPropBase *> &aList, const QString &aPropName) override;
    // Up and Down move; Escape gives every object its old value back.
    bool KeyDown(int aKey, bool aShift) override;

    // The display and write format.
    QString Format() const;
    // The text read as a date and time; invalid when it is none.
    QDateTime Value() const;
    // The picker changed: the new value, formatted, into every bound object.
    void Change(const QDateTime &aValue);

    // The process short date format with "/" as the date separator.
    static QString ShortDateFormat();
};
