// The rules a configuration must pass before it is written to an addressable panel, and the helpers
// and validators they use.
#include "comm/KAVWriteValidationRules.h"

#include "comm/KAVWriteValidationTexts.h"
#include "devices/PropDetector.h"
#include "devices/PropDevice.h"
#include "foundation/QeltError.h"
#include "panels/KAVPanel.h"

#include <QSet>

#include <algorithm>
#include <initializer_list>

namespace {

QString Text(const char *Utf8)
{
    return QString::fromUtf8(Utf8);
}

// The value of an IP account key that means "no key set".
const QString kNoEncryptionKey(32, QLatin1Char('0'));

// Correlation groups 33 to 36 are the ones the user keys of a database version 13 panel take.
constexpr int kFirstKeyGroup = 33;
constexpr int kLastKeyGroup = 36;

// Whether correlation n (from 1) is in the set, a hexadecimal text of bits (correlation n is bit
// n - 1).
bool InSet(const QString &Set, int n)
{
    return HexTextBit(Set, n - 1);
}

// Whether any correlation is in the set. Read digit by digit, so an empty set is empty however it
// is spelled ("0", "000", "").
bool AnyInSet(const QString &Set)
{
    return std::any_of(Set.cbegin(), Set.cend(), [](QChar c) {
        bool ok = false;
        return QString(c).toInt(&ok, 16) != 0 && ok;
    });
}

// Whether any correlation from First to the end of the 199 is in the set.
bool AnyInSetFrom(const QString &Set, int First)
{
    for (int n = std::max(First, 1); n <= kCorrelationBits; ++n)
        if (InSet(Set, n))
            return true;
    return false;
}

template <class T>
bool OneOf(T Value, std::initializer_list<T> Values)
{
    return std::find(Values.begin(), Values.end(), Value) != Values.end();
}

// Every device of every loop, in the panel's order.
template <class F>
void ForEachDevice(TKAVPanel &Panel, F &&Visit)
{
    const int loops = Panel.NumOfLoop();
    for (int loop = 1; loop <= loops; ++loop) {
        const int count = Panel.GetNumDevices(loop);
        for (int i = 0; i < count; ++i)
            if (TPropDevice *device = Panel.GetDevice(loop, i))
                if (!Visit(*device))
                    return;
    }
}

// The account numbers joined by ",".
QString AccountList(const QStringList &Numbers)
{
    return Numbers.join(QLatin1Char(','));
}

// Whether a relation object uses a correlation group a database version 13 panel does not know.
// FirstFree is the first group the user keys leave free.
bool UsesUnsupportedGroup(TPropRelation &Object, bool IsOutput, int FirstFree)
{
    const QString out = Object.GetCorrelation_OUT();
    if (IsOutput) {
        if (InSet(out, 33) || InSet(out, 35))
            return true;
    } else if (Object.IsCorrelationMember(34, 1) || Object.IsCorrelationMember(36, 2)) {
        return true;
    }
    return AnyInSetFrom(out, FirstFree);
}

} // namespace

// ---- Helpers and validators ----

bool HasNoLatchedOutputs(TKAVPanel &Panel)
{
    bool none = true;
    ForEachDevice(Panel, [&](TPropDevice &device) {
        // The type is read first: it refreshes the field the latched-output test looks at.
        const TDeviceTypes type = device.GetDevice_Type();
        if (device.IsLatchedOutput() || type == dtUnlatchOutputs)
            none = false;
        return none;
    });
    return none;
}

bool CheckNACTypes(TKAVPanel &Panel, const std::function<void(const QString &)> &Report)
{
    bool ok = true;
    const int zones = Panel.NumNACZones();
    for (int zone = 1; zone <= zones; ++zone) {
        if (Panel.GetPropKAVNACZone(zone)->GetNAC_Type() == ntContinuous_Non_Silenceable_Latched) {
            Report(Text(kNACTypeErrorText));
            ok = false;
        }
    }
    return ok;
}

int FirstUnreservedCorrelationGroup(TKAVPanel &Panel)
{
    int first = kFirstKeyGroup;
    for (int key = 0; key < Panel.NumUserKey(); ++key) {
        const QString set = Panel.GetUserKey(key)->Correlation(logOR, kCorrelationBits);
        for (int group = kFirstKeyGroup; group < kLastKeyGroup; ++group)
            if (InSet(set, group))
                first = std::max(first, group + 1);
        if (InSet(set, kLastKeyGroup))
            return kLastKeyGroup + 1;
    }
    return first;
}

