/*
 * Paints one small square icon per tree picture index: a coloured shape with a white letter on a
 * transparent ground. The index selects a row of a fixed table, and nothing is cached, so each
 * call paints a new icon.
 */
#include "main/forms/NavigatorImages.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace {

constexpr int kImages = 26;
constexpr int kSize = 16;

// Letter and colour of each picture: containers as folders, panels as a cabinet in the colour of
// their family (conventional grey-blue, addressable by brand).
struct TPicture
{
    char Letter;
    QRgb Colour;
};
// The position is the picture index, so rows must not be reordered: 8 is the last 'c' of the first
// panel colour, and 9 starts the second with 'A'.
constexpr std::array<TPicture, kImages> kPictures{{
    {'P', 0xff2f6db5}, {'R', 0xff3a9b4f}, {'S', 0xffc18a1c}, // project, region, site
    {'A', 0xff6d7f99}, {'a', 0xff6d7f99}, {'B', 0xff6d7f99}, {'b', 0xff6d7f99}, {'C', 0xff6d7f99},
    {'c', 0xff6d7f99}, {'A', 0xff8c6d99}, {'a', 0xff8c6d99}, {'B', 0xff8c6d99}, {'b', 0xff8c6d99},
    {'C', 0xff8c6d99}, {'c', 0xff8c6d99}, {'Z', 0xffb03a3a}, {'Q', 0xffc0392b}, {'W', 0xff2e86c1},
    {'P', 0xff17a589}, {'Z', 0xffb03a3a}, {'Q', 0xffc0392b}, {'W', 0xff2e86c1}, {'P', 0xff17a589},
    {'W', 0xff2e86c1}, {'Q', 0xffc0392b}, {'P', 0xff17a589},
}};

} // namespace

QIcon NavigatorImage(int aIndex)
{
    // An index outside 0 to 25 gives a null icon instead of reading past the table.
    if (aIndex < 0 || aIndex >= kImages)
        return {};
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const TPicture &picture = kPictures[size_t(aIndex)];
    painter.setBrush(QColor::fromRgb(picture.Colour));
    painter.setPen(Qt::NoPen);
    // Indexes 0 to 2 get the wide rounded shape, the rest the upright one.
    if (aIndex < 3)
        painter.drawRoundedRect(QRectF(0.5, 2.5, 15, 12), 2, 2);
    else
        painter.drawRect(QRectF(2.5, 0.5, 11, 15));
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, QString(QLatin1Char(picture.Letter)));
    return QIcon(pixmap);
}
