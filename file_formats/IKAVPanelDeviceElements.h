#pragma once
// Addressable-panel document: the loop devices. Each detector of a loop is one "Detector" item of
// the loop's "Detectors", each module one "Module" item of its "Modules"; every setting of the device
// is one attribute, its eight notification rows the items of its "Events".
//
// Members are in interface order (the read operations' order). Read forms beyond text and value:
//  - a detector's correlation sets read "0" when missing or empty (a module's fail like any value);
//  - "FollowOption", "Latched" and "Follow_CO" store and return their default when missing or empty;
//  - "BytePool" reads "" when missing or empty.
// Items are found by their "Address", not by position (IKAVPanelDeviceStore.h).
#include "file_formats/IKAVPanelEvents.h"
#include "file_formats/XMLBinding.h"

#include <iterator>

// clang-format off
// Runs of members that detectors and modules share, in the same order in both.
#define QELT_DEVICE_LABEL_MEMBERS                                                                      \
    XMLValue("TroubleCorrelation"), XMLValue("PreAlarmCorrelation"), XMLValue("Zone"), XMLValue("SecZone"), \
    XMLText("Model"),         /* TDeviceModel, full name */                                            \
    XMLText("DeviceType"),    /* TDeviceTypes less "dt" */                                             \
    XMLValue("SerialNumber"), XMLText("MessageLine1"), XMLText("MessageLine2")
#define QELT_DEVICE_CATALOGUE_MEMBERS                                                                  \
    XMLValue("DevTypeListID"), XMLValue("DependentAddress"), XMLValue("NumberAddresses"),              \
    XMLValue("PanelModelID"), XMLValue("ModelID"),                                                     \
    XMLText("IsInput"),       /* "True"/"False", any letter case */                                   \
    XMLText("IsOutput"), XMLValue("FamilyType"), XMLValue("HardwareType"), XMLValue("Personality"),     \
    XMLValue("InputType"), XMLValue("TroubleType"), XMLValue("Input2Type"), XMLValue("AltInputType"),   \
    XMLValue("AltPersonality"), XMLValue("AltInput3Type")
#define QELT_DEVICE_STATE_MEMBERS                                                                      \
    XMLValue("Input3Type"), XMLValue("ModTimers"), XMLText("Mapped"), XMLText("Verified"),              \
    XMLValue("NodeType"), XMLText("Balanced"), XMLText("EOLAnchor"), XMLValue("NextAddr"),              \
    XMLValue("level"), XMLValue("MLinkId"), XMLValue("CardAddr"),                                      \
    XMLText("ProductionDate"), /* day number, "." as the decimal separator */                         \
    XMLText("MaintenanceDate"), XMLValue("Dirty"), XMLText("CoLifeTime"), XMLText("Communicating"),     \
    XMLText("Programmed"), XMLValue("InternalTroubleBits"), XMLValue("StateBits"),                     \
    XMLValue("ShortAddress"), /* negative: marked for a new short address */                          \
    XMLValue("ParentAddress"), XMLValue("ChildAddress"), XMLValue("StartAddress"),                     \
    XMLValue("Group"),        /* reached by no storage name; kept as found */                         \
    XMLValue("UserKey"), XMLText("UserKeyType"), XMLValue("UserKeyFunction"),                          \
    XMLValue("MappingMessageCounter"), XMLValue("ResponseCurrent"), XMLValue("DailyRetries"),          \
    XMLValue("HourlyRetries"), XMLValue("Coder1"), XMLValue("Coder2"), XMLValue("Coder3"),             \
    XMLValue("Coder4"),                                                                                \
    XMLGuarded("BytePool")    /* hex, two digits a byte */
// clang-format on

namespace IKAVPanel {

class TXMLDetectorType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    // 77 attributes. The interface's writers come in another order ("Operation", "AltOperation",
    // "Address" ... "BytePool", "Follow_CO"); the order plays no part in the file.
    static constexpr TXMLMemberDef Members[] = {
        XMLValue("Address"),
        XMLValueOrZero("CorrelationIN1"),
        XMLValueOrZero("CorrelationIN2"),
        XMLValueOrZero("CorrelationOUT"),
        QELT_DEVICE_LABEL_MEMBERS,
        XMLText("Sensitivity"), // TKovaSensitivity less "sg"
        XMLText("AltSensitivity"),
        XMLText("PreAlarm"), // TKovaPreAlarm less "pa"
        XMLText("AltPreAlarm"),
        XMLText("Verification"),
        XMLText("AltVerification"),
        XMLText("BaseType"),                       // TKovaBaseType
        XMLDefault("FollowOption", "Follow_Head"), // TKovaBaseFollowOption less "fo"
        XMLDefault("Latched", "No"),
        QELT_DEVICE_CATALOGUE_MEMBERS,
        QELT_DEVICE_STATE_MEMBERS,
        XMLValue("Operation"), // TDeviceTypes less "dt"
        XMLValue("AltOperation"),
        XMLDefault("Follow_CO", "No"), // carbon-monoxide models only
    };
    static constexpr const TXMLElementDef *Children[] = {&TXMLEventsType::Def};
    static const TXMLElementDef Def;
    IXMLEvents Get_Events() { return Child<TXMLEventsType>(); }
};
using IXMLDetector = TXMLRef<TXMLDetectorType>;

class TXMLDetectorsType : public TXMLNodeCollectionOf<TXMLDetectorType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLDetector Detector(int index) { return Item(index); }
};
using IXMLDetectors = TXMLRef<TXMLDetectorsType>;

class TXMLModuleType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    // 69 attributes: the detector's without its sensor and base settings; the operation comes earlier.
    static constexpr TXMLMemberDef Members[] = {
        XMLValue("Address"),        XMLValue("CorrelationIN1"),    XMLValue("CorrelationIN2"),
        XMLValue("CorrelationOUT"), QELT_DEVICE_LABEL_MEMBERS,     XMLText("Verification"),
        XMLText("AltVerification"), QELT_DEVICE_CATALOGUE_MEMBERS, XMLValue("AltOperation"),
        XMLValue("Operation"),      QELT_DEVICE_STATE_MEMBERS,
    };
    static constexpr const TXMLElementDef *Children[] = {&TXMLEventsType::Def};
    static const TXMLElementDef Def;
    IXMLEvents Get_Events() { return Child<TXMLEventsType>(); }
};
using IXMLModule = TXMLRef<TXMLModuleType>;

class TXMLModulesType : public TXMLNodeCollectionOf<TXMLModuleType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLModule Module(int index) { return Item(index); }
};
using IXMLModules = TXMLRef<TXMLModulesType>;

static_assert(std::size(TXMLDetectorType::Members) == 77 && std::size(TXMLModuleType::Members) == 69);

} // namespace IKAVPanel

#undef QELT_DEVICE_LABEL_MEMBERS
#undef QELT_DEVICE_CATALOGUE_MEMBERS
#undef QELT_DEVICE_STATE_MEMBERS
