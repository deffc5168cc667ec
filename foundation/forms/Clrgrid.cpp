/*
 * Builds a string grid with title rows and columns on QTableWidget, and paints every cell itself.
 * The delegate hands each cell to DrawCell, which gathers brush, font, text and the callbacks'
 * answers in one TGridCell and then paints a check box, a wire, plain text or a picture from it.
 * Title cells are ordinary table cells at the top and left, and mouse presses and cursor moves are
 * kept off them. The state of a check box is the cell's own text, "X" or empty, which Click
 * toggles. Cell methods here take the column first, while Qt takes the row first.
 */
#include "foundation/forms/Clrgrid.h"

#include "foundation/QeltError.h"
#include "foundation/forms/ClrgridPaint.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Every cell of the grid is drawn by the grid's DrawCell.
class TColorGridDelegate final : public QStyledItemDelegate
{
public:
    explicit TColorGridDelegate(TNRVColorStringGrid *Grid) : QStyledItemDelegate(Grid), fGrid(Grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        TGridDrawState state;
        if (option.state & QStyle::State_Selected)
            state |= gdSelected;
        // The current cell counts as focused only while the grid has the keyboard focus, so
        // DrawCell can colour it differently once the focus leaves.
        if (index == fGrid->currentIndex() && fGrid->hasFocus())
            state |= gdFocused;
        if (index.column() < fGrid->FixedCols() || index.row() < fGrid->FixedRows())
            state |= gdFixed;
        // The view goes on using this painter for other cells, so the pen, font and clip set by
        // DrawCell must not outlast the call.
        painter->save();
        fGrid->DrawCell(*painter, index.column(), index.row(), option.rect, state);
        painter->restore();
    }

    // The room DrawCell's text takes: at (2, 2), in the title font in a title cell and in the grid's
    // font elsewhere; a data cell of a check-box column holds its box alone.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const bool fixed = index.column() < fGrid->FixedCols() || index.row() < fGrid->FixedRows();
        if (!fixed && fGrid->IsCheckBoxColumn(index.column()))
            return QSize(14, 14);
        // Where callbacks may supply pictures, the text alone does not give the size, and the
        // standard hint is used.
        if (fGrid->Images() && fGrid->OnGetImageIndex)
            return QStyledItemDelegate::sizeHint(option, index);
        const QFontMetrics metrics(fixed ? fGrid->TitleFont().Font : fGrid->font());
        // A margin of 2 is added on each side: a text 40 wide and 15 high asks for 44 × 19.
        return QSize(2 + metrics.horizontalAdvance(fGrid->Cells(index.column(), index.row())) + 2,
                     2 + metrics.height() + 2);
    }

private:
    TNRVColorStringGrid *fGrid;
};

} // namespace

void TImageList::Add(const QPixmap &Picture)
{
    fPictures.append(Picture);
    Q_EMIT Changed();
}

void TImageList::Clear()
{
    fPictures.clear();
    Q_EMIT Changed();
}

TNRVColorStringGrid::TNRVColorStringGrid(QWidget *parent) : QTableWidget(parent)
{
    // The title font starts as a copy of the grid's font, and later calls of SetTitleFont replace
    // it separately.
    fTitleFont = {font(), FontColor};
    setItemDelegate(new TColorGridDelegate(this));
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // A minimum of 0 lets columns, and rows below, be made as narrow as the caller asks.
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultSectionSize(DefaultColWidth + GridLine());
    verticalHeader()->setDefaultSectionSize(DefaultRowHeight + GridLine());
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTableWidget::clicked, this, [this] { Click(); });
    SetColCount(5);
    SetRowCount(5);
}

void TNRVColorStringGrid::SetColCount(int Value)
{
    setColumnCount(Value);
    // Moves the current cell to the first data cell if it lies in a title column or there is none
    // (-1), but only once a data cell exists. In the constructor there are no rows yet at this
    // point, so the choice falls to SetRowCount.
    if (currentColumn() < fFixedCols && Value > fFixedCols && rowCount() > fFixedRows)
        SetCurrentCell(fFixedCols, fFixedRows);
}

void TNRVColorStringGrid::SetRowCount(int Value)
{
    setRowCount(Value);
    if (currentRow() < fFixedRows && Value > fFixedRows && columnCount() > fFixedCols)
        SetCurrentCell(fFixedCols, fFixedRows);
}

void TNRVColorStringGrid::SetFixedCols(int Value)
{
    fFixedCols = Value;
    // Setting the same count again runs the check there, which moves the current cell out of a
    // column that has just become a title.
    SetColCount(columnCount());
}

