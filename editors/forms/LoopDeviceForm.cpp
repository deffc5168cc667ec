/*
 * Shows a panel's loop devices as tabbed grids, with a list of models to add from, an object
 * inspector and a notification pane beside them. User input goes to the TLoopDeviceModel, which
 * reports back through OnChange; Refresh then redraws the active page from the model, so the
 * widgets hold no state of their own that counts. While Refresh runs, fRendering stops the
 * widgets' change signals from being taken for user input. Grid numbers and model rows start at 1,
 * tab indexes and table rows at 0, so nearly every crossing between the two adds or subtracts one.
 */
#include "editors/forms/LoopDeviceForm.h"

#include "devices/PropDevice.h"
#include "editors/forms/EventNotificationForm.h"
#include "editors/forms/LoopDeviceNumericForm.h"
#include "editors/forms/ObjectInspectorForm.h"
#include "editors/forms/PropEditor.h"
#include "foundation/forms/DialogRunner.h"
#include "foundation/DeferredDispatcher.h"
#include "foundation/WindowMessages.h"
#include "foundation/forms/WebHelpForm.h"
#include "panels/KAVPanel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QWheelEvent>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Both tables are indexed by grid number minus one, detectors before modules for each loop: grid 3
// is index 2, "sgLoop2Detectors". The order must match the model's grid numbers.
const char *const kGridNames[] = {"sgLoop1Detectors", "sgLoop1Modules", "sgLoop2Detectors", "sgLoop2Modules",
                                  "sgLoop3Detectors", "sgLoop3Modules", "sgLoop4Detectors", "sgLoop4Modules"};
const char *const kPageNames[] = {"tsLoop1Detectors", "tsLoop1Modules", "tsLoop2Detectors", "tsLoop2Modules",
                                  "tsLoop3Detectors", "tsLoop3Modules", "tsLoop4Detectors", "tsLoop4Modules"};
} // namespace

// Marks a drag that carries a grid row, its data being the model row as decimal text. A drag from
// a model list lacks this format, which is how Dropped tells the two apart.
QString TFormConfig::RowMimeType()
{
    return QStringLiteral("application/x-qelt-loop-device-row");
}

