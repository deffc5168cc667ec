#pragma once
// Activity log ("Activity.XML" in the program's data folder): what users did, one entry per action,
// newest first. Root "Activities" (no attributes) holding "Activity" items with the text attributes
// "Date" ("mm/dd/yyyy"), "Time" (the user's long time format), "UserName" (enciphered with the
// installation key, Base64) and "Action", in that order.
#include "file_formats/XMLBinding.h"

namespace IActivity {

// The log never holds more than this many entries: before an entry is added to a log holding more
// than MaxActivityEntries - 1, its last (oldest) entry goes.
inline constexpr int MaxActivityEntries = 1001;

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

// Loads an activity log. Fails (EQeltError) for a missing or malformed file, and with "Interface not
// supported" when the root is not "Activities".
IXMLActivities LoadActivities(const QString &fileName);

} // namespace IActivity

using IActivity::IXMLActivities;
using IActivity::IXMLActivity;
using IActivity::LoadActivities;
