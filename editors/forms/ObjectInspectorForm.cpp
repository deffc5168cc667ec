/*
 * Shows the properties of the selected objects as two grids side by side, captions and values,
 * with one editor laid over the value cell of the current row and a help pane below. The model
 * holds the state: mouse, wheel and key input is turned into model calls, the model answers
 * through OnChange, and Refresh draws everything again from it. PlaceEditorWidgets ends each
 * drawing pass, since editors, frames and side buttons float over the grid and belong to no
 * layout. The fRendering flag keeps changes made while drawing from coming back as user input. The
 * destructor takes the parts down in a fixed order because widgets and model point at each other.
 */
#include "editors/forms/ObjectInspectorForm.h"

#include "editors/IPRules.h"
#include "editors/forms/DaylightSavingForm.h"
#include "editors/forms/IPConfigurationForm.h"
#include "editors/forms/IPFrame.h"
#include "editors/forms/MemoForm.h"
#include "editors/forms/PropFrameCoder.h"
#include "editors/forms/PropFrameIPAccounts.h"
#include "editors/forms/PropEditor.h"
#include "editors/forms/PropGridWidgets.h"
#include "foundation/forms/ALed.h"
#include "foundation/forms/WebHelpForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The corner widget a marked scroll area is given (SetControl), taken away with the mark.
constexpr char kMarkCorner[] = "MarkCorner";

// The LEDs directly inside aControl. The LED has no meta-object of its own, so a typed child search
// would take every child widget for one: each child is checked for what it really is.
QList<ThhALed *> DirectLeds(QWidget &aControl)
{
    QList<ThhALed *> leds;
    for (QWidget *child : aControl.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (auto *led = dynamic_cast<ThhALed *>(child))
            leds << led;
    return leds;
}

using TModel = TObjectInspectorModel;

// The two glyphs of the reveal button: 0 while the value is masked (a closed eye), 1 while shown.
QIcon EyeIcon(bool aOpen)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    if (aOpen) {
        p.drawEllipse(QRectF(1.5, 4.5, 13, 7));
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(6, 6, 4, 4));
    } else {
        // Qt counts arc angles in sixteenths of a degree: the arc starts at 200 degrees and runs
        // 140 further to 340, the lower half of the ellipse, which gives a closed lid.
        p.drawArc(QRectF(1.5, 2, 13, 8), 200 * 16, 140 * 16);
        // Three lashes hang from the lid and spread outwards: the lower ends are shifted by -1.2,
        // 0 and 1.2 pixels for x = 4, 8 and 12.
        for (int x : {4, 8, 12})
            p.drawLine(QPointF(x, 10), QPointF(x + (x - 8) * 0.3, 13));
    }
    return QIcon(pixmap);
}

} // namespace

TFormObjectInspector::TFormObjectInspector(const THelpAddress &aHelpAddress, TUserPrompt &aPrompt,
                                           TInspectorServices aServices, QWidget *aParent)
    : QWidget(aParent)
{
    // The order of these steps matters: the model takes the help form's viewer, Build puts the
    // help form into the layout and wires the buttons to the model, and BuildEditors needs both
    // the model and pnlObjectDesc.
    FormWebHelp = new TFormWebHelp(aHelpAddress, this);
    FormWebHelp->setObjectName(QStringLiteral("FormWebHelp"));
    fModel = std::make_unique<TObjectInspectorModel>(FormWebHelp->Viewer(), aPrompt, std::move(aServices));
    Build();
    BuildEditors();
    fCoderFrame = new TPropFrameCoder(aPrompt, pnlObjectDesc);
    fCoderFrame->hide();
    fIPAccountsFrame = new TPropFrameIPAccounts(pnlObjectDesc);
    fIPAccountsFrame->OnCustomExit = [this] { fIPAccountsFrame->hide(); };
    // The two frames are editors over a row as the inspector's own are: an edit left open in them
    // is taken in, and follows its objects, by the same rule (TObjectInspectorModel::OpenEdit). A
    // frame is open while it is not hidden (also while the whole window is).
    {
        // The model keeps these callbacks longer than the frames may live (the destructor deletes
        // the accounts frame while the model still exists), so they hold a QPointer and report a
        // deleted frame as not open.
        QPointer<TPropFrameCoder> coder(fCoderFrame);
        TObjectInspectorModel::TFrameEditor frame;
        for (int i = 1; i <= 4; ++i)
            frame.Models.push_back(&fCoderFrame->FieldModel(i));
        frame.Open = [coder] { return coder && !coder->isHidden(); };
        frame.TakeIn = [coder] {
            if (coder)
                coder->TakeIn();
        };
        fModel->AddFrameEditor(std::move(frame));
    }
    {
        QPointer<TPropFrameIPAccounts> accounts(fIPAccountsFrame);
        TObjectInspectorModel::TFrameEditor frame;
        frame.Models.push_back(&fIPAccountsFrame->TextModel());
        frame.Open = [accounts] { return accounts && !accounts->isHidden(); };
        fModel->AddFrameEditor(std::move(frame));
    }
    fModel->MemoEditor().RunDialog = [this](const QString &aCaption, QStringList &aLines) {
        return TFormMemo::Execute(aCaption, aLines, this);
    };
    // The prompt is captured by reference here and below, so it has to outlive the inspector.
    fModel->OnDaylightSaving = [this, &aPrompt](const QList<TPropBase *> &aProps) {
        TFormDaylightSaving::Execute(aProps, aPrompt, this);
    };
    fModel->OnIPConfig = [this, &aPrompt](const QList<TPropBase *> &aProps) {
        TFormIPConfiguration::Execute(aProps, aPrompt, &IPRules::SubnetMaskValid, this);
    };
    // Hooked up only now that the widgets exist, because Refresh touches nearly all of them. The
    // call at the end of the constructor draws the first state.
    fModel->OnChange = [this] { Refresh(); };
    // A control marked for the object shown before is restored whenever another object is shown.
    fModel->OnPropSetting = [this] { RestoreControlColors(); };
    // The floated help window docks back when it is moved over the inspector.
    FormWebHelp->Model().OnDock = [this](bool &aDocked) { HelpDock(aDocked); };
    Refresh();
}