TFormConfig::TFormConfig(TKAVPanel &aPanel, const TLoopDeviceWindowDeps &aDeps, QWidget *aParent)
    : QDialog(aParent,
              Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      fModel(std::make_unique<TLoopDeviceModel>(aPanel, aDeps.Catalogue, aDeps.Prompt, aDeps.Channel, aDeps.Role))
{
    setObjectName(QStringLiteral("FormConfig"));
    setWindowTitle(TLoopDeviceModel::Caption());
    // This is the size the window falls back to when restored, since ShowDeviceConfigurationForm
    // opens it maximised.
    resize(1200, 800);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto *client = new QVBoxLayout;
    body->addLayout(client, 1);
    fPages = new QTabWidget(this);
    fPages->setObjectName(QStringLiteral("pcDeviceConfig"));
    client->addWidget(fPages, 1);
    for (int g = 1; g <= kLoopDeviceGrids; ++g)
        BuildPage(g);

    auto *notification = new QWidget(this);
    notification->setObjectName(QStringLiteral("pnlNotification"));
    notification->setFixedHeight(200);
    auto *notificationLayout = new QVBoxLayout(notification);
    notificationLayout->setContentsMargins(0, 0, 0, 0);
    notificationLayout->addWidget(new QLabel(TLoopDeviceModel::NotificationsCaption(), notification));
    client->addWidget(notification);

    auto *command = new QWidget(this);
    command->setObjectName(QStringLiteral("pnlCommand"));
    auto *commandLayout = new QHBoxLayout(command);
    const auto button = [&](const QString &aText, const char *aName) {
        auto *b = new QPushButton(aText, command);
        b->setObjectName(QString::fromLatin1(aName));
        // A push button in a QDialog is auto-default unless told otherwise, and Enter pressed in a
        // field would then click one of these.
        b->setAutoDefault(false);
        commandLayout->addWidget(b);
        return b;
    };
    fChangeAddress = button(TLoopDeviceModel::ChangeAddressCaption(), "btnChangeAddress");
    fAddDevice = button(TLoopDeviceModel::AddDeviceCaption(), "btnAddDevice");
    fSelectAll = button(TLoopDeviceModel::SelectAllCaption(), "btnSelectAll");
    fDeleteSelected = button(TLoopDeviceModel::DeleteSelectedCaption(), "btnDeleteSelected");
    commandLayout->addStretch();
    QPushButton *close = button(TLoopDeviceModel::CloseCaption(), "btnClose");
    client->addWidget(command);

    auto *right = new QWidget(this);
    right->setObjectName(QStringLiteral("pnlDeviceConfigObjectInspector"));
    right->setFixedWidth(TLoopDeviceModel::kInspectorWidth);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *propertyPages = new QTabWidget(right);
    propertyPages->setObjectName(QStringLiteral("pcPropertyCorrelation"));
    // Created without a parent; addTab below gives it one, and with it an owner that deletes it.
    fInspector = new TFormObjectInspector(aDeps.HelpAddress, aDeps.Prompt, aDeps.Services);
    fInspector->HideObjectDescriptor();
    propertyPages->addTab(fInspector, TLoopDeviceModel::PropertiesCaption());
    propertyPages->widget(0)->setObjectName(QStringLiteral("tsProperties"));
    rightLayout->addWidget(propertyPages);
    body->addWidget(right);
    fInspector->Model().OnShowError = [this](TPropEditorModel &, const QString &aText) {
        fModel->ShowErrorDeferred(aText);
    };

    // The notification pane borrows the help viewer of the inspector's help window, so the
    // inspector has to be built first.
    fNotification = new TFormEventNotification(fInspector->HelpWindow().Viewer(), aDeps.Prompt);
    fNotification->Embed(notification);
    notificationLayout->addWidget(fNotification, 1);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    fStatusTotal = new QLabel(status);
    fStatusLoop = new QLabel(status);
    status->addWidget(fStatusTotal, 1);
    status->addWidget(fStatusLoop, 1);
    outer->addWidget(status);

    // One pair of in-cell editors serves all the grids. They are children of the dialog, not of a
    // table, so PlaceEditors has to map the cell's position and raise them above the pages.
    fEnumEditor = new TPropEnumEditor(fModel->EnumEditor(), this);
    fEnumEditor->setObjectName(QStringLiteral("PropEnumEditor"));
    fEnumEditor->hide();
    fStringEditor = new TPropBaseEditor(fModel->StringEditor(), this);
    fStringEditor->setObjectName(QStringLiteral("PropStringEditor"));
    fStringEditor->hide();
    // Makes a handler bound to one direction, so that the movement keys of an in-cell editor move
    // the same model cursor as the keys pressed in the grid itself.
    const auto move = [this](TLoopDeviceModel::TMove aMove) {
        return [this, aMove](TPropEditorModel &) { fModel->MoveCursor(aMove); };
    };
    for (TPropEditorModel *m : {static_cast<TPropEditorModel *>(&fModel->EnumEditor()),
                                static_cast<TPropEditorModel *>(&fModel->StringEditor())}) {
        m->OnMoveUp = move(TLoopDeviceModel::TMove::mvUp);
        m->OnMoveDown = move(TLoopDeviceModel::TMove::mvDown);
        m->OnMoveLeft = move(TLoopDeviceModel::TMove::mvLeft);
        m->OnMoveRight = move(TLoopDeviceModel::TMove::mvRight);
    }

    // Connected after the pages are built, so the tab that becomes current while they are being
    // added does not reach the model.
    connect(fPages, &QTabWidget::currentChanged, this, [this](int aIndex) {
        if (!fRendering)
            fModel->SetActiveGrid(aIndex + 1);
    });
    connect(fChangeAddress, &QPushButton::clicked, this, [this] { fModel->ChangeAddress(); });
    connect(fAddDevice, &QPushButton::clicked, this, [this] { fModel->AddDevice(); });
    connect(fSelectAll, &QPushButton::clicked, this, [this] { fModel->SelectAll(); });
    connect(fDeleteSelected, &QPushButton::clicked, this, [this] { fModel->DeleteSelected(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    fModel->NumericEntry = [this](const QString &aTitle, int &aValue, int aMax, int aMin) {
        return TFormNumeric::ShowNumericEntry(aTitle, aValue, aMax, aMin, this);
    };
    fModel->OnShowHelp = [this](const QString &aTopic) {
        IHelpViewer &help = fInspector->HelpWindow().Viewer();
        help.ShowHelp(help.HelpTopicBase() + aTopic);
    };
    // Set only now because Refresh touches every widget made above; the direct call then draws the
    // first state.
    fModel->OnChange = [this] { Refresh(); };
    Refresh();
}

// The order matters. The callbacks go first, so that nothing done below can start a Refresh on a
// half-dismantled window. Then the editors, the inspector and the notification pane let go of the
// objects they show. fModel is destroyed right after this body, but the base class deletes the
// remaining child widgets only later, so a widget that works on the model must be gone by the end
// of it.
TFormConfig::~TFormConfig()
{
    fModel->OnChange = nullptr;
    fModel->OnShowHelp = nullptr;
    fModel->EnumEditor().SetPropObject(nullptr);
    fModel->StringEditor().SetPropObject(nullptr);
    fInspector->SetProp(nullptr);
    fNotification->Clear();
    // The in-grid editors work on the presenter's editor models: they go before the presenter does.
    delete fEnumEditor;
    delete fStringEditor;
}

// Builds the page of one grid and stores its widgets under index aGrid - 1. Called once for each
// grid in rising order, because the tab index must be the grid number minus one.
void TFormConfig::BuildPage(int aGrid)
{
    const size_t i = size_t(aGrid - 1);
    auto *page = new QWidget(fPages);
    page->setObjectName(QString::fromLatin1(kPageNames[i]));
    auto *layout = new QHBoxLayout(page);

    auto *left = new QVBoxLayout;
    auto *quantityRow = new QHBoxLayout;
    quantityRow->addWidget(new QLabel(TLoopDeviceModel::QuantityCaption(), page));
    fQuantity[i] = new QLineEdit(QStringLiteral("1"), page);
    fQuantity[i]->setObjectName(QStringLiteral("edGrid%1Quantity").arg(aGrid));
    fQuantity[i]->setMaxLength(TLoopDeviceModel::kQuantityDigits);
    // The pattern also accepts an empty text, so the field can be cleared while typing; the model
    // gets that empty text through SetQuantityText.
    fQuantity[i]->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), fQuantity[i]));
    fQuantity[i]->setFixedWidth(48);
    fUpDown[i] = new QSpinBox(page);
    fUpDown[i]->setObjectName(QStringLiteral("UpDown%1").arg(aGrid));
    // At this width only the arrows have room; the number itself is shown and typed in the line
    // edit, and the two are kept in step through the model.
    fUpDown[i]->setFixedWidth(18);
    fUpDown[i]->setMinimum(1);
    fUpDown[i]->setMaximum(fModel->QuantityMax(aGrid));
    // The arrows sit against the field, as one control.
    auto *quantityField = new QHBoxLayout;
    quantityField->setSpacing(0);
    quantityField->addWidget(fQuantity[i]);
    quantityField->addWidget(fUpDown[i]);
    quantityRow->addLayout(quantityField);
    quantityRow->addStretch();
    left->addLayout(quantityRow);
    auto *models = new QGroupBox(TLoopDeviceModel::ModelsCaption(), page);
    auto *modelsLayout = new QVBoxLayout(models);
    fModelLists[i] = new QListWidget(models);
    // Swaps the "sg" prefix: "sgLoop1Detectors" gives the list "lvLoop1Detectors".
    fModelLists[i]->setObjectName(QString::fromLatin1(kGridNames[i]).replace(0, 2, QStringLiteral("lv")));
    fModelLists[i]->setDragEnabled(true);
    for (const TLoopModelItem &item : fModel->Models(aGrid))
        fModelLists[i]->addItem(item.Caption);
    modelsLayout->addWidget(fModelLists[i]);
    left->addWidget(models, 1);
    layout->addLayout(left);

    auto *devices = new QGroupBox(TLoopDeviceModel::DevicesCaption(), page);
    auto *devicesLayout = new QVBoxLayout(devices);
    QTableWidget *grid = fGrids[i] = new QTableWidget(devices);
    grid->setObjectName(QString::fromLatin1(kGridNames[i]));
    grid->setColumnCount(TLoopDeviceModel::kColumns);
    // The model counts the title row as row 0, while the table keeps its titles in a separate
    // header: a model count of 100 makes 99 table rows.
    grid->setRowCount(fModel->RowCount(aGrid) - 1);
    QStringList titles;
    for (int c = 0; c < TLoopDeviceModel::kColumns; ++c)
        titles << TLoopDeviceModel::ColumnTitle(c);
    grid->setHorizontalHeaderLabels(titles);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(TLoopDeviceModel::kRowHeight);
    // The table's own editing, selection and Tab handling are switched off, because the model
    // decides all three: PlaceEditors shows the editors, FillGrid paints the selected rows and
    // eventFilter moves the cursor.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setTabKeyNavigation(false);
    grid->setAcceptDrops(true);
    grid->viewport()->setAcceptDrops(true);
    // Both objects are needed: keys and focus changes go to the table, while mouse, wheel and drag
    // events go to its viewport.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    devicesLayout->addWidget(grid);
    layout->addWidget(devices, 3);
    fPages->addTab(page, fModel->PageCaption(aGrid));

    connect(fModelLists[i], &QListWidget::currentRowChanged, this, [this](int aRow) {
        if (!fRendering)
            fModel->SelectModel(aRow);
    });
    // textEdited is not emitted by setText, so unlike the spin box below this needs no fRendering
    // test.
    connect(fQuantity[i], &QLineEdit::textEdited, this,
            [this](const QString &aText) { fModel->SetQuantityText(aText); });
    connect(fUpDown[i], &QSpinBox::valueChanged, this, [this](int aValue) {
        if (!fRendering)
            fModel->SetQuantityText(QString::number(aValue));
    });
    // cellClicked does not tell which modifier keys were down, so it uses the Ctrl state that
    // eventFilter noted at the press.
    connect(grid, &QTableWidget::cellClicked, this,
            [this](int aRow, int aCol) { fModel->SelectCell(aCol, aRow + 1, fCtrl); });
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!fRendering)
            fModel->GridScrolled();
    });
}

