#pragma once
// The drawing of one colour-grid cell's parts (foundation/forms/Clrgrid.h, DrawCell steps 3 to 6):
// check boxes, loop-map wires, pictures with their text, and bind lines. Coordinates follow the
// grid's: L, T the cell's top-left pixel, R, B one past its right and bottom edges.
#include "foundation/forms/Clrgrid.h"

class QPainter;
class QPalette;

// What the events made of one cell.
struct TGridCell
{
    QRect Rect;
    QBrush Brush;
    TGridFont Font;
    QString Text;
    QPixmap Picture;
    TNRVAlign PictureAlign = bLeftCenter;
    bool DrawBackground = false;
    QColor Background;
    TORVWireStyle Wire = wsNONE;
    QColor WireColor{0, 0, 0};
    TORVBindStyle Bind;
    QColor BindColor{0, 0, 0};
    TTextAlign TextAlign = tCenter;
    int Indent = 0;
};

// A 10 × 10 check box centred in Cell: sunken with a bold cross (Look3D), or flat, one pixel larger,
// with a thin cross.
void PaintCheckBox(QPainter &Canvas, const QRect &Cell, bool Checked, bool Look3D, const QPalette &Palette);
// The cell filled with its brush and its wire drawn; the trunk stands 8 pixels in for tLeft, 200 for
// tRight, else at half the width.
void PaintWire(QPainter &Canvas, const TGridCell &Cell);
// The cell filled with its brush, the picture placed by its alignment (over its background colour by
// a bitwise AND when DrawBackground) and the text's lines in the area the picture leaves.
void PaintPictureCell(QPainter &Canvas, const TGridCell &Cell);
// The bind lines over the whole cell (bsBOX_TOP reaches 4 pixels above it).
void PaintBind(QPainter &Canvas, const QRect &Cell, TORVBindStyle Bind, const QColor &Color);
