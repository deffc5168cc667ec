/*
 * Checks a panel project for alarm devices, zones, outputs, user keys and receivers whose settings
 * do not fit together, and decides whether it may be written to the panel. CanWriteToPanel and
 * ValidateProjectPanel both go through RunValidation, which gives a TValidateProject its panels
 * and calls Validate. There PrepareLists first sorts the panel into alarm devices, signaling
 * outputs and valid alarm zones; the checks read these shared lists and report through AddFinding.
 * The XML result is saved once at the end, and its record count separates a clean project from one
 * with findings.
 */
#include "editors/ValidateProject.h"

#include "devices/PropDetector.h"
#include "foundation/KAVFiles.h"
#include "foundation/UserPrompt.h"
#include "foundation/XMLTemplates.h"
#include "panels/KAVPanel.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bitset>

namespace {

// clang-format off
constexpr const char *kMessages[] = {
    "does not activate any signaling output. (See correlations)",
    "is not assigned to an alarm zone. (See zones)",
    "does not activate a signaling output or is not assigned to an alarm zone.",
    "has devices, but does not activate any signaling output. (See correlations)",
    "is not activated by any alarm device. (See correlations)",
    "is not activated by any alarm zone. (See correlations)",
    "is not activated by any alarm device or alarm zone. (See correlations)",
    "is configured but not installed.",
    "is installed but not configured.",
    "Correlation group(s) has either devices with Sounder/Relay bases or configured with Reset, Signal Silence, "
    "Drill, Common Disable, Common Trouble, Common Alarm, Common Supervisory, or Common Monitor events which "
    "cannot be disabled by the user key.",
    "has matching Primary and Secondary IP and Port Configurations.",
};

// Membership in this table is what makes a device an alarm device here. A type left out is passed
// over by the alarm device checks without any message.
constexpr TDeviceTypes kAlarmTypes[] = {
    dtSmoke, dtSmoke_Heat, dtSmoke_Verified, dtHeat, dtHeat_ROR, dtDuct_Alarm, dtPull_Station, dtWater_Flow,
    dtWater_Flow_Retard, dtAlarm, dt2Wire_Alarm, dt2Wire_Alarm_Verify, dt2Wire_Alarm_Class_A,
    dt2Wire_Alarm_Verify_Class_A, dtAlarm_Class_A, dtPull_Station_Class_A, dtHeat_Class_A, dtSmoke_Class_A,
    dtWater_Flow_Class_A, dtHeat_Smoke_Alarm, dtHeat_Supv_Smoke_Latching, dtHeat_Supv_Smoke_Non_Latching,
    dtSmokeHeat_CO_Alarm, dtSmokeHeat_CO_Monitor_Latching, dtSmokeHeat_CO_Monitor_Non_Latching,
    dtSmokeHeat_CO_Supv_Latching, dtSmokeHeat_CO_Supv_Non_Latching, dtSmoke_CO_Alarm, dtSmoke_CO_Monitor_Latching,
    dtSmoke_CO_Monitor_Non_Latching, dtSmoke_CO_Supv_Latching, dtSmoke_CO_Supv_Non_Latching,
    dtHeat_Fixed_CO_Supv_Latching, dtHeat_Fixed_CO_Supv_Non_Latching, dtHeat_ROR_CO_Supv_Latching,
    dtHeat_ROR_CO_Supv_Non_Latching, dtHeat_Fixed_CO_Alarm, dtHeat_ROR_CO_Alarm, dtHeat_Fixed_CO_Monitor_Latching,
    dtHeat_Fixed_CO_Monitor_Non_Latching, dtHeat_ROR_CO_Monitor_Latching, dtHeat_ROR_CO_Monitor_Non_Latching,
    dtSmoke_Verified_COAlarm, dtSmoke_Verified_COSupvLatch, dtSmoke_Verified_COSupvNonLatch,
    dtSmoke_Verified_COMonitorLatch, dtSmoke_Verified_COMonitorNonLatch,
};

// Counts as a signaling output for the output checks, and also decides which zones are valid,
// since a zone must share a group with one of these or with a NAC.
constexpr TDeviceTypes kSignalingTypes[] = {
    dtContinuous_Non_Silenceable_Class_A, dtContinuous_Silenceable_Class_A, dtContinuous_Non_Silenceable,
    dtContinuous_Silenceable, dtLumora_Non_Silenceable, dtLumora_Audible_Visible_Silence, dtLumora_Audible_Silence,
    dtTemporal_Non_Silenceable, dtTemporal_Silenceable, dtCoder_Basic, dtCoder_Continuous, dtCoder_120_SPM,
    dtCoder_Temporal, dtCity_Tie, dtContinuous_Non_Silenceable_Latched, dtContinuous_Non_Silenceable_Latched_Class_A,
};

// The common panel events whose correlations a user key may not disable.
constexpr const char *kBlockedEvents[] = {"Reset", "Signal Silence", "Drill", "Common Disable", "Common Trouble",
                                          "Common Alarm", "Common Supervisory", "Common Monitor"};
// clang-format on

constexpr char kCanadaBlocks[] = "Input/Output Correlation Errors found in project!\r\r"
                                 "Writing to the Panel is not allowed until these errors are addressed.";
constexpr char kContinueQuestion[] = "Input/Output Correlation Warnings found in project.\r\r"
                                     "Would you like to continue writing to panel?";
// CanWriteToPanel joins this head, a line break, one of the two middle texts and the tail; "%s" in
// the middle text takes the list of account numbers.
constexpr char kSecondaryHead[] = "Panels with FW version 4.20 or lower do not support a Secondary Receiver.\r\n";
constexpr char kSecondaryOne[] = "For Panels with FW version 4.30 or higher, IP Account %s has \r\n";
constexpr char kSecondaryMany[] = "For Panels with FW version 4.30 or higher, IP Accounts %s have \r\n";
constexpr char kSecondaryTail[] = "matching Primary and Secondary IP address and Port numbers.\n\r"
                                  "Would you like to proceed with download operation?";
// %1 is the file name and %2 the reader's error text. Both are filled in by one arg call, so a
// percent sign in the file name is not taken for a mark.
constexpr char kUnreadableResult[] = "The project validation file %1 could not be read (%2); it was started anew.";

using TBits = std::bitset<256>;

// A correlation set's hexadecimal text as bits (bit 0 the last digit's lowest); other characters
// are skipped, as the bit fields read them.
TBits Bits(const QString &aHex)
{
    TBits bits;
    int bit = 0;
    // Reads from the last character, which holds the lowest four bits. "1A" sets bits 1 and 3 from
    // A and bit 4 from 1, which are groups 2, 4 and 5. Digits beyond 256 bits are ignored.
    for (qsizetype i = aHex.size() - 1; i >= 0 && bit < 256; --i) {
        const int digit = QChar(aHex[i]).isDigit() || (aHex[i].toLower() >= u'a' && aHex[i].toLower() <= u'f')
                              ? QString(aHex[i]).toInt(nullptr, 16)
                              : -1;
        // A skipped character does not advance the bit position, so separators leave the digits
        // around them adjacent.
        if (digit < 0)
            continue;
        for (int b = 0; b < 4 && bit < 256; ++b, ++bit)
            bits[size_t(bit)] = (digit >> b) & 1;
    }
    return bits;
}

// Brings a set's text to one form: "0012" becomes "12", while "000" and an empty text both become
// "0". Other code can then compare with "0".
QString StripZeros(const QString &aText)
{
    qsizetype i = 0;
    while (i < aText.size() && aText[i] == u'0')
        ++i;
    return i == aText.size() ? QStringLiteral("0") : aText.mid(i);
}

bool Empty(const QString &aSet)
{
    return StripZeros(aSet) == QLatin1String("0");
}

bool IsAlarmTypeDevice(TDeviceTypes aType)
{
    return std::find(std::begin(kAlarmTypes), std::end(kAlarmTypes), aType) != std::end(kAlarmTypes);
}

bool IsSignalingOutputDevice(TDeviceTypes aType)
{
    return std::find(std::begin(kSignalingTypes), std::end(kSignalingTypes), aType) != std::end(kSignalingTypes);
}

bool FollowsBase(TPropDevice &aDevice)
{
    // True for a detector on a relay or sounder base that is set to follow its head or riser. The
    // alarm device and zone checks excuse such detectors.
    auto *d = dynamic_cast<TPropDetector *>(&aDevice);
    return d && (d->GetBase() == Relay || d->GetBase() == Sounder)
           && (d->GetFollow_Option() == foFollow_Head || d->GetFollow_Option() == foFollow_Riser);
}

QString DeviceSubject(int aAddress, int aLoop)
{
    // Ends in a blank because AddFinding appends the message directly.
    return QStringLiteral("Device at address %1 on loop %2 ").arg(aAddress).arg(aLoop);
}

// Every device of every loop of aPanel, in order.
template <class F>
void ForEachDevice(TKAVPanel &aPanel, F &&aDo)
{
    // Loops count from 1 but the devices of a loop from 0; slots without a device are passed over.
    for (int loop = 1; loop <= aPanel.NumOfLoop(); ++loop)
        for (int i = 0; i < aPanel.GetNumDevices(loop); ++i)
            if (TPropDevice *d = aPanel.GetDevice(loop, i))
                aDo(loop, *d);
}

} // namespace