// Accepting, rejecting and closing the dialog all end here. The pending edit is validated first;
// if that posts an error message, sendPostedEvents delivers it now, while the window still exists,
// instead of after the dialog has gone. Only this one message type for this one receiver is sent
// early.
void TFormConfig::done(int aResult)
{
    fInspector->ValidateEdit();
    QCoreApplication::sendPostedEvents(&fModel->Messages(),
                                       QEvent::User + FormConfigMessages::WM_CONFIG_SHOW_ERROR);
    QDialog::done(aResult);
}

// Finds the grid that a table or its viewport belongs to, or 0 for anything else. BuildPage
// installs the filters after storing the table, so the search meets the match before it comes to
// pages that are not built yet.
int TFormConfig::GridOf(QObject *aWatched) const
{
    for (int g = 1; g <= kLoopDeviceGrids; ++g)
        if (fGrids[size_t(g - 1)] == aWatched || fGrids[size_t(g - 1)]->viewport() == aWatched)
            return g;
    return 0;
}

bool TFormConfig::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    const int g = GridOf(aWatched);
    if (g == 0)
        return QDialog::eventFilter(aWatched, aEvent);
    QTableWidget *grid = fGrids[size_t(g - 1)];
    switch (aEvent->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(aEvent);
        using M = TLoopDeviceModel::TMove;
        // Returning true keeps these keys from the table, which would otherwise move its own
        // current cell apart from the model's cursor. Shift+Tab usually arrives as Key_Backtab,
        // but a Key_Tab with Shift is taken the same way.
        switch (key->key()) {
        case Qt::Key_Tab:
            fModel->MoveCursor(key->modifiers() & Qt::ShiftModifier ? M::mvLeft : M::mvRight);
            return true;
        case Qt::Key_Backtab: fModel->MoveCursor(M::mvLeft); return true;
        case Qt::Key_Left: fModel->MoveCursor(M::mvLeft); return true;
        case Qt::Key_Right: fModel->MoveCursor(M::mvRight); return true;
        case Qt::Key_Up: fModel->MoveCursor(M::mvUp); return true;
        case Qt::Key_Down: fModel->MoveCursor(M::mvDown); return true;
        default: return false;
        }
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(aEvent);
        fCtrl = mouse->modifiers() & Qt::ControlModifier;
        // rowAt gives -1 below the last row, which becomes 0 here and fails the row test, so the
        // model is not asked for a device there.
        const int row = grid->rowAt(mouse->position().toPoint().y()) + 1;
        const int col = grid->columnAt(mouse->position().toPoint().x());
        if (col == 0 && row >= 1 && fModel->RowDevice(g, row) && fModel->CanDrop()) {
            // The address cell starts dragging the row at once.
            fModel->SelectCell(1, row, false);
            auto *drag = new QDrag(grid);
            auto *mime = new QMimeData;
            mime->setData(RowMimeType(), QByteArray::number(row));
            drag->setMimeData(mime);
            // exec returns only when the drag has ended, so a drop on a grid is handled inside
            // this call. The press is then swallowed and the table does not start a click of its
            // own.
            drag->exec(Qt::MoveAction);
            return true;
        }
        return false;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // The cast also holds for DragEnter, as QDragEnterEvent derives from QDragMoveEvent. The
        // source is null for a drag from another application, which is then refused unless it
        // carries the row format.
        auto *drag = static_cast<QDragMoveEvent *>(aEvent);
        const bool fromList = qobject_cast<QListWidget *>(drag->source()) != nullptr;
        if (fModel->CanDrop() && (fromList || drag->mimeData()->hasFormat(RowMimeType())))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(aEvent);
        Dropped(g, drop->position().toPoint(), *drop->mimeData(), drop->source());
        drop->acceptProposedAction();
        return true;
    }
    case QEvent::Wheel: {
        // Over the focused grid the wheel moves one row (away from the user: up); an unfocused grid
        // swallows it. A drop waits for a cell to be chosen again after the grid scrolled.
        using M = TLoopDeviceModel::TMove;
        const int dy = static_cast<QWheelEvent *>(aEvent)->angleDelta().y();
        // Only the sign of dy counts: 120 and 360 both move the cursor one row up. A purely
        // horizontal turn has dy 0 and moves nothing.
        if (grid->hasFocus() && dy != 0) {
            fModel->MoveCursor(dy > 0 ? M::mvUp : M::mvDown);
            fModel->GridScrolled();
        }
        return true;
    }
    case QEvent::FocusOut: fModel->GridLeft(); return false;
    case QEvent::Resize:
        // The table and its viewport both report resizes; the columns are fitted to the viewport's
        // width, so only that one matters. The editors follow, since their cell may have moved.
        if (aWatched == grid->viewport()) {
            SetColumnWidths(g);
            PlaceEditors();
        }
        return false;
    default: return false;
    }
}

