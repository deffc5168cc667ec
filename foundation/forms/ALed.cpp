/*
 * Draws a lamp by rule as a 16-colour picture, recolours it into a lit and a dark copy, and shows
 * one of the two. A change of style, border or colour rebuilds both copies through
 * CreateLedBitmap, while switching and blinking only change fColorTemp, which paintEvent uses to
 * choose the copy. The blink timer is created and deleted as the value and the blink setting
 * change, and each of its ticks turns fColorTemp over. Mouse events are passed on to optional
 * callbacks.
 */
#include "foundation/forms/ALed.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <vector>

namespace {

enum class TLedShape { Round, Square, Long };

struct TLedStyleInfo
{
    TLEDStyle Style;
    int Width, Height;
    const char *Bordered, *Unbordered;
    TLedShape Shape;
};

// LedPicture finds a row and its border by name alone, so each name must occur once in the table.
constexpr TLedStyleInfo kStyles[] = {
    {LEDSmall, 16, 16, "BSM", "NSM", TLedShape::Round},
    {LEDLarge, 22, 22, "BLG", "NLG", TLedShape::Round},
    {LEDSqSmall, 16, 16, "BSQSM", "NSQSM", TLedShape::Square},
    {LEDSqLarge, 22, 22, "BSQLG", "NSQLG", TLedShape::Square},
    {LEDVertical, 16, 22, "BVT", "NVT", TLedShape::Long},
    {LEDHorizontal, 22, 16, "BHZ", "NHZ", TLedShape::Long},
};

const TLedStyleInfo &StyleInfo(TLEDStyle Style)
{
    for (const TLedStyleInfo &info : kStyles)
        if (info.Style == Style)
            return info;
    // A style without a row is drawn as the first one, LEDSmall, so the returned reference always
    // has a row behind it.
    return kStyles[0];
}

// The sixteen colours of the pictures, by their usual palette positions.
enum TPen : uchar { Black = 0, Gray = 8, Silver = 7, Lime = 10, White = 15 };
// The order must agree with the TPen values, which are stored as pixel indices: entry 10, for
// example, has to stay the lime that Lime means.
const QList<QRgb> &Palette16()
{
    static const QList<QRgb> palette = {qRgb(0, 0, 0),      qRgb(128, 0, 0),     qRgb(0, 128, 0),
                                        qRgb(128, 128, 0),  qRgb(0, 0, 128),     qRgb(128, 0, 128),
                                        qRgb(0, 128, 128),  qRgb(192, 192, 192), qRgb(128, 128, 128),
                                        qRgb(255, 0, 0),    qRgb(0, 255, 0),     qRgb(255, 255, 0),
                                        qRgb(0, 0, 255),    qRgb(255, 0, 255),   qRgb(0, 255, 255),
                                        qRgb(255, 255, 255)};
    return palette;
}

// Whether pixel (x, y) lies on the lamp: inside a W × H picture less Margin on every side.
bool OnLamp(TLedShape Shape, int W, int H, int Margin, int x, int y)
{
    const double cx = W / 2.0, cy = H / 2.0;
    const double rx = W / 2.0 - Margin, ry = H / 2.0 - Margin;
    // Distances are taken from the pixel's centre, hence the 0.5. With W 16 and Margin 3, rx is 5:
    // column 3 lies 4.5 from the middle and is on the lamp, column 2 lies 5.5 away and is off, so
    // columns 3 to 12 remain.
    const double dx = std::abs(x + 0.5 - cx), dy = std::abs(y + 0.5 - cy);
    if (dx > rx || dy > ry)
        return false;
    switch (Shape) {
    case TLedShape::Round: return (dx * dx) / (rx * rx) + (dy * dy) / (ry * ry) <= 1.0;
    case TLedShape::Square: return true;
    case TLedShape::Long: {
        // A rectangle with corners rounded by a radius of 3.
        constexpr double r = 3.0;
        // ex and ey are measured from the centre of the corner's arc; if either is not positive,
        // the pixel lies beside a straight edge and is on. In a bordered 16 × 22 lamp the
        // outermost corner pixel has dx 4.5 and dy 7.5, so both are 2.5, and 12.5 exceeds 9: it is
        // off.
        const double ex = dx - (rx - r), ey = dy - (ry - r);
        return ex <= 0 || ey <= 0 || ex * ex + ey * ey <= r * r;
    }
    }
    return false;
}

QImage DrawLed(const TLedStyleInfo &Info, bool Bordered)
{
    const int w = Info.Width, h = Info.Height;
    QImage image(w, h, QImage::Format_Indexed8);
    image.setColorTable(Palette16());
    image.fill(Silver);
    if (Bordered) {
        // A raised frame: white top and left edges, grey bottom and right edges.
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, 0, White);
            image.setPixel(x, h - 1, Gray);
        }
        for (int y = 0; y < h; ++y) {
            image.setPixel(0, y, White);
            image.setPixel(w - 1, y, Gray);
        }
        // The two corners shared by a white and a grey edge end grey; the loop over y has just
        // painted the bottom-left one white.
        image.setPixel(0, h - 1, Gray);
        image.setPixel(w - 1, 0, Gray);
    }
    const int margin = Bordered ? 3 : 2;
    const auto on = [&](int x, int y) {
        // The edge test also asks about neighbours, so coordinates beyond the picture must count
        // as off the lamp.
        return x >= 0 && y >= 0 && x < w && y < h && OnLamp(Info.Shape, w, h, margin, x, y);
    };
    // The body: lime; its edge (a lamp pixel beside a pixel off the lamp): black.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (on(x, y))
                image.setPixel(x, y, on(x - 1, y) && on(x + 1, y) && on(x, y - 1) && on(x, y + 1) ? Lime : Black);
    // A white highlight up and left of the centre, on body pixels whose eight neighbours are body:
    // the body around it stays one connected area for the recolouring.
    const int hx = w / 2 - (w - 2 * margin) / 4, hy = h / 2 - (h - 2 * margin) / 4;
    // For a bordered 16 × 16 lamp the start is 8 - 10 / 4 = 6, giving (6, 6), (7, 6) and (6, 7).
    // The centre (8, 8) stays lime, which matters because CreateLedBitmap starts its fill there.
    for (const QPoint p : {QPoint(hx, hy), QPoint(hx + 1, hy), QPoint(hx, hy + 1)}) {
        bool inner = true;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                inner = inner && on(p.x() + dx, p.y() + dy) && image.pixelIndex(p.x() + dx, p.y() + dy) != Black;
        if (inner)
            image.setPixel(p, White);
    }
    return image;
}

} // namespace

