/*
 * Provides an integer edit field with two arrow buttons that repeat while held, the button pair
 * being usable without the field. Timer ticks and a release over a button go through callbacks
 * from the button to the pair and on to the field, which adds its increment. The field's text is
 * the only store of its number: it is parsed and formatted by the current number mode, so a change
 * of mode must read before it switches. Checking the limits can step a linked field, so it has to
 * run once per change. Typing is filtered character by character; the range is applied when the
 * focus leaves.
 */
#include "foundation/forms/MySpin.h"

#include "foundation/Beep.h"
#include "foundation/QeltError.h"
#include "foundation/UserPrompt.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

// ---- Glyphs -----------------------------------------------------------------------------------

QImage SpinGlyph(const QString &Name)
{
    const bool up = Name == QLatin1String("MSpinUp");
    // An unknown name gives a null image, which draws nothing.
    if (!up && Name != QLatin1String("MSpinDown"))
        return {};
    QImage glyph(9, 6, QImage::Format_Indexed8);
    // Index 0 is transparent, so the button's face shows around the triangle. The fill is needed
    // because a new QImage holds undefined pixels.
    glyph.setColorTable({qRgba(0, 0, 0, 0), qRgb(0, 0, 0)});
    glyph.fill(0);
    // A triangle one to seven pixels wide on rows 1 to 4, the point up or down.
    for (int row = 0; row < 4; ++row)
        for (int x = 4 - row; x <= 4 + row; ++x)
            glyph.setPixel(x, up ? 1 + row : 4 - row, 1);
    return glyph;
}

// ---- TMyTimerSpeedButton ----------------------------------------------------------------------

TMyTimerSpeedButton::TMyTimerSpeedButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // A short press thus clicks once, on release. Repeats call Click directly, so a hold that ends
    // over the button gives one click for each repeat and one more for the release.
    connect(this, &QAbstractButton::clicked, this, [this] { Click(); });
}

void TMyTimerSpeedButton::Click()
{
    if (OnClick)
        OnClick();
}

void TMyTimerSpeedButton::mousePressEvent(QMouseEvent *event)
{
    QAbstractButton::mousePressEvent(event);
    // Tested after the base handler, which sets the down state, and only for the left button.
    if (!(TimeBtnState & tbAllowTimer) || !isDown())
        return;
    if (!fRepeatTimer) {
        fRepeatTimer = new QTimer(this);
        fRepeatTimer->setObjectName(QStringLiteral("FRepeatTimer"));
        connect(fRepeatTimer, &QTimer::timeout, this, [this] {
            // A failed click ends the repeat; its message is shown as an unhandled error would be.
            QString error;
            if (!FalseOnError(error, [this] {
                    TimerExpired();
                    return true;
                }))
                UserPrompt().Error(error);
        });
    }
    // Set anew at every press: the last hold has left the timer at a shortened interval.
    fRepeatTimer->setInterval(FirstRepeat);
    fTimerDec = SecondRepeat;
    fRepeatTimer->start();
}

void TMyTimerSpeedButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Stopped before the base handler, since that one emits clicked: a handler that runs an event
    // loop would otherwise get further repeats.
    if (fRepeatTimer)
        fRepeatTimer->stop();
    QAbstractButton::mouseReleaseEvent(event);
}

void TMyTimerSpeedButton::TimerExpired()
{
    if (!fRepeatTimer)
        return;
    // The interval used is the one before the decrease, so the repeat speeds up by 3 ms a tick.
    // From 20 the intervals run 20, 17, 14, 11, 8, 5 and then stay at 5; other starts above 5
    // settle at 3, 4 or 5.
    fRepeatTimer->setInterval(fTimerDec);
    if (fTimerDec > 5)
        fTimerDec -= 3;
    // With the pointer dragged off the button the timer runs on without clicking, and the clicks
    // resume when the pointer comes back.
    if (!isDown())
        return;
    try {
        Click();
    } catch (...) {
        // The timer must be still before the error is reported, or a message that runs an event
        // loop would be followed by more failing clicks.
        fRepeatTimer->stop();
        throw;
    }
}

void TMyTimerSpeedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    option.initFrom(this);
    option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    // Glyph and focus frame move with the pressed face, and only the glyph is dimmed when
    // disabled, hence the opacity set back before the frame is drawn.
    const int shift = isDown() ? 1 : 0;
    if (!isEnabled())
        painter.setOpacity(0.4);
    painter.drawImage(QPoint((width() - Glyph.width()) / 2 + shift, (height() - Glyph.height()) / 2 + shift),
                      Glyph);
    painter.setOpacity(1.0);
    if (TimeBtnState & tbFocusRect) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(3, 3, -3, -3).translated(isDown() ? QPoint(2, 2) : QPoint());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

