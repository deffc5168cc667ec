/*
 * Applies the IP reporting rules to a panel's IP dialers and accounts and hooks them into the
 * object inspector. The rule functions look up dialer and account by the same 1-based number,
 * write values as texts through one helper that stops at the first refusal, and leave that
 * refusal's text in aError. A change of receiver make runs the defaults, then limits and
 * visibility, then the secondary defaults. The binding installs the hooks as closures over the
 * model and shares one IP-only flag with them, which a CMS path change or ApplyPanel sets.
 */
#include "editors/IPRules.h"

#include "editors/ObjectInspectorModel.h"
#include "foundation/QELTGlobalConvert.h"
#include "panels/KAVPanel.h"
#include "property_model/EnumInfo.h"
#include "property_model/PropRegister.h"
#include "property_model/PropertyKAVDialer.h"
#include "property_model/PropertyKAVIP.h"
#include "property_model/PropertyKAVLink.h"

#include <exception>
#include <initializer_list>
#include <utility>

namespace IPRules {

namespace {

constexpr char kHelloRange[] = QELT_TR_NOOP("Hello time must be between %d and %d");
constexpr char kTimeOutRange[] = QELT_TR_NOOP("Time out value must be between %d and %d");
constexpr int kReceiverPort = 3061;

using TValues = std::initializer_list<std::pair<const char *, QString>>;

// Each value through the object's setter, in order; the first refusal stops with its text.
bool Write(TPropBase &aProp, TValues aValues, QString &aError)
{
    for (const auto &[name, value] : aValues) {
        // A refusal arrives as an exception and becomes a result here, so it does not travel on
        // through the inspector's hooks. With a refused third value the first two are already
        // written and the fourth is not tried.
        try {
            aProp.SetPropValue(QString::fromLatin1(name), value);
        } catch (const std::exception &e) {
            aError = QString::fromUtf8(e.what());
            return false;
        }
    }
    return true;
}

QString N(int aValue)
{
    return QString::number(aValue);
}

// The receiver make's limits of one dialer property.
struct TLimit
{
    const char *Name;
    int MaxLen, Min, Max;
    // A pattern with two number places, handed to PropReg::Range together with Min and Max.
    const char *Error;
};
// Both tables name the same two properties, so a switch of make sets each limit anew. A hello time
// of 300 fits the second table (1 to 7200) but not this one (10 to 255).
constexpr TLimit kVorndalLimits[] = {{"Hello_Time", 3, 10, 255, kHelloRange},
                                     {"Time_Out", 3, 31, 255, kTimeOutRange}};
constexpr TLimit kSurGardLimits[] = {{"Hello_Time", 4, 1, 7200, kHelloRange},
                                     {"Time_Out", 5, 1, 86400, kTimeOutRange}};

constexpr const char *kSecureProps[] = {"Secure_Communication", "Encryption_Key", "Response_Time",
                                        "Receiver_Account_Code"};
// Hidden for either of two reasons: a make other than SurGard, or no secondary receiver. The
// address names below depend on the second reason alone.
constexpr const char *kSecSecureProps[] = {"Sec_Secure_Communication", "Sec_Encryption_Key", "Sec_Response_Time",
                                           "Sec_Receiver_Account_Code"};
constexpr const char *kSecAddressProps[] = {"SecIP1", "SecIP2", "SecIP3", "SecIP4", "Sec_TCP_IP_Port"};

// A number without a dialer counts as not SurGard.
bool IsSurGard(TKAVPanel &aPanel, int aNum)
{
    TPropKAVIPDialer *dialer = aPanel.GetPropKAVIPDialers(aNum);
    return dialer && dialer->GetIP_Receiver() == rtSurGard;
}

} // namespace

QString NoKey()
{
    return QString(32, u'0');
}

bool SubnetMaskValid(const QStringList &aOctets)
{
    static const QStringList allowed = {QStringLiteral("255"), QStringLiteral("254"), QStringLiteral("252"),
                                        QStringLiteral("248"), QStringLiteral("240"), QStringLiteral("224"),
                                        QStringLiteral("192"), QStringLiteral("128"), QStringLiteral("000")};
    if (aOctets.size() != 4)
        return false;
    bool belowFull = false;
    for (const QString &octet : aOctets) {
        // Padding makes 0, 00 and 000 equal. It would turn an empty text into 000 as well, so
        // emptiness is tested on the unpadded octet.
        const QString text = PadLeft(octet, 3, u'0');
        if (octet.isEmpty() || !allowed.contains(text)) // an empty octet is no mask octet
            return false;
        if (belowFull && text != QLatin1String("000"))
            return false;
        // Updated after the test, so the first octet below 255 may itself be partial, such as 240,
        // while those after it must be zero.
        belowFull = belowFull || text != QLatin1String("255");
    }
    return true;
}

int IsDuplicatePort(const TKAVPanel *aPanel, const TPropBase *aProp, const QString &aText)
{
    // The account type is only a gate: the port compared against is that of the panel's TCP/IP
    // group, not that of another account. A null aProp fails the cast and gives 0.
    if (!aPanel || !dynamic_cast<const TPropKAVIPAccount *>(aProp) || !aPanel->GetPropTCPIP())
        return 0;
    bool ok = false;
    const int port = aText.trimmed().toInt(&ok);
    // Without the ok test a text such as abc would be compared as port 0, because a failed toInt
    // returns 0.
    return ok && port == aPanel->GetPropTCPIP()->GetTCP_IP_Port() ? 1 : 0;
}

bool IsDuplicateAddress(const TKAVPanel *aPanel, TPropBase *aProp)
{
    auto *account = dynamic_cast<TPropKAVIPAccount *>(aProp);
    if (!aPanel || !account)
        return false;
    for (int n = 1; n <= aPanel->GetNumOfIPAccount(); ++n) {
        TPropKAVIPAccount *other = aPanel->GetPropKAVIPAccounts(n);
        // The account is recognised by pointer or by its Account_Index, so a different object
        // carrying the same index is not compared either. A number without an account is passed
        // over.
        if (!other || other == account || n == account->GetAccount_Index())
            continue;
        if (other->GetIP1() == account->GetIP1() && other->GetIP2() == account->GetIP2()
            && other->GetIP3() == account->GetIP3() && other->GetIP4() == account->GetIP4())
            return true;
    }
    return false;
}

// Chooses between two default sets: one for rtVorndal, the other for any other make. The dialer is
// written first, and a refusal there leaves the account untouched because the second Write is not
// reached. A number lacking its dialer or account counts as success with nothing written.
bool SetDefaultstoIPReceiverProperties(TKAVPanel &aPanel, int aNum, QString &aError)
{
    TPropKAVIPDialer *dialer = aPanel.GetPropKAVIPDialers(aNum);
    TPropKAVIPAccount *account = aPanel.GetPropKAVIPAccounts(aNum);
    if (!dialer || !account)
        return true;
    // Enumerated properties go through the same text setter as numbers, so they are written by
    // their enum names.
    const QString inactive = EnumName(Inactive), no = EnumName(No), yes = EnumName(Yes);
    const QString device = EnumName(Device);
    if (dialer->GetIP_Receiver() == rtVorndal)
        return Write(*dialer,
                     {{"Hello_Time", N(25)},
                      {"Time_Out", N(40)},
                      {"Receiver_Number", N(2)},
                      {"Line_Number", N(2)},
                      {"Receiver_Type", inactive}},
                     aError)
               && Write(*account,
                        {{"Account_ID", QStringLiteral("FFFF")},
                         {"Account_Restoration", yes},
                         {"Account_Reporting", device},
                         {"IP1", N(192)},
                         {"IP2", N(168)},
                         {"IP3", N(1)},
                         {"IP4", N(254)},
                         {"TCP_IP_Port", N(kReceiverPort)},
                         {"Secure_Communication", no},
                         {"SecReceiver", no}},
                        aError);
    const QString tenZeros(10, u'0');
    // This set also covers the secure settings of both receivers. SetDefaultstoSecondaryAccount
    // writes the same four secondary secure values for SurGard, so a change to one place needs the
    // same change in the other.
    return Write(*dialer,
                 {{"Hello_Time", N(60)},
                  {"Time_Out", N(120)},
                  {"Receiver_Type", inactive},
                  {"DNIS", no},
                  {"DNIS_Num", tenZeros},
                  {"Maximum_Attempts", N(5)},
                  {"Normal_Message", QStringLiteral("160200000")},
                  {"Abnormal_Message", QStringLiteral("160800000")},
                  {"Mask_Out_Monitor_Events", no},
                  {"Test_Mode", no},
                  {"Transmission_Test_Time", QStringLiteral("12:00")},
                  {"Transmission_Test_Frequency", N(1)}},
                 aError)
           && Write(*account,
                    {{"Account_ID", QStringLiteral("0000")},
                     {"Account_Restoration", yes},
                     {"Account_Reporting", device},
                     {"IP1", N(192)},
                     {"IP2", N(168)},
                     {"IP3", N(1)},
                     {"IP4", N(254)},
                     {"TCP_IP_Port", N(kReceiverPort)},
                     {"Secure_Communication", yes},
                     {"Sec_Secure_Communication", yes},
                     {"Encryption_Key", NoKey()},
                     {"Sec_Encryption_Key", NoKey()},
                     {"Receiver_Account_Code", tenZeros},
                     {"Sec_Receiver_Account_Code", tenZeros},
                     {"Response_Time", N(5)},
                     {"Sec_Response_Time", N(5)},
                     {"SecReceiver", no}},
                    aError);
}

// Reads the receiver make and SecReceiver as they stand, so it has to run after a new value of
// either has been stored.
void HideandShowIPReceiverProperties(TKAVPanel &aPanel, int aNum)
{
    TPropKAVIPDialer *dialer = aPanel.GetPropKAVIPDialers(aNum);
    TPropKAVIPAccount *account = aPanel.GetPropKAVIPAccounts(aNum);
    if (!dialer || !account)
        return;
    const bool surGard = dialer->GetIP_Receiver() == rtSurGard;
    for (const TLimit &limit : surGard ? kSurGardLimits : kVorndalLimits) {
        const QString name = QString::fromLatin1(limit.Name);
        dialer->AddMaxLength(name, limit.MaxLen);
        PropReg::Range(*dialer, name, limit.Min, limit.Max, limit.Error);
    }
    // Goes with the Account_ID defaults: FFFF needs the hexadecimal base, while 0000 also fits the
    // decimal one.
    account->AddBaseType(QStringLiteral("Account_ID"), surGard ? btDecimal : btHex);
    for (const char *name : kSecureProps)
        account->Show(QString::fromLatin1(name), surGard);
    if (!surGard)
        for (const char *name : kSecSecureProps)
            account->Hidden(QString::fromLatin1(name));
    if (account->GetSecReceiver() == No) {
        for (const char *name : kSecAddressProps)
            account->Hidden(QString::fromLatin1(name));
        for (const char *name : kSecSecureProps)
            account->Hidden(QString::fromLatin1(name));
    }
}

// Writes the address and port for either make, then the secure settings by make. Without SurGard
// only Sec_Secure_Communication is set, so the secondary key, response time and account code keep
// their values. SecReceiver itself is not touched.
bool SetDefaultstoSecondaryAccount(TKAVPanel &aPanel, int aNum, QString &aError)
{
    TPropKAVIPAccount *account = aPanel.GetPropKAVIPAccounts(aNum);
    if (!account)
        return true;
    if (!Write(*account,
               {{"Sec_TCP_IP_Port", N(kReceiverPort)},
                {"SecIP1", N(192)},
                {"SecIP2", N(168)},
                {"SecIP3", N(1)},
                {"SecIP4", N(255)}},
               aError))
        return false;
    if (!IsSurGard(aPanel, aNum))
        return Write(*account, {{"Sec_Secure_Communication", EnumName(No)}}, aError);
    return Write(*account,
                 {{"Sec_Secure_Communication", EnumName(Yes)},
                  {"Sec_Response_Time", N(5)},
                  {"Sec_Receiver_Account_Code", QString(10, u'0')},
                  {"Sec_Encryption_Key", NoKey()}},
                 aError);
}

// The defaults go first because they set SecReceiver to No, which the visibility step then reads.
// They are written before the new make's limits are set, and the timing defaults fit both tables:
// hello times 25 and 60 lie within 10 to 255 and 1 to 7200, time-outs 40 and 120 within 31 to 255
// and 1 to 86400. A refused default ends the rule before limits and visibility are set.
bool ReceiverChanged(TKAVPanel &aPanel, int aNum, QString &aError)
{
    if (aNum < 1)
        return true;
    if (!SetDefaultstoIPReceiverProperties(aPanel, aNum, aError))
        return false;
    HideandShowIPReceiverProperties(aPanel, aNum);
    return SetDefaultstoSecondaryAccount(aPanel, aNum, aError);
}

// The result says only whether the path is IP only. False is therefore no failure, and a refused
// write shows in aError alone, which callers have to test.
bool ConfigurationChangesOnCMSPathChange(TKAVPanel *aPanel, TCMSPathType aPath, QString &aError)
{
    if (!aPanel)
        return false;
    const QString receiverType = QStringLiteral("Receiver_Type");
    TPropKAVDialer *telco = aPanel->GetPropKAVDialer();
    // Enabling comes before the path is looked at, so whatever an earlier telephone-only path
    // disabled is editable again under any other path.
    if (telco) {
        telco->Enable(QStringLiteral("Dialer_Mode"));
        telco->Enable(receiverType);
    }
    for (int n = 1; n <= aPanel->GetNumOfIPAccount(); ++n)
        if (TPropKAVIPDialer *dialer = aPanel->GetPropKAVIPDialers(n))
            dialer->Enable(receiverType);
    if (aPath == cpTelcoOnly) {
        for (int n = 1; n <= aPanel->GetNumOfIPAccount(); ++n) {
            TPropKAVIPDialer *dialer = aPanel->GetPropKAVIPDialers(n);
            if (!dialer)
                continue;
            // A refusal at dialer 3 leaves dialers 1 and 2 inactive and disabled, and the rest
            // still enabled.
            if (!Write(*dialer, {{"Receiver_Type", EnumName(Inactive)}}, aError))
                return false;
            dialer->Disable(receiverType);
        }
        return false;
    }
    if (aPath != cpIPOnly)
        return false;
    // Only sdNone and sdModem are kept under IP only; any other mode becomes sdNone. A refusal
    // here stays in aError and the answer is still True, because the path is IP only either way.
    if (telco && telco->GetDialer_Mode() != sdNone && telco->GetDialer_Mode() != sdModem)
        Write(*telco, {{"Dialer_Mode", EnumName(sdNone)}}, aError);
    return true;
}

} // namespace IPRules

