/*
 * Draws a communication log in a window that stays on top, and hands the user's clicks back to
 * that log. New lines wait in fPending until the timer or a Refresh puts them into the view in one
 * batch, while changes of state go straight to Refresh. The window hides only when Refresh finds
 * the log no longer visible: the multi-purpose button, Escape and the close box merely tell the
 * log. One form serves the program, held behind GetCommStatusForm and FreeCommStatusForm.
 */
#include "comm/forms/CommStatusForm.h"

#include "comm/KAVCommStatusLog.h"
#include "foundation/ExportFolder.h"
#include "foundation/StringResource.h"
#include "foundation/forms/DialogRunner.h"
#include "foundation/forms/WindowStack.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr int kClientWidth = 438;
constexpr int kClientHeight = 297;
constexpr int kBottomHeight = 64;
constexpr int kLabelGap = 10; // between a count's caption and its value

// Starts from the plain format, so a default line takes nothing from the styled ones. The other
// styles share weight and size and differ in colour alone.
QTextCharFormat StyleFormat(TLogStyle aStyle, const QTextCharFormat &aDefault)
{
    QTextCharFormat f = aDefault;
    if (aStyle == TLogStyle::lsDefault)
        return f;
    f.setFontWeight(QFont::Bold);
    f.setFontPointSize(12);
    switch (aStyle) {
    case TLogStyle::lsBold: f.setForeground(QColor(0, 0, 255)); break;
    case TLogStyle::lsWarning: f.setForeground(QColor(128, 128, 0)); break;
    case TLogStyle::lsError: f.setForeground(QColor(255, 0, 0)); break;
    case TLogStyle::lsDefault: break;
    }
    return f;
}

// Gives the pointer itself by reference, so that GetCommStatusForm fills and FreeCommStatusForm
// empties the same one.
std::unique_ptr<TCommStatusForm> &TheForm()
{
    static std::unique_ptr<TCommStatusForm> form;
    return form;
}

} // namespace

