#pragma once
// ThhALed: one lamp of a facia or of the diagnostics window: lit in TrueColor, dark in FalseColor,
// steady or blinking every Interval ms while lit.
//
// The lamp is drawn from one of twelve built-in 16-colour pictures (LedPicture), recoloured when the
// pictures are built: the lime body, flood-filled from the centre, takes TrueColor in the lit picture
// and FalseColor in the dark one; an unbordered lamp's silver surroundings, flood-filled from the
// top-left pixel, take BorderColor. The style fixes the size (LEDSmall 16 × 16, LEDLarge 22 × 22,
// LEDSqSmall 16 × 16, LEDSqLarge 22 × 22, LEDVertical 16 × 22, LEDHorizontal 22 × 16).
//
// A blink timer exists exactly while Value and Blink are both set; the blink starts lit and turns
// the picture every Interval ms, firing OnTimer after each turn. Every setter does nothing when the
// value does not change.
#include <QColor>
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class QTimer;

enum TLEDStyle { LEDSmall, LEDLarge, LEDSqSmall, LEDSqLarge, LEDVertical, LEDHorizontal };

// The built-in picture of that name ("BSM", "NSM", "BLG", … "NHZ"); a null image for any other name.
QImage LedPicture(const QString &Name);
// The size and the picture name of a style.
QSize LedStyleSize(TLEDStyle Style);
QString LedPictureName(TLEDStyle Style, bool Bordered);
// Replaces, in Image (32-bit), the 4-connected area of pixels of the colour at Seed with Fill. Nothing
// when Seed lies outside or already has Fill's colour.
void FloodFill(QImage &Image, QPoint Seed, QColor Fill);

class ThhALed final : public QWidget
{
public:
    using TNotifyEvent = std::function<void(ThhALed *Sender)>;

    explicit ThhALed(QWidget *parent = nullptr);

    QColor TrueColor() const { return fTrueColor; }
    QColor FalseColor() const { return fFalseColor; }
    QColor BorderColor() const { return fBordColor; }
    bool Blink() const { return fBlink; }
    bool Bordered() const { return fBordered; }
    bool Value() const { return fValue; }
    int Interval() const { return fInterval; }
    TLEDStyle LEDStyle() const { return fLEDStyle; }

    void SetTrueColor(const QColor &Value);
    void SetFalseColor(const QColor &Value);
    void SetBorderColor(const QColor &Value);
    void SetBlink(bool Value);
    void SetBordered(bool Value);
    void SetValue(bool Value);
    void SetInterval(int Value);
    void SetLEDStyle(TLEDStyle Value);

    // The blink timer; null while the lamp does not blink.
    QTimer *LedTimer() const { return fLedTimer; }
    // True while the dark picture is on show.
    bool ShowsDark() const { return fColorTemp; }
    // One blink step, as the timer takes it.
    void LedTimerTick();

    TNotifyEvent OnTimer;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void CreateLedBitmap();
    void ChangeBlink(bool Value);
    void SetColor(QColor &Field, const QColor &Value);
    void SetLedTimer();
    void ResetLedTimer();
    void ShowPicture(bool Dark);

    std::array<QImage, 2> fLedBitmap; // 0 lit, 1 dark
    QTimer *fLedTimer = nullptr;
    QColor fTrueColor{0, 255, 0};
    QColor fFalseColor{192, 192, 192};
    QColor fBordColor;
    bool fBordered = true;
    bool fBlink = true;
    TLEDStyle fLEDStyle = LEDSmall;
    int fInterval = 1000;
    bool fValue = false;
    bool fColorTemp = true;
};
