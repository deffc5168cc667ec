#pragma once
// Device-status report document of an addressable panel (".ADS"): root "Status" holding one
// "Record" per set state bit of a device. Loop and Address are decimal integers; State and Message
// text.
#include "file_formats/XMLBinding.h"

namespace IReports_Status {

class TXMLRecordType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLInteger("Loop"),
        XMLInteger("Address"),
        XMLText("State"),
        XMLText("Message"),
    };
    static const TXMLElementDef Def;
    QELT_XML_INTEGER(Loop)
    QELT_XML_INTEGER(Address)
    QELT_XML_TEXT(State)
    QELT_XML_TEXT(Message)
};
using IXMLRecordType = TXMLRef<TXMLRecordType>;

class TXMLStatusType : public TXMLNodeCollectionOf<TXMLRecordType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLRecordType Record(int index) { return Item(index); }
};
using IXMLStatusType = TXMLRef<TXMLStatusType>;

// Loads a device-status report file. Raises EQeltError naming the file when it is missing, cannot
// be read or parsed, or its root is not "Status".
IXMLStatusType LoadReportStatus(const QString &fileName);

} // namespace IReports_Status

using IReports_Status::IXMLStatusType;
using IReports_Status::LoadReportStatus;
