// TPropDevice: registration, the storage callbacks, the special setters, the notification rows and
// the helpers. The public values' conversions and Clone are in PropDeviceValues.cpp.
#include "devices/PropDevice.h"

#include "devices/PropDetector.h"
#include "devices/PropModule.h"
#include "file_formats/IKAVPanelDeviceStore.h"
#include "foundation/QeltError.h"
#include "foundation/StringResource.h"
#include "property_model/PropertyKAVRegister.h"

namespace {

// Display texts (translated when registered).
constexpr char kDeviceAddressCaption[] = QELT_TR_NOOP("Device Address");
constexpr char kSerialLength[] = QELT_TR_NOOP("Serial number must be 10 digits");
constexpr char kSerialDuplicate[] = QELT_TR_NOOP("Duplicate Serial Number");
constexpr char kSerialInvalid[] = QELT_TR_NOOP("Invalid Serial Number");
constexpr char kCoderCaption[] = QELT_TR_NOOP("Coder");
constexpr char kCoderRange[] = QELT_TR_NOOP("Value must be between %d and %d");

// The serial number of a device whose number is not known.
const QLatin1StringView kNoSerialNumber("0000000000");

// The eight default rows of a device, in their order (the device elements hold theirs in another
// order, which the record conversions rely on).
struct TDefaultRow
{
    const char *Event;
    const char *CID;
};
constexpr TDefaultRow kDefaultRows[] = {
    {QELT_TR_NOOP("Active"), "110"},
    {QELT_TR_NOOP("Active3"), "200"},
    {QELT_TR_NOOP("Alarm Verify"), "118"},
    {QELT_TR_NOOP("Disable"), "500"},
    {QELT_TR_NOOP("Maintenance Alert"), "393"},
    {QELT_TR_NOOP("Pre Alarm"), "118"},
    {QELT_TR_NOOP("Test"), "614"},
    {QELT_TR_NOOP("Trouble"), "373"},
};

// The types without a second input or zone.
bool HasNoSecondInput(TDeviceTypes aType)
{
    return aType == dtSmoke_Heat || aType == dtSmoke_Verified || aType == dtSupervisory_Latching
           || aType == dtSupervisory_Non_Latching;
}

} // namespace

QELT_PROP_DEFINE(TPropDevice);

TPropDevice::TPropDevice(QObject *aOwner) : TPropKAVNotifications(aOwner)
{
    SetHelpPrefix(QStringLiteral("Device_"));
    Disable(QStringLiteral("Model"));
    Sort(QStringLiteral("Device_Type"), true);
    PropReg::Caption(*this, "Device_Address", kDeviceAddressCaption);
    AddBaseType(QStringLiteral("Serial_Number"), btSerialNumber);
    PropReg::Length(*this, "Serial_Number", 10, 10, kSerialLength);
    AddErrors(QStringLiteral("Serial_Number"), Dup, PropReg::Tr(kSerialDuplicate));
    AddErrors(QStringLiteral("Serial_Number"), NoValid, PropReg::Tr(kSerialInvalid));
    AddMaxLength(QStringLiteral("Message_Line_1"), 20);
    AddMaxLength(QStringLiteral("Message_Line_2"), 20);
    AddBaseType(QStringLiteral("Coder1"), btCoder);
    PropReg::Caption(*this, "Coder1", kCoderCaption);
    for (const char *coder : {"Coder1", "Coder2", "Coder3", "Coder4"}) {
        AddMaxLength(QString::fromLatin1(coder), 2);
        PropReg::Range(*this, coder, 0, 99, kCoderRange);
    }
    KAVReg::Hide(*this, {"Coder2", "Coder3", "Coder4", "Byte_Pool"});
    Disable(QStringLiteral("Operation"));
    // Parent, child and short address, DevTypeListID, DependentAddress and NumberAddresses start at
    // 0, the serial number and the byte pool at their defaults (the fields' initial values).
}

TPropDevice::~TPropDevice() = default;

// ---- Storage ----

