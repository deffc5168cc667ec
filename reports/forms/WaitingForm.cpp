/*
 * Shows a small titled box that stays on top while other work goes on, and clears its owner's
 * pointer when it is destroyed.
 */
#include "reports/forms/WaitingForm.h"

#include "foundation/StringResource.h"
#include "reports/ReportTexts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TFormWaiting::TFormWaiting(TFormWaiting **aReference, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      fReference(aReference)
{
    setObjectName(QStringLiteral("FormWaiting"));
    // The box must be created with new, since close deletes it. The owner may also delete it
    // directly; both ways run the destructor.
    setAttribute(Qt::WA_DeleteOnClose); // closing frees it
    setModal(false);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    bold.setPointSize(12);
    lblTitle->setFont(bold);
    QPalette red = lblTitle->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblTitle->setPalette(red);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lblTitle);

    SetTitle(TranslateText(QString::fromLatin1(ReportMsg::PreparingReport))); // QELT_TR_NOOP
    setFixedSize(300, 72); // a single border: not sized by the user
    // The fixed size is already in force here, so rect() is final. On an available area of 1920 by
    // 1080 at the origin, (959, 539) less (149, 35) puts the corner at (810, 504).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TFormWaiting::~TFormWaiting()
{
    // The comparison keeps a box from emptying a reference that holds a different one.
    if (fReference && *fReference == this)
        *fReference = nullptr;
}

QString TFormWaiting::Title() const
{
    return lblTitle->text();
}

void TFormWaiting::SetTitle(const QString &aTitle)
{
    lblTitle->setText(aTitle);
}

void TFormWaiting::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    raise(); // brought to the front whenever it is shown
}
