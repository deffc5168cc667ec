/*
 * Shows an actual device and its expected counterpart row by row in three parallel tables, and
 * offers a second, modal list for choosing another expected device. The rows come from the
 * presenter, while the current row and the active editor come from its grid model; the widgets
 * only mirror them. Clicks, keys, the wheel and the scroll bar go to the model, whose change
 * callback leads back to Render, which fills the tables and then has PlaceEditors lay the editors
 * over the current expected cell. Actions that may alter a device end in Changed, which also tells
 * the owner. The callbacks hung on the model during construction are taken off in the destructor.
 */
#include "diagnostics/forms/ActualExpectedForm.h"

#include "diagnostics/DeviceMismatches.h"
#include "editors/forms/DaylightSavingForm.h"
#include "editors/forms/MemoForm.h"
#include "editors/forms/PropEditor.h"
#include "editors/forms/PropGridWidgets.h"
#include "foundation/StringResource.h"
#include "foundation/forms/Clrgrid.h"
#include "foundation/forms/DialogRunner.h"
#include "foundation/forms/WebHelpForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Build fixes the help pane at this height and Refresh adds the same figure to the window's
// height, so both must use this constant.
constexpr int kHelpPaneHeight = 120;
const QColor kSilver(192, 192, 192);

// Makes one of the three tables, a property grid with a single titled column. Qt's own selection
// is off because Render marks the current row itself, through the colours of the description
// cells.
QTableWidget *MakeComparisonGrid(const char *aName, const QString &aTitle, const QColor &aColour, QWidget *aParent)
{
    QTableWidget *grid = MakePropGrid(aName, aParent);
    grid->setHorizontalHeaderLabels({aTitle});
    grid->horizontalHeader()->show();
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    // A view does not take ownership of its delegate, so the grid is made its parent to have it
    // deleted along with it.
    grid->setItemDelegate(new TPropValueDelegate(grid));
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, aColour);
    grid->setPalette(palette);
    return grid;
}

// Returns the item of a row, making it on first use, since rows added by setRowCount start without
// items. Enabled is the only flag, so the table neither edits nor selects the cell; the table owns
// the item.
QTableWidgetItem *CellOf(QTableWidget &aGrid, int aRow)
{
    QTableWidgetItem *item = aGrid.item(aRow, 0);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled);
        aGrid.setItem(aRow, 0, item);
    }
    return item;
}

} // namespace

TFormActualExpected::TFormActualExpected(TComparisonPresenter &aPresenter, QWidget *aParent,
                                         TFormWebHelp *aHelpPane)
    : QDialog(aParent), fPresenter(aPresenter), fGrid(aPresenter.Grid())
{
    setObjectName(QStringLiteral("FormActualExpected"));
    setWindowTitle(TComparisonGrid::Caption());
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(460, 520);
    Build(aHelpPane);
    // Hooked up only after Build, because Render touches the widgets Build makes; the first
    // drawing is therefore asked for explicitly.
    fGrid.OnChange = [this] { Render(); };
    Render();
}

// Deletes the editors by hand. Left to Qt, they would go with the other children only after this
// class's members had been destroyed, and the exit step of a focused one would run into them.
TFormActualExpected::~TFormActualExpected()
{
    // Cleared first, so that a value committed by an editor's exit step below cannot call Render
    // on a window that is going away.
    fGrid.OnChange = nullptr;
    TObjectInspectorModel &editors = fGrid.Editors();
    editors.MemoEditor().RunDialog = nullptr;
    editors.OnDaylightSaving = nullptr;
    // The editors go before the models they forward to (a focused one runs its exit step as it goes).
    for (auto &[kind, widget] : fEditors) {
        widget->removeEventFilter(this);
        delete widget;
        fGrid.Editor(kind).OnViewChange = nullptr;
    }
    fEditors.clear();
}