TValidateProject::TValidateProject(const TKAVFiles &aFiles, TChannel aChannel) : fFiles(aFiles), fChannel(aChannel)
{}

TValidateProject::~TValidateProject()
{
    if (fResult)
        fResult->Clear(); // the document in memory only; the file keeps the records
}

bool TValidateProject::SetKAVPanel(TKAVPanel *aPanel)
{
    fPanel = aPanel;
    // Dropped before the null test, so after a null panel ErrorCount gives 0 and Validate refuses
    // to run.
    fResult = {};
    fLoadError.clear();
    if (!aPanel)
        return false;
    fFileName = fFiles.GetKAVProjectValidationFileName(aPanel->Panel_Name());
    const auto emptyResult = [this] {
        // The empty document is given the file name although nothing is read from there, so that
        // Validate's save has a target.
        const QByteArray empty = GetEmptyProjectValidationXML().toLatin1();
        return TXMLDocument::LoadFromXML(empty, fFileName)
            ->GetDocBinding<IProjectValidation::TXMLProjectValidationType>();
    };
    if (!QFileInfo::exists(fFileName)) {
        fResult = emptyResult(); // made by Validate
    } else {
        try {
            fResult = LoadProjectValidation(fFileName);
        } catch (const std::exception &e) {
            // A result file that does not parse is only last time's findings: start it anew.
            fLoadError = QString::fromLatin1(kUnreadableResult).arg(fFileName, QString::fromUtf8(e.what()));
            fResult = emptyResult();
        }
    }
    // Emptied in memory only: Validate writes the file once, and only when its bytes change.
    fResult->Clear();
    return true;
}

