#pragma once
// Analog-status document (".DAS" beside an addressable panel's files): the power supply's readings,
// one item per reply, newest first. Root "AnalogStatus" with the time of the newest reading; items
// "AnalogStatusItem" with their time (a day number, en-US form) and the four values in decimal: AC
// and battery voltage in hundredths of a volt, charge current in hundredths of an ampere, and GI
// (written as a signed 32-bit number).
#include "file_formats/XMLBinding.h"

namespace IAnalogStatus {

class TXMLAnalogStatusItemType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("DateTime"), XMLInteger("AC"), XMLInteger("BV"), XMLInteger("CC"), XMLInteger("GI"),
    };
    static const TXMLElementDef Def;
    QELT_XML_TEXT(DateTime)
    QELT_XML_INTEGER(AC)
    QELT_XML_INTEGER(BV)
    QELT_XML_INTEGER(CC)
    QELT_XML_INTEGER(GI)
};
using IXMLAnalogStatusItemType = TXMLRef<TXMLAnalogStatusItemType>;

class TXMLAnalogStatusType : public TXMLNodeCollectionOf<TXMLAnalogStatusItemType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static constexpr TXMLMemberDef Members[] = {XMLText("LastUpdate")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(LastUpdate)
    IXMLAnalogStatusItemType AnalogStatusItem(int index) { return Item(index); }
};
using IXMLAnalogStatusType = TXMLRef<TXMLAnalogStatusType>;

// Loads an analog-status file. Raises EQeltError: the parser's reason for a missing or malformed
// file, "Interface not supported" when the root is not "AnalogStatus".
IXMLAnalogStatusType LoadAnalogStatus(const QString &fileName);

} // namespace IAnalogStatus

using IAnalogStatus::IXMLAnalogStatusItemType;
using IAnalogStatus::IXMLAnalogStatusType;
using IAnalogStatus::LoadAnalogStatus;
