#include "users/LogonLogo.h"

#include "foundation/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <future>
#include <iterator>

namespace {

// One edition's built-in picture: the brand written on it and its two colours.
struct TBrand
{
    const char *Name;
    const char *File; // the addressable editions' picture file
    QRgb Base;
    QRgb Accent;
};

// By TChannel value.
constexpr TBrand kBrands[] = {
    {"ZMB", nullptr, qRgb(150, 22, 34), qRgb(232, 182, 52)},
    {"NRV", nullptr, qRgb(22, 42, 112), qRgb(214, 40, 40)},
    {"QYX", nullptr, qRgb(0, 92, 82), qRgb(246, 140, 30)},
    {"QYX", "QYX_LOGON.bmp", qRgb(0, 92, 82), qRgb(246, 140, 30)},
    {"WXL", "WXL_LOGON.bmp", qRgb(46, 52, 62), qRgb(222, 44, 44)},
    {"PVN", "PVN_LOGON.bmp", qRgb(0, 72, 152), qRgb(250, 186, 40)},
    {"ZFR", "ZFR_LOGON.bmp", qRgb(92, 22, 82), qRgb(255, 112, 90)},
};

const TBrand *BrandOf(TChannel aChannel)
{
    const int index = int(aChannel);
    return index >= 0 && index < int(std::size(kBrands)) ? &kBrands[index] : nullptr;
}

// A flame in a white disc: the emblem at the header's right end.
void DrawEmblem(QPainter &p, QPointF aCentre, qreal aRadius, const TBrand &aBrand)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(aCentre, aRadius, aRadius);
    const qreal r = aRadius * 0.72;
    QPainterPath flame;
    flame.moveTo(aCentre.x(), aCentre.y() + r);
    flame.cubicTo(aCentre.x() - r, aCentre.y() + r, aCentre.x() - r * 0.9, aCentre.y() - r * 0.1,
                  aCentre.x() - r * 0.15, aCentre.y() - r);
    flame.cubicTo(aCentre.x() - r * 0.1, aCentre.y() - r * 0.3, aCentre.x() + r * 0.5, aCentre.y() - r * 0.35,
                  aCentre.x() + r * 0.35, aCentre.y() - r * 0.75);
    flame.cubicTo(aCentre.x() + r, aCentre.y() - r * 0.1, aCentre.x() + r * 0.9, aCentre.y() + r, aCentre.x(),
                  aCentre.y() + r);
    QLinearGradient fire(aCentre.x(), aCentre.y() + r, aCentre.x(), aCentre.y() - r);
    fire.setColorAt(0, QColor(aBrand.Accent).lighter(120));
    fire.setColorAt(1, QColor(214, 36, 28));
    p.setBrush(fire);
    p.drawPath(flame);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(aCentre.x(), aCentre.y() + r * 0.45), r * 0.28, r * 0.38);
}

} // namespace

QColor LogonTransparentColor()
{
    return QColor(255, 255, 0);
}

QString LogonPictureFile(TChannel aChannel)
{
    const TBrand *brand = BrandOf(aChannel);
    return brand && brand->File ? QString::fromLatin1(brand->File) : QString();
}

QString LogonPictureFolder(TChannel aChannel, const QStringList &aFolders)
{
    return FolderHolding(aFolders, LogonPictureFile(aChannel));
}

QImage BuiltInLogonPicture(TChannel aChannel, QSize aSize)
{
    const TBrand &brand = BrandOf(aChannel) ? *BrandOf(aChannel) : kBrands[0];
    QImage picture(aSize, QImage::Format_RGB32);
    picture.fill(LogonTransparentColor());
    QPainter p(&picture);
    const QRectF card(0, 0, aSize.width(), aSize.height());

    // The outline without smoothing: every pixel is either yellow or the card's, so the shape is clean.
    QPainterPath outline;
    outline.addRoundedRect(card, 22, 22);
    QLinearGradient shade(0, 0, 0, aSize.height());
    shade.setColorAt(0, QColor(brand.Base).lighter(125));
    shade.setColorAt(1, QColor(brand.Base).darker(140));
    p.fillPath(outline, shade);

    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(40);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(28, 12, aSize.width() - 120, 56), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromLatin1(brand.Name));
    p.fillRect(QRectF(28, 70, aSize.width() - 56, 4), QColor(brand.Accent));
    DrawEmblem(p, QPointF(aSize.width() - 62, 40), 26, brand);

    // The pale field the controls sit on.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(246, 248, 252));
    p.drawRoundedRect(QRectF(16, 88, aSize.width() - 32, aSize.height() - 104), 10, 10);
    return picture;
}

namespace {

// The edition's picture file in aFolder as the dialog shows it; a null image when there is none that
// reads as a picture. Safe on any thread.
QImage ReadLogonPictureFile(TChannel aChannel, const QString &aFolder)
{
    const QString file = LogonPictureFile(aChannel);
    if (file.isEmpty())
        return {};
    const QString path = QDir(aFolder).filePath(file);
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    reader.setAllocationLimit(64); // MB: a picture for a dialog, not a poster
    const QImage loaded = reader.read();
    return loaded.isNull() ? QImage() : loaded.convertToFormat(QImage::Format_RGB32);
}

TLogonPicturePreload *gPreload = nullptr;

} // namespace

struct TLogonPicturePreload::TRead
{
    TChannel Channel;
    QString Folder;
    std::future<QImage> Picture;
};

TLogonPicturePreload::TLogonPicturePreload(TChannel aChannel, const QString &aFolder)
    : fRead(std::make_unique<TRead>(TRead{aChannel, aFolder, {}}))
{
    if (!LogonPictureFile(aChannel).isEmpty())
        fRead->Picture = std::async(std::launch::async, ReadLogonPictureFile, aChannel, aFolder);
    gPreload = this;
}

TLogonPicturePreload::~TLogonPicturePreload()
{
    if (gPreload == this)
        gPreload = nullptr;
    if (fRead->Picture.valid())
        fRead->Picture.wait();
}

QImage LogonPicture(TChannel aChannel, QSize aSize, const QString &aFolder)
{
    QImage picture;
    TLogonPicturePreload::TRead *ahead = gPreload ? gPreload->fRead.get() : nullptr;
    if (ahead && ahead->Picture.valid() && ahead->Channel == aChannel && ahead->Folder == aFolder)
        picture = ahead->Picture.get();
    else
        picture = ReadLogonPictureFile(aChannel, aFolder);
    return picture.isNull() ? BuiltInLogonPicture(aChannel, aSize) : picture;
}

QImage LogonShape(const QImage &aPicture)
{
    QImage shape = aPicture.convertToFormat(QImage::Format_RGB32)
                       .createMaskFromColor(LogonTransparentColor().rgb(), Qt::MaskOutColor);
    // A one-bit image comes with black for 0 and white for 1, which a bitmap reads the other way round
    // (white is its see-through colour0): name the two as a bitmap does, so 1, the card, is the window.
    shape.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    return shape;
}
