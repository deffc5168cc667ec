#pragma once
// The project-validation result document (".VAL" beside an addressable panel's files): root
// "ProjectValidation" holding one "Record" per finding, in the order found, each with the finding's
// type ("ErrorType", decimal) and its text ("Description", 8-bit), both attributes.
#include "file_formats/XMLBinding.h"

namespace IProjectValidation {

class TXMLRecordType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLInteger("ErrorType"), XMLText("Description")};
    static const TXMLElementDef Def;
    QELT_XML_INTEGER(ErrorType)
    QELT_XML_TEXT(Description)
};
using IXMLRecordType = TXMLRef<TXMLRecordType>;

class TXMLProjectValidationType : public TXMLNodeCollectionOf<TXMLRecordType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLRecordType Record(int index) { return Item(index); }
};
using IXMLProjectValidationType = TXMLRef<TXMLProjectValidationType>;

// Loads a result file. Raises EQeltError: the parser's reason for a missing or malformed file,
// "Interface not supported" when the root is not "ProjectValidation".
IXMLProjectValidationType LoadProjectValidation(const QString &fileName);

} // namespace IProjectValidation

using IProjectValidation::IXMLProjectValidationType;
using IProjectValidation::IXMLRecordType;
using IProjectValidation::LoadProjectValidation;
