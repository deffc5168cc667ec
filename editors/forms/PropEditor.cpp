/*
 * Binds a line edit, a combo box and a date-time edit to models that hold the value and decide
 * what a key does. Each widget sets itself as its model's OnViewChange, and Refresh carries out
 * the vr flags the model sends. The other way, the line edit copies its text into the model before
 * the calls that judge it, while the combo box passes indexes and keys and the date-time edit
 * passes changed values. Models are held by reference, and a second widget on the same model would
 * take over its OnViewChange.
 */
#include "editors/forms/PropEditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QSignalBlocker>

namespace {

// The code a key press hands to the model's KeyPress, 0 for keys that type nothing.
char16_t KeyCode(const QKeyEvent &aEvent)
{
    // Ctrl combinations are settled first; Ctrl+A yields 0, which makes keyPressEvent leave it to
    // QLineEdit.
    const bool ctrl = aEvent.modifiers() & Qt::ControlModifier;
    if (ctrl) {
        switch (aEvent.key()) {
        case Qt::Key_C: return kKeyCtrlC;
        case Qt::Key_V: return kKeyCtrlV;
        case Qt::Key_X: return kKeyCtrlX;
        default: return 0; // other shortcuts (select all, undo …) type nothing
        }
    }
    switch (aEvent.key()) {
    case Qt::Key_Backspace: return kKeyBackspace;
    case Qt::Key_Tab: return kKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyEnter;
    case Qt::Key_Escape: return kKeyEscape;
    default: break;
    }
    // One UTF-16 unit from 32 up counts as typing: "a" gives 97, an arrow key has no text and
    // gives 0, and a character made of two units also gives 0.
    const QString text = aEvent.text();
    return text.size() == 1 && text.at(0).unicode() >= 32 ? text.at(0).unicode() : 0;
}

// A masked value shows one "*" per character, as the system masks its passwords and keys.
class TMaskCharacterStyle final : public QProxyStyle
{
public:
    int styleHint(StyleHint aHint, const QStyleOption *aOption, const QWidget *aWidget,
                  QStyleHintReturn *aReturn) const override
    {
        if (aHint == QStyle::SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(aHint, aOption, aWidget, aReturn);
    }
};

} // namespace

// ---------------------------------------------------------------- TPressedKeys

void TPressedKeys::Pressed(const QKeyEvent &aEvent)
{
    fKeys.insert(aEvent.key());
}

// True only for a key whose press was recorded since the last Clear. The record is removed, so a
// second release of the same key gives false.
bool TPressedKeys::Released(const QKeyEvent &aEvent)
{
    return fKeys.erase(aEvent.key()) != 0;
}

// ---------------------------------------------------------------- TPropBaseEditor

TPropBaseEditor::TPropBaseEditor(TPropEditorModel &aModel, QWidget *aParent) : QLineEdit(aParent), fModel(aModel)
{
    setFrame(false);
    auto *mask = new TMaskCharacterStyle;
    // setStyle takes no ownership; as a child of the edit, the style is deleted along with it.
    mask->setParent(this);
    setStyle(mask);
    if (aModel.Kind() == TPropEditorKind::ekPhone)
        setInputMask(TPropPhoneEditorModel::InputMask());
    fModel.OnViewChange = [this](unsigned aRequests) { Refresh(aRequests); };
    // textEdited is not emitted by setText, so text written by Refresh does not come back through
    // Edited.
    connect(this, &QLineEdit::textEdited, this, &TPropBaseEditor::Edited);
    Refresh(vrText | vrMask);
}

void TPropBaseEditor::Refresh(unsigned aRequests)
{
    setReadOnly(fModel.ReadOnly());
    // 32767 is QLineEdit's own default, used when the model sets no limit (0 or less).
    setMaxLength(fModel.MaxLength() > 0 ? fModel.MaxLength() : 32767);
    if (aRequests & (vrMask | vrText)) {
        setEchoMode(fModel.PasswordChar().isNull() ? QLineEdit::Normal : QLineEdit::Password);
        setAcceptDrops(!fModel.Masked());
        FitWholeValue();
    }
    // Equal text is left alone, since setText would move the caret to the end and drop the
    // selection and the undo history.
    if ((aRequests & vrText) && text() != fModel.Text())
        setText(fModel.Text());
    if (aRequests & vrSelectAll)
        selectAll();
    // Runs after selectAll, so when both flags are set the caret wins and nothing stays selected.
    if (aRequests & vrCaretEnd)
        end(false);
    // A hidden edit is passed over: Qt would remember the request and give it the focus once it is
    // shown.
    if ((aRequests & vrFocus) && isVisible())
        setFocus();
}

// matches() follows the platform's key bindings, so it also covers combinations KeyCode does not
// map, such as Shift+Insert where that pastes.
bool TPropBaseEditor::Refused(QKeyEvent *aEvent) const
{
    return fModel.Masked()
           && (aEvent->matches(QKeySequence::Copy) || aEvent->matches(QKeySequence::Cut)
               || aEvent->matches(QKeySequence::Paste));
}

bool TPropBaseEditor::event(QEvent *aEvent)
{
    // The widget moves the focus on Tab before any key handler sees the key, and a name is taken only
    // where the editor had the focus to lose: it is taken here, with the same checks and refusal as
    // Return (a second leave, when the focus goes, finds nothing left to take).
    if (aEvent->type() == QEvent::KeyPress && fModel.Kind() == TPropEditorKind::ekName) {
        const auto *key = static_cast<QKeyEvent *>(aEvent);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            fModel.SetText(text());
            if (OnLeave)
                OnLeave();
            else
                fModel.Leave();
        }
    }
    return QLineEdit::event(aEvent);
}

