/*
 * Walks each device of each loop once and brings it in line with the rules for the panel's
 * database version. For one device the order counts: the type is replaced first, then the
 * catalogue defaults are applied, then base settings are copied back from the panel read, and the
 * VQ22 rule comes last. The setDefault flag ties these steps together, as it marks a device whose
 * type has just changed.
 */
#include "facia/UL864DeviceRules.h"

#include "devices/DefaultDevicesComponent.h"
#include "devices/DeviceRecordConversions.h"
#include "devices/PropDetector.h"
#include "foundation/QELTGlobal.h"
#include "panels/KAVPanel.h"

namespace {

// The verified-smoke replacement by model; ILLEGAL: the model keeps its type.
TDeviceTypes VerifiedReplacement(TDeviceModel aModel)
{
    struct TRow
    {
        TDeviceModel Model;
        TDeviceTypes Type;
    };
    static constexpr TRow kRows[] = {{KOVA_VQ12, dtSmoke_Heat},
                                     {QYX_VQ23, dtSmoke_Heat},
                                     {KOVB_VQ32, dtSmokeHeat_CO_Supv_Latching},
                                     {QYX_VQ43, dtSmokeHeat_CO_Supv_Latching}};
    for (const TRow &r : kRows)
        if (r.Model == aModel)
            return r.Type;
    // dtZone_Alarm doubles as "no replacement" here, and the caller tests for it before changing a
    // type.
    return dtZone_Alarm;
}

} // namespace

bool ApplyUL864DeviceRules(TKAVPanel &aPanel, TKAVPanel *aActual, TDefaultDevices *aDevices, TDisplayMsg *aMsg)
{
    TPropKAVPanel *settings = aPanel.GetPropPanel();
    bool ok = false;
    const int version = settings ? settings->GetDatabase_Version().toInt(&ok) : 0;
    // A version text that is not a number counts as 0, so such a panel gets all the rules. Without
    // a settings part none of the version rules run, though the defaults still do.
    const int dbVersion = ok ? version : 0;
    bool changed = false;
    for (int loop = 1; loop <= aPanel.NumOfLoop(); ++loop) {
        for (int i = 0; i < aPanel.GetNumDevices(loop); ++i) {
            TPropDevice *device = aPanel.GetDevice(loop, i);
            if (!device)
                continue;
            auto *detector = dynamic_cast<TPropDetector *>(device);
            bool setDefault = false;
            if (detector && settings && dbVersion < 20) {
                if (IsSupervisoryDeviceType(int(detector->GetDevice_Type()))) {
                    detector->SetPre_Alarm(paNone);
                    detector->SetAlt_Pre_Alarm(paNone);
                }
                const TDeviceTypes replacement = VerifiedReplacement(detector->GetModel());
                // Both must hold: a model from the table whose type is not a verified-smoke one
                // keeps its type.
                if (replacement != dtZone_Alarm && IsVerifiedSmokeDeviceType(int(detector->GetDevice_Type()))) {
                    detector->SetDevice_Type(replacement);
                    setDefault = true;
                    if (aMsg)
                        aMsg->SetShowVerifiedDeviceInfo(true);
                    changed = true;
                }
            }
            // Called for devices of every kind and version; setDefault is true only for a detector
            // retyped just above.
            if (aDevices)
                aDevices->SetProperties(*device, setDefault);
            // After the defaults, so the values read from the panel win over them. Devices are
            // matched by loop and index alone, hence the bounds check on the read panel.
            if (setDefault && aActual && i < aActual->GetNumDevices(loop)) {
                if (auto *read = dynamic_cast<TPropDetector *>(aActual->GetDevice(loop, i))) {
                    detector->SetBase(read->GetBase());
                    detector->SetFollow_Option(read->GetFollow_Option());
                    detector->SetFollow_CO(read->GetFollow_CO());
                    detector->SetLatched(read->GetLatched());
                }
            }
            // Includes version 20, unlike the block above, and follows SetProperties, so paNone is
            // what remains whatever the defaults put there.
            if (detector && settings && dbVersion <= 20
                && (detector->GetModel() == QYX_VQ22_ALM || detector->GetModel() == QYX_VQ22_ACT)) {
                detector->SetPre_Alarm(paNone);
                detector->SetAlt_Pre_Alarm(paNone);
            }
        }
    }
    if (aMsg)
        aMsg->DisplayInformation(QString::fromUtf8(kSmokeVerifiedNoticeText));
    return changed;
}
