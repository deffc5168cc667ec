#pragma once
// TPropDevice: one device on a loop of an addressable panel, as the object inspector shows it. It keeps
// no configuration of its own: every value lives in the device's element of the panel document, and
// the object hands each value to its storage and asks for it again under a fixed storage name through
// four callbacks (OnGetDetector / OnSetDetector for detectors, OnGetModule / OnSetModule for the
// others), addressed by loop, device address and name. The panel model binds them (DeviceStorage.h);
// until then the object works on its fields alone.
//
// Published properties (the inspector's) refresh from the storage before every read and push to it
// after every change (the hook protocol of PropertyComponent.h). Public values read the storage on
// every get and write it on every set, each with its own conversion of the stored text:
//  - catalogue identity (DevTypeListID … ModelID): unreadable text gives 0;
//  - catalogue codes, state and Short_Address: unreadable text keeps the value the object has;
//  - Parent_Address, Child_Address, Start_Address, the counters and retries: unreadable text raises
//    EQeltError (the conversion error);
//  - IsInput / IsOutput: True when the text is "TRUE" in any letter case; written "True"/"False";
//  - the TNoYes flags: "No"/"Yes" (any other text raises);
//  - the two dates: a day number, written with "." and read with "." or "," whatever the locale
//    (anything else raises);
//  - the two bit words: read as a 64-bit decimal (unreadable text raises), kept to 32 bits.
// Errors of the storage itself (a value read of a missing attribute) reach the caller of a public
// getter; the published ones swallow them and keep their value.
//
// The record conversions (LoadExpectedFromRecord and the like) are described in
// DeviceRecordConversions.h.
#include "devices/DeviceTypes.h"
#include "property_model/PropertyKAVNotification.h"

#include <functional>

class TActualDeviceRecord;
class TConfiguredDevice;
class TPropDevice;
struct TDeviceRecordContext;

// The storage callbacks: Sender is the device, aLoop its loop, aDeviceAddress its address field.
using TOnGetDetector =
    std::function<QString(TPropDevice *Sender, int aLoop, int aDeviceAddress, const QString &aPropName)>;
using TOnSetDetector = std::function<bool(TPropDevice *Sender, int aLoop, int aDeviceAddress,
                                          const QString &aPropName, const QString &aPropValue)>;
using TOnGetModule = TOnGetDetector;
using TOnSetModule = TOnSetDetector;
// True when another device already has aSerialNumber.
using TOnDuplicateSerialNumber = std::function<bool(TPropDevice *Sender, const QString &aSerialNumber)>;
// Asked before Device_Type or Operation change; AbortChange = true keeps the value and the storage.
using TBeforeDeviceTypeChange = std::function<void(TPropDevice *Sender, TDeviceTypes NewValue, bool &AbortChange)>;

// How a public value's stored text is converted (see the top of this file).
enum class TStoredForm { ZeroIfBad, KeepIfBad, Strict };

// The public values kept in the storage: the getter reads the storage name Key into the field, the
// setter stores the field and writes its text under Key.
// clang-format off
#define QELT_DEVICE_VALUE(Type, Name, Key, Form)                                                       \
public:                                                                                              \
    Type Get##Name() { return ReadStored(f##Name, QStringLiteral(Key), Form); }                       \
    void Set##Name(Type aValue) { WriteStored(f##Name, aValue, QStringLiteral(Key)); }                \
                                                                                                     \
protected:                                                                                           \
    Type f##Name{};
// clang-format on

class TPropDevice : public TPropKAVNotifications
{
    QELT_PROP_CLASS(TPropDevice)
public:
    explicit TPropDevice(QObject *aOwner = nullptr);
    ~TPropDevice() override;