void TNRVColorStringGrid::SetFixedRows(int Value)
{
    fFixedRows = Value;
    SetRowCount(rowCount());
}

QString TNRVColorStringGrid::Cells(int ACol, int ARow) const
{
    const QTableWidgetItem *cell = item(ARow, ACol);
    return cell ? cell->text() : QString();
}

void TNRVColorStringGrid::SetCells(int ACol, int ARow, const QString &Text)
{
    // Items are created on the first write, and a cell without one reads as empty text. A position
    // outside the grid is ignored.
    if (QTableWidgetItem *cell = item(ARow, ACol))
        cell->setText(Text);
    else if (ARow >= 0 && ARow < rowCount() && ACol >= 0 && ACol < columnCount())
        setItem(ARow, ACol, new QTableWidgetItem(Text));
}

int TNRVColorStringGrid::ColWidths(int ACol) const
{
    return columnWidth(ACol) - GridLine();
}

void TNRVColorStringGrid::SetColWidths(int ACol, int Width)
{
    // Qt's section includes the grid line, but widths here do not: with a line of 1, a width of 64
    // makes a section of 65. ColWidths takes the line off again, and the row heights work the same
    // way.
    setColumnWidth(ACol, Width + GridLine());
}

int TNRVColorStringGrid::RowHeights(int ARow) const
{
    return rowHeight(ARow) - GridLine();
}

void TNRVColorStringGrid::SetRowHeights(int ARow, int Height)
{
    setRowHeight(ARow, Height + GridLine());
}

QRect TNRVColorStringGrid::CellRect(int ACol, int ARow) const
{
    return visualRect(model()->index(ARow, ACol));
}

void TNRVColorStringGrid::SetTitleFont(const TGridFont &Font)
{
    fTitleFont = Font;
    QFont own = font();
    // Marking every property as set makes the font the grid's own, so a later font change in the
    // parent no longer alters it.
    own.setResolveMask(QFont::AllPropertiesResolved);
    setFont(own);
    viewport()->update();
}

void TNRVColorStringGrid::SetImages(TImageList *Images)
{
    // The previous list must be let go first, or its changes would go on repainting a grid that no
    // longer uses it.
    disconnect(fImagesChanged);
    fImages = Images;
    if (Images)
        fImagesChanged = connect(Images, &TImageList::Changed, viewport(), [this] { viewport()->update(); });
    viewport()->update();
}

void TNRVColorStringGrid::SetAlternatingRowColor(const QColor &Value)
{
    fAlternatingRowColor = Value;
    viewport()->update();
}

void TNRVColorStringGrid::SetCheckBoxColumns(const QString &Text)
{
    fCheckColStr = Text;
    fCheckColumns.reset();
    QString digits;
    // Ends a run of digits; any other character separates, so "1, 3;12" marks columns 1, 3 and 12.
    // An empty run, as between the comma and the blank, is passed over. Only a number too large
    // for int fails the conversion and throws, while one that converts but exceeds 255 is ignored.
    const auto take = [&] {
        if (digits.isEmpty())
            return;
        bool ok = false;
        const int column = digits.toInt(&ok);
        if (!ok)
            throw EQeltError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
        if (column <= 255)
            fCheckColumns.set(size_t(column));
        digits.clear();
    };
    for (const QChar c : Text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
        else
            take();
    }
    // The last number has no separator after it, so it is taken here.
    take();
    viewport()->update();
}

void TNRVColorStringGrid::mousePressEvent(QMouseEvent *event)
{
    // A title cell never becomes the current cell.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && IsFixed(index.column(), index.row()))
        return;
    QTableWidget::mousePressEvent(event);
}

QModelIndex TNRVColorStringGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableWidget::moveCursor(cursorAction, modifiers);
    if (!next.isValid() || !IsFixed(next.column(), next.row()))
        return next;
    // Each coordinate is raised to the first data row or column on its own: with one title row and
    // one title column, a move to row 3, column 0 ends at row 3, column 1.
    return model()->index(std::max(next.row(), fFixedRows), std::max(next.column(), fFixedCols));
}

void TNRVColorStringGrid::Click()
{
    const int col = Col(), row = Row();
    bool checkable = true;
    // The callback can refuse the toggle by clearing checkable; the click then goes to OnClick,
    // which a successful toggle does not call.
    if (OnIsCheckable && row >= 0)
        OnIsCheckable(this, row, col, checkable);
    if (row >= 0 && IsCheckBoxColumn(col) && checkable)
        SetCells(col, row, Cells(col, row) == QLatin1String("X") ? QString() : QStringLiteral("X"));
    else if (OnClick)
        OnClick(this);
    viewport()->update();
}

