// The storage names of the loop devices: the names under which a detector or module object hands a
// value to the panel model, and the attribute of its element that keeps it. Names are matched
// exactly, letter case counting; a name a kind does not store is refused (module: the sensor and
// base settings). "Group" is reached by no name.
#include "file_formats/IKAVPanel.h"
#include "file_formats/IKAVPanelDeviceStore.h"

namespace {

using F = TKAVKeyForm;

// "Follow_CO" exists only on the carbon-monoxide models: the element's own ModelID decides.
bool IsFollowCOElement(const TKAVAttributeAccess &element)
{
    return KAVIsFollowCOModel(KAVStrToInt(element.Get("ModelID")));
}

// clang-format off
// The rows both kinds share, in the order of the panel model's lookup table. The four addresses of a
// device's placement read "0" when empty; an empty "Address" reads empty (it is no value read here).
#define QELT_DEVICE_HEAD_KEYS                                                                          \
    {"DevTypeListID", "DevTypeListID"}, {"DependentAddress", "DependentAddress"},                      \
    {"NumberAddresses", "NumberAddresses"}, {"PanelModelID", "PanelModelID"}, {"ModelID", "ModelID"},  \
    {"IsInput", "IsInput"}, {"Is_output", "IsOutput"}, {"Family_Type", "FamilyType"},                  \
    {"Hardware_Type", "HardwareType"}, {"Personality", "Personality"}, {"Input_Type", "InputType"},    \
    {"Trouble_Type", "TroubleType"}, {"Input_2_Type", "Input2Type"}, {"Mod_Timers", "ModTimers"},      \
    {"Mapped", "Mapped"}, {"Verified", "Verified"}, {"Node_Type", "NodeType"},                         \
    {"Balanced", "Balanced"}, {"EOL_Anchor", "EOLAnchor"}, {"Next_Address", "NextAddr"},               \
    {"Level", "level"}, {"M_Link_Id", "MLinkId"}, {"Card_Address", "CardAddr"},                        \
    {"Production_Date", "ProductionDate"}, {"Maintenance_Date", "MaintenanceDate"},                    \
    {"Dirty", "Dirty"}, {"Communicating", "Communicating"}, {"Programmed", "Programmed"},              \
    {"Internal_Trouble_Bits", "InternalTroubleBits"}, {"State_Bits", "StateBits"},                     \
    {"Short_Address", "ShortAddress", F::kfZeroIfEmpty},                                               \
    {"Parent_Address", "ParentAddress", F::kfZeroIfEmpty},                                             \
    {"Child_Address", "ChildAddress", F::kfZeroIfEmpty},                                               \
    {"Device_Address", "Address", F::kfTextRead}, {"Serial_Number", "SerialNumber"},                   \
    {"Message_Line_1", "MessageLine1"}, {"Message_Line_2", "MessageLine2"}, {"Model", "Model"},        \
    {"Device_Type", "DeviceType", F::kfPrefix, "dt"}

// "Operation" is written to its own attribute and read back as the device type.
#define QELT_DEVICE_OPERATION_KEYS                                                                     \
    {"Operation", "Operation", F::kfPrefix, "dt", 0, "DeviceType"}, {"AltOperation", "AltOperation"}

#define QELT_DEVICE_TAIL_KEYS                                                                          \
    {"Correlation_IN1", "CorrelationIN1"}, {"Trouble_Correlation", "TroubleCorrelation"},              \
    {"Pre_Alarm_Correlation", "PreAlarmCorrelation"}, {"Zone", "Zone"}, {"User_Key", "UserKey"},       \
    {"User_Key_Type", "UserKeyType"}, {"User_Key_Function", "UserKeyFunction"},                        \
    {"Mapping_Message_Counter", "MappingMessageCounter"}, {"Response_Current", "ResponseCurrent"},     \
    {"Daily_Retries", "DailyRetries"}, {"Hourly_Retries", "HourlyRetries"}, {"Coder1", "Coder1"},      \
    {"Coder2", "Coder2"}, {"Coder3", "Coder3"}, {"Coder4", "Coder4"}, {"Byte_Pool", "BytePool"},       \
    {"Correlation_IN2", "CorrelationIN2"}, {"Correlation_OUT", "CorrelationOUT"},                      \
    {"Start_Address", "StartAddress", F::kfZeroIfEmpty}, {"Input_3_Type", "Input3Type"},               \
    {"Alt_Input_Type", "AltInputType"}, {"Alt_Personality", "AltPersonality"}

} // namespace

// 76 names.
QELT_KAV_KEY_TABLE(Detector, IKAVPanel::TXMLDetectorType, {
    QELT_DEVICE_HEAD_KEYS,
    {"Sensitivity", "Sensitivity", F::kfPrefix, "sg"},
    {"Alt_Sensitivity", "AltSensitivity", F::kfPrefix, "sg"},
    {"Pre_Alarm", "PreAlarm", F::kfPrefix, "pa"},
    {"Alt_Pre_Alarm", "AltPreAlarm", F::kfPrefix, "pa"},
    {"Verification", "Verification"},
    {"Alt_Verification", "AltVerification"},
    {"Base", "BaseType"},
    QELT_DEVICE_OPERATION_KEYS,
    {"Follow_Option", "FollowOption", F::kfPrefix, "fo"},
    {"Latched", "Latched"},
    QELT_DEVICE_TAIL_KEYS,
    {"CoLifeTime", "CoLifeTime"},
    {"Alt_Input_3_Type", "AltInput3Type"},
    {"SecZone", "SecZone"},
    {"Follow_CO", "Follow_CO", F::kfText, "", 0, nullptr, &IsFollowCOElement},
})

// 68 names. A module's "CoLifeTime" is written but reads empty: the module object keeps its value.
QELT_KAV_KEY_TABLE(Module, IKAVPanel::TXMLModuleType, {
    QELT_DEVICE_HEAD_KEYS,
    {"Verification", "Verification"},
    {"Alt_Verification", "AltVerification"},
    QELT_DEVICE_OPERATION_KEYS,
    QELT_DEVICE_TAIL_KEYS,
    {"CoLifeTime", "CoLifeTime", F::kfWriteOnly},
    {"Alt_Input_3_Type", "AltInput3Type"},
    {"SecZone", "SecZone"},
})
// clang-format on
