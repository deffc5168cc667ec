// The colour grid: its drawing steps checked on the pixels it paints, its click and its check-box
// column list (offscreen).
#include "foundation/QeltError.h"
#include "foundation/forms/Clrgrid.h"
#include "support/FormDriver.h"

#include <QPainter>
#include <gtest/gtest.h>

using qelttest::TFormDriver;

namespace {

const QColor kRed(255, 0, 0), kBlack(0, 0, 0), kWhite(255, 255, 255), kYellow(255, 255, 0), kBlue(0, 0, 255);

// A shown 4 × 4 grid (one title row and column) of 40 × 40 cells.
struct TGrid
{
    TGrid()
    {
        Grid.setObjectName(QStringLiteral("sgDevices"));
        Grid.SetColCount(4);
        Grid.SetRowCount(4);
        for (int i = 0; i < 4; ++i) {
            Grid.SetColWidths(i, 40);
            Grid.SetRowHeights(i, 40);
        }
        // The cells take 4 × 40 = 160 pixels each way, so at 220 all of them are in view and can
        // be grabbed.
        Grid.resize(220, 220);
        Grid.show();
    }
    // Grabs the viewport and not the whole widget, so that image coordinates match those of
    // CellRect. Each call paints the grid again and therefore asks the drawing events again.
    QImage Shot() { return Grid.viewport()->grab().toImage(); }
    // Column comes first here, while the handlers in these tests take the row first. Offset counts
    // from the cell's top-left corner and may be negative to reach into the cell above or to the
    // left.
    QColor Pixel(int Col, int Row, QPoint Offset)
    {
        return Shot().pixelColor(Grid.CellRect(Col, Row).topLeft() + Offset);
    }

    // Must stay declared before Form, which is initialised from it.
    TNRVColorStringGrid Grid;
    TFormDriver Form{Grid};
};

QPixmap Solid(const QColor &Colour, int Size = 16)
{
    QPixmap p(Size, Size);
    p.fill(Colour);
    return p;
}

// The pixels inside Rect of Image that pass Test, as the smallest rectangle holding them.
template <class F>
QRect ExtentIf(const QImage &Image, const QRect &Rect, F Test)
{
    // Starts as a null rectangle, and uniting with one gives the other rectangle. If no pixel
    // passes, the result is therefore invalid, which callers test with isValid. Since right() and
    // bottom() of a QRect are its last pixels, the loops run up to and including them.
    QRect found;
    for (int y = Rect.top(); y <= Rect.bottom(); ++y)
        for (int x = Rect.left(); x <= Rect.right(); ++x)
            if (Test(Image.pixelColor(x, y)))
                found |= QRect(x, y, 1, 1);
    return found;
}
QRect Extent(const QImage &Image, const QRect &Rect, const QColor &Colour)
{
    return ExtentIf(Image, Rect, [&](const QColor &c) { return c == Colour; });
}
// Text: dark grey to black (glyphs are smoothed).
QRect TextExtent(const QImage &Image, const QRect &Rect)
{
    // All three channels must be low, so a pure red, blue or yellow area, with at least one
    // channel at 255, is not mistaken for text.
    return ExtentIf(Image, Rect,
                    [](const QColor &c) { return c.red() < 110 && c.green() < 110 && c.blue() < 110; });
}

} // namespace

TEST(ColorGrid, CheckBoxColumnsTakeEveryRunOfDigits)
{
    struct TCase
    {
        const char *Text;
        std::vector<int> Columns;
    };
    // Anything that is not a digit ends a number, and 300 is dropped because columns stop at 255.
    // The scan below ends at 299 and never asks for 300 itself, but a value cut to 8 bits would
    // show up as column 44.
    const TCase cases[] = {{"1,3 ,12", {1, 3, 12}},
                           {"1;3;12", {1, 3, 12}},
                           {"2a5", {2, 5}},
                           {"300,255,0", {0, 255}},
                           {"", {}},
                           {"007", {7}}};
    TNRVColorStringGrid grid;
    for (const TCase &c : cases) {
        // One grid serves all cases, so each call must replace the former columns: the empty text
        // has to clear the 0 and 255 left by the case before it.
        grid.SetCheckBoxColumns(QString::fromLatin1(c.Text));
        std::vector<int> columns;
        for (int i = 0; i < 300; ++i)
            if (grid.IsCheckBoxColumn(i))
                columns.push_back(i);
        EXPECT_EQ(columns, c.Columns) << c.Text;
        EXPECT_EQ(grid.CheckBoxColumns(), QString::fromLatin1(c.Text));
    }
}

