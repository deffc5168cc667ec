/*
 * Holds the state of an IP settings dialog and moves it to and from the properties of one object.
 * Show reads the texts, modes and check marks and keeps the texts in fOld as the values to fall
 * back on. The Click and Set methods keep modes and supervision consistent, Leave checks a group
 * as its edit is left, and Ok checks all groups again before it writes anything. Changed tells the
 * view to refresh.
 */
#include "editors/IPConfigurationModel.h"

#include "foundation/QELTGlobalConvert.h"
#include "foundation/StringResource.h"
#include "foundation/UserPrompt.h"
#include "property_model/EnumInfo.h"
#include "property_model/PropRegister.h"
#include "property_model/PropertyComponent.h"
#include "property_model/PropertyType.h"

#include <exception>

namespace {

const QString kCaption = QStringLiteral("IP Configuration");
const QString kInvalidMask = QStringLiteral("Invalid Subnet Mask.");
const QString kOctetRange = QStringLiteral(" value not valid. It must be between 000 and 255.");

// One address group: its caption and the stem from which PropName builds the names of its octet
// properties.
struct TGroupInfo
{
    const char *Caption;
    const char *Stem; // the property name without its octet number
};
// Indexed directly by TGroup, so the order must match that enum. The stems are property names and
// must stay spelled as they are, or FindProp would miss them.
constexpr TGroupInfo kGroups[] = {
    {QELT_TR_NOOP("IP Address"), "IP"},
    {QELT_TR_NOOP("Subnet Mask"), "SubNetMask"},
    {QELT_TR_NOOP("Default Gateway"), "Gateway"},
    {QELT_TR_NOOP("Preferred DNS Server"), "Preffered_DNS_Server_IP"},
    {QELT_TR_NOOP("Alternate DNS Server"), "Alternate_DNS_Server_IP"},
};

struct TLabel
{
    const char *Component;
    const char *Text;
};
constexpr TLabel kLabels[] = {
    {"rbStaticIP", QELT_TR_NOOP("Use the following IP address")},
    {"rbDynamicIP", QELT_TR_NOOP("Obtain an IP address automatically")},
    {"cbSupervisedDHCP", QELT_TR_NOOP("Supervise DHCP")},
    {"rbStaticDNS", QELT_TR_NOOP("Use the following DNS server address")},
    {"rbDynamicDNS", QELT_TR_NOOP("Obtain DNS server address automatically")},
    {"cbSupervisedDNS", QELT_TR_NOOP("Supervise DNS")},
    {"cbCloudConnectivity", QELT_TR_NOOP("Cloud Connectivity ")},
};

// An octet text padded to 3 with "0": an integer from 0 to 255.
bool OctetValid(const QString &aText, QString &aPadded)
{
    if (aText.isEmpty())
        return false;
    // Short texts are filled up before the check, so "7" becomes "007" and passes, while "-1"
    // becomes "0-1" and does not parse.
    aPadded = PadLeft(aText, 3, u'0');
    bool ok = false;
    const int value = aPadded.toInt(&ok);
    // The size test refuses a longer number such as "0012", and the first-digit test refuses
    // signed texts such as "+12" or "-00", which toInt alone would accept.
    return ok && aPadded.size() == 3 && aPadded.front().isDigit() && value >= 0 && value <= 255;
}

} // namespace

TIPConfigurationModel::TIPConfigurationModel(TUserPrompt &aPrompt) : fPrompt(aPrompt)
{
    // Gives each edit a usable limit before Show asks the object for its own.
    for (auto &group : fMaxLength)
        group.fill(FormMaxLength);
}

QString TIPConfigurationModel::Caption()
{
    return TranslateText(kCaption);
}

QString TIPConfigurationModel::GroupCaption(TGroup aGroup)
{
    return PropReg::Tr(kGroups[aGroup].Caption);
}

// An unknown component name gives an empty text.
QString TIPConfigurationModel::Label(const QString &aComponentName)
{
    for (const TLabel &label : kLabels)
        if (aComponentName == QLatin1String(label.Component))
            return PropReg::Tr(label.Text);
    return {};
}

// Octets count from 0 here but from 1 in the property names: octet 0 of the subnet mask is
// "SubNetMask1".
QString TIPConfigurationModel::PropName(TGroup aGroup, int aOctet)
{
    return QString::fromLatin1(kGroups[aGroup].Stem) + QString::number(aOctet + 1);
}

