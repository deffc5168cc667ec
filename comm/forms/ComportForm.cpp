/*
 * Lets the user pick a COM port and the connection switches, with the model holding the values. A
 * click goes to the model, and the model's OnChange comes back to Refresh, which sets every
 * control from it. Failures are reported by the model's methods returning false, with the reason
 * in ErrorText.
 */
#include "comm/forms/ComportForm.h"

#include "comm/ComportModel.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

QString Tr(const char *aText)
{
    return TranslateText(QString::fromLatin1(aText)); // QELT_TR_NOOP
}

QCheckBox *CheckBox(QWidget *aParent, const char *aName, const char *aCaption, QRect aAt)
{
    auto *box = new QCheckBox(Tr(aCaption), aParent);
    box->setObjectName(QLatin1String(aName));
    box->setGeometry(aAt);
    return box;
}

} // namespace

// The model must outlive the dialog. OnChange is bound after the controls are made, because
// Refresh writes to them.
TFormComport::TFormComport(TComportModel &aModel, QWidget *aParent)
    : QDialog(aParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint),
      fModel(aModel)
{
    setObjectName(QStringLiteral("FormComport"));
    setWindowTitle(Tr("COM Port Setting"));
    setFixedSize(265, 201);

    rgComport = new QGroupBox(Tr("Comport"), this);
    rgComport->setObjectName(QStringLiteral("rgComport"));
    rgComport->setGeometry(8, 8, 120, 145);
    fPorts = new QButtonGroup(this);
    const QStringList captions = TComportModel::PortCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        auto *item = new QRadioButton(captions[i], rgComport);
        item->setObjectName(QStringLiteral("rgComport%1").arg(i));
        item->setGeometry(12, 24 + i * 28, 100, 22);
        // The button's id is its index in the captions, the same number that rgComportClick
        // receives and ComPortIndex returns. The items stand 28 pixels apart: 24, 52, 80 and so
        // on.
        fPorts->addButton(item, i);
    }
    cbUseComPort = CheckBox(this, "cbUseComPort", "Use COM Port", QRect(140, 16, 120, 22));
    cbUseNetwork = CheckBox(this, "cbUseNetwork", "Use Network", QRect(140, 44, 120, 22));
    cbDebug = CheckBox(this, "cbDebug", "Debug", QRect(140, 72, 120, 22));
    BitBtnOk = new QPushButton(Tr("OK"), this);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnOk->setGeometry(48, 164, 80, 27);
    BitBtnOk->setDefault(true);
    BitBtnCancel = new QPushButton(Tr("Cancel"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtnCancel->setGeometry(138, 164, 80, 27);

    // idClicked and clicked come from the user's clicks, not from setChecked, so Refresh can set
    // the controls without reporting back to the model.
    connect(fPorts, &QButtonGroup::idClicked, this, [this](int aIndex) { fModel.rgComportClick(aIndex); });
    connect(cbUseComPort, &QCheckBox::clicked, this,
            [this](bool aChecked) { fModel.cbUseComPortClick(aChecked); });
    connect(cbUseNetwork, &QCheckBox::clicked, this,
            [this](bool aChecked) { fModel.cbUseNetworkClick(aChecked); });
    connect(cbDebug, &QCheckBox::clicked, this, [this](bool aChecked) {
        if (!fModel.cbDebugClick(aChecked))
            UserPrompt().Warn(fModel.ErrorText());
    });
    connect(BitBtnOk, &QPushButton::clicked, this, [this] { BitBtnOkClick(); });
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    fModel.OnChange = [this] { Refresh(); };
    Refresh();
}

TFormComport::~TFormComport()
{
    fModel.OnChange = nullptr;
}

// The model's FormShow runs at each show. If it fails, the reason is shown first and the dialog
// still opens.
void TFormComport::showEvent(QShowEvent *aEvent)
{
    if (!fModel.FormShow())
        UserPrompt().Error(fModel.ErrorText());
    QDialog::showEvent(aEvent);
}

void TFormComport::Refresh()
{
    // A Refresh called from within another returns at once, which keeps a change reported during
    // drawing from recursing.
    if (fRendering)
        return;
    fRendering = true;
    cbUseComPort->setChecked(fModel.UseComPort());
    cbUseNetwork->setChecked(fModel.UseNetwork());
    cbDebug->setChecked(fModel.Debug());
    rgComport->setEnabled(fModel.ComportEnabled());
    // An index without a button, such as -1, gives null here; the branch below then clears the
    // choice left from before.
    if (QAbstractButton *item = fPorts->button(fModel.ComPortIndex())) {
        item->setChecked(true);
    } else if (QAbstractButton *checked = fPorts->checkedButton()) {
        // An exclusive group keeps one item checked: none is shown by letting go of it for a moment.
        fPorts->setExclusive(false);
        // While the group is exclusive, unchecking its checked item has no effect.
        checked->setChecked(false);
        fPorts->setExclusive(true);
    }
    fRendering = false;
}

// The dialog closes only when the model reports success, so after an error the user's choices are
// still there to correct.
void TFormComport::BitBtnOkClick()
{
    if (fModel.BitBtnOkClick())
        accept();
    else
        UserPrompt().Error(fModel.ErrorText());
}
