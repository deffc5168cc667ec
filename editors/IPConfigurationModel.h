#pragma once
// The IP configuration dialog's presenter (editors/forms/IPConfigurationForm.h): the network settings
// of an addressable panel's settings group, edited in five groups of four octet edits (IP address,
// subnet mask, default gateway; preferred and alternate DNS server), two static/automatic choices,
// the DHCP and DNS supervision and cloud connectivity.
//
// Each group is checked as a whole when one of its edits is left; the subnet mask by OnValidate
// (the inspector's mask test). A refused edit gets the text it had when the dialog opened. OK writes
// every value through the object's setters, in both modes; Close writes nothing.
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class TPropBase;
class TUserPrompt;

class TIPConfigurationModel
{
public:
    enum TGroup { igIPAddress, igSubnetMask, igDefaultGateway, igPreferredDNS, igAlternateDNS, igCount };
    static constexpr int Octets = 4;
    static constexpr int FormMaxLength = 3;

    explicit TIPConfigurationModel(TUserPrompt &aPrompt);

    static QString Caption();
    // The caption of a group's label ("IP Address" …).
    static QString GroupCaption(TGroup aGroup);
    // The fixed texts of the radio buttons, check boxes and group boxes, by component name.
    static QString Label(const QString &aComponentName);
    // The property behind an octet edit ("IP1" … "Alternate_DNS_Server_IP4").
    static QString PropName(TGroup aGroup, int aOctet);
    // The edit's Tag: 1 … 12 for the address groups, 1 … 8 for the DNS groups.
    static int Tag(TGroup aGroup, int aOctet);
    static bool IsDNSGroup(TGroup aGroup) { return aGroup >= igPreferredDNS; }

    // The handed-in list; the first object is edited.
    QList<TPropBase *> PropList;
    // The subnet-mask test over the four mask texts.
    std::function<bool(const QStringList &Octets)> OnValidate;

    // The dialog opens: every control loaded from the first object.
    void Show();

    // ---- The controls ----
    const QString &Text(TGroup aGroup, int aOctet) const { return fTexts[aGroup][aOctet]; }
    int MaxLength(TGroup aGroup, int aOctet) const { return fMaxLength[aGroup][aOctet]; }
    QString OldValue(TGroup aGroup, int aOctet) const;
    bool StaticIP() const { return fStaticIP; }
    bool StaticDNS() const { return fStaticDNS; }
    bool SupervisedDHCP() const { return fSupervisedDHCP; }
    bool SupervisedDNS() const { return fSupervisedDNS; }
    bool CloudConnectivity() const { return fCloud; }
    // Enable states: the group boxes are enabled in static mode, the supervision boxes in DHCP
    // mode; static IP addressing disables "Obtain DNS server address automatically".
    bool IPSettingsEnabled() const { return fStaticIP; }
    bool DNSSettingsEnabled() const { return fStaticDNS; }
    bool SupervisedDHCPEnabled() const { return !fStaticIP; }
    bool SupervisedDNSEnabled() const { return !fStaticDNS && !fStaticIP; }
    bool DynamicDNSEnabled() const { return !fStaticIP; }
    // The edit that must take the focus after a refusal, and a count that grows with each request.
    TGroup FocusGroup() const { return fFocusGroup; }
    int FocusOctet() const { return fFocusOctet; }
    int FocusRequests() const { return fFocusRequests; }

    // ---- The user's actions ----
    void SetText(TGroup aGroup, int aOctet, const QString &aText) { fTexts[aGroup][aOctet] = aText; }
    void ClickStaticIP();
    void ClickDynamicIP();
    void ClickStaticDNS();
    void ClickDynamicDNS();
    void SetSupervisedDHCP(bool aChecked);
    void SetSupervisedDNS(bool aChecked);
    void SetCloudConnectivity(bool aChecked);
    // An octet edit lost the focus: the group check, or the mask check. False when refused.
    bool Leave(TGroup aGroup, int aOctet);
    // Esc released in an edit: its opening text back.
    void Escape(TGroup aGroup, int aOctet);
    // Writes everything; False (nothing written) while a group holds a value that would be refused.
    bool Ok();
    const QString &Error() const { return fError; }

    std::function<void()> OnChange;

private:
    bool GroupValid(TGroup aGroup, QStringList &aPadded) const;
    bool MaskValid() const;
    void Refuse(TGroup aGroup, int aOctet, const QString &aMessage);
    void Changed();

    TUserPrompt &fPrompt;
    TPropBase *fProp = nullptr;
    std::array<std::array<QString, Octets>, igCount> fTexts;
    std::array<std::array<QString, Octets>, igCount> fOld;
    std::array<std::array<int, Octets>, igCount> fMaxLength{};
    bool fStaticIP = true;
    bool fStaticDNS = true;
    bool fSupervisedDHCP = false;
    bool fSupervisedDNS = false;
    bool fCloud = false;
    TGroup fFocusGroup = igIPAddress;
    int fFocusOctet = 0;
    int fFocusRequests = 0;
    QString fError;
};