// Turns the drop position into a model row and hands the drop on. Below the last row rowAt gives
// -1, so row is 0 and nothing happens. The row format is tested first; otherwise the dragged model
// is the source list's current row, which is its index in the model's list for that page.
void TFormConfig::Dropped(int aGrid, QPoint aPos, const QMimeData &aMime, QObject *aSource)
{
    const int row = fGrids[size_t(aGrid - 1)]->rowAt(aPos.y()) + 1;
    if (row < 1)
        return;
    if (aMime.hasFormat(RowMimeType()))
        fModel->DropDevice(aMime.data(RowMimeType()).toInt(), row);
    else if (auto *list = qobject_cast<QListWidget *>(aSource))
        fModel->DropModel(list->currentRow(), row);
}

// Copies texts and colours of one grid from the model. Items are created the first time a cell is
// filled and reused afterwards, so a refresh does not rebuild the table. The widths come last
// because they are measured from the new texts.
void TFormConfig::FillGrid(int aGrid)
{
    QTableWidget *grid = fGrids[size_t(aGrid - 1)];
    const int rows = fModel->RowCount(aGrid) - 1;
    if (grid->rowCount() != rows)
        grid->setRowCount(rows);
    const QPalette palette = grid->palette();
    for (int r = 1; r <= rows; ++r) {
        const bool selected = fModel->RowSelected(aGrid, r);
        for (int c = 0; c < TLoopDeviceModel::kColumns; ++c) {
            QTableWidgetItem *item = grid->item(r - 1, c);
            if (!item) {
                item = new QTableWidgetItem;
                grid->setItem(r - 1, c, item);
            }
            item->setText(fModel->CellText(aGrid, c, r));
            item->setBackground(selected ? palette.highlight() : palette.base());
            item->setForeground(selected ? palette.highlightedText() : palette.text());
        }
    }
    SetColumnWidths(aGrid);
}

