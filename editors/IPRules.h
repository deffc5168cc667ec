#pragma once
// The rules that keep an addressable panel's IP reporting consistent while it is edited: the
// subnet-mask test, the duplicate port and address tests, the defaults and the visible property set
// of each receiver make, the defaults of the secondary receiver, and the consequences of a CMS path.
// They work on the property objects of a TKAVPanel and write every value through the published
// setters, so each one reaches the panel document. A write the object refuses stops the rule with
// the object's error text (the values written before it stay).
//
// BindIPRules fills the object inspector's hooks with these rules over its KAVPanel.
#include "property_model/PropertyType.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TKAVPanel;
class TObjectInspectorModel;
class TPropBase;

namespace IPRules {

// 32 zero digits: no encryption key set.
QString NoKey();

// Four octet texts of a subnet mask: each padded with "0" to 3 characters must be one of "255",
// "254", "252", "248", "240", "224", "192", "128", "000", and every octet after the first one below
// 255 must be "000". An empty octet, and fewer or more than four texts, fail.
bool SubnetMaskValid(const QStringList &aOctets);

// 1 when aProp is an IP account of aPanel's kind and aText, as an integer, equals the port of the
// panel's TCP/IP group; else 0 (no panel, another group, a text that is not a number).
int IsDuplicatePort(const TKAVPanel *aPanel, const TPropBase *aProp, const QString &aText);
// True when aProp is an IP account and another of the panel's accounts has the same four address
// octets; an account never duplicates itself.
bool IsDuplicateAddress(const TKAVPanel *aPanel, TPropBase *aProp);

// The defaults of IP dialer and IP account aNum (1-based) for the dialer's IP_Receiver.
bool SetDefaultstoIPReceiverProperties(TKAVPanel &aPanel, int aNum, QString &aError);
// The limits, error texts, Account_ID base type and hidden properties for the dialer's IP_Receiver.
void HideandShowIPReceiverProperties(TKAVPanel &aPanel, int aNum);
// The secondary receiver's defaults of account aNum: port 3061, 192.168.1.255, and the secure
// settings of the receiver make.
bool SetDefaultstoSecondaryAccount(TKAVPanel &aPanel, int aNum, QString &aError);
// The three above in order, for the dialer whose IP_Receiver changed.
bool ReceiverChanged(TKAVPanel &aPanel, int aNum, QString &aError);
// Applies a CMS path; answers whether it is "IP only" (the telephone dialer's mode list then
// offers only sdModem and sdNone). Without a panel: False, nothing else.
bool ConfigurationChangesOnCMSPathChange(TKAVPanel *aPanel, TCMSPathType aPath, QString &aError);

} // namespace IPRules

// The IP hooks of the inspector over its KAVPanel: the port test, the receiver, secondary-receiver
// and CMS-path selection handlers, and CMSPathIPOnly (which lasts until the next CMS-path change or
// ApplyPanel). A refused write reaches the inspector's OnShowError.
class TIPRulesBinding
{
public:
    explicit TIPRulesBinding(TObjectInspectorModel &aModel);
    // What the main window does when it shows an addressable panel: the panel's CMS path and the
    // receiver visibility of accounts 1 … 8.
    bool ApplyPanel(TKAVPanel &aPanel, QString &aError);
    bool CMSPathIPOnly() const { return *fIPOnly; }
    // The subnet-mask test over the inspector's panel (for the IP frame and the IP configuration dialog).
    static bool ProcessOnValidate(const QStringList &aOctets) { return IPRules::SubnetMaskValid(aOctets); }

private:
    TObjectInspectorModel &fModel;
    std::shared_ptr<bool> fIPOnly;
};
