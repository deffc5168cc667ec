/*
 * Draws the parts of one grid cell straight onto the painter it is given and keeps nothing between
 * calls. Each painting function turns the cell's rectangle into four edges and works from them in
 * whole pixels. PaintWire and PaintPictureCell begin by filling the whole cell, so the bind lines
 * have to be drawn after them to stay visible; PaintCheckBox clears only its own box. Pen, brush
 * and font stay on the painter as the last step left them, and only the composition mode is put
 * back.
 */
#include "foundation/forms/ClrgridPaint.h"

#include <QPainter>
#include <QPalette>

namespace {

// QRect::right() and bottom() give the last pixel inside, so R and B are built from the width and
// height instead; R - L is then the exact width.
struct TEdges
{
    int L, T, R, B; // R and B one past the last pixel

    explicit TEdges(const QRect &r) : L(r.left()), T(r.top()), R(r.left() + r.width()), B(r.top() + r.height()) {}
};

void Line(QPainter &Canvas, int x1, int y1, int x2, int y2)
{
    Canvas.drawLine(x1, y1, x2, y2);
}

void Pen(QPainter &Canvas, const QColor &Color, int Width)
{
    QPen pen(Color);
    pen.setWidth(Width);
    pen.setCapStyle(Qt::FlatCap); // a line ends where it is told to, not half a pen width beyond
    Canvas.setPen(pen);
}

} // namespace

void PaintCheckBox(QPainter &Canvas, const QRect &Cell, bool Checked, bool Look3D, const QPalette &Palette)
{
    const TEdges e(Cell);
    // Halves what the cell has left over: a 64 × 24 cell at (0, 0) puts the box at (27, 7).
    const int x = (e.L + e.R - 10) / 2, y = (e.T + e.B - 10) / 2;
    const QColor window = Palette.color(QPalette::Base);
    if (Look3D) {
        Canvas.fillRect(QRect(x, y, 10, 10), window);
        Pen(Canvas, QColor(128, 128, 128), 1); // outer top and left
        // A flat cap leaves a line's end point uncovered, so the strokes run as a chain: each
        // starts on the corner pixel that the one before it leaves out.
        Line(Canvas, x, y + 9, x, y);
        Line(Canvas, x, y, x + 9, y);
        Pen(Canvas, Qt::white, 1); // outer bottom and right
        Line(Canvas, x + 9, y, x + 9, y + 9);
        Line(Canvas, x + 9, y + 9, x, y + 9);
        Pen(Canvas, Qt::black, 1); // inner top and left
        Line(Canvas, x + 1, y + 8, x + 1, y + 1);
        Line(Canvas, x + 1, y + 1, x + 8, y + 1);
        Pen(Canvas, Palette.color(QPalette::Disabled, QPalette::Text), 1); // inner bottom and right
        Line(Canvas, x + 8, y + 1, x + 8, y + 8);
        Line(Canvas, x + 8, y + 8, x + 1, y + 8);
        if (Checked) {
            // A bold cross: three one-pixel strokes along each diagonal, 2 pixels inside.
            Pen(Canvas, Qt::black, 1);
            // s shifts the stroke to either side of the diagonal, and a and b shorten it to stay
            // in the same square: s = -1 draws (2, 3) to (6, 7), s = 0 (2, 2) to (7, 7), s = 1 (3,
            // 2) to (7, 6), counted from x, y.
            for (int s = -1; s <= 1; ++s) {
                const int a = std::max(0, s), b = std::max(0, -s);
                Line(Canvas, x + 2 + a, y + 2 + b, x + 7 - b, y + 7 - a);
                Line(Canvas, x + 7 - a, y + 2 + b, x + 2 + b, y + 7 - a);
            }
        }
        return;
    }
    // A one-pixel pen outlines one pixel more than the size given to drawRect, so the 10 below
    // covers 11 and the fill matches it.
    Canvas.fillRect(QRect(x, y, 11, 11), window);
    Pen(Canvas, Qt::black, 1);
    Canvas.drawRect(x, y, 10, 10);
    if (Checked) {
        Line(Canvas, x, y, x + 10, y + 10);
        Line(Canvas, x + 10, y, x, y + 10);
    }
}