// Starts from the model's shares of the viewport width and then moves pixels between columns in
// two passes. Both passes take from one column exactly what they give to another, so the total
// stays the same until the minimum width is applied at the end.
void TFormConfig::SetColumnWidths(int aGrid)
{
    QTableWidget *grid = fGrids[size_t(aGrid - 1)];
    QList<int> widths = TLoopDeviceModel::ColumnWidths(grid->viewport()->width());
    // A column whose texts (its title among them) need more than its share takes it from "Device Type"
    // as far as that column's own texts leave room: no message line is cut while the type has space.
    QList<int> needs;
    const QFontMetrics metrics = grid->fontMetrics();
    // Qt's item painting leaves the focus frame margin plus one pixel on each side of the text;
    // two more are added as slack. A margin of 2 gives 2 * 3 + 2 = 8.
    const int padding = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 2;
    for (int c = 0; c < widths.size(); ++c) {
        int need =
            grid->horizontalHeader()->fontMetrics().horizontalAdvance(TLoopDeviceModel::ColumnTitle(c)) + 12;
        // A table that has not been filled yet has no items, so only the title counts for it.
        for (int r = 0; r < grid->rowCount(); ++r)
            if (const QTableWidgetItem *item = grid->item(r, c))
                need = std::max(need, metrics.horizontalAdvance(item->text()) + padding);
        needs << need;
    }
    constexpr int kType = 2;
    for (int c = 0; c < widths.size(); ++c) {
        if (c == kType || needs[c] <= widths[c])
            continue;
        // With the type column at 300 and needing 250, the spare is 50; a column at 100 that needs
        // 120 takes 20, leaving 120 and 280. Columns to the left are served first when the spare
        // runs short.
        const int spare = std::max(0, widths[kType] - needs[kType]);
        const int taken = std::min(spare, needs[c] - widths[c]);
        widths[c] += taken;
        widths[kType] -= taken;
    }
    // The address names the row: it is never cut. What it still lacks comes from the other columns,
    // the type first, each keeping the narrowest width a column has.
    constexpr int kNarrowest = 20;
    for (int c : {kType, 4, 3, 1}) {
        if (widths[0] >= needs[0])
            break;
        // Say the address has 40 and needs 70. A type column at 35 can give 15, column 4 at 30
        // gives 10, and column 3 gives the last 5 if it has them. The inner max keeps the upper
        // bound from going negative for a column already under 20, which std::clamp does not
        // allow.
        const int taken = std::clamp(needs[0] - widths[0], 0, std::max(0, widths[c] - kNarrowest));
        widths[0] += taken;
        widths[c] -= taken;
    }
    for (int c = 0; c < widths.size(); ++c)
        grid->setColumnWidth(c, std::max(kNarrowest, widths[c]));
}