TFormObjectInspector::~TFormObjectInspector()
{
    // The callbacks into this window are cut before anything is deleted. Otherwise a model change
    // set off by an editor going away would call Refresh on a half-destroyed inspector.
    fModel->OnChange = nullptr;
    fModel->OnPropSetting = nullptr;
    if (FormWebHelp)
        FormWebHelp->Model().OnDock = nullptr;
    // Marked controls may belong to other windows and live on, so they get their colours back
    // while the list of them still exists.
    RestoreControlColors();
    // The editors go before the model they forward to (a focused one runs its exit step as it goes).
    for (auto &[kind, widget] : fEditors) {
        // The filter goes first, so that events sent during the deletion no longer reach
        // eventFilter, which walks fEditors and asks the model. Afterwards the model's editor
        // loses its view callback, as the widget behind it is gone.
        widget->removeEventFilter(this);
        delete widget;
        fModel->Editor(kind).OnViewChange = nullptr;
    }
    fEditors.clear();
    delete fIPAccountsFrame;
    // The IP frame is still a child widget and goes only in the QWidget destructor, after the
    // model member. Its callbacks are therefore cleared by hand while the model can still be
    // reached.
    fModel->IPFrame().OnFocusOctet = nullptr;
    for (int i = 0; i < 4; ++i)
        fModel->IPFrame().Octet(i).OnViewChange = nullptr;
    // A help pane floated, or docked in the owner's dock, goes with the inspector all the same, after
    // the model that shows pages in it (as one docked here goes after it with the inspector's
    // children).
    if (FormWebHelp && !isAncestorOf(FormWebHelp)) {
        fModel.reset();
        delete FormWebHelp.data();
    }
}

TFormWebHelp &TFormObjectInspector::HelpWindow()
{
    return *FormWebHelp;
}