bool HasUnsupportedCorrelationGroups(TKAVPanel &Panel)
{
    const int first = FirstUnreservedCorrelationGroup(Panel);
    for (int n = first; n <= Panel.NumCorrelation(); ++n)
        if (Panel.GetCorrelation(n - 1)->InputCount > 0)
            return true;

    bool found = false;
    ForEachDevice(Panel, [&](TPropDevice &device) {
        found = UsesUnsupportedGroup(device, device.IsModule() && device.GetIsOutput(), first);
        return !found;
    });
    if (found)
        return true;
    for (int zone = 1; zone <= Panel.NumZones(); ++zone)
        if (UsesUnsupportedGroup(*Panel.GetPropZone(zone), false, first))
            return true;
    for (int event = 1; event <= int(Panel.PropEvents().size()); ++event)
        if (UsesUnsupportedGroup(*Panel.GetPropEvent(event), false, first))
            return true;
    for (int zone = 1; zone <= Panel.NumNACZones(); ++zone)
        if (UsesUnsupportedGroup(*Panel.GetPropKAVNACZone(zone), true, first))
            return true;
    return false;
}

bool Encryption_Key_validation(TKAVPanel &Panel, QString &Account_Nums)
{
    QStringList listed;
    for (int n = 1; n <= Panel.NumOfIPAccount(); ++n) {
        TPropKAVIPDialer *dialer = Panel.GetPropKAVIPDialers(n);
        if (dialer->GetReceiver_Type() != Active || dialer->GetIP_Receiver() != rtSurGard)
            continue;
        TPropKAVIPAccount *account = Panel.GetPropKAVIPAccounts(n);
        const bool primary =
            account->GetSecure_Communication() == Yes && account->GetEncryption_Key() == kNoEncryptionKey;
        const bool secondary = account->GetSecReceiver() == Yes && account->GetSec_Secure_Communication() == Yes
                               && account->GetSec_Encryption_Key() == kNoEncryptionKey;
        if (primary || secondary)
            listed << QString::number(n);
    }
    Account_Nums = AccountList(listed);
    return !listed.isEmpty();
}

bool IsDuplicatePortPresent(TKAVPanel &Panel)
{
    QSet<qint32> ports;
    const int accounts = Panel.NumOfIPAccount();
    for (int n = 1; n <= accounts; ++n)
        ports.insert(Panel.GetPropKAVIPAccounts(n)->GetTCP_IP_Port());
    return int(ports.size()) < accounts;
}

bool Receiver_Account_Code_validation(TKAVPanel &Panel)
{
    QSet<QString> seen; // folded to lower case: codes compare without regard to letter case
    const auto duplicate = [&seen](const QString &Code) {
        const QString folded = Code.toLower();
        const bool again = seen.contains(folded);
        seen.insert(folded);
        return again;
    };
    for (int n = 1; n <= Panel.NumOfIPAccount(); ++n) {
        TPropKAVIPDialer *dialer = Panel.GetPropKAVIPDialers(n);
        if (dialer->GetIP_Receiver() != rtSurGard || dialer->GetReceiver_Type() != Active)
            continue;
        TPropKAVIPAccount *account = Panel.GetPropKAVIPAccounts(n);
        if (duplicate(account->GetReceiver_Account_Code()))
            return true;
        if (account->GetSecReceiver() == Yes && duplicate(account->GetSec_Receiver_Account_Code()))
            return true;
    }
    return false;
}

// ---- The rules ----

TKAVWriteRules::TKAVWriteRules(TKAVPanel &Panel, TChannel Channel, TReport Report)
    : fPanel(Panel), fChannel(Channel), fReport(std::move(Report))
{}

int TKAVWriteRules::DatabaseVersion() const
{
    const QString text = fPanel.GetPropPanel()->GetDatabase_Version();
    bool ok = false;
    const int version = text.trimmed().toInt(&ok);
    if (!ok)
        throw EQeltError(QString::fromUtf8(kDatabaseVersionNotNumberText).arg(text));
    return version;
}