// The list is worked through from left to right and columns are marked as they are read. When
// 99999999999 fails, 4 is already marked and 7 is never reached, while the text is kept whole.
TEST(ColorGrid, ANumberTooLongFor32BitsFailsAfterTheColumnsBeforeIt)
{
    TNRVColorStringGrid grid;
    try {
        grid.SetCheckBoxColumns(QStringLiteral("4,99999999999,7"));
        ADD_FAILURE() << "no error";
    } catch (const EQeltError &e) {
        EXPECT_EQ(e.Message(), "'99999999999' is not a valid integer value");
    }
    EXPECT_TRUE(grid.IsCheckBoxColumn(4));
    EXPECT_FALSE(grid.IsCheckBoxColumn(7));
    EXPECT_EQ(grid.CheckBoxColumns(), "4,99999999999,7");
}

TEST(ColorGrid, RowsAlternateCountingTheTitleRowAndASelectedUnfocusedCellIsHighlighted)
{
    TGrid g;
    EXPECT_EQ(g.Pixel(2, 0, {20, 30}), QColor(0, 128, 128)); // the fixed colour, teal
    EXPECT_EQ(g.Pixel(2, 2, {20, 30}), kWhite);              // no alternation yet
    // Rows count from the title row as 0 and the colour falls on even ones: row 2 turns yellow,
    // rows 1 and 3 stay white.
    g.Grid.SetAlternatingRowColor(kYellow);
    EXPECT_EQ(g.Pixel(2, 1, {20, 30}), kWhite);
    EXPECT_EQ(g.Pixel(2, 2, {20, 30}), kYellow);
    EXPECT_EQ(g.Pixel(2, 3, {20, 30}), kWhite);
    // The highlight has to win over the alternating colour, as this cell was yellow a moment ago.
    g.Grid.SetCurrentCell(2, 2);
    EXPECT_FALSE(g.Grid.hasFocus());
    EXPECT_EQ(g.Pixel(2, 2, {20, 30}), g.Grid.palette().color(QPalette::Highlight));
}

TEST(ColorGrid, EventsAreAskedInOrder)
{
    TGrid g;
    TImageList images;
    images.Add(Solid(kBlue));
    g.Grid.SetImages(&images);
    // A paint asks the events for many cells, so each handler notes only cell 2, 2. Only the first
    // six entries are compared, which leaves room for a further paint that adds another round.
    QStringList asked;
    QPixmap bitmapSeen;
    g.Grid.OnGetCellColor = [&](TNRVColorStringGrid *, int r, int c, TGridDrawState, QBrush &, TGridFont &) {
        if (r == 2 && c == 2)
            asked << "colour";
    };
    g.Grid.OnGetImageIndex = [&](TNRVColorStringGrid *, int r, int c, TGridDrawState, int &index, TNRVAlign &) {
        if (r == 2 && c == 2) {
            asked << "image";
            // Picks the first picture of the list. Without an index, OnGetBitmap would have no
            // list picture to receive.
            index = 0;
        }
    };
    g.Grid.OnGetBitmap = [&](TNRVColorStringGrid *, int r, int c, TGridDrawState, QPixmap &bitmap, TNRVAlign &,
                             bool &, QColor &) {
        if (r == 2 && c == 2) {
            asked << "bitmap";
            bitmapSeen = bitmap;
        }
    };
    g.Grid.OnGetWireStyle = [&](TNRVColorStringGrid *, int r, int c, TORVWireStyle &, QColor &) {
        if (r == 2 && c == 2)
            asked << "wire";
    };
    g.Grid.OnGetBindStyle = [&](TNRVColorStringGrid *, int r, int c, TORVBindStyle &, QColor &) {
        if (r == 2 && c == 2)
            asked << "bind";
    };
    g.Grid.OnGetTextInfo = [&](TNRVColorStringGrid *, int r, int c, TTextAlign &, int &, QColor &) {
        if (r == 2 && c == 2)
            asked << "text";
    };
    g.Shot();
    EXPECT_EQ(asked.mid(0, 6), (QStringList{"colour", "image", "bitmap", "wire", "bind", "text"}));
    EXPECT_EQ(bitmapSeen.size(), QSize(16, 16)); // the list's picture reached OnGetBitmap
}