void TFormObjectInspector::Build()
{
    setObjectName(QStringLiteral("FormObjectInspector"));
    setWindowTitle(TModel::Caption());
    // Without a parent the inspector is a floating tool window that stays on top. With one it is
    // an ordinary child, and the dragging and docking in eventFilter, which test isWindow, do not
    // apply.
    if (!parentWidget())
        setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumSize(TModel::MinWidth, TModel::MinHeight);
    resize(TModel::StartWidth, 460);

    PnlObjectInspector = new QFrame(this);
    PnlObjectInspector->setObjectName(QStringLiteral("PnlObjectInspector"));
    PnlObjectInspector->setFrameShape(QFrame::StyledPanel);
    PnlObjectInspector->setFixedHeight(TModel::DescriptorHeight);
    cbObjectDesc = new QComboBox(PnlObjectInspector);
    cbObjectDesc->setObjectName(QStringLiteral("cbObjectDesc"));
    cbObjectDesc->setEditable(false);
    auto *descLayout = new QHBoxLayout(PnlObjectInspector);
    descLayout->setContentsMargins(4, 4, 4, 4);
    descLayout->addWidget(cbObjectDesc);

    pnlObjectDesc = new QWidget(this);
    pnlObjectDesc->setObjectName(QStringLiteral("pnlObjectDesc"));
    SplitterHelp = new QSplitter(Qt::Vertical, pnlObjectDesc);
    SplitterHelp->setObjectName(QStringLiteral("SplitterHelp"));
    SplitterHelp->setChildrenCollapsible(false);

    pnlDescValue = new QWidget(SplitterHelp);
    pnlDescValue->setObjectName(QStringLiteral("pnlDescValue"));
    Splitter = new QSplitter(Qt::Horizontal, pnlDescValue);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->setChildrenCollapsible(false);
    Splitter->setHandleWidth(3);
    DrawGridPropDesc = MakePropGrid("DrawGridPropDesc", Splitter);
    DrawGridPropDesc->setMinimumWidth(TModel::DescMinWidth);
    DrawGridPropValue = MakePropGrid("DrawGridPropValue", Splitter);
    DrawGridPropValue->setMinimumWidth(TModel::ValueMinWidth);
    DrawGridPropValue->setItemDelegate(new TPropValueDelegate(DrawGridPropValue));
    Splitter->setSizes({110, 150});
    // The scroll bar stands outside the two grids and is shared by them. It counts rows, not
    // pixels, and moves the model's row, which both grids then follow.
    ScrollBar = new QScrollBar(Qt::Vertical, pnlDescValue);
    ScrollBar->setObjectName(QStringLiteral("ScrollBar"));
    ScrollBar->setPageStep(TModel::ScrollLargeChange);
    auto *gridLayout = new QHBoxLayout(pnlDescValue);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    gridLayout->addWidget(Splitter, 1);
    gridLayout->addWidget(ScrollBar);

    auto *helpPart = new QWidget(SplitterHelp);
    helpPart->setMinimumHeight(TModel::HelpSplitterMinSize);
    pnlHelpDesc = new QFrame(helpPart);
    pnlHelpDesc->setObjectName(QStringLiteral("pnlHelpDesc"));
    pnlHelpDesc->setFixedHeight(TModel::HelpBarHeight);
    pnlHelpDesc->setFrameShape(QFrame::StyledPanel);
    pnlHelpDesc->setCursor(Qt::PointingHandCursor);
    lblAdvisor = new QLabel(TModel::HelpCaption(), pnlHelpDesc);
    lblAdvisor->setObjectName(QStringLiteral("lblAdvisor"));
    sbMinimize = new QToolButton(pnlHelpDesc);
    sbMinimize->setObjectName(QStringLiteral("sbMinimize"));
    sbMinimize->setAutoRaise(true);
    sbMinimize->setArrowType(Qt::DownArrow);
    sbMinimize->setToolTip(TModel::MinimizeHint());
    sbMaxRestore = new QToolButton(pnlHelpDesc);
    sbMaxRestore->setObjectName(QStringLiteral("sbMaxRestore"));
    sbMaxRestore->setAutoRaise(true);
    sbMaxRestore->setArrowType(Qt::UpArrow);
    sbMaxRestore->setToolTip(TModel::MaximizeHint());
    auto *barLayout = new QHBoxLayout(pnlHelpDesc);
    barLayout->setContentsMargins(4, 0, 0, 0);
    barLayout->setSpacing(0);
    barLayout->addWidget(lblAdvisor, 1);
    barLayout->addWidget(sbMinimize);
    barLayout->addWidget(sbMaxRestore);
    pnlHelp = new QWidget(helpPart);
    pnlHelp->setObjectName(QStringLiteral("pnlHelp"));
    StatusBar = new QLabel(pnlHelp);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFrameShape(QFrame::StyledPanel);
    StatusBar->setCursor(Qt::PointingHandCursor);
    auto *helpLayout = new QVBoxLayout(pnlHelp);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    helpLayout->setSpacing(0);
    helpLayout->addWidget(FormWebHelp, 1);
    helpLayout->addWidget(StatusBar);
    // Here the help form has to be a pane of this layout, not a window of its own; FloatHelp later
    // gives it window flags again when it is pulled out.
    FormWebHelp->setWindowFlags(Qt::Widget);
    auto *helpPartLayout = new QVBoxLayout(helpPart);
    helpPartLayout->setContentsMargins(0, 0, 0, 0);
    helpPartLayout->setSpacing(0);
    helpPartLayout->addWidget(pnlHelpDesc);
    helpPartLayout->addWidget(pnlHelp, 1);
    SplitterHelp->setSizes({240, 120});

    auto *objectLayout = new QVBoxLayout(pnlObjectDesc);
    objectLayout->setContentsMargins(0, 0, 0, 0);
    objectLayout->addWidget(SplitterHelp);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PnlObjectInspector);
    lblEditRefused = new QLabel(this);
    lblEditRefused->setObjectName(QStringLiteral("lblEditRefused"));
    lblEditRefused->setWordWrap(true);
    lblEditRefused->setFrameShape(QFrame::StyledPanel);
    lblEditRefused->setMargin(4);
    lblEditRefused->hide();
    layout->addWidget(lblEditRefused);
    layout->addWidget(pnlObjectDesc, 1);

    // The three side buttons are children of pnlObjectDesc but of no layout. PlaceEditorWidgets
    // gives them their geometry over the current value cell and shows only those the row needs.
    ButtonInvoke = new QPushButton(QStringLiteral("..."), pnlObjectDesc);
    ButtonInvoke->setObjectName(QStringLiteral("ButtonInvoke"));
    QFont bold = ButtonInvoke->font();
    bold.setBold(true);
    ButtonInvoke->setFont(bold);
    ButtonInvoke->hide();
    ButtonRefresh = new QToolButton(pnlObjectDesc);
    ButtonRefresh->setObjectName(QStringLiteral("ButtonRefresh"));
    ButtonRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    ButtonRefresh->hide();
    BitBtnHideShow = new QToolButton(pnlObjectDesc);
    BitBtnHideShow->setObjectName(QStringLiteral("BitBtnHideShow"));
    BitBtnHideShow->hide();

    connect(ButtonInvoke, &QPushButton::clicked, this, [this] { fModel->Invoke(); });
    connect(ButtonRefresh, &QToolButton::clicked, this, [this] { fModel->GeneratePassword(); });
    connect(BitBtnHideShow, &QToolButton::clicked, this, [this] { fModel->ToggleKeyMask(); });
    // Render sets the current cells and the scroll bar itself, and those signals arrive here too.
    // Without the fRendering test in this and the next two handlers, drawing would select rows in
    // the model and start another refresh. A row of -1, sent when no cell is current, is ignored.
    connect(DrawGridPropDesc, &QTableWidget::currentCellChanged, this, [this](int aRow) {
        if (!fRendering && aRow >= 0)
            fModel->SelectCell(aRow);
    });
    connect(DrawGridPropValue, &QTableWidget::currentCellChanged, this, [this](int aRow) {
        if (!fRendering && aRow >= 0)
            fModel->SelectCell(aRow);
    });
    connect(ScrollBar, &QScrollBar::valueChanged, this, [this](int aValue) {
        if (!fRendering)
            fModel->ScrollTo(aValue);
    });
    connect(Splitter, &QSplitter::splitterMoved, this, [this] { PlaceEditorWidgets(); });
    connect(SplitterHelp, &QSplitter::splitterMoved, this, [this] { PlaceEditorWidgets(); });
    connect(sbMinimize, &QToolButton::clicked, this, [this] {
        // The splitter's children cannot collapse, so the help part asked for 0 keeps its minimum
        // height instead of vanishing. The grids change size without a refresh, hence the call
        // that places the editors again.
        SplitterHelp->setSizes({SplitterHelp->height(), 0});
        PlaceEditorWidgets();
    });
    connect(sbMaxRestore, &QToolButton::clicked, this, [this] {
        // The grids get half of the whole inspector's height and the help part the rest of the
        // splitter: with an inspector of 460 and a splitter of 420 pixels that is 230 and 190.
        SplitterHelp->setSizes({height() / 2, SplitterHelp->height() - height() / 2});
        PlaceEditorWidgets();
    });
    Splitter->installEventFilter(this);           // its width sets the caption column's
    PnlObjectInspector->installEventFilter(this); // the floating window's docking bar
    for (QWidget *watched : {DrawGridPropDesc->viewport(), DrawGridPropValue->viewport(),
                             static_cast<QWidget *>(DrawGridPropDesc), static_cast<QWidget *>(DrawGridPropValue),
                             static_cast<QWidget *>(pnlHelpDesc), static_cast<QWidget *>(StatusBar)})
        watched->installEventFilter(this);
}