// The model is asked twice: KeyDown may take the key whole, then KeyPress judges the character.
// QLineEdit sees the key only when neither has dealt with it.
void TPropBaseEditor::keyPressEvent(QKeyEvent *aEvent)
{
    fPressed.Pressed(*aEvent);
    aEvent->accept();
    // The model must hold the current text before KeyDown, which may act on it.
    fModel.SetText(text());
    if (fModel.KeyDown(aEvent->key(), aEvent->modifiers() & Qt::ShiftModifier))
        return;
    if (Refused(aEvent))
        return;
    const char16_t code = KeyCode(*aEvent);
    if (code == kKeyEscape || code == kKeyTab)
        return;
    // Caret movement and shortcuts skip KeyPress, but they can still change the text, so it is
    // copied again afterwards.
    if (code == 0) {
        QLineEdit::keyPressEvent(aEvent);
        fModel.SetText(text());
        return;
    }
    // The answer has three meanings: 0 swallows the key, the same code lets QLineEdit type it, and
    // another code is inserted instead. If "a" (97) comes back as "A" (65), "A" goes in.
    const char16_t typed = fModel.KeyPress(code);
    if (typed == 0)
        return;
    if (typed == kKeyCtrlV) {
        // insert() works even on a read-only edit, hence the check here and in the branch below.
        if (!isReadOnly())
            insert(fModel.FilterText(QApplication::clipboard()->text()));
    } else if (typed != code) {
        if (!isReadOnly())
            insert(QString(QChar(typed)));
    } else {
        QLineEdit::keyPressEvent(aEvent);
    }
    fModel.SetText(text());
}

void TPropBaseEditor::keyReleaseEvent(QKeyEvent *aEvent)
{
    QLineEdit::keyReleaseEvent(aEvent);
    // The auto-repeat test comes first, so the releases a held key produces do not use up its
    // record and KeyUp runs once, at the real release.
    if (aEvent->isAutoRepeat() || !fPressed.Released(*aEvent))
        return;
    fModel.SetText(text());
    fModel.KeyUp(aEvent->key());
}

void TPropBaseEditor::focusInEvent(QFocusEvent *aEvent)
{
    fPressed.Clear(); // what was pressed before the focus came is another's
    QLineEdit::focusInEvent(aEvent);
    // Enter follows the base handler, so a selection or caret the model asks for prevails over the
    // one Qt makes when Tab brings the focus.
    fModel.Enter();
}

