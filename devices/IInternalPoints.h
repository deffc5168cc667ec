#pragma once
// Binding of the internal-points table ("InternatlPoints.XML" and its lookup copy
// "InternalPoints_Lookup.XML", unit IInternalPoints): root "InternalPoints", a flat list of
// "InternalPoint" items. An item keeps its two integers as the text of child elements: TOLC_ID (the
// program's number of the point, category x 1000 + position) and PANEL_ID (the panel's number). A
// read of an empty or non-decimal text fails with the conversion error; reads and writes create a
// missing child element.
#include "file_formats/XMLBinding.h"

namespace IInternalPoints {

class TXMLInternalPointType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLChildInteger("TOLC_ID"), XMLChildInteger("PANEL_ID")};
    static const TXMLElementDef Def;
    QELT_XML_INTEGER(TOLC_ID)
    QELT_XML_INTEGER(PANEL_ID)
};
using IXMLInternalPoint = TXMLRef<TXMLInternalPointType>;

class TXMLInternalPointsType : public TXMLNodeCollectionOf<TXMLInternalPointType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLInternalPoint InternalPoint(int index) { return Item(index); }
};
using IXMLInternalPoints = TXMLRef<TXMLInternalPointsType>;

// Loads an internal-points file (root "InternalPoints"). Fails (EQeltError) for a missing or
// ill-formed file and with "Interface not supported" for another root.
IXMLInternalPoints LoadInternalPoints(const QString &fileName);

} // namespace IInternalPoints

using IInternalPoints::IXMLInternalPoint;
using IInternalPoints::IXMLInternalPoints;
using IInternalPoints::LoadInternalPoints;
using IInternalPoints::TXMLInternalPointsType;
