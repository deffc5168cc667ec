#pragma once
// TPropDetector: a sensor on the loop, with its sensitivity, pre-alarm and verification settings and a
// base (standard, relay, isolator or sounder) whose output can follow the head. The base and the
// follow option decide which of the base's settings the inspector offers.
#include "devices/PropDevice.h"
#include "file_formats/IKAVPanelDeviceElements.h"

// Asked before Base or Follow_Option changes; AbortChange = true keeps the value and the storage.
class TPropDetector;
using TBeforeBaseTypeChange =
    std::function<void(TPropDetector *Sender, TKovaBaseType NewValue, bool &AbortChange)>;
using TBeforeFollowOptionChange =
    std::function<void(TPropDetector *Sender, TKovaBaseFollowOption NewValue, bool &AbortChange)>;

class TPropDetector : public TPropDevice
{
    QELT_PROP_CLASS(TPropDetector)
public:
    explicit TPropDetector(QObject *aOwner = nullptr);

    QELT_PUBLISHED(TKovaSensitivity, Sensitivity, sgMost);
    QELT_PUBLISHED(TKovaSensitivity, Alt_Sensitivity, sgMost);
    QELT_PUBLISHED(TKovaPreAlarm, Pre_Alarm, paNone);
    QELT_PUBLISHED(TKovaPreAlarm, Alt_Pre_Alarm, paNone);
    QELT_PUBLISHED(TNoYes, Verification, No);
    QELT_PUBLISHED(TNoYes, Alt_Verification, No);
    // Asks OnBeforeBaseTypeChange; then shows the base's settings and clears what it cannot use.
    QELT_PUBLISHED_GET_HOOKED(TKovaBaseType, Base);
    // Asks OnBeforeFollowOptionChange; then clears the output correlations where the base follows
    // the head or the riser, and offers Follow_CO where the model and the option allow it.
    QELT_PUBLISHED_GET_HOOKED(TKovaBaseFollowOption, Follow_Option);
    QELT_PUBLISHED(TNoYes, Follow_CO, No);
    QELT_PUBLISHED(TNoYes, Latched, No);

public:
    TBeforeFollowOptionChange OnBeforeFollowOptionChange;
    TBeforeBaseTypeChange OnBeforeBaseTypeChange;

    // The element that keeps this detector's values, for the storage's handlers (DeviceStorage.h).
    IKAVPanel::IXMLDetector XMLDetector;

    // The IsOutput field (the storage is not asked), or a relay or sounder base.
    bool GetIsOutput() override;
    // The model has a CO sensor (FollowCOCapable) and the Follow_Option field follows an alarm
    // (foFollow_Alarm, foFollow_Alarm_Verify or foFollow_Alarm_PreAlarm).
    bool FollowCOCmpatibility() const;

    // Base and Follow_Option refresh without asking their before-change events.
    void BeforeGetProperty(const QString &PropName) override;

protected:
    // The detector's bytes of the records (DetectorRecordConversions.cpp).
    void LoadExpectedClassPart(const TConfiguredDevice &Data, int V, TDeviceRecordContext &aContext) override;
    void SaveExpectedClassPart(TConfiguredDevice &aRecord, int V, TDeviceRecordContext &aContext) override;
    void LoadActualClassPart(const TActualDeviceRecord &Data, int V, TDeviceRecordContext &aContext) override;
    void AcceptActualClassPart(TPropDevice &Expected, int V, TDeviceRecordContext &aContext) override;
    bool WritesRecordCopy() const override { return true; }


private:
    TKovaBaseType ReadBase() const { return fBase; }
    void WriteBase(TKovaBaseType aValue);
    TKovaBaseFollowOption ReadFollow_Option() const { return fFollow_Option; }
    void WriteFollow_Option(TKovaBaseFollowOption aValue);

    TKovaBaseType fBase = Standard;
    TKovaBaseFollowOption fFollow_Option = foFollow_Head;
};