    // ---- Published ----
    QELT_PUBLISHED(TDeviceModel, Model, ILLEGAL);
    // Asks OnBeforeDeviceTypeChange first; DeviceTypeChanged runs only on a change.
    QELT_PUBLISHED_GET_HOOKED(TDeviceTypes, Device_Type);
    // Keeps the address it had in OrigAddr.
    QELT_PUBLISHED_RW(qint32, Device_Address);
    QELT_PUBLISHED(QString, Serial_Number, QStringLiteral("0000000000"));
    QELT_PUBLISHED(QString, Message_Line_1);
    QELT_PUBLISHED(QString, Message_Line_2);
    QELT_PUBLISHED(qint32, Coder1, 0);
    QELT_PUBLISHED(qint32, Coder2, 0);
    QELT_PUBLISHED(qint32, Coder3, 0);
    QELT_PUBLISHED(qint32, Coder4, 0);
    // Kept in the object only: a set announces "Coder1" (which pushes Coder1 again), never the pool.
    QELT_PUBLISHED_GET_HOOKED(QString, Byte_Pool);
    // As Device_Type, on its own field. The storage answers the device type for it.
    QELT_PUBLISHED_GET_HOOKED(TDeviceTypes, Operation);
    QELT_PUBLISHED(TNoYes, AltOperation, No);

    // ---- Public values in the storage ----
    QELT_DEVICE_VALUE(qint32, DevTypeListID, "DevTypeListID", TStoredForm::ZeroIfBad)
    QELT_DEVICE_VALUE(qint32, DependentAddress, "DependentAddress", TStoredForm::ZeroIfBad)
    QELT_DEVICE_VALUE(qint32, NumberAddresses, "NumberAddresses", TStoredForm::ZeroIfBad)
    QELT_DEVICE_VALUE(qint32, PanelModelID, "PanelModelID", TStoredForm::ZeroIfBad)
    QELT_DEVICE_VALUE(qint32, ModelID, "ModelID", TStoredForm::ZeroIfBad)
    QELT_DEVICE_VALUE(qint32, Family_Type, "Family_Type", TStoredForm::KeepIfBad)
    QELT_DEVICE_VALUE(qint32, Hardware_Type, "Hardware_Type", TStoredForm::KeepIfBad)
    QELT_DEVICE_VALUE(qint32, Personality, "Personality", TStoredForm::KeepIfBad)
    QELT_DEVICE_VALUE(qint32, Input_Type, "Input_Type", TStoredForm::KeepIfBad)
    QELT_DEVICE_VALUE(qint32, Trouble_Type, "Trouble_Type", TStoredForm::KeepIfBad)
    QELT_DEVICE_VALUE(qint32, Input_2_Type, "Input_2_Type", TStoredForm::KeepIfBad)
    QELT_DEVICE_VALUE(qint32, Input_3_Type, "Input_3_Type", TStoredForm::KeepIfBad)
    QELT_DEVICE_VALUE(qint32, Alt_Input_Type, "Alt_Input_Type", TStoredForm::KeepIfBad)
    QELT_DEVICE_VALUE(qint32, Alt_Input_3_Type, "Alt_Input_3_Type", TStoredForm::KeepIfBad)
    QELT_DEVICE_VALUE(qint32, Alt_Personality, "Alt_Personality", TStoredForm::KeepIfBad)
    QELT_DEVICE_VALUE(qint32, Mod_Timers, "Mod_Timers", TStoredForm::KeepIfBad)
    QELT_DEVICE_VALUE(qint32, Node_Type, "Node_Type", TStoredForm::KeepIfBad)
    QELT_DEVICE_VALUE(qint32, Next_Address, "Next_Address", TStoredForm::KeepIfBad)
    QELT_DEVICE_VALUE(qint32, Level, "Level", TStoredForm::KeepIfBad)
    QELT_DEVICE_VALUE(qint32, M_Link_Id, "M_Link_Id", TStoredForm::KeepIfBad)
    QELT_DEVICE_VALUE(qint32, Card_Address, "Card_Address", TStoredForm::KeepIfBad)
    // 1: the device is reconciled with the panel (Reconciled).
    QELT_DEVICE_VALUE(qint32, Dirty, "Dirty", TStoredForm::KeepIfBad)
    QELT_DEVICE_VALUE(qint32, CoLifeTime, "CoLifeTime", TStoredForm::KeepIfBad)
    // 0 none; a set top bit marks the device for a new short address (the low bits keep the old one).
    QELT_DEVICE_VALUE(qint32, Short_Address, "Short_Address", TStoredForm::KeepIfBad)
    QELT_DEVICE_VALUE(qint32, Parent_Address, "Parent_Address", TStoredForm::Strict)
    QELT_DEVICE_VALUE(qint32, Child_Address, "Child_Address", TStoredForm::Strict)
    QELT_DEVICE_VALUE(qint32, Start_Address, "Start_Address", TStoredForm::Strict)
    QELT_DEVICE_VALUE(qint32, Mapping_Message_Counter, "Mapping_Message_Counter", TStoredForm::Strict)
    QELT_DEVICE_VALUE(qint32, Response_Current, "Response_Current", TStoredForm::Strict)
    QELT_DEVICE_VALUE(qint32, Daily_Retries, "Daily_Retries", TStoredForm::Strict)
    QELT_DEVICE_VALUE(qint32, Hourly_Retries, "Hourly_Retries", TStoredForm::Strict)
    QELT_DEVICE_VALUE(TNoYes, Mapped, "Mapped", TStoredForm::Strict)
    QELT_DEVICE_VALUE(TNoYes, Verified, "Verified", TStoredForm::Strict)
    QELT_DEVICE_VALUE(TNoYes, Balanced, "Balanced", TStoredForm::Strict)
    QELT_DEVICE_VALUE(TNoYes, Eol_Anchor, "EOL_Anchor", TStoredForm::Strict)
    QELT_DEVICE_VALUE(TNoYes, Communicating, "Communicating", TStoredForm::Strict)
    QELT_DEVICE_VALUE(TNoYes, Programmed, "Programmed", TStoredForm::Strict)
    // Day numbers: days since 30 December 1899, the time of day as the fraction.
    QELT_DEVICE_VALUE(double, Production_Date, "Production_Date", TStoredForm::Strict)
    QELT_DEVICE_VALUE(double, Maintenance_Date, "Maintenance_Date", TStoredForm::Strict)
    QELT_DEVICE_VALUE(quint32, Internal_Trouble_Bits, "Internal_Trouble_Bits", TStoredForm::Strict)
    QELT_DEVICE_VALUE(quint32, State_Bits, "State_Bits", TStoredForm::Strict)

public:
    // "IsInput": setting it also shows Coder1 in the inspector for an input and hides it otherwise.
    bool GetIsInput();
    void SetIsInput(bool aValue);
    // "Is_output". A detector's answer also counts its base (TPropDetector).
    virtual bool GetIsOutput();
    void SetIsOutput(bool aValue);
    // Device_Type (the field) is one of the latched outputs 81–87.
    bool IsLatchedOutput() const;
    // Dirty is 1; setting it sets Dirty to 1 or 0.
    bool GetReconciled();
    void SetReconciled(bool aValue);

