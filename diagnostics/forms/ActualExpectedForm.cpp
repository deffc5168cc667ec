#include "diagnostics/forms/ActualExpectedForm.h"

#include "diagnostics/DeviceMismatches.h"
#include "foundation/StringResource.h"
#include "foundation/forms/Clrgrid.h"
#include "foundation/forms/DialogRunner.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMoveEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kRowHeight = 20;
constexpr int kDescriptionWidth = 158;

} // namespace

TFormActualExpected::TFormActualExpected(TComparisonPresenter &aPresenter, QWidget *aParent)
    : QDialog(aParent), fPresenter(aPresenter)
{
    setObjectName(QStringLiteral("FormActualExpected"));
    setWindowTitle(QStringLiteral("Actual vs Expected Data"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(460, 520);

    fTable = new QTableWidget(0, 3);
    fTable->setObjectName(QStringLiteral("DrawGridActualExpected"));
    fTable->setHorizontalHeaderLabels({QStringLiteral("Description"), QStringLiteral("Actual"), QStringLiteral("Expected")});
    fTable->verticalHeader()->setVisible(false);
    fTable->verticalHeader()->setDefaultSectionSize(kRowHeight);
    fTable->horizontalHeader()->resizeSection(0, kDescriptionWidth);
    fTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    fTable->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    fTable->setSelectionMode(QAbstractItemView::SingleSelection);
    fTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    connect(fTable, &QTableWidget::cellChanged, this, &TFormActualExpected::Edited);
    connect(fTable, &QTableWidget::currentCellChanged, this, [this] { Refresh(); });

    fAccept = new QPushButton(QStringLiteral("Accept Actual"));
    fSelect = new QPushButton(QStringLiteral("Select Expected"));
    auto *help = new QPushButton(TranslateText(QStringLiteral("&Help")));
    connect(fAccept, &QPushButton::clicked, this, [this] {
        fPresenter.AcceptActual();
        Refresh();
        if (OnChanged)
            OnChanged();
    });
    connect(fSelect, &QPushButton::clicked, this, &TFormActualExpected::SelectExpected);
    connect(help, &QPushButton::clicked, this, [this] {
        if (ShowHelp)
            ShowHelp(TComparisonPresenter::HelpContext);
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(fAccept);
    buttons->addWidget(fSelect);
    buttons->addStretch();
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fTable, 1);
    layout->addLayout(buttons);
}

void TFormActualExpected::Refresh()
{
    fFilling = true;
    const std::vector<TComparisonRow> rows = fPresenter.Rows();
    const int current = fTable->currentRow();
    fTable->setRowCount(int(rows.size()));
    const bool editable = fPresenter.Expected() && fPresenter.AcceptEnabled();
    for (int r = 0; r < int(rows.size()); ++r) {
        const TComparisonRow &row = rows[size_t(r)];
        const QString texts[] = {row.Description, row.Actual, row.Expected};
        for (int c = 0; c < 3; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (c == 2 && editable)
                flags |= Qt::ItemIsEditable;
            item->setFlags(flags);
            if (c == 0) {
                item->setBackground(TComparisonPresenter::DescriptionColour(row.Result));
                if (TComparisonPresenter::DescriptionTextRed(row.Result, r == current))
                    item->setForeground(QColor(255, 0, 0));
            } else {
                item->setBackground(palette().button());
            }
            item->setData(Qt::UserRole, row.Name);
            fTable->setItem(r, c, item);
        }
    }
    fAccept->setEnabled(fPresenter.AcceptEnabled());
    fSelect->setEnabled(fPresenter.SelectEnabled());
    fFilling = false;
}

void TFormActualExpected::Edited(int aRow, int aCol)
{
    if (fFilling || aCol != 2)
        return;
    const QTableWidgetItem *item = fTable->item(aRow, aCol);
    if (item)
        fPresenter.EditExpected(item->data(Qt::UserRole).toString(), item->text());
    // Refreshing from inside the table's own signal would delete the item it is reporting.
    QMetaObject::invokeMethod(this, [this] {
        Refresh();
        if (OnChanged)
            OnChanged();
    }, Qt::QueuedConnection);
}

void TFormActualExpected::SelectExpected()
{
    TFormSelectExpected dialog(fPresenter, this);
    DialogRunner().Run(dialog);
    Refresh();
    if (OnChanged)
        OnChanged();
}

void TFormActualExpected::moveEvent(QMoveEvent *aEvent)
{
    QDialog::moveEvent(aEvent);
    if (isWindow() && !fDocked && aEvent->pos().x() <= DockLeft && OnDockRequest && isVisible())
        OnDockRequest(*this);
}

// ---- Select Expected ----

TFormSelectExpected::TFormSelectExpected(TComparisonPresenter &aPresenter, QWidget *aParent)
    : QDialog(aParent), fPresenter(aPresenter), fCandidates(aPresenter.Candidates())
{
    setObjectName(QStringLiteral("FormSelectExpected"));
    setWindowTitle(QStringLiteral("Select Expected"));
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
    const std::vector<int> widths =
        GrowingColumnWidths(header, rows, [&](const QString &aText) { return metrics.horizontalAdvance(aText); });
    int width = 75;
    for (int c = 0; c < int(widths.size()); ++c) {
        fGrid->SetColWidths(c, widths[size_t(c)]);
        width += widths[size_t(c)];
    }
    if (!rows.empty())
        fGrid->SetCurrentCell(0, 1);

    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("btnOk"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    auto *help = new QPushButton(TranslateText(QStringLiteral("&Help")));
    help->setVisible(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fGrid, 1);
    layout->addLayout(buttons);
    resize(width, 300);
}

void TFormSelectExpected::done(int aResult)
{
    if (aResult == QDialog::Accepted) {
        const int row = fGrid->Row() - 1;
        // Only the header row: nothing to choose, the dialog ends as cancelled.
        if (row < 0 || row >= int(fCandidates.size()) || !fPresenter.SelectExpected(fCandidates[size_t(row)].Device))
            aResult = QDialog::Rejected;
    }
    QDialog::done(aResult);
}
