// Element definitions and load routines of the catalogue and internal-points bindings.
#include "devices/ICatalogModels.h"
#include "devices/ICatalogTypes.h"
#include "devices/IInternalPoints.h"

namespace IModels {
// Defined outside the class, where TXMLModelType is complete. constinit makes the compiler refuse
// an initialiser that needs run-time work, so the definition is ready before any dynamic
// initialisation, whichever source file that runs in.
constinit const TXMLElementDef TXMLModelType::Def = XMLElement<TXMLModelType>("Model");
// The type arguments are the list and then its item, and the tags follow the same order: root,
// then row. The row tag must match the one given to the item's own definition.
constinit const TXMLElementDef TXMLModelsType::Def = XMLList<TXMLModelsType, TXMLModelType>("Models", "Model");
IXMLModels LoadModels(const QString &fileName)
{
    // The type argument settles which root is accepted. The model-address table also has "Model"
    // rows, but its root "ModelAddress" makes this call fail.
    return XMLLoadDocument<TXMLModelsType>(fileName);
}
} // namespace IModels

namespace IModelAddress {
// The enclosing namespace picks the class: this is the five-field address row, not the ten-field
// models row of the same name and tag.
constinit const TXMLElementDef TXMLModelType::Def = XMLElement<TXMLModelType>("Model");
// The root tag has no plural form here, and the rows are "Model", not "ModelAddress".
constinit const TXMLElementDef TXMLModelAddressType::Def =
    XMLList<TXMLModelAddressType, TXMLModelType>("ModelAddress", "Model");
IXMLModelAddress LoadModelAddress(const QString &fileName)
{
    return XMLLoadDocument<TXMLModelAddressType>(fileName);
}
} // namespace IModelAddress

namespace IModelProperties {
constinit const TXMLElementDef TXMLModelPropertyType::Def = XMLElement<TXMLModelPropertyType>("ModelProperty");
// The two class names differ only in "Properties" and "Property"; the list comes first.
constinit const TXMLElementDef TXMLModelPropertiesType::Def =
    XMLList<TXMLModelPropertiesType, TXMLModelPropertyType>("ModelProperties", "ModelProperty");
IXMLModelProperties LoadModelProperties(const QString &fileName)
{
    return XMLLoadDocument<TXMLModelPropertiesType>(fileName);
}
} // namespace IModelProperties

namespace IDeviceTypes {
// The tag is the full "DeviceType"; it is not the class name less its "Type" ending, as "Model" is
// for TXMLModelType.
constinit const TXMLElementDef TXMLDeviceType::Def = XMLElement<TXMLDeviceType>("DeviceType");
constinit const TXMLElementDef TXMLDeviceTypesType::Def =
    XMLList<TXMLDeviceTypesType, TXMLDeviceType>("DeviceTypes", "DeviceType");
IXMLDeviceTypes LoadDeviceTypes(const QString &fileName)
{
    return XMLLoadDocument<TXMLDeviceTypesType>(fileName);
}
} // namespace IDeviceTypes

namespace IDevTypeLists {
constinit const TXMLElementDef TXMLDevTypeListType::Def = XMLElement<TXMLDevTypeListType>("DevTypeList");
constinit const TXMLElementDef TXMLDevTypeListsType::Def =
    XMLList<TXMLDevTypeListsType, TXMLDevTypeListType>("DevTypeLists", "DevTypeList");
IXMLDevTypeLists LoadDevTypeLists(const QString &fileName)
{
    return XMLLoadDocument<TXMLDevTypeListsType>(fileName);
}
} // namespace IDevTypeLists

namespace IPropertyTypes {
// Tag and class name relate as for "DeviceType": the ending "Type" belongs to the tag.
constinit const TXMLElementDef TXMLPropertyType::Def = XMLElement<TXMLPropertyType>("PropertyType");
constinit const TXMLElementDef TXMLPropertyTypesType::Def =
    XMLList<TXMLPropertyTypesType, TXMLPropertyType>("PropertyTypes", "PropertyType");
IXMLPropertyTypes LoadPropertyTypes(const QString &fileName)
{
    return XMLLoadDocument<TXMLPropertyTypesType>(fileName);
}
} // namespace IPropertyTypes

namespace IPropertyLists {
constinit const TXMLElementDef TXMLPropertyListType::Def = XMLElement<TXMLPropertyListType>("PropertyList");
constinit const TXMLElementDef TXMLPropertyListsType::Def =
    XMLList<TXMLPropertyListsType, TXMLPropertyListType>("PropertyLists", "PropertyList");
IXMLPropertyLists LoadPropertyLists(const QString &fileName)
{
    return XMLLoadDocument<TXMLPropertyListsType>(fileName);
}
} // namespace IPropertyLists

namespace IPropertyValues {
constinit const TXMLElementDef TXMLPropertyValueType::Def = XMLElement<TXMLPropertyValueType>("PropertyValue");
constinit const TXMLElementDef TXMLPropertyValuesType::Def =
    XMLList<TXMLPropertyValuesType, TXMLPropertyValueType>("PropertyValues", "PropertyValue");
IXMLPropertyValues LoadPropertyValues(const QString &fileName)
{
    return XMLLoadDocument<TXMLPropertyValuesType>(fileName);
}
} // namespace IPropertyValues

namespace IInternalPoints {
constinit const TXMLElementDef TXMLInternalPointType::Def = XMLElement<TXMLInternalPointType>("InternalPoint");
constinit const TXMLElementDef TXMLInternalPointsType::Def =
    XMLList<TXMLInternalPointsType, TXMLInternalPointType>("InternalPoints", "InternalPoint");
IXMLInternalPoints LoadInternalPoints(const QString &fileName)
{
    // As in the other load routines, nothing is caught or kept here: an error goes straight to the
    // caller, and each call asks for the document again.
    return XMLLoadDocument<TXMLInternalPointsType>(fileName);
}
} // namespace IInternalPoints
