/*
 * Paints the facia's pixmaps in code with QPainter and reads no image file. The three drawing
 * functions each start from a transparent pixmap of fixed size and paint from back to front, so a
 * later shape covers an earlier one. They share no state beyond the constant brand table, and an
 * unknown brand or kind gets a default look instead of an error. The last function takes a
 * finished picture of any size and returns a dimmed copy, leaving its argument as it was.
 */
#include "facia/forms/FaciaPictures.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

// Brand is compared, case included, with the part of a store name before the first underscore.
struct TBrandLook
{
    const char *Brand;
    QColor Body;
    QColor Trim;
};

// The first entry is also the look of a brand that is not listed, so a new entry belongs after it.
const TBrandLook kBrands[] = {
    {"QYX", QColor(0xb0, 0x1e, 0x23), QColor(0xe8, 0xe8, 0xe8)},
    {"NRV", QColor(0x2b, 0x3a, 0x55), QColor(0xf2, 0xc1, 0x2e)},
    {"DRL", QColor(0x3c, 0x3c, 0x3c), QColor(0xd0, 0x40, 0x30)},
};

} // namespace

// The name is split at its underscores: "NRV_FR" gives the brand NRV and the language FR. The
// brand chooses the colours, and both parts are written on the front. An unlisted brand still
// shows its own text, in the colours of the first entry; a name without an underscore leaves the
// language blank.
QPixmap FaciaStorePicture(const QString &aName)
{
    const QString brand = aName.section(QLatin1Char('_'), 0, 0);
    const QString language = aName.section(QLatin1Char('_'), 1, 1);
    TBrandLook look = kBrands[0];
    for (const TBrandLook &b : kBrands)
        if (brand == QLatin1String(b.Brand))
            look = b;
    QPixmap picture(360, 200);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(look.Body);
    p.setPen(QPen(look.Trim, 3));
    // The pen is 3 wide and centred on the edge, so the inset of 2 keeps the whole border inside
    // the pixmap: it starts at 0.5.
    p.drawRoundedRect(QRectF(2, 2, 356, 196), 12, 12);
    p.setBrush(QColor(0x1d, 0x3b, 0x1d));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(110, 30, 200, 44)); // the display window
    // Text is drawn with the pen, which was switched off for the display window.
    p.setPen(look.Trim);
    QFont font = p.font();
    font.setBold(true);
    font.setPointSize(14);
    p.setFont(font);
    p.drawText(QRectF(14, 150, 200, 30), Qt::AlignLeft | Qt::AlignVCenter, brand);
    font.setPointSize(8);
    p.setFont(font);
    p.drawText(QRectF(290, 170, 60, 20), Qt::AlignRight | Qt::AlignVCenter, language);
    return picture;
}

// A frame outside 0 to 3 matches no light, so the picture then shows all four dark.
QPixmap FaciaModemPicture(int aFrame)
{
    QPixmap picture(96, 40);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xdc, 0xd8, 0xc8));
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.5));
    p.drawRoundedRect(QRectF(2, 8, 92, 28), 6, 6);
    for (int light = 0; light < 4; ++light) {
        p.setBrush(light == aFrame ? QColor(0x20, 0xe0, 0x20) : QColor(0x40, 0x50, 0x40));
        // The lights start at x 14, 32, 50 and 68; the last ends at 76, inside the case.
        p.drawEllipse(QRectF(14 + light * 18, 18, 8, 8));
    }
    return picture;
}

// The kind picks the drawing and the label is laid over its foot afterwards, so new drawings
// should bear being covered from y 33 down.
QPixmap FaciaPartPicture(const QString &aKind, const QString &aLabel)
{
    QPixmap picture(64, 48);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    if (aKind == QLatin1String("account") || aKind == QLatin1String("receiver")) {
        p.setBrush(QColor(0x9c, 0xb8, 0xd8));
        p.drawRect(QRectF(14, 10, 36, 34)); // a building
        p.setBrush(QColor(0xf0, 0xf0, 0xf0));
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                p.drawRect(QRectF(18 + col * 10, 14 + row * 9, 6, 5));
    } else if (aKind == QLatin1String("nac")) {
        p.setBrush(QColor(0xc8, 0x20, 0x20));
        QPainterPath horn;
        horn.moveTo(14, 18);
        horn.lineTo(30, 18);
        horn.lineTo(50, 6);
        horn.lineTo(50, 42);
        horn.lineTo(30, 30);
        horn.lineTo(14, 30);
        horn.closeSubpath();
        p.drawPath(horn);
    } else if (aKind == QLatin1String("defaults")) {
        p.setBrush(QColor(0xf4, 0xf4, 0xf0)); // a sheet of settings
        p.drawRect(QRectF(16, 4, 32, 40));
        for (int line = 0; line < 4; ++line)
            p.drawLine(QPointF(21, 12 + line * 8), QPointF(43, 12 + line * 8));
    } else if (aKind == QLatin1String("path")) {
        p.setBrush(QColor(0xd8, 0xd4, 0xc8)); // the panel, the way out and the station
        p.drawRoundedRect(QRectF(4, 14, 18, 20), 3, 3);
        p.setBrush(QColor(0x9c, 0xb8, 0xd8));
        p.drawRect(QRectF(42, 10, 18, 28));
        // The arrow runs from the panel's right edge at 22 to 38, which leaves a gap of 4 before
        // the station at 42.
        p.setPen(QPen(QColor(0xc0, 0x20, 0x20), 2.5));
        p.drawLine(QPointF(22, 24), QPointF(38, 24));
        p.drawLine(QPointF(33, 19), QPointF(38, 24));
        p.drawLine(QPointF(33, 29), QPointF(38, 24));
    } else {
        // Kinds without a drawing of their own, such as "dialer" or "printer", share this box and
        // differ by their label; "module" gets a green one.
        p.setBrush(aKind == QLatin1String("module") ? QColor(0x3a, 0x7a, 0x3a) : QColor(0xd8, 0xd4, 0xc8));
        p.drawRoundedRect(QRectF(6, 6, 52, 36), 4, 4);
        p.setBrush(QColor(0x20, 0x30, 0x20));
        p.drawRect(QRectF(12, 12, 40, 10));
    }
    if (!aLabel.isEmpty()) {
        // The label on a white band at the foot, in a size that reads: a number bold and large, a
        // longer label as large as the picture's width lets it be.
        QFont font = p.font();
        font.setBold(true);
        int size = 12;
        font.setPixelSize(size);
        // The size falls one pixel at a time and stops at 8 even if the label is still wider than
        // 60.
        while (size > 8 && QFontMetrics(font).horizontalAdvance(aLabel) > 60)
            font.setPixelSize(--size);
        p.setFont(font);
        // Four pixels are added on each side of the text: a label 20 wide gives a band of 28
        // starting at x 18. The cap of 62 keeps the band inside the picture.
        const int width = std::min(62, QFontMetrics(font).horizontalAdvance(aLabel) + 8);
        const QRectF band((64 - width) / 2.0, 33, width, 15);
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawRoundedRect(band, 3, 3);
        p.setPen(Qt::black);
        p.drawText(band, Qt::AlignCenter, aLabel);
    }
    return picture;
}

QPixmap FaciaUnusedPicture(const QPixmap &aPicture)
{
    // In this format each pixel is one QRgb whose colours are not multiplied by alpha, so the cast
    // below holds and alpha can be halved without touching the grey.
    QImage image = aPicture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            // Opaque 255 becomes 127, and a fully transparent pixel stays transparent.
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
        }
    }
    return QPixmap::fromImage(image);
}
