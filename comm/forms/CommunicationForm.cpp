/*
 * Mirrors the communication model's log in a memo and passes Hang Up and Exit to the model. The
 * constructor binds the model's callbacks and draws the lines it already has; after that single
 * lines are appended as they come. The window hides when the model calls OnClose, so the form and
 * its bindings stay alive for the next show.
 */
#include "comm/forms/CommunicationForm.h"

#include "comm/CommunicationModel.h"
#include "foundation/StringResource.h"
#include "foundation/forms/WindowStack.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>

// The model is kept by reference and has to outlive the form. Its callbacks are bound once the
// memo exists, as they write into it.
TFormCommunication::TFormCommunication(TCommunicationModel &aModel, QWidget *aParent)
    : QDialog(aParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint
                           | Qt::MSWindowsFixedSizeDialogHint),
      fModel(aModel)
{
    setObjectName(QStringLiteral("FormCommunication"));
    setWindowTitle(TranslateText(QStringLiteral("Communication")));
    setFixedSize(433, 330);

    MemoComm = new QPlainTextEdit(this);
    MemoComm->setObjectName(QStringLiteral("MemoComm"));
    MemoComm->setReadOnly(true);
    MemoComm->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoComm->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MemoComm->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The same limit as the model's, so that memo and log drop their oldest lines together.
    MemoComm->setMaximumBlockCount(TCommunicationModel::MaxLines);
    QFont bold = MemoComm->font();
    bold.setBold(true);
    MemoComm->setFont(bold);
    MemoComm->setGeometry(0, 0, 433, 260);

    btnHangUp = new QPushButton(TranslateText(QStringLiteral("Hang Up")), this);
    btnHangUp->setObjectName(QStringLiteral("btnHangUp"));
    btnHangUp->setGeometry(120, 270, 89, 27);
    btnExit = new QPushButton(TranslateText(QStringLiteral("Exit")), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setGeometry(224, 270, 89, 27);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setGeometry(0, 307, 433, 23);

    connect(btnHangUp, &QPushButton::clicked, this, [this] { fModel.btnHangUpClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { fModel.btnExitClick(); });
    fModel.OnLineAdded = [this](const QString &aLine, bool aDroppedFirst) { LineAdded(aLine, aDroppedFirst); };
    fModel.OnCleared = [this] { MemoComm->clear(); };
    fModel.OnClose = [this] { hide(); };
    // A box of the session (a refused passcode, a mismatched panel) or of the main window is not
    // kept under this window: it stands beside or over it (foundation/forms/WindowStack.h).
    MarkStatusWindow(*this);

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Refresh();
}

TFormCommunication::~TFormCommunication()
{
    // These callbacks hold the form's address and must not stay in a model that lives on.
    fModel.OnLineAdded = nullptr;
    fModel.OnCleared = nullptr;
    fModel.OnClose = nullptr;
}

// Replaces the whole text, which puts the view back at the top; hence the scroll to the end.
void TFormCommunication::Refresh()
{
    MemoComm->setPlainText(fModel.Lines().join(QLatin1Char('\n')));
    MemoComm->verticalScrollBar()->setValue(MemoComm->verticalScrollBar()->maximum());
}

void TFormCommunication::showEvent(QShowEvent *aEvent)
{
    // Runs at every show, before the base class handles the event, so the model is ready by the
    // time the window appears.
    fModel.FormShow();
    QDialog::showEvent(aEvent);
}

void TFormCommunication::LineAdded(const QString &aLine, bool aDroppedFirst)
{
    // The memo keeps as many lines as the log (maximumBlockCount): appending drops the oldest itself.
    Q_UNUSED(aDroppedFirst);
    // The memo follows the new line only if it stood at the bottom; a reader who has scrolled up
    // keeps his place.
    MemoComm->appendPlainText(aLine);
}

// Also serves a window already on show: show() then changes nothing and only the bringing forward
// counts.
void TFormCommunication::ShowInFront()
{
    show();
    BringForward(*this);
}