int TIPConfigurationModel::Tag(TGroup aGroup, int aOctet)
{
    // The numbering restarts for the DNS groups: the first octet of igPreferredDNS gets 0 * Octets
    // + 0 + 1 = 1. A tag therefore identifies an edit only together with its kind of group.
    return (IsDNSGroup(aGroup) ? aGroup - igPreferredDNS : aGroup) * Octets + aOctet + 1;
}

QString TIPConfigurationModel::OldValue(TGroup aGroup, int aOctet) const
{
    return fOld[aGroup][aOctet];
}

void TIPConfigurationModel::Show()
{
    // Only the first object of PropList is edited; with an empty list Show changes nothing else,
    // and Ok later succeeds without writing.
    fProp = PropList.isEmpty() ? nullptr : PropList.first();
    if (!fProp)
        return;
    auto read = [this](const QString &aName) {
        if (!fProp->FindProp(aName))
            return QString(); // a property missing from the object leaves its control empty
        try {
            return fProp->GetPropValue(aName);
        } catch (const std::exception &) {
            return QString();
        }
    };
    for (int group = 0; group < igCount; ++group)
        for (int octet = 0; octet < Octets; ++octet) {
            const QString name = PropName(TGroup(group), octet);
            fTexts[group][octet] = read(name);
            fMaxLength[group][octet] = fProp->MaxLength(name, FormMaxLength);
        }
    // Values are compared as enum names; a missing or unreadable property reads as empty and so
    // counts as unchecked or static.
    const QString yes = EnumName(Yes), dynamic = EnumName(mDynamic);
    // The check marks are read before the modes are applied, because ClickStaticIP and
    // ClickStaticDNS clear them: a stored supervision does not survive a static mode.
    fSupervisedDHCP = read(QStringLiteral("Supervised_DHCP")) == yes;
    fSupervisedDNS = read(QStringLiteral("Supervised_DNS")) == yes;
    fCloud = read(QStringLiteral("Cloud_Connectivity")) == yes;
    fOld = fTexts;
    if (read(QStringLiteral("IPMode")) == dynamic)
        ClickDynamicIP();
    else
        ClickStaticIP();
    // Dynamic DNS is taken over only under dynamic addressing, so the IP mode has to be settled
    // first.
    if (read(QStringLiteral("DNSMode")) == dynamic && !fStaticIP)
        ClickDynamicDNS();
    else
        ClickStaticDNS();
    Changed();
}

void TIPConfigurationModel::ClickStaticIP()
{
    fStaticIP = true;
    fSupervisedDHCP = false;
    // Static addressing brings static DNS with it; that call also reports the change.
    ClickStaticDNS();
}

void TIPConfigurationModel::ClickDynamicIP()
{
    fStaticIP = false;
    Changed();
}

void TIPConfigurationModel::ClickStaticDNS()
{
    fStaticDNS = true;
    fSupervisedDNS = false;
    Changed();
}

void TIPConfigurationModel::ClickDynamicDNS()
{
    if (fStaticIP)
        return; // static addressing forces static DNS
    fStaticDNS = false;
    Changed();
}

void TIPConfigurationModel::SetSupervisedDHCP(bool aChecked)
{
    // A check is accepted only while the box is enabled; otherwise the mark ends up cleared.
    fSupervisedDHCP = aChecked && SupervisedDHCPEnabled();
    Changed();
}

void TIPConfigurationModel::SetSupervisedDNS(bool aChecked)
{
    fSupervisedDNS = aChecked && SupervisedDNSEnabled();
    Changed();
}

void TIPConfigurationModel::SetCloudConnectivity(bool aChecked)
{
    fCloud = aChecked;
    Changed();
}

// Stops at the first bad octet, so aPadded is complete only when the result is true.
bool TIPConfigurationModel::GroupValid(TGroup aGroup, QStringList &aPadded) const
{
    aPadded.clear();
    for (const QString &text : fTexts[aGroup]) {
        QString padded;
        if (!OctetValid(text, padded))
            return false;
        aPadded << padded;
    }
    return true;
}

bool TIPConfigurationModel::MaskValid() const
{
    const auto &mask = fTexts[igSubnetMask];
    // Without an OnValidate handler any mask passes. The handler gets the octets as they stand in
    // the edits, not padded.
    return !OnValidate || OnValidate(QStringList(mask.begin(), mask.end()));
}