void TFormObjectInspector::BuildEditors()
{
    // The widgets are parented to pnlObjectDesc, and all cell rectangles are mapped to that panel
    // before use. They start hidden and are watched so that eventFilter sees their keys and wheel
    // turns first.
    fEditors = MakePropEditorWidgets(*fModel, pnlObjectDesc,
                                     [this](TPropEditorKind aKind) { fModel->EditorLeft(aKind); });
    for (auto &[kind, widget] : fEditors) {
        widget->hide();
        widget->installEventFilter(this);
    }
    fIPFrame = new TPropFrameIP(fModel->IPFrame(), pnlObjectDesc);
    fIPFrame->hide();
}

QWidget *TFormObjectInspector::EditorWidget(TPropEditorKind aKind) const
{
    // A kind without a widget gives null, so callers have to test the result.
    const auto it = fEditors.find(aKind);
    return it == fEditors.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- Rendering

void TFormObjectInspector::Refresh()
{
    // Reading a value can run its owner's getter, which may show or hide rows and so ask for a
    // refresh while one is drawing: that request only marks the rows for one more pass.
    if (fRendering) {
        fRenderAgain = true;
        return;
    }
    fRendering = true;
    // Another pass follows only when a refresh was asked for during drawing and the grid's row
    // count no longer matches the model's. The limit of three ends the loop even if a getter shows
    // and hides rows on every read. fRendering stays set across the passes, so nested requests
    // never recurse.
    for (int pass = 0; pass < 3; ++pass) {
        fRenderAgain = false;
        Render();
        if (!fRenderAgain || DrawGridPropValue->rowCount() == fModel->PropCount())
            break;
    }
    fRendering = false;
}

void TFormObjectInspector::Render()
{
    const TModel &m = *fModel;
    const QStringList items = m.ObjectDescItems();
    {
        // Clearing and refilling the box would otherwise be reported as index changes. An empty
        // list selects nothing (-1), and a negative index from the model falls back to the first
        // item.
        const QSignalBlocker blocker(cbObjectDesc);
        cbObjectDesc->clear();
        cbObjectDesc->addItems(items);
        cbObjectDesc->setCurrentIndex(items.isEmpty() ? -1 : std::max(0, m.ObjectDescIndex()));
    }
    const int rows = m.PropCount();
    // Both grids must have the same number of rows, because the loop below writes a caption and a
    // value for each row index.
    for (QTableWidget *grid : {DrawGridPropDesc, DrawGridPropValue})
        if (grid->rowCount() != rows)
            grid->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        auto *caption = DrawGridPropDesc->item(row, 0);
        if (!caption)
            DrawGridPropDesc->setItem(row, 0, caption = new QTableWidgetItem);
        caption->setText(m.RowCaption(row));
        auto *value = DrawGridPropValue->item(row, 0);
        if (!value)
            DrawGridPropValue->setItem(row, 0, value = new QTableWidgetItem);
        value->setText(m.RowText(row));
        // The value delegate's check state has three values: 0 for a row without a check box, 1
        // for an unchecked and 2 for a checked one.
        value->setData(kPropCheckRole, m.RowIsCheckBox(row) ? (m.RowChecked(row) ? 2 : 1) : 0);
        value->setForeground(m.RowDisabled(row) ? palette().brush(QPalette::Disabled, QPalette::Text)
                                                : palette().brush(QPalette::Text));
    }
    if (rows > 0) {
        DrawGridPropDesc->setCurrentCell(m.Row(), 0);
        DrawGridPropValue->setCurrentCell(m.Row(), 0);
    }
    // This has to follow the loop above, since the width is measured on the captions just written.
    // False means that a width dragged by the user stays while the widest caption is unchanged.
    FitCaptionColumn(false);
    // One step of the bar is one row. With 12 rows the range is 0 to 11, and with none qMax keeps
    // it at 0 to 0 instead of ending at -1.
    ScrollBar->setRange(0, qMax(0, rows - 1));
    ScrollBar->setValue(m.Row());
    ScrollBar->setVisible(rows * TModel::RowHeight > DrawGridPropValue->height());
    StatusBar->setVisible(m.StatusBarVisible());
    StatusBar->setText(m.HelpTopic());
    const QString refused = m.EditRefused();
    lblEditRefused->setText(refused);
    lblEditRefused->setVisible(!refused.isEmpty() && rows > 0);
    // Last, because the cell's rectangle depends on the rows, the current cell and the column
    // widths set above.
    PlaceEditorWidgets();
}

