// TPropDetector: registration and the base and follow-option rules.
#include "devices/PropDetector.h"

#include "foundation/StringResource.h"
#include "property_model/PropertyKAVRegister.h"

// Changing the base or the follow option stores the new value, pushes it to the storage and then
// brings the dependent properties into line. Each setter first asks its own before-change event,
// and a refusal ends it before anything is touched. The effects run in one direction: a base
// without an output resets the follow option, whose setter in turn settles Follow_CO. A refresh
// from the storage detaches the event of the property being read, so a stored value is taken
// without approval.
QELT_PROP_DEFINE(TPropDetector);

TPropDetector::TPropDetector(QObject *aOwner) : TPropDevice(aOwner)
{
    const auto sensitivities = {std::pair{"sgMost", QELT_TR_NOOP("Most")},
                                std::pair{"sgMore", QELT_TR_NOOP("More")},
                                std::pair{"sgNormal", QELT_TR_NOOP("Normal")},
                                std::pair{"sgLess", QELT_TR_NOOP("Less")},
                                std::pair{"sgLeast", QELT_TR_NOOP("Least")}};
    PropReg::Caption(*this, "Sensitivity", QELT_TR_NOOP("Sensitivity"));
    KAVReg::Values(*this, "Sensitivity", sensitivities);
    PropReg::Caption(*this, "Alt_Sensitivity", QELT_TR_NOOP("Alt Sensitivity"));
    KAVReg::Values(*this, "Alt_Sensitivity", sensitivities);
    PropReg::Caption(*this, "Pre_Alarm", QELT_TR_NOOP("Pre Alarm"));
    PropReg::Caption(*this, "Alt_Pre_Alarm", QELT_TR_NOOP("Alt PreAlarm"));
    PropReg::Caption(*this, "Verification", QELT_TR_NOOP("Verification"));
    PropReg::Caption(*this, "Alt_Verification", QELT_TR_NOOP("Alt Verification"));
    PropReg::Caption(*this, "Base", QELT_TR_NOOP("Base"));
    // The base's own settings stand indented below it.
    PropReg::Caption(*this, "Follow_Option", QELT_TR_NOOP("   Follow"));
    KAVReg::Values(*this, "Follow_Option",
                   {{"foFollow_Head", QELT_TR_NOOP("Head")},
                    {"foFollow_Alarm", QELT_TR_NOOP("Alarm")},
                    {"foFollow_Alarm_Verify", QELT_TR_NOOP("Alarm and Verify")},
                    {"foFollow_Alarm_PreAlarm", QELT_TR_NOOP("Alarm and Pre Alarm")},
                    {"foFollow_Riser", QELT_TR_NOOP("Riser")},
                    {"foFollow_None", QELT_TR_NOOP("None")}});
    PropReg::Caption(*this, "Follow_CO", QELT_TR_NOOP("   Follow CO"));
    PropReg::Caption(*this, "Latched", QELT_TR_NOOP("   Latched"));
    PropReg::Caption(*this, "Operation", QELT_TR_NOOP("Operation"));
    PropReg::Caption(*this, "AltOperation", QELT_TR_NOOP("Alt Operation"));
}

bool TPropDetector::GetIsOutput()
{
    // The field goes first because GetBase may refresh Base from the storage; a device already
    // flagged as an output answers without that.
    if (fIsOutput)
        return true;
    const TKovaBaseType base = GetBase();
    return base == Relay || base == Sounder;
}

// Reads the field rather than the getter, so no refresh starts here; WriteFollow_Option relies on
// this and must assign the field before calling.
bool TPropDetector::FollowCOCmpatibility() const
{
    // The device's own model decides, never what another detector last found.
    return FollowCOCapable()
           && (fFollow_Option == foFollow_Alarm || fFollow_Option == foFollow_Alarm_Verify
               || fFollow_Option == foFollow_Alarm_PreAlarm);
}

void TPropDetector::BeforeGetProperty(const QString &PropName)
{
    // Other names must reach TPropDevice, which detaches the device-type event for Device_Type and
    // Operation.
    if (PropName == QLatin1String("Base"))
        RefreshDetached(OnBeforeBaseTypeChange, PropName);
    else if (PropName == QLatin1String("Follow_Option"))
        RefreshDetached(OnBeforeFollowOptionChange, PropName);
    else
        TPropDevice::BeforeGetProperty(PropName);
}

void TPropDetector::WriteBase(TKovaBaseType aValue)
{
    if (!ChangeApproved(OnBeforeBaseTypeChange, this, aValue))
        return;
    // The field is assigned before the push because DoSetProperty reads the value back through the
    // getter.
    fBase = aValue;
    AfterSetProperty(QStringLiteral("Base"));
    const bool relay = aValue == Relay;
    const bool output = relay || aValue == Sounder;
    // Only a relay or sounder base has an output to drive, only a relay can latch, and only a
    // sounder follows the riser.
    Show(QStringLiteral("Follow_Option"), output);
    Show(QStringLiteral("Latched"), relay);
    // Hidden for every base first, so going from Sounder to Relay withdraws the riser choice.
    HideEnum(QStringLiteral("Follow_Option"), QStringLiteral("foFollow_Riser"));
    if (aValue == Sounder)
        ShowEnum(QStringLiteral("Follow_Option"), QStringLiteral("foFollow_Riser"));
    if (!relay)
        SetLatched(No);
    if (!output) {
        // Cleared here because the follow-option setter clears the correlation only for the head
        // and the riser, not for foFollow_None.
        SetCorrelation_OUT(QStringLiteral("0"));
        SetFollow_Option(foFollow_None);
    }
}

void TPropDetector::WriteFollow_Option(TKovaBaseFollowOption aValue)
{
    if (!ChangeApproved(OnBeforeFollowOptionChange, this, aValue))
        return;
    fFollow_Option = aValue;
    AfterSetProperty(QStringLiteral("Follow_Option"));
    // Following the head or the riser leaves no correlation to drive.
    if (aValue == foFollow_Head || aValue == foFollow_Riser)
        SetCorrelation_OUT(QStringLiteral("0"));
    // With a CO model, foFollow_Alarm offers Follow_CO and keeps its value; foFollow_None hides it
    // and sets it to No, so no hidden Yes remains.
    if (FollowCOCmpatibility()) {
        Show(QStringLiteral("Follow_CO"), true);
    } else {
        Show(QStringLiteral("Follow_CO"), false);
        SetFollow_CO(No);
    }
}
