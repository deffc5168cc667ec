// Analog-status document binding.
#include "diagnostics/IAnalogStatus.h"

namespace IAnalogStatus {

// Constant initialisation makes the definition ready before other files' dynamic initialisers run.
constinit const TXMLElementDef TXMLAnalogStatusItemType::Def =
    XMLElement<TXMLAnalogStatusItemType>("AnalogStatusItem");
// The item name repeats the one in the item type's Def, so change both together.
constinit const TXMLElementDef TXMLAnalogStatusType::Def =
    XMLList<TXMLAnalogStatusType, TXMLAnalogStatusItemType>("AnalogStatus", "AnalogStatusItem");

IXMLAnalogStatusType LoadAnalogStatus(const QString &fileName)
{
    return XMLLoadDocument<TXMLAnalogStatusType>(fileName);
}

} // namespace IAnalogStatus
