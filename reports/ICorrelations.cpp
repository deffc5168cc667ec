// The correlation document's binding.
#include "reports/ICorrelations.h"

namespace ICorrelations {

// Defined outside the classes, since the templates read members of the finished class. With
// constinit they are set before any code runs, so definitions that point at one another do not
// depend on initialization order.
constinit const TXMLElementDef TXMLDetectorType::Def = XMLElement<TXMLDetectorType>("Detector");
constinit const TXMLElementDef TXMLModuleType::Def = XMLElement<TXMLModuleType>("Module");
constinit const TXMLElementDef TXMLZoneType::Def = XMLElement<TXMLZoneType>("Zone");
constinit const TXMLElementDef TXMLNACZoneType::Def = XMLElement<TXMLNACZoneType>("NACZone");
constinit const TXMLElementDef TXMLSystemEventType::Def = XMLElement<TXMLSystemEventType>("SystemEvent");
// The second name is the item's element and must match the item's own definition, here "Detector".
constinit const TXMLElementDef TXMLDetectorsType::Def =
    XMLList<TXMLDetectorsType, TXMLDetectorType>("Detectors", "Detector");
constinit const TXMLElementDef TXMLModulesType::Def =
    XMLList<TXMLModulesType, TXMLModuleType>("Modules", "Module");
constinit const TXMLElementDef TXMLZonesType::Def = XMLList<TXMLZonesType, TXMLZoneType>("Zones", "Zone");
constinit const TXMLElementDef TXMLNACZonesType::Def =
    XMLList<TXMLNACZonesType, TXMLNACZoneType>("NACZones", "NACZone");
constinit const TXMLElementDef TXMLSystemEventsType::Def =
    XMLList<TXMLSystemEventsType, TXMLSystemEventType>("SystemEvents", "SystemEvent");
// A plain element, not a list: its children are five different lists, named in its Children table.
constinit const TXMLElementDef TXMLMembersType::Def = XMLElement<TXMLMembersType>("Members");
// Both a list of "Members" and a carrier of its own attributes.
constinit const TXMLElementDef TXMLCorrelationType::Def =
    XMLList<TXMLCorrelationType, TXMLMembersType>("Correlation", "Members");
constinit const TXMLElementDef TXMLCorrelationsType::Def =
    XMLList<TXMLCorrelationsType, TXMLCorrelationType>("Correlations", "Correlation");

IXMLCorrelationsType LoadCorrelations(const QString &fileName)
{
    // The type given here selects the root definition; errors pass straight to the caller.
    return XMLLoadDocument<TXMLCorrelationsType>(fileName);
}

} // namespace ICorrelations
