#include "editors/forms/EventNotificationForm.h"

#include "editors/forms/PropEditor.h"
#include "editors/forms/PropFrameCoder.h"
#include "editors/forms/PropFrameIPAccounts.h"
#include "foundation/forms/Clrgrid.h"

#include <QEvent>
#include <QHeaderView>
#include <QVBoxLayout>

using K = TNotificationCellEditor;

TFormEventNotification::TFormEventNotification(IHelpViewer &aHelp, TUserPrompt &aPrompt, QWidget *aParent)
    : QWidget(aParent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint), fModel(aHelp, aPrompt)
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
    fGrid->OnGetCellColor = [this](TNRVColorStringGrid *, int aRow, int aCol, TGridDrawState, QBrush &aBrush,
                                   TGridFont &) {
        if (aRow >= 1 && fModel.CellFlagged(aCol, aRow))
            aBrush = QBrush(TEventNotificationModel::FlagColour());
    };
    connect(fGrid, &QTableWidget::currentCellChanged, this, [this](int aRow, int aCol, int, int) {
        if (!fRendering)
            fModel.SelectCell(aCol, aRow);
    });
    connect(fGrid, &QTableWidget::cellClicked, this, [this](int aRow, int aCol) {
        if (!fRendering && aCol == fModel.Col() && aRow == fModel.Row())
            fModel.SelectCell(aCol, aRow); // a new selection of the same cell opens its editor again
    });

    auto makeEdit = [this](K aKind, const char *aName) {
        auto *edit = new TPropBaseEditor(fModel.Editor(aKind), fGrid->viewport());
        edit->setObjectName(QString::fromLatin1(aName));
        edit->hide();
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

    fModel.OnChange = [this] { Refresh(); };
    Refresh();
}

TFormEventNotification::~TFormEventNotification()
{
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
    if (!parentWidget() || isWindow())
        resize(width(), fModel.ClientHeight());
    Q_UNUSED(rows);
}

void TFormEventNotification::Embed(QWidget *aParent)
{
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
    if (cols > 0 && !fBuiltColumns) {
        const QList<int> widths = fModel.ColumnWidths(fGrid->viewport()->width() > 100
                                                          ? fGrid->viewport()->width()
                                                          : TEventNotificationModel::kClientWidth);
        for (int c = 0; c < cols; ++c)
            fGrid->SetColWidths(c, widths[c]);
        fBuiltColumns = true;
    }
    RefreshCells();
    if (fModel.Row() >= 1 && fModel.Row() < fModel.RowCount())
        fGrid->SetCurrentCell(fModel.Col(), fModel.Row());
    fGrid->viewport()->update();
    fRendering = false;
    PlaceEditor();
}

void TFormEventNotification::RefreshCells()
{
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
    QRect r = geometry();
    const int left = qMax(0, qMin(r.left(), parent->width() - r.width()));
    const int top = qMax(0, qMin(r.top(), parent->height() - r.height()));
    if (left != r.left() || top != r.top())
        move(left, top);
}
