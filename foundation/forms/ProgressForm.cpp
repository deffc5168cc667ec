/*
 * Runs a long operation inside a progress window. ShowProgress puts a model and a form over it on
 * the stack and hands the form to the dialog runner; the first paint starts a one-shot timer,
 * whose tick runs the operation and closes the window with its outcome. Meanwhile the SetProgress
 * routines reach the current model through fShown, and its OnChange callback redraws the form.
 */
#include "foundation/forms/ProgressForm.h"

#include "foundation/ProgressModel.h"
#include "foundation/forms/DialogRunner.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>

TFormProgress::TFormProgress(TProgressModel &Model, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), fModel(Model)
{
    setObjectName(QStringLiteral("FormProgress"));
    setWindowTitle(TProgressModel::Caption());

    pnlProgress = new QFrame(this);
    pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
    pnlProgress->setFrameShape(QFrame::Panel);
    pnlProgress->setFrameShadow(QFrame::Raised);

    lblInfo = new QLabel(pnlProgress);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    QFont bold = lblInfo->font();
    bold.setPixelSize(13);
    bold.setBold(true);
    lblInfo->setFont(bold);
    lblInfo->move(8, 5);

    pbProgress = new QProgressBar(pnlProgress);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setGeometry(8, 24, 225, 17);
    pbProgress->setTextVisible(false);

    timExecute = new QTimer(this);
    timExecute->setObjectName(QStringLiteral("timExecute"));
    timExecute->setSingleShot(true);
    timExecute->setInterval(10);
    connect(timExecute, &QTimer::timeout, this, [this] { Execute(); });

    fModel.OnChange = [this] { Refresh(); };
    Refresh();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFormProgress::~TFormProgress()
{
    // The callback captures this form, and the model outlives it in ShowProgress.
    fModel.OnChange = nullptr;
}

void TFormProgress::Refresh()
{
    lblInfo->setText(fModel.Info());
    lblInfo->adjustSize();
    pbProgress->setVisible(fModel.ShowProgressBar());
    // The maximum goes first because QProgressBar ignores a value outside its range: 150 would be
    // lost while the maximum was still 100.
    pbProgress->setMaximum(fModel.Max());
    pbProgress->setValue(fModel.Position());
    // The label must already fit its text here, as its width decides the window's.
    setFixedSize(fModel.ClientWidthFor(lblInfo->width()), fModel.ClientHeight());
    pnlProgress->setGeometry(rect()); // the panel fills the window
    // The operation occupies the event loop, so a merely scheduled update would wait until it
    // returned.
    repaint();
}

void TFormProgress::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // The operation starts only once the window has been painted.
    if (!fModel.HasRun() && !timExecute->isActive())
        timExecute->start();
}

void TFormProgress::Execute()
{
    timExecute->stop();
    done(fModel.Run() ? QDialog::Accepted : QDialog::Rejected);
}

void TFormProgressSink::ShowProgress(const QString &Text, bool ShowBar, const TExecuteEvent &Execute)
{
    TProgressModel model(Text, ShowBar, Execute);
    TFormProgress form(model);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restored however the run ends: the window on show (an outer one, or none), and the cursor.
    struct TRestore
    {
        TProgressModel *&Shown;
        TProgressModel *Previous;
        ~TRestore()
        {
            Shown = Previous;
            QApplication::restoreOverrideCursor();
        }
    } restore{fShown, fShown};
    // Set after restore has copied the old pointer, so a nested call hands the outer model back
    // when it ends.
    fShown = &model;
    DialogRunner().Run(form);
}

void TFormProgressSink::SetProgressInfo(const QString &Text)
{
    // Outside a ShowProgress call the pointer is null and the text is dropped.
    if (fShown)
        fShown->SetInfo(Text);
}

void TFormProgressSink::SetProgressMax(int Value)
{
    if (fShown)
        fShown->SetMax(Value);
}

void TFormProgressSink::SetProgressPosition(int Value)
{
    if (fShown)
        fShown->SetPosition(Value);
}