// ---- TMySpinButton ----------------------------------------------------------------------------

TMySpinButton::TMySpinButton(QWidget *parent) : QWidget(parent)
{
    fUpButton = new TMyTimerSpeedButton(this);
    fUpButton->setObjectName(QStringLiteral("FUpButton"));
    fDownButton = new TMyTimerSpeedButton(this);
    fDownButton->setObjectName(QStringLiteral("FDownButton"));
    for (TMyTimerSpeedButton *button : {fUpButton, fDownButton}) {
        button->TimeBtnState = tbAllowTimer;
        // The filter sees a press before the button does, so the focus has moved by the time the
        // button reacts.
        button->installEventFilter(this);
    }
    fUpButton->Glyph = SpinGlyph(QStringLiteral("MSpinUp"));
    fDownButton->Glyph = SpinGlyph(QStringLiteral("MSpinDown"));
    // The wrapper looks up OnUpClick at the click, so it may be set or changed later. It also
    // keeps the button's OnClick filled: keyPressEvent calls that without a test, and an empty
    // std::function would throw.
    fUpButton->OnClick = [this] {
        if (OnUpClick)
            OnUpClick();
    };
    fDownButton->OnClick = [this] {
        if (OnDownClick)
            OnDownClick();
    };
    // Never null from here on, as the key and focus handlers use it unchecked.
    fFocusedButton = fUpButton;
    resize(20, 25);
}

QImage TMySpinButton::UpGlyph() const
{
    return fUpButton->Glyph;
}

QImage TMySpinButton::DownGlyph() const
{
    return fDownButton->Glyph;
}

void TMySpinButton::SetUpGlyph(const QImage &Glyph)
{
    // A null image brings the built-in triangle back.
    fUpButton->Glyph = Glyph.isNull() ? SpinGlyph(QStringLiteral("MSpinUp")) : Glyph;
    fUpButton->update();
}

void TMySpinButton::SetDownGlyph(const QImage &Glyph)
{
    fDownButton->Glyph = Glyph.isNull() ? SpinGlyph(QStringLiteral("MSpinDown")) : Glyph;
    fDownButton->update();
}

void TMySpinButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (width() < 15) {
        // The narrower size is not laid out; the resize to 15 brings another resize event that
        // places the buttons.
        resize(15, height());
        return;
    }
    // The buttons overlap by one row so that their borders share a line. With a height of 25 the
    // upper takes rows 0 to 11 and the lower rows 11 to 24, which also gets the odd row.
    const int half = height() / 2;
    fUpButton->setGeometry(0, 0, width(), half);
    fDownButton->setGeometry(0, half - 1, width(), height() - half + 1);
}

bool TMySpinButton::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The cast holds because the filter is installed on the two arrow buttons only.
        auto *button = static_cast<TMyTimerSpeedButton *>(watched);
        if (focusPolicy() & Qt::TabFocus)
            SetFocusBtn(button);
        // FocusControl goes first, so inside an edit field a click on an arrow leaves the focus in
        // the text. The press itself is not consumed and still reaches the button.
        if (FocusControl && (FocusControl->focusPolicy() & Qt::TabFocus) && FocusControl->isEnabled())
            FocusControl->setFocus(Qt::MouseFocusReason);
        else if (focusPolicy() & Qt::TabFocus)
            setFocus(Qt::MouseFocusReason);
    }
    return QWidget::eventFilter(watched, event);
}

void TMySpinButton::SetFocusBtn(TMyTimerSpeedButton *Button)
{
    if (Button == fFocusedButton)
        return;
    const bool shown = hasFocus();
    // ShowFocusRect works on fFocusedButton, so the old button has to lose its frame before the
    // pointer changes.
    ShowFocusRect(false);
    fFocusedButton = Button;
    ShowFocusRect(shown);
}

void TMySpinButton::ShowFocusRect(bool Show)
{
    if (Show)
        fFocusedButton->TimeBtnState |= tbFocusRect;
    else
        fFocusedButton->TimeBtnState &= ~TTimeBtnState(tbFocusRect);
    fFocusedButton->update();
}

void TMySpinButton::keyPressEvent(QKeyEvent *event)
{
    // Keys run the callback at once, without the pressed look or the repeat timer; holding a key
    // repeats through the keyboard's own auto-repeat.
    switch (event->key()) {
    case Qt::Key_Space: fFocusedButton->OnClick(); return;
    case Qt::Key_Up:
        SetFocusBtn(fUpButton);
        fUpButton->OnClick();
        return;
    case Qt::Key_Down:
        SetFocusBtn(fDownButton);
        fDownButton->OnClick();
        return;
    default: QWidget::keyPressEvent(event);
    }
}

void TMySpinButton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    ShowFocusRect(true);
}