void PaintWire(QPainter &Canvas, const TGridCell &Cell)
{
    const TEdges e(Cell.Rect);
    const int L = e.L, T = e.T, R = e.R, B = e.B;
    Canvas.fillRect(Cell.Rect, Cell.Brush);
    const int a = (B - T) / 2;
    // c is counted from the left edge in all three cases, so the 200 of tRight does not depend on
    // the cell's width.
    const int c = Cell.TextAlign == tLeft ? 8 : Cell.TextAlign == tRight ? 200 : (R - L) / 2;
    // The largest radius that fits both above the middle line and left of the trunk; wsEXPAND uses
    // it.
    const int d = std::min(a, c);
    const QColor wire = Cell.WireColor, black(Qt::black);
    const auto stroke = [&](const QColor &color, int x1, int y1, int x2, int y2) {
        Pen(Canvas, color, 2);
        Line(Canvas, x1, y1, x2, y2);
    };
    switch (Cell.Wire) {
    case wsNONE: break;
    case wsT:
    case wsT_NO_RIGHT:
    case wsT_NO_BOTTOM:
        // Starts one pixel left of the cell, where a shown grid line runs, so that the wire joins
        // the one in the cell before.
        stroke(wire, L - 1, T + a, R, T + a);
        // The missing arm is painted black over the wire just drawn, so this must follow the
        // full-width stroke.
        if (Cell.Wire == wsT_NO_RIGHT)
            stroke(black, R - c, T + a, R, T + a);
        stroke(Cell.Wire == wsT_NO_BOTTOM ? black : wire, L + c, T + a, L + c, B);
        break;
    case wsVERT_BAR: stroke(wire, L + c, T, L + c, B); break;
    case wsSIDEWAYS_T:
    case wsSIDEWAYS_T_NO_RIGHT:
    case wsSIDEWAYS_T_NO_BOTTOM:
        stroke(wire, L + c, T, L + c, B - a);
        stroke(Cell.Wire == wsSIDEWAYS_T_NO_BOTTOM ? black : wire, L + c, B - a, L + c, B);
        stroke(Cell.Wire == wsSIDEWAYS_T_NO_RIGHT ? black : wire, L + c, T + a, R, T + a);
        break;
    case wsSIDEWAYS_L:
        stroke(wire, L - 1, T + a, L + c, T + a);
        stroke(wire, L + c, T + a, L + c, B);
        break;
    case wsHORI_BAR: stroke(wire, L - 1, T + a, R, T + a); break;
    case wsMULTI_LINK:
        stroke(wire, L + c - 2, T, L + c - 2, B);
        stroke(wire, L + c + 2, T, L + c + 2, B);
        break;
    case wsEXPAND: {
        // Makes up for the half pixel lost in c, so that even and odd widths give the same circle
        // when the trunk is centred. At 64 × 24, a = 12, c = 32 and d = 12: the ellipse's
        // rectangle runs from 20 to 44, with the trunk at 32 in its middle.
        const int w = (R - L) % 2 == 0 ? 1 : 0;
        Pen(Canvas, wire, 1);
        Canvas.setBrush(Qt::NoBrush);
        const QPoint topLeft(L + c - d, T + a - d), bottomRight(R - c + d + w, B - a + d);
        Canvas.drawEllipse(QRect(topLeft, bottomRight - QPoint(1, 1)));
        Line(Canvas, L + c - d, T + a, L + c + d, T + a);
        Line(Canvas, L + c, T + a - d, L + c, T + a + d);
        break;
    }
    case wsSQUARE: {
        const int w = (R - L) % 2 == 0 ? 1 : 0, h = (B - T) % 2 == 0 ? 1 : 0;
        Pen(Canvas, wire, 1);
        Canvas.setBrush(Qt::NoBrush);
        Canvas.drawRect(QRect(QPoint(L + 2, T + 2), QPoint(R + w - 2, B + h - 2)));
        Line(Canvas, L + c, T + 2, L + c, B - 3);
        Line(Canvas, L + 2, T + a, R - 3, T + a);
        break;
    }
    }
}

