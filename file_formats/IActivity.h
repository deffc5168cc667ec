#pragma once
// Activity log document ("Activity.XML" in the program's folder): root "Activities" (no attributes)
// holding one "Activity" per action, newest first.
#include "file_formats/XMLBinding.h"

namespace IActivity {

// One entry: "Date" as mm/dd/yyyy, "Time" in the user's long time format, "UserName" enciphered
// with the installation key, "Action" the sentence naming the action.
class TXMLActivityType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("Date"), XMLText("Time"), XMLText("UserName"),
                                                XMLText("Action")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Date)
    QELT_XML_TEXT(Time)
    QELT_XML_TEXT(UserName)
    QELT_XML_TEXT(Action)
};
using IXMLActivity = TXMLRef<TXMLActivityType>;

class TXMLActivitiesType : public TXMLNodeCollectionOf<TXMLActivityType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLActivity Activity(int index) { return Item(index); }
};
using IXMLActivities = TXMLRef<TXMLActivitiesType>;

// Loads an activity log. Fails (EQeltError) for a missing or malformed file and with "Interface not
// supported" when the root is not "Activities".
IXMLActivities LoadActivities(const QString &fileName);

} // namespace IActivity

using IActivity::IXMLActivities;
using IActivity::IXMLActivity;
using IActivity::LoadActivities;
