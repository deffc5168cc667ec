/*
 * Paints the facia's pictures with QPainter, so no image files are loaded: a panel front chosen by
 * name, a modem with four lights, small part icons, and a greyed copy of a finished picture. The
 * functions keep no state, so a caller can ask for a picture again at each redraw. The drawn
 * pictures start from a transparent ground, and the greyed copy keeps that ground transparent.
 */
#include "main/forms/FaciaPictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

struct TBrandLook
{
    const char *Brand;
    QColor Body;
    QColor Trim;
};

// The first row doubles as the look for a brand that is not listed, so moving it changes that
// fallback.
const TBrandLook kBrands[] = {
    {"QYX", QColor(0xb0, 0x1e, 0x23), QColor(0xe8, 0xe8, 0xe8)},
    {"NRV", QColor(0x2b, 0x3a, 0x55), QColor(0xf2, 0xc1, 0x2e)},
    {"DRL", QColor(0x3c, 0x3c, 0x3c), QColor(0xd0, 0x40, 0x30)},
};

} // namespace

QPixmap FaciaStorePicture(const QString &aName)
{
    // The name is cut at its underscores: "NRV_EN" gives the brand "NRV" and the language "EN". A
    // part that is absent comes back empty, and nothing is written in its place.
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
    p.drawRoundedRect(QRectF(2, 2, 356, 196), 12, 12);
    p.setBrush(QColor(0x1d, 0x3b, 0x1d));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(110, 30, 200, 44)); // the display window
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
        // Frames 0 to 3 light one lamp, counted from the left; a value outside that range, such as
        // -1, leaves the four dark.
        p.setBrush(light == aFrame ? QColor(0x20, 0xe0, 0x20) : QColor(0x40, 0x50, 0x40));
        p.drawEllipse(QRectF(14 + light * 18, 18, 8, 8));
    }
    return picture;
}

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
        // The last window (row 2, column 2) starts at 38, 32 and still lies inside the wall drawn
        // above.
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
    } else {
        // Kinds not named above end here too: "annunciator", for example, gets the pale body.
        p.setBrush(aKind == QLatin1String("module") ? QColor(0x3a, 0x7a, 0x3a) : QColor(0xd8, 0xd4, 0xc8));
        p.drawRoundedRect(QRectF(6, 6, 52, 36), 4, 4);
        p.setBrush(QColor(0x20, 0x30, 0x20));
        p.drawRect(QRectF(12, 12, 40, 10));
    }
    if (!aLabel.isEmpty()) {
        p.setPen(Qt::black);
        QFont font = p.font();
        font.setPointSize(6);
        p.setFont(font);
        p.drawText(QRectF(0, 34, 64, 14), Qt::AlignCenter, aLabel);
    }
    return picture;
}

QPixmap FaciaUnusedPicture(const QPixmap &aPicture)
{
    // ARGB32 holds colour and alpha apart, so alpha can be halved without touching the grey; in a
    // premultiplied format the two would have to change together. An opaque pixel goes from 255 to
    // 127, a transparent one stays 0.
    QImage image = aPicture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
        }
    }
    return QPixmap::fromImage(image);
}