// Reloads the inspector and the notification pane, but only when the model's generation number has
// changed. Refresh runs on every model change, and reloading each time would needlessly reset both
// views.
void TFormConfig::SyncViews()
{
    if (fGeneration == fModel->Generation())
        return;
    fGeneration = fModel->Generation();
    const QList<TPropDevice *> &inspected = fModel->Inspected();
    // SetProp replaces whatever was shown, and null empties the inspector; the other devices are
    // then added to the first, hence the loop from 1.
    fInspector->SetProp(inspected.isEmpty() ? nullptr : inspected.first());
    for (int k = 1; k < inspected.size(); ++k)
        fInspector->AddProp(inspected[k]);
    fNotification->Clear();
    // The list holds plain pointers taken from the devices' smart pointers and owns nothing, so
    // the pane must be cleared before those rows go away.
    TNotificationList rows;
    for (TPropDevice *d : fModel->Notified())
        for (const auto &row : d->Event_Notifications())
            rows << row.get();
    if (!rows.isEmpty())
        fNotification->AddProps(rows);
    fNotification->Refresh();
}

// Puts the editor the model asks for over the current cell and hides the other. Models and device
// types use the enumeration editor, and every other editable cell the string editor.
void TFormConfig::PlaceEditors()
{
    const int g = fModel->ActiveGrid();
    QTableWidget *grid = fGrids[size_t(g - 1)];
    const TLoopCellEditor editor = fModel->CellEditor();
    const int row = fModel->CurrentRow(g) - 1;
    const int col = fModel->CurrentCol(g);
    QWidget *shown = nullptr;
    if (editor == TLoopCellEditor::lcModel || editor == TLoopCellEditor::lcDeviceType) {
        fEnumEditor->Refresh(vrItems | vrText);
        shown = fEnumEditor;
    } else if (editor != TLoopCellEditor::lcNone) {
        fStringEditor->Refresh(vrText);
        shown = fStringEditor;
    }
    for (QWidget *w : {static_cast<QWidget *>(fEnumEditor), static_cast<QWidget *>(fStringEditor)})
        if (w != shown)
            w->hide();
    if (!shown || row < 0)
        return;
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    // visualRect is in viewport coordinates, so a cell scrolled out of view lies outside the
    // viewport's rectangle; without this test the editor would float over other parts of the
    // dialog.
    if (!grid->viewport()->rect().intersects(cell)) {
        shown->hide();
        return;
    }
    const QPoint at = grid->viewport()->mapTo(this, cell.topLeft());
    shown->setGeometry(at.x() + 2, at.y() + 1, grid->columnWidth(col), cell.height() + 1);
    shown->show();
    shown->raise();
}

