#pragma once
// Event history of a conventional panel (its ".HST" file in the project folder): root
// "EventHistories" (no attributes) holding one "EventHistory" per event the panel reported, in
// document order. Records of one read are inserted at the top in the order received, so newer reads
// stand above older ones.
#include "file_formats/XMLBinding.h"

namespace IHistory {

// One event. Members in the order the writers set them: "Date" ("mm/dd/yyyy"), "Time" ("hh:mm"),
// "State" ("Activation"/"Restoration", translated), "Code" (the event's name; absent for an event
// number the panel does not name), "ID" (the panel's record number, an integer), "Success" and
// "Delivery" ("Account 1", "Account 2", "Both" or "None").
class TXMLEventHistoryType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("Date"),  XMLText("Time"),    XMLText("State"),    XMLText("Code"),
        XMLInteger("ID"), XMLText("Success"), XMLText("Delivery"),
    };
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Date)
    QELT_XML_TEXT(Time)
    QELT_XML_TEXT(State)
    QELT_XML_TEXT(Code)
    QELT_XML_INTEGER(ID)
    QELT_XML_TEXT(Success)
    QELT_XML_TEXT(Delivery)
};
using IXMLEventHistory = TXMLRef<TXMLEventHistoryType>;

class TXMLEventHistoriesType : public TXMLNodeCollectionOf<TXMLEventHistoryType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLEventHistory EventHistory(int index) { return Item(index); }
};
using IXMLEventHistories = TXMLRef<TXMLEventHistoriesType>;

// Loads a history file. Fails (EQeltError) for a missing or malformed file and with "Interface not
// supported" when the root is not "EventHistories".
IXMLEventHistories LoadEventHistories(const QString &fileName);

} // namespace IHistory

using IHistory::IXMLEventHistories;
using IHistory::IXMLEventHistory;
using IHistory::LoadEventHistories;