    // ---- Fields only (no storage) ----
    int LoopNum = 0;
    qint32 Group = 0;
    TNoYes RevWire = No;
    TNoYes NotStable = No;
    // The device address before the last change of Device_Address.
    qint32 OrigAddr = 0;

    // ---- Events ----
    TOnGetDetector OnGetDetector;
    TOnSetDetector OnSetDetector;
    TOnGetModule OnGetModule;
    TOnSetModule OnSetModule;
    TOnDuplicateSerialNumber OnDuplicateSerialNumber;
    TBeforeDeviceTypeChange OnBeforeDeviceTypeChange;
    // Write only: each notification row n gets the device's loop, its Device_Address as ParentNum, n
    // as NotificationNum and the handler as its OnGetProperty (OnSetProperty). Not kept by the device.
    void SetOnGetNotification(const TGetProperty &aHandler);
    void SetOnSetNotification(const TSetProperty &aHandler);

    // ---- Storage ----
    // The storage's text of aPropName (OnGetDetector for a detector, OnGetModule otherwise, with
    // LoopNum and the address field). False when that callback is not assigned.
    bool GetStorageValue(const QString &aPropName, QString &Value);
    // Hands aPropValue to OnSetDetector / OnSetModule when assigned; the answer is not used.
    void SetStorageValue(const QString &aPropName, const QString &aPropValue);