// Builds the widgets as descriptions beside a value panel, which in turn holds the actual and
// expected tables. The editors and the "..." button are children of that panel rather than of a
// table, and float over the cells where PlaceEditors puts them.
void TFormActualExpected::Build(TFormWebHelp *aHelpPane)
{
    fSplitter = new QSplitter(Qt::Horizontal);
    fSplitter->setObjectName(QStringLiteral("Splitter"));
    fSplitter->setChildrenCollapsible(false);
    fSplitter->setHandleWidth(3);
    fDesc = MakeComparisonGrid("DrawGridPropDesc", TComparisonGrid::DescriptionTitle(), kSilver, fSplitter);
    // A splitter turns every child widget into a pane of its own, so the floating editors need
    // this plain panel as their parent.
    fValuePanel = new QWidget(fSplitter);
    fValuePanel->setObjectName(QStringLiteral("pnlActualExpectedValue"));
    fValueSplitter = new QSplitter(Qt::Horizontal, fValuePanel);
    fValueSplitter->setObjectName(QStringLiteral("SplitterValues"));
    fValueSplitter->setChildrenCollapsible(false);
    fValueSplitter->setHandleWidth(3);
    const QColor face = palette().color(QPalette::Button);
    fActual =
        MakeComparisonGrid("DrawGridActualValue", TComparisonGrid::SideTitle(csActual), face, fValueSplitter);
    fExpected =
        MakeComparisonGrid("DrawGridExpectedValue", TComparisonGrid::SideTitle(csExpected), face, fValueSplitter);
    auto *valueLayout = new QHBoxLayout(fValuePanel);
    valueLayout->setContentsMargins(0, 0, 0, 0);
    valueLayout->addWidget(fValueSplitter);
    fSplitter->setSizes({TComparisonGrid::DescriptionWidth, 300});
    // Extra width goes to the values; the descriptions keep theirs.
    fSplitter->setStretchFactor(1, 1);
    fScrollBar = new QScrollBar(Qt::Vertical);
    fScrollBar->setObjectName(QStringLiteral("ScrollBar"));
    fScrollBar->setPageStep(TComparisonGrid::ScrollLargeChange);

    fInvoke = new QPushButton(QStringLiteral("..."), fValuePanel);
    fInvoke->setObjectName(QStringLiteral("ButtonInvoke"));
    QFont bold = fInvoke->font();
    bold.setBold(true);
    fInvoke->setFont(bold);
    // Without focus of its own, a click on the button leaves the editor focused and does not run
    // its exit step before Invoke.
    fInvoke->setFocusPolicy(Qt::NoFocus);
    fInvoke->hide();
    fEditors = MakePropEditorWidgets(fGrid.Editors(), fValuePanel,
                                     [this](TPropEditorKind aKind) { fGrid.EditorLeft(aKind); });
    // The filter lets Up and Down leave an editor for the next row. The connections are queued so
    // that Changed, which may move or refresh the editors, runs only after the editor has finished
    // handling its own signal.
    for (auto &[kind, widget] : fEditors) {
        widget->installEventFilter(this);
        // What is typed or chosen shows at once in the description colours.
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            connect(
                edit, &QLineEdit::textEdited, this, [this] { Changed(); }, Qt::QueuedConnection);
        else if (auto *list = qobject_cast<QComboBox *>(widget))
            connect(
                list, &QComboBox::activated, this, [this] { Changed(); }, Qt::QueuedConnection);
        else if (auto *picker = qobject_cast<QDateTimeEdit *>(widget))
            connect(
                picker, &QDateTimeEdit::dateTimeChanged, this, [this] { Changed(); }, Qt::QueuedConnection);
    }
    TObjectInspectorModel &editors = fGrid.Editors();
    // Both dialogs take this window as parent, so that they open above it although it stays on top
    // of other windows.
    editors.MemoEditor().RunDialog = [this](const QString &aCaption, QStringList &aLines) {
        return TFormMemo::Execute(aCaption, aLines, this);
    };
    editors.OnDaylightSaving = [this](const QList<TPropBase *> &aProps) {
        TFormDaylightSaving::Execute(aProps, fPresenter.Prompt(), this);
    };

    fAccept = new QPushButton(TComparisonGrid::AcceptCaption());
    fAccept->setObjectName(QStringLiteral("btnAcceptActual"));
    fSelect = new QPushButton(TComparisonGrid::SelectCaption());
    fSelect->setObjectName(QStringLiteral("btnSelectExpected"));
    auto *help = new QPushButton(TranslateText(QStringLiteral("&Help")));
    // Enter in an editor never runs a command.
    for (QPushButton *button : {fAccept, fSelect, help})
        button->setAutoDefault(false);
    connect(fAccept, &QPushButton::clicked, this, [this] {
        fPresenter.AcceptActual();
        Changed();
    });
    connect(fSelect, &QPushButton::clicked, this, &TFormActualExpected::SelectExpected);
    connect(help, &QPushButton::clicked, this, [this] {
        if (ShowHelp)
            ShowHelp(TComparisonPresenter::HelpContext);
    });
    connect(fInvoke, &QPushButton::clicked, this, [this] {
        fGrid.Invoke();
        Changed();
    });
    // Mouse and wheel events of a table arrive at its viewport, so the filter goes there. Keyboard
    // moves arrive through currentCellChanged, which Render's own setCurrentCell also emits (hence
    // the flag) and which reports row -1 when no cell is current.
    for (QTableWidget *grid : {fDesc, fActual, fExpected}) {
        grid->viewport()->installEventFilter(this);
        connect(grid, &QTableWidget::currentCellChanged, this, [this, grid](int aRow) {
            if (!fRendering && aRow >= 0)
                fGrid.SelectRow(aRow, grid == fDesc);
        });
    }
    // The bar's value is a row number, not a pixel offset, so moving it changes the current row.
    // Values set by Render are ignored.
    connect(fScrollBar, &QScrollBar::valueChanged, this, [this](int aValue) {
        if (!fRendering)
            fGrid.SelectRow(aValue);
    });
    connect(fSplitter, &QSplitter::splitterMoved, this, [this] { SplitValues(); });
    connect(fValueSplitter, &QSplitter::splitterMoved, this, [this] { SplitValues(); });

    auto *grids = new QWidget;
    auto *gridLayout = new QHBoxLayout(grids);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    gridLayout->addWidget(fSplitter, 1);
    gridLayout->addWidget(fScrollBar);
    fButtons = new QWidget;
    auto *buttons = new QHBoxLayout(fButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(fAccept);
    buttons->addWidget(fSelect);
    buttons->addStretch();
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grids, 1);
    if (aHelpPane) {
        fHelpPane = aHelpPane;
        // Qt::Widget drops any window flags, so the pane becomes an ordinary part of this window.
        // As a child it is also deleted with the window unless it is given another parent first.
        fHelpPane->setParent(this, Qt::Widget);
        fHelpPane->setMinimumHeight(60);
        fHelpPane->setFixedHeight(kHelpPaneHeight);
        layout->addWidget(fHelpPane);
    }
    layout->addWidget(fButtons);
}

