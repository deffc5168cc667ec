#pragma once
// TNRVColorStringGrid: the text grid of the tables that need more than text: per-cell colours, an
// alternating row colour, a font of its own for the title (fixed) cells, check-box columns, a picture
// in a cell beside its text, and the line drawing of the loop map (wires between devices, boxes
// around groups of cells).
//
// It keeps the string grid's shape: cells are addressed (ACol, ARow), both counted from 0 with the
// fixed (title) rows and columns, which are ordinary rows and columns drawn in FixedColor and
// TitleFont and never become the current cell. ColWidths and RowHeights are the cell sizes without
// the grid line. Every cell is drawn by DrawCell:
//   1. brush and font: title cells take TitleFont on FixedColor; other cells the grid's font, the
//      highlight colours when selected (and not the focused cell, unless Options has
//      goDrawFocusSelected or goRowSelect), else AlternatingRowColor on even rows (none: never);
//   2. the events, each when set, in this order: OnGetCellColor, OnGetImageIndex (only with
//      Images), OnGetBitmap, OnGetWireStyle, OnGetBindStyle, OnGetTextInfo;
//   3. a data cell of a check-box column: a 10 × 10 check box centred, checked for "X" (any case),
//      and nothing else;
//   4. without a picture: the wire of its style, or the text at (2, 2) and OnDrawCell;
//   5. with a picture: the picture placed by its alignment, the text's lines ("\r\n") beside it;
//   6. the bind lines over the whole cell.
// A click on a check-box column (when OnIsCheckable agrees) turns "X" into "" and anything else into
// "X", instead of the usual click (OnClick).
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QTableWidget>

#include <bitset>
#include <functional>

enum TORVWireStyle {
    wsNONE,
    wsT,
    wsVERT_BAR,
    wsSIDEWAYS_T,
    wsSIDEWAYS_L,
    wsHORI_BAR,
    wsMULTI_LINK,
    wsEXPAND,
    wsSQUARE,
    wsT_NO_RIGHT,
    wsT_NO_BOTTOM,
    wsSIDEWAYS_T_NO_RIGHT,
    wsSIDEWAYS_T_NO_BOTTOM
};
enum TORVBindStyleItem { bsBOX_TOP = 0x1, bsBOX_MIDDLE = 0x2, bsBOX_BOTTOM = 0x4, bsEOL = 0x8 };
using TORVBindStyle = QFlags<TORVBindStyleItem>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TORVBindStyle)
enum TNRVAlign {
    bLeft,
    bRight,
    bTop,
    bBottom,
    bLeftCenter,
    bRightCenter,
    bTopCenter,
    bBottomCenter,
    bTopLeft,
    bTopRight,
    bBottomLeft,
    bBottomRight
};
enum TTextAlign { tLeft, tCenter, tRight };
enum TGridDrawStateItem { gdSelected = 0x1, gdFocused = 0x2, gdFixed = 0x4 };
using TGridDrawState = QFlags<TGridDrawStateItem>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridDrawState)
enum TGridOption { goDrawFocusSelected = 0x1, goRowSelect = 0x2 };
using TGridOptions = QFlags<TGridOption>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridOptions)

// A font with its colour, as a cell is drawn with it.
struct TGridFont
{
    QFont Font;
    QColor Color;
};

// The pictures a grid's OnGetImageIndex indexes. Grids repaint when it changes and forget it when it
// is destroyed.
class TImageList final : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    const QList<QPixmap> &Pictures() const { return fPictures; }
    void Add(const QPixmap &Picture);
    void Clear();
Q_SIGNALS:
    void Changed();

private:
    QList<QPixmap> fPictures;
};

class TNRVColorStringGrid : public QTableWidget
{
public:
    static constexpr int DefaultColWidth = 64;
    static constexpr int DefaultRowHeight = 24;

    explicit TNRVColorStringGrid(QWidget *parent = nullptr);