bool TPropDevice::GetStorageValue(const QString &aPropName, QString &Value)
{
    const TOnGetDetector &get = IsDetector() ? OnGetDetector : OnGetModule;
    if (!get)
        return false;
    Value = get(this, LoopNum, fDevice_Address, aPropName);
    return true;
}

void TPropDevice::SetStorageValue(const QString &aPropName, const QString &aPropValue)
{
    const TOnSetDetector &set = IsDetector() ? OnSetDetector : OnSetModule;
    if (set)
        set(this, LoopNum, fDevice_Address, aPropName, aPropValue);
}

void TPropDevice::DoSetProperty(const QString &PropName)
{
    if (!(IsDetector() ? OnSetDetector : OnSetModule))
        return; // nothing to tell: the value is not even read back
    // Reading back runs the getter, whose refresh is silent while the setter hook runs.
    SetStorageValue(PropName, GetPropValue(PropName));
}

bool TPropDevice::DoGetProperty(const QString &PropName, QString &Text)
{
    return GetStorageValue(PropName, Text);
}

void TPropDevice::BeforeGetProperty(const QString &PropName)
{
    // A refresh takes the stored type through the setter; it never asks for approval.
    if (PropName == QLatin1String("Device_Type") || PropName == QLatin1String("Operation"))
        RefreshDetached(OnBeforeDeviceTypeChange, PropName);
    else
        TPropKAVNotifications::BeforeGetProperty(PropName);
}

bool TPropDevice::TakesEmptyAnswer(const QString &aPropName) const
{
    return aPropName == QLatin1String("Message_Line_1") || aPropName == QLatin1String("Message_Line_2");
}

// ---- Special setters ----

void TPropDevice::ChangeType(TDeviceTypes &aField, TDeviceTypes aValue, const QString &aKey)
{
    if (!ChangeApproved(OnBeforeDeviceTypeChange, this, aValue))
        return; // neither the field nor the storage changes
    const TDeviceTypes previous = aField;
    aField = aValue;
    AfterSetProperty(aKey);
    if (previous != aValue)
        DeviceTypeChanged(previous, aValue);
}

void TPropDevice::WriteDevice_Type(TDeviceTypes aValue)
{
    ChangeType(fDevice_Type, aValue, QStringLiteral("Device_Type"));
}

void TPropDevice::WriteOperation(TDeviceTypes aValue)
{
    ChangeType(fOperation, aValue, QStringLiteral("Operation"));
}

void TPropDevice::WriteDevice_Address(qint32 aValue)
{
    OrigAddr = fDevice_Address;
    fDevice_Address = aValue;
}

void TPropDevice::WriteByte_Pool(const QString &aValue)
{
    fByte_Pool = aValue;
    // The pool is announced under Coder1's name: Coder1 is pushed again, the stored pool stays.
    AfterSetProperty(QStringLiteral("Coder1"));
}

void TPropDevice::DeviceTypeChanged(TDeviceTypes, TDeviceTypes NewValue)
{
    // Remote controls and the unlatch input act on the whole panel, not on a zone.
    if ((NewValue >= dtRemote_Reset && NewValue <= dtRemote_ACFail) || NewValue == dtUnlatchOutputs)
        SetZone(0);
}

// ---- Notification rows ----

void TPropDevice::CreateDefaultNotifications()
{
    for (const TDefaultRow &r : kDefaultRows)
        AddDefaultRow(r.Event, r.CID); // texts marked QELT_TR_NOOP above
    int n = 0;
    for (const auto &row : Event_Notifications()) {
        row->LoopNum = LoopNum;
        row->ParentNum = fDevice_Address;
        row->NotificationNum = ++n;
    }
}

void TPropDevice::BindRows(const std::function<void(TPropNotification &)> &aBind)
{
    const qint32 address = GetDevice_Address();
    int n = 0;
    for (const auto &row : Event_Notifications()) {
        row->LoopNum = LoopNum;
        row->ParentNum = address;
        row->NotificationNum = ++n;
        aBind(*row);
    }
}