// Shows the message, puts back the loaded text of this one octet and asks for the focus. The
// counter rises on each refusal, so a second request for the same octet can be told from the
// first.
void TIPConfigurationModel::Refuse(TGroup aGroup, int aOctet, const QString &aMessage)
{
    fPrompt.Error(aMessage);
    fTexts[aGroup][aOctet] = fOld[aGroup][aOctet];
    fFocusGroup = aGroup;
    fFocusOctet = aOctet;
    ++fFocusRequests;
    Changed();
}

bool TIPConfigurationModel::Leave(TGroup aGroup, int aOctet)
{
    // The mask is judged as a whole by OnValidate and its texts are not padded here; its octet
    // range is checked in Ok.
    if (aGroup == igSubnetMask) {
        if (MaskValid())
            return true;
        Refuse(aGroup, aOctet, TranslateText(kInvalidMask));
        return false;
    }
    QStringList padded;
    if (!GroupValid(aGroup, padded)) {
        Refuse(aGroup, aOctet, GroupCaption(aGroup) + TranslateText(kOctetRange));
        return false;
    }
    for (int octet = 0; octet < Octets; ++octet)
        fTexts[aGroup][octet] = padded[octet]; // "7" is accepted as "007"
    Changed();
    return true;
}

void TIPConfigurationModel::Escape(TGroup aGroup, int aOctet)
{
    // Returns to the text loaded by Show, even if a later text was accepted by Leave in between.
    fTexts[aGroup][aOctet] = fOld[aGroup][aOctet];
    Changed();
}

bool TIPConfigurationModel::Ok()
{
    fError.clear();
    if (!fProp)
        return true;
    // An edit still holding a refused value is never written: the whole dialog stays open.
    for (int group = 0; group < igCount; ++group) {
        QStringList padded;
        // The mask must pass both the octet check and OnValidate; the octet check comes first, so
        // the handler is not asked about malformed octets.
        if (group == igSubnetMask ? !GroupValid(TGroup(group), padded) || !MaskValid()
                                  : !GroupValid(TGroup(group), padded)) {
            fError = group == igSubnetMask ? TranslateText(kInvalidMask)
                                           : GroupCaption(TGroup(group)) + TranslateText(kOctetRange);
            fPrompt.Error(fError);
            return false;
        }
    }
    const QString yes = EnumName(Yes), no = EnumName(No);
    // The values are collected first and written in this order. The octets of all groups are
    // included in static and dynamic mode alike.
    QList<std::pair<QString, QString>> values;
    values.append({QStringLiteral("IPMode"), EnumName(fStaticIP ? mStatic : mDynamic)});
    // The padding is removed again for writing: "007" is stored as "7".
    for (int group = igIPAddress; group <= igDefaultGateway; ++group)
        for (int octet = 0; octet < Octets; ++octet)
            values.append({PropName(TGroup(group), octet), QString::number(fTexts[group][octet].toInt())});
    values.append({QStringLiteral("Supervised_DHCP"), fSupervisedDHCP ? yes : no});
    values.append({QStringLiteral("DNSMode"), EnumName(fStaticDNS ? mStatic : mDynamic)});
    for (int group = igPreferredDNS; group <= igAlternateDNS; ++group)
        for (int octet = 0; octet < Octets; ++octet)
            values.append({PropName(TGroup(group), octet), QString::number(fTexts[group][octet].toInt())});
    values.append({QStringLiteral("Supervised_DNS"), fSupervisedDNS ? yes : no});
    values.append({QStringLiteral("Cloud_Connectivity"), fCloud ? yes : no});
    for (const auto &[name, value] : values) {
        // An object without one of these properties is not an error; that value is skipped, just
        // as Show leaves its control empty.
        if (!fProp->FindProp(name))
            continue;
        try {
            fProp->SetPropValue(name, value);
        } catch (const std::exception &e) {
            // The first refused value ends the writing and keeps the dialog open; the values
            // before it in the list have already been set.
            fError = QString::fromUtf8(e.what());
            fPrompt.Error(fError);
            return false;
        }
    }
    return true;
}

void TIPConfigurationModel::Changed()
{
    if (OnChange)
        OnChange();
}