int TFormObjectInspector::WidestCaption() const
{
    // A caption cell's text with the cell's margins and its grid line.
    const QFontMetrics metrics = DrawGridPropDesc->fontMetrics();
    int widest = 0;
    for (int row = 0; row < DrawGridPropDesc->rowCount(); ++row)
        if (const QTableWidgetItem *caption = DrawGridPropDesc->item(row, 0))
            widest = std::max(widest, metrics.horizontalAdvance(caption->text()));
    // A text of 80 pixels with a style margin of 2 gives 80 + 2 * (2 + 1) + 2 = 88.
    return widest + 2 * (DrawGridPropDesc->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 2;
}

void TFormObjectInspector::FitCaptionColumn(bool aAlways)
{
    // The caption column takes the width of its longest caption, up to half the grids; it is set
    // again when the captions ask for another width or the window's size changes, and a width the
    // user dragged stands until then.
    const int widest = WidestCaption();
    if (!aAlways && widest == fCaptionWidth)
        return;
    fCaptionWidth = widest;
    const QList<int> sizes = Splitter->sizes();
    int total = Splitter->width() - Splitter->handleWidth();
    // Before the first layout the splitter may have no usable width. Then the sum of its current
    // sizes counts, and failing that 260, which is the 110 + 150 set in Build.
    if (total <= 0)
        total = sizes.size() == 2 && sizes[0] + sizes[1] > 0 ? sizes[0] + sizes[1] : 260;
    // With a total of 300 a widest caption of 200 is cut to 150, and a very short one still gets
    // DescMinWidth. The inner max matters in a narrow window: half the total could fall below
    // DescMinWidth, and std::clamp must not be given an upper bound under its lower one.
    const int caption =
        std::clamp(widest, int(TModel::DescMinWidth), std::max(int(TModel::DescMinWidth), total / 2));
    Splitter->setSizes({caption, total - caption});
}

void TFormObjectInspector::PlaceEditorWidgets()
{
    const TModel &m = *fModel;
    const TPropEditorKind active = m.ActiveEditor();
    // The rectangle stays null when there are no rows or the row has no item yet. It is then
    // invalid, inside becomes false, and every editor, frame and side button is hidden below.
    QRect cell;
    if (m.PropCount() > 0 && DrawGridPropValue->item(m.Row(), 0)) {
        const QRect r = DrawGridPropValue->visualItemRect(DrawGridPropValue->item(m.Row(), 0));
        // visualItemRect speaks in viewport coordinates, while the editors are children of
        // pnlObjectDesc, so the corner is mapped before it serves as a geometry.
        cell = QRect(DrawGridPropValue->viewport()->mapTo(pnlObjectDesc, r.topLeft()), r.size());
    }
    // An editor whose cell lies beyond the visible grid is not shown.
    const QRect area(pnlDescValue->mapTo(pnlObjectDesc, QPoint(0, 0)), pnlDescValue->size());
    // The centre decides: a row cut off at the edge keeps its editor as long as its middle is
    // still visible.
    const bool inside = cell.isValid() && area.contains(cell.center());
    // The loop runs over all editors so that the one left open for the previous row is hidden in
    // the same step. The active one is refreshed before it is shown, and the right inset from the
    // model narrows it within the cell.
    for (auto &[kind, widget] : fEditors) {
        const bool shown = kind == active && inside;
        if (shown) {
            RefreshPropEditorWidget(*widget, m.ReReadListOnDropDown());
            widget->setGeometry(cell.adjusted(1, 1, -1 - m.EditorRightInset(), -1));
            widget->raise();
        }
        widget->setVisible(shown);
    }
    fIPFrame->setVisible(m.IPFrameShown() && inside);
    if (m.IPFrameShown() && inside) {
        fIPFrame->Refresh();
        fIPFrame->setGeometry(cell.left() + 1, cell.top() + 1, TPropFrameIPModel::Width, cell.height() - 1);
        fIPFrame->raise();
        // Focus is set only when the model asks for it and the window is visible, so a plain
        // refresh does not pull the keyboard away from another control.
        if (m.FocusEditor() && isVisible())
            fIPFrame->Octet(0).setFocus();
    }
    PlaceFrames(cell, inside);
    int right = cell.right();
    // Places one side button at the right end of the cell and moves the end to the left for the
    // next one. With the cell ending at pixel 199 and two buttons of 20, the first covers 180 to
    // 199 and the second 160 to 179. A hidden button takes no room, so the order of the calls is
    // the order from right to left.
    const auto side = [&](QWidget *aButton, bool aVisible, int aWidth) {
        aButton->setVisible(aVisible && inside);
        if (!aVisible || !inside)
            return;
        aButton->setGeometry(right - aWidth + 1, cell.top(), aWidth, cell.height());
        aButton->raise();
        right -= aWidth;
    };
    ButtonInvoke->setText(m.ButtonInvokeCaption());
    side(ButtonInvoke, m.ButtonInvokeVisible(), TModel::InvokeButtonWidth);
    side(ButtonRefresh, m.ButtonRefreshVisible(), TModel::SideButtonWidth);
    BitBtnHideShow->setIcon(EyeIcon(m.HideShowImage() == 1));
    side(BitBtnHideShow, m.HideShowVisible(), TModel::SideButtonWidth);
    if (m.FocusEditor() && inside && isVisible()) {
        // A visible side button gets the focus before the editor itself. When the target is a text
        // editor its whole text is selected, so that typing replaces the value.
        QWidget *target = m.ButtonInvokeVisible()    ? ButtonInvoke
                          : m.ButtonRefreshVisible() ? ButtonRefresh
                          : m.HideShowVisible()      ? BitBtnHideShow
                                                     : EditorWidget(active);
        if (target) {
            target->setFocus();
            if (auto *edit = dynamic_cast<TPropBaseEditor *>(target))
                edit->selectAll();
        }
    }
}

void TFormObjectInspector::PlaceFrames(const QRect &aCell, bool aInside)
{
    const TModel &m = *fModel;
    const QString name = m.PropCount() > 0 ? m.GetPropName(m.Row()) : QString();
    // No object or no property name counts as btNormal, which opens neither frame.
    const TBaseType type = m.Prop() && !name.isEmpty() ? m.Prop()->BaseType(name) : btNormal;
    // Being inside implies that there is a current row, so RowDisabled is asked only then.
    const bool editable = aInside && !m.RowDisabled(m.Row());
    const bool coder = editable && type == btCoder, ip = editable && type == btIPAddress;
    // The objects are handed over and the frame is placed only when it opens. A refresh while the
    // frame is already visible leaves its contents and position alone; the same holds for the
    // accounts frame below.
    if (coder && !fCoderFrame->isVisible()) {
        fCoderFrame->AddProps(m.Props());
        fCoderFrame->move(aCell.topLeft() + QPoint(1, 1));
        fCoderFrame->raise();
    }
    if (ip && !fIPAccountsFrame->isVisible()) {
        fIPAccountsFrame->AddProps(m.Props());
        fIPAccountsFrame->move(aCell.topLeft() + QPoint(1, 1));
        fIPAccountsFrame->raise();
    }
    fCoderFrame->setVisible(coder);
    fIPAccountsFrame->setVisible(ip);
}

void TFormObjectInspector::RefreshInspector()
{
    // The owner changed the shown objects behind the inspector: an editor left open over them
    // closes on what they hold now.
    fModel->OpenEdit(TObjectInspectorModel::TOpenEdit::oeFollow);
    // A hidden inspector is not drawn here; showEvent follows the objects and refreshes when it
    // appears again. The open editor is dealt with before this test, so it never waits for that.
    if (!isVisible())
        return;
    const int row = fModel->Row();
    fModel->SetRow(row);
    Refresh();
}

void TFormObjectInspector::resizeEvent(QResizeEvent *aEvent)
{
    QWidget::resizeEvent(aEvent);
    // The scroll bar's visibility and the places of the editors depend on the size of the grids,
    // so a new size needs a full drawing.
    Refresh();
}

void TFormObjectInspector::showEvent(QShowEvent *aEvent)
{
    QWidget::showEvent(aEvent);
    // While the window was hidden (a session, a read and its answer) the objects may have been
    // replaced: an editor left open shows what they hold now, never the text from before.
    fModel->OpenEdit(TObjectInspectorModel::TOpenEdit::oeFollow);
    Refresh(); // the cells have their places only once the window is laid out
}

// ---------------------------------------------------------------- Owner's settings

void TFormObjectInspector::ShowHelpPanel(bool aValue)
{
    // The bar's parent is the whole lower part of the splitter, so the bar, the help pane and the
    // status line come and go together.
    pnlHelpDesc->parentWidget()->setVisible(aValue);
}

void TFormObjectInspector::ShowPanelObjectInspector(bool aShowIt)
{
    PnlObjectInspector->setVisible(aShowIt);
}

void TFormObjectInspector::HideObjectDescriptor()
{
    PnlObjectInspector->hide();
    cbObjectDesc->hide();
}

void TFormObjectInspector::SetControl(QWidget *aControl)
{
    if (!aControl || !fModel->NoError)
        return;
    // The plain colour and the fill flag are read and stored before red is set, because
    // RestoreControlColors has nothing else to go by.
    const QColor plain = aControl->palette().color(aControl->backgroundRole());
    fControls.push_back({aControl, plain, aControl->autoFillBackground()});
    QPalette palette = aControl->palette();
    palette.setColor(aControl->backgroundRole(), Qt::red);
    aControl->setPalette(palette);
    aControl->setAutoFillBackground(true);
    if (qobject_cast<QFrame *>(aControl))
        for (ThhALed *led : DirectLeds(*aControl))
            led->SetBorderColor(Qt::red);
    // A list (a scroll area) is framed red; the style fills the corner between its two scroll bars
    // with the window colour, which would make it a red square: the corner keeps the colour it had.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(aControl); area && !area->cornerWidget()) {
        auto *corner = new QWidget;
        corner->setObjectName(QString::fromLatin1(kMarkCorner));
        QPalette cornerPalette = corner->palette();
        cornerPalette.setColor(QPalette::Window, plain);
        corner->setPalette(cornerPalette);
        corner->setAutoFillBackground(true);
        area->setCornerWidget(corner);
    }
}

