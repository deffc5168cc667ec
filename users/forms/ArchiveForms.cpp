/*
 * Builds the project export and import dialogs as thin views over TExportModel and TImportModel.
 * User input goes straight to the model, and the model's OnChange calls Refresh, which copies its
 * state back into the widgets. Each form hooks OnChange in its constructor, once the widgets
 * exist, and clears it in its destructor, so the model has to outlive the form. The main button
 * runs the model's action, and End turns the returned TDialogEnd into closing the dialog or
 * leaving it open. File pickers run through DialogRunner, and the chosen path goes to the model
 * rather than to the edit box.
 */
#include "users/forms/ArchiveForms.h"

#include "foundation/forms/DialogRunner.h"
#include "users/ArchiveDialogsModel.h"
#include "users/ArchiveMessages.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace ArchiveMsg;

namespace {

QPushButton *Button(QWidget *aParent, const char *aName, QLatin1StringView aCaption)
{
    auto *button = new QPushButton(ProjectText(aCaption), aParent);
    button->setObjectName(QString::fromLatin1(aName));
    // Push buttons in a dialog are auto-default and would take Enter when focused; with this off,
    // Enter stays with the button that gets setDefault.
    button->setAutoDefault(false);
    return button;
}

QToolButton *BrowseButton(QWidget *aParent)
{
    auto *button = new QToolButton(aParent);
    button->setObjectName(QStringLiteral("btnBrowse"));
    button->setText(QStringLiteral("..."));
    return button;
}

// Hands the label and the bar back through the two reference parameters, which are the form's own
// members. Refresh dereferences them, so this has to run before the first Refresh. The model's
// Progress is shown on a scale of 0 to 100.
QGroupBox *StatusGroup(QWidget *aParent, QLabel *&aMessage, QProgressBar *&aBar, const char *aBarName)
{
    auto *group = new QGroupBox(ProjectText(Status), aParent);
    group->setObjectName(QStringLiteral("gbStatus"));
    aMessage = new QLabel(group);
    aMessage->setObjectName(QStringLiteral("StatusMessage"));
    aBar = new QProgressBar(group);
    aBar->setObjectName(QString::fromLatin1(aBarName));
    aBar->setRange(0, 100);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(aMessage);
    layout->addWidget(aBar);
    return group;
}

QHBoxLayout *ButtonRow(QPushButton *aOk, QPushButton *aCancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(aOk);
    row->addWidget(aCancel);
    return row;
}

// A value other than deOk or deCancel leaves the dialog open.
void End(QDialog *aDialog, TDialogEnd aEnd)
{
    if (aEnd == TDialogEnd::deOk)
        aDialog->accept();
    else if (aEnd == TDialogEnd::deCancel)
        aDialog->reject();
}

} // namespace

// Turns a filter of "text|pattern" pairs into Qt's ";;" form. Only the texts are kept, and Qt
// reads the patterns from their parentheses: "Archive (*.zip)|*.zip|All (*.*)|*.*" becomes
// "Archive (*.zip);;All (*.*)". Each text therefore has to carry its pattern.
QString QtFileFilter(const QString &aFilter)
{
    const QStringList parts = aFilter.split(QLatin1Char('|'));
    QStringList filters;
    // A last part without a partner is dropped, so an empty filter gives an empty result.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    return filters.join(QStringLiteral(";;"));
}

// ---------------------------------------------------------------- Export

