#pragma once
// Mapping-errors document (".DME" beside an addressable panel's files): the errors the loop
// controller met while mapping each loop, as read in the last diagnostics read. Root "MappingErrors"
// with the time of the last reply; items "MappingError" in the order received, eight per loop.
#include "file_formats/XMLBinding.h"

namespace IMappingErrors {

class TXMLMappingErrorType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("DateTime"), XMLText("Loop"), XMLText("Error"), XMLText("Data1"), XMLText("Data2"),
    };
    static const TXMLElementDef Def;
    QELT_XML_TEXT(DateTime)
    QELT_XML_TEXT(Loop)
    QELT_XML_TEXT(Error)
    QELT_XML_TEXT(Data1)
    QELT_XML_TEXT(Data2)
};
using IXMLMappingErrorType = TXMLRef<TXMLMappingErrorType>;

class TXMLMappingErrorsType : public TXMLNodeCollectionOf<TXMLMappingErrorType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static constexpr TXMLMemberDef Members[] = {XMLText("LastUpdate")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(LastUpdate)
    IXMLMappingErrorType MappingError(int index) { return Item(index); }
};
using IXMLMappingErrorsType = TXMLRef<TXMLMappingErrorsType>;

// Loads a mapping-errors file. Raises EQeltError: the parser's reason for a missing or malformed
// file, "Interface not supported" when the root is not "MappingErrors".
IXMLMappingErrorsType LoadMappingErrors(const QString &fileName);

} // namespace IMappingErrors

using IMappingErrors::IXMLMappingErrorsType;
using IMappingErrors::IXMLMappingErrorType;
using IMappingErrors::LoadMappingErrors;