void TKAVWriteRules::Run()
{
    TPropKAVPanel &panel = *fPanel.GetPropPanel();

    if (DatabaseVersion() <= 13) {
        if (HasUnsupportedCorrelationGroups(fPanel))
            Report(Text(kTooManyCorrelationGroupsText));
        if (!HasNoLatchedOutputs(fPanel))
            Report(Text(kLatchingTypesText).arg(Text(kLatchingDeviceWord)));
        if (!CheckNACTypes(fPanel, fReport))
            Report(Text(kLatchingTypesText).arg(Text(kLatchingNACWord)));
    }

    if (DatabaseVersion() <= 14) {
        if (AnyInSet(fPanel.GetPropEvent(23)->Correlation(logOR, kCorrelationBits, true)))
            Report(Text(kResetEventCorrelationText));
    }

    CheckDeviceFirmwareRules();

    if (DatabaseVersion() <= 17 && panel.GetStandAlone() == Yes)
        Report(Text(kStandaloneModeText));

    if (DatabaseVersion() <= 18) {
        if (fPanel.GetUserKey(0)->GetUser_Key_Function() == ufAlarmOn
            || fPanel.GetUserKey(1)->GetUser_Key_Function() == ufAlarmOn)
            Report(Text(kAlarmOnKeyText));
    }

    if (DatabaseVersion() >= 21) {
        QString accounts;
        if (Encryption_Key_validation(fPanel, accounts))
            Report(Text(kEncryptionKeyText).arg(accounts));
        if (Receiver_Account_Code_validation(fPanel))
            Report(Text(kDuplicateReceiverAccountCodeText));
    }

    if (DatabaseVersion() <= 20) {
        if (fPanel.GetPropCMSPath()->GetCMS_Path() != cpTelcoandIP)
            Report(Text(kCMSPathText));
        if (panel.GetBaud() != br115200)
            Report(Text(kBaudRateText));
        if (panel.GetIPMode() == mDynamic)
            Report(Text(kDHCPText));
        QStringList secondary;
        QStringList surGard;
        for (int n = 1; n <= fPanel.NumOfIPAccount(); ++n) {
            const TIPReceiverType receiver = fPanel.GetPropKAVIPDialers(n)->GetIP_Receiver();
            if (receiver == rtVorndal && fPanel.GetPropKAVIPAccounts(n)->GetSecReceiver() == Yes)
                secondary << QString::number(n);
            if (receiver == rtSurGard)
                surGard << QString::number(n);
        }
        if (!secondary.isEmpty())
            Report((Text(kSecondaryReceiverText1) + Text(kSecondaryReceiverText2) + Text(kSecondaryReceiverText3))
                       .arg(AccountList(secondary)));
        if (!surGard.isEmpty())
            Report((Text(kSurGardReceiverText1) + Text(kSurGardReceiverText2)).arg(AccountList(surGard)));
        if (IsDuplicatePortPresent(fPanel))
            Report(Text(kDuplicatePortText));
        if (fPanel.GetPropPrinter()->GetDeviceType() == ptVQBUnsupervised)
            Report(Text(kVQBPrinterText));
        if (OneOf(panel.GetModel(), {QYXE, WXLB, PVNB}))
            Report(Text(kTwoLoopModelText));
    }

    if (DatabaseVersion() <= 21 && panel.GetCloud_Connectivity() == Yes)
        Report(Text(kCloudConnectivityText));
}

void TKAVWriteRules::ReportDeviceRule(int Rule, const char *Text)
{
    bool &reported = fDeviceRuleReported[size_t(Rule - 1)];
    if (reported)
        return;
    reported = true;
    Report(QString::fromUtf8(Text));
}

void TKAVWriteRules::CheckDeviceFirmwareRules()
{
    const int db = DatabaseVersion();
    const bool qyx = fChannel == KAV_QYX;
    const bool drl = fChannel == KAV_DRL;
    ForEachDevice(fPanel, [&](TPropDevice &device) {
        const TDeviceTypes type = device.GetDevice_Type();
        const TDeviceModel model = device.GetModel();
        const bool detector = device.IsDetector();
        const bool module = device.IsModule();
        if (db <= 16 && type >= dtSmokeSupvLatch_COAlarm && type <= dtSmoke_Verified_COMonitorNonLatch)
            ReportDeviceRule(1, kSmokeCOTypesText);
        if (db <= 17 && detector) {
            auto *d = dynamic_cast<TPropDetector *>(&device);
            if (d && d->PropNames().contains(QStringLiteral("Follow_CO")) && d->GetFollow_CO() == Yes)
                ReportDeviceRule(2, kFollowCOText);
        }
        if (db <= 17 && type == dtWaterFlow_NoDelay)
            ReportDeviceRule(3, kWaterflowNoDelayText);
        if (db <= 17
            && OneOf(model, {QYX_DZQ_NAC, QYX_DZQ_OPT, QYX_DZQ_IPT, QYX_DZQ_ACT, KOVA_DZQ_NAC, KOVA_DZQ_OPT,
                             KOVA_DZQ_IPT, KOVA_DZQ_ACT}))
            ReportDeviceRule(4, kDZQModuleText);
        if (db <= 19 && qyx && detector && OneOf(model, {QYX_VQ41, QYX_VQ42, QYX_VQ43, QYX_VQ44}))
            ReportDeviceRule(5, kQYXNewDetectorsText);
        if (db <= 19 && qyx && module && model == QYX_VM36)
            ReportDeviceRule(6, kVM36Text);
        if (db <= 19 && drl && detector && OneOf(model, {KOVB_VQ31, KOVB_VQ32, KOVB_VQ34}))
            ReportDeviceRule(7, kKOVBNewDetectorsText);
        if (db <= 19 && qyx && detector && model == QYX_VQ23
            && OneOf(type, {dtHeat_Smoke_Alarm, dtHeat_Supv_Smoke_Latching, dtHeat_Supv_Smoke_Non_Latching}))
            ReportDeviceRule(8, kVQ23TypesText);
        if (qyx && module && OneOf(model, {QYX_VM33, QYX_VM34}))
            ReportDeviceRule(9, kVM33VM34Text);
        return true;
    });
}