void TMySpinButton::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    ShowFocusRect(false);
}

// ---- TNRVSpinEdit -----------------------------------------------------------------------------

TNRVSpinEdit::TNRVSpinEdit(QWidget *parent) : QLineEdit(parent)
{
    fButton = new TMySpinButton(this);
    fButton->setObjectName(QStringLiteral("FButton"));
    fButton->setGeometry(0, 0, ButtonWidth, 11);
    fButton->FocusControl = this;
    fButton->OnUpClick = [this] { UpClick(); };
    fButton->OnDownClick = [this] { DownClick(); };
    setAcceptDrops(false); // dropped text would pass by the key check
    // Keeps the text from running under the buttons, which lie on top of the edit.
    setTextMargins(0, 0, ButtonWidth + 2, 0);
    setMinimumHeight(MinHeight());
    setText(QStringLiteral("0"));
}

int TNRVSpinEdit::MinHeight() const
{
    // The font's character height, a quarter of the smaller of it and the system font's, four
    // borders and two pixels.
    const int own = fontMetrics().height();
    const int system = QFontMetrics(QApplication::font()).height();
    // With both heights 16 this gives 16 + 4 + 4 + 2 = 26.
    return own + std::min(own, system) / 4 + 4 * 1 + 2;
}

void TNRVSpinEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    if (height() < MinHeight())
        return; // the minimum height raises it, and a second resize places the buttons
    fButton->setGeometry(width() - fButton->width() - 2, 0, fButton->width(), height());
}

void TNRVSpinEdit::SetLeadingZeros(int Value)
{
    // Read first, as SetValue then writes the same number with the new padding. SetValue also
    // applies the limits, so a number out of range is changed here too.
    const int value = this->Value();
    fLeadingZeros = Value;
    SetValue(value);
}

void TNRVSpinEdit::SetShowHex(bool Value)
{
    // Must be read in the old mode: the text "16" is sixteen and becomes "10" in hexadecimal, but
    // read after the switch it would be taken as 22.
    const int value = this->Value();
    fHexMode = Value;
    SetValue(value);
}

void TNRVSpinEdit::SetLinkSpinUpper(QWidget *Control)
{
    // Null, or a control of another type, ends the link.
    fLinkSpinUpper = dynamic_cast<TNRVSpinEdit *>(Control);
}

int TNRVSpinEdit::Value() const
{
    const QString text = this->text();
    // The default text stands for one increment below the minimum. With minimum 1 and increment 1
    // it reads 0, so a step up lands on 1, and a step down from 1 gives 0, which SetValue shows as
    // the default text again.
    if (UseDefaultText && text == DefaultText)
        return MinValue - Increment;
    bool ok = false;
    if (fHexMode) {
        // The text as a hexadecimal number of at most 32 bits, as "$" + text converts.
        const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
            return c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
        });
        const qulonglong value = digits ? text.toULongLong(&ok, 16) : 0;
        // "FFFFFFFF" reads -1, the counterpart of FormatValue. Empty, malformed or longer numbers
        // read as the minimum, whereas the decimal branch gives 0.
        return ok && value <= std::numeric_limits<quint32>::max() ? int(quint32(value)) : MinValue;
    }
    // Leading blanks are skipped; anything else that is not a 32-bit decimal number reads 0.
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    const int value = text.mid(start).toInt(&ok, 10);
    return ok ? value : 0;
}

QString TNRVSpinEdit::FormatValue(int Value) const
{
    QString digits;
    if (fHexMode)
        digits = QString::number(quint32(Value), 16).toUpper(); // "%X": a negative value as 32 bits
    else
        digits = QString::number(std::abs(qint64(Value)));
    if (fLeadingZeros > 0)
        digits = digits.rightJustified(fLeadingZeros, QLatin1Char('0'));
    // The sign goes before the padding and is not counted in it: -5 with three digits becomes
    // "-005".
    return !fHexMode && Value < 0 ? QLatin1Char('-') + digits : digits;
}

// Writes without checking the limits, for callers that have already done so.
void TNRVSpinEdit::WriteValue(int Value)
{
    setText(UseDefaultText && Value < MinValue ? DefaultText : FormatValue(Value));
}

void TNRVSpinEdit::SetValue(int NewValue)
{
    // Handled before CheckValue, so setting the default text does not step a linked field.
    if (UseDefaultText && NewValue < MinValue) {
        setText(DefaultText);
        return;
    }
    WriteValue(CheckValue(NewValue));
}