int TValidateProject::ErrorCount() const
{
    return fResult ? fResult->Count() : 0;
}

void TValidateProject::AddFinding(int aType, QObject *aObject, const QString &aSubject)
{
    // An object gets one finding per run, the first one reported. Several alarm devices in the
    // same faulty zone therefore yield a single record for that zone, and the order of the checks
    // decides which message an object receives.
    if (fErrorsList.contains(aObject))
        return;
    fErrorsList.append(aObject);
    IXMLRecordType r = fResult->Add();
    // aType is the index into kMessages and is also stored in the record, so entries there must
    // keep their places. Type 3 with "Alarm Zone 4 " reads "Alarm Zone 4 has devices, but does not
    // activate any signaling output. (See correlations)".
    r->Set_ErrorType(aType);
    r->Set_Description(aSubject + QString::fromLatin1(kMessages[aType]));
}

void TValidateProject::PrepareLists()
{
    // Must run before the checks and anew for each validation, as the lists hold pointers into the
    // panel. Zones come last because they are judged against the finished list of outputs.
    fAlarmTypeDevicesList.clear();
    fSignalingOutputDevicesList.clear();
    fValidAlarmZonesList.clear();
    TKAVPanel &p = *fPanel;
    ForEachDevice(p, [this](int, TPropDevice &d) {
        // This writes back to the panel's own devices: the sets keep their meaning, but leading
        // zeros are gone from the project in memory afterwards.
        d.SetCorrelation_IN1(StripZeros(d.GetCorrelation_IN1()));
        d.SetCorrelation_OUT(StripZeros(d.GetCorrelation_OUT()));
        if (IsAlarmTypeDevice(d.GetDevice_Type()))
            fAlarmTypeDevicesList.append(&d);
        if (IsSignalingOutputDevice(d.GetDevice_Type()))
            fSignalingOutputDevicesList.append(&d);
    });
    const int nacs = p.GetNumNACZones();
    for (int n = 1; n <= nacs; ++n) {
        TPropKAVNACZone *nac = p.GetPropKAVNACZone(n);
        // Stands before the skip below, so the text of a return-path NAC is brought to the same
        // form too.
        nac->SetCorrelation_OUT(StripZeros(nac->GetCorrelation_OUT()));
        // A class-A NAC 1 (2) takes NAC 3 (4) as its return path: that one is no output of its own.
        if (n >= 3 && n - 2 <= nacs && p.GetPropKAVNACZone(n - 2)->GetNAC_Class() == A)
            continue;
        fSignalingOutputDevicesList.append(nac);
    }
    for (int z = 1; z <= p.GetNumZones(); ++z) {
        TPropKAVZone *zone = p.GetPropZone(z);
        if (zone->GetZone_Type() != szAlarm && zone->GetZone_Type() != szWaterFlow)
            continue;
        // A zone is valid when its input set shares a group with at least one output. Input "5"
        // holds groups 1 and 3, output "4" holds group 3, so the zone counts; with output "2",
        // group 2 only, it would not.
        const TBits in = Bits(zone->GetCorrelation_IN1());
        for (TPropRelation *o : fSignalingOutputDevicesList)
            if ((Bits(o->GetCorrelation_OUT()) & in).any()) {
                fValidAlarmZonesList.append(zone);
                break;
            }
    }
}

