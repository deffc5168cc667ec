/*
 * Edits IP and DNS settings in a fixed-size dialog whose state lives in the model. Clicks and
 * typing are passed to the model; its OnChange calls Refresh(), which writes the whole state back
 * to the widgets. The signals used, clicked and textEdited, are not raised by setChecked() and
 * setText(), so this writing back does not echo. An octet's edit is also watched by an event
 * filter, which reports Esc and loss of focus to the model.
 */
#include "editors/forms/IPConfigurationForm.h"

#include "foundation/StringResource.h"
#include "foundation/forms/DialogRunner.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kWidth = 330;
// Indexed by TGroup, as is kLabelNames: both must keep the order of the groups and have an entry
// for each of them.
constexpr const char *kEditStems[] = {"edtIpAddress", "edtSubnetMask", "edtDefaultGateway",
                                      "edtPrefferedDNSServerIP", "edtAlternateDNSServerIP"};
constexpr const char *kLabelNames[] = {"lblIPAddress", "lblSubnetMask", "lblDefaultGateway",
                                       "lblPrefferedDNSServer", "lblAlternateDNSServer"};

// The name serves twice, as the key for the caption and as the object name, so changing it also
// changes which text is looked up. Of aGeometry the position and height remain; the width is
// replaced by the one the text needs.
template <class T>
T *Named(QWidget *aParent, const char *aName, QRect aGeometry)
{
    auto *widget = new T(TIPConfigurationModel::Label(QString::fromLatin1(aName)), aParent);
    widget->setObjectName(QString::fromLatin1(aName));
    widget->setGeometry(aGeometry);
    widget->resize(widget->sizeHint().width(), aGeometry.height()); // a click beside the text is no click
    return widget;
}

} // namespace