QSize LedStyleSize(TLEDStyle Style)
{
    const TLedStyleInfo &info = StyleInfo(Style);
    return {info.Width, info.Height};
}

QString LedPictureName(TLEDStyle Style, bool Bordered)
{
    const TLedStyleInfo &info = StyleInfo(Style);
    return QString::fromLatin1(Bordered ? info.Bordered : info.Unbordered);
}

QImage LedPicture(const QString &Name)
{
    for (const TLedStyleInfo &info : kStyles) {
        if (Name == QLatin1String(info.Bordered))
            return DrawLed(info, true);
        if (Name == QLatin1String(info.Unbordered))
            return DrawLed(info, false);
    }
    return {};
}

void FloodFill(QImage &Image, QPoint Seed, QColor Fill)
{
    if (!Image.rect().contains(Seed))
        return;
    const QRgb from = Image.pixel(Seed), to = Fill.rgb();
    // Without this return the loop would not end: filled pixels would still match the colour
    // sought and be queued again.
    if (from == to)
        return;
    std::vector<QPoint> todo{Seed};
    // A pixel is coloured when it is queued, not when it is taken out, so it enters the list only
    // once.
    Image.setPixel(Seed, to);
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        for (const QPoint n : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
            if (Image.rect().contains(n) && Image.pixel(n) == from) {
                Image.setPixel(n, to);
                todo.push_back(n);
            }
        }
    }
}

// A new lamp is off with blinking enabled: it shows the dark picture and has no timer until
// SetValue(true).
ThhALed::ThhALed(QWidget *parent) : QWidget(parent), fBordColor(QApplication::palette().color(QPalette::Button))
{
    resize(16, 16);
    CreateLedBitmap();
}

