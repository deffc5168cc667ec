#pragma once
// Message-counters document (".DMC" beside an addressable panel's files): for each loop and each
// kind of loop message, how often the panel sent it and how many of those failed, as read in the
// last diagnostics read. Root "MessageCounters" with the time of the last reply; items
// "MessageCounter" in the order received, four per reply. Numbers are decimal; Count is written as
// a signed 32-bit number.
#include "file_formats/XMLBinding.h"

namespace IMessageCounters {

class TXMLMessageCounterType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLInteger("ID"),
        XMLInteger("Loop"),
        XMLInteger("Count"),
        XMLInteger("Error"),
    };
    static const TXMLElementDef Def;
    QELT_XML_INTEGER(ID)
    QELT_XML_INTEGER(Loop)
    QELT_XML_INTEGER(Count)
    QELT_XML_INTEGER(Error)
};
using IXMLMessageCounterType = TXMLRef<TXMLMessageCounterType>;

class TXMLMessageCountersType : public TXMLNodeCollectionOf<TXMLMessageCounterType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static constexpr TXMLMemberDef Members[] = {XMLText("LastUpdate")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(LastUpdate)
    IXMLMessageCounterType MessageCounter(int index) { return Item(index); }
};
using IXMLMessageCountersType = TXMLRef<TXMLMessageCountersType>;

// Loads a message-counters file. Raises EQeltError: the parser's reason for a missing or malformed
// file, "Interface not supported" when the root is not "MessageCounters".
IXMLMessageCountersType LoadMessageCounters(const QString &fileName);

} // namespace IMessageCounters

using IMessageCounters::IXMLMessageCountersType;
using IMessageCounters::IXMLMessageCounterType;
using IMessageCounters::LoadMessageCounters;