    // ---- Kinds and checks ----
    bool IsDetector() const;
    bool IsModule() const;
    // A detector whose Base is Relay or Sounder.
    bool IsRelaySounder();
    // The first two characters of Serial_Number are the decimal Family_Type, or it is "0000000000".
    // False on any error.
    bool ValidateSerialNumber();
    // OnDuplicateSerialNumber's answer, False when it is not assigned.
    bool IsDuplicateSerialNumber(const QString &SerialNumber);
    // Published property aPropName differs between this object and aProp. False when either lacks it.
    bool IsDiff(TPropBase *aProp, const QString &aPropName);
    // The published property's value as text.
    QString PropValue(const QString &aPropName);
    // Correlation_IN2 := "0", respectively SecZone := 0, for the types that have no second input
    // (dtSmoke_Heat, dtSmoke_Verified, dtSupervisory_Latching, dtSupervisory_Non_Latching).
    void RemoveCorrelationIN2DeviceType(TDeviceTypes NewValue);
    void RemoveSecondaryZoneDeviceType(TDeviceTypes NewValue);

    // ---- TPropBase ----
    void DoSetProperty(const QString &PropName) override;
    bool DoGetProperty(const QString &PropName, QString &Text) override;
    // Device_Type and Operation refresh without asking OnBeforeDeviceTypeChange.
    void BeforeGetProperty(const QString &PropName) override;
    // The label lines are what the storage holds, an empty line too: a device built from its element
    // (a panel opened, an actual map put back to its file) shows the label it was saved with, not the
    // "Loop %d Device %3.3d" its building gave it.
    bool TakesEmptyAnswer(const QString &aPropName) const override;
    // The property model's clone, then the public values of aProp (a device) through their setters.
    void Clone(TPropBase *aProp) override;
    // Serial_Number: IsDuplicateSerialNumber; every other property: False.
    bool IsDuplicate(const QString &aPropName, const QString &Value) override;
    // Model and Device_Type: the topic of the device's model ("Device_Model_VQ11.HTM"); the others
    // the property's own topic under the prefix "Device_".
    QString HelpFileName(const QString &aPropName) const override;

    // Whether this device's own model has a carbon-monoxide sensor (the detector's Follow CO).
    bool FollowCOCapable() const;

    // The lower address of a two-address device: iParentAddress when above 0 and below
    // iDeviceAddress, else iChildAddress on the same terms, else iDeviceAddress.
    static qint32 CalcStartAddressForDual(qint32 iDeviceAddress, qint32 iParentAddress, qint32 iChildAddress);

    // Runs after Device_Type or Operation changed: the remote controls and dtUnlatchOutputs leave
    // their zone.
    virtual void DeviceTypeChanged(TDeviceTypes OldValue, TDeviceTypes NewValue);

    // ---- Record conversions (DeviceRecordConversions.h) ----
    // Loads this configured device from Data, a configuration record received from the device's
    // panel (the record must be of the panel's version). Byte_Pool is left empty: the reply reader
    // sets it from the bytes after the record.
    virtual void LoadExpectedFromRecord(const TConfiguredDevice &Data, TDeviceRecordContext &aContext);
    // Fills a configuration record of the panel's version from this configured device and hands its
    // bytes out in aStream. A bare device fills only its own part and keeps no copy.
    virtual void SaveExpectedToStream(QByteArray &aStream, TDeviceRecordContext &aContext);
    // Loads this installed device from an actual record reported by its panel; Byte_Pool as above.
    virtual void LoadActualFromRecord(const TActualDeviceRecord &Data, TDeviceRecordContext &aContext);
    // Copies this installed device (read from the panel of aContext) onto Expected, the configured
    // device at its place; nothing when Expected is null.
    virtual void AcceptActual(TPropDevice *Expected, TDeviceRecordContext &aContext);
    // Appends the bytes of the device's Byte_Pool to S (see WriteBytePoolToStream).
    void WriteBytePoolToStream(QByteArray &S);

protected:
    // The device parts of the conversions, each followed by the class's own in the operations above.
    void LoadExpectedDevicePart(const TConfiguredDevice &Data, int V, TDeviceRecordContext &aContext);
    void SaveExpectedDevicePart(TConfiguredDevice &aRecord, int V, TDeviceRecordContext &aContext);
    void LoadActualDevicePart(const TActualDeviceRecord &Data, int V, TDeviceRecordContext &aContext);
    void AcceptActualDevicePart(TPropDevice &Expected, int V, TDeviceRecordContext &aContext);
    // The class's own bytes; a bare device has none.
    virtual void LoadExpectedClassPart(const TConfiguredDevice &, int, TDeviceRecordContext &) {}
    virtual void SaveExpectedClassPart(TConfiguredDevice &, int, TDeviceRecordContext &) {}
    virtual void LoadActualClassPart(const TActualDeviceRecord &, int, TDeviceRecordContext &) {}
    virtual void AcceptActualClassPart(TPropDevice &, int, TDeviceRecordContext &) {}
    // Whether this object's class adds bytes of its own and keeps the copy of the records it writes.
    virtual bool WritesRecordCopy() const { return false; }
    // Steps both records share: a model number or device type as the panel reports it (one that is
    // no value of its enumeration keeps the property and is logged), the mapping byte, the label, and
    // IsInput / IsOutput from the catalogue.
    void TakeModelFromPanel(quint32 aModelType, int aLoop, int aAddress, TDeviceRecordContext &aContext);
    void TakeDeviceTypeFromPanel(quint32 aType, int aLoop, int aAddress, TDeviceRecordContext &aContext);
    void TakeMappingInfo(quint32 aMappingInfo);
    void TakeLabel(const QByteArray &aLabel);
    void TakeInputOutput(TDeviceRecordContext &aContext);

protected:
    // The eight rows, numbered 1–8: Active, Active3, Alarm Verify, Disable, Maintenance Alert,
    // Pre Alarm, Test, Trouble.
    void CreateDefaultNotifications() override;

