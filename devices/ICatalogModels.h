#pragma once
// Bindings of the three model tables of the device catalogue: "tblModels.XML" and
// "tblModelsHLB.XML" (unit IModels), "tblModelAddress.XML" (unit IModelAddress) and
// "tblModelProperties.XML" (unit IModelProperties). Each root is a flat list of empty item elements
// whose fields are attributes; every numeric field is an integer member (32-bit, decimal text, an empty
// or non-decimal text fails with the conversion error), the names are text members.
//
// IModels::TXMLModelType (a models row) and IModelAddress::TXMLModelType (a model-address row) share
// their tag "Model" and their names but are distinct types; neither binds the other's table.
#include "file_formats/XMLBinding.h"

namespace IModels {

class TXMLModelType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLInteger("ModelID"),
        XMLInteger("PanelModelID"),
        XMLInteger("SlideSwitch"),
        XMLInteger("Brand"),
        XMLText("Name"),
        XMLInteger("Detector"),
        XMLInteger("NumberAddresses"),
        XMLInteger("FamilyType"),
        XMLInteger("HardwareType"),
        XMLText("ModelName"),
    };
    static const TXMLElementDef Def;
    QELT_XML_INTEGER(ModelID)
    QELT_XML_INTEGER(PanelModelID)
    QELT_XML_INTEGER(SlideSwitch)
    QELT_XML_INTEGER(Brand)
    QELT_XML_TEXT(Name)
    QELT_XML_INTEGER(Detector)
    QELT_XML_INTEGER(NumberAddresses)
    QELT_XML_INTEGER(FamilyType)
    QELT_XML_INTEGER(HardwareType)
    QELT_XML_TEXT(ModelName)
};
using IXMLModel = TXMLRef<TXMLModelType>;

class TXMLModelsType : public TXMLNodeCollectionOf<TXMLModelType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLModel Model(int index) { return Item(index); }
};
using IXMLModels = TXMLRef<TXMLModelsType>;

// Loads either models file (root "Models"). Fails (EQeltError) for a missing or ill-formed file and
// with "Interface not supported" for another root.
IXMLModels LoadModels(const QString &fileName);

} // namespace IModels

namespace IModelAddress {

class TXMLModelType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    static constexpr TXMLMemberDef Members[] = {
        XMLInteger("ModelID"),
        XMLInteger("Address"),
        XMLInteger("DevTypeListID"),
        XMLInteger("DependentAddress"),
        XMLInteger("DefaultDeviceTypeID"),
    };
    static const TXMLElementDef Def;
    QELT_XML_INTEGER(ModelID)
    QELT_XML_INTEGER(Address)
    QELT_XML_INTEGER(DevTypeListID)
    QELT_XML_INTEGER(DependentAddress)
    QELT_XML_INTEGER(DefaultDeviceTypeID)
};
using IXMLModel = TXMLRef<TXMLModelType>;

class TXMLModelAddressType : public TXMLNodeCollectionOf<TXMLModelType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLModel Model(int index) { return Item(index); }
};
using IXMLModelAddress = TXMLRef<TXMLModelAddressType>;

// Loads "tblModelAddress.XML" (root "ModelAddress"); fails as LoadModels.
IXMLModelAddress LoadModelAddress(const QString &fileName);

} // namespace IModelAddress

namespace IModelProperties {

class TXMLModelPropertyType : public TXMLNode
{
public:
    using TXMLNode::TXMLNode;
    // Member order; the built-in file writes AltActive3Type before AltPersonality, which reads the same.
    static constexpr TXMLMemberDef Members[] = {
        XMLInteger("PanelModelID"),   XMLInteger("DeviceTypeID"),  XMLInteger("PropertyListID"),
        XMLInteger("OutputInput"),    XMLInteger("Personality"),   XMLInteger("ActiveType"),
        XMLInteger("Active2Type"),    XMLInteger("Active3Type"),   XMLInteger("TroubleType"),
        XMLInteger("ModTimer"),       XMLInteger("AltActiveType"), XMLInteger("AltPersonality"),
        XMLInteger("AltActive3Type"),
    };
    static const TXMLElementDef Def;
    QELT_XML_INTEGER(PanelModelID)
    QELT_XML_INTEGER(DeviceTypeID)
    QELT_XML_INTEGER(PropertyListID)
    QELT_XML_INTEGER(OutputInput)
    QELT_XML_INTEGER(Personality)
    QELT_XML_INTEGER(ActiveType)
    QELT_XML_INTEGER(Active2Type)
    QELT_XML_INTEGER(Active3Type)
    QELT_XML_INTEGER(TroubleType)
    QELT_XML_INTEGER(ModTimer)
    QELT_XML_INTEGER(AltActiveType)
    QELT_XML_INTEGER(AltPersonality)
    QELT_XML_INTEGER(AltActive3Type)
};
using IXMLModelProperty = TXMLRef<TXMLModelPropertyType>;

class TXMLModelPropertiesType : public TXMLNodeCollectionOf<TXMLModelPropertyType>
{
public:
    using TXMLNodeCollectionOf::TXMLNodeCollectionOf;
    static const TXMLElementDef Def;
    IXMLModelProperty ModelProperty(int index) { return Item(index); }
};
using IXMLModelProperties = TXMLRef<TXMLModelPropertiesType>;

// Loads "tblModelProperties.XML" (root "ModelProperties"); fails as LoadModels.
IXMLModelProperties LoadModelProperties(const QString &fileName);

} // namespace IModelProperties

using IModelAddress::IXMLModelAddress;
using IModelAddress::LoadModelAddress;
using IModelProperties::IXMLModelProperties;
using IModelProperties::IXMLModelProperty;
using IModelProperties::LoadModelProperties;
using IModels::IXMLModels;
using IModels::LoadModels;
