#pragma once
// Bindings of the five type and property tables of the device catalogue: "tblDeviceTypes.XML"
// (unit IDeviceTypes), "tblDeviceTypeLists.XML" (IDevTypeLists), "tblPropertyTypes.XML"
// (IPropertyTypes), "tblPropertyLists.XML" (IPropertyLists) and "tblPropertyValues.XML"
// (IPropertyValues). Each root is a flat list of empty item elements whose fields are attributes:
// integer members (32-bit, decimal text; an empty or non-decimal text fails with the conversion error)
// and text members.
#include "file_formats/XMLBinding.h"

namespace IDeviceTypes {

// The item class keeps the element's name whole: the element is itself called "DeviceType".
class TXMLDeviceType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLInteger("DeviceTypeID"), XMLText("DeviceType"),
                                                XMLText("UserDeviceType")};
    static const TXMLElementDef Def;
    QELT_XML_INTEGER(DeviceTypeID)
    QELT_XML_TEXT(DeviceType)
    QELT_XML_TEXT(UserDeviceType)
};
using IXMLDeviceType = TXMLRef<TXMLDeviceType>;

class TXMLDeviceTypesType : public TXMLNodeCollectionOf<TXMLDeviceType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLDeviceType DeviceType(int index) { return Item(index); }
};
using IXMLDeviceTypes = TXMLRef<TXMLDeviceTypesType>;

// Loads "tblDeviceTypes.XML" (root "DeviceTypes"). Fails (EQeltError) for a missing or ill-formed
// file and with "Interface not supported" for another root.
IXMLDeviceTypes LoadDeviceTypes(const QString &fileName);

} // namespace IDeviceTypes

namespace IDevTypeLists {

class TXMLDevTypeListType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLInteger("DevTypeListID"), XMLInteger("DeviceTypeID"),
                                                XMLInteger("Market"), XMLInteger("MatchKeyID"),
                                                XMLInteger("PanelModelID")};
    static const TXMLElementDef Def;
    QELT_XML_INTEGER(DevTypeListID)
    QELT_XML_INTEGER(DeviceTypeID)
    QELT_XML_INTEGER(Market)
    QELT_XML_INTEGER(MatchKeyID)
    QELT_XML_INTEGER(PanelModelID)
};
using IXMLDevTypeList = TXMLRef<TXMLDevTypeListType>;

class TXMLDevTypeListsType : public TXMLNodeCollectionOf<TXMLDevTypeListType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLDevTypeList DevTypeList(int index) { return Item(index); }
};
using IXMLDevTypeLists = TXMLRef<TXMLDevTypeListsType>;

// Loads "tblDeviceTypeLists.XML" (root "DevTypeLists"); fails as LoadDeviceTypes.
IXMLDevTypeLists LoadDevTypeLists(const QString &fileName);

} // namespace IDevTypeLists

namespace IPropertyTypes {

class TXMLPropertyType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLInteger("PropertyTypeID"), XMLText("Name")};
    static const TXMLElementDef Def;
    QELT_XML_INTEGER(PropertyTypeID)
    QELT_XML_TEXT(Name)
};
using IXMLPropertyType = TXMLRef<TXMLPropertyType>;

class TXMLPropertyTypesType : public TXMLNodeCollectionOf<TXMLPropertyType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLPropertyType PropertyType(int index) { return Item(index); }
};
using IXMLPropertyTypes = TXMLRef<TXMLPropertyTypesType>;

// Loads "tblPropertyTypes.XML" (root "PropertyTypes"); fails as LoadDeviceTypes.
IXMLPropertyTypes LoadPropertyTypes(const QString &fileName);

} // namespace IPropertyTypes

namespace IPropertyLists {

class TXMLPropertyListType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLInteger("PropertyListID"), XMLInteger("PropertyTypeID"),
                                                XMLInteger("PropertySetID"), XMLInteger("DefaultIndex")};
    static const TXMLElementDef Def;
    QELT_XML_INTEGER(PropertyListID)
    QELT_XML_INTEGER(PropertyTypeID)
    QELT_XML_INTEGER(PropertySetID)
    QELT_XML_INTEGER(DefaultIndex)
};
using IXMLPropertyList = TXMLRef<TXMLPropertyListType>;

class TXMLPropertyListsType : public TXMLNodeCollectionOf<TXMLPropertyListType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLPropertyList PropertyList(int index) { return Item(index); }
};
using IXMLPropertyLists = TXMLRef<TXMLPropertyListsType>;

// Loads "tblPropertyLists.XML" (root "PropertyLists"); fails as LoadDeviceTypes.
IXMLPropertyLists LoadPropertyLists(const QString &fileName);

} // namespace IPropertyLists

namespace IPropertyValues {

class TXMLPropertyValueType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {XMLInteger("PropertyTypeID"), XMLInteger("PropertySetID"),
                                                XMLInteger("Index"), XMLText("Name"), XMLInteger("Value")};
    static const TXMLElementDef Def;
    QELT_XML_INTEGER(PropertyTypeID)
    QELT_XML_INTEGER(PropertySetID)
    QELT_XML_INTEGER(Index)
    QELT_XML_TEXT(Name)
    QELT_XML_INTEGER(Value)
};
using IXMLPropertyValue = TXMLRef<TXMLPropertyValueType>;

class TXMLPropertyValuesType : public TXMLNodeCollectionOf<TXMLPropertyValueType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLPropertyValue PropertyValue(int index) { return Item(index); }
};
using IXMLPropertyValues = TXMLRef<TXMLPropertyValuesType>;

// Loads "tblPropertyValues.XML" (root "PropertyValues"); fails as LoadDeviceTypes.
IXMLPropertyValues LoadPropertyValues(const QString &fileName);

} // namespace IPropertyValues

using IDeviceTypes::IXMLDeviceType;
using IDeviceTypes::IXMLDeviceTypes;
using IDeviceTypes::LoadDeviceTypes;
using IDevTypeLists::IXMLDevTypeList;
using IDevTypeLists::IXMLDevTypeLists;
using IDevTypeLists::LoadDevTypeLists;
using IPropertyLists::IXMLPropertyList;
using IPropertyLists::IXMLPropertyLists;
using IPropertyLists::LoadPropertyLists;
using IPropertyTypes::IXMLPropertyType;
using IPropertyTypes::IXMLPropertyTypes;
using IPropertyTypes::LoadPropertyTypes;
using IPropertyValues::IXMLPropertyValue;
using IPropertyValues::IXMLPropertyValues;
using IPropertyValues::LoadPropertyValues;