TFormExport::TFormExport(TExportModel &aModel, QWidget *aParent) : QDialog(aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormExport"));
    setWindowTitle(TExportModel::Caption());
    lvProject = new QTreeWidget(this);
    lvProject->setObjectName(QStringLiteral("lvProject"));
    lvProject->setRootIsDecorated(false);
    lvProject->setHeaderLabels({ProjectText(ProjectMsg::ProjectName)});
    auto *data = new QGroupBox(ProjectText(ExportFileData), this);
    data->setObjectName(QStringLiteral("gbExportFileData"));
    auto *pathLabel = new QLabel(ProjectText(FilePath), data);
    edFilePath = new QLineEdit(data);
    edFilePath->setObjectName(QStringLiteral("edFilePath"));
    pathLabel->setBuddy(edFilePath);
    auto *browse = BrowseButton(data);
    auto *nameLabel = new QLabel(ProjectText(Filename), data);
    lblExportFileName = new QLabel(data);
    lblExportFileName->setObjectName(QStringLiteral("lblExportFileName"));
    auto *grid = new QGridLayout(data);
    grid->addWidget(pathLabel, 0, 0);
    grid->addWidget(edFilePath, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(nameLabel, 1, 0);
    grid->addWidget(lblExportFileName, 1, 1, 1, 2);
    QGroupBox *status = StatusGroup(this, StatusMessage, ProgressBar, "ProgressBar");
    auto *exportButton = Button(this, "btnExport", ExportButton);
    exportButton->setDefault(true);
    auto *cancel = Button(this, "btnCancel", CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lvProject, 1);
    layout->addWidget(data);
    layout->addWidget(status);
    layout->addLayout(ButtonRow(exportButton, cancel));
    resize(460, 440);

    connect(lvProject, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Refresh clears and selects rows itself, which raises this signal too; unguarded, its
        // selection would be sent back to the model as if the user had made it.
        if (fRendering)
            return;
        const QList<QTreeWidgetItem *> items = lvProject->selectedItems();
        fModel.SelectProject(items.isEmpty() ? -1 : lvProject->indexOfTopLevelItem(items.first()));
    });
    // textEdited fires for typing but not for setText, so Refresh can fill the box without a
    // guard.
    connect(edFilePath, &QLineEdit::textEdited, this, [this](const QString &aText) { fModel.SetFilePath(aText); });
    connect(browse, &QToolButton::clicked, this, [this] { Browse(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { End(this, fModel.ExportClick()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Hooked before Shown, so changes the model reports from there reach the form; the Refresh
    // after it fills the widgets even if none is reported.
    fModel.OnChange = [this] { Refresh(); };
    fModel.Shown();
    Refresh();
    lvProject->setFocus();
}

TFormExport::~TFormExport()
{
    // The handler holds a pointer to this form; left in place, the next change of the model would
    // call into a destroyed object.
    fModel.OnChange = nullptr;
}

void TFormExport::Browse()
{
    QFileDialog dialog(this, TExportModel::SaveDialogTitle());
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QtFileFilter(TExportModel::Filter()));
    dialog.setDefaultSuffix(TExportModel::DefaultExtension());
    dialog.selectFile(fModel.StartFile());
    if (DialogRunner().Run(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        fModel.ChooseFile(dialog.selectedFiles().first());
}

void TFormExport::Refresh()
{
    fRendering = true;
    // Rows are rebuilt only when their number differs from the model's, so a progress update
    // leaves them in place.
    if (lvProject->topLevelItemCount() != fModel.Projects().size()) {
        lvProject->clear();
        for (const QString &project : fModel.Projects())
            new QTreeWidgetItem(lvProject, {project});
    }
    // An index of -1 has no item, so the current row then stays as it is.
    if (QTreeWidgetItem *item = lvProject->topLevelItem(fModel.SelectedProject()))
        lvProject->setCurrentItem(item);
    // setText moves the cursor to the end; skipping it for equal text lets the user type in the
    // middle of a path.
    if (edFilePath->text() != fModel.FilePath())
        edFilePath->setText(fModel.FilePath());
    lblExportFileName->setText(fModel.ExpFileName());
    StatusMessage->setText(fModel.Status());
    ProgressBar->setValue(fModel.Progress());
    fRendering = false;
}

// ---------------------------------------------------------------- Import

TFormImport::TFormImport(TImportModel &aModel, QWidget *aParent) : QDialog(aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormImport"));
    setWindowTitle(TImportModel::Caption());
    auto *from = new QGroupBox(ProjectText(ImportFrom), this);
    from->setObjectName(QStringLiteral("gbImportFrom"));
    edImportFile = new QLineEdit(from);
    edImportFile->setObjectName(QStringLiteral("edImportFile"));
    auto *browse = BrowseButton(from);
    auto *row = new QHBoxLayout(from);
    row->addWidget(edImportFile, 1);
    row->addWidget(browse);
    QGroupBox *status = StatusGroup(this, StatusMessage, PBar, "PBar");
    auto *ok = Button(this, "btnOK", OkButton);
    ok->setDefault(true);
    auto *cancel = Button(this, "btnCancel", CancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(from);
    layout->addWidget(status);
    layout->addLayout(ButtonRow(ok, cancel));
    resize(460, 200);

    connect(edImportFile, &QLineEdit::textEdited, this,
            [this](const QString &aText) { fModel.SetImportFile(aText); });
    connect(browse, &QToolButton::clicked, this, [this] { Browse(); });
    connect(ok, &QPushButton::clicked, this, [this] { End(this, fModel.OkClick()); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    fModel.OnChange = [this] { Refresh(); };
    Refresh();
}

TFormImport::~TFormImport()
{
    fModel.OnChange = nullptr;
}

void TFormImport::Browse()
{
    QFileDialog dialog(this, TImportModel::OpenDialogTitle(), fModel.StartFolder());
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only a file that exists can be chosen, unlike in the export dialog, which may name a new
    // one.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setNameFilter(QtFileFilter(TImportModel::Filter()));
    dialog.setDefaultSuffix(TImportModel::DefaultExtension());
    if (DialogRunner().Run(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        fModel.SetImportFile(dialog.selectedFiles().first());
}

// Needs no fRendering flag: the only edit signal connected here is textEdited, which setText does
// not raise.
void TFormImport::Refresh()
{
    if (edImportFile->text() != fModel.ImportFile())
        edImportFile->setText(fModel.ImportFile());
    StatusMessage->setText(fModel.Status());
    PBar->setValue(fModel.Progress());
}