// Any tag other than the two sides gives the description table.
QTableWidget *TFormActualExpected::Grid(int aTag) const
{
    return aTag == csActual ? fActual : aTag == csExpected ? fExpected : fDesc;
}

// Null when no widget was made for the kind, so the result has to be checked.
QWidget *TFormActualExpected::EditorWidget(TPropEditorKind aKind) const
{
    const auto it = fEditors.find(aKind);
    return it == fEditors.end() ? nullptr : it->second;
}

// Draws the rows and then fits the window's height to them. A docked or embedded window keeps its
// size, which is up to its host.
void TFormActualExpected::Refresh()
{
    Render();
    if (!isWindow() || fDocked)
        return;
    // Tall enough for every row, as far as the screen allows (the scroll bar shows the rest).
    const int rows = fGrid.RowCount();
    int height = TComparisonGrid::RowHeight * rows + fDesc->horizontalHeader()->height() + 2
                 + fButtons->sizeHint().height() + 10 + layout()->contentsMargins().top()
                 + layout()->contentsMargins().bottom() + layout()->spacing() * 2;
    if (fHelpPane)
        height += kHelpPaneHeight + layout()->spacing();
    // With 1000 pixels available the window stops at 800.
    if (const QScreen *screen = this->screen())
        height = qMin(height, screen->availableGeometry().height() * 4 / 5);
    // The floor of 200 is applied last and so wins over the screen limit. The width stays as the
    // user left it.
    resize(width(), qMax(height, 200));
}

