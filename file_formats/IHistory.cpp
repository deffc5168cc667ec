/*
 * Defines the two elements of the event-history document and loads it, handing the caller the root
 * list itself, ready for indexing.
 */
#include "file_formats/IHistory.h"

namespace IHistory {

constinit const TXMLElementDef TXMLEventHistoryType::Def = XMLElement<TXMLEventHistoryType>("EventHistory");
constinit const TXMLElementDef TXMLEventHistoriesType::Def =
    XMLList<TXMLEventHistoriesType, TXMLEventHistoryType>("EventHistories", "EventHistory");

IXMLEventHistories LoadEventHistories(const QString &fileName)
{
    return XMLLoadDocument<TXMLEventHistoriesType>(fileName);
}

} // namespace IHistory