void PaintPictureCell(QPainter &Canvas, const TGridCell &Cell)
{
    const TEdges e(Cell.Rect);
    // The size in logical pixels, so a high-resolution picture takes the same room as an ordinary
    // one.
    const QSize size = Cell.Picture.deviceIndependentSize().toSize();
    const int cellWidth = e.R - e.L, cellHeight = e.B - e.T;
    int offset = 0;
    // Only the centred and right-hand placements need a shift along the edge: a 16 × 16 picture in
    // a 64 × 24 cell gets 4 for bLeftCenter and 48 for bBottomRight. A picture larger than the
    // cell gives a negative offset and overhangs.
    switch (Cell.PictureAlign) {
    case bLeftCenter:
    case bRightCenter: offset = (cellHeight - size.height()) / 2; break;
    case bTopCenter:
    case bBottomCenter: offset = (cellWidth - size.width()) / 2; break;
    case bTopRight:
    case bBottomRight: offset = cellWidth - size.width(); break;
    default: break;
    }
    Canvas.fillRect(Cell.Rect, Cell.Brush);

    // Where the picture goes, and the text area it leaves.
    int left = e.L, top = e.T, right = e.R; // the text runs downward from the top, unclipped
    QPoint at;
    switch (Cell.PictureAlign) {
    case bLeft:
    case bLeftCenter:
        at = {e.L, e.T + offset};
        left = e.L + size.width();
        break;
    case bRight:
    case bRightCenter:
        at = {e.R - size.width(), e.T + offset};
        right = e.R - size.width();
        break;
    case bTop:
    case bTopCenter:
    case bTopLeft:
    case bTopRight:
        at = {e.L + offset, e.T};
        top = e.T + size.height();
        break;
    case bBottom:
    case bBottomCenter:
    case bBottomLeft:
    // The text area stays whole here: the text still starts at the cell's top.
    case bBottomRight: at = {e.L + offset, e.B - size.height()}; break;
    }

    if (Cell.DrawBackground) {
        // The picture ANDed with the background: its white shows the colour, its black stays.
        Canvas.fillRect(QRect(at, size), Cell.Background);
        // The format has no alpha, and transparent parts turn white, which the AND below leaves as
        // background.
        QImage flat(size, QImage::Format_RGB32);
        flat.fill(Qt::white);
        {
            QPainter onWhite(&flat);
            onWhite.drawPixmap(QRect(QPoint(), size), Cell.Picture);
        }
        const QPainter::CompositionMode mode = Canvas.compositionMode();
        Canvas.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        Canvas.drawImage(at, flat);
        Canvas.setCompositionMode(mode);
    } else {
        Canvas.drawPixmap(QRect(at, size), Cell.Picture);
    }

    if (Cell.Text.isEmpty())
        return;
    Canvas.setFont(Cell.Font.Font);
    const QFontMetrics metrics(Cell.Font.Font);
    // Even an Indent of 0 keeps one blank between the text and its edge; centred text takes none.
    const QString blanks(Cell.Indent + 1, QLatin1Char(' '));
    int y = top;
    for (const QString &line : Cell.Text.split(QStringLiteral("\r\n"))) {
        QString shown = line;
        int x;
        if (Cell.TextAlign == tLeft) {
            shown = blanks + line;
            x = left;
        } else if (Cell.TextAlign == tRight) {
            shown = line + blanks;
            x = right - metrics.horizontalAdvance(shown);
        } else {
            x = (left + right) / 2 - metrics.horizontalAdvance(shown) / 2;
        }
        // Drawn opaque, on the brush colour.
        Canvas.fillRect(QRect(x, y, metrics.horizontalAdvance(shown), metrics.height()), Cell.Brush);
        Canvas.setPen(Cell.Font.Color);
        // drawText takes the baseline, while y is the line's top.
        Canvas.drawText(x, y + metrics.ascent(), shown);
        y += metrics.height();
    }
}

void PaintBind(QPainter &Canvas, const QRect &Cell, TORVBindStyle Bind, const QColor &Color)
{
    if (!Bind)
        return;
    const TEdges e(Cell);
    const int L = e.L, T = e.T, R = e.R, B = e.B;
    Canvas.setBrush(Qt::NoBrush);
    // The flags are tested one by one, so a cell can carry several at once.
    if (Bind & bsBOX_TOP) {
        Pen(Canvas, Color, 1);
        // Both outlines share the top edge, which makes the sides two pixels thick and the top
        // one.
        const QPoint outer[] = {{L, B}, {L, T - 4}, {R - 1, T - 4}, {R - 1, B}};
        const QPoint inner[] = {{L + 1, B}, {L + 1, T - 4}, {R - 2, T - 4}, {R - 2, B}};
        Canvas.drawPolyline(outer, 4);
        Canvas.drawPolyline(inner, 4);
    }
    if (Bind & bsBOX_MIDDLE) {
        Pen(Canvas, Color, 2);
        // Runs past the bottom edge so that the side continues across the grid line into the cell
        // below.
        Line(Canvas, L + 1, T, L + 1, B + 1);
        Line(Canvas, R - 1, T, R - 1, B + 1);
    }
    if (Bind & bsBOX_BOTTOM) {
        Pen(Canvas, Color, 1);
        const QPoint outer[] = {{L, T}, {L, B - 1}, {R - 1, B - 1}, {R - 1, T - 1}};
        const QPoint inner[] = {{L + 1, T}, {L + 1, B - 1}, {R - 2, B - 1}, {R - 2, T - 1}};
        Canvas.drawPolyline(outer, 4);
        Canvas.drawPolyline(inner, 4);
    }
    if (Bind & bsEOL) {
        Pen(Canvas, Color, 1);
        QPoint zigzag[9];
        // Even points lie high and odd ones low, from L + 5 to L + 45, so the line begins and ends
        // high.
        for (int i = 0; i < 9; ++i)
            zigzag[i] = {L + 5 + 5 * i, i % 2 == 0 ? B - 11 : B - 1};
        Canvas.drawPolyline(zigzag, 9);
    }
}
