#include "comm/forms/BusyForm.h"

#include "comm/PleaseWait.h"
#include "comm/uKAVSessionManager.h"
#include "foundation/StringResource.h"
#include "foundation/forms/WindowOverModal.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

TBusyForm::TBusyForm(TPleaseWait &aBox, QWidget *aParent)
    : QDialog(aParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), fBox(aBox)
{
    setObjectName(QStringLiteral("BusyForm"));
    setWindowTitle(TranslateText(QStringLiteral("Please Wait")));
    setFixedSize(291, 72);
    setWindowModality(Qt::WindowModal);
    // The status window, kept on top, waits behind it: its Cancel is at hand.
    MarkAnsweredFirst(*this);
    lblBusy = new QLabel(TranslateText(QStringLiteral("The system is busy. Please wait.")), this);
    lblBusy->setObjectName(QStringLiteral("lblBusy"));
    QFont bold = lblBusy->font();
    bold.setBold(true);
    lblBusy->setFont(bold);
    lblBusy->setGeometry(8, 10, 275, 20);
    lblBusy->setAlignment(Qt::AlignCenter);
    btnCancel = new QPushButton(TranslateText(QStringLiteral("Cancel")), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(108, 38, 75, 25);
    connect(btnCancel, &QPushButton::clicked, this, [this] { fBox.Cancel(); });
    if (QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TBusyForm::reject()
{
    fBox.Cancel();
}

namespace {

// The Communication Status window of the operation under way, when it is on show.
QWidget *ShownStatusWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("CommStatusForm") && w->isVisible())
            return w;
    return nullptr;
}

// The box stands over the status window of the operation under way, and that window over the main
// window, while the box stands: the window system keeps the three in that order (a click on the main
// window raises it with the two over it), so the status window stays in sight behind the box alone;
// and the box, window-modal, holds every window of that chain, the main window included (a modal
// window blocks the windows its chain of transient parents leads to). As the box goes, the status
// window's link to the main window goes too, as far as modality goes: the session's questions over the
// main window leave its Cancel at hand. Returns what undoes the link (nothing when none was made).
std::function<void()> OverStatusWindow(QWidget &aBox, QWidget *aMain)
{
    QWidget *status = ShownStatusWindow();
    if (!status || !status->windowHandle())
        return {};
    aBox.winId();
    QWindow *own = aBox.windowHandle();
    QWindow *statusWindow = status->windowHandle();
    if (!own || ChainLeadsTo(statusWindow, own))
        return {};
    own->setTransientParent(statusWindow);
    QWindow *main = aMain ? aMain->windowHandle() : nullptr;
    if (!main || statusWindow->transientParent() || ChainLeadsTo(main, statusWindow))
        return {};
    statusWindow->setTransientParent(main);
    // The window system reads the link as a window is shown.
    const QPoint at = status->pos();
    status->hide();
    status->move(at);
    status->show();
    return [statusWindow = QPointer<QWindow>(statusWindow), main = QPointer<QWindow>(main)] {
        if (statusWindow && statusWindow->transientParent() == main)
            statusWindow->setTransientParent(nullptr);
    };
}

// Where the box stands. Over the main window it holds the window (window-modal). While another modal
// window is up (the diagnostics window), that window keeps the rest of the program from the user
// already: the box stands over it without holding it, so that its own Disconnect stays at hand (the
// session's end takes the box down). A window that closes under the box takes it along; the wait
// goes on, and the box comes back over the main window.
class TBusyForms final : public std::enable_shared_from_this<TBusyForms>
{
public:
    TBusyForms(TKAVSessionManager &aManager, QWidget *aMain) : fManager(aManager), fMain(aMain) {}

    void Show(TPleaseWait *aBox)
    {
        if (fShown) {
            fShown->hide();
            fShown->deleteLater();
            fShown = nullptr;
        }
        if (!aBox)
            return;
        QWidget *modal = QApplication::activeModalWidget();
        const bool over = modal && modal != fMain && modal->isVisible();
        auto *form = new TBusyForm(*aBox, over ? modal : fMain);
        fShown = form;
        if (!over) {
            if (const std::function<void()> undo = OverStatusWindow(*form, fMain))
                QObject::connect(form, &QObject::destroyed, [undo] { undo(); });
            form->open();
            return;
        }
        QObject::connect(form, &QObject::destroyed, fMain, [self = shared_from_this(), aBox] {
            QTimer::singleShot(0, self->fMain, [self, aBox] {
                if (self->fManager.PleaseWait() == aBox && !self->fShown)
                    self->Show(aBox);
            });
        });
        form->setWindowModality(Qt::NonModal);
        form->show(); // open() would make it window-modal over the window it stands on
    }

private:
    TKAVSessionManager &fManager;
    QWidget *fMain;
    QPointer<TBusyForm> fShown;
};

} // namespace

void InstallBusyForms(TKAVSessionManager &aManager, QWidget *aParent)
{
    auto forms = std::make_shared<TBusyForms>(aManager, aParent);
    aManager.Turns().OnPleaseWait = [forms](TPleaseWait *aBox) { forms->Show(aBox); };
}
