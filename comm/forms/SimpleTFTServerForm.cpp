/*
 * Lets the user choose the firmware path for a TFTP transfer and shows the model's status. Typing
 * and the file picker feed the path to the model, whose three callbacks all lead to Refresh.
 * Closing by button, Escape or close box runs through closeEvent, where the model may refuse.
 * FormCreate and FormClose bracket the form's life, with fClosed keeping the second from running
 * twice.
 */
#include "comm/forms/SimpleTFTServerForm.h"

#include "comm/SimpleTFTServer.h"
#include "foundation/StringResource.h"
#include "foundation/forms/DialogRunner.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

namespace {

constexpr int kWidth = 520;

QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // QELT_TR_NOOP
}

// The picker's filter, written as the system writes it ("text|pattern|text|pattern"), in Qt's form.
QStringList NameFilters(const QString &aFilter)
{
    // Descriptions and patterns alternate, and Qt reads the pattern from the brackets in the
    // description. "Image files (*.BIN)|*.BIN|All files (*.*)|*.*" gives four parts, of which
    // parts 0 and 2 are kept.
    const QStringList parts = aFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Steps by pairs; a last description without its pattern is left out.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    return filters;
}

} // namespace

TFormTFTPServer::TFormTFTPServer(TTFTPServerModel &aModel, QWidget *aParent)
    : QDialog(aParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint),
      fModel(aModel)
{
    setObjectName(QStringLiteral("FormTFTPServer"));
    setWindowTitle(Tr("TFTP Firmware Transfer"));
    // Wide enough for a firmware folder in a user's home ("/home/technician/Firmware/QYX-TOLC 4.41/");
    // a longer one scrolls in the field and shows whole on hover.
    setFixedSize(kWidth, 118);

    lblFilePath = new QLabel(Tr("File Path"), this);
    lblFilePath->setObjectName(QStringLiteral("lblFilePath"));
    lblFilePath->setGeometry(8, 12, 60, 21);
    edFilePath = new QLineEdit(this);
    edFilePath->setObjectName(QStringLiteral("edFilePath"));
    edFilePath->setGeometry(70, 12, kWidth - 114, 23);
    sbLaunchFilePicker = new QToolButton(this);
    sbLaunchFilePicker->setObjectName(QStringLiteral("sbLaunchFilePicker"));
    sbLaunchFilePicker->setText(QStringLiteral("..."));
    sbLaunchFilePicker->setGeometry(kWidth - 40, 12, 32, 23); // room for "..." inside the button's margins
    btbnClose = new QPushButton(Tr("Close"), this);
    btbnClose->setObjectName(QStringLiteral("btbnClose"));
    btbnClose->setGeometry((kWidth - 80) / 2, 50, 80, 27);
    myStatusBar = new QStatusBar(this);
    myStatusBar->setObjectName(QStringLiteral("myStatusBar"));
    myStatusBar->setSizeGripEnabled(false);
    myStatusBar->setGeometry(0, 92, kWidth, 26);
    pnlStatus = new QLabel(myStatusBar);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    myStatusBar->addWidget(pnlStatus, 1);

    // textEdited is sent for the user's typing only, so the setText in Refresh does not come back
    // to the model.
    connect(edFilePath, &QLineEdit::textEdited, this, [this](const QString &aText) {
        fModel.SetFilePath(aText);
        edFilePath->setToolTip(aText);
    });
    connect(sbLaunchFilePicker, &QToolButton::clicked, this, [this] { sbLaunchFilePickerClick(); });
    connect(btbnClose, &QPushButton::clicked, this, &QWidget::close);
    fModel.OnStatusText = [this](const QString &) { Refresh(); };
    fModel.OnFolderControlsEnabled = [this](bool) { Refresh(); };
    fModel.OnFilePathChanged = [this](const QString &) { Refresh(); };
    // Called after the callbacks are bound, so that whatever the model reports while starting
    // already reaches the window.
    fModel.FormCreate();
    Refresh();
}

TFormTFTPServer::~TFormTFTPServer()
{
    // Covers a form destroyed without having been closed. The callbacks are still bound at this
    // point and the child widgets still exist, so a Refresh from FormClose works.
    if (!fClosed)
        fModel.FormClose();
    fModel.OnStatusText = nullptr;
    fModel.OnFolderControlsEnabled = nullptr;
    fModel.OnFilePathChanged = nullptr;
}

void TFormTFTPServer::Refresh()
{
    // Setting the text moves the cursor to the end. The comparison spares a user typing in the
    // middle of the path when the model reports that same path back.
    if (edFilePath->text() != fModel.FilePath())
        edFilePath->setText(fModel.FilePath());
    edFilePath->setToolTip(fModel.FilePath());
    edFilePath->setEnabled(fModel.FolderControlsEnabled());
    sbLaunchFilePicker->setEnabled(fModel.FolderControlsEnabled());
    pnlStatus->setText(fModel.StatusText());
}

// Escape takes the way of the close box, so the model is asked here too.
void TFormTFTPServer::reject()
{
    close();
}

void TFormTFTPServer::closeEvent(QCloseEvent *aEvent)
{
    // A refusal leaves the window open and the model untouched by FormClose.
    if (!fModel.FormCloseQuery()) {
        aEvent->ignore();
        return;
    }
    if (!fClosed) {
        fClosed = true;
        fModel.FormClose();
    }
    aEvent->accept();
    // Sets the result and ends a modal run. The base version is named because this class's own
    // reject() would call close() again.
    QDialog::reject();
}

void TFormTFTPServer::sbLaunchFilePickerClick()
{
    QFileDialog OpenDialog1(this, Tr("Select Small Analog Image File"), fModel.FilePath());
    OpenDialog1.setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1.setNameFilters(NameFilters(Tr("Image files (*.BIN)|*.BIN|All files (*.*)|*.*")));
    OpenDialog1.setDefaultSuffix(QStringLiteral("BIN"));
    OpenDialog1.selectFile(QStringLiteral("Image.bin"));
    OpenDialog1.setFileMode(QFileDialog::ExistingFile);
    // Keeps the user from renaming, deleting or creating anything from within the picker.
    OpenDialog1.setOption(QFileDialog::ReadOnly);
    OpenDialog1.setOption(QFileDialog::DontUseNativeDialog);
    // A cancelled picker leaves the path as it was.
    if (DialogRunner().Run(OpenDialog1) != QDialog::Accepted)
        return;
    const QStringList chosen = OpenDialog1.selectedFiles();
    if (!chosen.isEmpty())
        fModel.FileChosen(chosen.first());
}