void TFormObjectInspector::RestoreControlColors()
{
    for (const TControlObj &entry : fControls) {
        // The control may have been deleted since it was marked; its pointer is then null and
        // there is nothing to restore.
        if (!entry.Control)
            continue;
        QPalette palette = entry.Control->palette();
        palette.setColor(entry.Control->backgroundRole(), entry.OrigColor);
        entry.Control->setPalette(palette);
        entry.Control->setAutoFillBackground(entry.HadAutoFill);
        if (qobject_cast<QFrame *>(entry.Control.data()))
            for (ThhALed *led : DirectLeds(*entry.Control))
                led->SetBorderColor(entry.OrigColor);
        // Only a corner bearing the mark's name is removed, so a corner widget that the control
        // brought along itself stays.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(entry.Control.data()))
            if (QWidget *corner = area->cornerWidget();
                corner && corner->objectName() == QLatin1String(kMarkCorner)) {
                area->setCornerWidget(nullptr); // the area keeps no pointer to it
                delete corner;
            }
    }
    fControls.clear();
}

// ---------------------------------------------------------------- Events

TPropEditorKind TFormObjectInspector::FocusedEditor() const
{
    for (const auto &[kind, widget] : fEditors)
        if (widget->hasFocus())
            return kind;
    return TPropEditorKind::ekNone;
}