    // ---- The string grid ----
    int ColCount() const { return columnCount(); }
    int RowCount() const { return rowCount(); }
    void SetColCount(int Value);
    void SetRowCount(int Value);
    int FixedCols() const { return fFixedCols; }
    int FixedRows() const { return fFixedRows; }
    void SetFixedCols(int Value);
    void SetFixedRows(int Value);
    QString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const QString &Text);
    int ColWidths(int ACol) const;
    void SetColWidths(int ACol, int Width);
    int RowHeights(int ARow) const;
    void SetRowHeights(int ARow, int Height);
    // The current cell; -1 when there is none.
    int Col() const { return currentColumn(); }
    int Row() const { return currentRow(); }
    void SetCurrentCell(int ACol, int ARow) { setCurrentCell(ARow, ACol); }
    // The cell's rectangle in the viewport, without the grid line.
    QRect CellRect(int ACol, int ARow) const;
    TGridOptions Options;
    bool Ctl3D = true;

    // ---- Added properties ----
    QColor FixedColor{0, 128, 128};
    QColor Color{255, 255, 255};
    QColor FontColor{0, 0, 0};
    const TGridFont &TitleFont() const { return fTitleFont; }
    // Copies Font; the grid's own font no longer follows its parent's.
    void SetTitleFont(const TGridFont &Font);
    TImageList *Images() const { return fImages; }
    void SetImages(TImageList *Images);
    // An invalid colour is none: no alternation.
    QColor AlternatingRowColor() const { return fAlternatingRowColor; }
    void SetAlternatingRowColor(const QColor &Value);
    const QString &CheckBoxColumns() const { return fCheckColStr; }
    // Stores Text and rebuilds the set: every run of digits is a column, 0 to 255 taken, larger
    // ignored ("1,3 ,12" and "1;3;12" give 1, 3, 12; "2a5" gives 2, 5). A run too long for 32 bits
    // throws EQeltError "'DIGITS' is not a valid integer value", the columns before it taken.
    void SetCheckBoxColumns(const QString &Text);
    bool IsCheckBoxColumn(int ACol) const { return ACol >= 0 && ACol < 256 && fCheckColumns.test(size_t(ACol)); }

    // ---- Events: Sender, then ARow and ACol; references are filled in by the handler ----
    std::function<void(TNRVColorStringGrid *Sender, int ARow, int ACol, TGridDrawState AState, QBrush &ABrush,
                       TGridFont &AFont)>
        OnGetCellColor;
    std::function<void(TNRVColorStringGrid *Sender, int ARow, int ACol, TGridDrawState AState, int &AImageIndex,
                       TNRVAlign &ABitmapAlign)>
        OnGetImageIndex;
    std::function<void(TNRVColorStringGrid *Sender, int ARow, int ACol, TGridDrawState AState, QPixmap &ABitmap,
                       TNRVAlign &ABitmapAlign, bool &ADrawBackGround, QColor &ABackGroundColor)>
        OnGetBitmap;
    std::function<void(TNRVColorStringGrid *Sender, int ARow, int ACol, TORVWireStyle &AWireStyle,
                       QColor &AWireColor)>
        OnGetWireStyle;
    std::function<void(TNRVColorStringGrid *Sender, int ARow, int ACol, TORVBindStyle &ABindStyle,
                       QColor &ABindColor)>
        OnGetBindStyle;
    std::function<void(TNRVColorStringGrid *Sender, int ARow, int ACol, TTextAlign &ATextAlign, int &AIndent,
                       QColor &ATextColor)>
        OnGetTextInfo;
    std::function<void(TNRVColorStringGrid *Sender, int ARow, int ACol, bool &Checkable)> OnIsCheckable;
    // The string grid's own events.
    std::function<void(TNRVColorStringGrid *Sender, int ACol, int ARow, const QRect &ARect, TGridDrawState AState,
                       QPainter &Canvas)>
        OnDrawCell;
    std::function<void(TNRVColorStringGrid *Sender)> OnClick;

    // Draws one cell (steps 1 to 6 above) on Canvas.
    void DrawCell(QPainter &Canvas, int ACol, int ARow, const QRect &ARect, TGridDrawState AState);
    // A click on the current cell.
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    bool IsFixed(int ACol, int ARow) const { return ACol < fFixedCols || ARow < fFixedRows; }
    int GridLine() const { return showGrid() ? 1 : 0; }

    int fFixedCols = 1;
    int fFixedRows = 1;
    QString fCheckColStr;
    std::bitset<256> fCheckColumns;
    TGridFont fTitleFont;
    QPointer<TImageList> fImages;
    QMetaObject::Connection fImagesChanged;
    QColor fAlternatingRowColor;
};
