// Message-counters document binding.
#include "diagnostics/IMessageCounters.h"

namespace IMessageCounters {

// Constant initialisation makes both definitions ready before other files' dynamic initialisers
// run.
constinit const TXMLElementDef TXMLMessageCounterType::Def = XMLElement<TXMLMessageCounterType>("MessageCounter");
// "MessageCounter" must stay the same here and in the item's own Def.
constinit const TXMLElementDef TXMLMessageCountersType::Def =
    XMLList<TXMLMessageCountersType, TXMLMessageCounterType>("MessageCounters", "MessageCounter");

IXMLMessageCountersType LoadMessageCounters(const QString &fileName)
{
    return XMLLoadDocument<TXMLMessageCountersType>(fileName);
}

} // namespace IMessageCounters