// ---------------------------------------------------------------- The inspector's hooks

TIPRulesBinding::TIPRulesBinding(TObjectInspectorModel &aModel)
    : fModel(aModel), fIPOnly(std::make_shared<bool>(false))
{
    // The hooks capture the model and not the binding, and read KAVPanel when they are called, so
    // a change of panel needs no new binding.
    TObjectInspectorModel *model = &aModel;
    // An empty text means nothing was refused, so the CMS path hook can call this without a test
    // of its own.
    auto report = [model](TPropEditorModel &aSender, const QString &aError) {
        if (!aError.isEmpty() && model->OnShowError)
            model->OnShowError(aSender, aError);
    };
    aModel.IsDuplicatePort = [model](TPropEditorModel &aSender) {
        return IPRules::IsDuplicatePort(model->KAVPanel, aSender.Prop(), aSender.Text());
    };
    aModel.OnIPReceiverSelectionChange = [model, report](TPropEditorModel &aSender) {
        auto *dialer = dynamic_cast<TPropKAVIPDialer *>(aSender.Prop());
        QString error;
        if (model->KAVPanel && dialer && !IPRules::ReceiverChanged(*model->KAVPanel, dialer->IPDialerIndex, error))
            report(aSender, error);
    };
    // SetDefaultstoSecondaryAccount has no test for numbers below 1, so the index is checked here.
    // The receiver hook above leaves that test to ReceiverChanged.
    aModel.OnSecondaryAccountSelectionChange = [model, report](TPropEditorModel &aSender) {
        auto *account = dynamic_cast<TPropKAVIPAccount *>(aSender.Prop());
        QString error;
        if (model->KAVPanel && account && account->IPAccountIndex > 0
            && !IPRules::SetDefaultstoSecondaryAccount(*model->KAVPanel, account->IPAccountIndex, error))
            report(aSender, error);
    };
    // The closures hold their own share of the flag, so it lives as long as the hooks do, even
    // once the binding is gone.
    std::shared_ptr<bool> ipOnly = fIPOnly;
    aModel.OnCMSPathChange = [model, report, ipOnly](TPropEditorModel &aSender) {
        auto *path = dynamic_cast<TPropKAVCMSPath *>(aSender.Prop());
        if (!path)
            return;
        QString error;
        *ipOnly = IPRules::ConfigurationChangesOnCMSPathChange(model->KAVPanel, path->GetCMS_Path(), error);
        report(aSender, error);
    };
    aModel.CMSPathIPOnly = [ipOnly] { return *ipOnly; };
}

// The rule's result goes into the IP-only flag, so success is judged by aError being empty. The
// caller must pass it in empty, or an older text counts as a refusal. The visibility of the
// accounts is set even after a refused write.
bool TIPRulesBinding::ApplyPanel(TKAVPanel &aPanel, QString &aError)
{
    // The hooks work on the model's KAVPanel, so aPanel stands there while its rules run, and the
    // previous pointer is put back before returning.
    TKAVPanel *before = std::exchange(fModel.KAVPanel, &aPanel);
    bool ok = true;
    if (TPropKAVCMSPath *path = aPanel.GetPropCMSPath())
        *fIPOnly = IPRules::ConfigurationChangesOnCMSPathChange(&aPanel, path->GetCMS_Path(), aError);
    ok = aError.isEmpty();
    for (int n = 1; n <= aPanel.GetNumOfIPAccount(); ++n)
        IPRules::HideandShowIPReceiverProperties(aPanel, n);
    fModel.KAVPanel = before;
    return ok;
}
