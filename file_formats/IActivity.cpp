/*
 * Binds the activity log's list and item classes to their XML tags and loads a log file as that
 * list.
 */
#include "file_formats/IActivity.h"

namespace IActivity {

constinit const TXMLElementDef TXMLActivityType::Def = XMLElement<TXMLActivityType>("Activity");
constinit const TXMLElementDef TXMLActivitiesType::Def =
    XMLList<TXMLActivitiesType, TXMLActivityType>("Activities", "Activity");

IXMLActivities LoadActivities(const QString &fileName)
{
    return XMLLoadDocument<TXMLActivitiesType>(fileName);
}

} // namespace IActivity
