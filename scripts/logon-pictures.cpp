// Draws the logon pictures of the addressable editions ("QYX_LOGON.bmp", "WXL_LOGON.bmp",
// "PVN_LOGON.bmp", "ZFR_LOGON.bmp") into the folder given: a card of 420 x 290 pixels on yellow, the
// colour the logon window leaves see-through. The card's outline is drawn without smoothing, so every
// pixel is either yellow or the card's; the pale field below the header is where the logon's controls
// sit. Run through scripts/draw-logon-pictures.
#include <QDir>
#include <QHash>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

struct TEdition
{
    const char *File;
    const char *Letters;
    QRgb Base;
    QRgb Accent;
};

constexpr TEdition kEditions[] = {
    {"QYX_LOGON.bmp", "QYX", qRgb(0, 96, 86), qRgb(246, 146, 30)},
    {"WXL_LOGON.bmp", "WXL", qRgb(44, 50, 62), qRgb(226, 52, 44)},
    {"PVN_LOGON.bmp", "PVN", qRgb(0, 70, 150), qRgb(250, 190, 40)},
    {"ZFR_LOGON.bmp", "ZFR", qRgb(96, 26, 84), qRgb(255, 118, 96)},
};

constexpr QSize kSize(420, 290);

// A detector seen from below: a white disc, a grey ring of vents and the red indicator.
void DrawDetector(QPainter &p, QPointF aCentre, qreal aRadius, QRgb aAccent)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(aCentre, aRadius, aRadius);
    p.setPen(QPen(QColor(150, 156, 166), 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(aCentre, aRadius * 0.66, aRadius * 0.66);
    p.setPen(QPen(QColor(150, 156, 166), 1.5));
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(aCentre);
        p.rotate(i * 30);
        p.drawLine(QPointF(0, aRadius * 0.72), QPointF(0, aRadius * 0.88));
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(aAccent));
    p.drawEllipse(aCentre, aRadius * 0.3, aRadius * 0.3);
    p.setBrush(QColor(214, 30, 30));
    p.drawEllipse(aCentre + QPointF(aRadius * 0.42, -aRadius * 0.42), aRadius * 0.1, aRadius * 0.1);
}

QImage Draw(const TEdition &aEdition)
{
    QImage picture(kSize, QImage::Format_RGB32);
    picture.fill(QColor(255, 255, 0));
    QPainter p(&picture);
    const QRectF card(0, 0, kSize.width(), kSize.height());
    QPainterPath outline;
    outline.addRoundedRect(card, 22, 22);
    p.fillPath(outline, QColor(aEdition.Base));
    p.setClipPath(outline);
    p.fillRect(QRectF(0, 0, kSize.width(), 24), QColor(aEdition.Base).lighter(118));
    p.fillRect(QRectF(0, 80, kSize.width(), 4), QColor(aEdition.Accent));

    p.setRenderHint(QPainter::Antialiasing);
    QFont letters(QStringLiteral("DejaVu Sans"));
    letters.setPixelSize(38);
    letters.setBold(true);
    letters.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    p.setFont(letters);
    p.setPen(Qt::white);
    p.drawText(QRectF(28, 10, 240, 48), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(aEdition.Letters));
    QFont line(QStringLiteral("DejaVu Sans"));
    line.setPixelSize(13);
    p.setFont(line);
    p.setPen(QColor(aEdition.Accent).lighter(130));
    p.drawText(QRectF(30, 54, 260, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Panel configuration"));
    DrawDetector(p, QPointF(kSize.width() - 58, 42), 28, aEdition.Accent);

    // The pale field the controls sit on.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(244, 246, 250));
    p.drawRoundedRect(QRectF(14, 96, kSize.width() - 28, kSize.height() - 110), 10, 10);
    return picture;
}

// Eight bits a pixel: the 256 commonest colours (the flat areas, the see-through yellow among them, and
// most of the smoothed edges); a rarer edge colour takes the nearest of them.
QImage Indexed(const QImage &aPicture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < aPicture.height(); ++y)
        for (int x = 0; x < aPicture.width(); ++x)
            ++counts[aPicture.pixel(x, y)];
    QList<QRgb> colours = counts.keys();
    std::sort(colours.begin(), colours.end(),
              [&](QRgb a, QRgb b) { return counts[a] != counts[b] ? counts[a] > counts[b] : a < b; });
    if (colours.size() > 256)
        colours.resize(256);
    const auto nearest = [&](QRgb aColour) {
        int best = 0, bestDistance = INT_MAX;
        for (int i = 0; i < colours.size(); ++i) {
            const int r = qRed(aColour) - qRed(colours[i]), g = qGreen(aColour) - qGreen(colours[i]),
                      b = qBlue(aColour) - qBlue(colours[i]);
            if (r * r + g * g + b * b < bestDistance) {
                bestDistance = r * r + g * g + b * b;
                best = i;
            }
        }
        return best;
    };
    QImage indexed(aPicture.size(), QImage::Format_Indexed8);
    indexed.setColorTable(colours);
    QHash<QRgb, int> index;
    for (int y = 0; y < aPicture.height(); ++y)
        for (int x = 0; x < aPicture.width(); ++x) {
            const QRgb colour = aPicture.pixel(x, y);
            auto it = index.find(colour);
            if (it == index.end())
                it = index.insert(colour, nearest(colour));
            indexed.setPixel(x, y, uint(*it));
        }
    return indexed;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: logon-pictures FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const TEdition &edition : kEditions) {
        const QString path = folder.filePath(QString::fromLatin1(edition.File));
        const QImage picture = Indexed(Draw(edition));
        if (!picture.save(path, "BMP")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s, %d colours\n", qPrintable(path), int(picture.colorCount()));
    }
    return 0;
}
