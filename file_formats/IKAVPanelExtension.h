#pragma once
// Panel-extension document (".EXT" beside an addressable panel's ".XML"): the names the user gives to
// the panel's zones and correlations. Root "KAVPanelExtension" with the lists "Correlations" and
// "Zones", in this order. An item's position is its key: zone n is item n - 1.
#include "file_formats/XMLBinding.h"

// Element class names repeat across document kinds (the panel file has its own TXMLZoneType): each
// unit's classes live in a namespace named after the unit.
namespace IKAVPanelExtension {

class TXMLCorrelationType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("Number"), XMLText("Description")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Number)
    QELT_XML_TEXT(Description)
};
using IXMLCorrelationType = TXMLRef<TXMLCorrelationType>;

class TXMLCorrelationsType : public TXMLNodeCollectionOf<TXMLCorrelationType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLCorrelationType Correlation(int index) { return Item(index); }
};
using IXMLCorrelationsType = TXMLRef<TXMLCorrelationsType>;

class TXMLZoneType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLText("Number"), XMLText("ZoneName")};
    static const TXMLElementDef Def;
    QELT_XML_TEXT(Number)
    QELT_XML_TEXT(ZoneName)
};
using IXMLZoneType = TXMLRef<TXMLZoneType>;

class TXMLZonesType : public TXMLNodeCollectionOf<TXMLZoneType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLZoneType Zone(int index) { return Item(index); }
};
using IXMLZonesType = TXMLRef<TXMLZonesType>;

class TXMLKAVPanelExtensionType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr const TXMLElementDef *Children[] = {&TXMLCorrelationsType::Def, &TXMLZonesType::Def};
    static const TXMLElementDef Def;
    IXMLCorrelationsType Get_Correlations() { return Child<TXMLCorrelationsType>(); }
    IXMLZonesType Get_Zones() { return Child<TXMLZonesType>(); }
};
using IXMLKAVPanelExtensionType = TXMLRef<TXMLKAVPanelExtensionType>;

// Loads an extension file. Fails (EQeltError) with the parser's reason for a missing or malformed file
// and with "Interface not supported" when the root is not "KAVPanelExtension".
IXMLKAVPanelExtensionType LoadKAVPanelExtension(const QString &fileName);

// Completes the lists of an open extension document: zones 1..numZones and correlations
// 1..numCorrelations that the lists lack are appended, numbered n and named `word` + " " + n (the
// display words for "Zone" and "Correlation"). Items that exist are left as they are.
void FillKAVPanelExtension(TXMLKAVPanelExtensionType &root, int numZones, const QString &zoneWord,
                           int numCorrelations, const QString &correlationWord);

} // namespace IKAVPanelExtension

using IKAVPanelExtension::FillKAVPanelExtension;
using IKAVPanelExtension::IXMLKAVPanelExtensionType;
using IKAVPanelExtension::LoadKAVPanelExtension;