void TPropDevice::SetOnGetNotification(const TGetProperty &aHandler)
{
    BindRows([&](TPropNotification &aRow) { aRow.OnGetProperty = aHandler; });
}

void TPropDevice::SetOnSetNotification(const TSetProperty &aHandler)
{
    BindRows([&](TPropNotification &aRow) { aRow.OnSetProperty = aHandler; });
}

// ---- Kinds and checks ----

bool TPropDevice::IsDetector() const
{
    return dynamic_cast<const TPropDetector *>(this) != nullptr;
}

bool TPropDevice::IsModule() const
{
    return dynamic_cast<const TPropModule *>(this) != nullptr;
}

bool TPropDevice::IsRelaySounder()
{
    auto *detector = dynamic_cast<TPropDetector *>(this);
    if (!detector)
        return false;
    const TKovaBaseType base = detector->GetBase();
    return base == Relay || base == Sounder;
}

bool TPropDevice::IsLatchedOutput() const
{
    return fDevice_Type >= dtContinuous_Non_Silenceable_Latched && fDevice_Type <= dtRelay_Non_Silence_NC_Latched;
}

bool TPropDevice::ValidateSerialNumber()
{
    QString error; // any failure is only "not valid"
    return FalseOnError(error, [&] {
        const QString serial = GetSerial_Number();
        // The family rule as the panels check it: a one-digit family never matches two digits.
        return serial.left(2) == QString::number(GetFamily_Type()) || serial == kNoSerialNumber;
    });
}

bool TPropDevice::IsDuplicate(const QString &aPropName, const QString &Value)
{
    if (aPropName == QLatin1String("Serial_Number"))
        return IsDuplicateSerialNumber(Value);
    return false;
}

bool TPropDevice::IsDuplicateSerialNumber(const QString &SerialNumber)
{
    return OnDuplicateSerialNumber ? OnDuplicateSerialNumber(this, SerialNumber) : false;
}

bool TPropDevice::IsDiff(TPropBase *aProp, const QString &aPropName)
{
    if (!aProp || !FindProp(aPropName) || !aProp->FindProp(aPropName))
        return false;
    return GetPropValue(aPropName) != aProp->GetPropValue(aPropName);
}

QString TPropDevice::PropValue(const QString &aPropName)
{
    return GetPropValue(aPropName);
}

void TPropDevice::RemoveCorrelationIN2DeviceType(TDeviceTypes NewValue)
{
    if (HasNoSecondInput(NewValue))
        SetCorrelation_IN2(QStringLiteral("0"));
}

void TPropDevice::RemoveSecondaryZoneDeviceType(TDeviceTypes NewValue)
{
    if (HasNoSecondInput(NewValue))
        SetSecZone(0);
}

qint32 TPropDevice::CalcStartAddressForDual(qint32 iDeviceAddress, qint32 iParentAddress, qint32 iChildAddress)
{
    if (iParentAddress > 0 && iParentAddress < iDeviceAddress)
        return iParentAddress;
    if (iChildAddress > 0 && iChildAddress < iDeviceAddress)
        return iChildAddress;
    return iDeviceAddress;
}

bool TPropDevice::FollowCOCapable() const
{
    return KAVIsFollowCOModel(qint32(fModel));
}

QString TPropDevice::HelpFileName(const QString &aPropName) const
{
    const bool isType = aPropName == QLatin1String("Device_Type");
    if (!isType && aPropName != QLatin1String("Model"))
        return TPropKAVNotifications::HelpFileName(aPropName); // prefix "Device_"
    // The model's topic: its display text without the family prefix ("VQ11").
    QString model = const_cast<TPropDevice *>(this)->DisplayValue(QStringLiteral("Model"), EnumName(fModel));
    model.remove(QLatin1String("KOVA_"));
    model.remove(QLatin1String("QYX_"));
    // VM36 modules share the device-type topics of VM35.
    if (isType && model == QLatin1String("VM36"))
        model = QStringLiteral("VM35");
    return TPropKAVNotifications::HelpFileName(aPropName + QLatin1Char('_') + model);
}