    qint32 ReadStored(qint32 &aField, const QString &aKey, TStoredForm aForm);
    TNoYes ReadStored(TNoYes &aField, const QString &aKey, TStoredForm aForm);
    double ReadStored(double &aField, const QString &aKey, TStoredForm aForm);
    quint32 ReadStored(quint32 &aField, const QString &aKey, TStoredForm aForm);
    void WriteStored(qint32 &aField, qint32 aValue, const QString &aKey);
    void WriteStored(TNoYes &aField, TNoYes aValue, const QString &aKey);
    void WriteStored(double &aField, double aValue, const QString &aKey);
    void WriteStored(quint32 &aField, quint32 aValue, const QString &aKey);

    // True when the before-change event aEvent is not assigned or lets the change to aValue happen.
    template <class TEvent, class TSender, class TValue>
    static bool ChangeApproved(const TEvent &aEvent, TSender *aSender, TValue aValue)
    {
        if (!aEvent)
            return true;
        bool abort = false;
        aEvent(aSender, aValue, abort);
        return !abort;
    }

    // Refreshes PropName while its before-change event aEvent is detached (restored even when the
    // refresh raises).
    template <class TEvent>
    void RefreshDetached(TEvent &aEvent, const QString &PropName)
    {
        struct Restore
        {
            TEvent &event;
            TEvent saved;
            ~Restore() { event = std::move(saved); }
        } restore{aEvent, std::move(aEvent)};
        aEvent = nullptr;
        TPropKAVNotifications::BeforeGetProperty(PropName);
    }

private:
    TDeviceTypes ReadDevice_Type() const { return fDevice_Type; }
    void WriteDevice_Type(TDeviceTypes aValue);
    qint32 ReadDevice_Address() const { return fDevice_Address; }
    void WriteDevice_Address(qint32 aValue);
    QString ReadByte_Pool() const { return fByte_Pool; }
    void WriteByte_Pool(const QString &aValue);
    TDeviceTypes ReadOperation() const { return fOperation; }
    void WriteOperation(TDeviceTypes aValue);
    // Numbers every row with the device's loop and address and its position, then hands it to aBind.
    void BindRows(const std::function<void(TPropNotification &)> &aBind);
    // The steps both type setters share, on their own field.
    void ChangeType(TDeviceTypes &aField, TDeviceTypes aValue, const QString &aKey);

    TDeviceTypes fDevice_Type = dtZone_Alarm;
    qint32 fDevice_Address = 0;
    QString fByte_Pool = QString(96, QLatin1Char('0'));
    TDeviceTypes fOperation = dtZone_Alarm;
    bool fIsInput = false;

protected:
    bool fIsOutput = false;
};
