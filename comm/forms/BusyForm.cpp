#include "comm/forms/BusyForm.h"

#include "comm/PleaseWait.h"
#include "comm/uKAVSessionManager.h"
#include "foundation/StringResource.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

TBusyForm::TBusyForm(TPleaseWait &aBox, QWidget *aParent)
    : QDialog(aParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), fBox(aBox)
{
    setObjectName(QStringLiteral("BusyForm"));
    setWindowTitle(TranslateText(QStringLiteral("Please Wait")));
    setFixedSize(291, 72);
    setWindowModality(Qt::WindowModal);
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

void InstallBusyForms(TKAVSessionManager &aManager, QWidget *aParent)
{
    auto shown = std::make_shared<QPointer<TBusyForm>>();
    aManager.OnPleaseWait = [shown, aParent](TPleaseWait *aBox) {
        if (*shown) {
            (*shown)->hide();
            (*shown)->deleteLater();
            *shown = nullptr;
        }
        if (!aBox)
            return;
        auto *form = new TBusyForm(*aBox, aParent);
        *shown = form;
        form->open();
    };
}
