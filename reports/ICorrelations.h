#pragma once
// The configuration report's correlation document (".COR" beside an addressable panel's files): the
// panel's correlation sets turned round, one "Correlation" per correlation with two "Members" groups,
// "Input" then "Output", each holding the detectors, modules, zones, NAC zones and system events of
// that side. A member list ("Detectors" ...) is there only once it has a member. Every value is an
// attribute of 8-bit text. Only the configuration report writes and reads it.
//
// Its classes live in a namespace of their own: the panel document has element types of the same
// names (TXMLCorrelationsType, TXMLZoneType ...).
#include "file_formats/XMLBinding.h"

namespace ICorrelations {

// Loop, address, device type, messages and model of a device member (detector or module).
#define QELT_CORR_DEVICE_MEMBERS \
    XMLText("Loop"), XMLText("Address"), XMLText("DeviceType"), XMLText("MessageLine1"), XMLText("MessageLine2"), \
        XMLText("Model")
#define QELT_CORR_DEVICE_ACCESSORS \
    QELT_XML_TEXT(Loop) \
    QELT_XML_TEXT(Address) \
    QELT_XML_TEXT(DeviceType) \
    QELT_XML_TEXT(MessageLine1) \
    QELT_XML_TEXT(MessageLine2) \
    QELT_XML_TEXT(Model)

class TXMLDetectorType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {QELT_CORR_DEVICE_MEMBERS};
    static const TXMLElementDef Def;
    QELT_CORR_DEVICE_ACCESSORS
};
using IXMLDetectorType = TXMLRef<TXMLDetectorType>;

class TXMLModuleType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {QELT_CORR_DEVICE_MEMBERS};
    static const TXMLElementDef Def;
    QELT_CORR_DEVICE_ACCESSORS
};
using IXMLModuleType = TXMLRef<TXMLModuleType>;
#undef QELT_CORR_DEVICE_MEMBERS
#undef QELT_CORR_DEVICE_ACCESSORS

class TXMLZoneType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("Number"), XMLText("ZoneName"), XMLText("ZoneType"),
                                                XMLText("MessageLine1"), XMLText("MessageLine2")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Number)
    QELT_XML_TEXT(ZoneName)
    QELT_XML_TEXT(ZoneType)
    QELT_XML_TEXT(MessageLine1)
    QELT_XML_TEXT(MessageLine2)
};
using IXMLZoneType = TXMLRef<TXMLZoneType>;

class TXMLNACZoneType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("Number"), XMLText("NacType"), XMLText("MessageLine1"),
                                                XMLText("MessageLine2")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Number)
    QELT_XML_TEXT(NacType)
    QELT_XML_TEXT(MessageLine1)
    QELT_XML_TEXT(MessageLine2)
};
using IXMLNACZoneType = TXMLRef<TXMLNACZoneType>;

class TXMLSystemEventType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("ID"), XMLText("Name"), XMLText("Description")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(ID)
    QELT_XML_TEXT(Name)
    QELT_XML_TEXT(Description)
};
using IXMLSystemEventType = TXMLRef<TXMLSystemEventType>;

#define QELT_CORR_LIST(List, Item) \
    class List : public TXMLNodeCollectionOf<Item> \
    { \
    public: \
        using TXMLNodeCollectionOf::TXMLNodeCollectionOf; \
        static const TXMLElementDef Def; \
    };
QELT_CORR_LIST(TXMLDetectorsType, TXMLDetectorType)
QELT_CORR_LIST(TXMLModulesType, TXMLModuleType)
QELT_CORR_LIST(TXMLZonesType, TXMLZoneType)
QELT_CORR_LIST(TXMLNACZonesType, TXMLNACZoneType)
QELT_CORR_LIST(TXMLSystemEventsType, TXMLSystemEventType)
#undef QELT_CORR_LIST
using IXMLDetectorsType = TXMLRef<TXMLDetectorsType>;
using IXMLModulesType = TXMLRef<TXMLModulesType>;
using IXMLZonesType = TXMLRef<TXMLZonesType>;
using IXMLNACZonesType = TXMLRef<TXMLNACZonesType>;
using IXMLSystemEventsType = TXMLRef<TXMLSystemEventsType>;

// One side of a correlation. Reaching a list creates it (as the last child): reach one only to add.
class TXMLMembersType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("MemberType")};
    static constexpr const TXMLElementDef *Children[] = {&TXMLDetectorsType::Def, &TXMLModulesType::Def,
                                                         &TXMLZonesType::Def, &TXMLNACZonesType::Def,
                                                         &TXMLSystemEventsType::Def};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(MemberType)
    IXMLDetectorsType Detectors() { return Child<TXMLDetectorsType>(); }
    IXMLModulesType Modules() { return Child<TXMLModulesType>(); }
    IXMLZonesType Zones() { return Child<TXMLZonesType>(); }
    IXMLNACZonesType NACZones() { return Child<TXMLNACZonesType>(); }
    IXMLSystemEventsType SystemEvents() { return Child<TXMLSystemEventsType>(); }
};
using IXMLMembersType = TXMLRef<TXMLMembersType>;

// A correlation: its five values and its "Members" groups.
class TXMLCorrelationType : public TXMLNodeCollectionOf<TXMLMembersType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static constexpr TXMLMemberDef Members[] = {XMLText("Number"), XMLText("Description"),
                                                XMLText("ActivationCount"), XMLText("Delay"),
                                                XMLText("InSuiteSignalSilence")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Number)
    QELT_XML_TEXT(Description)
    QELT_XML_TEXT(ActivationCount)
    QELT_XML_TEXT(Delay)
    QELT_XML_TEXT(InSuiteSignalSilence)
};
using IXMLCorrelationType = TXMLRef<TXMLCorrelationType>;

// The root: the list of correlations.
class TXMLCorrelationsType : public TXMLNodeCollectionOf<TXMLCorrelationType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
};
using IXMLCorrelationsType = TXMLRef<TXMLCorrelationsType>;

// Loads a correlation file. Raises EQeltError: the parser's reason for a missing or malformed file,
// "Interface not supported" when the root is not "Correlations".
IXMLCorrelationsType LoadCorrelations(const QString &fileName);

} // namespace ICorrelations