void ThhALed::CreateLedBitmap()
{
    const QSize size = LedStyleSize(fLEDStyle);
    setFixedSize(size);
    // The indexed picture is turned into 32-bit pixels because FloodFill writes colours, and on an
    // indexed image setPixel would take them for palette indices.
    const QImage picture = LedPicture(LedPictureName(fLEDStyle, fBordered)).convertToFormat(QImage::Format_RGB32);
    const QPoint centre(size.width() / 2, size.height() / 2);
    fLedBitmap = {picture, picture};
    FloodFill(fLedBitmap[0], centre, fTrueColor);
    FloodFill(fLedBitmap[1], centre, fFalseColor);
    // With a border the top-left pixel belongs to the white frame, so only an unbordered lamp is
    // filled from there. The black edge stops this fill even when the dark body is the same silver
    // as the surroundings: a lime pixel has all four neighbours on the lamp, so body and
    // surroundings never touch.
    if (!fBordered)
        for (QImage &image : fLedBitmap)
            FloodFill(image, QPoint(0, 0), fBordColor);
}

void ThhALed::ShowPicture(bool Dark)
{
    fColorTemp = Dark;
    update();
}

void ThhALed::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(rect(), fLedBitmap[fColorTemp ? 1 : 0]);
}

void ThhALed::SetValue(bool Value)
{
    if (Value == fValue)
        return;
    fValue = Value;
    if (Value) {
        ShowPicture(false);
        if (fBlink)
            SetLedTimer();
    } else {
        ResetLedTimer();
        ShowPicture(true);
    }
}

void ThhALed::ChangeBlink(bool Value)
{
    // The steady picture comes back first; otherwise a blink stopped in its dark half would leave
    // a lit lamp looking dark.
    ShowPicture(!fValue);
    fBlink = Value;
    if (fBlink && fValue)
        SetLedTimer();
    else
        ResetLedTimer();
}

void ThhALed::SetBlink(bool Value)
{
    if (Value != fBlink)
        ChangeBlink(Value);
}

void ThhALed::SetBordered(bool Value)
{
    if (Value == fBordered)
        return;
    fBordered = Value;
    CreateLedBitmap();
    update();
}

void ThhALed::SetLEDStyle(TLEDStyle Value)
{
    if (Value == fLEDStyle)
        return;
    fLEDStyle = Value;
    CreateLedBitmap();
    update();
}

void ThhALed::SetInterval(int Value)
{
    fInterval = Value;
    // Without a timer the value is only stored, and SetLedTimer uses it when the next blink
    // starts.
    if (fLedTimer)
        fLedTimer->setInterval(Value);
}

void ThhALed::SetColor(QColor &Field, const QColor &Value)
{
    if (Value == Field)
        return;
    // Field is one of the three colour members. The blink setting is remembered because
    // ChangeBlink(false) clears fBlink; the old timer goes before the pictures are rebuilt, and a
    // new one starts with a full interval.
    const bool blink = fBlink;
    if (blink)
        ChangeBlink(false);
    Field = Value;
    CreateLedBitmap();
    ChangeBlink(blink); // a lit lamp blinks again from the lit picture
    update();
}

void ThhALed::SetTrueColor(const QColor &Value)
{
    SetColor(fTrueColor, Value);
}

void ThhALed::SetFalseColor(const QColor &Value)
{
    SetColor(fFalseColor, Value);
}

void ThhALed::SetBorderColor(const QColor &Value)
{
    SetColor(fBordColor, Value);
}

void ThhALed::SetLedTimer()
{
    // A running timer is kept with its phase, so a second call does not disturb the blink.
    if (fLedTimer)
        return;
    fColorTemp = false;
    fLedTimer = new QTimer(this);
    fLedTimer->setObjectName(QStringLiteral("fLedTimer"));
    fLedTimer->setInterval(fInterval);
    connect(fLedTimer, &QTimer::timeout, this, [this] { LedTimerTick(); });
    fLedTimer->start();
}

void ThhALed::ResetLedTimer()
{
    delete fLedTimer;
    // The null pointer is what tells SetLedTimer that it may create a timer again.
    fLedTimer = nullptr;
}

void ThhALed::LedTimerTick()
{
    // The picture is turned before the callback, so ShowsDark already gives the new state inside
    // OnTimer.
    ShowPicture(!fColorTemp);
    if (OnTimer)
        OnTimer(this);
}

void ThhALed::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void ThhALed::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (OnMouseLeave)
        OnMouseLeave(this);
}

void ThhALed::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // After a press the widget also receives a release made outside it, so the position is
    // checked: dragging off the lamp cancels the click.
    if (OnClick && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OnClick(this);
}
