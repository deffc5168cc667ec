// Binding a loop device to its storage, and the values a new device's element receives.
#include "devices/DeviceStorage.h"

#include "devices/PropDetector.h"
#include "devices/PropModule.h"

// Connects a loop device to the storage that holds its values, and collects a device's current
// values into one record. Binding installs six callbacks on the device: a read and a write for
// detector values, the same for module values, and the same for its notification rows. Each
// callback forwards the sender, the property name and, for a write, the new text to the storage,
// and hands the storage's answer back. The collecting function works the other way round: it asks
// the device for its values through getters and property names, and uses the device's run-time
// class to decide which detector or module fields to add.
void BindDeviceStorage(TPropDevice &aDevice, TDeviceStorage &aStorage)
{
    // The lambdas below copy this pointer, not the storage object, so aStorage must stay alive and
    // in place for as long as the device can still call them.
    TDeviceStorage *storage = &aStorage;
    // The storage is given the device that raised the call, not the aDevice bound here. Sender is
    // dereferenced directly, so the caller must pass a real device.
    aDevice.OnGetDetector = [storage](TPropDevice *Sender, int aLoop, int aAddress, const QString &aName) {
        return storage->GetDetectorFromStorage(*Sender, aLoop, aAddress, aName);
    };
    aDevice.OnSetDetector = [storage](TPropDevice *Sender, int aLoop, int aAddress, const QString &aName,
                                      const QString &aValue) {
        return storage->SetDetectorToStorage(*Sender, aLoop, aAddress, aName, aValue);
    };
    aDevice.OnGetModule = [storage](TPropDevice *Sender, int aLoop, int aAddress, const QString &aName) {
        return storage->GetModuleFromStorage(*Sender, aLoop, aAddress, aName);
    };
    aDevice.OnSetModule = [storage](TPropDevice *Sender, int aLoop, int aAddress, const QString &aName,
                                    const QString &aValue) {
        return storage->SetModuleToStorage(*Sender, aLoop, aAddress, aName, aValue);
    };
    // Notification callbacks get their sender as the base class, so it must be cast to a row
    // first. A null sender or another kind of object makes the cast give null, and the read then
    // answers an empty text without asking the storage.
    aDevice.SetOnGetNotification([storage](TPropBase *Sender, const QString &aName) {
        auto *row = dynamic_cast<TPropNotification *>(Sender);
        return row ? storage->GetDeviceNotification(*row, aName) : QString();
    });
    // A sender that is not a notification row answers false here, and nothing is written to the
    // storage.
    aDevice.SetOnSetNotification([storage](TPropBase *Sender, const QString &aName, const QString &aValue) {
        auto *row = dynamic_cast<TPropNotification *>(Sender);
        return row ? storage->SetDeviceNotification(*row, aName, aValue) : false;
    });
}