void TPropBaseEditor::focusOutEvent(QFocusEvent *aEvent)
{
    QLineEdit::focusOutEvent(aEvent);
    fModel.SetText(text());
    // With OnLeave set, the model's Leave is not called from here; the handler stands in for it.
    if (OnLeave)
        OnLeave();
    else
        fModel.Leave();
}

void TPropBaseEditor::mouseDoubleClickEvent(QMouseEvent *aEvent)
{
    if (OnDoubleClick)
        OnDoubleClick();
    else
        QLineEdit::mouseDoubleClickEvent(aEvent);
}

void TPropBaseEditor::contextMenuEvent(QContextMenuEvent *aEvent)
{
    if (fModel.Masked())
        aEvent->accept(); // no copy, cut or paste from the menu either
    else
        QLineEdit::contextMenuEvent(aEvent);
}

void TPropBaseEditor::resizeEvent(QResizeEvent *aEvent)
{
    QLineEdit::resizeEvent(aEvent);
    FitWholeValue();
}

// Shrinks the font of a masked edit with a length limit until its longest value fits the width.
// Other edits get the inherited font back.
void TPropBaseEditor::FitWholeValue()
{
    const int length = fModel.MaxLength();
    if (!fModel.Masked() || length <= 0) {
        // An empty QFont clears the edit's own font, so the parent's applies again.
        if (fFontFitted)
            setFont(QFont());
        fFontFitted = false;
        return;
    }
    fFontFitted = true;
    // Starts from the parent's font, not the edit's own, which may already be shrunk; otherwise
    // the text could not grow again when the edit widens.
    QFont font = parentWidget() ? parentWidget()->font() : QApplication::font();
    // The room beside the edit's own margins (2 pixels each side).
    const int room = width() - textMargins().left() - textMargins().right() - 4;
    // The longest value: as many hexadecimal digits (of every kind, in turn) as the value may hold,
    // or the value itself where it is wider.
    static const QString kDigits = QStringLiteral("0123456789ABCDEF");
    QString longest;
    // Whole runs of 16 are added and then cut: for a length of 40, three runs make 48 digits,
    // truncated to 40.
    while (longest.size() < length)
        longest += kDigits;
    longest.truncate(length);
    // QFontInfo gives pixels even for a font set in points. From 13 the loop tries 13 down to 8,
    // and 8 stays even if it is still too wide.
    for (int pixels = QFontInfo(font).pixelSize(); pixels > 7; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        if (std::max(metrics.horizontalAdvance(longest), metrics.horizontalAdvance(displayText())) <= room)
            break;
    }
    if (this->font() != font)
        setFont(font);
}

void TPropBaseEditor::Edited(const QString &aText)
{
    // Text that came in whole (a drop, the menu's paste) passes the filter typed text passes.
    const QString filtered = fModel.FilterText(aText);
    // An edit with an input mask is not rewritten. Otherwise setText emits no textEdited, so this
    // does not call itself again.
    if (filtered != aText && inputMask().isEmpty())
        setText(filtered);
    fModel.SetText(text());
}

// ---------------------------------------------------------------- TPropEnumEditor

TPropEnumEditor::TPropEnumEditor(TPropEnumEditorModel &aModel, QWidget *aParent)
    : QComboBox(aParent), fModel(aModel)
{
    setEditable(false);
    fModel.OnViewChange = [this](unsigned aRequests) { Refresh(aRequests); };
    // activated comes only from the user's choice, not from setCurrentIndex in Refresh.
    connect(this, &QComboBox::activated, this, [this](int aIndex) { fModel.Select(aIndex); });
    Refresh(vrItems);
}

void TPropEnumEditor::Refresh(unsigned aRequests)
{
    // Rebuilding the list passes through an empty state and other indexes; blocked signals keep
    // listeners from seeing them.
    const QSignalBlocker blocker(this);
    if (aRequests & vrItems) {
        QStringList texts;
        for (const TEnumItem &item : fModel.Items())
            texts << item.Text;
        // The list is rebuilt only when the count or some text differs.
        bool same = count() == texts.size();
        for (int i = 0; same && i < count(); ++i)
            same = itemText(i) == texts[i];
        if (!same) {
            clear();
            addItems(texts);
        }
    }
    setCurrentIndex(fModel.ItemIndex());
    if ((aRequests & vrFocus) && isVisible())
        setFocus();
}

