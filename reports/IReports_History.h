#pragma once
// History document of an addressable panel's event history (".HST") and walk test (".WAT"): root
// "History" holding one "Record" per event (per trouble of an event). Loop and Address are decimal
// integers; the others text, absent where the decoder did not set them.
#include "file_formats/XMLBinding.h"

namespace IReports_History {

class TXMLRecordType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("Date"),  XMLText("Time"),    XMLText("Message"),    XMLText("Status"),
        XMLText("State"), XMLInteger("Loop"), XMLInteger("Address"),
    };
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Date)
    QELT_XML_TEXT(Time)
    QELT_XML_TEXT(Message)
    QELT_XML_TEXT(Status)
    QELT_XML_TEXT(State)
    QELT_XML_INTEGER(Loop)
    QELT_XML_INTEGER(Address)
};
using IXMLRecordType = TXMLRef<TXMLRecordType>;

class TXMLHistoryType : public TXMLNodeCollectionOf<TXMLRecordType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLRecordType Record(int index) { return Item(index); }
};
using IXMLHistoryType = TXMLRef<TXMLHistoryType>;

// Loads a history or walk-test file. Raises EQeltError naming the file when it is missing, cannot be
// read or parsed, or its root is not "History".
IXMLHistoryType LoadReportHistory(const QString &fileName);

} // namespace IReports_History

using IReports_History::IXMLHistoryType;
using IReports_History::LoadReportHistory;