TEST(ColorGrid, PictureIsPlacedByItsAlignmentAndTheTextLinesFollowIt)
{
    TGrid g;
    g.Grid.SetCells(2, 2, QStringLiteral("Ab"));
    // The handler reads this by reference at each paint, so changing it between shots moves the
    // picture without a new handler.
    TNRVAlign align = bTopCenter;
    g.Grid.OnGetBitmap = [&](TNRVColorStringGrid *, int r, int c, TGridDrawState, QPixmap &bitmap, TNRVAlign &a,
                             bool &, QColor &) {
        if (r == 2 && c == 2) {
            bitmap = Solid(kRed);
            a = align;
        }
    };
    // A wire asked for the same cell is not drawn: the picture wins.
    g.Grid.OnGetWireStyle = [](TNRVColorStringGrid *, int r, int c, TORVWireStyle &style, QColor &colour) {
        if (r == 2 && c == 2)
            style = wsHORI_BAR;
        colour = kBlue;
    };
    const QRect cell = g.Grid.CellRect(2, 2);
    // The positions below are worked out for a cell of exactly 40 × 40, so another size ends the
    // test here.
    ASSERT_EQ(cell.size(), QSize(40, 40));
    QImage shot = g.Shot();
    EXPECT_EQ(Extent(shot, cell, kRed), QRect(cell.left() + 12, cell.top(), 16, 16));
    const QRect text = TextExtent(shot, cell);
    ASSERT_TRUE(text.isValid());
    EXPECT_GE(text.top(), cell.top() + 16); // below the picture
    EXPECT_FALSE(Extent(shot, cell, kBlue).isValid());

    struct TCase
    {
        TNRVAlign Align;
        QPoint At;
    };
    // With a 16-pixel picture in a 40-pixel cell, the far edge puts it at 40 - 16 = 24 and
    // centring at 24 / 2 = 12. The plain names use a corner: bLeft and bRight lie at the top,
    // bBottom at the left.
    const TCase cases[] = {{bLeft, {0, 0}},          {bLeftCenter, {0, 12}}, {bRight, {24, 0}},
                           {bRightCenter, {24, 12}}, {bBottom, {0, 24}},     {bBottomRight, {24, 24}},
                           {bTopRight, {24, 0}}};
    for (const TCase &c : cases) {
        align = c.Align;
        g.Grid.viewport()->update();
        EXPECT_EQ(Extent(g.Shot(), cell, kRed), QRect(cell.topLeft() + c.At, QSize(16, 16))) << c.Align;
    }

    // The second of two lines lies one text height below the first.
    align = bTopCenter;
    g.Grid.SetCells(2, 2, QStringLiteral("A"));
    const QRect first = TextExtent(g.Shot(), cell);
    // An empty first line pushes the same glyph to the second. The shift of one text height also
    // shows that CR LF counts as one line break, not two.
    g.Grid.SetCells(2, 2, QStringLiteral("\r\nA"));
    const QRect second = TextExtent(g.Shot(), cell);
    // (Smoothing may shade the glyph's edge rows a little differently at another height.)
    EXPECT_NEAR(second.center().y() - first.center().y(), g.Grid.fontMetrics().height(), 1);
    EXPECT_NEAR(second.center().x(), first.center().x(), 1);
}

TEST(ColorGrid, PictureOverItsBackgroundIsCombinedByAnd)
{
    TGrid g;
    QPixmap picture(16, 16);
    picture.fill(kWhite);
    // The unnamed painter is destroyed at the end of this statement, so painting on the pixmap has
    // finished before the grid uses it.
    QPainter(&picture).fillRect(0, 0, 8, 16, kBlack);
    g.Grid.OnGetBitmap = [&](TNRVColorStringGrid *, int r, int c, TGridDrawState, QPixmap &bitmap, TNRVAlign &a,
                             bool &background, QColor &colour) {
        if (r == 2 && c == 2) {
            bitmap = picture;
            a = bLeft;
            background = true;
            colour = kYellow;
        }
    };
    // With bLeft the picture starts at the cell's corner, so x = 12 falls in its white right half
    // and x = 3 in its black left half. AND with white keeps the background; AND with black gives
    // black.
    EXPECT_EQ(g.Pixel(2, 2, {12, 4}), kYellow); // white AND yellow
    EXPECT_EQ(g.Pixel(2, 2, {3, 4}), kBlack);
}