bool TValidateProject::ActivatesSignalingOutput(TPropRelation &aDevice) const
{
    if (Empty(aDevice.GetCorrelation_IN1()))
        return false;
    return std::any_of(fSignalingOutputDevicesList.begin(), fSignalingOutputDevicesList.end(),
                       [](TPropRelation *o) { return !Empty(o->GetCorrelation_OUT()); });
}

bool TValidateProject::ActivatedByAlarmDevice(TPropRelation &aOutput) const
{
    if (Empty(aOutput.GetCorrelation_OUT()))
        return false;
    return std::any_of(fAlarmTypeDevicesList.begin(), fAlarmTypeDevicesList.end(),
                       [](TPropDevice *d) { return !Empty(d->GetCorrelation_IN1()); });
}

bool TValidateProject::ActivatedByAlarmZone(TPropRelation &aOutput) const
{
    const bool zoneDrives =
        std::any_of(fValidAlarmZonesList.begin(), fValidAlarmZonesList.end(), [](TPropBase *z) {
            return static_cast<TPropKAVZone *>(z)->GetCorrelation_IN1() != QLatin1String("0");
        });
    return zoneDrives && !Empty(aOutput.Correlation(logOR, kCorrelationBits, false));
}

TPropBase *TValidateProject::ZoneOf(TPropDevice &aDevice) const
{
    // The mask holds zone z at bit z − 1, and the lowest set bit decides. Mask 12 (binary 1100)
    // has two trailing zeros and gives zone 3, although zone 4 is set too.
    const quint64 set = quint64(aDevice.GetZone());
    // Without this test an empty mask would count 64 trailing zeros and ask for zone 65.
    if (set == 0)
        return nullptr;
    const int zone = std::countr_zero(set) + 1;
    // A zone number above the panel's count is treated like no zone at all.
    return zone <= fPanel->GetNumZones() ? fPanel->GetPropZone(zone) : nullptr;
}

bool TValidateProject::IsValidAlarmZone(TPropBase *aZone) const
{
    // Accepts null and answers false, so the result of ZoneOf can be passed in directly.
    return aZone && fValidAlarmZonesList.contains(aZone);
}

QString TValidateProject::OutputSubject(TPropRelation &aOutput) const
{
    // An output in the list is either a device or a NAC zone, and the cast tells which wording
    // fits.
    if (auto *d = dynamic_cast<TPropDevice *>(&aOutput))
        return DeviceSubject(d->GetDevice_Address(), d->LoopNum);
    if (auto *nac = dynamic_cast<TPropKAVNACZone *>(&aOutput))
        return QStringLiteral("NAC %1 ").arg(nac->ZoneNum);
    return {};
}

static QString ZoneSubject(TPropBase *aZone)
{
    return QStringLiteral("Alarm Zone %1 ").arg(static_cast<TPropKAVZone *>(aZone)->ZoneNum);
}

void TValidateProject::CheckAlarmDevicesActivateOutput()
{
    for (TPropDevice *d : fAlarmTypeDevicesList)
        if (!FollowsBase(*d) && !ActivatesSignalingOutput(*d))
            AddFinding(0, d, DeviceSubject(d->GetDevice_Address(), d->LoopNum));
}