// Redraws the tables, scroll bar and buttons from the presenter, then places the editors. Setting
// current cells and the bar's value emits signals that would select rows again, so fRendering
// silences those handlers and drops nested calls.
void TFormActualExpected::Render()
{
    if (fRendering)
        return;
    fRendering = true;
    const std::vector<TComparisonRow> rows = fPresenter.Rows();
    const int count = int(rows.size());
    const int current = fGrid.Row();
    for (QTableWidget *grid : {fDesc, fActual, fExpected})
        if (grid->rowCount() != count)
            grid->setRowCount(count);
    const QPalette &p = palette();
    for (int r = 0; r < count; ++r) {
        const TComparisonRow &row = rows[size_t(r)];
        const bool selected = r == current;
        QTableWidgetItem *desc = CellOf(*fDesc, r);
        desc->setText(row.Description);
        const bool differs = row.Result != mcMatched;
        // A differing row keeps its result colour even when it is current; the highlight is used
        // only for a current row that matches. The text colour follows the same split, except that
        // red, where the presenter asks for it, comes first.
        desc->setBackground(differs || !selected ? TComparisonPresenter::DescriptionColour(row.Result)
                                                 : p.color(QPalette::Highlight));
        desc->setForeground(TComparisonPresenter::DescriptionTextRed(row.Result, selected) ? QColor(255, 0, 0)
                            : selected && !differs ? p.color(QPalette::HighlightedText)
                                                   : p.color(QPalette::Text));
        QTableWidgetItem *actual = CellOf(*fActual, r);
        actual->setText(row.Actual);
        // The role holds 0 for no check box, 1 for unchecked and 2 for checked. A ticked check-box
        // row without an expected side thus gets 2 here and 0 in the expected table, which stays
        // blank.
        actual->setData(kPropCheckRole, row.CheckBox ? (row.ActualChecked ? 2 : 1) : 0);
        QTableWidgetItem *expected = CellOf(*fExpected, r);
        expected->setText(row.HasExpected ? row.Expected : QString());
        expected->setData(kPropCheckRole, row.CheckBox && row.HasExpected ? (row.ExpectedChecked ? 2 : 1) : 0);
    }
    if (count > 0) {
        for (QTableWidget *grid : {fDesc, fActual, fExpected})
            grid->setCurrentCell(current, 0);
        // Only the descriptions are scrolled to the current row; the other two tables copy the
        // resulting offset, so that the three always show the same rows side by side.
        fDesc->scrollToItem(fDesc->item(current, 0));
        const int top = fDesc->verticalScrollBar()->value();
        fActual->verticalScrollBar()->setValue(top);
        fExpected->verticalScrollBar()->setValue(top);
    }
    // One value for each row: 12 rows give 0 to 11, and an empty comparison gives 0 to 0 instead
    // of a negative end.
    fScrollBar->setRange(0, qMax(0, count - 1));
    fScrollBar->setValue(current);
    fScrollBar->setVisible(count * TComparisonGrid::RowHeight > fDesc->viewport()->height());
    fAccept->setEnabled(fPresenter.AcceptEnabled());
    fSelect->setEnabled(fPresenter.SelectEnabled());
    // Cleared before the editors are placed: hiding or focusing one may make another commit its
    // value, and that change has to be drawn, not dropped.
    fRendering = false;
    PlaceEditors();
}

