/*
 * Builds a dialog of two stacked grids, one for each direction of mismatch, and fills them from
 * the two device panels. The constructor makes only empty widgets. Each time the window is shown,
 * showEvent has both tables computed from the panels, the loop and the edition, and Fill copies
 * them into the grids and total labels. The loop number and both panels therefore have to be set
 * before the window is shown; a later change appears at the next show.
 */
#include "diagnostics/forms/DeviceMismatchForm.h"

#include "diagnostics/DeviceMismatches.h"
#include "foundation/StringResource.h"
#include "foundation/forms/Clrgrid.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Hands the grid and the label back through the reference parameters, while the returned box owns
// both through its layout. The box has no parent until the splitter takes it.
QGroupBox *Group(const QString &aCaption, TNRVColorStringGrid *&aGrid, QLabel *&aTotal, const char *aName)
{
    auto *box = new QGroupBox(aCaption);
    aGrid = new TNRVColorStringGrid;
    aGrid->setObjectName(QString::fromLatin1(aName));
    aGrid->FixedColor = QColor(192, 192, 192);
    aGrid->SetFixedCols(0);
    aGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    aTotal = new QLabel;
    auto *layout = new QVBoxLayout(box);
    layout->addWidget(aGrid, 1);
    layout->addWidget(aTotal);
    return box;
}

} // namespace

TFormDeviceMismatches::TFormDeviceMismatches(TChannel aEdition, QWidget *aParent)
    : QDialog(aParent), fEdition(aEdition)
{
    setObjectName(QStringLiteral("FormDeviceMismatches"));
    setWindowTitle(QStringLiteral("Device Mismatches"));
    resize(420, 480);
    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(Group(QStringLiteral("Unconfigured Devices (Actual without Expected)"), fUnconfigured,
                              fUnconfiguredTotal, "sgUnconfigured"));
    splitter->addWidget(Group(QStringLiteral("Uninstalled Devices (Expected without Actual)"), fUninstalled,
                              fUninstalledTotal, "sgUninstalled"));
    auto *ok = new QPushButton(QStringLiteral("OK"));
    auto *help = new QPushButton(TranslateText(QStringLiteral("&Help")));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // ShowHelp is tested at the click, so it may be assigned after construction; while it is unset
    // the button does nothing.
    connect(help, &QPushButton::clicked, this, [this] {
        if (ShowHelp)
            ShowHelp(HelpContext);
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
}

QString TFormDeviceMismatches::UnconfiguredTotal() const
{
    return fUnconfiguredTotal->text();
}

QString TFormDeviceMismatches::UninstalledTotal() const
{
    return fUninstalledTotal->text();
}

// Grid row 0 holds the header, so table row r lands in grid row r + 1: three rows of data need
// four grid rows. An empty table leaves the header alone.
std::vector<int> TFormDeviceMismatches::Fill(TNRVColorStringGrid *aGrid, QLabel *aTotal,
                                             const TMismatchTable &aTable)
{
    aGrid->SetColCount(int(aTable.Header.size()));
    aGrid->SetRowCount(1 + int(aTable.Rows.size()));
    for (int c = 0; c < aTable.Header.size(); ++c)
        aGrid->SetCells(c, 0, aTable.Header.at(c));
    for (int r = 0; r < int(aTable.Rows.size()); ++r)
        for (int c = 0; c < aTable.Rows[size_t(r)].size(); ++c)
            aGrid->SetCells(c, r + 1, aTable.Rows[size_t(r)].at(c));
    // Measured with the grid's own font, so the widths are in pixels of the text as the grid draws
    // it.
    const QFontMetrics metrics(aGrid->font());
    const std::vector<int> widths = GrowingColumnWidths(aTable.Header, aTable.Rows, [&](const QString &aText) {
        return metrics.horizontalAdvance(aText);
    });
    for (int c = 0; c < int(widths.size()); ++c)
        aGrid->SetColWidths(c, widths[size_t(c)]);
    aTotal->setText(aTable.Total);
    aGrid->setCurrentItem(nullptr);
    return widths;
}

void TFormDeviceMismatches::showEvent(QShowEvent *aEvent)
{
    QDialog::showEvent(aEvent);
    const TDeviceMismatches lists = ListDeviceMismatches(fActual, fExpected, fLoop, fEdition);
    Fill(fUnconfigured, fUnconfiguredTotal, lists.Unconfigured);
    // The lower grid's columns decide the window's width: columns of 100, 80 and 120 ask for 20 +
    // 300 = 320 pixels. The height stays as the user left it.
    const std::vector<int> widths = Fill(fUninstalled, fUninstalledTotal, lists.Uninstalled);
    int width = 20;
    for (int w : widths)
        width += w;
    resize(width, height());
}
