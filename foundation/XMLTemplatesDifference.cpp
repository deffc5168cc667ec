// The transforms of the addressable difference report's own comparison documents: the device
// document ("Device.xtr": loops, their devices, their notifications) and the user-key document
// ("UserKeys.xtr": user keys and their correlations).
#include "foundation/XMLTemplatesReportTransforms.h"

namespace {

using L = TReportTransformLevel;

// clang-format off
constexpr TTransformFieldSpec kLoopFields[] = {
    {"Num", "string", 5}, {"Mapping", "string", 5}, {"LoopClass", "string", 5}, {"FastGroupRange", "string", 15},
};
// One flat row serves every kind of device, with Kind among its fields. Settings that have an
// alternative value appear twice, such as Sensitivity and AltSensitivity.
constexpr TTransformFieldSpec kDeviceFields[] = {
    {"Kind", "string", 20}, {"Address", "string", 5}, {"Model", "string", 40}, {"DeviceType", "string", 60},
    {"SerialNumber", "string", 10}, {"MessageLine1", "string", 40}, {"MessageLine2", "string", 40},
    {"Sensitivity", "string", 20}, {"AltSensitivity", "string", 20}, {"PreAlarm", "string", 20},
    {"AltPreAlarm", "string", 20}, {"Verification", "string", 20}, {"AltVerification", "string", 20},
    {"BaseType", "string", 20}, {"Operation", "string", 60}, {"AltOperation", "string", 60},
    {"FollowLocalAlarm", "string", 5}, {"FollowVerification", "string", 5}, {"FollowPreAlarm", "string", 5},
    {"FollowOption", "string", 30}, {"Latched", "string", 5}, {"Follow_CO", "string", 5},
    {"Coder1", "string", 1}, {"Coder2", "string", 1}, {"Coder3", "string", 1}, {"Coder4", "string", 1},
    {"CorrelationIN1", "string", 50}, {"CorrelationIN2", "string", 50}, {"CorrelationOUT", "string", 50},
    {"TroubleCorrelation", "string", 20}, {"PreAlarmCorrelation", "string", 20}, {"Zone", "string", 20},
    {"SecZone", "string", 20}, {"UserKey", "string", 20}, {"UserKeyType", "string", 20},
    {"UserKeyFunction", "string", 20},
};
constexpr TTransformFieldSpec kEventFields[] = {
    {"Name", "string", 40}, {"LCD", "string", 5}, {"Printer", "string", 5}, {"Account", "string", 20},
    {"IPAccount", "string", 20}, {"CID", "string", 3},
};
// The tables are nested from the inside out, and each must be defined before the one that refers
// to it: events, then devices, then the loop level in GetDeviceTransformXML.
constexpr L kEvents[] = {{"Event", "\\Events\\Event", kEventFields}};
// Each path continues from the level around it, so an event is found at Loops, Loop, Devices,
// Device, Events, Event.
constexpr L kDevices[] = {{"Device", "\\Devices\\Device", kDeviceFields, kEvents}};

constexpr TTransformFieldSpec kUserKeyFields[] = {{"Id", "string", 1}, {"UserKeyFunction", "string", 8}};
// The number is a four-byte integer (i4), so its width is 0; the text fields give their length in
// characters.
constexpr TTransformFieldSpec kCorrelationFields[] = {
    {"number", "i4", 0}, {"option", "string", 1}, {"exist", "string", 1},
};
constexpr L kCorrelations[] = {{"correlation", "\\correlations\\correlation", kCorrelationFields}};
// clang-format on

} // namespace

// Gives one row for each loop, with its devices below it and their events below those.
QString GetDeviceTransformXML()
{
    return BuildReportTransformXML({"Loops", {nullptr, "\\Loops\\Loop", kLoopFields, kDevices}});
}

// Has one nested level only, the correlations of each key.
QString GetUserKeysTransformXML()
{
    return BuildReportTransformXML({"UserKeys", {nullptr, "\\UserKeys\\UserKey", kUserKeyFields, kCorrelations}});
}