void TNRVColorStringGrid::DrawCell(QPainter &Canvas, int ACol, int ARow, const QRect &ARect, TGridDrawState AState)
{
    // 1. Brush and font.
    QBrush brush(Color);
    TGridFont font{this->font(), FontColor};
    // Title colours come before selection, and selection before the alternating tint. A selected
    // cell that has the focus is highlighted only if one of the two options is set; otherwise it
    // is coloured like an unselected one.
    if (AState & gdFixed) {
        font = fTitleFont;
        brush = QBrush(FixedColor);
    } else if ((AState & gdSelected)
               && (!(AState & gdFocused) || (Options & (goDrawFocusSelected | goRowSelect)))) {
        brush = QBrush(palette().color(QPalette::Highlight));
        font.Color = palette().color(QPalette::HighlightedText);
    } else if (fAlternatingRowColor.isValid() && ARow % 2 == 0) {
        // Rows are counted from the top with the title rows included: under one title row, rows 2,
        // 4 and 6 are tinted.
        brush = QBrush(fAlternatingRowColor);
    }

    // 2. The events.
    TGridCell cell;
    cell.Rect = ARect;
    cell.Brush = brush;
    cell.Font = font;
    cell.Text = Cells(ACol, ARow);
    if (OnGetCellColor)
        OnGetCellColor(this, ARow, ACol, AState, cell.Brush, cell.Font);
    if (fImages && OnGetImageIndex) {
        // The index stays -1 if the callback leaves it alone, and an index outside the list gives
        // no picture.
        int index = -1;
        OnGetImageIndex(this, ARow, ACol, AState, index, cell.PictureAlign);
        if (index >= 0 && index < fImages->Pictures().size())
            cell.Picture = fImages->Pictures().at(index);
    }
    // Copied only after OnGetCellColor has run, so OnGetBitmap starts from the colour that
    // callback chose. It also comes after the image list and can replace the picture found there.
    cell.Background = cell.Brush.color();
    if (OnGetBitmap)
        OnGetBitmap(this, ARow, ACol, AState, cell.Picture, cell.PictureAlign, cell.DrawBackground,
                    cell.Background);
    if (OnGetWireStyle)
        OnGetWireStyle(this, ARow, ACol, cell.Wire, cell.WireColor);
    if (OnGetBindStyle)
        OnGetBindStyle(this, ARow, ACol, cell.Bind, cell.BindColor);
    QColor textColor = cell.Font.Color; // asked for, but the text keeps the font's colour
    if (OnGetTextInfo)
        OnGetTextInfo(this, ARow, ACol, cell.TextAlign, cell.Indent, textColor);

    // 3. A check box, alone.
    if (!(AState & gdFixed) && IsCheckBoxColumn(ACol)) {
        Canvas.fillRect(ARect, cell.Brush);
        PaintCheckBox(Canvas, ARect, cell.Text.compare(QLatin1String("X"), Qt::CaseInsensitive) == 0,
                      Ctl3D && Color != QColor(Qt::white), palette());
        // Leaving here means that pictures, wires, bind lines and OnDrawCell do not apply to a
        // check-box cell.
        return;
    }
    // A picture takes precedence over a wire, and a wire over the text; OnDrawCell is called only
    // on the text path.
    if (cell.Picture.isNull()) {
        // 4. A wire, or the text as the string grid draws it.
        if (cell.Wire != wsNONE) {
            PaintWire(Canvas, cell);
        } else {
            Canvas.fillRect(ARect, cell.Brush);
            Canvas.setFont(cell.Font.Font);
            Canvas.setPen(cell.Font.Color);
            // The clip keeps long text inside its cell. Font and pen are set before the save, so
            // after the restore OnDrawCell still finds them, but without this clip.
            Canvas.save();
            Canvas.setClipRect(ARect);
            Canvas.drawText(ARect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                            cell.Text);
            Canvas.restore();
            if (OnDrawCell)
                OnDrawCell(this, ACol, ARow, ARect, AState, Canvas);
        }
    } else {
        // 5. The picture and the text beside it.
        PaintPictureCell(Canvas, cell);
    }
    // 6. Bind lines.
    PaintBind(Canvas, ARect, cell.Bind, cell.BindColor);
}
