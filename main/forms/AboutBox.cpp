/*
 * Builds three stacked parts once in the constructor (a head panel, the compatibility table, the
 * OK row); after that only the button caption, the table's visibility and the window size change.
 * Whether the box is unfolded is kept in the model, not here: a click calls fModel.Toggle(), and
 * the form catches up when the model calls OnChange, which runs Refresh(). The model is held by
 * reference and must outlive the box, since even the destructor writes to it. The widgets belong
 * to Qt's parent chain, so none is deleted by hand.
 */
#include "main/forms/AboutBox.h"

#include "foundation/StringResource.h"
#include "main/AboutModel.h"

#include <QApplication>
#include <QBrush>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kFirstColumnWidth = 140;
// In pixels; 20 more are added where it is used, so the middle column comes out 50 wide.
constexpr int kSecondColumnWidth = 30;
constexpr int kExtraThirdColumn = 50;

} // namespace

TAboutBox::TAboutBox(TAboutModel &aModel, QWidget *parent) : QDialog(parent), fModel(aModel)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(TAboutModel::Caption());
    // Close margins and spacing: unfolded at its height of 455, the box shows the whole table.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    auto *Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto *upper = new QGridLayout(Panel1);
    upper->setContentsMargins(8, 6, 8, 6);
    upper->setVerticalSpacing(1);
    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    QIcon icon = QApplication::windowIcon();
    // An application without a window icon gets the style's computer icon, so the label is not
    // left blank.
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    ProgramIcon->setPixmap(icon.pixmap(48, 48));
    upper->addWidget(ProgramIcon, 0, 0, 3, 1, Qt::AlignTop);
    ProductName = new QLabel(TAboutModel::ProductTitle(), Panel1);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    QFont title = ProductName->font();
    title.setBold(true);
    // Scaled from the label's own font, so the title follows the configured size: 10 points become
    // 13.
    title.setPointSizeF(title.pointSizeF() * 1.3);
    ProductName->setFont(title);
    upper->addWidget(ProductName, 0, 1);
    Version = new QLabel(fModel.VersionText(), Panel1);
    Version->setObjectName(QStringLiteral("Version"));
    upper->addWidget(Version, 1, 1);
    auto *Copyright = new QLabel(TranslateText(QStringLiteral("Copyright NRV. All rights reserved.")), Panel1);
    Copyright->setObjectName(QStringLiteral("Copyright"));
    upper->addWidget(Copyright, 2, 1);
    auto *Comments =
        new QLabel(TranslateText(QStringLiteral("Configuration utility for fire-alarm control panels.")), Panel1);
    Comments->setObjectName(QStringLiteral("Comments"));
    upper->addWidget(Comments, 3, 1);
    ProgramName = new QLabel(fModel.ProgramNameText(), Panel1);
    ProgramName->setObjectName(QStringLiteral("ProgramName"));
    upper->addWidget(ProgramName, 4, 1);
    btnProComb = new QPushButton(Panel1);
    btnProComb->setObjectName(QStringLiteral("btnProComb"));
    connect(btnProComb, &QPushButton::clicked, this, [this] { fModel.Toggle(); });
    upper->addWidget(btnProComb, 5, 1, Qt::AlignLeft);
    upper->setColumnStretch(1, 1);
    layout->addWidget(Panel1);

    pnlclient = new QFrame(this);
    pnlclient->setObjectName(QStringLiteral("pnlclient"));
    auto *client = new QVBoxLayout(pnlclient);
    client->setContentsMargins(0, 0, 0, 0);
    sgProdComp = new QTableWidget(TAboutModel::Rows, TAboutModel::Columns, pnlclient);
    sgProdComp->setObjectName(QStringLiteral("sgProdComp"));
    sgProdComp->setHorizontalHeaderLabels(
        {TAboutModel::HeaderTOLCVersions(), QString(), TAboutModel::HeaderCompatibleFirmware()});
    sgProdComp->horizontalHeader()->setObjectName(QStringLiteral("HdrTOLCVersion"));
    sgProdComp->verticalHeader()->hide();
    // Fixed at 20 pixels a row; with the narrow margins this decides whether the whole table fits
    // the unfolded height, so a larger value can bring up a scroll bar.
    sgProdComp->verticalHeader()->setDefaultSectionSize(20);
    sgProdComp->setShowGrid(false);
    sgProdComp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgProdComp->setSelectionMode(QAbstractItemView::NoSelection);
    QFont bold = sgProdComp->font();
    bold.setBold(true);
    // The model counts rows from 1 and the table from 0: model row 1 lands in table row 0, hence
    // the row - 1 below.
    for (int row = 1; row <= TAboutModel::Rows; ++row)
        for (int column = 0; column < TAboutModel::Columns; ++column) {
            auto *cell = new QTableWidgetItem(TAboutModel::Cell(row, column));
            cell->setFont(bold);
            if (column == 1)
                cell->setForeground(QBrush(Qt::darkGreen));
            sgProdComp->setItem(row - 1, column, cell);
        }
    sgProdComp->setColumnWidth(0, kFirstColumnWidth);
    sgProdComp->setColumnWidth(1, kSecondColumnWidth + 20);
    // Measured with the bold font the cells use; measuring with the plain one could come out too
    // narrow for the longest text.
    sgProdComp->setColumnWidth(2, QFontMetrics(bold).horizontalAdvance(TAboutModel::WidestFirmwareText())
                                      + kExtraThirdColumn);
    client->addWidget(sgProdComp);
    // The stretch of 1 hands spare height to the table rather than to the head panel or the OK
    // row.
    layout->addWidget(pnlclient, 1);

    auto *pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    OKButton = new QPushButton(TranslateText(QStringLiteral("OK")), pnlBottom);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addStretch(1);
    bottom->addWidget(OKButton);
    bottom->addStretch(1);
    layout->addWidget(pnlBottom);

    setMinimumWidth(TAboutModel::MinWidth);
    // Set only now because Refresh() uses btnProComb and pnlclient, which must exist by then.
    // OnChange holds a single handler, so a model can serve one box at a time. The direct call
    // that follows gives the first caption and size without waiting for a change.
    fModel.OnChange = [this] { Refresh(); };
    Refresh();
}

// The OnChange handler captures this while the model lives on, so a change after the box is gone
// would call into a destroyed form.
TAboutBox::~TAboutBox()
{
    fModel.OnChange = nullptr;
}

void TAboutBox::Refresh()
{
    btnProComb->setText(fModel.ButtonCaption());
    pnlclient->setVisible(fModel.Expanded());
    // The minimum stays at the folded height in both states: Qt holds resize() to the minimum, so
    // a larger one would keep the box from shrinking when it folds.
    setMinimumHeight(TAboutModel::FoldedHeight);
    // A width the user has dragged wider is kept, but the height goes back to the model's on each
    // refresh.
    resize(qMax(width(), TAboutModel::MinWidth), fModel.Height());
}

void TAboutBox::showEvent(QShowEvent *e)
{
    // Folding comes before the base class handles the event, so a box that was left unfolded and
    // hidden is folded again when it is next shown.
    fModel.Fold();
    QDialog::showEvent(e);
}