void TValidateProject::CheckAlarmDevicesInZones()
{
    for (TPropDevice *d : fAlarmTypeDevicesList) {
        if (FollowsBase(*d))
            continue;
        // The fault is charged to the zone if the device has one, otherwise to the device. A zone
        // of a type other than alarm or water flow is not in the valid list, so it is reported
        // here as well.
        if (TPropBase *zone = ZoneOf(*d)) {
            if (!IsValidAlarmZone(zone))
                AddFinding(3, zone, ZoneSubject(zone));
        } else {
            AddFinding(1, d, DeviceSubject(d->GetDevice_Address(), d->LoopNum));
        }
    }
}

void TValidateProject::CheckAlarmDevicesOutputOrZone()
{
    // With zone and device notification together, one working way is enough: a finding needs the
    // device to fail both the output and the zone test.
    for (TPropDevice *d : fAlarmTypeDevicesList)
        if (!FollowsBase(*d) && !ActivatesSignalingOutput(*d) && !IsValidAlarmZone(ZoneOf(*d)))
            AddFinding(2, d, DeviceSubject(d->GetDevice_Address(), d->LoopNum));
}

void TValidateProject::CheckDeviceZones()
{
    // Looks at devices of any type, not just alarm devices, and so reaches zones that
    // CheckAlarmDevicesInZones did not. Here other zone types are left out, and a zone already
    // reported is not recorded twice.
    ForEachDevice(*fPanel, [this](int, TPropDevice &d) {
        if (FollowsBase(d))
            return;
        auto *zone = static_cast<TPropKAVZone *>(ZoneOf(d));
        if (zone && (zone->GetZone_Type() == szAlarm || zone->GetZone_Type() == szWaterFlow)
            && !IsValidAlarmZone(zone))
            AddFinding(3, zone, ZoneSubject(zone));
    });
}

void TValidateProject::CheckOutputsByAlarmDevices()
{
    for (TPropRelation *o : fSignalingOutputDevicesList)
        if (!ActivatedByAlarmDevice(*o))
            AddFinding(4, o, OutputSubject(*o));
}

void TValidateProject::CheckOutputsByAlarmZones()
{
    for (TPropRelation *o : fSignalingOutputDevicesList)
        if (!ActivatedByAlarmZone(*o))
            AddFinding(5, o, OutputSubject(*o));
}

void TValidateProject::CheckOutputsByDevicesOrZones()
{
    // The counterpart for outputs: being driven by either an alarm device or an alarm zone will
    // do.
    for (TPropRelation *o : fSignalingOutputDevicesList)
        if (!ActivatedByAlarmDevice(*o) && !ActivatedByAlarmZone(*o))
            AddFinding(6, o, OutputSubject(*o));
}

TPropDevice *TValidateProject::Match(TKAVPanel &aIn, int aLoop, TPropDevice &aDevice) const
{
    // On these two channels a device is recognised by its serial number, so one that has moved to
    // another address still matches. Elsewhere the address decides, whatever the serial number.
    if (fChannel == KAV_NRV || fChannel == KAV_DRL)
        return aIn.GetDeviceBySerialNum(aLoop, aDevice.GetSerial_Number());
    return aIn.GetDeviceByAddr(aLoop, aDevice.GetDevice_Address());
}

void TValidateProject::CheckConfiguredInstalled()
{
    ForEachDevice(*fPanel, [this](int loop, TPropDevice &d) {
        if (Match(*fActual, loop, d))
            return;
        // The finding is tied to a fresh object because the device itself may already have one
        // from an earlier check, and AddFinding would then drop this one.
        auto placeholder = std::make_unique<TPropDevice>();
        placeholder->LoopNum = loop;
        TPropDevice *p = placeholder.get();
        // Kept alive for the run: if the placeholder were freed, the next one could get the same
        // address and be taken for a duplicate.
        fGarbageCollector.push_back(std::move(placeholder));
        AddFinding(7, p, DeviceSubject(d.GetDevice_Address(), loop));
    });
}

void TValidateProject::CheckInstalledConfigured()
{
    ForEachDevice(*fActual, [this](int loop, TPropDevice &d) {
        // These objects belong to the installed panel, so they cannot collide with findings about
        // the project's own devices.
        if (!Match(*fPanel, loop, d))
            AddFinding(8, &d, DeviceSubject(d.GetDevice_Address(), loop));
    });
}

