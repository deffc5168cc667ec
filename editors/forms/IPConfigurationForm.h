#pragma once
// The IP configuration dialog ("IP Configuration"): the view of TIPConfigurationModel. "rbStaticIP",
// "rbDynamicIP", "cbSupervisedDHCP"; "gbIPSettings" with "edtIpAddress1" … 4, "edtSubnetMask1" … 4,
// "edtDefaultGateway1" … 4 (Tag 1 … 12); "rbStaticDNS", "rbDynamicDNS", "cbSupervisedDNS";
// "gbDNSSettings" with "edtPrefferedDNSServerIP1" … 4 and "edtAlternateDNSServerIP1" … 4 (Tag 1 … 8);
// "cbCloudConnectivity"; "BitBtnOk", "BitBtnClose". Esc in an edit restores its opening text and
// does not close the dialog.
#include "editors/IPConfigurationModel.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

class TFormIPConfiguration final : public QDialog
{
public:
    TFormIPConfiguration(TIPConfigurationModel &aModel, QWidget *aParent = nullptr);

    // Opens the dialog over the first object of aPropList through the dialog runner, with aOnValidate
    // as its subnet-mask test.
    static bool Execute(const QList<TPropBase *> &aPropList, TUserPrompt &aPrompt,
                        std::function<bool(const QStringList &)> aOnValidate, QWidget *aParent = nullptr);

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override;
    void keyPressEvent(QKeyEvent *aEvent) override;

private:
    using TGroup = TIPConfigurationModel::TGroup;
    void Refresh();
    bool Locate(QObject *aWatched, TGroup &aGroup, int &aOctet) const;

    TIPConfigurationModel &fModel;
    std::array<std::array<QLineEdit *, TIPConfigurationModel::Octets>, TIPConfigurationModel::igCount> fEdits{};
    QRadioButton *rbStaticIP, *rbDynamicIP, *rbStaticDNS, *rbDynamicDNS;
    QCheckBox *cbSupervisedDHCP, *cbSupervisedDNS, *cbCloudConnectivity;
    QGroupBox *gbIPSettings, *gbDNSSettings;
    int fFocusRequests = 0;
    bool fRendering = false;
};