// The log is held by reference and must outlive the form, whose destructor still writes to it.
// Widgets and timer are made before the callbacks are bound, since RefreshLines and Refresh touch
// nearly all of them.
TCommStatusForm::TCommStatusForm(TKAVCommStatusLog &aLog, QWidget *aParent)
    : QDialog(aParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      fLog(aLog)
{
    setObjectName(QStringLiteral("CommStatusForm"));
    setModal(false);
    setFixedSize(kClientWidth, kClientHeight);

    EventLog = new QPlainTextEdit(this);
    EventLog->setObjectName(QStringLiteral("EventLog"));
    EventLog->setReadOnly(true);
    // A line longer than the window is wrapped at its edge, whole ("... did not start: the connection
    // to the panel was lost." is wider than the window).
    EventLog->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The limit counts text blocks. AppendLines gives each log line a block of its own, so for
    // lines without a break inside it is a limit of lines.
    EventLog->setMaximumBlockCount(kShownLines);
    EventLog->setUndoRedoEnabled(false);
    EventLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EventLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EventLog->setGeometry(0, 0, kClientWidth, kClientHeight - kBottomHeight);

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setGeometry(0, kClientHeight - kBottomHeight, kClientWidth, kBottomHeight);
    ProgressBar = new QProgressBar(pnlBottom);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(4, 4, kClientWidth - 8, 14);
    ProgressBar->hide();
    auto label = [this](const char *aName) {
        auto *l = new QLabel(pnlBottom);
        l->setObjectName(QString::fromLatin1(aName));
        return l;
    };
    lblErrorCaption = label("lblErrorCaption");
    lblErrorCount = label("lblErrorCount");
    lblRetryCaption = label("lblRetryCaption");
    lblRetryCount = label("lblRetryCount");
    btnSaveFile = new QPushButton(pnlBottom);
    btnSaveFile->setObjectName(QStringLiteral("btnSaveFile"));
    btnSaveFile->setGeometry(kClientWidth - 172, 28, 80, 27);
    btnMulti = new QPushButton(pnlBottom);
    btnMulti->setObjectName(QStringLiteral("btnMulti"));
    btnMulti->setGeometry(kClientWidth - 86, 28, 80, 27);
    // Push buttons in a dialog are auto-default unless told otherwise. Enter could then press this
    // one and cancel a running operation.
    btnMulti->setAutoDefault(false);
    btnSaveFile->setAutoDefault(false);
    connect(btnMulti, &QPushButton::clicked, this, [this] { MultiClick(); });
    connect(btnSaveFile, &QPushButton::clicked, this, [this] { SaveClick(); });
    timFlush = new QTimer(this);
    timFlush->setObjectName(QStringLiteral("timFlush"));
    // One tick per batch: the timer rests until AddLine starts it again.
    timFlush->setSingleShot(true);
    timFlush->setInterval(kFlushMs);
    connect(timFlush, &QTimer::timeout, this, [this] { FlushLines(); });
    // Where this window stands (over the tool windows, right under a box or a window to answer, on
    // top otherwise) is the program's one rule (WindowStack.h).
    MarkStatusWindow(*this);

    // Each callback holds this form's address, so the destructor has to take all four back.
    fLog.OnLineAdded = [this](const TCommLogLine &l) { AddLine(l); };
    fLog.OnLinesReset = [this] { RefreshLines(); };
    fLog.OnStateChanged = [this] { Refresh(); };
    // A question of the window's own (whether to disconnect) stands beside it, the window in sight.
    fLog.OnBringToFront = [this](bool) { BringForward(*this); };
    // The callbacks report later changes only; what the log already holds is drawn here.
    RefreshLines();
    Refresh();
}

TCommStatusForm::~TCommStatusForm()
{
    // The log lives on after the form, and a callback left in it would call into a destroyed
    // window.
    fLog.OnLineAdded = nullptr;
    fLog.OnLinesReset = nullptr;
    fLog.OnStateChanged = nullptr;
    fLog.OnBringToFront = nullptr;
}

// Measures the captions first, because their width depends on the translation: a caption 60 pixels
// wide puts its value at 8 + 60 + 10 = 78. Both pairs stand on the same spot, and Refresh decides
// which one is seen. It must run after the texts are set.
void TCommStatusForm::Place()
{
    lblErrorCaption->adjustSize();
    lblRetryCaption->adjustSize();
    lblErrorCaption->move(8, 34);
    lblErrorCount->move(lblErrorCaption->x() + lblErrorCaption->width() + kLabelGap, 34);
    lblRetryCaption->move(8, 34);
    lblRetryCount->move(lblRetryCaption->x() + lblRetryCaption->width() + kLabelGap, 34);
    lblErrorCount->adjustSize();
    lblRetryCount->adjustSize();
}

void TCommStatusForm::Refresh()
{
    FlushLines(); // the lines before a change of state show with it
    fRendering = true;
    setWindowTitle(fLog.Caption().isEmpty() ? TranslateText(QStringLiteral("Communication Status"))
                                            : fLog.Caption());
    lblErrorCaption->setText(TranslateText(QStringLiteral("Error Count:")));
    lblRetryCaption->setText(TranslateText(QStringLiteral("Retry Count:")));
    lblErrorCount->setText(fLog.ErrorCountText());
    lblRetryCount->setText(fLog.RetryCountText());
    lblErrorCaption->setVisible(fLog.ErrorLabelsVisible());
    lblErrorCount->setVisible(fLog.ErrorLabelsVisible());
    lblRetryCaption->setVisible(fLog.RetryLabelsVisible());
    lblRetryCount->setVisible(fLog.RetryLabelsVisible());
    btnSaveFile->setText(TranslateText(QStringLiteral("&Save as")));
    btnSaveFile->setEnabled(fLog.SaveEnabled());
    btnMulti->setText(fLog.MultiButtonCaption());
    ProgressBar->setRange(0, fLog.ProgressMax());
    Place();
    // A new operation shows the window even where the tool windows hid it meanwhile.
    if (fLog.Visible() != fLogVisible || (fLog.Visible() && fLog.Shows() != fShows)) {
        // Both values are stored before show() or hide(), so a Refresh arriving during either
        // finds nothing new and does not repeat it. Shows matters when Visible stays true: going
        // from 1 to 2 is enough to centre and show the window again.
        fLogVisible = fLog.Visible();
        fShows = fLog.Shows();
        if (fLog.Visible()) {
            if (QScreen *s = QGuiApplication::primaryScreen())
                move(s->availableGeometry().center() - rect().center());
            // Over a tool window that is up from the start: linked to it as it shows.
            BringForward(*this);
            show();
            BringForward(*this);
        } else {
            hide();
        }
    }
    fRendering = false;
}

void TCommStatusForm::RefreshLines()
{
    // The waiting lines are in the log's own list as well; left in fPending they would appear
    // twice.
    timFlush->stop();
    fPending.clear();
    EventLog->clear();
    const QList<TCommLogLine> &lines = fLog.Lines();
    // Only the tail that fits is appended: of 10250 lines the first 250 are skipped, of 40 none,
    // as the negative difference is raised to 0.
    AppendLines(lines, std::max<qsizetype>(0, lines.size() - kShownLines));
}

// The running timer is not restarted, or a steady stream would keep putting the tick off. With
// lines at 0, 10 and 40 ms, all three show at about 50 ms.
void TCommStatusForm::AddLine(const TCommLogLine &aLine)
{
    fPending.append(aLine);
    if (!timFlush->isActive())
        timFlush->start();
}

void TCommStatusForm::FlushLines()
{
    // Refresh flushes too, ahead of the tick, which would then find nothing to do.
    timFlush->stop();
    if (fPending.isEmpty())
        return;
    // fPending is emptied before the edit, so a line added meanwhile starts a new batch and leaves
    // the list being read alone.
    const QList<TCommLogLine> lines = std::exchange(fPending, {});
    AppendLines(lines, std::max<qsizetype>(0, lines.size() - kShownLines));
}

void TCommStatusForm::AppendLines(const QList<TCommLogLine> &aLines, qsizetype aFrom)
{
    if (aFrom >= aLines.size())
        return;
    QTextDocument *document = EventLog->document();
    // A cursor of its own, so that inserting does not replace what the user has selected in the
    // view.
    QTextCursor c(document);
    c.movePosition(QTextCursor::End);
    c.beginEditBlock();
    const QTextCharFormat plain;
    // An empty document still has one block. The first line fills it; opening another would leave
    // a blank line on top.
    bool first = document->isEmpty();
    for (qsizetype i = aFrom; i < aLines.size(); ++i) {
        // Explicit plain formats, since a new block would otherwise take over the format of the
        // line before it.
        if (!first)
            c.insertBlock(QTextBlockFormat(), plain);
        first = false;
        c.insertText(aLines.at(i).Text, StyleFormat(aLines.at(i).Style, plain));
    }
    c.endEditBlock();
    // Read after the edit block ends, when the range takes in the new lines. The view goes to the
    // bottom even if the user had scrolled up.
    QScrollBar *bar = EventLog->verticalScrollBar();
    bar->setValue(bar->maximum());
}

// Shared by the button, Escape and the close box. The log's current button kind picks the action,
// so all three do the same at any moment.
void TCommStatusForm::MultiClick()
{
    if (fLog.MultiButton() == TMultiButton::mbCancel)
        fLog.btbnMultiClickCancel();
    else
        fLog.btbnMultiClickClose();
}

// The base method is not called: it would hide the window without the log knowing.
void TCommStatusForm::reject()
{
    MultiClick();
}

void TCommStatusForm::closeEvent(QCloseEvent *aEvent)
{
    // The close box is the multi-purpose button; the log decides whether the window goes.
    aEvent->ignore();
    MultiClick();
}

void TCommStatusForm::SaveClick()
{
    // The dialog is this window's: it lies over it, the window in sight under it.
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("*.txt"));
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setDirectory(ExportStartFolder(QCoreApplication::applicationDirPath()));
    if (DialogRunner().Run(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        fLog.btnSaveFileClick(dialog.selectedFiles().constFirst());
    BringForward(*this);
}

// aLog counts only when the form is made; while it exists, a call with another log gets the form
// over the first one.
TCommStatusForm &GetCommStatusForm(TKAVCommStatusLog &aLog)
{
    std::unique_ptr<TCommStatusForm> &form = TheForm();
    if (!form)
        form = std::make_unique<TCommStatusForm>(aLog);
    return *form;
}

// Call it while the log still exists, because the destructor clears the callbacks there. A later
// GetCommStatusForm makes a new form.
void FreeCommStatusForm()
{
    TheForm().reset();
}