bool TFormObjectInspector::KeyDown(int aKey, Qt::KeyboardModifiers aShift)
{
    // Lets an owner pass a key on by code: it is packed into an event and goes through the same
    // rules as one typed here. The result tells whether the key was used.
    QKeyEvent event(QEvent::KeyPress, aKey, aShift);
    return WindowKey(&event);
}

bool TFormObjectInspector::WindowKey(QKeyEvent *aEvent)
{
    const TPropEditorKind active = fModel->ActiveEditor();
    // The cast is unchecked and relies on BuildEditors having made the enum editor; list is only
    // followed while that editor is the active one.
    auto *list = static_cast<TPropEnumEditor *>(fEditors[TPropEditorKind::ekEnum]);
    const bool listOpen = active == TPropEditorKind::ekEnum && list->view() && list->view()->isVisible();
    switch (aEvent->key()) {
    case Qt::Key_Space:
        // In any other editor the space is ordinary text and has to reach the widget.
        if (active != TPropEditorKind::ekEnum)
            return false;
        if (listOpen)
            list->hidePopup();
        else
            list->showPopup();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // While the list is open the key counts as used and the row stays where it is; moving on
        // would take the editor away from under its own list.
        if (listOpen)
            return true;
        if (aEvent->key() == Qt::Key_Up)
            fModel->MoveUp();
        else
            fModel->MoveDown();
        return true;
    default: return false;
    }
}