void TValidateProject::CheckUserKeyCorrelations()
{
    for (int k = 0; k < fPanel->NumUserKey(); ++k) {
        TPropUserKey *key = fPanel->GetUserKey(k);
        if (!key || key->GetUser_Key_Function() != ufDisable)
            continue;
        const TBits set = Bits(key->Correlation(logOR, fPanel->NumCorrelation() + 1));
        // Runs one past the last group, to match the extra bit requested above; bit i belongs to
        // GetCorrelation(i).
        for (int i = 0; i <= fPanel->NumCorrelation(); ++i) {
            if (!set[size_t(i)])
                continue;
            TPropKAVCorrelation *c = fPanel->GetCorrelation(i);
            if (CannotDisableCorrelation(c->Correlation_Num, key, fPanel)) {
                AddFinding(9, c, QString());
                // One finding speaks for the user keys as a whole, since its message names no
                // group; the search ends at the first hit.
                return;
            }
        }
    }
}

void TValidateProject::CheckIPAccountReceivers()
{
    QStringList accounts;
    for (int n = 1; n <= fPanel->NumOfIPAccount(); ++n) {
        TPropKAVIPDialer *dialer = fPanel->GetPropKAVIPDialers(n);
        TPropKAVIPAccount *a = fPanel->GetPropKAVIPAccounts(n);
        // Only an account whose dialer has an active receiver and whose ID is not "FFFF" is
        // compared.
        if (dialer->GetReceiver_Type() != Active || a->GetAccount_ID() == QLatin1String("FFFF"))
            continue;
        // The port and the four address parts must agree together. The same address on a different
        // port is accepted, and so is an account without a secondary receiver.
        if (a->GetSecReceiver() == Yes && a->GetSec_TCP_IP_Port() == a->GetTCP_IP_Port()
            && a->GetSecIP1() == a->GetIP1() && a->GetSecIP2() == a->GetIP2() && a->GetSecIP3() == a->GetIP3()
            && a->GetSecIP4() == a->GetIP4()) {
            AddFinding(10, a, QStringLiteral("For Panels with FW version 4.30 or higher, IP Account %1 ").arg(n));
            accounts << QString::number(n);
        }
    }
    // Accounts 1 and 3 give "1,3"; the text is empty when no account matches, which
    // CanWriteToPanel takes as nothing to ask.
    fDuplicateReceiverAccounts = accounts.join(u',');
}

bool TValidateProject::Validate()
{
    // Needs SetKAVPanel first, which creates fResult. The object list is emptied before the
    // placeholders it may point to, and the records are cleared so that a second run does not add
    // to the first.
    if (!fPanel || !fResult)
        return false;
    fErrorsList.clear();
    fGarbageCollector.clear();
    fResult->Clear();
    PrepareLists();
    // The notification mode decides which route an alarm has to take: by zone, by device, or by
    // either. User keys are checked in device mode only.
    switch (fPanel->GetPropPanel()->GetEvent_Notification()) {
    case enZone:
        CheckAlarmDevicesInZones();
        CheckDeviceZones();
        CheckOutputsByAlarmZones();
        break;
    case enZoneDevice:
        CheckAlarmDevicesOutputOrZone();
        CheckDeviceZones();
        CheckOutputsByDevicesOrZones();
        break;
    case enDevice:
        CheckAlarmDevicesActivateOutput();
        CheckOutputsByAlarmDevices();
        CheckUserKeyCorrelations();
        break;
    }
    // The comparison with the installed panel takes place only if one was given. Two passes are
    // needed, as each finds only devices absent from the other side.
    if (fActual) {
        CheckConfiguredInstalled();
        CheckInstalledConfigured();
    }
    CheckIPAccountReceivers();
    // The return value tells whether saving worked, not whether the project is clean; for that the
    // caller asks ErrorCount.
    return fResult->OwnerDocument().SaveIfChanged(fLastError);
}

