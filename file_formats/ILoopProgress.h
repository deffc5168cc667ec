#pragma once
// Loop-progress document (".DLP" beside an addressable panel's files): how far each loop's start-up
// has come. Root "LoopProgress" with the time of the last reply; one item "LoopProgressItem" per
// loop, in loop order, with the time of its last reply and seven counts (decimal numbers).
#include "file_formats/XMLBinding.h"

namespace ILoopProgress {

class TXMLLoopProgressItemType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLText("Loop"),       XMLText("DateTime"),   XMLText("ActDevices"),
        XMLText("ActSerial"),  XMLText("actMapping"), XMLText("ActEOL"),
        XMLText("expDevices"), XMLText("expMapping"), XMLText("expEOL"),
    };
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Loop)
    QELT_XML_TEXT(DateTime)
    QELT_XML_TEXT(ActDevices)
    QELT_XML_TEXT(ActSerial)
    QELT_XML_TEXT(actMapping)
    QELT_XML_TEXT(ActEOL)
    QELT_XML_TEXT(expDevices)
    QELT_XML_TEXT(expMapping)
    QELT_XML_TEXT(expEOL)
};
using IXMLLoopProgressItemType = TXMLRef<TXMLLoopProgressItemType>;

class TXMLLoopProgressType : public TXMLNodeCollectionOf<TXMLLoopProgressItemType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static constexpr TXMLMemberDef Members[] = {XMLText("LastUpdate")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(LastUpdate)
    IXMLLoopProgressItemType LoopProgressItem(int index) { return Item(index); }
};
using IXMLLoopProgressType = TXMLRef<TXMLLoopProgressType>;

// Loads a loop-progress file. Raises EQeltError: the parser's reason for a missing or malformed file,
// "Interface not supported" when the root is not "LoopProgress".
IXMLLoopProgressType LoadLoopProgress(const QString &fileName);

} // namespace ILoopProgress

using ILoopProgress::IXMLLoopProgressItemType;
using ILoopProgress::IXMLLoopProgressType;
using ILoopProgress::LoadLoopProgress;