// Fills a fresh record field by field and returns it by value. A field that is not assigned here
// keeps whatever TKAVDeviceValues gives it on construction, so a new field in that type also needs
// a line here.
TKAVDeviceValues KAVDeviceValuesOf(TPropDevice &aDevice)
{
    TKAVDeviceValues v;
    v.DevTypeListID = aDevice.GetDevTypeListID();
    v.DependentAddress = aDevice.GetDependentAddress();
    v.NumberAddresses = aDevice.GetNumberAddresses();
    v.PanelModelID = aDevice.GetPanelModelID();
    v.ModelID = aDevice.GetModelID();
    v.IsInput = aDevice.GetIsInput();
    v.Is_output = aDevice.GetIsOutput();
    v.Family_Type = aDevice.GetFamily_Type();
    v.Hardware_Type = aDevice.GetHardware_Type();
    v.Personality = aDevice.GetPersonality();
    v.Input_Type = aDevice.GetInput_Type();
    v.Trouble_Type = aDevice.GetTrouble_Type();
    v.Input_2_Type = aDevice.GetInput_2_Type();
    v.Input_3_Type = aDevice.GetInput_3_Type();
    v.Mod_Timers = aDevice.GetMod_Timers();
    v.Alt_Input_Type = aDevice.GetAlt_Input_Type();
    v.Alt_Input_3_Type = aDevice.GetAlt_Input_3_Type();
    v.Alt_Personality = aDevice.GetAlt_Personality();
    v.Mapped = aDevice.GetMapped();
    v.Verified = aDevice.GetVerified();
    v.Node_Type = aDevice.GetNode_Type();
    v.Balanced = aDevice.GetBalanced();
    v.EOL_Anchor = aDevice.GetEol_Anchor();
    v.Next_Address = aDevice.GetNext_Address();
    v.Level = aDevice.GetLevel();
    v.M_Link_Id = aDevice.GetM_Link_Id();
    v.Card_Address = aDevice.GetCard_Address();
    v.Production_Date = aDevice.GetProduction_Date();
    v.Maintenance_Date = aDevice.GetMaintenance_Date();
    v.Dirty = aDevice.GetDirty();
    v.CoLifeTime = aDevice.GetCoLifeTime();
    v.Communicating = aDevice.GetCommunicating();
    v.Programmed = aDevice.GetProgrammed();
    v.Internal_Trouble_Bits = aDevice.GetInternal_Trouble_Bits();
    v.State_Bits = aDevice.GetState_Bits();
    v.Mapping_Message_Counter = aDevice.GetMapping_Message_Counter();
    v.Response_Current = aDevice.GetResponse_Current();
    v.Daily_Retries = aDevice.GetDaily_Retries();
    v.Hourly_Retries = aDevice.GetHourly_Retries();
    v.Parent_Address = aDevice.GetParent_Address();
    v.Child_Address = aDevice.GetChild_Address();
    v.Start_Address = aDevice.GetStart_Address();
    v.Short_Address = aDevice.GetShort_Address();
    // From Device_Address on: the published properties, the relation values as their texts.
    v.Device_Address = aDevice.GetDevice_Address();
    v.Model = aDevice.GetModel();
    v.Device_Type = aDevice.GetDevice_Type();
    v.Serial_Number = aDevice.GetSerial_Number();
    // These values are fetched by property name as text. The name is a plain string that the
    // compiler cannot check, so renaming a property means changing it here too.
    v.Correlation_IN1 = aDevice.PropValue(QStringLiteral("Correlation_IN1"));
    v.Correlation_IN2 = aDevice.PropValue(QStringLiteral("Correlation_IN2"));
    v.Correlation_OUT = aDevice.PropValue(QStringLiteral("Correlation_OUT"));
    v.Trouble_Correlation = aDevice.PropValue(QStringLiteral("Trouble_Correlation"));
    v.Pre_Alarm_Correlation = aDevice.PropValue(QStringLiteral("Pre_Alarm_Correlation"));
    v.Zone = aDevice.PropValue(QStringLiteral("Zone"));
    v.SecZone = aDevice.PropValue(QStringLiteral("SecZone"));
    v.Message_Line_1 = aDevice.GetMessage_Line_1();
    v.Message_Line_2 = aDevice.GetMessage_Line_2();
    v.Operation = aDevice.GetOperation();
    v.AltOperation = aDevice.GetAltOperation();
    v.User_Key = aDevice.PropValue(QStringLiteral("User_Key"));
    v.User_Key_Type = aDevice.PropValue(QStringLiteral("User_Key_Type"));
    v.User_Key_Function = aDevice.PropValue(QStringLiteral("User_Key_Function"));
    v.Coder1 = aDevice.GetCoder1();
    v.Coder2 = aDevice.GetCoder2();
    v.Coder3 = aDevice.GetCoder3();
    v.Coder4 = aDevice.GetCoder4();
    v.Byte_Pool = aDevice.GetByte_Pool();
    // The run-time class decides which of these fields are filled: a detector sets ten, a module
    // only the two verification values, and a device that is neither sets none.
    if (auto *detector = dynamic_cast<TPropDetector *>(&aDevice)) {
        v.Verification = detector->GetVerification();
        v.Alt_Verification = detector->GetAlt_Verification();
        v.Sensitivity = detector->GetSensitivity();
        v.Alt_Sensitivity = detector->GetAlt_Sensitivity();
        v.Pre_Alarm = detector->GetPre_Alarm();
        v.Alt_Pre_Alarm = detector->GetAlt_Pre_Alarm();
        v.Base = detector->GetBase();
        v.Latched = detector->GetLatched();
        v.Follow_CO = detector->GetFollow_CO();
        v.Follow_Option = detector->GetFollow_Option();
    } else if (auto *module = dynamic_cast<TPropModule *>(&aDevice)) {
        v.Verification = module->GetVerification();
        v.Alt_Verification = module->GetAlt_Verification();
    }
    return v;
}
