/*
 * Draws the notification model as a grid and lays an editor over the selected cell. Selections and
 * clicks go to the model; its OnChange leads to Refresh(), which sets rows, texts and the current
 * cell and then has PlaceEditor() show the one editor the model names. The editors are created
 * once as children of the grid's viewport and afterwards only hidden, filled and moved. While
 * fRendering is set, the grid's own signals are not taken for a user's selection.
 */
#include "editors/forms/EventNotificationForm.h"

#include "editors/forms/PropEditor.h"
#include "editors/forms/PropFrameCoder.h"
#include "editors/forms/PropFrameIPAccounts.h"
#include "foundation/forms/Clrgrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>
#include <QVBoxLayout>

using K = TNotificationCellEditor;

TFormEventNotification::TFormEventNotification(IHelpViewer &aHelp, TUserPrompt &aPrompt, QWidget *aParent)
    : QWidget(aParent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      fModel(aHelp, aPrompt)
{
    setObjectName(QStringLiteral("FormEventNotification"));
    setWindowTitle(TEventNotificationModel::Caption());
    resize(TEventNotificationModel::kClientWidth, TEventNotificationModel::kClientHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fGrid = new TNRVColorStringGrid(this);
    fGrid->setObjectName(QStringLiteral("sgEventNotification"));
    fGrid->SetFixedCols(0);
    fGrid->SetFixedRows(1);
    fGrid->FixedColor = Qt::lightGray; // silver
    fGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(fGrid);
    fGrid->viewport()->installEventFilter(this);
    fGrid->OnGetCellColor = [this](TNRVColorStringGrid *, int aRow, int aCol, TGridDrawState, QBrush &aBrush,
                                   TGridFont &) {
        // Row 0 holds the titles and is never flagged. The grid passes row before column, the
        // model takes column before row.
        if (aRow >= 1 && fModel.CellFlagged(aCol, aRow))
            aBrush = QBrush(TEventNotificationModel::FlagColour());
    };
    connect(fGrid, &QTableWidget::currentCellChanged, this, [this](int aRow, int aCol, int, int) {
        if (!fRendering)
            fModel.SelectCell(aCol, aRow);
    });
    // A click on the cell that is already current raises no currentCellChanged, so it is caught
    // here.
    connect(fGrid, &QTableWidget::cellClicked, this, [this](int aRow, int aCol) {
        if (!fRendering && aCol == fModel.Col() && aRow == fModel.Row())
            fModel.SelectCell(aCol, aRow); // a new selection of the same cell opens its editor again
    });

    // As children of the viewport the editors share its coordinates, so a cell's rectangle can be
    // used for them unchanged.
    auto makeEdit = [this](K aKind, const char *aName) {
        auto *edit = new TPropBaseEditor(fModel.Editor(aKind), fGrid->viewport());
        edit->setObjectName(QString::fromLatin1(aName));
        edit->hide();
        // Only the texts are rewritten; a full Refresh() would hide and place the editors again
        // while the user is leaving one.
        connect(edit, &QLineEdit::editingFinished, this, [this] { RefreshCells(); });
        return edit;
    };
    fString = makeEdit(K::ceString, "fPropStringEditor");
    fInteger = makeEdit(K::ceInteger, "fPropIntegerEditor");
    fHex = makeEdit(K::ceHex, "fPropHexEditor");
    fCID = makeEdit(K::ceCID, "fPropCIDEditor");
    fEnum = new TPropEnumEditor(fModel.EnumEditor(), fGrid->viewport());
    fEnum->setObjectName(QStringLiteral("fPropEnumEditor"));
    fEnum->hide();
    connect(fEnum, &QComboBox::activated, this, [this] { RefreshCells(); });
    fCoder = new TPropFrameCoder(aPrompt, fGrid->viewport());
    fCoder->hide();
    fIPSelector = new TPropFrameIPAccounts(fGrid->viewport());
    fIPSelector->OnCustomExit = [this] { fModel.IPSelectorLeft(); };
    fCoder->OnMoveUp = fCoder->OnMoveDown = [] {}; // up and down do nothing in this grid

    // Comes last because Refresh() ends in PlaceEditor(), which touches all seven editors.
    fModel.OnChange = [this] { Refresh(); };
    Refresh();
}

TFormEventNotification::~TFormEventNotification()
{
    // The callback captures this widget, and the model member is destroyed only after this body.
    fModel.OnChange = nullptr;
}

void TFormEventNotification::Clear()
{
    fModel.Clear();
}

void TFormEventNotification::AddProps(const TNotificationList &aNotifications)
{
    fModel.AddProps(aNotifications);
    const int rows = fModel.RowCount();
    // Only a free-standing window follows the model's height; an embedded grid keeps the size its
    // host gives it.
    if (!parentWidget() || isWindow())
        resize(width(), fModel.ClientHeight());
    Q_UNUSED(rows);
}

void TFormEventNotification::Embed(QWidget *aParent)
{
    // Qt::Widget drops the tool-window flags set in the constructor, so the grid becomes an
    // ordinary child.
    setParent(aParent, Qt::Widget);
}

void TFormEventNotification::Refresh()
{
    fRendering = true;
    const int cols = fModel.ColumnCount();
    fGrid->SetColCount(cols);
    fGrid->SetRowCount(fModel.RowCount());
    fGrid->horizontalHeader()->hide();
    fGrid->verticalHeader()->hide();
    for (int r = 0; r < fModel.RowCount(); ++r)
        fGrid->SetRowHeights(r, TEventNotificationModel::kRowHeight);
    // The columns are built with the first rows, and sized again when other events are shown.
    QStringList events;
    for (int r = 1; r < fModel.RowCount(); ++r)
        events << fModel.CellText(0, r);
    // Compares the event names of column 0 with those last sized for, so editing a value does not
    // make the columns jump. Without columns nothing is marked as built, and the next call tries
    // again.
    if (cols > 0 && (!fBuiltColumns || events != fSizedFor)) {
        SizeColumns();
        fBuiltColumns = true;
        fSizedFor = events;
    }
    RefreshCells();
    // Skips the title row and positions past the end. The flag is still set here, so setting the
    // current cell does not call back into the model.
    if (fModel.Row() >= 1 && fModel.Row() < fModel.RowCount())
        fGrid->SetCurrentCell(fModel.Col(), fModel.Row());
    fGrid->viewport()->update();
    fRendering = false;
    // Placed last, since the cell's rectangle depends on the row heights and column widths set
    // above.
    PlaceEditor();
}

void TFormEventNotification::SizeColumns()
{
    // A viewport of 100 pixels or less is not used as a measure; the model's client width takes
    // its place.
    QList<int> widths = fModel.ColumnWidths(
        fGrid->viewport()->width() > 100 ? fGrid->viewport()->width() : TEventNotificationModel::kClientWidth);
    // The columns share the width evenly; one whose texts need more takes it from those with room to
    // spare, so no event name or value is cut while another column stands half empty.
    const QFontMetrics metrics = fGrid->fontMetrics();
    // Room on both sides of the text plus 4 pixels: a style margin of 2 gives 2 * (2 + 1) + 4 =
    // 10.
    const int margin = 2 * (fGrid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 4;
    QList<int> needs;
    for (int c = 0; c < widths.size(); ++c) {
        int need = metrics.horizontalAdvance(fModel.ColumnTitle(c)) + margin;
        for (int r = 1; r < fModel.RowCount(); ++r)
            need = std::max(need, metrics.horizontalAdvance(fModel.CellText(c, r)) + margin);
        needs << need;
    }
    // Each pass takes from the column with the most spare width, never below that column's own
    // need, so the total stays the same. Widths {100, 100, 100} with needs {150, 80, 60}: the
    // third gives 40, then the second gives 10, ending at {150, 90, 60}. A pass either meets the
    // need or uses up a donor, so the loop ends.
    for (int c = 0; c < widths.size(); ++c)
        while (widths[c] < needs[c]) {
            int donor = -1;
            for (int d = 0; d < widths.size(); ++d)
                if (d != c && widths[d] > needs[d]
                    && (donor < 0 || widths[d] - needs[d] > widths[donor] - needs[donor]))
                    donor = d;
            // No column has width to spare; this one stays narrower than its text.
            if (donor < 0)
                break;
            const int taken = std::min(needs[c] - widths[c], widths[donor] - needs[donor]);
            widths[c] += taken;
            widths[donor] -= taken;
        }
    for (int c = 0; c < widths.size(); ++c)
        fGrid->SetColWidths(c, widths[c]);
}

bool TFormEventNotification::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    // The columns share the grid's width, whatever width the window or its host gives it.
    if (aWatched == fGrid->viewport() && aEvent->type() == QEvent::Resize && fBuiltColumns) {
        const auto *resize = static_cast<QResizeEvent *>(aEvent);
        // A change of height alone leaves the columns as they are. After a new width the editor
        // has to follow its cell.
        if (resize->size().width() != resize->oldSize().width()) {
            SizeColumns();
            PlaceEditor();
        }
    }
    return QWidget::eventFilter(aWatched, aEvent);
}

void TFormEventNotification::RefreshCells()
{
    // The old value is put back instead of false, because Refresh() calls this with the flag set
    // and still needs it afterwards.
    const bool rendering = fRendering;
    fRendering = true;
    for (int c = 0; c < fModel.ColumnCount(); ++c) {
        fGrid->SetCells(c, 0, fModel.ColumnTitle(c));
        for (int r = 1; r < fModel.RowCount(); ++r)
            fGrid->SetCells(c, r, fModel.CellText(c, r));
    }
    fRendering = rendering;
}

void TFormEventNotification::PlaceEditor()
{
    // Hiding all of them first leaves at most one editor visible, and none when the model names
    // none.
    for (QWidget *w : std::initializer_list<QWidget *>{fString, fInteger, fHex, fCID, fEnum, fCoder, fIPSelector})
        w->hide();
    const K kind = fModel.ActiveEditor();
    if (kind == K::ceNone)
        return;
    QRect cell = fGrid->visualRect(fGrid->model()->index(fModel.Row(), fModel.Col()));
    cell.setWidth(cell.width() + 2);
    QWidget *editor = nullptr;
    switch (kind) {
    case K::ceString: editor = fString; break;
    case K::ceInteger: editor = fInteger; break;
    case K::ceHex: editor = fHex; break;
    case K::ceCID: editor = fCID; break;
    case K::ceEnum: editor = fEnum; break;
    // The coder and IP account editors keep their own size: they are loaded with the row's objects
    // and only moved to the cell's top left corner.
    case K::ceCoder:
        fCoder->AddProps(fModel.RowObjects(fModel.Row()));
        fCoder->move(cell.topLeft());
        fCoder->show();
        fCoder->Field(1).setFocus();
        return;
    case K::ceIPAccount:
        fIPSelector->AddProps(fModel.RowObjects(fModel.Row()));
        fIPSelector->move(cell.topLeft());
        fIPSelector->show();
        fIPSelector->raise();
        fIPSelector->TextEditor().setFocus();
        return;
    case K::ceNone: return;
    }
    // Past the switch the editor is fEnum or one of the four TPropBaseEditor fields, which is what
    // makes the cast valid.
    if (editor == fEnum)
        fEnum->Refresh(vrItems);
    else
        static_cast<TPropBaseEditor *>(editor)->Refresh(vrText | vrSelectAll);
    editor->setGeometry(cell);
    editor->show();
    editor->setFocus();
}

void TFormEventNotification::changeEvent(QEvent *aEvent)
{
    // An embedded grid is no window and keeps its editor when the host loses activation.
    if (aEvent->type() == QEvent::ActivationChange && !isActiveWindow() && isWindow()) {
        fModel.HideEditors(); // a deactivated window shows no editor
        PlaceEditor();
    }
    QWidget::changeEvent(aEvent);
}

void TFormEventNotification::moveEvent(QMoveEvent *aEvent)
{
    QWidget::moveEvent(aEvent);
    QWidget *parent = parentWidget();
    if (!parent || isWindow())
        return;
    // Keeps an embedded grid inside its parent: 668 wide in a parent of 800, its left edge stays
    // within 0 to 132. A grid larger than the parent goes to 0. The move() raises this event once
    // more, but the position then fits and nothing further happens.
    QRect r = geometry();
    const int left = qMax(0, qMin(r.left(), parent->width() - r.width()));
    const int top = qMax(0, qMin(r.top(), parent->height() - r.height()));
    if (left != r.left() || top != r.top())
        move(left, top);
}
