/*
 * Builds and searches the in-memory model of a report. Adder calls append elements to a band's
 * vector and bands to the definition's deque, and setters that return the same element let its
 * look be chained onto the adder call. Lookups by name walk those containers in the order they
 * were filled. Nothing is drawn here; the only measuring is of text widths, against an image of
 * fixed resolution.
 */
#include "reports/ReportDefinition.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

namespace {

// A 96-dpi device, so that text widths are layout units whatever the screen.
const QImage &MeasureDevice()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        // QImage keeps its resolution in dots per metre: 96 / 0.0254 is 3779.5, rounded to 3780,
        // which Qt reads back as 96 dpi.
        const int dotsPerMeter = qRound(kLayoutUnitsPerInch / 0.0254);
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        return i;
    }();
    return image;
}

} // namespace

// ---- TReportFont ----

QFont TReportFont::ToQFont() const
{
    QFont font(Family);
    font.setPointSizeF(PointSize);
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    return font;
}

double TReportFont::TextWidth(const QString &text) const
{
    // The device's resolution turns points into pixels, so a 10 pt font measures at about 13.3
    // units; without the device argument the screen's resolution would decide.
    return QFontMetricsF(ToQFont(), &MeasureDevice()).horizontalAdvance(text);
}

// ---- TReportElement ----

TReportElement &TReportElement::Named(const QString &name)
{
    Name = name;
    return *this;
}

TReportElement &TReportElement::Bold(bool on)
{
    Font.Bold = on;
    return *this;
}

TReportElement &TReportElement::Size(double pointSize)
{
    Font.PointSize = pointSize;
    return *this;
}

TReportElement &TReportElement::Colored(const QColor &color)
{
    Color = color;
    return *this;
}

TReportElement &TReportElement::Width(double width)
{
    Rect.setWidth(width);
    return *this;
}

TReportElement &TReportElement::AlignRight(double width)
{
    // Only the width changes, so x stays the left edge of the box: a text at 100 with width 60
    // ends at 160.
    Rect.setWidth(width);
    Align = Qt::AlignRight;
    return *this;
}

TReportElement &TReportElement::Centered(double width)
{
    Rect.setWidth(width);
    Align = Qt::AlignHCenter;
    return *this;
}

TReportElement &TReportElement::Translated(bool on)
{
    Translate = on;
    return *this;
}

TReportElement &TReportElement::Filled(const QColor &background)
{
    Background = background;
    return *this;
}

TReportElement &TReportElement::Wrapped(double width)
{
    Rect.setWidth(width);
    WordWrap = true;
    return *this;
}

TReportElement &TReportElement::Printed(TFieldPrintHandler handler)
{
    OnPrint = std::move(handler);
    return *this;
}

// ---- TReportBand ----

namespace {

// The returned reference points into a vector, so the next element added to the same band may move
// it: finish the chained settings first and do not keep the reference.
TReportElement &Add(std::vector<TReportElement> &elements, TElementKind kind, const QRectF &rect)
{
    TReportElement e;
    e.Kind = kind;
    e.Rect = rect;
    elements.push_back(std::move(e));
    return elements.back();
}

} // namespace

TReportElement &TReportBand::Label(double x, double y, const QString &caption)
{
    TReportElement &e = Add(Elements, TElementKind::ekLabel, QRectF(x, y, 0, 0));
    e.Text = caption;
    return e;
}

TReportElement &TReportBand::Field(double x, double y, const QString &field, const QString &dataSet)
{
    TReportElement &e = Add(Elements, TElementKind::ekField, QRectF(x, y, 0, 0));
    e.Text = field;
    e.DataSet = dataSet;
    return e;
}

TReportElement &TReportBand::System(double x, double y, TSystemData what)
{
    TReportElement &e = Add(Elements, TElementKind::ekSystem, QRectF(x, y, 0, 0));
    e.System = what;
    return e;
}

TReportElement &TReportBand::Line(double x1, double y1, double x2, double y2)
{
    // The two end points are taken as corners without being normalised, so a line drawn leftwards
    // or upwards has a negative width or height and still ends at (x2, y2).
    return Add(Elements, TElementKind::ekLine, QRectF(QPointF(x1, y1), QPointF(x2, y2)));
}

TReportElement &TReportBand::Shape(const QRectF &rect, const QColor &color)
{
    TReportElement &e = Add(Elements, TElementKind::ekShape, rect);
    e.Color = color;
    return e;
}

double TReportBand::CaptionFields(double captionX, double valueX, double y, double step,
                                  std::span<const TCaptionField> rows, const QString &dataSet)
{
    // Three rows from y 100 with step 16 sit at 100, 116 and 132, and 148 is returned; with no
    // rows y comes back unchanged.
    for (const TCaptionField &row : rows) {
        const QString field = QString::fromLatin1(row.Field);
        Label(captionX, y, QString::fromUtf8(row.Caption)).Named(QStringLiteral("QRLabel") + field);
        Field(valueX, y, field, dataSet).Named(QStringLiteral("QRDBText") + field);
        y += step;
    }
    return y;
}

TReportElement *TReportBand::Find(const QString &name)
{
    // The first match wins, and an empty name finds the first unnamed element. Adding to the band
    // afterwards may invalidate the pointer.
    for (TReportElement &e : Elements)
        if (e.Name == name)
            return &e;
    return nullptr;
}

// ---- TReportDefinition ----

TReportBand &TReportDefinition::AddBand(TBandKind kind, const QString &name, double height)
{
    TReportBand band;
    band.Kind = kind;
    band.Name = name;
    band.Height = height;
    Bands.push_back(std::move(band));
    return Bands.back();
}

TReportBand *TReportDefinition::FindBand(const QString &name)
{
    for (TReportBand &b : Bands)
        if (b.Name == name)
            return &b;
    return nullptr;
}

const TReportBand *TReportDefinition::FindBand(const QString &name) const
{
    return const_cast<TReportDefinition *>(this)->FindBand(name);
}

TReportElement *TReportDefinition::FindElement(const QString &name)
{
    for (TReportBand &b : Bands)
        if (TReportElement *e = b.Find(name))
            return e;
    return nullptr;
}

QSizeF TReportDefinition::PageSize() const
{
    const QSizeF letter(8.5 * kLayoutUnitsPerInch, 11 * kLayoutUnitsPerInch);
    // Landscape gives 1056 × 816, so BodyWidth with the default margin of 48 is 960 instead of
    // 720.
    return Orientation == TReportOrientation::roPortrait ? letter : letter.transposed();
}