TEST(ColorGrid, WiresAndBindLines)
{
    struct TCase
    {
        TORVWireStyle Style;
        QPoint Probe; // from the cell's top-left; a = 20, c = 20
        QColor Expected;
    };
    // The cell's background is white, so black is a painted result: the arm a NO_ style names is
    // drawn in black instead of the wire colour. An arm the shape does not have, such as the right
    // one of wsSIDEWAYS_L, leaves the white showing.
    const TCase cases[] = {
        {wsHORI_BAR, {5, 20}, kRed},
        {wsVERT_BAR, {20, 5}, kRed},
        {wsT, {30, 20}, kRed},
        {wsT, {20, 35}, kRed},
        {wsT_NO_RIGHT, {30, 20}, kBlack},
        {wsT_NO_BOTTOM, {20, 35}, kBlack},
        {wsSIDEWAYS_T_NO_BOTTOM, {20, 5}, kRed},
        {wsSIDEWAYS_T_NO_BOTTOM, {20, 35}, kBlack},
        {wsSIDEWAYS_L, {5, 20}, kRed},
        {wsSIDEWAYS_L, {30, 20}, kWhite},
        {wsMULTI_LINK, {18, 10}, kRed},
        {wsNONE, {20, 20}, kWhite},
    };
    TGrid g;
    TORVWireStyle style = wsNONE;
    g.Grid.OnGetWireStyle = [&](TNRVColorStringGrid *, int r, int c, TORVWireStyle &s, QColor &colour) {
        if (r == 2 && c == 2) {
            s = style;
            colour = kRed;
        }
    };
    for (const TCase &c : cases) {
        style = c.Style;
        g.Grid.viewport()->update();
        EXPECT_EQ(g.Pixel(2, 2, c.Probe), c.Expected)
            << "style " << c.Style << " at " << c.Probe.x() << "," << c.Probe.y();
    }

    TORVBindStyle bind;
    g.Grid.OnGetBindStyle = [&](TNRVColorStringGrid *, int r, int c, TORVBindStyle &b, QColor &colour) {
        if (r == 2 && c == 2) {
            b = bind;
            colour = kBlue;
        }
    };
    // Turns the wires off, so that blue pixels can come only from the bind lines.
    style = wsNONE;
    bind = bsEOL;
    for (const QPoint corner : {QPoint(5, 29), QPoint(10, 39), QPoint(35, 29)}) // B - 11 = 29
        EXPECT_EQ(g.Pixel(2, 2, corner), kBlue) << corner.x() << "," << corner.y();
    bind = bsBOX_TOP;
    g.Grid.viewport()->update();
    // This pixel lies in the cell above, so it stays blue only if that cell is not painted over it
    // afterwards.
    EXPECT_EQ(g.Pixel(2, 2, {0, -4}), kBlue); // reaches 4 pixels above the cell
    EXPECT_EQ(g.Pixel(2, 2, {1, 20}), kBlue);
}

TEST(ColorGrid, ClickTurnsACheckAndSkipsTheUsualClick)
{
    TGrid g;
    g.Grid.SetCheckBoxColumns(QStringLiteral("2"));
    g.Grid.SetCells(2, 2, QStringLiteral("x"));
    int clicks = 0;
    g.Grid.OnClick = [&](TNRVColorStringGrid *) { ++clicks; };
    const QRect cell = g.Grid.CellRect(2, 2);
    // A lower-case x shows a check: the flat box (11 x 11 at 15, 15) and its cross from corner to corner.
    EXPECT_EQ(g.Pixel(2, 2, {15, 15}), kBlack);
    // The cross is probed 2 pixels in from the box's corner on both axes, which is on the
    // diagonal. The next probe, 2 across and 4 down, is inside the box but on neither diagonal.
    EXPECT_EQ(g.Pixel(2, 2, {17, 17}), kBlack);
    EXPECT_EQ(g.Pixel(2, 2, {17, 19}), kWhite);

    // The lower-case x is drawn as a check but a click treats it as not yet set, so the first
    // click gives X and only the second clears the cell.
    QTest::mouseClick(g.Grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(g.Grid.Cells(2, 2), "X");
    QTest::mouseClick(g.Grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(g.Grid.Cells(2, 2), "");
    EXPECT_EQ(g.Pixel(2, 2, {17, 17}), kWhite);
    EXPECT_EQ(clicks, 0);

    // Column 2 is still a check-box column, but the handler's answer of false overrules that for
    // this cell: its text stays as it is and the click goes to OnClick.
    bool checkable = false;
    g.Grid.OnIsCheckable = [&](TNRVColorStringGrid *, int r, int c, bool &answer) {
        EXPECT_EQ(r, 2);
        EXPECT_EQ(c, 2);
        answer = checkable;
    };
    QTest::mouseClick(g.Grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(g.Grid.Cells(2, 2), "");
    EXPECT_EQ(clicks, 1);

    // A title cell never becomes the current cell.
    QTest::mouseClick(g.Grid.viewport(), Qt::LeftButton, Qt::NoModifier, g.Grid.CellRect(2, 0).center());
    EXPECT_EQ(g.Grid.Row(), 2);
}
