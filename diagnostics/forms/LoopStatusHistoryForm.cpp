/*
 * Shows the loop-status history in a modal dialog. The model holds the rows, the order and the
 * column widths; each handler changes the model first and then calls Refresh, which redraws the
 * whole list from it. Widths also come back from the user's dragging, and those are held within
 * the model's limits.
 */
#include "diagnostics/forms/LoopStatusHistoryForm.h"

#include "diagnostics/LoopStatusHistoryModel.h"
#include "diagnostics/forms/ListViewWidgets.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "foundation/forms/DialogRunner.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString Tr(const char *aText)
{
    return TranslateText(QString::fromUtf8(aText)); // QELT_TR_NOOP: marked where written
}

} // namespace

TFormLoopStatus_History::TFormLoopStatus_History(TLoopStatusHistoryModel &aModel, TUserPrompt &aPrompt,
                                                 QWidget *aParent)
    : QDialog(aParent), fModel(aModel), fPrompt(aPrompt)
{
    setObjectName(QStringLiteral("FormLoopStatus_History"));
    setMinimumSize(640, 480);
    resize(726, 562);
    setWindowTitle(fModel.Caption());
    // The result is not looked at here: showEvent fills again and reports a failure.
    fModel.Fill();
    fList = MakeList(fModel.List());
    fList->setSelectionMode(QAbstractItemView::SingleSelection);
    fList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fList->setStyleSheet(QStringLiteral(
        "QTreeWidget::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"));
    fList->header()->setStretchLastSection(false);
    connect(fList->header(), &QHeaderView::sectionClicked, this, [this](int aColumn) {
        fModel.Sort(aColumn);
        Refresh();
    });
    // The columns' limits: widths dragged beyond them go back to the limit.
    connect(fList->header(), &QHeaderView::sectionResized, this, [this](int aColumn, int, int aSize) {
        // Widths that Refresh sets come from the model and pass through without clamping.
        if (fRendering)
            return;
        const TLoopStatusHistoryModel::TColumnLimits limits = TLoopStatusHistoryModel::Limits(aColumn);
        // A Max of 0 or less means no upper limit. With Min 50 and Max 200, a drag to 260 goes
        // back to 200 and one to 30 becomes 50. The correcting resizeSection fires this handler
        // once more, where size equals aSize and it ends.
        const int size = std::max(limits.Min, limits.Max > 0 ? std::min(limits.Max, aSize) : aSize);
        if (size != aSize)
            fList->header()->resizeSection(aColumn, size);
    });
    auto *clear = new QPushButton(Tr(QELT_TR_NOOP("Clear")));
    clear->setObjectName(QStringLiteral("btnClear"));
    auto *close = new QPushButton(Tr(QELT_TR_NOOP("Close")));
    close->setObjectName(QStringLiteral("btnClose"));
    connect(clear, &QPushButton::clicked, this, [this] { ClearClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(clear);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fList, 1);
    layout->addLayout(buttons);
    Refresh();
}

void TFormLoopStatus_History::Refresh()
{
    // Stays set until the last column has its width, because each resizeSection below fires the
    // sectionResized handler.
    fRendering = true;
    setWindowTitle(fModel.Caption());
    ShowList(fList, fModel.List());
    const TListViewModel &list = fModel.List();
    for (int c = 0; c < int(list.Columns.size()); ++c)
        fList->header()->resizeSection(c, list.Columns[std::size_t(c)].Width);
    fRendering = false;
}

void TFormLoopStatus_History::showEvent(QShowEvent *aEvent)
{
    QDialog::showEvent(aEvent);
    if (!fModel.Fill())
        fPrompt.Error(fModel.Error());
    // The model learns the width before Refresh, since Refresh takes the column widths from the
    // model.
    fModel.ListResized(fList->viewport()->width());
    Refresh();
}

void TFormLoopStatus_History::resizeEvent(QResizeEvent *aEvent)
{
    QDialog::resizeEvent(aEvent);
    fModel.ListResized(fList->viewport()->width());
    // This rebuilds the rows too, so resizing the window drops the selection.
    Refresh();
}

void TFormLoopStatus_History::ClearClick()
{
    if (!fModel.Clear())
        fPrompt.Error(fModel.Error());
    // Redrawn after a failure as well, so the list shows what the model holds by then.
    Refresh();
}

void ShowLoopStatusHistory(const QString &aPanelName, TUserPrompt &aPrompt, QWidget *aParent)
{
    // Declared before the window, which keeps a reference to it, so the model is destroyed last.
    TLoopStatusHistoryModel model(aPanelName);
    TFormLoopStatus_History window(model, aPrompt, aParent);
    DialogRunner().Run(window);
}