TFormIPConfiguration::TFormIPConfiguration(TIPConfigurationModel &aModel, QWidget *aParent)
    : QDialog(aParent), fModel(aModel)
{
    setObjectName(QStringLiteral("FormIPConfiguration"));
    setWindowTitle(TIPConfigurationModel::Caption());
    setFixedSize(kWidth, 432);

    rbStaticIP = Named<QRadioButton>(this, "rbStaticIP", {12, 8, 300, 20});
    rbDynamicIP = Named<QRadioButton>(this, "rbDynamicIP", {12, 30, 300, 20});
    cbSupervisedDHCP = Named<QCheckBox>(this, "cbSupervisedDHCP", {32, 52, 280, 20});
    gbIPSettings = new QGroupBox(this);
    gbIPSettings->setObjectName(QStringLiteral("gbIPSettings"));
    gbIPSettings->setGeometry(8, 74, kWidth - 16, 104);
    // Shares its parent with the IP pair, so Qt's auto-exclusion would treat all four radio
    // buttons as one group. It is switched off below, and Refresh() checks one button of each
    // pair.
    rbStaticDNS = Named<QRadioButton>(this, "rbStaticDNS", {12, 186, 300, 20});
    rbDynamicDNS = Named<QRadioButton>(this, "rbDynamicDNS", {12, 208, 300, 20});
    cbSupervisedDNS = Named<QCheckBox>(this, "cbSupervisedDNS", {32, 230, 280, 20});
    gbDNSSettings = new QGroupBox(this);
    gbDNSSettings->setObjectName(QStringLiteral("gbDNSSettings"));
    gbDNSSettings->setGeometry(8, 252, kWidth - 16, 76);
    cbCloudConnectivity = Named<QCheckBox>(this, "cbCloudConnectivity", {12, 336, 300, 20});
    // The two exclusive pairs.
    for (QRadioButton *rb : {rbStaticIP, rbDynamicIP, rbStaticDNS, rbDynamicDNS})
        rb->setAutoExclusive(false);

    for (int group = 0; group < TIPConfigurationModel::igCount; ++group) {
        QGroupBox *box = TIPConfigurationModel::IsDNSGroup(TGroup(group)) ? gbDNSSettings : gbIPSettings;
        // Rows count from the top of each box, so DNS groups subtract the first DNS group. The one
        // after igPreferredDNS is row 1, with its top at 16 + 28 = 44.
        const int row = TIPConfigurationModel::IsDNSGroup(TGroup(group))
                            ? group - TIPConfigurationModel::igPreferredDNS
                            : group;
        const int top = 16 + row * 28;
        auto *label = new QLabel(TIPConfigurationModel::GroupCaption(TGroup(group)), box);
        label->setObjectName(QString::fromLatin1(kLabelNames[group]));
        label->setGeometry(8, top, 140, 22);
        for (int octet = 0; octet < TIPConfigurationModel::Octets; ++octet) {
            auto *edit = new QLineEdit(box);
            edit->setObjectName(QString::fromLatin1(kEditStems[group]) + QString::number(octet + 1));
            edit->setProperty("Tag", TIPConfigurationModel::Tag(TGroup(group), octet));
            // Edits are 32 wide at steps of 40, which leaves 8 pixels for the dot: the first ends
            // at 182, the dot takes 183 to 189, the second edit starts at 190.
            edit->setGeometry(150 + octet * 40, top, 32, 22);
            edit->setAlignment(Qt::AlignCenter);
            // Routes the edit's key and focus events through eventFilter(), which finds the octet
            // again by its pointer in fEdits.
            edit->installEventFilter(this);
            connect(edit, &QLineEdit::textEdited, this,
                    [this, group, octet](const QString &aText) { fModel.SetText(TGroup(group), octet, aText); });
            fEdits[group][octet] = edit;
            if (octet > 0) {
                auto *dot = new QLabel(QStringLiteral("."), box);
                dot->setGeometry(150 + octet * 40 - 7, top, 6, 22);
            }
        }
    }

    auto *BitBtnOk = new QPushButton(TranslateText(QStringLiteral("OK")), this);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnOk->setGeometry(kWidth - 180, 392, 80, 28);
    // With auto-default off on both buttons the dialog has no default button, so Enter in an edit
    // presses neither.
    BitBtnOk->setAutoDefault(false);
    auto *BitBtnClose = new QPushButton(TranslateText(QStringLiteral("Close")), this);
    BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
    BitBtnClose->setGeometry(kWidth - 92, 392, 80, 28);
    BitBtnClose->setAutoDefault(false);
    // The dialog closes only when the model agrees; otherwise it stays open with the entries in
    // place.
    connect(BitBtnOk, &QPushButton::clicked, this, [this] {
        if (fModel.Ok())
            accept();
    });
    connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::reject);

    connect(rbStaticIP, &QRadioButton::clicked, this, [this] { fModel.ClickStaticIP(); });
    connect(rbDynamicIP, &QRadioButton::clicked, this, [this] { fModel.ClickDynamicIP(); });
    connect(rbStaticDNS, &QRadioButton::clicked, this, [this] { fModel.ClickStaticDNS(); });
    connect(rbDynamicDNS, &QRadioButton::clicked, this, [this] { fModel.ClickDynamicDNS(); });
    connect(cbSupervisedDHCP, &QCheckBox::clicked, this, [this](bool aOn) { fModel.SetSupervisedDHCP(aOn); });
    connect(cbSupervisedDNS, &QCheckBox::clicked, this, [this](bool aOn) { fModel.SetSupervisedDNS(aOn); });
    connect(cbCloudConnectivity, &QCheckBox::clicked, this,
            [this](bool aOn) { fModel.SetCloudConnectivity(aOn); });

    // Set before Show() so that changes reported from there are drawn, and after all widgets exist
    // because Refresh() touches them. The call that follows draws the state even if nothing was
    // reported.
    fModel.OnChange = [this] { Refresh(); };
    fModel.Show();
    Refresh();
}

