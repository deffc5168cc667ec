/*
 * Draws one loop as a grid of devices joined by wires, with the loop choice, actions and colour
 * legend at the side and a dock for the comparison window. The presenter owns the map: the grid's
 * callbacks ask it for pictures, colours and wires, while Refresh copies names, counts and the
 * notice into widgets. Layout may take two passes, because the column width depends on names known
 * only once a loop is laid out. A selected cell goes through CellSelected to the presenter and on
 * to OnCompare; fFilling mutes that path while code moves the current cell.
 */
#include "diagnostics/forms/MapForm.h"

#include "diagnostics/MappingColours.h"
#include "diagnostics/forms/ActualExpectedForm.h"
#include "diagnostics/forms/DeviceMismatchForm.h"
#include "foundation/forms/DialogRunner.h"
#include "foundation/forms/WindowStack.h"
#include "foundation/StringResource.h"
#include "foundation/forms/Clrgrid.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Row heights and the least column width in SizeGrid build on this size, while the shapes in
// MapPicture use fixed coordinates drawn for 32 pixels; a change here needs both looked at.
constexpr int kPictureSize = 32;

// The map's pictures: 0 panel, 1 detector, 2 module.
QPixmap MapPicture(int aIndex)
{
    QPixmap picture(kPictureSize, kPictureSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    switch (aIndex) {
    case 0: // a panel cabinet with its display
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(4, 3, 24, 26);
        p.setBrush(QColor(220, 240, 220));
        p.drawRect(8, 7, 16, 7);
        break;
    case 1: // a detector head
        p.setBrush(QColor(245, 245, 245));
        p.drawEllipse(4, 4, 24, 24);
        p.setBrush(QColor(180, 0, 0));
        p.drawEllipse(13, 13, 6, 6);
        break;
    default: // a module box with its terminals
        p.setBrush(QColor(230, 230, 200));
        p.drawRect(5, 6, 22, 20);
        p.drawLine(9, 26, 9, 30);
        p.drawLine(23, 26, 23, 30);
        break;
    }
    return picture;
}

// TMapCell::WireKind is the index into this table, so the order must match the presenter's
// numbering: kind 2 gives wsT. A new style belongs at the end, unless the presenter's numbers move
// with it.
const TORVWireStyle kWireStyles[] = {wsVERT_BAR,
                                     wsHORI_BAR,
                                     wsT,
                                     wsT_NO_RIGHT,
                                     wsT_NO_BOTTOM,
                                     wsSIDEWAYS_T,
                                     wsSIDEWAYS_T_NO_RIGHT,
                                     wsSIDEWAYS_T_NO_BOTTOM,
                                     wsSIDEWAYS_L,
                                     wsMULTI_LINK};

} // namespace

