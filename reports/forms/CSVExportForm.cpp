/*
 * Shows the CSV export dialog as a view over TCSVExportModel. Edits and button clicks other than
 * Cancel go to the model, and its OnChange callback runs Refresh, which copies the model's state
 * back into the widgets. The constructor hooks the callbacks and a pause timer into the model and
 * the destructor takes them out again, so one model can serve several dialogs in turn. The file
 * picker at the end is separate and does not touch the model.
 */
#include "reports/forms/CSVExportForm.h"

#include "comm/OneShotTimer.h"
#include "foundation/StringResource.h"
#include "foundation/forms/DialogRunner.h"
#include "reports/CSVExportModel.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString Tr(const char *aText)
{
    return TranslateText(QString::fromUtf8(aText)); // QELT_TR_NOOP: the captions below
}

} // namespace

// The model must outlive the dialog, whose destructor still writes to it.
TFormCSVExport::TFormCSVExport(TCSVExportModel &aModel, QWidget *aParent) : QDialog(aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormCSVExport"));
    setFixedWidth(460);
    auto *layout = new QVBoxLayout(this);

    auto *group = new QGroupBox(Tr(QELT_TR_NOOP("Export CSV File Data")), this);
    auto *g = new QVBoxLayout(group);
    lblExportFileName = new QLabel(group);
    lblExportFileName->setObjectName(QStringLiteral("lblExportFileName"));
    QFont bold = lblExportFileName->font();
    bold.setBold(true);
    lblExportFileName->setFont(bold);
    lblExportFileName->setStyleSheet(QStringLiteral("color: red"));
    g->addWidget(lblExportFileName);
    auto *pathRow = new QHBoxLayout;
    edExportFilePath = new QLineEdit(group);
    edExportFilePath->setObjectName(QStringLiteral("edExportFilePath"));
    SelectFileBtn = new QPushButton(QStringLiteral("..."), group);
    SelectFileBtn->setObjectName(QStringLiteral("SelectFileBtn"));
    SelectFileBtn->setFixedWidth(32);
    pathRow->addWidget(edExportFilePath);
    pathRow->addWidget(SelectFileBtn);
    g->addLayout(pathRow);

    pnlIPaccounts = new QWidget(group);
    pnlIPaccounts->setObjectName(QStringLiteral("pnlIPaccounts"));
    auto *p = new QVBoxLayout(pnlIPaccounts);
    p->setContentsMargins(0, 0, 0, 0);
    p->addWidget(new QLabel(Tr(QELT_TR_NOOP("Select IP account:")), pnlIPaccounts));
    edIPaccounts = new QLineEdit(pnlIPaccounts);
    edIPaccounts->setObjectName(QStringLiteral("edIPaccounts"));
    // The context menu's Paste would put text in without passing the key filter installed on the
    // next line.
    edIPaccounts->setContextMenuPolicy(Qt::NoContextMenu);
    edIPaccounts->installEventFilter(this);
    p->addWidget(edIPaccounts);
    auto *bar = new QHBoxLayout;
    for (int n = 1; n <= TCSVExportModel::kAccounts; ++n) {
        QToolButton *b = new QToolButton(pnlIPaccounts);
        b->setObjectName(QStringLiteral("tbtn%1").arg(n));
        b->setText(QStringLiteral("  %1  ").arg(n));
        b->setCheckable(true);
        // Uses clicked because it fires for the user's clicks but not for setChecked, so Refresh
        // can set the buttons without toggling accounts again. Account n sits at index n - 1:
        // button 1 is tbtn[0].
        connect(b, &QToolButton::clicked, this, [this, n](bool on) { fModel.ToggleAccount(n, on); });
        tbtn[size_t(n - 1)] = b;
        bar->addWidget(b);
    }
    bar->addStretch();
    p->addLayout(bar);
    g->addWidget(pnlIPaccounts);
    layout->addWidget(group);

    auto *status = new QGroupBox(Tr(QELT_TR_NOOP("Status")), this);
    auto *s = new QVBoxLayout(status);
    ProgressBar = new QProgressBar(status);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    s->addWidget(ProgressBar);
    layout->addWidget(status);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtnExport = new QPushButton(Tr(QELT_TR_NOOP("E&xport")), this);
    BitBtnExport->setObjectName(QStringLiteral("BitBtnExport"));
    BitBtnExport->setDefault(true);
    auto *cancel = new QPushButton(Tr(QELT_TR_NOOP("&Cancel")), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(BitBtnExport);
    buttons->addWidget(cancel);
    layout->addStretch();
    layout->addLayout(buttons);

    // textEdited is emitted for the user's typing only, so the setText in Refresh does not come
    // back here as a new folder.
    connect(edExportFilePath, &QLineEdit::textEdited, this, [this](const QString &t) { fModel.SetFolder(t); });
    connect(SelectFileBtn, &QPushButton::clicked, this, [this] { fModel.SelectFile(); });
    connect(BitBtnExport, &QPushButton::clicked, this, [this] {
        // When Export returns false the widgets are brought in line with the model again. Closing
        // is not done here but through OnFinished.
        if (!fModel.Export())
            Refresh();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    fPause = std::make_unique<TQtOneShotTimer>();
    // The dialog owns the timer and only lends it to the model.
    fModel.SetPause(fPause.get());
    fModel.OnFinished = [this] { accept(); };
    fModel.OnChange = [this] { Refresh(); };
    // The first fill from the model; it must come before the focus test below, which reads the
    // enabled state set here.
    Refresh();
    // Visibility is asked of the model because the widget itself does not count as visible until
    // the dialog is shown.
    if (edIPaccounts->isEnabled() && fModel.AccountPanelVisible())
        edIPaccounts->setFocus();
}

// The callbacks capture this dialog and the timer is freed with it, so the model must let go of
// all three before the members are destroyed.
TFormCSVExport::~TFormCSVExport()
{
    fModel.OnChange = nullptr;
    fModel.OnFinished = nullptr;
    fModel.SetPause(nullptr);
}

// Can run at any time after the widgets exist, also in the middle of typing, since each model
// change may lead here.
void TFormCSVExport::Refresh()
{
    setWindowTitle(fModel.Caption());
    setFixedHeight(fModel.Height());
    lblExportFileName->setText(fModel.FileName());
    // Set only when different, because setText moves the cursor to the end: someone correcting the
    // middle of a path would lose their place at each key. The account field below is treated the
    // same way.
    if (edExportFilePath->text() != fModel.Folder())
        edExportFilePath->setText(fModel.Folder());
    pnlIPaccounts->setVisible(fModel.AccountPanelVisible());
    edIPaccounts->setEnabled(fModel.AccountEditEnabled());
    if (edIPaccounts->text() != fModel.AccountsText())
        edIPaccounts->setText(fModel.AccountsText());
    for (int n = 1; n <= TCSVExportModel::kAccounts; ++n) {
        tbtn[size_t(n - 1)]->setEnabled(fModel.AccountButtonEnabled(n));
        tbtn[size_t(n - 1)]->setChecked(fModel.AccountButtonPressed(n));
    }
    ProgressBar->setValue(fModel.Progress());
    BitBtnExport->setEnabled(fModel.ExportEnabled());
}

// Lets the model decide which characters enter the account field. Returning true swallows the
// event; false passes it on to the field.
bool TFormCSVExport::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aWatched != edIPaccounts)
        return QDialog::eventFilter(aWatched, aEvent);
    if (aEvent->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(aEvent);
        // The field does the deleting itself; the model gets the resulting text when the key is
        // released.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
            return false;
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Return
            || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape)
            return false; // the dialog's own keys
        const QString text = key->text();
        // A key passes only if it yields exactly one character and the model accepts it. Arrow
        // keys yield no text, so they are swallowed without asking the model.
        return text.size() != 1 || !fModel.KeyPress(text.at(0));
    }
    if (aEvent->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(aEvent);
        // A held key sends repeated releases; skipping them means the model is told once, at the
        // real release, with the text as it then stands.
        if (!key->isAutoRepeat())
            fModel.KeyUp(key->key(), edIPaccounts->text());
        return false;
    }
    return QDialog::eventFilter(aWatched, aEvent);
}

// Returns the chosen file name, or an empty string when the user cancels or nothing is selected.
QString ChooseCSVExportFile(QWidget *aParent, const QString &aCurrent)
{
    QFileDialog dialog(aParent, Tr(QELT_TR_NOOP("Select Path and Filename for Dialer Events Export")), aCurrent,
                       Tr(QELT_TR_NOOP("Dialer Events (*.CSV)")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added when the typed name has no suffix: events becomes events.CSV.
    dialog.setDefaultSuffix(QStringLiteral("CSV"));
    dialog.setObjectName(QStringLiteral("SaveDialogCSV"));
    dialog.selectFile(aCurrent);
    if (DialogRunner().Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

// Returns once the dialog has closed. The form is a local object, so its destructor has unhooked
// the model by then; the dialog's result is not passed on.
void ShowCSVExportForm(TCSVExportModel &aModel, QWidget *aParent)
{
    TFormCSVExport form(aModel, aParent);
    DialogRunner().Run(form);
}