// Returns the value to show for NewValue, and is not a pure test: past a limit it steps the linked
// field, whose SetValue may in turn carry into its own link.
int TNRVSpinEdit::CheckValue(int NewValue)
{
    if (MaxValue == MinValue)
        return MinValue;
    if (NewValue < MinValue) {
        const int bound = UseDefaultText ? MinValue - Increment : MinValue;
        TNRVSpinEdit *link = fLinkSpinUpper;
        if (!link)
            return bound;
        link->SetValue(link->Value() - 1);
        // Read after the step, so the wrap depends on where the linked field ended up. In a field
        // of 0 to 59 linked to one of 0 to 23, going below 0 with the link at 5 leaves 4 there and
        // 59 here.
        return link->Value() > link->MinValue ? MaxValue : bound;
    }
    if (NewValue > MaxValue) {
        TNRVSpinEdit *link = fLinkSpinUpper;
        if (!link)
            return MaxValue;
        link->SetValue(link->Value() + 1);
        // The carry upwards: 59 plus 1 with the link at 5 gives 6 there and 0 here. What exceeds
        // the limit is dropped, so 58 plus 5 also gives 0.
        return link->Value() < link->MaxValue ? MinValue : MaxValue;
    }
    return NewValue;
}

void TNRVSpinEdit::Step(qint64 Delta)
{
    if (isReadOnly()) {
        SystemBeep();
        return;
    }
    // Kept within 32 bits: the limits then pull the value back into range.
    const qint64 value = std::clamp<qint64>(qint64(Value()) + Delta, std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max());
    SetValue(int(value));
}

void TNRVSpinEdit::UpClick()
{
    Step(Increment);
}

void TNRVSpinEdit::DownClick()
{
    // Negated in 64 bits, so that no increment can overflow.
    Step(-qint64(Increment));
}

bool TNRVSpinEdit::IsValidChar(QChar Key) const
{
    const ushort c = Key.unicode();
    // Backspace and the control characters of shortcuts count as valid here, Return does not.
    const bool control = c < 32 && c != '\r';
    bool valid = control;
    if (fHexMode)
        valid = valid || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    else
        valid = valid || (c >= '0' && c <= '9') || c == '+' || c == '-' || Key == locale().decimalPoint().at(0);
    // With the editor off only control characters other than Backspace pass, so the value changes
    // by steps and not by typing.
    if (valid && !EditorEnabled)
        valid = control && c != '\b';
    return valid;
}

void TNRVSpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->key() == Qt::Key_Up ? UpClick() : DownClick();
        QLineEdit::keyPressEvent(event);
        // Set after the base handler, which may ignore the key; the parent would then get it as
        // well.
        event->accept();
        return;
    }
    // These shortcuts carry a modifier, so the check of typed characters below would let them
    // through.
    if ((event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste)) && !CanChangeText()) {
        event->accept();
        return;
    }
    // Typed characters pass the check; keys that type nothing (moves, Delete, shortcuts) and the keys
    // that belong to the dialog (Return, Enter, Escape) go on as they are.
    static const int kNotTyped[] = {Qt::Key_Delete, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape};
    const bool typed =
        !event->text().isEmpty()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        && std::find(std::begin(kNotTyped), std::end(kNotTyped), event->key()) == std::end(kNotTyped);
    if (typed) {
        // One key event can carry several characters; a single bad one refuses them all.
        for (const QChar c : event->text()) {
            if (!IsValidChar(c)) {
                SystemBeep();
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TNRVSpinEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The caller owns the standard menu, so it is freed here once exec returns.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    if (!CanChangeText())
        for (QAction *action : menu->actions())
            if (action->objectName() == QLatin1String("edit-cut")
                || action->objectName() == QLatin1String("edit-paste"))
                action->setEnabled(false);
    menu->exec(event->globalPos());
}

void TNRVSpinEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the selection.
    if (event->button() == Qt::MiddleButton && !CanChangeText()) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TNRVSpinEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A click sets the cursor itself, and a press on an arrow button also brings the focus here;
    // selecting everything would disturb both.
    if (AutoSelect && !(QApplication::mouseButtons() & Qt::LeftButton))
        selectAll();
}

void TNRVSpinEdit::focusOutEvent(QFocusEvent *event)
{
    // Runs before the base handler, which can emit editingFinished, so that listeners read a value
    // already within the limits.
    DoExit();
    QLineEdit::focusOutEvent(event);
}

void TNRVSpinEdit::DoExit()
{
    // The limits are applied once: a linked field is stepped once for one field left.
    const int value = Value();
    const int checked = CheckValue(value);
    if (UseDefaultText && checked < MinValue) {
        setText(DefaultText);
        return;
    }
    // WriteValue instead of SetValue, which would check again and could step the link twice. A
    // value within the limits keeps its text as typed.
    if (checked != value)
        WriteValue(checked);
    // Pads a short entry: "5" with three digits becomes "005".
    if (text().size() < fLeadingZeros)
        WriteValue(Value());
}