// Lays the active editor and the "..." button over the current expected cell and hides the other
// editors. The model's Placement value tells a new placement from a mere redraw; only a new one
// refreshes the editor and may focus it, so a redraw while typing leaves text and caret alone.
void TFormActualExpected::PlaceEditors()
{
    const TPropEditorKind active = fGrid.ActiveEditor();
    const int current = fGrid.Row();
    QRect cell;
    // Without rows there is no item, the rectangle stays invalid, and everything below is hidden.
    if (QTableWidgetItem *item = fExpected->item(current, 0)) {
        const QRect r = fExpected->visualItemRect(item);
        cell = QRect(fExpected->viewport()->mapTo(fValuePanel, r.topLeft()), r.size());
    }
    // An editor whose cell lies beyond the visible grid is not shown.
    const QRect area(fExpected->viewport()->mapTo(fValuePanel, QPoint(0, 0)), fExpected->viewport()->size());
    // The cell's centre decides. Of a row 20 pixels high at the bottom edge, 10 visible pixels
    // keep the editor and 9 hide it.
    const bool inside = cell.isValid() && area.contains(cell.center());
    const bool placed = fGrid.Placement() != fPlacedAt;
    for (auto &[kind, widget] : fEditors) {
        const bool shown = kind == active && inside;
        if (shown) {
            // An editor of another kind than last time is refreshed too, which covers one scrolled
            // back into view, since fPlacedKind was ekNone meanwhile.
            if (placed || kind != fPlacedKind)
                RefreshPropEditorWidget(*widget, fGrid.ReReadListOnDropDown());
            // Stays one pixel inside the cell and leaves the inset free at the right: a cell 200
            // wide with an inset of 20 gives an editor 178 wide.
            widget->setGeometry(cell.adjusted(1, 1, -1 - fGrid.EditorRightInset(), -1));
            widget->raise();
        }
        widget->setVisible(shown);
    }
    const bool invoke = fGrid.InvokeVisible() && inside;
    fInvoke->setVisible(invoke);
    if (invoke) {
        fInvoke->setText(fGrid.InvokeCaption());
        // QRect::right() is the last pixel inside, hence the 1: for a cell from 100 to 299 and a
        // button 20 wide, the button starts at 280 and ends flush.
        fInvoke->setGeometry(cell.right() - TObjectInspectorModel::InvokeButtonWidth + 1, cell.top(),
                             TObjectInspectorModel::InvokeButtonWidth, cell.height());
        fInvoke->raise();
    }
    // Focus moves only when the model asks for it on a new placement, so a redraw does not pull it
    // away from another window.
    if (placed && fGrid.FocusEditor() && inside && isVisible()) {
        if (QWidget *target = EditorWidget(active)) {
            target->setFocus();
            if (auto *edit = qobject_cast<QLineEdit *>(target))
                edit->selectAll();
        }
    }
    fPlacedAt = fGrid.Placement();
    fPlacedKind = inside ? active : TPropEditorKind::ekNone;
}

// For actions that may have altered a device: draws the rows and then tells the owner, if it
// listens. Render alone tells nobody.
void TFormActualExpected::Changed()
{
    Render();
    if (OnChanged)
        OnChanged();
}

// Halves the value panel, the odd pixel going to the expected side (301 gives 150 and 151).
// Dragging the inner handle therefore springs back to the middle. The editors follow, as their
// cell has moved without any change in the model.
void TFormActualExpected::SplitValues()
{
    const int width = fValueSplitter->width();
    fValueSplitter->setSizes({width / 2, width - width / 2});
    PlaceEditors();
}

// The dialog's result is not needed: done() has already handed the choice to the presenter. The
// redraw runs after a cancel as well.
void TFormActualExpected::SelectExpected()
{
    TFormSelectExpected dialog(fPresenter, this);
    DialogRunner().Run(dialog);
    Changed();
}

// Handles keys of the editors and wheel and presses on the three viewports. Returning true keeps
// the event from the widget it was meant for.
bool TFormActualExpected::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    switch (aEvent->type()) {
    case QEvent::KeyPress: {
        // Up and Down move the three grids from any editor but an open drop-down list.
        const int key = static_cast<QKeyEvent *>(aEvent)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            break;
        auto *list = qobject_cast<QComboBox *>(aWatched);
        if (list && list->view() && list->view()->isVisible())
            break;
        if (key == Qt::Key_Up)
            fGrid.MoveUp();
        else
            fGrid.MoveDown();
        return true;
    }
    case QEvent::Wheel:
        if (aWatched == fDesc->viewport() || aWatched == fActual->viewport()
            || aWatched == fExpected->viewport()) {
            // The shared bar turns the wheel into a row change, so all three tables move together
            // instead of one scrolling by itself.
            QApplication::sendEvent(fScrollBar, aEvent);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        for (QTableWidget *grid : {fDesc, fActual, fExpected}) {
            if (aWatched != grid->viewport())
                continue;
            const int row = grid->rowAt(static_cast<QMouseEvent *>(aEvent)->position().toPoint().y());
            // A press below the last row is swallowed and leaves the current row as it is.
            if (row < 0)
                return true;
            fGrid.SelectRow(row, grid == fDesc);
            // The model may stay on another row; the press then goes no further. A press on a
            // description only selects.
            if (grid != fDesc && row == fGrid.Row()) {
                fGrid.PressValue(row, grid == fActual ? csActual : csExpected);
                Changed();
            }
            return true;
        }
        break;
    default: break;
    }
    return QDialog::eventFilter(aWatched, aEvent);
}