bool TFormObjectInspector::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    switch (aEvent->type()) {
    case QEvent::Resize:
        if (aWatched == Splitter) {
            const auto *resize = static_cast<QResizeEvent *>(aEvent);
            // Only a change of width matters. The fit is forced because the widest caption is the
            // same as before while its limit, half the splitter, has moved.
            if (resize->size().width() != resize->oldSize().width())
                FitCaptionColumn(true);
        }
        break;
    case QEvent::KeyPress:
        // A key for an editor whose objects changed behind it closes it on them (the key is
        // used up): Escape there would put back the value from before, typing would write over them.
        if (std::any_of(fEditors.begin(), fEditors.end(),
                        [aWatched](const auto &e) { return e.second == aWatched; })
            && fModel->OpenEdit(TObjectInspectorModel::TOpenEdit::oeFollow))
            return true;
        // Key preview: the window sees Space, Up and Down before the editor does.
        if (WindowKey(static_cast<QKeyEvent *>(aEvent)))
            return true;
        break;
    case QEvent::Wheel:
        if (aWatched == DrawGridPropDesc->viewport() || aWatched == DrawGridPropValue->viewport()
            || std::any_of(fEditors.begin(), fEditors.end(),
                           [aWatched](const auto &e) { return e.second == aWatched; })) {
            // The two grids never scroll on their own: the turn moves the row both follow.
            WheelRows(*static_cast<QWheelEvent *>(aEvent));
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (aWatched == DrawGridPropValue->viewport()) {
            const int row = DrawGridPropValue->rowAt(static_cast<QMouseEvent *>(aEvent)->position().toPoint().y());
            // Pressing the current row while its editor is open does not select it again; with no
            // editor open the same press does.
            if (row >= 0 && (row != fModel->Row() || fModel->ActiveEditor() == TPropEditorKind::ekNone))
                fModel->SelectCell(row);
            fModel->PressValueGrid();
            KeepKeys();
            // A press on a row is finished here, so the grid does not select on its own as well. A
            // press below the last row goes on to the grid.
            return row >= 0;
        }
        if (aWatched == DrawGridPropDesc->viewport()) {
            const int row = DrawGridPropDesc->rowAt(static_cast<QMouseEvent *>(aEvent)->position().toPoint().y());
            if (row >= 0)
                fModel->SelectCell(row);
            KeepKeys();
            return row >= 0;
        }
        if (aWatched == PnlObjectInspector && isWindow()
            && static_cast<QMouseEvent *>(aEvent)->button() == Qt::LeftButton) {
            // Remembers where inside the window it was grabbed. Grabbed at (520, 310) with the
            // window at (500, 300) the offset is (20, 10), so a cursor at (600, 350) later moves
            // the window to (580, 340).
            fDragOffset = static_cast<QMouseEvent *>(aEvent)->globalPosition().toPoint() - pos();
            return true;
        }
        if (aWatched == pnlHelpDesc && fModel->CanFloatHelp) {
            FloatHelp();
            return true;
        }
        if (aWatched == StatusBar) {
            QApplication::clipboard()->setText(StatusBar->text());
            return true;
        }
        break;
    case QEvent::MouseMove:
        if (aWatched == PnlObjectInspector && fDragOffset) {
            move(static_cast<QMouseEvent *>(aEvent)->globalPosition().toPoint() - *fDragOffset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (aWatched == PnlObjectInspector && fDragOffset) {
            fDragOffset.reset();
            // The owner is asked about docking once, at the end of a drag, and the offset is
            // cleared before that so that later mouse moves no longer drag the window.
            if (OnDock && isWindow()) {
                bool docked = false;
                OnDock(*this, docked);
            }
            return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(aWatched, aEvent);
}

void TFormObjectInspector::wheelEvent(QWheelEvent *aEvent)
{
    // Turns that come from other parts of the inspector move the rows too; accepting the event
    // keeps a parent from scrolling as well.
    WheelRows(*aEvent);
    aEvent->accept();
}

void TFormObjectInspector::WheelRows(const QWheelEvent &aEvent)
{
    constexpr int kNotch = 120; // a wheel's step, in eighths of a degree
    // Touchpads and fine wheels send less than a notch at a time, so the rest is kept: three turns
    // of 50 add up to 150, which gives one notch and leaves 30. Division towards zero treats the
    // other direction alike, -150 giving -1 and -30.
    fWheelDelta += aEvent.angleDelta().y();
    const int notches = fWheelDelta / kNotch;
    fWheelDelta -= notches * kNotch;
    const int count = fModel->PropCount();
    // Without rows the upper bound below would be -1, which std::clamp does not allow.
    if (notches == 0 || count == 0)
        return;
    // Turned away from the user the rows go up, as a list scrolls.
    const int row = std::clamp(fModel->Row() - notches * QApplication::wheelScrollLines(), 0, count - 1);
    if (row != fModel->Row())
        fModel->ScrollTo(row);
}

void TFormObjectInspector::KeepKeys()
{
    // Focus already inside the inspector stays where it is, except on the caption grid, where keys
    // would not reach the value. Then the visible editor gets it, or the value grid when there is
    // none.
    const QWidget *focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus) && focus != DrawGridPropDesc)
        return;
    QWidget *editor = EditorWidget(fModel->ActiveEditor());
    (editor && editor->isVisible() ? editor : DrawGridPropValue)->setFocus(Qt::MouseFocusReason);
}

void TFormObjectInspector::FloatHelp()
{
    // The area is measured while the pane is still docked, so that the window appears exactly
    // where the pane was.
    const QRect area(pnlHelp->mapToGlobal(QPoint(0, 0)), pnlHelp->size());
    // Without a parent the help form becomes a window, and reparenting hides it, hence the show
    // below. The inspector's children no longer include it, so the destructor has to delete it
    // itself.
    FormWebHelp->setParent(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    FormWebHelp->setGeometry(area);
    FormWebHelp->SetDocked(false);
    FormWebHelp->show();
    FormWebHelp->raise();
    SplitterHelp->setSizes({SplitterHelp->height(), 0});
}

void TFormObjectInspector::closeEvent(QCloseEvent *aEvent)
{
    aEvent->ignore(); // the inspector goes only by being hidden or with its owner
}

void TFormObjectInspector::changeEvent(QEvent *aEvent)
{
    QWidget::changeEvent(aEvent);
    // Reported only when the window loses activation, not when it gains it. The model also learns
    // which editor has the focus, or ekNone.
    if (aEvent->type() == QEvent::ActivationChange && !isActiveWindow())
        fModel->Deactivated(FocusedEditor());
}