// Draws the model's state into the widgets, filling only the active page's grid. A call made while
// one is running returns at once, which keeps a change caused by the drawing itself from
// recursing.
void TFormConfig::Refresh()
{
    if (fRendering)
        return;
    fRendering = true;
    const int active = fModel->ActiveGrid();
    for (int g = 1; g <= kLoopDeviceGrids; ++g) {
        fPages->setTabVisible(g - 1, fModel->PageVisible(g));
        fPages->setTabText(g - 1, fModel->PageCaption(g));
    }
    // Comes after the visibility loop, because hiding the current tab makes the tab widget choose
    // another one.
    fPages->setCurrentIndex(active - 1);
    const size_t i = size_t(active - 1);
    FillGrid(active);
    // Making a cell current can scroll the table; fRendering keeps that from being reported to the
    // model as a scroll by the user.
    if (fModel->CurrentRow(active) >= 1)
        fGrids[i]->setCurrentCell(fModel->CurrentRow(active) - 1, fModel->CurrentCol(active));
    fQuantity[i]->setText(fModel->QuantityText(active));
    // The maximum goes first because setValue limits to the range in force: with an old maximum of
    // 10, a quantity of 25 would be shown as 10.
    fUpDown[i]->setMaximum(fModel->QuantityMax(active));
    fUpDown[i]->setValue(fModel->Quantity());
    fModelLists[i]->setCurrentRow(fModel->SelectedModel(active));
    const bool editable = !fModel->ReadOnly();
    for (QWidget *w : {static_cast<QWidget *>(fChangeAddress), static_cast<QWidget *>(fAddDevice),
                       static_cast<QWidget *>(fSelectAll), static_cast<QWidget *>(fDeleteSelected),
                       static_cast<QWidget *>(fNotification)})
        w->setEnabled(editable);
    for (size_t k = 0; k < fGrids.size(); ++k) {
        fModelLists[k]->setEnabled(editable);
        fQuantity[k]->setEnabled(editable);
        fUpDown[k]->setEnabled(editable);
    }
    // The parent is the page area inside the tab widget, so the inspector is disabled with
    // everything in it.
    fInspector->parentWidget()->setEnabled(editable);
    fStatusTotal->setText(fModel->TotalDevicesText());
    fStatusLoop->setText(fModel->LoopDevicesText());
    // These two come last: the editor's place depends on the column widths, the current cell and
    // the scroll position set above.
    SyncViews();
    PlaceEditors();
    fRendering = false;
}

// Runs the window as a dialog and returns the runner's result. The form, and the model inside it,
// live only for this call, while the panel and what aDeps refers to must outlast it.
int ShowDeviceConfigurationForm(TKAVPanel &aPanel, const TLoopDeviceWindowDeps &aDeps, QWidget *aParent)
{
    TFormConfig form(aPanel, aDeps, aParent);
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    return DialogRunner().Run(form);
}