TFormMap::TFormMap(TMapPresenter &aPresenter, QWidget *aParent) : QDialog(aParent), fPresenter(aPresenter)
{
    setObjectName(QStringLiteral("FormMap"));
    setWindowTitle(QStringLiteral("Map"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // The size the window returns to when the user leaves the maximized state set next.
    resize(1024, 700);
    setWindowState(Qt::WindowMaximized);
    // The windows of an operation asked here stand over it, maximized or not
    // (foundation/forms/WindowStack.h).
    MarkToolWindow(*this);

    fDock = new QWidget;
    fDock->setObjectName(QStringLiteral("pnlDock"));
    auto *dockLayout = new QVBoxLayout(fDock);
    dockLayout->setContentsMargins(0, 0, 0, 0);
    auto *dockTitle = new QLabel(QStringLiteral("Setting(s)"));
    dockTitle->setObjectName(QStringLiteral("pnlDesc"));
    dockTitle->setFrameShape(QFrame::Panel);
    // A QLabel has no clicked signal, so eventFilter catches the mouse release on the title and
    // floats the docked window.
    dockTitle->installEventFilter(this);
    fDockTitle = dockTitle;
    dockLayout->addWidget(dockTitle);
    // Zero width keeps the dock out of sight until DockWindow widens it.
    fDock->setFixedWidth(0);

    fGrid = new TNRVColorStringGrid;
    fGrid->setObjectName(QStringLiteral("GridMap"));
    fGrid->setShowGrid(false);
    fGrid->FixedColor = QColor(192, 192, 192);
    fGrid->setFont(QFont(QStringLiteral("Tahoma"), 8));
    fPictures = new TImageList(this);
    // The order of adding fixes the indexes that TMapCell::Picture refers to.
    for (int i = 0; i < 3; ++i)
        fPictures->Add(MapPicture(i));
    BindGrid();
    // Wheel events arrive at the viewport, not at the grid, so the filter has to sit there.
    fGrid->viewport()->installEventFilter(this);

    auto *status = new QStatusBar;
    status->setSizeGripEnabled(false);
    // Refresh fills these labels by position from the presenter's StatusTexts; a text beyond the
    // sixth would not be shown.
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel;
        label->setMinimumWidth(120);
        status->addWidget(label);
        fStatus.append(label);
    }

    auto *help = new QPushButton(TranslateText(QStringLiteral("&Help")));
    auto *close = new QPushButton(QStringLiteral("Close"));
    fProgress = new QProgressBar;
    fProgress->setVisible(false);
    connect(help, &QPushButton::clicked, this, [this] { fPresenter.Help(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(fProgress, 1);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addSpacing(8);
    buttons->addWidget(close);

    // The counts run along the foot of the whole window, so that a comparison docked beside the map
    // never makes the window wider than its screen.
    auto *top = new QHBoxLayout;
    top->addWidget(fDock);
    top->addWidget(BuildLegend());
    top->addWidget(fGrid, 1);
    // The line that says a mapping read did not complete, and what the map shows.
    fReadNotice = new QLabel;
    fReadNotice->setObjectName(QStringLiteral("lblReadNotice"));
    fReadNotice->setWordWrap(true);
    fReadNotice->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    fReadNotice->hide();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(fReadNotice);
    layout->addWidget(status);
    layout->addLayout(buttons);

    // Set during construction because TLoopMapWindows later wraps this handler: it saves it,
    // installs its own, and calls this one after the comparison has let go of its devices.
    fPresenter.OnMapRebuilt = [this] { Refresh(); };
}

QWidget *TFormMap::BuildLegend()
{
    fLegend = new QWidget;
    fLegend->setObjectName(QStringLiteral("pnlLegend"));
    fLegend->setFixedWidth(TMapPresenter::LegendWidth);
    auto *v = new QVBoxLayout(fLegend);
    v->setContentsMargins(4, 4, 4, 4);

    // The loop list stays usable when the legend is disabled, so it sits outside the legend panel.
    fLoops = new QComboBox;
    fLoops->setObjectName(QStringLiteral("cbLoopSelection"));
    // The activated signal comes from the user's choice only, so Refresh can call setCurrentIndex
    // without selecting the loop again.
    connect(fLoops, &QComboBox::activated, this, [this](int aIndex) {
        const QFontMetrics metrics(fGrid->font());
        // The geometry goes in before SelectLoop, which lays the map out for it. The width of
        // "DZQ16_2" is the starting guess; BuildForNames repeats the layout if the loop's names
        // turn out wider, and Refresh then draws the result.
        fPresenter.SetGridGeometry(fGrid->viewport()->width(),
                                   metrics.horizontalAdvance(QStringLiteral("DZQ16_2")));
        fPresenter.SelectLoop(aIndex);
        BuildForNames();
        Refresh();
    });

    fMatchBy = new QGroupBox(QStringLiteral("Match by"));
    fMatchBy->setObjectName(QStringLiteral("rgMatchby"));
    fMatchButtons = new QButtonGroup(this);
    auto *matchLayout = new QVBoxLayout(fMatchBy);
    const char *captions[] = {"Serial Number", "Address"};
    for (int i = 0; i < 2; ++i) {
        auto *radio = new QRadioButton(QString::fromLatin1(captions[i]));
        // The button id is the match index itself, passed to SetMatchByIndex and read back through
        // MatchByIndex in Refresh.
        fMatchButtons->addButton(radio, i);
        matchLayout->addWidget(radio);
    }
    connect(fMatchButtons, &QButtonGroup::idClicked, this, [this](int aIndex) {
        fPresenter.SetMatchByIndex(aIndex);
        // A repaint is enough here: names and layout stay, and the grid's callbacks fetch the
        // cells' colours from the presenter anew.
        fGrid->viewport()->update();
    });

    auto *acceptAll = new QPushButton(QStringLiteral("Accept All"));
    acceptAll->setObjectName(QStringLiteral("btnAcceptAll"));
    auto *mismatches = new QPushButton(QStringLiteral("Mismatches ..."));
    mismatches->setObjectName(QStringLiteral("btnMismatches"));
    auto *retrieve = new QPushButton(QStringLiteral("Retrieve Data"));
    retrieve->setObjectName(QStringLiteral("btnRetrieveData"));
    connect(acceptAll, &QPushButton::clicked, this, [this] {
        fProgress->setVisible(true);
        fPresenter.AcceptAll();
        fProgress->setVisible(false);
        Refresh();
    });
    connect(mismatches, &QPushButton::clicked, this, [this] {
        const TMapEnvironment &env = fPresenter.Environment();
        // The list window lives on the stack for the length of the modal run and takes the panels,
        // edition and loop as they are at the click.
        TFormDeviceMismatches lists(env.Edition, this);
        lists.SetActualPanel(env.Actual);
        lists.SetExpectedPanel(env.Expected);
        lists.SetLoopNumber(fPresenter.LoopNumber());
        lists.ShowHelp = env.ShowHelp;
        DialogRunner().Run(lists);
    });
    // No Refresh follows here; the map is redrawn when the presenter calls OnMapRebuilt.
    connect(retrieve, &QPushButton::clicked, this, [this] { fPresenter.RetrieveData(); });

    auto *legendBox = new QGroupBox(QStringLiteral("Legend"));
    auto *legendLayout = new QVBoxLayout(legendBox);
    // The swatches come from the shared colour table, whose values are in BGR order and need
    // BGRColor before Qt can name them.
    for (const TMapColourEntry &entry : kMapColours) {
        auto *row = new QHBoxLayout;
        auto *swatch = new QLabel;
        swatch->setFixedSize(16, 16);
        swatch->setStyleSheet(
            QStringLiteral("background:%1; border:1px solid black;").arg(BGRColor(entry.BGR).name()));
        row->addWidget(swatch);
        row->addWidget(new QLabel(QString::fromLatin1(entry.Caption)));
        row->addStretch();
        legendLayout->addLayout(row);
    }

    v->addWidget(fMatchBy);
    v->addWidget(acceptAll);
    v->addWidget(mismatches);
    v->addWidget(retrieve);
    v->addWidget(legendBox);
    v->addStretch();

    auto *side = new QWidget;
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(new QLabel(QStringLiteral("Loop Selection")));
    sideLayout->addWidget(fLoops);
    sideLayout->addWidget(fLegend, 1);
    side->setFixedWidth(TMapPresenter::LegendWidth);
    return side;
}

// Connects the grid to the presenter by callbacks, so that pictures, wires and boxes are looked up
// and not stored in the cells. The grid passes row then column, while the presenter's Cell takes
// column then row; swapping them would mirror the map. Row 0 and column 0 are headers, and each
// callback leaves them alone.
void TFormMap::BindGrid()
{
    fGrid->SetImages(fPictures);
    fGrid->OnGetBitmap = [this](TNRVColorStringGrid *, int aRow, int aCol, TGridDrawState, QPixmap &aBitmap,
                                TNRVAlign &aAlign, bool &aDrawBackground, QColor &aBackground) {
        if (aRow < 1 || aCol < 1)
            return;
        const TMapCell cell = fPresenter.Cell(aCol, aRow);
        if (!cell.HasObject)
            return;
        aDrawBackground = true;
        aBackground = cell.Background;
        aBitmap = fPictures->Pictures().value(cell.Picture);
        aAlign = cell.PictureAtBottom ? bBottomCenter : bTopCenter;
    };
    fGrid->OnGetWireStyle = [this](TNRVColorStringGrid *, int aRow, int aCol, TORVWireStyle &aStyle,
                                   QColor &aColour) {
        if (aRow < 1 || aCol < 1)
            return;
        const TMapCell cell = fPresenter.Cell(aCol, aRow);
        // A negative or unknown kind leaves the style and colour as the grid passed them in.
        if (cell.WireKind >= 0 && cell.WireKind < int(std::size(kWireStyles))) {
            aStyle = kWireStyles[cell.WireKind];
            aColour = cell.WireColour;
        }
    };
    fGrid->OnGetBindStyle = [this](TNRVColorStringGrid *, int aRow, int aCol, TORVBindStyle &aStyle,
                                   QColor &aColour) {
        if (aRow < 1 || aCol < 1)
            return;
        aColour = Qt::black;
        const TMapCell cell = fPresenter.Cell(aCol, aRow);
        // The flags are added with |=, so one cell can carry several box parts at once, and bits
        // already set by the grid are kept.
        if (cell.BoxTop)
            aStyle |= bsBOX_TOP;
        if (cell.BoxBottom)
            aStyle |= bsBOX_BOTTOM;
        if (cell.BoxMiddle)
            aStyle |= bsBOX_MIDDLE;
    };
    // Clicking another cell fires both this signal and cellClicked, so CellSelected runs twice.
    // The second call is harmless to the comparison: TLoopMapWindows::Compare finds the same pair
    // on show and only raises the window.
    connect(fGrid, &QTableWidget::currentCellChanged, this,
            [this](int aRow, int aCol, int, int) { CellSelected(aRow, aCol); });
    // A click on the cell already current (the first device when the map opens) compares it too.
    connect(fGrid, &QTableWidget::cellClicked, this, [this](int aRow, int aCol) { CellSelected(aRow, aCol); });
}

void TFormMap::CellSelected(int aRow, int aCol)
{
    // Leaves out changes made by code while fFilling is set, the headers, and the -1 that Qt
    // reports when there is no current cell.
    if (fFilling || aRow < 1 || aCol < 1)
        return;
    // SelectCell comes first in the condition, so the presenter's selection follows the grid even
    // when no OnCompare handler is set.
    if (fPresenter.SelectCell(aCol, aRow) && OnCompare)
        OnCompare(fPresenter.Selection());
}

// Moves a floating window into the dock beside the map. The dock holds one window at a time, and a
// request while it is occupied changes nothing.
void TFormMap::DockWindow(QWidget &aWindow)
{
    if (fDocked)
        return;
    // Taken before setParent: afterwards the geometry is relative to the dock and set by its
    // layout. FloatWindow uses the saved size.
    fOrigRect = aWindow.geometry();
    fDock->setFixedWidth(aWindow.width() + 5);
    aWindow.setParent(fDock, Qt::Widget);
    static_cast<QVBoxLayout *>(fDock->layout())->addWidget(&aWindow, 1);
    // QWidget::setParent hides the widget, so it has to be shown again; the same holds in
    // FloatWindow.
    aWindow.show();
    fDocked = &aWindow;
}

// Takes the docked window out of the dock and makes it a tool window over the map again, with the
// size it had before docking. With nothing docked it does nothing, so a click on the empty dock's
// title has no effect.
void TFormMap::FloatWindow()
{
    if (!fDocked)
        return;
    QWidget &window = *fDocked;
    fDocked = nullptr;
    fDock->layout()->removeWidget(&window);
    window.setParent(this,
                     Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The window reopens level with the dock's title, so the title's screen position is read
    // before the dock collapses.
    const QPoint title = fDockTitle->mapToGlobal(QPoint(0, 0));
    window.setGeometry(QRect(QPoint(TFormActualExpected::DockLeft + 1, title.y()), fOrigRect.size()));
    fDock->setFixedWidth(0);
    window.show();
    // The window itself is not told here; TLoopMapWindows uses this call to set its docked state
    // back.
    if (OnFloated)
        OnFloated(window);
}

bool TFormMap::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aWatched == fDockTitle && aEvent->type() == QEvent::MouseButtonRelease) {
        FloatWindow();
        return true;
    }
    if (fGrid && aWatched == fGrid->viewport() && aEvent->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(aEvent);
        // A negative vertical delta means the wheel was turned towards the user, which asks for
        // the next row down. A negative result means there is no row to move to.
        const int row = fPresenter.WheelRow(wheel->angleDelta().y() < 0);
        if (row >= 0) {
            // A wheel move changes the selection without opening a comparison.
            fFilling = true;
            // The presenter moves first, because the column for the next line is read back from
            // it.
            fPresenter.WheelTo(row);
            fGrid->SetCurrentCell(fPresenter.CurrentCol(), row);
            fFilling = false;
        }
        // The event is consumed even when no row was found, so the grid does not scroll by itself.
        return true;
    }
    return QDialog::eventFilter(aWatched, aEvent);
}

void TFormMap::showEvent(QShowEvent *aEvent)
{
    QDialog::showEvent(aEvent);
    // The map is set up on the first show only; hiding and showing the window again keeps the loop
    // and the selection.
    if (fShown)
        return;
    fShown = true;
    const QFontMetrics metrics(fGrid->font());
    // Done here and not in the constructor because the viewport gets its real width only when the
    // window is laid out. The loop captions must be in the box before Refresh sets its current
    // index.
    fPresenter.Show(fGrid->viewport()->width(), metrics.horizontalAdvance(QStringLiteral("DZQ16_2")));
    BuildForNames();
    fLoops->clear();
    fLoops->addItems(fPresenter.LoopCaptions());
    Refresh();
}

int TFormMap::DeviceColumnWidth() const
{
    // As wide as the longest model name the map shows, at least as "DZQ16_2".
    const QFontMetrics metrics(fGrid->font());
    int cx = metrics.horizontalAdvance(QStringLiteral("DZQ16_2"));
    // Devices sit on odd rows and odd columns, with connectors on the even ones between them,
    // hence the steps of 2. If "DZQ16_2" measures 50 pixels and the longest name 70, the result is
    // 70 + 8 = 78.
    for (int r = 1; r < fPresenter.RowCount(); r += 2)
        for (int c = 1; c < fPresenter.ColCount(); c += 2)
            if (const TMapCell cell = fPresenter.Cell(c, r); cell.HasObject)
                cx = std::max(cx, metrics.horizontalAdvance(cell.Text) + 8);
    return cx;
}

void TFormMap::BuildForNames()
{
    // The map is laid out for columns of a given width: once the names it shows are known, it is laid
    // out again for them when they need wider columns.
    const QFontMetrics metrics(fGrid->font());
    const int cx = DeviceColumnWidth();
    if (cx > metrics.horizontalAdvance(QStringLiteral("DZQ16_2"))) {
        fPresenter.SetGridGeometry(fGrid->viewport()->width(), cx);
        // Selecting the current loop again repeats its layout with the wider columns. With a
        // viewport of 800, columns growing from 50 to 78 pixels leave room for fewer devices side
        // by side.
        fPresenter.SelectLoop(fPresenter.LoopIndex());
    }
}

// Sets the grid's dimensions, sizes and headers from the presenter's current layout. It has to run
// after the layout and before the names are written, since the cells must exist first.
void TFormMap::SizeGrid()
{
    const QFontMetrics metrics(fGrid->font());
    const int cx = DeviceColumnWidth();
    const int cy = metrics.height();
    fGrid->SetRowCount(fPresenter.RowCount());
    fGrid->SetColCount(fPresenter.ColCount());
    fGrid->SetColWidths(0, TMapPresenter::HeaderColWidth);
    fGrid->SetRowHeights(0, TMapPresenter::HeaderRowHeight);
    for (int r = 1; r < fGrid->RowCount(); ++r) {
        // A device row has room for three text lines and the picture: with a line height of 13
        // that is 3 * 13 + 32 = 71. Even rows get the connector size.
        fGrid->SetRowHeights(r, r % 2 ? 3 * cy + kPictureSize : TMapPresenter::ConnectorSize);
        fGrid->SetCells(0, r, TMapPresenter::RowHeader(r));
    }
    for (int c = 1; c < fGrid->ColCount(); ++c) {
        // A device column is at least 32 + 8 = 40 pixels wide, so the picture fits even with a
        // very small font.
        fGrid->SetColWidths(c, c % 2 ? std::max(cx, kPictureSize + 8) : TMapPresenter::ConnectorSize);
        fGrid->SetCells(c, 0, TMapPresenter::ColHeader(c));
    }
}

// Brings every widget in line with the presenter without changing the map itself. It runs after
// each rebuild, loop choice and Accept All, and leaves the current cell on the first device
// position.
void TFormMap::Refresh()
{
    // Resizing the grid and setting its current cell can fire currentCellChanged; with this flag
    // set, CellSelected ignores it and no comparison opens.
    fFilling = true;
    fLoops->setCurrentIndex(fPresenter.LoopIndex());
    fLegend->setEnabled(fPresenter.LegendEnabled());
    fMatchBy->setVisible(fPresenter.MatchByVisible());
    // An index without a button gives null and leaves the choice as it is. setChecked does not
    // fire idClicked, so the presenter is not called back.
    if (QAbstractButton *button = fMatchButtons->button(fPresenter.MatchByIndex()))
        button->setChecked(true);
    // Only cells with an object are written below, so names left from the previous loop would
    // otherwise stay in the empty ones.
    fGrid->clearContents();
    SizeGrid();
    for (int r = 1; r < fGrid->RowCount(); r += 2)
        for (int c = 1; c < fGrid->ColCount(); c += 2) {
            const TMapCell cell = fPresenter.Cell(c, r);
            if (cell.HasObject)
                fGrid->SetCells(c, r, cell.Text);
        }
    const QStringList status = fPresenter.StatusTexts();
    for (int i = 0; i < fStatus.size() && i < status.size(); ++i) {
        // Each section keeps room for its whole text (a narrow map, with the comparison docked).
        fStatus[i]->setText(status.at(i));
        fStatus[i]->setMinimumWidth(fStatus[i]->fontMetrics().horizontalAdvance(status.at(i)) + 8);
    }
    // Moves only the grid's highlight: fFilling is still set, so the presenter's SelectCell is not
    // called. The user's click on this cell then arrives through cellClicked.
    fGrid->SetCurrentCell(1, 1);
    fReadNotice->setText(fPresenter.ReadNotice());
    fReadNotice->setVisible(!fPresenter.ReadNotice().isEmpty());
    // Cleared only after the last change of the current cell; an early return added above would
    // leave the map deaf to selections.
    fFilling = false;
    fGrid->viewport()->update();
}