void TPropEnumEditor::showPopup()
{
    // Items are read again before the base call, so the popup opens with the new list.
    if (ReReadOnDropDown)
        fModel.FillItems();
    QComboBox::showPopup();
}

void TPropEnumEditor::keyPressEvent(QKeyEvent *aEvent)
{
    fPressed.Pressed(*aEvent);
    const bool droppedDown = view() && view()->isVisible();
    // ListKey decides first, knowing whether the list is open; KeyDown gets only what it leaves as
    // normal.
    switch (fModel.ListKey(aEvent->key(), droppedDown)) {
    case TPropEnumEditorModel::TListKey::lkConsumed: aEvent->accept(); return;
    case TPropEnumEditorModel::TListKey::lkToggleList:
        aEvent->accept();
        if (droppedDown)
            hidePopup();
        else
            showPopup();
        return;
    case TPropEnumEditorModel::TListKey::lkNormal: break;
    }
    if (fModel.KeyDown(aEvent->key(), aEvent->modifiers() & Qt::ShiftModifier)) {
        aEvent->accept();
        return;
    }
    const QString text = aEvent->text();
    if (text.size() == 1 && text.at(0).isPrint()) {
        // A printable key is kept from QComboBox, whose own search would move the selection at
        // once. The selection is remembered here, and keyReleaseEvent then searches.
        fModel.RememberSelection();
        aEvent->accept(); // the search runs on the key's release
        return;
    }
    QComboBox::keyPressEvent(aEvent);
}

void TPropEnumEditor::keyReleaseEvent(QKeyEvent *aEvent)
{
    const QString text = aEvent->text();
    // A space is accepted on the press but starts no search.
    if (!aEvent->isAutoRepeat() && fPressed.Released(*aEvent) && text.size() == 1 && text.at(0).isPrint()
        && !text.at(0).isSpace())
        fModel.SearchByKey(text.at(0).unicode());
    QComboBox::keyReleaseEvent(aEvent);
}

void TPropEnumEditor::focusInEvent(QFocusEvent *aEvent)
{
    fPressed.Clear(); // what was pressed before the focus came is another's
    QComboBox::focusInEvent(aEvent);
}

void TPropEnumEditor::mouseDoubleClickEvent(QMouseEvent *)
{
    fModel.SelectNextItem();
}

void TPropEnumEditor::wheelEvent(QWheelEvent *aEvent)
{
    // Ignoring the event also passes it on to the parent widgets.
    aEvent->ignore(); // a wheel turn over the grid never changes a setting
}

// ---------------------------------------------------------------- TPropDateTimePicker

TPropDateTimePicker::TPropDateTimePicker(TPropDateTimeEditorModel &aModel, QWidget *aParent)
    : QDateTimeEdit(aParent), fModel(aModel)
{
    setFrame(false);
    setCalendarPopup(aModel.Kind() == TPropEditorKind::ekDate);
    fModel.OnViewChange = [this](unsigned aRequests) { Refresh(aRequests); };
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &aValue) {
        // Keeps values set by Refresh from returning to the model as the user's changes.
        if (!fRendering)
            fModel.Change(aValue);
    });
    Refresh(vrText);
}

void TPropDateTimePicker::Refresh(unsigned aRequests)
{
    if (!(aRequests & vrText))
        return;
    fRendering = true;
    // The format is set inside the guarded stretch too, as it may alter the shown value. An
    // invalid model value leaves the old date standing.
    setDisplayFormat(fModel.Format());
    const QDateTime value = fModel.Value();
    if (value.isValid())
        setDateTime(value);
    fRendering = false;
}

void TPropDateTimePicker::keyPressEvent(QKeyEvent *aEvent)
{
    // The model goes first because QDateTimeEdit would use keys such as Up and Down to step the
    // date.
    if (hasFocus() && fModel.KeyDown(aEvent->key(), aEvent->modifiers() & Qt::ShiftModifier)) {
        aEvent->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(aEvent);
}