void TFormIPConfiguration::Refresh()
{
    // Disabling a box or moving the focus below can make an edit lose focus; the flag tells
    // eventFilter() not to have that edit checked.
    fRendering = true;
    const QColor buttonFace = palette().color(QPalette::Button);
    for (int group = 0; group < TIPConfigurationModel::igCount; ++group) {
        const bool isStatic =
            TIPConfigurationModel::IsDNSGroup(TGroup(group)) ? fModel.StaticDNS() : fModel.StaticIP();
        for (int octet = 0; octet < TIPConfigurationModel::Octets; ++octet) {
            QLineEdit *edit = fEdits[group][octet];
            const QString &text = fModel.Text(TGroup(group), octet);
            // setText() moves the cursor to the end and drops the undo history, so an edit already
            // showing the text is left alone while the user types.
            if (edit->text() != text)
                edit->setText(text);
            edit->setMaxLength(fModel.MaxLength(TGroup(group), octet));
            QPalette colours = edit->palette();
            // White marks values that are entered by hand; the button colour marks a group that is
            // not static.
            colours.setColor(QPalette::Base, isStatic ? QColor(Qt::white) : buttonFace);
            edit->setPalette(colours);
        }
    }
    // Both buttons of a pair are set from the same value, which keeps exactly one of them checked.
    rbStaticIP->setChecked(fModel.StaticIP());
    rbDynamicIP->setChecked(!fModel.StaticIP());
    rbStaticDNS->setChecked(fModel.StaticDNS());
    rbDynamicDNS->setChecked(!fModel.StaticDNS());
    rbDynamicDNS->setEnabled(fModel.DynamicDNSEnabled());
    cbSupervisedDHCP->setChecked(fModel.SupervisedDHCP());
    cbSupervisedDHCP->setEnabled(fModel.SupervisedDHCPEnabled());
    cbSupervisedDNS->setChecked(fModel.SupervisedDNS());
    cbSupervisedDNS->setEnabled(fModel.SupervisedDNSEnabled());
    cbCloudConnectivity->setChecked(fModel.CloudConnectivity());
    gbIPSettings->setEnabled(fModel.IPSettingsEnabled());
    gbDNSSettings->setEnabled(fModel.DNSSettingsEnabled());
    // The model counts its requests, and the last count acted on is remembered here. Each new
    // count moves the focus once, and later refreshes do not pull it back from where the user has
    // gone.
    if (fModel.FocusRequests() != fFocusRequests) {
        fFocusRequests = fModel.FocusRequests();
        fEdits[fModel.FocusGroup()][fModel.FocusOctet()]->setFocus(); // a failure is ignored
    }
    fRendering = false;
}

// Finds which octet a watched object is. On false the two outputs are left untouched and must not
// be read.
bool TFormIPConfiguration::Locate(QObject *aWatched, TGroup &aGroup, int &aOctet) const
{
    for (int group = 0; group < TIPConfigurationModel::igCount; ++group)
        for (int octet = 0; octet < TIPConfigurationModel::Octets; ++octet)
            if (fEdits[group][octet] == aWatched) {
                aGroup = TGroup(group);
                aOctet = octet;
                return true;
            }
    return false;
}

bool TFormIPConfiguration::eventFilter(QObject *aWatched, QEvent *aEvent)
{
    TGroup group;
    int octet = 0;
    if (!Locate(aWatched, group, octet))
        return QDialog::eventFilter(aWatched, aEvent);
    switch (aEvent->type()) {
    // Swallows the press so that neither the edit nor the dialog acts on Esc; the model is told on
    // release.
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(aEvent)->key() == Qt::Key_Escape)
            return true; // the edit's, not the dialog's
        break;
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent *>(aEvent)->key() == Qt::Key_Escape)
            fModel.Escape(group, octet);
        break;
    // Leaving an octet has the model check it at once, whether the focus goes to another edit, a
    // button or another window.
    case QEvent::FocusOut:
        // A refusal hands the focus back; the edit that had it meanwhile is not checked again.
        if (!fRendering)
            fModel.Leave(group, octet);
        break;
    default: break;
    }
    return QDialog::eventFilter(aWatched, aEvent);
}

// Catches Esc when a button or check box has the focus; QDialog would otherwise reject the dialog.
void TFormIPConfiguration::keyPressEvent(QKeyEvent *aEvent)
{
    if (aEvent->key() == Qt::Key_Escape)
        return; // Close is no cancel button: Esc belongs to the edits
    QDialog::keyPressEvent(aEvent);
}

bool TFormIPConfiguration::Execute(const QList<TPropBase *> &aPropList, TUserPrompt &aPrompt,
                                   std::function<bool(const QStringList &)> aOnValidate, QWidget *aParent)
{
    // Declared before the dialog, which keeps a reference to it, and therefore destroyed after it.
    TIPConfigurationModel model(aPrompt);
    model.PropList = aPropList;
    // The list and the validator must be in place before the dialog is built, because its
    // constructor already calls the model's Show().
    model.OnValidate = std::move(aOnValidate);
    TFormIPConfiguration dialog(model, aParent);
    return DialogRunner().Run(dialog) == QDialog::Accepted;
}
