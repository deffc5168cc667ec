#include "comm/forms/BusyForm.h"

#include "comm/PleaseWait.h"
#include "comm/uKAVSessionManager.h"
#include "foundation/StringResource.h"
#include "foundation/forms/WindowStack.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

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
        // Over the tool window on show (never over a window to answer: it waits, they are answered
        // now), else over the main window.
        QWidget *tool = TopToolWindow();
        auto *form = new TBusyForm(*aBox, tool ? tool : fMain);
        fShown = form;
        StandBoxOverStatusWindow(*form, tool ? nullptr : fMain);
        if (!tool) {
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