bool CannotDisableCorrelation(int aCorrelation, TPropUserKey *aKey, TKAVPanel *aPanel)
{
    // Answers false for a key whose stored function is not Disable. The key editor must therefore
    // store Disable before it asks, and may call this for the other functions without effect.
    if (!aPanel || !aKey || aKey->GetUser_Key_Function() != ufDisable)
        return false;
    bool blocked = false;
    ForEachDevice(*aPanel, [&](int, TPropDevice &d) {
        auto *det = dynamic_cast<TPropDetector *>(&d);
        // The walk cannot be left early, so once a relay or sounder base is found in the group the
        // flag spares the remaining tests.
        if (!blocked && det && (det->GetBase() == Relay || det->GetBase() == Sounder)
            && det->IsCorrelationMember(aCorrelation, 2))
            blocked = true;
    });
    if (blocked)
        return true;
    for (TPropKAVEvent *e : aPanel->PropEvents()) {
        const QString name = e->GetEvent();
        const bool common = std::any_of(std::begin(kBlockedEvents), std::end(kBlockedEvents), [&](const char *b) {
            // Event names are matched as whole names regardless of case; a name that merely
            // contains "Reset" does not block.
            return name.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
        });
        if (common && e->IsCorrelationMember(aCorrelation, 1))
            return true;
    }
    return false;
}

namespace {

// Keeps a validation that could not be completed apart from one that found something, since only
// the latter may be overruled by the user.
enum class TOutcome { voFailed, voClean, voFindings };

TOutcome RunValidation(TKAVPanel &aPanel, TKAVPanel *aInstalled, const TValidationContext &aContext,
                       QString &aDuplicates)
{
    TValidateProject validation(aContext.Files, aContext.Channel);
    validation.SetKAVActualPanel(aInstalled);
    // The order matters: SetKAVPanel loads the result that Validate needs, and Validate is not
    // tried if that fails.
    if (!validation.SetKAVPanel(&aPanel) || !validation.Validate()) {
        aContext.Prompt.Error(validation.LastError());
        return TOutcome::voFailed;
    }
    // An unreadable old result file is only a warning, as the validation itself has succeeded with
    // a new one.
    if (!validation.LoadError().isEmpty())
        aContext.Prompt.Warn(validation.LoadError());
    aDuplicates = validation.DuplicateReceiverAccounts();
    if (validation.ErrorCount() == 0)
        return TOutcome::voClean;
    // Validate has already saved the findings when the report is opened.
    aPanel.ShowProjectValidationReport();
    return TOutcome::voFindings;
}

} // namespace

bool ValidateProjectPanel(TKAVPanel *aPanel, TKAVPanel *aInstalled, const TValidationContext &aContext,
                          QString *aDuplicates)
{
    if (!aPanel)
        return false;
    QString duplicates;
    // Failure and findings both give false here; a caller that must tell them apart cannot do so
    // from this result. aDuplicates may be null, and after a failed run it receives an empty text.
    const bool clean = RunValidation(*aPanel, aInstalled, aContext, duplicates) == TOutcome::voClean;
    if (aDuplicates)
        *aDuplicates = duplicates;
    return clean;
}

bool CanWriteToPanel(TKAVPanel *aPanel, TKAVPanel *aInstalled, const TValidationContext &aContext)
{
    if (!aPanel)
        return false;
    QString duplicates;
    const TOutcome outcome = RunValidation(*aPanel, aInstalled, aContext, duplicates);
    if (outcome == TOutcome::voFailed)
        return false; // not validated: nothing is written
    bool result = outcome == TOutcome::voClean;
    if (!result) {
        // For the Canadian market findings are final and no question is put. Matching receivers
        // are findings too, so they alone are enough to refuse.
        if (aPanel->GetPropPanel()->GetMarketplace() == Canada) {
            aContext.Prompt.Inform(QString::fromLatin1(kCanadaBlocks));
            return false;
        }
        result = aContext.Prompt.Ask(QString::fromLatin1(kContinueQuestion), false) == TPromptAnswer::paYes;
    }
    // Asked in addition to the general question, and only after a yes to it, because duplicates
    // are themselves findings. Writing then takes two confirmations.
    if (result && !duplicates.isEmpty()) {
        const QString middle = QString::fromLatin1(duplicates.size() == 1 ? kSecondaryOne : kSecondaryMany)
                                   .replace(QLatin1String("%s"), duplicates);
        const QString text = QString::fromLatin1(kSecondaryHead) + QStringLiteral("\r\n") + middle
                             + QString::fromLatin1(kSecondaryTail);
        result = aContext.Prompt.Ask(text, false) == TPromptAnswer::paYes;
    }
    return result;
}