// Asks the owner to dock the free window once its left edge reaches DockLeft. The visibility test
// keeps positioning before the window is shown from docking it.
void TFormActualExpected::moveEvent(QMoveEvent *aEvent)
{
    QDialog::moveEvent(aEvent);
    if (isWindow() && !fDocked && aEvent->pos().x() <= DockLeft && OnDockRequest && isVisible())
        OnDockRequest(*this);
}

// The values are halved before drawing, because Render reads the new cell places and viewport
// height. The constructor resizes before Build, but Qt delivers that event only when the window is
// shown, when the widgets exist.
void TFormActualExpected::resizeEvent(QResizeEvent *aEvent)
{
    QDialog::resizeEvent(aEvent);
    SplitValues();
    Render();
}

void TFormActualExpected::showEvent(QShowEvent *aEvent)
{
    QDialog::showEvent(aEvent);
    Render(); // the cells have their places only once the window is laid out
}

// Coming back to the window redraws it, as the values may have changed while another window was
// active.
void TFormActualExpected::changeEvent(QEvent *aEvent)
{
    QDialog::changeEvent(aEvent);
    if (aEvent->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow())
        Render();
    else
        fGrid.Editors().ValidateValues(); // what was typed is kept when the user turns to the map
}

// ---- Select Expected ----

TFormSelectExpected::TFormSelectExpected(TComparisonPresenter &aPresenter, QWidget *aParent)
    : QDialog(aParent), fPresenter(aPresenter), fCandidates(aPresenter.Candidates())
{
    // The candidates were taken once, on construction. Grid row 0 is the header and row r + 1
    // shows candidate r; done() relies on this order to find the device again.
    setObjectName(QStringLiteral("FormSelectExpected"));
    setWindowTitle(TComparisonGrid::SelectCaption());
    fGrid = new TNRVColorStringGrid;
    fGrid->setObjectName(QStringLiteral("DeviceGrid"));
    fGrid->SetFixedCols(0);
    fGrid->FixedColor = QColor(192, 192, 192);
    fGrid->Options = goRowSelect;
    fGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QStringList header = TComparisonPresenter::CandidateHeader();
    std::vector<QStringList> rows;
    for (const TExpectedCandidate &candidate : fCandidates)
        rows.push_back(candidate.Cells);
    fGrid->SetColCount(int(header.size()));
    fGrid->SetRowCount(1 + int(rows.size()));
    for (int c = 0; c < header.size(); ++c)
        fGrid->SetCells(c, 0, header.at(c));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[size_t(r)].size(); ++c)
            fGrid->SetCells(c, r + 1, rows[size_t(r)].at(c));
    const QFontMetrics metrics(fGrid->font());
    // Measured in the grid's own font, so the font has to be set before this point.
    const std::vector<int> widths =
        GrowingColumnWidths(header, rows, [&](const QString &aText) { return metrics.horizontalAdvance(aText); });
    // The 75 is the room beyond the columns: widths of 100 and 150 open the dialog 325 wide.
    int width = 75;
    for (int c = 0; c < int(widths.size()); ++c) {
        fGrid->SetColWidths(c, widths[size_t(c)]);
        width += widths[size_t(c)];
    }
    // The first candidate is current at the start, so OK takes it directly; an empty list has no
    // row 1.
    if (!rows.empty())
        fGrid->SetCurrentCell(0, 1);

    auto *ok = new QPushButton(TranslateText(QStringLiteral("OK")));
    ok->setObjectName(QStringLiteral("btnOk"));
    auto *cancel = new QPushButton(TranslateText(QStringLiteral("Cancel")));
    auto *help = new QPushButton(TranslateText(QStringLiteral("&Help")));
    help->setVisible(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // OK and Cancel together at the right, as in every dialog; the hidden Help takes no room.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fGrid, 1);
    layout->addLayout(buttons);
    resize(width, 300);
}

// Accept and reject both end here, so the choice is applied in one place before the dialog closes.
// Grid row 3 stands for candidate 2. When the presenter refuses the device, the dialog still
// closes, but as cancelled.
void TFormSelectExpected::done(int aResult)
{
    if (aResult == QDialog::Accepted) {
        const int row = fGrid->Row() - 1;
        // Only the header row: nothing to choose, the dialog ends as cancelled.
        if (row < 0 || row >= int(fCandidates.size())
            || !fPresenter.SelectExpected(fCandidates[size_t(row)].Device))
            aResult = QDialog::Rejected;
    }
    QDialog::done(aResult);
}
