/*
 * Keeps a text editor and eight toggle buttons showing the same choice, with fModel holding the
 * text between them. Typing and toggle clicks both lead to TextChanged, which sets the buttons
 * from the text and puts the text into the form TIPAccountText gives. A toggle click writes the
 * result through the model at once, while Enter, Escape and the check button write it through
 * Exit, which then hands over to the owner.
 */
#include "editors/forms/PropFrameIPAccounts.h"

#include "editors/IPAccountText.h"
#include "editors/forms/PropEditor.h"

#include <QFrame>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

TPropFrameIPAccounts::TPropFrameIPAccounts(QWidget *aParent) : QWidget(aParent)
{
    setObjectName(QStringLiteral("PropFrameIPAccounts"));
    setFixedSize(239, 45);
    setAutoFillBackground(true);
    hide();
    fEditor = new TPropBaseEditor(fModel, this);
    fEditor->setObjectName(QStringLiteral("fPropStringEditor"));
    fEditor->setGeometry(0, 0, width() - 28 - 1, 22);
    fEditor->installEventFilter(this);
    connect(fEditor, &QLineEdit::textEdited, this, [this] { TextChanged(); });
    auto *check = new QToolButton(this);
    check->setObjectName(QStringLiteral("BitBtn1"));
    check->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    check->setGeometry(width() - 28, 0, 28, 22);
    connect(check, &QToolButton::clicked, this, [this] { ValidateClick(); });
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Box);
    panel->setGeometry(0, 23, width(), height() - 23);
    for (int n = 1; n <= 8; ++n) {
        auto *button = new QToolButton(panel);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(n));
        button->setText(QString::number(n));
        button->setCheckable(true);
        button->setProperty("Tag", n);
        // Buttons stand 29 px apart: the first at 1, the eighth at 1 + 7 * 29 = 204, ending at 232
        // inside the 239 px panel.
        button->setGeometry(1 + (n - 1) * 29, 1, 28, 20);
        connect(button, &QToolButton::clicked, this, [this, n] { ToggleClicked(n); });
        fSBIPAddress[size_t(n - 1)] = button;
    }
}

TPropFrameIPAccounts::~TPropFrameIPAccounts() = default;

void TPropFrameIPAccounts::SetProp(TPropBase *aProp)
{
    if (aProp)
        fModel.SetProp(aProp, QStringLiteral("IP_Account"));
    else
        fModel.SetPropObject(nullptr);
    fEditor->Refresh(vrText);
}

void TPropFrameIPAccounts::AddProps(const QList<TPropBase *> &aCompList, const QString &)
{
    fModel.AddProps(aCompList, QStringLiteral("IP_Account"));
    fEditor->Refresh(vrText);
    // Taken before TextChanged can rewrite the text, so Escape starts from the text as the model
    // read it.
    oldIPAddress = fModel.Text();
    TextChanged();
}

void TPropFrameIPAccounts::SetText(const QString &aText)
{
    fModel.SetText(aText);
    fEditor->Refresh(vrText);
}

// The toggles follow the digits of the text, and the text is rebuilt from the toggles.
void TPropFrameIPAccounts::TextChanged()
{
    const QString text = fEditor->text();
    const TIPAccountText::TToggles toggles = TIPAccountText::Toggles(text);
    // setChecked does not emit clicked, so ToggleClicked is not run from here.
    for (size_t i = 0; i < toggles.size(); ++i)
        fSBIPAddress[i]->setChecked(toggles[i]);
    const QString shown = TIPAccountText::FromToggles(toggles, TIPAccountText::NoneText());
    // The editor is refreshed only when the rebuilt text differs from what it shows; otherwise the
    // model alone takes the text.
    if (shown != text)
        SetText(shown);
    else
        fModel.SetText(text);
}

void TPropFrameIPAccounts::ToggleClicked(int aNum)
{
    isSpeedButtonClicked = true;
    // The button has already flipped when clicked arrives, so isChecked gives the new state.
    SetText(TIPAccountText::Toggle(fEditor->text(), aNum, fSBIPAddress[size_t(aNum - 1)]->isChecked()));
    TextChanged();
    fModel.WriteValue(fModel.Text());
}

void TPropFrameIPAccounts::ValidateClick()
{
    TextChanged();
    Exit();
}

void TPropFrameIPAccounts::Exit()
{
    // The value is written before the callback, since the owner closes the edit there.
    fModel.WriteValue(fModel.Text());
    if (OnCustomExit)
        OnCustomExit();
}

bool TPropFrameIPAccounts::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    if (aWatched == fEditor && aEvent->type() == QEvent::KeyPress) {
        isSpeedButtonClicked = false;
        const int key = static_cast<QKeyEvent *>(aEvent)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            TextChanged();
            Exit();
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Toggle clicks and key releases may have written new values already, so the old text
            // is not only shown again but also written again through Exit.
            SetText(oldIPAddress);
            TextChanged();
            Exit();
            return true;
        }
    }
    return QWidget::eventFilter(aWatched, aEvent);
}
