#pragma once
// The spin edit: a numeric field (TNRVSpinEdit) with a pair of arrow buttons at its right edge
// (TMySpinButton), each of which repeats while held, faster and faster (TMyTimerSpeedButton).
//
// Beyond a plain spin field it shows its value in hexadecimal (ShowHex), pads it with leading zeros
// (LeadingZeros), shows DefaultText for "no value" (UseDefaultText: values below MinValue), and
// counts into a linked field when it runs past its limits (LinkSpinUpper), so several fields form
// one counter: stepping past MaxValue steps the linked field up and wraps to MinValue while the
// linked field, after its step, lies strictly inside its own range (CheckValue).
//
// Texts that are not numbers never raise: decimal mode reads them as 0, hexadecimal mode as MinValue.
// A refused key, and a button of a read-only field, only beep (SystemBeep).
#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>

#include <functional>

class QTimer;

enum TTimeBtnStateFlag { tbFocusRect = 0x1, tbAllowTimer = 0x2 };
using TTimeBtnState = QFlags<TTimeBtnStateFlag>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TTimeBtnState)

// The built-in arrow glyphs "MSpinUp" and "MSpinDown", 9 × 6; a null image for any other name.
QImage SpinGlyph(const QString &Name);

// One arrow button. With tbAllowTimer, a press starts the repeat timer: 170 ms to the first repeat,
// then 100 ms, each next interval 3 ms shorter while above 5 (100, 97, 94 … 7, 4, 4 …). Each repeat
// clicks while the button is still held; releasing it stops the timer. With tbFocusRect a focus
// rectangle is drawn 3 pixels inside, shifted 2 pixels while pressed.
class TMyTimerSpeedButton final : public QAbstractButton
{
public:
    static constexpr int FirstRepeat = 170;
    static constexpr int SecondRepeat = 100;

    explicit TMyTimerSpeedButton(QWidget *parent = nullptr);

    TTimeBtnState TimeBtnState;
    QImage Glyph;
    // Fired by a click (a release over the button) and by every repeat.
    std::function<void()> OnClick;

    // The repeat timer; null before the first press.
    QTimer *RepeatTimer() const { return fRepeatTimer; }
    // One tick of the repeat timer. An exception from the click stops the timer and is passed on.
    void TimerExpired();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Click();

    QTimer *fRepeatTimer = nullptr;
    int fTimerDec = SecondRepeat;
};

// The pair of arrow buttons: the up button fills the top half, the down button the rest, overlapping
// it by one pixel. 20 × 25 when made; never narrower than 15.
class TMySpinButton final : public QWidget
{
public:
    explicit TMySpinButton(QWidget *parent = nullptr);

    TMyTimerSpeedButton *UpButton() const { return fUpButton; }
    TMyTimerSpeedButton *DownButton() const { return fDownButton; }
    // The button that shows the focus rectangle while the pair has the focus (the up button at
    // first).
    TMyTimerSpeedButton *FocusedButton() const { return fFocusedButton; }

    QImage UpGlyph() const;
    QImage DownGlyph() const;
    // A null image (a picture file that could not be read) puts the built-in glyph back.
    void SetUpGlyph(const QImage &Glyph);
    void SetDownGlyph(const QImage &Glyph);

    // Takes the keyboard focus when a button is pressed; null: the pair itself, when a tab stop.
    QPointer<QWidget> FocusControl;

    std::function<void()> OnUpClick;
    std::function<void()> OnDownClick;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void SetFocusBtn(TMyTimerSpeedButton *Button);
    void ShowFocusRect(bool Show);

    TMyTimerSpeedButton *fUpButton;
    TMyTimerSpeedButton *fDownButton;
    TMyTimerSpeedButton *fFocusedButton;
};

class TNRVSpinEdit : public QLineEdit
{
public:
    static constexpr int ButtonWidth = 15;

    explicit TNRVSpinEdit(QWidget *parent = nullptr);

    // Plain settings: they take effect at the next value change.
    int MinValue = 0;
    int MaxValue = 0;
    int Increment = 1;
    bool EditorEnabled = true;
    bool UseDefaultText = false;
    QString DefaultText;
    bool AutoSelect = true;

    // Changing these re-formats the text: the current Value is read and written back.
    int LeadingZeros() const { return fLeadingZeros; }
    void SetLeadingZeros(int Value);
    bool ShowHex() const { return fHexMode; }
    void SetShowHex(bool Value);

    // The next-higher field of a linked counter: kept only when it is a TNRVSpinEdit.
    TNRVSpinEdit *LinkSpinUpper() const { return fLinkSpinUpper; }
    void SetLinkSpinUpper(QWidget *Control);

    TMySpinButton *Button() const { return fButton; }

    int Value() const;
    void SetValue(int NewValue);
    // The value NewValue becomes: the linked-counter rule (see the top of this file).
    int CheckValue(int NewValue);

    virtual bool IsValidChar(QChar Key) const;
    virtual void UpClick();
    virtual void DownClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString FormatValue(int Value) const;
    // The text of Value: DefaultText below MinValue with UseDefaultText, else the number.
    void WriteValue(int Value);
    void Step(qint64 Delta);
    void DoExit();
    bool CanChangeText() const { return EditorEnabled && !isReadOnly(); }
    int MinHeight() const;

    TMySpinButton *fButton;
    int fLeadingZeros = 0;
    bool fHexMode = false;
    QPointer<TNRVSpinEdit> fLinkSpinUpper;
};
