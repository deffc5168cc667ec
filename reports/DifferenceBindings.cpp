/*
 * Defines the element descriptions that tie the binding classes for loops, devices, events, user
 * keys and correlations to their XML tags, and the two loaders that read a file into a Loops or
 * UserKeys root.
 */
#include "reports/DifferenceBindings.h"

namespace IDevice {

// constinit guarantees initialisation without run-time code, so static objects elsewhere can use
// these definitions whatever the order of start-up.
constinit const TXMLElementDef TXMLEventType::Def = XMLElement<TXMLEventType>("Event");
constinit const TXMLElementDef TXMLEventsType::Def = XMLList<TXMLEventsType, TXMLEventType>("Events", "Event");
constinit const TXMLElementDef TXMLDeviceType::Def = XMLElement<TXMLDeviceType>("Device");
constinit const TXMLElementDef TXMLDevicesType::Def =
    XMLList<TXMLDevicesType, TXMLDeviceType>("Devices", "Device");
constinit const TXMLElementDef TXMLLoopType::Def = XMLElement<TXMLLoopType>("Loop");
constinit const TXMLElementDef TXMLLoopsType::Def = XMLList<TXMLLoopsType, TXMLLoopType>("Loops", "Loop");

IXMLLoops LoadLoops(const QString &fileName)
{
    return XMLLoadDocument<TXMLLoopsType>(fileName);
}

} // namespace IDevice

namespace IUserKeys {

// XML names are case-sensitive: these two tags are lower case, unlike the others here, and must
// stay so to match.
constinit const TXMLElementDef TXMLCorrelationType::Def = XMLElement<TXMLCorrelationType>("correlation");
constinit const TXMLElementDef TXMLCorrelationsType::Def =
    XMLList<TXMLCorrelationsType, TXMLCorrelationType>("correlations", "correlation");
constinit const TXMLElementDef TXMLUserKeyType::Def = XMLElement<TXMLUserKeyType>("UserKey");
constinit const TXMLElementDef TXMLUserKeysType::Def =
    XMLList<TXMLUserKeysType, TXMLUserKeyType>("UserKeys", "UserKey");

IXMLUserKeys LoadUserKeys(const QString &fileName)
{
    return XMLLoadDocument<TXMLUserKeysType>(fileName);
}

} // namespace IUserKeys
