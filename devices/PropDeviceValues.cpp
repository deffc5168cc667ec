// TPropDevice: the public values kept in the storage, with the conversion of each stored text, and
// Clone.
#include "devices/PropDevice.h"

#include "devices/KAVDeviceStorage.h"
#include "foundation/QELTGlobal.h"
#include "foundation/QELTGlobalConvert.h"
#include "foundation/QeltError.h"
#include "property_model/PropBaseMessages.h"

namespace {

// The setters below store this text. GetIsInput and GetIsOutput upper-case what they read before
// comparing it with "TRUE", so the letter case written here does not matter to them.
QString BoolText(bool aValue)
{
    return aValue ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// ---- Reading ----

qint32 TPropDevice::ReadStored(qint32 &aField, const QString &aKey, TStoredForm aForm)
{
    // With no stored text under aKey the field keeps its last value and that is the answer, so a
    // device without storage still returns what its setter left.
    QString text;
    if (!GetStorageValue(aKey, text))
        return aField;
    // The whole text must be a decimal number that fits 32 bits. An empty text, "12a" and
    // "2147483648" all fail here and are left to aForm.
    bool ok = false;
    const qint32 value = text.toInt(&ok, 10);
    if (ok) {
        aField = value;
        return aField;
    }
    // For a bad text such as "12a" and a field holding 7, ZeroIfBad sets and returns 0, KeepIfBad
    // returns 7, and Strict raises while the field still holds 7.
    switch (aForm) {
    case TStoredForm::ZeroIfBad: aField = 0; break;
    case TStoredForm::KeepIfBad: break;
    case TStoredForm::Strict: throw EQeltError(QString(PropBaseMsg::NotInteger).arg(text));
    }
    return aField;
}

// The form is ignored for this type: a bad text raises whatever the caller passes. The assignment
// comes after the conversion, so the field then keeps its old value.
TNoYes TPropDevice::ReadStored(TNoYes &aField, const QString &aKey, TStoredForm)
{
    QString text;
    if (GetStorageValue(aKey, text))
        aField = StrToNoYes(text); // raises for a text that names neither value
    return aField;
}

// The form is ignored here too. The number is parsed into a local first, so a text that cannot be
// read raises without touching the field.
double TPropDevice::ReadStored(double &aField, const QString &aKey, TStoredForm)
{
    QString text;
    if (!GetStorageValue(aKey, text))
        return aField;
    // Written with "." whatever the locale; files written under a locale with "," are read too.
    double value = 0;
    if (!KAVReadDayNumber(text, value))
        throw EQeltError(QString(PropBaseMsg::NotFloat).arg(text));
    aField = value;
    return aField;
}

// Reads the text as a signed 64-bit number and keeps the low 32 bits, so a word stored in signed
// form is accepted as well: "-1" gives 4294967295, the same bits as the unsigned text. A text that
// is no decimal integer raises, whatever the form.
quint32 TPropDevice::ReadStored(quint32 &aField, const QString &aKey, TStoredForm)
{
    QString text;
    if (!GetStorageValue(aKey, text))
        return aField;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        throw EQeltError(QString(PropBaseMsg::NotInteger).arg(text));
    aField = quint32(quint64(value) & 0xFFFFFFFFu); // the bit word is 32 bits wide
    return aField;
}

// Refreshes the field from the storage on each call. Unlike the TNoYes reading, an unknown text
// does not raise: everything except "true", in any letter case, counts as false.
bool TPropDevice::GetIsInput()
{
    QString text;
    if (GetStorageValue(QStringLiteral("IsInput"), text))
        fIsInput = text.toUpper() == QLatin1String("TRUE");
    return fIsInput;
}

bool TPropDevice::GetIsOutput()
{
    QString text;
    if (GetStorageValue(QStringLiteral("Is_output"), text))
        fIsOutput = text.toUpper() == QLatin1String("TRUE");
    return fIsOutput;
}

// Reconciled has no field or key of its own here. It is a view of Dirty, and only the exact value
// 1 counts: a Dirty of 2 reads as not reconciled.
bool TPropDevice::GetReconciled()
{
    return GetDirty() == 1;
}

// ---- Writing ----

void TPropDevice::WriteStored(qint32 &aField, qint32 aValue, const QString &aKey)
{
    // The field is set as well as the storage, because ReadStored falls back to it when the key
    // has no text.
    aField = aValue;
    SetStorageValue(aKey, QString::number(aValue));
}

// The text comes from NoYesToStr and is read back by StrToNoYes, so the two conversions must agree
// on the words.
void TPropDevice::WriteStored(TNoYes &aField, TNoYes aValue, const QString &aKey)
{
    aField = aValue;
    SetStorageValue(aKey, NoYesToStr(aValue));
}

// FloatToStrUS keeps the decimal point independent of the locale, which lets a file written on one
// machine be read on another.
void TPropDevice::WriteStored(double &aField, double aValue, const QString &aKey)
{
    aField = aValue;
    SetStorageValue(aKey, FloatToStrUS(aValue));
}

// Written unsigned, so the text can go up to 4294967295. That is beyond what toInt accepts, which
// is why the matching ReadStored parses 64 bits.
void TPropDevice::WriteStored(quint32 &aField, quint32 aValue, const QString &aKey)
{
    aField = aValue;
    SetStorageValue(aKey, QString::number(aValue));
}

void TPropDevice::SetIsInput(bool aValue)
{
    fIsInput = aValue;
    SetStorageValue(QStringLiteral("IsInput"), BoolText(aValue));
    Show(QStringLiteral("Coder1"), aValue); // only an input reports a coder digit
}

void TPropDevice::SetIsOutput(bool aValue)
{
    fIsOutput = aValue;
    SetStorageValue(QStringLiteral("Is_output"), BoolText(aValue));
}

// Overwrites the whole Dirty number: false stores 0 whatever Dirty held before.
void TPropDevice::SetReconciled(bool aValue)
{
    SetDirty(aValue ? 1 : 0);
}

// ---- Clone ----

void TPropDevice::Clone(TPropBase *aProp)
{
    // The inherited part is copied before the type is tested, so a source that is no TPropDevice
    // still hands over what the base class takes from it. The cast gives null for such a source
    // and for a null aProp, and the copy ends there.
    TPropKAVNotifications::Clone(aProp);
    auto *from = dynamic_cast<TPropDevice *>(aProp);
    if (!from)
        return;
    // In this order, each through its setter, so a bound device stores every one. Whether the model
    // can follow a CO sensor is this device's own (FollowCOCapable), from the Model copied here.
    LoopNum = from->LoopNum;
    SetDevTypeListID(from->GetDevTypeListID());
    SetDependentAddress(from->GetDependentAddress());
    SetNumberAddresses(from->GetNumberAddresses());
    SetModel(from->GetModel());
    SetPanelModelID(from->GetPanelModelID());
    SetModelID(from->GetModelID());
    // The getter refreshes the source from its own storage, and the setter also calls Show for
    // "Coder1" on this device, so copying the bare field would lose both effects.
    SetIsInput(from->GetIsInput());
    SetIsOutput(from->GetIsOutput());
    SetFamily_Type(from->GetFamily_Type());
    SetHardware_Type(from->GetHardware_Type());
    SetPersonality(from->GetPersonality());
    SetInput_Type(from->GetInput_Type());
    SetTrouble_Type(from->GetTrouble_Type());
    SetInput_2_Type(from->GetInput_2_Type());
    SetInput_3_Type(from->GetInput_3_Type());
    SetMod_Timers(from->GetMod_Timers());
    SetMapped(from->GetMapped());
    SetVerified(from->GetVerified());
    SetNode_Type(from->GetNode_Type());
    SetBalanced(from->GetBalanced());
    SetEol_Anchor(from->GetEol_Anchor());
    SetNext_Address(from->GetNext_Address());
    SetLevel(from->GetLevel());
    SetM_Link_Id(from->GetM_Link_Id());
    SetCard_Address(from->GetCard_Address());
    Group = from->Group;
    SetProduction_Date(from->GetProduction_Date());
    SetMaintenance_Date(from->GetMaintenance_Date());
    // This carries Reconciled along too. Copying through SetReconciled instead would turn each
    // Dirty value other than 1 into 0.
    SetDirty(from->GetDirty());
    SetCommunicating(from->GetCommunicating());
    SetProgrammed(from->GetProgrammed());
    SetInternal_Trouble_Bits(from->GetInternal_Trouble_Bits());
    SetState_Bits(from->GetState_Bits());
    SetParent_Address(from->GetParent_Address());
    SetChild_Address(from->GetChild_Address());
    SetShort_Address(from->GetShort_Address());
    SetAltOperation(from->GetAltOperation());
    SetAlt_Personality(from->GetAlt_Personality());
    SetCoLifeTime(from->GetCoLifeTime());
    SetAlt_Input_Type(from->GetAlt_Input_Type());
    SetAlt_Input_3_Type(from->GetAlt_Input_3_Type());
}
